/*
 * Runs the store sync for one library page, from its triggers to the offer of new books. run()
 * goes through start(), which claims the program-wide flag, settles whether a visitor or a list is
 * synced, and hands a snapshot to StoreSync with a thread context. The destruction of that context
 * marks the end: it frees the flag, clears the page's own state and stops the button's animation.
 * offerDownloads() hangs on the library service's signal and answers only while an interactive run
 * of this page is in progress.
 */
#include "Vesk/UI/Library/Library/LibrarySync.h"

#include "Vesk/UI/Library/Library/LibraryItems.h"
#include "Vesk/UI/Library/Library/LibraryWidget.h"

#include "core/base/CommandLine.h"
#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/library/DownloadQueue.h"
#include "core/library/LibraryService.h"
#include "core/library/StoreSync.h"
#include "core/service/BookList.h"
#include "core/service/Network.h"
#include "core/service/Requests.h"
#include "core/settings/Settings.h"
#include "ui_LibraryWidget.h"
#include "Vesk/UI/Core/Login/LoginWidget.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Library/SyncChoice/SyncChoiceDialog.h"

#include <QApplication>
#include <QDir>
#include <QMovie>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace Vesk::UI::Library {

using Vesk::Library::Document;
using Vesk::Library::LibraryService;
using Format = Vesk::Document::DocumentFormat;

namespace {
// A sync runs a while after the page is made, then every five minutes.
constexpr int kFirstSyncDelayMs = 5000;
constexpr int kSyncIntervalMs = 5 * 60 * 1000;
// One sync at a time in the whole program: pages embedded in forms sync too.
std::atomic<bool> g_syncRunning{false};
} // namespace

// Where downloads are off, or the program was started to import, this returns before m_movie is
// made or anything is connected. m_movie then stays null, so start() tests it before using it.
LibrarySync::LibrarySync(LibraryWidget& page) : QObject(&page), m_page(page)
{
    Ui::Library* form = page.m_form;
    if (!AppConfig::instance()->hasConfig(Feature::Downloads) ||
        CommandLine::isArgAppear(CommandLine::Import)) {
        form->pushButtonSyncBooks->hide();
        form->pushButtonHideIncompleteBooks->hide();
        return;
    }
    m_movie = new QMovie(QStringLiteral(":/Resources/images/sync.gif"), QByteArray(), this);
    connect(m_movie, &QMovie::frameChanged, this,
            [this, form] { form->pushButtonSyncBooks->setIcon(QIcon(m_movie->currentPixmap())); });
    // Jumping to a frame emits frameChanged, so the button gets its icon before the first sync;
    // the connection above has to exist by then.
    m_movie->jumpToFrame(0);
    // A loop count of -1 means the animation repeats for ever. Otherwise it finishes after its
    // loops and is started again, as a sync may outlast it; stop() does not emit finished, so the
    // end of a sync is not undone.
    if (m_movie->loopCount() != -1)
        connect(m_movie, &QMovie::finished, m_movie, &QMovie::start);
    LibraryService::importSyncedBooks();
    // The user is asked which books to download once the library has
    // recorded them.
    connect(LibraryService::getInstance(), &LibraryService::syncedBooksRecorded, this,
            &LibrarySync::offerDownloads);
    connect(ApplicationController::instance(), &ApplicationController::loggedIn, this, [this] { run(true); });
    QTimer::singleShot(kFirstSyncDelayMs, this, [this] { run(true); });
    if (!CommandLine::isArgAppear(CommandLine::TestDownloadAllBooks)) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { run(true); });
        timer->start(kSyncIntervalMs);
    }
}

void LibrarySync::run(bool silent)
{
    start(silent, Items::appListId());
}

