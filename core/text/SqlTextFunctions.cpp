/*
 * Gives SQLite the program's own idea of Persian text: a function that normalises a word and a
 * collation that sorts by the Persian alphabet. Both are thin C callbacks that turn SQLite's UTF-8
 * into QString and hand it on. They belong to one connection and not to the database file, so a
 * query or index that names them works only on a connection where they were registered, which
 * opening through openSqlCipherDatabase() does.
 */
#include "core/text/SqlTextFunctions.h"

#include "core/text/TextPreProcess.h"
#include "platform/db/Exceptions.h"
#include "platform/db/SqlCipher.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlcipher/sqlite3.h>

namespace Vesk {

namespace Utility {

namespace {

// The letters in alphabetical order; each Arabic form shares the rank of its
// Persian letter.
int letterRank(QChar c)
{
    // The rank is the group's place in this list, so moving a group changes the order. Indexes
    // already stored with PERSIAN_COLLATION would then no longer match it and need a REINDEX.
    static const QHash<ushort, int> ranks = [] {
        const QStringList letters = {
            QStringLiteral("ءأإٱ"), QStringLiteral("آ"),   QStringLiteral("ا"),  QStringLiteral("ب"),
            QStringLiteral("پ"),    QStringLiteral("ت"),   QStringLiteral("ث"),  QStringLiteral("ج"),
            QStringLiteral("چ"),    QStringLiteral("ح"),   QStringLiteral("خ"),  QStringLiteral("د"),
            QStringLiteral("ذ"),    QStringLiteral("ر"),   QStringLiteral("ز"),  QStringLiteral("ژ"),
            QStringLiteral("س"),    QStringLiteral("ش"),   QStringLiteral("ص"),  QStringLiteral("ض"),
            QStringLiteral("ط"),    QStringLiteral("ظ"),   QStringLiteral("ع"),  QStringLiteral("غ"),
            QStringLiteral("ف"),    QStringLiteral("ق"),   QStringLiteral("کك"), QStringLiteral("گ"),
            QStringLiteral("ل"),    QStringLiteral("م"),   QStringLiteral("ن"),  QStringLiteral("وؤ"),
            QStringLiteral("هةۀ"),  QStringLiteral("یيئى")};
        QHash<ushort, int> map;
        for (int rank = 0; rank < letters.size(); ++rank) {
            for (QChar letter : letters.at(rank))
                map.insert(letter.unicode(), rank);
        }
        return map;
    }();
    return ranks.value(c.unicode(), -1);
}

// SQLite passes lengths in bytes and promises no terminating zero, so both lengths must go into
// the conversion.
int compareUtf8(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return persianCompare(QString::fromUtf8(static_cast<const char*>(a), lengthA),
                          QString::fromUtf8(static_cast<const char*>(b), lengthB));
}

void normalFunction(sqlite3_context* context, int count, sqlite3_value** values)
{
    if (count != 1 || sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is fetched before its byte count, because sqlite3_value_text() may convert the
    // value and so change the count.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const QString normal = TextPreProcess::normalizeWord(
        QString::fromUtf8(text, sqlite3_value_bytes(values[0])), WordNormalizationSettings(0x0200));
    const QByteArray utf8 = normal.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes; `utf8` is gone once this function returns.
    sqlite3_result_text(context, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

} // namespace

// The first differing unit decides, even when it is only another form of the same letter. Blanks
// and ZWNJ have no rank and so sort after letters: کتابها comes before کتاب ها, since at index 4 a
// ranked ه meets an unranked blank.
int persianCompare(const QString& a, const QString& b)
{
    const int n = qMin(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        const QChar x = a.at(i);
        const QChar y = b.at(i);
        if (x == y)
            continue;
        const int rx = letterRank(x);
        const int ry = letterRank(y);
        if (rx >= 0 && ry >= 0 && rx != ry)
            return rx < ry ? -1 : 1;
        if (rx >= 0 && ry < 0)
            return -1;
        if (rx < 0 && ry >= 0)
            return 1;
        if (rx < 0 && ry < 0)
            return x.unicode() < y.unicode() ? -1 : 1;
        // Two forms of one letter: the code point decides, so that the
        // order stays total.
        return x.unicode() < y.unicode() ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool registerSqlTextFunctions(sqlite3* handle)
{
    if (!handle)
        return false;
    // SQLITE_DETERMINISTIC promises the same result for the same input, which SQLite requires of a
    // function used in an index.
    const int function = sqlite3_create_function(handle, "VESKNORMAL", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                 nullptr, &normalFunction, nullptr, nullptr);
    const int collation =
        sqlite3_create_collation(handle, "PERSIAN_COLLATION", SQLITE_UTF8, nullptr, &compareUtf8);
    return function == SQLITE_OK && collation == SQLITE_OK;
}

} // namespace Utility

void openSqlCipherDatabase(QSqlDatabase& db, const QString& connection, const QString& path, bool create)
{
    Db::openSqlCipherDatabase(db, connection, path, create);
    // The driver's handle is a QVariant that holds the pointer itself, so constData() points to a
    // sqlite3*, hence the extra dereference. The type name is checked first because the cast would
    // be wrong for another kind of handle.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        Utility::registerSqlTextFunctions(*static_cast<sqlite3* const*>(handle.constData()));
}

} // namespace Vesk
