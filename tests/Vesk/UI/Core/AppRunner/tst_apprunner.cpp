#include "Vesk/UI/Core/AppRunner/AppRunner.h"
#include "Vesk/UI/Core/AppRunner/CrashReporting.h"

#include "core/base/CoreApplication.h"
#include "core/base/NativeMessage.h"
#include "core/controller/ApplicationController.h"
#include "core/library/LibraryService.h"
#include "core/media/MovieCopies.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "platform/crash/CrashReporter.h"
#include "platform/os/InstanceChannel.h"
#include "platform/os/NamedLock.h"
#include "platform/os/ProcessEnd.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/Application/Application.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// One list for several sources, so that the order between them, such as a window's end and the
// crash reporter's, can be compared directly.
QStringList g_events;
QStringList g_messages; // whole texts of the boxes

// Records what the start-up object asks of the crash reporter.
class RecordingReporter : public Vesk::Crash::ICrashReporter
{
public:
    // What install() answers. A test sets it before run() to play a reporter that refuses.
    Vesk::Crash::InstallResult result = Vesk::Crash::InstallResult::Installed;
    // Keeps the defaults when install() is not called, and otherwise holds what the latest call
    // passed.
    Vesk::Crash::InstallInfo info;
    // Keyed by name, so a second value for the same name replaces the first and a test sees the
    // latest one.
    QMap<QString, QString> properties;
    Vesk::Crash::InstallResult install(const Vesk::Crash::InstallInfo& i) override
    {
        // Logged before the result is returned, so a refused installation leaves an entry too.
        g_events << "install crash reporting";
        info = i;
        return result;
    }
    QString lastError() const override { return "no disk"; }
    void addScreenshot(unsigned, int) override {}
    void addProperty(const QString& name, const QString& value) override { properties[name] = value; }
    void uninstall() override { g_events << "uninstall crash reporting"; }
};

// Keeps the list handed to import() without reading the files, and answers with a preset list of
// unindexed documents. That list does not shrink during a run, which plays a book that stays
// unindexed.
class RecordingLibrary : public Vesk::Library::LibraryService
{
public:
    QStringList imported;
    QStringList pending;
    void import(const QStringList& files) override { imported = files; }
    QStringList notIndexedDocuments() const override { return pending; }
};

// argv for a runner: the program name and the given options.
struct Args
{
    explicit Args(const QStringList& options)
    {
        // The program name takes place 0 as in a real argv, so the options begin at place 1.
        data << "tst_apprunner";
        for (const QString& o : options)
            data << o.toLocal8Bit();
        // By reference, because data() must give the buffer of the stored array; a pointer into a
        // loop copy would dangle after the pass. The loop runs once the list is complete, so
        // nothing is added after the addresses are taken.
        for (QByteArray& d : data)
            pointers.push_back(d.data());
        // The closing null pointer that C expects after the last argument. argc() counts the
        // strings and leaves it out: {"-AppLanguage", "en"} gives argc 3 and four pointers.
        pointers.push_back(nullptr);
    }
    int argc() const { return int(data.size()); }
    // The pointers lead into data, so this object has to live as long as anything reads argv. The
    // tests declare it ahead of the runner for that reason.
    char** argv() { return pointers.data(); }
    QList<QByteArray> data;
    std::vector<char*> pointers;
};

// Makes a small window whose creation and destruction both appear in g_events. It has no parent
// and is handed to the runner by the factory, and the "delete window" entry shows when it went.
QWidget* recordingWindow(const QString& title = QString())
{
    g_events << "make window";
    auto* w = new QWidget;
    w->setWindowTitle(title);
    w->resize(200, 100);
    // destroyed comes from the QObject destructor, when the QWidget part is already gone, so the
    // handler touches only the global list.
    QObject::connect(w, &QObject::destroyed, [] { g_events << "delete window"; });
    return w;
}

} // namespace

// The test keeps a share in the reporter, so what was recorded can still be read after run() has
// returned and the application is gone.
class TestAppRunner : public QObject
{
    Q_OBJECT
    std::shared_ptr<RecordingReporter> m_reporter;

private slots:
    // Qt Test calls this before each test function and each data row. The crash reporter,
    // configuration, restart starter and message handler are process-wide, so they are set afresh
    // here and nothing from the previous test shows through.
    void init()
    {
        g_events.clear();
        m_reporter = std::make_shared<RecordingReporter>();
        Vesk::Crash::ICrashReporter::setInstance(m_reporter);
        // A path with no file behind it, which also drops an edition installed by the previous
        // test. Tests that need an edition install their own before run().
        Vesk::AppConfig::setInstance(std::make_shared<Vesk::AppConfig>(QStringLiteral("/nonexistent")));
        // Reports success without starting a process; the arguments are joined so that one entry
        // shows the whole request, as in "restart -reset_data".
        Vesk::CoreApplication::setRestartStarter([](const QString&, const QStringList& args) {
            g_events << "restart " + args.join(' ');
            return true;
        });
        g_messages.clear();
        Vesk::NativeMessage::setHandler([](const QString& caption, const QString& text) {
            // The event entry keeps just the first line of the text, which makes it short enough
            // to compare whole; g_messages keeps the other lines for tests that look at paths or
            // the number of lines.
            g_events << "message " + caption + ": " + text.section('\n', 0, 0);
            g_messages << text;
        });
    }

