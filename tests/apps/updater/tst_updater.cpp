/*
 * Runs an update check end to end against a local web server double and tests how the updater
 * reads its command line. The download tests build an installation in a temporary folder, publish
 * a patch list with a patch and its signature, and call check(), which starts the check while a
 * timer presses the dialog's buttons. They then judge the outcome by the returned value, the
 * collected message texts, a snapshot of the installation folder and a marker file that the
 * installed application writes when it starts. The key, the server, the folder and the cancel flag
 * belong to the test object and outlive a single test, so a test that changes them has to put them
 * back.
 */
#include "apps/updater/Updater.h"
#include "core/settings/Settings.h"
#include "platform/os/qtfree/Registry.h"
#include "tests/support/TestSupport.h"
#include "tools/webdouble/UpdatePackages.h"
#include "tools/webdouble/WebDouble.h"
#include "update/PackageApplication.h"
#include "Vesk/UI/Update/UpdateForm/UpdateForm.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QtCrypto>
#include <QtTest>

using Vesk::Testing::ArchiveMember;
using Vesk::Update::Settings;

namespace {

// The application of the test installation: it writes the version it was
// installed as into the marker file.
const QByteArray application = R"(#!/bin/sh
dir=$(dirname "$0")
sed -n 's/^Product=//p' "$dir/App.appinfo" >> "$VESK_TEST_MARKER"
)";

// The package's own updater: copies the package's files into the folder.
const QByteArray packageUpdater = R"(#!/bin/sh
while [ $# -gt 0 ]; do
  case "$1" in
    --install-dir) D="$2"; shift 2;;
    --package-dir) P="$2"; shift 2;;
    --script) shift 2;;
    *) shift;;
  esac
done
cp -R "$P/files/." "$D/" || exit 1
exit 0
)";

// Gives an empty string when the file cannot be opened, so a polling comparison just keeps failing
// until another process has created the file.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Holds the fixtures that the test functions share. A test calls makeInstallation() first, since
// that sets m_root and m_marker, then publish(), then check(), which needs both the folder and the
// published files.
class TestUpdater : public QObject
{
    Q_OBJECT
private:
    QCA::Initializer m_qca;
    // Signs the good patches. Its public half reaches this process through initTestCase() and the
    // separate updater process through edition.ini.
    Vesk::Testing::PackageKey m_key;
    Vesk::Testing::WebDouble m_web;
    QTemporaryDir m_dir;
    // The folder of the test installation, rebuilt by makeInstallation(). The update's side
    // folders are looked for beside it under the same name with a suffix, so it has to lie inside
    // m_dir and not be m_dir itself.
    QString m_root;
    // The file the application script appends its version to; if it exists, the application was
    // started since the last makeInstallation().
    QString m_marker;
    // Texts of the dialog's message page in the order shown. check() empties the list at its
    // start, so it has to be read before the next check.
    QStringList m_messages;
    // Makes check() press Cancel on the download page instead of leaving the download to finish.
    bool m_cancel = false;

