// The view's calls on the whole list: reload, a new model, zoom.
"use strict";

P.Reload = function () {
    this.forgetRows();
    var visible = document.getElementById(this.getVisibleParaId());
    var f = visible ? this.fractionOf(visible) : undefined;
    var n = this.getVisibleParaNumber();
    this.setPara(n);
    var el = document.getElementById("para" + n);
    if (el && f !== undefined)
        this.setScrollTop(this.topOf(el) + this.heightOf(el) * f);
    this.refreshScrollHeight();
    this.askViewState();
};

// `first` and `htmls`, when the view sends them: its rows from `first` on,
// at hand for the new block.
P.resetView = function (first, htmls) {
    this.forgetRows();
    first = parseInt(first, 10);
    if (Array.isArray(htmls) && !isNaN(first))
        for (var i = 0; i < htmls.length; ++i)
            this.m_RowCache[first + i] = htmls[i];
    this.m_ScrollToRangeMap = null;
    this.m_NewList = true;
    this.setPara(0);
    this.setScrollTop(0);
    this.askViewState();
};

P.askViewState = function () {
    var self = this;
    myqt.getSelectionMode(function (mode) { self.m_SelectionMode = parseInt(mode, 10) || 0; });
    myqt.isPassiveScroll(function (passive) { self.m_bPassiveScrolling = !!passive; });
};

// The text at the top of the view: the first character whose line reaches
// below the view's top, how far below the top that character starts, in the
// view's pixels (less than 0 for a line the top cuts), and the zoom it was
// measured at. Null when no text is in view.
P.textAtTop = function () {
    var z = this.m_ZoomVal, top = this.ContainerEl.getBoundingClientRect().top;
    var paras = this.paragraphs(), range = document.createRange();
    // Where a character's line ends; one without a box of its own (a space
    // the line dropped) takes the next one's.
    var bottomOf = function (node, i) {
        for (var j = i; j < node.data.length; ++j) {
            range.setStart(node, j);
            range.setEnd(node, j + 1);
            var boxes = range.getClientRects();
            if (boxes.length)
                return boxes[0].bottom;
        }
        return Infinity;
    };
    for (var i = 0; i < paras.length; ++i) {
        if (paras[i].getAttribute("loaded") !== "true" || paras[i].getBoundingClientRect().bottom * z <= top)
            continue;
        var walker = document.createTreeWalker(paras[i], NodeFilter.SHOW_TEXT, null);
        for (var node = walker.nextNode(); node; node = walker.nextNode()) {
            if (!node.data.trim())
                continue;
            range.selectNodeContents(node);
            var lines = range.getClientRects();
            if (!lines.length || lines[lines.length - 1].bottom * z <= top)
                continue;
            var lo = 0, hi = node.data.length - 1;
            while (lo < hi) {
                var mid = (lo + hi) >> 1;
                if (bottomOf(node, mid) * z > top)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            var place = {node: node, offset: lo};
            var y = this.topOfText(place);
            if (y === null)
                continue;
            place.y = y;
            place.zoom = z;
            return place;
        }
    }
    return null;
};

// How far below the view's top a character of `place` starts, in the view's
// pixels; null when it has no box (or has left the page).
P.topOfText = function (place) {
    if (!place.node.isConnected)
        return null;
    var range = document.createRange();
    for (var j = place.offset; j < place.node.data.length; ++j) {
        range.setStart(place.node, j);
        range.setEnd(place.node, j + 1);
        var boxes = range.getClientRects();
        if (boxes.length)
            return boxes[0].top * this.m_ZoomVal - this.ContainerEl.getBoundingClientRect().top;
    }
    return null;
};

// Puts the text of `place` back where it stood below the view's top, the
// room between them zoomed as the text is (so that a zoom and its way back
// end where they began); answers whether the list moved.
P.keepTextAt = function (place) {
    var now = this.topOfText(place);
    var moved = now === null ? 0 : Math.round(now - place.y * this.m_ZoomVal / place.zoom);
    if (moved === 0)
        return false;
    var before = this.ContainerEl.scrollTop;
    this.ContainerEl.scrollTop = before + moved;
    return this.ContainerEl.scrollTop !== before;
};

// Whatever the zoom, the text at the top of the view stays there (the
// reader's selection stays as it is, wherever it is).
P.setZoom = function (x) {
    x = Number(x);
    if (!(x > 0) || !isFinite(x))
        return;
    if (this.m_ZoomVal === x && Number(this.MainEl.style.zoom || 1) === x)
        return;
    var place = null;
    try {
        place = this.textAtTop();
    } catch (e) {
        console.log("setZoom: " + e);
    }
    this.m_ZoomVal = x;
    this.MainEl.style.zoom = x;
    // Poems take their new width before the text is measured.
    this.normalizePoem();
    try {
        // Back in place before the rows are filled in around it: the
        // scroll position of the old size may lie far from it now.
        if (place)
            this.keepTextAt(place);
        // Rows put in above keep the text where it is; it is looked at
        // again all the same.
        for (var round = 0; round < 3; ++round) {
            this.onscroll2();
            if (!place || !this.keepTextAt(place))
                break;
        }
    } catch (e) {
        console.log("setZoom: " + e);
        this.onscroll2();
    }
    document.body.scrollTop = 0;
    this.BodyEl.scrollTop = 0;
    this.refreshScrollHeight();
    this.syncOwnScrollBar();
};
