/*
 * Follows the subject search from the database file to the facets: rows read as documents, hits of
 * SQL statements, the full-text rebuild, completion, the settings and the row templates.
 * initTestCase() writes one small database that many tests open, and sets the process-wide search
 * factory, book titles and commit callback. Order matters, as Qt Test runs the slots as declared:
 * the process's own subject model comes into being after those are set, and
 * sampleDatabaseEndToEnd() checks what they did to it. Searches end by signal, so runSearch()
 * waits and turns their outcome into a pair of numbers.
 */
#include "core/document/StringDocument.h"
#include "core/library/IndexingControllers.h"
#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/IFilter.h"
#include "core/search/RowDelegate.h"
#include "core/settings/SubjectSettings.h"
#include "core/text/SqlTextFunctions.h"
#include "search/lucene/Factory.h"
#include "search/lucene/IndexModel.h"
#include "search/lucene/SearchProxyModel.h"
#include "tests/support/TestSupport.h"
#include "tools/subjectbuilder/SubjectBuilder.h"
#include "Vesk/UI/Core/AutoCompleter/AutoCompleter.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Subject/Search/Factory.h"
#include "Vesk/UI/Subject/Search/IndexModel.h"
#include "Vesk/UI/Subject/Search/SearchProxyModel.h"
#include "Vesk/UI/Subject/SubjectSearchSettings/SubjectSearchSettings.h"

#include <QCompleter>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

using namespace Vesk;
using namespace Vesk::UI::Subject;
using SDoc = Vesk::Search::Document;
using Vesk::Search::HighlightedDocument;
using Vesk::Document::StringListDocument::StringDocument;
using Vesk::Tools::SubjectData;
namespace Subj = Vesk::UI::Subject::Search;

namespace {

// Three subjects: two tags sharing a keyword, none, and a tag without
// keywords in volume 0.
SubjectData smallData()
{
    SubjectData data;
    data.keywords = {{QStringLiteral("k1"), QStringLiteral("main")},
                     {QStringLiteral("k2"), QString()},
                     {QStringLiteral("ورق"), QString()}};
    // The last tag has the same text as the first keyword and is on no subject. It is there for
    // keywordCompletion(), where "k1" must then be offered twice.
    data.tags = {{QStringLiteral("t1"), {QStringLiteral("k1"), QStringLiteral("k2")}},
                 {QStringLiteral("t2"), {QStringLiteral("k2")}},
                 {QStringLiteral("t3"), {}},
                 {QStringLiteral("k1"), {}}};
    // The numbers from volume to length are all different, 2 to 6, so a mix-up of two fields shows
    // in the link that rowTemplates() expects.
    SubjectData::Subject first;
    first.subject = QStringLiteral("first subject");
    first.bookId = QStringLiteral("00007");
    first.volume = 2;
    first.section = 3;
    first.page = 4;
    first.offset = 5;
    first.length = 6;
    first.text = QStringLiteral("alpha text");
    first.tags = QStringList({QStringLiteral("t1"), QStringLiteral("t2")});
    // The other two subjects start as copies, so whatever is not set again, such as the book or
    // the section, equals the first subject's.
    SubjectData::Subject second = first;
    second.subject = QStringLiteral("second subject");
    second.text = QString();
    second.tags.clear();
    SubjectData::Subject third = first;
    third.subject = QStringLiteral("third subject");
    third.volume = 0;
    third.page = 9;
    third.text = QStringLiteral("gamma");
    third.tags = QStringList({QStringLiteral("t3")});
    data.subjects = {first, second, third};
    return data;
}

// Gives a null pointer when the model has no document for the row, as a QVariant without the asked
// type yields an empty value. Tests use this to check that a row is absent.
std::shared_ptr<SDoc> documentOf(const QAbstractItemModel& model, int row)
{
    return model.data(model.index(row, 0), DocumentRole).value<std::shared_ptr<SDoc>>();
}

// Returns the number of hits and the end code: (2, 0) is two hits and a normal end, (-1, -2) a
// failed statement. (-100, -100) comes from this function itself, when the search did not start,
// did not end within ten seconds or ended without reporting a number. Both spies are set up before
// the search starts, so an early signal is still caught.
QPair<int, int> runSearch(Vesk::Search::ISearchProxyModel& model, const QString& text,
                          Vesk::Search::SearchSettings settings = {})
{
    QSignalSpy found(&model, &Vesk::Search::ISearchProxyModel::searchFinished);
    QSignalSpy rows(&model, &Vesk::Search::ISearchProxyModel::searchResultsFinished);
    // settings is a copy, so putting other highlight settings in it leaves the caller's untouched.
    // The short marks make the expected texts easy to write.
    settings.highlightSettings =
        std::make_shared<Vesk::Search::HighlightSettings>(QStringLiteral("<m>"), QStringLiteral("</m>"));
    settings.highlightSettings->highlightFields =
        QStringList({QStringLiteral("Keyword"), QStringLiteral("Tag")});
    // The search may end before the wait begins, which waits for a next signal.
    if (!model.search(text, settings) || (rows.isEmpty() && !rows.wait(10000)) || found.isEmpty())
        return {-100, -100};
    // The end signal alone is not enough: wait() and then processEvents() let what is still under
    // way reach the model before the caller reads its rows. The cast throws std::bad_cast for a
    // model of another kind.
    dynamic_cast<Vesk::Search::SuperSearchProxyModel&>(model).wait();
    QCoreApplication::processEvents();
    return {found.first().first().toInt(), rows.first().first().toInt()};
}

// A full-text model that takes `failAt` documents and then fails.
class FailingIndex : public Vesk::Search::LucenePlusPlus::IndexModel
{
public:
    explicit FailingIndex(int failAt) : m_failAt(failAt) {}
    int addDocument(const SDoc& document, const Vesk::Search::Analyzer* analyzer) override
    {
        // Counts from 0 and compares before adding, so failAt 1 takes one document and throws at
        // the second.
        if (m_added++ == m_failAt)
            throw std::runtime_error("disk full");
        return Vesk::Search::LucenePlusPlus::IndexModel::addDocument(document, analyzer);
    }

private:
    int m_failAt;
    int m_added = 0;
};

} // namespace

