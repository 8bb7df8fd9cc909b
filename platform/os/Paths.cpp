#include "platform/os/Paths.h"

#include "platform/os/qtfree/Folders.h"

#include <QFile>
#include <QList>
#include <QMutex>
#include <QSysInfo>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vesk::Os {

namespace {
constexpr int kMaxLinks = 40;

RuntimeProblem problemAt(RuntimeProblem::Kind kind, const QByteArray& path, uint owner = 0, int error = 0)
{
    RuntimeProblem problem;
    problem.kind = kind;
    problem.path = QFile::decodeName(path);
    problem.owner = owner;
    problem.error = error;
    return problem;
}

QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    return folder == "/" ? "/" + name : folder + '/' + name;
}

// Whether `gid` is this user's own private group: the group of the user's
// account or one the user is in, with no other member, and the group of no
// other account. Umask 002 leaves the user's folders writable by it.
bool ownPrivateGroup(gid_t gid)
{
    // The account database is read through calls that share their state.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const uid_t self = ::geteuid();
    const passwd* me = ::getpwuid(self);
    if (!me)
        return false;
    const QByteArray name = me->pw_name;
    const gid_t primary = me->pw_gid;
    const group* entry = ::getgrgid(gid);
    if (!entry)
        return false;
    bool mine = primary == gid;
    for (char** member = entry->gr_mem; member && *member; ++member) {
        if (name != *member)
            return false;
        mine = true;
    }
    if (!mine)
        return false;
    bool alone = true;
    ::setpwent();
    while (const passwd* account = ::getpwent())
        if (account->pw_gid == gid && account->pw_uid != self) {
            alone = false;
            break;
        }
    ::endpwent();
    return alone;
}

// Whether users other than a folder's owner (and root) may write in it.
bool othersMayWrite(const struct stat& st)
{
    return (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && !ownPrivateGroup(st.st_gid));
}

