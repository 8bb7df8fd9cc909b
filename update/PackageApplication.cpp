/*
 * Updates an installation by working on a copy beside it and exchanging folders by rename. start()
 * copies the installation to the staging folder and runs the package's updater there; its end
 * arrives as packageUpdaterFinished, after which the caller goes on with swap() and
 * startApplication(), or with discardStaging() after a failure. Staging and previous folder are
 * the root path plus a suffix, so the renames stay within one parent folder. m_swapped tells
 * startApplication() whether an old installation waits to be deleted or put back.
 */
#include "update/PackageApplication.h"

#include "core/settings/Settings.h"
#include "platform/os/qtfree/AppInfo.h"
#include "platform/os/qtfree/Registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <unistd.h>

namespace Vesk::Update {

namespace {
constexpr int kExitSuccess = 0;
// An exit status keeps its low eight bits, so -3 arrives as 256 - 3 = 253.
constexpr int kExitSuccessToo = 253; // -3 as a process exit code

// A link's own text, relative targets kept relative.
QString linkText(const QString& path)
{
    // readlink writes no terminating zero, so the count it returns decides how much of the buffer
    // is text. A failure gives a null string, which copyTree treats as an error.
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer.data(), size_t(buffer.size()));
    return n < 0 ? QString() : QFile::decodeName(buffer.left(int(n)));
}
} // namespace

QStringList UpdaterFiles::libraryNames()
{
    // Every library of ours it links, those they link too: the copy finds
    // them beside itself only.
    return {QStringLiteral("libVesk.so"), QStringLiteral("libVesk.Update.so"),
            QStringLiteral("libVesk.UI.Core.so"), QStringLiteral("libVesk.UI.Update.so"),
            QStringLiteral("libVesk.Search.Find.so")};
}

bool UpdaterFiles::copyTo(const QString& updaterProgram, const QString& target)
{
    const QString p = QFileInfo(updaterProgram).absolutePath();
    // Paths start from the program's folder: for /opt/App/Bin/Vesk/updater the theme is
    // /opt/App/Bin/Vesk.UI.Theme.bin and the fonts are in /opt/App/Font.
    QStringList sources{updaterProgram, p + QStringLiteral("/../Vesk.UI.Theme.bin")};
    for (const QString& name : libraryNames())
        sources << p + QLatin1Char('/') + name;
    QDir().mkpath(target);
    // QFile::copy refuses an existing target, so a file left from an earlier copy ends this with
    // false; files copied before it stay.
    for (const QString& source : sources) {
        if (!QFile::copy(source, target + QLatin1Char('/') + QFileInfo(source).fileName()))
            return false;
    }
    copyFolderFiles(p + QStringLiteral("/../../Font"), target, {QStringLiteral("*")});
    copyFolderFiles(p + QStringLiteral("/../../Translations"), target, {QStringLiteral("*.qm")});
    return true;
}

bool UpdaterFiles::copyFolderFiles(const QString& source, const QString& target, const QStringList& filters)
{
    QDir().mkpath(target);
    const QDir dir(source);
    // A missing folder has nothing to copy; nothing is made in the installation.
    if (!dir.exists())
        return !QFileInfo::exists(source);
    // cleanPath drops a trailing slash, with which fileName() would be empty and the files would
    // land in the target itself.
    const QString to = target + QLatin1Char('/') + QFileInfo(QDir::cleanPath(source)).fileName();
    QDir().mkpath(to);
    bool ok = true;
    // The copy stands before "&& ok" so that one failed file does not keep the rest from being
    // copied.
    for (const QString& name : dir.entryList(filters, QDir::Files | QDir::NoDotAndDotDot))
        ok = QFile::copy(dir.filePath(name), to + QLatin1Char('/') + name) && ok;
    return ok;
}

