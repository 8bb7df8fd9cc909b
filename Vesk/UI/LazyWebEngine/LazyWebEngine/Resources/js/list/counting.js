// How the page counts characters, as the program does.
"use strict";

// Counting: offsets count only the characters the program counts. The rule
// comes from the program itself (window.veskUncountedRanges: sorted pairs of
// first and last UTF-16 unit that are not counted); a character beyond the
// BMP counts on its first half only, as the second half is not counted.
function isCountableCode(code) {
    var ranges = window.veskUncountedRanges || [];
    var lo = 0, hi = ranges.length - 1;
    while (lo <= hi) {
        var mid = (lo + hi) >> 1;
        if (code < ranges[mid][0])
            hi = mid - 1;
        else if (code > ranges[mid][1])
            lo = mid + 1;
        else
            return false;
    }
    return true;
}

// Place i of a text lies between the two halves of one character.
function splitsCharacter(text, i) {
    if (i <= 0 || i >= text.length)
        return false;
    var c = text.charCodeAt(i), before = text.charCodeAt(i - 1);
    return c >= 0xDC00 && c <= 0xDFFF && before >= 0xD800 && before <= 0xDBFF;
}

function isCountableChar(ch) {
    return isCountableCode(ch.charCodeAt(0));
}

// Counted characters among the first `end` units of a text (all of it
// without `end`).
function countedLength(text, end) {
    var n = 0, last = end === undefined ? text.length : Math.min(end, text.length);
    for (var i = 0; i < last; ++i)
        if (isCountableCode(text.charCodeAt(i)))
            ++n;
    return n;
}
