#pragma once

#include "platform/os/Export.h"
#include "Vesk/UI/Bibliography/About/Toc.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace Vesk::Db {
class Database;
}

namespace Vesk::UI::Bibliography {

// The folders of the about databases, one file per id.
enum class AboutFolder
{
    Book = 0,     // a book's introduction
    Author = 1,   // an author's introduction
    Biography = 2 // an author's biography
};

// The folder of a kind of about database in the installation's data:
// <root>/Data/About/Books, Authors or Biographies (no trailing "/").
VESK_EXPORT QString aboutFolderPath(AboutFolder folder);
// The file of an id in a folder; empty for an id that is not made of ASCII
// letters, digits and "_", so that an id never leads outside the folder.
VESK_EXPORT QString aboutDatabasePath(AboutFolder folder, const QString& id);
// The tables a locale reads: Arabic and English their own, every other
// language the Persian ones.
VESK_EXPORT AboutLanguage aboutLanguage(const QLocale& locale = QLocale());

// The text of one language of an about database.
struct VESK_EXPORT AboutText
{
    enum Status
    {
        Missing,    // no file, or an id that names none
        Unreadable, // the file cannot be opened or lacks its tables
        Loaded
    };
    Status status = Missing;
    QStringList contents; // the Content rows in ascending id
    QVector<int> contentIds;
    // The first entry without a parent; its entries load their children
    // from `database`, which stays open while they are held.
    std::shared_ptr<Toc> root;
    std::shared_ptr<Db::Database> database;

    bool hasText() const { return status == Loaded && !contents.isEmpty(); }
};

// Reads the file's tables of the locale's language, read-only.
VESK_EXPORT AboutText readAboutText(const QString& path, const QLocale& locale = QLocale());

} // namespace Vesk::UI::Bibliography
