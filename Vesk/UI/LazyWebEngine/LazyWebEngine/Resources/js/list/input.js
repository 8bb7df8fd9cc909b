// Keys, clicks, the wheel and the page's own scroll bar.
"use strict";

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
