/*
 * Runs the download manager against a local web double and follows books until they are imported,
 * failed, paused or cancelled. The cases share one manager and one double: the packages are served
 * once at the start, and the double is reset before each case. After each case the list must be
 * empty, so a case has to finish or cancel whatever it adds. The row widgets are checked against
 * the states stored in the database.
 */
#include "core/controller/ApplicationController.h"
#include "core/library/DownloadQueue.h"
#include "core/library/LibraryService.h"
#include "core/service/ReplyHandler.h"
#include "core/settings/Settings.h"
#include "tests/support/DownloadList.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/DownloadManager/DownloadManager.h"
#include "Vesk/UI/Core/Frame/Frame.h"

#include <QHeaderView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

using Vesk::DownloadItemType;
using Vesk::Settings;
using Vesk::Service::DownloadReplyHandler;
using Vesk::Testing::downloadedFile;
using Vesk::Testing::downloadRecords;
using Vesk::Testing::downloadState;
using Vesk::Testing::WebDouble;
using Vesk::UI::DownloadItem;
using Vesk::UI::DownloadManager;

class DownloadManagerTest : public QObject
{
    Q_OBJECT
    QCA::Initializer m_qca;
    WebDouble m_double;
    QByteArray m_package;

    DownloadManager* manager() { return DownloadManager::instance(); }
    QTableView* table() { return manager()->findChild<QTableView*>(QStringLiteral("tableView")); }
    QAbstractItemModel* model() { return table()->model(); }

    // Finds a row by the title as displayed, whose digits may have been localised, and gives -1
    // when there is none. Rows come and go with the downloads, so the number must not be kept
    // across event processing.
    int rowOf(const QString& title)
    {
        for (int row = 0; row < model()->rowCount(); ++row)
            if (model()->index(row, 0).data().toString() == title)
                return row;
        return -1;
    }
    // The play/pause button is an index widget in column 2, not model data. Null when the title
    // has no row, which is the case once a download has completed or been cancelled.
    QPushButton* buttonOf(const QString& title)
    {
        const int row = rowOf(title);
        return row < 0 ? nullptr : qobject_cast<QPushButton*>(table()->indexWidget(model()->index(row, 2)));
    }
    // Same lookup for the progress bar in column 1.
    QProgressBar* barOf(const QString& title)
    {
        const int row = rowOf(title);
        return row < 0 ? nullptr : qobject_cast<QProgressBar*>(table()->indexWidget(model()->index(row, 1)));
    }
    // Opens the row's context menu the way a right-click does.
    QMenu* openMenu(const QString& title)
    {
        // The title must be in the list: for row -1 the rectangle would be empty and the request
        // would miss the row.
        const QRect cell = table()->visualRect(model()->index(rowOf(title), 0));
        manager()->customMenuRequested(cell.center());
        QMenu* found = nullptr;
        // A menu opened earlier may still be a child of the manager after closing, so only the
        // visible one is taken.
        for (QMenu* menu : manager()->findChildren<QMenu*>())
            if (menu->isVisible())
                found = menu;
        return found;
    }
    void cancel(const QString& title)
    {
        QMenu* menu = openMenu(title);
        QVERIFY(menu);
        // trigger() runs the action without closing the menu, so it is closed by hand.
        menu->actions().first()->trigger();
        menu->close();
    }

    // Uses the id as the title too, so the helpers above find the row by the same string. False
    // means that no new item was queued.
    bool add(const QString& id, DownloadItemType type = DownloadItemType::Book)
    {
        return manager()->addItem(id, type, id, QStringLiteral("1.0"));
    }

private slots:
    void initTestCase()
    {
        m_package = Vesk::Testing::serveBookPackages(m_double, {"G01", "S1", "E1", "Q1", "C1"});
        QVERIFY(m_package.size() > 1500);
        QVERIFY(manager());
    }

    void init()
    {
        // The packages from initTestCase must outlast this reset, because they are not served
        // again.
        m_double.reset();
        m_double.clearRequests();
        // The dialog closes itself when the last download ends or is cancelled, so it has to be
        // shown again for each case.
        manager()->show();
    }

