/*
 * Drives a DownloadScheduler through adding, pausing, resuming, failing, cancelling and restoring
 * downloads, with a WebDouble answering its requests. One queue is built in initTestCase and
 * shared, so a test has to end with an empty model, which cleanup checks, while stored records
 * pile up from test to test. A test sets how the double behaves, adds items, lets the QTRY macros
 * run the event loop until the transfers have moved on, and then compares model rows, stored
 * records, files and requests. The restore test uses a list file and scheduler of its own.
 */
#include "core/library/DownloadScheduler.h"
#include "core/service/ReplyHandler.h"
#include "core/settings/Settings.h"
#include "tests/support/DownloadList.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <memory>

using Vesk::DownloadItemType;
using Vesk::Settings;
using Vesk::Service::DownloadReplyHandler;
using Vesk::Testing::downloadedFile;
using Vesk::Testing::DownloadRecord;
using Vesk::Testing::downloadRecords;
using Vesk::Testing::downloadState;
using Vesk::Testing::WebDouble;
using Vesk::UI::DownloadItem;
using Vesk::UI::DownloadScheduler;

namespace {

// The prefix of the item id keeps the records of other tests out of the count, since ended
// downloads stay in the list. Each match adds 1 through the bool.
int countIn(int state, const QString& prefix)
{
    int n = 0;
    for (const DownloadRecord& r : downloadRecords())
        n += r.state == state && r.itemId.startsWith(prefix);
    return n;
}

// Compares the title as shown, so a title whose digits were localized must be looked up in that
// form. Gives the first match, or -1.
int rowOf(const QAbstractItemModel* rows, const QString& title)
{
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->index(row, DownloadScheduler::TitleColumn).data().toString() == title)
            return row;
    return -1;
}

// Top to bottom, so that a test can check the order of the rows too.
QStringList titles(const QAbstractItemModel* rows)
{
    QStringList all;
    for (int row = 0; row < rows->rowCount(); ++row)
        all << rows->index(row, DownloadScheduler::TitleColumn).data().toString();
    return all;
}

} // namespace

// The download queue on its own, without a widget (the application object
// cannot make one), against the local web double.
class DownloadSchedulerTest : public QObject
{
    Q_OBJECT
    QCA::Initializer m_qca;
    WebDouble m_double;
    QByteArray m_package;
    // Declared after the double, so it is destroyed first and the server outlives the transfers
    // that use it.
    std::unique_ptr<DownloadScheduler> m_queue;

