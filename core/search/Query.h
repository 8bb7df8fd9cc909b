#pragma once

#include "core/search/Analyzer.h"
#include "platform/os/Export.h"

#include <QDataStream>
#include <QList>
#include <QString>

#include <memory>

namespace Vesk::Search {

class IFilter;

// A field a query looks in, how its hits count and how much they weigh.
struct VESK_EXPORT QueryField
{
    enum Occur : int
    {
        MUST = 1,
        SHOULD = 2,
        MUST_NOT = 4
    };

    QString name;
    int occur = SHOULD;
    float boost = 1.0f;
    // Whether hits in this field are marked in results.
    bool highlight = true;

    QueryField() = default;
    // A field searched as `occur` says, whose hits are marked.
    QueryField(const QString& name, int occur, float boost = 1.0f);
    // A field searched as SHOULD, whose hits are marked only with `highlight`.
    QueryField(const QString& name, float boost, bool highlight);

    bool operator==(const QueryField& other) const;
    bool operator!=(const QueryField& other) const { return !(*this == other); }
};

// A text to look for, how it is analysed and in which fields. Without
// fields the engine looks in every field of its index.
class VESK_EXPORT Query
{
public:
    explicit Query(const QString& text = QString(), const Analyzer& analyzer = Analyzer());
    Query(const QString& text, const Analyzer& analyzer, const QList<QueryField>& fields);

    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    const Analyzer& analyzer() const { return m_analyzer; }
    Analyzer& analyzer() { return m_analyzer; }
    void setAnalyzer(const Analyzer& analyzer) { m_analyzer = analyzer; }
    const QList<QueryField>& queryFields() const { return m_fields; }
    QList<QueryField>& queryFields() { return m_fields; }
    void setQueryFields(const QList<QueryField>& fields) { m_fields = fields; }
    void addQueryField(const QueryField& field) { m_fields.append(field); }

    bool operator==(const Query& other) const;
    bool operator!=(const Query& other) const { return !(*this == other); }

private:
    QString m_text;
    Analyzer m_analyzer;
    QList<QueryField> m_fields;
};

// How hits are ordered by a field; the engine reads the byte.
enum class SortType : quint8
{
    String = 1,    // the field's text, in the "C" locale's order
    Integer = 6,   // the field read as an integer
    Score = 7,     // relevance, best first, whatever the ascending flag
    IndexOrder = 8 // the order of the index
};

struct VESK_EXPORT Sort
{
    QString field;
    bool ascending = true;
    SortType type = SortType::String;

    Sort() = default;
    Sort(const QString& field, bool ascending, SortType type);

    // Relevance order, best first.
    static const Sort relevance;

    bool operator==(const Sort& other) const;
    bool operator!=(const Sort& other) const { return !(*this == other); }
};

// A query as it is run: the query, an optional filter that narrows what it
// may find, and the order of its hits (none: relevance).
class VESK_EXPORT SearchQuery
{
public:
    // An empty text analysed with the default analyzer, no filter.
    SearchQuery();
    explicit SearchQuery(const Query& query, std::shared_ptr<const IFilter> filter = {},
                         const QList<Sort>& sorts = {});
    SearchQuery(const QString& text, std::shared_ptr<const IFilter> filter);
    SearchQuery(const SearchQuery&);
    SearchQuery(SearchQuery&&) noexcept;
    SearchQuery& operator=(const SearchQuery&);
    SearchQuery& operator=(SearchQuery&&) noexcept;
    virtual ~SearchQuery();

    virtual std::unique_ptr<SearchQuery> clone() const;

    const Query& query() const { return m_query; }
    Query& query() { return m_query; }
    void setQuery(const Query& query) { m_query = query; }
    const std::shared_ptr<const IFilter>& filter() const { return m_filter; }
    void setFilter(std::shared_ptr<const IFilter> filter) { m_filter = std::move(filter); }
    const QList<Sort>& sorts() const { return m_sorts; }
    QList<Sort>& sorts() { return m_sorts; }
    void setSorts(const QList<Sort>& sorts) { m_sorts = sorts; }
    void addSort(const Sort& sort) { m_sorts.append(sort); }

private:
    Query m_query;
    std::shared_ptr<const IFilter> m_filter;
    QList<Sort> m_sorts;
};

// The core's own stream form; a reader that meets a truncated stream or a
// value out of range sets the stream's status and leaves the target as it
// was.
VESK_EXPORT QDataStream& operator<<(QDataStream& out, const QueryField& field);
VESK_EXPORT QDataStream& operator>>(QDataStream& in, QueryField& field);
VESK_EXPORT QDataStream& operator<<(QDataStream& out, const Query& query);
VESK_EXPORT QDataStream& operator>>(QDataStream& in, Query& query);

} // namespace Vesk::Search
