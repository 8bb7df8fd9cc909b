/*
 * Locks the download database from a second connection and checks that the download manager and
 * the core's queue refuse work until the lock is gone, then open the same list with its row
 * intact. The order matters: the list is written and locked before DownloadManager::instance() is
 * first called, because that call opens it.
 */
#include "core/library/DownloadQueue.h"
#include "core/settings/Settings.h"
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/DownloadManager/DownloadManager.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using Vesk::UI::DownloadManager;
namespace Db = Vesk::Db;

// The download list of an earlier run, held by another program when the
// queue is first wanted.
class DownloadListBusyTest : public QObject
{
    Q_OBJECT

private slots:
    void aBusyListIsNeitherDroppedNorGivenUp()
    {
        const QString path = Vesk::Settings::getDownloadManagerDBFilePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // Creates the list without the manager. The folder has to exist first, since SQLite
        // creates the file but not its directories.
        auto holder = Db::Database::open(path, Db::Database::ReadWrite | Db::Database::Create);
        holder->execute(QStringLiteral(
            "CREATE TABLE \"DownloadItem\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"title\" "
            "TEXT "
            "NULL, \"downloadLink\" TEXT NULL, \"fileName\" TEXT NULL, \"itemType\" INTEGER NOT NULL, "
            "\"itemId\" TEXT NULL, \"state\" INTEGER NOT NULL)"));
        holder->execute(QStringLiteral("INSERT INTO \"DownloadItem\" VALUES (NULL, 'paused book', "
                                       "'https://api.example.org/api/content/mbk/B1?ver=1.0', '/tmp/B1.mbk', "
                                       "1, 'B1', 1)"));
        // Takes the lock at once and keeps it until the ROLLBACK. The row above was inserted
        // outside this transaction, so rolling back does not remove it.
        holder->execute(QStringLiteral("BEGIN EXCLUSIVE"));

        // QTest ignores one message per call and fails the case if it does not come, so each
        // refused attempt needs its own line.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("download list cannot be opened")));
        QVERIFY(!DownloadManager::instance());

        // The library page's volumes are refused, and the user hears why.
        auto* queue = Vesk::Library::IDownloadQueue::instance();
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("download list cannot be opened")));
        QVERIFY(!queue->addItem(QStringLiteral("t"), Vesk::DownloadItemType::Book, QStringLiteral("B2"),
                                QStringLiteral("1.0"), std::nullopt));
        QStringList told;
        QTimer answer;
        // exec() blocks while its message box is open, so a repeating timer presses Ok from
        // within. Only visible boxes count, so one already answered is not noted again, and the
        // single entry in the list proves one message.
        connect(&answer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = w->findChild<QMessageBox*>(); box && box->isVisible()) {
                    told << box->text();
                    box->button(QMessageBox::Ok)->click();
                }
        });
        answer.start(10);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("download list cannot be opened")));
        queue->exec();
        answer.stop();
        QCOMPARE(told, QStringList{QStringLiteral("The list of downloads cannot be opened.")});

        // Once the other program lets go, the next use opens the same list.
        holder->execute(QStringLiteral("ROLLBACK"));
        holder.reset();
        DownloadManager* manager = DownloadManager::instance();
        QVERIFY(manager);
        // A failed opening is not remembered, but a successful one is: later calls return the same
        // manager.
        QCOMPARE(DownloadManager::instance(), manager);
        const QAbstractItemModel* rows =
            manager->findChild<QTableView*>(QStringLiteral("tableView"))->model();
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("paused book"));
        // No other file whose name begins with "downloads" may lie beside the list, such as a
        // renamed copy or a fresh replacement.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("downloads*")}, QDir::Files),
                 QStringList{QStringLiteral("downloads.db")});
    }
};

VESK_TEST_MAIN(DownloadListBusyTest)
#include "tst_downloadlistbusy.moc"