bool copyTree(const QString& source, const QString& target)
{
    if (!QDir().mkpath(target))
        return false;
    QFile::setPermissions(target, QFile::permissions(source));
    // Hidden and System are needed for a complete copy: without System, links whose target is
    // missing would be left out.
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString to = target + QLatin1Char('/') + info.fileName();
        // Links are tested first because isDir() follows them: a link to a folder would be copied
        // as a folder, and one to a parent folder would recurse without end.
        if (info.isSymLink()) {
            const QString text = linkText(info.filePath());
            if (text.isEmpty() ||
                ::symlink(QFile::encodeName(text).constData(), QFile::encodeName(to).constData()) != 0)
                return false;
        } else if (info.isDir()) {
            if (!copyTree(info.filePath(), to))
                return false;
        } else if (!QFile::copy(info.filePath(), to)) {
            return false;
        }
    }
    return true;
}

// For /opt/App/app the root is /opt/App and staging becomes /opt/App.update-new. The suffix is
// appended directly, so the root must not end in a slash; cleanPath sees to that.
PackageApplication::PackageApplication(const QString& applicationFile, const QString& packageFolder,
                                       QObject* parent)
    : QObject(parent), m_applicationFile(QFileInfo(applicationFile).absoluteFilePath()),
      m_root(QDir::cleanPath(QFileInfo(applicationFile).absolutePath())),
      m_package(QDir::cleanPath(packageFolder))
{
    // Started detached, so the application outlives this process. setStarter can replace this.
    m_starter = [](const QString& program) { return QProcess::startDetached(program, {}); };
}

PackageApplication::~PackageApplication() = default;

QStringList PackageApplication::packageUpdaterArguments() const
{
    // The install folder given is the staging copy, so the real installation stays as it is until
    // swap().
    return {QStringLiteral("--install-dir"), stagingFolder(),
            QStringLiteral("--package-dir"), m_package + QStringLiteral("/out/"),
            QStringLiteral("--script"),      packageScript(),
            QStringLiteral("--silent")};
}

void PackageApplication::recoverInterruptedSwap(const QString& installationFolder)
{
    const QString root = QDir::cleanPath(installationFolder);
    const QString old = root + QStringLiteral(".update-old");
    // Between the two renames of swap() the root is missing and the old folder holds the
    // installation. If the root exists, the old folder is left alone.
    if (!QFileInfo::exists(root) && QFileInfo(old).isDir())
        QDir().rename(old, root);
}

bool PackageApplication::isSuccess(int exitCode, QProcess::ExitStatus status)
{
    // The exit code has no meaning after a crash, so the status must be normal too.
    return status == QProcess::NormalExit && (exitCode == kExitSuccess || exitCode == kExitSuccessToo);
}

bool PackageApplication::start(QString* error)
{
    // Checked before the long copy begins. The error pointer is written without a test and must
    // not be null.
    if (!QFileInfo(packageUpdater()).isFile() || !QFileInfo(packageScript()).isFile()) {
        *error = QStringLiteral("the package has no updater or no script");
        return false;
    }
    // copyTree fails on files that already exist, so the remains of an earlier attempt must go
    // first.
    discardStaging();
    if (!copyTree(m_root, stagingFolder())) {
        discardStaging();
        *error = QStringLiteral("the installation cannot be copied to %1").arg(stagingFolder());
        return false;
    }
    QFile::setPermissions(packageUpdater(), QFile::permissions(packageUpdater()) | QFileDevice::ExeOwner |
                                                QFileDevice::ExeUser);
    m_process = new QProcess(this);
    m_process->setProgram(packageUpdater());
    m_process->setArguments(packageUpdaterArguments());
    m_process->setWorkingDirectory(m_package + QStringLiteral("/out"));
    // The updater's output goes straight to this process's own streams, so there is no pipe to
    // read.
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this](int code, QProcess::ExitStatus status) {
                emit packageUpdaterFinished(isSuccess(code, status),
                                            status == QProcess::NormalExit ? code : -1);
            });
    // A program that cannot start sends no end; its failure is its end.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // Other errors, such as a crash, are followed by finished(); reporting them here too would
        // signal the end twice.
        if (e == QProcess::FailedToStart)
            emit packageUpdaterFinished(false, -1);
    });
    // Starting is asynchronous: true from here means the copy is ready, and a failed launch comes
    // later through the signal.
    m_process->start();
    return true;
}

