#include "core/controller/ApplicationController.h"
#include "core/library/DownloadQueue.h"
#include "core/library/LibraryService.h"
#include "core/service/ReplyHandler.h"
#include "core/settings/Settings.h"
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"
#include "tools/webdouble/BookPackages.h"
#include "tools/webdouble/WebDouble.h"
#include "Vesk/UI/Core/DownloadManager/DownloadManager.h"
#include "Vesk/UI/Core/Frame/Frame.h"

#include <QHeaderView>
#include <QMenu>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

using Vesk::DownloadItemType;
using Vesk::Settings;
using Vesk::Service::DownloadReplyHandler;
using Vesk::Testing::WebDouble;
using Vesk::UI::DownloadItem;
using Vesk::UI::DownloadManager;

namespace {

struct Record
{
    int id = 0;
    QString itemId;
    int type = 0;
    int state = -1;
};

// The list as it stands on disk.
QVector<Record> records()
{
    auto db =
        Vesk::Db::Database::open(Settings::getDownloadManagerDBFilePath(), Vesk::Db::Database::ReadOnly);
    QVector<Record> all;
    for (const auto& row : db->select(QStringLiteral("SELECT id, itemId, itemType, state FROM DownloadItem")))
        all.push_back(
            {row.value(0).toInt(), row.value(1).toString(), row.value(2).toInt(), row.value(3).toInt()});
    return all;
}

// The state of the newest record of a content; -1 when there is none.
int stateOf(const QString& itemId, DownloadItemType type = DownloadItemType::Book)
{
    int state = -1;
    for (const Record& r : records())
        if (r.itemId == itemId && r.type == int(type))
            state = r.state;
    return state;
}

int countIn(int state, const QString& prefix)
{
    int n = 0;
    for (const Record& r : records())
        n += r.state == state && r.itemId.startsWith(prefix);
    return n;
}

QString fileOf(const QString& itemId, DownloadItemType type = DownloadItemType::Book)
{
    return Settings::getDownloadFullFileName(type, itemId);
}

} // namespace

class DownloadManagerTest : public QObject
{
    Q_OBJECT
    QCA::Initializer m_qca;
    WebDouble m_double;
    QByteArray m_package;

    DownloadManager* manager() { return DownloadManager::instance(); }
    QTableView* table() { return manager()->findChild<QTableView*>(QStringLiteral("tableView")); }
    QAbstractItemModel* model() { return table()->model(); }

    int rowOf(const QString& title)
    {
        for (int row = 0; row < model()->rowCount(); ++row)
            if (model()->index(row, 0).data().toString() == title)
                return row;
        return -1;
    }
    QPushButton* buttonOf(const QString& title)
    {
        const int row = rowOf(title);
        return row < 0 ? nullptr : qobject_cast<QPushButton*>(table()->indexWidget(model()->index(row, 2)));
    }
    QProgressBar* barOf(const QString& title)
    {
        const int row = rowOf(title);
        return row < 0 ? nullptr : qobject_cast<QProgressBar*>(table()->indexWidget(model()->index(row, 1)));
    }
    int checkedButtons()
    {
        int n = 0;
        for (int row = 0; row < model()->rowCount(); ++row)
            if (auto* b = qobject_cast<QPushButton*>(table()->indexWidget(model()->index(row, 2))))
                n += b->isChecked();
        return n;
    }

    // Opens the row's context menu the way a right-click does.
    QMenu* openMenu(const QString& title)
    {
        const QRect cell = table()->visualRect(model()->index(rowOf(title), 0));
        manager()->customMenuRequested(cell.center());
        QMenu* found = nullptr;
        for (QMenu* menu : manager()->findChildren<QMenu*>())
            if (menu->isVisible())
                found = menu;
        return found;
    }
    void cancel(const QString& title)
    {
        QMenu* menu = openMenu(title);
        QVERIFY(menu);
        menu->actions().first()->trigger();
        menu->close();
    }

