/*
 * Exercises the base layer under the program: command-line options, enum names, serialization,
 * settings, guarded calls, and the locks and sockets by which a second start finds the first. Most
 * tests run directly in this process. The two on the private folder for locks run in two passes:
 * without VESK_TEST_CHILD they start this program again for the current row, with mounts of its
 * own, and judge its exit code; with it they build folders, set the environment and check the
 * outcome. A child for each row is needed because the rows change the environment and, in one
 * test, give up root for good.
 */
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
#include "tests/support/PrivateMounts.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>

#include <csignal>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Sample {
enum class Colour
{
    None,
    Red,
    Green
};
// Counts the runs of the function below; the enum test expects exactly one, however many lookups
// it makes.
int g_initCalls = 0;
// The unnamed argument only selects the overload for this enum type. The names are given with and
// without the type's prefix, to show that lookups accept both.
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
    // The listing is sorted because a directory iterator promises no order and two listings are
    // compared. Only paths are kept, so a file that was rewritten in place would not show.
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
// The stream holds no field names, so this operator and the one below must handle the same fields
// in the same order.
QDataStream& operator<<(QDataStream& s, const Note& n)
{
    return s << n.text;
}
QDataStream& operator>>(QDataStream& s, Note& n)
{
    return s >> n.text;
}

