// The text view's virtual list. The page keeps a placeholder for the rows
// above the materialised block, the block itself (the rows near the
// viewport) and a placeholder for the rows below; each materialised row asks
// the view (the bridge object `myqt`) for its HTML. Around the list it
// tracks the reader's selection and reports it as a selection record, selects
// what the view asks for, paints rows selected as items and handles keys.
"use strict";

var SelectionFlags = {
    NoUpdate: 0, Clear: 1, Select: 2, Deselect: 4, Toggle: 8, Current: 16, Rows: 32, Columns: 64,
    SelectCurrent: 18, ToggleCurrent: 24, ClearAndSelect: 3
};
var SelectionMode = {
    NoSelection: 0, SingleSelection: 1, MultiSelection: 2, ExtendedSelection: 3, ContiguousSelection: 4
};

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

// --- The list ---------------------------------------------------------------

P.setParaCount = function (n) {
    // The row at the top keeps its place: the placeholders above it take
    // the measure of the rows loaded so far, and a jump made before that
    // would otherwise be clamped to wherever the shorter list ends.
    var visible = document.getElementById(this.getVisibleParaId());
    var f = this.fractionOf(visible);
    this.forgetRows();
    this.m_LoadedHeights = 0;
    this.m_LoadedRows = 0;
    this.m_NewList = false;
    n = parseInt(n, 10);
    this.m_ParaCount = isNaN(n) || n < 0 ? 0 : n;
    if (this.m_NewParaHeight > 0)
        this.m_DefaultParaHeight = this.m_NewParaHeight;
    if (this.m_ParaCount * this.m_DefaultParaHeight > 30000000) {
        this.m_DefaultParaHeight = Math.floor(30000000 / this.m_ParaCount);
        if (this.m_DefaultParaHeight === 0) {
            console.log("paragraph count out of range");
            // Placeholders keep a height: a zero one would make every
            // position a division by zero.
            this.m_DefaultParaHeight = 1;
        }
    }
    if (this.afterPara() > this.m_ParaCount)
        this.AfterEl.setAttribute("para", String(this.m_ParaCount));
    this.setPlaceholderHeights();
    // The placeholders may have changed height: the view's scroll range
    // follows, or it keeps the range of the old measure.
    this.refreshScrollHeight();
    if (visible && visible.parentNode === this.MainEl && rowOfId(visible.id) < this.m_ParaCount)
        this.setScrollTop(this.topOf(visible) + this.heightOf(visible) * f);
};

// Rebuilds the block at row n, without filling the viewport.
P.rebuild = function (n) {
    var count = this.m_ParaCount;
    n = Math.max(0, Math.min(parseInt(n, 10) || 0, count - 1));
    this.MainEl.textContent = "";
    this.BeforeEl.setAttribute("para", String(n - 1));
    this.AfterEl.setAttribute("para", String(n));
    // The block starts anew, so there is no place in it to keep: its first
    // row goes in without the page being laid out for it first.
    if (count > 0) {
        var first = this.rowFor(n, false);
        this.AfterEl.setAttribute("para", String(n + 1));
        this.MainEl.appendChild(first);
    }
    this.setPlaceholderHeights();
    if (!this.m_VirtualLoading) {
        while (this.insertPara(true)) {}
        while (this.insertPara(false)) {}
    }
    this.refreshScrollHeight();
    this.setScrollTop(this.topOf(document.getElementById("para" + n) || this.AfterEl));
};

P.setPara = function (n) {
    this.rebuild(n);
    this.onscroll2();
};

// Materialises one row above or below the block.
P.insertPara = function (above) {
    var holder = above ? this.BeforeEl : this.AfterEl;
    var p = parseInt(holder.getAttribute("para"), 10);
    if (isNaN(p) || p < 0 || p >= this.m_ParaCount)
        return false;
    if (above)
        this.putAbove(p, 1);
    else
        this.putBelow(p, 1);
    // Filling the viewport row by row sets the scroll range once, at the end.
    if (!this.m_HoldScrollRange)
        this.refreshScrollHeight();
    return true;
};

P.placeholderOf = function (row, atHand) {
    var d = document.createElement("div");
    d.id = "para" + row;
    d.tabIndex = 0;
    d.setAttribute("loaded", "false");
    d.setAttribute("state", this.selectedItemsMap.indexOf(row) >= 0 ? "highlight" : "");
    d.style.height = this.placeholderHeight() + "px";
    // A row at hand is filled before the next frame: its picture is never seen.
    if (atHand)
        return d;
    var img = document.createElement("img");
    img.src = "qrc:///Resources/images/loading.gif";
    var box = document.createElement("div");
    box.appendChild(img);
    d.appendChild(box);
    return d;
};

// A row not yet loaded stands as tall as the rows of the list loaded so far
// on average, so that the block grows by a screenful at once rather than a
// row a trip; the list's own measure (m_DefaultParaHeight) stays as it is.
// The first rows of a new list stand as tall as a row is measured at most:
// the measure then comes from the list before (a book's pages after its
// paragraphs), and rows laid out beyond the screen held up its first
// frame; those short of it follow in the same frame, at hand.
P.kTallestRow = 500;

P.placeholderHeight = function () {
    if (this.m_LoadedRows === 0)
        return this.m_NewList ? Math.max(this.m_DefaultParaHeight, this.kTallestRow) : this.m_DefaultParaHeight;
    return Math.max(1, Math.min(this.m_DefaultParaHeight, Math.round(this.m_LoadedHeights / this.m_LoadedRows)));
};

// Asks the view for a row's HTML anew (the view calls it when a row has
// changed); answers the row's placeholder.
P.getItem = function (row) {
    row = parseInt(row, 10);
    if (isNaN(row))
        row = -1;
    delete this.m_RowCache[row];
    ++this.m_RowsChanged;
    var self = this;
    myqt.getParaHtml(row, function (html) { self.getItemCallBack(html, row); });
    return this.placeholderOf(row);
};

// Rows come from the view in runs: a row not at hand brings the next ones
// in the direction the block grows, so that filling a screen costs one trip
// to the view rather than one a row. Rows at hand are kept until the block
// rests or the view reloads, so that none shows what the view has changed
// since.
P.kRowRun = 16;

// `resting`: the block is all loaded, and nothing of the view has changed.
P.forgetRows = function (resting) {
    if (!resting)
        ++this.m_RowsChanged;
    this.m_RowCache = {};
    this.m_RowsAsked = {};
    ++this.m_RowGeneration;
    // Runs under way are not taken: rows still waiting are asked for anew.
    var paras = this.paragraphs();
    for (var i = 0; i < paras.length; ++i) {
        var row = rowOfId(paras[i].id);
        if (paras[i].getAttribute("loaded") !== "true" && !this.m_RowsAsked[row])
            this.askRows(row, 1);
    }
};

