/*
 * Asks the update server for the application and patch lists, finds chains of patches between
 * versions, and downloads patch, setup and data files. fetchData() sends the list requests; their
 * finished handlers parse the replies, and the last one sets m_dataFetched, without which the list
 * queries throw. networkRequest() builds the address of lists and files alike from the servers,
 * platform and application name held here. reset() and a new fetch go through abortFetchData(),
 * which drops list requests in flight together with the lists already read; file downloads are not
 * touched by it.
 */
#include "update/Service.h"

#include "core/service/Network.h"
#include "core/settings/Settings.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QRegularExpression>

#include <limits>
#include <stdexcept>

namespace Vesk::Update {

namespace {
// Milliseconds: 5 seconds for each list, 15 minutes for a file.
constexpr int kListTimeoutMs = 5000;
constexpr int kFileTimeoutMs = 900000;
const char* const kNotFetched = "Data not fetched!";

// A patch name becomes a path segment of a request and a file name.
bool isSafeName(const QString& name)
{
    // The first character cannot be a dot, and a slash is not in the set: "1.0_1.1" matches,
    // "../x" does not.
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Za-z_][0-9A-Za-z._-]*$"));
    return pattern.match(name).hasMatch();
}
} // namespace

QStringList parseApplicationList(const QByteArray& body)
{
    // A body that is not a JSON array gives an empty list, the same as an empty array; an element
    // that is not a string becomes an empty string.
    QStringList result;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isArray())
        return result;
    for (const QJsonValue& value : document.array())
        result << value.toString();
    return result;
}

QList<Patch> parsePatchList(const QByteArray& body)
{
    QList<Patch> result;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isArray())
        return result;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        const double size = object.value(QStringLiteral("size")).toDouble(0);
        // JSON numbers arrive as doubles. A size with a fraction or outside 32 bits is recorded as
        // 0 and the patch is kept: 1024 stays 1024, while 10.5 differs from its whole part 10 and
        // becomes 0.
        const bool whole = size == double(qint64(size)) && size >= std::numeric_limits<qint32>::min() &&
                           size <= std::numeric_limits<qint32>::max();
        const QString name = object.value(QStringLiteral("name")).toString();
        // "1.2_1.3" gives the versions 1.2 and 1.3. A name with no underscore or more than one is
        // skipped, as is one that fails isSafeName.
        const QStringList parts = name.split(QLatin1Char('_'));
        if (parts.size() != 2 || !isSafeName(name))
            continue;
        // A missing signature becomes an empty one, which isSignedPatch refuses.
        result << Patch(name, VersionNumber(parts.at(0)), VersionNumber(parts.at(1)),
                        whole ? qint32(size) : 0, QString(), 56,
                        object.value(QStringLiteral("signature")).toString().toLatin1());
    }
    return result;
}

Service::Service(const QString& applicationName, QObject* parent)
    : Service(UPDATE_SERVER(), Vesk::getPlatform(), applicationName, parent)
{
    // Set in the body because a delegating constructor cannot initialize members as well.
    m_downloadServer = DOWNLOAD_SERVER();
}

Service::Service(Vesk::Platform platform, const QString& applicationName, QObject* parent)
    : Service(UPDATE_SERVER(), platform, applicationName, parent)
{
    m_downloadServer = DOWNLOAD_SERVER();
}

