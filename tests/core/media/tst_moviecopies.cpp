// The movie copies a reader holds while it plays them, and the sweep that
// removes the ones a killed reader left: only this user's plain files that
// nobody holds go.
#include "core/media/MovieCopies.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using Vesk::Media::newMovieCopy;
using Vesk::Media::removeAbandonedMovieCopies;

namespace {

// A copy that nobody holds, as a killed reader leaves it.
bool leaveCopy(const QString& path)
{
    // The permissions are set once the bytes are written, and a failure of either step gives
    // false.
    return Vesk::Testing::writeTestFile(path, "FWS") &&
           QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// TMPDIR set to `folder` while the object lives.
struct TemporaryFolder
{
    // The initializer reads the old value before the body overwrites it, so the destructor has it
    // to put back.
    explicit TemporaryFolder(const QString& folder) : before(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolder() { qputenv("TMPDIR", before); }
    QByteArray before;
};

} // namespace

// The test program doubles as its own helper: one test starts it again as two child processes,
// because a holder that is killed outright has to be a process of its own.
class TestMovieCopies : public QObject
{
    Q_OBJECT

private slots:
    // Run by killedHoldersCopyGoesLiveHoldersStays: holds a copy until its
    // input ends.
    void childHoldsACopy()
    {
        // In an ordinary run nobody promises to close the input, so the loop below could wait for
        // good.
        if (!qEnvironmentVariableIsSet("VESK_TEST_CHILD"))
            QSKIP("the child of killedHoldersCopyGoesLiveHoldersStays");
        const auto copy = newMovieCopy();
        QVERIFY(copy);
        std::printf("copy %s\n", QFile::encodeName(copy->fileName()).constData());
        // Output to a pipe is buffered in blocks. Without the flush the line would stay in the
        // child while it waits for input, and the parent would time out.
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    }

    // A copy's lock ends with its holder, however the holder ends: the copy
    // of a reader killed outright goes at the next sweep, a running
    // reader's stays until that reader drops it.
    void killedHoldersCopyGoesLiveHoldersStays()
    {
        if (qEnvironmentVariableIsSet("VESK_TEST_CHILD"))
            QSKIP("the parent's part");
        // Declared first so that it is destroyed last: the children are stopped and TMPDIR is
        // restored before the folder goes.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const TemporaryFolder temporary(folder.path());
        QProcess killed;
        QProcess live;
        // A failed QVERIFY returns at once, so a guard stops the children. It is declared after
        // both processes and so runs while they still exist.
        const auto stop = qScopeGuard([&] {
            for (QProcess* child : {&killed, &live}) {
                child->kill();
                child->waitForFinished();
            }
        });
        // Starts a child and waits until it reports its copy, so the file is already held when
        // this returns. A child that ends or stays silent for 30 seconds gives an empty string,
        // which fails the prefix checks below.
        const auto copyOf = [](QProcess& child) {
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("VESK_TEST_CHILD"), QStringLiteral("1"));
            child.setProcessEnvironment(environment);
            // The link leads to the running program, so the child is this same test binary; QtTest
            // takes the argument as the name of the test function to run.
            child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                        {QStringLiteral("childHoldsACopy")});
            // The test's own report comes first.
            while (child.canReadLine() || child.waitForReadyRead(30000)) {
                const QString line = QString::fromLocal8Bit(child.readLine()).trimmed();
                if (line.startsWith(QLatin1String("copy ")))
                    return line.mid(5);
            }
            return QString();
        };
        const QString killedCopy = copyOf(killed);
        const QString liveCopy = copyOf(live);
        QVERIFY(killedCopy.startsWith(folder.path() + QStringLiteral("/vesk-movie-")));
        QVERIFY(liveCopy.startsWith(folder.path() + QStringLiteral("/vesk-movie-")));
        // Qt keeps group rights in 0x0070 and those of others in 0x0007. Mode 0600 reads as 0x6600
        // and passes; 0644 reads as 0x6644 and leaves 0x0044.
        QCOMPARE(int(QFileInfo(liveCopy).permissions()) & 0x0077, 0);

        removeAbandonedMovieCopies(folder.path());
        QVERIFY(QFile::exists(killedCopy));
        killed.kill(); // SIGKILL: the child cleans nothing up
        QVERIFY(killed.waitForFinished());
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
        // The file outlives its killed holder, so its absence after the next sweep is the sweep's
        // doing.
        QVERIFY(QFile::exists(killedCopy));
        removeAbandonedMovieCopies(folder.path());
        QVERIFY(!QFile::exists(killedCopy));
        QVERIFY(QFile::exists(liveCopy));

        // Ended the ordinary way, the holder removes its own copy.
        live.closeWriteChannel();
        // The end of input makes getchar return EOF in the child, which ends its loop and drops
        // its copy.
        QVERIFY(live.waitForFinished());
        // A QtTest program exits with its number of failures, so 0 also says that the child's own
        // check passed.
        QCOMPARE(live.exitCode(), 0);
        QVERIFY(!QFile::exists(liveCopy));
    }

