// The installer bootstrap given files that are no good installer: each is
// refused with a message the user sees (a probe in the bootstrap answers
// the box and notes its text) and a failing exit status, and nothing is
// written outside the bootstrap's own folder or copied anywhere.
// SETUP_BOOTSTRAP_PICTURES (a folder) keeps a picture of each box.
#include "apps/setup/EmbeddedArchive.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/TestSupport.h"
#include "tools/webdouble/UpdatePackages.h"

#include <QProcess>
#include <QRandomGenerator>

#include <unistd.h>

using Vesk::Testing::ArchiveMember;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the wizard started as no bootstrap starts it says, in its first
// language.
QString runInstaller()
{
    return QString::fromUtf8("لطفاً نصب‌کنندهٔ Vesk.Setup.run را اجرا کنید.");
}

// A path as the setup's messages name it: kept left to right.
QString isolated(const QString& path)
{
    return QChar(0x2066) + path + QChar(0x2069);
}

QByteArray trailer(quint64 size)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian<quint64>(size, bytes.data());
    return bytes + "VESKSFX1";
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(92);
    for (char& c : bytes)
        c = char(generator.generate());
    return bytes;
}

// Every path below a folder that has the word in it.
QStringList pathsWith(const QString& folder, const QString& word)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (it.next().contains(word))
            found << it.filePath();
    return found;
}

// The bootstrap's world under `root`, offscreen, its boxes told to the
// probe plug-in (and pictured, to look at, when asked for). The desktop
// speaks a language of its own, which is not the setup's.
QProcessEnvironment bootstrapEnvironment(const QString& root, const QString& tmp,
                                         const QString& language = "ar_SA.UTF-8")
{
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    env.insert("HOME", root + "/home");
    env.insert("TMPDIR", tmp);
    env.insert("XDG_CACHE_HOME", root + "/cache");
    env.insert("XDG_RUNTIME_DIR", root + "/runtime");
    env.insert("LANG", language);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_PLUGIN_PATH", qEnvironmentVariable("SETUP_PROBE_PLUGINS"));
    env.insert("QT_QPA_GENERIC_PLUGINS", "vesksetupprobe");
    env.insert("SETUP_PROBE_LOG", root + "/messages");
    if (qEnvironmentVariableIsSet("SETUP_BOOTSTRAP_PICTURES"))
        env.insert("SETUP_PROBE_PICTURES",
                   qEnvironmentVariable("SETUP_BOOTSTRAP_PICTURES") + "/" + QTest::currentDataTag());
    return env;
}

} // namespace

class SetupBootstrapTest : public QObject
{
    Q_OBJECT

    QString m_bootstrap;
    QByteArray m_program;

private slots:
    void initTestCase()
    {
        m_bootstrap = Vesk::Testing::buildRoot() + "/Bin/Vesk.Setup";
        m_program = readFile(m_bootstrap);
        QVERIFY(!m_program.isEmpty());
        // The bootstrap is its program alone: what follows is the archive.
        QCOMPARE(EmbeddedArchive::programExtent(m_bootstrap), qint64(m_program.size()));
    }

