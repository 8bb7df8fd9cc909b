#pragma once

#include "update/UpdateTypes.h"

#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QNetworkAccessManager;

namespace Vesk::Update {

enum PatchesOptimizeFactor
{
    SmallestDownload = 0,
    FewestPatches = 1
};

// The client of the update service for one application on one platform:
// the application and patch lists, version questions answered from them,
// and the download of single files. Addresses that are neither https nor
// the loopback address are not requested.
class VESK_EXPORT Service : public QObject
{
    Q_OBJECT
public:
    enum Request
    {
        ApplicationList = 0,
        PatchList = 1,
        PatchFile = 2,
        SetupFile = 3,
        DataFile = 4
    };

    using FinishedCallback = std::function<void(QNetworkReply&)>;
    using ProgressCallback = std::function<void(QNetworkReply&, qint64, qint64)>;

    explicit Service(const QString& applicationName = QString(), QObject* parent = nullptr);
    Service(Vesk::Platform platform, const QString& applicationName, QObject* parent = nullptr);
    Service(const QString& updateServer, Vesk::Platform platform, const QString& applicationName,
            QObject* parent = nullptr);
    Service(const QString& updateServer, const QString& applicationName, QObject* parent);
    ~Service() override;

    void reset(const QString& applicationName);
    void reset(Vesk::Platform platform, const QString& applicationName);
    void reset(const QString& updateServer, Vesk::Platform platform, const QString& applicationName);
    void reset(const QString& updateServer, const QString& applicationName);
    void setDownloadServer(const QString& downloadServer);

    // These throw std::runtime_error "Data not fetched!" before a fetch completed.
    QStringList applicationList() const;
    VersionNumber latestVersion() const;
    VersionNumber latestVersion(const VersionNumber& from) const;
    QList<Patch> patchVersionList(const VersionNumber& from, const VersionNumber& to,
                                  PatchesOptimizeFactor factor) const;

    VersionNumber currentVersion() const;
    bool isDataFetched() const { return m_dataFetched; }

    // Asks for both lists; with `wait` returns when they arrived (or failed).
    QNetworkReply::NetworkError fetchData(bool wait, bool force);

    QNetworkRequest networkRequest(Request kind, const QString& argument) const;
    // Null when the request has no address. Throws std::runtime_error when
    // no reply is made, and the reply's error code when it fails at once.
    QNetworkReply* sendRequest(Request kind, const QString& argument);
    QNetworkReply* requestFile(QNetworkReply* reply, const FinishedCallback& finished,
                               const ProgressCallback& progress);
    QNetworkReply* requestFile(Request kind, const QString& argument, const FinishedCallback& finished,
                               const ProgressCallback& progress);
    QNetworkReply* requestPatchFile(const QString& name, const FinishedCallback& finished,
                                    const ProgressCallback& progress);
    QNetworkReply* requestSetupFile(const FinishedCallback& finished, const ProgressCallback& progress);
    QNetworkReply* requestDataFile(const QString& name, const FinishedCallback& finished,
                                   const ProgressCallback& progress);

    // Whole files, fetched synchronously; a failure is thrown as its error code.
    QByteArray getFile(Request kind, const QString& argument, const ProgressCallback& progress);
    QByteArray patchFile(const QString& name, const ProgressCallback& progress);
    QByteArray setupFile(const ProgressCallback& progress);
    QByteArray dataFile(const QString& name, const ProgressCallback& progress);

    // The lists' replies are read only up to this size.
    static constexpr qint64 maxListSize = qint64(1) << 20;

signals:
    void fetchComplete();
    void fetchError(QNetworkReply::NetworkError error);

protected:
    void abortFetchData();
    void findUpdatePath(QList<QList<Patch>>& paths, QList<Patch> path, const VersionNumber& from,
                        const VersionNumber& to) const;
    static QList<Patch> findBestUpdatePath(const QList<QList<Patch>>& paths, PatchesOptimizeFactor factor);

private slots:
    void onApplicationListReady();
    void onPatchListReady();
    void onNetwordReplyError(QNetworkReply::NetworkError errorCode);

private:
    void requireData() const;
    QNetworkReply* startList(Request kind, void (Service::*ready)());
    void forget(QPointer<QNetworkReply>& reply);

    Vesk::Platform m_platform;
    QString m_applicationName;
    QString m_updateServer;
    QString m_downloadServer;
    bool m_dataFetched = false;
    QPointer<QNetworkReply> m_applicationListReply;
    QPointer<QNetworkReply> m_patchListReply;
    QNetworkAccessManager* m_manager;
    QStringList m_applications;
    QList<Patch> m_patches;
    QNetworkReply::NetworkError m_lastError = QNetworkReply::NoError;
};

// Reads the service's list replies; malformed replies read as empty lists,
// and patch entries with names that cannot be a file name are skipped.
VESK_EXPORT QStringList parseApplicationList(const QByteArray& body);
VESK_EXPORT QList<Patch> parsePatchList(const QByteArray& body);

} // namespace Vesk::Update
