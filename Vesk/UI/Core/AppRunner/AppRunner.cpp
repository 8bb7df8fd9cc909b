#include "Vesk/UI/Core/AppRunner/AppRunner.h"

#include "Vesk/UI/Core/AppRunner/CrashReporting.h"
#include "Vesk/UI/Core/AppRunner/ExitGuard.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"
#include "Vesk/UI/Core/Theme/Theme.h"

#include "core/base/CommandLine.h"
#include "core/base/CoreApplication.h"
#include "core/base/EventFilter.h"
#include "core/base/NativeMessage.h"
#include "core/base/Utility.h"
#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/library/Indexer.h"
#include "core/library/LibraryService.h"
#include "core/media/MovieCopies.h"
#include "core/settings/AppConfig.h"
#include "core/settings/ServiceConfig.h"
#include "core/settings/Settings.h"
#include "core/text/TextDirection.h"
#include "platform/db/UserDatabase.h"
#include "platform/os/InstanceChannel.h"
#include "platform/os/LibraryWarmer.h"
#include "platform/os/NamedLock.h"
#include "platform/os/ProcessEnd.h"
#include "platform/os/qtfree/StartupTrace.h"
#include "platform/os/StopSignals.h"
#include "Vesk/UI/Core/Application/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QStringList>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace Vesk::UI {

namespace {
// Several files found damaged at once make one box, never boxes inside boxes.
void tellAboutSetAside(const Db::SetAside& aside)
{
    static QStringList pending;
    static bool showing = false;
    pending << vesk::tr("%1 could not be read because its file is damaged, so a new, empty one was started.\n"
                        "The damaged file is kept as:\n%2")
                   .arg(vesk::tr(aside.what.toUtf8().constData()),
                        Utility::isolateLeftToRight(QDir::toNativeSeparators(aside.keptAs)));
    if (showing)
        return;
    showing = true;
    while (!pending.isEmpty()) {
        const QString text = pending.join(QStringLiteral("\n\n"));
        pending.clear();
        Core::MessageBox::warning(nullptr, QGuiApplication::applicationDisplayName(), text);
    }
    showing = false;
}

// Every box and menu open, each as if the user had dismissed it.
void dismissModalWindows()
{
    QSet<QWidget*> tried;
    for (;;) {
        QWidget* open = QApplication::activePopupWidget();
        if (!open)
            open = QApplication::activeModalWidget();
        // A window that refuses to close is not asked again.
        if (!open || tried.contains(open))
            return;
        tried.insert(open);
        if (auto* dialog = qobject_cast<QDialog*>(open))
            dialog->reject();
        else
            open->close();
    }
}

} // namespace

// What run() holds while it runs: the single-instance lock, the connections
// made on the controller (which outlives the runner), the main window and
// the exit step.
struct AppRunner::RunState
{
    std::unique_ptr<Os::NamedLock> lock;
    // Closed at the exit step: the process may end without destroying the
    // application object, and the socket's file would stay behind.
    std::unique_ptr<Os::InstanceListener> listener;
    QList<QMetaObject::Connection> controllerConnections;
    std::function<void(int)> exitStep;
    QWidget* window = nullptr;
    // The display went away: the process ends at the exit step, whatever
    // the program asked for, and starts nothing.
    bool displayLost = false;
    std::shared_ptr<CoreApplication::Argv> wideArguments;
    std::unique_ptr<Os::LibraryWarmer> warmer;
};

AppRunner::AppRunner(int argc, char** argv, const QString& applicationName)
    : m_applicationName(applicationName), m_run(std::make_unique<RunState>())
{
    makeApplication(argc, argv);
}

AppRunner::AppRunner(int argc, wchar_t** argv, const QString& applicationName)
    : m_applicationName(applicationName), m_run(std::make_unique<RunState>())
{
    // The converted vector lives as long as the runner, beyond the
    // application object that may point into it.
    m_run->wideArguments = CoreApplication::to_argv(argv);
    makeApplication(std::min(argc, m_run->wideArguments->count()), m_run->wideArguments->data());
}