    // An exception thrown while an event is delivered stays in the program:
    // it is logged, the user is told, and the event loop goes on.
    void anEventThatThrowsIsReported()
    {
        struct Throwing : QObject
        {
            bool event(QEvent* e) override
            {
                // Other event types go to QObject, so the one posted event is what throws.
                if (e->type() == QEvent::User)
                    throw std::runtime_error("broken handler");
                return QObject::event(e);
            }
        };
        Args args({"-AppLanguage", "en"});
        Vesk::UI::AppRunner runner(args.argc(), args.argv(), "ThrowApp");
        runner.setMainWindowFactory([] { return recordingWindow(); }, false);
        Throwing receiver;
        runner.setBeforeExecFunction([&receiver] {
            // Posted, not sent: the event waits in the queue until the loop delivers it, so the
            // exception comes up inside the running loop. The queue owns the event and deletes it.
            QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
            // Leaves 200 ms for the posted event to be delivered first. Getting 5 back from run()
            // then shows that the loop outlived the exception.
            QTimer::singleShot(200, [] { QCoreApplication::exit(5); });
            return true;
        });
        // Has to be announced before run(). It also acts as a check, since Qt Test fails the test
        // when the announced message does not come.
        QTest::ignoreMessage(QtCriticalMsg, "An event handler failed: broken handler");
        QCOMPARE(runner.run(), 5);
        QVERIFY(
            g_events.contains("message ThrowApp: Something went wrong and what you asked for was not done. "
                              "You can go on working; the details are in the program's log."));
    }

    // run() comes up and goes down in its fixed order, and returns what the
    // event loop returned.
    void runAndExitOrder()
    {
        Args args({});
        Vesk::UI::AppRunner runner(args.argc(), args.argv(), "OrderApp");
        // qApp exists as soon as the runner is built, so its end can be watched from here. The
        // list is compared while the runner is still alive, so the application must be deleted by
        // run() itself.
        QObject::connect(qApp, &QObject::destroyed, [] { g_events << "delete application"; });
        runner.setInitFactories([] { g_events << "init factories"; });
        runner.setMainWindowFactory([] { return recordingWindow(); }, false);
        runner.setBeforeExecFunction([] {
            g_events << "before exec";
            // A second lock object on the name the runner uses, which is a fixed prefix and the
            // application id. HeldElsewhere means the runner already has it, even though both are
            // in one process.
            if (Vesk::Os::NamedLock("VeskApp.SingleInstance.OrderApp").tryLock() ==
                Vesk::Os::NamedLock::Outcome::HeldElsewhere)
                g_events << "lock held";
            QTimer::singleShot(0, [] {
                // Asked for while the loop runs, yet expected as the last entry: the restart is
                // carried out only after the window, the crash reporter and the application are
                // gone.
                Vesk::CoreApplication::restart({"-reset_data"});
                QCoreApplication::exit(7);
            });
            return true;
        });
        QCOMPARE(runner.run(), 7);
        QCOMPARE(g_events,
                 QStringList({"install crash reporting", "init factories", "make window", "before exec",
                              "lock held", "delete window", "uninstall crash reporting", "delete application",
                              "restart -reset_data"}));
        // Only the end of the address is compared, so the test does not depend on the host.
        QCOMPARE(m_reporter->info.uploadUrl.endsWith("/index.php/crashReport/uploadExternal"), true);
        // The lock is free again.
        QCOMPARE(Vesk::Os::NamedLock("VeskApp.SingleInstance.OrderApp").tryLock(),
                 Vesk::Os::NamedLock::Outcome::Held);
    }

    // A start removes the movie copies that a killed run left behind; a
    // copy in use stays.
    void startRemovesAbandonedMovieCopies()
    {
        // Has the name of a movie copy but nobody holds it, as after a killed run.
        const QString left = QDir::tempPath() + "/vesk-movie-left01.swf";
        QVERIFY(Vesk::Testing::writeTestFile(left, "FWS"));
        // Kept alive past run(), so this copy counts as in use during the sweep. Both files are in
        // place before the start, and the two checks at the end show that the sweep tells them
        // apart.
        const auto held = Vesk::Media::newMovieCopy();
        QVERIFY(held);
        Args args({"-AppLanguage", "en"});
        Vesk::UI::AppRunner runner(args.argc(), args.argv(), "SweepApp");
        runner.setMainWindowFactory([] { return recordingWindow(); }, false);
        runner.setBeforeExecFunction([] {
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            return true;
        });
        QCOMPARE(runner.run(), 0);
        QVERIFY(!QFile::exists(left));
        QVERIFY(QFile::exists(held->fileName()));
    }

