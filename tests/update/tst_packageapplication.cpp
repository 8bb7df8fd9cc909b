/*
 * Runs PackageApplication against a small installation in a temporary folder and a package whose
 * updater is a shell script. makeInstallation() builds both folders, runPackage() starts the
 * update and waits for its finished signal, and the tests then compare a snapshot of the
 * installation's tree with one taken before. The order of calls is start(), then either swap() and
 * startApplication(), or discardStaging(). The script writes into a staging copy, so the
 * installation itself changes only at the swap.
 */
#include "tests/support/TestSupport.h"
#include "update/PackageApplication.h"

#include <QCryptographicHash>
#include <QtTest>

using Vesk::Update::PackageApplication;

namespace {

// The package's own updater: copies the package's "files" into the folder
// it is given and ends with the code in the package's "code" file.
const QByteArray packageUpdater = R"(#!/bin/sh
while [ $# -gt 0 ]; do
  case "$1" in
    --install-dir) D="$2"; shift 2;;
    --package-dir) P="$2"; shift 2;;
    --script) S="$2"; shift 2;;
    --silent) shift;;
    *) echo "unexpected argument $1" >&2; exit 9;;
  esac
done
[ -f "$S" ] || exit 8
printf '%s\n' "$D" > "$P/../seen-install-dir"
cp -R "$P/files/." "$D/" || exit 7
code=$(cat "$P/code")
[ "$code" = crash ] && kill -SEGV $$
exit $code
)";

} // namespace

class TestPackageApplication : public QObject
{
    Q_OBJECT
private:
    // One temporary folder serves the whole test object, so every test begins with
    // makeInstallation() and does not depend on what the one before left behind.
    QTemporaryDir m_dir;
    QString m_root;    // the installation
    QString m_package; // the package folder
    QString m_app;

    // A QVERIFY that fails in here returns from this helper only. The calling test is marked as
    // failed but goes on with a half-built installation, so look at the first message when several
    // appear.
    void makeInstallation()
    {
        // Clears the leftovers of the previous test or data row, including folders made beside the
        // installation, and then makes the same path again.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        // The space, ampersand and quotes here and the "$HOME" in the package folder's name break
        // any updater call that passes paths through a shell unquoted.
        m_root = m_dir.filePath(QStringLiteral("inst dir & \"quotes\""));
        m_package = m_dir.filePath(QStringLiteral("Vesk.Updater$HOME"));
        m_app = m_root + QStringLiteral("/App");
        QVERIFY(Vesk::Testing::writeTestFile(m_app, "#!/bin/sh\n", true));
        QVERIFY(Vesk::Testing::writeTestFile(m_root + QStringLiteral("/Data/data.txt"), "old data"));
        // The link is relative, so it stays valid when the whole folder is copied or renamed.
        QVERIFY(QFile::link(QStringLiteral("Data/data.txt"), m_root + QStringLiteral("/current")));
        QVERIFY(
            Vesk::Testing::writeTestFile(m_package + QStringLiteral("/out/updater"), packageUpdater, true));
        QVERIFY(Vesk::Testing::writeTestFile(m_package + QStringLiteral("/out/file_list.xml"), "<files/>"));
        QVERIFY(
            Vesk::Testing::writeTestFile(m_package + QStringLiteral("/out/files/Data/data.txt"), "new data"));
        QVERIFY(
            Vesk::Testing::writeTestFile(m_package + QStringLiteral("/out/files/Data/added.txt"), "added"));
    }

