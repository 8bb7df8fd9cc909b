/*
 * Reads the dictionary's database in one pass into a plain DictionaryData value. load() checks for
 * the file, then for the key, then encrypts a file that is still plain, and stops at the first
 * step that fails, with the status telling which. After that it opens the database, copies the
 * books and the completion words, and drops the connection.
 */
#include "Vesk/UI/Dictionary/Dictionary/DictionaryData.h"

#include "platform/db/SqlCipher.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <exception>

namespace Vesk::UI::Dictionary {

QString DictionaryData::paddedSeriesId(const QString& id)
{
    // Pads but does not cut: "42" becomes "00042", while "123456" stays whole.
    return id.rightJustified(5, QLatin1Char('0'));
}

DictionaryData DictionaryData::load(const QString& path)
{
    DictionaryData data;
    if (!QFileInfo(path).isFile())
        return data;
    if (Vesk::Db::KeyProvider::key().isEmpty()) {
        data.status = NoKey;
        return data;
    }
    if (!Vesk::Db::isDbEncrypted(path) && !Vesk::Db::encryptDB(path)) {
        data.status = Unreadable;
        return data;
    }
    // Every load has a connection of its own.
    const QString connection = QStringLiteral("Dictionary%1").arg(QRandomGenerator::global()->generate());
    {
        // removeDatabase() wants no handle left on the connection, so the database and its query
        // live, and are cleared, inside this block.
        QSqlDatabase db;
        try {
            Vesk::Db::openSqlCipherDatabase(db, connection, path, false);
        } catch (const std::exception&) {
            data.status = Unreadable;
        }
        if (db.isOpen()) {
            QSqlQuery query(db);
            bool read = query.exec(QStringLiteral("SELECT * FROM Books"));
            while (read && query.next()) {
                const QString bookId = query.value(0).toString();
                BookInfo info;
                info.name = QStringLiteral("???");
                info.seriesId = paddedSeriesId(query.value(2).toString());
                info.volume = query.value(3).toInt();
                info.section = query.value(4).toInt();
                data.bookTable.insert(bookId, info);
                data.seriesBooks.insert(info.seriesId, bookId);
            }
            data.allSeries = data.seriesBooks.uniqueKeys();
            const bool completions = query.exec(QStringLiteral("SELECT * FROM AutoComplete ORDER BY Id"));
            while (completions && query.next())
                data.completions << AutoCompleteItem{query.value(1).toString(), query.value(3).toString(),
                                                     query.value(2).toInt()};
            // Loaded needs both queries to run. With Damaged, whatever the other query gave stays
            // in `data`.
            data.status = read && completions ? Loaded : Damaged;
            query = QSqlQuery();
            db.close();
        }
        db = QSqlDatabase();
    }
    QSqlDatabase::removeDatabase(connection);
    return data;
}

} // namespace Vesk::UI::Dictionary
