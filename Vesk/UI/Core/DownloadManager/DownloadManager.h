#pragma once

#include "Vesk/UI/Core/DownloadManager/DownloadDatabase.h"
#include "Vesk/UI/Core/DownloadManager/DownloadItem.h"
#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"

#include <QMap>
#include <QPair>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkReply;
class QProgressBar;
class QPushButton;
class QStandardItemModel;

namespace Ui {
class DownloadManager;
}

namespace Vesk::Service {
class DownloadReplyHandler;
}

namespace Vesk::UI {

// The process-wide download queue, which is also its own dialog. Every
// download is a record of the queue's database, shown as a row with a
// progress bar and a play/pause button while it is open. The queue starts
// at most 20 transfers by itself (a start the user asks for is not
// limited), comes back with the downloads of the previous run on its first
// use, and hands every finished file on to the controller's
// `downloadCompleted`, which imports it into the library. GUI thread only.
class VESK_EXPORT DownloadManager : public Vesk::UI::Core::FrameWidget
{
    Q_OBJECT
public:
    // Made on the first call, with the downloads of the previous run. Null
    // when the download list cannot be opened (the reason is logged); the
    // next call tries again.
    static DownloadManager* instance();
    ~DownloadManager() override;

    // Adds content by its id: a book (1), a sample book (2) or a PDF book
    // (3). False for any other type, for an id that cannot name a file, and
    // when the content already has an open download (which is then started
    // if it was queued, paused or failed).
    bool addItem(const QString& title, Vesk::DownloadItemType type, const QString& itemId,
                 const QString& version, std::optional<int> updateDataValue = std::nullopt);
    // Adds a download whose address and target file are known.
    bool addItem(const QString& title, const QUrl& downloadLink, const QString& fileName,
                 Vesk::DownloadItemType type, const QString& itemId);
    // The reply of the running transfer of that content; null when there is none.
    QNetworkReply* getNetworkReply(Vesk::DownloadItemType type, const QString& itemId);
    // How many downloads wait for a free slot.
    int downloadQueueSize();

    bool openDb();
    bool isOpenDb() const;
    TransactionManager getTransaction();

signals:
    void downloadCompleted(Vesk::DownloadItemType type, const QString& itemId, const QString& fileName);
    void allDownloadCompleted();

public slots:
    void customMenuRequested(const QPoint& pos);

private:
    DownloadManager();
    void restore();
    void addItemHelper(DownloadItem& item, bool start);
    bool handleDownloadItem(const DownloadItem& item, QProgressBar* bar, bool start);
    void playPause(int id, QPointer<QProgressBar> bar, QPointer<QPushButton> button, bool checked);
    void processTheQueue();
    void downloadHandler(QNetworkReply* reply, int id);
    void removeRowById(int id);
    int findRow(int id) const;
    QPushButton* buttonAt(int row) const;
    QProgressBar* barAt(int row) const;
    bool finishedFileIsSound(const DownloadItem& item, const Vesk::Service::DownloadReplyHandler* handler,
                             QString* problem, bool* discarded) const;

    std::unique_ptr<Ui::DownloadManager> ui;
    QStandardItemModel* m_model;
    DownloadDatabase m_database;
    QMap<int, QPair<QNetworkReply*, Vesk::Service::DownloadReplyHandler*>> runningDownloads;
    int freeSlots;
};

} // namespace Vesk::UI
