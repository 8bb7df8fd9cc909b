/*
 * Builds the SQL behind the three lists of the subject page and behind its searches, and runs the
 * statements that carry bound values. buildQuery chooses between a plain list, a list joined to
 * another tab and a list recounted over books, then puts one WHERE clause into the template's %1.
 * Its values travel apart from the text, in the order of their "?" marks, until SqlStatement::exec
 * binds them. searchQuery and textQuery instead return finished text, with every value written as
 * a literal through quoted. No state is kept here: a result depends on the arguments alone.
 */
#include "Vesk/UI/Subject/Subject/SubjectQueries.h"

#include <QSqlQuery>

namespace Vesk::UI::Subject {

// The query must already belong to an open connection, since only text and values come from here.
// QSqlQuery::prepare refuses an empty text, so the empty statement of an unknown tab ends as
// false.
bool SqlStatement::exec(QSqlQuery& query) const
{
    if (!query.prepare(text))
        return false;
    // Binding is by position and has to follow prepare, which drops earlier bindings: the first
    // value goes to the first "?", so `values` must keep the order of the marks in `text`.
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

namespace SubjectQueries {

namespace {

// "?,?,?" for the items, whose values go to `values`.
QString marks(const QStringList& items, QVariantList& values)
{
    // Items "a" and "b" give "?,?" and append a and b to `values`, after whatever it already
    // holds. An empty list gives an empty string, so buildQuery calls this only for lists with
    // items.
    QStringList list;
    for (const QString& item : items) {
        list << QStringLiteral("?");
        values << item;
    }
    return list.join(QLatin1Char(','));
}

// Exactly one clause of a statement may pass `first`, and it must be the leading one. The
// two-argument arg fills both places in one pass, so a "%1" or "%2" inside literals passed as
// `marks` is left as it is.
QString clause(bool first, const QString& column, const QString& marks)
{
    return (first ? QStringLiteral(" WHERE %1 IN(%2)") : QStringLiteral(" AND %1 IN(%2)")).arg(column, marks);
}

} // namespace

int toTabIndex(const QString& text)
{
    // The position in this list is the result, so the order must stay that of the Tab enum. "tag"
    // gives 1; " tag" gives -1, because the text is not trimmed.
    const QStringList names{QStringLiteral("Keyword"), QStringLiteral("Tag"), QStringLiteral("Subject")};
    for (int i = 0; i < names.size(); ++i) {
        if (text.compare(names.at(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString fieldOf(int tab)
{
    switch (tab) {
    case KeywordTab:
        return QStringLiteral("Keyword");
    case TagTab:
        return QStringLiteral("Tag");
    case SubjectTab:
        return QStringLiteral("Subject");
    }
    return QString();
}

// The templates have no WHERE of their own, so `filter` must bring it; an empty filter gives the
// whole list.
QString initQuery(int tab, const QString& filter)
{
    switch (tab) {
    case KeywordTab:
        return QStringLiteral(
                   "select keyword, tag_count as tagCount, subject_count as subCount, id from keyword "
                   "%1 order by keyword")
            .arg(filter);
    case TagTab:
        return QStringLiteral("select tag, subject_count as subCount from tag %1 order by tag").arg(filter);
    case SubjectTab:
        return QStringLiteral("select distinct subject from subject %1 order by subject").arg(filter);
    }
    return QString();
}

// `from` is the tab whose items narrow the list and `to` the tab whose list is shown, so the
// clause put into %1 names a column of the `from` table. The counts are the stored tag_count and
// subject_count columns and do not shrink with the filter, unlike those of joinQuery. DISTINCT
// folds the repeats made when one row matches several carried items.
QString getQuery(int from, int to)
{
    const QString keywordsOfTags = QStringLiteral(
        "SELECT distinct Keyword, keyword.tag_count as tagCount, keyword.subject_count AS subCount, "
        "keyword.id\n"
        "               FROM Tag, keyword INNER JOIN Keyword_Tag ON Keyword_Tag.Keyword_Id = keyword.Id AND "
        "Keyword_Tag.Tag_Id = Tag.Id\n"
        "               %1");
    const QString tagsOfSubjects = QStringLiteral("SELECT distinct Tag, Tag.subject_count AS subCount\n"
                                                  "                  FROM Subject , Tag INNER JOIN "
                                                  "Tag_Subject ON Tag_Subject.Subject_Id = Subject.Id AND "
                                                  "Tag_Subject.Tag_Id = Tag.Id\n"
                                                  "                  %1");
    if (from == KeywordTab && to == TagTab)
        return QStringLiteral(
            "SELECT distinct Tag, Tag.subject_count AS subCount\n"
            "               FROM Tag, keyword INNER JOIN Keyword_Tag ON Keyword_Tag.Keyword_Id = "
            "keyword.Id AND Keyword_Tag.Tag_Id = Tag.Id\n"
            "               %1");
    if (from == KeywordTab && to == SubjectTab)
        return QStringLiteral(
            "SELECT distinct Subject\n"
            "               FROM Subject, keyword INNER JOIN Keyword_Subject ON "
            "Keyword_Subject.Keyword_Id = keyword.Id AND Keyword_Subject.Subject_Id = Subject.Id\n"
            "               %1");
    // Keywords narrowed by keywords use the same join through Keyword_Tag, so a keyword without a
    // tag does not appear in that list.
    if ((from == TagTab || from == KeywordTab) && to == KeywordTab)
        return keywordsOfTags;
    if (from == TagTab && to == SubjectTab)
        return QStringLiteral(
            "SELECT distinct Subject.Subject\n"
            "                  FROM Subject , Tag INNER JOIN Tag_Subject ON Tag_Subject.Subject_Id "
            "= Subject.Id AND Tag_Subject.Tag_Id = Tag.Id\n"
            "                  %1");
    if (from == SubjectTab && to == KeywordTab)
        return QStringLiteral("SELECT distinct keyword.Keyword, keyword.tag_count as tagCount, "
                              "keyword.subject_count AS subCount, "
                              "keyword.id\n"
                              "                  FROM keyword , Subject INNER JOIN Keyword_Subject ON "
                              "Keyword_Subject.Keyword_Id = "
                              "keyword.Id AND Keyword_Subject.Subject_Id = Subject.Id\n"
                              "                  %1");
    if ((from == SubjectTab || from == TagTab) && to == TagTab)
        return tagsOfSubjects;
    return QString();
}

// The joins multiply rows, hence the DISTINCT inside each count: a keyword with 2 tags that share
// the same 3 subjects yields 6 joined rows, yet counts 2 tags and 3 subjects. Subjects are reached
// through tags here, not through Keyword_Subject.
QString joinQuery(int tab)
{
    if (tab == KeywordTab)
        return QStringLiteral("SELECT\n"
                              "         Keyword.keyword,\n"
                              "         Count(DISTINCT(Tag.id)) AS tagCount,\n"
                              "         Count(DISTINCT(Subject.id)) AS subCount,\n"
                              "         keyword.id\n"
                              "         FROM\n"
                              "         Subject\n"
                              "         INNER JOIN tag_subject ON tag_subject.subject_id = Subject.id\n"
                              "         INNER JOIN Tag ON tag_subject.tag_id = Tag.id\n"
                              "         INNER JOIN keyword_tag ON keyword_tag.tag_id = Tag.id\n"
                              "         INNER JOIN Keyword ON keyword_tag.keyword_id = Keyword.id\n"
                              "         %1\n"
                              "         GROUP BY\n"
                              "         Keyword.keyword");
    if (tab == TagTab)
        return QStringLiteral("SELECT \n"
                              "         Tag.tag, \n"
                              "         Count(DISTINCT(Subject.id)) AS subCount\n"
                              "         FROM\n"
                              "         Subject\n"
                              "         INNER JOIN tag_subject ON tag_subject.subject_id = Subject.id\n"
                              "         INNER JOIN Tag ON tag_subject.tag_id = Tag.id\n"
                              "         INNER JOIN keyword_tag ON keyword_tag.tag_id = Tag.id\n"
                              "         INNER JOIN Keyword ON keyword_tag.keyword_id = Keyword.id\n"
                              "         %1\n"
                              "         GROUP BY\n"
                              "         Tag.tag");
    return QString();
}

// Clauses are built in the fixed order carried items, books, types, and the first one present
// opens with WHERE. For the keyword tab with carried tags a and b and book 7, the filter is "
// WHERE Tag IN(?,?) AND book_id IN(?)" with the values a, b, 7.
SqlStatement buildQuery(int tab, const Filters& filters)
{
    SqlStatement statement;
    if (tab != KeywordTab && tab != TagTab && tab != SubjectTab)
        return statement;
    // The carried-over field names a column; only the three tab names may.
    const int from = toTabIndex(filters.carriedField);
    // Carried items whose field is no tab name are ignored, and the list is built as if nothing
    // had been carried.
    const bool carried = !filters.carriedItems.isEmpty() && from >= 0;
    const bool books = !filters.books.isEmpty();
    // Callers may pass types for any tab; they count only here, because the clause needs the
    // keyword table.
    const bool types = tab == KeywordTab && !filters.keywordTypes.isEmpty();

    // One list for each clause, so that a branch using a single clause can bind just its own
    // values.
    QVariantList carriedValues;
    QVariantList bookValues;
    QVariantList typeValues;
    const QString carriedClause =
        carried ? clause(true, fieldOf(from), marks(filters.carriedItems, carriedValues)) : QString();
    const QString bookClause =
        books ? clause(!carried, QStringLiteral("book_id"), marks(filters.books, bookValues)) : QString();
    const QString typeClause = types ? clause(!carried && !books, QStringLiteral("keyword.type"),
                                              marks(filters.keywordTypes, typeValues))
                                     : QString();
    const QString filter = carriedClause + bookClause + typeClause;
    const QVariantList all = carriedValues + bookValues + typeValues;

    // Tested before `carried`, because joinQuery has all three tables and book_id in reach and can
    // take every clause at once.
    if (books && tab != SubjectTab) {
        statement.text = joinQuery(tab).arg(filter);
        statement.values = all;
    } else if (carried) {
        statement.text = getQuery(from, tab).arg(filter);
        statement.values = all;
    } else if (types) {
        // `types` implies the keyword tab, and neither books nor carried items are set here, so
        // typeClause begins with WHERE.
        statement.text = initQuery(KeywordTab, typeClause);
        statement.values = typeValues;
    } else if (books) {
        // Books on the other two tabs took the first branch, so only the subject tab gets here.
        statement.text = initQuery(SubjectTab, bookClause);
        statement.values = bookValues;
    } else {
        statement.text = initQuery(tab, QString());
    }
    return statement;
}

QString quoted(const QString& text)
{
    // O'Brien becomes 'O''Brien'. A backslash has no special meaning in an SQLite literal and
    // stays single, which the ESCAPE clause of textQuery relies on.
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString searchQuery(int tab, const QStringList& items, const QStringList& books)
{
    QString base;
    switch (tab) {
    case KeywordTab:
        base = QStringLiteral("SELECT Subject.id FROM Subject, keyword INNER JOIN Keyword_Subject \n"
                              "               ON Keyword_Subject.Keyword_Id = keyword.Id AND "
                              "Keyword_Subject.Subject_Id = Subject.Id %1 ORDER BY Subject.subject");
        break;
    case TagTab:
        base =
            QStringLiteral("SELECT Subject.id FROM Subject , Tag INNER JOIN Tag_Subject \n"
                           "               ON Tag_Subject.Subject_Id = Subject.Id AND Tag_Subject.Tag_Id = "
                           "Tag.Id %1 ORDER BY Subject.subject");
        break;
    case SubjectTab:
        base = QStringLiteral("SELECT Subject.id FROM Subject %1 ORDER BY subject");
        break;
    default:
        return QString();
    }
    auto literals = [](const QStringList& list) {
        // Nothing chosen still gives one value, which matches nothing.
        if (list.isEmpty())
            return QStringLiteral("''");
        QStringList out;
        for (const QString& item : list)
            out << quoted(item);
        return out.join(QLatin1Char(','));
    };
    // The item clause is always there, so it takes the WHERE and the books always follow with AND:
    // tag x in book 7 gives " WHERE Tag IN('x') AND book_id IN('7')".
    QString filter = clause(true, fieldOf(tab), literals(items));
    if (!books.isEmpty())
        filter += clause(false, QStringLiteral("book_id"), literals(books));
    return base.arg(filter);
}

QString textQuery(const QString& text, const QStringList& books)
{
    // The words are a phrase to find, not a pattern: LIKE's own marks in
    // them stand for themselves.
    QString pattern = text;
    // The backslash has to go first; done later, it would double the ones just put before % and _.
    // The text 5%_a becomes 5\%\_a.
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const QString like =
        quoted(QLatin1Char('%') + pattern + QLatin1Char('%')) + QStringLiteral(" ESCAPE '\\'");
    // One arg fills both %1. The parentheses keep the OR together: without them a title match
    // would pass whatever book is chosen, since AND binds tighter. The IN subquery lists a subject
    // once even when several of its keywords match.
    QString filter = QStringLiteral(" WHERE (Subject.subject LIKE %1 OR Subject.id IN (SELECT "
                                    "Keyword_Subject.Subject_Id FROM Keyword_Subject INNER JOIN keyword ON "
                                    "keyword.Id = Keyword_Subject.Keyword_Id WHERE keyword.Keyword LIKE %1))")
                         .arg(like);
    if (!books.isEmpty()) {
        QStringList out;
        for (const QString& book : books)
            out << quoted(book);
        filter += clause(false, QStringLiteral("book_id"), out.join(QLatin1Char(',')));
    }
    return QStringLiteral("SELECT Subject.id FROM Subject%1 ORDER BY Subject.subject").arg(filter);
}

} // namespace SubjectQueries
} // namespace Vesk::UI::Subject