void PackageApplication::discardStaging()
{
    if (QFileInfo::exists(stagingFolder()))
        QDir(stagingFolder()).removeRecursively();
}

bool PackageApplication::swap(QString* error)
{
    // A rename does not replace a folder that has contents, so an older previous folder is removed
    // first.
    if (QFileInfo::exists(previousFolder()))
        QDir(previousFolder()).removeRecursively();
    QDir dir;
    if (!dir.rename(m_root, previousFolder())) {
        *error = QStringLiteral("the installation cannot be moved aside");
        return false;
    }
    if (!dir.rename(stagingFolder(), m_root)) {
        // Undoes the first rename, so the installation is back under its own name.
        dir.rename(previousFolder(), m_root);
        *error = QStringLiteral("the updated installation cannot take its place");
        return false;
    }
    m_swapped = true;
    return true;
}

bool PackageApplication::startApplication(QString* error)
{
    // The old files go once the launch is reported as successful; until then they are the way
    // back.
    if (m_starter(m_applicationFile)) {
        if (m_swapped)
            QDir(previousFolder()).removeRecursively();
        return true;
    }
    *error = QStringLiteral("the application cannot be started");
    if (!m_swapped)
        return false;
    // Back to the old installation, which started before.
    QDir dir;
    // The new installation is moved aside, not deleted, so that it can return if the old one
    // cannot take its place.
    const QString failed = m_root + QStringLiteral(".update-failed");
    QDir(failed).removeRecursively();
    if (!dir.rename(m_root, failed))
        return false;
    if (!dir.rename(previousFolder(), m_root)) {
        // The root must not stay missing. m_swapped stays true and the old folder is kept, so a
        // later call can try again.
        dir.rename(failed, m_root);
        return false;
    }
    m_swapped = false;
    QDir(failed).removeRecursively();
    // The result stays false even if the old application starts, since the updated one did not.
    m_starter(m_applicationFile);
    return false;
}

bool PackageApplication::updateUninstallVersion(const QString& applicationFile)
{
    if (applicationFile.isEmpty())
        return false;
    // String 106 names the application; its setup registers it under that
    // name, or under the product's full name as its language key has it.
    const QString name = QString::fromStdString(
        Os::AppInfo::string((applicationFile + QStringLiteral(".appinfo")).toStdString(), 106));
    if (name.isEmpty())
        return false;
    QSettings registry(QString::fromStdString(Os::Registry::machineFile()), QSettings::IniFormat);
    for (const QString& entry : {name, QStringLiteral("Vesk Library Std-") + name}) {
        const QString group = QStringLiteral("Uninstall/") + entry;
        const QString icon = registry.value(group + QStringLiteral("/DisplayIcon")).toString();
        // QFileInfo compares the files the paths resolve to, so /opt/App/../App/app matches
        // /opt/App/app. An entry of another installation is skipped.
        if (icon.isEmpty() || QFileInfo(icon) != QFileInfo(applicationFile))
            continue;
        const QString version = Vesk::Settings::getApplicationVersion(applicationFile);
        if (version.isEmpty())
            return false;
        registry.setValue(group + QStringLiteral("/DisplayVersion"), version);
        const QString setupKey = QStringLiteral("software/VESK/%1 Setup/ProgramVersion").arg(entry);
        // The setup key is refreshed where it exists, not created.
        if (registry.contains(setupKey))
            registry.setValue(setupKey, version);
        // sync() writes the file now, so that status() can report a failed write.
        registry.sync();
        return registry.status() == QSettings::NoError;
    }
    return false;
}

} // namespace Vesk::Update
