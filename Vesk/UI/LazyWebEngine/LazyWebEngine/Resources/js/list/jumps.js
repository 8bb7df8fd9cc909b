// Jumps: to a row, to a place in a row, and the rows painted first.
"use strict";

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
