#include "platform/db/UserDatabase.h"

#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QVector>

namespace Vesk::Db {

namespace {
// SQLite's primary result codes that mean the file itself is bad.
constexpr int kCorrupt = 11;
constexpr int kNotADatabase = 26;
constexpr int kError = 1;
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kFull = 13;

QMutex g_reportMutex;
UserDatabase::Handler g_handler;
QVector<SetAside> g_waiting;

void report(const SetAside& aside)
{
    qWarning("%s: %s could not be read (%s); it is kept as %s and a new one is started.",
             qPrintable(aside.what), qPrintable(aside.path), qPrintable(aside.reason),
             qPrintable(aside.keptAs));
    UserDatabase::Handler handler;
    {
        QMutexLocker lock(&g_reportMutex);
        if (!g_handler) {
            g_waiting << aside;
            return;
        }
        handler = g_handler;
    }
    handler(aside);
}

// Opens and checks once; false when the content failed the check.
std::shared_ptr<Database> tryOpen(const QString& path, const UserDatabase::Check& check,
                                  const Database::Options& options, QString* reason)
{
    auto db = Database::open(path, Database::ReadWrite | Database::Create, options);
    TransactionManager unit(db->begin());
    // Damage in pages the check does not read shows here, before the user's
    // first click reaches it.
    QString verdict;
    try {
        verdict = db->select(QStringLiteral("PRAGMA quick_check(1)")).value(0).value(0).toString();
    } catch (const DatabaseException& e) {
        // The check only reads: "full" here means a page number past the
        // largest a file may have, which only damage can put there.
        if ((e.code() & 0xff) != kFull)
            throw;
        verdict = QStringLiteral("a page number past the largest a file may have (%1)")
                      .arg(QString::fromUtf8(e.what()));
    }
    if (verdict != QLatin1String("ok")) {
        *reason = QStringLiteral("the integrity check says: ") + verdict;
        return nullptr;
    }
    if (check && !check(*db)) {
        *reason = QStringLiteral("its tables are not the ones expected");
        return nullptr;
    }
    unit.commitIfOwner();
    return db;
}
} // namespace

bool UserDatabase::isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == kCorrupt || primary == kNotADatabase;
}

bool UserDatabase::isInUse(int code)
{
    const int primary = code & 0xff;
    return primary == kBusy || primary == kLocked;
}

SetAside UserDatabase::setAside(const QString& path, const QString& what, const QString& reason)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString keptAs = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(keptAs); ++n)
        keptAs = path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(path, keptAs))
        throw Exception("a damaged file cannot be put aside: " + path.toStdString());
    // A journal or write-ahead log belongs with its database.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString companion = path + QLatin1String(suffix);
        if (QFileInfo::exists(companion))
            QFile::rename(companion, keptAs + QLatin1String(suffix));
    }
    SetAside aside{path, keptAs, what, reason};
    report(aside);
    return aside;
}

std::shared_ptr<Database> UserDatabase::open(const QString& path, const QString& what, const Check& check,
                                             const Database::Options& options, SetAside* keptAside)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString reason;
    try {
        if (auto db = tryOpen(path, check, options, &reason))
            return db;
    } catch (const DatabaseException& e) {
        // A header naming a schema format SQLite does not know is damage
        // too, though SQLite reports it as a plain error.
        const bool unknownFormat =
            (e.code() & 0xff) == kError &&
            QString::fromUtf8(e.what()).contains(QLatin1String("unsupported file format"));
        if (!isDamage(e.code()) && !unknownFormat)
            throw;
        reason = QString::fromUtf8(e.what());
    }
    const SetAside aside = setAside(path, what, reason);
    if (keptAside)
        *keptAside = aside;
    // A fresh file that fails its own check is a fault of the program, not
    // of the user's data: it is thrown on.
    if (auto db = tryOpen(path, check, options, &reason))
        return db;
    throw Exception("a new database does not pass its own check: " + path.toStdString());
}

bool hasTables(Database& db, const QStringList& tables)
{
    for (const QString& table : tables) {
        const auto rows = db.select(
            QStringLiteral("SELECT 1 FROM \"sqlite_master\" WHERE \"type\" = 'table' AND \"name\" = ?"),
            {table});
        if (rows.isEmpty())
            return false;
    }
    return true;
}

bool hasColumns(Database& db, const QString& table, const QStringList& columns)
{
    // A pragma takes no bound value: the name is quoted as an identifier.
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    QStringList present;
    for (const Row& row : db.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted)))
        present << row.value(1).toString();
    for (const QString& column : columns)
        if (!present.contains(column))
            return false;
    return true;
}

void UserDatabase::setReportHandler(Handler handler)
{
    QVector<SetAside> waiting;
    {
        QMutexLocker lock(&g_reportMutex);
        g_handler = std::move(handler);
        if (g_handler)
            waiting.swap(g_waiting);
    }
    for (const SetAside& aside : waiting)
        g_handler(aside);
}

} // namespace Vesk::Db
