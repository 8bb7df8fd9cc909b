/*
 * Builds the menu of one bookmarked file and turns the choices made in it into signals that carry
 * the file's path. The path and the page numbers live as data of the actions themselves, so no
 * separate list has to be kept in step. The jumps have two orders: the menu shows them by page,
 * while the action group holds them as they were added.
 */
#include "pdfviewer/widget/BookmarkMenu.h"

#include <QActionGroup>
#include <QFileInfo>

namespace {

QIcon themeIcon(const QString& name)
{
    return QIcon::fromTheme(name, QIcon(QStringLiteral(":/icons/%1.svg").arg(name)));
}

} // namespace

BookmarkMenu::BookmarkMenu(const QString& filePath, QWidget* parent) : QMenu(parent)
{
    const QFileInfo fileInfo(filePath);
    // Only the last suffix is dropped: "report.v2.pdf" shows as "report.v2".
    menuAction()->setText(fileInfo.completeBaseName());
    menuAction()->setToolTip(fileInfo.absoluteFilePath());
    menuAction()->setData(filePath);

    m_openAction = addAction(tr("&Open"));
    m_openAction->setIcon(themeIcon(QStringLiteral("document-open")));
    m_openAction->setIconVisibleInMenu(true);
    connect(m_openAction, &QAction::triggered, this, &BookmarkMenu::on_open_triggered);

    m_openInNewTabAction = addAction(tr("Open in new &tab"));
    m_openInNewTabAction->setIcon(themeIcon(QStringLiteral("tab-new")));
    m_openInNewTabAction->setIconVisibleInMenu(true);
    connect(m_openInNewTabAction, &QAction::triggered, this, &BookmarkMenu::on_openInNewTab_triggered);

    m_jumpToPageActionGroup = new QActionGroup(this);
    m_jumpToPageActionGroup->setExclusive(false);
    // One connection on the group serves all jumps, so a new action needs none of its own.
    connect(m_jumpToPageActionGroup, &QActionGroup::triggered, this, &BookmarkMenu::on_jumpToPage_triggered);

    m_separatorAction = addSeparator();

    m_removeBookmarkAction = addAction(tr("&Remove bookmark"));
    connect(m_removeBookmarkAction, &QAction::triggered, this, &BookmarkMenu::on_removeBookmark_triggered);
}

void BookmarkMenu::addJumpToPageAction(int page, const QString& label)
{
    // Every jump is looked at, so a page added out of order is relabelled
    // rather than doubled.
    const QList<QAction*> jumps = m_jumpToPageActionGroup->actions();
    for (QAction* action : jumps) {
        if (action->data().toInt() == page) {
            action->setText(label);
            return;
        }
    }

    QAction* before = m_separatorAction;
    // This walks the menu's order, not the group's: with pages 2 and 9 present, page 5 stops at 9
    // and goes in before it. The highest page goes before the separator.
    for (QAction* action : actions()) {
        if (jumps.contains(action) && action->data().toInt() > page) {
            before = action;
            break;
        }
    }

    auto* action = new QAction(label, this);
    action->setIcon(themeIcon(QStringLiteral("go-jump")));
    action->setIconVisibleInMenu(true);
    action->setData(page);
    insertAction(before, action);
    m_jumpToPageActionGroup->addAction(action);
}

void BookmarkMenu::removeJumpToPageAction(int page)
{
    for (QAction* action : m_jumpToPageActionGroup->actions()) {
        if (action->data().toInt() == page) {
            // Deleting the action also takes it out of the menu and the group. No page has a
            // second jump, so the search ends here.
            delete action;
            return;
        }
    }
}

QString BookmarkMenu::filePath() const
{
    return menuAction()->data().toString();
}

JumpList BookmarkMenu::jumps() const
{
    JumpList jumps;
    for (const QAction* action : m_jumpToPageActionGroup->actions())
        jumps << qMakePair(action->data().toInt(), action->text());
    return jumps;
}

void BookmarkMenu::on_open_triggered()
{
    emit openTriggered(filePath());
}

void BookmarkMenu::on_openInNewTab_triggered()
{
    emit openInNewTabTriggered(filePath());
}

void BookmarkMenu::on_jumpToPage_triggered(QAction* action)
{
    emit jumpToPageTriggered(filePath(), action->data().toInt());
}

void BookmarkMenu::on_removeBookmark_triggered()
{
    // The menu is still handling a click on its own action, so its deletion waits for the event
    // loop.
    deleteLater();
}