    void cleanup()
    {
        QCOMPARE(model()->rowCount(), 0);
        // What this case set off has ended before the next one counts signals.
        QVERIFY(Vesk::Library::LibraryService::waitForDownloadImports(30000));
        // Delivers signals the imports have queued, which would otherwise reach the spies of the
        // next case.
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
        // The hidden column holds the database id of the row, which ties a row to its record.
        QVERIFY(table()->isColumnHidden(3));
        QCOMPARE(table()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(table()->selectionBehavior(), QAbstractItemView::SelectRows);
        // A click on the empty list opens no menu.
        manager()->customMenuRequested(QPoint(5, 5));
        QVERIFY(manager()->findChildren<QMenu*>().isEmpty());
        QCOMPARE(manager()->downloadQueueSize(), 0);
    }

    // A finished book goes to the controller and into the library; its row goes.
    void aFinishedBookIsImported()
    {
        auto* controller = Vesk::ApplicationController::instance();
        QSignalSpy completed(controller, &Vesk::ApplicationController::downloadCompleted);
        QSignalSpy updated(controller, &Vesk::ApplicationController::libraryDataUpdated);
        QSignalSpy allDone(manager(), &DownloadManager::allDownloadCompleted);
        // The default locale decides the digits of the displayed title: "1" becomes "۱". It is set
        // back before the title is read, so the digits must have been converted when the item was
        // added.
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        QVERIFY(manager()->addItem(QStringLiteral("کتاب 1"), DownloadItemType::Book, QStringLiteral("G01"),
                                   QStringLiteral("1.0")));
        QLocale::setDefault(QLocale::c());
        QCOMPARE(model()->index(0, 0).data().toString(), QStringLiteral("کتاب ۱"));
        QCOMPARE(model()->index(0, 3).data().toString().toInt(), downloadRecords().first().id);

        QTRY_COMPARE(completed.count(), 1);
        QCOMPARE(completed.first().at(0).value<DownloadItemType>(), DownloadItemType::Book);
        QCOMPARE(completed.first().at(1).toString(), QStringLiteral("G01"));
        QCOMPARE(completed.first().at(2).toString(), downloadedFile(QStringLiteral("G01")));
        QCOMPARE(downloadState(QStringLiteral("G01")), int(DownloadItem::Completed));
        QCOMPARE(model()->rowCount(), 0);
        // The only download has ended, so the list is reported as done exactly once and the dialog
        // closes.
        QCOMPARE(allDone.count(), 1);
        QVERIFY(!manager()->frame()->isVisible());

        // The import goes on after the completion signal, so the library has to be waited for
        // separately.
        QTRY_COMPARE(updated.count(), 1);
        // The library knows the volume by its document id, not by the id G01 it was downloaded
        // under.
        const auto volume =
            Vesk::Library::LibraryService::getInstance()->getDocument(QStringLiteral("00001_001"));
        QVERIFY(volume && volume->downloaded);
        const WebDouble::Request request = m_double.requestsTo(QStringLiteral("/api/content/")).first();
        QCOMPARE(request.path, QStringLiteral("/api/content/mbk/G01"));
        QCOMPARE(request.query.queryItemValue(QStringLiteral("ver")), QStringLiteral("1.0"));
    }

    // The row's widgets show the queue's row: the bar its progress, the
    // button its switch, which a click flips and the queue flips back.
    void theRowWidgetsFollowTheQueue()
    {
        // Holding the transfers keeps S1 under way while its widgets are checked. E1 gets status
        // 500 and fails.
        m_double.setHeld(true);
        m_double.setStatus(QStringLiteral("/api/content/mbk/E1"), 500);
        QVERIFY(add(QStringLiteral("S1")));
        QVERIFY(add(QStringLiteral("E1")));
        QPushButton* button = buttonOf(QStringLiteral("S1"));
        QVERIFY(button && button->isChecked());
        QCOMPARE(button->property("veskBorder").toString(), QStringLiteral("playPause"));
        QTRY_VERIFY(barOf(QStringLiteral("S1"))->value() > 0);
        // A failed download switches its button off but keeps its row.
        QTRY_VERIFY(!buttonOf(QStringLiteral("E1"))->isChecked());

        button->click();
        QTRY_COMPARE(downloadState(QStringLiteral("S1")), int(DownloadItem::Paused));
        QVERIFY(!button->isChecked());
        // Adding an id that is already listed returns false and makes no second row, yet it
        // resumes the paused download: the button is on again and the state goes back to
        // Downloading.
        QVERIFY(!add(QStringLiteral("S1")));
        QVERIFY(button->isChecked());
        QTRY_COMPARE(downloadState(QStringLiteral("S1")), int(DownloadItem::Downloading));

        m_double.setHeld(false);
        m_double.release();
        QTRY_COMPARE(downloadState(QStringLiteral("S1")), int(DownloadItem::Completed));
        // Only S1's row went. E1's failed row stays until it is cancelled, which cleanup() relies
        // on.
        QCOMPARE(model()->rowCount(), 1);
        cancel(QStringLiteral("E1"));
        QCOMPARE(downloadState(QStringLiteral("E1")), int(DownloadItem::Canceled));
    }

    // The library page's downloads come through the core's queue.
    void theLibraryQueuesHere()
    {
        QSignalSpy completed(manager(), &DownloadManager::downloadCompleted);
        auto* queue = Vesk::Library::IDownloadQueue::instance();
        // The last argument is sent on as the "list" query parameter, checked below.
        QVERIFY(queue->addItem(QStringLiteral("C1"), DownloadItemType::Book, QStringLiteral("C1"),
                               QStringLiteral("1.0"), 1));
        // The id becomes part of a file name and of the request path, so one that climbs out of
        // its folder is refused. The empty list at the end of the case shows that nothing was
        // queued.
        QVERIFY(!queue->addItem(QStringLiteral("x"), DownloadItemType::Book, QStringLiteral("../C1"),
                                QStringLiteral("1.0"), std::nullopt));
        QTRY_COMPARE(completed.count(), 1);
        const WebDouble::Request request = m_double.requestsTo(QStringLiteral("/api/content/")).first();
        QCOMPARE(request.path, QStringLiteral("/api/content/mbk/C1"));
        QCOMPARE(request.query.queryItemValue(QStringLiteral("list")), QStringLiteral("1"));
    }

    // The context menu cancels; its pictures follow the reading direction.
    void cancellingAPausedDownload()
    {
        m_double.setHeld(true);
        QVERIFY(add(QStringLiteral("Q1")));
        // Waits until the partial file has content, so that cancelling later has something to
        // remove.
        QTRY_VERIFY(
            QFileInfo(DownloadReplyHandler::partialFileName(downloadedFile(QStringLiteral("Q1")))).size() >
            0);
        buttonOf(QStringLiteral("Q1"))->click();
        QTRY_COMPARE(downloadState(QStringLiteral("Q1")), int(DownloadItem::Paused));

        manager()->setLayoutDirection(Qt::RightToLeft);
        QMenu* menu = openMenu(QStringLiteral("Q1"));
        QVERIFY(menu);
        QCOMPARE(menu->layoutDirection(), Qt::RightToLeft);
        // The right-to-left name is not contained in the LTR one, so the two checks tell the
        // pictures apart.
        QVERIFY(menu->styleSheet().contains(QStringLiteral("menuIconBg___.png")));
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Cancel download"));
        QCOMPARE(menu->actions().first()->shortcut(), QKeySequence(QKeySequence::Delete));
        menu->close();
        manager()->setLayoutDirection(Qt::LeftToRight);
        // The direction is read when a menu is made, so a new one is opened after the change.
        menu = openMenu(QStringLiteral("Q1"));
        QVERIFY(menu->styleSheet().contains(QStringLiteral("menuIconBgLTR___.png")));
        menu->close();

        QSignalSpy allDone(manager(), &DownloadManager::allDownloadCompleted);
        cancel(QStringLiteral("Q1"));
        QCOMPARE(downloadState(QStringLiteral("Q1")), int(DownloadItem::Canceled));
        QVERIFY(
            !QFileInfo::exists(DownloadReplyHandler::partialFileName(downloadedFile(QStringLiteral("Q1")))));
        // Cancelling the last item counts as the end of the list, just as a completed download
        // does, and closes the dialog too.
        QCOMPARE(allDone.count(), 1);
        QVERIFY(!manager()->frame()->isVisible());
    }
};

VESK_TEST_MAIN(DownloadManagerTest)
#include "tst_downloadmanager.moc"