    void refusesWithAMessage_data()
    {
        QTest::addColumn<QByteArray>("installer"); // what follows the bootstrap
        QTest::addColumn<QString>("language");     // the one chosen; none: as the wizard starts
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("message");

        const auto packed = [](const QList<ArchiveMember>& members) {
            const QByteArray archive = Vesk::Testing::make7z(members);
            return archive + trailer(quint64(archive.size()));
        };
        const QString escaped = Vesk::Testing::testHome() + "/escaped";
        const QString refused = "holds an entry it may not unpack";
        QTest::newRow("absolute name")
            << packed({{"Bin/ok", "x"}, {escaped + "/file", "x"}}) << "en" << false << refused;
        QTest::newRow("dot-dot") << packed({{"Bin/../../escaped/file", "x"}}) << "en" << false << refused;
        QTest::newRow("link chain into the home")
            << packed({{"s", {}, ArchiveMember::SymLink, 0777, "."},
                       {"s/s/t/u", {}, ArchiveMember::SymLink, 0777, "../../.."},
                       {"s/s/t/u/escaped/file", "x"}})
            << "en" << false << refused;
        QTest::newRow("link chain to the parent") << packed({{"w", {}, ArchiveMember::SymLink, 0777, "."},
                                                             {"t", {}, ArchiveMember::SymLink, 0777, "w/.."},
                                                             {"t/escaped/file", "x"}})
                                                  << "en" << false << refused;
        QTest::newRow("link inside") << packed({{"Bin/a", "x"},
                                                {"Bin/b", {}, ArchiveMember::SymLink, 0777, "a"}})
                                     << "en" << false << refused;
        QTest::newRow("link inside, Arabic")
            << packed({{"Bin/a", "x"}, {"Bin/b", {}, ArchiveMember::SymLink, 0777, "a"}}) << "ar" << false
            << QString::fromUtf8("يحوي ملف التثبيت مدخلاً لا يجوز فكّه");
        // The format has no hard links: one comes out as a plain file of
        // its own, inside the folder; these files hold no wizard to start.
        QTest::newRow("hard link") << packed(
                                          {{"Bin/b", {}, ArchiveMember::HardLink, 0644, escaped + "/file"}})
                                   << "en" << false << "wizard cannot be started";
        // Once unpacked, the language the installation files start the
        // wizard in.
        QTest::newRow("no wizard, English configured")
            << packed({{"Bin/SetupCfg.cdf",
                        "<Setup><Configs><DefaultLanguage>EN</DefaultLanguage></Configs></Setup>"}})
            << "" << false << "wizard cannot be started";

        const QByteArray archive = Vesk::Testing::make7z({{"Bin/a", randomBytes(200000)}, {"Bin/b", "b"}});
        const QString incomplete = "incomplete";
        const QString damaged = "is damaged";
        QTest::newRow("cut short") << archive.left(archive.size() / 2) << "en" << false << incomplete;
        QTest::newRow("cut short, Persian")
            << archive.left(archive.size() / 2) << "" << false
            << QString::fromUtf8("پروندهٔ نصب‌کننده کامل نیست");
        QTest::newRow("cut short with its trailer")
            << archive.left(archive.size() / 2) + trailer(quint64(archive.size())) << "en" << false
            << damaged;
        QTest::newRow("trailer longer than the file")
            << archive + trailer(quint64(archive.size()) + 4096) << "en" << false << damaged;
        QTest::newRow("trailer shorter than the archive")
            << archive + trailer(quint64(archive.size()) - 100) << "en" << false << damaged;
        QByteArray flipped = archive;
        for (int i = 100; i < 400; ++i)
            flipped[i] = char(~flipped[i]);
        QTest::newRow("damaged data")
            << flipped + trailer(quint64(flipped.size())) << "en" << false << damaged;
        const QByteArray big = Vesk::Testing::make7z({{"Bin/a", randomBytes(3 << 20)}});
        QTest::newRow("full disk") << big + trailer(quint64(big.size())) << "en" << true
                                   << "not enough free space";
        QTest::newRow("full disk, Persian") << big + trailer(quint64(big.size())) << "" << true
                                            << QString::fromUtf8("فضای خالی کافی برای باز کردن پرونده‌های "
                                                                 "نصب نیست");
        // Taken for an installed one, which has no language chosen for it.
        QTest::newRow("the bootstrap alone")
            << QByteArray() << "" << false << QString::fromUtf8("پرونده‌های نصب را کنار خود نمی‌یابد");
    }
    void refusesWithAMessage()
    {
        QFETCH(QByteArray, installer);
        QFETCH(QString, language);
        QFETCH(bool, fullDisk);
        QFETCH(QString, message);

        const QString root = Vesk::Testing::testHome() + "/" + QTest::currentDataTag();
        QDir(root).removeRecursively();
        // The user's downloads hold other files beside the installer.
        const QString downloads = root + "/home/Downloads";
        QVERIFY(Vesk::Testing::writeTestFile(downloads + "/letter.txt", "not the installer's"));
        QVERIFY(Vesk::Testing::writeTestFile(downloads + "/vesk/notes.txt", "not the installer's either"));
        const QString file = downloads + "/vesk/Vesk.Setup.run";
        QVERIFY(Vesk::Testing::writeTestFile(file, m_program + installer, true));
        QVERIFY(QDir().mkpath(root + "/tmp"));
        QVERIFY(QDir().mkpath(root + "/runtime"));
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QMap<QString, QString> before = Vesk::Testing::treeSnapshot(root + "/home");

        QProcessEnvironment env = bootstrapEnvironment(root, root + "/tmp");
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // As the administrator's setup is started in the language chosen.
        const QStringList arguments =
            language.isEmpty() ? QStringList() : QStringList{"--setup-language=" + language};
        if (fullDisk) {
            // A disk of its own for the temporary folder, 1 MiB, seen by
            // the bootstrap alone.
            if (::geteuid() != 0)
                QSKIP("a file system of its own needs root here");
            run.start("unshare",
                      QStringList{"--mount", "--propagation", "private", "sh", "-c",
                                  "mount -t tmpfs -o size=1m none \"$TMPDIR\" || exit 42; exec \"$0\" \"$@\"",
                                  file} +
                          arguments);
        } else {
            run.start(file, arguments);
        }
        QVERIFY(run.waitForFinished(120000));
        if (fullDisk && run.exitCode() == 42)
            QSKIP("this machine allows no file system of the test's own");
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        // A script that runs the installer learns that nothing was installed.
        QCOMPARE(run.exitCode(), 1);

        const QString seen = QString::fromUtf8(readFile(root + "/messages"));
        QVERIFY2(seen.contains(message), qPrintable(seen));
        QCOMPARE(seen.count(QLatin1Char('\n')), 1);
        // Nothing unpacked stays, nothing got out, nothing was copied.
        QCOMPARE(QDir(root + "/tmp").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(pathsWith(root, "escaped"), QStringList());
        QVERIFY(!QFileInfo::exists(Vesk::Testing::testHome() + "/escaped"));
        QVERIFY(!QFileInfo::exists(root + "/cache/vesk-setup"));
        QCOMPARE(Vesk::Testing::treeSnapshot(root + "/home"), before);
    }

    // Whatever the desktop's language, the bootstrap's boxes speak as the
    // wizard's do: Persian, unless the user or the installation files choose
    // otherwise, with the wizard's words. The wizard started as no bootstrap
    // starts it names the installer to run, and fails: a script never reads
    // it as success.
    void boxesSpeakAsTheWizard_data()
    {
        QTest::addColumn<QString>("lang");
        for (const char* lang : {"C.UTF-8", "fa_IR.UTF-8", "ar_SA.UTF-8", "en_US.UTF-8"})
            QTest::newRow(lang) << lang;
    }
    void boxesSpeakAsTheWizard()
    {
        QFETCH(QString, lang);
        const QString root = Vesk::Testing::testHome() + "/speaks " + lang;
        QDir(root).removeRecursively();
        QVERIFY(QDir().mkpath(root + "/home"));
        QVERIFY(QDir().mkpath(root + "/tmp"));
        QVERIFY(QDir().mkpath(root + "/runtime"));
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray archive = Vesk::Testing::make7z({{"Bin/a", randomBytes(200000)}});
        const QString cut = root + "/home/Vesk.Setup.run";
        QVERIFY(Vesk::Testing::writeTestFile(cut, m_program + archive.left(archive.size() / 2), true));

        QStringList seen;
        for (const QString& program : {cut, Vesk::Testing::buildRoot() + "/Bin/Vesk/Vesk.SetupCopy"}) {
            QFile::remove(root + "/messages");
            QProcess run;
            run.setProcessEnvironment(bootstrapEnvironment(root, root + "/tmp", lang));
            run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            run.start(program, QStringList());
            QVERIFY(run.waitForFinished(120000));
            QCOMPARE(run.exitStatus(), QProcess::NormalExit);
            QCOMPARE(run.exitCode(), 1);
            seen << QString::fromUtf8(readFile(root + "/messages")).trimmed();
        }
        QCOMPARE(seen.value(0), QString::fromUtf8("پروندهٔ نصب‌کننده کامل نیست: دریافت آن نیمه‌کاره مانده "
                                                  "است. "
                                                  "آن را دوباره دریافت کنید."));
        QCOMPARE(
            seen.value(1),
            QString::fromUtf8("لطفاً نصب‌کنندهٔ Vesk.Setup.run را اجرا کنید."));
    }

    // Root's setups keep their locks where no other user can take them
    // first, with or without $XDG_RUNTIME_DIR (pkexec drops it): another
    // user's folder where they used to be (/tmp/vesk-0) changes nothing.
    // With nowhere private at all (here others may write in /run), the
    // bootstrap and the wizard say which folder and why, in the language
    // chosen, and fail: never a silent end. Each runs with a /run and /tmp
    // of its own.
    void rootLocksWhereNoUserCanTakeThem_data()
    {
        QTest::addColumn<bool>("wizard");  // the wizard started alone, not the bootstrap
        QTest::addColumn<bool>("runtime"); // $XDG_RUNTIME_DIR names the test's folder
        QTest::addColumn<bool>("openRun"); // others may write in /run
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message"); // empty: the wizard starts
        const QString run = isolated("/run");
        const QString persian =
            QString::fromUtf8("کاربران دیگر می‌توانند در %1 بنویسند.").arg(run);
        QTest::newRow("install") << false << false << false << QStringList() << QString();
        QTest::newRow("install, XDG_RUNTIME_DIR") << false << true << false << QStringList() << QString();
        QTest::newRow("repair, /run open") << false << false << true << QStringList{"/change"} << persian;
        QTest::newRow("install, /run open, English chosen")
            << false << false << true << QStringList{"--setup-language=en"}
            << "Other users can write in " + run + ".";
        QTest::newRow("install, /run open, Arabic chosen")
            << false << false << true << QStringList{"--setup-language=ar"}
            << QString::fromUtf8("يستطيع مستخدمون آخرون الكتابة في %1.").arg(run);
        // Past its lock, the wizard started alone says what it always says.
        QTest::newRow("wizard") << true << false << false << QStringList() << runInstaller();
        QTest::newRow("wizard, /run open") << true << false << true << QStringList{"/change"} << persian;
    }
    void rootLocksWhereNoUserCanTakeThem()
    {
        QFETCH(bool, wizard);
        QFETCH(bool, runtime);
        QFETCH(bool, openRun);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        if (::geteuid() != 0)
            QSKIP("root's setup needs root here");

        const QString root = Vesk::Testing::testHome() + "/" + QTest::currentDataTag();
        QDir(root).removeRecursively();
        // A wizard that notes where it was started from, and where the
        // bootstrap keeps its locks.
        const QByteArray script = "#!/bin/sh\necho \"$0\" >> \"$SETUP_TEST_RECORD\"\n"
                                  "ls \"$SETUP_TEST_LOCKS\" >> \"$SETUP_TEST_RECORD\"\n";
        const QByteArray archive =
            Vesk::Testing::make7z({{"Bin/SetupCfg.cdf", "<Setup/>"},
                                   {"Bin/Vesk/Vesk.SetupCopy", script, ArchiveMember::File, 0755}});
        QString file = root + "/Vesk.Setup.run";
        QVERIFY(
            Vesk::Testing::writeTestFile(file, m_program + archive + trailer(quint64(archive.size())), true));
        if (wizard)
            file = Vesk::Testing::buildRoot() + "/Bin/Vesk/Vesk.SetupCopy";
        QVERIFY(QDir().mkpath(root + "/tmp"));
        QVERIFY(QDir().mkpath(root + "/runtime"));
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcessEnvironment env = bootstrapEnvironment(root, root + "/tmp");
        if (!runtime)
            env.remove("XDG_RUNTIME_DIR");
        env.insert("SETUP_TEST_RECORD", root + "/started");
        env.insert("SETUP_TEST_LOCKS", runtime ? root + "/runtime/vesk" : "/run/vesk");
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList command = Vesk::Testing::privateMountsCommand(
            "rm -rf /tmp/vesk-0 && mkdir /tmp/vesk-0 && chown 65534:65534 /tmp/vesk-0" +
            QString(openRun ? " && chmod 0777 /run" : ""));
        run.start(command.takeFirst(), command + QStringList{file} + arguments);
        QVERIFY(run.waitForFinished(120000));
        if (run.exitCode() == Vesk::Testing::kNoPrivateMounts)
            QSKIP("this machine allows no mounts of the test's own");
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);

        const QString seen = QString::fromUtf8(readFile(root + "/messages"));
        const QStringList started =
            QString::fromUtf8(readFile(root + "/started")).split('\n', Qt::SkipEmptyParts);
        if (message.isEmpty()) {
            QCOMPARE(seen, QString());
            QCOMPARE(run.exitCode(), 0);
            QVERIFY2(started.value(0).endsWith("/Bin/Vesk/Vesk.SetupCopy"), qPrintable(started.join('|')));
            QVERIFY2(started.contains("VeskSetupCopyRun.lock"), qPrintable(started.join('|')));
        } else {
            QVERIFY2(seen.contains(message), qPrintable(seen));
            QCOMPARE(seen.count(QLatin1Char('\n')), 1);
            QCOMPARE(started, QStringList());
            QCOMPARE(run.exitCode(), 1);
            QVERIFY2(seen.contains(runInstaller()) != openRun, qPrintable(seen));
        }
    }