P.askRows = function (row, step) {
    var self = this, generation = this.m_RowGeneration;
    for (var i = 0; i < this.kRowRun; ++i)
        this.m_RowsAsked[row + i * step] = true;
    myqt.getParaHtmlRun(row, step * this.kRowRun, function (run) {
        self.onRowRun(run, row, step, generation);
    });
};

// A row's placeholder; its HTML follows in a moment, at hand or asked for.
P.rowFor = function (row, above) {
    var atHandRow = Object.prototype.hasOwnProperty.call(this.m_RowCache, row);
    var el = this.placeholderOf(row, atHandRow), self = this;
    if (atHandRow) {
        var atHand = this.m_RowsAtHand;
        if (!atHand) {
            atHand = this.m_RowsAtHand = {rows: [], htmls: []};
            // Before the next frame, once the caller has put the rows in place.
            Promise.resolve().then(function () {
                self.m_RowsAtHand = null;
                self.fillRows(atHand.rows, atHand.htmls);
            });
        }
        atHand.rows.push(row);
        atHand.htmls.push(this.m_RowCache[row]);
        delete this.m_RowCache[row];
    } else if (!this.m_RowsAsked[row]) {
        this.askRows(row, above ? -1 : 1);
    }
    return el;
};

// Rows the view sends with a jump, from row `first` on in order: the block
// the jump builds finds them at hand rather than asking for them after it
// is built. Not taken when row `row` is shown already, as no block is built.
P.takeRows = function (row, first, htmls) {
    var el = document.getElementById("para" + row);
    first = parseInt(first, 10);
    if (!Array.isArray(htmls) || isNaN(first) ||
        (el && el.parentNode === this.MainEl && el.getAttribute("loaded") === "true"))
        return;
    for (var i = 0; i < htmls.length; ++i)
        this.m_RowCache[first + i] = htmls[i];
};

P.onRowRun = function (run, row, step, generation) {
    if (generation !== this.m_RowGeneration)
        return;
    // A row waits for nothing: without an answer it loads empty.
    if (!Array.isArray(run) || run.length === 0)
        run = [""];
    var i, r;
    for (i = 0; i < this.kRowRun; ++i)
        delete this.m_RowsAsked[row + i * step];
    var missing = -1, rows = [], htmls = [];
    for (i = 0; i < this.kRowRun; ++i) {
        r = row + i * step;
        var el = document.getElementById("para" + r);
        var waiting = el && el.parentNode === this.MainEl && el.getAttribute("loaded") !== "true";
        if (i < run.length) {
            if (waiting) {
                rows.push(r);
                htmls.push(run[i]);
            } else {
                this.m_RowCache[r] = run[i];
            }
        } else if (waiting && missing < 0) {
            missing = r;
        }
    }
    if (rows.length)
        this.fillRows(rows, htmls);
    // The view cut the run short: rows still waiting are asked for again.
    var rest = missing >= 0 ? document.getElementById("para" + missing) : null;
    if (rest && rest.parentNode === this.MainEl && rest.getAttribute("loaded") !== "true" &&
        run.length > 0 && !this.m_RowsAsked[missing])
        this.askRows(missing, step);
};

P.isLoadedItems = function () {
    var paras = this.paragraphs();
    for (var i = 0; i < paras.length; ++i)
        if (paras[i].getAttribute("loaded") !== "true")
            return false;
    return true;
};

P.fractionOf = function (el) {
    if (!el)
        return 0;
    var h = this.heightOf(el);
    return h > 0 ? (this.ContainerEl.scrollTop - this.topOf(el)) / h : 0;
};

P.getItemCallBack = function (html, row) {
    this.fillRows([row], [html]);
};

// Puts rows' HTML in their places at once: the page is laid out once for
// them all rather than once a row.
P.fillRows = function (rows, htmls) {
    var visible = document.getElementById(this.getVisibleParaId());
    var f = this.fractionOf(visible);
    // A reader at the end of the list stays at its end: held by a row above,
    // the last rows would slide out of view as the rows above them load.
    var c = this.ContainerEl;
    var atEnd = this.afterPara() >= this.m_ParaCount && c.scrollTop > 0 &&
        c.scrollTop >= c.scrollHeight - c.clientHeight - 1;
    var filled = [], i;
    for (i = 0; i < rows.length; ++i) {
        var html = htmls[i];
        if (typeof html !== "string")
            html = "";
        if (html.indexOf("<div>---</div>") === 0)
            html = "<div style='height:20px'></div>";
        var el = document.getElementById("para" + rows[i]);
        if (!el || el.parentNode !== this.MainEl)
            continue; // the row left the block meanwhile
        el.innerHTML = html;
        el.style.height = "";
        el.setAttribute("loaded", "true");
        filled.push(el);
    }
    if (filled.length === 0)
        return;
    var poems = [];
    for (i = 0; i < filled.length; ++i)
        Array.prototype.push.apply(poems, filled[i].querySelectorAll("div.poem"));
    this.layoutPoems(poems);
    for (i = 0; i < filled.length; ++i) {
        var h = filled[i].offsetHeight;
        this.m_LoadedHeights += h;
        ++this.m_LoadedRows;
        if (this.m_NewParaHeight <= h && h <= this.kTallestRow)
            this.m_NewParaHeight = h;
    }
    this.refreshScrollHeight();
    if (atEnd)
        this.setScrollTop(c.scrollHeight - c.clientHeight);
    else if (visible && visible.parentNode === this.MainEl)
        this.setScrollTop(this.topOf(visible) + this.heightOf(visible) * f);
    var waiting = this.m_ScrollToRangeMap;
    if (waiting && filled.some(function (el) { return rowOfId(el.id) === waiting.row; })) {
        this.m_ScrollToRangeMap = null;
        if (waiting.isRange)
            this.scrollToRange(waiting.row, waiting.story, waiting.itemNo, waiting.offset, waiting.hint);
        else
            this.scrollTo(waiting.row, waiting.offset, waiting.hint);
    }
    if (this.isLoadedItems()) {
        this.onscroll();
        // Rows a jump brought stay for the rows above it, which follow.
        if (this.isLoadedItems() && !this.m_JumpPaint)
            this.forgetRows(true);
        this.repaintSelectedItem();
        if (!this.m_SelectStart && !(this.isCaretMode() && this.m_isKeyDown))
            this.checkSelectionByRange();
        myqt.onItemsLoadCompeleted(true);
    }
    if (this.m_firstLoadPara) {
        this.m_firstLoadPara = false;
        // When the page had its first rows in place, for who measures its start.
        performance.mark("vesk-first-rows");
        myqt.setVerticalScrollValue(this.ContainerEl.scrollTop + 1);
        this.warmFontsSoon();
    }
};