void AppRunner::makeApplication(int argc, char** argv)
{
    // The text-view back-end is bound before the application object exists:
    // the web engine takes the URL schemes of its pages only until then, and
    // the back-end declares them as it is loaded.
    Core::loadTextViewModule();
    Os::startupMark("text-view-module");
    m_application = make_application(argc, argv, m_applicationName, Application::m_webEngineParams);
    Os::startupMark("application");
    // Without its display the program can show nothing more, its event loop
    // cannot turn again, and its widgets cannot be torn down (that talks to
    // the display). The window's state is written as its destructor writes
    // it, the exit step does what needs no display, and the process ends
    // with 1, as a run cut short (before run() has its exit step, at once).
    ExitGuard::arm([this] {
        Os::startupMark("quit-display-lost");
        m_run->displayLost = true;
        if (m_run->window)
            Settings::saveObjectSettings(m_run->window);
        if (m_run->exitStep)
            m_run->exitStep(1);
    });
}

AppRunner::~AppRunner()
{
    ExitGuard::disarm();
    m_application.reset();
}

void AppRunner::setApplicationName(const QString& name)
{
    m_applicationName = name;
}

void AppRunner::setMainWindowFactory(std::function<QWidget*()> factory, bool titleFromWindow)
{
    m_mainWindowFactory = std::move(factory);
    m_titleFromWindow = titleFromWindow || AppConfig::instance()->getAppTitle(QLocale()).isEmpty();
}

void AppRunner::setThemeFileName(const QString& fileName)
{
    m_themeFileName = fileName;
}

void AppRunner::setCloseSplashFunction(std::function<void(bool)> closeSplash)
{
    m_closeSplash = std::move(closeSplash);
}

void AppRunner::setInitFactories(std::function<void()> initFactories)
{
    m_initFactories = std::move(initFactories);
}

void AppRunner::setBeforeExecFunction(std::function<bool()> beforeExec)
{
    m_beforeExec = std::move(beforeExec);
}

