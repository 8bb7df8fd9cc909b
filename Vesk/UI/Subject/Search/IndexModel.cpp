/*
 * Presents the subjects of an SQLite database as model rows, the row number being the subject's
 * id, and copies them into an attached full-text index. The constructors open the database at once
 * and keep a failure as an error text instead of throwing it. buildDocument is the common reading
 * path: data calls it for a single row, rebuildFullTextIndex for the whole set. Changes are
 * bracketed by startTransaction and then commitTransaction or rollbackTransaction, and a commit
 * also rebuilds the attached index. Hits of that index are replaced by documents read here, which
 * works because both sides use the same ids.
 */
#include "Vesk/UI/Subject/Search/IndexModel.h"

#include "core/i18n/LocalText.h"
#include "core/i18n/Translation.h"
#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/IndexVersion.h"
#include "platform/db/Database.h"
#include "platform/db/SchemaCatalog.h"
#include "platform/db/SqlCipher.h"
#include "platform/db/Transaction.h"
#include "Vesk/UI/Subject/Search/Mapping.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <atomic>
#include <stdexcept>

namespace Vesk::UI::Subject::Search {

using Vesk::Search::Document;
using Vesk::Search::FieldConfigType;
using Vesk::Search::HighlightedDocument;

namespace Private {

struct IndexModelPrivate
{
    Vesk::Search::Analyzer defaultAnalyzer{Vesk::Search::AnalyzerType()};
    QString path;
    bool inMemory = false;
    Vesk::Search::IIndexModel* fullTextIndexModel = nullptr;
    // Stays null until open has succeeded completely; the other methods take null to mean not
    // open.
    std::shared_ptr<Db::Database> database;
    Db::Transaction transaction;
    bool inTransaction = false;
    // -1 means not counted yet. The counts are mutable and atomic because const readers fill them
    // in.
    mutable std::atomic_int rowCount{-1};
    mutable std::atomic_int subjectCount{-1};
    mutable QMutex mutex;
    std::function<QString(QString)> bookIdToTitle;
    QString error;
    // Path of a file that exists while a rebuild is unfinished; empty when no marker is used.
    QString rebuildMarker;
};

} // namespace Private

namespace {

const char kNotSupported[] = "Not supported!";

[[noreturn]] void notOpen()
{
    throw std::runtime_error("The subject database is not open.");
}

} // namespace

IndexModel::IndexModel(Vesk::Search::IIndexModel* fullTextIndexModel, QObject* parent)
    : Vesk::Search::IIndexModel(parent), d(std::make_unique<Private::IndexModelPrivate>())
{
    // Path and inMemory must be set before open, which uses them to decide about the folder and
    // the key.
    d->path = sqliteMemoryDBFileName();
    d->inMemory = true;
    d->fullTextIndexModel = fullTextIndexModel;
    open();
}

IndexModel::IndexModel(const QString& path, Vesk::Search::IIndexModel* fullTextIndexModel, QObject* parent)
    : Vesk::Search::IIndexModel(parent), d(std::make_unique<Private::IndexModelPrivate>())
{
    d->path = path;
    d->fullTextIndexModel = fullTextIndexModel;
    open();
}

IndexModel::~IndexModel()
{
    // The full-text model may be a child, destroyed after this body: its
    // hook must not reach this object any more.
    if (d->fullTextIndexModel && d->fullTextIndexModel != this)
        d->fullTextIndexModel->setOnReadDocumentFunction({});
    if (d->inTransaction) {
        // An exception leaving a destructor would end the program, so a failed rollback is
        // dropped.
        try {
            d->transaction.rollback();
        } catch (const std::exception&) {
        }
    }
}

void IndexModel::open()
{
    if (d->database)
        return;
    try {
        // SQLite creates a missing file but not a missing folder.
        if (!d->inMemory)
            QDir().mkpath(QFileInfo(d->path).absolutePath());
        Db::Database::Options options;
        // SQLite does not enforce foreign keys unless asked to for the connection.
        options.foreignKeys = true;
        if (!d->inMemory)
            options.key = Db::KeyProvider::key();
        auto db = Db::Database::open(d->path, Db::Database::ReadWrite | Db::Database::Create, options);
        // Only a file without the tables gets them: any other failure must
        // not wipe the subjects.
        const bool hasSchema =
            !db->select(
                   QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='Keyword'"))
                 .isEmpty();
        if (!hasSchema) {
            if (!Db::SchemaCatalog::exists(subjectSchemaName()))
                return;
            // The tables are created in a transaction, so a failure halfway leaves no partial
            // schema that the check above could take for a complete one.
            TransactionManager manager(db->begin());
            Db::SchemaCatalog::createSchema(*db, subjectSchemaName(), true);
            manager.commitIfOwner();
        }
        // Assigned last: if a step before it throws, the model stays closed.
        d->database = std::move(db);
    } catch (const std::exception& error) {
        // Without a key an encrypted database reads as damaged: say which.
        d->error = !d->inMemory && Db::KeyProvider::key().isEmpty()
                       ? vesk::tr("The subject database is locked and no database key is set. Subject search "
                                  "is not available.")
                       : vesk::tr("The subject database cannot be read; it may be damaged. Subject search is "
                                  "not available.");
        qWarning().noquote() << "The subject database" << d->path << "cannot be opened:" << error.what();
    }
}

bool IndexModel::isOpen() const
{
    return d->database != nullptr;
}

QString IndexModel::errorMessage() const
{
    QMutexLocker lock(&d->mutex);
    return d->error;
}

QString IndexModel::databasePath() const
{
    return d->path;
}

std::shared_ptr<Db::Database> IndexModel::getPrivateDatabase() const
{
    return d->database;
}

Vesk::Search::Analyzer IndexModel::defaultAnalyzer() const
{
    return d->defaultAnalyzer;
}

void IndexModel::setDefaultAnalyzer(const Vesk::Search::Analyzer& analyzer)
{
    d->defaultAnalyzer = analyzer;
}

int IndexModel::addDocument(const Document&, const Vesk::Search::Analyzer*)
{
    throw std::runtime_error(kNotSupported);
}

void IndexModel::deleteDocument(const Document&, const Vesk::Search::Analyzer*)
{
    throw std::runtime_error(kNotSupported);
}

void IndexModel::deleteAll()
{
    throw std::runtime_error(kNotSupported);
}

void IndexModel::optimize()
{
    // The subject database is installed and only read; with no writes there
    // is nothing to compact.
}

int IndexModel::subjectCount() const
{
    // The first successful count is kept. A failure throws here, while rowCount turns it into 0
    // for the views.
    int count = d->subjectCount;
    if (count >= 0)
        return count;
    if (!d->database)
        notOpen();
    TransactionManager manager(d->database->begin());
    const auto rows = Db::view<SubjectIndexCount>(*d->database);
    count = rows.isEmpty() ? 0 : rows.first().count;
    d->subjectCount = count;
    return count;
}

int IndexModel::rowCount(const QModelIndex&) const
{
    int count = d->rowCount;
    if (count >= 0)
        return count;
    try {
        count = subjectCount();
    } catch (const std::exception& error) {
        // Views ask from Qt's calls, through which nothing may be thrown.
        qWarning() << "The subjects cannot be counted:" << error.what();
        // The 0 is not stored, so the next call tries to count again.
        return 0;
    }
    d->rowCount = count;
    return count;
}

QVariant IndexModel::data(const QModelIndex& index, int role) const
{
    if (role == IdRole)
        return index.row();
    if (role == DocumentRole) {
        if (!index.isValid())
            return Vesk::Search::IIndexModel::data(index, role);
        std::shared_ptr<HighlightedDocument> document;
        try {
            // An exception must not pass into the views that call this; a row that cannot be read
            // leaves the document null.
            document = buildDocument(index.row(), this);
        } catch (const std::exception& error) {
            qWarning() << "Subject" << index.row() << "cannot be read:" << error.what();
        }
        // The variant has the same type even when the document is null, so callers must test the
        // pointer and not only the variant.
        return QVariant::fromValue(std::shared_ptr<Document>(document));
    }
    return Vesk::Search::IIndexModel::data(index, role);
}

std::shared_ptr<HighlightedDocument> IndexModel::buildDocument(int row,
                                                               const Vesk::Search::IIndexModel* model) const
{
    if (!d->database)
        notOpen();
    Db::Database& db = *d->database;
    TransactionManager manager(db.begin());
    // Valid rows run from 0 to the count less one: with 5 subjects, row 5 and row -1 both return
    // null. A row inside the range whose subject is missing makes the load below throw instead.
    if (row < 0 || row >= rowCount())
        return {};
    auto document = std::make_shared<HighlightedDocument>(row);
    const std::shared_ptr<Subject> subject = Db::load<Subject>(db, row);

    // The parts are set apart by the interface language's comma; the digits
    // are made the language's where the row is shown.
    const QString comma = Vesk::listComma() + QLatin1Char(' ');
    QString address = bookTitle(subject->book_id);
    // Volume 0 is left out of the address. With an English comma, title T, volume 2 and page 15
    // become "T, Volume: 2, Page: 15"; with volume 0, "T, Page: 15".
    if (subject->volume != 0)
        address += comma + vesk::tr("Volume") + QStringLiteral(": ") + QString::number(subject->volume);
    address += comma + vesk::tr("Page") + QStringLiteral(": ") + QString::number(subject->start_page);

    document->addFieldValue(QStringLiteral("Address"), address);
    document->addFieldValue(QStringLiteral("Volume"), QString::number(subject->volume));
    document->addFieldValue(QStringLiteral("PageNumber"), QString::number(subject->start_page));
    document->addFieldValue(QStringLiteral("StartOffset"), QString::number(subject->start_offset));
    document->addFieldValue(QStringLiteral("TextLength"), QString::number(subject->textLength));
    document->addFieldValue(QStringLiteral("Section"), QString::number(subject->section));
    document->addFieldValue(QStringLiteral("Text"), subject->text + QStringLiteral("..."));

    QVariantList tagIds;
    for (const QVariant& id : lazyIds(subject->tags)) {
        if (id.isValid())
            tagIds.append(id);
    }
    QStringList tags;
    QStringList keywords;
    // A row pairs one tag with one keyword, so both sides repeat. The pairs A-x, A-y and B-x add
    // the tags A and B and the keywords x and y, each once and in order of appearance.
    for (const TagKeywordIndex& row :
         Db::view<TagKeywordIndex>(db, Db::col(QStringLiteral("Tag"), QStringLiteral("id")).in(tagIds))) {
        // A null text is turned into an empty one, so null and empty count as the same entry in
        // the lists.
        const QString tag = row.tag.isNull() ? QStringLiteral("") : row.tag;
        const QString keyword = row.keyword.isNull() ? QStringLiteral("") : row.keyword;
        if (!tags.contains(tag))
            tags.append(tag);
        if (!keywords.contains(keyword))
            keywords.append(keyword);
    }
    for (const QString& keyword : qAsConst(keywords))
        document->addFieldValue(QStringLiteral("Keyword"), keyword);
    for (const QString& tag : qAsConst(tags))
        document->addFieldValue(QStringLiteral("Tag"), tag);
    document->addFieldValue(QStringLiteral("Subject"), subject->subject);
    document->addFieldValue(QStringLiteral("BookID"), subject->book_id);

    // Called when the fields are complete, so that whatever handles the read document sees it
    // whole.
    if (model)
        model->onReadDocument(document);
    return document;
}

void IndexModel::setFullTextIndexModel(Vesk::Search::IIndexModel* model)
{
    if (model && model != this) {
        // Hits of the full-text index carry the subject's row as their id, as rebuildFullTextIndex
        // writes them. The hook exchanges such a hit for the document built from the database and
        // leaves it as it is when that document is null. It captures this, which is why the
        // destructor clears it.
        model->setOnReadDocumentFunction([this](std::shared_ptr<HighlightedDocument>& hit) {
            if (!hit)
                return;
            const auto read = data(index(hit->getId(), 0), DocumentRole).value<std::shared_ptr<Document>>();
            if (read)
                hit = std::dynamic_pointer_cast<HighlightedDocument>(read);
        });
    }
    d->fullTextIndexModel = model;
}

Vesk::Search::IIndexModel* IndexModel::fullTextIndexModel() const
{
    return d->fullTextIndexModel;
}

void IndexModel::setFuncBookIdToTitle(std::function<QString(QString)> function)
{
    d->bookIdToTitle = std::move(function);
}

QString IndexModel::bookTitle(const QString& bookId) const
{
    return d->bookIdToTitle ? d->bookIdToTitle(bookId) : QString();
}

void IndexModel::setRebuildMarker(const QString& path)
{
    d->rebuildMarker = path;
}

bool IndexModel::rebuildPending() const
{
    // Without a marker path nothing is ever pending.
    return !d->rebuildMarker.isEmpty() && QFileInfo::exists(d->rebuildMarker);
}

bool IndexModel::startTransaction()
{
    if (!d->database || d->inTransaction)
        return false;
    // Opens a model reset that only commitTransaction or rollbackTransaction closes, so a start
    // that returned true must be followed by one of them.
    beginResetModel();
    d->transaction.reset(d->database->begin());
    d->inTransaction = true;
    return true;
}

bool IndexModel::rollbackTransaction()
{
    if (!d->inTransaction)
        return false;
    // Cleared before the rollback, so that a failing one is not tried again by the destructor. The
    // reset is ended below in either case.
    d->inTransaction = false;
    try {
        d->transaction.rollback();
    } catch (const std::exception& error) {
        qWarning() << "The subject transaction cannot be rolled back:" << error.what();
    }
    endResetModel();
    return true;
}

bool IndexModel::commitTransaction()
{
    if (!d->inTransaction)
        return false;
    d->inTransaction = false;
    bool succeeded = true;
    try {
        // The subjects are committed before the callback and the index rebuild run. False can
        // therefore also mean that the subjects were stored and a later step failed; an exception
        // from the callback skips the rebuild.
        d->transaction.commit();
        if (const CommitCallback callback = commitCallback())
            callback(this);
        if (d->fullTextIndexModel && d->fullTextIndexModel != this)
            rebuildFullTextIndex();
    } catch (const std::exception& error) {
        qWarning() << "The subject search index cannot be built:" << error.what();
        succeeded = false;
    }
    endResetModel();
    return succeeded;
}

void IndexModel::rebuildFullTextIndex()
{
    if (!d->database)
        notOpen();
    Vesk::Search::IIndexModel* fullText = d->fullTextIndexModel;
    // The marker is written before the index is touched and removed at the very end. An exception
    // or a crash in between leaves it behind, and rebuildPending then reports true. If it cannot
    // be written, the rebuild still goes on.
    if (!d->rebuildMarker.isEmpty()) {
        QFile marker(d->rebuildMarker);
        if (marker.open(QIODevice::WriteOnly))
            marker.write("rebuild\n");
    }
    if (!fullText->startTransaction())
        throw std::runtime_error("the full-text index cannot be written");
    try {
        fullText->deleteAll();
        TransactionManager manager(d->database->begin());
        const FieldConfigType analysed{0, 2, 0};
        // subjectCount is used because it throws when counting fails. A count of 0 from rowCount
        // would end the loop at once and commit an emptied index.
        for (int row = 0; row < subjectCount(); ++row) {
            std::shared_ptr<HighlightedDocument> document;
            try {
                document = buildDocument(row, this);
            } catch (const Db::ObjectNotPersistent&) {
                // Rows stand for ids: a missing subject keeps its place
                // with an empty document.
                qWarning() << "The subject database has no subject" << row;
            }
            // With subjects 0 and 2 present and 1 missing, the index still receives three
            // documents, and number 2 keeps its id.
            if (!document)
                document = std::make_shared<HighlightedDocument>(row);
            // The default covers the fields not named below, such as Address and PageNumber; the
            // named ones override it.
            document->setDefaultFieldConfig(FieldConfigType::NONE);
            document->setFieldConfig(QStringLiteral("Text"), analysed);
            document->setFieldConfig(QStringLiteral("Subject"), analysed);
            document->setFieldConfig(QStringLiteral("Tag"), analysed);
            document->setFieldConfig(QStringLiteral("Keyword"), analysed);
            document->setFieldConfig(QStringLiteral("BookID"), FieldConfigType{0, 1, 0});
            fullText->addDocument(*document, nullptr);
        }
    } catch (...) {
        // Undoes the deletion as well, so the index keeps its former content; the exception goes
        // on to commitTransaction, which logs it and returns false.
        fullText->rollbackTransaction();
        throw;
    }
    if (!fullText->commitTransaction())
        throw std::runtime_error("the full-text index cannot be committed");
    // The version is recorded only after the content is committed, so a failed rebuild does not
    // pass for a current index.
    fullText->setIndexProperties(
        {{Vesk::Search::IndexPropertyName::Version, QString::number(Vesk::Search::kIndexTermsVersion)}});
    if (!d->rebuildMarker.isEmpty())
        QFile::remove(d->rebuildMarker);
}

} // namespace Vesk::UI::Subject::Search
