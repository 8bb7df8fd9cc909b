#pragma once

#include "platform/os/Export.h"

#include <QMenu>

class QActionGroup;

// The files opened last, most recent on top, bounded in number; an entry is
// known by its absolute path.
class VESK_EXPORT RecentlyUsedMenu : public QMenu
{
    Q_OBJECT
public:
    explicit RecentlyUsedMenu(int count, QWidget* parent = nullptr);

    void addOpenAction(const QString& filePath);
    void removeOpenAction(const QString& filePath);
    // Least recently used first.
    QStringList filePaths() const;

signals:
    void openTriggered(const QString& filePath);

protected slots:
    void on_open_triggered(QAction* action);
    void on_clearList_triggered();

private:
    int m_count;
    QActionGroup* m_openActionGroup;
    QAction* m_separatorAction;
    QAction* m_clearListAction;
};
