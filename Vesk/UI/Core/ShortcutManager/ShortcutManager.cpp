/*
 * Gives windows their keyboard shortcuts and passes each key press to a registered view that can
 * act on it. Views add a handler with addWidget, initShortcuts creates the keys of a window, and
 * trigger picks the handler. One manager is current at a time; getInstance makes one without a
 * window if needed, and createInstance replaces it while keeping the registered views.
 */
#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>

namespace Vesk {

namespace {
// Becomes null when the manager is destroyed, for instance with its parent window, so getInstance
// then creates a new one.
QPointer<ShortcutManager> g_manager;
} // namespace

ShortcutManager::ShortcutManager(QWidget* window) : QObject(window) {}

ShortcutManager* ShortcutManager::createInstance(QWidget* window)
{
    auto* manager = new ShortcutManager(window);
    // Views may register before the main window exists (or with a window
    // made earlier); they keep their shortcuts under the new manager.
    if (g_manager) {
        manager->m_entries = std::move(g_manager->m_entries);
        // Deletion waits for the event loop, so a call still running in the old manager can
        // finish.
        g_manager->deleteLater();
    }
    g_manager = manager;
    if (window)
        g_manager->initShortcuts(window);
    return g_manager;
}

ShortcutManager* ShortcutManager::getInstance()
{
    if (!g_manager)
        g_manager = new ShortcutManager(nullptr);
    return g_manager;
}

void ShortcutManager::addWidget(QWidget* widget, Handler handler)
{
    if (widget && handler)
        m_entries.append({widget, std::move(handler)});
}

void ShortcutManager::initShortcuts(QWidget* window)
{
    // A second set of the same keys on one window would make them ambiguous, and Qt then does not
    // emit activated.
    if (!window || serves(window))
        return;
    m_windows.append(window);
    const QPair<QKeySequence, Shortcut> keys[] = {
        {QKeySequence(QStringLiteral("Ctrl+F")), Shortcut::FindSelection},
        {QKeySequence(QStringLiteral("Ctrl+Return")), Shortcut::SyncContents},
        {QKeySequence(QStringLiteral("Ctrl+Enter")), Shortcut::SyncContents},
        {QKeySequence(QStringLiteral("Ctrl+B")), Shortcut::Bibliography},
        {QKeySequence(QStringLiteral("Ctrl+S")), Shortcut::SettingsPane},
        {QKeySequence(QStringLiteral("Ctrl+L")), Shortcut::ContentsPane},
        {QKeySequence(QStringLiteral("Ctrl+K")), Shortcut::IndexTool},
        {QKeySequence(QStringLiteral("Alt+D")), Shortcut::NewCollection},
        {QKeySequence(QStringLiteral("Ctrl+O")), Shortcut::ImportBook},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), Shortcut::ZoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), Shortcut::ZoomIn},
        {QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Plus), Shortcut::ZoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), Shortcut::ZoomOut},
        {QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Minus), Shortcut::ZoomOut},
        {QKeySequence(Qt::CTRL | Qt::Key_0), Shortcut::ZoomReset},
        {QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_0), Shortcut::ZoomReset}};
    for (const auto& key : keys) {
        auto* shortcut = new QShortcut(key.first, window);
        const Shortcut which = key.second;
        // The shortcut is a child of the window, so the connection ends before the captured
        // pointer could go stale.
        connect(shortcut, &QShortcut::activated, this, [this, which, window] { trigger(which, window); });
    }
}

bool ShortcutManager::serves(const QWidget* window) const
{
    // A destroyed window leaves a null pointer here, so a new window at the same address is not
    // mistaken for it.
    for (const QPointer<QWidget>& served : m_windows)
        if (served && served == window)
            return true;
    return false;
}

bool ShortcutManager::trigger(Shortcut shortcut, const QWidget* window)
{
    const QWidget* focus = QApplication::focusWidget();
    // The view with the focus, the others of the window, then any other.
    for (int pass = 0; pass < 3; ++pass) {
        for (const Entry& entry : qAsConst(m_entries)) {
            if (!entry.widget || !entry.widget->isVisible())
                continue;
            const bool inWindow = !window || entry.widget->window() == window;
            const bool focused = inWindow && focus && entry.widget->isAncestorOf(focus);
            // Sorts a visible view into one pass. If window A holds X with the focus and Y, and
            // window B holds Z, a key in A asks X, Y, then Z. Without a window every view counts
            // as inside, and the last pass skips them all.
            if ((pass == 0 && !focused) || (pass == 1 && (!inWindow || focused)) || (pass == 2 && inWindow))
                continue;
            // The call with true asks whether the handler would act; the one with false carries it
            // out. Its result is final, and no further view is tried even if it is false.
            if (entry.handler(shortcut, true))
                return entry.handler(shortcut, false);
        }
    }
    return false;
}

} // namespace Vesk
