#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlQuery;

namespace Vesk::UI::Subject {

// A statement over the subject database with its values bound in order to
// its "?" marks; outside text never becomes SQL.
struct VESK_EXPORT SqlStatement
{
    QString text;
    QVariantList values;

    // Prepares, binds and runs it; false when SQLite refused it.
    bool exec(QSqlQuery& query) const;
};

// The statements of the subject page. Tabs are 0 keyword, 1 tag, 2 subject;
// any other tab gives the empty statement.
namespace SubjectQueries {

enum Tab
{
    KeywordTab = 0,
    TagTab = 1,
    SubjectTab = 2
};

// "Keyword", "Tag", "Subject" without regard to case; -1 otherwise.
VESK_EXPORT int toTabIndex(const QString& text);
// The column a tab's items are named by: "Keyword", "Tag", "Subject".
VESK_EXPORT QString fieldOf(int tab);

// A tab's plain list with `filter` (a clause with "?" marks) in place.
VESK_EXPORT QString initQuery(int tab, const QString& filter);
// A tab's list limited to items of another tab; %1 takes the clause.
VESK_EXPORT QString getQuery(int from, int to);
// A tab's list limited to books, counted anew within the filter; %1 takes
// the clause. Keyword and tag tabs only.
VESK_EXPORT QString joinQuery(int tab);

// What narrows a tab's list.
struct Filters
{
    // The tab the carried-over items come from, by name ("Keyword", ...).
    QString carriedField;
    QStringList carriedItems;
    QStringList books;
    // Narrows the keyword tab only.
    QStringList keywordTypes;
};

VESK_EXPORT SqlStatement buildQuery(int tab, const Filters& filters);

// The statement that selects the ids of the subjects of `items` (of the
// tab's kind) in `books` (all books when empty). The search runs it as
// text, so the values are SQL literals with their quotes doubled.
VESK_EXPORT QString searchQuery(int tab, const QStringList& items, const QStringList& books);

// The statement that selects the ids of the subjects whose title or one of
// whose keywords holds `text`, in `books` (all books when empty); as text,
// like searchQuery.
VESK_EXPORT QString textQuery(const QString& text, const QStringList& books);

// A text as an SQLite string literal.
VESK_EXPORT QString quoted(const QString& text);

} // namespace SubjectQueries
} // namespace Vesk::UI::Subject