// The tests share process-wide state. Those that set an application id, a restart starter or an
// error handler clear it again, and the option tests set their own arguments first.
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
        // A number without an option, a number past the table and a negative one all give an empty
        // name, so a caller may ask for any int.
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
        // Presence and value are checked apart, because an option may be present without a value
        // and then answers the caller's default.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("value");
        using namespace Vesk::CommandLine;
        // The argument after the option is its value, even though it starts with a slash like the
        // slash form of an option.
        QTest::newRow("dash, next argument")
            << QStringList{"-Import", "/home/u/books"} << int(Import) << true << "/home/u/books";
        // With an equals sign the value is the rest of the same argument, blank included.
        QTest::newRow("double dash, any case, equals")
            << QStringList{"--import=/tmp/a b"} << int(Import) << true << "/tmp/a b";
        QTest::newRow("slash form") << QStringList{"/AppLanguage", "ar"} << int(AppLanguage) << true << "ar";
        // The next argument is a known option, so it is not taken as the value.
        QTest::newRow("next is an option")
            << QStringList{"-Import", "-Logging"} << int(Import) << true << "dflt";
        // A leading slash makes an option only when a known name follows, so a path is left alone.
        QTest::newRow("path is not an option")
            << QStringList{"/home/u/books", "-Logging"} << int(Import) << false << "dflt";
        QTest::newRow("last without value")
            << QStringList{"-ShowImportUi"} << int(ShowImportUi) << true << "dflt";
        // The asterisk belongs to the option's name and is typed after the dash.
        QTest::newRow("pattern name") << QStringList{"-*attach"} << int(attach) << true << "dflt";
        QTest::newRow("absent") << QStringList{"-Logging"} << int(FullDump) << false << "dflt";
        // The whole name has to match; beginning with an option's name is not enough.
        QTest::newRow("prefix is not a match") << QStringList{"-Importer"} << int(Import) << false << "dflt";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, option);
        QFETCH(bool, present);
        QFETCH(QString, value);
        // The list replaces the one from the row before, so no option is carried over from row to
        // row.
        Vesk::CommandLine::setArguments(args);
        QCOMPARE(Vesk::CommandLine::isArgAppear(option), present);
        QCOMPARE(Vesk::CommandLine::getArgValue(option, "dflt"), value);
    }

    // The reader asks for its restart with the bare option name; the new
    // process must see it as an option. Other arguments pass unchanged.
    void restartPassesOptionNamesAsSwitches()
    {
        // QCoreApplication keeps a reference to argc and the argv pointer, so both must live at
        // least as long as the application object.
        static int argc = 1;
        static char name[] = "tst_platformbase";
        static char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv); // the restart takes the program from it
        QStringList started;
        // The starter only records the arguments and reports success, so no process is started. It
        // holds a reference to a local list and is therefore cleared before the test returns.
        Vesk::CoreApplication::setRestartStarter([&](const QString&, const QStringList& arguments) {
            started = arguments;
            return true;
        });
        // Only the first argument is exactly an option's bare name and gains a dash. The second
        // has one already, the path merely ends in the name, and the last has a digit too many.
        Vesk::CoreApplication::restart({"reset_data", "-Logging", "/home/u/reset_data", "Reset_Data2"});
        QVERIFY(Vesk::CoreApplication::restartDetached());
        Vesk::CoreApplication::setRestartStarter({});
        QCOMPARE(started, (QStringList{"-reset_data", "-Logging", "/home/u/reset_data", "Reset_Data2"}));
        // The recorded arguments go back through the parser, which shows that the new process
        // would recognise both options.
        Vesk::CommandLine::setArguments(started);
        QVERIFY(Vesk::CommandLine::isArgAppear(Vesk::CommandLine::reset_data));
        QVERIFY(Vesk::CommandLine::isArgAppear(Vesk::CommandLine::Logging));
    }

    void enumNames()
    {
        using Sample::Colour;
        // Case is ignored and the type's prefix may be left out. The answer is also Red because
        // the later entry that gives the same name to Green did not replace it.
        QCOMPARE(Vesk::enumFromName<Colour>("RED", Colour::None), Colour::Red);
        QCOMPARE(Vesk::enumFromName<Colour>("green"), Colour::Green);
        // The type's name alone names no value, so the default given is returned.
        QCOMPARE(Vesk::enumFromName<Colour>("Colour", Colour::None), Colour::None);
        QCOMPARE(Vesk::enumToName(Colour::Red), std::string("Red"));
        // Four names were registered, but the duplicate is not counted.
        QCOMPARE(Vesk::enumNameCount<Colour>(), 3);
        QCOMPARE(Sample::g_initCalls, 1);
        // Without a default an unknown name throws; with one, as above, it does not.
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
        // This only puts the registration in a queue. It is carried out by the first serialize
        // call, after which the queue is empty and the map knows the class.
        Vesk::UI::queueSerializableObjectRegistration<Note>();
        {
            // The inner block releases the read lock before serialize runs and empties the queue.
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
        // The map is keyed by the class name from the meta-object, which is why Note needs
        // Q_OBJECT.
        QVERIFY(Serialization::registeredObjectMap().contains("Note"));
        // The class is already registered by now, so a second registration answers false.
        QVERIFY(!Vesk::UI::registerSerializableObject<Note>());

        Note back;
        QDataStream in2(bytes);
        QVERIFY(Serialization::deserialize(in2, back));
        QCOMPARE(back.text, in.text);

        QObject unknown;
        QByteArray none;
        QDataStream out2(&none, QIODevice::WriteOnly);
        // A plain QObject was never registered, so it is refused before a single byte reaches the
        // stream.
        QVERIFY(!Serialization::serialize(out2, unknown));
        QVERIFY(none.isEmpty());
    }

    void objectSettingsRoundTripInUserFolder()
    {
        // The state is saved from one object and loaded into a fresh one, so the text can only
        // have come through the file.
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
        // Taken before anything else, so that the comparison at the end covers every step of the
        // test.
        const QStringList installed = programFiles();
        // The root is reported with symbolic links resolved, hence the canonical path on the other
        // side.
        QCOMPARE(Vesk::Settings::getApplicationDirPath(), QDir(Vesk::Testing::buildRoot()).canonicalPath());
        Vesk::Settings::setAppId("Reader App");
        // A blank becomes an underscore, since the id is used as a folder name in the paths below.
        QCOMPARE(Vesk::Settings::getAppId(), QString("Reader_App"));
        QCOMPARE(Vesk::Settings::getUserDataPath(), Vesk::Testing::testHome() + "/data/vesk/Reader_App/");
        QCOMPARE(Vesk::Settings::getUserConfigPath(), Vesk::Testing::testHome() + "/config/vesk/Reader_App/");
        // A named settings file lies directly in the vesk folder, not in the folder of the
        // application id, even while an id is set.
        QCOMPARE(Vesk::Settings::getUserSettingPath("pdf plugin"),
                 Vesk::Testing::testHome() + "/config/vesk/pdf_plugin.ini");
        // A name never leads out of the settings folder.
        QCOMPARE(QFileInfo(Vesk::Settings::getUserSettingPath("../x")).absolutePath(),
                 Vesk::Testing::testHome() + "/config/vesk");
        // The id is process-wide and would otherwise move the user folders for the tests that
        // follow.
        Vesk::Settings::setAppId({});
        // Nothing this test did wrote into the program's folders.
        QCOMPARE(programFiles(), installed);
    }

    void translationFileStaysInItsFolder()
    {
        // A name that leads out of the folder gets the same empty answer as a file that does not
        // exist.
        QVERIFY(Vesk::Settings::getTranslationFile("../CMakeCache.txt").isEmpty());
        QVERIFY(Vesk::Settings::getTranslationFile("missing.ini").isEmpty());
    }

    void splashLocale_data()
    {
        // German is the locale handed in as the fallback, so a row that expects it shows the
        // reader returning its own argument.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("language");
        QTest::newRow("Arabic") << QByteArray("1025") << int(QLocale::Arabic);
        QTest::newRow("English") << QByteArray("1033") << int(QLocale::English);
        QTest::newRow("Persian") << QByteArray("1065") << int(QLocale::Persian);
        QTest::newRow("not a number") << QByteArray("abc") << int(QLocale::German);
        QTest::newRow("unknown id") << QByteArray("1031") << int(QLocale::German);
        // A null array means that no file is written at all, which the test tells apart from empty
        // content with isNull().
        QTest::newRow("no file") << QByteArray() << int(QLocale::German);
    }
    void splashLocale()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, language);
        const QString path = Vesk::Settings::splashIniPath();
        // The file written for the row before would otherwise still be there in the row that wants
        // none.
        QFile::remove(path);
        if (!content.isNull()) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            // The file object ends with this block, which flushes and closes the file before it is
            // read back.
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
            // QSettings writes its values out at the latest when it is destroyed, so the block
            // must end before the configuration reads the file.
            QSettings ini(file, QSettings::IniFormat);
            ini.setValue("Switches/12", true);
            ini.setValue("Switches/41", false);
            ini.setValue("Properties/6", "https://store.example/desktop");
            ini.setValue("AppTitle/fa", "کتابخانه");
            ini.setValue("AppTitle/default", "Library");
        }
        Vesk::AppConfig config(file);
        // Switch 12 is the only one set to true in the file, so a true answer ties this feature to
        // that number.
        QVERIFY(config.hasConfig(Vesk::Feature::NoCrashReports));
        QVERIFY(!config.hasConfig(Vesk::Feature::SimpleTextView));
        QVERIFY(!config.hasConfig(Vesk::Feature::NoStartPage)); // unnamed switches are off
        config.setConfig(Vesk::Feature::NoStartPage, true);
        QVERIFY(config.hasConfig(Vesk::Feature::NoStartPage));
        QCOMPARE(config.getPropertyValue(Vesk::EditionProperty::StoreAddress),
                 QString("https://store.example/desktop"));
        // The title is chosen by language code; a language without an entry of its own gets the
        // default title.
        QCOMPARE(config.getAppTitle(QLocale(QLocale::Persian)), QString("کتابخانه"));
        QCOMPARE(config.getAppTitle(QLocale(QLocale::English)), QString("Library"));
        // A missing file is no error and simply gives an empty title.
        QVERIFY(Vesk::AppConfig(dir.filePath("missing.ini")).getAppTitle(QLocale()).isEmpty());
    }

    void namedLockIsExclusiveUntilReleased()
    {
        using Outcome = Vesk::Os::NamedLock::Outcome;
        // The name holds slashes and dots on purpose: the lock file must still lie under the
        // runtime folder, as checked below. The two objects share a process, so the lock belongs
        // to the object and not to the process.
        Vesk::Os::NamedLock a("VeskApp.SingleInstance.x/../y");
        Vesk::Os::NamedLock b("VeskApp.SingleInstance.x/../y");
        QCOMPARE(a.tryLock(), Outcome::Held);
        QCOMPARE(b.tryLock(), Outcome::HeldElsewhere);
        QVERIFY(
            QFileInfo(a.filePath()).absolutePath().startsWith(Vesk::Testing::testHome() + "/runtime/vesk"));
        // The same object that was refused can take the lock once the first has let go; it need
        // not be made again.
        a.unlock();
        QCOMPARE(b.tryLock(), Outcome::Held);
        // The runtime folder goes with the last lock in it. A lock about to
        // be taken when that happened makes the folder again.
        const QString folder = QFileInfo(b.filePath()).path();
        // This was the last lock in the folder, so the folder has to disappear along with it.
        b.unlock();
        QVERIFY(!QFileInfo::exists(folder));
        // Making this object creates the folder again, which is why the rmdir below succeeds.
        // Removing it copies another process releasing the last lock between the making of this
        // object and its tryLock.
        Vesk::Os::NamedLock late("VeskApp.SingleInstance.late");
        QVERIFY(QDir().rmdir(folder));
        QCOMPARE(late.tryLock(), Outcome::Held);
        QCOMPARE(QFileInfo(late.filePath()).path(), folder);
    }

    // What is thrown at the top of a call is reported with where it
    // happened, and the call answers a default value.
    void guardedCallsReportAndGoOn()
    {
        QStringList details;
        QList<Vesk::UnexpectedError> kinds;
        // The handler writes into local lists by reference, so it has to be cleared before they go
        // out of scope.
        Vesk::setUnexpectedErrorHandler([&](const QString& detail, Vesk::UnexpectedError kind) {
            details << detail;
            kinds << kind;
        });
        // The expected message is announced before the call that logs it, and QtTest fails the
        // test if it never comes.
        QTest::ignoreMessage(QtCriticalMsg, "A test call failed: broken");
        // The callable returns int, so the value answered after the exception is 0.
        QCOMPARE(Vesk::guarded("A test call", []() -> int { throw std::runtime_error("broken"); }), 0);
        QTest::ignoreMessage(QtCriticalMsg, "A test call failed: an unknown exception");
        // What is thrown need not derive from std::exception; there is then no text to quote, and
        // the report says so.
        Vesk::guarded("A test call", [] { throw 42; });
        QCOMPARE(Vesk::guarded("A test call", [] { return QStringLiteral("fine"); }), QStringLiteral("fine"));
        Vesk::setUnexpectedErrorHandler({});
        QCOMPARE(details,
                 (QStringList{"A test call failed: broken", "A test call failed: an unknown exception"}));
        // A database another program holds past the wait is no failure of ours.
        Vesk::setUnexpectedErrorHandler([&](const QString&, Vesk::UnexpectedError kind) { kinds << kind; });
        // Code 5 is reported as data in use and code 10, below, as a failure. Both are still
        // logged as critical.
        QTest::ignoreMessage(QtCriticalMsg, "A test call failed: database is locked");
        Vesk::guarded("A test call", [] { throw Vesk::Db::DatabaseException(5, "database is locked"); });
        QTest::ignoreMessage(QtCriticalMsg, "A test call failed: disk I/O error");
        Vesk::guarded("A test call", [] { throw Vesk::Db::DatabaseException(10, "disk I/O error"); });
        Vesk::setUnexpectedErrorHandler({});
        using Kind = Vesk::UnexpectedError;
        // The list holds the kinds from both handlers: two failures from the first, then one of
        // each kind from the second.
        QCOMPARE(kinds, (QList<Kind>{Kind::Failure, Kind::Failure, Kind::DataInUse, Kind::Failure}));
    }

    // The private folder of locks and sockets: $XDG_RUNTIME_DIR's when only
    // this user (or root) can change it and what holds it, else root's /run
    // or the user's cache; never a fixed name in /tmp, which another user may
    // have taken first (here /tmp/vesk-<uid> is another user's folder or
    // link, where the test runs as root, in a /tmp of its own). There one
    // holder has a lock, a second learns that a live holder has it, and a
    // command sent reaches the holder, however long the folder's path. With
    // no private folder at all, the lock names the folder and what is wrong.
    void runtimeFolder_data()
    {
        QTest::addColumn<QString>("runtime"); // what $XDG_RUNTIME_DIR names
        QTest::addColumn<QString>("taken");   // what another user made at /tmp/vesk-<uid>
        QTest::addColumn<bool>("noPlace");    // the fallback is spoilt too
        QTest::newRow("private") << "private"
                                 << "folder" << false;
        // The folder's path is longer than a Unix socket address can hold, which is 108 bytes on
        // Linux, yet the socket must still work there.
        QTest::newRow("private, long") << "long"
                                       << "folder" << false;
        QTest::newRow("unset") << "unset"
                               << "folder" << false;
        QTest::newRow("unset, a link taken") << "unset"
                                             << "link" << false;
        // A relative path would name a different folder for each working directory, so it is
        // passed over.
        QTest::newRow("relative") << "relative"
                                  << "folder" << false;
        QTest::newRow("others write in it") << "open"
                                            << "folder" << false;
        // The folder itself is private, but whoever may write in its parent could rename it and
        // put another in its place.
        QTest::newRow("in a folder others write in") << "in open"
                                                     << "folder" << false;
        // A link is accepted when its target is private, and the answer then names the target.
        QTest::newRow("a link to a private folder") << "link"
                                                    << "folder" << false;
        QTest::newRow("another user's") << "other"
                                        << "folder" << false;
        QTest::newRow("nowhere") << "unset"
                                 << "folder" << true;
    }
    void runtimeFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, taken);
        QFETCH(bool, noPlace);
        // The effective user decides both who owns the folders made here and which fallback
        // applies: /run for root, the cache for others.
        const uid_t self = ::geteuid();
        if (!qEnvironmentVariableIsSet("VESK_TEST_CHILD")) {
            // Root's folders are the machine's: the child has its own.
            const QString other = QStringLiteral("65534:65534");
            const QString place = QStringLiteral("/tmp/vesk-%1").arg(self);
            // The -h makes chown change the link itself; without it the owner of /tmp would
            // change. The folder or link goes to a user who is neither root nor, normally, the one
            // running the test.
            const QString setup =
                taken == "link"
                    ? QStringLiteral("rm -rf %1 && ln -s /tmp %1 && chown -h %2 %1").arg(place, other)
                    : QStringLiteral("rm -rf %1 && mkdir %1 && chown %2 %1").arg(place, other);
            QString output;
            // The argument in the form function:tag makes QtTest run only this row in the child.
            // For the row without any place the setup also opens /run to all, which spoils root's
            // fallback.
            const int code = Vesk::Testing::runSelfPrivately(
                {QStringLiteral("runtimeFolder:") + QTest::currentDataTag()}, &output, 60000,
                setup + (noPlace ? QStringLiteral(" && chmod 0777 /run") : QString()));
            // A machine that forbids such mounts says nothing about the code, so the row is
            // skipped and not failed.
            if (code == Vesk::Testing::kNoPrivateMounts)
                QSKIP("this machine allows no mounts of the test's own");
            QVERIFY2(code == 0, qPrintable(output));
            return;
        }

        const QString row = Vesk::Testing::testHome() + "/runtime-rows/" + QTest::currentDataTag();
        QDir(row).removeRecursively();
        // The guard also clears the folder when a check fails, a row is skipped or the branch
        // without a place returns early.
        auto cleanUp = qScopeGuard([&] { QDir(row).removeRecursively(); });
        // The mode is set by chmod after the folder is made because the umask limits what mkpath
        // can give, and a mode such as 0777 would not come out whole.
        const auto folder = [](const QString& path, mode_t mode) {
            return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
        };
        QString xdg = row + "/runtime";
        QString expected = xdg + "/vesk";
        if (runtime == "long") {
            // These 150 characters alone pass the length of a socket address, whatever the test's
            // home is.
            xdg = row + "/" + QString(150, QLatin1Char('r'));
            expected = xdg + "/vesk";
        }
        QVERIFY(folder(xdg, 0700));
        if (runtime == "open") {
            QVERIFY(folder(xdg, 0777));
        } else if (runtime == "in open") {
            QVERIFY(folder(row + "/open", 0777));
            xdg = row + "/open/runtime";
            QVERIFY(folder(xdg, 0700));
        } else if (runtime == "link") {
            // The variable names the link while the folder behind it stays private; the expected
            // answer is that folder.
            QVERIFY(QFile::link(xdg, row + "/link"));
            xdg = row + "/link";
        } else if (runtime == "other") {
            // Only root can give a folder away to another user.
            if (self != 0)
                QSKIP("another user's folder needs root here");
            QCOMPARE(::chown(QFile::encodeName(xdg).constData(), 65534, 65534), 0);
        } else if (runtime == "relative") {
            xdg = "runtime";
        }
        if (runtime == "unset")
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(xdg));
        // These three rows are the ones in which the variable's folder is accepted; every other
        // row must end in the fallback.
        const bool fallback = runtime != "private" && runtime != "long" && runtime != "link";
        // A user's fallback lies in the cache; with nowhere private, in one
        // others may write in.
        QString cache = row + "/cache";
        // Root's fallback was opened by the setup commands. For another user the cache is placed
        // in a folder open to all, and so is the state folder, since that is where the search goes
        // when the cache will not do.
        if (noPlace && self != 0) {
            QVERIFY(folder(row + "/open", 0777));
            cache = row + "/open/cache";
            qputenv("XDG_STATE_HOME", QFile::encodeName(row + "/open/state"));
        }
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        // For a user only the beginning is known here, because the folder's name goes on with the
        // name of the machine.
        if (fallback)
            expected = self == 0 ? QStringLiteral("/run/vesk") : cache + "/vesk-run-";

        int argc = 1;
        char name[] = "tst_platformbase";
        char* argv[] = {name, nullptr};
        // The sockets and the waiting checks below need an event loop, which needs an application
        // object.
        QCoreApplication app(argc, argv);
        using Outcome = Vesk::Os::NamedLock::Outcome;
        Vesk::Os::RuntimeProblem problem;
        const QString dir = Vesk::Os::Paths::runtimeDir(&problem);
        Vesk::Os::NamedLock holder("VeskApp.SingleInstance.channel");
        // With nowhere private, the path, the lock, the sender and the listener must all refuse,
        // and the problem must name the folder others can write in, not the one that would have
        // been made inside it.
        if (noPlace) {
            const QString open = self == 0 ? QStringLiteral("/run") : row + "/open";
            QCOMPARE(dir, QString());
            QCOMPARE(problem.kind, Vesk::Os::RuntimeProblem::OthersWrite);
            QCOMPARE(problem.path, open);
            QCOMPARE(holder.tryLock(), Outcome::NoPlace);
            QCOMPARE(holder.problem().path, open);
            QVERIFY2(holder.problem().describe().contains(open), qPrintable(holder.problem().describe()));
            QVERIFY(!Vesk::Os::InstanceChannel::send("VeskApp.SingleInstance.channel", "GoOnTop", 200));
            // The listener warns while it is being constructed, so the message has to be announced
            // before that.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot reach this program: .*" + open));
            Vesk::Os::InstanceListener listener("VeskApp.SingleInstance.channel", [](const QByteArray&) {});
            QVERIFY(!listener.isListening());
            return;
        }
        QVERIFY2(problem.isNone(), qPrintable(problem.describe()));
        // Three answers are possible: the link's target, a user's fallback known only by its
        // beginning, or the exact path.
        if (runtime == "link")
            QCOMPARE(dir, row + "/runtime/vesk");
        else if (fallback && self != 0)
            QVERIFY2(dir.startsWith(expected), qPrintable(dir));
        else
            QCOMPARE(dir, expected);
        // The struct keyword is needed because a function has the same name; the empty braces set
        // the fields to zero.
        struct stat st
        {
        };
        // lstat does not follow links, so a link in the folder's place would be seen as a link and
        // fail the next check.
        QCOMPARE(::lstat(QFile::encodeName(dir).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, self);
        // The mask leaves out the bits for the file type, so only the permissions are compared.
        QCOMPARE(st.st_mode & 0777, mode_t(0700));

        QCOMPARE(holder.tryLock(), Outcome::Held);
        QCOMPARE(Vesk::Os::NamedLock("VeskApp.SingleInstance.channel").tryLock(), Outcome::HeldElsewhere);
        // The socket must lie in the same folder as the lock, so that whoever finds the lock held
        // also finds its holder.
        const QString socket = Vesk::Os::InstanceChannel::serverName("VeskApp.SingleInstance.channel");
        QCOMPARE(QFileInfo(socket).path(), dir);
        QList<QByteArray> lines;
        {
            // The listener lives only in this block; its end closes the socket, and the check
            // after the block looks for what is left.
            Vesk::Os::InstanceListener listener("VeskApp.SingleInstance.channel",
                                                [&lines](const QByteArray& line) { lines << line; });
            QVERIFY(listener.isListening());
            QVERIFY(QFileInfo(socket).exists());
            QVERIFY(Vesk::Os::InstanceChannel::send("VeskApp.SingleInstance.channel", "GoOnTop"));
            // The line is delivered by the event loop, so the check is repeated while events run
            // instead of being made once.
            QTRY_COMPARE(lines, QList<QByteArray>{"GoOnTop"});
            // Nobody listens under this name, so the sender must report failure and not wait for
            // good.
            QVERIFY(!Vesk::Os::InstanceChannel::send("VeskApp.SingleInstance.nobody", "GoOnTop", 200));
            // Another runtime folder's program of the same name is another
            // program.
            if (!fallback) {
                // The second folder is private and would be accepted, so the send fails only
                // because no listener is there.
                QVERIFY(folder(row + "/elsewhere", 0700));
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(row + "/elsewhere"));
                QVERIFY(!Vesk::Os::InstanceChannel::send("VeskApp.SingleInstance.channel", "GoOnTop", 200));
                // The variable goes back to its first value, so the rest of the row runs in the
                // folder it began with.
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(xdg));
            }
        }
        // Closing leaves no socket behind.
        QVERIFY(!QFileInfo::exists(socket));
    }

    // Where a user's locks lie without $XDG_RUNTIME_DIR (a session without
    // one, su, ssh), and that a lock there is one: each row either finds a
    // private folder, never at a name in a folder others may write in, or
    // takes the lock in the folder of what it guards (here "library"). A
    // second holder is refused, one that was killed leaves the lock free,
    // and the runtime folder goes with the last lock in it. Run as root, in
    // a /tmp and /run of the test's own, as a user whose group is theirs
    // alone ("one"), beside another user ("two") with whom they share a
    // group ("both").
    void lockPlaceForAUser_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("place"); // "cache", "state" or "library"
        // The plain setting gives the home and the cache mode 0700, so the first choice, the
        // cache, is taken.
        QTest::newRow("cache") << "plain"
                               << "cache";
        // The link leads into a folder where everyone can write, so the cache is passed over and
        // the state folder serves.
        QTest::newRow("cache a link into /tmp") << "cache in tmp"
                                                << "state";
        QTest::newRow("cache a link into /tmp, its name taken") << "cache in tmp, taken"
                                                                << "state";
        QTest::newRow("XDG_CACHE_HOME=/tmp") << "XDG_CACHE_HOME=/tmp"
                                             << "state";
        // Write permission for the group does no harm when the user is its only member.
        QTest::newRow("home and cache 0775, a private group") << "private group"
                                                              << "cache";
        // Another member of the group could change the home and what lies in it, so neither cache
        // nor state will do and the lock goes to the folder it guards.
        QTest::newRow("home and cache 0775, a shared group") << "shared group"
                                                             << "library";
        QTest::newRow("nothing private") << "open home"
                                         << "library";
    }
    void lockPlaceForAUser()
    {
        QFETCH(QString, setting);
        QFETCH(QString, place);
        // Some row names contain slashes, which would make folders within folders, so they are
        // replaced.
        const QString row =
            Vesk::Testing::testHome() + "/user-rows/" + QString(QTest::currentDataTag()).replace('/', '_');
        if (!qEnvironmentVariableIsSet("VESK_TEST_CHILD")) {
            if (::geteuid() != 0)
                QSKIP("needs root, to act as other users");
            // The child works as another user, who needs the execute bit for others on each folder
            // above the test's own. The walk goes up until it reaches the root folder.
            for (QString up = Vesk::Testing::testHome(); up != "/"; up = QFileInfo(up).path()) {
                struct stat st
                {
                };
                if (::stat(QFile::encodeName(up).constData(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
                    QSKIP("other users cannot reach the test's folder (a clone in root's home)");
            }
            // The accounts are the test's own, seen only by the child, and
            // its /tmp is open to all, as a /tmp is.
            const QString accounts = QStringLiteral(
                "chmod 1777 /tmp && cp /etc/passwd /run/passwd && cp /etc/group /run/group && "
                "printf 'vesk-one:x:64100:64100::/nonexistent:/bin/sh\\n"
                "vesk-two:x:64101:64101::/nonexistent:/bin/sh\\n' >> /run/passwd && "
                "printf 'vesk-one:x:64100:\\nvesk-two:x:64101:\\nvesk-both:x:64102:vesk-one,vesk-two\\n' "
                ">> /run/group && "
                "mount --bind /run/passwd /etc/passwd && mount --bind /run/group /etc/group");
            QString output;
            const int code = Vesk::Testing::runSelfPrivately(
                {QStringLiteral("lockPlaceForAUser:") + QTest::currentDataTag()}, &output, 60000, accounts);
            // The parent clears up because the child has become an ordinary user by its end and
            // cannot remove folders that belong to root.
            QDir(row).removeRecursively();
            if (code == Vesk::Testing::kNoPrivateMounts)
                QSKIP("this machine allows no mounts of the test's own");
            QVERIFY2(code == 0, qPrintable(output));
            return;
        }

        // These ids must agree with the account lines in the setup commands above; the folders are
        // given to them by number.
        constexpr uid_t one = 64100, two = 64101;
        constexpr gid_t both = 64102;
        // From here to the change of user the child is still root and makes everything that needs
        // root; afterwards it cannot go back.
        QDir(row).removeRecursively();
        const QString home = row + "/home";
        const auto folder = [](const QString& path, mode_t mode, uid_t owner, gid_t group) {
            const QByteArray name = QFile::encodeName(path);
            return QDir().mkpath(path) && ::chown(name.constData(), owner, group) == 0 &&
                   ::chmod(name.constData(), mode) == 0;
        };
        QVERIFY(folder(row, 0755, 0, 0));
        const gid_t group = setting == "shared group" ? both : one;
        // Both group settings use 0775 and differ only in which group owns the folders, so the
        // members of the group alone decide between those two rows.
        const mode_t mode = setting == "private group" || setting == "shared group" ? 0775
                            : setting == "open home"                                ? 0777
                                                                                    : 0700;
        QVERIFY(folder(home, mode, one, group));
        // Each level is made by a call of its own, because folders that mkpath adds on the way
        // would belong to root.
        QVERIFY(folder(home + "/.local", mode, one, group));
        // The data folders stay 0700 in all settings, so what the lock guards is always the user's
        // own.
        QVERIFY(folder(home + "/.local/share", 0700, one, one));
        QVERIFY(folder(home + "/.local/share/library", 0700, one, one));
        if (setting.startsWith("cache in tmp")) {
            QVERIFY(QFile::link("/tmp", home + "/.cache"));
            // lchown changes the owner of the link and leaves /tmp as it is.
            QCOMPARE(::lchown(QFile::encodeName(home + "/.cache").constData(), one, one), 0);
        } else {
            QVERIFY(folder(home + "/.cache", mode, one, group));
        }
        // Builds the folder name the program is expected to use: anything but ASCII letters,
        // digits, dot, dash and underscore becomes an underscore, so "my host" gives
        // "vesk-run-my_host". An empty name or one starting with a dot gives "vesk-run-local". A
        // change to the program's rule has to be made here too.
        QString host = QSysInfo::machineHostName();
        for (QChar& c : host)
            if (c.unicode() > 127 || (!c.isLetterOrNumber() && c != QLatin1Char('.') &&
                                      c != QLatin1Char('-') && c != QLatin1Char('_')))
                c = QLatin1Char('_');
        const QString name = "vesk-run-" + (host.isEmpty() || host.startsWith('.') ? "local" : host);
        const QString inTmp = "/tmp/" + name;
        QDir(inTmp).removeRecursively();
        // Another user has already made the folder that a cache in /tmp would use, private to that
        // user.
        if (setting.endsWith("taken"))
            QVERIFY(folder(inTmp, 0700, two, two));
        // The environment is settled before the change of user that follows. In that change the
        // groups go first and the user id last, because a process that is no longer root may not
        // change its groups.
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_STATE_HOME");
        qputenv("HOME", QFile::encodeName(home));
        if (setting == "XDG_CACHE_HOME=/tmp")
            qputenv("XDG_CACHE_HOME", "/tmp");
        else
            qunsetenv("XDG_CACHE_HOME");
        // As that user's own programs run: the change of user would keep
        // others of the user from looking at this process in /proc.
        QVERIFY(::setgroups(0, nullptr) == 0 && ::setresgid(one, one, one) == 0 &&
                ::setresuid(one, one, one) == 0 && ::prctl(PR_SET_DUMPABLE, 1) == 0);

        int argc = 1;
        char program[] = "tst_platformbase";
        char* argv[] = {program, nullptr};
        QCoreApplication app(argc, argv);
        using Outcome = Vesk::Os::NamedLock::Outcome;
        const QString library = home + "/.local/share/library";
        // An empty string stands for the rows where no runtime folder is to be found and the
        // library has to serve.
        const QString expected = place == "cache"   ? home + "/.cache/" + name
                                 : place == "state" ? home + "/.local/state/" + name
                                                    : QString();
        Vesk::Os::RuntimeProblem problem;
        const QString dir = Vesk::Os::Paths::runtimeDir(&problem);
        QVERIFY2(dir == expected, qPrintable(dir + " for " + expected + ": " + problem.describe()));
        // A problem is reported exactly when no folder was found; passing over the cache for the
        // state folder is not one.
        QCOMPARE(problem.isNone(), !expected.isEmpty());
        // Nothing was made at a name another user could have taken.
        if (!setting.endsWith("taken"))
            QVERIFY(!QFileInfo::exists(inTmp));

        const QString lockName = QStringLiteral("VeskApp.SingleInstance.Place");
        const QString where = expected.isEmpty() ? library : expected;
        {
            // The second argument is the folder the lock guards. It holds the lock file only when
            // there is no runtime folder, and inFallbackFolder() then says so.
            Vesk::Os::NamedLock first(lockName, library);
            QCOMPARE(first.tryLock(), Outcome::Held);
            QCOMPARE(QFileInfo(first.filePath()).path(), where);
            QCOMPARE(first.inFallbackFolder(), expected.isEmpty());
            // A second start is refused, and reaches the first where there is
            // a runtime folder for the socket.
            QCOMPARE(Vesk::Os::NamedLock(lockName, library).tryLock(), Outcome::HeldElsewhere);
            // Without a runtime folder there is no place for a socket, so a second start is
            // refused but cannot send its command.
            if (!expected.isEmpty()) {
                QList<QByteArray> lines;
                Vesk::Os::InstanceListener listener(lockName,
                                                    [&lines](const QByteArray& line) { lines << line; });
                QVERIFY(Vesk::Os::InstanceChannel::send(lockName, "GoOnTop"));
                QTRY_COMPARE(lines, QList<QByteArray>{"GoOnTop"});
            }
        }
        // The runtime folder went with the lock; the library's stays.
        if (!expected.isEmpty())
            QVERIFY(!QFileInfo::exists(expected));
        QVERIFY(QFileInfo(library).isDir());
        // The library must be empty again, which shows that the lock file was removed. Hidden
        // entries are listed too, so a file starting with a dot would be noticed.
        QCOMPARE(QDir(library).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());

        // A holder that was killed leaves the lock free for the next start.
        int ready[2];
        // The pipe lets the parent wait until the child has tried the lock; without it the check
        // below could come first and find the lock free.
        QCOMPARE(::pipe(ready), 0);
        const pid_t holder = ::fork();
        if (holder == 0) {
            // The lock is made after the fork, so it belongs to the child alone and the parent
            // holds no share in it.
            Vesk::Os::NamedLock held(lockName, library);
            const char outcome = held.tryLock() == Outcome::Held ? 'y' : 'n';
            (void)::write(ready[1], &outcome, 1);
            // The child must not leave this loop, or it would go on with the parent's tests. The
            // kill signal cannot be caught, so no destructor runs and the lock is not released in
            // the normal way.
            for (;;)
                ::pause();
        }
        char outcome = 0;
        // This blocks until the child has written; the answer 'n' would mean that it did not get
        // the lock.
        QCOMPARE(::read(ready[0], &outcome, 1), ssize_t(1));
        QCOMPARE(outcome, 'y');
        QCOMPARE(Vesk::Os::NamedLock(lockName, library).tryLock(), Outcome::HeldElsewhere);
        QCOMPARE(::kill(holder, SIGKILL), 0);
        // Waiting for the child makes sure it is gone, with its files closed, before the lock is
        // tried again.
        QCOMPARE(::waitpid(holder, nullptr, 0), holder);
        Vesk::Os::NamedLock next(lockName, library);
        QCOMPARE(next.tryLock(), Outcome::Held);
        // The lock is taken where the killed holder had it, so what that holder left behind
        // neither blocks the next start nor sends it elsewhere.
        QCOMPARE(QFileInfo(next.filePath()).path(), where);
    }
};

VESK_TEST_APPLESS_MAIN(TestPlatformBase)
#include "tst_platformbase.moc"
