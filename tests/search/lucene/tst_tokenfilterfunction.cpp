/*
 * Checks the token filter functions that give Lucene analysis the roots and decorated forms of a
 * word. It first pins down which object the instance factory returns for a mode and type, then
 * queries the lexicon database, the highlighter and the Quran function directly. The grouping of
 * rows is tested apart, on a small in-memory database. The command-line arguments and the Quran
 * provider are process-wide, so the tests that set them clear them again at their end.
 */
#include "AnalysisHelpers.h"

#include "core/base/CommandLine.h"
#include "core/library/QuranContentProvider.h"
#include "search/lucene/TokenFilterFunction.h"
#include "tests/support/TestSupport.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <stdexcept>

using namespace Vesk::Search;
using namespace Vesk::Search::LucenePlusPlus;

namespace {

// The functions take wide strings. The temporary returned here lives until the end of the full
// expression, so its c_str() is valid for the call it is passed to, but must not be kept.
std::wstring w(const char* text)
{
    return QString::fromUtf8(text).toStdWString();
}

// Echoes the word behind a fixed prefix, so a result shows both that the provider was asked and
// with which word.
class FakeQuran : public Vesk::QuranContentProvider
{
public:
    QStringList getRootsOfWord(const QString& word) const override
    {
        return {QStringLiteral("root:") + word};
    }
};

} // namespace

class TestTokenFilterFunction : public QObject
{
    Q_OBJECT

private slots:
    void instances()
    {
        using M = TokenFilterFunctionMode;
        using T = TokenFilterFunctionType;
        // An unusable type gives a null pointer, not an exception, unlike the HIGHLIGHT mode
        // further down.
        QVERIFY(!TokenFilterFunction::instance(M::QUERY, T::None));
        QVERIFY(!TokenFilterFunction::instance(M::QUERY, T(4)));
        // Compares pointers: indexing and querying share one Quran object.
        QCOMPARE(TokenFilterFunction::instance(M::INDEX, T::Quran),
                 TokenFilterFunction::instance(M::QUERY, T::Quran));
        QVERIFY(std::dynamic_pointer_cast<HighlightTokenFilterFunction>(
            TokenFilterFunction::instance(M::QUERY_FOR_HIGHLIGHT, T::General)));
        QCOMPARE(TokenFilterFunction::instance(M::QUERY, T::Default)->mode(), M::QUERY);
        QVERIFY_EXCEPTION_THROWN(TokenFilterFunction::instance(M::HIGHLIGHT, T::General), std::runtime_error);
        // The same request is made before and after the argument is set, so the factory has to
        // consult the command line on each call and not settle on its first answer.
        QVERIFY(!std::dynamic_pointer_cast<FastIndexTokenFilterFunction>(
            TokenFilterFunction::instance(M::INDEX, T::General)));
        Vesk::CommandLine::setArguments({QStringLiteral("-FastImport")});
        QVERIFY(std::dynamic_pointer_cast<FastIndexTokenFilterFunction>(
            TokenFilterFunction::instance(M::INDEX, T::General)));
        Vesk::CommandLine::setArguments({});
    }

