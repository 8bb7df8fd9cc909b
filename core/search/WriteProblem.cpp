#include "core/search/WriteProblem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Vesk::Search {

namespace {

// The folder itself, or the nearest folder above it that exists.
QString existingFolder(const QString& folder)
{
    QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo(dir).exists()) {
        const QString up = QFileInfo(dir).absolutePath();
        if (up == dir)
            break;
        dir = up;
    }
    return dir;
}

bool diskFull(const QString& dir)
{
    struct statvfs stats = {};
    return ::statvfs(QFile::encodeName(dir).constData(), &stats) == 0 && stats.f_bavail == 0;
}

bool readOnlyDisk(const QString& dir)
{
    struct statvfs stats = {};
    return ::statvfs(QFile::encodeName(dir).constData(), &stats) == 0 && (stats.f_flag & ST_RDONLY) != 0;
}

// Writes and removes a file of a megabyte in the folder, a little more than
// a write of the index holds: the system's error when that fails, else 0.
// A failed write seldom leaves errno as it found it by the time it is
// reported, so the folder is asked again.
int probeWrite(const QString& folder)
{
    const QByteArray path = QFile::encodeName(
        folder + QStringLiteral("/.write-probe-%1").arg(QCoreApplication::applicationPid()));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const QByteArray block(1 << 20, '\0');
    int error = 0;
    qint64 left = block.size();
    while (left > 0 && error == 0) {
        const ssize_t n = ::write(fd, block.constData() + (block.size() - left), size_t(left));
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            left -= n;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    ::unlink(path.constData());
    return error;
}

} // namespace

QString describeWriteProblem(const QString& folder, int error)
{
    const QString shown = QDir::toNativeSeparators(folder);
    const QString existing = existingFolder(folder);
    if (error == 0 && QFileInfo(folder).isDir())
        error = probeWrite(folder);
    if (error == ENOSPC || error == EDQUOT || diskFull(existing))
        return QStringLiteral("the disk that holds %1 is full").arg(shown);
    if (error == EFBIG)
        return QStringLiteral("a file in %1 would grow past the size the system allows").arg(shown);
    if (error == EROFS || readOnlyDisk(existing))
        return QStringLiteral("%1 is on a disk that cannot be written").arg(shown);
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return QStringLiteral("%1 is not a folder").arg(shown);
    if (!info.exists()) {
        const QFileInfo above(existing);
        return above.isDir() && ::access(QFile::encodeName(existing).constData(), W_OK) == 0
                   ? QStringLiteral("the folder %1 does not exist").arg(shown)
                   : QStringLiteral("the folder %1 cannot be made").arg(shown);
    }
    if (error == EACCES || error == EPERM || ::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return QStringLiteral("the folder %1 cannot be written").arg(shown);
    if (error != 0)
        return QStringLiteral("%1 (in %2)").arg(QString::fromLocal8Bit(std::strerror(error)), shown);
    return QString();
}

} // namespace Vesk::Search