    // Of the entries the sweep looks at, which it removes.
    void sweepTakesOnlyAbandonedCopies_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("removed");
        QTest::newRow("abandoned copy") << "abandoned" << true;
        QTest::newRow("copy held in this process") << "held" << false;
        QTest::newRow("another user's copy") << "other user" << false;
        QTest::newRow("link to an abandoned copy") << "link" << false;
        QTest::newRow("folder of that name") << "folder" << false;
        QTest::newRow("file of another name") << "other name" << false;
        QTest::newRow("folder others may write") << "open folder" << false;
        // The sticky bit lets users remove just their own files from a shared folder, as in /tmp,
        // so here the sweep does its work; without the bit it leaves the folder alone.
        QTest::newRow("sticky folder others may write") << "sticky folder" << true;
    }
    void sweepTakesOnlyAbandonedCopies()
    {
        QFETCH(QString, entry);
        QFETCH(bool, removed);
        if (entry == QLatin1String("other user") && ::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QString path = folder.filePath(QStringLiteral("vesk-movie-abc123.swf"));
        const QString elsewhere = folder.filePath(QStringLiteral("elsewhere/vesk-movie-target.swf"));
        std::unique_ptr<QTemporaryFile> held;
        if (entry == QLatin1String("held")) {
            // TMPDIR is changed just while the copy is made, but `held` is declared outside the
            // branch so that the lock lasts through the sweep.
            const TemporaryFolder temporary(folder.path());
            held = newMovieCopy();
            QVERIFY(held);
            path = held->fileName();
        } else if (entry == QLatin1String("link")) {
            QVERIFY(leaveCopy(elsewhere));
            QVERIFY(QFile::link(elsewhere, path));
        } else if (entry == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (entry == QLatin1String("other name")) {
            // Two near misses: one has more after ".swf", the other has nothing between the dash
            // and ".swf". Nothing is made at `path` itself.
            QVERIFY(leaveCopy(folder.filePath(QStringLiteral("vesk-movie-abc123.swf.part"))));
            QVERIFY(leaveCopy(folder.filePath(QStringLiteral("vesk-movie-.swf"))));
        } else {
            QVERIFY(leaveCopy(path));
        }
        if (entry == QLatin1String("other user"))
            QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        if (entry == QLatin1String("open folder") || entry == QLatin1String("sticky folder"))
            QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(),
                            entry == QLatin1String("open folder") ? 0777 : 01777) == 0);
        // The whole listing is compared, so the loss of a neighbouring entry fails the test too.
        // QDir::System also lists a link whose target is gone, which is why the target is checked
        // separately at the end.
        const QStringList before =
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

        removeAbandonedMovieCopies(folder.path());

        QStringList after = before;
        if (removed)
            after.removeAll(QFileInfo(path).fileName());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 after);
        if (entry == QLatin1String("link"))
            QVERIFY(QFile::exists(elsewhere));
    }
};

VESK_TEST_MAIN(TestMovieCopies)
#include "tst_moviecopies.moc"
