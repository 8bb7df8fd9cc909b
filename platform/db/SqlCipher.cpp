/*
 * Finds the database key, opens encrypted databases through Qt's SQLite driver and converts plain
 * files to encrypted ones. New connections and conversions both need a key from KeyProvider::key()
 * and a driver that sqlCipherAvailable() has found to run on SQLCipher. They use a driver
 * registered here under its own name, while the availability check goes through the stock QSQLITE
 * name. A conversion works on a copy beside the file and swaps it in only after the copy has been
 * checked.
 */
#include "platform/db/SqlCipher.h"

#include "platform/db/Exceptions.h"
#include "platform/os/Module.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPluginLoader>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlDriverPlugin>
#include <QSqlError>
#include <QSqlQuery>

#include <mutex>

namespace Vesk::Db {

QString KeyProvider::installedKeyFile()
{
    // The installation is the nearest folder above this library that holds
    // Bin/Vesk, as the settings find it; the build tree is laid out alike.
    QString dir = Os::Module::folderOf(reinterpret_cast<const void*>(&KeyProvider::installedKeyFile));
    // From /opt/x/lib the loop tries /opt/x/lib/Bin/Vesk, then /opt/x/Bin/Vesk, and on a match
    // there gives /opt/x/Data/vesk-db.key. The root folder is its own parent, which ends the climb
    // with an empty path.
    while (!dir.isEmpty()) {
        if (QFileInfo(dir + QStringLiteral("/Bin/Vesk")).isDir())
            return QDir::cleanPath(dir) + QStringLiteral("/Data/vesk-db.key");
        const QString up = QFileInfo(dir).absolutePath();
        if (up == dir)
            break;
        dir = up;
    }
    return {};
}

QString KeyProvider::keyFile()
{
    // Named in the environment (even empty), the file is taken as it is.
    if (qEnvironmentVariableIsSet("VESK_DB_KEY_FILE"))
        return QString::fromLocal8Bit(qgetenv("VESK_DB_KEY_FILE"));
    return installedKeyFile();
}

QByteArray KeyProvider::key()
{
    // A non-empty VESK_TEST_DB_KEY wins over any key file. Both sources are hashed with SHA-256,
    // so the key has 32 bytes whatever the length of the input.
    const QByteArray testKey = qgetenv("VESK_TEST_DB_KEY");
    if (!testKey.isEmpty())
        return QCryptographicHash::hash(testKey, QCryptographicHash::Sha256);
    const QString keyFile = KeyProvider::keyFile();
    if (keyFile.isEmpty())
        return {};
    // An unreadable file gives an empty key, which callers treat as no key configured.
    QFile f(keyFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

bool KeyProvider::ensureKeyFile(QString* error)
{
    // Only a file named in the environment is ever created. Without that variable the result is
    // still true, so true means that nothing failed, not that a key exists.
    const QString path = QString::fromLocal8Bit(qgetenv("VESK_DB_KEY_FILE"));
    if (path.isEmpty() || QFileInfo::exists(path))
        return true;
    QByteArray key(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(key.data()),
                                         reinterpret_cast<quint32*>(key.data() + key.size()));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile puts the file in place only on commit. A half-written key file would pass the
    // exists() test above on the next call and be kept.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(key) != key.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write the key file %1").arg(path);
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool isDbEncrypted(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A plain SQLite file starts with these 16 bytes, the closing zero included, hence the
    // explicit length. This tests the header only: other content of 16 bytes or more counts as
    // encrypted, a shorter or unreadable file does not.
    const QByteArray head = f.read(16);
    return head.size() == 16 && head != QByteArray("SQLite format 3\0", 16);
}

QString sqlCipherDriverName()
{
    return QStringLiteral("SQLITECIPHER");
}

namespace {

// Qt's own SQLite driver, made through its plug-in so that no private Qt
// header is needed. With libsqlcipher loaded first the driver runs on it.
class SqlCipherDriverCreator : public QSqlDriverCreatorBase
{
public:
    QSqlDriver* createObject() const override
    {
        QStringList dirs = QCoreApplication::libraryPaths();
        for (const QString& dir : qAsConst(dirs)) {
            const QString file = dir + QStringLiteral("/sqldrivers/libqsqlite.so");
            if (!QFileInfo::exists(file))
                continue;
            // The plug-in stays loaded when the loader goes out of scope, so the driver made from
            // it remains usable.
            QPluginLoader loader(file);
            if (auto* plugin = qobject_cast<QSqlDriverPlugin*>(loader.instance()))
                return plugin->create(QStringLiteral("QSQLITE"));
        }
        // Without a driver the connection is invalid, which openSqlCipherDatabase() checks after
        // addDatabase().
        return nullptr;
    }
};

// The variable exists only to run the registration while the library loads, before a connection
// can ask for the driver. Qt takes ownership of the creator.
const bool g_registered = [] {
    QSqlDatabase::registerSqlDriver(QStringLiteral("SQLITECIPHER"), new SqlCipherDriverCreator);
    return true;
}();

QString uniqueConnectionName(const char* what)
{
    // One counter serves all prefixes, so two calls never share a name: "vesk-cipher-check-0" may
    // be followed by "vesk-encrypt-1".
    static QAtomicInt counter;
    return QStringLiteral("vesk-%1-%2").arg(QLatin1String(what)).arg(counter.fetchAndAddOrdered(1));
}

} // namespace

bool sqlCipherAvailable()
{
    static std::once_flag once;
    static bool available = false;
    std::call_once(once, [] {
        const QString name = uniqueConnectionName("cipher-check");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("PRAGMA cipher_version")) && q.next())
                    available = !q.value(0).toString().isEmpty();
            }
            db.close();
        }
        // Qt wants no QSqlDatabase or QSqlQuery of a connection left when it is removed; the inner
        // block has ended them by now.
        QSqlDatabase::removeDatabase(name);
    });
    return available;
}

