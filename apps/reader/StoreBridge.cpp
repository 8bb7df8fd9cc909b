#include "apps/reader/StoreBridge.h"

#include "apps/reader/MainWindow.h"

StoreBridge::StoreBridge(MainWindow* window) : QObject(window), m_window(window) {}

void StoreBridge::loginUser(const QString& returnAddress)
{
    if (m_window)
        m_window->loginUser(returnAddress);
}

void StoreBridge::callLogin(bool isLogin, const QString& veskUserId)
{
    if (m_window)
        m_window->callLogin(isLogin, veskUserId);
}

void StoreBridge::download(const QJsonObject& seriesIdJson)
{
    if (m_window)
        m_window->download(seriesIdJson);
}

void StoreBridge::preview(const QJsonObject& seriesIdJson)
{
    if (m_window)
        m_window->preview(seriesIdJson);
}

void StoreBridge::purchase(const QJsonObject& purchase)
{
    if (m_window)
        m_window->purchase(purchase);
}

void StoreBridge::wishListUpdate()
{
    if (m_window)
        m_window->wishListUpdate();
}

void StoreBridge::socialNetwork(const QString& network, const QString& address)
{
    if (m_window)
        m_window->socialNetwork(network, address);
}

void StoreBridge::openUrl(const QString& address)
{
    if (m_window)
        m_window->openUrl(address);
}

QString StoreBridge::myBookList()
{
    return m_window ? m_window->myBookList() : QString();
}