    // The test itself plays the first instance by holding the lock under the runner's name for the
    // whole function.
    void secondInstanceIsRefused()
    {
        Vesk::Os::NamedLock running("VeskApp.SingleInstance.SoloApp");
        QCOMPARE(running.tryLock(), Vesk::Os::NamedLock::Outcome::Held);

        {
            // The message is in the user's language: English here.
            Args args({"-AppLanguage", "en"});
            Vesk::UI::AppRunner runner(args.argc(), args.argv(), "SoloApp");
            QList<bool> splash;
            runner.setCloseSplashFunction([&splash](bool fill) { splash << fill; });
            runner.setMainWindowFactory([] { return recordingWindow(); }, false);
            // A refused second start gives -1, unlike the 1 that a start without a window or with
            // a cancelled loop gives.
            QCOMPARE(runner.run(), -1);
            // The splash is closed exactly once, with false, although no window was made to take
            // its place.
            QCOMPARE(splash, QList<bool>{false});
            QVERIFY(g_events.contains("message SoloApp: Another instance of this application is running."));
            QVERIFY(!g_events.contains("make window"));
        }

        // Another application id runs side by side.
        Args args2({});
        Vesk::UI::AppRunner other(args2.argc(), args2.argv(), "OtherApp");
        other.setMainWindowFactory([] { return recordingWindow(); }, false);
        // Returning false ends the start here, after the window was made, and run() gives 1. The
        // lock for SoloApp is still held at this point and does not matter to OtherApp.
        other.setBeforeExecFunction([] { return false; });
        QCOMPARE(other.run(), 1);
        QVERIFY(g_events.contains("make window"));
    }

    // A factory that returns null ends the start before the before-exec function, but the way down
    // is still taken: crash reporting that was installed is uninstalled.
    void noWindowOrCancelledLoopReturnsOne()
    {
        Args args({});
        Vesk::UI::AppRunner runner(args.argc(), args.argv(), "NoWindowApp");
        runner.setMainWindowFactory([] { return nullptr; }, false);
        runner.setBeforeExecFunction([] {
            g_events << "before exec";
            return true;
        });
        QCOMPARE(runner.run(), 1);
        QVERIFY(!g_events.contains("before exec"));
        QVERIFY(g_events.contains("uninstall crash reporting"));
    }

    // The signal is forwarded with its argument, in the order emitted. The before-exec function
    // returns false, so no loop runs that could deliver a queued call and both must arrive
    // directly. The exact list also shows that the runner adds no call of its own here.
    void closeSplashIsForwarded()
    {
        Args args({});
        Vesk::UI::AppRunner runner(args.argc(), args.argv(), "SplashApp");
        QList<bool> splash;
        runner.setCloseSplashFunction([&splash](bool fill) { splash << fill; });
        runner.setMainWindowFactory([] { return recordingWindow(); }, false);
        runner.setBeforeExecFunction([] {
            emit Vesk::ApplicationController::instance()->closeSplash(true);
            emit Vesk::ApplicationController::instance()->closeSplash(false);
            return false;
        });
        runner.run();
        QCOMPARE(splash, (QList<bool>{true, false}));
        // After the run the runner's function is no longer connected.
        emit Vesk::ApplicationController::instance()->closeSplash(false);
        // Still two entries: the signal emitted after the run did not reach the function, whose
        // captured list belongs to this test.
        QCOMPARE(splash.size(), 2);
    }

    // The second argument of setMainWindowFactory makes the difference. With false the window's
    // own title gives way to the display name; with true the titles the window takes later are
    // published through the controller, except one equal to the display name. Each run has its own
    // block, so the first runner is gone before the second is built.
    void windowTitle()
    {
        {
            Args args({});
            Vesk::UI::AppRunner runner(args.argc(), args.argv(), "TitleApp");
            QString title;
            // With an edition title the window takes the display name, which
            // is the edition's title in the user's language.
            Vesk::AppConfig::setInstance(std::make_shared<Vesk::AppConfig>(editionWithTitle()));
            runner.setMainWindowFactory([] { return recordingWindow("Own title"); }, false);
            runner.setBeforeExecFunction([&title] {
                // The window has been made when this function runs, so the list of top-level
                // widgets is not empty and the pointer can be used directly.
                title = QApplication::topLevelWidgets().value(0)->windowTitle();
                return false;
            });
            runner.run();
            QCOMPARE(title, QString("Edition"));
        }
        {
            Args args({});
            Vesk::UI::AppRunner runner(args.argc(), args.argv(), "TitleApp");
            QStringList published;
            runner.setMainWindowFactory([] { return recordingWindow("Own title"); }, true);
            runner.setBeforeExecFunction([&published] {
                auto* c = Vesk::ApplicationController::instance();
                // qApp as the context object ends this connection together with the application,
                // before the captured list goes out of scope.
                QObject::connect(c, &Vesk::ApplicationController::applicationDisplayNameChanged, qApp,
                                 [&published](const QString& t) { published << t; });
                QWidget* w = QApplication::topLevelWidgets().value(0);
                w->setWindowTitle("Book one");
                w->setWindowTitle(QGuiApplication::applicationDisplayName()); // not published
                QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
                return true;
            });
            runner.run();
            QVERIFY(published.contains("Book one"));
            QVERIFY(!published.contains(QGuiApplication::applicationDisplayName()));
        }
    }

