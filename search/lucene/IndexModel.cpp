#include "search/lucene/IndexModel.h"

#include "core/models/ProxyModels.h"
#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/WriteProblem.h"
#include "core/text/TextPreProcess.h"
#include "platform/db/SqlCipher.h"
#include "search/lucene/Analyzers.h"
#include "search/lucene/Conversions.h"
#include "search/lucene/IndexModelPrivate.h"
#include "search/lucene/Similarity.h"

#include <lucene++/FieldCache.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QAtomicInt>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <vector>

namespace Vesk::Search::LucenePlusPlus {

using namespace Lucene;
using Private::fromWide;
using Private::toWide;

namespace {

constexpr int kMaxFieldLength = 10000;
// The role under which a completion model gives the column completers match.
constexpr int kMatchRole = 1268;
constexpr int kMergeFactor = 50;
const char kNotStarted[] = "Transaction is not started!";

// The engine's names of the index properties, as properties.ini keys.
const QMap<IndexPropertyName, QString>& propertyNames()
{
    static const QMap<IndexPropertyName, QString> names = [] {
        QMap<IndexPropertyName, QString> map;
        const QString text = QStringLiteral("IndexPropertyName::Version");
        map.insert(IndexPropertyName::Version, text.mid(text.indexOf(QLatin1String("::")) + 2));
        return map;
    }();
    return names;
}

// Lucene's own words for a failure whose text is empty, as its input and
// output errors mostly are.
QString kindOfFailure(LuceneException::ExceptionType type)
{
    switch (type) {
    case LuceneException::IO:
        return QStringLiteral("a file of the index could not be read or written");
    case LuceneException::CorruptIndex:
        return QStringLiteral("the index is damaged");
    case LuceneException::FileNotFound:
        return QStringLiteral("a file of the index is missing");
    case LuceneException::LockObtainFailed:
        return QStringLiteral("another program is writing the index");
    case LuceneException::OutOfMemory:
        return QStringLiteral("there is not enough memory");
    default:
        return QStringLiteral("the search engine failed (its error %1)").arg(int(type));
    }
}

// Says what failed in a write to the index: the disk or the folder when
// their state or the system's error shows it, else Lucene's text, else the
// kind of its failure. `systemError` is errno as the write left it.
std::runtime_error writeFailure(const LuceneException& error, int systemError, const QString& folder)
{
    const QString lucene = fromWide(error.getError()).trimmed();
    QString what = folder.isEmpty() ? QString() : describeWriteProblem(folder, systemError);
    if (what.isEmpty())
        what = lucene.isEmpty() ? kindOfFailure(error.getType()) : lucene;
    else if (!lucene.isEmpty())
        what += QStringLiteral(" (%1)").arg(lucene);
    return std::runtime_error(what.toStdString());
}

// Runs a write of the index's writer; Lucene's failures come out as
// failures that say what went wrong.
template <class Write> void written(const IndexModelPrivate& d, Write&& write)
{
    try {
        write();
    } catch (const LuceneException& error) {
        const int systemError = errno;
        throw writeFailure(error, systemError, d.inMemory() ? QString() : d.path);
    }
}

QString withoutZwnj(QString text)
{
    text.remove(QChar(0x200C));
    return text;
}

} // namespace

bool lessIgnoringZwnj(const QString& a, const QString& b)
{
    const int order = QString::localeAwareCompare(withoutZwnj(a), withoutZwnj(b));
    if (order != 0)
        return order < 0;
    return a.contains(QChar(0x200C)) && !b.contains(QChar(0x200C));
}

bool equalIgnoringZwnj(const QString& a, const QString& b)
{
    return QString::localeAwareCompare(withoutZwnj(a), withoutZwnj(b)) == 0;
}

DirectoryPtr IndexModelPrivate::indexDirectory() const
{
    if (ramDirectory)
        return ramDirectory;
    return FSDirectory::open(toWide(path));
}

namespace {

// Owns a reader the model handed out: whoever holds a pointer to the reader
// holds this too, and the last to let go closes it. A reload or a
// transaction thus never closes a reader under a running search.
struct ReaderHold
{
    IndexReaderPtr reader;
    // The last holder may let go during the program's exit, when closing
    // can fail in ways other than Lucene's own; a destructor must not throw.
    ~ReaderHold()
    {
        try {
            reader->close();
        } catch (...) {
        }
    }
};

IndexReaderPtr held(const IndexReaderPtr& reader)
{
    if (!reader)
        return reader;
    const auto hold = boost::make_shared<ReaderHold>();
    hold->reader = reader;
    return IndexReaderPtr(hold, reader.get());
}

} // namespace

IndexReaderPtr IndexModelPrivate::currentReader()
{
    QMutexLocker lock(&readerMutex);
    if (writer) {
        if (!reader || readerStale) {
            reader = held(writer->getReader());
            readerStale = false;
        }
        return reader;
    }
    if (reader)
        return reader;
    try {
        reader = held(IndexReader::open(indexDirectory(), true));
    } catch (const LuceneException&) {
        reader.reset();
    } catch (const std::exception&) {
        reader.reset();
    }
    return reader;
}

void IndexModelPrivate::gatherSegments(const IndexReaderPtr& reader, std::vector<IndexReaderPtr>& segments)
{
    const Collection<IndexReaderPtr> subReaders = reader->getSequentialSubReaders();
    if (!subReaders || subReaders.empty()) {
        segments.push_back(reader);
        return;
    }
    for (const IndexReaderPtr& sub : subReaders)
        gatherSegments(sub, segments);
}

std::shared_ptr<const IIndexModel::FieldColumn> IndexModelPrivate::makeColumn(const IndexReaderPtr& reader,
                                                                              const QString& field)
{
    auto column = std::make_shared<IIndexModel::FieldColumn>();
    if (!reader)
        return column;
    std::vector<IndexReaderPtr> segments;
    gatherSegments(reader, segments);
    const String wideField = toWide(field);
    QHash<QString, int> ordinalOf;
    column->ordinals.reserve(reader->maxDoc());
    for (const IndexReaderPtr& segment : segments) {
        const StringIndexPtr terms = FieldCache::DEFAULT()->getStringIndex(segment, wideField);
        // The segment's term numbers, in the whole column's.
        QVector<int> global(terms->lookup.size(), -1);
        for (int32_t term = 0; term < terms->lookup.size(); ++term) {
            const String& value = terms->lookup[term];
            if (value.empty())
                continue;
            const QString text = fromWide(value);
            auto found = ordinalOf.constFind(text);
            if (found == ordinalOf.constEnd()) {
                found = ordinalOf.insert(text, column->values.size());
                column->values << text;
            }
            global[term] = found.value();
        }
        const int32_t count = segment->maxDoc();
        const bool deletions = segment->hasDeletions();
        for (int32_t number = 0; number < count; ++number)
            column->ordinals << (deletions && segment->isDeleted(number) ? -1
                                                                         : global.at(terms->order[number]));
    }
    return column;
}

void IndexModelPrivate::forgetReader()
{
    QMutexLocker lock(&readerMutex);
    reader.reset();
    readerStale = false;
}

void IndexModelPrivate::markReaderStale()
{
    QMutexLocker lock(&readerMutex);
    readerStale = true;
}

std::shared_ptr<HighlightedDocument> IndexModelPrivate::readDocument(const IndexModel& model,
                                                                     const IndexReaderPtr& reader, int number)
{
    // The reader refuses a deleted document, and the number may be one.
    if (!reader || number < 0 || number >= reader->maxDoc() || reader->isDeleted(number))
        return nullptr;
    auto document = std::make_shared<HighlightedDocument>(number);
    const DocumentPtr stored = reader->document(number);
    if (stored) {
        const QMultiMap<QString, QString> values = Private::storedValues(stored, {});
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            document->addFieldValue(it.key(), it.value());
    }
    model.onReadDocument(document);
    return document;
}

AnalyzerPtr IndexModelPrivate::luceneAnalyzerFor(const Analyzer& analyzer)
{
    // Most documents take the default itself, spared a comparison with it.
    if (&analyzer == &defaultAnalyzer || analyzer == defaultAnalyzer) {
        if (!defaultLuceneAnalyzer)
            defaultLuceneAnalyzer = newLucene<Private::IndexAnalyzer>(defaultAnalyzer);
        return defaultLuceneAnalyzer;
    }
    if (analyzer != lastAnalyzer || !lastLuceneAnalyzer) {
        lastAnalyzer = analyzer;
        lastLuceneAnalyzer = newLucene<Private::IndexAnalyzer>(lastAnalyzer);
    }
    return lastLuceneAnalyzer;
}

bool IndexModelPrivate::openWriter()
{
    if (writer)
        return false;
    // Searches still running keep the reader they have.
    const IndexWriterPtr opened = newLucene<IndexWriter>(indexDirectory(), AnalyzerPtr(), kMaxFieldLength);
    opened->setUseCompoundFile(true);
    opened->setMergeFactor(kMergeFactor);
    QMutexLocker lock(&readerMutex);
    writer = opened;
    reader.reset();
    readerStale = false;
    return true;
}

IndexWriterPtr IndexModelPrivate::takeWriter()
{
    QMutexLocker lock(&readerMutex);
    IndexWriterPtr taken;
    taken.swap(writer);
    reader.reset();
    readerStale = false;
    return taken;
}

QString IndexModelPrivate::vocabularyPath() const
{
    if (inMemory())
        return sqliteMemoryDBFileName();
    return path + QStringLiteral("/vocabulary.db");
}

QStringList IndexModelPrivate::collectWords(Query query)
{
    AnalyzerType& type = query.analyzer().defaultAnalyzerType;
    type.tokenFilters = {type.smallestTokenFilter()};
    if (query.text().isEmpty())
        query.setText(QStringLiteral("?*"));
    const IndexReaderPtr r = currentReader();
    if (!r)
        return {};
    // Fields indexed whole hold values as they stand, without a form's
    // marker: no words. A query without fields would reach them too, and
    // expand every value of them (a number per paragraph), so it is given
    // the other indexed fields, as it would take them: sorted, each SHOULD.
    const auto indexedWhole = [&query](const QString& field) {
        return query.analyzer().analyzerType(field).tokenizer == TokenizerType::Keyword;
    };
    if (query.queryFields().isEmpty()) {
        const HashSet<String> names = r->getFieldNames(IndexReader::FIELD_OPTION_INDEXED);
        std::vector<String> sorted(names.begin(), names.end());
        std::sort(sorted.begin(), sorted.end());
        QList<QueryField> fields;
        for (const String& name : sorted) {
            const QString field = fromWide(name);
            if (!indexedWhole(field))
                fields.append(QueryField(field, QueryField::SHOULD, 1.0f));
        }
        if (fields.isEmpty())
            return {};
        query.setQueryFields(fields);
    }
    SetTerm terms = SetTerm::newInstance();
    Private::queryTerms(terms, r, query);
    QStringList words;
    for (const TermPtr& term : terms) {
        // A field named by the query may be one indexed whole.
        if (indexedWhole(fromWide(term->field())))
            continue;
        const QString text = fromWide(term->text());
        if (text.isEmpty() || std::any_of(text.cbegin(), text.cend(), [](QChar c) {
                return c >= QLatin1Char('0') && c <= QLatin1Char('9');
            }))
            continue;
        words.append(text.mid(1));
    }
    std::sort(words.begin(), words.end(), lessIgnoringZwnj);
    QStringList unique;
    for (const QString& word : qAsConst(words)) {
        if (unique.isEmpty() || !equalIgnoringZwnj(unique.last(), word))
            unique.append(word);
    }
    return unique;
}

void IndexModelPrivate::writeWords(QSqlDatabase& db, const QStringList& words, bool dropFirst) const
{
    const bool normal = defaultAnalyzer.defaultAnalyzerType.smallestTokenFilter().value() == 1;
    db.transaction();
    QSqlQuery query(db);
    if (dropFirst)
        query.exec(QStringLiteral("DROP TABLE IF EXISTS \"main\".\"Words\";"));
    if (normal)
        query.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS [Words]([Title] nvarchar(100),[NormTitle] nvarchar(100))"));
    else
        query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS [Words]([Title] nvarchar(100))"));
    query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"main\".\"idx_words\" ON \"Words\" (\"%1\" ASC)")
                   .arg(normal ? QStringLiteral("NormTitle") : QStringLiteral("Title")));
    if (!words.isEmpty()) {
        query.prepare(normal ? QStringLiteral("insert into words values(:Title,:NormTitle)")
                             : QStringLiteral("insert into words values(:Title)"));
        const Utility::WordNormalizationSettings settings(0x0102);
        for (const QString& word : words) {
            query.bindValue(QStringLiteral(":Title"), word);
            if (normal)
                query.bindValue(QStringLiteral(":NormTitle"), Utility::TextPreProcess::normalizeWord(word, settings));
            query.exec();
        }
    }
    db.commit();
    if (!words.isEmpty() || dropFirst)
        query.exec(QStringLiteral("VACUUM"));
}