    bool add(const QString& id, DownloadItemType type = DownloadItemType::Book)
    {
        return manager()->addItem(id, type, id, QStringLiteral("1.0"));
    }

private slots:
    void initTestCase()
    {
        Vesk::Testing::PackageKey key;
        Settings::setPackagePublicKey(key.publicKeyDer());
        m_package = Vesk::Testing::makeBookPackage(QStringLiteral("00001_001"), QStringLiteral("00001"),
                                                   QStringLiteral("کتاب نمونه"), key);
        for (const char* id : {"G01", "R1", "P1", "Q1", "C1"})
            m_double.addContent(QStringLiteral("mbk"), QLatin1String(id), m_package);
        for (int i = 0; i < 25; ++i)
            m_double.addContent(QStringLiteral("mbk"), QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')),
                                m_package);
        m_double.addContent(QStringLiteral("mbk"), QStringLiteral("E1"), m_package);
        m_double.addContent(QStringLiteral("mbk"), QStringLiteral("BRK"), m_package);
        m_double.addContent(QStringLiteral("mbk"), QStringLiteral("REF"), m_package);
        m_double.addContent(QStringLiteral("pbk"), QStringLiteral("P1"), QByteArray(3000, 'p'));
        m_double.addContent(QStringLiteral("pbk"), QStringLiteral("M1"), QByteArray(5000, 'm'));
        // A package signed by someone else.
        Vesk::Testing::PackageKey foreign;
        m_double.addContent(QStringLiteral("mbk"), QStringLiteral("BAD"),
                            Vesk::Testing::makeBookPackage(QStringLiteral("00009_001"),
                                                           QStringLiteral("00009"), QStringLiteral("forged"),
                                                           foreign));
        m_double.useAsServiceBase();
        QVERIFY(m_package.size() > 1500);
        QVERIFY(manager());
    }

    void init()
    {
        m_double.reset();
        m_double.clearRequests();
        manager()->show();
    }

    void cleanup()
    {
        QCOMPARE(model()->rowCount(), 0);
        // What this case set off has ended before the next one counts signals.
        QVERIFY(Vesk::Library::LibraryService::waitForDownloadImports(30000));
        QCoreApplication::processEvents();
    }

