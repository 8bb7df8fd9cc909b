#pragma once

#include "platform/os/Export.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

class MainWindow;

// What the store page's scripts see as "myQt": the nine calls of the store,
// passed on to the main window. Publishing this object rather than the
// window keeps the window's other slots and properties out of the page's
// reach.
class VESK_EXPORT StoreBridge : public QObject
{
    Q_OBJECT
public:
    explicit StoreBridge(MainWindow* window);

public slots:
    void loginUser(const QString& returnAddress);
    void callLogin(bool isLogin, const QString& veskUserId);
    void download(const QJsonObject& seriesIdJson);
    void preview(const QJsonObject& seriesIdJson);
    void purchase(const QJsonObject& purchase);
    void wishListUpdate();
    void socialNetwork(const QString& network, const QString& address);
    void openUrl(const QString& address);
    QString myBookList();

private:
    QPointer<MainWindow> m_window;
};
