/*
 * Runs FolderCopier through whole copies between temporary folders and checks the files that
 * arrive, the progress reported and what remains after a copy fails or is cancelled. initTestCase
 * fills one source folder and points the global setupSourceRoot at it, so it must run before the
 * copies. A test that copies sets the program folder name, builds a list of disks and hands both
 * to runToEnd, which waits for the finished or the cancelled signal. The cancel test swaps
 * setupSourceRoot for a larger source and puts it back at its end.
 */
#include "apps/setupcopy/FolderCopier.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <unistd.h>

namespace {
void makeFile(const QString& path, int size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(size, 'x'));
}

// Runs a copy to its end and returns whether it finished.
bool runToEnd(FolderCopier& copier, const QList<SetupDisk>& disks, const QString& destination)
{
    // Both spies are attached before start(), so a run that ends at once is still counted.
    QSignalSpy finished(&copier, &FolderCopier::copyFinished);
    QSignalSpy canceled(&copier, &FolderCopier::copyCanceled);
    copier.start(disks, destination);
    QElapsedTimer waited;
    waited.start();
    while (finished.count() + canceled.count() == 0 && waited.elapsed() < 120000)
        QTest::qWait(20);
    // False covers a cancelled copy and also one that gave neither signal within two minutes.
    // Tests that expect a failure therefore check the copier's state or result as well.
    return finished.count() == 1 && canceled.isEmpty();
}
} // namespace

class FolderCopierTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_source;

