#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Dictionary/Models/AutoCompleteModel.h"
#include "Vesk/UI/Dictionary/Models/EntryModels.h"

#include <QMultiMap>
#include <QStringList>

namespace Vesk::UI::Dictionary {

// What the dictionary page reads of its database: the cited books and the
// completion words. Read on a worker; the catalogue's titles are added on
// the GUI thread.
struct VESK_EXPORT DictionaryData
{
    enum Status
    {
        Loaded,
        Missing,    // no database file
        NoKey,      // encrypted, and the program has no database key
        Unreadable, // locked with another key, or not a database
        Damaged     // opened, but its tables cannot be read
    };

    Status status = Missing;
    BookTable bookTable;
    // Series id to book id, one pair per book row.
    QMultiMap<QString, QString> seriesBooks;
    // The distinct series ids, in ascending order.
    QStringList allSeries;
    QVector<AutoCompleteItem> completions;

    // Reads the database at `path`, encrypting it in place first when it is
    // still plain. Safe on any thread; never throws.
    static DictionaryData load(const QString& path);
    // A series id as the catalogue keys it: at least five digits.
    static QString paddedSeriesId(const QString& id);
};

} // namespace Vesk::UI::Dictionary