int AppRunner::run()
{
    Utility::g_inLogMode = CommandLine::isArgAppear(CommandLine::Logging);

    // Crash reports are written into the data folder. Where the user's
    // folders cannot be written the start ends at their box below, which
    // says so once; a reporter's own complaint would only come before it.
    const QStringList unwritable = unwritableUserFolders();
    const bool foldersWritable = unwritable.isEmpty();
    if (foldersWritable)
        installCrashReporting(ServiceConfig::crashContactEmail(),
                              ServiceConfig::host(QStringLiteral("crash")) +
                                  QStringLiteral("/index.php/crashReport/uploadExternal"));

    // The lock guards the program's library: with no private runtime folder
    // it is taken in the library's own folder, so that a second start never
    // runs beside the first.
    const QString lockName = QStringLiteral("VeskApp.SingleInstance.") + Settings::getAppId();
    m_run->lock = std::make_unique<Os::NamedLock>(lockName, Settings::getUserDataPath());
    const Os::NamedLock::Outcome locked = m_run->lock->tryLock();
    if (locked == Os::NamedLock::Outcome::HeldElsewhere) {
        if (m_closeSplash)
            m_closeSplash(false);
        // The running instance comes to the front; the message is shown in
        // the user's language and the program's look.
        Os::InstanceChannel::send(lockName, "GoOnTop");
        initTheme(m_themeFileName, startLocale(), true);
        NativeMessage::information(Settings::getAppId(),
                                   vesk::tr("Another instance of this application is running.\n"
                                            "Only one instance can be running at one time.\n"
                                            "If you can't find it, maybe the System Monitor can help you."));
        m_run->lock.reset();
        return -1;
    }
    // A second start asks this one to come to the front.
    auto* controller = ApplicationController::instance();
    if (locked == Os::NamedLock::Outcome::Held && m_run->lock->inFallbackFolder()) {
        qWarning("The single-instance lock is kept in the library's folder (%s), as there is no private "
                 "runtime folder: %s. A second start cannot bring this window to the front.",
                 qUtf8Printable(QDir::toNativeSeparators(QFileInfo(m_run->lock->filePath()).path())),
                 qUtf8Printable(m_run->lock->problem().describe()));
    } else if (locked == Os::NamedLock::Outcome::Held) {
        m_run->listener =
            std::make_unique<Os::InstanceListener>(lockName, [controller](const QByteArray& line) {
                if (line == "GoOnTop")
                    emit controller->bringToFrontMainWindow();
            });
    } else {
        // Not even the library's folder takes the lock: this start cannot
        // tell whether another runs, and does not keep the user from
        // working (where the folder cannot be written, the box below says so).
        qWarning("Starting without the single-instance lock: %s.",
                 qUtf8Printable(m_run->lock->problem().describe()));
        m_run->lock.reset();
    }
    // The desktop session's request to end takes the same way out as the
    // window's close button, so state is saved. Boxes open at the time are
    // dismissed first: their own event loops would otherwise hold the way
    // out, and a box shown before the window has no window to close.
    Os::StopSignals::install(m_application.get(), [controller] {
        dismissModalWindows();
        emit controller->closeApp();
    });

    m_run->exitStep = [this](int result) {
        // Indexing stops between two items; what it committed stays. An
        // import under way ends, or a book could be left half in place.
        Library::Indexer::stopAll();
        Library::LibraryService::waitForDownloadImports();
        Db::UserDatabase::setReportHandler({});
        if (isCrashReportingInstalled())
            uninstallCrashReporting();
        ExitGuard::disarm();
        for (const QMetaObject::Connection& c : m_run->controllerConnections)
            QObject::disconnect(c);
        m_run->controllerConnections.clear();
        m_run->listener.reset();
        m_run->warmer.reset();
        if (m_run->displayLost) {
            // Posted events would repaint and tear down widgets: only the
            // shared pool's work is waited for.
            QThreadPool::globalInstance()->waitForDone();
            m_run->lock.reset();
            Os::startupMark("quit-ending");
            Os::ProcessEnd::endNow(result);
        }
        settleBeforeEnd();
        if (m_endProcessWhenSaved && mayEndAtOnce()) {
            m_run->lock.reset();
            CoreApplication::restartDetached();
            Os::startupMark("quit-ending");
            Os::ProcessEnd::endNow(result);
        }
        m_application.reset();
        Os::startupMark("quit-application-gone");
        m_run->lock.reset();
        CoreApplication::restartDetached();
    };

    int result = 1;
    if (!foldersWritable) {
        initTheme(m_themeFileName, startLocale(), true);
        // Only the folders that cannot be written are named.
        const QString data = Settings::getUserDataPath();
        const QString text =
            unwritable.size() > 1
                ? vesk::tr("The folders where your library and settings are kept cannot be written:\n%1\n%2\n"
                           "Make them writable for your user and start again.")
                      .arg(Utility::isolateLeftToRight(QDir::toNativeSeparators(data)),
                           Utility::isolateLeftToRight(
                               QDir::toNativeSeparators(Settings::getUserConfigPath())))
            : unwritable.first() == data
                ? vesk::tr("The folder where your library is kept cannot be written:\n%1\n"
                           "Make it writable for your user and start again.")
                      .arg(Utility::isolateLeftToRight(QDir::toNativeSeparators(data)))
                : vesk::tr("The folder where your settings are kept cannot be written:\n%1\n"
                           "Make it writable for your user and start again.")
                      .arg(Utility::isolateLeftToRight(QDir::toNativeSeparators(unwritable.first())));
        NativeMessage::information(Settings::getAppId(), text);
        m_run->exitStep(result);
        m_run->exitStep = nullptr;
        return result;
    }
    m_run->window = init();
    if (m_run->window) {
        if (CommandLine::isArgAppear(CommandLine::Import))
            QTimer::singleShot(0, m_application.get(), [this] { importFolderOnStart(); });
        if (!m_beforeExec || m_beforeExec())
            result = QApplication::exec();
    }
    Os::startupMark("quit-loop-ended");
    // The window's parts write what they keep (the open tabs, the places
    // read, the window's state) as they go.
    delete std::exchange(m_run->window, nullptr);
    Os::startupMark("quit-window-gone");

    m_run->exitStep(result);
    m_run->exitStep = nullptr;
    return result;
}