// Materialises at most `most` rows above the block: those whose places in
// the list lie below the margin above `s`, the scroll position when this
// round of filling started (two window heights; none while a jump is being
// painted). Which rows those are follows from the list's measure alone, so
// they are put in at once, and the scroll position moves by the height
// they added, as it did for each in turn.
P.prependVisibleParas = function (s, most) {
    var H = this.m_DefaultParaHeight, p = this.beforePara();
    var margin = this.m_JumpPaint ? 0 : 2 * this.bodyHeight();
    var k = 0;
    while (k < most && p - k >= 0 && p - k < this.m_ParaCount && (p - k + 1) * H + margin > s)
        ++k;
    if (k === 0)
        return 0;
    var c = this.ContainerEl, top = c.scrollTop;
    this.putAbove(p, k);
    // Rows shorter than the measure move the scroll position up, which
    // brings more rows within the margin: the next round of filling puts
    // them in. Those it certainly will (counted at the shift each row made,
    // a pixel short, and while the position stays clear of the top) go in
    // now, saving a layout of the page per row at the end of the list,
    // where a jump's rows above come in one a round.
    var shift = (c.scrollTop - top) / k, now = c.scrollTop, q = p - k, j = 0;
    if (shift < 0) {
        while (k + j < most && q - j >= 0 && now + (j + 1) * shift >= 1 &&
               (q - j + 1) * H + margin > now + j * shift + 1)
            ++j;
        if (j > 0)
            this.putAbove(q, j);
    }
    if (!this.m_HoldScrollRange)
        this.refreshScrollHeight();
    return k + j;
};

// Puts rows p-k+1 .. p in above the block; the scroll position moves by
// the height they added, as it did for each in turn.
P.putAbove = function (p, k) {
    // Made nearest first, as the rows not at hand are asked for upwards.
    var rows = document.createDocumentFragment();
    for (var i = 0; i < k; ++i)
        rows.insertBefore(this.rowFor(p - i, true), rows.firstChild);
    var c = this.ContainerEl, top = c.scrollTop, h = c.scrollHeight;
    this.BeforeEl.setAttribute("para", String(p - k));
    this.setPlaceholderHeights();
    this.MainEl.insertBefore(rows, this.MainEl.firstChild);
    c.scrollTop = top;
    c.scrollTop = top + (c.scrollHeight - h);
};

// Puts rows p .. p+k-1 in below the block; the scroll position stays.
P.putBelow = function (p, k) {
    var rows = document.createDocumentFragment();
    for (var i = 0; i < k; ++i)
        rows.appendChild(this.rowFor(p + i, false));
    // Read before the placeholder shrinks, which may clamp it.
    var c = this.ContainerEl, s = c.scrollTop;
    this.AfterEl.setAttribute("para", String(p + k));
    this.setPlaceholderHeights();
    this.MainEl.appendChild(rows);
    c.scrollTop = s;
};

// Materialises at most `most` rows below the block, as many as fill the
// viewport to a tenth below it. New rows stand at the placeholders' height
// until filled, so the rows a screen wants are counted and put in at once:
// laid out one at a time, each cost a layout of the page.
P.appendVisibleParas = function (most) {
    var c = this.ContainerEl, V = this.viewportHeight(), inserted = 0;
    while (inserted < most) {
        var p = this.afterPara();
        if (isNaN(p) || p < 0 || p >= this.m_ParaCount)
            break;
        var gap = c.scrollTop + 1.1 * V - this.AfterEl.offsetTop;
        if (gap <= 0)
            break;
        // Rows stand at least this tall: a count short of the screen is
        // topped up on the next round, none beyond it is added.
        var step = Math.max(1, this.placeholderHeight() * this.m_ZoomVal);
        var k = Math.min(most - inserted, this.m_ParaCount - p, Math.max(1, Math.ceil(gap / step)));
        this.putBelow(p, k);
        inserted += k;
    }
    if (inserted && !this.m_HoldScrollRange)
        this.refreshScrollHeight();
    return inserted;
};

// Fills the viewport: materialises rows from two window heights above it to
// a tenth of it below, rebuilding on far jumps.
P.onscroll2 = function () {
    if (this.m_bInProcessOnScroll)
        return;
    this.m_bInProcessOnScroll = true;
    this.m_HoldScrollRange = true;
    var unranged = false;
    try {
        var c = this.ContainerEl;
        for (var round = 0; round < 100; ++round) {
            var H = this.m_DefaultParaHeight, V = this.viewportHeight(), s = c.scrollTop;
            var afterTop = this.AfterEl.offsetTop;
            if (s < this.beforeHeight() - 2 * V) {
                this.rebuild(Math.floor(s / H));
            } else if (s > afterTop + V) {
                var n = this.afterPara() + Math.floor((s - afterTop) / H);
                if (n + Math.floor(V / H) >= this.m_ParaCount - 1)
                    n = this.m_ParaCount;
                this.rebuild(n);
            }
            var start = c.scrollTop;
            var inserted = this.prependVisibleParas(start, 52);
            if (inserted)
                unranged = true;
            if (c.scrollTop !== start)
                continue;
            var below = this.appendVisibleParas(103 - inserted);
            if (below) {
                inserted += below;
                unranged = true;
            }
            if (unranged) {
                unranged = false;
                this.refreshScrollHeight();
            }
            this.syncOwnScrollBar();
            if (c.scrollTop === start)
                break;
        }
    } finally {
        this.m_HoldScrollRange = false;
        this.m_bInProcessOnScroll = false;
        if (unranged)
            this.refreshScrollHeight();
    }
};

P.onscroll = function () {
    document.body.scrollTop = 0;
    document.documentElement.scrollTop = 0;
    this.onscroll2();
    var active = document.activeElement;
    if (!active || !this.ContainerEl.contains(active))
        this.ContainerEl.focus({preventScroll: true});
    myqt.setVerticalScrollValue(Math.round(this.ContainerEl.scrollTop));
};

// Room after the book's end, so that a place near it can stand at the top
// of the view as any other does; the last lines stay in view. None while
// the book is shorter than the view, nor in a list whose rows are selected
// as items (a list of hits ends where its rows do).
P.kTailKeep = 48;

P.tailHeight = function (rows) {
    var V = this.viewportHeight();
    if (this.m_SelectionMode !== SelectionMode.NoSelection || rows <= V)
        return 0;
    return Math.max(0, V - this.kTailKeep);
};

P.refreshScrollHeight = function () {
    document.body.scrollTop = 0;
    this.BodyEl.scrollTop = 0;
    var c = this.ContainerEl;
    var h = this.beforeHeight() + this.MainEl.offsetHeight * this.m_ZoomVal + this.afterHeight();
    var tail = this.tailHeight(h);
    if (this.TailEl.style.height !== tail + "px")
        this.TailEl.style.height = tail + "px";
    h += tail;
    h = Math.max(h, c.scrollHeight);
    this.ScrollChild.style.height = h + "px";
    this.ScrollEl.style.visibility = h > this.ScrollEl.clientHeight ? "" : "hidden";
    var max = Math.max(0, c.scrollHeight - c.clientHeight);
    if (max !== this.m_lastRange) {
        this.m_lastRange = max;
        myqt.setVerticalScrollBarRange(0, max);
    }
};

