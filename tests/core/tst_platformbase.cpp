#include "core/base/CommandLine.h"
#include "core/base/CoreApplication.h"
#include "core/base/EnumNames.h"
#include "core/base/Guard.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "platform/db/Exceptions.h"
#include "platform/os/InstanceChannel.h"
#include "platform/os/NamedLock.h"
#include "platform/os/Paths.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace Sample {
enum class Colour
{
    None,
    Red,
    Green
};
int g_initCalls = 0;
void veskInitEnumNames(Colour)
{
    ++g_initCalls;
    Vesk::registerEnumName(Colour::None, "Colour::None");
    Vesk::registerEnumName(Colour::Red, "Colour::Red");
    Vesk::registerEnumName(Colour::Green, "Green");
    // A second literal with a name already present keeps the first value.
    Vesk::registerEnumName(Colour::Green, "Colour::red");
}
} // namespace Sample

// The files of the program's folders, to see that a test wrote nothing there.
static QStringList programFiles()
{
    QStringList files;
    QDirIterator it(Vesk::Testing::buildRoot() + "/Bin", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// A serializable object whose state is one string.
class Note : public QObject
{
    Q_OBJECT
public:
    QString text;
};
QDataStream& operator<<(QDataStream& s, const Note& n)
{
    return s << n.text;
}
QDataStream& operator>>(QDataStream& s, Note& n)
{
    return s >> n.text;
}

class TestPlatformBase : public QObject
{
    Q_OBJECT

private slots:
    void optionNames_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("restart option") << 7 << QByteArray("reset_data");
        QTest::newRow("pattern name") << 0 << QByteArray("*attach");
        QTest::newRow("import") << 15 << QByteArray("Import");
        QTest::newRow("gap in the table") << 3 << QByteArray();
        QTest::newRow("past the table") << 31 << QByteArray();
        QTest::newRow("negative") << -1 << QByteArray();
    }
    void optionNames()
    {
        QFETCH(int, number);
        QFETCH(QByteArray, name);
        QCOMPARE(Vesk::CommandLine::optionName(number), name);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("value");
        using namespace Vesk::CommandLine;
        QTest::newRow("dash, next argument")
            << QStringList{"-Import", "/home/u/books"} << int(Import) << true << "/home/u/books";
        QTest::newRow("double dash, any case, equals")
            << QStringList{"--import=/tmp/a b"} << int(Import) << true << "/tmp/a b";
        QTest::newRow("slash form") << QStringList{"/AppLanguage", "ar"} << int(AppLanguage) << true << "ar";
        QTest::newRow("next is an option")
            << QStringList{"-Import", "-Logging"} << int(Import) << true << "dflt";
        QTest::newRow("path is not an option")
            << QStringList{"/home/u/books", "-Logging"} << int(Import) << false << "dflt";
        QTest::newRow("last without value")
            << QStringList{"-ShowImportUi"} << int(ShowImportUi) << true << "dflt";
        QTest::newRow("pattern name") << QStringList{"-*attach"} << int(attach) << true << "dflt";
        QTest::newRow("absent") << QStringList{"-Logging"} << int(FullDump) << false << "dflt";
        QTest::newRow("prefix is not a match") << QStringList{"-Importer"} << int(Import) << false << "dflt";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, option);
        QFETCH(bool, present);
        QFETCH(QString, value);
        Vesk::CommandLine::setArguments(args);
        QCOMPARE(Vesk::CommandLine::isArgAppear(option), present);
        QCOMPARE(Vesk::CommandLine::getArgValue(option, "dflt"), value);
    }

    // The reader asks for its restart with the bare option name; the new
    // process must see it as an option. Other arguments pass unchanged.
    void restartPassesOptionNamesAsSwitches()
    {
        static int argc = 1;
        static char name[] = "tst_platformbase";
        static char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv); // the restart takes the program from it
        QStringList started;
        Vesk::CoreApplication::setRestartStarter([&](const QString&, const QStringList& arguments) {
            started = arguments;
            return true;
        });
        Vesk::CoreApplication::restart({"reset_data", "-Logging", "/home/u/reset_data", "Reset_Data2"});
        QVERIFY(Vesk::CoreApplication::restartDetached());
        Vesk::CoreApplication::setRestartStarter({});
        QCOMPARE(started, (QStringList{"-reset_data", "-Logging", "/home/u/reset_data", "Reset_Data2"}));
        Vesk::CommandLine::setArguments(started);
        QVERIFY(Vesk::CommandLine::isArgAppear(Vesk::CommandLine::reset_data));
        QVERIFY(Vesk::CommandLine::isArgAppear(Vesk::CommandLine::Logging));
    }

    void enumNames()
    {
        using Sample::Colour;
        QCOMPARE(Vesk::enumFromName<Colour>("RED", Colour::None), Colour::Red);
        QCOMPARE(Vesk::enumFromName<Colour>("green"), Colour::Green);
        QCOMPARE(Vesk::enumFromName<Colour>("Colour", Colour::None), Colour::None);
        QCOMPARE(Vesk::enumToName(Colour::Red), std::string("Red"));
        QCOMPARE(Vesk::enumNameCount<Colour>(), 3);
        QCOMPARE(Sample::g_initCalls, 1);
        try {
            Vesk::enumFromName<Colour>("blue");
            QFAIL("an unknown name must throw");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString(e.what()), QString("the conversion failed"));
        }
    }

    void serializationRegistry()
    {
        using Vesk::Serialization;
        Vesk::UI::queueSerializableObjectRegistration<Note>();
        {
            QReadLocker lock(&Serialization::registeredObjectQueueLock());
            QCOMPARE(Serialization::registeredObjectQueue().size(), 1);
        }
        Note in;
        in.text = "ketab";
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            QVERIFY(Serialization::serialize(out, in)); // runs the queue first
        }
        QVERIFY(Serialization::registeredObjectQueue().isEmpty());
        QVERIFY(Serialization::registeredObjectMap().contains("Note"));
        QVERIFY(!Vesk::UI::registerSerializableObject<Note>());

        Note back;
        QDataStream in2(bytes);
        QVERIFY(Serialization::deserialize(in2, back));
        QCOMPARE(back.text, in.text);

        QObject unknown;
        QByteArray none;
        QDataStream out2(&none, QIODevice::WriteOnly);
        QVERIFY(!Serialization::serialize(out2, unknown));
        QVERIFY(none.isEmpty());
    }

    void objectSettingsRoundTripInUserFolder()
    {
        Note n;
        n.text = "saved";
        QVERIFY(Vesk::Settings::saveObjectSettings(&n));
        const QString path = Vesk::Settings::objectSettingsPath(&n);
        QVERIFY(path.startsWith(Vesk::Testing::testHome() + "/config/vesk/"));
        Note back;
        QVERIFY(Vesk::Settings::loadObjectSettings(&back));
        QCOMPARE(back.text, QString("saved"));
    }

    void installRootAndUserFolders()
    {
        const QStringList installed = programFiles();
        QCOMPARE(Vesk::Settings::getApplicationDirPath(), QDir(Vesk::Testing::buildRoot()).canonicalPath());
        Vesk::Settings::setAppId("Reader App");
        QCOMPARE(Vesk::Settings::getAppId(), QString("Reader_App"));
        QCOMPARE(Vesk::Settings::getUserDataPath(), Vesk::Testing::testHome() + "/data/vesk/Reader_App/");
        QCOMPARE(Vesk::Settings::getUserConfigPath(), Vesk::Testing::testHome() + "/config/vesk/Reader_App/");
        QCOMPARE(Vesk::Settings::getUserSettingPath("pdf plugin"),
                 Vesk::Testing::testHome() + "/config/vesk/pdf_plugin.ini");
        // A name never leads out of the settings folder.
        QCOMPARE(QFileInfo(Vesk::Settings::getUserSettingPath("../x")).absolutePath(),
                 Vesk::Testing::testHome() + "/config/vesk");
        Vesk::Settings::setAppId({});
        // Nothing this test did wrote into the program's folders.
        QCOMPARE(programFiles(), installed);
    }

    void translationFileStaysInItsFolder()
    {
        QVERIFY(Vesk::Settings::getTranslationFile("../CMakeCache.txt").isEmpty());
        QVERIFY(Vesk::Settings::getTranslationFile("missing.ini").isEmpty());
    }

    void splashLocale_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("language");
        QTest::newRow("Arabic") << QByteArray("1025") << int(QLocale::Arabic);
        QTest::newRow("English") << QByteArray("1033") << int(QLocale::English);
        QTest::newRow("Persian") << QByteArray("1065") << int(QLocale::Persian);
        QTest::newRow("not a number") << QByteArray("abc") << int(QLocale::German);
        QTest::newRow("unknown id") << QByteArray("1031") << int(QLocale::German);
        QTest::newRow("no file") << QByteArray() << int(QLocale::German);
    }
    void splashLocale()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, language);
        const QString path = Vesk::Settings::splashIniPath();
        QFile::remove(path);
        if (!content.isNull()) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QCOMPARE(int(Vesk::Settings::readSplashLocal(QLocale(QLocale::German)).language()), language);
    }

    void editionSwitches()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("edition.ini");
        {
            QSettings ini(file, QSettings::IniFormat);
            ini.setValue("Switches/12", true);
            ini.setValue("Switches/41", false);
            ini.setValue("Properties/6", "https://store.example/desktop");
            ini.setValue("AppTitle/fa", "کتابخانه");
            ini.setValue("AppTitle/default", "Library");
        }
        Vesk::AppConfig config(file);
        QVERIFY(config.hasConfig(Vesk::Feature::NoCrashReports));
        QVERIFY(!config.hasConfig(Vesk::Feature::SimpleTextView));
        QVERIFY(!config.hasConfig(Vesk::Feature::NoStartPage)); // unnamed switches are off
        config.setConfig(Vesk::Feature::NoStartPage, true);
        QVERIFY(config.hasConfig(Vesk::Feature::NoStartPage));
        QCOMPARE(config.getPropertyValue(Vesk::EditionProperty::StoreAddress),
                 QString("https://store.example/desktop"));
        QCOMPARE(config.getAppTitle(QLocale(QLocale::Persian)), QString("کتابخانه"));
        QCOMPARE(config.getAppTitle(QLocale(QLocale::English)), QString("Library"));
        QVERIFY(Vesk::AppConfig(dir.filePath("missing.ini")).getAppTitle(QLocale()).isEmpty());
    }

    void namedLockIsExclusiveUntilReleased()
    {
        Vesk::Os::NamedLock a("VeskApp.SingleInstance.x/../y");
        Vesk::Os::NamedLock b("VeskApp.SingleInstance.x/../y");
        QVERIFY(a.tryLock());
        QVERIFY(!b.tryLock());
        QVERIFY(
            QFileInfo(a.filePath()).absolutePath().startsWith(Vesk::Testing::testHome() + "/runtime/vesk"));
        a.unlock();
        QVERIFY(b.tryLock());
    }

    // What is thrown at the top of a call is reported with where it
    // happened, and the call answers a default value.
    void guardedCallsReportAndGoOn()
    {
        QStringList details;
        QList<Vesk::UnexpectedError> kinds;
        Vesk::setUnexpectedErrorHandler([&](const QString& detail, Vesk::UnexpectedError kind) {
            details << detail;
            kinds << kind;
        });
        QTest::ignoreMessage(QtCriticalMsg, "A test call failed: broken");
        QCOMPARE(Vesk::guarded("A test call", []() -> int { throw std::runtime_error("broken"); }), 0);
        QTest::ignoreMessage(QtCriticalMsg, "A test call failed: an unknown exception");
        Vesk::guarded("A test call", [] { throw 42; });
        QCOMPARE(Vesk::guarded("A test call", [] { return QStringLiteral("fine"); }), QStringLiteral("fine"));
        Vesk::setUnexpectedErrorHandler({});
        QCOMPARE(details,
                 (QStringList{"A test call failed: broken", "A test call failed: an unknown exception"}));
        // A database another program holds past the wait is no failure of ours.
        Vesk::setUnexpectedErrorHandler([&](const QString&, Vesk::UnexpectedError kind) { kinds << kind; });
        QTest::ignoreMessage(QtCriticalMsg, "A test call failed: database is locked");
        Vesk::guarded("A test call", [] { throw Vesk::Db::DatabaseException(5, "database is locked"); });
        QTest::ignoreMessage(QtCriticalMsg, "A test call failed: disk I/O error");
        Vesk::guarded("A test call", [] { throw Vesk::Db::DatabaseException(10, "disk I/O error"); });
        Vesk::setUnexpectedErrorHandler({});
        using Kind = Vesk::UnexpectedError;
        QCOMPARE(kinds, (QList<Kind>{Kind::Failure, Kind::Failure, Kind::DataInUse, Kind::Failure}));
    }

    // A command sent to the holder of a lock arrives as one line (a second
    // start brings the running window forward with it); nobody listening is
    // a failed send. A runtime folder whose path leaves no room for the
    // socket's name gets one in a short folder of the user's own, one per
    // runtime folder.
    void commandsReachTheLockHolder_data()
    {
        QTest::addColumn<int>("runtimeLength");
        QTest::newRow("short runtime folder") << 0;
        QTest::newRow("long runtime folder") << 150;
    }
    void commandsReachTheLockHolder()
    {
        QFETCH(int, runtimeLength);
        const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
        auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", runtimeBefore); });
        // The short one is short wherever the checkout lies.
        QTemporaryDir shortFolder(QStringLiteral("/tmp/vesk-rt-XXXXXX"));
        QVERIFY(shortFolder.isValid());
        QString runtime = shortFolder.path();
        if (runtimeLength > 0) {
            runtime = Vesk::Testing::testHome() + "/runtime-";
            runtime += QString(qMax(1, runtimeLength - runtime.size()), QLatin1Char('r'));
            QVERIFY(QDir().mkpath(runtime));
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        int argc = 1;
        char name[] = "tst_platformbase";
        char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        // The short folder is another user's, or no folder, on this machine.
        if (runtimeLength > 0 && Vesk::Os::Paths::shortRuntimeDir().isEmpty())
            QSKIP("/tmp/vesk-<uid> is not a private folder of this user's here");
        const QString socket = Vesk::Os::InstanceChannel::serverName("VeskApp.SingleInstance.channel");
        QVERIFY(QFile::encodeName(socket).size() <= 107);
        if (runtimeLength > 0) {
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(" is too long for a socket; listening on "));
            struct stat folder
            {
            };
            QCOMPARE(::lstat(QFile::encodeName(QFileInfo(socket).path()).constData(), &folder), 0);
            QVERIFY(S_ISDIR(folder.st_mode));
            QCOMPARE(folder.st_uid, ::getuid());
            QCOMPARE(folder.st_mode & 0777, mode_t(0700));
        } else {
            QCOMPARE(QFileInfo(socket).path(), runtime + "/vesk");
        }
        QList<QByteArray> lines;
        {
            Vesk::Os::InstanceListener listener("VeskApp.SingleInstance.channel",
                                                [&lines](const QByteArray& line) { lines << line; });
            QVERIFY(listener.isListening());
            QVERIFY(Vesk::Os::InstanceChannel::send("VeskApp.SingleInstance.channel", "GoOnTop"));
            QTRY_COMPARE(lines, QList<QByteArray>{"GoOnTop"});
            QVERIFY(!Vesk::Os::InstanceChannel::send("VeskApp.SingleInstance.nobody", "GoOnTop", 200));
            // Another runtime folder's program of the same name is another program.
            if (runtimeLength > 0) {
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime + "2"));
                QVERIFY(QDir().mkpath(runtime + "2"));
                QVERIFY(Vesk::Os::InstanceChannel::serverName("VeskApp.SingleInstance.channel") != socket);
                QVERIFY(!Vesk::Os::InstanceChannel::send("VeskApp.SingleInstance.channel", "GoOnTop", 200));
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
            }
        }
        // Closing leaves no socket behind, wherever it was.
        QVERIFY(!QFile::exists(socket));
    }
};

VESK_TEST_APPLESS_MAIN(TestPlatformBase)
#include "tst_platformbase.moc"