void AppRunner::setEndProcessWhenSaved(bool end)
{
    m_endProcessWhenSaved = end;
}

bool AppRunner::mayEndAtOnce()
{
    if (Os::ProcessEnd::orderlyEndRequired())
        return false;
    // The desktop's clipboard manager takes over what the program put on
    // the clipboard only as the application object closes its display.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QClipboard* clipboard = application->clipboard(); clipboard && clipboard->ownsClipboard())
            return false;
    return true;
}

void AppRunner::settleBeforeEnd()
{
    // What the closing left to do, which neither way of ending would do:
    // objects it handed to deleteLater (their destructors write, as the
    // window's do) and settings not written yet (a QSettings writes on an
    // update request it posts to itself); then the work handed to the
    // shared pool. Nothing else that was posted is delivered: a queued
    // message box would hold the way out.
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QThreadPool::globalInstance()->waitForDone();
    }
}

void AppRunner::closeSplash()
{
    if (m_closeSplash)
        m_closeSplash(false);
}

bool AppRunner::userFoldersWritable()
{
    return unwritableUserFolders().isEmpty();
}

QStringList AppRunner::unwritableUserFolders()
{
    QStringList unwritable;
    for (const QString& folder : {Settings::getUserDataPath(), Settings::getUserConfigPath()}) {
        QTemporaryFile probe(folder + QStringLiteral("write-check-XXXXXX"));
        if (!probe.open())
            unwritable << folder;
    }
    return unwritable;
}

QLocale AppRunner::startLocale() const
{
    QLocale locale = Settings::readSplashLocal(QLocale(QLocale::Persian));
    const QString language = CommandLine::getArgValue(CommandLine::AppLanguage);
    if (!language.isEmpty())
        locale = QLocale(language);
    return locale;
}