Service::Service(const QString& updateServer, Vesk::Platform platform, const QString& applicationName,
                 QObject* parent)
    : QObject(parent), m_platform(platform), m_applicationName(applicationName), m_updateServer(updateServer),
      m_manager(new QNetworkAccessManager(this))
{
    // Queued connections can carry the error code only once its type is registered.
    qRegisterMetaType<QNetworkReply::NetworkError>();
    // Redirects are followed, never from https to http.
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

Service::Service(const QString& updateServer, const QString& applicationName, QObject* parent)
    : Service(updateServer, Vesk::getPlatform(), applicationName, parent)
{}

Service::~Service()
{
    // Detaches the list replies while the members their handlers use still exist.
    abortFetchData();
}

void Service::reset(const QString& applicationName)
{
    // The lists belong to the old application name. Dropping them makes the queries throw until
    // fetchData() has run again; the servers stay as they are.
    abortFetchData();
    m_applicationName = applicationName;
}

void Service::reset(Vesk::Platform platform, const QString& applicationName)
{
    abortFetchData();
    m_platform = platform;
    m_applicationName = applicationName;
    // Both servers go back to the configured ones, even if others were set before.
    m_updateServer = UPDATE_SERVER();
    m_downloadServer = DOWNLOAD_SERVER();
}

void Service::reset(const QString& updateServer, Vesk::Platform platform, const QString& applicationName)
{
    abortFetchData();
    m_updateServer = updateServer;
    m_platform = platform;
    m_applicationName = applicationName;
    // With no download server, networkRequest() takes patch and setup files from the update
    // server, and data files have no address.
    m_downloadServer.clear();
}

void Service::reset(const QString& updateServer, const QString& applicationName)
{
    reset(updateServer, Vesk::getPlatform(), applicationName);
}

void Service::setDownloadServer(const QString& downloadServer)
{
    m_downloadServer = downloadServer;
}

void Service::requireData() const
{
    // Throwing keeps "not fetched yet" apart from a list that is really empty.
    if (!m_dataFetched)
        throw std::runtime_error(kNotFetched);
}

QStringList Service::applicationList() const
{
    requireData();
    return m_applications;
}

VersionNumber Service::latestVersion() const
{
    requireData();
    VersionNumber latest;
    for (const Patch& patch : m_patches)
        if (patch.to > latest)
            latest = patch.to;
    return latest;
}

VersionNumber Service::latestVersion(const VersionNumber& from) const
{
    requireData();
    // Follows patches upwards and keeps the highest version reached. With 1.0_1.1, 1.1_1.3 and
    // 1.0_1.2, starting at 1.0 reaches 1.3 through 1.1 and 1.2 directly, so 1.3 is the result.
    // Each step must raise the version, which ends the recursion; with no patch to follow, the
    // start itself is returned.
    VersionNumber result = from;
    for (const Patch& patch : m_patches) {
        if (patch.from == from && patch.to > patch.from) {
            const VersionNumber reached = latestVersion(patch.to);
            if (reached > result)
                result = reached;
        }
    }
    return result;
}

QList<Patch> Service::patchVersionList(const VersionNumber& from, const VersionNumber& to,
                                       PatchesOptimizeFactor factor) const
{
    requireData();
    // A zero version stands for "any end": both zero give all patches, one zero gives the single
    // patches that touch the other version. A chain is searched when neither is zero.
    if (from.isZero() && to.isZero())
        return m_patches;
    QList<Patch> result;
    if (from.isZero()) {
        for (const Patch& patch : m_patches)
            if (patch.to == to)
                result << patch;
        return result;
    }
    if (to.isZero()) {
        for (const Patch& patch : m_patches)
            if (patch.from == from)
                result << patch;
        return result;
    }
    if (from == to)
        return result;
    QList<QList<Patch>> paths;
    findUpdatePath(paths, {}, from, to);
    // Without a path the result is empty, just as for equal versions, so a caller who must tell
    // the two apart has to compare the versions.
    return findBestUpdatePath(paths, factor);
}

void Service::findUpdatePath(QList<QList<Patch>>& paths, QList<Patch> path, const VersionNumber& from,
                             const VersionNumber& to) const
{
    // The path is passed by value, so each branch extends its own copy. The cursor is the version
    // reached so far.
    const VersionNumber cursor = path.isEmpty() ? from : path.last().to;
    if (cursor == to) {
        paths << path;
        return;
    }
    for (const Patch& patch : m_patches) {
        // Steps must rise and not pass the target, which bounds the search. From 1.0 to 1.2, the
        // patches 1.0_1.1, 1.1_1.2 and 1.0_1.2 give two paths, while 1.1_1.3 is not followed.
        if (patch.from == cursor && patch.to > patch.from && patch.to <= to) {
            QList<Patch> longer = path;
            longer << patch;
            findUpdatePath(paths, longer, from, to);
        }
    }
}

QList<Patch> Service::findBestUpdatePath(const QList<QList<Patch>>& paths, PatchesOptimizeFactor factor)
{
    // The score is count times countWeight plus total size times sizeWeight, and the lowest wins.
    // For two patches of 300 against one of 700, SmallestDownload compares 600002 with 700001 and
    // takes the two; FewestPatches compares 2000000000600 with 1000000000700 and takes the one.
    // The lesser criterion so decides between equals.
    qint64 countWeight = 0;
    qint64 sizeWeight = 0;
    switch (factor) {
    case SmallestDownload:
        countWeight = 1;
        sizeWeight = 1000;
        break;
    case FewestPatches:
        countWeight = 1000000000000LL;
        sizeWeight = 1;
        break;
    default:
        throw std::runtime_error("unknown optimize factor!");
    }
    QList<Patch> best;
    qint64 bestScore = 0;
    bool first = true;
    for (const QList<Patch>& path : paths) {
        qint64 total = 0;
        for (const Patch& patch : path)
            total += qint64(patch.size);
        const qint64 score = qint64(path.size()) * countWeight + total * sizeWeight;
        // The flag lets the first path in whatever its score; the strict comparison keeps the
        // earlier of two equal paths.
        if (first || score < bestScore) {
            best = path;
            bestScore = score;
            first = false;
        }
    }
    return best;
}

VersionNumber Service::currentVersion() const
{
    // The version is read from the running program's file, not looked up by the application name;
    // the name just has to be set.
    if (m_applicationName.isEmpty())
        return {};
    return VersionNumber(Vesk::Settings::getApplicationVersion(QCoreApplication::applicationFilePath()));
}

QNetworkRequest Service::networkRequest(Request kind, const QString& argument) const
{
    // Pre-release goes before test: if both settings are on, the pre-release addresses are used.
    const bool pre = Vesk::Settings::isPreReleaseVersion();
    const bool test = !pre && Vesk::Settings::isTestVersion();
    const auto pick = [&](const char* a, const char* b, const char* c) {
        return QString::fromLatin1(pre ? a : test ? b : c);
    };
    const QString platform = platformName(m_platform);
    const bool download = !m_downloadServer.isEmpty();
    QString address;
    switch (kind) {
    case ApplicationList:
        address = QStringLiteral("%1/applist").arg(m_updateServer);
        break;
    case PatchList:
        address = pick("%1/%2/%3/PreRelease/list7z", "%1/%2/%3/RcPatch/list7z", "%1/%2/%3/list7z")
                      .arg(m_updateServer, m_applicationName, platform);
        break;
    case PatchFile:
        // The arg() call with several values fills all markers in one pass, so a percent sign
        // inside a name is not taken for another marker.
        address = download
                      ? pick("%1/%2/%3/PreReleasePatch/%4", "%1/%2/%3/RcPatch/%4", "%1/%2/%3/patch/%4")
                            .arg(m_downloadServer, m_applicationName, platform, argument)
                      : pick("%1/%2/%3/PreRelease/file/%4", "%1/%2/%3/RcPatch/file/%4", "%1/%2/%3/file/%4")
                            .arg(m_updateServer, m_applicationName, platform, argument);
        break;
    case SetupFile:
        // "%2" occurs twice: the archive on the download server is named after the application, as
        // in server/App/platform/App.7z.
        address = download
                      ? QStringLiteral("%1/%2/%3/%2.7z").arg(m_downloadServer, m_applicationName, platform)
                      : QStringLiteral("%1/%2/%3/setup").arg(m_updateServer, m_applicationName, platform);
        break;
    case DataFile:
        if (download)
            address = QStringLiteral("%1/%2/Data/%3").arg(m_downloadServer, m_applicationName, argument);
        break;
    }
    const QUrl url = QUrl::fromUserInput(address);
    // An empty request is the sign for "no address or not allowed"; sendRequest() turns it into a
    // null reply.
    if (address.isEmpty() || !Vesk::Service::isAllowedUrl(url))
        return QNetworkRequest();
    QNetworkRequest request(url);
    // The kind travels with the request, so a callback can read it back from the reply.
    request.setAttribute(QNetworkRequest::User, int(kind));
    request.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, true);
    return request;
}

