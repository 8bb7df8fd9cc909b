/*
 * Builds SQL conditions as text with a list of bound values beside it, and joins them to a
 * statement. Column makes the single comparisons, the operators combine them, and statement()
 * produces the final SQL. Each "?" finds its value by position alone, so text and values must be
 * joined in the same order.
 */
#include "platform/db/Query.h"

#include <QStringList>

namespace Vesk::Db {

Query& Query::operator+=(const Query& other)
{
    if (other.m_text.isEmpty())
        return *this;
    if (!m_text.isEmpty())
        m_text += QLatin1Char(' ');
    m_text += other.m_text;
    m_values += other.m_values;
    return *this;
}

Query operator&&(const Query& a, const Query& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    // The brackets keep an OR inside either side from being split by the stronger AND.
    return Query(QLatin1Char('(') + a.m_text + QLatin1String(") AND (") + b.m_text + QLatin1Char(')'),
                 a.m_values + b.m_values);
}

Query operator||(const Query& a, const Query& b)
{
    // An empty side is dropped, not read as "matches everything"; in() relies on this when it
    // starts from an empty Query.
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return Query(QLatin1Char('(') + a.m_text + QLatin1String(") OR (") + b.m_text + QLatin1Char(')'),
                 a.m_values + b.m_values);
}

Query operator!(const Query& a)
{
    return Query(QLatin1String("NOT (") + a.m_text + QLatin1Char(')'), a.m_values);
}

QString Query::statement(const QString& select, const QString& separator, const QString& tail) const
{
    QString sql = select;
    if (!m_text.isEmpty()) {
        sql += separator;
        static const QStringList clauses{QStringLiteral("ORDER BY"), QStringLiteral("GROUP BY"),
                                         QStringLiteral("LIMIT"), QStringLiteral("HAVING")};
        const QString head = m_text.trimmed();
        bool ownClause = false;
        // Only the start of the text is tested: "ORDER BY x" is appended as it is, while "a=?
        // ORDER BY x" gets "WHERE " in front.
        for (const QString& c : clauses)
            ownClause = ownClause || head.startsWith(c, Qt::CaseInsensitive);
        if (!ownClause)
            sql += QLatin1String("WHERE ");
        sql += m_text;
    }
    if (!tail.isEmpty())
        sql += QLatin1Char(' ') + tail;
    return sql;
}

QString Column::sql() const
{
    return QLatin1Char('"') + m_table + QLatin1String("\".\"") + m_column + QLatin1Char('"');
}

Query Column::compare(const char* op, const QVariant& value) const
{
    return Query(sql() + QLatin1String(op) + QLatin1Char('?'), {value});
}

Query Column::isNull() const
{
    return Query(sql() + QLatin1String(" IS NULL"));
}

Query Column::isNotNull() const
{
    return Query(sql() + QLatin1String(" IS NOT NULL"));
}

Query Column::in(const QVariantList& values) const
{
    // An empty Query would put no restriction on the statement, so an always-false condition is
    // returned instead.
    if (values.isEmpty())
        return Query(QStringLiteral("1=0"));
    // SQLite takes at most 999 values per statement: long lists go in chunks.
    Query result;
    // 2000 values give three IN lists of 900, 900 and 200 marks, joined by OR.
    for (int start = 0; start < values.size(); start += 900) {
        const QVariantList chunk = values.mid(start, 900);
        QStringList marks;
        for (int i = 0; i < chunk.size(); ++i)
            marks << QStringLiteral("?");
        result =
            result ||
            Query(sql() + QLatin1String(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'), chunk);
    }
    return result;
}

} // namespace Vesk::Db
