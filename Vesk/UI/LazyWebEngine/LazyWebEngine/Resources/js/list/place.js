// Where the reader is: the row and the page at the top of the view.
"use strict";

P.getVisibleParaId = function () {
    var paras = this.paragraphs(), s = this.ContainerEl.scrollTop, i;
    for (i = 0; i < paras.length; ++i)
        if (this.topOf(paras[i]) > s)
            return (i === 0 ? paras[0] : paras[i - 1]).id;
    for (i = paras.length - 1; i >= 1; --i)
        if (this.topOf(paras[i]) + this.heightOf(paras[i]) > s)
            return paras[i].id;
    return "para-1";
};

P.getVisibleParaNumber = function () {
    var paras = this.paragraphs(), s = this.ContainerEl.scrollTop;
    if (paras.length === 0)
        return Math.max(0, this.beforePara() + 1);
    if (this.isCaretMode()) {
        var sel = window.getSelection();
        var holder = sel.rangeCount ? this.paragraphOf(sel.focusNode) : null;
        if (holder) {
            var top = this.topOf(holder);
            if (top >= s && top <= s + this.viewportHeight())
                return rowOfId(holder.id);
            for (var i = 0; i < paras.length; ++i)
                if (this.topOf(paras[i]) > s)
                    return rowOfId(paras[Math.max(0, i - 1)].id);
            return rowOfId(paras[paras.length - 1].id);
        }
    }
    var lo = 0, hi = paras.length - 1, found = 0;
    while (lo <= hi) {
        var mid = (lo + hi) >> 1;
        if (this.topOf(paras[mid]) <= s) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return rowOfId(paras[found].id);
};

P.getVisiblePage = function () {
    var blocks = this.MainEl.querySelectorAll(".vesk-page-layout");
    var layout = blocks.length > 0;
    if (!layout)
        blocks = this.MainEl.querySelectorAll(".vesk-page");
    var s = this.ContainerEl.scrollTop, self = this;
    function numberOf(block) {
        var mark = layout ? block.querySelector(".vesk-page") : block;
        return mark ? mark.getAttribute("number") || "" : "";
    }
    for (var i = 0; i < blocks.length; ++i) {
        if (this.topOf(blocks[i]) > s) {
            var j = i - 1;
            while (j > 0 && this.topOf(blocks[j]) === this.topOf(blocks[j - 1]))
                --j;
            return numberOf(blocks[Math.max(0, j)]);
        }
    }
    for (i = blocks.length - 1; i >= 0; --i)
        if (self.topOf(blocks[i]) + blocks[i].getBoundingClientRect().height * this.m_ZoomVal > s)
            return numberOf(blocks[i]);
    return blocks.length ? numberOf(blocks[blocks.length - 1]) : "";
};
