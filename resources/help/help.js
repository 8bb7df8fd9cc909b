// The program asks the start page to show a topic: a page of this folder,
// optionally followed by "#" and the id of a section of it.
function navigateTo(path) {
    var page = path;
    var section = "";
    var hash = path.indexOf("#");
    if (hash >= 0) {
        page = path.substring(0, hash);
        section = path.substring(hash + 1);
    }
    var here = location.pathname.substring(location.pathname.lastIndexOf("/") + 1);
    if (page && page !== here) {
        location.href = page + (section ? "#" + section : "");
        return;
    }
    var target = section ? document.getElementById(section) : null;
    if (!target)
        return;
    target.scrollIntoView();
    target.className += " marked";
    setTimeout(function () { target.className = target.className.replace(" marked", ""); }, 1500);
}