    void theDialog()
    {
        QCOMPARE(manager()->windowTitle(), QStringLiteral("Download Manager"));
        QCOMPARE(manager()->frame()->size(), QSize(450, 300));
        QCOMPARE(model()->columnCount(), 4);
        QCOMPARE(model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Title"));
        QCOMPARE(model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Progress"));
        QCOMPARE(model()->headerData(2, Qt::Horizontal).toString(), QString());
        QVERIFY(table()->isColumnHidden(3));
        QCOMPARE(table()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(table()->selectionBehavior(), QAbstractItemView::SelectRows);
        // A click on the empty list opens no menu.
        manager()->customMenuRequested(QPoint(5, 5));
        QVERIFY(manager()->findChildren<QMenu*>().isEmpty());
        QCOMPARE(manager()->downloadQueueSize(), 0);
    }

    // Only books, samples and PDF books come by id, and only under an id
    // that can name a file.
    void whatCannotBeAdded()
    {
        QVERIFY(!manager()->addItem(QStringLiteral("m"), DownloadItemType::MediaDataFile,
                                    QStringLiteral("M1"), QStringLiteral("1.0")));
        for (const char* id : {"../G01", "a/b", "", "x.y", "G01/..", "G 01"})
            QVERIFY2(!add(QString::fromUtf8(id)), id);
        QCOMPARE(model()->rowCount(), 0);
        QVERIFY(records().isEmpty());
        QVERIFY(m_double.requests().isEmpty());
    }

    // A finished book goes to the controller and into the library; its row goes.
    void aFinishedBookIsImported()
    {
        auto* controller = Vesk::ApplicationController::instance();
        QSignalSpy completed(controller, &Vesk::ApplicationController::downloadCompleted);
        QSignalSpy updated(controller, &Vesk::ApplicationController::libraryDataUpdated);
        QSignalSpy allDone(manager(), &DownloadManager::allDownloadCompleted);
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        QVERIFY(manager()->addItem(QStringLiteral("کتاب 1"), DownloadItemType::Book, QStringLiteral("G01"),
                                   QStringLiteral("1.0")));
        QLocale::setDefault(QLocale::c());
        QCOMPARE(model()->index(0, 0).data().toString(), QStringLiteral("کتاب ۱"));
        QCOMPARE(model()->index(0, 3).data().toString().toInt(), records().first().id);

        QTRY_COMPARE(completed.count(), 1);
        QCOMPARE(completed.first().at(0).value<DownloadItemType>(), DownloadItemType::Book);
        QCOMPARE(completed.first().at(1).toString(), QStringLiteral("G01"));
        QCOMPARE(completed.first().at(2).toString(), fileOf(QStringLiteral("G01")));
        QCOMPARE(stateOf(QStringLiteral("G01")), int(DownloadItem::Completed));
        QCOMPARE(model()->rowCount(), 0);
        QCOMPARE(allDone.count(), 1);
        QVERIFY(!manager()->frame()->isVisible());

        QTRY_COMPARE(updated.count(), 1);
        const auto volume =
            Vesk::Library::LibraryService::getInstance()->getDocument(QStringLiteral("00001_001"));
        QVERIFY(volume && volume->downloaded);
        const WebDouble::Request request = m_double.requestsTo(QStringLiteral("/api/content/")).first();
        QCOMPARE(request.path, QStringLiteral("/api/content/mbk/G01"));
        QCOMPARE(request.query.queryItemValue(QStringLiteral("ver")), QStringLiteral("1.0"));
    }

    // A server error, a missing book, a refused or broken connection and a
    // package that fails its checks each leave a failed row and nothing in
    // the library.
    void failuresLeaveAFailedRow_data()
    {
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
        if (id == QLatin1String("REF"))
            m_double.setRefusing(true);
        QSignalSpy completed(Vesk::ApplicationController::instance(),
                             &Vesk::ApplicationController::downloadCompleted);
        QSignalSpy updated(Vesk::ApplicationController::instance(),
                           &Vesk::ApplicationController::libraryDataUpdated);
        if (id == QLatin1String("BAD"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("arrived unusable")));

        QVERIFY(add(id));
        QTRY_COMPARE(stateOf(id), int(DownloadItem::Failed));
        m_double.setRefusing(false);
        m_double.setStatus(QStringLiteral("/api/content/mbk/E1"), 0);
        m_double.setBreakAfter(QStringLiteral("/api/content/mbk/BRK"), -1);
        QTRY_VERIFY(buttonOf(id) && !buttonOf(id)->isChecked());
        QCOMPARE(model()->rowCount(), 1);
        QVERIFY(!QFileInfo::exists(fileOf(id)));
        QTest::qWait(100);
        QCOMPARE(completed.count(), 0);
        QCOMPARE(updated.count(), 0);
        QVERIFY(!Vesk::Library::LibraryService::getInstance()->getDocument(QStringLiteral("00009_001")));
        if (id == QLatin1String("BRK"))
            QCOMPARE(QFileInfo(DownloadReplyHandler::partialFileName(fileOf(id))).size(), qint64(1000));
        if (id == QLatin1String("BAD"))
            QCOMPARE(barOf(id)->value(), 0);

        cancel(id);
        QCOMPARE(stateOf(id), int(DownloadItem::Canceled));
        QVERIFY(!QFileInfo::exists(DownloadReplyHandler::partialFileName(fileOf(id))));
    }

    // A book downloaded again whose new file cannot be written has failed,
    // though the earlier download's file is still there.
    void anEarlierFileIsNotTakenForANewOne()
    {
        const QString file = fileOf(QStringLiteral("W1"));
        m_double.addContent(QStringLiteral("mbk"), QStringLiteral("W1"), m_package);
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(m_package);
        earlier.close();
        QVERIFY(QDir().mkpath(DownloadReplyHandler::partialFileName(file)));
        QSignalSpy completed(manager(), &DownloadManager::downloadCompleted);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("arrived unusable")));

        QVERIFY(add(QStringLiteral("W1")));
        QTRY_COMPARE(stateOf(QStringLiteral("W1")), int(DownloadItem::Failed));
        QTRY_VERIFY(!buttonOf(QStringLiteral("W1"))->isChecked());
        QCOMPARE(completed.count(), 0);

        QVERIFY(QDir(DownloadReplyHandler::partialFileName(file)).removeRecursively());
        cancel(QStringLiteral("W1"));
    }

    // Play on a failed download goes on from where it stopped.
    void aFailedDownloadResumes()
    {
        m_double.setBreakAfter(QStringLiteral("/api/content/mbk/R1"), 600);
        QVERIFY(add(QStringLiteral("R1")));
        QTRY_COMPARE(stateOf(QStringLiteral("R1")), int(DownloadItem::Failed));
        m_double.setBreakAfter(QStringLiteral("/api/content/mbk/R1"), -1);
        QSignalSpy completed(Vesk::ApplicationController::instance(),
                             &Vesk::ApplicationController::downloadCompleted);
        buttonOf(QStringLiteral("R1"))->click();
        QTRY_COMPARE(completed.count(), 1);
        QCOMPARE(m_double.requests().last().headers.value("range"), QByteArray("bytes=600-"));
        QCOMPARE(stateOf(QStringLiteral("R1")), int(DownloadItem::Completed));
        QFile file(fileOf(QStringLiteral("R1")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), m_package);
    }

    // The queue starts 20 transfers by itself; what the user starts is not limited.
    void theQueueRunsTwentyAtATime()
    {
        m_double.setHeld(true);
        QStringList ids;
        for (int i = 0; i < 25; ++i)
            ids << QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));
        for (const QString& id : ids)
            QVERIFY(add(id));
        QCOMPARE(countIn(DownloadItem::Downloading, QStringLiteral("L")), 20);
        QCOMPARE(countIn(DownloadItem::Queued, QStringLiteral("L")), 5);
        QCOMPARE(manager()->downloadQueueSize(), 5);
        QCOMPARE(checkedButtons(), 20);
        for (int i = 20; i < 25; ++i)
            QVERIFY(!buttonOf(ids[i])->isChecked());
        QVERIFY(manager()->getNetworkReply(DownloadItemType::Book, ids[0]));
        QVERIFY(!manager()->getNetworkReply(DownloadItemType::Book, ids[20]));
        QVERIFY(!manager()->getNetworkReply(DownloadItemType::PDFBook, ids[0]));
        // A new download that waits has an empty partial file.
        QVERIFY(QFileInfo::exists(DownloadReplyHandler::partialFileName(fileOf(ids[24]))));

