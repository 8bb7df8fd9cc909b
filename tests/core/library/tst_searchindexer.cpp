// The library's full-text indexing, from imported book packages to hits in
// the engine's index on disk: runs stopped midway, books imported again or
// gone, a damaged index and a failed write.
#include "cipher/AbstractFactoryCrypto.h"
#include "core/library/Indexer.h"
#include "core/search/IndexVersion.h"
#include "core/library/LibraryService.h"
#include "core/search/Analyzer.h"
#include "core/search/Document.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IIndexModel.h"
#include "core/search/Query.h"
#include "core/settings/Settings.h"
#include "document/odb/DocumentFactory.h"
#include "PackageFixture.h"
#include "search/lucene/Conversions.h"
#include "search/lucene/Factory.h"
#include "search/lucene/LuceneText.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookBuilder.h"
#include "tools/bookbuilder/BookPackageWriter.h"

#include <lucene++/LuceneHeaders.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using Vesk::Settings;
using Vesk::Library::DocumentIndexFieldNames;
using Vesk::Library::Indexer;
using Vesk::Library::LibraryService;
namespace Search = Vesk::Search;

namespace {

const QString kZwnj = QString(QChar(0x200C));

// A volume of `items` paragraphs; the first holds `text`.
QString bookSource(const QString& id, const QString& text, int items, const QString& creator = QString())
{
    QString source = QStringLiteral("info id=%1 series=%2 : کتاب %1\n").arg(id, id.section(QLatin1Char('_'), 0, 0)) +
                     creator +
                     QStringLiteral("story 1 MainText\n"
                                    "section 1 Volume 1 : جلد یکم\n");
    for (int i = 1; i <= items; ++i)
        source += QStringLiteral("item %1 story=1 section=1 : %2\n")
                      .arg(i)
                      .arg(i == 1 ? text : QStringLiteral("بند شماره %1 از این کتاب").arg(i));
    return source;
}

class SearchIndexerTest : public QObject
{
    Q_OBJECT
    QCA::Initializer m_qca;
    QTemporaryDir m_dir;
    QString m_pem;

    void importBook(const QString& id, const QString& text, int items = 3, const QString& creator = QString())
    {
        const QString db = m_dir.filePath(id + QStringLiteral(".db"));
        Vesk::Tools::buildBook(bookSource(id, text, items, creator), db);
        const QString package = m_dir.filePath(id + QStringLiteral(".mbk"));
        Vesk::Tools::writeBookPackage(db, QString(), {}, package, Vesk::Tools::signerFromPemFile(m_pem));
        QVERIFY(LibraryService::getInstance()->importPackage(package).ok);
    }

    // The ids of the volumes whose text holds the words, one per hit.
    static QStringList hits(const QString& words)
    {
        using namespace Lucene;
        IndexReaderPtr reader = IndexReader::open(
            FSDirectory::open(Vesk::Search::LucenePlusPlus::Private::toWide(Indexer::ftsIndexPath())), true);
        IndexSearcherPtr searcher = newLucene<IndexSearcher>(reader);
        const Search::Query query(words, Indexer::getFTSAnalyzer(),
                                  {Search::QueryField(DocumentIndexFieldNames::Text, Search::QueryField::SHOULD)});
        TopDocsPtr top = searcher->search(
            Vesk::Search::LucenePlusPlus::Private::searchQuery(reader, true, query), std::max(1, reader->numDocs()));
        QStringList ids;
        for (const ScoreDocPtr& hit : top->scoreDocs)
            ids << Vesk::Search::LucenePlusPlus::Private::fromWide(
                reader->document(hit->doc)->get(Vesk::Search::LucenePlusPlus::Private::toWide(
                    DocumentIndexFieldNames::DocumentId)));
        ids.sort();
        return ids;
    }

    // Runs `sql` on the library's database from outside the library.
    static bool editLibrary(const QString& sql)
    {
        bool done = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
            db.setDatabaseName(LibraryService::databasePath());
            done = db.open() && QSqlQuery(db).exec(sql);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("edit"));
        return done;
    }

