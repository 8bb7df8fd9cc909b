#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QString>

class QSqlDatabase;

namespace Vesk::Db {

// The key of the program's encrypted databases: 32 raw bytes, derived from
// the key file the installation carries (Data/vesk-db.key), or from the one
// VESK_DB_KEY_FILE names instead, or in tests from the text of
// VESK_TEST_DB_KEY. Empty when there is none. Never logged or shown.
class VESK_EXPORT KeyProvider
{
public:
    static QByteArray key();
    // The key file in use: VESK_DB_KEY_FILE when it is set (an empty value
    // names none), otherwise installedKeyFile().
    static QString keyFile();
    // Data/vesk-db.key of the installation this library belongs to.
    static QString installedKeyFile();
    // For the tools that build the encrypted databases: writes a fresh random
    // key to the file VESK_DB_KEY_FILE names, readable by its owner only,
    // unless it exists. False (with the reason) when it cannot be written.
    static bool ensureKeyFile(QString* error);
};

// True when the file exists, is at least 16 bytes long and does not begin
// with the plain SQLite header.
VESK_EXPORT bool isDbEncrypted(const QString& path);

// Whether Qt's SQLite driver runs on SQLCipher in this process (the program
// must load libsqlcipher before the driver). Checked once.
VESK_EXPORT bool sqlCipherAvailable();

// Opens (or reuses) the Qt connection `connection` on an encrypted database
// with the program's key, through the "SQLITECIPHER" driver. A missing file
// is an error unless `create` is set; a wrong key, a missing key or a
// driver without SQLCipher throws DatabaseException and leaves no open
// connection behind. Never creates a plain file in place of an encrypted one.
VESK_EXPORT void openSqlCipherDatabase(QSqlDatabase& db, const QString& connection, const QString& path,
                                       bool create);

// Encrypts a plain SQLite file with the program's key: the data is copied
// into an encrypted file beside it, which then takes the file's place, so a
// failure leaves the plain file as it was. Runs under one process-wide lock,
// and an already encrypted file is left alone (true). False when there is
// no key, the file is not a readable SQLite database or cannot be replaced.
VESK_EXPORT bool encryptDB(const QString& path);

// The driver name that yields Qt's SQLite driver running on SQLCipher.
VESK_EXPORT QString sqlCipherDriverName();

} // namespace Vesk::Db

namespace Vesk {

// A fresh name for a private in-memory SQLite database at every call, as a
// URI ("file:vesk-mem-<n>?mode=memory&cache=shared"). Connections opened on
// one name with the option QSQLITE_OPEN_URI share its data while any of them
// is open; two names never meet.
VESK_EXPORT QString sqliteMemoryDBFileName();

} // namespace Vesk