    // An import run ends by itself, with 0 when a folder was given and 1 when it was not. In the
    // imported column, -1 means that the number of files is not checked.
    void importOnStart_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("imported");
        QTest::addColumn<QStringList>("pending");
        QTest::newRow("no folder") << QStringList{"-Import"} << 1 << false << -1 << QStringList();
        // Two blanks after the equals sign count as no folder, with the same result as the bare
        // option.
        QTest::newRow("blank folder") << QStringList{"-Import=  "} << 1 << false << -1 << QStringList();
        QTest::newRow("folder, hidden")
            << QStringList{"-Import", "FOLDER"} << 0 << false << 2 << QStringList();
        QTest::newRow("folder, shown")
            << QStringList{"-Import", "FOLDER", "-ShowImportUi"} << 0 << true << 2 << QStringList();
        // Indexing what is left ends the run too, even when a book stays
        // unindexed (no search engine here, so the indexer does nothing).
        QTest::newRow("books to index")
            << QStringList{"-Import", "FOLDER"} << 0 << false << 2 << QStringList{"1:1"};
    }
    // The before-exec function returns true and no timer calls exit(), so run() can come back only
    // if the import ends the loop. A row whose import did not end it would hang here.
    void importOnStart()
    {
        QFETCH(QStringList, options);
        QFETCH(int, result);
        QFETCH(bool, visible);
        QFETCH(int, imported);
        QFETCH(QStringList, pending);
        QTemporaryDir folder;
        // Two empty files are enough, because the recording library looks at no contents. With the
        // subfolder made below, a count of 2 shows that folders were left out.
        for (const char* name : {"a.mbk", "b.mbk"}) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QDir(folder.path()).mkdir("sub"); // folders are not imported
        // The temporary path is known only now, so the rows carry a placeholder. {"-Import",
        // "FOLDER"} becomes the option followed by the real path.
        options.replaceInStrings("FOLDER", folder.path());
        auto library = std::make_shared<RecordingLibrary>();
        library->pending = pending;
        // Has to be in place before run(), which imports through the process-wide instance. It is
        // taken out again at the end so that later starts do not use it.
        Vesk::Library::LibraryService::setInstance(library);

        Args args(options);
        Vesk::UI::AppRunner runner(args.argc(), args.argv(), "ImportApp");
        // Stays false if the start ends before the before-exec function.
        bool shown = false;
        runner.setMainWindowFactory([] { return recordingWindow(); }, false);
        runner.setBeforeExecFunction([&shown] {
            shown = QApplication::topLevelWidgets().value(0)->isVisible();
            return true;
        });
        QCOMPARE(runner.run(), result);
        QCOMPARE(shown, visible);
        if (imported >= 0)
            QCOMPARE(library->imported.size(), imported);
        Vesk::Library::LibraryService::setInstance(nullptr);
    }

    // Only the width is too large here, 20000 against a height of 100. The size expected is the
    // whole available area in both directions, so the window is not just made narrower.
    void largeWindowIsFittedToTheScreen()
    {
        Args args({});
        Vesk::UI::AppRunner runner(args.argc(), args.argv(), "FitApp");
        QSize size, available;
        runner.setMainWindowFactory(
            [] {
                auto* w = recordingWindow();
                w->resize(20000, 100);
                return w;
            },
            false);
        runner.setBeforeExecFunction([&] {
            size = QApplication::topLevelWidgets().value(0)->size();
            available = QGuiApplication::primaryScreen()->availableGeometry().size();
            return false;
        });
        runner.run();
        QCOMPARE(size, available);
    }

    // Rows differ in the language files present and in one option. With -FullDump the expected
    // dump type has two more bits set: 0x41904 | 0x80002 = 0xC1906.
    void crashReportRecord_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("languageFiles");
        QTest::addColumn<QString>("expectedLanguageFile");
        QTest::addColumn<unsigned>("miniDump");
        // Both files are present, so this row shows that the one for the language goes before the
        // generic one.
        QTest::newRow("Persian file")
            << QStringList{} << QStringList{"crashrpt_lang_FA.ini", "crashrpt_lang.ini"}
            << "crashrpt_lang_FA.ini" << 0x41904u;
        QTest::newRow("generic file") << QStringList{"-FullDump"} << QStringList{"crashrpt_lang.ini"}
                                      << "crashrpt_lang.ini" << 0xC1906u;
        QTest::newRow("no file") << QStringList{} << QStringList{} << "" << 0x41904u;
    }
    // Builds a small installation in a temporary folder, starts from it and compares the record
    // the reporter was given.
    void crashReportRecord()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, languageFiles);
        QFETCH(QString, expectedLanguageFile);
        QFETCH(unsigned, miniDump);
        QTemporaryDir root;
        QDir(root.path()).mkpath("Bin/Vesk");
        QDir(root.path()).mkpath("Translations");
        for (const QString& f : languageFiles) {
            QFile file(root.filePath("Translations/" + f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        Vesk::Settings::setApplicationDirPath(root.path());
        // The language file is chosen by the default locale, which is why it is set before the
        // runner is built and run.
        QLocale::setDefault(QLocale(QLocale::Persian));

        Args args(options);
        Vesk::UI::AppRunner runner(args.argc(), args.argv(), "CrashApp");
        // Set after the runner is built and still expected in the e-mail subject, so the subject
        // has to be put together during run().
        QCoreApplication::setApplicationVersion("2.5");
        runner.setMainWindowFactory([] { return recordingWindow(); }, false);
        runner.setBeforeExecFunction([] { return false; });
        runner.run();
        // The folder and the locale are process-wide. They are put back before the first check,
        // because a failing check leaves the function at once and would hand them on to the next
        // test.
        Vesk::Settings::setApplicationDirPath({});
        QLocale::setDefault(QLocale::c());

        const auto& info = m_reporter->info;
        QCOMPARE(info.appName, QString("CrashApp"));
        QCOMPARE(info.emailSubject, QString("CrashApp 2.5 Error Report"));
        QCOMPARE(info.flags, 0x855FFFu);
        QCOMPARE(info.miniDumpType, miniDump);
        QCOMPARE(info.priorities[0], 3);
        QCOMPARE(info.priorities[1], 2);
        QCOMPARE(info.priorities[2], -1);
        QCOMPARE(QFileInfo(info.languageFilePath).fileName(), expectedLanguageFile);
        // A property that was never set does not parse as a date either, so this covers both its
        // presence and its format.
        QVERIFY(QDateTime::fromString(m_reporter->properties.value("AppStartUpClientTime"), Qt::RFC2822Date)
                    .isValid());
    }

    // The e-mail address follows the sign-in; no copy of the account file is
    // kept for reports (one left by an earlier version goes).
    void signedInUserInCrashReport()
    {
        Args args({});
        Vesk::UI::AppRunner runner(args.argc(), args.argv(), "MailApp");
        const QString oldCopy = Vesk::Settings::getUserConfigPath() + "crash-account.ini";
        QVERIFY(Vesk::Testing::writeTestFile(oldCopy, "[General]\nemail=old@example.org\n"));
        runner.setMainWindowFactory([] { return recordingWindow(); }, false);
        runner.setBeforeExecFunction([] {
            QSettings account(Vesk::Settings::accountFilePath(), QSettings::IniFormat);
            account.setValue("email", "reader@example.org");
            account.setValue("accessToken", "secret-token");
            // Puts the values into the file before loggedIn is emitted, so that whoever reads the
            // file in answer to the signal finds the new address.
            account.sync();
            emit Vesk::ApplicationController::instance()->loggedIn();
            return false;
        });
        runner.run();
        // The sign-in came after the start, so the address must have been passed on in answer to
        // the signal.
        QCOMPARE(m_reporter->properties.value("UserEmail"), QString("reader@example.org"));
        QVERIFY(!QFile::exists(oldCopy));
        // Later tests share this settings folder and would otherwise start signed in.
        QFile::remove(Vesk::Settings::accountFilePath());
    }

    // An edition can switch crash reporting off; the reporter is then not asked to install at all.
    void editionWithoutCrashReports()
    {
        QTemporaryDir dir;
        {
            // The block ends the QSettings object, whose destructor writes the file, before
            // AppConfig is given the path.
            QSettings ini(dir.filePath("edition.ini"), QSettings::IniFormat);
            ini.setValue("Switches/12", true);
        }
        Vesk::AppConfig::setInstance(std::make_shared<Vesk::AppConfig>(dir.filePath("edition.ini")));
        Args args({});
        Vesk::UI::AppRunner runner(args.argc(), args.argv(), "QuietApp");
        runner.setMainWindowFactory([] { return recordingWindow(); }, false);
        runner.setBeforeExecFunction([] { return false; });
        runner.run();
        QVERIFY(!g_events.contains("install crash reporting"));
    }

    // A reporter that cannot keep reports holds up no start: the program
    // runs, and says so once, in its own language, when its loop runs; again
    // only after reports could be kept in between.
    void refusedReporterIsToldOnce()
    {
        // One complete start in this process, with a new runner and a cleared event list,
        // returning what run() gave. Whatever remembers that the user was told must outlast the
        // runner, since nothing but the reporter is kept from one call to the next.
        const auto start = [this](Vesk::Crash::InstallResult result) {
            m_reporter->result = result;
            g_events.clear();
            Args args({"-AppLanguage", "fa"});
            Vesk::UI::AppRunner runner(args.argc(), args.argv(), "RefusedApp");
            runner.setMainWindowFactory([] { return recordingWindow(); }, false);
            runner.setBeforeExecFunction([] {
                QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
                return true;
            });
            return runner.run();
        };
        using Vesk::Crash::InstallResult;
        QCOMPARE(start(InstallResult::Refused), 3);
        QVERIFY(g_events.contains("make window"));
        const QStringList told = g_events.filter("message ");
        QCOMPARE(told.size(), 1);
        // In Persian, not the English source.
        QVERIFY2(told.first().contains(QString::fromUtf8("گزارش")), qPrintable(told.first()));

        // The sequence is refused, refused, installed, refused, and the boxes counted are 1, 0,
        // unchecked and 1. The successful start in the middle is what allows the notice again, and
        // run() gives 3 in all four.
        QCOMPARE(start(InstallResult::Refused), 3);
        QVERIFY(g_events.filter("message ").isEmpty());
        QCOMPARE(start(InstallResult::Installed), 3);
        QCOMPARE(start(InstallResult::Refused), 3);
        QCOMPARE(g_events.filter("message ").size(), 1);
    }

    // A crash of an earlier run is told once the loop runs, in the language
    // the start installs after crash reporting.
    void crashNoticeInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("notice");
        QTest::newRow("fa")
            << "fa"
            << QStringLiteral("برنامه دفعهٔ پیش به‌طور ناگهانی بسته شد.");
        QTest::newRow("ar") << "ar" << QStringLiteral("أُغلق البرنامج على نحو غير متوقع في المرة السابقة.");
    }
    void crashNoticeInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, notice);
        Args args({"-AppLanguage", language});
        Vesk::UI::AppRunner runner(args.argc(), args.argv(), "NoticeApp");
        // Written before run(), so the start finds it as the report of an earlier run.
        const QString report = Vesk::UI::crashReportFolder() + "/crash-20240101-000000-1.txt";
        QVERIFY(Vesk::Testing::writeTestFile(report, "Crash report\n"));
        runner.setMainWindowFactory([] { return recordingWindow(); }, false);
        runner.setBeforeExecFunction([] {
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            return true;
        });
        QCOMPARE(runner.run(), 0);
        // Removed before the checks, so that a failing one does not leave a report that the next
        // start would tell about.
        QDir(Vesk::UI::crashReportFolder()).removeRecursively();
        QCOMPARE(g_messages.size(), 1);
        // The notice opens the message and the path closes it. U+2066 and U+2069 are Unicode's
        // left-to-right isolate and its end; they keep the path's order inside right-to-left text.
        QVERIFY2(g_messages.first().startsWith(notice), qPrintable(g_messages.first()));
        // The path is a run of its own, read left to right.
        QVERIFY2(g_messages.first().endsWith(QChar(0x2066) + report + QChar(0x2069)),
                 qPrintable(g_messages.first()));
    }

    // Only the folder that cannot be written is named; the start ends there.
    void unwritableFolderIsNamed_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("named");
        QTest::newRow("data") << QByteArray("XDG_DATA_HOME") << "where your library is kept";
        QTest::newRow("settings") << QByteArray("XDG_CONFIG_HOME") << "where your settings are kept";
    }
    // Makes one of the two folders impossible to create by placing it below a plain file, and
    // expects a single box and a return of 1 before any window is made.
    void unwritableFolderIsNamed()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QString, named);
        const QString blocker = Vesk::Testing::testHome() + QStringLiteral("/plain-file");
        QVERIFY(Vesk::Testing::writeTestFile(blocker, "file"));
        // The variable belongs to the whole test process, so the old value is kept and put back
        // before the checks, once the runner is gone.
        const QByteArray kept = qgetenv(variable.constData());
        qputenv(variable.constData(), QFile::encodeName(blocker + QStringLiteral("/below")));
        Args args({"-AppLanguage", "en"});
        {
            Vesk::UI::AppRunner runner(args.argc(), args.argv(), "FolderApp");
            runner.setMainWindowFactory([] { return recordingWindow(); }, false);
            QCOMPARE(runner.run(), 1);
        }
        qputenv(variable.constData(), kept);
        QCOMPARE(g_messages.size(), 1);
        const QString text = g_messages.first();
        QVERIFY2(text.contains(named), qPrintable(text));
        QVERIFY2(text.contains(blocker + QStringLiteral("/below")), qPrintable(text));
        // One folder, not the other.
        QCOMPARE(text.split('\n').size(), 3);
        QVERIFY(!g_events.contains("make window"));
    }

    // The session's stop signal ends a program whose box is open: a child
    // run with a data folder it cannot write shows its box, gets SIGTERM and
    // ends as if the box were answered.
    void stopSignalEndsAnOpenBox()
    {
        // This function plays both parts. The variable is set only in the child's environment, so
        // the child takes this branch and the parent goes on below.
        if (qEnvironmentVariableIsSet("VESK_BOX_CHILD")) {
            // The real box, not the recording handler.
            Vesk::NativeMessage::setHandler({});
            Args args({"-AppLanguage", "en"});
            Vesk::UI::AppRunner runner(args.argc(), args.argv(), "BoxApp");
            runner.setMainWindowFactory([] { return recordingWindow(); }, false);
            // The box opens inside run() and blocks it there, so a timer, which the box's own
            // event loop keeps serving, looks for it every 20 ms.
            QTimer watch;
            watch.setInterval(20);
            QObject::connect(&watch, &QTimer::timeout, [&watch] {
                if (!QApplication::activeModalWidget())
                    return;
                watch.stop();
                std::fputs("box open\n", stdout);
                // Output to a pipe is buffered, and the parent waits for this line before it sends
                // the signal, so it has to go out at once.
                std::fflush(stdout);
            });
            watch.start();
            QCOMPARE(runner.run(), 1);
            QVERIFY(!g_events.contains("make window"));
            return;
        }
        // A folder below a plain file cannot be made, even by root.
        const QString blocker = Vesk::Testing::testHome() + QStringLiteral("/not-a-folder");
        QVERIFY(Vesk::Testing::writeTestFile(blocker, "file"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VESK_TEST_CHILD"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VESK_BOX_CHILD"), QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), blocker + QStringLiteral("/data"));
        QProcess child;
        child.setProcessEnvironment(environment);
        // Starts this same executable, with the function's name as argument so that Qt Test runs
        // just this one in the child.
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                    {QStringLiteral("stopSignalEndsAnOpenBox")});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        // Output may arrive in pieces, so it is collected until the marker is complete. The loop
        // also ends when the child closes or nothing comes for 60 seconds, and the check after it
        // tells the cases apart.
        while (!output.contains("box open") && child.waitForReadyRead(60000))
            output += child.readAllStandardOutput();
        QVERIFY2(output.contains("box open"), output.constData());
        ::kill(pid_t(child.processId()), SIGTERM);
        const bool ended = child.waitForFinished(10000);
        // A child that is still there after 10 seconds is killed and waited for before the check,
        // so the rest of its output can be read and it does not outlive a failure.
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        output += child.readAllStandardOutput();
        QVERIFY2(ended, "the box kept the program alive");
        // Unhandled, SIGTERM would have ended the child as a crash in QProcess's terms. A normal
        // exit shows that the program took the signal and went its own way out.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // The child's own checks: run() returned 1 and made no window.
        QVERIFY2(child.exitCode() == 0, output.constData());
    }

    // A program that owns its process ends it once its window is gone and
    // what it keeps is written: the window's own saves, an object the
    // closing handed to deleteLater, work handed to the shared pool, a
    // setting a long-lived QSettings had not written yet and a restart asked
    // for are all done, with the event loop's code, and the libraries'
    // teardown (a post routine here) never runs. A part that needs that
    // teardown has the process end the orderly way instead.
    void endsAtOnceWhenSaved_data()
    {
        QTest::addColumn<bool>("orderly");
        QTest::newRow("at once") << false;
        QTest::newRow("a part needs the orderly end") << true;
    }
    // The child leaves a small file for each thing it got done, and the parent reads the result
    // from the files, since a process that ends at once cannot report through Qt Test.
    void endsAtOnceWhenSaved()
    {
        QFETCH(bool, orderly);
        // Static because the post routine below is a plain function pointer and cannot capture
        // anything.
        static QString folder;
        if (qEnvironmentVariableIsSet("VESK_END_CHILD")) {
            folder = qEnvironmentVariable("VESK_END_FOLDER");
            const auto note = [](const QString& name) {
                Vesk::Testing::writeTestFile(folder + '/' + name, "1");
            };
            Vesk::CoreApplication::setRestartStarter([note](const QString&, const QStringList&) {
                note("restart");
                return true;
            });
            Args args({"-AppLanguage", "en"});
            Vesk::UI::AppRunner runner(args.argc(), args.argv(), "EndApp");
            // Without this call run() returns to its caller, as it does in the tests that compare
            // its result.
            runner.setEndProcessWhenSaved(true);
            if (orderly)
                Vesk::Os::ProcessEnd::requireOrderlyEnd("the test");
            // Qt calls post routines when the application object is destroyed, so the file shows
            // whether that teardown took place.
            qAddPostRoutine([] { Vesk::Testing::writeTestFile(folder + "/teardown", "1"); });
            // Never deleted, so no destructor writes the value out; whatever ends the process has
            // to see to it.
            static auto* settings = new QSettings(folder + "/settings.ini", QSettings::IniFormat);
            runner.setMainWindowFactory(
                [note] {
                    auto* window = recordingWindow();
                    QObject::connect(window, &QObject::destroyed, [note] {
                        note("window");
                        // Set as the window goes, after the loop has ended, so no later turn of
                        // that loop can write it.
                        settings->setValue("kept", 42);
                    });
                    return window;
                },
                false);
            runner.setBeforeExecFunction([note] {
                // Shows that the socket was there during the run, which gives meaning to the
                // parent's check that it is gone afterwards.
                if (QFile::exists(Vesk::Os::InstanceChannel::serverName("VeskApp.SingleInstance.EndApp")))
                    note("listening");
                QTimer::singleShot(0, [note] {
                    auto* handedOn = new QObject;
                    QObject::connect(handedOn, &QObject::destroyed, [note] { note("handed on"); });
                    handedOn->deleteLater();
                    QThreadPool::globalInstance()->start([note] {
                        // Keeps the job running well past exit(3), so its file appears only if the
                        // end waits for the pool.
                        QThread::msleep(300);
                        note("pool");
                    });
                    Vesk::CoreApplication::restart({});
                    QCoreApplication::exit(3);
                });
                return true;
            });
            runner.run();
            // Reached only when run() returns, which the parent expects in the orderly row alone.
            note("returned");
            return;
        }
        QTemporaryDir folderHere;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VESK_TEST_CHILD"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VESK_END_CHILD"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VESK_END_FOLDER"), folderHere.path());
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // Function and row joined by a colon, such as "endsAtOnceWhenSaved:at once", make the
        // child run the same row and so fetch the same value of orderly.
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                    {QStringLiteral("endsAtOnceWhenSaved:") + QTest::currentDataTag()});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        for (const char* done : {"listening", "window", "handed on", "pool", "restart"})
            QVERIFY2(QFile::exists(folderHere.filePath(done)), done);
        // Whichever way it ends, the program leaves no socket behind.
        QVERIFY(!QFile::exists(Vesk::Os::InstanceChannel::serverName("VeskApp.SingleInstance.EndApp")));
        QCOMPARE(QSettings(folderHere.filePath("settings.ini"), QSettings::IniFormat).value("kept").toInt(),
                 42);
        // Ended at once, the process returns nothing and tears nothing down.
        QCOMPARE(QFile::exists(folderHere.filePath("teardown")), orderly);
        // At once, neither file exists and the child's exit code is the loop's 3. The orderly way
        // both exist and the code is Qt Test's own, 0 when nothing failed.
        QCOMPARE(QFile::exists(folderHere.filePath("returned")), orderly);
        // The orderly way the test's own checks end the child.
        QCOMPARE(child.exitCode(), orderly ? 0 : 3);
    }

    // A library that calls exit() while the program runs (as Qt's display
    // plug-in and Xlib do when the display goes away) ends the process at
    // once with its status: static objects are not destroyed under the
    // window and the threads still running.
    void exitWhileRunningDestroysNothing()
    {
        static QString folder;
        if (qEnvironmentVariableIsSet("VESK_EXIT_CHILD")) {
            folder = qEnvironmentVariable("VESK_EXIT_FOLDER");
            // Its destructor leaves a file, which shows whether static objects were destroyed. The
            // object is made before the runner and would normally be destroyed by std::exit().
            struct Static
            {
                ~Static() { Vesk::Testing::writeTestFile(folder + "/destroyed", "1"); }
            };
            static Static made;
            Args args({"-AppLanguage", "en"});
            Vesk::UI::AppRunner runner(args.argc(), args.argv(), "ExitApp");
            runner.setMainWindowFactory([] { return recordingWindow(); }, false);
            runner.setBeforeExecFunction([] {
                // exit() is called from a second thread while the main thread is still in its
                // event loop. The thread is detached because nothing is left to join it.
                QTimer::singleShot(0, [] { std::thread([] { std::exit(7); }).detach(); });
                return true;
            });
            runner.run();
            Vesk::Testing::writeTestFile(folder + "/returned", "1");
            return;
        }
        QTemporaryDir folderHere;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VESK_TEST_CHILD"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VESK_EXIT_CHILD"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VESK_EXIT_FOLDER"), folderHere.path());
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                    {QStringLiteral("exitWhileRunningDestroysNothing")});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // The status passed to exit() comes through unchanged, and the two files checked next show
        // that neither the static's destructor nor the code after run() was reached.
        QCOMPARE(child.exitCode(), 7);
        QVERIFY(!QFile::exists(folderHere.filePath("destroyed")));
        QVERIFY(!QFile::exists(folderHere.filePath("returned")));
    }

private:
    // Writes an edition file with a default title and gives its path. The folder is static, so the
    // file stays until the test program ends; the QSettings object ends with the function and
    // writes the file before the caller opens it.
    static QString editionWithTitle()
    {
        static QTemporaryDir dir;
        const QString file = dir.filePath("edition.ini");
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue("AppTitle/default", "Edition");
        return file;
    }
};

// The runners make and delete an application object of their own, one after another in this
// process, and Qt allows one at a time, so the test program itself must not hold one.
VESK_TEST_APPLESS_MAIN(TestAppRunner)
#include "tst_apprunner.moc"
