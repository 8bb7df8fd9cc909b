/*
 * Tests the local crash reporter by crashing for real in a child process. The program starts
 * itself again with the arguments crashChild and a kind of crash; the child installs the reporter,
 * logs some lines and dies, and the parent then reads the report folder and the child's output.
 * Parent and child must agree on that folder, which both take from reportFolder(). A further test
 * installs the reporter in the test process itself, on folders in various states.
 */
#include "platform/crash/LocalCrashReporter.h"
#include "Vesk/UI/Core/AppRunner/CrashReporting.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

using Vesk::Crash::InstallInfo;
using Vesk::Crash::InstallResult;
using Vesk::Crash::LocalCrashReporter;

namespace {

QString reportFolder()
{
    return Vesk::Testing::testHome() + QStringLiteral("/reports");
}

// The child: collects reports, logs, and dies of the signal it is given.
int crashChild(const char* how)
{
    Vesk::Testing::isolateUserFolders();
    // No core file from a crash on purpose.
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    LocalCrashReporter reporter;
    InstallInfo info;
    info.appName = QStringLiteral("CrashTest");
    info.appVersion = QStringLiteral("3.1.4");
    info.reportFolder = reportFolder();
    if (reporter.install(info) != InstallResult::Installed)
        return 3;
    // UserEmail is set twice and must appear once, with the later value but in its first place,
    // ahead of the start-up time. The line break inside that time has to come out as a space, or
    // it would split the property over two lines of the report.
    reporter.addProperty(QStringLiteral("UserEmail"), QStringLiteral("old@example.org"));
    reporter.addProperty(QStringLiteral("AppStartUpClientTime"), QStringLiteral("Mon, 1 Jan\n2024"));
    reporter.addProperty(QStringLiteral("UserEmail"), QStringLiteral("reader@example.org"));
    for (int i = 0; i < 60; ++i)
        qDebug("line %d", i);
    // Text outside ASCII checks that the log lines reach the report as intact UTF-8.
    qWarning("کتاب about to fail");
    const QByteArray kind(how);
    if (kind == "segv") {
        // Volatile, so that the compiler may not drop the write.
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    } else if (kind == "fatal") {
        // Qt logs the message and then aborts, which is why the table expects SIGABRT and an F
        // line at the end.
        qFatal("fatal end");
    } else if (kind == "overflow") {
        struct Deep
        {
            static int down(volatile int n)
            {
                // Takes at least 4096 bytes of stack per call. The result is added to room[0]
                // after the call returns, so the recursion cannot be turned into a loop. A signal
                // handler running on the exhausted stack could not do its work, so this case needs
                // one with a stack of its own.
                volatile char room[4096];
                room[0] = static_cast<char>(n);
                return down(n + 1) + room[0];
            }
        };
        return Deep::down(0);
    }
    return 0;
}

QStringList reports()
{
    return QDir(reportFolder()).entryList({QStringLiteral("crash-*.txt")}, QDir::Files, QDir::Name);
}

} // namespace