        // One ends: the oldest waiting one starts.
        QTRY_VERIFY(m_double.heldTransfers() > 0);
        m_double.release(ids[0]);
        QTRY_COMPARE(stateOf(ids[0]), int(DownloadItem::Completed));
        QTRY_COMPARE(stateOf(ids[20]), int(DownloadItem::Downloading));
        QTRY_VERIFY(buttonOf(ids[20])->isChecked());
        QCOMPARE(manager()->downloadQueueSize(), 4);

        // Pausing frees a slot; the row stays.
        buttonOf(ids[1])->click();
        QTRY_COMPARE(stateOf(ids[1]), int(DownloadItem::Paused));
        QTRY_COMPARE(stateOf(ids[21]), int(DownloadItem::Downloading));
        QVERIFY(!buttonOf(ids[1])->isChecked());
        QVERIFY(!manager()->getNetworkReply(DownloadItemType::Book, ids[1]));

        // Adding the paused book again stores nothing and resumes it, past the limit.
        QVERIFY(!add(ids[1]));
        QTRY_COMPARE(stateOf(ids[1]), int(DownloadItem::Downloading));
        QVERIFY(buttonOf(ids[1])->isChecked());
        QCOMPARE(countIn(DownloadItem::Downloading, QStringLiteral("L")), 21);
        const QVector<Record> all = records();
        QCOMPARE(std::count_if(all.cbegin(), all.cend(), [&](const Record& r) { return r.itemId == ids[1]; }),
                 1);

        // Cancelling a waiting download frees no slot; cancelling a running one does.
        cancel(ids[24]);
        QCOMPARE(stateOf(ids[24]), int(DownloadItem::Canceled));
        QVERIFY(!QFileInfo::exists(DownloadReplyHandler::partialFileName(fileOf(ids[24]))));
        cancel(ids[2]);
        QCOMPARE(stateOf(ids[2]), int(DownloadItem::Canceled));
        QTest::qWait(100);
        QCOMPARE(countIn(DownloadItem::Downloading, QStringLiteral("L")), 20);
        QCOMPARE(manager()->downloadQueueSize(), 2);