// Follows `path` one name at a time from "/", as the system resolves it, and
// checks that nobody but this user and root can change what it leads to:
// every entry is theirs, and no folder on the way lets others write in it,
// unless it is sticky (such as /tmp), where others change only their own
// entries, and those are refused at the next step. Links are followed from
// where they lie. The folder reached must be this user's, and others may not
// write in it. A folder to keep things in (`keep`) is made when missing,
// with its missing parents, and made 0700; nothing is made, and nothing is
// kept, at a name in a folder others may write in, which another user could
// have taken first. `resolved` gets its path without links.
RuntimeProblem privateFolder(const QByteArray& path, bool keep, QByteArray* resolved)
{
    const uid_t self = ::geteuid();
    QByteArray current = "/";
    struct stat st
    {
    };
    if (::lstat("/", &st) != 0 || st.st_uid != 0 || othersMayWrite(st))
        return problemAt(RuntimeProblem::OthersWrite, "/");
    // Others may write in `current` (a sticky folder on the way).
    bool currentOpen = false;
    QList<QByteArray> pending = path.split('/');
    int links = 0;
    while (!pending.isEmpty()) {
        const QByteArray name = pending.takeFirst();
        if (name.isEmpty() || name == ".")
            continue;
        if (name == "..") {
            // `current` holds no link: its parent is the one on the way.
            const int slash = current.lastIndexOf('/');
            current = slash > 0 ? current.left(slash) : QByteArray("/");
            if (::lstat(current.constData(), &st) != 0)
                return problemAt(RuntimeProblem::CannotMake, current, 0, errno);
            currentOpen = othersMayWrite(st);
            continue;
        }
        const QByteArray next = joined(current, name);
        if (::lstat(next.constData(), &st) != 0) {
            if (errno != ENOENT)
                return problemAt(RuntimeProblem::CannotMake, next, 0, errno);
            if (!keep)
                return problemAt(RuntimeProblem::NotAFolder, next);
            if (currentOpen)
                return problemAt(RuntimeProblem::OthersWrite, current);
            if (::mkdir(next.constData(), 0700) != 0 && errno != EEXIST)
                return problemAt(RuntimeProblem::CannotMake, next, 0, errno);
            if (::lstat(next.constData(), &st) != 0)
                return problemAt(RuntimeProblem::CannotMake, next, 0, errno);
        }
        if (st.st_uid != 0 && st.st_uid != self)
            return problemAt(RuntimeProblem::OtherOwner, next, st.st_uid);
        if (S_ISLNK(st.st_mode)) {
            QByteArray target(4096, Qt::Uninitialized);
            const ssize_t size = ::readlink(next.constData(), target.data(), size_t(target.size()));
            if (size <= 0 || size >= target.size() || ++links > kMaxLinks)
                return problemAt(RuntimeProblem::CannotMake, next, 0, size < 0 ? errno : ELOOP);
            target.truncate(int(size));
            if (target.startsWith('/')) {
                current = "/";
                currentOpen = false;
            }
            pending = target.split('/') + pending;
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            return problemAt(RuntimeProblem::NotAFolder, next);
        const bool open = othersMayWrite(st);
        if (open && (st.st_mode & S_ISVTX) == 0)
            return problemAt(RuntimeProblem::OthersWrite, next);
        current = next;
        currentOpen = open;
    }
    if (::lstat(current.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return problemAt(RuntimeProblem::NotAFolder, current);
    if (st.st_uid != self)
        return problemAt(RuntimeProblem::OtherOwner, current, st.st_uid);
    // What is kept lies in a folder only this user and root can change.
    if (keep) {
        const int slash = current.lastIndexOf('/');
        const QByteArray parent = slash > 0 ? current.left(slash) : QByteArray("/");
        struct stat above
        {
        };
        if (::lstat(parent.constData(), &above) != 0 || othersMayWrite(above))
            return problemAt(RuntimeProblem::OthersWrite, parent);
    }
    if (keep && (st.st_mode & 0777) != 0700 && ::chmod(current.constData(), 0700) != 0)
        return problemAt(RuntimeProblem::CannotMake, current, 0, errno);
    if (!keep && othersMayWrite(st))
        return problemAt(RuntimeProblem::OthersWrite, current);
    *resolved = current;
    return {};
}

// A private folder that must already be there, and one made in it.
RuntimeProblem privateFolderIn(const QByteArray& base, const QByteArray& name, QByteArray* resolved)
{
    QByteArray folder;
    if (const RuntimeProblem problem = privateFolder(base, false, &folder); !problem.isNone())
        return problem;
    return privateFolder(joined(folder, name), true, resolved);
}

// Root's: a folder of the system's only root can change.
RuntimeProblem rootOnlyRun(QByteArray* resolved)
{
    return privateFolderIn("/run", "vesk", resolved);
}

// A user's home may be shared by several machines: each has its own locks.
QByteArray hostFolderName()
{
    QByteArray host = QSysInfo::machineHostName().toUtf8();
    for (char& c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            c = '_';
    return "vesk-run-" + (host.isEmpty() || host.startsWith('.') ? QByteArray("local") : host);
}
} // namespace

QString RuntimeProblem::describe() const
{
    switch (kind) {
    case None:
        return {};
    case NotAbsolute:
        return QStringLiteral("XDG_RUNTIME_DIR (%1) is not an absolute path").arg(path);
    case NotAFolder:
        return QStringLiteral("there is no folder at %1").arg(path);
    case OtherOwner:
        return QStringLiteral("%1 belongs to another user (%2)").arg(path).arg(owner);
    case OthersWrite:
        return QStringLiteral("users other than its owner can write in %1").arg(path);
    case CannotMake:
        return QStringLiteral("%1 cannot be made or opened: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(error)));
    case CannotLock:
        return QStringLiteral("no lock file can be written in %1").arg(path);
    }
    return {};
}

QString Paths::configHome()
{
    return QFile::decodeName(QByteArray::fromStdString(Folders::configHome()));
}

QString Paths::dataHome()
{
    return QFile::decodeName(QByteArray::fromStdString(Folders::dataHome()));
}

QString Paths::runtimeDir(RuntimeProblem* problem)
{
    QByteArray folder;
    RuntimeProblem why;
    // A session's own folder, when it is private to this user (for root
    // when only root can change it: under sudo it may still name the
    // user's).
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty()) {
        why = xdg.startsWith('/') ? privateFolderIn(xdg, "vesk", &folder)
                                  : problemAt(RuntimeProblem::NotAbsolute, xdg);
    }
    // Otherwise no fixed name in a folder everyone may write in, which
    // another user could take first: root's own /run, or the user's cache;
    // where the cache leads into such a folder (a link into /tmp,
    // XDG_CACHE_HOME=/tmp), the user's state folder in the home.
    if (folder.isEmpty()) {
        if (::geteuid() == 0) {
            why = rootOnlyRun(&folder);
        } else {
            const QByteArray home = QByteArray::fromStdString(Folders::home());
            const auto named = [](const char* variable, const QByteArray& otherwise) {
                const QByteArray value = qgetenv(variable);
                return value.startsWith('/') ? value : otherwise;
            };
            for (const QByteArray& base : {named("XDG_CACHE_HOME", home + "/.cache"),
                                           named("XDG_STATE_HOME", home + "/.local/state")}) {
                why = privateFolder(base + '/' + hostFolderName(), true, &folder);
                if (why.isNone())
                    break;
            }
        }
    }
    if (folder.isEmpty()) {
        if (problem)
            *problem = why;
        return {};
    }
    if (problem)
        *problem = {};
    return QFile::decodeName(folder);
}

QString Paths::fromStored(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

} // namespace Vesk::Os
