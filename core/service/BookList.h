#pragma once

#include "platform/os/Export.h"

#include <QDate>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class QNetworkReply;

namespace Vesk::Service::Content {

namespace Data {
// A volume of a series in the store's lists.
struct VESK_EXPORT Document
{
    QString id;
    QString title;
    int dataVersion = 0;
    int format = 0; // Vesk::Document::DocumentFormat: 2 book database, 3 PDF book
    std::optional<int> extra;
    int pageCount = 0;
    qint64 mbkSize = 0;
    qint64 pbkSize = 0;
    qint64 bytes = 0;
    // The volume's description (its "document" element); may be empty.
    QString info;

    qint64 size() const { return bytes; }
};

// A series of the store's lists with its volumes.
struct VESK_EXPORT Book
{
    QString id;
    QString title;
    int formats = 0; // bit 1 << format for each format offered
    bool free = false;
    bool inSubscription = false;
    int price = 0;
    QString creatorId;
    QString creatorName;
    QString publisherId;
    QString publisherName;
    int productId = 0;
    QDate lastModified;
    QVector<Document> volumes;
};

// The names of the formats in a format number (a single format or bits).
VESK_EXPORT QStringList docFormatToString(int format);
} // namespace Data

namespace Reply {
// A page of the store's lists: {"books": [{...}, ...]}. The answer is
// checked whole before anything of it is used: a body that is no such
// object, a record or volume with a value of the wrong type, out of range,
// too long, with an id that could not name a file, or with a description
// that names another volume, makes the whole page invalid and empty.
class VESK_EXPORT BookList
{
public:
    explicit BookList(const QByteArray& body);
    bool isValid() const { return m_error.isEmpty(); }
    // Why the page was refused (for the log and the user); empty when valid.
    QString error() const { return m_error; }
    const QVector<Data::Book>& data() const { return m_books; }

    static constexpr int MaxRecords = 1000;

private:
    QVector<Data::Book> m_books;
    QString m_error;
};

struct VESK_EXPORT BookInfo
{
    // The descriptions of a record's volumes, by volume position.
    static QVector<QString> DocumentInfoXml(const Data::Book& book);
};
} // namespace Reply

} // namespace Vesk::Service::Content


namespace Vesk {
// An object living on a thread of its own; the thread ends when the object
// is destroyed. Null when no thread can be started.
VESK_EXPORT QObject* newThreadContext();
// Runs an event loop on the calling thread until every reply has finished
// (null entries count as finished) or `ms` have passed (-1: no limit).
VESK_EXPORT void eventLoopToReplyFinished(const QVector<QNetworkReply*>& replies, int ms);
} // namespace Vesk
