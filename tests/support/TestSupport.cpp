/*
 * Gives a test throwaway user folders and lets it start its own executable again as a child under
 * changed conditions. runSelf, runSelfPrivately and runSelfOn go through runChild, varying only
 * the library path and the command put in front. runChild sets VESK_TEST_CHILD, so
 * isolateUserFolders returns at once in the child, which works in the folders it inherits through
 * the environment. makeInstallation builds the tree of links that runSelfOn points the loader at;
 * other helpers write files or list a tree so that tests can compare it.
 */
#include "tests/support/TestSupport.h"
#include "tests/support/PrivateMounts.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

namespace Vesk::Testing {

QString testHome()
{
    QString home = qEnvironmentVariable("VESK_TEST_HOME");
    if (home.isEmpty())
        home = QDir::tempPath() + QStringLiteral("/vesk-test-home");
    return home;
}

void isolateUserFolders()
{
    // A child run of the same test shares its parent's folders.
    if (qEnvironmentVariableIsSet("VESK_TEST_CHILD"))
        return;
    const QString home = testHome();
    // What an earlier run left goes first, so a test does not start from old settings.
    QDir(home).removeRecursively();
    // The umask has a say in the modes mkpath gives, so runtime is set to 0700 afterwards: the XDG
    // specification demands that mode of $XDG_RUNTIME_DIR.
    for (const char* sub : {"config", "data", "cache", "runtime", "tmp"})
        QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub));
    ::chmod(QFile::encodeName(home + QStringLiteral("/runtime")).constData(), 0700);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home + QStringLiteral("/runtime")));
    qputenv("TMPDIR", QFile::encodeName(home + QStringLiteral("/tmp")));
    qputenv("HOME", QFile::encodeName(home));
}

QString sourceDir()
{
    return qEnvironmentVariable("VESK_TEST_SOURCE_DIR");
}

QString buildRoot()
{
    return qEnvironmentVariable("VESK_BUILD_ROOT");
}