    static Vesk::Library::IndexingResult run(const std::function<bool()>& interrupted = [] { return false; })
    {
        auto model = Indexer::createFTSIndexModel();
        return Indexer::indexLibrary(*model, Indexer::ftsIndexPath(), *LibraryService::getInstance(),
                                     interrupted);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LoadQCAInstance());
        m_pem = m_dir.filePath(QStringLiteral("key.pem"));
        QCA::PrivateKey key = QCA::KeyGenerator().createRSA(1024);
        QVERIFY(key.toPEMFile(m_pem));
        Settings::setPackagePublicKey(key.toPublicKey().toDER());
        Vesk::Document::ODB::DocumentFactory::instance()->setIdToDocumentMapFunc(
            [](const QString& id) { return Settings::getDocumentFilePath(id); });
        Search::IAbstractFactory::setInstance(Search::LucenePlusPlus::Factory::instance());
    }

    // Everything in one order: each step starts from what the one before left.
    void indexesResumesAndRepairs()
    {
        auto* library = LibraryService::getInstance();
        importBook(QStringLiteral("00001_001"), QStringLiteral("کتاب‌های فارسی را می‌خوانیم"));
        importBook(QStringLiteral("00002_001"), QStringLiteral("کتابهای عربی و فارسی"), 40);
        QCOMPARE(library->notIndexedDocuments(),
                 (QStringList{QStringLiteral("00001_001"), QStringLiteral("00002_001")}));
        QVERIFY(!library->areAllBooksIndexed());

        // Stopped inside the second volume: the first stays, the second is
        // left out whole.
        int asked = 0;
        auto result = run([&asked] { return ++asked > 10; });
        QVERIFY(result.interrupted);
        QCOMPARE(result.indexed, 0);
        QCOMPARE(library->notIndexedDocuments(),
                 (QStringList{QStringLiteral("00001_001"), QStringLiteral("00002_001")}));

        // The next run finishes, and nothing is in twice.
        result = run();
        QVERIFY(!result.interrupted);
        QCOMPARE(result.indexed, 2);
        QVERIFY(library->areAllBooksIndexed());
        QVERIFY(library->isDocumentIndexed(QStringLiteral("00002_001")));
        QCOMPARE(hits(QStringLiteral("فارسی")), (QStringList{QStringLiteral("00001_001"), QStringLiteral("00002_001")}));
        QCOMPARE(hits(QStringLiteral("شماره")).size(), 2 + 39);
        // Written with and without the joiner, the word is one.
        QCOMPARE(hits(QStringLiteral("کتابهای")), hits(QStringLiteral("کتاب") + kZwnj + QStringLiteral("های")));
        QCOMPARE(run().indexed, 0);

        // A volume gone from the library leaves the index.
        QVERIFY(editLibrary(QStringLiteral("UPDATE Document SET downloaded = 0 WHERE id = '00001_001'")));
        result = run();
        QCOMPARE(result.removed, 1);
        QCOMPARE(hits(QStringLiteral("فارسی")), QStringList{QStringLiteral("00002_001")});
        QVERIFY(!library->isDocumentIndexed(QStringLiteral("00001_001")));

        // A damaged index is built again from the library.
        const QDir index(Indexer::ftsIndexPath());
        for (const QString& name : index.entryList(QDir::Files)) {
            if (!name.startsWith(QStringLiteral("segments")))
                continue;
            QFile f(index.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("not an index");
        }
        result = run();
        QVERIFY(!result.interrupted);
        QCOMPARE(result.indexed, 1);
        QCOMPARE(hits(QStringLiteral("فارسی")), QStringList{QStringLiteral("00002_001")});
        QCOMPARE(hits(QStringLiteral("شماره")).size(), 39);

        // An index written by older analysis rules is built again, once.
        const QString version = QString::number(Search::kIndexTermsVersion);
        QCOMPARE(Indexer::createFTSIndexModel()->getIndexProperties().value(Search::IndexPropertyName::Version),
                 version);
        Indexer::createFTSIndexModel()->setIndexProperties(
            {{Search::IndexPropertyName::Version, QString::number(Search::kIndexTermsVersion - 1)}});
        result = run();
        QVERIFY(result.rebuilt);
        QCOMPARE(result.indexed, 1);
        QCOMPARE(hits(QStringLiteral("شماره")).size(), 39);
        QCOMPARE(Indexer::createFTSIndexModel()->getIndexProperties().value(Search::IndexPropertyName::Version),
                 version);
        QCOMPARE(run().indexed, 0);
    }

    // A write that fails and leaves the index whole (a refused commit, a
    // full disk) keeps what the index holds; the volumes not written wait
    // for the next run.
    void failedWriteKeepsTheIndex()
    {
        auto* library = LibraryService::getInstance();
        const QString added = QStringLiteral("00006_001");
        importBook(added, QStringLiteral("دفتر تازه"));
        Search::IIndexModel::setCommitCallback([](Search::IIndexModel*) { return false; });
        auto result = run();
        Search::IIndexModel::setCommitCallback({});
        QVERIFY(!result.rebuilt);
        QCOMPARE(result.indexed, 0);
        QCOMPARE(hits(QStringLiteral("فارسی")), QStringList{QStringLiteral("00002_001")});
        QVERIFY(library->isDocumentIndexed(QStringLiteral("00002_001")));
        QCOMPARE(library->notIndexedDocuments(), QStringList{added});

        result = run();
        QCOMPARE(result.indexed, 1);
        QCOMPARE(hits(QStringLiteral("تازه")), QStringList{added});
    }

    // A disk that fills up (files may not grow past a few pages) says what
    // failed, not only that the engine did; the volume waits for a run with
    // room.
    void fullDiskSaysWhatFailed()
    {
        const QString added = QStringLiteral("00007_001");
        importBook(added, QStringLiteral("دفتر پر"), 400);
        rlimit unlimited{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = unlimited;
        small.rlim_cur = 16 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const auto result = run();
        setrlimit(RLIMIT_FSIZE, &unlimited);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(result.indexed, 0);
        QFile log(Settings::getUserDataPath() + QStringLiteral("import.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString last = QString::fromUtf8(log.readAll()).trimmed().section(QLatin1Char('\n'), -1);
        QVERIFY2(
            last.contains(QStringLiteral("The search index cannot be written: a file in %1 would grow past "
                                         "the size the system allows")
                              .arg(Indexer::ftsIndexPath())),
            qPrintable(last));
        QVERIFY(LibraryService::getInstance()->notIndexedDocuments().contains(added));
        QCOMPARE(run().indexed, 1);
    }

    void unreadableVolumeIsNotTriedAgain()
    {
        auto* library = LibraryService::getInstance();
        importBook(QStringLiteral("00003_001"), QStringLiteral("متن"));
        QFile::remove(Settings::getDocumentFilePath(QStringLiteral("00003_001")));
        const auto result = run();
        QCOMPARE(result.failed, 1);
        QVERIFY(!library->isDocumentIndexed(QStringLiteral("00003_001")));
        QVERIFY(library->notIndexedDocuments().isEmpty());
    }

    // An index made by an older program that holds nothing, its volumes all
    // recorded as failed (a library of PDF books whose viewer was missing
    // then), has its volumes tried again.
    void olderEmptyIndexTriesFailuresAgain()
    {
        auto* library = LibraryService::getInstance();
        QVERIFY(editLibrary(QStringLiteral("UPDATE IndexedDocument SET failed = 1")));
        QVERIFY(QDir(Indexer::ftsIndexPath()).removeRecursively());
        const auto result = run();
        QVERIFY(!result.interrupted);
        QVERIFY(result.indexed > 0);
        // The volume whose file is gone fails again.
        QCOMPARE(result.failed, 1);
        QCOMPARE(hits(QStringLiteral("فارسی")), QStringList{QStringLiteral("00002_001")});
        QVERIFY(library->isDocumentIndexed(QStringLiteral("00002_001")));
        QVERIFY(library->notIndexedDocuments().isEmpty());
    }

    void centuryOfTheMainCreator()
    {
        importBook(QStringLiteral("00004_001"), QStringLiteral("تاریخ"), 2,
                   QStringLiteral("creator 7 century=11 : نویسنده دوم\ncreator 8 main century=4 : نویسنده\n"));
        QCOMPARE(run().indexed, 1);
        using namespace Lucene;
        namespace L = Vesk::Search::LucenePlusPlus::Private;
        IndexReaderPtr reader = IndexReader::open(FSDirectory::open(L::toWide(Indexer::ftsIndexPath())), true);
        QStringList centuries;
        for (int i = 0; i < reader->maxDoc(); ++i)
            if (!reader->isDeleted(i) &&
                L::fromWide(reader->document(i)->get(L::toWide(DocumentIndexFieldNames::DocumentId))) ==
                    QLatin1String("00004_001"))
                centuries << L::fromWide(reader->document(i)->get(L::toWide(DocumentIndexFieldNames::Century)));
        QCOMPARE(centuries, (QStringList{"4", "4"}));
    }

    // An index of older rules whose volumes are all recorded, some as
    // failed by the older program, is built again at the start: nothing
    // waits to be indexed, yet the failed volume comes back into search.
    void olderIndexIsRebuiltWithNothingPending()
    {
        auto* library = LibraryService::getInstance();
        const QString failed = QStringLiteral("00002_001");
        {
            auto model = Indexer::createFTSIndexModel();
            QVERIFY(model->startTransaction());
            Search::Document key;
            key.setFieldValue(DocumentIndexFieldNames::DocumentId, failed);
            model->deleteDocument(key, nullptr);
            QVERIFY(model->commitTransaction());
            model->setIndexProperties({{Search::IndexPropertyName::Version, QStringLiteral("3")}});
        }
        QVERIFY(editLibrary(QStringLiteral("UPDATE IndexedDocument SET failed = 1 WHERE documentId = '%1'")
                                .arg(failed)));
        QVERIFY(!library->isDocumentIndexed(failed));
        QVERIFY(library->notIndexedDocuments().isEmpty());
        QVERIFY(hits(QStringLiteral("فارسی")).isEmpty());

        Indexer* indexer = Indexer::searchIndexerInstance();
        Indexer::startSearchIndexing();
        QTRY_VERIFY_WITH_TIMEOUT(library->isDocumentIndexed(failed), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!indexer->isRunning(), 30000);
        QCOMPARE(hits(QStringLiteral("فارسی")), QStringList{failed});
        QCOMPARE(Indexer::createFTSIndexModel()->getIndexProperties().value(Search::IndexPropertyName::Version),
                 QString::number(Search::kIndexTermsVersion));
    }

    // The program holds indexing while it starts: a request waits, and the
    // release runs it. Last: the indexers stay stopped after it.
    void heldIndexingStartsOnRelease()
    {
        auto* library = LibraryService::getInstance();
        importBook(QStringLiteral("00005_001"), QStringLiteral("نگاه‌داشته"));
        Indexer* indexer = Indexer::searchIndexerInstance();
        Indexer::holdSearchIndexing();
        Indexer::startSearchIndexing();
        QVERIFY(!indexer->isRunning());
        QCoreApplication::processEvents();
        QVERIFY(!indexer->isRunning());
        QVERIFY(!library->isDocumentIndexed(QStringLiteral("00005_001")));

        Indexer::releaseSearchIndexing();
        QTRY_VERIFY_WITH_TIMEOUT(library->isDocumentIndexed(QStringLiteral("00005_001")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!indexer->isRunning(), 30000);
        QCOMPARE(hits(QStringLiteral("نگاه‌داشته")), QStringList{QStringLiteral("00005_001")});
        Indexer::stopAll();
    }
};

} // namespace

VESK_TEST_MAIN(SearchIndexerTest)
#include "tst_searchindexer.moc"
