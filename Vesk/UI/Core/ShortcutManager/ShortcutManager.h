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
// two, the main window the next; the keys are those the views' tool tips
// name. The zoom keys go to the book page shown, or to the zoom control
// shown, whether or not a pane holds one; the reset only to the book page.
enum class Shortcut
{
    FindSelection = 0, // Ctrl+F: find the selected text in the book
    SyncContents = 1,  // Ctrl+Enter: show the place in the table of contents
    Bibliography = 2,  // Ctrl+B: the book's bibliography
    SettingsPane = 3,  // Ctrl+S: the display settings pane
    ContentsPane = 4,  // Ctrl+L: the table of contents pane
    IndexTool = 5,     // Ctrl+K: the index tool's menu
    NewCollection = 6, // Alt+D: a new collection in the library
    ImportBook = 7,    // Ctrl+O: import book files into the library
    ZoomIn = 8,        // Ctrl++, Ctrl+= and the keypad's Ctrl++
    ZoomOut = 9,       // Ctrl+- and the keypad's Ctrl+-
    ZoomReset = 10     // Ctrl+0 and the keypad's Ctrl+0: the text at its own size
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
    // Whether the keys are installed on the window.
    bool serves(const QWidget* window) const;
    // Gives the shortcut to the first visible registered view that handles
    // it: one of the window the key was pressed in first, the one holding
    // the focus before the others.
    bool trigger(Vesk::Shortcut shortcut, const QWidget* window = nullptr);

private:
    explicit ShortcutManager(QWidget* window);

    struct Entry
    {
        QPointer<QWidget> widget;
        Handler handler;
    };
    QList<Entry> m_entries;
    QList<QPointer<QWidget>> m_windows;
};

} // namespace Vesk