void IndexModelPrivate::rebuildVocabulary()
{
    // Commits run on whichever indexing thread holds the model, and every
    // index's vocabulary goes through this one connection name: rebuilds take
    // turns, and each removes the connection so that the next thread opens
    // its own instead of reaching for another thread's.
    static QMutex turn;
    QMutexLocker lock(&turn);
    const QString connection = QStringLiteral("SearchAutoComplete");
    const auto release = qScopeGuard([&connection] { QSqlDatabase::removeDatabase(connection); });
    {
        QSqlDatabase db;
        try {
            Db::openSqlCipherDatabase(db, connection, vocabularyPath(), true);
        } catch (const std::exception& error) {
            // Completion is a convenience: the index itself is committed.
            qWarning() << "The vocabulary cannot be opened:" << error.what();
            return;
        }
        // The index's own forms: a default query would look for plain forms
        // that an index without them lacks.
        writeWords(db, collectWords(Query(QString(), defaultAnalyzer)), true);
    }
}

QAbstractItemModel* IndexModelPrivate::createCompletionModel(const Query& query)
{
    static QAtomicInt counter;
    const bool custom = !(query == Query(QString(), Analyzer())) || inMemory();
    const bool rebuild = !QFile::exists(vocabularyPath());
    const QString connection = QStringLiteral("SearchAutoComplete2-%1").arg(counter.fetchAndAddOrdered(1) + 1);

    auto* source = new QSqlQueryModel();
    QString matchColumn = QStringLiteral("title");
    // An index not yet written has no folder and no words: nothing to open.
    const bool noIndex = !custom && !QFileInfo(path).isDir();
    {
        QSqlDatabase db;
        bool opened = false;
        if (!noIndex) {
            try {
                Db::openSqlCipherDatabase(db, connection, custom ? sqliteMemoryDBFileName() : vocabularyPath(), true);
                opened = true;
            } catch (const std::exception& error) {
                // Completion is a convenience: without a vocabulary it has no rows.
                qWarning() << "The vocabulary cannot be opened:" << error.what();
            }
        }
        if (opened) {
            // The default query stands for the index's own forms.
            const Query wordsQuery =
                query == Query(QString(), Analyzer()) ? Query(QString(), defaultAnalyzer) : query;
            if (custom || rebuild)
                writeWords(db, collectWords(wordsQuery), true);
            else
                writeWords(db, {}, false);
            QSqlQuery info(QStringLiteral("PRAGMA table_info(Words)"), db);
            while (info.next())
                if (info.value(QStringLiteral("name")).toString().compare(QStringLiteral("NormTitle"),
                                                                          Qt::CaseInsensitive) == 0)
                    matchColumn = QStringLiteral("NormTitle");
            QSqlQuery select(db);
            select.prepare(QStringLiteral("select title,%1 from Words where %1 between :string and '%2' limit 20")
                               .arg(matchColumn, QString(3, QChar(0xFFFD))));
            source->setQuery(select);
            // The connection lives exactly as long as the model.
            QObject::connect(source, &QObject::destroyed, [connection] {
                QSqlDatabase::removeDatabase(connection);
            });
        }
    }

    auto* proxy = new IdentityProxyModel();
    proxy->setDataFunction([proxy](const QModelIndex& sourceIndex, int role) {
        const QAbstractItemModel* model = proxy->sourceModel();
        if (role == kMatchRole)
            return model->index(sourceIndex.row(), 1).data(Qt::DisplayRole);
        return model->data(sourceIndex, role);
    });
    proxy->setSourceModel(source);
    source->setParent(proxy);
    return proxy;
}

