/*
 * Passes the store page's calls on to the main window with their arguments unchanged. Each slot
 * runs its call through guarded and tests the window pointer inside it. The pointer turns null
 * once the window is destroyed, and a call arriving then does nothing.
 */
#include "apps/reader/StoreBridge.h"

#include "apps/reader/MainWindow.h"
#include "core/base/Guard.h"

using Vesk::guarded;

namespace {
// Calls come from the store page's scripts through the web channel: nothing
// may be thrown back into it.
constexpr const char* kFromPage = "A call of the store page";
} // namespace

// The window is also the QObject parent and so deletes the bridge; m_window only observes it.
StoreBridge::StoreBridge(MainWindow* window) : QObject(window), m_window(window) {}

void StoreBridge::loginUser(const QString& returnAddress)
{
    // The lambda holds the arguments by reference, so it must run before the slot returns.
    guarded(kFromPage, [&] {
        if (m_window)
            m_window->loginUser(returnAddress);
    });
}

void StoreBridge::callLogin(bool isLogin, const QString& veskUserId)
{
    guarded(kFromPage, [&] {
        if (m_window)
            m_window->callLogin(isLogin, veskUserId);
    });
}

void StoreBridge::download(const QJsonObject& seriesIdJson)
{
    guarded(kFromPage, [&] {
        if (m_window)
            m_window->download(seriesIdJson);
    });
}

void StoreBridge::preview(const QJsonObject& seriesIdJson)
{
    guarded(kFromPage, [&] {
        if (m_window)
            m_window->preview(seriesIdJson);
    });
}

void StoreBridge::purchase(const QJsonObject& purchase)
{
    guarded(kFromPage, [&] {
        // Here the parameter hides the slot of the same name.
        if (m_window)
            m_window->purchase(purchase);
    });
}

void StoreBridge::wishListUpdate()
{
    guarded(kFromPage, [&] {
        if (m_window)
            m_window->wishListUpdate();
    });
}

void StoreBridge::socialNetwork(const QString& network, const QString& address)
{
    guarded(kFromPage, [&] {
        if (m_window)
            m_window->socialNetwork(network, address);
    });
}

void StoreBridge::openUrl(const QString& address)
{
    guarded(kFromPage, [&] {
        if (m_window)
            m_window->openUrl(address);
    });
}

QString StoreBridge::myBookList()
{
    // Without a window the script gets an empty string. Both branches must give a QString, which
    // guarded hands back.
    return guarded(kFromPage, [&] { return m_window ? m_window->myBookList() : QString(); });
}
