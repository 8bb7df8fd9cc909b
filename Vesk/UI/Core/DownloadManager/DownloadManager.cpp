#include "Vesk/UI/Core/DownloadManager/DownloadManager.h"

#include "core/controller/ApplicationController.h"
#include "core/crypto/Crypto.h"
#include "core/i18n/Translation.h"
#include "core/library/DownloadQueue.h"
#include "core/library/LibraryService.h"
#include "core/library/PackageImporter.h"
#include "core/service/ReplyHandler.h"
#include "core/service/Requests.h"
#include "core/settings/Settings.h"
#include "core/text/TextPreProcess.h"
#include "platform/db/Exceptions.h"
#include "ui_DownloadManager.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/Utility/Utility.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMutex>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>

namespace Vesk::UI {

namespace {

constexpr int kSlots = 20;

const char* const kMenuBase =
    "QMenu::indicator:checked { image: url(:/Resources/images/menuCheckBox___.png);}"
    "QMenu::item:disabled{color: rgb(145, 145, 145);}QMenu::item{padding:0px 5px 0px 5px;}"
    "QMenu::separator {height: 1px; margin-left: 0px; margin-right: 0px;}";
const char* const kMenuRightToLeft =
    "QMenu::item{border-image: url(:/Resources/images/menuIconBg___.png) 0 37 0 0; border-top: 0px "
    "transparent; border-bottom: 0px transparent; border-right: 37px transparent; border-left: 0px "
    "transparent;}QMenu::icon {margin-right:-37px;padding:0px;width: 0px;left: -18px;}QMenu::indicator "
    "{margin-right:-37px;padding:0px;width: 0px;height: 37px;}QMenu::item:selected{border: 1px solid "
    "rgb(255,255,255);border-image: url(:/Resources/images/menuSelectItemBg___.png) 0 37 0 0;border-top: 0px "
    "transparent; border-bottom: 0px transparent; border-right: 37px transparent; border-left: 0px "
    "transparent;}";
const char* const kMenuLeftToRight =
    "QMenu::item{border-image: url(:/Resources/images/menuIconBgLTR___.png) 0 0 0 37; border-top: 0px "
    "transparent; border-bottom: 0px transparent; border-right: 0px transparent; border-left: 37px "
    "transparent;}QMenu::icon {margin-left:-37px;padding:0px;width: 0px;left: -18px;}QMenu::indicator "
    "{margin-left:-37px;padding:0px;width: 0px;height: 37px;}QMenu::item:selected{border: 1px solid "
    "rgb(255,255,255);border-image: url(:/Resources/images/menuSelectItemBgLTR___.png) 0 0 0 37;border-top: "
    "0px transparent; border-bottom: 0px transparent; border-right: 0px transparent; border-left: 37px "
    "transparent;}";

bool isIn(DownloadItem::State state, const QList<DownloadItem::State>& states)
{
    return states.contains(state);
}

// The library queues its volumes through the core's download queue; this is
// the download manager behind it.
class LibraryDownloads : public Vesk::Library::IDownloadQueue
{
public:
    bool addItem(const QString& title, DownloadItemType type, const QString& id, const QString& version,
                 std::optional<int> extra) override
    {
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

const Core::StaticInvoker pluggedIn([] {
    Vesk::Library::IDownloadQueue::setFactory([] {
        static LibraryDownloads queue;
        return &queue;
    });
});

} // namespace

DownloadManager::DownloadManager()
    : Core::FrameWidget(nullptr, false), ui(std::make_unique<Ui::DownloadManager>()),
      m_model(new QStandardItemModel(0, 4, this)), freeSlots(kSlots)
{
    // The core imports what arrives.
    Vesk::Library::LibraryService::importCompletedDownloads();
    connect(this, &DownloadManager::downloadCompleted, ApplicationController::instance(),
            &ApplicationController::downloadCompleted, Qt::QueuedConnection);

    ui->setupUi(this);
    ui->tableView->setModel(m_model);
    m_model->setHorizontalHeaderLabels({vesk::tr("Title"), vesk::tr("Progress"), QString()});
    ui->tableView->setColumnHidden(3, true);
    QHeaderView* header = ui->tableView->horizontalHeader();
    if (header->count() >= 3) {
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    }
    Core::grabScrollerGesture(ui->tableView);
    connect(ui->tableView, &QWidget::customContextMenuRequested, this, &DownloadManager::customMenuRequested);
    enableSizeAdjustment(false);
    resize(450, 300);
}

DownloadManager::~DownloadManager() = default;

DownloadManager* DownloadManager::instance()
{
    static QMutex mutex;
    static DownloadManager* manager = nullptr;
    QMutexLocker lock(&mutex);
    if (manager)
        return manager;
    auto* made = new DownloadManager();
    try {
        made->openDb();
        made->restore();
    } catch (const std::exception& e) {
        qWarning("The download list cannot be opened: %s", e.what());
        // The dialog goes with its window (a complete type here, so that its
        // destructor runs and takes the widgets with it).
        delete made->frame();
        return nullptr;
    }
    manager = made;
    return manager;
}

bool DownloadManager::openDb()
{
    return m_database.openDb();
}

bool DownloadManager::isOpenDb() const
{
    return m_database.isOpenDb();
}

TransactionManager DownloadManager::getTransaction()
{
    return m_database.getTransaction();
}

void DownloadManager::restore()
{
    TransactionManager unit = getTransaction();
    // Every group is read before any is placed: placing a record may move it
    // into a later group (Downloading to Queued), which would show it twice.
    QVector<QVector<DownloadItem>> groups;
    for (DownloadItem::State state : DownloadItem::openStates())
        groups << m_database.inState(state);
    for (QVector<DownloadItem>& group : groups)
        for (DownloadItem& item : group)
            addItemHelper(item, false);
    // What the restoring changed stays as it now is shown.
    unit.commitIfOwner();
}

bool DownloadManager::addItem(const QString& title, DownloadItemType type, const QString& itemId,
                              const QString& version, std::optional<int> updateDataValue)
{
    QNetworkRequest request;
    switch (type) {
    case DownloadItemType::Book:
        request = updateDataValue
                      ? Service::UpdateData::Request::downloadMbk(itemId, version, *updateDataValue)
                      : Service::Content::Request::downloadMbk(itemId, version);
        break;
    case DownloadItemType::SampleBook:
        request = Service::Content::Request::downloadSampleMbk(itemId, version);
        break;
    case DownloadItemType::PDFBook:
        request = updateDataValue
                      ? Service::UpdateData::Request::downloadPbk(itemId, version, *updateDataValue)
                      : Service::Content::Request::downloadPbk(itemId, version);
        break;
    default:
        return false;
    }
    // The id comes from a page: it names a file only when it is plainly an id.
    const QString fileName = Settings::instance()->getDownloadFullFileName(type, itemId);
    if (fileName.isEmpty() || request.url().isEmpty())
        return false;
    return addItem(Utility::TextPreProcess::localizeDigit(title, QLocale()), request.url(), fileName, type,
                   itemId);
}

bool DownloadManager::addItem(const QString& title, const QUrl& downloadLink, const QString& fileName,
                              DownloadItemType type, const QString& itemId)
{
    try {
        TransactionManager unit = getTransaction();
        if (const std::optional<DownloadItem> open = m_database.findOpen(itemId, type)) {
            if (isIn(open->state(), DownloadItem::activableStates())) {
                const int row = findRow(open->id());
                if (QPushButton* button = row >= 0 ? buttonAt(row) : nullptr)
                    button->setChecked(true);
            }
            return false;
        }
        DownloadItem item(title, downloadLink, fileName, type, itemId);
        m_database.persist(item);
        addItemHelper(item, true);
        unit.commitIfOwner();
        return true;
    } catch (const Db::Exception& e) {
        qWarning("A download could not be added: %s", e.what());
        return false;
    }
}

void DownloadManager::addItemHelper(DownloadItem& item, bool start)
{
    m_model->insertRow(0, {new QStandardItem(item.title()), new QStandardItem(), new QStandardItem(),
                           new QStandardItem(QString::number(item.id()))});
    const QPersistentModelIndex rowIndex(m_model->index(0, 0));
    auto* bar = new QProgressBar(ui->tableView);
    ui->tableView->setIndexWidget(m_model->index(0, 1), bar);

    if (freeSlots <= 0) {
        if (start)
            Service::DownloadReplyHandler(item.fileName(), item.downloadLink()).init();
        if (item.state() == DownloadItem::Downloading) {
            item.setState(DownloadItem::Queued);
            m_database.update(item);
        }
    } else {
        if (isIn(item.state(), DownloadItem::autoActivableStates())) {
            item.setState(DownloadItem::Downloading);
            m_database.update(item);
        }
        if (item.state() == DownloadItem::Downloading && !handleDownloadItem(item, bar, start)) {
            item.setState(DownloadItem::Failed);
            m_database.update(item);
        }
    }

    auto* button = new QPushButton(ui->tableView);
    button->setCheckable(true);
    button->setProperty("veskBorder", QStringLiteral("playPause"));
    button->setStyleSheet(QStringLiteral("QPushButton{max-width: 400px; max-height:400px}"));
    const int side = ui->tableView->columnWidth(2);
    button->resize(side, side);
    button->setChecked(item.state() == DownloadItem::Downloading);
    const int id = item.id();
    const QPointer<QProgressBar> guardedBar(bar);
    const QPointer<QPushButton> guardedButton(button);
    connect(
        button, &QPushButton::toggled, this,
        [this, id, guardedBar, guardedButton](bool checked) {
            playPause(id, guardedBar, guardedButton, checked);
        },
        Qt::QueuedConnection);
    ui->tableView->setIndexWidget(m_model->index(rowIndex.row(), 2), button);
}

bool DownloadManager::handleDownloadItem(const DownloadItem& item, QProgressBar* bar, bool start)
{
    // A second start of a running transfer would leave the first one untracked.
    if (runningDownloads.contains(item.id()))
        return true;
    auto* handler = new Service::DownloadReplyHandler(item.fileName(), item.downloadLink());
    QNetworkReply* reply = start ? handler->start(true) : handler->resume(true);
    const int id = item.id();
    QNetworkReply* tracked = Service::IReplyHandler::handle(
        reply, this, [this, id](QNetworkReply* finished) { downloadHandler(finished, id); });
    if (!tracked) {
        delete handler;
        return false;
    }
    handler->setParent(tracked);
    const QPointer<QProgressBar> guardedBar(bar);
    connect(
        handler, &Service::DownloadReplyHandler::downloadProgress, handler,
        [guardedBar](qint64 received, qint64 total) {
            if (!guardedBar)
                return;
            if (total <= 0)
                total = 100;
            guardedBar->setValue(int(received * 100 / total));
        },
        Qt::DirectConnection);
    runningDownloads.insert(id, qMakePair(tracked, handler));
    --freeSlots;
    return true;
}

void DownloadManager::playPause(int id, QPointer<QProgressBar> bar, QPointer<QPushButton> button,
                                bool checked)
{
    try {
        TransactionManager unit = getTransaction();
        DownloadItem item = m_database.load(id);
        if (checked) {
            if (isIn(item.state(), DownloadItem::activableStates())) {
                item.setState(DownloadItem::Downloading);
                m_database.update(item);
            }
            // A record that ended meanwhile, or whose row went, is not started again.
            if (item.state() == DownloadItem::Downloading && bar && !handleDownloadItem(item, bar, false)) {
                item.setState(DownloadItem::Failed);
                m_database.update(item);
                if (button)
                    button->setChecked(false);
            }
        } else {
            if (item.state() == DownloadItem::Downloading) {
                item.setState(DownloadItem::Paused);
                m_database.update(item);
            }
            if (runningDownloads.contains(id))
                runningDownloads.value(id).first->abort();
        }
        unit.commitIfOwner();
    } catch (const Db::ObjectNotPersistent&) {
        // The record has gone from the list: so does its row.
        removeRowById(id);
    } catch (const Db::Exception& e) {
        qWarning("A download could not be switched: %s", e.what());
    }
}

void DownloadManager::processTheQueue()
{
    if (freeSlots <= 0)
        return;
    const int wanted = freeSlots;
    QVector<QPointer<QPushButton>> buttons;
    try {
        TransactionManager unit = getTransaction();
        for (const DownloadItem& item : m_database.inState(DownloadItem::Queued)) {
            if (buttons.size() >= wanted)
                break;
            const int row = findRow(item.id());
            if (QPushButton* button = row >= 0 ? buttonAt(row) : nullptr)
                buttons << button;
        }
    } catch (const Db::Exception& e) {
        qWarning("The download queue could not be read: %s", e.what());
        return;
    }
    for (const QPointer<QPushButton>& button : buttons)
        if (button)
            button->setChecked(true);
}

void DownloadManager::downloadHandler(QNetworkReply* reply, int id)
{
    // The handler lives as long as its reply, which outlasts this call.
    Service::DownloadReplyHandler* handler =
        runningDownloads.contains(id) ? runningDownloads.value(id).second : nullptr;
    const bool removed = runningDownloads.remove(id) > 0;
    if (removed) {
        ++freeSlots;
        processTheQueue();
    } else if (reply) {
        return; // the end of a transfer that was already let go
    }

    try {
        TransactionManager unit = getTransaction();
        DownloadItem item = m_database.load(id);
        QString problem;
        bool discarded = false;
        if (reply && reply->error() == QNetworkReply::NoError) {
            if (finishedFileIsSound(item, handler, &problem, &discarded)) {
                emit downloadCompleted(item.itemType(), item.itemId(), item.fileName());
                item.setState(DownloadItem::Completed);
                m_database.update(item);
                unit.commitIfOwner();
                removeRowById(id);
                return;
            }
            // What arrived cannot be used: the download failed, and its row says so.
            qWarning("A download arrived unusable: %s: %s", qPrintable(item.fileName()), qPrintable(problem));
            item.setState(DownloadItem::Failed);
        } else if (!reply) {
            item.setState(DownloadItem::Canceled);
        } else if (reply->error() == QNetworkReply::OperationCanceledError) {
            item.setState(DownloadItem::Paused);
        } else {
            item.setState(DownloadItem::Failed);
        }
        m_database.update(item);
        unit.commitIfOwner();

        if (reply) {
            const int row = findRow(id);
            if (row >= 0) {
                if (QPushButton* button = buttonAt(row))
                    button->setChecked(false);
                if (discarded)
                    if (QProgressBar* bar = barAt(row))
                        bar->setValue(0);
            }
        } else {
            removeRowById(id);
            if (handler)
                handler->cancel();
            else
                Service::DownloadReplyHandler(item.fileName()).cancel();
        }
    } catch (const Db::ObjectNotPersistent&) {
        removeRowById(id);
    } catch (const Db::Exception& e) {
        qWarning("The end of a download could not be recorded: %s", e.what());
    }
}

bool DownloadManager::finishedFileIsSound(const DownloadItem& item,
                                          const Service::DownloadReplyHandler* handler, QString* problem,
                                          bool* discarded) const
{
    // A file of an earlier download of the same content may lie under the
    // name: only what this transfer wrote counts.
    if (!handler || !handler->delivered() || !QFileInfo(item.fileName()).isFile()) {
        *problem = QStringLiteral("the file did not arrive whole");
        return false;
    }
    if (item.itemType() != DownloadItemType::Book && item.itemType() != DownloadItemType::SampleBook)
        return true;
    if (!loadCryptoModule()) {
        *problem = QStringLiteral("book packages cannot be checked");
        return false;
    }
    const Vesk::Library::ImportResult check = Vesk::Library::PackageImporter::check(item.fileName());
    if (check.ok)
        return true;
    // A package that fails its checks is of no use to a later attempt either.
    *discarded = QFile::remove(item.fileName());
    *problem = check.message;
    return false;
}

void DownloadManager::removeRowById(int id)
{
    const int row = findRow(id);
    if (row < 0)
        return;
    m_model->removeRow(row);
    if (m_model->rowCount() == 0) {
        emit allDownloadCompleted();
        accept();
    }
}

int DownloadManager::findRow(int id) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        bool ok = false;
        if (m_model->index(row, 3).data().toString().toInt(&ok) == id && ok)
            return row;
    }
    return -1;
}

QPushButton* DownloadManager::buttonAt(int row) const
{
    return qobject_cast<QPushButton*>(ui->tableView->indexWidget(m_model->index(row, 2)));
}

QProgressBar* DownloadManager::barAt(int row) const
{
    return qobject_cast<QProgressBar*>(ui->tableView->indexWidget(m_model->index(row, 1)));
}

QNetworkReply* DownloadManager::getNetworkReply(DownloadItemType type, const QString& itemId)
{
    try {
        TransactionManager unit = getTransaction();
        const std::optional<DownloadItem> open = m_database.findOpen(itemId, type);
        return open ? runningDownloads.value(open->id()).first : nullptr;
    } catch (const Db::Exception& e) {
        qWarning("The download list could not be read: %s", e.what());
        return nullptr;
    }
}

int DownloadManager::downloadQueueSize()
{
    try {
        TransactionManager unit = getTransaction();
        return m_database.countInState(DownloadItem::Queued).count;
    } catch (const Db::Exception& e) {
        qWarning("The download list could not be read: %s", e.what());
        return 0;
    }
}

void DownloadManager::customMenuRequested(const QPoint& pos)
{
    const QModelIndex index = ui->tableView->indexAt(pos);
    if (!index.isValid())
        return;
    bool ok = false;
    const int id = m_model->index(index.row(), 3).data().toString().toInt(&ok);
    if (!ok)
        return;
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
    connect(
        cancel, &QAction::triggered, this, [this, id] { downloadHandler(nullptr, id); },
        Qt::DirectConnection);
    menu->popup(ui->tableView->viewport()->mapToGlobal(pos));
}

} // namespace Vesk::UI
