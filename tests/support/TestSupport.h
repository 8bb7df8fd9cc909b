#pragma once

#include <QMap>
#include <QString>
#include <QtTest>

namespace Vesk::Testing {

// Points the user's folders ($XDG_CONFIG_HOME, $XDG_DATA_HOME, $XDG_CACHE_HOME,
// $XDG_RUNTIME_DIR) at a fresh folder of this test, so that tests never
// touch the real home. Call before the application object exists.
void isolateUserFolders();

// The folder isolateUserFolders() set up.
QString testHome();

// The folder of the test's sources, for fixtures kept beside them.
QString sourceDir();

// The build tree, laid out as an installation.
QString buildRoot();

// Runs this test executable again with the given arguments and returns its
// exit code (-2 when it did not finish in time); its output goes to `output`.
int runSelf(const QStringList& arguments, QString* output = nullptr, int timeoutMs = 60000);

// Makes in `folder` an installation standing for the build's, with modules
// missing or damaged: links to the build root's files, with Bin/Vesk's
// linked one by one, leaving out the files named in `missing` and putting
// a few bytes of junk in place of those in `damaged` ("libName.so");
// `standIns` maps a file name to another of the folder's files linked under
// it. runSelfOn runs a test on it. False when it cannot be made.
bool makeInstallation(const QString& folder, const QStringList& missing, const QStringList& damaged = {},
                      const QMap<QString, QString>& standIns = {});

// runSelf on an installation makeInstallation made: the child loads its
// libraries, and so finds its modules and installation, there.
int runSelfOn(const QString& installation, const QStringList& arguments, QString* output = nullptr,
              int timeoutMs = 60000);

// Writes a file, making its folders; `executable` adds the owner's execute
// bit. False when it cannot be written.
bool writeTestFile(const QString& path, const QByteArray& bytes, bool executable = false);

// Waits until `condition` holds, looking again every 20 ms; false when `ms`
// pass first. A web engine's events never stop coming, so a wait that returns
// only once none are left (QTest::qWaitFor) would look seldom.
template <class Condition> bool waitFor(Condition condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.hasExpired(ms))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Every entry below a folder by relative path: a file's SHA-256, a link's
// target or "folder", followed by the permissions. Equal snapshots mean the
// tree is the same byte for byte.
QMap<QString, QString> treeSnapshot(const QString& folder);

// The relative paths of every file below a folder, sorted.
QStringList filesBelow(const QString& folder);

// Every entry below a folder, links as links, with its owner and mode,
// sorted: what a setup run as root must leave as it is.
QStringList entriesAndModes(const QString& folder);

} // namespace Vesk::Testing

// Like QTEST_MAIN, with the user's folders isolated first.
#define VESK_TEST_MAIN(TestObject)                                                                           \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        Vesk::Testing::isolateUserFolders();                                                                 \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

// Without an application object: for tests that make their own.
#define VESK_TEST_APPLESS_MAIN(TestObject)                                                                   \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        Vesk::Testing::isolateUserFolders();                                                                 \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
