// The digit localiser: $(element).persiaNumber(language) writes the digits of
// the element's texts and titles in the language's script, and the point of
// the first decimal number as a comma; again after every completed request.
"use strict";

(function ($) {
    var shifts = {fa: 1728, Persian: 1728, ar: 1584, Arabic: 1584, en: 0, English: 0};

    function convert(text, shift) {
        text = text.replace(/(\d)\.(\d)/, "$1,$2");
        if (!shift)
            return text;
        return text.replace(/[0-9]/g, function (d) { return String.fromCharCode(d.charCodeAt(0) + shift); });
    }

    function localize(root, shift) {
        var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT, null);
        for (var node = root; node; node = walker.nextNode()) {
            if (node.nodeType === 3)
                node.data = convert(node.data, shift);
            else if (node.hasAttribute && node.hasAttribute("title"))
                node.setAttribute("title", convert(node.getAttribute("title"), shift));
        }
    }

    $.fn.persiaNumber = function (language) {
        var shift = Object.prototype.hasOwnProperty.call(shifts, language) ? shifts[language] : 1728;
        var elements = this;
        elements.each(function () { localize(this, shift); });
        $(document).ajaxComplete(function () {
            elements.each(function () { localize(this, shift); });
        });
        return this;
    };
})(jQuery);