private slots:
    void initTestCase()
    {
        setupSourceRoot = m_source.path() + QLatin1Char('/');
        // The sizes differ so that a file can be told by its length: 100 bytes here against the 7
        // of the file behind the link in writesNothingThroughALink.
        makeFile(m_source.filePath("Vesk/Launcher"), 100);
        makeFile(m_source.filePath("Vesk/Bin/a.so"), 300000);
        makeFile(m_source.filePath("Vesk/Data/b"), 600000);
        // No disk list names this file, yet a finished copy has it at Vesk/Install/Vesk.Setup,
        // inside the program folder.
        makeFile(m_source.filePath("Install/Vesk.Setup"), 10);
        QFile::setPermissions(m_source.filePath("Vesk/Launcher"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void copiesDisksWithWeightedProgress()
    {
        QTemporaryDir target;
        FolderCopier copier;
        copier.setProgramFolderName("Vesk");
        QSignalSpy progress(&copier, &FolderCopier::updateProgressValue);
        // Weights 1 and 3 put the border between the disks at 1/4 of 100000, although the files'
        // sizes stand in another ratio. The backslash in the first path must come out as a folder
        // separator in the target.
        QList<SetupDisk> disks{{"D1", {}, {}, {}, 1, {"Vesk\\Launcher", "Vesk/Bin/a.so"}},
                               {"D2", {}, {}, {}, 3, {"Vesk/Data/b"}}};
        QStringList checked;
        copier.setDiskCheck([&checked](const SetupDisk& disk) {
            checked << disk.title;
            return true;
        });
        QVERIFY(runToEnd(copier, disks, target.path()));
        QCOMPARE(checked, (QStringList{"D1", "D2"}));
        QCOMPARE(Vesk::Testing::filesBelow(target.path()),
                 (QStringList{"Vesk/Bin/a.so", "Vesk/Data/b", "Vesk/Install/Vesk.Setup", "Vesk/Launcher"}));
        QVERIFY(QFileInfo(target.filePath("Vesk/Launcher")).permissions() & QFile::ExeOwner);
        QCOMPARE(QFileInfo(target.filePath("Vesk/Data/b")).size(), 600000);

        // The first disk weighs a quarter: the bar reaches 25000 with it and
        // runs on from there, never backwards.
        QList<int> values;
        for (const QList<QVariant>& report : qAsConst(progress))
            values << report.first().toInt();
        QVERIFY(!values.isEmpty());
        QVERIFY(std::is_sorted(values.begin(), values.end()));
        QVERIFY(values.contains(25000));
        QCOMPARE(values.last(), 100000);
        // At least two reports, 25000 itself included, must fall to the first disk, so its share
        // may not arrive as a single jump.
        const auto firstDisk = std::count_if(values.begin(), values.end(), [](int v) { return v <= 25000; });
        QVERIFY(firstDisk >= 2);
    }

    void progressMaths()
    {
        // One copier serves all three calls, and their order matters: the second fixes the total
        // at 100 and the third relies on it.
        FolderCopier copier;
        // Before the first report with a value the total is not known.
        QCOMPARE(copier.progressValue(0, 50), -1);
        // No disks: the whole bar.
        QCOMPARE(copier.progressValue(25, 100), 25000);
        // 100 of the remembered 100 gives 100000; measured against 300 it would be 33333.
        QCOMPARE(copier.progressValue(100, 300), 100000); // later totals are ignored
    }

    void emptyListCopiesOnlySetupFiles()
    {
        QTemporaryDir target;
        FolderCopier copier;
        copier.setProgramFolderName("Vesk");
        QSignalSpy progress(&copier, &FolderCopier::updateProgressValue);
        QVERIFY(runToEnd(copier, {}, target.path()));
        QCOMPARE(Vesk::Testing::filesBelow(target.path()), QStringList{"Vesk/Install/Vesk.Setup"});
        QCOMPARE(progress.last().first().toInt(), 100000);
    }

    // The first three rows hold the disk, so only the file list can fail them; the last has a good
    // list and fails on the disk alone. Where Launcher stands before the bad entry, a copy of it
    // already made must be gone too.
    void refusedOrBrokenRunsLeaveNothing_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("diskHeld");
        QTest::newRow("path out of the source") << QStringList{"Vesk/Launcher", "../../etc/passwd"} << true;
        QTest::newRow("absolute path") << QStringList{"/etc/passwd"} << true;
        QTest::newRow("file missing") << QStringList{"Vesk/Launcher", "Vesk/nothing"} << true;
        QTest::newRow("disk not held") << QStringList{"Vesk/Launcher"} << false;
    }
    void refusedOrBrokenRunsLeaveNothing()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, diskHeld);
        QTemporaryDir target;
        FolderCopier copier;
        copier.setProgramFolderName("Vesk");
        copier.setDiskCheck([diskHeld](const SetupDisk&) { return diskHeld; });
        QVERIFY(!runToEnd(copier, {{"D1", {}, {}, {}, 1, files}}, target.path()));
        QVERIFY(!copier.succeeded());
        // Lists folders as well as files, so an empty Vesk folder left behind fails the test.
        QVERIFY(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    // Nothing is made or written through a link below the destination: the
    // run fails naming the link, and what the link leads to stays as it was.
    void writesNothingThroughALink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("the program folder") << "Vesk";
        QTest::newRow("a folder in it") << "Vesk/Bin";
        QTest::newRow("a file") << "Vesk/Launcher";
    }
    void writesNothingThroughALink()
    {
        QFETCH(QString, link);
        QTemporaryDir target;
        QTemporaryDir behind;
        // Has the name of a file being copied: with Vesk itself as the link, Vesk/Launcher leads
        // here, and writing through it would change the 7 bytes to 100.
        makeFile(behind.filePath("Launcher"), 7);
        QFile::setPermissions(behind.filePath("Launcher"), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(QDir().mkpath(QFileInfo(target.filePath(link)).absolutePath()));
        QVERIFY(QFile::link(link.endsWith("Launcher") ? behind.filePath("Launcher") : behind.path(),
                            target.filePath(link)));
        FolderCopier copier;
        copier.setProgramFolderName("Vesk");
        QVERIFY(
            !runToEnd(copier, {{"D1", {}, {}, {}, 1, {"Vesk/Launcher", "Vesk/Bin/a.so"}}}, target.path()));
        QCOMPARE(copier.lastResult(), FolderCopier::kLinkOnTheWay);
        QCOMPARE(copier.refusedLink(), target.filePath(link));
        QCOMPARE(Vesk::Testing::filesBelow(behind.path()), QStringList{"Launcher"});
        QCOMPARE(QFileInfo(behind.filePath("Launcher")).size(), 7);
        // The mask leaves out the 0x0700 bits, which Qt reports for the current user and which
        // vary with who runs the test. 0x6000 is read and write for the owner; the source's
        // Launcher is executable, so permissions set through the link would show as 0x7000.
        QCOMPARE(int(QFile::permissions(behind.filePath("Launcher")) & 0x7077), 0x6000);
    }

    // A destination that fills up: the run says so, and what it copied goes.
    void fullDiskSaysSo()
    {
        const QString full = qEnvironmentVariable("FOLDERCOPIER_FULL_DISK");
        // This function runs twice: without the variable it starts this same program again with
        // the variable set, and that second process skips this block and does the copying.
        if (full.isEmpty()) {
            // Again, in a process of its own with a small disk of its own.
            if (::geteuid() != 0)
                QSKIP("a file system of the test's own needs root here");
            QProcess run;
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            const QString folder = Vesk::Testing::testHome() + "/full";
            QVERIFY(QDir().mkpath(folder));
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("FOLDERCOPIER_FULL_DISK", folder);
            run.setProcessEnvironment(env);
            // The private mount namespace keeps the small disk out of sight of the rest of the
            // machine, and it goes when the process ends. The program's path arrives as $0, and
            // exec puts the test in the shell's place, so its exit code comes back here. 42 is
            // kept for a mount that was refused.
            run.start("unshare", {"--mount", "--propagation", "private", "sh", "-c",
                                  "mount -t tmpfs -o size=512k none \"$FOLDERCOPIER_FULL_DISK\" || exit 42; "
                                  "exec \"$0\" fullDiskSaysSo",
                                  QCoreApplication::applicationFilePath()});
            QVERIFY(run.waitForFinished(120000));
            if (run.exitCode() == 42)
                QSKIP("this machine allows no file system of the test's own");
            QCOMPARE(run.exitCode(), 0);
            return;
        }
        FolderCopier copier;
        copier.setProgramFolderName("Vesk");
        // 512k is 524288 bytes: Launcher and a.so take 300100 and fit, then the 600000 of Data/b
        // cannot. The disk thus fills after files have been copied, which gives the rollback
        // something to remove.
        QVERIFY(!runToEnd(copier, {{"D1", {}, {}, {}, 1, {"Vesk/Launcher", "Vesk/Bin/a.so", "Vesk/Data/b"}}},
                          full));
        QCOMPARE(copier.lastResult(), FolderCopier::kNoSpace);
        QCOMPARE(Vesk::Testing::filesBelow(full), QStringList());
    }

    void cancelHalfWayRollsBack()
    {
        QTemporaryDir target;
        // Something of the user's in the target stays.
        makeFile(target.filePath("Vesk/mine.txt"), 5);
        QTemporaryDir big;
        setupSourceRoot = big.path() + QLatin1Char('/');
        QStringList files;
        // 40 files of 1 MiB each, so passing 20000 of 100000 leaves about four fifths still to
        // copy when cancel() is called.
        for (int i = 0; i < 40; ++i) {
            makeFile(big.filePath(QStringLiteral("Vesk/Data/f%1").arg(i)), 1 << 20);
            files << QStringLiteral("Vesk/Data/f%1").arg(i);
        }
        FolderCopier copier;
        copier.setProgramFolderName("Vesk");
        // On the copying thread, so the copy is surely half-way.
        connect(
            &copier, &FolderCopier::updateProgressValue, &copier,
            [&copier](int value) {
                if (value > 20000)
                    copier.cancel();
            },
            Qt::DirectConnection);
        QVERIFY(!runToEnd(copier, {{"D1", {}, {}, {}, 1, files}}, target.path()));
        QCOMPARE(copier.status(), int(FolderCopier::Cancelled));
        // The program folder was there before the copy, so the rollback has to take out its own
        // files one by one and leave the folder with mine.txt.
        QCOMPARE(Vesk::Testing::filesBelow(target.path()), QStringList{"Vesk/mine.txt"});
        // The big folder is deleted when this function returns, so the global must not go on
        // naming it.
        setupSourceRoot = m_source.path() + QLatin1Char('/');
    }
};

VESK_TEST_MAIN(FolderCopierTest)
#include "tst_foldercopier.moc"