QNetworkReply* Service::sendRequest(Request kind, const QString& argument)
{
    const QNetworkRequest request = networkRequest(kind, argument);
    if (request.url().isEmpty())
        return nullptr;
    QNetworkReply* reply = m_manager->get(request);
    if (!reply)
        throw std::runtime_error("QNetworkReply is NULL!");
    // An error already present when get() returns is thrown as the bare enum value. That is no
    // std::exception, so callers need a separate catch for it.
    if (reply->error() != QNetworkReply::NoError) {
        const QNetworkReply::NetworkError code = reply->error();
        reply->deleteLater();
        throw code;
    }
    return reply;
}

QNetworkReply* Service::requestFile(QNetworkReply* reply, const FinishedCallback& finished,
                                    const ProgressCallback& progress)
{
    if (!reply)
        return nullptr;
    // deleteLater waits for the event loop, so the callback connected after it can still read the
    // reply. The caller must not rely on the returned pointer once the reply has finished.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater, Qt::DirectConnection);
    if (finished)
        connect(
            reply, &QNetworkReply::finished, reply, [reply, finished] { finished(*reply); },
            Qt::DirectConnection);
    if (progress)
        connect(
            reply, &QNetworkReply::downloadProgress, reply,
            [reply, progress](qint64 received, qint64 total) { progress(*reply, received, total); },
            Qt::DirectConnection);
    return reply;
}

