// The find engine: the word-and-position index and its stored form, the
// index over a list of paragraphs, the search runner over both, its
// highlighter and the factory.
#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/IFilter.h"
#include "core/search/SearchSettings.h"
#include "search/find/Factory.h"
#include "search/find/FindProxyModel.h"
#include "search/find/FindQuery.h"
#include "search/find/Highlighter.h"
#include "search/find/IndexModel.h"
#include "tests/support/TestSupport.h"

#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringListModel>
#include <QTemporaryDir>

using namespace Vesk::Search;
using Vesk::Search::Find::FindProxyModel;
using Vesk::Search::Find::FindQuery;
using Vesk::Search::Find::IndexModel;

namespace {

// Works on the index and on the search model alike, since both answer the document role. The
// pointer is null when the model has no document for that row.
std::shared_ptr<Document> documentAt(const QAbstractItemModel& model, int row)
{
    return model.data(model.index(row, 0), Vesk::DocumentRole).value<std::shared_ptr<Document>>();
}

// The text without the kasra it may carry.
QString TextNormal(QString text)
{
    return text.remove(QChar(0x0650));
}

Document textDocument(const QString& text)
{
    Document document;
    document.addFieldValue(QStringLiteral("text"), text);
    return document;
}

// Paragraphs with a page role, as the find panel's model names it; a gate,
// when set, holds the reader of one row so that a test can act meanwhile.
class Paragraphs : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;
    // Both semaphores must be set together: data() tests gate alone before it uses waiting. They
    // belong to the test and must outlive the search that reads this model.
    QSemaphore* gate = nullptr;
    QSemaphore* waiting = nullptr;
    int gatedRow = -1;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The role number means nothing by itself; roleNames ties it to the name PageNoRole. Rows
        // count from 0, so the second paragraph is on page p1.
        if (role == 1291)
            return QStringLiteral("p%1").arg(index.row());
        // The order matters: waiting is released first to tell the test that the reader has
        // reached the row, then the reader blocks until the test releases gate. The reader must be
        // on another thread than the test, or both would stand still.
        if (gate && role == Qt::DisplayRole && index.row() == gatedRow) {
            waiting->release();
            gate->acquire();
        }
        return QStringListModel::data(index, role);
    }
    QHash<int, QByteArray> roleNames() const override
    {
        // Adds to the base names instead of replacing them, so the usual roles keep theirs.
        auto names = QStringListModel::roleNames();
        names.insert(1291, "PageNoRole");
        return names;
    }
};

// Hears a search model's signals as the find panel does.
struct Run
{
    // Hit counts as reported, with -1 for a search that had no words or was interrupted.
    QList<int> finished;
    // End codes: the tests expect 0 for a search that ran through, -1 for a query without words
    // and -2 for an interrupted one.
    QList<int> resultsFinished;
    QList<QPair<int, int>> progress;

    // The model is the context object, so a signal sent from a worker thread is queued to the
    // model's thread. That is why tests call processEvents after wait() before they read the
    // lists. The lambdas hold this, so a Run must stay where it is while the model can still send.
    explicit Run(FindProxyModel& model)
    {
        QObject::connect(&model, &FindProxyModel::searchFinished, &model, [this](int n) { finished << n; });
        QObject::connect(&model, &FindProxyModel::searchResultsFinished, &model,
                         [this](int code) { resultsFinished << code; });
        QObject::connect(&model, &FindProxyModel::searchResultsProgress, &model,
                         [this](int a, int b) { progress << qMakePair(a, b); });
    }
};

// Marks matches with square brackets, which do not occur in the sample texts, so a test can look
// for [cat] and know that the highlighter put it there.
SearchSettings findSettings()
{
    SearchSettings settings;
    settings.highlightSettings =
        std::make_shared<HighlightSettings>(QStringLiteral("["), QStringLiteral("]"), 3);
    settings.highlightSettings->highlightFields << FindProxyModel::FIELD_TEXT;
    return settings;
}

