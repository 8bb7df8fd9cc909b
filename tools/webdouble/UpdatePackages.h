#pragma once

#include "tools/webdouble/BookPackages.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace Vesk::Testing {

// One member of a test archive.
struct ArchiveMember
{
    enum Kind
    {
        File,
        Folder,
        SymLink,
        HardLink
    };
    QString name;
    QByteArray data; // a file's bytes
    Kind kind = File;
    int mode = 0644;      // permission bits
    QString target;       // a link's target
    qint64 zeroBytes = 0; // appended zero bytes (large, well-packed files)
};

// A 7z archive of the members, made in memory. Throws std::runtime_error
// when the archive cannot be written.
QByteArray make7z(const QList<ArchiveMember>& members);

// The Base64 signature of `data` under the key (PKCS #1 v1.5 over SHA-1).
QByteArray signPatch(const QByteArray& data, const PackageKey& key);

} // namespace Vesk::Testing
