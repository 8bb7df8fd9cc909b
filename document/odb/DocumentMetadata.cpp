/*
 * Answers questions about a book from two sources: its metadata, and the researches kept in a
 * separate database. The first call needing metadata opens the book, reads an XML text from the
 * ExtraData table and parses it; the parsed object is then cached under the mutex, and the plain
 * getters forward to it. So even a simple getter may cause database work. The page count is
 * queried anew on each call, and research lookups go through hoppedToHavingResearch and a research
 * transaction first.
 */
#include "core/settings/Settings.h"
#include "document/odb/Document.h"
#include "document/odb/Mapping.h"
#include "document/odb/Research.h"

namespace Vesk::Document::ODB {

std::shared_ptr<Metadata::IDocumentInfo> Document::getDocumentInfo() const
{
    {
        // The lock covers only the look at the cache, not the opening and parsing below. Two
        // threads may therefore both parse on first use.
        QMutexLocker locker(&mutex);
        if (documentInfo)
            return documentInfo;
    }
    openDocument();
    const QString xml = QString::fromUtf8(getExtraData(EXTRA_INFO));
    auto info = Metadata::MetaDataParser::parseDocument(xml, QByteArray(), QMap<QString, unsigned int>());
    QMutexLocker locker(&mutex);
    // The first result stored wins and a parse that finishes later is dropped, so callers all
    // share one object.
    if (!documentInfo)
        documentInfo = info;
    return documentInfo;
}

QByteArray Document::getExtraData(const QString& key) const
{
    // Declared before the transaction, which is made from its raw pointer: locals are destroyed in
    // reverse order, so the handle outlasts the transaction.
    auto db = database();
    auto tm = getTransaction(db.get());
    auto row = Db::queryOne<ExtraData>(tm.database(), col("ExtraData", "key") == key);
    // A missing key and a stored empty value look the same to the caller: both give an empty
    // array.
    return row ? row->getValue() : QByteArray();
}

int Document::getPageCount() const
{
    auto db = database();
    auto tm = getTransaction(db.get());
    const auto rows = tm.database().select(QStringLiteral("SELECT count(\"Page\".\"id\") FROM \"Page\""));
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

QString Document::getId() const
{
    return getDocumentInfo()->getId();
}

std::shared_ptr<Identifier> Document::getIdentifier(const QString& scheme) const
{
    return getDocumentInfo()->getIdentifier(scheme);
}

QVector<std::shared_ptr<Identifier>> Document::getIdentifiers() const
{
    return getDocumentInfo()->getIdentifiers();
}

QVector<std::shared_ptr<Metadata::LinkInfo>> Document::getLinkInfos() const
{
    return getDocumentInfo()->getLinkInfos();
}

QString Document::getTitle(TitleType type, QLocale::Language language) const
{
    return getDocumentInfo()->getTitle(type, language);
}

QString Document::getTitle(TitleType type) const
{
    return getDocumentInfo()->getTitle(type);
}

std::shared_ptr<Metadata::ICreator> Document::getMainCreator() const
{
    return getDocumentInfo()->getMainCreator();
}

QVector<std::shared_ptr<Metadata::ICreator>> Document::getCreators(const QString& role) const
{
    return getDocumentInfo()->getCreators(role);
}

std::shared_ptr<Metadata::ICreator> Document::getPublisher() const
{
    return getDocumentInfo()->getPublisher();
}

std::shared_ptr<Metadata::ICreator> Document::getOwner() const
{
    return getDocumentInfo()->getOwner();
}

QLocale::Language Document::getLanguage() const
{
    return getDocumentInfo()->getLanguage();
}

QVector<QLocale::Language> Document::getLanguages() const
{
    {
        QMutexLocker locker(&mutex);
        // An empty list doubles as the mark for not yet read, so a book that names no languages
        // asks its metadata again on each call. getDocumentInfo takes the same mutex, which is why
        // this lock ends before it is called.
        if (!languages.isEmpty())
            return languages;
    }
    auto answer = getDocumentInfo()->getLanguages();
    QMutexLocker locker(&mutex);
    languages = answer;
    return languages;
}

QString Document::getEdition() const
{
    return getDocumentInfo()->getEdition();
}

QString Document::getDescription(QLocale::Language language) const
{
    return getDocumentInfo()->getDescription(language);
}

QString Document::getDescription() const
{
    return getDocumentInfo()->getDescription();
}

DocumentType Document::getDocumentType() const
{
    return getDocumentInfo()->getDocumentType();
}

std::shared_ptr<Metadata::ISeriesInfo> Document::getSeriesInfo() const
{
    return getDocumentInfo()->getSeriesInfo();
}

int Document::getSerialNo() const
{
    return getDocumentInfo()->getSerialNo();
}

QString Document::getPublishDate() const
{
    return getDocumentInfo()->getPublishDate();
}

QString Document::getPublishPlace() const
{
    return getDocumentInfo()->getPublishPlace();
}

QDate Document::getModifiedDate() const
{
    return getDocumentInfo()->getModifiedDate();
}

DocumentFormat Document::getFormat() const
{
    return getDocumentInfo()->getFormat();
}

QString Document::getSchemaVersion() const
{
    return getDocumentInfo()->getSchemaVersion();
}

int Document::getDataVersion() const
{
    return getDocumentInfo()->getDataVersion();
}

int Document::getMetadataVersion() const
{
    return getDocumentInfo()->getMetadataVersion();
}

std::vector<BookletInfo> Document::getBooklets() const
{
    return {};
}

QUrl Document::getImage(const QString& name) const
{
    const auto series = getSeriesInfo();
    if (!series)
        return QUrl();
    // The name comes from the book's markup: one that would leave the
    // series' picture folder names no picture.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String("..")))
        return QUrl();
    const auto& settings = Settings::instance();
    const QString folder = settings->getBookImagesFolder(series->getId());
    if (folder.isEmpty())
        return QUrl();
    // The suffix is appended as the settings give it, so a dot has to be part of it. With folder
    // /pics, name fig1 and suffix .png the file is /pics/fig1.png. Whether the file exists is not
    // checked.
    return QUrl::fromLocalFile(folder + QLatin1Char('/') + name + settings->getImagesFormat());
}

// --- researches ---------------------------------------------------------------

bool Document::hasResearch(IResearch::Types types) const
{
    if (!hoppedToHavingResearch())
        return false;
    auto tm = researchTransaction();
    if (!tm)
        return false;
    // One matching row is enough, so no list is loaded.
    return Db::queryOne<Research>(tm->database(), researchTypeFilter(types)) != nullptr;
}

std::shared_ptr<IResearch> Document::getResearch(QString id) const
{
    if (!hoppedToHavingResearch())
        return nullptr;
    auto tm = researchTransaction();
    if (!tm)
        return nullptr;
    // Text that is not a decimal number converts to 0, so the lookup then runs for id 0 instead of
    // failing early.
    auto research = Db::find<Research>(tm->database(), id.toInt(nullptr, 10));
    // The document passes a shared pointer to itself, so it must already be owned by one when this
    // runs.
    if (research)
        research->setDocument(shared_from_this());
    return research;
}

namespace {
// Finds the research nearest the start or the end of the book among the given types. The direction
// becomes part of the SQL text, so it must be ASC or DESC, as both callers pass.
std::shared_ptr<IResearch> researchAtEnd(const Document& document, IResearch::Types types,
                                         const char* direction)
{
    if (!document.hoppedToHavingResearch())
        return nullptr;
    auto tm = document.researchTransaction();
    if (!tm)
        return nullptr;
    // The direction is repeated for each column, because SQL applies it to one column only; this
    // makes DESC the exact reverse of ASC. The id settles ties: of two researches starting at item
    // 5, offset 10, with ids 1 and 2, ASC gives 1 and DESC gives 2.
    const Db::Query condition =
        researchTypeFilter(types) + "ORDER BY" + col("Research", "startItemSerialNo") + direction + "," +
        col("Research", "startOffsetInItem") + direction + "," + col("Research", "id") + direction;
    auto research = Db::queryOne<Research>(tm->database(), condition);
    if (research)
        research->setDocument(document.shared_from_this());
    return research;
}
} // namespace

std::shared_ptr<IResearch> Document::getFirstResearch(IResearch::Types types) const
{
    return researchAtEnd(*this, types, "ASC");
}

std::shared_ptr<IResearch> Document::getEndResearch(IResearch::Types types) const
{
    return researchAtEnd(*this, types, "DESC");
}

} // namespace Vesk::Document::ODB
