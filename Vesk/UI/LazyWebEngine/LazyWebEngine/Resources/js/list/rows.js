// The list's rows: the count, the block and its placeholders, the rows the
// view sends and their filling in, the viewport filled as it scrolls, the
// scroll range and the room after the last row.
"use strict";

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