class TestSubjectSearch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    // 1 on the GUI thread, 0 on another, -1 not yet.
    std::atomic_int m_sampleCommitOnGuiThread{-1};

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("subjects.db"));
        QString error;
        QVERIFY2(Tools::writeSubjectDatabase(m_path, smallData(), false, &error), qPrintable(error));
        // Search models, index models and settings made from here on rely on this factory, so it
        // is set before any of them.
        Vesk::Search::IAbstractFactory::setInstance(Vesk::Search::LucenePlusPlus::Factory::instance());
        // Given before the process's subject model is made (see
        // sampleDatabaseEndToEnd).
        SubjectSearchSettings::setBookTitles([](const QString& id) { return QStringLiteral("book ") + id; });
        // Where the installation's subjects are committed, which rebuilds
        // their full-text index.
        Vesk::Search::IIndexModel::setCommitCallback(
            [this, sample = SubjectSettings::getSubjectIndicesDB()](Vesk::Search::IIndexModel* model) {
                // The callback is called for index models of other kinds too; for those the cast
                // gives null. Comparing the path then leaves out the test's own databases, so that
                // just a commit of the sample database is noted.
                auto* subjects = qobject_cast<Subj::IndexModel*>(model);
                if (subjects && subjects->databasePath() == sample)
                    m_sampleCommitOnGuiThread = QThread::currentThread() == qApp->thread();
                return true;
            });
    }

    // The callback holds this object's address, so it is taken back before the object goes.
    void cleanupTestCase() { Vesk::Search::IIndexModel::setCommitCallback({}); }

    void documentsOfRows()
    {
        Subj::IndexModel model(m_path, nullptr, nullptr);
        QVERIFY(model.isOpen());
        QCOMPARE(model.rowCount(), 3);

        const auto first = documentOf(model, 0);
        QVERIFY(first);
        // No function for titles is given yet, so the address starts with its comma and no book
        // name.
        QCOMPARE(first->getFieldValue(QStringLiteral("Address")), QStringLiteral(", Volume: 2, Page: 4"));
        QCOMPARE(first->getFieldValue(QStringLiteral("Text")), QStringLiteral("alpha text..."));
        QCOMPARE(first->getFieldValues(QStringLiteral("Tag")), QStringList({"t1", "t2"}));
        // Two tags share k2: it comes once.
        QStringList keywords = first->getFieldValues(QStringLiteral("Keyword"));
        // The order of the keywords is not part of the contract, hence the sort; the tags above
        // are compared in the order they were given.
        keywords.sort();
        QCOMPARE(keywords, QStringList({"k1", "k2"}));
        QCOMPARE(first->getFieldValue(QStringLiteral("BookID")), QStringLiteral("00007"));
        for (const char* field : {"Volume", "Section", "PageNumber", "StartOffset", "TextLength"})
            QVERIFY(!first->getFieldValue(QString::fromLatin1(field)).isEmpty());

        const auto second = documentOf(model, 1);
        // The dots are added to the text whatever it holds, so a subject without text shows the
        // dots alone.
        QCOMPARE(second->getFieldValue(QStringLiteral("Text")), QStringLiteral("..."));
        QVERIFY(second->getFieldValues(QStringLiteral("Tag")).isEmpty());
        QVERIFY(second->getFieldValues(QStringLiteral("Keyword")).isEmpty());

        // A tag without keywords gives one empty keyword; volume 0 no volume.
        const auto third = documentOf(model, 2);
        // This differs from the second subject: without a tag the keyword list is empty, with a
        // keywordless tag it holds one empty string.
        QCOMPARE(third->getFieldValues(QStringLiteral("Keyword")), QStringList({QString()}));
        QCOMPARE(third->getFieldValue(QStringLiteral("Address")), QStringLiteral(", Page: 9"));

        model.setFuncBookIdToTitle([](QString id) { return QStringLiteral("Book ") + id; });
        // The document is built afresh for this call, so a title function set on an open model
        // takes effect at once.
        QCOMPARE(documentOf(model, 2)->getFieldValue(QStringLiteral("Address")),
                 QStringLiteral("Book 00007, Page: 9"));

        // Row 3 is one past the end and gives no document. For the id, an invalid index gives -1,
        // while row 2 gives the subject's own id, 2.
        QVERIFY(!documentOf(model, 3));
        QCOMPARE(model.data(QModelIndex(), IdRole).toInt(), -1);
        QCOMPARE(model.data(model.index(2, 0), IdRole).toInt(), 2);
        // With no full-text index attached, both calls must throw and not pass unnoticed.
        QVERIFY_EXCEPTION_THROWN(model.addDocument(SDoc(), nullptr), std::runtime_error);
        QVERIFY_EXCEPTION_THROWN(model.deleteAll(), std::runtime_error);
    }

    void newDamagedAndForeignFiles()
    {
        // A new file gets the tables and no rows.
        const QString fresh = m_dir.filePath(QStringLiteral("new/subjects.db"));
        {
            // Nothing has made the folder "new" before, so opening the model must create the
            // folder as well as the file.
            Subj::IndexModel model(fresh, nullptr, nullptr);
            QVERIFY(model.isOpen());
            QCOMPARE(model.rowCount(), 0);
        }
        // A file that has the tables is never emptied.
        {
            Subj::IndexModel model(m_path, nullptr, nullptr);
            QCOMPARE(model.rowCount(), 3);
        }
        // Bytes that are no database: a clear message, nothing thrown,
        // nothing written.
        const QString damaged = m_dir.filePath(QStringLiteral("damaged.db"));
        const QByteArray garbage(4096, 'x');
        QVERIFY(Testing::writeTestFile(damaged, garbage));
        // The constructor must not throw here. The failure is kept in the model: isOpen() is
        // false, the message names the damage, and rows, documents and transactions are simply not
        // to be had.
        Subj::IndexModel model(damaged, nullptr, nullptr);
        QVERIFY(!model.isOpen());
        QVERIFY(model.errorMessage().contains(QStringLiteral("damaged")));
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!documentOf(model, 0));
        QVERIFY(!model.startTransaction());
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read back after all the calls above, to prove that not one of them changed a byte.
        QCOMPARE(file.readAll(), garbage);

        auto search = Subj::Factory::instance()->createSearchModel(&model);
        QVERIFY(search);
        // A search over a model that did not open must still end, with the failure codes, or its
        // caller would wait for good. The source's message has to reach the search model too.
        QCOMPARE(runSearch(*search, QStringLiteral("SELECT 1")), qMakePair(-1, -2));
        QVERIFY(search->errorMessage().contains(QStringLiteral("damaged")));

        // Without a key the same file may only be locked: the message says so.
        const QByteArray keyFile = qgetenv("VESK_DB_KEY_FILE");
        qputenv("VESK_DB_KEY_FILE", QByteArray("")); // names no key
        {
            Subj::IndexModel locked(damaged, nullptr, nullptr);
            QVERIFY(!locked.isOpen());
            QVERIFY2(locked.errorMessage().contains(QStringLiteral("no database key")),
                     qPrintable(locked.errorMessage()));
        }
        // The variable belongs to the whole process, and later tests open databases with it.
        qputenv("VESK_DB_KEY_FILE", keyFile);
    }

    void factoryMakesSubjectModelsOnly()
    {
        const auto factory = Subj::Factory::instance();
        // The factory is one shared object, but each createIndexModel() call gives a model of its
        // own, which starts out without rows here.
        QCOMPARE(Subj::Factory::instance().get(), factory.get());
        auto a = factory->createIndexModel();
        auto b = factory->createIndexModel();
        QVERIFY(a && b && a.get() != b.get());
        QCOMPARE(a->rowCount(), 0);
        QVERIFY(factory->createSearchModel(a.get()));
        // A full-text model is an index model too, but not one this factory can search. It answers
        // with null, as it does for a null source and for the filters it does not make.
        Vesk::Search::LucenePlusPlus::IndexModel other;
        QVERIFY(!factory->createSearchModel(&other));
        QVERIFY(!factory->createSearchModel(nullptr));
        QVERIFY(!factory->createFilter(Vesk::Search::Query()));
        QVERIFY(!factory->tokenFilterFunctionInstance(Vesk::Search::TokenFilterFunctionType::Default));
    }

    void statementSearch_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("finished");
        QTest::addColumn<QList<int>>("rows");
        // The table gives subject 0 twice, for t1 and t2, and subject 2 once; the added parts give
        // 2 and 0 again. Keeping first places leaves 0, 2, which is two hits.
        QTest::newRow("repeats keep the first place")
            << "SELECT subject_id FROM tag_subject UNION ALL SELECT 2 UNION ALL SELECT 0" << 2 << 0
            << QList<int>{0, 2};
        // Descending by title the order is third, second, first, so the hits must keep the
        // statement's order and not that of the ids.
        QTest::newRow("ordered") << "SELECT id FROM Subject ORDER BY subject DESC" << 3 << 0
                                 << QList<int>{2, 1, 0};
        // Finding nothing is a normal end, 0 and 0; the failures below give -1 and -2.
        QTest::newRow("no rows") << "SELECT id FROM Subject WHERE 0" << 0 << 0 << QList<int>{};
        QTest::newRow("syntax error") << "SELEKT id" << -1 << -2 << QList<int>{};
        QTest::newRow("a write is refused") << "DELETE FROM Subject" << -1 << -2 << QList<int>{};
        QTest::newRow("a second statement is refused")
            << "SELECT id FROM Subject; DELETE FROM Subject" << -1 << -2 << QList<int>{};
    }

    void statementSearch()
    {
        QFETCH(QString, statement);
        QFETCH(int, found);
        QFETCH(int, finished);
        QFETCH(QList<int>, rows);
        Subj::IndexModel source(m_path, nullptr, nullptr);
        Subj::SearchProxyModel model(&source);
        QCOMPARE(runSearch(model, statement), qMakePair(found, finished));
        QCOMPARE(model.rowCount(), rows.size());
        for (int row = 0; row < rows.size(); ++row) {
            // Maps both ways: in the "ordered" case row 0 of the search is row 2 of the source,
            // and source row 2 must lead back to 0. A statement ranks nothing, so the score is 1
            // for each hit.
            QCOMPARE(model.mapToSource(model.index(row, 0)).row(), rows.at(row));
            QCOMPARE(model.mapFromSource(source.index(rows.at(row), 0)).row(), row);
            QCOMPARE(model.data(model.index(row, 0), Vesk::Search::ISearchProxyModel::SearchResultScoreRole)
                         .toInt(),
                     1);
        }
        QCOMPARE(source.rowCount(), 3);
        // A second model counts the file again, so a delete that did get through would show even
        // if the first model still held its old count.
        Subj::IndexModel reopened(m_path, nullptr, nullptr);
        QCOMPARE(reopened.rowCount(), 3);
    }

    void hitsMarkWhatTheStatementNames()
    {
        Subj::IndexModel source(m_path, nullptr, nullptr);
        Subj::SearchProxyModel model(&source);
        const QString statement = QStringLiteral(
            "SELECT tag_subject.subject_id FROM tag_subject JOIN keyword_tag ON keyword_tag.tag_id = "
            "tag_subject.tag_id "
            "JOIN Keyword ON Keyword.id = keyword_tag.keyword_id WHERE Keyword.keyword IN ('k1', 'T2')");
        // Through k1 the statement reaches t1 and so the first subject. 'T2' is no keyword and
        // finds nothing; it is named so that the check on tags below has a text that differs from
        // t2 in case alone.
        QCOMPARE(runSearch(model, statement), qMakePair(1, 0));
        const auto hit = std::dynamic_pointer_cast<HighlightedDocument>(documentOf(model, 0));
        QVERIFY(hit);
        QStringList keywords = hit->getFieldValues(QStringLiteral("Keyword"));
        keywords.sort();
        QCOMPARE(keywords, QStringList({"<m>k1</m>", "k2"}));
        // Another letter case is no match.
        QCOMPARE(hit->getFieldValues(QStringLiteral("Tag")), QStringList({"t1", "t2"}));
        // The second subject is no hit, so it has no place in the search model and maps to an
        // invalid index.
        QCOMPARE(model.mapFromSource(source.index(1, 0)), QModelIndex());
        auto clone = model.clone(nullptr);
        // A clone is ready for a search of its own and does not take over the hits.
        QCOMPARE(clone->rowCount(), 0);
    }

    // A request rebuilds the full-text index on a thread of its own: one
    // document per subject, whose hits come back with every field of the
    // subject. A request while one runs is dropped.
    void requestRebuildsTheFullTextIndex()
    {
        const QString folder = m_dir.filePath(QStringLiteral("fts"));
        const QString marker = m_dir.filePath(QStringLiteral("fts-rebuild"));
        // Captured by reference below, so the one factory method first builds a good index (-1)
        // and later a failing one.
        int failAt = -1;
        std::atomic<QThread*> builtOn{nullptr};
        auto* controller = Import::DedazedIndexingController::instance();
        controller->setSearchIndexerFactoryMethod([&](const Vesk::Search::Analyzer&) {
            // Notes the thread that builds the models, for the comparison with the test's thread
            // further down.
            builtOn = QThread::currentThread();
            auto subjects = std::make_unique<Subj::IndexModel>(m_path, nullptr, nullptr);
            Vesk::Search::IIndexModel* fullText = failAt < 0
                                                      ? new Vesk::Search::LucenePlusPlus::IndexModel(folder)
                                                      : new FailingIndex(failAt);
            // As the child of subjects the full-text model is deleted with it, so the one returned
            // pointer owns both. Both are also made on the same thread, which Qt requires of
            // parent and child.
            fullText->setParent(subjects.get());
            SubjectSearchSettings::initIndexModel(fullText);
            subjects->setFullTextIndexModel(fullText);
            // The marker is a file that exists while a rebuild is unfinished. It must be gone
            // after a success and still be there after a failure.
            subjects->setRebuildMarker(marker);
            return std::unique_ptr<Vesk::Search::IIndexModel>(std::move(subjects));
        });
        QSignalSpy finished(controller, &Import::DedazedIndexingController::indexingFinished);
        controller->startIndexing();
        QVERIFY(controller->isIndexing());
        // This second request comes while the first is running, so one end signal is expected, not
        // two.
        controller->startIndexing();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(!controller->isIndexing());
        QVERIFY(builtOn.load() && builtOn.load() != QThread::currentThread());
        QVERIFY(!QFileInfo::exists(marker));

        // Read as the program does, the subject model filling in the hits.
        Vesk::Search::LucenePlusPlus::IndexModel fullText(folder);
        // The reading side needs the same set-up as the writing side, hence the same call on both.
        SubjectSearchSettings::initIndexModel(&fullText);
        Subj::IndexModel subjects(m_path, nullptr, nullptr);
        subjects.setFullTextIndexModel(&fullText);
        QCOMPARE(fullText.rowCount(), 3);
        Vesk::Search::LucenePlusPlus::SearchProxyModel search(&fullText);
        // The rewrite turns /k1/ into a query on the Keyword field. Of the three subjects the
        // first alone has that keyword, so there is one hit.
        QCOMPARE(runSearch(search, SubjectSearchSettings::rewriteSubjectQuery(QStringLiteral("/k1/"))),
                 qMakePair(1, 0));
        const auto hit = documentOf(search, 0);
        QVERIFY(hit);
        QCOMPARE(hit->getFieldValue(QStringLiteral("Subject")), QStringLiteral("first subject"));
        QCOMPARE(hit->getFieldValue(QStringLiteral("Address")), QStringLiteral(", Volume: 2, Page: 4"));

        // A rebuild that fails half way leaves the marker, so the next start
        // builds again, and reports the failure.
        failAt = 1;
        controller->startIndexing();
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(finished.last().first().toBool(), false);
        QVERIFY(QFileInfo::exists(marker));
        // Both models are locals of this test; the link between them is cut before either is
        // destroyed.
        subjects.setFullTextIndexModel(nullptr);
        // The factory method refers to locals by reference, so the controller, which outlives this
        // test, must not keep it.
        controller->setSearchIndexerFactoryMethod({});
    }

    // Completion lists keywords, then tags, from a table made once.
    void keywordCompletion()
    {
        const QString path = m_dir.filePath(QStringLiteral("completion.db"));
        SubjectData data = smallData();
        // 120 words are more than the 100 that a completion lists, so the limit shows. Numbers
        // padded to three digits make text order equal number order, and the last word listed is
        // many099.
        for (int i = 0; i < 120; ++i)
            data.keywords.append({QStringLiteral("many%1").arg(i, 3, 10, QLatin1Char('0')), QString()});
        QVERIFY(Tools::writeSubjectDatabase(path, data, false));
        // Looks into the file's own list of tables over a separate connection, so it sees what was
        // really written.
        const auto hasTable = [&path] {
            QSqlDatabase db;
            openSqlCipherDatabase(db, QStringLiteral("table"), path, false);
            QSqlQuery table(db);
            return table.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'ftsKeyword'")) &&
                   table.next();
        };
        // Two rounds stand for two starts of the program on one file. In the first the table does
        // not exist before the completer is made; in the second it is still there from the first.
        for (int start = 0; start < 2; ++start) {
            Vesk::Search::LucenePlusPlus::IndexModel fullText;
            prepareSubjectAutoCompletion(&fullText, path);
            // Made with the first completer, not as the program starts.
            QCOMPARE(hasTable(), start > 0);
            QLineEdit line;
            std::unique_ptr<AutoCompleter> completer(fullText.autoCompleterFactory()(&line));
            QVERIFY(completer);
            auto* words = completer->completer()->model();
            // The completer works on the full-text model's word list, so filling one fills the
            // other.
            QCOMPARE(words, fullText.wordListModel());

            QVERIFY(completer->setCompletionPrefix(QStringLiteral("k1")));
            // Once as a keyword and once as a tag.
            QCOMPARE(words->rowCount(), 2);
            QCOMPARE(words->index(0, 0).data().toString(), QStringLiteral("k1"));
            QVERIFY(completer->setCompletionPrefix(QStringLiteral("many")));
            QCOMPARE(words->rowCount(), 100);
            QCOMPARE(words->index(99, 0).data().toString(), QStringLiteral("many099"));
            // Query signs are no syntax here.
            QVERIFY(completer->setCompletionPrefix(QStringLiteral("\"k1")));
            QCOMPARE(words->rowCount(), 2);
            // Without the quote nothing is left to look for, and false says so.
            QVERIFY(!completer->setCompletionPrefix(QStringLiteral("\"")));
        }
        QSqlDatabase db;
        openSqlCipherDatabase(db, QStringLiteral("check"), path, false);
        QSqlQuery count(db);
        QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM ftsKeyword")) && count.next());
        // 123 keywords and 4 tags make 127 words. After two rounds a table filled again would hold
        // twice as many.
        QCOMPARE(count.value(0).toInt(), data.keywords.size() + data.tags.size());
    }

    // The first use of the process's subject index model.
    void settingsRecord()
    {
        SubjectSearchSettings settings(nullptr, Subj::Factory::instance());
        const auto& items = settings.query.queryField.items;
        QCOMPARE(items.size(), 5);
        QCOMPARE(items.first().name, QStringLiteral("All Context"));
        QVERIFY(items.first().selected);
        QStringList allFields;
        for (const auto& field : items.first().fields)
            allFields.append(field.name);
        // The default entry searches four fields at once; the loop after it checks that no other
        // entry is selected beside it.
        QCOMPARE(allFields, QStringList({"Text", "Keyword", "Subject", "Tag"}));
        for (int i = 1; i < items.size(); ++i)
            QVERIFY(!items.at(i).selected);
        QCOMPARE(settings.query.sort.index, 0);
        QCOMPARE(settings.query.sort.items.first().name, QStringLiteral("Rank"));
        QVERIFY(settings.query.sort.items.first().sorts.isEmpty());
        QCOMPARE(settings.query.sort.items.at(1).sorts.size(), 6);
        QCOMPARE(settings.ui.operators.size(), 8);
        QVERIFY(settings.ui.emptySearchAllowed);
        QCOMPARE(settings.engine.facets, QStringList({"Keyword", "Tag"}));
        QCOMPARE(settings.engine.highlightSettings->preTag,
                 QStringLiteral("<span class='vesk-searchresult'>"));
    }

    // The preview shows the current hit's book; with no hit current it
    // shows nothing, not the book of the last one. A hidden preview is left.
    void previewWithoutHitIsEmpty()
    {
        // Made without a parent, so the test owns the widget and deletes it.
        std::unique_ptr<QWidget> preview(SubjectSearchSettings::createPreviewWidget(nullptr));
        auto* page = qobject_cast<Vesk::UI::Document::DocumentWidget*>(preview.get());
        QVERIFY(page);
        const std::shared_ptr<const Vesk::Document::IDocument> last =
            std::make_shared<StringDocument>(QStringList{QStringLiteral("the last hit's book")});
        page->setDocument(last, nullptr, nullptr, {});
        // The page has not been shown yet, so this call must leave its document alone. The same
        // call after show() must replace it.
        SubjectSearchSettings::showHitInPreview({}, page, false, nullptr);
        QCOMPARE(page->getDocument(), last);
        page->show();
        SubjectSearchSettings::showHitInPreview({}, page, false, nullptr);
        const auto empty = std::dynamic_pointer_cast<const StringDocument>(page->getDocument());
        // A null result would mean a document of another type or none; what is asked for is a
        // different StringDocument without items.
        QVERIFY(empty && empty != last);
        QCOMPARE(empty->itemCount(), 0);
    }

    void queryAndLinkRewrites_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("event");
        // Double slashes mark a tag and single ones a keyword. Each replacement brings a blank on
        // both sides, and with the one already there that makes three between the two parts.
        QTest::newRow("tag and keyword") << "//a b// /c/"
                                         << " Tag:\"a b\"   Keyword:\"c\" "
                                         << "//a b// /c/";
        QTest::newRow("no slashes") << "plain words"
                                    << "plain words"
                                    << "plain words";
        QTest::newRow("keyword link") << "subject,Keyword,x"
                                      << "subject,Keyword,x"
                                      << "search,/x/";
        // The field's name is matched in any letter case, and a tag gets double slashes where a
        // keyword gets single ones.
        QTest::newRow("tag link in capitals") << "subject,TAG,x"
                                              << "subject,TAG,x"
                                              << "search,//x//";
        // A link is rewritten when it has exactly three parts; this one has two, and the text with
        // a comma below has four.
        QTest::newRow("two parts") << "subject,keyword"
                                   << "subject,keyword"
                                   << "subject,keyword";
        // Unlike the field's name, the action in front must be in small letters.
        QTest::newRow("capital action") << "Subject,Keyword,x"
                                        << "Subject,Keyword,x"
                                        << "Subject,Keyword,x";
        QTest::newRow("comma in the text") << "subject,Tag,a,b"
                                           << "subject,Tag,a,b"
                                           << "subject,Tag,a,b";
    }

    void queryAndLinkRewrites()
    {
        QFETCH(QString, input);
        QFETCH(QString, query);
        QFETCH(QString, event);
        // For links the query column just repeats the input and is not checked.
        if (!input.startsWith(QLatin1String("subject")) && !input.startsWith(QLatin1String("Subject")))
            QCOMPARE(SubjectSearchSettings::rewriteSubjectQuery(input), query);
        QVariant data(input);
        // The answer is false whether or not the link was changed. The rewrite is done in place,
        // so data is what has to be looked at.
        QVERIFY(!SubjectSearchSettings::rewriteSubjectLink(data));
        QCOMPARE(data.toString(), event);
    }

    void rowTemplates()
    {
        QFile body(QStringLiteral(":/Resources/subjectResultBody1.htm"));
        QVERIFY(body.open(QIODevice::ReadOnly));
        const QByteArray bytes = body.readAll();
        QVERIFY(bytes.startsWith("<div class=\"subject-container\">\r\n"));
        QVERIFY(bytes.endsWith("</div>\r\n"));
        // Counts the line ends as bytes, so a template saved with bare line feeds is caught.
        QCOMPARE(bytes.count("\r\n"), 6);

        const auto delegate = SubjectSearchSettings::createRowDelegate();
        QCOMPARE(delegate->templates().keys(), QList<int>({0, 1, 2, 3, 4}));
        // Templates 1 and 3 share one text, so a change to one of them alone fails here.
        QCOMPARE(delegate->getTemplate(1), delegate->getTemplate(3));
        QVERIFY(!delegate->getTemplate(0).contains(QStringLiteral("%&")));
        QVERIFY(delegate->getTemplate(2).contains(QStringLiteral("Subject-Text")));
        QVERIFY(!delegate->getTemplate(2).contains(QStringLiteral("Subject-Title")));

        Subj::IndexModel source(m_path, nullptr, nullptr);
        const QString html = delegate->render(&source, 0, 0);
        // The link lists book, volume 2, section 3, page 4, offset 5 and length 6, in this order.
        QVERIFY2(html.contains(QStringLiteral("openBook,00007,2,3,4,5,6")), qPrintable(html));
        QVERIFY(html.contains(QStringLiteral("subject,Tag,t1")));
        QVERIFY(html.contains(QStringLiteral("first subject")));
    }

    void persianOrder()
    {
        // Plain code point order would get several of these wrong: پ (U+067E) would come after ت
        // (U+062A), گ (U+06AF) after ل (U+0644), and ی after the Latin a. The shorter of two words
        // that begin alike comes first.
        QVERIFY(Utility::persianCompare(QStringLiteral("ب"), QStringLiteral("پ")) < 0);
        QVERIFY(Utility::persianCompare(QStringLiteral("پ"), QStringLiteral("ت")) < 0);
        QVERIFY(Utility::persianCompare(QStringLiteral("گ"), QStringLiteral("ل")) < 0);
        QVERIFY(Utility::persianCompare(QStringLiteral("ی"), QStringLiteral("a")) < 0);
        QVERIFY(Utility::persianCompare(QStringLiteral("کتاب"), QStringLiteral("کتابخانه")) < 0);
        QCOMPARE(Utility::persianCompare(QStringLiteral("کتاب"), QStringLiteral("کتاب")), 0);
    }

    // The installation's sample database: the settings' index model opens
    // it, builds its full-text index at the first chance, off the GUI
    // thread, and finds a keyword's subjects.
    void sampleDatabaseEndToEnd()
    {
        // This is the model the whole process shares, not one made by the test, so its state
        // carries over from the tests before.
        auto* model = qobject_cast<Subj::IndexModel*>(SubjectSearchSettings::indexModel());
        QVERIFY(model);
        QVERIFY2(model->isOpen(), qPrintable(model->errorMessage()));
        // Books are named as the program said before the model was made,
        // and as it says once it is.
        QCOMPARE(model->bookTitle(QStringLiteral("00001")), QStringLiteral("book 00001"));
        SubjectSearchSettings::setBookTitles(
            [](const QString& id) { return QStringLiteral("volume ") + id; });
        QCOMPARE(model->bookTitle(QStringLiteral("00001")), QStringLiteral("volume 00001"));
        QCOMPARE(model->rowCount(), Tools::sampleSubjects().subjects.size());
        auto* fullText = model->fullTextIndexModel();
        QVERIFY(fullText);
        // The rebuild runs elsewhere, so the test keeps trying while events are handled; a plain
        // compare would come too early.
        QTRY_COMPARE(fullText->rowCount(), model->rowCount());
        // The rows can be read before the rebuild has ended: its vocabulary
        // is written after them, and its marker goes last.
        QTRY_VERIFY(!model->rebuildPending());
        // The value starts at -1, so this also fails when no commit of the sample database was
        // seen at all.
        QCOMPARE(m_sampleCommitOnGuiThread.load(), 0);

        SubjectSearchSettings settings;
        // The settings search the full-text index and not the subject model, which serves to fill
        // in the hits.
        QCOMPARE(static_cast<Vesk::UI::Search::SearchSettings&>(settings).indexModel, fullText);
        auto search = settings.query.searchFactory->createSearchModel(fullText);
        QVERIFY(search);
        QVERIFY(runSearch(*search, settings.query.searchTextTransform(QStringLiteral("/کتابخانه/")),
                          settings.engine)
                    .first >= 2);
        QCOMPARE(documentOf(*search, 0)->getFieldValue(QStringLiteral("BookID")), QStringLiteral("00001"));

        // The facets count each keyword and tag of the hits once per hit.
        QMap<QString, QMap<QString, int>> expected;
        // Counts by hand from the hits' original values; the marked ones would carry highlight
        // tags and count as different words.
        for (int row = 0; row < search->rowCount(); ++row) {
            const auto hit = std::dynamic_pointer_cast<HighlightedDocument>(documentOf(*search, row));
            QVERIFY(hit);
            for (const QString field : {"Keyword", "Tag"})
                for (const QString& value : hit->getOriginalFieldValues(field))
                    ++expected[field][value];
        }
        QVERIFY(expected.value("Keyword").value(QStringLiteral("کتابخانه")) >= 2);
        QMap<QString, QMap<QString, int>> counted;
        // A facet model names its field through an invalid index; its rows give the text as IdRole
        // and the number of hits as FacetCountRole.
        for (QAbstractItemModel* facet : search->facetResults())
            for (int row = 0; row < facet->rowCount(); ++row)
                counted[facet->data(QModelIndex()).toString()][facet->index(row, 0).data(IdRole).toString()] =
                    facet->index(row, 0).data(FacetCountRole).toInt();
        // Whole maps are compared, so a value missing from the facets, or one that no hit has,
        // fails as well as a wrong count.
        QCOMPARE(counted, expected);
    }
};

VESK_TEST_MAIN(TestSubjectSearch)
#include "tst_subjectsearch.moc"
