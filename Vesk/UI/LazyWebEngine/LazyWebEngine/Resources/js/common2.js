// Page-wide handlers of the text view's page: start-up, focus, keys outside
// the list, footnote and verse events, and the functions that style
// fragments and paragraph HTML call.
"use strict";

// The view hands the page its count, style and first rows as soon as the
// page has loaded, without waiting for the channel: the page's calls made
// before it is up are kept, in order, and made once it is.
function onloadwindow() {
    var waiting = [];
    window.myqt = new Proxy({}, {
        get: function (target, name) {
            return function () { waiting.push([name, Array.prototype.slice.call(arguments)]); };
        }
    });
    window.virtualHtml = new ClVirtualBase(document.body);
    if (typeof window.veskHanded === "function")
        window.veskHandedRan = window.veskHanded();
    new QWebChannel(qt.webChannelTransport, function (channel) {
        var bridge = channel.objects.myQt;
        window.myqt = bridge;
        for (var i = 0; i < waiting.length; ++i)
            if (typeof bridge[waiting[i][0]] === "function")
                bridge[waiting[i][0]].apply(bridge, waiting[i][1]);
        waiting = [];
        bridge.onReadyView(true);
    });
}
window.addEventListener("load", onloadwindow);

// Keys go to the list whenever the page has the focus.
window.addEventListener("focus", function () {
    if (window.virtualHtml && !virtualHtml.ContainerEl.contains(document.activeElement))
        virtualHtml.ContainerEl.focus({preventScroll: true});
});

// Ctrl+A outside the list would select the whole page.
document.addEventListener("keydown", function (e) {
    if (window.virtualHtml && (e.keyCode === 65 || e.keyCode === 97) && e.ctrlKey &&
        !virtualHtml.ContainerEl.contains(e.target))
        e.preventDefault();
});

// Links of the text go nowhere but to web addresses (which the view opens
// outside the program); any other link does nothing.
document.addEventListener("click", function (e) {
    var link = markOf(e.target, function (n) { return n.tagName === "A" && n.hasAttribute("href"); });
    if (link && !/^https?:/i.test(link.href))
        e.preventDefault();
}, true);

// Item click events built from the marks' attributes and the mouse's place;
// a value that would split the event is not sent.
function sendItemEvent(word, values, e) {
    for (var i = 0; i < values.length; ++i)
        if (String(values[i]).indexOf(",") >= 0)
            return;
    var parts = [word].concat(values);
    if (e)
        parts.push(Math.round(e.clientX), Math.round(e.clientY));
    if (window.myqt)
        myqt.onClickItem(parts.join(","));
}

function markOf(target, test) {
    for (var n = target; n && n.nodeType === 1; n = n.parentNode)
        if (test(n))
            return n;
    return null;
}

document.addEventListener("mouseover", function (e) {
    var from = e.relatedTarget;
    var note = markOf(e.target, function (n) { return n.tagName === "SPAN" && n.classList.contains("vesk-lfootnote"); });
    if (note && !(from && note.contains(from)))
        sendItemEvent("HoverFootNote", [note.getAttribute("noteid") || ""], e);
    var ayah = markOf(e.target, function (n) { return n.classList.contains("ayah") && n.hasAttribute("surah"); });
    if (ayah && !(from && ayah.contains(from)))
        sendItemEvent("HoverAyah", [ayah.getAttribute("surah"), ayah.getAttribute("ayah") || "",
            ayah.hasAttribute("toayah") ? ayah.getAttribute("toayah") : "0"], e);
});

document.addEventListener("click", function (e) {
    var note = markOf(e.target, function (n) { return n.tagName === "SPAN" && n.classList.contains("vesk-lfootnote"); });
    if (note) {
        sendItemEvent("GoToFootNote", [note.getAttribute("noteid") || ""], e);
        return;
    }
    var back = markOf(e.target, function (n) { return n.tagName === "SPAN" && n.classList.contains("vesk-mnote"); });
    if (back)
        sendItemEvent("GoBackToFootNoteLink", [back.getAttribute("noteid") || ""], e);
});

// Appends a fragment (style rules, a style-sheet link) to the head; its
// scripts, if any, never run.
function addHtmlToHeader(html) {
    document.head.insertAdjacentHTML("beforeend", String(html));
    if (window.virtualHtml) {
        virtualHtml.warmFontsSoon();
        virtualHtml.normalizePoem();
        setTimeout(function () { virtualHtml.normalizePoem(); }, 200);
    }
}

var g_updateViewTimer = null;
function updateView(now) {
    clearTimeout(g_updateViewTimer);
    if (now) {
        virtualHtml.Reload();
        return;
    }
    g_updateViewTimer = setTimeout(function () { virtualHtml.Reload(); }, 400);
}

function changeStyle(name) {
    name = String(name);
    if (name.length >= 4 && name.substr(-4).toLowerCase() === ".css") {
        // The page starts with its main style written in: a file replaces it.
        var main = document.getElementById("mainStyle");
        if (main.tagName !== "LINK") {
            var link = document.createElement("link");
            link.id = "mainStyle";
            link.rel = "stylesheet";
            main.parentNode.replaceChild(link, main);
            main = link;
        }
        main.href = "qrc:///Resources/DefaultCSSFiles/" + name;
    } else
        document.getElementById("defaultStyle").textContent = name;
}

function setBgColor(color) {
    var bars = document.getElementsByClassName("scroll");
    for (var i = 0; i < bars.length; ++i)
        bars[i].style.backgroundColor = String(color);
}

function scrollToView(id) {
    var marked = document.getElementsByClassName("pray");
    for (var i = 0; i < marked.length; ++i)
        marked[i].classList.remove("pray-highlight");
    var el = document.getElementById(id);
    if (!el)
        return;
    el.classList.add("pray-highlight");
    try {
        var box = document.getElementsByClassName("container-scroll")[0];
        if (box)
            box.scrollTop += el.getBoundingClientRect().top - box.getBoundingClientRect().top -
                (box.clientHeight - el.offsetHeight) / 2;
    } catch (e) {
        console.log("scrollToView: " + e);
    }
}

// Loads a script or a style sheet of the program's own resources; anything
// from elsewhere is not loaded.
function loadExternalUrl(url) {
    url = String(url);
    if (url.indexOf("qrc:") !== 0)
        return;
    var dot = url.indexOf(".", 1);
    if (dot < 1)
        return;
    var kind = url.substr(dot + 1).toLowerCase();
    var el;
    if (kind === "js") {
        el = document.createElement("script");
        el.src = url;
    } else if (kind === "css") {
        el = document.createElement("link");
        el.rel = "stylesheet";
        el.href = url;
    } else {
        return;
    }
    document.head.appendChild(el);
}

function snapSelectionToWord() {
    var sel = window.getSelection();
    if (!sel.rangeCount || !sel.isCollapsed || sel.anchorNode.nodeType !== 3)
        return;
    var text = sel.anchorNode.data, start = sel.anchorOffset, end = start;
    while (start > 0 && !/\s/.test(text.charAt(start - 1)))
        --start;
    while (end < text.length && !/\s/.test(text.charAt(end)))
        ++end;
    var r = document.createRange();
    r.setStart(sel.anchorNode, start);
    r.setEnd(sel.anchorNode, end);
    sel.removeAllRanges();
    sel.addRange(r);
}
