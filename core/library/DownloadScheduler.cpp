/*
 * Runs downloads in a limited number of slots and keeps three things in step: the stored record,
 * the row in the model, and the entry in runningDownloads. New and restored items are placed by
 * addItemHelper(), which starts them through handleDownloadItem() if a slot is free. Switching a
 * row goes through flip(), which sets the switch at once and leaves playPause() to the event loop.
 * Each transfer ends in downloadHandler(), which frees the slot, flips queued rows on and records
 * the outcome. The database has to be opened with openDb() first.
 */
#include "core/library/DownloadScheduler.h"

#include "core/crypto/Crypto.h"
#include "core/library/PackageImporter.h"
#include "core/service/ReplyHandler.h"
#include "core/service/Requests.h"
#include "core/settings/Settings.h"
#include "core/text/TextPreProcess.h"
#include "platform/db/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QStandardItemModel>

namespace Vesk::UI {

namespace {

// The number of free slots at the start; handleDownloadItem() takes one and downloadHandler()
// gives it back.
constexpr int kSlots = 20;

bool isIn(DownloadItem::State state, const QList<DownloadItem::State>& states)
{
    return states.contains(state);
}

} // namespace

DownloadScheduler::DownloadScheduler(const QString& databasePath, QObject* parent)
    : QObject(parent), m_model(new QStandardItemModel(0, 4, this)), m_database(databasePath),
      freeSlots(kSlots)
{}

DownloadScheduler::~DownloadScheduler() = default;

bool DownloadScheduler::openDb()
{
    return m_database.openDb();
}

bool DownloadScheduler::isOpenDb() const
{
    return m_database.isOpenDb();
}

TransactionManager DownloadScheduler::getTransaction()
{
    return m_database.getTransaction();
}

// Interrupted downloads are placed first and so get the slots first. With 22 records in
// Downloading and 20 slots, the first 20 resume and the other two become Queued. Unlike addItem(),
// this lets database errors reach the caller.
void DownloadScheduler::restore()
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

// Builds the request that fits the type and passes its URL on; an update value selects the update
// service's request instead of the content service's. A type not listed, an empty file name or an
// empty URL refuses the item.
bool DownloadScheduler::addItem(const QString& title, DownloadItemType type, const QString& itemId,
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

bool DownloadScheduler::addItem(const QString& title, const QUrl& downloadLink, const QString& fileName,
                                DownloadItemType type, const QString& itemId)
{
    try {
        TransactionManager unit = getTransaction();
        // Content that is already open gets no second record. If it is queued, failed or paused,
        // its row is switched on instead; the result is false in either case, because nothing was
        // added.
        if (const std::optional<DownloadItem> open = m_database.findOpen(itemId, type)) {
            if (isIn(open->state(), DownloadItem::activableStates())) {
                const int row = findRow(open->id());
                if (row >= 0)
                    flip(row, true);
            }
            return false;
        }
        DownloadItem item(title, downloadLink, fileName, type, itemId);
        m_database.persist(item);
        // The item has to be stored before it is placed, since its row and its transfer are both
        // known by the id that persist() assigns.
        addItemHelper(item, true);
        unit.commitIfOwner();
        return true;
    } catch (const Db::Exception& e) {
        qWarning("A download could not be added: %s", e.what());
        return false;
    }
}

// Places the item at the top of the model and settles its state by the free slots. Without one,
// Downloading becomes Queued and other states stay. With one, Queued and Failed become
// Downloading, and a transfer that cannot start ends as Failed; Paused is left alone. The item is
// changed in place, so the caller sees the final state.
void DownloadScheduler::addItemHelper(DownloadItem& item, bool start)
{
    auto* progress = new QStandardItem();
    progress->setData(0, ProgressRole);
    auto* switchItem = new QStandardItem();
    switchItem->setData(false, SwitchedOnRole);
    m_model->insertRow(0, {new QStandardItem(item.title()), progress, switchItem,
                           new QStandardItem(QString::number(item.id()))});
    // Each new row goes in at 0 and pushes the others down, so a plain row number would not last.
    const QPersistentModelIndex row(m_model->index(0, TitleColumn));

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
        if (item.state() == DownloadItem::Downloading && !handleDownloadItem(item, row, start)) {
            item.setState(DownloadItem::Failed);
            m_database.update(item);
        }
    }

    // Placing sets the switch without flipping it: the start is done above.
    m_model->setData(m_model->index(row.row(), SwitchColumn), item.state() == DownloadItem::Downloading,
                     SwitchedOnRole);
}

// Returns true when the transfer is running, whether it was started now or before. With start set
// it begins anew, otherwise it resumes. The caller records the failure when this returns false.
bool DownloadScheduler::handleDownloadItem(const DownloadItem& item, const QPersistentModelIndex& row,
                                           bool start)
{
    // A second start of a running transfer would leave the first one untracked.
    if (runningDownloads.contains(item.id()))
        return true;
    auto* handler = new Service::DownloadReplyHandler(item.fileName(), item.downloadLink());
    QNetworkReply* reply = start ? handler->start(true) : handler->resume(true);
    // The callback runs after this call, when the caller's item may be gone, so it captures the id
    // and loads the record again.
    const int id = item.id();
    QNetworkReply* tracked = Service::IReplyHandler::handle(
        reply, this, [this, id](QNetworkReply* finished) { downloadHandler(finished, id); });
    // Without a tracked reply nothing else would delete the handler. Otherwise the reply becomes
    // its parent and the two are deleted together.
    if (!tracked) {
        delete handler;
        return false;
    }
    handler->setParent(tracked);
    // The row may go (completed, cancelled) while its transfer still reports.
    const QPersistentModelIndex cell(m_model->index(row.row(), ProgressColumn));
    // The lambda uses the model and not the scheduler, and the model is also the connection's
    // context, so the connection ends with it.
    QStandardItemModel* model = m_model;
    connect(
        handler, &Service::DownloadReplyHandler::downloadProgress, model,
        [model, cell](qint64 received, qint64 total) {
            if (!cell.isValid())
                return;
            // Keeps the divisor below above zero. With a known size, 300 of 1200 bytes gives 300 *
            // 100 / 1200 = 25.
            if (total <= 0)
                total = 100;
            model->setData(cell, int(received * 100 / total), ProgressRole);
        },
        Qt::DirectConnection);
    // The entry and the slot belong together: downloadHandler() gives a slot back only when it
    // removes an entry.
    runningDownloads.insert(id, qMakePair(tracked, handler));
    --freeSlots;
    return true;
}

// Ids are kept as text in the model. The ok flag keeps a cell that is not a number from matching
// id 0. Gives -1 when no row has the id.
int DownloadScheduler::findRow(int id) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        bool ok = false;
        if (m_model->index(row, IdColumn).data().toString().toInt(&ok) == id && ok)
            return row;
    }
    return -1;
}

