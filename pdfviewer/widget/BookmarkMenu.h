#pragma once

#include "pdfviewer/widget/Database.h"
#include "platform/os/Export.h"

#include <QMenu>

class QActionGroup;

// The bookmarks of one file: open it, open it in a new tab, jump to a
// bookmarked page, or remove them all. The file path is kept only as the
// data of the menu's own action.
class VESK_EXPORT BookmarkMenu : public QMenu
{
    Q_OBJECT
public:
    BookmarkMenu(const QString& filePath, QWidget* parent = nullptr);

    // Adds a jump to the page, or relabels the one it has.
    void addJumpToPageAction(int page, const QString& label);
    void removeJumpToPageAction(int page);

    QString filePath() const;
    // In the order the jumps were added.
    JumpList jumps() const;

signals:
    void openTriggered(const QString& filePath);
    void openInNewTabTriggered(const QString& filePath);
    void jumpToPageTriggered(const QString& filePath, int page);

protected slots:
    void on_open_triggered();
    void on_openInNewTab_triggered();
    void on_jumpToPage_triggered(QAction* action);
    void on_removeBookmark_triggered();

private:
    QAction* m_openAction;
    QAction* m_openInNewTabAction;
    QActionGroup* m_jumpToPageActionGroup;
    QAction* m_separatorAction;
    QAction* m_removeBookmarkAction;
};