P.resizeWindow = function () {
    var style = getComputedStyle(document.body);
    var extra = ["marginTop", "marginBottom", "paddingTop", "paddingBottom"].reduce(function (sum, key) {
        return sum + (parseFloat(style[key]) || 0);
    }, 0);
    var h = Math.max(0, window.innerHeight - extra);
    document.body.style.height = window.innerHeight + "px";
    this.BodyEl.style.height = h + "px";
    this.ScrollEl.style.height = h + "px";
    this.ContainerEl.style.height = h + "px";
    this.refreshScrollHeight();
    var self = this;
    this.later("resize", 100, function () {
        self.onOwnScroll();
        self.normalizePoem();
    });
};

// --- Where the reader is ----------------------------------------------------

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

// --- Calls of the view --------------------------------------------------------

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

// The place `counted` counted characters into an element's text: from the
// start of its first text node, uncounted characters are passed and counted
// ones use up the offset. With `raw`, plain characters are counted instead.
// A place never falls between the two halves of one character.
P.positionIn = function (el, counted, skipUncounted, raw) {
    var walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT, null);
    var node, last = null, left = counted;
    while ((node = walker.nextNode())) {
        last = node;
        var data = node.data;
        for (var i = 0; i < data.length; ++i) {
            var counts = raw || isCountableCode(data.charCodeAt(i));
            if (left <= 0 && (!skipUncounted || counts) && !splitsCharacter(data, i))
                return {node: node, offset: i};
            if (counts)
                --left;
        }
        if (left <= 0 && !skipUncounted)
            return {node: node, offset: data.length};
    }
    return last ? {node: last, offset: last.data.length} : null;
};

P.scrollToElement = function (element, offset, hint) {
    offset = parseInt(offset, 10) || 0;
    var place = null;
    if (this.m_VeskTextIsExist) {
        var runs = element.tagName === "VESKTEXT" ? [element] : element.getElementsByTagName("vesktext");
        for (var i = 0; i < runs.length; ++i) {
            var o = parseInt(runs[i].getAttribute("offset"), 10) || 0;
            if (offset - o >= 0 && offset - o <= countedLength(runs[i].textContent)) {
                place = this.positionIn(runs[i], offset - o, true, false);
                break;
            }
        }
    } else {
        place = this.positionIn(element, offset, false, true);
    }
    var span = document.createElement("span");
    span.tabIndex = 110;
    if (place) {
        var r = document.createRange();
        r.setStart(place.node, place.offset);
        r.insertNode(span);
    } else {
        element.insertBefore(span, element.firstChild);
    }
    hint = parseInt(hint, 10);
    if (hint === 0)
        span.scrollIntoViewIfNeeded(true);
    else if (hint === 1)
        span.scrollIntoView(true);
    else if (hint === 2)
        span.scrollIntoView(false);
    this.syncOwnScrollBar();
    var parent = span.parentNode;
    parent.removeChild(span);
    parent.normalize();
    document.body.scrollTop = 0;
    this.BodyEl.scrollTop = 0;
};

P.scrollTo = function (row, offset, hint) {
    row = parseInt(row, 10);
    if (isNaN(row) || row < 0 || row >= this.m_ParaCount)
        return;
    var el = document.getElementById("para" + row);
    if (el && el.parentNode === this.MainEl && el.getAttribute("loaded") === "true") {
        this.scrollToElement(el, offset, hint);
        return;
    }
    this.m_ScrollToRangeMap = {isRange: false, row: row, offset: offset, hint: hint};
    if (!el || el.parentNode !== this.MainEl) {
        this.paintJumpFirst();
        this.setPara(row);
    }
};

// The block a jump builds holds only the rows in view until the jump is
// painted; the rows kept above the view for scrolling up (two screens of
// them) follow a while after the frame, once the page is idle, as they are
// never seen in it. They are fetched before they are put in place, so that
// the block never waits for rows again after the jump has shown it loaded;
// in runs, so that the view is never kept busy for long, and about as many
// as two screens take at the rows' mean height.
P.kRowsAboveJump = 64;
P.kRowsAboveDelayMs = 100;

P.paintJumpFirst = function () {
    var self = this, jump = ++this.m_Jumps;
    this.m_JumpPaint = true;
    var done = function () {
        if (jump !== self.m_Jumps)
            return; // a later jump has taken over
        self.m_JumpPaint = false;
        self.onscroll2();
    };
    var fetch = function (row, left, changes) {
        if (jump !== self.m_Jumps)
            return;
        while (left > 0 && row >= 0 && Object.prototype.hasOwnProperty.call(self.m_RowCache, row)) {
            --row;
            --left;
        }
        if (left <= 0 || row < 0) {
            done();
            return;
        }
        myqt.getParaHtmlRun(row, -Math.min(left, self.kRowRun), function (run) {
            // Rows made before the view changed are not taken.
            if (jump !== self.m_Jumps)
                return;
            if (changes !== self.m_RowsChanged || !Array.isArray(run) || run.length === 0) {
                done();
                return;
            }
            for (var i = 0; i < run.length; ++i)
                if (!Object.prototype.hasOwnProperty.call(self.m_RowCache, row - i))
                    self.m_RowCache[row - i] = run[i];
            fetch(row - run.length, left - run.length, changes);
        });
    };
    var start = function () {
        var rows = Math.ceil(2.5 * self.bodyHeight() / self.placeholderHeight()) + 2;
        fetch(self.beforePara(), Math.min(rows, self.kRowsAboveJump), self.m_RowsChanged);
    };
    // A while after the frame, once the page has nothing else to do: putting
    // them in keeps the page busy for several milliseconds, and whatever
    // follows the jump (the view's next scripts, a key, a second jump) goes
    // first. Right after the frame, it waited for them.
    requestAnimationFrame(function () {
        setTimeout(function () {
            if (jump !== self.m_Jumps)
                return;
            if (window.requestIdleCallback)
                requestIdleCallback(start, {timeout: 100});
            else
                start();
        }, self.kRowsAboveDelayMs);
    });
};

P.findItem = function (para, story, itemNo) {
    var items = para.querySelectorAll("[story]");
    for (var i = 0; i < items.length; ++i)
        if (items[i].getAttribute("story") === String(story) && items[i].id === String(itemNo))
            return items[i];
    return null;
};

P.scrollToRange = function (row, story, itemNo, offset, hint) {
    row = parseInt(row, 10);
    if (isNaN(row) || row === -1)
        return;
    var para = document.getElementById("para" + row);
    var target = para && para.getAttribute("loaded") === "true" ? this.findItem(para, story, itemNo) : null;
    if (target) {
        try {
            this.scrollToElement(target, offset, hint);
        } catch (e) {
            console.log("scrollToRange: " + e);
            target.tabIndex = 0;
            target.focus();
        }
        return;
    }
    this.m_ScrollToRangeMap = {isRange: true, row: row, story: story, itemNo: itemNo, offset: offset, hint: hint};
    if (!para || para.parentNode !== this.MainEl || para.getAttribute("loaded") === "true") {
        this.paintJumpFirst();
        this.setPara(row);
    }
};