IndexModel::IndexModel(const Analyzer& analyzer, QObject* parent)
    : IIndexModel(parent), d(new IndexModelPrivate)
{
    d->defaultAnalyzer = analyzer;
    d->ramDirectory = newLucene<RAMDirectory>();
}

IndexModel::IndexModel(const QString& path, const Analyzer& analyzer, QObject* parent)
    : IIndexModel(parent), d(new IndexModelPrivate)
{
    d->defaultAnalyzer = analyzer;
    d->path = path;
}

IndexModel::~IndexModel()
{
    if (d->writer)
        rollbackTransaction();
    delete d;
}

Analyzer IndexModel::defaultAnalyzer() const
{
    return d->defaultAnalyzer;
}

void IndexModel::setDefaultAnalyzer(const Analyzer& analyzer)
{
    if (analyzer == d->defaultAnalyzer)
        return;
    d->defaultAnalyzer = analyzer;
    d->defaultLuceneAnalyzer.reset();
}

int IndexModel::addDocument(const Document& document, const Analyzer* analyzer)
{
    if (!d->writer)
        throw std::runtime_error(kNotStarted);
    const AnalyzerPtr lucene = d->luceneAnalyzerFor(analyzer ? *analyzer : d->defaultAnalyzer);
    written(*d, [&] { d->writer->addDocument(Private::luceneDocument(document), lucene); });
    d->markReaderStale();
    return 0;
}

