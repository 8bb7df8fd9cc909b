#pragma once

#include <QString>
#include <QStringList>

// The installation files a single-file installer carries: a 7z archive of
// the shipped folder's content appended to the bootstrap's program file,
// followed by the archive's length (8 bytes, little endian) and the mark
// "VESKSFX1".
namespace EmbeddedArchive {

enum class State
{
    None,       // the program file is the bootstrap alone
    Complete,   // the archive and its trailer are where the trailer says
    Incomplete, // bytes follow the program without a trailer: cut short
    Damaged,    // a trailer that does not fit the file
};

struct Location
{
    qint64 offset = 0;
    qint64 size = 0; // 0 unless complete
    State state = State::None;
};

// The bytes an ELF program file takes (headers, segments and sections), or
// -1 when the file is no ELF file that can be read.
qint64 programExtent(const QString& programFile);

// Where the archive lies in the program file, and whether the file holds it
// whole: anything after the program itself is taken for an archive.
Location find(const QString& programFile);

// Why an extraction failed.
enum class Failure
{
    None,
    Unreadable, // the installer cannot be read
    Damaged,    // the archive's data are damaged
    Refused,    // an entry leads out of the folder, or is a link or special file
    NoSpace,    // the disk is full
    WriteFailed // another failure to write
};

// Extracts the archive at `where` in the program file into an existing
// folder. Only files and folders whose names stay inside the folder are
// written: absolute names, "..", links, hard links and special files end
// the extraction. False, with the reason and the entry or path concerned,
// on any failure; what was written stays for the caller to remove.
bool extract(const QString& programFile, const Location& where, const QString& folder, Failure* failure,
             QString* detail);

// Writes the single-file installer: the bootstrap, then a 7z archive of the
// folder's content (files and folders, with their modes), then the trailer.
// A link or special file in the folder is refused. False, with the reason,
// on any failure.
bool write(const QString& bootstrap, const QString& folder, const QString& output, QString* error);

// Makes a new folder for the unpacked files that only its user can reach
// (0700), named `prefix` and six random characters: in $TMPDIR, or in the
// system's temporary folder when $TMPDIR is unset, relative, missing or
// cannot take it. Never at the root of the file system. Empty when no
// folder can be made; `tried` then names the folders tried.
QString makePrivateFolder(const QString& prefix, QStringList* tried = nullptr);

} // namespace EmbeddedArchive
