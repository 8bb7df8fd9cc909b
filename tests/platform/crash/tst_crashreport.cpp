#include "platform/crash/LocalCrashReporter.h"
#include "Vesk/UI/Core/AppRunner/CrashReporting.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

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
    for (int i = 0; i < 60; ++i)
        qDebug("line %d", i);
    qWarning("کتاب about to fail");
    const QByteArray kind(how);
    if (kind == "segv") {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    } else if (kind == "fatal") {
        qFatal("fatal end");
    } else if (kind == "overflow") {
        struct Deep
        {
            static int down(volatile int n)
            {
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
        QCOMPARE(Vesk::Testing::runSelf({QStringLiteral("crashChild"), how}, &output), -3);
        const QStringList names = reports();
        QCOMPARE(names.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^crash-\\d{8}-\\d{6}-\\d+\\.txt$"))
                    .match(names[0])
                    .hasMatch());
        const QString path = reportFolder() + QLatin1Char('/') + names[0];
        QVERIFY2(output.contains(QStringLiteral("Crash report written to ") + path), qPrintable(output));
        QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.startsWith(QStringLiteral("Crash report\nProgram: CrashTest\nVersion: 3.1.4\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("(%1)").arg(signal)), qPrintable(text));
        const QString date = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd"));
        QVERIFY2(text.contains(QStringLiteral("Time (UTC): ") + date), qPrintable(text));

        // The backtrace names the frames it can, the reporter's own library
        // among them.
        const QString trace = text.section(QStringLiteral("Backtrace:\n"), 1)
                                  .section(QStringLiteral("\nLast log lines:"), 0, 0);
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

    // A run that ends normally leaves no report, and a folder that cannot
    // be made is refused with a reason.
    void noCrashNoReport()
    {
        QString output;
        QCOMPARE(Vesk::Testing::runSelf({QStringLiteral("crashChild"), QStringLiteral("none")}, &output), 0);
        QVERIFY(reports().isEmpty());

        LocalCrashReporter reporter;
        InstallInfo info;
        info.reportFolder = QStringLiteral("/proc/vesk-cannot-be-here");
        QCOMPARE(reporter.install(info), InstallResult::Refused);
        QVERIFY(!reporter.lastError().isEmpty());
        info.reportFolder.clear();
        QCOMPARE(reporter.install(info), InstallResult::Refused);
    }
};

int main(int argc, char** argv)
{
    if (argc > 2 && QByteArray(argv[1]) == "crashChild")
        return crashChild(argv[2]);
    Vesk::Testing::isolateUserFolders();
    QApplication app(argc, argv);
    TestCrashReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashreport.moc"
