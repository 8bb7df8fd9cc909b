#pragma once

#include "platform/os/Export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace Vesk {

// The application's keyboard shortcuts that views handle themselves. The
// book page answers the first five, the index tool and the library the next
// two, the main window the last; the keys are those the views' tool tips
// name.
enum class Shortcut
{
    FindSelection = 0, // Ctrl+F: find the selected text in the book
    SyncContents = 1,  // Ctrl+Enter: show the place in the table of contents
    Bibliography = 2,  // Ctrl+B: the book's bibliography
    SettingsPane = 3,  // Ctrl+S: the display settings pane
    ContentsPane = 4,  // Ctrl+L: the table of contents pane
    IndexTool = 5,     // Ctrl+K: the index tool's menu
    NewCollection = 6, // Alt+D: a new collection in the library
    ImportBook = 7     // Ctrl+O: import book files into the library
};

// Hands the window's shortcuts to the views that registered for them: the
// first visible view of the window that answers for a shortcut gets it.
class VESK_EXPORT ShortcutManager : public QObject
{
    Q_OBJECT
public:
    // Handler: (shortcut, askOnly) -> handles it. Asked only, it does nothing.
    using Handler = std::function<bool(Vesk::Shortcut, bool)>;

    // Makes the manager of a main window; it takes over the views registered
    // with an earlier one.
    static ShortcutManager* createInstance(QWidget* window);
    static ShortcutManager* getInstance();

    void addWidget(QWidget* widget, Handler handler);
    // Installs the keys on a window (the main window or a frame of its own).
    void initShortcuts(QWidget* window);
    // Gives the shortcut to the first visible registered view that handles it.
    bool trigger(Vesk::Shortcut shortcut);

private:
    explicit ShortcutManager(QWidget* window);

    struct Entry
    {
        QPointer<QWidget> widget;
        Handler handler;
    };
    QList<Entry> m_entries;
};

} // namespace Vesk