P.onSelectionChanged = function () {
    this.repaintSelectedItem();
};

P.repaintSelectedItem = function () {
    var self = this;
    myqt.getSelectedItems(this.beforePara() + 1, this.afterPara() - 1, function (answer) {
        var rows = [];
        try {
            rows = JSON.parse(answer);
        } catch (e) {
            rows = [];
        }
        self.selectedItemsMap = Array.isArray(rows) ? rows : [];
        var paras = self.paragraphs();
        for (var i = 0; i < paras.length; ++i)
            paras[i].setAttribute("state",
                self.selectedItemsMap.indexOf(rowOfId(paras[i].id)) >= 0 ? "highlight" : "");
        self.onCurrentChanged(self.m_CurrentSelectedIndex);
    });
};

P.onCurrentChanged = function (row) {
    row = parseInt(row, 10);
    this.m_CurrentSelectedIndex = isNaN(row) ? -1 : row;
    if (isNaN(row) || row === -1)
        return;
    var el = document.getElementById("para" + row);
    if (el && el.getAttribute("active") === "true" && el.getAttribute("loaded") === "true")
        return;
    var active = this.MainEl.querySelectorAll("[active]");
    for (var i = 0; i < active.length; ++i)
        active[i].removeAttribute("active");
    var before = this.beforePara(), after = this.afterPara(), count;
    if (row <= before) {
        count = before - row + 1;
        if (count > 7)
            this.setPara(row);
        else
            while (count-- > 0)
                this.insertPara(true);
        return;
    }
    if (row >= after) {
        count = row - after + 1;
        if (count > 8)
            this.setPara(row);
        else
            while (count-- > 0)
                this.insertPara(false);
        return;
    }
    if (!el || el.getAttribute("loaded") !== "true")
        return;
    var c = this.ContainerEl, s = c.scrollTop, V = c.clientHeight;
    var top = this.topOf(el), bottom = top + this.heightOf(el);
    if (top < s || V === 0)
        this.setScrollTop(top);
    else if (top > s + V || bottom > s + V)
        this.setScrollTop(bottom - V);
    el.setAttribute("active", "true");
    this.m_CurrentSelectedIndex = -1;
};

P.isCaretMode = function () {
    return this.MainEl.getAttribute("contenteditable") === "true";
};

P.CaretBrowsingMode = function (enable) {
    this.MainEl.setAttribute("contenteditable", enable ? "true" : "false");
};

P.resetSelectStart = function () {
    this.m_SelectStart = false;
};

// --- Selection records ---------------------------------------------------------

P.emptyRecord = function () {
    return {
        StartParaId: "", offsetChildS: 0, offsetParentS: 0, startItemNo: -1, startStory: "",
        EndParaId: "", offsetChildE: 0, offsetParentE: 0, endItemNo: -1, endStory: "",
        caretIsInfirst: true, startPage: "", endPage: ""
    };
};

P.closest = function (node, test) {
    for (var n = node; n && n !== this.MainEl && n !== document; n = n.parentNode)
        if (n.nodeType === 1 && test(n))
            return n;
    return null;
};

function hasClass(el, name) {
    return el.classList && el.classList.contains(name);
}

// Counted characters of an element's text before a place inside it.
function countedBefore(el, node, offset) {
    var r = document.createRange();
    r.setStart(el, 0);
    r.setEnd(node, offset);
    return countedLength(r.toString());
}

// The record's fields for one place.
P.findOffsetNode = function (node, offset) {
    var para = this.paragraphOf(node);
    var result = {
        para: para ? para.id : "para-1", offsetChild: 0, offsetParent: offset, itemNo: 0, story: ""
    };
    if (!this.m_VeskTextIsExist) {
        var holder = this.closest(node, function (n) { return (n.id || "").indexOf("para") === 0; });
        if (holder) {
            var r = document.createRange();
            r.setStart(holder, 0);
            r.setEnd(node, offset);
            result.para = holder.id;
            result.offsetChild = r.toString().length;
        }
        return result;
    }
    result.offsetParent = node.nodeType === 3 ? countedLength(node.data, offset) : 0;
    var item = this.closest(node, function (n) { return n.hasAttribute("story"); });
    var run = this.closest(node, function (n) { return n.tagName === "VESKTEXT"; });
    if (run) {
        result.offsetChild = (parseInt(run.getAttribute("offset"), 10) || 0) + countedBefore(run, node, offset);
    } else if (item) {
        // Between runs: the place follows the last run before it.
        var point = document.createRange();
        point.setStart(node, offset);
        var runs = item.getElementsByTagName("vesktext");
        for (var i = runs.length - 1; i >= 0; --i) {
            if (point.comparePoint(runs[i], 0) < 0) {
                result.offsetChild = (parseInt(runs[i].getAttribute("offset"), 10) || 0) +
                    countedLength(runs[i].textContent);
                break;
            }
        }
    }
    if (item) {
        result.itemNo = parseInt(item.id, 10);
        if (isNaN(result.itemNo))
            result.itemNo = 0;
        result.story = item.getAttribute("story") || "";
    }
    return result;
};

P.lastRunOf = function (el) {
    var runs = el.getElementsByTagName("vesktext");
    return runs.length ? runs[runs.length - 1] : null;
};

P.record = function (start, end, caretIsInfirst) {
    var info = {
        StartParaId: start.para, offsetChildS: start.offsetChild, offsetParentS: start.offsetParent,
        startItemNo: start.itemNo, startStory: start.story,
        EndParaId: end.para, offsetChildE: end.offsetChild, offsetParentE: end.offsetParent,
        endItemNo: end.itemNo, endStory: end.story,
        caretIsInfirst: caretIsInfirst, startPage: "", endPage: ""
    };
    if (!info.startStory || !info.endStory)
        info.startPage = info.endPage = this.getVisiblePage();
    return info;
};

