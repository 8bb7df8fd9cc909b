/*
 * Takes the Lucene index model through the life of an index: transactions, commits, rollbacks,
 * reloads, deletions and failures from a lock, damaged files or a full disk. Documents are added
 * or deleted only inside an open transaction, and a commit in a folder also writes the words of
 * the index to vocabulary.db, from which completion models read. Each test builds its own models,
 * in memory or in a temporary folder. What could leak from one test to the next is process-wide,
 * namely the commit callback, the message handler and the file size limit, and the tests that
 * change these put them back.
 */
#include "AnalysisHelpers.h"

#include "core/models/ProxyModels.h"
#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "platform/db/SqlCipher.h"
#include "search/lucene/Conversions.h"
#include "search/lucene/IndexModel.h"
#include "search/lucene/IndexModelPrivate.h"
#include "tests/support/TestSupport.h"

#include <lucene++/LuceneHeaders.h>

#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

#include <csignal>

using namespace Vesk::Search;
using namespace Vesk::Search::LucenePlusPlus;
using namespace Vesk::Search::LucenePlusPlus::Testing;

namespace {

// U+200C, the zero width non-joiner. It has no width and would not be seen in a literal, so the
// strings below insert it by argument.
const QString kZwnj = QString(QChar(0x200C));

// Holds two fields, so it can be added but not handed to deleteDocument(), which takes a document
// with exactly one.
Document bookDocument(const QString& id, const QString& text)
{
    Document document;
    document.addFieldValue(QStringLiteral("Id"), id);
    document.addFieldValue(QStringLiteral("Text"), text);
    return document;
}

// Serves both as a small document to add and as the condition of a deletion, which is given as one
// field and its value.
Document oneField(const QString& field, const QString& value)
{
    Document document;
    document.addFieldValue(field, value);
    return document;
}

// Searches the model's current reader directly and breaks the query down with the model's own
// analyzer, as the text was. The 100 limits only the hits collected; totalHits counts all matches.
// Without a reader there are no hits.
int hits(IndexModel& model, const QString& text)
{
    const Lucene::IndexReaderPtr reader = model.d_func()->currentReader();
    if (!reader)
        return 0;
    Lucene::IndexSearcherPtr searcher = Lucene::newLucene<Lucene::IndexSearcher>(reader);
    const Query query(text, model.defaultAnalyzer(), {QueryField(QStringLiteral("Text"), QueryField::SHOULD)});
    return searcher->search(Private::searchQuery(reader, false, query), 100)->totalHits;
}

QStringList vocabulary(const QString& path, const QString& column = QStringLiteral("Title"))
{
    QStringList words;
    {
        // The database handle and the query must be gone before the connection is removed by name,
        // or Qt warns that it is still in use. The inner block sees to that.
        QSqlDatabase db;
        Vesk::Db::openSqlCipherDatabase(db, QStringLiteral("tst_vocabulary"), path, false);
        QSqlQuery query(db);
        // A column name cannot be bound as a value, so it is put into the statement. The rows come
        // in the order of their row numbers, on which some tests rely.
        query.exec(QStringLiteral("select %1 from Words order by rowid").arg(column));
        while (query.next())
            words.append(query.value(0).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tst_vocabulary"));
    return words;
}

// What a completion model shows for a prefix: the titles, or the column
// matched against (role 1268).
QStringList complete(QAbstractItemModel* model, const QString& prefix, int role = Qt::DisplayRole)
{
    // Expects a proxy over an SQL query model. The prefix is bound to the query already inside,
    // and setting that query again makes the model read its rows anew.
    auto* proxy = qobject_cast<Vesk::IdentityProxyModel*>(model);
    auto* sql = proxy ? qobject_cast<QSqlQueryModel*>(proxy->sourceModel()) : nullptr;
    // A text instead of an empty list, so that a comparison fails visibly even where no
    // completions are expected.
    if (!sql)
        return {QStringLiteral("not a completion model")};
    QSqlQuery query = sql->query();
    query.bindValue(QStringLiteral(":string"), prefix);
    query.exec();
    sql->setQuery(query);
    QStringList words;
    for (int row = 0; row < model->rowCount(); ++row)
        words << model->index(row, 0).data(role).toString();
    return words;
}

// Commits all texts in one transaction, one document each, so their numbers follow the order of
// the list. A failed check here returns only from this helper: the test is marked as failed, but
// the caller goes on.
void addTexts(IndexModel& model, const QStringList& texts)
{
    QVERIFY(model.startTransaction());
    for (const QString& text : texts)
        model.addDocument(oneField(QStringLiteral("Text"), text), nullptr);
    QVERIFY(model.commitTransaction());
}

} // namespace

class TestIndexModel : public QObject
{
    Q_OBJECT

private slots:
    void freshFolderReadsEmptyAndTouchesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/index");
        IndexModel model(path);
        QCOMPARE(model.rowCount(), 0);
        // Row 0 does not exist yet, so the lookup has to answer with an invalid value instead of
        // failing on a missing reader.
        QVERIFY(!model.data(model.index(0, 0), Vesk::DocumentRole).isValid());
        QVERIFY(model.getIndexProperties().isEmpty());
        // Reading alone must not create the folder.
        QVERIFY(!QFileInfo::exists(path));
    }

    void transactionAddsReadsAndWritesTheVocabulary()
    {
        QTemporaryDir dir;
        IndexModel model(dir.path(), Analyzer(kinds({1, 2})));
        // Writing outside a transaction throws, while a second start or a second commit further
        // down is only refused with false.
        QVERIFY_EXCEPTION_THROWN(model.addDocument(bookDocument("1", "x"), nullptr), std::runtime_error);
        QVERIFY(model.startTransaction());
        QVERIFY(!model.startTransaction());
        // The same verb is written here with the joiner and in the next document without it. Both
        // have one normal form, so the vocabulary may keep only one of them.
        model.addDocument(bookDocument(QStringLiteral("1"), QStringLiteral("کتاب می%1خواند").arg(kZwnj)), nullptr);
        model.addDocument(bookDocument(QStringLiteral("2"), QStringLiteral("کتاب میخواند ۱۲۳ abc9")), nullptr);
        model.addDocument(bookDocument(QStringLiteral("3"), QStringLiteral("قلم")), nullptr);

        // Uncommitted documents are seen inside the transaction.
        const auto changed = model.getChangedData();
        // The changed range runs from the first to the last added row over all columns: three new
        // documents in an empty index give rows 0 to 2.
        QCOMPARE(changed.first, model.index(0, 0));
        QCOMPARE(changed.second, model.index(2, model.columnCount() - 1));
        QVERIFY(model.commitTransaction());
        QVERIFY(!model.commitTransaction());
        QCOMPARE(model.rowCount(), 3);

        const auto document =
            model.data(model.index(2, 0), Vesk::DocumentRole).value<std::shared_ptr<Document>>();
        QVERIFY(document);
        // The document's id is its number in the index, counted from 0. It is not the field "Id",
        // which holds "3" for this document.
        QCOMPARE(document->getId(), 2);
        QCOMPARE(document->getFieldValue(QStringLiteral("Text")), QStringLiteral("قلم"));
        QCOMPARE(model.data(model.index(1, 0), Vesk::IdRole).toInt(), 1);

        // Plain forms, once each (the form with ZWNJ wins), nothing with digits.
        const QString db = dir.path() + QStringLiteral("/vocabulary.db");
        QVERIFY(QFileInfo::exists(db));
        const QStringList words = vocabulary(db);
        QVERIFY2(words.contains(QStringLiteral("می%1خواند").arg(kZwnj)), qPrintable(words.join(',')));
        QVERIFY(!words.contains(QStringLiteral("میخواند")));
        QCOMPARE(words.count(QStringLiteral("کتاب")), 1);
        QVERIFY(words.contains(QStringLiteral("قلم")));
        for (const QString& word : words)
            QVERIFY2(!word.contains(QRegularExpression(QStringLiteral("[0-9]"))), qPrintable(word));
        // Reading a column that doesn't exist would give no rows at all, so equal sizes show that
        // the normal forms are stored beside the titles.
        QCOMPARE(vocabulary(db, QStringLiteral("NormTitle")).size(), words.size());
    }

    // Stored text reads back as written, in every plane of Unicode.
    void storedTextReadsBackAsWritten()
    {
        // The ligatures would come apart under a compatibility normalization. The script capitals
        // lie beyond U+FFFF and take two units in a QString but one wide character where those
        // have 32 bits, so the conversion has to split and join them properly. The last text is
        // empty.
        const QStringList texts{QStringLiteral("می%1خواند ۱۲۳").arg(kZwnj), QString::fromUtf8("ﷲ ﻻ"),
                                QString::fromUtf8("a 𝒜 𝒞 ب"), QString()};
        IndexModel model(Analyzer(kinds({1, 2})));
        addTexts(model, texts);
        for (int row = 0; row < texts.size(); ++row) {
            const auto document =
                model.data(model.index(row, 0), Vesk::DocumentRole).value<std::shared_ptr<Document>>();
            QVERIFY(document);
            QCOMPARE(document->getFieldValue(QStringLiteral("Text")), texts.at(row));
        }
    }

    // Indexes are committed on indexing threads, several at once: each
    // vocabulary gets its words, and no thread reaches for a connection
    // another thread opened.
    void vocabulariesRebuiltOnSeveralThreads()
    {
        // Static because the message handler is a plain function pointer, and a lambda can become
        // one only if it captures nothing. The list is cleared first since it outlives a run of
        // the slot.
        static QStringList warnings;
        static QMutex warningsLock;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& message) {
                if (type == QtWarningMsg) {
                    // Qt calls the handler on whichever thread logs, and here three of them may do
                    // so at once.
                    QMutexLocker lock(&warningsLock);
                    warnings << message;
                }
            });
        QTemporaryDir dirs[3];
        const QStringList names = {QStringLiteral("الف"), QStringLiteral("باران"), QStringLiteral("جنگل")};
        const QStringList rounds = {QStringLiteral("یک"), QStringLiteral("دو"), QStringLiteral("سه")};
        // Every round starts new threads on the same folders, so from the second round on a
        // vocabulary is rebuilt by a thread other than the one that made it.
        for (int round = 0; round < 3; ++round) {
            QList<QThread*> threads;
            // The index and the round are captured by value, because both loops move on while the
            // thread runs. The folders and names are captured by reference and outlive the
            // threads, which are waited for below.
            for (int i = 0; i < 3; ++i)
                threads << QThread::create([&, i, round] {
                    IndexModel model(dirs[i].path());
                    addTexts(model, {names[i] + ' ' + rounds[round]});
                });
            for (QThread* thread : threads)
                thread->start();
            // All threads end before the next round starts, so one folder never has two writers at
            // a time.
            for (QThread* thread : threads) {
                thread->wait();
                delete thread;
            }
        }
        // Put back before the checks, since a failing check leaves the slot at once and the
        // handler would stay installed.
        qInstallMessageHandler(previous);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        for (int i = 0; i < 3; ++i) {
            const QStringList words = vocabulary(dirs[i].path() + QStringLiteral("/vocabulary.db"));
            // The word of the first round must still be there after the third commit: the
            // vocabulary covers the whole index, not just the latest transaction.
            for (const QString& word : QStringList{names[i], rounds[0], rounds[2]})
                QVERIFY2(words.contains(word), qPrintable(words.join(',')));
        }
    }

    void deletingAndRollingBack()
    {
        QTemporaryDir dir;
        IndexModel model(dir.path());
        QVERIFY(model.startTransaction());
        for (int i = 1; i <= 3; ++i)
            model.addDocument(bookDocument(QString::number(i), QStringLiteral("متن %1").arg(i)), nullptr);
        QVERIFY(model.commitTransaction());

        // The condition is a valid one with a single field, so it is the missing transaction that
        // makes this throw.
        QVERIFY_EXCEPTION_THROWN(model.deleteDocument(oneField("Id", "1"), nullptr), std::runtime_error);
        QVERIFY(model.startTransaction());
        // Caught by hand and not by the macro, because the message is checked as well. If nothing
        // is thrown, the line after the call fails the test.
        try {
            model.deleteDocument(bookDocument(QStringLiteral("1"), QStringLiteral("متن")), nullptr);
            QFAIL("two fields deleted");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Delete documents with more than one field is not supported!"));
        }
        model.deleteDocument(oneField(QStringLiteral("Id"), QStringLiteral("2")), nullptr);
        // The deletion already shows in the row count inside the open transaction, and the commit
        // leaves the count as it is.
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(model.commitTransaction());
        QCOMPARE(model.rowCount(), 2);
        // Optimised before the commit: document numbers stay dense.
        QCOMPARE(model.data(model.index(1, 0), Vesk::DocumentRole)
                     .value<std::shared_ptr<Document>>()
                     ->getFieldValue(QStringLiteral("Id")),
                 QStringLiteral("3"));

        QVERIFY(model.startTransaction());
        // The rollback has to undo both steps together: the two older documents come back, and the
        // text added after the deletion is not found.
        model.deleteAll();
        model.addDocument(bookDocument(QStringLiteral("9"), QStringLiteral("تازه")), nullptr);
        QVERIFY(model.rollbackTransaction());
        QVERIFY(!model.rollbackTransaction());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(hits(model, QStringLiteral("تازه")), 0);

        QVERIFY(model.startTransaction());
        model.deleteAll();
        QVERIFY(model.commitTransaction());
        QCOMPARE(model.rowCount(), 0);
    }

    // A field's column names, for every document number, the value its
    // stored document holds, across segments, deletions not yet merged
    // away and documents without the field, and follows a later commit.
    void fieldColumnMatchesTheStoredDocuments()
    {
        // Each call is a transaction of its own and so adds a segment. An empty string stands for
        // a document without the field, not for an empty value.
        const auto add = [](IndexModel& model, const QStringList& series) {
            QVERIFY(model.startTransaction());
            for (const QString& each : series) {
                Document document = oneField(QStringLiteral("Text"), QStringLiteral("متن"));
                if (!each.isEmpty()) {
                    document.addFieldValue(QStringLiteral("SeriesId"), each);
                    document.setFieldConfig(QStringLiteral("SeriesId"), FieldConfigType{1, 1, 0});
                }
                model.addDocument(document, nullptr);
            }
            QVERIFY(model.commitTransaction());
        };
        // The column maps a document number to a place in its list of values, or to a negative
        // number for none. With "00002", "00001", none, "00002", numbers 0 and 3 share one value
        // and number 2 has none.
        const auto check = [](IndexModel& model) {
            const auto column = model.fieldColumn(QStringLiteral("SeriesId"));
            QVERIFY(column);
            // maxDoc() still counts deleted documents, so the column must have an entry for their
            // numbers too.
            const int documents = model.d_func()->currentReader()->maxDoc();
            QCOMPARE(column->ordinals.size(), documents);
            for (int number = 0; number < documents; ++number) {
                const auto document =
                    model.data(model.index(number, 0), Vesk::DocumentRole).value<std::shared_ptr<Document>>();
                // A deleted number gives no document and a document without the field gives an
                // empty value. The column has to answer both with no value.
                const QString stored =
                    document ? document->getFieldValue(QStringLiteral("SeriesId")) : QString();
                const int ordinal = column->ordinals.at(number);
                QCOMPARE(ordinal < 0 ? QString() : column->values.at(ordinal), stored);
            }
            // A value may stand in the list only once, even if several segments hold it, as
            // "00001" does here.
            QCOMPARE(column->values.size(),
                     QSet<QString>(column->values.begin(), column->values.end()).size());
        };
        QTemporaryDir dir;
        IndexModel model(dir.path());
        add(model, {QStringLiteral("00002"), QStringLiteral("00001"), QString(), QStringLiteral("00002")});
        add(model, {QStringLiteral("00003"), QStringLiteral("00001"), QStringLiteral("سری")});
        // With a single segment the rest would pass without testing how numbers run on from one to
        // the next: the first segment has 0 to 3, the second 4 to 6.
        QVERIFY(model.d_func()->currentReader()->getSequentialSubReaders().size() > 1);
        check(model);
        {
            // Deletes through Lucene itself, with a reader opened for writing, because a deletion
            // made by the model is merged away by its commit and would leave no gaps.
            const Lucene::IndexReaderPtr writer =
                Lucene::IndexReader::open(model.d_func()->indexDirectory(), false);
            // Numbers 1 and 5 are the two documents with "00001", one in each segment. Afterwards
            // no living document has that value.
            writer->deleteDocument(1);
            writer->deleteDocument(5);
            writer->close();
        }
        // The deletions were made behind the model's back, so it has to open a fresh reader to see
        // them.
        model.reload();
        check(model);
        add(model, {QStringLiteral("00004")});
        check(model);
        // 4 + 3 + 1 = 8 numbers: the two deleted documents keep theirs, since a commit that only
        // adds does not close the gaps.
        QCOMPARE(model.fieldColumn(QStringLiteral("SeriesId"))->ordinals.size(), 8);
        // A field no document has: a column of none.
        const auto none = model.fieldColumn(QStringLiteral("Other"));
        QVERIFY(none && none->values.isEmpty());
        // A column for an unknown field is not a null pointer. It has -1 for each of the 8
        // numbers, so callers can look up any document without a special case.
        QCOMPARE(none->ordinals, QVector<int>(8, -1));
    }

    void refusingCommitCallbackKeepsTheTransaction()
    {
        IndexModel model;
        bool refuse = true;
        // The callback is static and so applies to every model in the process. It refers to a
        // local variable and must be cleared before this function returns.
        IIndexModel::setCommitCallback([&refuse](IIndexModel*) { return !refuse; });
        QVERIFY(model.startTransaction());
        model.addDocument(oneField(QStringLiteral("Text"), QStringLiteral("یک")), nullptr);
        QVERIFY(!model.commitTransaction());
        // The refused commit left the transaction open: a second document still goes in, and the
        // next commit writes both, which gives 2 rows.
        model.addDocument(oneField(QStringLiteral("Text"), QStringLiteral("دو")), nullptr);
        refuse = false;
        QVERIFY(model.commitTransaction());
        QCOMPARE(model.rowCount(), 2);

        refuse = true;
        QVERIFY(model.startTransaction());
        model.addDocument(oneField(QStringLiteral("Text"), QStringLiteral("سه")), nullptr);
        QVERIFY(!model.commitTransaction());
        // A refused transaction can also be given up. Its document vanishes and the 2 committed
        // rows stay.
        QVERIFY(model.rollbackTransaction());
        IIndexModel::setCommitCallback({});
        QCOMPARE(model.rowCount(), 2);
    }

    // The vocabulary holds the words of what was committed only: a refused
    // commit may still be rolled back.
    void refusedCommitLeavesTheVocabularyAlone()
    {
        QTemporaryDir dir;
        const QString words = dir.path() + QStringLiteral("/vocabulary.db");
        IndexModel model(dir.path());
        addTexts(model, {QStringLiteral("یک")});
        bool refuse = true;
        IIndexModel::setCommitCallback([&refuse](IIndexModel*) { return !refuse; });
        // Clears the callback even when a failed check leaves the slot early. It runs before the
        // flag the callback refers to is destroyed, as it was declared later.
        const auto forget = qScopeGuard([] { IIndexModel::setCommitCallback({}); });

        QVERIFY(model.startTransaction());
        model.addDocument(oneField(QStringLiteral("Text"), QStringLiteral("دو")), nullptr);
        QVERIFY(!model.commitTransaction());
        // The file is read while the refused transaction is still open, so a word written too
        // early would be seen here and not only after the rollback.
        QCOMPARE(vocabulary(words), QStringList{QStringLiteral("یک")});
        QVERIFY(model.rollbackTransaction());
        QCOMPARE(vocabulary(words), QStringList{QStringLiteral("یک")});

        // Taken once the commit goes through.
        QVERIFY(model.startTransaction());
        model.addDocument(oneField(QStringLiteral("Text"), QStringLiteral("سه")), nullptr);
        QVERIFY(!model.commitTransaction());
        refuse = false;
        QVERIFY(model.commitTransaction());
        // The word rolled back is missing, and the new one comes first although it was added last:
        // the words stand in the order of their characters, U+0633 before U+06CC.
        QCOMPARE(vocabulary(words), (QStringList{QStringLiteral("سه"), QStringLiteral("یک")}));
    }

    void properties()
    {
        QTemporaryDir dir;
        IndexModel model(dir.path());
        const QString ini = dir.path() + QStringLiteral("/properties.ini");
        model.setIndexProperties({{IndexPropertyName::Version, QStringLiteral("3")}});
        {
            // The block ends the life of these settings, which writes the changes to disk before
            // the model reads the file again.
            QSettings settings(ini, QSettings::IniFormat);
            QCOMPARE(settings.value(QStringLiteral("Properties/Version")).toString(), QStringLiteral("3"));
            settings.remove(QStringLiteral("Properties/Version"));
            // The file is altered as if by another hand: a known name in lower case must still be
            // read, and an unknown one must be ignored.
            settings.setValue(QStringLiteral("Properties/version"), QStringLiteral("4"));
            settings.setValue(QStringLiteral("Properties/Other"), QStringLiteral("x"));
        }
        const QMap<IndexPropertyName, QString> expected{{IndexPropertyName::Version, QStringLiteral("4")}};
        QCOMPARE(model.getIndexProperties(), expected);
        // Writing replaces the whole group. The lower case name returns to its usual spelling and
        // the unknown entry is gone.
        model.setIndexProperties(expected);
        QSettings settings(ini, QSettings::IniFormat);
        QCOMPARE(settings.allKeys(), QStringList{QStringLiteral("Properties/Version")});
    }

    void memoryModelWritesNoFiles()
    {
        IndexModel model;
        model.setIndexProperties({{IndexPropertyName::Version, QStringLiteral("3")}});
        QVERIFY(model.getIndexProperties().isEmpty());
        QVERIFY(model.startTransaction());
        model.addDocument(oneField(QStringLiteral("Text"), QStringLiteral("کتاب")), nullptr);
        QVERIFY(model.commitTransaction());
        QCOMPARE(hits(model, QStringLiteral("کتاب")), 1);
        // A file written under a relative name would land in the working directory, so that is
        // where to look.
        QVERIFY(QDir::current().entryList({QStringLiteral("*.db"), QStringLiteral("*.ini")}).isEmpty());
    }

    void onlyTheFirstTenThousandTermsAreIndexed()
    {
        IndexModel model;
        QStringList words;
        // One word repeated 10000 times uses up the limit by itself, so the different word after
        // it is the 10001st and is dropped without an error. Repeats count toward the limit like
        // new words.
        for (int i = 0; i < 10000; ++i)
            words.append(QStringLiteral("کتاب"));
        words.append(QStringLiteral("قلم"));
        QVERIFY(model.startTransaction());
        model.addDocument(oneField(QStringLiteral("Text"), words.join(' ')), nullptr);
        QVERIFY(model.commitTransaction());
        QCOMPARE(hits(model, QStringLiteral("کتاب")), 1);
        QCOMPARE(hits(model, QStringLiteral("قلم")), 0);
    }

    void completionFromTheVocabulary()
    {
        QTemporaryDir dir;
        IndexModel model(dir.path(), Analyzer(kinds({1, 2})));
        QStringList many;
        // Gives 30 different words, more than the 20 rows a completion shows: the first added
        // letter runs from a to z, and then the second moves on, so number 25 is "wordza" and
        // number 26 "wordab".
        for (int i = 0; i < 30; ++i)
            many << QStringLiteral("word") + QChar('a' + i % 26) + QChar('a' + i / 26);
        addTexts(model, {QStringLiteral("کتاب کتابخانه قلم"),
                         many.join(' ')});
        const QString vocabularyFile = dir.path() + QStringLiteral("/vocabulary.db");

        std::unique_ptr<QAbstractItemModel> completion(model.createWordsListModel(Query()));
        QCOMPARE(complete(completion.get(), QStringLiteral("کتاب")),
                 (QStringList{QStringLiteral("کتاب"), QStringLiteral("کتابخانه")}));
        // Matched on the normal form; the rows run on past the prefix, 20 at most.
        QCOMPARE(complete(completion.get(), QStringLiteral("کتاب"), 1268).first(), QStringLiteral("کتاب"));
        QCOMPARE(complete(completion.get(), QStringLiteral("word")).size(), 20);
        // "wordzz" sorts behind all 30 words, so reading starts at the next one, the first of the
        // Persian words. A prefix sets where the list starts but does not filter it.
        QCOMPARE(complete(completion.get(), QStringLiteral("wordzz")).first(), QStringLiteral("قلم"));
        // Four U+FFFD sort behind every word in this vocabulary, so nothing is left to show.
        QVERIFY(complete(completion.get(), QString(4, QChar(0xFFFD))).isEmpty());

        // A query with text gets words of its own in memory; the file stays.
        const QDateTime written = QFileInfo(vocabularyFile).lastModified();
        std::unique_ptr<QAbstractItemModel> custom(model.createWordsListModel(
            Query(QStringLiteral("ک*"), Analyzer(kinds({1, 2})))));
        // The prefix sorts before both words, so this lists everything the query matched. The
        // third Persian word is missing because it starts with another letter.
        QCOMPARE(complete(custom.get(), QStringLiteral("a")),
                 (QStringList{QStringLiteral("کتاب"), QStringLiteral("کتابخانه")}));
        QCOMPARE(QFileInfo(vocabularyFile).lastModified(), written);

        // A vocabulary removed is built again from the index.
        completion.reset();
        // Both models go before the file does, so that neither keeps a query open on the database
        // about to be removed.
        custom.reset();
        QVERIFY(QFile::remove(vocabularyFile));
        completion.reset(model.createWordsListModel(Query()));
        QVERIFY(QFileInfo::exists(vocabularyFile));
        // The prefix fits one word only; the other two rows are the words sorted behind it.
        QCOMPARE(complete(completion.get(), QStringLiteral("قل")).size(), 3);

        // Without plain forms the titles are the normal forms, matched as they are.
        QTemporaryDir normalDir;
        // With kind 2 alone the analyzer gives no plain forms, so title and matched column must
        // hold the same word.
        IndexModel normal(normalDir.path(), Analyzer(kinds({2})));
        addTexts(normal, {QStringLiteral("قلم")});
        completion.reset(normal.createWordsListModel(Query()));
        QCOMPARE(complete(completion.get(), QStringLiteral("قل"), 1268), QStringList{QStringLiteral("قلم")});
        QCOMPARE(vocabulary(normalDir.path() + QStringLiteral("/vocabulary.db")), QStringList{QStringLiteral("قلم")});

        // Before anything is indexed there is no folder and nothing to
        // complete: no rows, nothing made on disk, nothing logged.
        QTemporaryDir parent;
        // A folder inside the temporary one that nobody has created, so whatever appears there was
        // made by the model.
        const QString unwritten = parent.filePath(QStringLiteral("FTSIndex"));
        IndexModel empty(unwritten, Analyzer(kinds({1, 2})));
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& message) {
                if (type == QtWarningMsg)
                    warnings << message;
            });
        // Only the making of the model is watched for warnings; the handler is put back at once,
        // before any check can leave the slot.
        completion.reset(empty.createWordsListModel(Query()));
        qInstallMessageHandler(previous);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        QVERIFY(complete(completion.get(), QStringLiteral("قل")).isEmpty());
        QVERIFY(!QFileInfo::exists(unwritten));
        completion.reset();
        addTexts(empty, {QStringLiteral("قلم")});
        // Made anew after the first commit, now that there is a vocabulary to read.
        completion.reset(empty.createWordsListModel(Query()));
        QCOMPARE(complete(completion.get(), QStringLiteral("قل")), QStringList{QStringLiteral("قلم")});
    }

    // Fields indexed whole hold values, not words: completion offers none
    // of them, nor a piece of one.
    void completionOffersNoValueOfAFieldIndexedWhole()
    {
        QTemporaryDir dir;
        // The keyword tokenizer keeps a whole value as one term. Given for "Unit" alone, it leaves
        // the other fields to the default kinds.
        const AnalyzerType keyword(TokenizerType::Keyword, StopWord::Off, AnalyzerType::defaultTokenFilters(),
                                   TokenFilterFunctionType::Default);
        const Analyzer analyzer(kinds({1, 2}), {{QStringLiteral("Unit"), keyword}});
        IndexModel model(dir.path(), analyzer);
        QVERIFY(model.startTransaction());
        Document document = oneField(QStringLiteral("Text"), QStringLiteral("کتاب book"));
        document.addFieldValue(QStringLiteral("Unit"), QStringLiteral("Parag"));
        document.setFieldConfig(QStringLiteral("Unit"), FieldConfigType{1, 1, 0});
        model.addDocument(document, nullptr);
        QVERIFY(model.commitTransaction());

        QStringList words = vocabulary(dir.path() + QStringLiteral("/vocabulary.db"));
        // Sorted because the test is about which words are there, not about their order.
        words.sort();
        QCOMPARE(words, (QStringList{QStringLiteral("book"), QStringLiteral("کتاب")}));
        // A query of its own reaches "Parag" as well.
        std::unique_ptr<QAbstractItemModel> custom(
            model.createWordsListModel(Query(QStringLiteral("?a*"), analyzer)));
        // "?a*" fits "Parag" but neither of the other words, so an empty list shows that the field
        // is left out even when a query matches its value.
        QCOMPARE(complete(custom.get(), QStringLiteral("a")), QStringList());
    }

    // A second writer on a locked index is refused without throwing, and the
    // model's reset is ended, so its views keep working.
    void lockedIndexRefusesATransaction()
    {
        QTemporaryDir dir;
        // This model is a temporary and is gone at the end of the statement, so it holds nothing
        // open when the next one starts its transaction.
        addTexts(*std::make_unique<IndexModel>(dir.path()), {QStringLiteral("کتاب")});
        IndexModel holder(dir.path());
        // The open transaction keeps the write lock of the index until the rollback below.
        QVERIFY(holder.startTransaction());
        IndexModel other(dir.path());
        QSignalSpy began(&other, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy ended(&other, &QAbstractItemModel::modelReset);
        QVERIFY(!other.startTransaction());
        // Compares the two counts with each other and not with a fixed number: what matters is
        // that no reset is begun and left open, which would leave attached views waiting.
        QCOMPARE(began.count(), ended.count());
        QVERIFY(!other.commitTransaction());
        QVERIFY(holder.rollbackTransaction());
        // The refusal left nothing behind in the second model, which gets the lock as soon as the
        // first has given it up.
        QVERIFY(other.startTransaction());
        QVERIFY(other.commitTransaction());
    }

    void damagedIndexReadsEmptyAndCanBeRebuilt()
    {
        QTemporaryDir dir;
        {
            IndexModel model(dir.path());
            QVERIFY(model.startTransaction());
            model.addDocument(oneField(QStringLiteral("Text"), QStringLiteral("کتاب")), nullptr);
            QVERIFY(model.commitTransaction());
        }
        // These files name the segments that make up a commit. Once they are overwritten, Lucene
        // has no commit it can open, even though the data files are untouched.
        const QStringList segments = QDir(dir.path()).entryList({QStringLiteral("segments*")});
        QVERIFY(!segments.isEmpty());
        for (const QString& name : segments) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("garbage");
        }
        IndexModel model(dir.path());
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.data(model.index(0, 0), Vesk::DocumentRole).isValid());
        // A fresh folder reads as empty too, so the row count alone cannot tell the two apart.
        // This flag does.
        QVERIFY(model.isDamaged());
    }

    // A disk that fills up during the commit: the commit fails, and once
    // rolled back the last one stays whole and readable, not taken for
    // damage, and a later transaction goes through once there is room.
    void fullDiskAtTheCommitKeepsTheLastOne()
    {
        QTemporaryDir dir;
        IndexModel model(dir.path());
        QVERIFY(!model.isDamaged());
        addTexts(model, {QStringLiteral("کتاب")});
        QVERIFY(model.startTransaction());
        // Two new words for each of 3000 documents make 6000 terms, so that the files to be
        // written outgrow the limit set below.
        for (int i = 0; i < 3000; ++i)
            model.addDocument(oneField(QStringLiteral("Text"), QStringLiteral("واژه%1 نوشته%1").arg(i)), nullptr);
        // Files may not grow past a few pages: writing further fails as on a
        // full disk.
        rlimit unlimited{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        // Going over the limit raises this signal, which by default ends the process. When it is
        // ignored, the write fails with an error that the model can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = unlimited;
        // Only the soft limit is lowered. The hard one stays, so the process may raise the soft
        // limit again afterwards.
        small.rlim_cur = 16 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // Stays empty if the commit does not throw, and then the check of its beginning fails.
        QString failure;
        try {
            model.commitTransaction();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
            // Rolled back while the limit still holds, as on a disk that is still full: giving up
            // must not need room to write.
            QVERIFY(model.rollbackTransaction());
        }
        // Lifted before the checks, because the last of them index another document and need room
        // again.
        setrlimit(RLIMIT_FSIZE, &unlimited);
        std::signal(SIGXFSZ, oldHandler);
        // It says what failed, not only that Lucene did.
        QVERIFY2(
            failure.startsWith(
                QStringLiteral("a file in %1 would grow past the size the system allows").arg(dir.path())),
            qPrintable(failure));
        // A failed commit must not be mistaken for a broken index, since the commit before it is
        // still whole: one row, found by its word.
        QVERIFY(!model.isDamaged());
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(hits(model, QStringLiteral("کتاب")), 1);
        addTexts(model, {QStringLiteral("دفتر")});
        QCOMPARE(model.rowCount(), 2);
        // A second model opens the folder from scratch, so the hit comes from what was written to
        // disk and not from the state of the first.
        IndexModel reopened(dir.path());
        QCOMPARE(hits(reopened, QStringLiteral("دفتر")), 1);
    }
};

VESK_TEST_MAIN(TestIndexModel)
#include "tst_indexmodel.moc"
