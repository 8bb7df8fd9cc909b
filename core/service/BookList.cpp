/*
 * Turns the service's JSON book list into records, all or nothing, and builds the requests for
 * lists, covers and the online notice. Readers check each field's type and range and write the
 * first fault to one string shared through the whole parse, which the loops watch in order to
 * stop. Requests are built here but not sent; those for the user's own books and the online notice
 * carry the access token when there is one. Two helpers at the end make an object with a thread of
 * its own, and wait for replies in a nested event loop.
 */
#include "core/service/BookList.h"

#include "core/document/Metadata.h"
#include "core/service/Network.h"
#include "core/service/Requests.h"
#include "core/settings/Settings.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <cmath>

namespace Vesk::Service::Content {

QNetworkRequest pageRequest(const QString& path, QUrlQuery query, int start, int count);

namespace Data {
QStringList docFormatToString(int format)
{
    // Values 1 to 3 name one format each and are matched first, so 2 is "mbk" and not a set of
    // bits.
    static const QPair<int, const char*> names[] = {{1, "vbk"}, {2, "mbk"}, {3, "pbk"}};
    for (const auto& name : names)
        if (format == name.first)
            return {QString::fromLatin1(name.second)};
    // Bits of several formats.
    QStringList list;
    // Above 3, bit n stands for format n: 6 is 2 + 4 and gives "vbk" and "mbk", 8 gives "pbk"
    // alone. Zero, negative values and values with none of these bits give an empty list.
    for (const auto& name : names)
        if (format > 3 && (format & (1 << name.first)))
            list << QString::fromLatin1(name.second);
    return list;
}
} // namespace Data

namespace Reply {

namespace {

constexpr int kMaxBody = 16 * 1024 * 1024;
constexpr int kMaxText = 500;
constexpr int kMaxInfo = 256 * 1024;
constexpr int kMaxVolumes = 500;

// Reads the fields of one object, remembering the first fault.
class Reader
{
public:
    // The error string belongs to the caller, must outlive the reader and must be empty at the
    // start, as a filled one means a fault.
    Reader(const QJsonObject& object, QString* error, QString where)
        : m_object(object), m_error(error), m_where(std::move(where))
    {}

    QString text(const char* key, bool required, int maxLength = kMaxText)
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        // Only a missing key passes as optional; a JSON null is present and fails the next test.
        if (v.isUndefined() && !required)
            return QString();
        if (!v.isString())
            return fail(key, "is not a text"), QString();
        const QString s = v.toString();
        if (s.size() > maxLength)
            return fail(key, "is too long"), QString();
        // Control characters are refused in short texts only: a field with a larger limit, such as
        // a volume's info, may hold line breaks.
        for (const QChar c : s)
            if (c.category() == QChar::Other_Control && maxLength <= kMaxText)
                return fail(key, "holds control characters"), QString();
        if (required && s.trimmed().isEmpty())
            return fail(key, "is empty"), QString();
        return s;
    }

    QString id(const char* key)
    {
        const QString s = text(key, true, 64);
        // An empty result means that text() has reported the fault already.
        if (!s.isEmpty() && !isValidContentId(s))
            fail(key, "is not an id");
        return s;
    }

    qint64 number(const char* key, qint64 min, qint64 max, bool required = true, bool* present = nullptr)
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (present)
            *present = !v.isUndefined();
        if (v.isUndefined() && !required)
            return 0;
        // Whole numbers only: 2.5 differs from its floor and fails. Limits must stay within 2^53,
        // up to which a double holds every whole number exactly; the largest used here is 2^40.
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || std::isnan(d) || d != std::floor(d) || d < double(min) || d > double(max))
            return fail(key, "is not a whole number in range"), 0;
        return qint64(d);
    }

    bool flag(const char* key)
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined())
            return false;
        if (!v.isBool())
            return fail(key, "is not true or false"), false;
        return v.toBool();
    }

    QJsonArray array(const char* key, int maxSize)
    {
        // Unlike the optional fields, a list must be there: a missing key is a fault, an empty
        // list is not.
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (!v.isArray())
            return fail(key, "is not a list"), QJsonArray();
        if (v.toArray().size() > maxSize)
            return fail(key, "has too many entries"), QJsonArray();
        return v.toArray();
    }

    void fail(const char* key, const char* what)
    {
        // Later faults are dropped, so a caller may read several fields in a row, getting empty or
        // zero values after a fault, and test the error once.
        if (m_error->isEmpty())
            *m_error = QStringLiteral("%1: \"%2\" %3").arg(m_where, QLatin1String(key), QLatin1String(what));
    }

private:
    QJsonObject m_object;
    QString* m_error;
    QString m_where;
};

} // namespace

