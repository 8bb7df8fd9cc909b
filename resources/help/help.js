// The program asks the page shown to show a topic: a page of the language's
// help folder, optionally followed by "#" and the id of a section of it.
// Every help page loads this script, so a topic can be asked for whichever
// page is shown, the about pages included.

// The language's help folder: this script lies beside the language folders.
var helpScript = document.currentScript ? document.currentScript.src : "";

function helpFolder() {
    var lang = document.documentElement.lang || "en";
    return helpScript.substring(0, helpScript.lastIndexOf("/") + 1) + lang + "/";
}

function navigateTo(path) {
    var page = path;
    var section = "";
    var hash = path.indexOf("#");
    if (hash >= 0) {
        page = path.substring(0, hash);
        section = path.substring(hash + 1);
    }
    if (page) {
        var target = new URL(page, helpFolder());
        var here = new URL(location.href);
        here.hash = "";
        if (target.href !== here.href) {
            location.href = target.href + (section ? "#" + section : "");
            return;
        }
    }
    markSection(section);
}

function markSection(section) {
    var target = section ? document.getElementById(section) : null;
    if (!target)
        return;
    target.scrollIntoView();
    target.classList.add("marked");
    setTimeout(function () { target.classList.remove("marked"); }, 1500);
}

// A page opened at a section shows that section marked for a moment.
window.addEventListener("load", function () {
    if (location.hash)
        markSection(decodeURIComponent(location.hash.substring(1)));
});

// The program writes its version into a page that has a place for it (the
// about page); without a version that place stays hidden.
function showVersion(version) {
    var place = document.getElementById("version");
    if (!place || !version)
        return;
    place.querySelector(".number").textContent = version;
    place.hidden = false;
}
