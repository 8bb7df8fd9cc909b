#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace Vesk::Db {

// A condition: SQL text in which every value is a "?" with the value kept
// beside it. Only fixed text of the program is ever written into the text.
class VESK_EXPORT Query
{
public:
    Query() = default;
    // Native text, such as "ORDER BY" or a column; never outside input.
    Query(const char* native) : m_text(QString::fromLatin1(native)) {}
    explicit Query(const QString& native) : m_text(native) {}
    Query(const QString& text, const QVariantList& values) : m_text(text), m_values(values) {}

    bool empty() const { return m_text.isEmpty(); }
    const QString& text() const { return m_text; }
    const QVariantList& values() const { return m_values; }

    // Appends native text or another condition, after a blank.
    Query& operator+=(const Query& other);
    friend Query operator+(Query a, const Query& b) { return a += b; }
    friend Query operator&&(const Query& a, const Query& b);
    friend Query operator||(const Query& a, const Query& b);
    friend Query operator!(const Query& a);

    // The statement `select` followed by this condition: after `separator`,
    // with "WHERE " in front unless the condition begins with a clause of
    // its own; `tail` comes last.
    QString statement(const QString& select, const QString& separator, const QString& tail = {}) const;

private:
    QString m_text;
    QVariantList m_values;
};

VESK_EXPORT Query operator&&(const Query& a, const Query& b);
VESK_EXPORT Query operator||(const Query& a, const Query& b);
VESK_EXPORT Query operator!(const Query& a);

// A column of a table or of a join alias, written "T"."c".
class VESK_EXPORT Column
{
public:
    Column(const QString& table, const QString& column) : m_table(table), m_column(column) {}
    QString sql() const;
    operator Query() const { return Query(sql()); }

    Query operator==(const QVariant& value) const { return compare("=", value); }
    Query operator!=(const QVariant& value) const { return compare("!=", value); }
    Query operator<(const QVariant& value) const { return compare("<", value); }
    Query operator<=(const QVariant& value) const { return compare("<=", value); }
    Query operator>(const QVariant& value) const { return compare(">", value); }
    Query operator>=(const QVariant& value) const { return compare(">=", value); }
    Query isNull() const;
    Query isNotNull() const;
    // One "?" per value; an empty list matches nothing.
    Query in(const QVariantList& values) const;

private:
    Query compare(const char* op, const QVariant& value) const;
    QString m_table;
    QString m_column;
};

inline Column col(const QString& table, const QString& column)
{
    return Column(table, column);
}

} // namespace Vesk::Db