    // The words-and-roots database, as the build makes it, read by spelling
    // and script alike.
    void lexicon()
    {
        const GeneralTokenFilterFunction general(TokenFilterFunctionMode::QUERY);
        // Spelled with the Arabic kaf, the next line with the Persian one; both must reach the
        // root, which comes back with the Persian kaf.
        QCOMPARE(general.roots(w("مكتوب").c_str()), QStringList{QString::fromUtf8("کتب")});
        QCOMPARE(general.roots(w("مکتوب").c_str()), QStringList{QString::fromUtf8("کتب")});
        QCOMPARE(general.decorates(w("کتاب\u200Cها").c_str()), QStringList{QString::fromUtf8("کتاب")});
        QVERIFY(general.wordsOfRoot(w("کتب").c_str()).contains(QString::fromUtf8("کاتب")));
        // An unknown word gives an empty list, not the word itself.
        QVERIFY(general.roots(w("زززز").c_str()).isEmpty());
        QVERIFY(general.kindFourForms(w("کتاب").c_str()).isEmpty());

        // A thread of its own opens its own connection, and takes it along
        // when it ends.
        const QStringList connections = QSqlDatabase::connectionNames();
        // The list of names above is taken after this thread's own lookups, so the one extra name
        // seen during the run belongs to the worker.
        QStringList other;
        QStringList during;
        QThread* thread = QThread::create([&] {
            other = general.roots(w("کاتب").c_str());
            during = QSqlDatabase::connectionNames();
        });
        thread->start();
        // The lambda writes to locals by reference, so they may be read, and the thread deleted,
        // only after this wait.
        thread->wait();
        delete thread;
        QCOMPARE(other, QStringList{QString::fromUtf8("کتب")});
        QCOMPARE(during.size(), connections.size() + 1);
        QCOMPARE(QSqlDatabase::connectionNames(), connections);

        // A root that is itself a word of the Roots table.
        QCOMPARE(general.roots(w("کتب").c_str()), QStringList{QString::fromUtf8("کتب")});
        // The bulk-indexing variant must agree with the general one, or indexed words would not
        // match queries.
        FastIndexTokenFilterFunction fast;
        QCOMPARE(fast.roots(w("مکتوب").c_str()), QStringList{QString::fromUtf8("کتب")});
        QCOMPARE(fast.decorates(w("کتاب\u200Cها").c_str()), QStringList{QString::fromUtf8("کتاب")});
    }

    // Highlighting marks the text words that share a root or a decorated
    // form with a query word, and only those.
    void highlight()
    {
        HighlightTokenFilterFunction function;
        QVERIFY(function.roots(w("مکتوب").c_str()).contains(QString::fromUtf8("کتب")));
        // Lookups before this switch collect the query's roots; those after it return only roots
        // collected earlier. مکتوب leaves کتب behind, so کاتب matches and عالم does not.
        function.setMode(TokenFilterFunctionMode::HIGHLIGHT);
        QCOMPARE(function.roots(w("کاتب").c_str()), QStringList{QString::fromUtf8("کتب")});
        QVERIFY(function.roots(w("عالم").c_str()).isEmpty());
        // Nothing was read for decorated forms: none are marked.
        QVERIFY(function.decorates(w("کتاب").c_str()).isEmpty());
    }

    // Rows of one normal form that come back in separate runs all count, so
    // bulk indexing gives a word the same forms as a lookup does.
    void groupRowsMergesRuns()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("groups"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        {
            // The query has to be destroyed before the connection is closed and removed, hence the
            // inner scope.
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (k TEXT, v TEXT)")));
            QVERIFY(q.exec(
                QStringLiteral("INSERT INTO t VALUES ('a','1'),('a','2'),('b','3'),('a','4'),('a','1')")));
            // Insertion order keeps the runs of "a" apart: 1, 2, then b's 3, then 4, 1. The merged
            // list keeps first-seen order and drops the second 1.
            QVERIFY(q.exec(QStringLiteral("SELECT k, v FROM t ORDER BY rowid")));
            const auto groups = Private::groupRows(q);
            QCOMPARE(groups.value(QStringLiteral("a")), (QStringList{"1", "2", "4"}));
            QCOMPARE(groups.value(QStringLiteral("b")), QStringList{"3"});
        }
        db.close();
        // removeDatabase expects no live handle on the connection, so this one is replaced first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("groups"));
    }

    void quran()
    {
        const auto function =
            TokenFilterFunction::instance(TokenFilterFunctionMode::QUERY, TokenFilterFunctionType::Quran);
        // Has to run while no provider is set: the function then answers with an empty list.
        QVERIFY(function->roots(L"x").isEmpty());
        // The function obtained earlier sees the new provider, so it looks the provider up when
        // called, not when created.
        Vesk::QuranContentProvider::setInstance(std::make_shared<FakeQuran>());
        QCOMPARE(function->roots(L"x"), QStringList{"root:x"});
        QVERIFY(function->decorates(L"x").isEmpty());
        Vesk::QuranContentProvider::setInstance(nullptr);
    }
};

VESK_TEST_MAIN(TestTokenFilterFunction)
#include "tst_tokenfilterfunction.moc"