namespace {

// Returns the child's exit code, -2 when it did not start or finish in time, -3 when it crashed.
// An empty `libraries` leaves LD_LIBRARY_PATH as inherited; `prefix` is a command that takes the
// executable and its arguments at its end. `output` may be null.
int runChild(const QStringList& arguments, QString* output, int timeoutMs, const QString& libraries,
             const QStringList& prefix = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VESK_TEST_CHILD"), QStringLiteral("1"));
    // Searched before the executable's own run path.
    if (!libraries.isEmpty())
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), libraries);
    p.setProcessEnvironment(env);
    // Resolved here, in the test's own process: within a prefix command /proc/self/exe would name
    // the shell.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (prefix.isEmpty())
        p.start(self, arguments);
    else
        p.start(prefix.first(), prefix.mid(1) + QStringList{self} + arguments);
    if (!p.waitForFinished(timeoutMs)) {
        // Waiting again after the kill reaps the child, and what it wrote until then can still be
        // read.
        p.kill();
        p.waitForFinished();
        if (output)
            *output = QString::fromLocal8Bit(p.readAll());
        return -2;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    // An exit code means something only after a normal exit.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

// Makes `to` a real folder and links the entries of `from` into it one by one, but for the names
// in `except`. Stops at the first link that fails, as when the name is taken. `from` should be
// absolute, since a relative target would be resolved from `to`.
bool linkEntries(const QString& from, const QString& to, const QStringList& except)
{
    if (!QDir().mkpath(to))
        return false;
    const QStringList names = QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (!except.contains(name) &&
            !QFile::link(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    return true;
}

} // namespace

int runSelf(const QStringList& arguments, QString* output, int timeoutMs)
{
    return runChild(arguments, output, timeoutMs, QString());
}

QStringList privateMountsCommand(const QString& setup)
{
    // The test's own folder stays the machine's, though it may lie in /tmp:
    // the test reads there what the program wrote.
    QString home = testHome();
    // Closes the quotes, adds an escaped quote and opens them again: a'b becomes a'\''b, which the
    // shell reads back as a'b within home='...'.
    home.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    // The order matters. /run comes first because it holds the overlay's upper and work folders,
    // which must share a file system. The real /tmp is bound to /run/.tmp/real before the overlay
    // covers it, so that a home of /tmp/x can be bound back from /run/.tmp/real/x. A failing
    // `setup` exits with 243, apart from a failing mount. An empty one becomes ":", as the shell
    // takes no empty group. `setup` and `home` go in with one arg() call, so a "%3" in `setup`
    // stays as it is.
    const QString script =
        QStringLiteral(
            "mount -t tmpfs -o mode=0755 vesk-run /run && "
            "mkdir -m 0700 /run/.tmp /run/.tmp/upper /run/.tmp/work /run/.tmp/real && "
            "mount --bind /tmp /run/.tmp/real && "
            "mount -t overlay vesk-tmp -o lowerdir=/tmp,upperdir=/run/.tmp/upper,workdir=/run/.tmp/work /tmp "
            "|| exit %1\n"
            "home='%3'\n"
            "case \"$home\" in /tmp/?*) mount --bind \"/run/.tmp/real/${home#/tmp/}\" \"$home\" || exit %1;; "
            "esac\n"
            "{ %2\n} || exit 243\nexec \"$0\" \"$@\"")
            .arg(kNoPrivateMounts)
            .arg(setup.isEmpty() ? QStringLiteral(":") : setup, home);
    // Private propagation keeps the mounts from spreading back to the machine. The program
    // appended after the script becomes its $0 and the arguments its $@, which the last line
    // executes.
    return {QStringLiteral("unshare"),
            QStringLiteral("--mount"),
            QStringLiteral("--propagation"),
            QStringLiteral("private"),
            QStringLiteral("sh"),
            QStringLiteral("-c"),
            script};
}

int runSelfPrivately(const QStringList& arguments, QString* output, int timeoutMs, const QString& setup)
{
    return runChild(arguments, output, timeoutMs, QString(),
                    ::geteuid() == 0 ? privateMountsCommand(setup) : QStringList());
}

bool makeInstallation(const QString& folder, const QStringList& missing, const QStringList& damaged,
                      const QMap<QString, QString>& standIns)
{
    const QString root = buildRoot();
    QDir(folder).removeRecursively();
    const QString bin = folder + QStringLiteral("/Bin");
    const QString modules = bin + QStringLiteral("/Vesk");
    if (!linkEntries(root, folder, {QStringLiteral("Bin")}) ||
        !linkEntries(root + QStringLiteral("/Bin"), bin, {QStringLiteral("Vesk")}) ||
        !linkEntries(root + QStringLiteral("/Bin/Vesk"), modules, missing + damaged + standIns.keys()))
        return false;
    for (const QString& name : damaged)
        if (!writeTestFile(modules + QLatin1Char('/') + name, "\177ELF damaged"))
            return false;
    // The key is the name in the installation, the value the build's file behind it: {"libA.so":
    // "libB.so"} makes libA.so a link to libB.so.
    for (auto it = standIns.cbegin(); it != standIns.cend(); ++it)
        if (!QFile::link(root + QStringLiteral("/Bin/Vesk/") + it.value(),
                         modules + QLatin1Char('/') + it.key()))
            return false;
    return true;
}

int runSelfOn(const QString& installation, const QStringList& arguments, QString* output, int timeoutMs)
{
    // The loader searches from left to right, so the modules' folder comes before Bin.
    return runChild(arguments, output, timeoutMs,
                    installation + QStringLiteral("/Bin/Vesk:") + installation + QStringLiteral("/Bin"));
}

bool writeTestFile(const QString& path, const QByteArray& bytes, bool executable)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    // The execute bit is added to the permissions the file already has; failing to set it counts
    // as a failure too.
    return !executable ||
           file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

QMap<QString, QString> treeSnapshot(const QString& folder)
{
    QMap<QString, QString> result;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        QString what;
        // Asked before isDir(), which follows links and would record a link to a folder as a
        // folder.
        if (info.isSymLink()) {
            what = QStringLiteral("link ") + QFile::symLinkTarget(info.filePath());
        } else if (info.isDir()) {
            what = QStringLiteral("folder");
        } else {
            QFile file(info.filePath());
            what = file.open(QIODevice::ReadOnly)
                       ? QString::fromLatin1(
                             QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())
                       : QStringLiteral("unreadable");
        }
        // The permissions are Qt's flags in hexadecimal, with a digit each for owner, current
        // user, group and others: a file of mode 0644 owned by the caller ends in " 6644".
        result.insert(QDir(folder).relativeFilePath(info.filePath()),
                      what + QStringLiteral(" %1").arg(int(info.permissions()), 0, 16));
    }
    return result;
}

QStringList filesBelow(const QString& folder)
{
    QStringList found;
    // Folders are not listed, so an empty one leaves no trace here.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

QStringList entriesAndModes(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        struct stat entry;
        // lstat gives a link's own owner and mode, not its target's. The mask keeps the setuid,
        // setgid and sticky bits with the permissions: a root-owned folder "sub" of mode 0755
        // gives "sub 0 755". The path is cut by the length of `folder` plus a slash, so `folder`
        // must come without a trailing one.
        if (::lstat(QFile::encodeName(it.filePath()).constData(), &entry) == 0)
            entries << QStringLiteral("%1 %2 %3")
                           .arg(it.filePath().mid(folder.size() + 1))
                           .arg(entry.st_uid)
                           .arg(entry.st_mode & 07777, 0, 8);
    }
    entries.sort();
    return entries;
}

} // namespace Vesk::Testing
