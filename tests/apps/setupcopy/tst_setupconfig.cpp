/*
 * Checks how the setup reads its XML configuration and what it then records, launches and removes.
 * Most tests wrap an XML fragment in a temporary file, parse it into a CopySetupConfig and compare
 * the getters. The later ones feed that config to the functions that write registry values,
 * uninstall entries and .desktop files, then read the results back from disk. These tests share
 * global switches such as setupLanguage and createDesktopShortcut, and also the real record files
 * and menu folders, so each must set what it depends on and clear what it leaves.
 */
#include "apps/setupcopy/SetupConfig.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "apps/setupcopy/SetupRecords.h"
#include "platform/os/Process.h"
#include "platform/os/qtfree/Registry.h"
#include "tests/support/TestSupport.h"

#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>

namespace {
// Adds the XML declaration and the Setup root, so callers pass only the child elements. The local
// QFile closes and flushes when it goes out of scope, which is why the returned path can be read
// at once. The path is good only as long as the caller's directory object lives.
QString writeConfig(const QTemporaryDir& dir, const QByteArray& body)
{
    const QString path = dir.filePath(QStringLiteral("SetupCfg.cdf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Setup>\n" + body + "\n</Setup>\n");
    return path;
}

// The temporary directory is deleted on return, so tests use a config whose file is already gone.
CopySetupConfig readConfig(const QByteArray& body)
{
    QTemporaryDir dir;
    CopySetupConfig config;
    config.readSetupConfigFile(writeConfig(dir, body));
    return config;
}

// The odd values are deliberate: one path uses a backslash, DISK1 has a Complete size but no
// Complete files, and the Need size of DISK2 is not a number. Changing a size or path here changes
// the sums and lists expected further down.
const QByteArray kTwoDisks = R"(
<Configs>
 <ProgramRegName>Vesk Library Std-Reader</ProgramRegName>
 <ProgramExe>Vesk/Launcher</ProgramExe>
 <ExeShortcutName>Vesk Reader</ExeShortcutName>
 <ControlPanelPublisher>Vesk</ControlPanelPublisher>
 <ProgramVersion>2.1.0.4</ProgramVersion>
</Configs>
<Strings>
 <ProgramName><Fa>وسک ۲</Fa><Ar>وسك</Ar><En>Vesk 2</En></ProgramName>
</Strings>
<Disks>
 <Disk>
  <Title>DISK1</Title><MessageEn>Insert disk 1</MessageEn>
  <Need><Size>10485760</Size><Files><File>Vesk\Launcher</File><File>Vesk/Bin/a.so</File></Files></Need>
  <Complete><Size>2048</Size><Files/></Complete>
 </Disk>
 <Disk>
  <Title>DISK2</Title>
  <Need><Size>not a number</Size><Files><File>Vesk/Data/b</File></Files></Need>
  <Complete><Size>1048576</Size><Files><File>Vesk/Help/c</File></Files></Complete>
 </Disk>
</Disks>)";

// Stands in for the real process starter: it notes the program and its arguments as one flat list
// and reports success, so a test can check a launch without running anything.
class RecordingProcess : public Vesk::Os::Process
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started << QStringList(program) + arguments;
        return true;
    }
    QList<QStringList> started;
};
} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table, and the
// slot of the same name then runs once for each row.
class SetupConfigTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and every data row. It is needed because localizedStrings leaves the
    // global language at "de".
    void init() { setupLanguage = QStringLiteral("fa"); }

    void flagsAndDefaults_data()
    {
        QTest::addColumn<QByteArray>("configs");
        QTest::addColumn<bool>("agreement");
        QTest::addColumn<bool>("languagePage");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("drive");
        // With an empty Configs element the getters fall back to their defaults: both pages shown,
        // language 0 and drive C.
        QTest::newRow("missing keys") << QByteArray() << true << true << 0 << "C";
        QTest::newRow("capital TRUE, AR")
            << QByteArray("<ShowAgreement>TRUE</ShowAgreement><DefaultLanguage>AR</DefaultLanguage>") << true
            << true << 1 << "C";
        // Here "yes" does not count as true, the unknown language "de" falls back to 0, and the
        // blanks around the drive letter are trimmed.
        QTest::newRow("other words hide")
            << QByteArray(
                   "<ShowAgreement>yes</ShowAgreement><ShowLanguageSelection>false</ShowLanguageSelection>"
                   "<DefaultLanguage>de</DefaultLanguage><DefaultInstallDrive> D </DefaultInstallDrive>")
            << false << false << 0 << "D";
        QTest::newRow("en") << QByteArray("<DefaultLanguage>en</DefaultLanguage>") << true << true << 2
                            << "C";
    }
    void flagsAndDefaults()
    {
        QFETCH(QByteArray, configs);
        const CopySetupConfig config = readConfig("<Configs>" + configs + "</Configs>");
        QTEST(config.showAgreement(), "agreement");
        QTEST(config.showLanguageSelection(), "languagePage");
        QTEST(config.defaultLanguage(), "language");
        QTEST(config.defaultInstallDrive(), "drive");
        // No row sets this key, so its default of false must hold in each of them.
        QVERIFY(!config.defaultShortcutCreate());
    }

    void disksAndSizes()
    {
        const CopySetupConfig config = readConfig(kTwoDisks);
        QVERIFY(config.isMultiDisk());
        QVERIFY(config.hasCompleteFiles());
        // The first file is "Vesk\Launcher", so this also shows that a backslash separates folders
        // just as a slash does.
        QCOMPARE(config.programFolderName(), QStringLiteral("Vesk"));
        QCOMPARE(config.firstFileFolder(), QStringLiteral("Vesk"));
        // A size that is not a number counts as 0.
        QCOMPARE(config.requiredSize(false), quint64(10485760));
        // The 2048 of the first disk's Complete part is in this total although that part lists no
        // files. The sum is 11536384 bytes.
        QCOMPARE(config.requiredSize(true), quint64(10485760 + 2048 + 1048576));

        // The argument picks the part: 0 gives the Need files, 1 the Complete files and 2 both,
        // merged disk by disk.
        const QList<SetupDisk> need = config.diskList(0);
        QCOMPARE(need.size(), 2);
        QCOMPARE(need.at(0).files, (QStringList{"Vesk\\Launcher", "Vesk/Bin/a.so"}));
        QCOMPARE(need.at(0).messageEn, QStringLiteral("Insert disk 1"));
        // The first disk's Complete part has no files: it neither counts nor
        // makes an entry.
        const QList<SetupDisk> complete = config.diskList(1);
        QCOMPARE(complete.size(), 1);
        QCOMPARE(complete.at(0).title, QStringLiteral("DISK2"));
        QCOMPARE(complete.at(0).size, quint64(1048576));
        const QList<SetupDisk> both = config.diskList(2);
        // Unlike requiredSize(true), the merged list leaves out the 2048 of the part without
        // files, so the size is not 10487808.
        QCOMPARE(both.at(0).size, quint64(10485760));
        // Within a merged disk the Need files come before the Complete files.
        QCOMPARE(both.at(1).files, (QStringList{"Vesk/Data/b", "Vesk/Help/c"}));
    }

    void emptyOrBrokenFiles()
    {
        CopySetupConfig missing;
        missing.readSetupConfigFile(QStringLiteral("/nonexistent/SetupCfg.cdf"));
        // Without a readable file the size is this fixed number, not 0, while lists and names are
        // empty.
        QCOMPARE(missing.requiredSize(false), quint64(193146978));
        QVERIFY(missing.diskList(2).isEmpty());
        QVERIFY(missing.programFolderName().isEmpty());

        // Reading stops at the error; what came before stays.
        const CopySetupConfig broken =
            readConfig("<Configs><ProgramExe>a/b</ProgramExe></Configs><Disks><Disk><Title>x</Tit");
        QCOMPARE(broken.programExe(), QStringLiteral("a/b"));
        // The text breaks off inside the closing Title tag, before the Disk element ends, so the
        // half-read disk is not added.
        QVERIFY(broken.disks.isEmpty());

        // A first file without separator is the program folder itself.
        const CopySetupConfig flat =
            readConfig("<Disks><Disk><Need><Files><File>Launcher</File></Files></Need></Disk></Disks>");
        QCOMPARE(flat.programFolderName(), QStringLiteral("Launcher"));
        QVERIFY(flat.firstFileFolder().isEmpty());
    }

    void localizedStrings()
    {
        const CopySetupConfig config = readConfig(kTwoDisks);
        QCOMPARE(config.localizedString("ProgramName"), QStringLiteral("وسک ۲"));
        // The language is looked up on each call, so switching the global changes the answer
        // without reading the file again.
        setupLanguage = QStringLiteral("en");
        QCOMPARE(config.localizedString("ProgramName"), QStringLiteral("Vesk 2"));
        QVERIFY(config.localizedString("Missing").isEmpty());
        setupLanguage = QStringLiteral("de");
        // A language without a text gives an empty string; it does not fall back to the English
        // one.
        QVERIFY(config.localizedString("ProgramName").isEmpty());
    }

    void tmpPathAppends()
    {
        // The function under test appends, so a file left by an earlier run would spoil the exact
        // comparison below.
        QFile::remove(tmpPathFile());
        appendTmpPath(QStringLiteral("/opt/وسک"));
        appendTmpPath(QStringLiteral("/home/u/.local/opt"));
        QFile file(tmpPathFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each path goes on its own line in UTF-8, ended by CR LF, and the last line has the
        // ending too.
        QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("/opt/وسک\r\n/home/u/.local/opt\r\n"));
    }

    // Follows one installation from first record to last removal. The steps build on each other:
    // records are written, checked, extended by shortcuts and a launch, and then deleted, so a
    // step moved elsewhere changes what the later checks find.
    void installRecordsAndRemoval()
    {
        const CopySetupConfig config = readConfig(kTwoDisks);
        const QString name = config.programRegName();
        QTemporaryDir install;
        const QString folder = install.filePath("Vesk");
        QDir().mkpath(folder + "/Bin");
        QFile exe(folder + "/Launcher");
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.close();

        // 3 is the answer when the program has no record. The same value is expected again after
        // deleteSetupKey.
        QCOMPARE(readSetupType(name), 3);
        writeUninstallEntry(0, config, folder);
        writeSetupValue(name, "InstallPath", folder);
        writeSetupType(0, name);
        writeUserLanguage(config, "en");
        QCOMPARE(readSetupType(name), 0);
        QCOMPARE(readSetupValue(name, "InstallPath"), folder);

        QSettings machine(machineRegistryFile(), QSettings::IniFormat);
        machine.beginGroup("Uninstall/" + name);
        QCOMPARE(machine.value("UninstallString").toString(), folder + "/Bin/Vesk.Setup /remove");
        // The configuration used here has no ControlPanelProgramName.
        QCOMPARE(machine.value("DisplayName").toString(), QStringLiteral("No Name"));
        QCOMPARE(machine.value("DisplayIcon").toString(), folder + "/Launcher");
        QCOMPARE(machine.value("DisplayVersion").toString(), QStringLiteral("2.1.0.4"));
        // The value is in units of 1024 bytes and covers only the Need part at first: 10485760 /
        // 1024 = 10240. After updateEstimatedSize it covers both parts: 11536384 / 1024 = 11266.
        QCOMPARE(machine.value("EstimatedSize").toUInt(), 10240u);
        machine.endGroup();
        updateEstimatedSize(config);
        // Takes in what was written to the file since this object loaded it.
        machine.sync();
        QCOMPARE(machine.value("Uninstall/" + name + "/EstimatedSize").toUInt(),
                 (10485760u + 2048 + 1048576) / 1024);
        // The launcher reads the language through the Qt-free registry.
        QCOMPARE(Vesk::Os::Registry::readNumber("SOFTWARE\\VESK\\Vesk Library Std-Reader\\Language", "Name"),
                 2);
        QVERIFY(QFileInfo::exists(removeEntryPath(name)));

        auto process = std::make_shared<RecordingProcess>();
        // The recorder must be in place before createShortcutsAndRun, which does the launch.
        Vesk::Os::Process::setInstance(process);
        createDesktopShortcut = true;
        runApplicationAfterSetup = true;
        // Takes the parent directory, not the program folder, because ProgramExe already begins
        // with "Vesk/".
        createShortcutsAndRun(install.path(), &config);
        const QString menuEntry = startMenuFolder() + "/Vesk Reader.desktop";
        const QString desktopEntryFile = desktopFolder() + "/Vesk Reader.desktop";
        QVERIFY(QFileInfo::exists(menuEntry));
        QVERIFY(QFileInfo::exists(desktopEntryFile));
        // What was started is compared only for an ordinary user; for root the test expects
        // nothing in particular.
        if (!runsAsRoot())
            QCOMPARE(process->started, (QList<QStringList>{{folder + "/Launcher"}}));
        Vesk::Os::Process::setInstance(nullptr);

        // Another program's entry keeps the menu folder.
        QFile other(startMenuFolder() + "/other.desktop");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        deleteSetupKey(config);
        deleteUninstallEntry(config);
        removeShortcuts(config.exeShortcutName());
        QCOMPARE(readSetupType(name), 3);
        QVERIFY(!QFileInfo::exists(menuEntry));
        QVERIFY(!QFileInfo::exists(desktopEntryFile));
        QVERIFY(!QFileInfo::exists(removeEntryPath(name)));
        QVERIFY(QFileInfo::exists(startMenuFolder()));
        QSettings after(machineRegistryFile(), QSettings::IniFormat);
        // A fresh object reads the file after the deletions. No key at all may remain, so this
        // also fails if another test leaves machine records behind.
        QVERIFY(after.allKeys().isEmpty());
        // The user's language value stays.
        QCOMPARE(Vesk::Os::Registry::readNumber("SOFTWARE\\VESK\\Vesk Library Std-Reader\\Language", "Name"),
                 2);
        QFile::remove(other.fileName());
        // The entries are already gone, so this second call also shows that removal can be
        // repeated; with the foreign file deleted, it now takes the empty menu folder too.
        removeShortcuts(config.exeShortcutName());
        QVERIFY(!QFileInfo::exists(startMenuFolder()));
    }

    // The desktop folder the setup made for its entry goes with the entry,
    // unless something else came into it; one the user had stays.
    void desktopFolderGoesWithItsEntry_data()
    {
        QTest::addColumn<bool>("usersOwn");
        QTest::addColumn<bool>("somethingElse");
        QTest::newRow("made for the entry") << false << false;
        QTest::newRow("made, then used") << false << true;
        QTest::newRow("the user's") << true << false;
    }
    void desktopFolderGoesWithItsEntry()
    {
        QFETCH(bool, usersOwn);
        QFETCH(bool, somethingElse);
        const CopySetupConfig config = readConfig(kTwoDisks);
        QTemporaryDir install;
        const QString program = install.filePath("Vesk/Launcher");
        QVERIFY(Vesk::Testing::writeTestFile(program, "x"));
        const QString desktop = desktopFolder();
        // Each row must start without a desktop folder, otherwise the setup would not be the one
        // that makes it.
        QVERIFY(QDir(desktop).removeRecursively());
        if (usersOwn)
            QVERIFY(QDir().mkpath(desktop));
        createDesktopShortcut = true;
        runApplicationAfterSetup = false;
        createDesktopEntryAndRun(program, config.exeShortcutName());
        const QString entry = desktop + "/Vesk Reader.desktop";
        QVERIFY(QFileInfo::exists(entry));
        if (somethingElse)
            QVERIFY(Vesk::Testing::writeTestFile(desktop + "/letter.txt", "the user's"));

        removeShortcuts(config.exeShortcutName());
        QVERIFY(!QFileInfo::exists(entry));
        // The folder survives if either flag is set. In the row "made for the entry" both are
        // false, so it must be gone.
        QCOMPARE(QFileInfo(desktop).isDir(), usersOwn || somethingElse);
        // Nothing of it is left in the user's records.
        QVERIFY(!QFileInfo::exists(userRegistryFile()) ||
                QSettings(userRegistryFile(), QSettings::IniFormat).allKeys().filter("Desktop").isEmpty());
        QDir(desktop).removeRecursively();
    }

    void languageKeyFollowsRegLangPath()
    {
        // A missing RegLangPath puts the ProgramRegName, here R, into the key. An empty element
        // counts as given, so the middle part is empty and two backslashes meet.
        QCOMPARE(userLanguageKeyPath(readConfig("<Configs><ProgramRegName>R</ProgramRegName></Configs>")),
                 QStringLiteral("SOFTWARE\\VESK\\R\\Language"));
        QCOMPARE(userLanguageKeyPath(
                     readConfig("<Configs><ProgramRegName>R</ProgramRegName><RegLangPath/></Configs>")),
                 QStringLiteral("SOFTWARE\\VESK\\\\Language"));
    }

    // The menu and desktop entries are named and described in the desktop's
    // language, as the configuration's strings give them.
    void entriesSpeakEachLanguage_data()
    {
        QTest::addColumn<QString>("entry"); // "menu", "desktop" or "remove"
        QTest::addColumn<QString>("line");
        const QString reader = QString::fromUtf8("کتابخوان وسک");
        // Six rows each for menu and desktop, and six more below for the remove entry, make 18.
        // Every row goes through the whole install and removal and looks for a single line.
        for (const QString entry : {"menu", "desktop"}) {
            QTest::newRow(qPrintable(entry + ", name")) << entry << "Name=Vesk";
            QTest::newRow(qPrintable(entry + ", Persian name")) << entry << QString::fromUtf8("Name[fa]=وسک");
            QTest::newRow(qPrintable(entry + ", Arabic name")) << entry << QString::fromUtf8("Name[ar]=وسك");
            QTest::newRow(qPrintable(entry + ", comment")) << entry << "Comment=Books";
            QTest::newRow(qPrintable(entry + ", Persian comment"))
                << entry << QString::fromUtf8("Comment[fa]=کتاب‌ها");
            QTest::newRow(qPrintable(entry + ", Arabic comment"))
                << entry << QString::fromUtf8("Comment[ar]=كتب");
        }
        QTest::newRow("remove, name") << "remove"
                                      << "Name=Vesk Reader";
        QTest::newRow("remove, Persian name") << "remove"
                                              << "Name[fa]=" + reader;
        QTest::newRow("remove, Arabic name") << "remove" << QString::fromUtf8("Name[ar]=قارئ وسك");
        QTest::newRow("remove, comment") << "remove"
                                         << "Comment=A reader";
        QTest::newRow("remove, Persian comment") << "remove" << QString::fromUtf8("Comment[fa]=یک کتابخوان");
        QTest::newRow("remove, Arabic comment") << "remove" << QString::fromUtf8("Comment[ar]=قارئ");
    }
    void entriesSpeakEachLanguage()
    {
        QFETCH(QString, entry);
        QFETCH(QString, line);
        CopySetupConfig config = readConfig(R"(
<Configs>
 <ProgramRegName>R</ProgramRegName>
 <ProgramExe>Vesk/Launcher</ProgramExe>
 <ExeShortcutName>Vesk</ExeShortcutName>
 <ControlPanelProgramName>Vesk Reader</ControlPanelProgramName>
 <ControlPanelComment>A reader</ControlPanelComment>
</Configs>
<Strings>
 <ExeShortcutName><Fa>وسک</Fa><Ar>وسك</Ar><En>Vesk</En></ExeShortcutName>
 <ProgramDescription><Fa>کتاب‌ها</Fa><Ar>كتب</Ar><En>Books</En></ProgramDescription>
 <ControlPanelProgramName><Fa>کتابخوان وسک</Fa><Ar>قارئ وسك</Ar><En>Vesk Reader</En></ControlPanelProgramName>
 <ControlPanelComment><Fa>یک کتابخوان</Fa><Ar>قارئ</Ar><En>A reader</En></ControlPanelComment>
</Strings>)");
        setupConfig = &config;
        // The global points at a local object. The guard clears it even when a failed QVERIFY
        // returns early, so no later test sees a dangling pointer.
        const auto reset = qScopeGuard([] { setupConfig = nullptr; });
        QTemporaryDir install;
        const QString folder = install.filePath("Vesk");
        QVERIFY(Vesk::Testing::writeTestFile(folder + "/Launcher", "x"));
        writeUninstallEntry(0, config, folder);
        createDesktopShortcut = true;
        // No recording process is installed in this test, so the launch has to be switched off.
        runApplicationAfterSetup = false;
        createShortcutsAndRun(install.path(), &config);
        // File names come from the plain Configs values, ExeShortcutName and ProgramRegName, and
        // stay the same in every language; only the lines inside are translated.
        const QString file = entry == "menu"      ? startMenuFolder() + "/Vesk.desktop"
                             : entry == "desktop" ? desktopFolder() + "/Vesk.desktop"
                                                  : removeEntryPath("R");
        QFile read(file);
        QVERIFY2(read.open(QIODevice::ReadOnly), qPrintable(file));
        const QStringList lines = QString::fromUtf8(read.readAll()).split('\n');
        // Whole lines are compared, so "Name=Vesk" is not satisfied by "Name=Vesk Reader". On
        // failure the message shows the entire entry.
        QVERIFY2(lines.contains(line), qPrintable(lines.join('|')));
        // The next row writes the same entries again, so this one's are removed first.
        deleteUninstallEntry(config);
        deleteSetupKey(config);
        removeShortcuts(config.exeShortcutName());
    }

    void desktopEntryQuotesItsCommand()
    {
        // An install folder the user typed must not change what the entry runs.
        const QString entry = desktopEntry("A", "/opt/my $HOME \"x\"/100%/Launcher", {"/remove"}, QString());
        // In the file itself, $ and the double quote are each preceded by two backslashes: one
        // level is undone when the value is read as a string, the other when the quoted argument
        // is parsed. The percent sign is doubled because a single one would start a field code.
        // The closing newline in the pattern makes sure nothing follows the last argument.
        QVERIFY2(entry.contains("Exec=\"/opt/my \\\\$HOME \\\\\"x\\\\\"/100%%/Launcher\" \"/remove\"\n"),
                 qPrintable(entry));
    }
};

VESK_TEST_MAIN(SetupConfigTest)
#include "tst_setupconfig.moc"
