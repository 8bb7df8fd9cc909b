/*
 * Checks that the download queue survives a restart, by running this same program as a child
 * process. The parent sets up the web double and starts itself with --first-run; main() sends that
 * child to firstRun(), which fills the queue and quits while transfers hang. The parent then reads
 * the database left behind, opens the queue itself and waits for the downloads to end. It must not
 * call DownloadManager::instance() before both child runs are over, since that call restores the
 * list and continues the downloads.
 */
#include "core/controller/ApplicationController.h"
#include "core/library/LibraryService.h"
#include "core/service/ReplyHandler.h"
#include "core/settings/Settings.h"
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"
#include "tools/webdouble/BookPackages.h"
#include "tools/webdouble/WebDouble.h"
#include "Vesk/UI/Core/DownloadManager/DownloadManager.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

using Vesk::DownloadItemType;
using Vesk::Settings;
using Vesk::Testing::WebDouble;
using Vesk::UI::DownloadItem;
using Vesk::UI::DownloadManager;

namespace {

// Reads the list through its own read-only connection, so it shows what is stored, not what a
// manager holds in memory. Both the parent and the child use it. The map keeps one state per item
// id, which is enough because the ids here differ.
QMap<QString, int> statesById()
{
    auto db =
        Vesk::Db::Database::open(Settings::getDownloadManagerDBFilePath(), Vesk::Db::Database::ReadOnly);
    QMap<QString, int> states;
    for (const auto& row : db->select(QStringLiteral("SELECT itemId, state FROM DownloadItem")))
        states.insert(row.value(0).toString(), row.value(1).toInt());
    return states;
}

// Pads to two digits, so id(5) is "L05".
QString id(int i)
{
    return QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));
}

// The first run, in a process of its own: 23 books while transfers hang,
// one failed, one paused; then the program ends with everything under way.
int firstRun()
{
    DownloadManager* manager = DownloadManager::instance();
    // Each step has its own exit code from 10 to 15, so the parent's comparison with 0 shows where
    // the child stopped.
    if (!manager)
        return 10;
    if (!manager->addItem(QStringLiteral("F00"), DownloadItemType::Book, QStringLiteral("F00"),
                          QStringLiteral("1.0")))
        return 11;
    // F00 must have failed before the books are added, so that it takes no slot from them.
    if (!QTest::qWaitFor([] { return statesById().value(QStringLiteral("F00")) == DownloadItem::Failed; },
                         10000))
        return 12;
    for (int i = 0; i < 23; ++i)
        if (!manager->addItem(id(i), DownloadItemType::Book, id(i), QStringLiteral("1.0")))
            return 13;
    auto* table = manager->findChild<QTableView*>(QStringLiteral("tableView"));
    // The rows are newest first: L05 is the 18th row from the top.
    auto* pause = qobject_cast<QPushButton*>(table->indexWidget(table->model()->index(22 - 5, 2)));
    if (!pause || table->model()->index(22 - 5, 0).data().toString() != id(5))
        return 14;
    // Twenty transfers run at a time, so L00 to L19 hold the slots. Pausing L05 frees one for L20,
    // while L21 and L22 stay queued. Waiting for L20 therefore proves that the slot was passed on.
    pause->click();
    if (!QTest::qWaitFor([] { return statesById().value(id(20)) == DownloadItem::Downloading; }, 10000))
        return 15;
    // Some transfers have begun to write their files.
    QTest::qWait(300);
    return 0;
}

} // namespace

class DownloadRestartTest : public QObject
{
    Q_OBJECT
    QCA::Initializer m_qca;
    WebDouble m_double;

private slots:
    void initTestCase()
    {
        if (QCoreApplication::arguments().contains(QStringLiteral("--first-run")))
            QSKIP("the first run of the program");
        Vesk::Testing::PackageKey key;
        Settings::setPackagePublicKey(key.publicKeyDer());
        const QByteArray package = Vesk::Testing::makeBookPackage(
            QStringLiteral("00001_001"), QStringLiteral("00001"), QStringLiteral("t"), key);
        // The transfers are held at 512 below, so a package of this size still has a rest to fetch
        // after the restart.
        QVERIFY(package.size() > 1024);
        for (int i = 0; i < 23; ++i)
            m_double.addContent(QStringLiteral("mbk"), id(i), package);
        m_double.setStatus(QStringLiteral("/api/content/mbk/F00"), 500);
        m_double.useAsServiceBase();
    }