QNetworkReply* Service::requestFile(Request kind, const QString& argument, const FinishedCallback& finished,
                                    const ProgressCallback& progress)
{
    return requestFile(sendRequest(kind, argument), finished, progress);
}

QNetworkReply* Service::requestPatchFile(const QString& name, const FinishedCallback& finished,
                                         const ProgressCallback& progress)
{
    return requestFile(PatchFile, name, finished, progress);
}

QNetworkReply* Service::requestSetupFile(const FinishedCallback& finished, const ProgressCallback& progress)
{
    return requestFile(SetupFile, QString(), finished, progress);
}

QNetworkReply* Service::requestDataFile(const QString& name, const FinishedCallback& finished,
                                        const ProgressCallback& progress)
{
    return requestFile(DataFile, name, finished, progress);
}

QByteArray Service::getFile(Request kind, const QString& argument, const ProgressCallback& progress)
{
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QNetworkReply* reply = requestFile(
        kind, argument,
        [&body, &error](QNetworkReply& finished) {
            if (finished.error() != QNetworkReply::NoError)
                error = finished.error();
            else
                body = finished.readAll();
        },
        progress);
    // Without an address there is no exception, just an empty body.
    if (!reply)
        return body;
    // The reply may be deleted through its own finished connection during the wait. The guard is
    // then null, and the end is not mistaken for a timeout.
    const QPointer<QNetworkReply> guard(reply);
    if (!Vesk::waitForNetworkReply(reply, kFileTimeoutMs) && guard) {
        // The callbacks refer to this frame: they must not run after it.
        guard->disconnect();
        guard->abort();
        guard->deleteLater();
        throw QNetworkReply::TimeoutError;
    }
    // Thrown here and not in the callback, because an exception must not pass through Qt's signal
    // delivery.
    if (error != QNetworkReply::NoError)
        throw error;
    return body;
}

QByteArray Service::patchFile(const QString& name, const ProgressCallback& progress)
{
    return getFile(PatchFile, name, progress);
}

QByteArray Service::setupFile(const ProgressCallback& progress)
{
    return getFile(SetupFile, QString(), progress);
}

QByteArray Service::dataFile(const QString& name, const ProgressCallback& progress)
{
    return getFile(DataFile, name, progress);
}

QNetworkReply* Service::startList(Request kind, void (Service::*ready)())
{
    QNetworkReply* reply = sendRequest(kind, QString());
    // Unlike a file, a list without an address counts as an error, which fetchData() reports.
    if (!reply)
        throw QNetworkReply::ProtocolUnknownError;
    connect(reply, &QNetworkReply::errorOccurred, this, &Service::onNetwordReplyError);
    connect(reply, &QNetworkReply::finished, this, ready);
    // A list is small: a reply that grows past the limit is no list.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // Aborting raises an error on the reply, so an oversized list ends the fetch through
        // onNetwordReplyError().
        if (received > maxListSize)
            reply->abort();
    });
    return reply;
}

