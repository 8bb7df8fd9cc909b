/*
 * Copies the files of an installation disk by disk on a pool thread and undoes the work if the run
 * fails or is cancelled. start() queues one task per disk. The task lists every file first, then
 * makes the folders, then copies in chunks, and its finish signal brings control back to
 * onFinish(), which ends the run or goes on to the next disk. A negative m_lastResult or a
 * cancelled m_status is what stops each stage. The disk index and the accumulated progress change
 * only between two tasks, while no copy is reading them.
 */
#include "apps/setupcopy/FolderCopier.h"

#include "apps/setupcopy/SetupGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QtConcurrent>

#include <algorithm>

#include <sys/stat.h>

namespace {
// 262144 bytes: the step between two looks at the cancel flag, and also the free space below which
// outOfSpace() calls a volume full.
constexpr qint64 kChunk = 256 * 1024;

// A write that failed for want of room: said so, or a volume with less
// free than the chunk it could not take (a short write says nothing).
bool outOfSpace(const QFileDevice& out, const QString& target)
{
    if (out.error() == QFileDevice::ResourceError)
        return true;
    const QStorageInfo volume(QFileInfo(target).absolutePath());
    return volume.isValid() && volume.bytesAvailable() < kChunk;
}

// Shared by all copiers and read on the pool thread without a lock, so it has to be set while no
// copy runs.
std::function<void()> g_chunkObserver;

struct Item
{
    QString source; // a file or a folder
    QString targetFolder;
};

struct FileCopy
{
    QString source;
    QString target;
    qint64 size = 0;
};
} // namespace

void FolderCopier::setChunkObserver(std::function<void()> observer)
{
    g_chunkObserver = std::move(observer);
}

bool isSafeRelativePath(const QString& relative)
{
    // Backslashes become slashes first, so that "a\..\..\b" is split into parts like its slash
    // form. Only a whole part ".." is refused: "a..b/c" passes.
    const QString path = QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(path))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(),
                        [](const QString& part) { return part == QLatin1String(".."); });
}