class TestCrashReport : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test and every data row, so a count of one report means the one just
    // written.
    void init() { QDir(reportFolder()).removeRecursively(); }

    // A crash writes one report with the version, a backtrace and the last
    // log lines, and tells where on standard error.
    void crashWritesReport_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("bad pointer") << "segv"
                                     << "SIGSEGV"
                                     << "W کتاب about to fail";
        QTest::newRow("fatal message") << "fatal"
                                       << "SIGABRT"
                                       << "F fatal end";
        QTest::newRow("stack overflow") << "overflow"
                                        << "SIGSEGV"
                                        << "W کتاب about to fail";
    }

    void crashWritesReport()
    {
        QFETCH(QString, how);
        QFETCH(QString, signal);
        QFETCH(QString, lastLine);
        QString output;
        // The child's end is checked first: -3 stands for a crash, so a child that failed to
        // install or ended normally is caught here.
        QCOMPARE(Vesk::Testing::runSelf({QStringLiteral("crashChild"), how}, &output), -3);
        const QStringList names = reports();
        QCOMPARE(names.size(), 1);
        // The name consists of eight digits, six digits and a number of any length.
        QVERIFY(QRegularExpression(QStringLiteral("^crash-\\d{8}-\\d{6}-\\d+\\.txt$"))
                    .match(names[0])
                    .hasMatch());
        const QString path = reportFolder() + QLatin1Char('/') + names[0];
        QVERIFY2(output.contains(QStringLiteral("Crash report written to ") + path), qPrintable(output));
        // A report can hold personal data such as the mail address, so neither the group nor
        // others may read it.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The properties follow, a later value in place of an earlier one.
        QVERIFY2(text.startsWith(QStringLiteral("Crash report\nProgram: CrashTest\nVersion: 3.1.4\n"
                                                "UserEmail: reader@example.org\n"
                                                "AppStartUpClientTime: Mon, 1 Jan 2024\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("(%1)").arg(signal)), qPrintable(text));
        const QString date = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd"));
        QVERIFY2(text.contains(QStringLiteral("Time (UTC): ") + date), qPrintable(text));

        // The backtrace names the frames it can, the reporter's own library
        // among them.
        const QString trace = text.section(QStringLiteral("Backtrace:\n"), 1)
                                  .section(QStringLiteral("\nLast log lines:"), 0, 0);
        // Three line breaks mean at least four lines of trace.
        QVERIFY2(trace.count(QLatin1Char('\n')) >= 3, qPrintable(text));
        QVERIFY2(trace.contains(QStringLiteral("libVesk")), qPrintable(trace));

        // The last lines only, oldest first, ending with the last one.
        const QStringList lines =
            text.section(QStringLiteral("Last log lines:\n"), 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), LocalCrashReporter::kLogLines);
        QVERIFY2(lines.last().endsWith(lastLine), qPrintable(lines.last()));
        QVERIFY(!text.contains(QStringLiteral("D line 5\n")));
        QVERIFY(text.contains(QStringLiteral("D line 59\n")));
    }

    // The next start hears of each report once.
    void reportsAnnouncedOnce()
    {
        QString output;
        QCOMPARE(Vesk::Testing::runSelf({QStringLiteral("crashChild"), QStringLiteral("segv")}, &output), -3);
        // Taking the reports marks them as announced, so the same call right after returns
        // nothing. After a second crash it returns the new report alone.
        const QStringList first = LocalCrashReporter::takeNewReports(reportFolder());
        QCOMPARE(first.size(), 1);
        QVERIFY(first[0].startsWith(reportFolder() + QStringLiteral("/crash-")));
        QVERIFY(LocalCrashReporter::takeNewReports(reportFolder()).isEmpty());
        QVERIFY(Vesk::UI::crashReportNotice(first).contains(first[0]));
        QVERIFY(Vesk::UI::crashReportNotice({}).isEmpty());

        QCOMPARE(Vesk::Testing::runSelf({QStringLiteral("crashChild"), QStringLiteral("fatal")}, &output),
                 -3);
        const QStringList second = LocalCrashReporter::takeNewReports(reportFolder());
        QCOMPARE(second.size(), 1);
        QVERIFY(second[0] != first[0]);
        QVERIFY(LocalCrashReporter::takeNewReports(QStringLiteral("/nonexistent")).isEmpty());
    }

    // A run that ends normally leaves no report.
    void noCrashNoReport()
    {
        QString output;
        // No branch of crashChild matches this word, so the child logs its lines, including the
        // warning, and returns 0.
        QCOMPARE(Vesk::Testing::runSelf({QStringLiteral("crashChild"), QStringLiteral("none")}, &output), 0);
        QVERIFY(reports().isEmpty());
    }

    // The report folder as the user's files leave it: a folder of its own
    // is made owner-only; a link is used as it is and what it points to is
    // left alone; a place that cannot take reports is refused with a reason
    // and nothing there changes.
    void reportFolderAsFound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("installed");
        QTest::newRow("folder open to all") << "folder" << true;
        QTest::newRow("link to a folder") << "link" << true;
        QTest::newRow("link to nowhere") << "dangling" << false;
        QTest::newRow("plain file") << "file" << false;
        QTest::newRow("link to a folder no one may write") << "readonly" << false;
        QTest::newRow("below a plain file") << "below file" << false;
        QTest::newRow("no folder named") << "none" << false;
    }
    void reportFolderAsFound()
    {
        QFETCH(QString, kind);
        QFETCH(bool, installed);
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("crash-reports"));
        // The folder behind the link in the link case. It exists in every case and must end with
        // the same mode and no entries.
        const QString target = home.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(target));
        // Others may read and enter it, so a reporter that tightened the mode through the link
        // would be noticed.
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));
        // Read back from the disk, because QFile also reports the bits of the current user, which
        // are not among those set above.
        const QFile::Permissions targetMode = QFile::permissions(target);
        InstallInfo info;
        info.reportFolder = folder;
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, targetMode));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(target, folder));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(home.filePath(QStringLiteral("gone")), folder));
        } else if (kind == QLatin1String("file")) {
            QVERIFY(Vesk::Testing::writeTestFile(folder, "mine"));
        } else if (kind == QLatin1String("readonly")) {
            // Not even root writes there.
            QVERIFY(QFile::link(QStringLiteral("/proc/self"), folder));
        } else if (kind == QLatin1String("below file")) {
            QVERIFY(Vesk::Testing::writeTestFile(home.filePath(QStringLiteral("data")), "mine"));
            // One component of this path is a plain file, so the folder can be neither found nor
            // made.
            info.reportFolder = home.filePath(QStringLiteral("data/crash-reports"));
        } else {
            info.reportFolder.clear();
        }

        LocalCrashReporter reporter;
        QCOMPARE(reporter.install(info), installed ? InstallResult::Installed : InstallResult::Refused);
        // The error text is empty exactly when the installation succeeded; a refusal has to give
        // its reason.
        QCOMPARE(reporter.lastError().isEmpty(), installed);
        // Called after a refusal as well, so it has to cope with a reporter that was never
        // installed.
        reporter.uninstall();
        QCOMPARE(QFile::permissions(target), targetMode);
        // A folder of the reporter's own is narrowed even if it was there before and open to
        // others.
        if (kind == QLatin1String("folder"))
            QCOMPARE(QFile::permissions(folder) & (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup),
                     QFile::Permissions());
        if (kind == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("mine"));
        }
        // No probe is left behind.
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
};

int main(int argc, char** argv)
{
    // Decided before QApplication and the test object exist, so the child runs nothing of the test
    // framework's main loop. Two arguments are required because argv[2] names the crash.
    if (argc > 2 && QByteArray(argv[1]) == "crashChild")
        return crashChild(argv[2]);
    Vesk::Testing::isolateUserFolders();
    QApplication app(argc, argv);
    TestCrashReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashreport.moc"
