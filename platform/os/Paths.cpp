#include "platform/os/Paths.h"

#include "platform/os/qtfree/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace Vesk::Os {

namespace {
// A folder we may keep private things in: ours, a real folder, mode 0700.
bool ensurePrivateDir(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st
    {
    };
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(p.constData(), 0700) != 0)
        return false;
    return true;
}
} // namespace

QString Paths::configHome()
{
    return QFile::decodeName(QByteArray::fromStdString(Folders::configHome()));
}

QString Paths::dataHome()
{
    return QFile::decodeName(QByteArray::fromStdString(Folders::dataHome()));
}

QString Paths::runtimeDir()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty()) {
        const QString dir = QString::fromLocal8Bit(xdg) + QStringLiteral("/vesk");
        if (QFileInfo(QString::fromLocal8Bit(xdg)).isDir() && ensurePrivateDir(dir))
            return dir;
    }
    return shortRuntimeDir();
}

QString Paths::shortRuntimeDir()
{
    const QString dir = QStringLiteral("/tmp/vesk-%1").arg(::getuid());
    return ensurePrivateDir(dir) ? dir : QString();
}

QString Paths::fromStored(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

} // namespace Vesk::Os
