#pragma once

#include "core/library/DownloadDatabase.h"
#include "core/library/DownloadItem.h"

#include <QMap>
#include <QObject>
#include <QPair>
#include <QPersistentModelIndex>
#include <QUrl>

#include <optional>

class QNetworkReply;
class QStandardItemModel;

namespace Vesk::Service {
class DownloadReplyHandler;
}

namespace Vesk::UI {

// The download manager's queue, without its dialog: the records in the
// download list, one row per open download, the transfers and the rule of
// 20. DownloadManager owns one and shows its rows; the library page does not
// come here directly but through Vesk::Library::IDownloadQueue, which the
// manager fills in.
//
// A row's switch (SwitchedOnRole) is what its play/pause button shows: on
// while the download runs or is about to. Every start and pause that is not
// part of placing a row goes through the switch, and a flip reaches the
// play/pause handling from the event loop, so a flip the queue makes itself
// acts once the current step has ended its unit of work.
//
// GUI thread only. The queue lives as long as the transfers it started (the
// manager's lives as long as the process).
class VESK_EXPORT DownloadScheduler : public QObject
{
    Q_OBJECT
public:
    // The columns of a row.
    enum Column
    {
        TitleColumn = 0,
        ProgressColumn = 1, // ProgressRole: 0 to 100
        SwitchColumn = 2,   // SwitchedOnRole: bool
        IdColumn = 3        // the record id, as decimal text
    };
    enum Role
    {
        ProgressRole = Qt::UserRole + 1,
        SwitchedOnRole
    };

    // An empty path means the settings' download list.
    explicit DownloadScheduler(const QString& databasePath = QString(), QObject* parent = nullptr);
    ~DownloadScheduler() override;

    // Errors that keep the list closed are thrown (Vesk::Db::Exception).
    bool openDb();
    bool isOpenDb() const;
    TransactionManager getTransaction();
    // Places the open downloads of the list: running ones first, then the
    // waiting and the failed ones while slots last; paused ones stay paused.
    // Throws Vesk::Db::Exception when the list cannot be read.
    void restore();

    // See DownloadManager::addItem.
    bool addItem(const QString& title, Vesk::DownloadItemType type, const QString& itemId,
                 const QString& version, std::optional<int> updateDataValue = std::nullopt);
    bool addItem(const QString& title, const QUrl& downloadLink, const QString& fileName,
                 Vesk::DownloadItemType type, const QString& itemId);
    QNetworkReply* getNetworkReply(Vesk::DownloadItemType type, const QString& itemId);
    int downloadQueueSize();

    // The rows, newest on top; 4 columns (Column).
    QStandardItemModel* model() const { return m_model; }
    // The row of a record id; -1 when it has none.
    int findRow(int id) const;
    // Flips a row's switch: on starts or resumes the download whatever the
    // number of running transfers, off pauses it. Nothing for a record
    // without a row, or a switch already in that position.
    void setSwitchedOn(int id, bool on);
    // Ends a download for good: its record becomes Canceled and its row goes.
    void cancel(int id);

signals:
    void downloadCompleted(Vesk::DownloadItemType type, const QString& itemId, const QString& fileName);
    // The last row went.
    void allDownloadCompleted();

private:
    void addItemHelper(DownloadItem& item, bool start);
    bool handleDownloadItem(const DownloadItem& item, const QPersistentModelIndex& row, bool start);
    void playPause(int id, const QPersistentModelIndex& row, bool checked);
    void flip(int row, bool on);
    void processTheQueue();
    void downloadHandler(QNetworkReply* reply, int id);
    void removeRowById(int id);
    bool finishedFileIsSound(const DownloadItem& item, const Vesk::Service::DownloadReplyHandler* handler,
                             QString* problem, bool* discarded) const;

    QStandardItemModel* m_model;
    DownloadDatabase m_database;
    QMap<int, QPair<QNetworkReply*, Vesk::Service::DownloadReplyHandler*>> runningDownloads;
    int freeSlots;
};

} // namespace Vesk::UI