QWidget* AppRunner::init()
{
    // The style sheet's first polish reads pictures, and Qt then loads every
    // image-format plug-in at once on this thread. Loaded meanwhile on a
    // thread of their own, while this one sets the look and starts the web
    // engine (neither loads a library here), they are only found then.
    QStringList pluginFolders;
    for (const QString& path : QCoreApplication::libraryPaths())
        pluginFolders << path + QStringLiteral("/imageformats");
    m_run->warmer = std::make_unique<Os::LibraryWarmer>(pluginFolders);

    initTheme(m_themeFileName, startLocale(), true);
    Os::startupMark("theme");
    // Windows are titled with the product's name in the user's language.
    const QString title = AppConfig::instance()->getAppTitle(QLocale());
    if (!title.isEmpty())
        QGuiApplication::setApplicationDisplayName(title);

    // A damaged file of the user's was kept aside and a new one started: the
    // user hears what and where, once the window is up.
    Db::UserDatabase::setReportHandler([](const Db::SetAside& aside) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [aside] { tellAboutSetAside(aside); }, Qt::QueuedConnection);
    });

    if (!prepare())
        return nullptr;

    if (m_initFactories)
        m_initFactories();

    addUserEmailToCrashReport();

    auto* controller = ApplicationController::instance();
    if (m_closeSplash) {
        auto closeSplash = m_closeSplash;
        m_run->controllerConnections << QObject::connect(
            controller, &ApplicationController::closeSplash, controller,
            [closeSplash](bool fill) { closeSplash(fill); }, Qt::DirectConnection);
    }
    m_run->controllerConnections << QObject::connect(
        controller, &ApplicationController::closeSplash, controller,
        [](bool) { static Core::StaticInvoker preloader(&startWebEnginePreloader); }, Qt::DirectConnection);

    QWidget* window = m_mainWindowFactory();
    if (!window)
        return nullptr;
    Os::startupMark("window-made");

    if (m_titleFromWindow) {
        emit controller->applicationDisplayNameChanged(window->windowTitle());
        QObject::connect(window, &QWidget::windowTitleChanged, controller,
                         [controller](const QString& title) {
                             if (title != QGuiApplication::applicationDisplayName())
                                 emit controller->applicationDisplayNameChanged(title);
                         });
    } else {
        window->setWindowTitle(QGuiApplication::applicationDisplayName());
    }
    QObject::connect(controller, &ApplicationController::applicationDisplayNameChanged, window,
                     &QWidget::setWindowTitle, Qt::QueuedConnection);

    // The full-text index follows the library in the background: what is not
    // indexed yet, also what a run that was killed left, and imports later.
    // It starts once the book shown as the program starts has its first
    // text drawn: a first start's indexing of the sample book, its progress
    // in the title bar and its announcement held up the book's page.
    Library::Indexer::holdSearchIndexing();
    m_run->controllerConnections << QObject::connect(
        controller, &ApplicationController::libraryDataUpdated, controller,
        [] { Library::Indexer::startSearchIndexing(); }, Qt::QueuedConnection);
    Library::Indexer::startSearchIndexing();
    Core::whenPreparedTextShown(controller, [] { Library::Indexer::releaseSearchIndexing(); });

    // Every way out (the close buttons, the menu, the desktop session) closes
    // the main window, and the program ends when it has closed, whatever
    // other windows are open.
    QObject::connect(controller, &ApplicationController::closeApp, window, &QWidget::close,
                     Qt::QueuedConnection);
    window->installEventFilter(new EventFilter(
        QEvent::Close,
        [](QObject* watched, QEvent*) {
            auto* closing = static_cast<QWidget*>(watched);
            Os::startupMark("quit-window-closed");
            QTimer::singleShot(0, closing, [closing] {
                if (!closing->isVisible())
                    QCoreApplication::quit();
            });
            return false;
        },
        window));
    QObject::connect(controller, &ApplicationController::bringToFrontMainWindow, window, [window] {
        if (window->isHidden())
            return;
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        window->activateWindow();
    });

    if (CommandLine::isArgAppear(CommandLine::Import))
        window->setVisible(CommandLine::isArgAppear(CommandLine::ShowImportUi));
    else
        window->show();
    Os::startupMark("window-shown");
    // Movie copies that a killed run left behind go, off the GUI thread.
    QThreadPool::globalInstance()->start([] { Media::removeAbandonedMovieCopies(QDir::tempPath()); });

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        if (available.height() < window->height() || available.width() < window->width())
            window->resize(available.size());
    }
    return window;
}

void AppRunner::importFolderOnStart()
{
    // Ends the event loop rather than the process, so the exit step still
    // runs and state is saved.
    const QString folder = CommandLine::getArgValue(CommandLine::Import).trimmed();
    if (folder.isEmpty()) {
        QCoreApplication::exit(1);
        return;
    }
    QStringList files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted))
        files << info.absoluteFilePath();
    auto* library = Library::LibraryService::getInstance();
    library->import(files);
    // Unattended, nothing is drawn first.
    Library::Indexer::releaseSearchIndexing();
    auto* libraryIndexer = Library::Indexer::libraryIndexerInstance();
    auto* searchIndexer = Library::Indexer::searchIndexerInstance();
    if (!libraryIndexer->isRunning() && !searchIndexer->isRunning() &&
        library->notIndexedDocuments().isEmpty()) {
        QCoreApplication::exit(0);
        return;
    }
    // An unattended import ends once the indexers have done what they can;
    // books they could not read do not keep the process alive. An indexer
    // that restarts for more work is running again when this looks.
    const auto endWhenIdle = [libraryIndexer, searchIndexer] {
        if (!libraryIndexer->isRunning() && !searchIndexer->isRunning())
            QCoreApplication::exit(0);
    };
    for (Library::Indexer* indexer : {libraryIndexer, searchIndexer})
        m_run->controllerConnections << QObject::connect(indexer, &QThread::finished, m_application.get(),
                                                         endWhenIdle, Qt::QueuedConnection);
    Library::Indexer::startSearchIndexing();
    // Indexers already stopped start no more.
    endWhenIdle();
}

} // namespace Vesk::UI