    // An installation of version 1.0.0.0 with the updater and what it loads.
    void makeInstallation()
    {
        m_root = m_dir.filePath(QStringLiteral("installation"));
        // Clears what an earlier test or data row left. QFile::copy() does not overwrite, so the
        // copies below would fail on a folder that is still filled.
        QDir(m_root).removeRecursively();
        const QString build = Vesk::Testing::buildRoot();
        QVERIFY(Vesk::Testing::writeTestFile(m_root + QStringLiteral("/App"), application, true));
        QVERIFY(Vesk::Testing::writeTestFile(m_root + QStringLiteral("/App.appinfo"),
                                             "[Strings]\n106=App\n[Version]\nProduct=1.0.0.0\n"));
        // The updater runs as a process of its own and cannot see the key set in this one, so the
        // installation carries the same key as Base64 of its DER form.
        QVERIFY(
            Vesk::Testing::writeTestFile(m_root + QStringLiteral("/Bin/edition.ini"),
                                         "[Update]\nPublicKey=" + m_key.publicKeyDer().toBase64() + "\n"));
        QVERIFY(QFile::copy(build + QStringLiteral("/Bin/Vesk.UI.Theme.bin"),
                            m_root + QStringLiteral("/Bin/Vesk.UI.Theme.bin")));
        // QFile::copy() does not create folders, so the target has to exist before the loop.
        QDir().mkpath(m_root + QStringLiteral("/Bin/Vesk"));
        QStringList files = Vesk::Update::UpdaterFiles::libraryNames();
        // The updater and what it loads; the dialog checks signatures with the cipher module.
        files << QStringLiteral("Vesk.Updater") << QStringLiteral("libVesk.QCA.so");
        // A failed check returns from this helper alone; the calling test goes on, already
        // recorded as failed, and the file name tells which copy broke.
        for (const QString& name : files)
            QVERIFY2(QFile::copy(build + QStringLiteral("/Bin/Vesk/") + name,
                                 m_root + QStringLiteral("/Bin/Vesk/") + name),
                     qPrintable(name));
        m_marker = m_dir.filePath(QStringLiteral("marker"));
        // A marker left by an earlier test would look like a start of the application in this one.
        QFile::remove(m_marker);
        // Child processes inherit the environment, which is how the application script learns
        // where to write, even when the updater starts it.
        qputenv("VESK_TEST_MARKER", m_marker.toUtf8());
        Vesk::Settings::setApplicationDirPath(m_root);
    }

    QByteArray goodPackage()
    {
        return Vesk::Testing::make7z(
            {{"updater", packageUpdater, ArchiveMember::File, 0755},
             {"file_list.xml", "<files/>"},
             {"files/App.appinfo", "[Strings]\n106=App\n[Version]\nProduct=1.1.0.0\n"},
             {"files/Data/new.txt", "new"}});
    }

    // Offers a single patch through three addresses: the list of applications, the list of patches
    // for App, and the patch itself. The patch name joins the version it starts from and the one
    // it leads to, and must be the same in the list and in the file's address. The signature is
    // pasted into the JSON unescaped, so it has to be free of quotes and backslashes, as Base64
    // is; an empty one gives an empty field.
    void publish(const QByteArray& patch, const QByteArray& signature)
    {
        m_web.addFile(QStringLiteral("/Desktop/patch/applist"), "[\"App\"]");
        m_web.addFile(QStringLiteral("/Desktop/patch/App/LINUX/list7z"),
                      "[{\"name\":\"1.0.0.0_1.1.0.0\",\"size\":" + QByteArray::number(patch.size()) +
                          ",\"signature\":\"" + signature + "\"}]");
        m_web.addFile(QStringLiteral("/Desktop/patch/App/LINUX/file/1.0.0.0_1.1.0.0"), patch);
    }

    // Answers the dialog as a user would: yes to the question, OK to every message.
    bool check()
    {
        m_messages.clear();
        // checkForUpdate() blocks while its dialog is open, so the answers have to come from a
        // timer that fires inside the dialog's own event loop.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [this] {
            // The form is made inside checkForUpdate() and never handed out, so it is searched for
            // among the windows on each tick.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* form = w->findChild<Vesk::Update::UpdateForm*>();
                if (!form || !form->isVisible())
                    continue;
                auto* pages = form->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
                // The page index tells what the form is asking: 0 is the question, 1 the download
                // and 2 a message. Without m_cancel, page 1 is left alone until the form moves on
                // by itself.
                if (pages->currentIndex() == 1 && m_cancel) {
                    form->findChild<QDialogButtonBox*>(QStringLiteral("cancelButtonBox"))
                        ->button(QDialogButtonBox::Cancel)
                        ->click();
                } else if (pages->currentIndex() == 0) {
                    form->findChild<QDialogButtonBox*>(QStringLiteral("yesNoButtonBox"))
                        ->button(QDialogButtonBox::Yes)
                        ->click();
                } else if (pages->currentIndex() == 2) {
                    // The text is taken before OK is pressed, because the click may close the
                    // form.
                    m_messages << form->findChild<QLabel*>(QStringLiteral("restartLabel"))->text();
                    form->findChild<QDialogButtonBox*>(QStringLiteral("okButtonBox"))
                        ->button(QDialogButtonBox::Ok)
                        ->click();
                }
            }
        });
        answer.start(50);
        Settings settings = Settings::defaultSettings();
        settings.server = m_web.baseUrl() + QStringLiteral("/Desktop/patch");
        // The callers judge the outcome as soon as the call returns, so the call has to last until
        // the download is over.
        settings.downloadDialogModality = Settings::WaitForDownload;
        const bool started = Vesk::Update::checkForUpdate(nullptr, QStringLiteral("App"), settings,
                                                          m_root + QStringLiteral("/App"), QString());
        // The check asks the application to quit; the test goes on.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        // Running the loop here uses up a pending request to quit and delivers queued events, so
        // neither reaches the next test; the zero timer ends the loop at once.
        QCoreApplication::exec();
        return started;
    }

