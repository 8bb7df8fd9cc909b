/*
 * Shows the download queue as a table dialog and forwards queue calls to a DownloadScheduler. The
 * scheduler's item model is the shared state: a row inserted there gets a progress bar and a
 * toggle button here, a data change there is copied into those widgets, and a toggle or the cancel
 * action goes back to the scheduler by the row's id. One object serves the process; instance()
 * makes it, opens the database and then restores the earlier rows. The core library reaches the
 * same object through a small IDownloadQueue adapter.
 */
#include "Vesk/UI/Core/DownloadManager/DownloadManager.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/library/DownloadQueue.h"
#include "core/library/DownloadScheduler.h"
#include "core/library/LibraryService.h"
#include "ui_DownloadManager.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/Utility/Utility.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>

namespace Vesk::UI {

namespace {

// Used for both layout directions. customMenuRequested appends one of the two direction sheets
// after it, so where both set the same property of the same selector, the direction sheet wins.
const char* const kMenuBase =
    "QMenu::indicator:checked { image: url(:/Resources/images/menuCheckBox___.png);}"
    "QMenu::item:disabled{color: rgb(145, 145, 145);}QMenu::item{padding:0px 5px 0px 5px;}"
    "QMenu::separator {height: 1px; margin-left: 0px; margin-right: 0px;}";
// Icons and check marks sit in a 37 pixel strip on the right: the item's right border is that
// wide, and the negative right margins of the same size pull icon and indicator into it. Border,
// image slice and margins must change together.
const char* const kMenuRightToLeft =
    "QMenu::item{border-image: url(:/Resources/images/menuIconBg___.png) 0 37 0 0; border-top: 0px "
    "transparent; border-bottom: 0px transparent; border-right: 37px transparent; border-left: 0px "
    "transparent;}QMenu::icon {margin-right:-37px;padding:0px;width: 0px;left: -18px;}QMenu::indicator "
    "{margin-right:-37px;padding:0px;width: 0px;height: 37px;}QMenu::item:selected{border: 1px solid "
    "rgb(255,255,255);border-image: url(:/Resources/images/menuSelectItemBg___.png) 0 37 0 0;border-top: 0px "
    "transparent; border-bottom: 0px transparent; border-right: 37px transparent; border-left: 0px "
    "transparent;}";
// The mirror image of the sheet above, with the strip and the negative margins on the left.
const char* const kMenuLeftToRight =
    "QMenu::item{border-image: url(:/Resources/images/menuIconBgLTR___.png) 0 0 0 37; border-top: 0px "
    "transparent; border-bottom: 0px transparent; border-right: 0px transparent; border-left: 37px "
    "transparent;}QMenu::icon {margin-left:-37px;padding:0px;width: 0px;left: -18px;}QMenu::indicator "
    "{margin-left:-37px;padding:0px;width: 0px;height: 37px;}QMenu::item:selected{border: 1px solid "
    "rgb(255,255,255);border-image: url(:/Resources/images/menuSelectItemBgLTR___.png) 0 0 0 37;border-top: "
    "0px transparent; border-bottom: 0px transparent; border-right: 0px transparent; border-left: 37px "
    "transparent;}";

// The library queues its volumes through the core's download queue; this is
// the download manager behind it.
class LibraryDownloads : public Vesk::Library::IDownloadQueue
{
public:
    bool addItem(const QString& title, DownloadItemType type, const QString& id, const QString& version,
                 std::optional<int> extra) override
    {
        // Looked up at each call instead of being kept, so a list that could not be opened before
        // is tried again. A null manager gives false, the same answer as a refused item.
        DownloadManager* manager = DownloadManager::instance();
        return manager && manager->addItem(title, type, id, version, extra);
    }
    void exec() override
    {
        // The user asked for the downloads: a list that cannot be opened is said so.
        if (DownloadManager* manager = DownloadManager::instance())
            manager->exec();
        else
            Core::MessageBox::critical(QApplication::activeWindow(), vesk::tr("Download Manager"),
                                       vesk::tr("The list of downloads cannot be opened."));
    }
};

// Only the factory is registered at static initialisation. The adapter is a function-local static,
// built at the first factory call, so callers share one object and must not delete it.
const Core::StaticInvoker pluggedIn([] {
    Vesk::Library::IDownloadQueue::setFactory([] {
        static LibraryDownloads queue;
        return &queue;
    });
});

} // namespace

DownloadManager::DownloadManager()
    : Core::FrameWidget(nullptr, false), ui(std::make_unique<Ui::DownloadManager>()),
      m_queue(new DownloadScheduler(QString(), this))
{
    // The core imports what arrives.
    Vesk::Library::LibraryService::importCompletedDownloads();
    // The signal passes through this object's own signal, so others can listen here too. The last
    // hop to the controller is queued: it runs from the event loop, after the code that emitted
    // the signal has returned, and its arguments must be types known to Qt's meta-type system.
    connect(m_queue, &DownloadScheduler::downloadCompleted, this, &DownloadManager::downloadCompleted);
    connect(this, &DownloadManager::downloadCompleted, ApplicationController::instance(),
            &ApplicationController::downloadCompleted, Qt::QueuedConnection);
    // The dialog closes by itself once its last row has gone.
    connect(m_queue, &DownloadScheduler::allDownloadCompleted, this, [this] {
        // Emitted before accept(), so directly connected listeners run before the dialog is
        // closed.
        emit allDownloadCompleted();
        accept();
    });

    ui->setupUi(this);
    QStandardItemModel* model = m_queue->model();
    ui->tableView->setModel(model);
    model->setHorizontalHeaderLabels({vesk::tr("Title"), vesk::tr("Progress"), QString()});
    // Hidden but still needed: addRowWidgets and the context menu read the download's id from this
    // column.
    ui->tableView->setColumnHidden(DownloadScheduler::IdColumn, true);
    QHeaderView* header = ui->tableView->horizontalHeader();
    // QHeaderView requires a section to exist before a resize mode is set for it.
    if (header->count() >= 3) {
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    }
    Core::grabScrollerGesture(ui->tableView);
    connect(ui->tableView, &QWidget::customContextMenuRequested, this, &DownloadManager::customMenuRequested);
    // Connected after setModel, so the view's own slot for new rows runs before widgets are placed
    // in them. Restored rows come this way too, because restore() runs after the constructor.
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { addRowWidgets(first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                showRowData(topLeft.row(), bottomRight.row());
            });
    enableSizeAdjustment(false);
    resize(450, 300);
}

DownloadManager::~DownloadManager() = default;

DownloadManager* DownloadManager::instance()
{
    static QMutex mutex;
    static DownloadManager* manager = nullptr;
    // Held through construction and restore, so a second caller waits until the manager is ready
    // or has failed. The mutex is not recursive: code run from here must not call instance() on
    // the same thread.
    QMutexLocker lock(&mutex);
    if (manager)
        return manager;
    auto* made = new DownloadManager();
    try {
        made->openDb();
        made->m_queue->restore();
    } catch (const std::exception& e) {
        qWarning("The download list cannot be opened: %s", e.what());
        // The dialog goes with its window (a complete type here, so that its
        // destructor runs and takes the widgets with it).
        delete made->frame();
        return nullptr;
    }
    // Stored only after both steps went through. An exception leaves it null, and the next call
    // starts with a fresh object.
    manager = made;
    return manager;
}

bool DownloadManager::openDb()
{
    return m_queue->openDb();
}

bool DownloadManager::isOpenDb() const
{
    return m_queue->isOpenDb();
}

TransactionManager DownloadManager::getTransaction()
{
    return m_queue->getTransaction();
}

bool DownloadManager::addItem(const QString& title, DownloadItemType type, const QString& itemId,
                              const QString& version, std::optional<int> updateDataValue)
{
    return m_queue->addItem(title, type, itemId, version, updateDataValue);
}

bool DownloadManager::addItem(const QString& title, const QUrl& downloadLink, const QString& fileName,
                              DownloadItemType type, const QString& itemId)
{
    return m_queue->addItem(title, downloadLink, fileName, type, itemId);
}

QNetworkReply* DownloadManager::getNetworkReply(DownloadItemType type, const QString& itemId)
{
    return m_queue->getNetworkReply(type, itemId);
}

int DownloadManager::downloadQueueSize()
{
    return m_queue->downloadQueueSize();
}

void DownloadManager::addRowWidgets(int first, int last)
{
    // Both bounds are inclusive: first 2 and last 4 handle rows 2, 3 and 4. The view takes
    // ownership of each widget given to setIndexWidget, so nothing here deletes them.
    const QStandardItemModel* model = m_queue->model();
    for (int row = first; row <= last; ++row) {
        auto* bar = new QProgressBar(ui->tableView);
        ui->tableView->setIndexWidget(model->index(row, DownloadScheduler::ProgressColumn), bar);

        auto* button = new QPushButton(ui->tableView);
        button->setCheckable(true);
        button->setProperty("veskBorder", QStringLiteral("playPause"));
        button->setStyleSheet(QStringLiteral("QPushButton{max-width: 400px; max-height:400px}"));
        const int side = ui->tableView->columnWidth(DownloadScheduler::SwitchColumn);
        button->resize(side, side);
        // The button remembers the id, not the row, because rows shift. With ids 7, 8 and 9 in
        // rows 0 to 2, removing 7 moves 8 to row 0, and its button still switches 8.
        const int id = model->index(row, DownloadScheduler::IdColumn).data().toString().toInt();
        connect(button, &QPushButton::toggled, m_queue,
                [queue = m_queue, id](bool checked) { queue->setSwitchedOn(id, checked); });
        ui->tableView->setIndexWidget(model->index(row, DownloadScheduler::SwitchColumn), button);
        // Comes last because showRowData finds the widgets through indexWidget; it gives the new
        // row its present progress and switch state.
        showRowData(row, row);
    }
}

void DownloadManager::showRowData(int first, int last)
{
    const QStandardItemModel* model = m_queue->model();
    for (int row = first; row <= last; ++row) {
        // A row without widgets yields null from the casts and is skipped. addRowWidgets reads the
        // current values itself, so an earlier change is not lost.
        const QModelIndex progress = model->index(row, DownloadScheduler::ProgressColumn);
        if (auto* bar = qobject_cast<QProgressBar*>(ui->tableView->indexWidget(progress)))
            bar->setValue(progress.data(DownloadScheduler::ProgressRole).toInt());
        const QModelIndex switchCell = model->index(row, DownloadScheduler::SwitchColumn);
        if (auto* button = qobject_cast<QPushButton*>(ui->tableView->indexWidget(switchCell))) {
            // Showing the switch is not flipping it.
            const QSignalBlocker quiet(button);
            // Unblocked, a changed state would emit toggled and send the queue's own change back
            // to it through setSwitchedOn.
            button->setChecked(switchCell.data(DownloadScheduler::SwitchedOnRole).toBool());
        }
    }
}

void DownloadManager::customMenuRequested(const QPoint& pos)
{
    // The position is in viewport coordinates, as indexAt expects; the popup call below maps it to
    // the screen.
    const QModelIndex index = ui->tableView->indexAt(pos);
    if (!index.isValid())
        return;
    bool ok = false;
    // The click may fall in another column, so the id is read from the id column of the same row.
    // Text that is not a number clears `ok`, and no menu appears.
    const int id =
        m_queue->model()->index(index.row(), DownloadScheduler::IdColumn).data().toString().toInt(&ok);
    if (!ok)
        return;
    // popup() returns at once, so the menu lives on the heap and deletes itself when it closes.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(layoutDirection());
    QString style = qApp->property("MenuSeparatorStyle").toString() + QLatin1String(kMenuBase);
    if (menu->layoutDirection() == Qt::RightToLeft)
        style += QLatin1String(kMenuRightToLeft);
    else if (menu->layoutDirection() == Qt::LeftToRight)
        style += QLatin1String(kMenuLeftToRight);
    menu->setStyleSheet(style);
    QAction* cancel = menu->addAction(vesk::tr("Cancel download"));
    cancel->setShortcut(QKeySequence(QKeySequence::Delete));
    // Captures the id by value, since the row may have moved or gone while the menu was open.
    connect(
        cancel, &QAction::triggered, this, [this, id] { m_queue->cancel(id); }, Qt::DirectConnection);
    menu->popup(ui->tableView->viewport()->mapToGlobal(pos));
}

} // namespace Vesk::UI
