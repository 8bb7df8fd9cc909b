// Fonts made ready while the page is idle. The engine asks the program's
// process for each face at each size and weight the first time text uses it,
// and waits for the answer: some milliseconds each, which the first rows of
// another layout (the page layout's header and footnotes are smaller) spent
// before their first frame. Once the page is idle, it lays out, unseen, the
// marks of the rows at the sizes and weights the style sheets give them, in
// the list's own block so that its rules hold; again after a change of style.
"use strict";

P.kFontSample = (function () {
    var text = "\u0645\u062a\u0646 \u06f1\u06f2\u06f3 123 abc";
    var verse = "\u0627\u0644\u0644\u0651\u064e\u0647\u064f";
    var page = '<span class="vesk-page"><span class="vesk-page-number">\u06f1</span>' +
        '<span class="vesk-page-mark">\u2606\u2605</span></span>';
    return '<div class="vesk-page-layout"><div class="vesk-page-header">' + page + text + '</div>' +
        '<div class="vesk-maintext">' + page + text + "<b>" + text + '</b><span class="vesk-heading">' + text +
        '</span><span class="vesk-lfootnote">\u06f1</span><span class="ayah">' + verse +
        '</span><span class="hadith">' + text + '</span><span class="vesk-eol">\u00b6</span></div>' +
        '<div class="vesk-page-footnotes"><div class="vesk-footnote"><span class="vesk-mnote">' + text +
        '</span><b>' + text + '</b></div></div><div class="vesk-page-footer">' + text + "</div></div>";
})();

P.warmFontsSoon = function () {
    // Not ahead of the first rows, which it would hold up.
    if (this.m_firstLoadPara)
        return;
    var self = this;
    this.later("warmFonts", 300, function () {
        if (window.requestIdleCallback)
            requestIdleCallback(function () { self.warmFonts(); }, {timeout: 2000});
        else
            self.warmFonts();
    });
};

P.warmFonts = function () {
    var box = document.createElement("div");
    box.style.cssText = "position:absolute;top:0;width:200px;height:0;overflow:hidden;visibility:hidden";
    box.innerHTML = this.kFontSample;
    // Put in and taken out before anything else runs: no frame and no other
    // script sees it among the rows.
    this.MainEl.appendChild(box);
    try {
        void box.offsetHeight;
    } finally {
        this.MainEl.removeChild(box);
    }
};
