/*
 * Packs a list of members into a 7z archive with libarchive, collecting the output in a byte array
 * instead of a file, and signs data with a PackageKey.
 */
#include "tools/webdouble/UpdatePackages.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>
#include <vector>

namespace Vesk::Testing {

namespace {
la_ssize_t write(archive*, void* client, const void* buffer, size_t length)
{
    // The client pointer is make7z()'s `out`. Returning the full length tells libarchive that the
    // whole block was taken.
    auto* out = static_cast<QByteArray*>(client);
    out->append(static_cast<const char*>(buffer), int(length));
    return la_ssize_t(length);
}
} // namespace

QByteArray make7z(const QList<ArchiveMember>& members)
{
    QByteArray out;
    archive* a = archive_write_new();
    archive_write_set_format_7zip(a);
    // A last block of one byte keeps libarchive from padding the end of the archive to a full
    // block.
    archive_write_set_bytes_in_last_block(a, 1);
    if (archive_write_open(a, &out, nullptr, &write, nullptr) != ARCHIVE_OK) {
        archive_write_free(a);
        throw std::runtime_error("cannot open the test archive");
    }
    for (const ArchiveMember& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname_utf8(e, m.name.toUtf8().constData());
        switch (m.kind) {
        case ArchiveMember::File:
            archive_entry_set_filetype(e, AE_IFREG);
            // The size covers both parts written below: 10 bytes of data and 5 zero bytes are
            // announced as 15.
            archive_entry_set_size(e, m.data.size() + m.zeroBytes);
            break;
        case ArchiveMember::Folder:
            archive_entry_set_filetype(e, AE_IFDIR);
            break;
        case ArchiveMember::SymLink:
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink_utf8(e, m.target.toUtf8().constData());
            break;
        case ArchiveMember::HardLink:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_hardlink_utf8(e, m.target.toUtf8().constData());
            break;
        }
        archive_entry_set_perm(e, mode_t(m.mode));
        archive_write_header(a, e);
        if (m.kind == ArchiveMember::File) {
            archive_write_data(a, m.data.constData(), size_t(m.data.size()));
            const std::vector<char> zeros(1 << 20, 0);
            // Zeros go out in pieces of at most 1 MiB, so a large member needs little memory:
            // 2500000 bytes are written as 1048576, 1048576 and 402848.
            for (qint64 left = m.zeroBytes; left > 0;) {
                const qint64 n = qMin<qint64>(left, qint64(zeros.size()));
                archive_write_data(a, zeros.data(), size_t(n));
                left -= n;
            }
        }
        archive_entry_free(e);
    }
    // Closing still sends output through the callback, so `out` is complete only after it. The
    // result is kept because the archive is freed before the throw.
    const bool ok = archive_write_close(a) == ARCHIVE_OK;
    archive_write_free(a);
    if (!ok)
        throw std::runtime_error("cannot write the test archive");
    return out;
}

QByteArray signPatch(const QByteArray& data, const PackageKey& key)
{
    return key.signer()(data).toBase64();
}

} // namespace Vesk::Testing
