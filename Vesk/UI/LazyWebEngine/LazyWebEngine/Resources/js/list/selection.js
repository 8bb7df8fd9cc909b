// Selection records: the reader's selection reported to the view, and the
// selection the view asks for made in the page.
"use strict";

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