void IndexModel::deleteDocument(const Document& document, const Analyzer* analyzer)
{
    if (!d->writer)
        throw std::runtime_error(kNotStarted);
    const QStringList fields = document.getFieldNames();
    if (fields.size() != 1)
        throw std::runtime_error("Delete documents with more than one field is not supported!");
    const QString& field = fields.first();
    Query query(document.getFieldValue(field, QString()), analyzer ? *analyzer : d->defaultAnalyzer,
                {QueryField(field, QueryField::SHOULD, 1.0f)});
    // Counting flushes what the writer holds: a write too.
    written(*d, [&] {
        const int before = rowCount();
        d->writer->deleteDocuments(Private::searchQuery(d->currentReader(), false, query));
        d->markReaderStale();
        if (rowCount() != before) {
            d->needsOptimize = true;
            d->rowCountAtStart = 0;
        }
    });
}

std::pair<QModelIndex, QModelIndex> IndexModel::getChangedData() const
{
    const int rows = rowCount();
    if (d->rowCountAtStart < 0 || d->rowCountAtStart == rows)
        return {QModelIndex(), QModelIndex()};
    // Made directly: a row of the range may be a deleted document, which
    // index() refuses.
    if (d->rowCountAtStart > rows)
        return rows > 0 ? std::make_pair(createIndex(0, 0), createIndex(rows - 1, columnCount() - 1))
                        : std::make_pair(QModelIndex(), QModelIndex());
    return {createIndex(d->rowCountAtStart, 0), createIndex(rows - 1, columnCount() - 1)};
}

