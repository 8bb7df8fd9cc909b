#pragma once

#include "tools/bookbuilder/BookMetadata.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace Vesk::Tools {

using Signer = std::function<QByteArray(const QByteArray&)>;

// Writes a book package around a book database: the database's extra value
// "info" is the volume's metadata, the members are the database
// "<document id>.db", the cover "<series id>.jpg" (when a cover is given) and
// the pictures under their file names. Throws std::runtime_error with the
// reason when the package cannot be written.
void writeBookPackage(const QString& databasePath, const QString& coverPath, const QStringList& imagePaths,
                      const QString& packagePath, const Signer& sign);

// Writes a PDF book package: the members are the PDF "<document id>.pdf"
// and the cover "<series id>.jpg" (when a cover is given); the description
// carries the metadata with the format "pbk". The PDF is packed with the
// metadata as its document information entry "KAVLOInfo", which is where a
// PDF book keeps it; an encrypted PDF stays encrypted as it was. Throws
// std::runtime_error when the package cannot be written, among others for a
// PDF that opens only with a password.
void writePdfBookPackage(const QString& pdfPath, BookMetadata metadata, const QString& coverPath,
                         const QString& packagePath, const Signer& sign);

// Signs with an RSA private key read from a PEM file (PKCS #1 v1.5 over
// SHA-1, the signature book packages carry). Throws when the key cannot be
// read.
Signer signerFromPemFile(const QString& privateKeyPath);

} // namespace Vesk::Tools
