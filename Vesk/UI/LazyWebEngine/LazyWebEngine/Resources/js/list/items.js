// Rows selected as items and the current row, and caret browsing.
"use strict";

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
