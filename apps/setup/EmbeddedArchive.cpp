#include "apps/setup/EmbeddedArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace EmbeddedArchive {

namespace {
const QByteArray kMark("VESKSFX1");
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
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return false;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}
} // namespace

Location find(const QString& programFile)
{
    QFile file(programFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() < kTrailer || !file.seek(file.size() - kTrailer))
        return {};
    const QByteArray trailer = file.read(kTrailer);
    if (trailer.size() != kTrailer || trailer.mid(8) != kMark)
        return {};
    const qint64 size = qint64(qFromLittleEndian<quint64>(trailer.constData()));
    if (size <= 0 || size > file.size() - kTrailer)
        return {};
    return {file.size() - kTrailer - size, size};
}

bool extract(const QString& programFile, const Location& where, const QString& folder, QString* error)
{
    QFile file(programFile);
    if (where.size <= 0 || !file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("the installer cannot be read"));
    const uchar* data = file.map(where.offset, where.size);
    if (!data)
        return fail(error, QStringLiteral("the installer cannot be read"));
    std::unique_ptr<archive, ReadCloser> in(archive_read_new());
    archive_read_support_format_7zip(in.get());
    if (archive_read_open_memory(in.get(), data, size_t(where.size)) != ARCHIVE_OK)
        return fail(error, QStringLiteral("the installation files are damaged"));
    const QString root = QDir::cleanPath(folder) + QLatin1Char('/');
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(in.get(), &entry);
        if (r == ARCHIVE_EOF)
            return true;
        if (r != ARCHIVE_OK)
            return fail(error, QStringLiteral("the installation files are damaged"));
        const char* utf8 = archive_entry_pathname_utf8(entry);
        const QString name = QDir::cleanPath(QString::fromUtf8(utf8 ? utf8 : archive_entry_pathname(entry)));
        if (!staysInside(name))
            return fail(error, QStringLiteral("the installation files name a place outside their folder"));
        const QString path = root + name;
        const mode_t type = archive_entry_filetype(entry);
        // Modes as packed, without write rights for others.
        const mode_t mode = (archive_entry_perm(entry) & 0755) | 0600;
        if (type == AE_IFDIR) {
            if (!QDir().mkpath(path))
                return fail(error, QStringLiteral("the folder %1 cannot be made").arg(path));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return fail(error, QStringLiteral("the folder of %1 cannot be made").arg(path));
        if (type == AE_IFLNK) {
            const char* target = archive_entry_symlink(entry);
            const QString link = QString::fromUtf8(target ? target : "");
            // A link may lead to a neighbour, never out of the folder.
            if (!staysInside(QDir::cleanPath(QFileInfo(name).path() + QLatin1Char('/') + link)) ||
                link.startsWith(QLatin1Char('/')) || !QFile::link(link, path))
                return fail(error, QStringLiteral("the link %1 is refused").arg(name));
            continue;
        }
        if (type != AE_IFREG || archive_entry_hardlink(entry))
            return fail(error, QStringLiteral("the entry %1 is refused").arg(name));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(error, QStringLiteral("%1 cannot be written").arg(path));
        const void* block = nullptr;
        size_t length = 0;
        la_int64_t offset = 0;
        int status;
        while ((status = archive_read_data_block(in.get(), &block, &length, &offset)) == ARCHIVE_OK) {
            if (!out.seek(offset) ||
                out.write(static_cast<const char*>(block), qint64(length)) != qint64(length))
                return fail(error, QStringLiteral("%1 cannot be written").arg(path));
        }
        if (status != ARCHIVE_EOF)
            return fail(error, QStringLiteral("the installation files are damaged"));
        out.close();
        if (out.error() != QFileDevice::NoError || ::chmod(QFile::encodeName(path).constData(), mode) != 0)
            return fail(error, QStringLiteral("%1 cannot be written").arg(path));
    }
}

bool write(const QString& bootstrap, const QString& folder, const QString& output, QString* error)
{
    QFile program(bootstrap);
    if (!program.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("%1 cannot be read").arg(bootstrap));
    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly) || out.write(program.readAll()) != program.size())
        return fail(error, QStringLiteral("%1 cannot be written").arg(output));
    const qint64 start = out.pos();

    std::unique_ptr<archive, WriteCloser> a(archive_write_new());
    archive_write_set_format_7zip(a.get());
    // Quick to make and to unpack; the medium's programs pack well enough.
    archive_write_set_format_option(a.get(), "7zip", "compression", "deflate");
    const auto writeOut = [](archive*, void* device, const void* buffer, size_t length) -> la_ssize_t {
        return la_ssize_t(
            static_cast<QSaveFile*>(device)->write(static_cast<const char*>(buffer), qint64(length)));
    };
    if (archive_write_open(a.get(), &out, nullptr, writeOut, nullptr) != ARCHIVE_OK)
        return fail(error, QStringLiteral("the archive cannot be made"));
    const QString root = QDir::cleanPath(folder);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = info.filePath().mid(root.size() + 1);
        std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
        struct stat st;
        if (::lstat(QFile::encodeName(info.filePath()).constData(), &st) != 0)
            return fail(error, QStringLiteral("%1 cannot be read").arg(info.filePath()));
        archive_entry_copy_stat(entry.get(), &st);
        archive_entry_set_uid(entry.get(), 0);
        archive_entry_set_gid(entry.get(), 0);
        QByteArray bytes;
        if (info.isSymLink()) {
            // The link's own text: a relative link stays relative.
            std::array<char, 4096> target{};
            const ssize_t n =
                ::readlink(QFile::encodeName(info.filePath()).constData(), target.data(), target.size() - 1);
            archive_entry_set_symlink(entry.get(), n > 0 ? target.data() : "");
        } else if (info.isFile()) {
            QFile source(info.filePath());
            if (!source.open(QIODevice::ReadOnly))
                return fail(error, QStringLiteral("%1 cannot be read").arg(info.filePath()));
            bytes = source.readAll();
        }
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK ||
            (!bytes.isEmpty() &&
             archive_write_data(a.get(), bytes.constData(), size_t(bytes.size())) != bytes.size()))
            return fail(error, QStringLiteral("%1 cannot be packed").arg(name));
    }
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        return fail(error, QStringLiteral("the archive cannot be made"));
    const quint64 size = quint64(out.pos() - start);
    QByteArray trailer(8, '\0');
    qToLittleEndian<quint64>(size, trailer.data());
    trailer += kMark;
    if (out.write(trailer) != trailer.size() || !out.commit())
        return fail(error, QStringLiteral("%1 cannot be written").arg(output));
    QFile::setPermissions(output, QFile::permissions(bootstrap));
    return true;
}

} // namespace EmbeddedArchive