// The record of the browser's selection.
P.getSelectionOffset = function () {
    var sel = window.getSelection();
    if (!sel || sel.rangeCount === 0)
        return this.emptyRecord();
    var range = sel.getRangeAt(0);
    var s, e, caretIsInfirst;
    if (sel.anchorNode !== range.startContainer || sel.anchorOffset !== range.startOffset) {
        s = {node: range.startContainer, offset: range.startOffset};
        e = {node: range.endContainer, offset: range.endOffset};
        caretIsInfirst = true;
    } else {
        s = {node: sel.anchorNode, offset: sel.anchorOffset};
        e = {node: sel.focusNode, offset: sel.focusOffset};
        caretIsInfirst = false;
    }
    if (sel.isCollapsed)
        e = {node: s.node, offset: s.offset};
    var isLayout = function (n) { return hasClass(n, "vesk-page-layout"); };
    if (e.node.nodeType === 1 && isLayout(e.node)) {
        // An end in a page block itself: the end of the text of its last
        // child the selection touches.
        var child = e.node.childNodes[Math.max(0, e.offset - 1)];
        var run = child && child.nodeType === 1 ? this.lastRunOf(child) : null;
        if (run)
            e = {node: run, offset: run.childNodes.length};
    } else if (e.offset === 0 && e.node.nodeType === 1 && !sel.isCollapsed) {
        // An end at the start of an element without text: the end of the
        // nearest run before it.
        var runs = this.MainEl.getElementsByTagName("vesktext"), before = null;
        for (var i = runs.length - 1; i >= 0; --i) {
            if (runs[i].compareDocumentPosition(e.node) & Node.DOCUMENT_POSITION_FOLLOWING &&
                !(runs[i].compareDocumentPosition(e.node) & Node.DOCUMENT_POSITION_CONTAINED_BY)) {
                before = runs[i];
                break;
            }
        }
        if (before)
            e = {node: before, offset: before.childNodes.length};
    }
    var inRunning = function (n) {
        return hasClass(n, "vesk-page-header") || hasClass(n, "vesk-page-footer");
    };
    if (this.closest(s.node, inRunning) || this.closest(e.node, inRunning))
        return this.emptyRecord();
    return this.record(this.findOffsetNode(s.node, s.offset), this.findOffsetNode(e.node, e.offset),
        caretIsInfirst);
};

// The record of a point: -2 the visible row and page, -1 the end of the
// browser's selection, else the caret place under the point.
P.rangeAtPointInfo = function (x, y) {
    var info = this.emptyRecord();
    try {
        x = Number(x);
        y = Number(y);
        var visibleRecord = (function (self) {
            var id = self.getVisibleParaId(), page = self.getVisiblePage();
            var place = {para: id, offsetChild: 0, offsetParent: 0, itemNo: 0, story: ""};
            var r = self.record(place, place, true);
            r.startPage = r.endPage = page;
            return r;
        });
        if (x === -2 || y === -2)
            return (info = visibleRecord(this));
        var node, offset;
        if (x === -1 || y === -1) {
            var sel = window.getSelection();
            if (!sel.rangeCount)
                return info;
            node = sel.focusNode;
            offset = sel.focusOffset;
        } else {
            var caret = document.caretRangeFromPoint(x, y);
            if (!caret)
                return (info = visibleRecord(this));
            node = caret.startContainer;
            offset = caret.startOffset;
        }
        var para = this.paragraphOf(node);
        if (!para) {
            info = visibleRecord(this);
            var visible = document.getElementById(info.StartParaId);
            var mark = visible ? visible.querySelector(".vesk-page") : null;
            info.startPage = info.endPage = mark ? mark.getAttribute("number") || "" : "";
            return info;
        }
        var self = this;
        var holder = this.closest(node, function (n) {
            return n.tagName === "VESKTEXT" || hasClass(n, "vesk-page-header") ||
                hasClass(n, "vesk-page-footer") || hasClass(n, "vesk-page-layout");
        });
        var runs = para.getElementsByTagName("vesktext");
        if (!runs.length)
            return (info = visibleRecord(this));
        var place = null;
        if (holder && hasClass(holder, "vesk-page-header")) {
            place = this.positionIn(runs[0], 1, false, false);
        } else if (!holder || holder.tagName !== "VESKTEXT") {
            var last = runs[runs.length - 1];
            place = this.positionIn(last, Math.max(0, countedLength(last.textContent) - 1), true, false);
        } else {
            place = {node: node, offset: offset};
        }
        if (!place)
            return (info = visibleRecord(self));
        var at = this.findOffsetNode(place.node, place.offset);
        info = this.record(at, at, true);
    } catch (e) {
        console.log("rangeAtPointInfo: " + e);
    }
    return info;
};

// Form 3 for the view: the rows as numbers.
P.rangeAt = function (x, y) {
    var info = this.rangeAtPointInfo(x, y);
    var row = function (id) {
        var n = rowOfId(id);
        return isNaN(n) ? -1 : n;
    };
    var answer = {};
    for (var key in info)
        answer[key] = info[key];
    answer.StartParaId = row(info.StartParaId);
    answer.EndParaId = row(info.EndParaId);
    return JSON.stringify(answer);
};

P.indexAt = function (x, y) {
    var info = this.rangeAtPointInfo(x, y);
    var row = rowOfId(info.StartParaId);
    if (isNaN(row) || row < 0)
        return "-1,-1";
    return row + "," + info.offsetChildS;
};

// Form 2: what the view reads back into a range.
P.reportOf = function (info) {
    var index = function (id) {
        if (!id)
            return null;
        var n = rowOfId(id);
        return isNaN(n) ? -1 : n;
    };
    return {
        startIndex: index(info.StartParaId), startStory: info.startStory || "", startItemNo: info.startItemNo,
        startOffset: info.offsetChildS, endIndex: index(info.EndParaId), endStory: info.endStory || "",
        endItemNo: info.endItemNo, endOffset: info.offsetChildE, caretIsInfirst: !!info.caretIsInfirst,
        startPage: info.startPage || "", endPage: info.endPage || ""
    };
};

P.generateSelectionInfo = function (x, y, callback) {
    var point = x !== undefined && y !== undefined && x !== -1 && y !== -1;
    var info = point ? this.rangeAtPointInfo(x, y) : this.getSelectionOffset();
    var done = callback || function () {};
    if (this.m_VeskTextIsExist) {
        myqt.setSelectionRange(this.reportOf(info), done);
        this.m_SelectionRangeInf = {
            StartParaId: info.StartParaId, offsetChildS: info.offsetChildS, offsetParentS: info.offsetParentS,
            startItemNo: info.startItemNo, startStory: info.startStory,
            EndParaId: info.EndParaId, offsetChildE: info.offsetChildE, offsetParentE: info.offsetParentE,
            endItemNo: info.endItemNo, endStory: info.endStory
        };
        return;
    }
    if (info.StartParaId)
        myqt.setSelectionIndex(rowOfId(info.StartParaId), info.offsetParentS + info.offsetChildS,
            rowOfId(info.EndParaId), info.offsetParentE + info.offsetChildE, done);
    else
        myqt.setSelectionIndex(-1, 0, -1, 0, done);
};

P.setSelectionRole = function (story) {
    document.getElementById("selectionRole").textContent = story === "MainText" ?
        "[story=\"Footnote\"]{-webkit-user-select:none;-webkit-user-modify: read-only;}" :
        "[story=\"MainText\"]{-webkit-user-select:none;-webkit-user-modify: read-only;}";
};

// One end of a record in the rows: the item's last run not beyond the
// offset, then counted characters on from there.
P.locate = function (paraId, itemNo, story, offset, isStart) {
    var para = document.getElementById(paraId);
    if (!para || para.parentNode !== this.MainEl)
        return null;
    if (!story)
        return {node: this.MainEl, offset: Array.prototype.indexOf.call(this.MainEl.childNodes, para)};
    var item = this.findItem(para, story, itemNo);
    if (!item)
        return null;
    offset = parseInt(offset, 10) || 0;
    var runs = item.getElementsByTagName("vesktext"), run = null;
    for (var i = 0; i < runs.length; ++i)
        if ((parseInt(runs[i].getAttribute("offset"), 10) || 0) <= offset)
            run = runs[i];
    var index = Array.prototype.indexOf.call(item.parentNode.childNodes, item);
    if (!run)
        return {node: item.parentNode, offset: isStart ? index : index + 1};
    var place = this.positionIn(run, offset - (parseInt(run.getAttribute("offset"), 10) || 0), isStart, false);
    return place || {node: run, offset: 0};
};