    // A temporary folder that cannot take the installation files: setup
    // unpacks them into the system's instead, never at the root of the file
    // system, and says so, failing, when no folder can be made at all.
    void unusableTemporaryFolder_data()
    {
        QTest::addColumn<QString>("temporary"); // what $TMPDIR names
        QTest::addColumn<bool>("systemsToo");   // whether /tmp cannot take them either
        QTest::addColumn<QString>("language");  // the one chosen; none: as the wizard starts
        QTest::addColumn<QString>("message");
        QTest::newRow("TMPDIR missing") << "missing" << false << "" << QString();
        QTest::newRow("TMPDIR read-only") << "read-only" << false << "" << QString();
        QTest::newRow("no folder at all")
            << "missing" << true << ""
            << QString::fromUtf8("برنامهٔ نصب نمی‌تواند پوشهٔ موقتی");
        QTest::newRow("no folder at all, English") << "read-only" << true << "en"
                                                   << "Setup cannot make a temporary folder";
    }
    void unusableTemporaryFolder()
    {
        QFETCH(QString, temporary);
        QFETCH(bool, systemsToo);
        QFETCH(QString, language);
        QFETCH(QString, message);
        if (::geteuid() != 0 && (systemsToo || temporary == "read-only"))
            QSKIP("a read-only folder root cannot write, and another /tmp, need root here");

        const QString root = Vesk::Testing::testHome() + "/" + QTest::currentDataTag();
        QDir(root).removeRecursively();
        // A wizard that notes where it was started from and ends.
        const QByteArray wizard = "#!/bin/sh\necho \"$0\" >> \"$SETUP_TEST_RECORD\"\n";
        const QByteArray archive =
            Vesk::Testing::make7z({{"Bin/SetupCfg.cdf", "<Setup/>"},
                                   {"Bin/Vesk/Vesk.SetupCopy", wizard, ArchiveMember::File, 0755}});
        const QString file = root + "/home/Downloads/Vesk.Setup.run";
        QVERIFY(
            Vesk::Testing::writeTestFile(file, m_program + archive + trailer(quint64(archive.size())), true));
        const QString tmp = root + "/tmp";
        if (temporary == "read-only")
            QVERIFY(QDir().mkpath(tmp));
        QVERIFY(QDir().mkpath(root + "/runtime"));
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QStringList atRootBefore =
            QDir("/").entryList({"vesk-setup-*"}, QDir::AllEntries | QDir::Hidden);

        QProcessEnvironment env = bootstrapEnvironment(root, tmp);
        const QStringList arguments =
            language.isEmpty() ? QStringList() : QStringList{"--setup-language=" + language};
        env.insert("SETUP_TEST_RECORD", root + "/started");
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (::geteuid() == 0) {
            // Read-only file systems of the test's own, seen by the
            // bootstrap alone: root writes any folder else. /tmp stays in
            // view, read-only, as the test's files may lie in it; the
            // test's folder is writable again, for the probe's notes.
            QString script;
            if (systemsToo)
                script += "mount --bind /tmp /tmp && mount -o remount,bind,ro /tmp && "
                          "mount --bind \"$SETUP_TEST_ROOT\" \"$SETUP_TEST_ROOT\" && "
                          "mount -o remount,bind,rw \"$SETUP_TEST_ROOT\" || exit 42; ";
            if (temporary == "read-only")
                script += "mount -t tmpfs -o ro none \"$TMPDIR\" || exit 42; ";
            env.insert("SETUP_TEST_ROOT", root);
            run.setProcessEnvironment(env);
            run.start("unshare", QStringList{"--mount", "--propagation", "private", "sh", "-c",
                                             script + "exec \"$0\" \"$@\"", file} +
                                     arguments);
        } else {
            if (temporary == "read-only")
                QVERIFY(QFile::setPermissions(tmp, QFile::ReadOwner | QFile::ExeOwner));
            run.start(file, arguments);
        }
        QVERIFY(run.waitForFinished(120000));
        QFile::setPermissions(tmp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (run.exitCode() == 42)
            QSKIP("this machine allows no file system of the test's own");
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);

        const QString seen = QString::fromUtf8(readFile(root + "/messages"));
        const QString started = QString::fromUtf8(readFile(root + "/started")).trimmed();
        // Nothing was unpacked at the root, whatever happened.
        QCOMPARE(QDir("/").entryList({"vesk-setup-*"}, QDir::AllEntries | QDir::Hidden), atRootBefore);
        if (message.isEmpty()) {
            // Unpacked into the system's temporary folder, started from
            // there, and gone once the wizard ended.
            QVERIFY2(started.startsWith("/tmp/vesk-setup-"), qPrintable(started));
            QVERIFY(started.endsWith("/Bin/Vesk/Vesk.SetupCopy"));
            QVERIFY(!QFileInfo::exists(started));
            QCOMPARE(seen, QString());
            QCOMPARE(run.exitCode(), 0);
        } else {
            QVERIFY2(seen.contains(message), qPrintable(seen));
            QCOMPARE(seen.count(QLatin1Char('\n')), 1);
            QCOMPARE(started, QString());
            QCOMPARE(run.exitCode(), 1);
        }
    }
};

VESK_TEST_MAIN(SetupBootstrapTest)
#include "tst_setupbootstrap.moc"
