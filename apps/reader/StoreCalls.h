#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

// The store page's address, and what the reader does for the calls of the
// store's scripts that need nothing of the main window (see StoreBridge; the
// window's public slots stand for them).
class StoreCalls
{
public:
    // The store page's address, with the signed-in person and the return
    // address in its query.
    static QUrl accountUrl(const QString& returnAddress);
    // Queues the series' volumes for download; the library learns of a
    // series it does not know from its description.
    static void download(const QJsonObject& seriesIdJson);
    static void preview(const QJsonObject& seriesIdJson);
    static void purchase(const QJsonObject& purchase);
    static void socialNetwork(const QString& network, const QString& address);
    static void openUrl(const QString& address);
    // The ids of the series with a downloaded volume, as a JSON array.
    static QString myBookList();
};
