#pragma once

#include "core/service/ReplyHandler.h"
#include "platform/os/Export.h"

#include <QDateTime>
#include <QMap>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>

namespace Vesk::Service {

namespace Content {
// What a message to the maker is about; 1 is not offered to the user.
enum FeedbackType : int
{
    Other = 0,
    Account = 1,
    ContentIssue = 2,
    SoftwareBug = 3,
    FeatureSuggestion = 4,
    BookSuggestion = 5,
    Criticism = 6
};

// Content downloads by id from the content service. An id that is not made
// of ASCII letters, digits and "_" gives a request without address.
struct VESK_EXPORT Request
{
    static QNetworkRequest downloadMbk(const QString& id, const QString& version);
    static QNetworkRequest downloadSampleMbk(const QString& id, const QString& version);
    static QNetworkRequest downloadPbk(const QString& id, const QString& version);
    // The descriptions of series changed since a time. Ids that could not
    // be part of an address are left out; none left gives a request
    // without address.
    static QNetworkRequest subjectsByBookList(const QStringList& seriesIds, const QDateTime& since);
    // Tells the account service that this device leaves the signed-in
    // account; without a stored visitor id, a request without address.
    static QNetworkRequest unregisterDevice();
    // A message to the maker; the body comes from feedbackBody. Signed in,
    // the account's token goes with it.
    static QNetworkRequest sendFeedback();
    static QByteArray feedbackBody(FeedbackType type, const QString& message);
    // The books the signed-in user owns (`filter` "ALL"), from position
    // `start` (1 is the first), at most `count`; with the account's token.
    static QNetworkRequest myBooks(const QString& filter, int start, int count);
    // The store's whole catalogue, a page at a time.
    static QNetworkRequest bookList(int start, int count);
    // Tells the account service that this device is on line.
    static QNetworkRequest notifyOnline();
    // A series' cover picture.
    static QNetworkRequest downloadBookImage(const QString& seriesId, const QString& width,
                                             const QString& height);
};

// Completes the account requests of the content layer, known by the address
// of the request they answer (`key`): once the service confirmed that the
// device left, the stored account is forgotten and `loggedOut` announced.
class VESK_EXPORT ReplyHandler : public IReplyHandler
{
    Q_OBJECT
public:
    explicit ReplyHandler(const QUrl& key, QObject* parent = nullptr);
    void replyFinished(QNetworkReply* reply) override;

private:
    QUrl m_key;
};

namespace Reply {
// The descriptions of series, by series id.
class VESK_EXPORT SeriesSubjects
{
public:
    QMap<QString, QString> getSeriesSubjects() const { return m_subjects; }

private:
    friend class BookSubjects;
    QMap<QString, QString> m_subjects;
};

// The answer to subjectsByBookList: {"subjects": {"<series id>": "<text>"}}.
// Entries whose id could not be a content id or whose text is no string are
// dropped; a body that is not such an object gives none.
class VESK_EXPORT BookSubjects
{
public:
    explicit BookSubjects(const QByteArray& body);
    const SeriesSubjects& data() const { return m_data; }

private:
    SeriesSubjects m_data;
};
} // namespace Reply
} // namespace Content

namespace UpdateData {
// The same downloads for an edition's own list of books (`list`).
struct VESK_EXPORT Request
{
    static QNetworkRequest downloadMbk(const QString& id, const QString& version, int list);
    static QNetworkRequest downloadPbk(const QString& id, const QString& version, int list);
    // The edition's fixed list of books, a page at a time.
    static QNetworkRequest AppBookList(const QString& listId, int start, int count);
};
} // namespace UpdateData

namespace Update {
// Downloads of the update service.
struct VESK_EXPORT Request
{
    // A data file of a program (a recording, for example) by its path
    // relative to the data folder: GET <update>/Desktop/<app>/Data/<path>.
    // A program name with "/" or a path that Settings::cleanRelativePath
    // refuses gives a request without address.
    static QNetworkRequest downloadDataFile(const QString& applicationName, const QString& relativePath);
};
} // namespace Update

// Whether an id may be part of an address or a file name.
VESK_EXPORT bool isValidContentId(const QString& id);

} // namespace Vesk::Service
