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

P.setZoom = function (x) {
    x = Number(x);
    if (!(x > 0) || !isFinite(x))
        return;
    if (this.m_ZoomVal === x && Number(this.MainEl.style.zoom || 1) === x)
        return;
    var span = null;
    try {
        var sel = window.getSelection(), anchor = null;
        if (sel.rangeCount > 0) {
            var rect = sel.getRangeAt(0).getBoundingClientRect();
            if (rect && (rect.top || rect.height) && rect.top * this.m_ZoomVal >= 0 &&
                rect.top * this.m_ZoomVal <= this.BodyEl.clientHeight)
                anchor = {node: sel.getRangeAt(0).startContainer, offset: sel.getRangeAt(0).startOffset};
        }
        if (!anchor) {
            var first = document.getElementById(this.getVisibleParaId());
            var walker = first && first.getAttribute("loaded") === "true" ?
                document.createTreeWalker(first, NodeFilter.SHOW_TEXT, null) : null;
            var text = walker ? walker.nextNode() : null;
            while (text && !text.data.trim())
                text = walker.nextNode();
            if (text)
                anchor = {node: text, offset: 0};
        }
        if (!sel.isCollapsed && sel.rangeCount > 0)
            this.selOffsetInf = this.getSelectionOffset();
        if (anchor) {
            span = document.createElement("span");
            span.tabIndex = 1;
            var r = document.createRange();
            r.setStart(anchor.node, anchor.offset);
            r.insertNode(span);
        }
        this.m_ZoomVal = x;
        this.MainEl.style.zoom = x;
        this.onscroll2();
        if (span)
            span.scrollIntoView(true);
    } catch (e) {
        console.log("setZoom: " + e);
        this.m_ZoomVal = x;
        this.MainEl.style.zoom = x;
        this.onscroll2();
    }
    if (span && span.parentNode) {
        var parent = span.parentNode;
        parent.removeChild(span);
        parent.normalize();
    }
    document.body.scrollTop = 0;
    this.BodyEl.scrollTop = 0;
    this.syncOwnScrollBar();
    this.refreshScrollHeight();
    this.normalizePoem();
};