P.selectByRange = function (info) {
    if (typeof info === "string")
        info = JSON.parse(info);
    if (!info || !info.StartParaId || !info.EndParaId)
        return;
    this.setSelectionRole(info.startStory);
    var sel = window.getSelection();
    sel.removeAllRanges();
    var start = this.locate(info.StartParaId, info.startItemNo, info.startStory, info.offsetChildS, true);
    var end = this.locate(info.EndParaId, info.endItemNo, info.endStory, info.offsetChildE, false);
    if (!start || !end)
        return;
    var r = document.createRange();
    r.setStart(start.node, start.offset);
    if (info.StartParaId === info.EndParaId && info.startItemNo == info.endItemNo &&
        info.offsetChildS === info.offsetChildE)
        r.collapse(true);
    else
        r.setEnd(end.node, end.offset);
    sel.addRange(r);
};

P.checkSelectionByRange = function () {
    if (!this.m_SelectionRangeInf)
        return;
    var info = this.m_SelectionRangeInf;
    if (typeof info === "string")
        info = JSON.parse(info);
    var copy = {};
    for (var key in info)
        copy[key] = info[key];
    var first = this.beforePara() + 1, last = this.afterPara() - 1;
    var startRow = rowOfId(copy.StartParaId), endRow = rowOfId(copy.EndParaId);
    if (isNaN(startRow) || isNaN(endRow) || endRow < first || startRow > last)
        return;
    if (startRow < first) {
        var firstPara = document.getElementById("para" + first);
        copy.StartParaId = "para" + first;
        copy.offsetChildS = 0;
        var head = firstPara ? firstPara.querySelector("[story=\"" + copy.endStory + "\"]") : null;
        if (head) {
            copy.startItemNo = head.id;
            copy.startStory = copy.endStory;
        }
    }
    if (endRow > last) {
        var lastPara = document.getElementById("para" + last);
        copy.EndParaId = "para" + last;
        copy.offsetChildE = 0;
        var items = lastPara ? lastPara.querySelectorAll("[story=\"" + copy.startStory + "\"]") : [];
        if (items.length) {
            var tail = items[items.length - 1], run = this.lastRunOf(tail);
            copy.endItemNo = tail.id;
            copy.endStory = copy.startStory;
            // To the end of what is shown of the selection.
            if (run)
                copy.offsetChildE = (parseInt(run.getAttribute("offset"), 10) || 0) + countedLength(run.textContent);
        }
    }
    this.selectByRange(copy);
};

// --- Keys and clicks -----------------------------------------------------------

P.loadParaIfNeeded = function (row) {
    var el = document.getElementById("para" + row);
    if (el && el.parentNode === this.MainEl) {
        el.scrollIntoViewIfNeeded(false);
        return;
    }
    var before = this.beforePara(), after = this.afterPara();
    if (row <= before && before - row < 5)
        this.insertPara(true);
    else if (row >= after && row - after < 5)
        this.insertPara(false);
    else
        this.setPara(row);
};

P.keyDown = function (e) {
    var key = e.keyCode, ctrl = e.ctrlKey, shift = e.shiftKey, caret = this.isCaretMode(), self = this;
    var count = this.m_ParaCount;
    if ((key === 67 || key === 99) && ctrl) {
        myqt.onClickItem("CopyToClip");
        e.preventDefault();
        return;
    }
    if ((key === 65 || key === 97) && ctrl) {
        if (caret)
            this.m_SelectionRangeInf = {
                StartParaId: "para0", offsetChildS: 0, offsetParentS: 0, startItemNo: 0, startStory: "",
                EndParaId: "para" + (count - 1), offsetChildE: 0, offsetParentE: 0, endItemNo: 0, endStory: ""
            };
        this.later("selectAll", 200, function () {
            myqt.selectAllItems(function () { self.checkSelectionByRange(); });
        });
        return;
    }
    if (key === 36) {
        if (ctrl) {
            this.loadParaIfNeeded(0);
            this.setScrollTop(0);
            if (shift && caret && this.m_SelectionRangeInf) {
                this.m_SelectionRangeInf.StartParaId = "para0";
                this.m_SelectionRangeInf.offsetChildS = 0;
            }
        }
        return;
    }
    if (key === 35) {
        if (ctrl) {
            if (this.afterPara() - 1 !== count - 1)
                this.setPara(count - 1);
            if (shift && caret && this.m_SelectionRangeInf) {
                this.m_SelectionRangeInf.EndParaId = "para" + (count - 1);
                this.m_SelectionRangeInf.offsetChildE = 0;
            }
        }
        return;
    }
    if (((key === 65 || key === 97) && !ctrl) || [40, 38, 33, 34, 39, 37].indexOf(key) >= 0)
        return;
    e.preventDefault();
};

P.selectionKeydown = function (e) {
    var key = e.keyCode, ctrl = e.ctrlKey, shift = e.shiftKey, mode = this.m_SelectionMode;
    var count = this.m_ParaCount, c = this.ContainerEl, i = this.lastSelectedIndex;
    var F = SelectionFlags;
    var stop = function () {
        e.preventDefault();
        e.stopPropagation();
    };
    var send = function (a, b, flags) { myqt.selectionChanged(a, b, flags); };
    if ([40, 38, 33, 34].indexOf(key) >= 0) {
        stop();
        if (i === undefined)
            return;
        var paras = this.paragraphs(), s = c.scrollTop, k;
        if (key === 40)
            i = i + 1;
        else if (key === 38)
            i = Math.max(0, i - 1);
        else if (key === 34) {
            for (k = 0; k < paras.length; ++k) {
                if (this.topOf(paras[k]) >= s + c.clientHeight) {
                    var target = k > 0 ? paras[k - 1] : paras[0];
                    i = rowOfId(target.id);
                    this.setScrollTop(this.topOf(target) - 9);
                    break;
                }
            }
        } else {
            for (k = 0; k < paras.length; ++k) {
                if (this.topOf(paras[k]) >= s - this.bodyHeight()) {
                    i = Math.max(0, rowOfId(paras[k].id));
                    break;
                }
            }
        }
        i = Math.min(i, count - 1);
        this.lastSelectedIndex = i;
        if (mode === SelectionMode.SingleSelection)
            send(i, i, F.ClearAndSelect | F.Current);
        else if (mode === SelectionMode.ContiguousSelection || mode === SelectionMode.ExtendedSelection) {
            if (ctrl && !shift)
                send(i, i, F.Current);
            else if (shift && !ctrl)
                send(-1, i, F.SelectCurrent);
            else
                send(i, i, F.ClearAndSelect | F.Current);
        } else if (mode === SelectionMode.MultiSelection) {
            send(i, i, F.Current);
        }
        return;
    }
    if (key === 32) {
        var activeEl = this.MainEl.querySelector("[active=\"true\"]");
        var extendedKinds = mode === SelectionMode.ContiguousSelection || mode === SelectionMode.ExtendedSelection;
        if (activeEl && ((ctrl && extendedKinds) || mode === SelectionMode.MultiSelection)) {
            var row = rowOfId(activeEl.id);
            send(row, row, F.ToggleCurrent);
        }
        stop();
        return;
    }
    if ((key === 65 || key === 97) && ctrl) {
        if (mode !== SelectionMode.SingleSelection)
            send(0, count - 1, F.ClearAndSelect);
        stop();
        return;
    }
    var homeEndModes = [SelectionMode.SingleSelection, SelectionMode.ContiguousSelection,
        SelectionMode.ExtendedSelection];
    if ((key === 36 || key === 35) && homeEndModes.indexOf(mode) >= 0) {
        if (key === 36) {
            if (ctrl)
                send(0, 0, F.Current);
            else if (shift)
                send(0, i === undefined ? 0 : i, F.Select | F.Current);
            else
                send(0, 0, F.ClearAndSelect | F.Current);
        } else {
            if (ctrl)
                send(count - 1, count - 1, F.Current);
            else if (shift)
                send(i === undefined ? 0 : i, count - 1, F.SelectCurrent);
            else
                send(count - 1, count - 1, F.ClearAndSelect | F.Current);
        }
        stop();
    }
};