QMap<IndexPropertyName, QString> IndexModel::getIndexProperties() const
{
    QMap<IndexPropertyName, QString> properties;
    if (d->inMemory())
        return properties;
    QSettings settings(d->path + QStringLiteral("/properties.ini"), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Properties"));
    const QStringList keys = settings.childKeys();
    for (const QString& key : keys) {
        for (auto it = propertyNames().cbegin(); it != propertyNames().cend(); ++it) {
            if (it.key() != IndexPropertyName::None && it.value().compare(key, Qt::CaseInsensitive) == 0)
                properties.insert(it.key(), settings.value(key).toString());
        }
    }
    return properties;
}

void IndexModel::setIndexProperties(const QMap<IndexPropertyName, QString>& properties)
{
    if (d->inMemory())
        return;
    QSettings settings(d->path + QStringLiteral("/properties.ini"), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Properties"));
    settings.remove(QString());
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QString name = propertyNames().value(it.key());
        if (!name.isEmpty())
            settings.setValue(name, it.value());
    }
}

void IndexModel::reload()
{
    beginResetModel();
    {
        // The old reader is closed by the last search that holds it.
        QMutexLocker lock(&d->readerMutex);
        if (d->reader && !d->writer) {
            try {
                const IndexReaderPtr fresh = d->reader->reopen();
                if (fresh.get() != d->reader.get())
                    d->reader = held(fresh);
            } catch (const LuceneException&) {
                // Read afresh when next asked for.
                d->reader.reset();
            }
        }
    }
    endResetModel();
}

bool IndexModel::isDamaged() const
{
    if (d->inMemory() || d->writer)
        return false;
    try {
        const DirectoryPtr directory = d->indexDirectory();
        if (!IndexReader::indexExists(directory))
            return false;
        IndexReader::open(directory, true)->close();
    } catch (const LuceneException& error) {
        // Files cut short, written over or missing fail in many ways; only a
        // lack of memory says nothing about them.
        return error.getType() != LuceneException::OutOfMemory;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (...) {
        // Thrown inside the indexer's own failure handling: never let it out.
        return true;
    }
    return false;
}

void IndexModel::deleteAll()
{
    if (!d->writer)
        throw std::runtime_error(kNotStarted);
    written(*d, [&] {
        d->writer->deleteDocuments(
            Private::searchQuery(d->currentReader(), false, Query(QStringLiteral("*:*"), Analyzer())));
    });
    d->markReaderStale();
    d->needsOptimize = true;
    d->rowCountAtStart = 0;
}

void IndexModel::optimize()
{
    if (!d->writer)
        throw std::runtime_error(kNotStarted);
    written(*d, [&] { d->writer->optimize(); });
    d->markReaderStale();
    d->needsOptimize = false;
}

bool IndexModel::startTransaction()
{
    if (d->writer)
        return false;
    d->needsOptimize = false;
    d->rowCountAtStart = rowCount();
    beginResetModel();
    // A writer that cannot open (another holds the index's lock, the folder
    // is not writable) ends the reset it began and answers false.
    bool opened = false;
    try {
        opened = d->openWriter();
    } catch (const LuceneException& error) {
        const int systemError = errno;
        qWarning("The index cannot be opened for writing: %s",
                 writeFailure(error, systemError, d->inMemory() ? QString() : d->path).what());
    }
    if (!opened) {
        d->rowCountAtStart = -1;
        endResetModel();
        return false;
    }
    d->writer->setSimilarity(newLucene<Private::Similarity>(similarityType()));
    return true;
}

bool IndexModel::rollbackTransaction()
{
    if (!d->writer)
        return false;
    d->needsOptimize = false;
    d->rowCountAtStart = -1;
    d->takeWriter()->rollback();
    // A reader opened meanwhile may have caught the index half written.
    d->forgetReader();
    endResetModel();
    return true;
}

bool IndexModel::commitTransaction()
{
    if (!d->writer)
        return false;
    bool changed = false;
    // Counting the rows flushes what the writer holds: a write too.
    written(*d, [&] {
        if (d->needsOptimize)
            optimize();
        changed = getChangedData().first.row() >= 0;
    });
    const CommitCallback callback = commitCallback();
    if (callback && !callback(this))
        return false;
    written(*d, [&] { d->takeWriter()->close(); });
    // A reader opened while the commit was being written may miss it.
    d->forgetReader();
    // Only from what was committed: a refused commit may yet be rolled back,
    // and its words must not be offered then.
    if (changed && !d->inMemory())
        d->rebuildVocabulary();
    endResetModel();
    return true;
}

QAbstractItemModel* IndexModel::createWordsListModel(const Query& query)
{
    return d->createCompletionModel(query);
}

int IndexModel::rowCount(const QModelIndex&) const
{
    const IndexReaderPtr r = d->currentReader();
    return r ? r->numDocs() : 0;
}

QModelIndex IndexModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || column >= columnCount())
        return QModelIndex();
    const IndexReaderPtr r = d->currentReader();
    if (!r || row >= r->maxDoc() || r->isDeleted(row))
        return QModelIndex();
    return createIndex(row, column);
}

