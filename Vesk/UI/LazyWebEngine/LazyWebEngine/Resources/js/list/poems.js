// Poems: hemistichs laid out side by side.
"use strict";

P.normalizePoem = function (root) {
    this.layoutPoems((root || this.MainEl).querySelectorAll("div.poem"));
};

// Lays poems out side by side: each step is taken for all of them before
// the next, so that the page is laid out twice for them all rather than
// twice a poem.
P.layoutPoems = function (poems) {
    var laid = [], i;
    for (i = 0; i < poems.length; ++i) {
        try {
            var built = this.buildPoem(poems[i]);
            if (built)
                laid.push(built);
        } catch (e) {
            console.log("poem: " + e);
        }
    }
    var steps = [this.measurePoem, this.widenPoem, this.alignPoem];
    for (var k = 0; k < steps.length; ++k) {
        for (i = 0; i < laid.length; ++i) {
            if (!laid[i])
                continue;
            try {
                steps[k].call(this, laid[i]);
            } catch (e) {
                console.log("poem: " + e);
                laid[i] = null;
            }
        }
    }
};

// Puts a poem's lines and hemistichs in place; answers what the next steps
// need, or nothing for a poem without lines.
P.buildPoem = function (poem) {
    var lines = JSON.parse(poem.getAttribute("veskPoemObjectArray") || "[]");
    if (!Array.isArray(lines) || !lines.length)
        return null;
    var gap = parseInt(poem.getAttribute("veskPoemGap"), 10);
    if (isNaN(gap))
        gap = 50;
    var rtl = (poem.getAttribute("dir") || "").indexOf("ltr") < 0;
    var old = poem.querySelectorAll(":scope > .line");
    for (var k = 0; k < old.length; ++k)
        poem.removeChild(old[k]);
    poem.style.direction = rtl ? "rtl" : "ltr";
    poem.style.maxWidth = "";
    poem.style.minWidth = "";
    var laid = {
        poem: poem, gap: gap, inner: rtl ? "marginLeft" : "marginRight", outer: rtl ? "marginRight" : "marginLeft",
        hemistichs: [], hasTriple: false, rows: [], W: 0, widest: null, width: 0
    };
    lines.forEach(function (line) {
        var parts = (line && Array.isArray(line.hemistichs)) ? line.hemistichs : [];
        var row = document.createElement("div");
        row.className = "line" + (parts.length === 1 ? " single-hemistich" : parts.length === 3 ?
            " triple-hemistich" : "");
        if (parts.length === 3)
            laid.hasTriple = true;
        parts.forEach(function (html, n) {
            var h = document.createElement("div");
            h.className = "hemistich" + (n % 3 === 1 ? " hemistich-nth-child-2n" : "") +
                (n % 3 === 2 ? " hemistich-nth-child-3n" : "");
            h.innerHTML = String(html);
            h.style.cssFloat = rtl ? "right" : "left";
            row.appendChild(h);
            laid.hemistichs.push(h);
        });
        laid.rows.push(row);
        poem.appendChild(row);
    });
    return laid;
};

// The widest hemistich sets the width of them all.
P.measurePoem = function (laid) {
    laid.hemistichs.forEach(function (h) {
        if (h.offsetWidth > laid.W) {
            laid.W = h.offsetWidth;
            laid.widest = h;
        }
    });
};

P.widenPoem = function (laid) {
    var W = laid.W, gap = laid.gap, poem = laid.poem;
    var widestInTriple = laid.widest && hasClass(laid.widest.parentNode, "triple-hemistich");
    poem.style.maxWidth = (widestInTriple ? W * 3 + 2 * gap : W * 2 + gap) + "px";
    poem.style.minWidth = W + "px";
    laid.hemistichs.forEach(function (h) {
        h.style.width = (W + 1) + "px";
        h.style[laid.inner] = "";
        h.style[laid.outer] = "";
        if (hasClass(h.parentNode, "single-hemistich"))
            h.style.cssFloat = "none";
    });
};

// The hemistichs of a line apart by the gap, and centred when the poem is
// wider than they are.
P.alignPoem = function (laid) {
    var W = laid.W, gap = laid.gap, inner = laid.inner, outer = laid.outer, hasTriple = laid.hasTriple;
    var width = laid.poem.offsetWidth, half = gap / 2 - 1;
    laid.rows.forEach(function (row) {
        var hs = row.children;
        if (hs.length === 2) {
            if (width >= 2 * W) {
                hs[0].style[inner] = half + "px";
                hs[1].style[outer] = half + "px";
            }
            if (hasTriple && width >= 2 * W + gap) {
                var side = (width - 2 * W - gap) / 2;
                hs[0].style[outer] = side + "px";
                hs[1].style[inner] = side + "px";
            }
        } else if (hs.length === 3) {
            if (width >= 2 * W + gap)
                row.classList.remove("break");
            if (width >= 3 * W + 2 * gap) {
                hs[0].style[inner] = half + "px";
                hs[1].style[inner] = half + "px";
                hs[1].style[outer] = half + "px";
                hs[2].style[outer] = half + "px";
            } else {
                row.classList.add("break");
            }
        }
    });
};