    QStandardItemModel* model() { return m_queue->model(); }
    // Gives -1 when no row has the title. The id column holds text, hence the conversion.
    int idOf(const QString& title)
    {
        const int row = rowOf(model(), title);
        return row < 0 ? -1 : model()->index(row, DownloadScheduler::IdColumn).data().toString().toInt();
    }
    // A missing row also counts as switched off, so a test that expects a row to remain has to
    // check the row count as well.
    bool switchedOn(const QString& title)
    {
        const int row = rowOf(model(), title);
        return row >= 0 && model()
                               ->index(row, DownloadScheduler::SwitchColumn)
                               .data(DownloadScheduler::SwitchedOnRole)
                               .toBool();
    }
    // A missing row gives an invalid index and so 0, the same as a download without progress.
    // Check that the row exists before relying on 0.
    int progressOf(const QString& title)
    {
        return model()
            ->index(rowOf(model(), title), DownloadScheduler::ProgressColumn)
            .data(DownloadScheduler::ProgressRole)
            .toInt();
    }
    int switchedOnRows()
    {
        int n = 0;
        for (int row = 0; row < model()->rowCount(); ++row)
            n += model()
                     ->index(row, DownloadScheduler::SwitchColumn)
                     .data(DownloadScheduler::SwitchedOnRole)
                     .toBool();
        return n;
    }
    // The id serves as the title too, which lets the helpers that search by title be called with
    // the id.
    bool add(const QString& id, DownloadItemType type = DownloadItemType::Book)
    {
        return m_queue->addItem(id, type, id, QStringLiteral("1.0"));
    }

private slots:
    void initTestCase()
    {
        // Each test takes ids of its own, because files and records of earlier tests remain.
        QStringList ids{"G01", "R1", "P1", "Q1", "W1", "E1", "BRK", "REF", "RD", "RQ", "RF", "RP"};
        // Padded to two digits: 0 becomes L00 and 24 becomes L24.
        for (int i = 0; i < 25; ++i)
            ids << QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));
        m_package = Vesk::Testing::serveBookPackages(m_double, ids);
        // P1 is also among the packages above, so the same id exists both as a book and as a PDF
        // book.
        m_double.addContent(QStringLiteral("pbk"), QStringLiteral("P1"), QByteArray(3000, 'p'));
        m_double.addContent(QStringLiteral("pbk"), QStringLiteral("M1"), QByteArray(5000, 'm'));
        // A package signed by someone else.
        Vesk::Testing::PackageKey foreign;
        m_double.addContent(QStringLiteral("mbk"), QStringLiteral("BAD"),
                            Vesk::Testing::makeBookPackage(QStringLiteral("00009_001"),
                                                           QStringLiteral("00009"), QStringLiteral("forged"),
                                                           foreign));
        // The tests cut transfers off after 600, 700 and 1000 bytes, so the package has to be
        // longer than that for something to be left to fetch.
        QVERIFY(m_package.size() > 1500);

        m_queue = std::make_unique<DownloadScheduler>();
        QVERIFY(m_queue->openDb());
        // Follows openDb, since the rows are restored from the opened list. The list is new here,
        // so no row appears.
        m_queue->restore();
        QCOMPARE(model()->columnCount(), 4);
        QCOMPARE(model()->rowCount(), 0);
        QCOMPARE(m_queue->downloadQueueSize(), 0);
    }

    void init()
    {
        // Runs before each test and each data row, so that held, broken or refused transfers set
        // up by one do not reach the next, and the request log holds only the current test's
        // requests.
        m_double.reset();
        m_double.clearRequests();
    }

    // The queue is shared, so a row left behind would upset the row counts and the
    // allDownloadCompleted signals of the next test.
    void cleanup() { QCOMPARE(model()->rowCount(), 0); }

    // Only books, samples and PDF books come by id, and only under an id
    // that can name a file.
    void whatCannotBeAdded()
    {
        // Media files are refused by this overload; aMediaFileByAddress uses the one that takes an
        // address and a file.
        QVERIFY(!m_queue->addItem(QStringLiteral("m"), DownloadItemType::MediaDataFile, QStringLiteral("M1"),
                                  QStringLiteral("1.0")));
        for (const char* id : {"../G01", "a/b", "", "x.y", "G01/..", "G 01"})
            QVERIFY2(!add(QString::fromUtf8(id)), id);
        QCOMPARE(model()->rowCount(), 0);
        // Holds only while no earlier test has added anything. QtTest runs the slots in the order
        // they are declared, so this test has to stay before those that store records.
        QVERIFY(downloadRecords().isEmpty());
        QVERIFY(m_double.requests().isEmpty());
    }

    // A finished book is handed on with its kind, id and file; its row goes.
    void aFinishedBookIsHandedOn()
    {
        // The spies exist before the item is added, so no signal can be missed.
        QSignalSpy completed(m_queue.get(), &DownloadScheduler::downloadCompleted);
        QSignalSpy allDone(m_queue.get(), &DownloadScheduler::allDownloadCompleted);
        // The Persian locale is in force only while the item is added. The title is compared after
        // the reset, so its digit 1 must have become ۱ during the call.
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        QVERIFY(m_queue->addItem(QStringLiteral("کتاب 1"), DownloadItemType::Book, QStringLiteral("G01"),
                                 QStringLiteral("1.0")));
        QLocale::setDefault(QLocale::c());
        QCOMPARE(model()->index(0, 0).data().toString(), QStringLiteral("کتاب ۱"));
        QCOMPARE(idOf(QStringLiteral("کتاب ۱")), downloadRecords().first().id);
        QVERIFY(switchedOn(QStringLiteral("کتاب ۱")));

        // Only this check waits. The state, the row and the other signal are compared at once, so
        // they must be settled by the time the finished download has been reported.
        QTRY_COMPARE(completed.count(), 1);
        QCOMPARE(completed.first().at(0).value<DownloadItemType>(), DownloadItemType::Book);
        QCOMPARE(completed.first().at(1).toString(), QStringLiteral("G01"));
        QCOMPARE(completed.first().at(2).toString(), downloadedFile(QStringLiteral("G01")));
        QCOMPARE(downloadState(QStringLiteral("G01")), int(DownloadItem::Completed));
        QCOMPARE(model()->rowCount(), 0);
        QCOMPARE(allDone.count(), 1);
        QFile file(downloadedFile(QStringLiteral("G01")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), m_package);
        // The type decides the mbk part of the path, the id ends it, and the version passed to
        // addItem is sent as ver.
        const WebDouble::Request request = m_double.requestsTo(QStringLiteral("/api/content/")).first();
        QCOMPARE(request.path, QStringLiteral("/api/content/mbk/G01"));
        QCOMPARE(request.query.queryItemValue(QStringLiteral("ver")), QStringLiteral("1.0"));
    }

    // A server error, a missing book, a refused or broken connection and a
    // package that fails its checks each leave a failed row, switched off.
    void failuresLeaveAFailedRow_data()
    {
        // E1 and BRK have packages and fail through the settings made in the test, E2 has no
        // content at all, and BAD arrives whole but is signed with another key.
        QTest::addColumn<QString>("id");
        QTest::newRow("server error") << "E1";
        QTest::newRow("not found") << "E2";
        QTest::newRow("refused") << "REF";
        QTest::newRow("broken connection") << "BRK";
        QTest::newRow("foreign package") << "BAD";
    }
    void failuresLeaveAFailedRow()
    {
        QFETCH(QString, id);
        m_double.setStatus(QStringLiteral("/api/content/mbk/E1"), 500);
        m_double.setBreakAfter(QStringLiteral("/api/content/mbk/BRK"), 1000);
        // Refusing affects every connection, unlike the two settings above that are bound to a
        // path, so it is switched on for this row alone.
        if (id == QLatin1String("REF"))
            m_double.setRefusing(true);
        QSignalSpy completed(m_queue.get(), &DownloadScheduler::downloadCompleted);
        if (id == QLatin1String("BAD"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("arrived unusable")));

        QVERIFY(add(id));
        QTRY_COMPARE(downloadState(id), int(DownloadItem::Failed));
        m_double.setRefusing(false);
        // Waits again, because the stored state may change before the row does.
        QTRY_VERIFY(!switchedOn(id));
        QCOMPARE(model()->rowCount(), 1);
        QVERIFY(!QFileInfo::exists(downloadedFile(id)));
        // Leaves time for a late completion signal; without the wait, a count of 0 would prove
        // little.
        QTest::qWait(100);
        QCOMPARE(completed.count(), 0);
        // The 1000 bytes received before the break stay in the partial file, from which a later
        // attempt can go on.
        if (id == QLatin1String("BRK"))
            QCOMPARE(QFileInfo(DownloadReplyHandler::partialFileName(downloadedFile(id))).size(),
                     qint64(1000));
        // The package had arrived in full, but unusable bytes do not count as progress, so the row
        // falls back to 0.
        if (id == QLatin1String("BAD"))
            QCOMPARE(progressOf(id), 0);

        // Cancelling takes the failed row away, which cleanup requires, and deletes the partial
        // file.
        m_queue->cancel(idOf(id));
        QCOMPARE(downloadState(id), int(DownloadItem::Canceled));
        QVERIFY(!QFileInfo::exists(DownloadReplyHandler::partialFileName(downloadedFile(id))));
    }

    // A book downloaded again whose new file cannot be written has failed,
    // though the earlier download's file is still there.
    void anEarlierFileIsNotTakenForANewOne()
    {
        const QString file = downloadedFile(QStringLiteral("W1"));
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(m_package);
        earlier.close();
        // Makes a folder where the partial file should go, so that opening it for writing fails.
        QVERIFY(QDir().mkpath(DownloadReplyHandler::partialFileName(file)));
        QSignalSpy completed(m_queue.get(), &DownloadScheduler::downloadCompleted);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("arrived unusable")));

        QVERIFY(add(QStringLiteral("W1")));
        QTRY_COMPARE(downloadState(QStringLiteral("W1")), int(DownloadItem::Failed));
        QTRY_VERIFY(!switchedOn(QStringLiteral("W1")));
        QCOMPARE(completed.count(), 0);

        // The obstacle is a folder, not a file, so the test clears it away itself before
        // cancelling.
        QVERIFY(QDir(DownloadReplyHandler::partialFileName(file)).removeRecursively());
        m_queue->cancel(idOf(QStringLiteral("W1")));
    }

    // Switching a failed download on goes on from where it stopped.
    void aFailedDownloadResumes()
    {
        m_double.setBreakAfter(QStringLiteral("/api/content/mbk/R1"), 600);
        QVERIFY(add(QStringLiteral("R1")));
        QTRY_COMPARE(downloadState(QStringLiteral("R1")), int(DownloadItem::Failed));
        QTRY_VERIFY(!switchedOn(QStringLiteral("R1")));
        // Takes the break away, so the second attempt can run to the end.
        m_double.setBreakAfter(QStringLiteral("/api/content/mbk/R1"), -1);
        QSignalSpy completed(m_queue.get(), &DownloadScheduler::downloadCompleted);
        m_queue->setSwitchedOn(idOf(QStringLiteral("R1")), true);
        QTRY_COMPARE(completed.count(), 1);
        // Ranges count from 0, so after 600 received bytes the next one is byte 600. The open end
        // asks for all the rest.
        QCOMPARE(m_double.requests().last().headers.value("range"), QByteArray("bytes=600-"));
        QCOMPARE(downloadState(QStringLiteral("R1")), int(DownloadItem::Completed));
        QFile file(downloadedFile(QStringLiteral("R1")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Comparing the whole content shows that the two parts were joined without a gap or an
        // overlap.
        QCOMPARE(file.readAll(), m_package);
    }

    // The queue starts 20 transfers by itself; what the user starts is not limited.
    void theQueueRunsTwentyAtATime()
    {
        // Held transfers start but do not finish, so the numbers of running and waiting downloads
        // stay still while they are compared.
        m_double.setHeld(true);
        QStringList ids;
        for (int i = 0; i < 25; ++i)
            ids << QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));
        for (const QString& id : ids)
            QVERIFY(add(id));
        // Compared without waiting, since addItem stores the state before it returns. L00 to L19
        // run, and L20 to L24 wait.
        QCOMPARE(countIn(DownloadItem::Downloading, QStringLiteral("L")), 20);
        QCOMPARE(countIn(DownloadItem::Queued, QStringLiteral("L")), 5);
        QCOMPARE(m_queue->downloadQueueSize(), 5);
        QCOMPARE(switchedOnRows(), 20);
        for (int i = 20; i < 25; ++i)
            QVERIFY(!switchedOn(ids[i]));
        // Only a running download has a reply, and it is found by type and id together.
        QVERIFY(m_queue->getNetworkReply(DownloadItemType::Book, ids[0]));
        QVERIFY(!m_queue->getNetworkReply(DownloadItemType::Book, ids[20]));
        QVERIFY(!m_queue->getNetworkReply(DownloadItemType::PDFBook, ids[0]));
        // A new download that waits has an empty partial file.
        QVERIFY(QFileInfo::exists(DownloadReplyHandler::partialFileName(downloadedFile(ids[24]))));
        // A held transfer still delivers some of its bytes, so progress shows before it is
        // released.
        QTRY_VERIFY(progressOf(ids[0]) > 0);

        // One ends: the oldest waiting one starts.
        QTRY_VERIFY(m_double.heldTransfers() > 0);
        m_double.release(ids[0]);
        QTRY_COMPARE(downloadState(ids[0]), int(DownloadItem::Completed));
        QTRY_COMPARE(downloadState(ids[20]), int(DownloadItem::Downloading));
        QVERIFY(switchedOn(ids[20]));
        // L20 has taken the place of L00, so L21 to L24 are left waiting.
        QCOMPARE(m_queue->downloadQueueSize(), 4);

        // Pausing frees a slot; the row stays.
        m_queue->setSwitchedOn(idOf(ids[1]), false);
        // Pausing takes effect through the event loop, hence the waits. L21 then moves up and
        // three downloads still wait.
        QTRY_COMPARE(downloadState(ids[1]), int(DownloadItem::Paused));
        QTRY_COMPARE(downloadState(ids[21]), int(DownloadItem::Downloading));
        QVERIFY(!switchedOn(ids[1]));
        QVERIFY(!m_queue->getNetworkReply(DownloadItemType::Book, ids[1]));

        // Adding the paused book again stores nothing and resumes it, past the limit.
        QVERIFY(!add(ids[1]));
        // addItem returned false as the book has an open record, yet it switched that record's row
        // on again.
        QVERIFY(switchedOn(ids[1]));
        QTRY_COMPARE(downloadState(ids[1]), int(DownloadItem::Downloading));
        // L02 to L21 fill the 20 places, and the resumed L01 is the one above the limit.
        QCOMPARE(countIn(DownloadItem::Downloading, QStringLiteral("L")), 21);
        const QVector<DownloadRecord> all = downloadRecords();
        QCOMPARE(std::count_if(all.cbegin(), all.cend(),
                               [&](const DownloadRecord& r) { return r.itemId == ids[1]; }),
                 1);

        // Cancelling a waiting download frees no slot; cancelling a running one does.
        m_queue->cancel(idOf(ids[24]));
        // A waiting download has no transfer to stop, so its record and its empty partial file are
        // dealt with before cancel returns.
        QCOMPARE(downloadState(ids[24]), int(DownloadItem::Canceled));
        QVERIFY(!QFileInfo::exists(DownloadReplyHandler::partialFileName(downloadedFile(ids[24]))));
        m_queue->cancel(idOf(ids[2]));
        QCOMPARE(downloadState(ids[2]), int(DownloadItem::Canceled));
        // Ending L02 brings the running ones from 21 down to 20, which is still the limit, so
        // nothing may start. The wait gives a wrongly started download time to show up.
        QTest::qWait(100);
        QCOMPARE(countIn(DownloadItem::Downloading, QStringLiteral("L")), 20);
        // L22 and L23 are the two left waiting.
        QCOMPARE(m_queue->downloadQueueSize(), 2);

        // Everything else arrives; the last row says so.
        QSignalSpy allDone(m_queue.get(), &DownloadScheduler::allDownloadCompleted);
        m_double.setHeld(false);
        m_double.release();
        // 25 were added and L24 and L02 cancelled, which leaves 23, counting L00 that ended
        // earlier. The longer timeout allows for that many transfers.
        QTRY_COMPARE_WITH_TIMEOUT(countIn(DownloadItem::Completed, QStringLiteral("L")), 23, 30000);
        QTRY_COMPARE(model()->rowCount(), 0);
        QCOMPARE(allDone.count(), 1);
    }

    // A book and a PDF book of the same id are two downloads; a completed
    // one can be downloaded again.
    void theSameContentAgain()
    {
        // Holding keeps the first P1 from finishing before the second is added, so both rows can
        // be seen together.
        m_double.setHeld(true);
        QVERIFY(add(QStringLiteral("P1")));
        QVERIFY(add(QStringLiteral("P1"), DownloadItemType::PDFBook));
        QCOMPARE(model()->rowCount(), 2);
        QCOMPARE(switchedOnRows(), 2);
        m_double.setHeld(false);
        m_double.release();
        QTRY_COMPARE(downloadState(QStringLiteral("P1")), int(DownloadItem::Completed));
        QTRY_COMPARE(downloadState(QStringLiteral("P1"), DownloadItemType::PDFBook),
                     int(DownloadItem::Completed));
        // Unlike the paused book in the test above, a completed one has no open record, so this is
        // accepted as a new download.
        QVERIFY(add(QStringLiteral("P1")));
        QTRY_COMPARE(model()->rowCount(), 0);
        int books = 0;
        for (const DownloadRecord& r : downloadRecords())
            books += r.itemId == QLatin1String("P1") && r.type == int(DownloadItemType::Book);
        // The completed record is kept beside the new one. The PDF book has a record of its own
        // and is not counted here.
        QCOMPARE(books, 2);
    }

    // Media files come by address and are only handed on.
    void aMediaFileByAddress()
    {
        QSignalSpy completed(m_queue.get(), &DownloadScheduler::downloadCompleted);
        const QString file = downloadedFile(QStringLiteral("M1"), DownloadItemType::MediaDataFile);
        // The caller gives the address and the target file, where the overload used by add works
        // both out from the type and id.
        QVERIFY(m_queue->addItem(QStringLiteral("M1"),
                                 QUrl(m_double.baseUrl() + QStringLiteral("/api/content/pbk/M1")), file,
                                 DownloadItemType::MediaDataFile, QStringLiteral("M1")));
        QTRY_COMPARE(completed.count(), 1);
        QCOMPARE(completed.first().at(0).value<DownloadItemType>(), DownloadItemType::MediaDataFile);
        QCOMPARE(completed.first().at(2).toString(), file);
        // The 5000 bytes are no signed package, yet the download completes: the package checks do
        // not apply to media files.
        QCOMPARE(QFileInfo(file).size(), qint64(5000));
    }

    // A paused download cancelled: its partial file goes with it.
    void cancellingAPausedDownload()
    {
        m_double.setHeld(true);
        QVERIFY(add(QStringLiteral("Q1")));
        const QString partial = DownloadReplyHandler::partialFileName(downloadedFile(QStringLiteral("Q1")));
        // Waits until some bytes have been written, so that there is a partial file to delete
        // later.
        QTRY_VERIFY(QFileInfo(partial).size() > 0);
        m_queue->setSwitchedOn(idOf(QStringLiteral("Q1")), false);
        QTRY_COMPARE(downloadState(QStringLiteral("Q1")), int(DownloadItem::Paused));

        QSignalSpy allDone(m_queue.get(), &DownloadScheduler::allDownloadCompleted);
        m_queue->cancel(idOf(QStringLiteral("Q1")));
        QCOMPARE(downloadState(QStringLiteral("Q1")), int(DownloadItem::Canceled));
        QVERIFY(!QFileInfo::exists(partial));
        // The signal comes when the last row goes, even if that download was cancelled and not
        // completed, and it comes before cancel returns.
        QCOMPARE(allDone.count(), 1);
    }

    // A list the previous run left: running downloads resume where their
    // files end, waiting and failed ones start, a paused one waits on top,
    // and ended ones are not shown.
    void aListOfThePreviousRunIsRestored()
    {
        // A path apart from the shared queue's list, so neither scheduler sees the records of the
        // other.
        const QString path = Vesk::Testing::testHome() + QStringLiteral("/earlier/downloads.db");
        {
            // Lets the scheduler create the table, then ends with the block, so the records are
            // written into a list that is not in use.
            DownloadScheduler earlier(path);
            QVERIFY(earlier.openDb());
        }
        {
            auto db = Vesk::Db::Database::open(path, Vesk::Db::Database::ReadWrite);
            // The order counts: the ids follow it, and restored rows are compared with it further
            // down.
            const QList<QPair<QString, int>> left = {{QStringLiteral("RD"), DownloadItem::Downloading},
                                                     {QStringLiteral("RQ"), DownloadItem::Queued},
                                                     {QStringLiteral("RF"), DownloadItem::Failed},
                                                     {QStringLiteral("RP"), DownloadItem::Paused},
                                                     {QStringLiteral("RC"), DownloadItem::Completed},
                                                     {QStringLiteral("RX"), DownloadItem::Canceled}};
            for (const auto& [id, state] : left)
                db->execute(QStringLiteral("INSERT INTO \"DownloadItem\" VALUES (NULL, ?, ?, ?, 1, ?, ?)"),
                            {id, m_double.baseUrl() + QStringLiteral("/api/content/mbk/") + id,
                             downloadedFile(id), id, state});
        }
        // What the running and the paused one had received.
        for (const char* id : {"RD", "RP"}) {
            // Uses the name the scheduler itself would look for, since a resumed download goes on
            // from the size of this file.
            const QString partial = DownloadReplyHandler::partialFileName(downloadedFile(QLatin1String(id)));
            QVERIFY(QDir().mkpath(QFileInfo(partial).absolutePath()));
            QFile begun(partial);
            QVERIFY(begun.open(QIODevice::WriteOnly));
            // A true beginning of the package, so that RD can pass its checks once the rest is
            // added.
            begun.write(m_package.left(700));
        }

        DownloadScheduler restored(path);
        // Connected before restore, which starts downloads on its own.
        QSignalSpy completed(&restored, &DownloadScheduler::downloadCompleted);
        QVERIFY(restored.openDb());
        restored.restore();
        // RF, RQ and RD stand in the reverse of the order they were stored, newest on top, with
        // the paused RP above them. RC and RX have ended and get no row.
        QCOMPARE(titles(restored.model()), (QStringList{QStringLiteral("RP"), QStringLiteral("RF"),
                                                        QStringLiteral("RQ"), QStringLiteral("RD")}));
        QVERIFY(!restored.model()
                     ->index(0, DownloadScheduler::SwitchColumn)
                     .data(DownloadScheduler::SwitchedOnRole)
                     .toBool());

        // RD, RQ and RF complete; RP stays paused.
        QTRY_COMPARE(completed.count(), 3);
        for (const char* id : {"RD", "RQ", "RF"})
            QCOMPARE(downloadState(QLatin1String(id), DownloadItemType::Book, path),
                     int(DownloadItem::Completed));
        QCOMPARE(downloadState(QStringLiteral("RP"), DownloadItemType::Book, path),
                 int(DownloadItem::Paused));
        // The first 700 bytes were on disk, so the request starts at byte 700.
        QCOMPARE(m_double.requestsTo(QStringLiteral("/api/content/mbk/RD")).first().headers.value("range"),
                 QByteArray("bytes=700-"));
        // A partial file alone does not start a download: the paused state keeps RP from being
        // requested.
        QVERIFY(m_double.requestsTo(QStringLiteral("/api/content/mbk/RP")).isEmpty());
        QFile file(downloadedFile(QStringLiteral("RD")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), m_package);
        QCOMPARE(titles(restored.model()), QStringList{QStringLiteral("RP")});

        // A download that was not running is ended through its file alone.
        restored.cancel(restored.model()->index(0, DownloadScheduler::IdColumn).data().toString().toInt());
        QCOMPARE(downloadState(QStringLiteral("RP"), DownloadItemType::Book, path),
                 int(DownloadItem::Canceled));
        // No transfer was running for RP in this scheduler, so cancel has to find the partial file
        // from the record.
        QVERIFY(
            !QFileInfo::exists(DownloadReplyHandler::partialFileName(downloadedFile(QStringLiteral("RP")))));
        QCOMPARE(restored.model()->rowCount(), 0);
    }
};

int main(int argc, char** argv)
{
    // Comes before the application and the test object, so that no path is worked out from the
    // real user folders.
    Vesk::Testing::isolateUserFolders();
    QCoreApplication app(argc, argv);
    DownloadSchedulerTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_downloadscheduler.moc"