QNetworkReply::NetworkError Service::fetchData(bool wait, bool force)
{
    // Lists already held are kept without a new signal; force fetches them again.
    if (!force && m_dataFetched)
        return QNetworkReply::NoError;
    // Old lists are cleared before the new requests, so a failed fetch leaves none behind.
    abortFetchData();
    m_lastError = QNetworkReply::NoError;
    try {
        m_applicationListReply = startList(ApplicationList, &Service::onApplicationListReady);
        // Both requests are sent before control returns to the event loop, so the handler of the
        // first list already sees the second one pending.
        if (!m_applicationName.isEmpty())
            m_patchListReply = startList(PatchList, &Service::onPatchListReady);
    } catch (QNetworkReply::NetworkError code) {
        // If the second request throws, the first is already in flight and has to be dropped too.
        abortFetchData();
        emit fetchError(code);
        return code;
    } catch (const std::exception& e) {
        qWarning("Update lists cannot be requested: %s", e.what());
        abortFetchData();
        emit fetchError(QNetworkReply::UnknownNetworkError);
        return QNetworkReply::UnknownNetworkError;
    }
    // A caller who does not wait learns the result from fetchComplete or fetchError.
    if (!wait)
        return QNetworkReply::NoError;
    for (QPointer<QNetworkReply>* reply : {&m_applicationListReply, &m_patchListReply}) {
        // The handlers null the member during the wait, so a copy is watched. Each list has its
        // own time limit, so two can take up to 10 seconds.
        const QPointer<QNetworkReply> waited = *reply;
        if (waited && !Vesk::waitForNetworkReply(waited, kListTimeoutMs) && waited)
            return QNetworkReply::TimeoutError;
        // A failure of either list aborts both, and a wait that ended that way shows just in
        // m_lastError.
        if (m_lastError != QNetworkReply::NoError)
            return m_lastError;
    }
    return QNetworkReply::NoError;
}

void Service::onApplicationListReady()
{
    QNetworkReply* reply = m_applicationListReply;
    // The sender must be the current request, not one replaced meanwhile. Failed replies are left
    // to onNetwordReplyError().
    if (!reply || reply != sender() || reply->error() != QNetworkReply::NoError)
        return;
    m_applications = parseApplicationList(reply->read(maxListSize));
    forget(m_applicationListReply);
    // The replies may finish in either order. A null patch reply has been handled already, so this
    // list is then the last and completes the fetch.
    if (m_applicationName.isEmpty() || !m_patchListReply) {
        m_dataFetched = true;
        emit fetchComplete();
    }
}

void Service::onPatchListReady()
{
    QNetworkReply* reply = m_patchListReply;
    if (!reply || reply != sender() || reply->error() != QNetworkReply::NoError)
        return;
    m_patches = parsePatchList(reply->read(maxListSize));
    forget(m_patchListReply);
    // A null application list reply means that list has been read, so the patch list was the last
    // one awaited.
    if (!m_applicationListReply) {
        m_dataFetched = true;
        emit fetchComplete();
    }
}

void Service::onNetwordReplyError(QNetworkReply::NetworkError errorCode)
{
    // Stored before the abort, which leaves it untouched, so that a waiting fetchData() can return
    // it.
    m_lastError = errorCode;
    abortFetchData();
    emit fetchError(errorCode);
}

void Service::forget(QPointer<QNetworkReply>& reply)
{
    QNetworkReply* r = reply;
    reply = nullptr;
    if (r) {
        // Called from the reply's own signal, so the reply is deleted later and not at once;
        // disconnecting stops further signals to this object.
        r->disconnect(this);
        r->deleteLater();
    }
}

void Service::abortFetchData()
{
    // Each reply is forgotten before it is aborted, so that its error report
    // does not come back here.
    for (QPointer<QNetworkReply>* reply : {&m_applicationListReply, &m_patchListReply}) {
        QNetworkReply* r = *reply;
        *reply = nullptr;
        if (r) {
            r->disconnect(this);
            r->abort();
            r->deleteLater();
        }
    }
    // The lists and the flag are cleared together, so requireData() refuses queries until a new
    // fetch completes.
    m_applications.clear();
    m_patches.clear();
    m_dataFetched = false;
}

} // namespace Vesk::Update
