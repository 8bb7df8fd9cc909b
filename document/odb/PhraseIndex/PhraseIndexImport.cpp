/*
 * Imports the phrase-index source files of one book volume into the store. importVolume opens or
 * joins the store's transaction, clears what the volume had before, then hands every file of the
 * folder to importFile, with a category named after the file. importFile reads the file through a
 * separate read-only Qt SQL connection and creates an index for each entry it reads and an address
 * for each place listed under it. A failure is shown to the user and thrown, so the transaction
 * that holds the deletions and the new rows is not committed here.
 */
#include "document/odb/PhraseIndex/PhraseIndexEntities.h"
#include "document/odb/PhraseIndex/PhraseIndexFactory.h"

#include "core/base/NativeMessage.h"
#include "core/i18n/Translation.h"
#include "core/settings/Settings.h"
#include "core/text/TextDirection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <stdexcept>

namespace Vesk::Document::ODB::PhraseIndex {

namespace {

// The one connection name used for source files. It is registered at the start of an import and
// must be removed at its end, whichever way the import ends.
const QString kConnection = QStringLiteral("PhraseIndicesSourceDB");

// Shows the message, then leaves the import: nothing of it is kept.
[[noreturn]] void fail(const QString& message)
{
    NativeMessage::information(vesk::tr("Error"), message);
    throw std::runtime_error(message.toUtf8().toStdString());
}

[[noreturn]] void failSource(const QString& path, const QSqlError& error)
{
    fail(vesk::tr("Phrase index source cannot be read: %1 (%2)")
             .arg(Utility::isolateLeftToRight(path), error.text()));
}

// Expects `source` to be closed and leaves it open on return; importVolume closes it before the
// next file. The queries are local, so none of them is still holding the file by then.
void importFile(QSqlDatabase& source, const QString& path, const std::shared_ptr<Category>& category,
                const QString& bookId, int volume)
{
    source.setDatabaseName(path);
    source.setConnectOptions(QStringLiteral("QSQLITE_ENABLE_SHARED_CACHE;QSQLITE_OPEN_READONLY"));
    if (!source.open())
        failSource(path, source.lastError());

    const bool ayah = category->isAyah();
    QSqlQuery entries(source);
    QString sql;
    if (ayah) {
        const QString quran = Settings::getQuranDataBaseFileFullPath();
        if (!QFile::exists(quran))
            fail(QStringLiteral("Quran DB Not Found in path: %1").arg(quran));
        // The path is bound, never written into the statement.
        QSqlQuery attach(source);
        attach.prepare(QStringLiteral("ATTACH DATABASE ? AS 'QuranDB'"));
        attach.addBindValue(quran);
        if (!attach.exec())
            failSource(quran, attach.lastError());
        // The file holds only surah and ayah numbers; the verse text comes from the attached Quran
        // database. As this is an inner join, an entry whose verse is not found there gives no
        // row, and its addresses are not imported either. The loop below reads the columns by
        // position, so their order here matters.
        sql = QStringLiteral("SELECT i.Id, i.Surah, i.Ayah, v.VerseContent, v.SearchText \n"
                             "FROM MainIndex i \n"
                             "JOIN QuranDB.QuranSurahVerses v \n"
                             "ON i.Surah = v.QuranSurahId \n"
                             "AND i.Ayah = v.VerseNumber");
    } else {
        sql = QStringLiteral("SELECT i.Id, i.Title, i.Lang \nFROM MainIndex i");
    }
    if (!entries.exec(sql))
        failSource(path, entries.lastError());

    QSqlQuery addresses(source);
    // Prepared once and run again for each entry, with that entry's Id bound anew.
    addresses.prepare(QStringLiteral("SELECT Section, StartPage, StartOffset, Length \n"
                                     "FROM IndexAddress \n"
                                     "WHERE MainIndexId = ?"));
    while (entries.next()) {
        std::shared_ptr<Index> index;
        if (ayah) {
            index = AyahIndex::createIndex(category, entries.value(3).toString(), entries.value(4).toString(),
                                           entries.value(1).toInt(), entries.value(2).toInt());
        } else {
            const QString title = entries.value(1).toString();
            const QString lang = entries.value(2).toString();
            // The flag is set before the language is chosen, so the very entry that turns it on is
            // already stored with its own language.
            if (!lang.isEmpty() && !category->hasLanguage())
                category->setHasLanguage(true);
            const PI::Language language = category->hasLanguage() ? PI::toLanguage(lang) : PI::NoLanguage;
            index = Index::createIndex(category, language, title);
        }
        addresses.addBindValue(entries.value(0).toInt());
        if (!addresses.exec())
            failSource(path, addresses.lastError());
        while (addresses.next())
            Address::createAddress(index, bookId, volume, addresses.value(0).toInt(), addresses.value(1).toInt(),
                                   addresses.value(2).toInt(), addresses.value(3).toInt());
    }
    // next() returns false both at the end and on a read error; without this check a half-read
    // file would be committed as complete.
    if (entries.lastError().isValid())
        failSource(path, entries.lastError());
}

} // namespace

void Factory::importVolume(const QString& folder, const QString& bookId, int volume) const
{
    const QDir dir(folder, QString(), QDir::Name | QDir::IgnoreCase, QDir::Files);
    {
        auto tm = getTransaction();
        try {
            // The volume's old addresses go first, so importing it twice does not double them. A
            // folder without files therefore just empties the volume.
            if (Address::deleteByBookAndVolume(bookId, volume) > 0)
                Index::deleteAddresslessIndices();
            {
                QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
                try {
                    for (const QFileInfo& file : dir.entryInfoList()) {
                        // Only the last suffix is dropped: "Topics.v2.db" fills the category
                        // "Topics.v2".
                        const auto category = Category::createCategory(file.completeBaseName());
                        importFile(source, file.absoluteFilePath(), category, bookId, volume);
                        // Closing also drops the attached Quran database, which an ayah file
                        // attaches afresh under the same name.
                        source.close();
                    }
                } catch (...) {
                    source.close();
                    // Qt wants no QSqlDatabase handle left when a connection is removed, so this
                    // one is emptied first. On the normal path the inner block ends its life.
                    source = QSqlDatabase();
                    QSqlDatabase::removeDatabase(kConnection);
                    throw;
                }
                source.close();
            }
            QSqlDatabase::removeDatabase(kConnection);
            // When the import joined an outer operation, this commits nothing and the outer one
            // decides.
            tm.commitIfOwner();
        } catch (...) {
            // Rows made in the transaction are gone; so must their objects be.
            if (tm.isOwner())
                clearObjectCache();
            throw;
        }
    }
    // Sent after the block, when the import's own hold on the transaction has ended, and not sent
    // at all when the import throws.
    emit const_cast<Factory*>(this)->dataChanged();
}

} // namespace Vesk::Document::ODB::PhraseIndex