void LibrarySync::start(bool silent, const QString& listId)
{
    bool idle = false;
    // Test and claim in one atomic step, so two callers cannot both get through. A request made
    // during a sync is dropped, not queued.
    if (!g_syncRunning.compare_exchange_strong(idle, true))
        return;
    m_running = true;
    m_interactive = !silent;
    const auto stop = [this] {
        m_running = false;
        g_syncRunning = false;
    };
    if (listId.isEmpty()) {
        if (Settings::iVeskPersonId().isEmpty()) {
            // The order matters: silent is tested first, so a timer never opens the sign-in
            // dialog. After an accepted dialog the visitor id must still be there.
            if (silent || Vesk::UI::LoginWidget::execLoginDialog(&m_page) == QDialog::Rejected ||
                Settings::visitorId().isEmpty())
                return stop();
        }
        if (!silent) {
            const QString error = Settings::visitorErrorMessage(false);
            if (!error.isEmpty())
                Core::MessageBox::critical(&m_page, vesk::tr("Sync"), error, QMessageBox::Ok);
        }
        if (Settings::visitorId().isEmpty())
            return stop();
        Service::IReplyHandler::handle(Service::send(Service::Content::Request::notifyOnline(), true),
                                       [](QNetworkReply*) {});
    }
    QObject* context = newThreadContext();
    if (!context)
        return stop();
    // The program's flag is freed even when the page has gone meanwhile.
    connect(context, &QObject::destroyed, [] { g_syncRunning = false; });
    // Tied to the page, so it is dropped with it, and run in the page's thread even if the context
    // dies in another, since it touches the movie. The connection above has no receiver and runs
    // wherever the context is destroyed, which the atomic flag allows.
    connect(context, &QObject::destroyed, this, [this] {
        m_running = false;
        if (m_movie) {
            m_movie->stop();
            m_movie->jumpToFrame(0);
        }
    });
    if (m_movie)
        m_movie->start();

    const auto snapshot = Vesk::Library::SyncSnapshot::take(silent, listId);
    const QPointer<LibraryWidget> page(&m_page);
    static const bool catalogue = CommandLine::isArgAppear(CommandLine::TestDownloadAllBooks);
    const bool catalogueRun = catalogue && listId.isEmpty();
    // A refused answer changed nothing; the user hears of it unless nobody
    // asked for the sync (a catalogue run the tester asked for always tells).
    auto refused = [page, tell = !silent || catalogueRun](const QString& reason) {
        // The reason may come from a worker thread, while a message box belongs to the GUI thread.
        // The call is therefore queued to qApp, and page is tested there, when the box is about to
        // open.
        QMetaObject::invokeMethod(
            qApp,
            [page, tell, reason] {
                if (page && tell)
                    Core::MessageBox::critical(
                        page, vesk::tr("Sync"),
                        vesk::tr("The store's answer could not be used; the library was not changed.") +
                            QStringLiteral("\n") + reason,
                        QMessageBox::Ok);
            },
            Qt::QueuedConnection);
    };
    if (catalogueRun) {
        static const QString filter = CommandLine::getArgValue(CommandLine::TestDownloadAllBooks).trimmed();
        const QString exportPath = CommandLine::isArgAppear(CommandLine::ImportLog)
                                       ? QDir::current().filePath(QStringLiteral("allbooks.csv"))
                                       : QString();
        Vesk::Library::StoreSync::startCatalogue(context, snapshot, filter, exportPath, refused);
        return;
    }
    Vesk::Library::StoreSync::start(context, snapshot, refused);
}

void LibrarySync::offerDownloads(std::shared_ptr<QAbstractItemModel> model)
{
    // Only the page whose sync the user asked for offers the books; its
    // sync is still running, as the hand-over comes before its end.
    if (!m_running || !m_interactive || !model || model->rowCount() == 0)
        return;
    // Cleared before the dialog's event loop starts, so another hand-over during the choice does
    // not open a second dialog.
    m_interactive = false;
    // The page may go while the user chooses, and the dialog with it.
    QPointer<SyncChoiceDialog> dialog = new SyncChoiceDialog(model, &m_page);
    const int answer = dialog->exec();
    if (!dialog)
        return;
    const auto chosen = dialog->checkedVolumes();
    delete dialog;
    if (answer != QDialog::Accepted || chosen.isEmpty())
        return;
    Vesk::Library::IDownloadQueue* queue = Vesk::Library::IDownloadQueue::instance();
    const std::optional<int> extra = Items::appListId().isEmpty() ? std::nullopt : std::optional<int>(1);
    for (const auto& volume : chosen)
        queue->addItem(volume.title, Document::toDownloadItemType(static_cast<Format>(volume.format)),
                       volume.volumeId, QStringLiteral("1.0"), extra);
    queue->exec();
}

} // namespace Vesk::UI::Library