// Runs a search to its end and returns the source row of every result.
QList<int> searchRows(FindProxyModel& model, const QString& text, bool wholeWords = false)
{
    // Ends and clears what an earlier search left, so one model can be searched several times in a
    // test without old rows among the new.
    model.quit();
    model.reset();
    // Set up before the search starts, so an end signal sent from within search() is recorded too.
    QSignalSpy done(&model, &FindProxyModel::searchResultsFinished);
    // The negative numbers cannot be rows. A failed comparison then shows where it stopped: -100
    // when the search did not start, -101 when no end came within ten seconds.
    if (!model.search(FindQuery(text, nullptr, wholeWords), findSettings()))
        return {-100};
    // The search may end before the wait begins, which waits for a next signal.
    if (done.isEmpty() && !done.wait(10000))
        return {-101};
    // The spy is content with the first end signal, while a search in a database sends two.
    // Waiting for the worker and then handling the queued events brings in the rest before the
    // rows are read.
    model.wait();
    QCoreApplication::processEvents();
    QList<int> rows;
    // Several hits in one paragraph are several result rows with the same source row, so a number
    // may repeat, as in 0, 0, 0, 2.
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.mapToSource(model.index(row, 0)).row();
    return rows;
}

} // namespace

class FindEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void storedForm()
    {
        QTemporaryDir dir;
        // The folder sub does not exist yet; the index has to create it along with the file.
        const QString path = dir.filePath(QStringLiteral("sub/find.db"));
        {
            // The index has a block of its own, so it is destroyed before the file is opened again
            // below through plain SQL.
            IndexModel index(path);
            QVERIFY(!index.isIndicesInRAM());
            QCOMPARE(index.IndicesPath(), path);
            QSignalSpy resets(&index, &QAbstractItemModel::modelReset);
            QVERIFY(index.startTransaction());
            // The 0 means success and is not the document's number: each of the four documents
            // added here returns it.
            QCOMPARE(index.addDocument(textDocument(QStringLiteral("one two one")), nullptr), 0);
            Document unindexed;
            unindexed.addFieldValue(QStringLiteral("note"), QStringLiteral("kept"));
            // The first number decides whether the value is kept, the second how it is indexed.
            // With 1, 0 the note can be read back but leaves no word in the Positions table.
            unindexed.setFieldConfig(QStringLiteral("note"), FieldConfigType{1, 0, 0});
            QCOMPARE(index.addDocument(unindexed, nullptr), 0);
            Document quoted;
            // Both kinds of quote, a backslash and a line break must survive being stored, and two
            // values of one field must come back as two, in order.
            quoted.addFieldValue(QStringLiteral("text"), QStringLiteral("it's \"three\"\\"));
            quoted.addFieldValue(QStringLiteral("text"), QStringLiteral("line\nbreak"));
            quoted.addFieldValue(QStringLiteral("id"), QStringLiteral("x-1"));
            // Kept, and indexed as a single word: x-1 is one entry at position 9, where ordinary
            // text would be split at the hyphen as it's is at its apostrophe.
            quoted.setFieldConfig(QStringLiteral("id"), FieldConfigType{1, 1, 0});
            Document hidden = textDocument(QStringLiteral("four"));
            // The reverse of the note: not kept, yet indexed. The word four stands at position 10,
            // while the document read back has no fields at all.
            hidden.setFieldConfig(QStringLiteral("text"), FieldConfigType{0, 2, 0});
            QCOMPARE(index.addDocument(quoted, nullptr), 0);
            QCOMPARE(index.addDocument(hidden, nullptr), 0);
            QVERIFY(index.commitTransaction());
            // Four documents in one transaction reset the model once, at the commit, and not once
            // per document.
            QCOMPARE(resets.count(), 1);
            QCOMPARE(index.rowCount(), 4);

            const auto first = documentAt(index, 0);
            QCOMPARE(first->getFieldValues(QStringLiteral("text")),
                     QStringList{QStringLiteral("one two one")});
            QCOMPARE(documentAt(index, 1)->getFieldValue(QStringLiteral("note")), QStringLiteral("kept"));
            const auto third = documentAt(index, 2);
            QCOMPARE(third->getFieldValues(QStringLiteral("text")),
                     (QStringList{QStringLiteral("it's \"three\"\\"), QStringLiteral("line\nbreak")}));
            QCOMPARE(third->getFieldValue(QStringLiteral("id")), QStringLiteral("x-1"));
            QVERIFY(documentAt(index, 3)->getFieldNames().isEmpty());
            // An invalid index answers the id role with -1, which no document has, since their
            // numbers start at 0.
            QCOMPARE(index.data(QModelIndex(), Vesk::IdRole).toInt(), -1);
            QVERIFY_EXCEPTION_THROWN(index.deleteAll(), std::runtime_error);
        }
        // The tables as they are kept: positions run on across documents
        // from 1, and a word is stored once.
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("select pos, word, documentId from Positions join Words on "
                                      "Words.id = wordId order by pos")));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toString())
                        .arg(q.value(2).toInt());
        // Document 0 takes positions 1 to 3, document 1 takes none, document 2 takes 4 to 9 across
        // both of its fields, and document 3 takes 10. The search for neighbouring words builds on
        // these unbroken numbers.
        QCOMPARE(rows, (QStringList{"1 one 0", "2 two 0", "3 one 0", "4 it 2", "5 s 2", "6 three 2",
                                    "7 line 2", "8 break 2", "9 x-1 2", "10 four 3"}));
        QVERIFY(q.exec(QStringLiteral("select count(*) from Documents")) && q.next());
        // The document without a single indexed word still has its row, so the row numbers of the
        // model and the document ids stay in step.
        QCOMPARE(q.value(0).toInt(), 4);
        q.finish();
        db.close();
        // Qt wants no QSqlDatabase object to refer to a connection that is being removed, so the
        // handle is replaced by an empty one first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }

    void inMemoryIndicesAreApart()
    {
        IndexModel a;
        IndexModel b;
        QVERIFY(a.isIndicesInRAM());
        // Each index in memory has a path of its own. With a shared one, the document added to a
        // would also turn up in b.
        QVERIFY(a.IndicesPath() != b.IndicesPath());
        QCOMPARE(a.addDocument(textDocument(QStringLiteral("alone")), nullptr), 0);
        QCOMPARE(a.rowCount(), 1);
        QCOMPARE(b.rowCount(), 0);
    }

    void listForm()
    {
        Paragraphs paragraphs({QStringLiteral("first"), QStringLiteral("second")});
        // In this form the index reads through to the list: rows, text and page come from the
        // source model, and it takes no documents of its own.
        IndexModel index(&paragraphs);
        QCOMPARE(index.sourceModel(), &paragraphs);
        QCOMPARE(index.rowCount(), 2);
        const auto second = documentAt(index, 1);
        QCOMPARE(second->getFieldValue(QStringLiteral("text")), QStringLiteral("second"));
        QCOMPARE(second->getFieldValue(QStringLiteral("page")), QStringLiteral("p1"));
        QCOMPARE(index.data(index.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("first"));
        try {
            index.addDocument(textDocument(QStringLiteral("x")), nullptr);
            // QFAIL records the failure and returns, so it is reached just when addDocument did
            // not throw.
            QFAIL("a list of paragraphs took a document");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Not supported!"));
        }
        QVERIFY_EXCEPTION_THROWN(index.startTransaction(), std::runtime_error);

        // This model names no PageNoRole, so its documents must lack the page field altogether,
        // not carry an empty one.
        QStringListModel plain({QStringLiteral("no pages")});
        IndexModel unpaged(&plain);
        QVERIFY(!documentAt(unpaged, 0)->hasFieldValue(QStringLiteral("page")));
    }

    // Every match of a paragraph is a row of its own, in text order; the
    // words are compared in their normal form.
    void listSearch()
    {
        // The first paragraph holds the word three times: with a kasra, plain, and as the start of
        // a longer word. The third has it with the Arabic kaf instead of the Persian one. That
        // makes the expected rows 0, 0, 0, 2.
        Paragraphs paragraphs({QString::fromUtf8("کتابِ نو و کتاب کهنه و کتابخانه"),
                               QStringLiteral("nothing here"), QString::fromUtf8("یک كتاب")});
        IndexModel index(&paragraphs);
        FindProxyModel model(&index);
        Run run(model);
        QCOMPARE(searchRows(model, QString::fromUtf8("کتاب")), (QList<int>{0, 0, 0, 2}));
        // A search in a list reports a count twice, 0 at first and the total of 4 at the end; a
        // search in a database, tested further down, reports it once.
        QCOMPARE(run.finished, (QList<int>{0, 4}));
        QCOMPARE(run.resultsFinished, QList<int>{0});

        const QString text = paragraphs.index(0).data().toString();
        for (int row = 0; row < 3; ++row) {
            const auto hit = documentAt(model, row);
            QCOMPARE(hit->getFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_INDEX), QString::number(row));
            // Offset and length refer to the paragraph as written, not to its normal form, so the
            // piece cut out may still hold a kasra, which TextNormal takes away for the
            // comparison.
            const int offset = hit->getFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_OFFSET).toInt();
            const int length = hit->getFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_LENGTH).toInt();
            QCOMPARE(TextNormal(text.mid(offset, length)), QString::fromUtf8("کتاب"));
            QCOMPARE(hit->getFieldValue(QStringLiteral("page")), QStringLiteral("p0"));
            QVERIFY(hit->getFieldValue(FindProxyModel::FIELD_TEXT).contains(QLatin1Char('[')));
            QCOMPARE(model.data(model.index(row, 0), FindProxyModel::SearchResultScoreRole).toInt(), 1);
        }
        // The diacritised word is found and kept as written, its mark with it.
        QCOMPARE(documentAt(model, 0)->getFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_LENGTH),
                 QStringLiteral("5"));
        // Four hits occupy rows 0 to 3, so row 4 is just past the end and must give no document.
        QVERIFY(!model.data(model.index(4, 0), Vesk::DocumentRole).isValid());
        // Source row 0 has three result rows here, and the model gives no result index for it.
        QVERIFY(!model.mapFromSource(index.index(0, 0)).isValid());

        // Punctuation alone leaves no words to look for. The search is still accepted and ends
        // with an end signal, so a caller waiting for one is not left hanging; both codes are -1.
        QCOMPARE(searchRows(model, QStringLiteral(" !? ")), QList<int>{});
        QCOMPARE(run.finished.last(), -1);
        QCOMPARE(run.resultsFinished.last(), -1);
    }

    // The words a reader expects find-in-book to find, as the full-text
    // search finds them: each hit as written in its paragraph, in order.
    void findsWhatAReaderExpects_data()
    {
        QTest::addColumn<QStringList>("paragraphs");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("hits");
        const QString zwnj(QChar(0x200C));
        const QStringList latin{"Unicode text", "UNICODE table", "unicode page"};
        QTest::newRow("Latin case") << latin << "unicode" << QStringList{"Unicode", "UNICODE", "unicode"};
        QTest::newRow("Latin case, capitals typed")
            << latin << "UNICODE" << QStringList{"Unicode", "UNICODE", "unicode"};
        // The same verb written with and without the zero-width non-joiner. Typed with it, the
        // query finds both, and each hit keeps its own spelling: four characters in the first,
        // five in the second.
        const QStringList going{"من میروم", "من می" + zwnj + "روم"};
        QTest::newRow("ZWNJ typed inside a word")
            << going << "می" + zwnj + "رو" << QStringList{"میرو", "می" + zwnj + "رو"};
        QTest::newRow("ZWNJ typed before a wildcard")
            << going << "می" + zwnj + "رو*" << QStringList{"میرو", "می" + zwnj + "رو"};
        // One year in European, Arabic-Indic and Persian digits; typed in one script it must be
        // found in all three.
        const QStringList years{"سال 1402", "سال ١٤٠٢", "سال ۱۴۰۲"};
        QTest::newRow("digits") << years << "۱۴۰۲" << QStringList{"1402", "١٤٠٢", "۱۴۰۲"};
        const QStringList verses{"رَبِّ ٱلۡعَٰلَمِينَ",  "ٱهۡدِنَا ٱلصِّرَٰطَ ٱلۡمُسۡتَقِيمَ", "خَلَقَ ٱلسَّمَٰوَٰتِ",
                                 "ٱللَّهِ ٱلرَّحۡمَٰنِ", "لَآ إِلَٰهَ إِلَّا هُوَ",        "عَلَىٰ هُدًى"};
        // The small alef above the line may be typed as a full alef or left out, so this query and
        // the next find the same word. The hit carries all of the verse's marks, far more
        // characters than were typed.
        QTest::newRow("dagger alef as alef") << verses << "العالمین" << QStringList{"ٱلۡعَٰلَمِينَ"};
        QTest::newRow("dagger alef left out") << verses << "العلمین" << QStringList{"ٱلۡعَٰلَمِينَ"};
        QTest::newRow("dagger alef, whole word inside") << verses << "الصراط" << QStringList{"ٱلصِّرَٰطَ"};
        QTest::newRow("two dagger alefs") << verses << "السماوات" << QStringList{"ٱلسَّمَٰوَٰتِ"};
        QTest::newRow("dagger alef, phrase") << verses << "رب العالمین" << QStringList{"رَبِّ ٱلۡعَٰلَمِينَ"};
        QTest::newRow("rahman") << verses << "الرحمن" << QStringList{"ٱلرَّحۡمَٰنِ"};
        QTest::newRow("ilah") << verses << "اله" << QStringList{"إِلَٰهَ"};
        // Above an alef maksura the small alef does not count as a further letter: a query with an
        // alef added at the end finds nothing, while the one without it finds the word, mark
        // included.
        QTest::newRow("over alef maksura, no alef") << verses << "علیا" << QStringList{};
        QTest::newRow("over alef maksura") << verses << "علی" << QStringList{"عَلَىٰ"};
    }

    void findsWhatAReaderExpects()
    {
        QFETCH(QStringList, paragraphs);
        QFETCH(QString, query);
        QFETCH(QStringList, hits);
        Paragraphs list(paragraphs);
        IndexModel index(&list);
        FindProxyModel model(&index);
        const QList<int> rows = searchRows(model, query);
        QStringList found;
        for (int row = 0; row < rows.size(); ++row) {
            const auto hit = documentAt(model, row);
            QVERIFY(hit);
            const int offset = hit->getFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_OFFSET).toInt();
            const int length = hit->getFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_LENGTH).toInt();
            // Each hit is cut from the original paragraph by its offset and length. This catches
            // an offset counted in the normal form, which has fewer characters than the marked
            // text.
            found << paragraphs.at(rows.at(row)).mid(offset, length);
        }
        QCOMPARE(found, hits);
    }

    // A word-and-position index in memory, searched on the worker.
    void databaseSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QList<int>>("rows");
        // Twice in the first document, then within bookshelf and within ebook: rows 0, 0, 1, 2. As
        // whole words the first two remain.
        QTest::newRow("part of words") << "book" << false << QList<int>{0, 0, 1, 2};
        QTest::newRow("whole words") << "book" << true << QList<int>{0, 0};
        QTest::newRow("no such word") << "pen" << false << QList<int>{};
        // Positions run on from one document to the next, so the end of bookshelf is followed by
        // the next document's first word. Such a hit belongs to the document where it begins, row
        // 1.
        QTest::newRow("two words across documents") << "shelf the" << false << QList<int>{1};
        // The first word may match the end of a word and the last one the start: ook o fits book
        // on. The second book is followed by a, so there is one hit.
        QTest::newRow("two words, word ends and starts") << "ook o" << false << QList<int>{0};
        QTest::newRow("three words") << "the red book" << false << QList<int>{0, 0};
        // A word in the middle of a phrase must match in full, even when parts of words are
        // allowed: re is not red.
        QTest::newRow("middle word exact") << "the re book" << false << QList<int>{};
        QTest::newRow("outer words partial") << "he red bo" << false << QList<int>{0, 0};
        QTest::newRow("outer words whole") << "he red bo" << true << QList<int>{};
        QTest::newRow("four words") << "book on the red" << false << QList<int>{0};
        // Six words are enough to take the path for longer phrases; the result must follow the
        // same rules as the short ones, with the outer words partial and the middle ones exact.
        QTest::newRow("six words, the chain kept as numbers")
            << "he red book on the re" << false << QList<int>{0};
        QTest::newRow("six words, a middle word differs") << "he red book in the re" << false << QList<int>{};
    }
    void databaseSearch()
    {
        QFETCH(QString, text);
        QFETCH(bool, wholeWords);
        QFETCH(QList<int>, rows);
        IndexModel index;
        // The loop variable hides the fetched query of the same name inside the loop; after it,
        // text is the query again. Added in this order, the documents become rows 0, 1 and 2.
        for (const char* text : {"the red book on the red book", "a bookshelf", "the ebook"})
            index.addDocument(textDocument(QString::fromUtf8(text)), nullptr);
        FindProxyModel model(&index);
        Run run(model);
        QCOMPARE(searchRows(model, text, wholeWords), rows);
        QCOMPARE(run.finished, QList<int>{int(rows.size())});
        // A search in a database sends its end signal twice, also when it finds nothing; no hits
        // is a success, not an error.
        QCOMPARE(run.resultsFinished, (QList<int>{0, 0}));
        // Hits in one document are ranked 0, 1, ...; the next document starts
        // again.
        int previous = -1;
        int rank = 0;
        for (int row = 0; row < rows.size(); ++row) {
            // For rows 0, 0, 1, 2 the expected ranks are 0, 1, 0, 0. Starting previous at -1,
            // which is no row, makes the first hit begin at 0.
            rank = rows.at(row) == previous ? rank + 1 : 0;
            previous = rows.at(row);
            QCOMPARE(documentAt(model, row)->getFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_INDEX),
                     QString::number(rank));
        }
    }

    void databaseSearchOfFileIndexAndEmptyQuery()
    {
        QTemporaryDir dir;
        IndexModel index(dir.filePath(QStringLiteral("f.db")));
        // Added without a transaction around it, and still found by the search.
        index.addDocument(textDocument(QStringLiteral("read the index")), nullptr);
        FindProxyModel model(&index);
        // With lazy loading off the row must show the same marked text as it does by default.
        model.setLazyLoadDocument(false);
        Run run(model);
        QCOMPARE(searchRows(model, QStringLiteral("index")), QList<int>{0});
        QCOMPARE(documentAt(model, 0)->getFieldValue(FindProxyModel::FIELD_TEXT),
                 QStringLiteral("read the [index]"));
        QCOMPARE(searchRows(model, QStringLiteral("...")), QList<int>{});
        QCOMPARE(run.finished.last(), -1);
        QCOMPARE(run.resultsFinished.last(), -1);
    }

    // A row is made ready once: the settings' hooks run, then the marks.
    void rowsArePreparedOnce()
    {
        QStringListModel paragraphs({QStringLiteral("a cat and a cat")});
        IndexModel index(&paragraphs);
        FindProxyModel model(&index);
        int before = 0;
        QStringList after;
        SearchSettings settings = findSettings();
        // Runs before the marks are set, which the check inside confirms: the document has no
        // highlighted value yet.
        settings.highlightSettings->documentReadFunction = [&](HighlightedDocument& document) {
            ++before;
            QVERIFY(!document.hasFieldHighlightedValue(FindProxyModel::FIELD_TEXT));
        };
        // Runs after the marks are set and is told which fields were marked; the text it reads
        // already holds the brackets.
        settings.highlightSettings->documentFunction = [&](HighlightedDocument& document,
                                                           const QStringList& fields) {
            after << document.getFieldValue(FindProxyModel::FIELD_TEXT) << fields;
            return true;
        };
        QSignalSpy done(&model, &FindProxyModel::searchResultsFinished);
        QVERIFY(model.search(FindQuery(QStringLiteral("cat"), nullptr, false), settings));
        QVERIFY(!done.isEmpty() || done.wait());
        // The end signal may come before the rows have arrived, so the count is waited for. One
        // paragraph with two matches gives two rows.
        QTRY_COMPARE(model.rowCount(), 2);
        // The second read must come from the prepared document: the hook counts 1, not 2.
        documentAt(model, 0);
        documentAt(model, 0);
        QCOMPARE(before, 1);
        // Row 0 stands for the first match, so its sample marks that one and cuts the text off,
        // with an ellipsis, before the second cat.
        QCOMPARE(after,
                 (QStringList{QStringLiteral("a [cat] and a ") + QChar(0x2026), FindProxyModel::FIELD_TEXT}));
        QVERIFY(model.highlighter());
        // The text is escaped for HTML but the marks around it are not, so marks can themselves be
        // HTML tags.
        QCOMPARE(model.highlighter()->highlight(QStringLiteral("cat<")), QStringLiteral("[cat]&lt;"));
    }

    // A long list shows its first hit at once, before the first hundredth
    // of the rows is read; each row's words are those around its own match.
    void firstHitAndSamples()
    {
        QStringList texts;
        for (int row = 0; row < 1000; ++row)
            texts << QStringLiteral("nothing");
        // Row 5 lies within the first ten of 1000 rows, the first hundredth. Its two matches stand
        // far enough apart that one sample cannot show both.
        texts[5] = QStringLiteral("cat one two three four five six seven eight cat");
        texts[900] = QStringLiteral("cat");
        Paragraphs paragraphs(texts);
        IndexModel index(&paragraphs);
        FindProxyModel model(&index);
        Run run(model);
        QCOMPARE(searchRows(model, QStringLiteral("cat")), (QList<int>{5, 5, 900}));
        // value(0) gives a pair of zeros when nothing was heard, so a missing signal fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(run.progress.value(0), qMakePair(1, -1));
        const auto first = documentAt(model, 0);
        const auto second = documentAt(model, 1);
        // The first hit's sample must stop short of eight, the second's must reach back to it:
        // each is cut around its own match and not around the paragraph's first.
        QVERIFY(!first->getFieldValue(FindProxyModel::FIELD_TEXT).contains(QStringLiteral("eight")));
        QVERIFY(second->getFieldValue(FindProxyModel::FIELD_TEXT).contains(QStringLiteral("eight [cat]")));
        QCOMPARE(second->getFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_INDEX), QStringLiteral("1"));
        QCOMPARE(second->getFieldValue(QStringLiteral("page")), QStringLiteral("p5"));
    }

    void cancelledSearch()
    {
        Paragraphs paragraphs({QStringLiteral("x one"), QStringLiteral("x two"), QStringLiteral("x three")});
        QSemaphore gate;
        QSemaphore waiting;
        paragraphs.gate = &gate;
        paragraphs.waiting = &waiting;
        // Each paragraph holds a match, so a search that was not stopped would report 3. Holding
        // the reader at the middle row makes sure that the request comes while there is still work
        // left.
        paragraphs.gatedRow = 1;
        IndexModel index(&paragraphs);
        FindProxyModel model(&index);
        Run run(model);
        QVERIFY(model.search(FindQuery(QStringLiteral("x"), nullptr, false), findSettings()));
        QVERIFY(waiting.tryAcquire(1, 10000));
        // Requested while the reader is held at the gate, and the gate opened afterwards. The
        // other way round, the search could finish before the request was made.
        model.requestInterruption();
        gate.release();
        QVERIFY(model.wait(10000));
        QCoreApplication::processEvents();
        // The count of 0 from the start of the search was already sent; the interruption then
        // follows it with -1 in place of a total.
        QCOMPARE(run.finished, (QList<int>{0, -1}));
        QCOMPARE(run.resultsFinished, QList<int>{-2});
        QCOMPARE(model.lastError(), int(Error));
    }

    void completionDoesNothing()
    {
        QStringListModel paragraphs({QStringLiteral("word")});
        IndexModel index(&paragraphs);
        FindProxyModel model(&index);
        Run run(model);
        // The call reports success and the worker comes to an end, yet no signals are sent and no
        // rows appear. A caller must not wait for an end signal here.
        QVERIFY(model.autoComplete(QStringLiteral("wo")));
        QVERIFY(model.wait(10000));
        QCoreApplication::processEvents();
        QVERIFY(run.finished.isEmpty() && run.resultsFinished.isEmpty());
        QCOMPARE(model.rowCount(), 0);
    }

    void highlighterFields()
    {
        SearchSettings settings;
        settings.fieldNames << QStringLiteral("a") << QStringLiteral("b");
        settings.highlightSettings =
            std::make_shared<HighlightSettings>(QStringLiteral("<"), QStringLiteral(">"), 0);
        // Field a is marked value by value and keeps its two values; b has its values joined into
        // one text before marking; c is not among the field names and gets no highlighted value.
        settings.highlightSettings->valueByValueFields << QStringLiteral("a");
        Find::Highlighter highlighter(QStringLiteral("x"), Analyzer(), &settings);
        HighlightedDocument document;
        for (const QString& field : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            document.addFieldValue(field, QStringLiteral("x y"));
            document.addFieldValue(field, QStringLiteral("z x"));
        }
        highlighter.highlightDocument(document);
        QCOMPARE(document.getFieldHighlightedValues(QStringLiteral("a")),
                 (QStringList{QStringLiteral("<x> y"), QStringLiteral("z <x>")}));
        QCOMPARE(document.getFieldHighlightedValues(QStringLiteral("b")),
                 QStringList{QStringLiteral("<x> y z <x>")});
        QVERIFY(!document.hasFieldHighlightedValue(QStringLiteral("c")));
        // Highlighting must leave the caller's settings as they were.
        QCOMPARE(settings.highlightSettings->fragmentCount, 0);

        // Without settings there are no marks to put around a match, but the text is still
        // escaped.
        Find::Highlighter bare(QStringLiteral("x"), Analyzer(), nullptr);
        QCOMPARE(bare.highlight(QStringLiteral("x&")), QStringLiteral("x&amp;"));
    }

    void factory()
    {
        const auto factory = Find::Factory::instance();
        // The factory is shared: two calls return the same object.
        QCOMPARE(factory, Find::Factory::instance());
        // This factory has no token filters, query filters or completion model. It returns null
        // for each, so callers must test for that.
        QVERIFY(!factory->tokenFilterFunctionInstance(TokenFilterFunctionType::General));
        QVERIFY(!factory->createFilter(Query(QStringLiteral("x"))));
        auto index = factory->createIndexModel();
        QVERIFY(qobject_cast<IndexModel*>(index.get())->isIndicesInRAM());
        QVERIFY(!factory->createAutoCompleteModel(index.get(), Query(QStringLiteral("x"))));
        QVERIFY(dynamic_cast<FindProxyModel*>(factory->createSearchModel(index.get()).get()));

        // An index of another kind, with the least code that satisfies the interface. The search
        // model needs an IndexModel, so the factory must look at the real type and return null for
        // this one.
        class OtherIndex : public IIndexModel
        {
        public:
            int addDocument(const Document&, const Analyzer*) override { return 0; }
            void deleteDocument(const Document&, const Analyzer*) override {}
            void deleteAll() override {}
            void optimize() override {}
            bool startTransaction() override { return true; }
            bool rollbackTransaction() override { return true; }
            bool commitTransaction() override { return true; }
            int rowCount(const QModelIndex& = QModelIndex()) const override { return 0; }
        } other;
        QVERIFY(!factory->createSearchModel(&other));
    }
};

VESK_TEST_MAIN(FindEngineTest)
#include "tst_findengine.moc"
