// The text view's virtual list. The page keeps a placeholder for the rows
// above the materialised block, the block itself (the rows near the
// viewport) and a placeholder for the rows below; each materialised row asks
// the view (the bridge object `myqt`) for its HTML. Around the list it
// tracks the reader's selection and reports it as a selection record, selects
// what the view asks for, paints rows selected as items and handles keys.
// Here the list is made and measured; each of its other jobs has a file of
// its own beside this one, loaded after it (index2.html), and adds to the
// list's prototype `P`.
"use strict";

var SelectionFlags = {
    NoUpdate: 0, Clear: 1, Select: 2, Deselect: 4, Toggle: 8, Current: 16, Rows: 32, Columns: 64,
    SelectCurrent: 18, ToggleCurrent: 24, ClearAndSelect: 3
};
var SelectionMode = {
    NoSelection: 0, SingleSelection: 1, MultiSelection: 2, ExtendedSelection: 3, ContiguousSelection: 4
};

function rowOfId(id) {
    if (typeof id === "number")
        return id;
    if (typeof id !== "string" || id.indexOf("para") !== 0)
        return NaN;
    return parseInt(id.substr(4), 10);
}

function ClVirtualBase(body) {
    this.m_ParaCount = 0;
    this.m_DefaultParaHeight = 500;
    this.m_NewParaHeight = 0;
    this.m_ZoomVal = 1;
    this.m_VirtualLoading = true;
    this.m_bPassiveScrolling = false;
    this.m_VeskTextIsExist = true;
    this.m_SelectionMode = SelectionMode.NoSelection;
    this.selectedItemsMap = [];
    this.m_CurrentSelectedIndex = -1;
    this.m_ScrollToRangeMap = null;
    this.m_SelectionRangeInf = undefined;
    this.selOffsetInf = {
        StartParaId: "para-1", offsetChildS: 0, offsetParentS: 0,
        EndParaId: "para-1", offsetChildE: 0, offsetParentE: 0
    };
    this.m_SelectStart = false;
    this.m_isKeyDown = undefined;
    this.m_firstLoadPara = true;
    this.m_bInProcessOnScroll = false;
    this.lastSelectedIndex = undefined;

    this.m_ctrlDown = false;
    this.m_lastRange = null;
    this.m_syncingScroll = false;
    this.m_timers = {};
    this.m_RowCache = {};
    this.m_RowsAsked = {};
    this.m_RowGeneration = 0;
    this.m_RowsAtHand = null;
    this.m_LoadedHeights = 0;
    this.m_LoadedRows = 0;
    this.m_NewList = false;
    this.m_JumpPaint = false;
    this.m_Jumps = 0;
    this.m_RowsChanged = 0;
    this.m_HoldScrollRange = false;

    this.build(body);
    this.installHandlers();
    var colours = document.getElementById("backHighLiteColor");
    myqt.getColor("BackgroundSearchResult", function (colour) {
        colours.textContent = "div[state=highlight]{background-color:" + colour + ";}";
    });
    this.CaretBrowsingMode(false);
    this.resizeWindow();
}

var P = ClVirtualBase.prototype;

P.build = function (body) {
    function div(id, cls) {
        var d = document.createElement("div");
        if (id)
            d.id = id;
        if (cls)
            d.className = cls;
        return d;
    }
    this.BodyEl = div("BodyEl");
    this.ScrollEl = div("scrollEl", "scroll");
    this.ScrollChild = div();
    this.ScrollEl.appendChild(this.ScrollChild);
    this.ContainerEl = div("containerEl", "container-scroll");
    this.ContainerEl.tabIndex = 0;
    this.BeforeEl = div("beforElement");
    this.BeforeEl.setAttribute("para", "-1");
    this.MainEl = div("mainElement");
    this.AfterEl = div("afterElement");
    this.AfterEl.setAttribute("para", "0");
    this.TailEl = div("tailElement");
    this.ContainerEl.appendChild(this.BeforeEl);
    this.ContainerEl.appendChild(this.MainEl);
    this.ContainerEl.appendChild(this.AfterEl);
    this.ContainerEl.appendChild(this.TailEl);
    this.BodyEl.appendChild(this.ScrollEl);
    this.BodyEl.appendChild(this.ContainerEl);
    body.appendChild(this.BodyEl);
};

// --- Geometry -------------------------------------------------------------
// Rows live inside the zoomed block: their own measures are in the block's
// units, so positions in the list are measures × zoom.

P.beforePara = function () {
    return parseInt(this.BeforeEl.getAttribute("para"), 10);
};

P.afterPara = function () {
    return parseInt(this.AfterEl.getAttribute("para"), 10);
};

P.beforeHeight = function () {
    return (this.beforePara() + 1) * this.m_DefaultParaHeight;
};

P.afterHeight = function () {
    return Math.max(0, this.m_ParaCount - this.afterPara()) * this.m_DefaultParaHeight;
};

P.setPlaceholderHeights = function () {
    this.BeforeEl.style.height = this.beforeHeight() + "px";
    this.AfterEl.style.height = this.afterHeight() + "px";
};

P.viewportHeight = function () {
    return this.ScrollEl.clientHeight || this.ContainerEl.clientHeight;
};

P.bodyHeight = function () {
    return window.innerHeight;
};

// Top of an element of the block in list coordinates.
P.topOf = function (el) {
    if (el.parentNode === this.MainEl)
        return el.offsetTop * this.m_ZoomVal;
    return el.getBoundingClientRect().top * this.m_ZoomVal - this.ContainerEl.getBoundingClientRect().top +
        this.ContainerEl.scrollTop;
};

P.heightOf = function (el) {
    return el.offsetHeight * this.m_ZoomVal;
};

P.paragraphs = function () {
    return this.MainEl.children;
};

// The row element an element or node lies in, or null.
P.paragraphOf = function (node) {
    while (node && node.parentNode !== this.MainEl)
        node = node.parentNode;
    return node || null;
};

P.setScrollTop = function (s) {
    this.ContainerEl.scrollTop = s;
    this.syncOwnScrollBar();
};

P.syncOwnScrollBar = function () {
    if (this.ScrollEl.scrollTop !== this.ContainerEl.scrollTop) {
        this.m_syncingScroll = true;
        this.ScrollEl.scrollTop = this.ContainerEl.scrollTop;
    }
};

P.later = function (name, ms, fn) {
    clearTimeout(this.m_timers[name]);
    this.m_timers[name] = setTimeout(fn, ms);
};
