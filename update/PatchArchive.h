#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk::Update {

// Result codes of extractPatchArchive (those of the 7z format).
enum PatchArchiveResult
{
    PatchArchiveOk = 0,
    PatchArchiveDataError = 1,
    PatchArchiveOutOfMemory = 2,
    PatchArchiveFailure = 11,
    PatchArchiveNotAnArchive = 17
};

// What a patch may unpack to. Like a book package's archive, a patch's may
// lie about its sizes, so the bytes are counted while they are written.
struct VESK_EXPORT PatchArchiveLimits
{
    qint64 maxTotalSize = qint64(3) << 29; // 1.5 GiB
    // Unpacked bytes per archive byte, once more than ratioFreeSize came out.
    qint64 maxRatio = 200;
    qint64 ratioFreeSize = qint64(1) << 20;
    int maxEntries = 65536;
};

// Unpacks a 7z archive held in memory into `outputFolder`, keeping its
// folders and file modes (permission bits only). Entries that would leave
// the folder (absolute names, ".."), links and special files, and archives
// past the limits, fail the extraction with PatchArchiveFailure, as does an
// unpacking module that cannot be loaded (an Os::ModuleFailureWatch of the
// calling thread then says why). The first failure ends it; what was
// written stays for the caller to remove.
VESK_EXPORT int extractPatchArchive(const char* data, const QString& outputFolder, qint64 length,
                                    const PatchArchiveLimits& limits = PatchArchiveLimits());

} // namespace Vesk::Update