void openSqlCipherDatabase(QSqlDatabase& db, const QString& connection, const QString& path, bool create)
{
    // A connection already open under this name is reused as it is; path and create are not looked
    // at.
    if (QSqlDatabase::contains(connection)) {
        db = QSqlDatabase::database(connection, true);
        if (db.isOpen())
            return;
    }
    if (!sqlCipherAvailable())
        throw DatabaseException(26,
                                "the SQLite driver does not run on SQLCipher: encrypted databases cannot be "
                                "opened");
    // The driver would create a missing file on open, so this test is what makes create=false
    // hold.
    if (!create && !QFileInfo::exists(path))
        throw DatabaseException(14, "unable to open database file: " + path.toStdString());
    const QByteArray key = KeyProvider::key();
    if (key.isEmpty())
        throw DatabaseException(26, "no database key is configured: " + path.toStdString());

    // Clears the caller's handle and the connection name, so that a later attempt starts afresh.
    // It always throws, so nothing after a call to it runs.
    auto fail = [&](const std::string& message) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        throw DatabaseException(26, message + ": " + path.toStdString());
    };
    db = QSqlDatabase::addDatabase(sqlCipherDriverName(), connection);
    if (!db.isValid()) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        throw DatabaseException(1, "the SQLITECIPHER driver is not available");
    }
    db.setDatabaseName(path);
    if (!db.open())
        fail("unable to open database file");
    QSqlQuery q(db);
    // The key is hexadecimal text made here, never outside input.
    if (!q.exec(QStringLiteral("PRAGMA key=\"x'%1'\"").arg(QString::fromLatin1(key.toHex()))))
        fail("the database key was refused");
    if (!q.exec(QStringLiteral("PRAGMA foreign_keys=ON")))
        fail("not a database or wrong key");
    // Setting the key does not verify it. This query is the first to read the file's content, so a
    // wrong key shows up here.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        fail("not a database or wrong key");
}

bool encryptDB(const QString& path)
{
    // Conversions run one at a time within the process; a second caller for the same file then
    // finds it encrypted and returns true.
    static QMutex lock;
    QMutexLocker locker(&lock);
    if (isDbEncrypted(path))
        return true;
    const QByteArray key = KeyProvider::key();
    if (key.isEmpty() || !QFileInfo(path).isFile() || !sqlCipherAvailable())
        return false;
    const QString temporary = path + QStringLiteral(".encrypting");
    // A copy left by an interrupted run would otherwise be attached with its old content and clash
    // with the export.
    QFile::remove(temporary);
    const QString name = uniqueConnectionName("encrypt");
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(sqlCipherDriverName(), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            // Both values are bound: the path is outside input.
            q.prepare(QStringLiteral("ATTACH DATABASE ? AS encrypted KEY ?"));
            q.addBindValue(temporary);
            q.addBindValue(QStringLiteral("x'%1'").arg(QString::fromLatin1(key.toHex())));
            // The source is opened without a key, as it is plain; the export writes its content
            // into the attached file under the new key.
            done = q.exec() && q.exec(QStringLiteral("SELECT sqlcipher_export('encrypted')")) &&
                   q.exec(QStringLiteral("DETACH DATABASE encrypted"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // A file that held no SQLite data yields an empty copy: not a success.
    done = done && isDbEncrypted(temporary);
    if (done) {
        const QString aside = path + QStringLiteral(".plain");
        QFile::remove(aside);
        // QFile::rename does not overwrite, so the original has to move aside first. If the copy
        // cannot take its place, the original is moved back, and it is deleted only after both
        // renames succeed.
        done = QFile::rename(path, aside);
        if (done && !QFile::rename(temporary, path)) {
            QFile::rename(aside, path);
            done = false;
        }
        if (done)
            QFile::remove(aside);
    }
    if (!done)
        QFile::remove(temporary);
    return done;
}

} // namespace Vesk::Db

namespace Vesk {

QString sqliteMemoryDBFileName()
{
    // Each call names a new in-memory database, the first being vesk-mem-1. The shared cache lets
    // several connections of the process, such as one per thread, see the same data while at least
    // one stays open.
    static QAtomicInt counter;
    return QStringLiteral("file:vesk-mem-%1?mode=memory&cache=shared").arg(counter.fetchAndAddOrdered(1) + 1);
}

} // namespace Vesk
