// The unpacking of patches, in a module of its own: libarchive and the
// libraries under it load when a patch is first unpacked, not with the reader.
#include "update/PatchArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace Vesk::Update {

namespace {

// Lets unique_ptr free the reader on every return path of extract().
struct ArchiveCloser
{
    void operator()(archive* a) const { archive_read_free(a); }
};

// The entry's name as a path below the output folder; empty when it would
// leave the folder.
QString relativeName(QString name)
{
    // Backslashes are converted first, so the checks below see one separator and "..\x" is caught
    // like "../x".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) ||
        (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return {};
    QStringList parts;
    // Empty and "." parts are dropped, so "./a//b" becomes "a/b". A ".." refuses the whole name,
    // even where it would stay inside, as in "a/../b". A name of only "." ends up empty and is
    // refused by the caller too.
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return {};
        if (part != QLatin1String("."))
            parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

// The added slash keeps a sibling with the same prefix out: "/out2" is not inside "/out". Both
// paths must be canonical, since this compares text only.
bool isInside(const QString& path, const QString& root)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// Unpacks the current entry's data to path. The total runs across all entries of the archive, so
// many small files meet the same limits as one large file.
int writeFile(archive* a, archive_entry* entry, const QString& path, qint64 length,
              const PatchArchiveLimits& limits, qint64& total)
{
    // A link or file left at the path is replaced, never written through.
    const QFileInfo existing(path);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked as well.
    // NewOnly below then makes the open fail if something still occupies the path.
    if ((existing.exists() || existing.isSymLink()) && !QFile::remove(path))
        return PatchArchiveFailure;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return PatchArchiveFailure;
    // -1 means that the entry states no size, which switches off the per-entry check below.
    const qint64 declared = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
    qint64 written = 0;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buffer.data(), size_t(buffer.size()));
        if (n < 0)
            return archive_errno(a) == ENOMEM ? PatchArchiveOutOfMemory : PatchArchiveDataError;
        if (n == 0)
            break;
        written += n;
        total += n;
        // Checked before the write, so a block that crosses a limit never reaches the disk. The
        // ratio counts only above ratioFreeSize and is a whole-number division: 5500 bytes from a
        // 1000-byte archive give 5, which a maxRatio of 5 still allows.
        if ((declared >= 0 && written > declared) || total > limits.maxTotalSize ||
            (total > limits.ratioFreeSize && total / qMax<qint64>(length, 1) > limits.maxRatio))
            return PatchArchiveFailure;
        if (file.write(buffer.constData(), n) != n)
            return PatchArchiveFailure;
    }
    // QFile buffers writes, so a full disk may show only here or on closing.
    if (!file.flush())
        return PatchArchiveFailure;
    file.close();
    if (file.error() != QFileDevice::NoError)
        return PatchArchiveFailure;
    // Permission bits only: no set-id bits, nothing writable by others.
    const mode_t perm = archive_entry_perm(entry) & 0755;
    // A mode of 04777 is reduced to 0755, and 0666 to 0644. When no bits remain, the file keeps
    // the permissions it was created with.
    if (perm != 0) {
        QFileDevice::Permissions p;
        if (perm & 0400)
            p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
        if (perm & 0200)
            p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
        if (perm & 0100)
            p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
        if (perm & 0040)
            p |= QFileDevice::ReadGroup;
        if (perm & 0010)
            p |= QFileDevice::ExeGroup;
        if (perm & 0004)
            p |= QFileDevice::ReadOther;
        if (perm & 0001)
            p |= QFileDevice::ExeOther;
        file.setPermissions(p);
    }
    return PatchArchiveOk;
}

// Works through the archive in stored order and stops at the first entry that fails. The data is
// read in place, so it must stay valid until the call returns.
int extract(const char* data, const QString& outputFolder, qint64 length, const PatchArchiveLimits& limits)
{
    if (!data || length <= 0)
        return PatchArchiveNotAnArchive;
    std::unique_ptr<archive, ArchiveCloser> a(archive_read_new());
    if (!a)
        return PatchArchiveOutOfMemory;
    archive_read_support_format_7zip(a.get());
    if (archive_read_open_memory(a.get(), data, size_t(length)) != ARCHIVE_OK)
        return PatchArchiveNotAnArchive;

    QDir().mkpath(outputFolder);
    // An empty canonical path means the folder does not exist, which also covers a failed mkpath
    // above. Resolving links here allows the output folder itself to be reached through one.
    const QString root = QFileInfo(outputFolder).canonicalFilePath();
    if (root.isEmpty())
        return PatchArchiveFailure;

    qint64 total = 0;
    int entries = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF)
            break;
        // Failing on the first header means the data is not a readable archive; failing later
        // means it is damaged. Warnings from libarchive count as failures too.
        if (r != ARCHIVE_OK)
            return entries == 0 ? PatchArchiveNotAnArchive : PatchArchiveDataError;
        if (++entries > limits.maxEntries)
            return PatchArchiveFailure;
        const char* utf8 = archive_entry_pathname_utf8(entry);
        const QString name = QString::fromUtf8(utf8 ? utf8 : archive_entry_pathname(entry));
        if (!name.isEmpty())
            std::printf("%s\n", name.toUtf8().constData());
        const QString relative = relativeName(name);
        const mode_t type = archive_entry_filetype(entry);
        // Only plain files and folders are unpacked; one link or special file ends the whole
        // extraction.
        if (relative.isEmpty() || archive_entry_hardlink(entry) || archive_entry_symlink(entry) ||
            (type != AE_IFREG && type != AE_IFDIR))
            return PatchArchiveFailure;
        const QString path = root + QLatin1Char('/') + relative;
        // A file's parent folders are created here, so the archive need not list them before the
        // file.
        const QString folder = type == AE_IFDIR ? path : QFileInfo(path).path();
        if (!QDir().mkpath(folder))
            return PatchArchiveFailure;
        // A folder reached through a link made before would lead outside.
        if (!isInside(QFileInfo(folder).canonicalFilePath(), root))
            return PatchArchiveFailure;
        if (type == AE_IFDIR)
            continue;
        const int result = writeFile(a.get(), entry, path, length, limits, total);
        if (result != PatchArchiveOk)
            return result;
    }
    std::fflush(stdout);
    return PatchArchiveOk;
}

} // namespace

} // namespace Vesk::Update

// C linkage gives the function a plain symbol name that can be looked up at run time. The
// parameters are still C++ types, so the caller needs a matching Qt and the same
// PatchArchiveLimits layout.
extern "C" VESK_EXPORT int VeskExtractPatchArchive(const char* data, const QString& outputFolder, qint64 length,
                                                   const Vesk::Update::PatchArchiveLimits& limits)
{
    return Vesk::Update::extract(data, outputFolder, length, limits);
}