QString linkOnTheWay(const QString& root, const QString& path)
{
    const QString top = QDir::cleanPath(root);
    const QString target = QDir::cleanPath(path);
    // The added slash keeps "/opt/app2" from counting as below "/opt/app". The root itself is not
    // below itself either, so a link at the root is not reported.
    if (!target.startsWith(top + QLatin1Char('/')))
        return {};
    QString entry = top;
    for (const QString& part : target.mid(top.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        entry += QLatin1Char('/') + part;
        struct stat status;
        // lstat looks at the entry itself, where stat would follow the link and hide it. An entry
        // that does not exist has nothing below it, so the walk can end here.
        if (::lstat(QFile::encodeName(entry).constData(), &status) != 0)
            return {};
        if (S_ISLNK(status.st_mode))
            return entry;
    }
    return {};
}

FolderCopier::FolderCopier(QObject* parent) : QObject(parent)
{
    // The task emits finish on a pool thread; the queued connection makes onFinish() run in this
    // object's own thread, after control has returned to its event loop.
    connect(this, &FolderCopier::finish, this, &FolderCopier::onFinish, Qt::QueuedConnection);
}

FolderCopier::~FolderCopier()
{
    // A task still running would report to a gone object.
    m_status = Cancelled;
    // This waits for everything in the global pool, not just this copier's task. The status has to
    // be set first, so that a running copy stops at its next chunk instead of going on to the end.
    QThreadPool::globalInstance()->waitForDone();
}

void FolderCopier::start(const QList<SetupDisk>& disks, const QString& destination)
{
    m_destination = destination;
    m_link.clear();
    m_running = true;
    m_totalSize = 0;
    m_disks = disks;
    for (const SetupDisk& disk : m_disks)
        m_totalSize += disk.size;
    // An empty disk list is not checked but still runs a task, which can bring over the setup's
    // own files.
    if (m_disks.isEmpty() || !m_diskCheck || m_diskCheck(m_disks.at(m_diskIndex))) {
        runCurrentDisk();
        return;
    }
    // The refusal is reported from within start() itself, so the receiver must be connected before
    // the call. There is nothing to roll back yet.
    m_lastResult = -1;
    m_running = false;
    emit copyCanceled();
}

void FolderCopier::runCurrentDisk()
{
    const QStringList files = m_disks.isEmpty() ? QStringList() : m_disks.at(m_diskIndex).files;
    QtConcurrent::run(
        [this, files, destination = m_destination] { copyWithFileOperation(files, destination); });
}

// Example: two disks of 300 and 100 bytes have shares of 0.75 and 0.25. Halfway through the first
// the value is 0.5 * 0.75 * 100000 = 37500; nextDisk() then stores 75000, and halfway through the
// second it is 87500.
int FolderCopier::progressValue(quint64 current, quint64 total)
{
    // The total of the first report above zero holds for the whole disk; later totals are ignored
    // until nextDisk() clears the flag.
    if (!m_totalCaptured) {
        if (current == 0)
            return -1;
        m_capturedPointsTotal = total;
        m_totalCaptured = true;
    }
    double share = 1.0;
    // Disks that all state a size of zero share the bar equally: four of them get 25000 each. The
    // test also avoids a division by zero.
    if (!m_disks.isEmpty())
        share =
            m_totalSize ? double(m_disks.at(m_diskIndex).size) / double(m_totalSize) : 1.0 / m_disks.size();
    const double done = m_capturedPointsTotal ? double(current) / double(m_capturedPointsTotal) : 1.0;
    const quint64 value = quint64(double(m_accumulated) + std::min(done, 1.0) * share * kProgressMaximum);
    return int(std::min<quint64>(value, kProgressMaximum));
}

void FolderCopier::nextDisk()
{
    m_totalCaptured = false;
    // The same share as in progressValue(), so the next disk starts where this one ended. It must
    // be taken before the index moves on, as it belongs to the finished disk.
    const double share =
        m_totalSize ? double(m_disks.at(m_diskIndex).size) / double(m_totalSize) : 1.0 / m_disks.size();
    m_accumulated += quint64(share * kProgressMaximum);
    ++m_diskIndex;
}

void FolderCopier::fail(int code, const QString& error)
{
    // The first failure is the one reported; later steps do not hide it.
    if (m_lastResult >= 0) {
        // The code has to be negative: that sign is what makes the later steps stop and onFinish()
        // roll back.
        m_lastResult = code;
        m_lastError = error;
    }
}

bool FolderCopier::refuseLink(const QString& destination, const QString& path)
{
    const QString link = linkOnTheWay(destination, path);
    if (link.isEmpty())
        return false;
    // Stored before fail() turns the result negative, so the link kept belongs to the failure that
    // is reported.
    if (m_lastResult >= 0)
        m_link = link;
    fail(kLinkOnTheWay, QStringLiteral("a link stands at %1").arg(link));
    return true;
}

void FolderCopier::copyWithFileOperation(const QStringList& files, const QString& destination)
{
    m_lastResult = 0;
    QList<Item> items;
    for (const QString& file : files) {
        if (!isSafeRelativePath(file)) {
            // Leaving the loop does not leave the method: the negative result keeps the folder and
            // copy stages from touching the destination, and finish is still emitted.
            fail(-2, QStringLiteral("unsafe path in the file list: %1").arg(file));
            break;
        }
        const QString rel = QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // "data/img/a.png" goes to the folder "data/img" below the destination; "a.png" has no
        // slash and goes to the destination itself.
        const int cut = rel.lastIndexOf(QLatin1Char('/'));
        const QString target = cut > 0 ? destination + QLatin1Char('/') + rel.left(cut) : destination;
        // The two are joined without a slash, so setupSourceRoot has to end with one.
        items << Item{setupSourceRoot + rel, target};
    }

    // The setup's own files go with the first disk, so that the installed
    // system can be changed, repaired or removed later.
    QString folder = setupSourceRoot + QLatin1String(setupFilesFolderName);
    bool useInstallFolder = true;
    if (!QFileInfo(folder).isDir()) {
        useInstallFolder = false;
        folder = QCoreApplication::applicationDirPath();
        // Goes up two levels from the running program: "/x/app/tools/bin" becomes "/x/app". A
        // folder directly below the root is not cut further.
        for (int i = 0; i < 2; ++i) {
            const int cut = folder.lastIndexOf(QLatin1Char('/'));
            if (cut > 0)
                folder.truncate(cut);
        }
    }
    if (m_diskIndex == 0 && QFileInfo(folder).isDir() && !m_programFolderName.isEmpty()) {
        const QString setupTarget = destination + QLatin1Char('/') + m_programFolderName;
        if (useInstallFolder) {
            // Given as one item, the folder keeps its own name below the program folder. In the
            // other case its entries are listed singly, so they land directly in the program
            // folder.
            items << Item{folder, setupTarget};
        } else {
            const QFileInfoList entries = QDir(folder).entryInfoList(
                QDir::Dirs | QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot);
            if (entries.isEmpty())
                fail(-3, QStringLiteral("no setup files in %1").arg(folder));
            for (const QFileInfo& entry : entries)
                items << Item{entry.absoluteFilePath(), setupTarget};
        }
    }

    // Every file with its target, so that progress counts bytes.
    QList<FileCopy> copies;
    QStringList folders;
    quint64 total = 0;
    for (const Item& item : qAsConst(items)) {
        const QFileInfo source(item.source);
        if (source.isDir()) {
            // A folder item keeps its name: "/media/data" aimed at "/opt/app" fills
            // "/opt/app/data". The base is listed too, so that an empty folder is made as well.
            const QString base = item.targetFolder + QLatin1Char('/') + source.fileName();
            folders << base;
            QDirIterator it(item.source, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                const QFileInfo entry = it.fileInfo();
                // Cuts the source's path off the entry's: "/media/data/img/a.png" leaves
                // "/img/a.png", which is put behind the base.
                const QString target = base + entry.absoluteFilePath().mid(source.absoluteFilePath().size());
                if (entry.isDir()) {
                    folders << target;
                } else {
                    copies << FileCopy{entry.absoluteFilePath(), target, entry.size()};
                    total += quint64(entry.size());
                }
            }
        } else if (source.isFile()) {
            copies << FileCopy{item.source, item.targetFolder + QLatin1Char('/') + source.fileName(),
                               source.size()};
            total += quint64(source.size());
        } else {
            fail(-4, QStringLiteral("missing in the source: %1").arg(item.source));
        }
        folders << item.targetFolder;
    }

    if (m_lastResult >= 0) {
        // A path sorts before any longer path that begins with it, so parents precede children.
        // Duplicates do no harm, as the second one finds its folder there already.
        std::sort(folders.begin(), folders.end());
        for (const QString& path : qAsConst(folders)) {
            // Nothing is made or written through a link below the
            // destination: it would land wherever the link leads.
            if (refuseLink(destination, path))
                break;
            // A folder that was there before is not recorded, so rollback() does not try to remove
            // it.
            if (QFileInfo(path).isDir())
                continue;
            // Parents first: the sorted list has them before their children.
            QString missing = path;
            QStringList made;
            // Gathers each level that mkpath() is about to make. With only "/opt" present,
            // "/opt/app/data" records "/opt/app" and "/opt/app/data", so that rollback() can take
            // both away.
            while (!QFileInfo(missing).exists() && missing.size() > 1) {
                made.prepend(missing);
                missing = QFileInfo(missing).absolutePath();
            }
            if (!QDir().mkpath(path)) {
                fail(-5, QStringLiteral("cannot make the folder %1").arg(path));
                break;
            }
            m_createdFolders << made;
        }
    }

    quint64 done = 0;
    QByteArray buffer;
    for (const FileCopy& copy : qAsConst(copies)) {
        if (m_lastResult < 0 || m_status == Cancelled)
            break;
        emit setStatus(copy.target);
        // The folder pass looked only at folders; this look includes the file's own name, where a
        // link may stand too.
        if (refuseLink(destination, copy.target))
            break;
        QFile in(copy.source);
        // QSaveFile writes to a temporary file and puts it in place at commit(), so an older file
        // stays whole until the new one is complete.
        QSaveFile out(copy.target);
        // Asked before commit(), after which the file would exist in any case. A file that was
        // replaced is not listed as created, and rollback() leaves it in place.
        const bool existed = QFileInfo::exists(copy.target);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
            fail(-6, QStringLiteral("cannot copy %1").arg(copy.source));
            break;
        }
        while (!in.atEnd() && m_status != Cancelled) {
            buffer = in.read(kChunk);
            // An empty read before the end of the file is a read error; without this test the loop
            // would never end.
            if (buffer.isEmpty() || out.write(buffer) != buffer.size()) {
                if (outOfSpace(out, copy.target))
                    fail(kNoSpace, QStringLiteral("no space for %1").arg(copy.target));
                else
                    fail(-6, QStringLiteral("cannot copy %1").arg(copy.source));
                break;
            }
            done += quint64(buffer.size());
            if (g_chunkObserver)
                g_chunkObserver();
            const int value = progressValue(done, total);
            if (value >= 0)
                emit updateProgressValue(value);
        }
        if (m_lastResult < 0 || m_status == Cancelled) {
            out.cancelWriting();
            break;
        }
        // Data still buffered is written out here, so a full volume may show only now, after every
        // write() has succeeded.
        if (!out.commit()) {
            if (outOfSpace(out, copy.target))
                fail(kNoSpace, QStringLiteral("no space for %1").arg(copy.target));
            else
                fail(-6, QStringLiteral("cannot write %1").arg(copy.target));
            break;
        }
        // Set after commit(), when the target has its final name; this carries over such things as
        // the executable bit.
        QFile::setPermissions(copy.target, in.permissions());
        if (!existed)
            m_createdFiles << copy.target;
    }
    // With nothing to copy, no chunk moves the bar, so the disk's whole share is reported at once.
    if (copies.isEmpty() && m_lastResult >= 0 && m_status != Cancelled) {
        const int value = progressValue(1, 1);
        emit updateProgressValue(value);
    }
    // Reached on success, failure and cancel alike. A return further up would leave the run marked
    // as running for good.
    emit finish();
}