void DownloadScheduler::setSwitchedOn(int id, bool on)
{
    const int row = findRow(id);
    if (row >= 0)
        flip(row, on);
}

// A switch that already has the wanted value causes no work, which also ends the round trip when a
// finished transfer switches its own row off. The action is queued, so it runs after the caller
// has returned and its transaction is over. The persistent index becomes invalid if the row goes
// in the meantime.
void DownloadScheduler::flip(int row, bool on)
{
    const QModelIndex cell = m_model->index(row, SwitchColumn);
    if (cell.data(SwitchedOnRole).toBool() == on)
        return;
    m_model->setData(cell, on, SwitchedOnRole);
    bool ok = false;
    const int id = m_model->index(row, IdColumn).data().toString().toInt(&ok);
    if (!ok)
        return;
    const QPersistentModelIndex guarded(m_model->index(row, TitleColumn));
    QMetaObject::invokeMethod(
        this, [this, id, guarded, on] { playPause(id, guarded, on); }, Qt::QueuedConnection);
}

// Carries out a switch against the stored state, which may have changed since the click. Switching
// on does not ask for a free slot, so freeSlots can fall below zero.
void DownloadScheduler::playPause(int id, const QPersistentModelIndex& row, bool checked)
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
            if (item.state() == DownloadItem::Downloading && row.isValid() &&
                !handleDownloadItem(item, row, false)) {
                item.setState(DownloadItem::Failed);
                m_database.update(item);
                // The switch was set before the start was tried, so it is put back. The
                // playPause() this queues finds the record Failed and changes nothing.
                flip(row.row(), false);
            }
        } else {
            if (item.state() == DownloadItem::Downloading) {
                item.setState(DownloadItem::Paused);
                m_database.update(item);
            }
            // Aborting ends the reply with an error that downloadHandler() also records as Paused,
            // so both paths agree. value() copies the entry, so it may be removed from the map
            // while the abort reports.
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

// Switches on as many queued downloads as there are free slots, in the order the database gives
// them: with three free and five queued, the first three. The flips only queue their work, so
// freeSlots does not change during the loop, and the rows are chosen by the number read at the
// start.
void DownloadScheduler::processTheQueue()
{
    if (freeSlots <= 0)
        return;
    const int wanted = freeSlots;
    QVector<int> rows;
    try {
        TransactionManager unit = getTransaction();
        for (const DownloadItem& item : m_database.inState(DownloadItem::Queued)) {
            if (rows.size() >= wanted)
                break;
            // Records without a row are passed over and do not use up a place.
            const int row = findRow(item.id());
            if (row >= 0)
                rows << row;
        }
    } catch (const Db::Exception& e) {
        qWarning("The download queue could not be read: %s", e.what());
        return;
    }
    // Flipping moves no row: the rows found stay where they are.
    for (int row : qAsConst(rows))
        flip(row, true);
}

// A null reply tells downloadHandler() that the user cancelled, as opposed to a transfer that
// ended.
void DownloadScheduler::cancel(int id)
{
    downloadHandler(nullptr, id);
}

// Handles the end of a transfer as well as a cancel. A reply without an error leads to Completed
// if the file is sound, and otherwise to Failed; an aborted reply leads to Paused, other errors to
// Failed, and no reply to Canceled.
void DownloadScheduler::downloadHandler(QNetworkReply* reply, int id)
{
    // The handler lives as long as its reply, which outlasts this call.
    Service::DownloadReplyHandler* handler =
        runningDownloads.contains(id) ? runningDownloads.value(id).second : nullptr;
    // The entry goes first, so that a late report from the same transfer finds none. After a
    // cancel, the reply's own end therefore returns below and cannot overwrite Canceled. A cancel
    // of a download that is not running has no entry either, but its null reply lets it continue.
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
                // Receivers connected directly run here, before Completed is stored and while the
                // row still exists.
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

        // A transfer that ended paused or failed keeps its row, switched off, so that it can be
        // started again. A cancelled one loses its row and its transfer; if none is running, a
        // temporary handler made from the file name does the cancelling.
        if (reply) {
            const int row = findRow(id);
            if (row >= 0) {
                flip(row, false);
                // The file was deleted, so the progress it stood for no longer holds.
                if (discarded)
                    m_model->setData(m_model->index(row, ProgressColumn), 0, ProgressRole);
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

// Decides whether a finished transfer left a usable file, and fills problem when it did not. PDF
// books need only have been delivered; book and sample packages must also pass the importer's
// check.
bool DownloadScheduler::finishedFileIsSound(const DownloadItem& item,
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
    // Without the crypto module nothing is known about the package, so the download fails but its
    // file is kept.
    if (!loadCryptoModule()) {
        *problem = QStringLiteral("book packages cannot be checked");
        return false;
    }
    // Only a failed check deletes the file, and discarded tells the caller whether the deletion
    // worked.
    const Vesk::Library::ImportResult check = Vesk::Library::PackageImporter::check(item.fileName());
    if (check.ok)
        return true;
    // A package that fails its checks is of no use to a later attempt either.
    *discarded = QFile::remove(item.fileName());
    *problem = check.message;
    return false;
}

// The signal follows the removal of the last row for whatever reason, so a cancel or a vanished
// record can cause it too.
void DownloadScheduler::removeRowById(int id)
{
    const int row = findRow(id);
    if (row < 0)
        return;
    m_model->removeRow(row);
    if (m_model->rowCount() == 0)
        emit allDownloadCompleted();
}

QNetworkReply* DownloadScheduler::getNetworkReply(DownloadItemType type, const QString& itemId)
{
    try {
        TransactionManager unit = getTransaction();
        const std::optional<DownloadItem> open = m_database.findOpen(itemId, type);
        // An open download that is not running has no entry, and the default value then gives a
        // null reply.
        return open ? runningDownloads.value(open->id()).first : nullptr;
    } catch (const Db::Exception& e) {
        qWarning("The download list could not be read: %s", e.what());
        return nullptr;
    }
}

// Counts stored records and not rows. A list that cannot be read also gives 0, so the result alone
// does not prove the queue empty.
int DownloadScheduler::downloadQueueSize()
{
    try {
        TransactionManager unit = getTransaction();
        return m_database.countInState(DownloadItem::Queued).count;
    } catch (const Db::Exception& e) {
        qWarning("The download list could not be read: %s", e.what());
        return 0;
    }
}

} // namespace Vesk::UI
