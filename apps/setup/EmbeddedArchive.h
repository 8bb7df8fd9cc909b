#pragma once

#include <QString>

// The installation files a single-file installer carries: a 7z archive of
// the shipped folder's content appended to the bootstrap's program file,
// followed by the archive's length (8 bytes, little endian) and the mark
// "VESKSFX1".
namespace EmbeddedArchive {

struct Location
{
    qint64 offset = 0;
    qint64 size = 0; // 0: the program carries no archive
};

// Where the archive lies in the program file.
Location find(const QString& programFile);

// Extracts the archive at `where` in the program file into an existing
// folder. Names that lead out of the folder (absolute, ".."), links that
// point out of it and entries other than files, folders and links are
// refused. False, with the reason, on any failure.
bool extract(const QString& programFile, const Location& where, const QString& folder, QString* error);

// Writes the single-file installer: the bootstrap, then a 7z archive of the
// folder's content (files, folders and links, with their modes), then the
// trailer. False, with the reason, on any failure.
bool write(const QString& bootstrap, const QString& folder, const QString& output, QString* error);

} // namespace EmbeddedArchive
