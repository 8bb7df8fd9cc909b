#include "core/media/MovieCopies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vesk::Media {

namespace {

const char kPrefix[] = "vesk-movie-";
const char kSuffix[] = ".swf";

bool isCopyName(const char* name)
{
    const size_t length = std::strlen(name);
    const size_t prefix = sizeof(kPrefix) - 1;
    const size_t suffix = sizeof(kSuffix) - 1;
    return length > prefix + suffix && std::strncmp(name, kPrefix, prefix) == 0 &&
           std::strcmp(name + length - suffix, kSuffix) == 0;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isOwnRegularFile(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Removes the entry when it is still this user's file `seen` and nobody
// holds it. The lock is kept until the entry is gone: a reader making a
// copy by this name just now finds it unlinked once it gets the lock, and
// makes another.
void removeIfAbandoned(int folder, const char* name, const struct stat& seen)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened;
    struct stat now;
    if (::fstat(fd, &opened) == 0 && isOwnRegularFile(opened) && sameFile(opened, seen) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(now, opened))
        ::unlinkat(folder, name, 0);
    ::close(fd);
}

} // namespace

std::unique_ptr<QTemporaryFile> newMovieCopy()
{
    // A sweep may take a new copy for left over before it is held; it then
    // has unlinked it by the time this lock is had, and another is made.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto copy =
            std::make_unique<QTemporaryFile>(QDir::tempPath() + QLatin1Char('/') + QLatin1String(kPrefix) +
                                             QStringLiteral("XXXXXX") + QLatin1String(kSuffix));
        if (!copy->open())
            return nullptr;
        const int fd = int(copy->handle());
        const int held = ::flock(fd, LOCK_SH | LOCK_NB);
        const int error = errno;
        // A copy made without a name gets it now, already held.
        if (copy->fileName().isEmpty())
            return nullptr;
        struct stat st;
        if (held != 0) {
            // A file system without locks: the copy is used unheld, and the
            // sweep cannot lock it either, so leaves it.
            if (error != EWOULDBLOCK)
                return copy;
        } else if (::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            return copy;
        }
        // The name is the sweep's to remove, or is gone already.
        copy->setAutoRemove(false);
    }
    return nullptr;
}

void removeAbandonedMovieCopies(const QString& folder)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    // Entries another user can rename or replace between the look and the
    // removal are not this sweep's to judge.
    struct stat st;
    if (::fstat(dir, &st) != 0 || (st.st_uid != ::geteuid() && st.st_uid != 0) ||
        ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))) {
        ::close(dir);
        return;
    }
    DIR* entries = ::fdopendir(dir);
    if (!entries) {
        ::close(dir);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        struct stat seen;
        if (isCopyName(entry->d_name) &&
            ::fstatat(::dirfd(entries), entry->d_name, &seen, AT_SYMLINK_NOFOLLOW) == 0 &&
            isOwnRegularFile(seen))
            removeIfAbandoned(::dirfd(entries), entry->d_name, seen);
    }
    ::closedir(entries);
}

} // namespace Vesk::Media