void FolderCopier::rollback()
{
    // Files go first, since rmdir() removes only empty folders. The lists hold what all disks so
    // far have created, not just the last one.
    for (const QString& file : qAsConst(m_createdFiles))
        QFile::remove(file);
    // Deepest first; a folder that holds something not ours stays.
    QStringList folders = m_createdFolders;
    // A child's path is longer than its parent's, so sorting by length is enough to put it first.
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : qAsConst(folders))
        QDir().rmdir(folder);
    m_createdFiles.clear();
    m_createdFolders.clear();
}

void FolderCopier::onFinish()
{
    // A cancel that arrives after the last chunk, but before this runs, still undoes the copy.
    if (m_lastResult < 0 || m_status == Cancelled) {
        rollback();
        m_running = false;
        emit copyCanceled();
        return;
    }
    if (m_disks.isEmpty() || m_diskIndex == m_disks.size() - 1) {
        m_running = false;
        emit copyFinished();
        return;
    }
    // Moves the index first, so that the check below asks for the coming disk.
    nextDisk();
    if (!m_diskCheck || m_diskCheck(m_disks.at(m_diskIndex))) {
        runCurrentDisk();
        return;
    }
    // Refusing a later disk gives up the whole run, including what the earlier disks brought.
    m_lastResult = -1;
    rollback();
    m_running = false;
    emit copyCanceled();
}