private slots:
    // Qt Test runs this once before the other tests. The dialog lives in this process, so the key
    // it checks signatures against has to be set here.
    void initTestCase() { Vesk::Settings::setUpdatePublicKey(m_key.publicKeyDer()); }

    // Follows one update the whole way: the offer is accepted, the signed patch unpacked, the
    // files swapped, the setup records raised to the new version, and the application started
    // again from the new files.
    void updatesAndRestartsIntoTheNewVersion()
    {
        makeInstallation();
        // The records its setup made; the updater (another process) finds them too.
        qputenv("VESK_SYSTEM_CONFIG_DIR", m_dir.filePath(QStringLiteral("system")).toUtf8());
        // Asked for after the variable is set, so that the path can follow it.
        const QString records = QString::fromStdString(Vesk::Os::Registry::machineFile());
        {
            // The inner scope matters: QSettings writes its values out when destroyed, and they
            // have to be on disk before the updater process looks for them.
            QSettings registry(records, QSettings::IniFormat);
            registry.setValue(QStringLiteral("Uninstall/App/DisplayIcon"), m_root + QStringLiteral("/App"));
            registry.setValue(QStringLiteral("Uninstall/App/DisplayVersion"), QStringLiteral("1.0.0.0"));
            registry.setValue(QStringLiteral("software/VESK/App Setup/ProgramVersion"),
                              QStringLiteral("1.0.0.0"));
            // Another installation's entry of the same name stays as it is.
            registry.setValue(QStringLiteral("Uninstall/Vesk Library Std-App/DisplayIcon"),
                              m_root + QStringLiteral("/App,0"));
            registry.setValue(QStringLiteral("Uninstall/Vesk Library Std-App/DisplayVersion"),
                              QStringLiteral("1.0.0.0"));
        }
        const QByteArray patch = goodPackage();
        publish(patch, Vesk::Testing::signPatch(patch, m_key));
        QVERIFY(check());
        QVERIFY(m_messages.last().startsWith(QStringLiteral("Update is ready!")));
        QTRY_COMPARE_WITH_TIMEOUT(readAll(m_marker).trimmed(), QStringLiteral("1.1.0.0"), 60000);
        {
            // Opened anew after the marker has appeared, to read what the other process has
            // written.
            QSettings registry(records, QSettings::IniFormat);
            QCOMPARE(registry.value(QStringLiteral("Uninstall/App/DisplayVersion")).toString(),
                     QStringLiteral("1.1.0.0"));
            QCOMPARE(registry.value(QStringLiteral("software/VESK/App Setup/ProgramVersion")).toString(),
                     QStringLiteral("1.1.0.0"));
            QCOMPARE(
                registry.value(QStringLiteral("Uninstall/Vesk Library Std-App/DisplayVersion")).toString(),
                QStringLiteral("1.0.0.0"));
        }
        // Later tests run in the same process and must not inherit this folder.
        qunsetenv("VESK_SYSTEM_CONFIG_DIR");
        QCOMPARE(readAll(m_root + QStringLiteral("/Data/new.txt")), QStringLiteral("new"));
        // The new version may already run while the old folder is still being deleted, so its
        // removal is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(m_root + QStringLiteral(".update-old")), 10000);
        QVERIFY(!QFileInfo::exists(m_root + QStringLiteral(".update-new")));

        // The next check finds nothing newer.
        m_messages.clear();
        // Takes the place of the earlier list under the same address, so the server now offers no
        // patch at all. The version in the message below then comes from the updated installation.
        m_web.addFile(QStringLiteral("/Desktop/patch/App/LINUX/list7z"), "[]");
        QVERIFY(!check());
        QVERIFY(
            m_messages.contains(QStringLiteral("This program is up to date.<br>Current Version: 1.1.0.0")));
    }

    // Each row pairs a patch with a signature and the start of the expected message. The first
    // three rows hold a good patch with a wrong signature; the rest are signed with the right key,
    // so their contents alone have to cause the refusal.
    void refusesHostilePatches_data()
    {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QString>("message");
        const QByteArray good = goodPackage();
        const QString unsigned_ =
            QStringLiteral("The update patch is not signed properly. Nothing was changed.");
        const Vesk::Testing::PackageKey forger;
        QTest::newRow("unsigned") << good << QByteArray() << unsigned_;
        QTest::newRow("forged signature") << good << Vesk::Testing::signPatch(good, forger) << unsigned_;
        // The right key, but signed over data one byte longer than the patch published.
        QTest::newRow("signature of another patch")
            << good << Vesk::Testing::signPatch(good + "x", m_key) << unsigned_;
        const auto signedRow = [this](const char* name, const QByteArray& patch, const QString& message) {
            QTest::newRow(name) << patch << Vesk::Testing::signPatch(patch, m_key) << message;
        };
        // A patch that cannot be unpacked says so, and why as far as known.
        const QString refused = QStringLiteral(
            "The update patch cannot be unpacked: it holds files that may not be unpacked, or the temporary "
            "folder ");
        signedRow("traversal entry",
                  Vesk::Testing::make7z({{"updater", packageUpdater, ArchiveMember::File, 0755},
                                         {"file_list.xml", "x"},
                                         {"../../../escaped.txt", "x"}}),
                  refused);
        // Here "files" is no folder but a link to the installation, so unpacking or copying
        // through it would write straight into the installation.
        signedRow("link out",
                  Vesk::Testing::make7z({{"updater", packageUpdater, ArchiveMember::File, 0755},
                                         {"file_list.xml", "x"},
                                         {"files",
                                          {},
                                          ArchiveMember::SymLink,
                                          0777,
                                          m_dir.filePath(QStringLiteral("installation"))}}),
                  refused);
        ArchiveMember bomb{"files/zeros.bin", {}};
        // 16 << 20 is 16,777,216 bytes of zeros, which compress to a very small archive.
        bomb.zeroBytes = qint64(16) << 20;
        signedRow("bomb",
                  Vesk::Testing::make7z(
                      {{"updater", packageUpdater, ArchiveMember::File, 0755}, {"file_list.xml", "x"}, bomb}),
                  refused);
        const QString noArchive = QStringLiteral(
            "The update patch is damaged or is no archive, and cannot be unpacked. Nothing was changed.");
        // A 7z archive keeps its directory at the end, so without the last 40 bytes it cannot even
        // be opened and counts as no archive.
        signedRow("truncated", good.left(good.size() - 40), noArchive);
        signedRow("not an archive", QByteArray(4096, 'x'), noArchive);
        QByteArray scrambled = good;
        // Inverts bytes 40 to 79. They lie behind the 32-byte start header of a 7z file and before
        // the directory at its end, so the archive still opens and the damage shows when the data
        // are unpacked, hence the different message.
        for (int i = 40; i < 80; ++i)
            scrambled[i] = char(~scrambled.at(i));
        signedRow("damaged data", scrambled,
                  QStringLiteral("The update patch is damaged and cannot be unpacked. Nothing was changed."));
        // file_list.xml is left out. The empty message means that this row checks the refusal and
        // the untouched folder, not the wording.
        signedRow("no script",
                  Vesk::Testing::make7z({{"updater", packageUpdater, ArchiveMember::File, 0755}}), QString());
    }
    // Whatever is wrong with the patch, the check has to return false and the installation has to
    // equal the snapshot taken before it.
    void refusesHostilePatches()
    {
        QFETCH(QByteArray, patch);
        QFETCH(QByteArray, signature);
        QFETCH(QString, message);
        makeInstallation();
        const QMap<QString, QString> before = Vesk::Testing::treeSnapshot(m_root);
        publish(patch, signature);
        QVERIFY(!check());
        if (!message.isEmpty())
            QTRY_VERIFY2(std::any_of(m_messages.cbegin(), m_messages.cend(),
                                     [&message](const QString& shown) { return shown.startsWith(message); }),
                         qPrintable(m_messages.join('\n')));
        // Gives a process started by mistake time to leave a trace before the folder is compared.
        QTest::qWait(300);
        QCOMPARE(Vesk::Testing::treeSnapshot(m_root), before);
        // No marker means that the application was not started.
        QVERIFY(!QFileInfo::exists(m_marker));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("escaped.txt"))));
    }

    // An installation without its unpacker of patches: a signed patch is
    // not dropped in silence; the reader hears what is missing and how to
    // put it back.
    void unpackerMissing()
    {
        // The test runs itself twice. The outer run builds an installation without the library and
        // starts this same function from there; the inner run, known by the variable, does the
        // actual check. This is needed because the dialog unpacks in the test process, so the
        // library has to be missing from the installation that process runs from.
        if (!qEnvironmentVariableIsSet("VESK_TEST_CHILD")) {
            QTemporaryDir installation;
            // The qualified name is needed: the class has a makeInstallation() of its own, which
            // takes no arguments and would hide this one.
            QVERIFY(Vesk::Testing::makeInstallation(installation.path(),
                                                    {QStringLiteral("libVesk.Update.Archive.so")}));
            QString output;
            QVERIFY2(Vesk::Testing::runSelfOn(installation.path(), {QStringLiteral("unpackerMissing")},
                                              &output, 120000) == 0,
                     qPrintable(output));
            return;
        }
        makeInstallation();
        const QMap<QString, QString> before = Vesk::Testing::treeSnapshot(m_root);
        const QByteArray patch = goodPackage();
        publish(patch, Vesk::Testing::signPatch(patch, m_key));
        QVERIFY(!check());
        // The text has to match to the character: U+2066 and U+2069 isolate the file name's
        // direction inside right-to-left text, and U+00A0 keeps the two words of the menu entry on
        // one line.
        QTRY_VERIFY2(
            m_messages.contains(QStringLiteral(
                "The unpacker of updates is missing: the file \u2066libVesk.Update.Archive.so\u2069 is not "
                "in the "
                "installation. Repair the installation from the menu entry \"Vesk\u00A0Reader\" to put it "
                "back.")),
            qPrintable(m_messages.join('\n')));
        QCOMPARE(Vesk::Testing::treeSnapshot(m_root), before);
    }

    // Cancel on the download page stops the download and ends the check.
    void cancelledDownload()
    {
        makeInstallation();
        const QMap<QString, QString> before = Vesk::Testing::treeSnapshot(m_root);
        const QByteArray patch = goodPackage();
        publish(patch, Vesk::Testing::signPatch(patch, m_key));
        // The timer in check() ticks every 50 ms, so a delay of 1500 ms leaves about 30 ticks in
        // which to find the download page and press Cancel.
        m_web.setLatency(1500);
        m_cancel = true;
        QVERIFY(!check());
        // The flag and the delay are shared with the tests that follow, which need both off.
        m_cancel = false;
        m_web.setLatency(0);
        QVERIFY(m_messages.isEmpty()); // a cancelled download says nothing
        QCOMPARE(Vesk::Testing::treeSnapshot(m_root), before);
    }

    // A marker a package may leave beside the program: checked, reported
    // and removed before the check itself.
    void selfTestFile_data()
    {
        // The word alone is not enough: it has to end in a line feed, with or without a carriage
        // return, or the problem text is shown.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line feed") << QByteArray("testupdate\n") << QStringLiteral("'Update Test' is OK.");
        QTest::newRow("carriage return and line feed")
            << QByteArray("testupdate\r\n") << QStringLiteral("'Update Test' is OK.");
        QTest::newRow("no line end") << QByteArray("testupdate")
                                     << QStringLiteral("'Update Test' has a problem. Please check it.");
    }
    void selfTestFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        makeInstallation();
        publish(goodPackage(), QByteArray());
        // The marker lies beside the running test program, not in the installation under m_root.
        const QString marker = QCoreApplication::applicationDirPath() + QStringLiteral("/testupdate.txt");
        QVERIFY(Vesk::Testing::writeTestFile(marker, content));
        QString shown;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&shown] {
            // The report is a modal message box that blocks checkForUpdate(), so the timer both
            // reads its text and closes it.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        answer.start(50);
        Settings quiet = Settings::defaultStartupSettings();
        quiet.server = m_web.baseUrl() + QStringLiteral("/Desktop/patch");
        // A patch is published, and without a signature; not downloading keeps this test to the
        // marker and lets the check return false.
        quiet.confirmDownload = Settings::DoNotDownload;
        quiet.checkingDialogModality = Settings::WaitForCheck;
        QVERIFY(!Vesk::Update::checkForUpdate(nullptr, QStringLiteral("App"), quiet,
                                              m_root + QStringLiteral("/App"), QString()));
        QCOMPARE(shown, expected);
        QVERIFY(!QFileInfo::exists(marker));
    }

    // The first entry is the program itself. Two or three entries apply a package, and four start
    // a copy. Five need /checkForUpdate in fourth place, in capitals or not, to mean a check; with
    // another word there they show the usage.
    void commandLineForms_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("form");
        using F = Vesk::Updater::Form;
        QTest::newRow("none") << QStringList() << int(F::Usage);
        QTest::newRow("program only") << QStringList({"u"}) << int(F::Usage);
        QTest::newRow("application") << QStringList({"u", "a"}) << int(F::ApplyPackage);
        QTest::newRow("with locale") << QStringList({"u", "a", "fa"}) << int(F::ApplyPackage);
        QTest::newRow("four entries")
            << QStringList({"u", "a", "fa", "/checkForUpdate"}) << int(F::StartCopy);
        QTest::newRow("check") << QStringList({"u", "a", "fa", "/CHECKFORUPDATE", "App"}) << int(F::Check);
        QTest::newRow("other") << QStringList({"u", "a", "fa", "/other", "App"}) << int(F::Usage);
    }
    void commandLineForms()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, form);
        QCOMPARE(int(Vesk::Updater::formOf(arguments)), form);
    }

    // The options after the five leading entries are read in order, so the place of a
    // default-settings option among them matters.
    void checkOptions()
    {
        const QStringList head{"u", "a", "fa", "/checkForUpdate", "App"};
        auto o = Vesk::Updater::checkOptions(head + QStringList{"/showUpToDateMessage", "/DEFAULT_SETTINGS"});
        QCOMPARE(int(o.settings.showUpToDateMessage), 0);
        QCOMPARE(int(o.settings.checkingDialogVisibility), 1);
        // The address comes before /DEFAULT_STARTUP_SETTINGS, which replaces what was set so far,
        // so the default server is expected below. The version comes after it and is kept.
        o = Vesk::Updater::checkOptions(head + QStringList{"/server", "https://u",
                                                           "/DEFAULT_STARTUP_SETTINGS",
                                                           "/showupToDateMessage", "/currentVersion", "2.0"});
        QCOMPARE(int(o.settings.showUpToDateMessage), 0);
        QCOMPARE(o.settings.server, Settings::defaultStartupSettings().server);
        QCOMPARE(o.currentVersion, QStringLiteral("2.0"));
        QCOMPARE(int(o.settings.checkingDialogModality), 0);
        QCOMPARE(int(o.settings.downloadDialogModality), 0);
        // /server is the last entry and has no address behind it, so the server stays at its
        // default.
        o = Vesk::Updater::checkOptions(head + QStringList{"/confirmDownload", "/server"});
        QCOMPARE(o.settings.server, Settings::defaultStartupSettings().server);
    }
};

// The class is declared in a source file rather than a header, so its moc output has to be
// included below, after the class.
VESK_TEST_MAIN(TestUpdater)
#include "tst_updater.moc"