        // Everything else arrives; the last row closes the dialog.
        QSignalSpy allDone(manager(), &DownloadManager::allDownloadCompleted);
        m_double.setHeld(false);
        m_double.release();
        QTRY_COMPARE_WITH_TIMEOUT(countIn(DownloadItem::Completed, QStringLiteral("L")), 23, 30000);
        QTRY_COMPARE(model()->rowCount(), 0);
        QCOMPARE(allDone.count(), 1);
        QVERIFY(!manager()->frame()->isVisible());
    }

    // A book and a PDF book of the same id are two downloads; a completed
    // one can be downloaded again.
    void theSameContentAgain()
    {
        m_double.setHeld(true);
        QVERIFY(add(QStringLiteral("P1")));
        QVERIFY(add(QStringLiteral("P1"), DownloadItemType::PDFBook));
        QCOMPARE(model()->rowCount(), 2);
        QCOMPARE(checkedButtons(), 2);
        m_double.setHeld(false);
        m_double.release();
        QTRY_COMPARE(stateOf(QStringLiteral("P1")), int(DownloadItem::Completed));
        QTRY_COMPARE(stateOf(QStringLiteral("P1"), DownloadItemType::PDFBook), int(DownloadItem::Completed));
        QVERIFY(add(QStringLiteral("P1")));
        QTRY_COMPARE(model()->rowCount(), 0);
        int books = 0;
        for (const Record& r : records())
            books += r.itemId == QLatin1String("P1") && r.type == int(DownloadItemType::Book);
        QCOMPARE(books, 2);
    }

    // The library page's downloads come through the core's queue.
    void theLibraryQueuesHere()
    {
        QSignalSpy completed(manager(), &DownloadManager::downloadCompleted);
        auto* queue = Vesk::Library::IDownloadQueue::instance();
        QVERIFY(queue->addItem(QStringLiteral("C1"), DownloadItemType::Book, QStringLiteral("C1"),
                               QStringLiteral("1.0"), 1));
        QVERIFY(!queue->addItem(QStringLiteral("x"), DownloadItemType::Book, QStringLiteral("../C1"),
                                QStringLiteral("1.0"), std::nullopt));
        QTRY_COMPARE(completed.count(), 1);
        const WebDouble::Request request = m_double.requestsTo(QStringLiteral("/api/content/")).first();
        QCOMPARE(request.path, QStringLiteral("/api/content/mbk/C1"));
        QCOMPARE(request.query.queryItemValue(QStringLiteral("list")), QStringLiteral("1"));
    }

    // Media files come by address and are only handed on.
    void aMediaFileByAddress()
    {
        QSignalSpy completed(manager(), &DownloadManager::downloadCompleted);
        const QString file = fileOf(QStringLiteral("M1"), DownloadItemType::MediaDataFile);
        QVERIFY(manager()->addItem(QStringLiteral("M1"),
                                   QUrl(m_double.baseUrl() + QStringLiteral("/api/content/pbk/M1")), file,
                                   DownloadItemType::MediaDataFile, QStringLiteral("M1")));
        QTRY_COMPARE(completed.count(), 1);
        QCOMPARE(completed.first().at(0).value<DownloadItemType>(), DownloadItemType::MediaDataFile);
        QCOMPARE(completed.first().at(2).toString(), file);
        QCOMPARE(QFileInfo(file).size(), qint64(5000));
    }

    // The context menu cancels; its pictures follow the reading direction.
    void cancellingAPausedDownload()
    {
        m_double.setHeld(true);
        QVERIFY(add(QStringLiteral("Q1")));
        QTRY_VERIFY(QFileInfo(DownloadReplyHandler::partialFileName(fileOf(QStringLiteral("Q1")))).size() >
                    0);
        buttonOf(QStringLiteral("Q1"))->click();
        QTRY_COMPARE(stateOf(QStringLiteral("Q1")), int(DownloadItem::Paused));

        manager()->setLayoutDirection(Qt::RightToLeft);
        QMenu* menu = openMenu(QStringLiteral("Q1"));
        QVERIFY(menu);
        QCOMPARE(menu->layoutDirection(), Qt::RightToLeft);
        QVERIFY(menu->styleSheet().contains(QStringLiteral("menuIconBg___.png")));
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Cancel download"));
        QCOMPARE(menu->actions().first()->shortcut(), QKeySequence(QKeySequence::Delete));
        menu->close();
        manager()->setLayoutDirection(Qt::LeftToRight);
        menu = openMenu(QStringLiteral("Q1"));
        QVERIFY(menu->styleSheet().contains(QStringLiteral("menuIconBgLTR___.png")));
        menu->close();

        QSignalSpy allDone(manager(), &DownloadManager::allDownloadCompleted);
        cancel(QStringLiteral("Q1"));
        QCOMPARE(stateOf(QStringLiteral("Q1")), int(DownloadItem::Canceled));
        QVERIFY(!QFileInfo::exists(DownloadReplyHandler::partialFileName(fileOf(QStringLiteral("Q1")))));
        QCOMPARE(allDone.count(), 1);
        QVERIFY(!manager()->frame()->isVisible());
    }
};

VESK_TEST_MAIN(DownloadManagerTest)
#include "tst_downloadmanager.moc"