P.onItemClick = function (e) {
    myqt.setVerticalScrollValue(Math.round(this.ContainerEl.scrollTop));
    var mode = this.m_SelectionMode;
    if (mode === SelectionMode.NoSelection)
        return;
    var para = this.paragraphOf(e.target);
    if (!para)
        return;
    var row = rowOfId(para.id), F = SelectionFlags, ctrl = e.ctrlKey, shift = e.shiftKey;
    var a = row, b = row, flags = F.ClearAndSelect | F.Current;
    if (mode === SelectionMode.MultiSelection) {
        flags = F.ToggleCurrent;
    } else if (mode === SelectionMode.ContiguousSelection) {
        if (ctrl || shift) {
            a = -1;
            flags = F.SelectCurrent;
        }
    } else if (mode === SelectionMode.ExtendedSelection) {
        if (ctrl) {
            flags = F.ToggleCurrent;
        } else if (shift) {
            a = -1;
            flags = F.SelectCurrent;
        }
    }
    myqt.selectionChanged(a, b, flags);
    this.lastSelectedIndex = row;
};

P.onOwnScroll = function () {
    if (this.m_syncingScroll) {
        this.m_syncingScroll = false;
        return;
    }
    var self = this;
    var follow = function () {
        if (self.ContainerEl.scrollTop !== self.ScrollEl.scrollTop)
            self.ContainerEl.scrollTop = self.ScrollEl.scrollTop;
        self.onscroll();
    };
    if (this.m_bPassiveScrolling)
        this.later("passive", 200, follow);
    else
        follow();
};

P.installHandlers = function () {
    var self = this, c = this.ContainerEl, main = this.MainEl;
    this.ScrollEl.addEventListener("scroll", function () { self.onOwnScroll(); });
    c.addEventListener("scroll", function () {
        if (self.m_ctrlDown)
            return;
        self.onscroll();
        self.syncOwnScrollBar();
    });
    // The view moves the list on the wheel.
    c.addEventListener("wheel", function (e) { e.preventDefault(); }, {passive: false});
    window.addEventListener("resize", function () { self.resizeWindow(); });
    main.addEventListener("dragstart", function (e) { e.preventDefault(); });
    main.addEventListener("drop", function (e) { e.preventDefault(); });
    main.addEventListener("mousedown", function (e) {
        var item = self.closest(e.target, function (n) { return n.hasAttribute("story"); });
        if (item)
            self.setSelectionRole(item.getAttribute("story"));
        self.m_SelectStart = false;
    });
    main.addEventListener("selectstart", function () { self.m_SelectStart = true; });
    main.addEventListener("keyup", function () {
        if (self.m_SelectStart)
            self.later("report", 200, function () { self.generateSelectionInfo(-1, -1); });
    });
    document.addEventListener("mouseup", function (e) { self.onMouseUp(e); });
    var keyDown = function (e) {
        self.m_isKeyDown = true;
        if (!self.isLoadedItems()) {
            e.preventDefault();
            e.stopPropagation();
            return;
        }
        if (self.m_SelectionMode === SelectionMode.NoSelection)
            self.keyDown(e);
        else
            self.selectionKeydown(e);
    };
    c.addEventListener("keydown", keyDown);
    this.ScrollEl.addEventListener("keydown", keyDown);
    var keyUp = function () {
        self.m_isKeyDown = false;
        if (self.isCaretMode())
            self.generateSelectionInfo(-1, -1);
    };
    c.addEventListener("keyup", keyUp);
    this.ScrollEl.addEventListener("keyup", keyUp);
    document.addEventListener("keydown", function (e) { self.m_ctrlDown = e.ctrlKey; }, true);
    document.addEventListener("keyup", function (e) { self.m_ctrlDown = e.ctrlKey; }, true);
    c.addEventListener("click", function (e) { self.onItemClick(e); });
};

P.onMouseUp = function (e) {
    var self = this, button = e.button, x = e.pageX, y = e.pageY;
    if (!this.m_SelectStart) {
        if (button === 2) {
            var sel = window.getSelection();
            if (e.target.tagName === "IMG" && !(sel.rangeCount && sel.containsNode(e.target, true))) {
                var r = document.createRange();
                r.selectNode(e.target);
                sel.removeAllRanges();
                sel.addRange(r);
                this.generateSelectionInfo(-1, -1);
            }
            myqt.requestContextMenu(x, y, 2);
        } else if (this.MainEl.contains(e.target)) {
            this.generateSelectionInfo(x, y);
        }
        return;
    }
    this.later("report", 200, function () {
        self.generateSelectionInfo(-1, -1);
        var selection = window.getSelection();
        if ((button === 0 && selection.rangeCount && !selection.isCollapsed) || button === 2) {
            self.m_SelectStart = false;
            myqt.requestContextMenu(x, y, button);
        }
    });
};

// --- Fonts ready ---------------------------------------------------------------
// The engine asks the program's process for each face at each size and weight
// the first time text uses it, and waits for the answer: some milliseconds
// each, which the first rows of another layout (the page layout's header and
// footnotes are smaller) spent before their first frame. Once the page is
// idle, it lays out, unseen, the marks of the rows at the sizes and weights
// the style sheets give them, in the list's own block so that its rules hold;
// again after a change of style.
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

// --- Poems -----------------------------------------------------------------------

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