    // Runs the package updater to its end; its success and exit code.
    QPair<bool, int> runPackage(PackageApplication& application, const QByteArray& code)
    {
        // The script reads this file as its last step, so it has to exist before the start. The
        // codes -102, -100 and -101 are this helper's own: the file could not be written, start()
        // returned false, or no signal came within 20 seconds.
        if (!Vesk::Testing::writeTestFile(m_package + QStringLiteral("/out/code"), code))
            return {false, -102};
        // The spy is connected before start(), so that a signal sent early is not lost.
        QSignalSpy finished(&application, &PackageApplication::packageUpdaterFinished);
        QString error;
        if (!application.start(&error))
            return {false, -100};
        if (!finished.wait(20000))
            return {false, -101};
        return {finished.first().at(0).toBool(), finished.first().at(1).toInt()};
    }

private slots:
    void appliesAllOrNothing_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<bool>("applied");
        QTest::newRow("exit 0") << QByteArray("0") << true;
        // An exit status keeps 8 bits, so -3 arrives as 256 - 3 = 253. It counts as applied, just
        // like 0.
        QTest::newRow("exit -3") << QByteArray("253") << true;
        QTest::newRow("exit 1") << QByteArray("1") << false;
        // The script sends itself SIGSEGV after it has copied the files, so the staging folder
        // already holds new data when the update counts as failed.
        QTest::newRow("crash") << QByteArray("crash") << false;
    }
    void appliesAllOrNothing()
    {
        QFETCH(QByteArray, code);
        QFETCH(bool, applied);
        makeInstallation();
        const QMap<QString, QString> before = Vesk::Testing::treeSnapshot(m_root);
        PackageApplication application(m_app, m_package);
        QStringList started;
        // Takes the place of the real program start: it notes the path and reports success, so no
        // process is launched.
        application.setStarter([&](const QString& program) {
            started << program;
            return true;
        });
        const QPair<bool, int> result = runPackage(application, code);
        QCOMPARE(result.first, applied);
        // The package updater worked on the copy beside the installation.
        QFile seen(m_package + QStringLiteral("/seen-install-dir"));
        QVERIFY(seen.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(seen.readAll()).trimmed(), application.stagingFolder());
        // This holds for the applied rows too: a successful package updater alone must leave the
        // installation as it was until swap() is called.
        QCOMPARE(Vesk::Testing::treeSnapshot(m_root), before);

        QString error;
        if (applied) {
            QVERIFY(application.swap(&error));
            QVERIFY(application.startApplication(&error));
            QCOMPARE(started, QStringList({m_app}));
            QMap<QString, QString> after = Vesk::Testing::treeSnapshot(m_root);
            QVERIFY(after.value(QStringLiteral("Data/data.txt")) !=
                    before.value(QStringLiteral("Data/data.txt")));
            QVERIFY(after.contains(QStringLiteral("Data/added.txt")));
            // The package has no "App" file. Since the swap exchanges the whole folder, the
            // program must have come along in the staging copy.
            QCOMPARE(after.value(QStringLiteral("App")), before.value(QStringLiteral("App")));
            QVERIFY(QFileInfo(m_root + QStringLiteral("/current")).isSymLink());
            // symLinkTarget() gives an absolute path, so a link that still led into the staging or
            // the previous folder would show up here.
            QCOMPARE(QFile::symLinkTarget(m_root + QStringLiteral("/current")),
                     m_root + QStringLiteral("/Data/data.txt"));
            QVERIFY(!QFileInfo::exists(application.previousFolder()));
        } else {
            application.discardStaging();
            QCOMPARE(Vesk::Testing::treeSnapshot(m_root), before);
        }
        QVERIFY(!QFileInfo::exists(application.stagingFolder()));
    }

    void failedStartPutsTheOldInstallationBack()
    {
        makeInstallation();
        const QMap<QString, QString> before = Vesk::Testing::treeSnapshot(m_root);
        PackageApplication application(m_app, m_package);
        int starts = 0;
        // The first call gives 1 > 1, a failed start, and the second 2 > 1, a successful one.
        application.setStarter([&](const QString&) { return ++starts > 1; });
        QVERIFY(runPackage(application, "0").first);
        QString error;
        QVERIFY(application.swap(&error));
        // The result stays false although the second start succeeds, because the application that
        // runs then is the old one.
        QVERIFY(!application.startApplication(&error));
        QCOMPARE(Vesk::Testing::treeSnapshot(m_root), before);
        QCOMPARE(starts, 2); // the old application was started instead
        QVERIFY(!QFileInfo::exists(application.previousFolder()));
    }

    void packageUpdaterThatCannotStart()
    {
        makeInstallation();
        QVERIFY(Vesk::Testing::writeTestFile(m_package + QStringLiteral("/out/updater"),
                                             "#!/nonexistent/interpreter\n", true));
        PackageApplication application(m_app, m_package);
        const QPair<bool, int> result = runPackage(application, "0");
        // The -1 was delivered by the finished signal. Had start() itself returned false,
        // runPackage() would have given -100, so a missing interpreter is reported later and not
        // by start().
        QCOMPARE(result, qMakePair(false, -1));
    }

    void packageWithoutScript()
    {
        makeInstallation();
        QFile::remove(m_package + QStringLiteral("/out/file_list.xml"));
        PackageApplication application(m_app, m_package);
        QString error;
        // Without the script, start() itself must refuse, and no staging folder may remain.
        QVERIFY(!application.start(&error));
        QVERIFY(!QFileInfo::exists(application.stagingFolder()));
    }

    void interruptedSwapIsRecovered()
    {
        makeInstallation();
        const QMap<QString, QString> before = Vesk::Testing::treeSnapshot(m_root);
        // Builds the state in the middle of a swap: the old installation has been moved aside and
        // nothing is in its place yet.
        QVERIFY(QDir().rename(m_root, m_root + QStringLiteral(".update-old")));
        PackageApplication::recoverInterruptedSwap(m_root);
        QCOMPARE(Vesk::Testing::treeSnapshot(m_root), before);
    }

    void updaterFilesCopy()
    {
        makeInstallation();
        const QString bin = m_root + QStringLiteral("/Bin/Vesk");
        QVERIFY(Vesk::Testing::writeTestFile(bin + QStringLiteral("/Vesk.Updater"), "program", true));
        // The theme lies in "Bin", one folder above the updater program, yet copyTo() has to put
        // it right next to the program in the target.
        QVERIFY(Vesk::Testing::writeTestFile(m_root + QStringLiteral("/Bin/Vesk.UI.Theme.bin"), "theme"));
        for (const QString& name : Vesk::Update::UpdaterFiles::libraryNames())
            QVERIFY(Vesk::Testing::writeTestFile(bin + QLatin1Char('/') + name, name.toUtf8()));
        QVERIFY(Vesk::Testing::writeTestFile(m_root + QStringLiteral("/Translations/Vesk_fa.qm"), "qm"));
        const QString target = m_dir.filePath(QStringLiteral("copy"));
        // copyTo() gets only the program's path and must find the libraries, theme and
        // translations from there. The target folder does not exist before this call.
        QVERIFY(Vesk::Update::UpdaterFiles::copyTo(bin + QStringLiteral("/Vesk.Updater"), target));
        QVERIFY(QFileInfo(target + QStringLiteral("/Vesk.Updater")).isExecutable());
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/Vesk.UI.Theme.bin")));
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/libVesk.UI.Update.so")));
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/Translations/Vesk_fa.qm")));
        // No font folder in the installation: none is made there.
        QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("/Font")));
        // A file already in the target is not overwritten: the copy fails.
        QVERIFY(!Vesk::Update::UpdaterFiles::copyTo(bin + QStringLiteral("/Vesk.Updater"), target));
    }
};

VESK_TEST_MAIN(TestPackageApplication)
#include "tst_packageapplication.moc"
