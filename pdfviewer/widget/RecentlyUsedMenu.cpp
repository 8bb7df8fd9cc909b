/*
 * Keeps a bounded menu of recently opened files and emits the path of the one chosen. The action
 * group holds the entries from oldest to newest, while the menu shows them the other way round,
 * above a separator and the clear action. Each action carries its absolute path as data, which is
 * what entries are compared by.
 */
#include "pdfviewer/widget/RecentlyUsedMenu.h"

#include <QActionGroup>
#include <QFileInfo>

RecentlyUsedMenu::RecentlyUsedMenu(int count, QWidget* parent)
    // With no room the oldest entry could never make way for a new one.
    : QMenu(parent), m_count(qMax(1, count))
{
    menuAction()->setText(tr("Recently &used"));
    menuAction()->setIcon(QIcon::fromTheme(QStringLiteral("document-open-recent")));
    menuAction()->setIconVisibleInMenu(true);

    m_openActionGroup = new QActionGroup(this);
    // The group serves as one common signal and as the order of use, not as a choice of one entry.
    m_openActionGroup->setExclusive(false);
    connect(m_openActionGroup, &QActionGroup::triggered, this, &RecentlyUsedMenu::on_open_triggered);

    m_separatorAction = addSeparator();
    m_clearListAction = addAction(tr("&Clear list"));
    connect(m_clearListAction, &QAction::triggered, this, &RecentlyUsedMenu::on_clearList_triggered);
}

void RecentlyUsedMenu::addOpenAction(const QString& filePath)
{
    const QFileInfo fileInfo(filePath);
    const QString absolutePath = fileInfo.absoluteFilePath();

    for (QAction* action : m_openActionGroup->actions()) {
        if (action->data().toString() == absolutePath) {
            // Taken out before the top is looked up, since the entry may itself be the top one.
            // Adding it to the group again moves it to the newest end.
            removeAction(action);
            m_openActionGroup->removeAction(action);
            insertAction(actions().value(0), action);
            m_openActionGroup->addAction(action);
            return;
        }
    }

    if (m_openActionGroup->actions().count() >= m_count) {
        // With room for three and a, b, c in the group, adding d drops a. As m_count is at least
        // 1, the group cannot be empty here.
        QAction* oldest = m_openActionGroup->actions().first();
        removeAction(oldest);
        m_openActionGroup->removeAction(oldest);
        delete oldest;
    }

    auto* action = new QAction(fileInfo.completeBaseName(), this);
    action->setToolTip(absolutePath);
    action->setData(absolutePath);
    insertAction(actions().value(0), action);
    m_openActionGroup->addAction(action);
}

void RecentlyUsedMenu::removeOpenAction(const QString& filePath)
{
    const QString absolutePath = QFileInfo(filePath).absoluteFilePath();
    for (QAction* action : m_openActionGroup->actions()) {
        if (action->data().toString() == absolutePath) {
            // A deleted action leaves both the menu and the group by itself.
            delete action;
            return;
        }
    }
}

QStringList RecentlyUsedMenu::filePaths() const
{
    QStringList paths;
    for (const QAction* action : m_openActionGroup->actions())
        paths << action->data().toString();
    return paths;
}

void RecentlyUsedMenu::on_open_triggered(QAction* action)
{
    emit openTriggered(action->data().toString());
}

void RecentlyUsedMenu::on_clearList_triggered()
{
    // Works on a copy of the list, as each deletion shrinks the group's own.
    qDeleteAll(m_openActionGroup->actions());
}
