#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"

#include <QKeySequence>
#include <QShortcut>

namespace Vesk {

namespace {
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
    if (!window)
        return;
    const QPair<const char*, Shortcut> keys[] = {
        {"Ctrl+F", Shortcut::FindSelection},    {"Ctrl+Return", Shortcut::SyncContents},
        {"Ctrl+Enter", Shortcut::SyncContents}, {"Ctrl+B", Shortcut::Bibliography},
        {"Ctrl+S", Shortcut::SettingsPane},     {"Ctrl+L", Shortcut::ContentsPane},
        {"Ctrl+K", Shortcut::IndexTool},        {"Alt+D", Shortcut::NewCollection},
        {"Ctrl+O", Shortcut::ImportBook}};
    for (const auto& key : keys) {
        auto* shortcut = new QShortcut(QKeySequence(QLatin1String(key.first)), window);
        const Shortcut which = key.second;
        connect(shortcut, &QShortcut::activated, this, [this, which] { trigger(which); });
    }
}

bool ShortcutManager::trigger(Shortcut shortcut)
{
    for (const Entry& entry : qAsConst(m_entries)) {
        if (!entry.widget || !entry.widget->isVisible())
            continue;
        if (entry.handler(shortcut, true))
            return entry.handler(shortcut, false);
    }
    return false;
}

} // namespace Vesk
