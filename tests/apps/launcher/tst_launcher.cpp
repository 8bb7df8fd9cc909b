#include "apps/launcher/Launcher.h"
#include "apps/launcher/splash/Picture.h"
#include "ScreenGrab.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QtTest>

#include <signal.h>
#include <unistd.h>

using namespace Vesk::Launcher;

namespace {
// Written as string 110 of each installation and expected back unchanged in the module's report.
const QByteArray analyticsId = "VK-TEST-7";

// Paths only. The folder itself stays on disk until makeInstall() is called again with the same
// name.
struct Install
{
    QString root;
    QString launcher;
};

// An installation of its own: the launcher, its string table, and an
// application module at <root>/<below>/Bin/lib<name>.so.
Install makeInstall(const QString& name, const QByteArray& splashSwitch, const QString& moduleName,
                    const QString& moduleFile, const QString& below = QString())
{
    Install install;
    install.root = Vesk::Testing::testHome() + QStringLiteral("/install-") + name;
    // Rows of one test reuse the same name. Without this a report or splash picture left by the
    // row before would be taken for a new one, and QFile::copy() does not overwrite existing
    // files.
    QDir(install.root).removeRecursively();
    QDir().mkpath(install.root);
    install.launcher = install.root + QStringLiteral("/Launcher");
    QFile::copy(qEnvironmentVariable("VESK_LAUNCHER"), install.launcher);
    // The launcher finds its libraries in Bin/Vesk beside it, as installed.
    QDir().mkpath(install.root + QStringLiteral("/Bin"));
    // The target is an absolute path, because a relative one would be resolved from the folder
    // that holds the link.
    QFile::link(QFileInfo(qEnvironmentVariable("VESK_LAUNCHER")).absolutePath() + QStringLiteral("/Bin/Vesk"),
                install.root + QStringLiteral("/Bin/Vesk"));
    QFile table(install.launcher + QStringLiteral(".appinfo"));
    table.open(QIODevice::WriteOnly);
    // The table lies beside the launcher under the launcher's name. The module name and the splash
    // switch vary from test to test; strings 105, 106 and 110 are read back by the module and
    // compared in run().
    table.write("[Strings]\n104=" + moduleName.toUtf8() +
                "\n105=8\n106=Launcher\n107=AUTO\n108=" + splashSwitch + "\n110=" + analyticsId + "\n");
    // With an empty module file the table still names a module, but none is installed.
    if (!moduleFile.isEmpty()) {
        // For example, Dashboard below 00001 ends up as 00001/Bin/libDashboard.so under the root.
        const QString bin =
            install.root + (below.isEmpty() ? QString() : QLatin1Char('/') + below) + QStringLiteral("/Bin");
        QDir().mkpath(bin);
        QFile::copy(moduleFile, bin + QStringLiteral("/lib") + moduleName + QStringLiteral(".so"));
    }
    return install;
}

// Starts from the environment of the test itself, so DISPLAY and the library settings reach the
// launcher. Tests that do not look at the splash pass an empty dump path.
QProcessEnvironment childEnvironment(const QString& report, const QString& dump, int result)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VESK_STANDIN_REPORT"), report);
    env.insert(QStringLiteral("VESK_STANDIN_RESULT"), QString::number(result));
    env.insert(QStringLiteral("VESK_SPLASH_DUMP"), dump);
    return env;
}

// A report that does not exist gives an empty map, so each value reads as an empty string.
QMap<QString, QString> readReport(const QString& path)
{
    QMap<QString, QString> report;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return report;
    // Only the first equals sign separates name and value: arg1=a=b is read as arg1 with the value
    // a=b.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        report.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    return report;
}

wchar_t** argv(const QStringList& arguments)
{
    std::vector<std::string> bytes;
    std::vector<char*> pointers;
    for (const QString& a : arguments)
        bytes.push_back(a.toStdString());
    // A second loop, because adding to the vector can move the strings and leave earlier pointers
    // dangling. Both vectors end with this function, so the wide arguments it returns must not
    // point into them.
    for (std::string& b : bytes)
        pointers.push_back(b.data());
    return wideArguments(int(pointers.size()), pointers.data());
}
} // namespace