    void theQueueComesBackAfterARestart()
    {
        m_double.setHeld(true, 512);
        QString output;
        QCOMPARE(Vesk::Testing::runSelf({QStringLiteral("--first-run")}, &output), 0);

        // What the first run left: its states as they stood.
        QMap<QString, int> states = statesById();
        // The 23 books and F00.
        QCOMPARE(states.size(), 24);
        QCOMPARE(states.value(QStringLiteral("F00")), int(DownloadItem::Failed));
        QCOMPARE(states.value(id(5)), int(DownloadItem::Paused));
        QCOMPARE(states.value(id(21)), int(DownloadItem::Queued));
        QCOMPARE(states.value(id(22)), int(DownloadItem::Queued));
        QCOMPARE(std::count(states.cbegin(), states.cend(), int(DownloadItem::Downloading)), qsizetype(20));
        QStringList started;
        for (int i = 0; i < 23; ++i)
            if (i != 5 && QFileInfo(Vesk::Service::DownloadReplyHandler::partialFileName(
                                        Settings::getDownloadFullFileName(DownloadItemType::Book, id(i))))
                                  .size() > 0)
                started << id(i);
        // The loop over the resumed books would pass without checking anything if this list were
        // empty.
        QVERIFY(!started.isEmpty());

        // A run that never uses the queue continues nothing.
        m_double.clearRequests();
        // With "none" the child returns from main() before it touches the manager, so no request
        // may reach the double.
        QCOMPARE(Vesk::Testing::runSelf({QStringLiteral("--first-run"), QStringLiteral("none")}, &output), 0);
        QTest::qWait(100);
        QVERIFY(m_double.requests().isEmpty());

        // The next use restores the list: running ones resume where their
        // files end, the paused one waits on top, the failed one waits for a slot.
        m_double.setHeld(false);
        // The spy must exist before the next line opens the queue, because transfers start from
        // there and a completion could be missed.
        QSignalSpy completed(Vesk::ApplicationController::instance(),
                             &Vesk::ApplicationController::downloadCompleted);
        DownloadManager* manager = DownloadManager::instance();
        QVERIFY(manager);
        auto* table = manager->findChild<QTableView*>(QStringLiteral("tableView"));
        QCOMPARE(table->model()->rowCount(), 24);
        QCOMPARE(table->model()->index(0, 0).data().toString(), id(5));
        QCOMPARE(table->model()->index(1, 0).data().toString(), QStringLiteral("F00"));
        states = statesById();
        QCOMPARE(states.value(id(5)), int(DownloadItem::Paused));
        QCOMPARE(states.value(QStringLiteral("F00")), int(DownloadItem::Failed));
        // The twenty transfers that were running take up the slots again, so L21 still has to
        // wait.
        QCOMPARE(states.value(id(21)), int(DownloadItem::Queued));

        // 22 is the 23 books without the paused L05. F00 fails again and is not counted.
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 22, 30000);
        for (const QString& resumed : qAsConst(started)) {
            bool ranged = false;
            // A book may have been asked for more than once, so one request with a byte range is
            // enough to show that it was resumed.
            for (const auto& request : m_double.requestsTo(QStringLiteral("/api/content/mbk/") + resumed))
                ranged = ranged || request.headers.value("range").startsWith("bytes=");
            QVERIFY2(ranged, qPrintable(resumed));
        }
        states = statesById();
        QCOMPARE(std::count(states.cbegin(), states.cend(), int(DownloadItem::Completed)), qsizetype(22));
        QCOMPARE(states.value(id(5)), int(DownloadItem::Paused));
        QCOMPARE(states.value(QStringLiteral("F00")), int(DownloadItem::Failed));
        // Only the paused and the failed item keep their rows.
        QCOMPARE(table->model()->rowCount(), 2);
        // Imports run on after the completion signals, so they are waited for before the test
        // object and its double are destroyed.
        QVERIFY(Vesk::Library::LibraryService::waitForDownloadImports(30000));
    }
};

int main(int argc, char** argv)
{
    // Comes first, so that the settings and the list lie in the test's own folders before anything
    // asks for a path. The child passes here too and must reach the same list as its parent.
    Vesk::Testing::isolateUserFolders();
    QApplication app(argc, argv);
    // Decided before the test object is built, so a child run never creates a web double of its
    // own.
    if (app.arguments().contains(QStringLiteral("--first-run"))) {
        // A child run of the program: the list and the double are the parent's.
        if (app.arguments().contains(QStringLiteral("none")))
            return 0;
        return firstRun();
    }
    DownloadRestartTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_downloadrestart.moc"