QVariant IndexModel::data(const QModelIndex& index, int role) const
{
    if (role == IdRole)
        return index.row();
    if (role == DocumentRole) {
        if (index.row() < 0 || index.column() < 0 || !index.model())
            return IIndexModel::data(index, role);
        const IndexReaderPtr r = d->currentReader();
        if (!r)
            return QVariant();
        const auto document = IndexModelPrivate::readDocument(*this, r, index.row());
        if (!document)
            return IIndexModel::data(index, role);
        return QVariant::fromValue(std::shared_ptr<Document>(document));
    }
    return IIndexModel::data(index, role);
}

std::shared_ptr<const IIndexModel::FieldColumn> IndexModel::fieldColumn(const QString& field) const
{
    const IndexReaderPtr r = d->currentReader();
    {
        QMutexLocker lock(&d->columnsMutex);
        const auto found = d->columns.constFind(field);
        if (found != d->columns.constEnd() && r && found->reader.lock() == r)
            return found->column;
    }
    // Made without the lock: two searches may both make one, and either
    // does.
    std::shared_ptr<const FieldColumn> column;
    try {
        column = IndexModelPrivate::makeColumn(r, field);
    } catch (const LuceneException&) {
        return nullptr;
    }
    if (r) {
        QMutexLocker lock(&d->columnsMutex);
        d->columns.insert(field, {r, column});
    }
    return column;
}

void IndexModel::reset(const Analyzer* analyzer)
{
    if (d->writer)
        rollbackTransaction();
    if (analyzer)
        setDefaultAnalyzer(*analyzer);
}

} // namespace Vesk::Search::LucenePlusPlus
