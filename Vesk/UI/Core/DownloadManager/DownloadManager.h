#pragma once

#include "core/library/DownloadDatabase.h"
#include "core/library/DownloadItem.h"
#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"

#include <QUrl>

#include <memory>
#include <optional>

class QNetworkReply;

namespace Ui {
class DownloadManager;
}

namespace Vesk::UI {

class DownloadScheduler;

// The process-wide download queue, which is also its own dialog. Every
// download is a record of the queue's database, shown as a row with a
// progress bar and a play/pause button while it is open. The queue starts
// at most 20 transfers by itself (a start the user asks for is not
// limited), comes back with the downloads of the previous run on its first
// use, and hands every finished file on to the controller's
// `downloadCompleted`, which imports it into the library. GUI thread only.
// The queue's logic is a DownloadScheduler, which needs no widget; this
// class shows its rows and forwards to it.
//
// Queueing the volumes of a book (the store page, the library page):
//     if (auto* manager = DownloadManager::instance()) {
//         for each volume and format:
//             manager->addItem(title, type, volumeId, QStringLiteral("1.0"));
//         manager->exec();
//     }
// with the type of the volume's format from
// Vesk::Library::Document::toDownloadItemType (Mbk: book, Pbk: PDF book).
// `exec` (of the FrameWidget base) shows the list modally and returns when
// it is closed; it closes by itself once its last download has ended. The
// library page reaches the queue through Vesk::Library::IDownloadQueue,
// which this class fills in when its library is loaded.
class VESK_EXPORT DownloadManager : public Vesk::UI::Core::FrameWidget
{
    Q_OBJECT
public:
    // Made on the first call, with the downloads of the previous run. Null
    // when the download list cannot be opened (the reason is logged; a list
    // busy in another program is such a case): callers tell the user and
    // carry on. The next call tries again.
    static DownloadManager* instance();
    ~DownloadManager() override;

    // Adds content by its id: a book (1), a sample book (2) or a PDF book
    // (3); `title` is shown with the locale's digits. `version` is "1.0"
    // for every caller; `updateDataValue` fetches through the edition's own
    // book list (the library page passes 1 when the configuration's property
    // 8 is set, the store page passes nothing). False for any other type,
    // for an id that cannot name a file, and when the content already has an
    // open download (which is then started if it was queued, paused or
    // failed); callers may ignore the result.
    bool addItem(const QString& title, Vesk::DownloadItemType type, const QString& itemId,
                 const QString& version, std::optional<int> updateDataValue = std::nullopt);
    // Adds a download whose address and target file are known (media files,
    // type 6). The address must be https (http to this machine alone), or
    // the download fails at once.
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
    // The row widgets show the queue's rows and flip their switches.
    void addRowWidgets(int first, int last);
    void showRowData(int first, int last);

    std::unique_ptr<Ui::DownloadManager> ui;
    DownloadScheduler* m_queue;
};

} // namespace Vesk::UI
