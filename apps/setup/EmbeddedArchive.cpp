/*
 * Joins a bootstrap program and a 7z archive into one installer file and takes them apart again.
 * write() lays out the program, the archive and a trailer; find() reads that layout back, with
 * programExtent() telling it where the program's own bytes stop, and extract() maps and unpacks
 * the range that find() returns. makePrivateFolder() makes a folder that can serve as the
 * destination. The mark and the trailer's length are all these functions share, so a change of
 * layout has to be made in write() and find() together.
 */
#include "apps/setup/EmbeddedArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QtEndian>

#include <archive.h>
#include <archive_entry.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include <elf.h>

#include <sys/stat.h>
#include <unistd.h>

namespace EmbeddedArchive {

namespace {
const QByteArray kMark("VESKSFX1");
// Eight bytes of archive length, then the eight of kMark.
constexpr int kTrailer = 16;

struct ReadCloser
{
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteCloser
{
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFree
{
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// A relative name that stays inside the folder it is joined to.
bool staysInside(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name == QLatin1String("."))
        return false;
    // Whole parts are compared, so "a..b" passes and "../b" does not. extract() cleans the name
    // first, which has already turned "a/../b" into "b".
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

bool isInside(const QString& path, const QString& root)
{
    // The added slash keeps "/tmp/ab" from counting as inside "/tmp/a". An empty path, which
    // canonicalFilePath() gives for something that does not exist, is never inside.
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// Why a write failed: for want of room when said so, or when the volume
// has less free than a block (a short write says nothing).
Failure writeFailure(const QFileDevice& out, const QString& folder)
{
    if (out.error() == QFileDevice::ResourceError)
        return Failure::NoSpace;
    const QStorageInfo volume(folder);
    return volume.isValid() && volume.bytesAvailable() < 1024 * 1024 ? Failure::NoSpace : Failure::WriteFailed;
}

// Returns false whatever it is given, so that a caller can record the reason and leave in one
// statement. Either pointer may be null.
bool fail(Failure* failure, QString* detail, Failure why, const QString& what)
{
    if (failure)
        *failure = why;
    if (detail)
        *detail = what;
    return false;
}

bool failText(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// Copies the bytes as they lie in the file, without swapping; programExtent() therefore lets only
// little-endian files get this far. A short read counts as a failure.
template <class Header> bool readAt(QFile& file, qint64 offset, Header* header)
{
    return file.seek(offset) && file.read(reinterpret_cast<char*>(header), sizeof(Header)) == qint64(sizeof(Header));
}

// The end of the program's own bytes: headers, segments and the sections
// that take room in the file.
template <class Ehdr, class Phdr, class Shdr> qint64 extentOf(QFile& file)
{
    Ehdr header;
    if (!readAt(file, 0, &header) || header.e_ehsize < sizeof(Ehdr))
        return -1;
    // The end only ever grows: each table, segment and section can push it further, in whatever
    // order they lie in the file.
    quint64 end = header.e_ehsize;
    if (header.e_phnum > 0) {
        if (header.e_phentsize < sizeof(Phdr))
            return -1;
        // The tables themselves take room too: 30 headers of 64 bytes at offset 9000 end at 10920.
        // The entry size comes from the file and may exceed the struct, so it is also the step of
        // the loop below.
        end = qMax<quint64>(end, header.e_phoff + quint64(header.e_phnum) * header.e_phentsize);
        for (int i = 0; i < header.e_phnum; ++i) {
            Phdr segment;
            if (!readAt(file, qint64(header.e_phoff + quint64(i) * header.e_phentsize), &segment))
                return -1;
            end = qMax<quint64>(end, quint64(segment.p_offset) + segment.p_filesz);
        }
    }
    if (header.e_shnum > 0) {
        if (header.e_shentsize < sizeof(Shdr))
            return -1;
        end = qMax<quint64>(end, header.e_shoff + quint64(header.e_shnum) * header.e_shentsize);
        for (int i = 0; i < header.e_shnum; ++i) {
            Shdr section;
            if (!readAt(file, qint64(header.e_shoff + quint64(i) * header.e_shentsize), &section))
                return -1;
            // A section such as .bss states a size but has no bytes in the file; counting it would
            // put the end too far and make the archive seem to start late.
            if (section.sh_type != SHT_NOBITS)
                end = qMax<quint64>(end, quint64(section.sh_offset) + section.sh_size);
        }
    }
    return end > quint64(std::numeric_limits<qint64>::max()) ? -1 : qint64(end);
}
} // namespace

qint64 programExtent(const QString& programFile)
{
    QFile file(programFile);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    unsigned char ident[EI_NIDENT];
    if (file.read(reinterpret_cast<char*>(ident), EI_NIDENT) != EI_NIDENT ||
        std::memcmp(ident, ELFMAG, SELFMAG) != 0 || ident[EI_DATA] != ELFDATA2LSB)
        return -1;
    // The class decides the width of the header fields, so the structs must be picked before
    // anything past the identification bytes is read.
    if (ident[EI_CLASS] == ELFCLASS64)
        return extentOf<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr>(file);
    if (ident[EI_CLASS] == ELFCLASS32)
        return extentOf<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr>(file);
    return -1;
}

Location find(const QString& programFile)
{
    QFile file(programFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 fileSize = file.size();
    const qint64 program = programExtent(programFile);
    // Not a program this build makes: only a trailer can tell.
    if (program < 0) {
        // The mark is the second half of the trailer, hence mid(8). Without it a file that is not
        // ELF is reported as carrying no archive, not as a damaged installer.
        if (fileSize < kTrailer || !file.seek(fileSize - kTrailer) || file.read(kTrailer).mid(8) != kMark)
            return {};
    } else if (fileSize == program) {
        return {};
    } else if (fileSize < program + kTrailer) {
        // Too few bytes follow the program to hold even a trailer: a program of 1000 bytes needs a
        // file of at least 1016.
        return {0, 0, State::Incomplete};
    }
    if (!file.seek(fileSize - kTrailer))
        return {0, 0, State::Incomplete};
    const QByteArray trailer = file.read(kTrailer);
    // Without its trailer the download was cut short.
    if (trailer.size() != kTrailer || trailer.mid(8) != kMark)
        return {0, 0, State::Incomplete};
    const quint64 size = qFromLittleEndian<quint64>(trailer.constData());
    const qint64 start = program < 0 ? 0 : program;
    // The archive fills what lies between the program and the trailer,
    // exactly.
    if (size == 0 || size > quint64(fileSize - kTrailer - start) ||
        (program >= 0 && qint64(size) != fileSize - kTrailer - program))
        return {0, 0, State::Damaged};
    // Counted back from the end: a file of 1516 bytes with a length of 500 gives offset 1516 - 16
    // - 500 = 1000, which is where a program of 1000 bytes stops.
    return {fileSize - kTrailer - qint64(size), qint64(size), State::Complete};
}

bool extract(const QString& programFile, const Location& where, const QString& folder, Failure* failure,
             QString* detail)
{
    // Declared before the archive reader, and so destroyed after it: the reader works on memory
    // mapped from this file, and the mapping goes with the file object.
    QFile file(programFile);
    if (where.state != State::Complete || where.size <= 0 || !file.open(QIODevice::ReadOnly))
        return fail(failure, detail, Failure::Unreadable, programFile);
    const uchar* data = file.map(where.offset, where.size);
    if (!data)
        return fail(failure, detail, Failure::Unreadable, programFile);
    std::unique_ptr<archive, ReadCloser> in(archive_read_new());
    archive_read_support_format_7zip(in.get());
    if (archive_read_open_memory(in.get(), data, size_t(where.size)) != ARCHIVE_OK)
        return fail(failure, detail, Failure::Damaged, QString());
    // Links in the folder's own path are resolved once here, because the parents checked below are
    // compared in canonical form. The folder must exist, or this is empty.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return fail(failure, detail, Failure::WriteFailed, folder);
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(in.get(), &entry);
        if (r == ARCHIVE_EOF)
            return true;
        // Warnings from libarchive end the extraction as well; only a plain ARCHIVE_OK goes on.
        if (r != ARCHIVE_OK)
            return fail(failure, detail, Failure::Damaged, QString());
        const char* utf8 = archive_entry_pathname_utf8(entry);
        const QString raw = QString::fromUtf8(utf8 ? utf8 : archive_entry_pathname(entry));
        const QString name = QDir::cleanPath(raw);
        const mode_t type = archive_entry_filetype(entry);
        // Files and folders only: a link, even one that points inside,
        // could be led out of the folder by a later one.
        if (!staysInside(name) || archive_entry_hardlink(entry) ||
            archive_entry_symlink(entry) || (type != AE_IFREG && type != AE_IFDIR))
            return fail(failure, detail, Failure::Refused, raw);
        const QString path = root + QLatin1Char('/') + name;
        // A folder entry is its own parent here, so one mkpath() serves both kinds, and files
        // whose folder has no entry still get one. It must run before the canonical check, which
        // needs an existing path. Packed modes are not applied to folders.
        const QString parent = type == AE_IFDIR ? path : QFileInfo(path).path();
        if (!QDir().mkpath(parent))
            return fail(failure, detail, Failure::WriteFailed, parent);
        // Nothing reached through something already on the disk leads out.
        if (!isInside(QFileInfo(parent).canonicalFilePath(), root))
            return fail(failure, detail, Failure::Refused, raw);
        if (type == AE_IFDIR)
            continue;
        // Modes as packed, without write rights for others.
        const mode_t mode = (archive_entry_perm(entry) & 0755) | 0600;
        QFile out(path);
        // NewOnly fails on a file that is already there, so a name that occurs twice in the
        // archive ends the extraction instead of overwriting the first.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(failure, detail, Failure::Refused, raw);
        const void* block = nullptr;
        size_t length = 0;
        la_int64_t offset = 0;
        int status;
        while ((status = archive_read_data_block(in.get(), &block, &length, &offset)) == ARCHIVE_OK) {
            // Each block states its own offset, and blocks need not adjoin, so the position is set
            // every time.
            if (!out.seek(offset) ||
                out.write(static_cast<const char*>(block), qint64(length)) != qint64(length))
                break;
        }
        // The loop leaves ARCHIVE_OK in status only when it broke off on a failed seek or write.
        // That is tested first, so that a full disk is not reported as a damaged archive.
        if (status == ARCHIVE_OK || !out.flush()) {
            return fail(failure, detail, writeFailure(out, root), path);
        }
        if (status != ARCHIVE_EOF)
            return fail(failure, detail, Failure::Damaged, QString());
        // Closing can still bring up a write error, so the error is read after it and before the
        // mode is set.
        out.close();
        if (out.error() != QFileDevice::NoError)
            return fail(failure, detail, writeFailure(out, root), path);
        // Set by path once the content is complete; unlike a mode given on creation, chmod() is
        // not narrowed by the umask.
        if (::chmod(QFile::encodeName(path).constData(), mode) != 0)
            return fail(failure, detail, Failure::WriteFailed, path);
    }
}

bool write(const QString& bootstrap, const QString& folder, const QString& output, QString* error)
{
    QFile program(bootstrap);
    if (!program.open(QIODevice::ReadOnly))
        return failText(error, QStringLiteral("%1 cannot be read").arg(bootstrap));
    // The archive is found right after the program's own bytes.
    if (programExtent(bootstrap) != program.size())
        return failText(error, QStringLiteral("%1 is not the bootstrap alone").arg(bootstrap));
    // Writes to a temporary file that replaces the output only on commit(), so each early return
    // below leaves an earlier output as it was.
    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly) || out.write(program.readAll()) != program.size())
        return failText(error, QStringLiteral("%1 cannot be written").arg(output));
    const qint64 start = out.pos();

    // Declared after out, and so freed before it: freeing an archive that is still open may write
    // through the callback.
    std::unique_ptr<archive, WriteCloser> a(archive_write_new());
    archive_write_set_format_7zip(a.get());
    // Quick to make and to unpack; the medium's programs pack well enough.
    archive_write_set_format_option(a.get(), "7zip", "compression", "deflate");
    const auto writeOut = [](archive*, void* device, const void* buffer, size_t length) -> la_ssize_t {
        return la_ssize_t(
            static_cast<QSaveFile*>(device)->write(static_cast<const char*>(buffer), qint64(length)));
    };
    if (archive_write_open(a.get(), &out, nullptr, writeOut, nullptr) != ARCHIVE_OK)
        return failText(error, QStringLiteral("the archive cannot be made"));
    const QString root = QDir::cleanPath(folder);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // The cleaned root has no trailing slash, so one more character is skipped: under
        // "/m/ship", "/m/ship/Bin/a" becomes "Bin/a".
        const QString name = info.filePath().mid(root.size() + 1);
        std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
        struct stat st;
        // lstat() describes a link itself and not its target, which lets the type check below see
        // it.
        if (::lstat(QFile::encodeName(info.filePath()).constData(), &st) != 0)
            return failText(error, QStringLiteral("%1 cannot be read").arg(info.filePath()));
        archive_entry_copy_stat(entry.get(), &st);
        // The numeric owner and group of whoever packs the files are not recorded.
        archive_entry_set_uid(entry.get(), 0);
        archive_entry_set_gid(entry.get(), 0);
        QByteArray bytes;
        // The installer unpacks files and folders only.
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            return failText(error, QStringLiteral("%1 is neither a file nor a folder").arg(info.filePath()));
        if (S_ISREG(st.st_mode)) {
            QFile source(info.filePath());
            if (!source.open(QIODevice::ReadOnly))
                return failText(error, QStringLiteral("%1 cannot be read").arg(info.filePath()));
            bytes = source.readAll();
        }
        // The header has to precede the data. Folders and empty files consist of the header alone.
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK ||
            (!bytes.isEmpty() &&
             archive_write_data(a.get(), bytes.constData(), size_t(bytes.size())) != bytes.size()))
            return failText(error, QStringLiteral("%1 cannot be packed").arg(name));
    }
    // Closing writes what the archive still holds back, so the length can be measured only
    // afterwards.
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        return failText(error, QStringLiteral("the archive cannot be made"));
    const quint64 size = quint64(out.pos() - start);
    QByteArray trailer(8, '\0');
    qToLittleEndian<quint64>(size, trailer.data());
    trailer += kMark;
    if (out.write(trailer) != trailer.size() || !out.commit())
        return failText(error, QStringLiteral("%1 cannot be written").arg(output));
    // Only after the commit does the output exist under its name; the bootstrap's modes, with its
    // right to be executed, are carried over.
    QFile::setPermissions(output, QFile::permissions(bootstrap));
    return true;
}

QString makePrivateFolder(const QString& prefix, QStringList* tried)
{
    QStringList places;
    const QString given = qEnvironmentVariable("TMPDIR");
    // An unset TMPDIR reads as an empty string, which is not absolute, and so leaves only /tmp.
    if (QDir::isAbsolutePath(given))
        places << QDir::cleanPath(given);
    if (!places.contains(QStringLiteral("/tmp")))
        places << QStringLiteral("/tmp");
    if (tried)
        tried->clear();
    for (const QString& place : qAsConst(places)) {
        // A folder at the root, where root may write, is no temporary one.
        const QString canonical = QFileInfo(place).canonicalFilePath();
        if (canonical.isEmpty() || canonical == QLatin1String("/")) {
            if (tried)
                *tried << place;
            continue;
        }
        // mkdtemp() replaces the six X in this buffer, which is why the name is read back from it
        // after the call.
        QByteArray name = QFile::encodeName(canonical + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
        if (::mkdtemp(name.data()))
            return QFile::decodeName(name);
        if (tried)
            *tried << place;
    }
    return {};
}

} // namespace EmbeddedArchive