class LauncherTest : public QObject
{
    Q_OBJECT

private slots:
    // The switch is a whole argument with one slash or one hyphen in front, in upper or lower
    // case. The first argument is the program and does not count.
    void hideSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("hide");
        QTest::newRow("/hide_splash") << QStringList{"Launcher", "/hide_splash"} << true;
        QTest::newRow("-HIDE_SPLASH after others") << QStringList{"Launcher", "x", "-HIDE_SPLASH"} << true;
        QTest::newRow("/Hide_Splash") << QStringList{"Launcher", "/Hide_Splash"} << true;
        QTest::newRow("as the program") << QStringList{"/hide_splash"} << false;
        QTest::newRow("--hide_splash") << QStringList{"Launcher", "--hide_splash"} << false;
        QTest::newRow("longer argument") << QStringList{"Launcher", "/hide_splash2"} << false;
        QTest::newRow("hide_splash") << QStringList{"Launcher", "hide_splash"} << false;
    }
    void hideSwitch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, hide);
        QCOMPARE(hideSplashRequested(int(arguments.size()), argv(arguments)), hide);
    }

    // In contrast to the splash switch this is a search in the command line as one text, so the
    // mark may stand inside a longer argument. Upper and lower case do matter.
    void attachText_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("wait");
        QTest::newRow("alone") << QStringList{"Launcher", "-*attach"} << true;
        QTest::newRow("inside another argument") << QStringList{"Launcher", "x--*attachy"} << true;
        // The arguments are not joined directly, so a mark split between two of them is not found.
        QTest::newRow("across arguments") << QStringList{"Launcher", "a-", "*attach"} << false;
        QTest::newRow("no asterisk") << QStringList{"Launcher", "-attach"} << false;
        QTest::newRow("other case") << QStringList{"Launcher", "-*ATTACH"} << false;
        // The program's path is left out of the searched text; otherwise a folder name could make
        // the launcher wait.
        QTest::newRow("the program's own name") << QStringList{"/opt/-*attach/Launcher"} << false;
    }
    void attachText()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, wait);
        std::vector<std::string> bytes;
        std::vector<char*> pointers;
        for (const QString& a : arguments)
            bytes.push_back(a.toStdString());
        for (std::string& b : bytes)
            pointers.push_back(b.data());
        QCOMPARE(wantsDebuggerWait(commandLineText(int(pointers.size()), pointers.data())), wait);
    }

    // Only an empty value and the word false, in any case, switch the splash off. Everything else
    // switches it on, even 0 and no, and a trailing space is not trimmed.
    void splashSwitch()
    {
        for (const char* off : {"", "FALSE", "false", "False"})
            QVERIFY2(!splashSwitchOn(off), off);
        for (const char* on : {"TRUE", "0", "no", "FALSE "})
            QVERIFY2(splashSwitchOn(on), on);
    }

    void wideArgumentVector()
    {
        wchar_t** wide = argv({"Launcher", QStringLiteral(u"کتاب 📚"), QString()});
        QCOMPARE(QString::fromWCharArray(wide[1]), QStringLiteral(u"کتاب 📚"));
        // Four letters, a space and the book sign make six. The sign lies beyond U+FFFF, so it
        // fits into one element only where wchar_t has 32 bits, as on Linux.
        QCOMPARE(std::wcslen(wide[1]), size_t(6)); // one wchar_t per character
        QCOMPARE(std::wcslen(wide[2]), size_t(0));
        // The vector ends with a null pointer after its three arguments, as main's argv does.
        QVERIFY(wide[3] == nullptr);
        // A byte that cannot occur in UTF-8 and a sequence cut off at the end each become U+FFFD.
        // The literals are split because the b would otherwise be read as one more hex digit.
        QCOMPARE(fromUtf8("a\xff"
                          "b\xc3"),
                 std::wstring(L"a\xfffd"
                              L"b\xfffd"));
        // Both bytes are replaced separately, and the sequence is not decoded to a slash.
        QCOMPARE(fromUtf8("\xc0\xaf"), std::wstring(L"\xfffd\xfffd")); // overlong "/"
    }

    // The launcher as the user starts it, with stand-in modules.
    void run_data()
    {
        QTest::addColumn<QByteArray>("splashSwitch");
        QTest::addColumn<QString>("module"); // "app", "noentry" or none
        QTest::addColumn<QString>("moduleName");
        QTest::addColumn<QString>("below");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("result"); // what AppMain returns
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("splash"); // shown

        const QStringList args{"-x", QStringLiteral(u"کتاب"), "two words"};
        // The system keeps only the low eight bits of an exit code, so -7 arrives as 256 - 7 =
        // 249.
        QTest::newRow("AppMain's negative result") << QByteArray("TRUE") << "app"
                                                   << "ReaderApp"
                                                   << "" << args << -7 << 249 << "" << true;
        QTest::newRow("AppMain's result") << QByteArray("TRUE") << "app"
                                          << "ReaderApp"
                                          << "" << QStringList() << 5 << 5 << "" << true;
        QTest::newRow("/HIDE_SPLASH") << QByteArray("TRUE") << "app"
                                      << "ReaderApp"
                                      << "" << QStringList{"/HIDE_SPLASH"} << 0 << 0 << "" << false;
        QTest::newRow("-hide_splash") << QByteArray("TRUE") << "app"
                                      << "ReaderApp"
                                      << "" << QStringList{"-hide_splash"} << 0 << 0 << "" << false;
        // The switch has to be the whole argument, so here the splash is shown.
        QTest::newRow("hide switch inside an argument")
            << QByteArray("TRUE") << "app"
            << "ReaderApp"
            << "" << QStringList{"x-hide_splash"} << 0 << 0 << "" << true;
        QTest::newRow("splash switch false") << QByteArray("false") << "app"
                                             << "ReaderApp"
                                             << "" << QStringList() << 0 << 0 << "" << false;
        QTest::newRow("splash switch empty") << QByteArray() << "app"
                                             << "ReaderApp"
                                             << "" << QStringList() << 0 << 0 << "" << false;
        QTest::newRow("module without AppMain") << QByteArray("TRUE") << "noentry"
                                                << "ReaderApp"
                                                << "" << QStringList() << 0 << 1 << "has no AppMain" << true;
        QTest::newRow("no module") << QByteArray("TRUE") << ""
                                   << "ReaderApp"
                                   << "" << QStringList() << 0 << 1 << "cannot load the application module"
                                   << true;
        // The module file is copied, but string 104 is empty, and the launcher stops at that with
        // code 1.
        QTest::newRow("no module named") << QByteArray("TRUE") << "app"
                                         << ""
                                         << "" << QStringList() << 0 << 1 << "names no module" << true;
        QTest::newRow("Dashboard below 00001") << QByteArray("TRUE") << "app"
                                               << "Dashboard"
                                               << "00001" << QStringList() << 3 << 3 << "" << true;
        // The name in lower case is looked up in the Dashboard folders all the same.
        QTest::newRow("Dashboard below Vesk/00001") << QByteArray("TRUE") << "app"
                                                    << "dashboard"
                                                    << "Vesk/00001" << QStringList() << 3 << 3 << "" << true;
        // The module exists, but in a folder that is not searched. AppMain never runs, so the
        // launcher's own 255 is expected and not the 3.
        QTest::newRow("Dashboard nowhere")
            << QByteArray("TRUE") << "app"
            << "Dashboard"
            << "Other" << QStringList() << 3 << 255 << "in none of the folders" << true;
    }
    void run()
    {
        QFETCH(QByteArray, splashSwitch);
        QFETCH(QString, module);
        QFETCH(QString, moduleName);
        QFETCH(QString, below);
        QFETCH(QStringList, arguments);
        QFETCH(int, result);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QFETCH(bool, splash);

        // For any other value of the column the path is empty, and makeInstall() installs no
        // module.
        const QString file = module == QLatin1String("app") ? qEnvironmentVariable("VESK_STANDIN_MODULE")
                             : module == QLatin1String("noentry")
                                 ? qEnvironmentVariable("VESK_NOENTRY_MODULE")
                                 : QString();
        const Install install = makeInstall(QStringLiteral("run"), splashSwitch, moduleName, file, below);
        const QString report = install.root + QStringLiteral("/report.txt");
        const QString dump = install.root + QStringLiteral("/splash.png");

        QProcess launcher;
        launcher.setProcessEnvironment(childEnvironment(report, dump, result));
        launcher.start(install.launcher, arguments);
        QVERIFY(launcher.waitForFinished(20000));
        const QString errors = QString::fromUtf8(launcher.readAllStandardError());
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
        QCOMPARE(launcher.exitCode(), exitCode);
        if (!error.isEmpty())
            QVERIFY2(errors.contains(error), qPrintable(errors));

        // Codes 1 and 255 are taken as the launcher's own failures. A new row must not let AppMain
        // return 1, 255 or -1, or it would count as not called.
        const bool called = exitCode != 1 && exitCode != 255;
        QCOMPARE(QFileInfo::exists(report), called);
        if (called) {
            const QMap<QString, QString> r = readReport(report);
            // One more than the arguments given, because the program's path comes first.
            QCOMPARE(r.value("argc").toInt(), arguments.size() + 1);
            QCOMPARE(r.value("arg0"), install.launcher);
            for (int i = 0; i < arguments.size(); ++i)
                QCOMPARE(r.value(QStringLiteral("arg%1").arg(i + 1)), arguments.at(i));
            QCOMPARE(r.value("terminated"), QStringLiteral("yes"));
            QCOMPARE(r.value("closeSplash"), QStringLiteral("callable"));
            // The module reads the launcher's strings as the program's own.
            QCOMPARE(r.value("string105"), QStringLiteral("8"));
            QCOMPARE(r.value("string106"), QStringLiteral("Launcher"));
            QCOMPARE(r.value("string110"), QString::fromUtf8(analyticsId));
        }

        // The module's closeSplash(true) filled the bar; without AppMain the
        // launcher closed the splash, which shows the full bar on a display
        // (without one nothing was drawn).
        const bool onDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
        QCOMPARE(QFileInfo::exists(dump), splash && (called || onDisplay));
        if (QFileInfo::exists(dump)) {
            const QImage drawn(dump);
            Picture bar = loadPngPicture(130, 1065);
            QCOMPARE(drawn.size(), QSize(480, 480));
            // Three points at the left, in the middle and at the right of the 480 pixel wide
            // picture. The right one matches only when the bar is filled to its end.
            for (const int x : {90, 240, 390})
                QCOMPARE(drawn.pixel(x, 390), QRgb(bar.at(unsigned(x), 390)));
        }
    }

    // As root the launcher switches the web engine's sandbox off, which
    // refuses to start for root, unless the environment already says.
    void rootSandbox_data()
    {
        QTest::addColumn<QString>("given"); // "-": not set
        QTest::addColumn<QString>("expected");
        // The expected value depends on who runs the tests: as root the launcher sets 1, for other
        // users the variable stays empty.
        const bool root = ::geteuid() == 0;
        QTest::newRow("not set") << "-" << (root ? "1" : "");
        // A variable that is set but empty is treated as if it were not set.
        QTest::newRow("empty") << "" << (root ? "1" : "");
        QTest::newRow("given") << "0" << "0";
    }
    void rootSandbox()
    {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        const Install install = makeInstall(QStringLiteral("sandbox"), "FALSE", "ReaderApp",
                                            qEnvironmentVariable("VESK_STANDIN_MODULE"));
        const QString report = install.root + QStringLiteral("/report.txt");
        QProcessEnvironment env = childEnvironment(report, QString(), 0);
        // Removed first, so that a value in the tester's own environment cannot decide the result.
        env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        if (given != QLatin1String("-"))
            env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), given);
        QProcess launcher;
        launcher.setProcessEnvironment(env);
        launcher.start(install.launcher, QStringList());
        QVERIFY(launcher.waitForFinished(20000));
        QCOMPARE(launcher.exitCode(), 0);
        QCOMPARE(readReport(report).value("sandbox"), expected);
        const QString errors = QString::fromUtf8(launcher.readAllStandardError());
        // The message appears once when the launcher itself switched the sandbox off, and not when
        // the value was given.
        QCOMPARE(errors.count(QStringLiteral("sandbox is off")), expected == QLatin1String("1") ? 1 : 0);
    }

    // A locale the system has not generated is replaced by the neutral UTF-8
    // one before the application starts; a usable one is left as it is.
    void unusableLocale_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("lcAll"); // "-": not set
        QTest::addColumn<QString>("expected");
        // An empty expected value means that the launcher did not set LC_ALL.
        QTest::newRow("usable") << "C.UTF-8" << "-" << "";
        QTest::newRow("LANG not generated") << "xx_XX.UTF-8" << "-" << "C.UTF-8";
        // LC_ALL overrides LANG, so a usable LANG does not help here and LC_ALL itself has to be
        // replaced.
        QTest::newRow("LC_ALL not generated") << "C.UTF-8" << "xx_XX.UTF-8" << "C.UTF-8";
    }
    void unusableLocale()
    {
        QFETCH(QString, lang);
        QFETCH(QString, lcAll);
        QFETCH(QString, expected);
        const Install install = makeInstall(QStringLiteral("locale"), "FALSE", "ReaderApp",
                                            qEnvironmentVariable("VESK_STANDIN_MODULE"));
        const QString report = install.root + QStringLiteral("/report.txt");
        QProcessEnvironment env = childEnvironment(report, QString(), 0);
        env.insert(QStringLiteral("LANG"), lang);
        env.remove(QStringLiteral("LC_ALL"));
        if (lcAll != QLatin1String("-"))
            env.insert(QStringLiteral("LC_ALL"), lcAll);
        QProcess launcher;
        launcher.setProcessEnvironment(env);
        launcher.start(install.launcher, QStringList());
        QVERIFY(launcher.waitForFinished(20000));
        QCOMPARE(launcher.exitCode(), 0);
        const auto values = readReport(report);
        QCOMPARE(values.value("lc_all"), expected);
        // The module tries out the locale itself, so this checks that the replacement works and
        // not just that it was set.
        QCOMPARE(values.value("locale"), QStringLiteral("usable"));
        const QString errors = QString::fromUtf8(launcher.readAllStandardError());
        QCOMPARE(errors.count(QStringLiteral("locale is not installed")), expected.isEmpty() ? 0 : 1);
    }

    // "-*attach": the launcher says its process id and waits for SIGCONT.
    void attachWaitsForContinue()
    {
        const Install install = makeInstall(QStringLiteral("attach"), "FALSE", "ReaderApp",
                                            qEnvironmentVariable("VESK_STANDIN_MODULE"));
        const QString report = install.root + QStringLiteral("/report.txt");
        QProcess launcher;
        launcher.setProcessEnvironment(childEnvironment(report, QString(), 4));
        launcher.start(install.launcher, {"--x-*attach"});
        // Each read takes away what has arrived so far, so the pieces are collected here until the
        // whole message is there.
        QByteArray said;
        QTRY_VERIFY((said += launcher.readAllStandardError()).contains("SIGCONT"));
        QVERIFY2(said.startsWith("Wait For Debugger"), said.constData());
        QVERIFY2(said.contains("process " + QByteArray::number(launcher.processId())), said.constData());
        // Here a timeout is the wanted result: after 300 ms the launcher must still be waiting,
        // and the missing report shows that AppMain has not run.
        QVERIFY(!launcher.waitForFinished(300));
        QVERIFY(!QFileInfo::exists(report));
        ::kill(pid_t(launcher.processId()), SIGCONT);
        QVERIFY(launcher.waitForFinished(10000));
        // AppMain's result arrives as usual once the launcher goes on.
        QCOMPARE(launcher.exitCode(), 4);
        QVERIFY(QFileInfo::exists(report));
    }

    // On a display: the splash stands in the middle of the screen while
    // AppMain runs, fills on closeSplash(true) and goes on closeSplash(false).
    void splashOnScreen()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("no display");
        const Install install = makeInstall(QStringLiteral("screen"), "TRUE", "ReaderApp",
                                            qEnvironmentVariable("VESK_STANDIN_MODULE"));
        // The handshake files lie in the installation's folder, so makeInstall() has removed those
        // of an earlier run.
        const QString handshake = install.root;
        // Taken before the launcher starts. It gives the size of the screen and, at the end, the
        // colour that must come back once the splash is gone.
        const QImage before = Vesk::Testing::grabScreen();
        // The splash is 480 pixels wide and high. On a screen of 1920 x 1080 it starts at 720,
        // 300.
        const int left = (before.width() - 480) / 2;
        const int top = (before.height() - 480) / 2;

        QProcess launcher;
        QProcessEnvironment env =
            childEnvironment(install.root + QStringLiteral("/report.txt"), QString(), 0);
        env.insert(QStringLiteral("VESK_STANDIN_HANDSHAKE"), handshake);
        launcher.setProcessEnvironment(env);
        launcher.start(install.launcher, QStringList());
        // The module creates this file on entering AppMain and then waits, so the splash can be
        // examined while the application is running.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(handshake + "/entered"), 10000);

        Picture background = loadPngPicture(129, 1065);
        Picture bar = loadPngPicture(130, 1065);
        auto screenAt = [&](int x, int y) { return Vesk::Testing::screenPixel(left + x, top + y); };
        // screenPixel() returns opaque colours, so the picture's colour is made opaque before
        // comparing. The check is repeated because the window may reach the screen later than the
        // file appears.
        QTRY_COMPARE_WITH_TIMEOUT(screenAt(240, 240), QRgb(background.at(240, 240) | 0xFF000000u), 15000);
        QVERIFY(Vesk::Testing::grabScreen()
                    .copy(left - 20, top - 20, 520, 520)
                    .save(Vesk::Testing::testHome() + "/launcher-splash.png"));

        // Creating the file is the signal; its content does not matter. The module looks for it
        // every 25 ms, at most 400 times, so after about 10 seconds it goes on without it.
        QFile(handshake + "/fill").open(QIODevice::WriteOnly);
        QTRY_VERIFY(QFileInfo::exists(handshake + "/filled"));
        QTRY_COMPARE_WITH_TIMEOUT(screenAt(90, 390), QRgb(bar.at(90, 390)), 15000);
        // The splash with a margin of 20 pixels on each side, hence 520. The picture is kept in
        // the test home to be looked at.
        QVERIFY(Vesk::Testing::grabScreen()
                    .copy(left - 20, top - 20, 520, 520)
                    .save(Vesk::Testing::testHome() + "/launcher-splash-filled.png"));

        QFile(handshake + "/close").open(QIODevice::WriteOnly);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(handshake + "/closed"), 10000);
        // The point in the middle must show what was there before the start, so nothing else may
        // change on the screen during this test.
        QTRY_COMPARE_WITH_TIMEOUT(screenAt(240, 240), before.pixel(left + 240, top + 240), 15000);
        // The state is asked first because waitForFinished() returns false for a process that has
        // already ended.
        QVERIFY(launcher.state() == QProcess::NotRunning || launcher.waitForFinished(10000));
        QCOMPARE(launcher.exitCode(), 0);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
VESK_TEST_MAIN(LauncherTest)
#include "tst_launcher.moc"