BookList::BookList(const QByteArray& body)
{
    // Tested before parsing, so an oversized body costs no parse.
    if (body.size() > kMaxBody) {
        m_error = QStringLiteral("the list is too large");
        return;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        m_error = QStringLiteral("the list cannot be read (%1)").arg(parse.errorString());
        return;
    }
    QString error;
    Reader root(document.object(), &error, QStringLiteral("list"));
    const QJsonArray books = root.array("books", MaxRecords);
    // Collected apart from m_books, which is set only when the whole list has passed; one bad
    // record leaves the list empty with an error.
    QVector<Data::Book> result;
    for (int b = 0; b < books.size() && error.isEmpty(); ++b) {
        if (!books.at(b).isObject()) {
            error = QStringLiteral("record %1 is not an object").arg(b + 1);
            break;
        }
        Reader r(books.at(b).toObject(), &error, QStringLiteral("record %1").arg(b + 1));
        Data::Book book;
        book.id = r.id("id");
        book.title = r.text("title", true);
        book.formats = int(r.number("formats", 0, 0xFFFF, false));
        book.free = r.flag("free");
        book.inSubscription = r.flag("subscription");
        book.price = int(r.number("price", -1000000000, 1000000000, false));
        book.creatorId = r.text("creatorId", false, 64);
        book.creatorName = r.text("creatorName", false);
        book.publisherId = r.text("publisherId", false, 64);
        book.publisherName = r.text("publisherName", false);
        book.productId = int(r.number("productId", 0, 2000000000, false));
        const QString modified = r.text("lastModified", false, 10);
        if (!modified.isEmpty()) {
            // Ten characters fit a date such as 2024-01-31; a missing or empty date leaves the
            // field unset.
            book.lastModified = QDate::fromString(modified, Qt::ISODate);
            if (!book.lastModified.isValid())
                r.fail("lastModified", "is not a date");
        }
        const QJsonArray volumes = r.array("volumes", kMaxVolumes);
        for (int v = 0; v < volumes.size() && error.isEmpty(); ++v) {
            if (!volumes.at(v).isObject()) {
                error = QStringLiteral("record %1, volume %2 is not an object").arg(b + 1).arg(v + 1);
                break;
            }
            Reader rv(volumes.at(v).toObject(), &error,
                      QStringLiteral("record %1 (%2), volume %3").arg(b + 1).arg(book.id).arg(v + 1));
            Data::Document volume;
            volume.id = rv.id("id");
            volume.title = rv.text("title", false);
            volume.dataVersion = int(rv.number("dataVersion", 0, 1000000000));
            volume.format = int(rv.number("format", 2, 3));
            // Tells a missing value from a given 0, since number() returns 0 for both.
            bool hasExtra = false;
            const int extra = int(rv.number("extra", -1000000000, 1000000000, false, &hasExtra));
            if (hasExtra)
                volume.extra = extra;
            volume.pageCount = int(rv.number("pageCount", 0, 10000000, false));
            // 2^40 bytes, one tebibyte.
            constexpr qint64 maxBytes = qint64(1) << 40;
            volume.mbkSize = rv.number("mbkSize", 0, maxBytes, false);
            volume.pbkSize = rv.number("pbkSize", 0, maxBytes, false);
            volume.bytes = rv.number("size", 0, maxBytes);
            volume.info = rv.text("info", false, kMaxInfo);
            // Stops before the description is parsed, since the check below needs a valid volume
            // id.
            if (!error.isEmpty())
                break;
            if (!volume.info.isEmpty()) {
                // A description is recorded under the ids it names: they must
                // be this volume's and this series'.
                const auto info = Vesk::Document::Metadata::MetaDataParser::parseDocument(volume.info, {}, {});
                const auto series = info->getSeriesInfo();
                if (info->getId() != volume.id || !series || series->getId() != book.id)
                    rv.fail("info", "describes another volume");
            }
            book.volumes << volume;
        }
        // A record with a fault may be appended here too, but the error test below then discards
        // the whole result.
        result << book;
    }
    if (!error.isEmpty()) {
        m_error = error;
        return;
    }
    m_books = result;
}

QVector<QString> BookInfo::DocumentInfoXml(const Data::Book& book)
{
    // One entry per volume in the book's order, empty for a volume without a description, so that
    // indexes match.
    QVector<QString> xmls;
    for (const Data::Document& volume : book.volumes)
        xmls << volume.info;
    return xmls;
}

} // namespace Reply

namespace {
void authorize(QNetworkRequest& request)
{
    // Without a token the request goes out with no Authorization header.
    const QString token = Settings::accessToken();
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
}

} // namespace

