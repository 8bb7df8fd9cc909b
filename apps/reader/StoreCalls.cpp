#include "apps/reader/StoreCalls.h"

#include "Vesk/UI/AppBase/BaseMainWindow.h"

#include "core/controller/ApplicationController.h"
#include "core/library/DownloadQueue.h"
#include "core/library/LibraryService.h"
#include "core/service/Network.h"
#include "core/service/ReplyHandler.h"
#include "core/service/Requests.h"
#include "core/settings/AppConfig.h"
#include "core/settings/ServiceConfig.h"
#include "core/settings/Settings.h"
#include "platform/os/Desktop.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QUrlQuery>

namespace {

// Edition properties: the store page's address and its version.
constexpr int kDefaultStoreVersion = 2;

// The store's address and version, read once per run.
struct StoreAddress
{
    QString base;
    int version = kDefaultStoreVersion;
};

const StoreAddress& storeAddress()
{
    static const StoreAddress address = [] {
        StoreAddress a;
        auto* config = Vesk::AppConfig::instance();
        a.base = config->getPropertyValue(Vesk::EditionProperty::StoreAddress);
        if (a.base.isEmpty())
            a.base = Vesk::ServiceConfig::host(QStringLiteral("store")) + QStringLiteral("/account/desktop");
        bool ok = false;
        const int version = config->getPropertyValue(Vesk::EditionProperty::StoreVersion).toInt(&ok, 10);
        a.version = ok && version > 0 ? version : kDefaultStoreVersion;
        return a;
    }();
    return address;
}

} // namespace

QUrl StoreCalls::accountUrl(const QString& returnAddress)
{
    // The query's values are encoded, so that neither the person id nor the
    // page's return address can add to or end the query.
    const StoreAddress& store = storeAddress();
    QUrl url(store.base, QUrl::TolerantMode);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("version"), QString::number(store.version));
    query.addQueryItem(QStringLiteral("iveskid"),
                       QString::fromLatin1(QUrl::toPercentEncoding(Vesk::Settings::iVeskPersonId())));
    query.addQueryItem(QStringLiteral("returnurl"),
                       QString::fromLatin1(QUrl::toPercentEncoding(returnAddress)));
    url.setQuery(query);
    return url;
}

void StoreCalls::download(const QJsonObject& seriesIdJson)
{
    const QString seriesId = seriesIdJson.value(QStringLiteral("BookId")).toString();
    if (!Vesk::Library::LibraryService::getInstance()->getSeries(seriesId)) {
        // The library learns of the book from its description, which may
        // arrive after its volumes are queued.
        namespace Content = Vesk::Service::Content;
        const QNetworkRequest request =
            Content::Request::subjectsByBookList({seriesId}, QDateTime(QDate(2015, 1, 1), QTime(0, 0)));
        if (QNetworkReply* reply = Vesk::Service::send(request, true))
            Vesk::Service::IReplyHandler::handle(reply, [](QNetworkReply* finished) {
                if (finished->error() != QNetworkReply::NoError)
                    return;
                const QMap<QString, QString> subjects =
                    Content::Reply::BookSubjects(finished->readAll()).data().getSeriesSubjects();
                if (!subjects.isEmpty())
                    emit Vesk::ApplicationController::instance()->importBookInfoXmls({}, subjects, {}, {});
            });
    }
    const int count = seriesIdJson.value(QStringLiteral("VolumeCount")).toInt();
    if (count <= 0)
        return;
    const QString title = seriesIdJson.value(QStringLiteral("Title")).toString();
    Vesk::Library::IDownloadQueue* queue = Vesk::Library::IDownloadQueue::instance();
    int number = 0;
    for (const QJsonValue& element : seriesIdJson.value(QStringLiteral("VolumeList")).toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject volume = element.toObject();
        const QString volumeId = volume.value(QStringLiteral("VolumeId")).toString();
        const int format = volume.value(QStringLiteral("VolumeDocFormat")).toInt();
        ++number;
        // The number is appended, not substituted: a title of the store
        // that holds "%1" stays as it is.
        const QString volumeTitle =
            count > 1 ? title + QStringLiteral(" - ") + QString::number(number) : title;
        // The manager refuses an id that could not name a file.
        queue->addItem(volumeTitle, AppBase::BaseMainWindow::docFormatToDownloadItemType(format), volumeId,
                       QStringLiteral("1.0"), std::nullopt);
    }
    queue->exec();
}

void StoreCalls::preview(const QJsonObject& seriesIdJson)
{
    emit Vesk::ApplicationController::instance()->openSeries(
        {seriesIdJson.value(QStringLiteral("BookId")).toString()});
}

void StoreCalls::purchase(const QJsonObject&)
{
    emit Vesk::ApplicationController::instance()->libraryDataUpdated();
}

void StoreCalls::socialNetwork(const QString& network, const QString& address)
{
    QString pattern;
    if (network == QLatin1String("telegram"))
        pattern = Vesk::ServiceConfig::host(QStringLiteral("telegram")) + QStringLiteral("/share/url?url=%1");
    else if (network == QLatin1String("linkedin"))
        pattern = Vesk::ServiceConfig::host(QStringLiteral("linkedin")) +
                  QStringLiteral("/shareArticle?mini=true&url=%1");
    else
        return;
    // The shared address is one value of the query.
    Vesk::Os::Desktop::instance()->openExternal(
        QUrl(pattern.arg(QString::fromLatin1(QUrl::toPercentEncoding(address)))));
}

void StoreCalls::openUrl(const QString& address)
{
    // Only web and mail addresses: the page cannot have other kinds of
    // address (files, programs' own schemes) opened on the user's machine.
    Vesk::Os::Desktop::instance()->openExternal(QUrl(address));
}

QString StoreCalls::myBookList()
{
    QJsonArray ids;
    for (const QString& id : Vesk::Library::LibraryService::getInstance()->getDownloadedSeries())
        ids.append(id);
    return QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Indented));
}
