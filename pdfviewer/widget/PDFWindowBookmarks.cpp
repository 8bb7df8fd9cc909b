// Bookmarks: a menu of marked pages for each file, kept in the database.

#include "pdfviewer/widget/PDFWindow.h"

#include "pdfviewer/widget/BookmarkMenu.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

// Keeps one submenu of marked pages per file inside m_bookmarksMenu; lookup, page steps and saving
// walk that menu's actions and pick out the BookmarkMenu ones by cast. Restored entries come in
// through on_database_bookmarkRestored, and saveBookmarks hands the whole set back to the
// database. Files are matched by absolute path, so a relative and an absolute spelling of one path
// find the same submenu. With no tab open, or no marks for its file, this lookup gives null and
// callers must check for it.
BookmarkMenu* PDFWindow::bookmarkForCurrentTab() const
{
    DocumentView* view = currentTab();
    if (!view)
        return nullptr;
    const QString absolutePath = QFileInfo(view->filePath()).absoluteFilePath();
    for (QAction* action : m_bookmarksMenu->actions()) {
        auto* menu = qobject_cast<BookmarkMenu*>(action->menu());
        if (menu && QFileInfo(menu->filePath()).absoluteFilePath() == absolutePath)
            return menu;
    }
    return nullptr;
}

// Makes a new submenu without looking for an existing one; on_addBookmark_triggered does that
// lookup first, so that a file keeps a single submenu.
BookmarkMenu* PDFWindow::addBookmarkMenu(const QString& filePath)
{
    auto* menu = new BookmarkMenu(filePath, this);
    connect(menu, &BookmarkMenu::openTriggered, this, &PDFWindow::on_bookmark_openTriggered);
    connect(menu, &BookmarkMenu::openInNewTabTriggered, this, &PDFWindow::on_bookmark_openInNewTabTriggered);
    connect(menu, &BookmarkMenu::jumpToPageTriggered, this, &PDFWindow::on_bookmark_jumpToPageTriggered);
    m_bookmarksMenu->addMenu(menu);
    return menu;
}

QList<int> PDFWindow::bookmarkedPages() const
{
    QList<int> pages;
    if (const BookmarkMenu* bookmark = bookmarkForCurrentTab()) {
        for (const auto& jump : bookmark->jumps())
            pages << jump.first;
    }
    // The step commands rely on ascending order, and the jumps are not assumed to come sorted.
    std::sort(pages.begin(), pages.end());
    return pages;
}

void PDFWindow::on_previousBookmark_triggered()
{
    const QList<int> pages = bookmarkedPages();
    if (pages.isEmpty())
        return;
    // The view cannot be null here: without a current tab the page list would have been empty.
    DocumentView* view = currentTab();
    // The nearest page before the current one, else round to the last.
    int target = pages.last();
    // With marks 3, 8 and 12, page 10 ends the loop on 8; on page 2 no mark is smaller, so 12
    // stays.
    for (int page : pages) {
        if (page < view->currentPage())
            target = page;
    }
    view->jumpToPage(target, true, 0.0, 0.0);
}

void PDFWindow::on_nextBookmark_triggered()
{
    const QList<int> pages = bookmarkedPages();
    if (pages.isEmpty())
        return;
    DocumentView* view = currentTab();
    int target = pages.first();
    // Ascending order makes the first larger mark the nearest. With marks 3, 8 and 12, page 8 goes
    // to 12 and page 12 goes round to 3.
    for (int page : pages) {
        if (page > view->currentPage()) {
            target = page;
            break;
        }
    }
    view->jumpToPage(target, true, 0.0, 0.0);
}

void PDFWindow::on_addBookmark_triggered()
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    const int page = view->currentPage();
    bool ok = false;
    const QString label =
        s_prompts.text(this, tr("Add bookmark"), tr("Label"), tr("Jump to page %1").arg(page), &ok);
    if (!ok)
        return;
    // The submenu is looked up or made only after the prompt is accepted, so cancelling leaves no
    // empty one behind.
    BookmarkMenu* bookmark = bookmarkForCurrentTab();
    if (!bookmark)
        bookmark = addBookmarkMenu(view->filePath());
    bookmark->addJumpToPageAction(page, label);
}

void PDFWindow::on_removeBookmark_triggered()
{
    if (BookmarkMenu* bookmark = bookmarkForCurrentTab())
        bookmark->removeJumpToPageAction(currentTab()->currentPage());
}

void PDFWindow::on_removeAllBookmarks_triggered()
{
    // actions() returns its list by value, so deleting a submenu, which takes its action out of
    // the menu, does not upset the loop. The fixed commands have no BookmarkMenu and stay.
    for (QAction* action : m_bookmarksMenu->actions()) {
        if (auto* menu = qobject_cast<BookmarkMenu*>(action->menu()))
            delete menu;
    }
}

void PDFWindow::on_bookmark_openTriggered(const QString& filePath)
{
    if (!currentTab())
        openInNewTabWithPassword(filePath, QString());
    else
        openWithPassword(filePath, QString());
}

void PDFWindow::on_bookmark_openInNewTabTriggered(const QString& filePath)
{
    openInNewTabWithPassword(filePath, QString());
}

void PDFWindow::on_bookmark_jumpToPageTriggered(const QString& filePath, int page)
{
    jumpToPageOrOpenInNewTab(filePath, page);
}

void PDFWindow::on_database_bookmarkRestored(const QString& filePath, const JumpList& pages)
{
    BookmarkMenu* bookmark = addBookmarkMenu(filePath);
    for (const auto& jump : pages)
        bookmark->addJumpToPageAction(jump.first, jump.second);
}

void PDFWindow::saveBookmarks()
{
    QList<QPair<QString, JumpList>> bookmarks;
    for (QAction* action : m_bookmarksMenu->actions()) {
        if (const auto* menu = qobject_cast<BookmarkMenu*>(action->menu()))
            bookmarks << qMakePair(menu->filePath(), menu->jumps());
    }
    s_database->saveBookmarks(bookmarks);
}