QNetworkRequest pageRequest(const QString& path, QUrlQuery query, int start, int count)
{
    QUrl url = serviceUrl(QStringLiteral("api"), path);
    // The query is the caller's copy, so its own items come first, then the page:
    // filter=x&start=0&count=50.
    query.addQueryItem(QStringLiteral("start"), QString::number(start));
    query.addQueryItem(QStringLiteral("count"), QString::number(count));
    url.setQuery(query);
    return QNetworkRequest(url);
}

QNetworkRequest Request::myBooks(const QString& filter, int start, int count)
{
    QUrlQuery query;
    // Encoded beforehand because QUrlQuery leaves a plus sign as it is, which many servers read as
    // a space; "a+b" is sent as a%2Bb.
    query.addQueryItem(QStringLiteral("filter"), QString::fromLatin1(QUrl::toPercentEncoding(filter)));
    QNetworkRequest request = pageRequest(QStringLiteral("/api/content/mybooks"), query, start, count);
    authorize(request);
    return request;
}

QNetworkRequest Request::bookList(int start, int count)
{
    return pageRequest(QStringLiteral("/api/content/booklist"), QUrlQuery(), start, count);
}

QNetworkRequest Request::notifyOnline()
{
    const QString visitorId = Settings::visitorId();
    // With no visitor id there is nothing to report: the request has an empty address, which
    // callers must test for.
    if (visitorId.isEmpty())
        return QNetworkRequest();
    QUrl url = serviceUrl(QStringLiteral("account"), QStringLiteral("/desktop/device/online"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("visitorId"), QString::fromLatin1(QUrl::toPercentEncoding(visitorId)));
    url.setQuery(query);
    QNetworkRequest request(url);
    authorize(request);
    return request;
}

QNetworkRequest Request::downloadBookImage(const QString& seriesId, const QString& width, const QString& height)
{
    // The id becomes part of the path, so it is checked first; a bad one gives a request with an
    // empty address.
    if (!isValidContentId(seriesId))
        return QNetworkRequest();
    QUrlQuery query;
    // The round trip through int lets only a number into the address; text that is not one becomes
    // 0.
    query.addQueryItem(QStringLiteral("width"), QString::number(width.toInt()));
    query.addQueryItem(QStringLiteral("height"), QString::number(height.toInt()));
    QUrl url = serviceUrl(QStringLiteral("api"), QStringLiteral("/api/content/cover/") + seriesId);
    url.setQuery(query);
    return QNetworkRequest(url);
}

} // namespace Vesk::Service::Content

namespace Vesk::Service::UpdateData {
QNetworkRequest Request::AppBookList(const QString& listId, int start, int count)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("list"), QString::fromLatin1(QUrl::toPercentEncoding(listId)));
    return Content::pageRequest(QStringLiteral("/api/content/applist"), query, start, count);
}
} // namespace Vesk::Service::UpdateData

namespace Vesk {

QObject* newThreadContext()
{
    auto* thread = new QThread;
    auto* context = new QObject;
    // Moved before the start and without a parent, as moveToThread() requires. The caller owns the
    // context and ends the thread by deleting it, best with deleteLater() so that it dies on its
    // own thread.
    context->moveToThread(thread);
    // The thread ends with its object, and is freed once it has ended.
    QObject::connect(context, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);
    // The thread object still lives on the creating thread, whose event loop must run for it to be
    // freed.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    // A thread that did not start sends no finished signal, so both objects are released by hand.
    if (!thread->isRunning()) {
        delete context;
        thread->deleteLater();
        return nullptr;
    }
    return context;
}

void eventLoopToReplyFinished(const QVector<QNetworkReply*>& replies, int ms)
{
    // Guarded pointers, since a reply may be deleted during the wait; a deleted one counts as
    // done.
    QVector<QPointer<QNetworkReply>> pending;
    for (QNetworkReply* reply : replies)
        if (reply)
            pending << reply;
    const auto allDone = [&pending] {
        for (const auto& reply : pending)
            if (reply && !reply->isFinished())
                return false;
        return true;
    };
    // Needed before the loop: replies that have already finished do not signal again, and nothing
    // would end the wait.
    if (allDone())
        return;
    QEventLoop loop;
    for (const auto& reply : pending) {
        // The loop is the context of these connections, so they end with it and cannot touch the
        // locals they refer to after the return.
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
            if (allDone())
                loop.quit();
        });
        QObject::connect(reply, &QObject::destroyed, &loop, [&] {
            if (allDone())
                loop.quit();
        });
    }
    QTimer timer;
    // A negative time waits without limit. When the time runs out the replies are left running, so
    // the caller must test isFinished().
    if (ms >= 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(ms);
    }
    // User input is held back, but timers, network and queued calls still run, so the caller's
    // state may change during the wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace Vesk
