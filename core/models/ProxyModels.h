#pragma once

#include "platform/os/Export.h"

#include <QHash>
#include <QIdentityProxyModel>
#include <QItemSelection>
#include <QList>
#include <QRegExp>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QTimer;

namespace Vesk {

class IAbstractItem;

// A view of a model with the same rows and columns, whose data and header
// data an owner may supply itself.
class VESK_EXPORT IdentityProxyModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using DataFunction = std::function<QVariant(const QModelIndex& sourceIndex, int role)>;
    using HeaderDataFunction = std::function<QVariant(int section, Qt::Orientation orientation, int role)>;

    explicit IdentityProxyModel(QObject* parent = nullptr);

    // Answers data() in place of the source when set.
    void setDataFunction(DataFunction function);
    void setHeaderDataFunction(HeaderDataFunction function);

    // A count of 0 or more replaces the number of columns; columns past the
    // source's have no source cell. A negative count restores the default.
    void setColumnCount(int count);
    // Column i shows source column columns[i]; empty shows every column.
    void setDetailViewColumnsFilter(const QList<int>& columns);
    QList<int> detailViewColumnsFilter() const { return m_columns; }

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setSourceModel(QAbstractItemModel* source) override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QItemSelection mapSelectionToSource(const QItemSelection& selection) const override;
    QItemSelection mapSelectionFromSource(const QItemSelection& selection) const override;

private:
    bool remapsColumns() const { return m_columnCount >= 0 || !m_columns.isEmpty(); }
    int sourceColumn(int column) const;
    // The source's cell in column 0 of the row a proxy index stands for.
    QModelIndex sourceRowIndex(const QModelIndex& proxyIndex) const;
    void beginColumnChange(bool reset, const std::function<void()>& identityBegin);
    void endColumnChange(const std::function<void()>& identityEnd);

    DataFunction m_data;
    HeaderDataFunction m_headerData;
    int m_columnCount = -1;
    QList<int> m_columns;
    // Whether the source column change under way resets the proxy.
    bool m_resetting = false;
};

// A model of items (role SeriesItemRole) that hands out a row's item
// without a variant: a filter over it finds the values it keeps by item
// again cheaply after the rows change.
class VESK_EXPORT IItemRows
{
public:
    virtual ~IItemRows();
    // The item of a top-level row, as its SeriesItemRole gives it, while
    // the rows stay as they are; null when it has none.
    virtual const IAbstractItem* itemAtRow(int row) const = 0;
};

// Calls `rows` with the top-level rows whose data changed and `all` when
// the source's rows change in any other way, for caches kept by source
// row. Connect before the proxy takes the source: its caches are then gone
// before it filters the rows that changed.
VESK_EXPORT QList<QMetaObject::Connection> watchSourceRows(QAbstractItemModel* model, QObject* context,
                                                           std::function<void()> all,
                                                           std::function<void(int first, int last)> rows);

// Filters the rows of a model of items (role SeriesItemRole) by a regular
// expression over the normalised values of the named fields; a row passes
// when any value of any named field contains a match. An empty expression
// passes every row.
class VESK_EXPORT AbstractItemFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    AbstractItemFilterProxyModel(const QStringList& fieldNames, QObject* parent = nullptr);

    QStringList fieldNames() const { return m_fieldNames; }
    void setSourceModel(QAbstractItemModel* model) override;
    // Filters as setFilterRegExp does, to the same rows in the same order
    // with the same persistent indexes, but views hear of one change of
    // layout instead of a removal and an insertion for every run of rows
    // that left or came back, and rows that only leave are not taken out
    // run by run when sorting the rest again costs less. A selection model
    // drops a selection of a whole table of over 1000 cells on a layout
    // change: such a selection is kept by setFilterRegExp.
    // The base class then holds the expression as an equal
    // QRegularExpression, which every row reads without the copy that
    // filterRegExp() makes; the rows are still matched by the QRegExp.
    void setFilterRegExpAtOnce(const QRegExp& expression);
    // Filters row by row as setFilterRegExp does, the expression held as
    // by setFilterRegExpAtOnce.
    void setFilterExpression(const QRegExp& expression);
    // The QRegExp the rows are matched by: the one set by either setter
    // above while the base class still holds it, else filterRegExp().
    QRegExp filterExpression() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // Compares as the base class does, from sort keys kept per source row:
    // rows that come back after a filter are sorted in again without asking
    // the source for their data each time.
    bool lessThan(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const override;

private:
    struct Values
    {
        // The row's values are m_spans[first, first + count).
        int first = 0;
        int count = 0;
        // No character with another case or of two UTF-16 units: such
        // values match caseless words by a plain search.
        bool plain = true;
        // Its row changed: made again when next read.
        bool stale = false;
        // Items never change once made, so their values outlive the row
        // numbers: a reset of the source finds them again by item.
        std::shared_ptr<IAbstractItem> item;
    };
    // Where a normalised value lies in m_text.
    struct Span
    {
        int offset;
        int length;
    };
    // The normalised values of the named fields of a top-level source
    // row's item, made when the item is first filtered, or while the
    // program is idle; typing in the filter line then only matches.
    const Values& normalizedValues(int sourceRow) const;
    struct SortKey;
    // The sort role's data of a top-level source cell; null for any other.
    // The source model and sort role are the caller's, asked once a pair.
    const SortKey* sortKey(const QModelIndex& sourceIndex, const QAbstractItemModel* source, int role) const;
    void dropValues();
    void dropValues(int first, int last);
    // Forgets every row's sort key at once.
    void dropSortKeys() const;
    void makeValuesWhileIdle();
    // Takes the expression apart into the words it looks for in order,
    // when it is a wildcard pattern of plain words joined by "*".
    void learnExpression(const QRegExp& expression) const;

    QStringList m_fieldNames;
    // The values of every item met, by item; a change of the source's rows
    // only forgets which row shows which item.
    mutable std::unordered_map<const IAbstractItem*, Values> m_byItem;
    // Items with values after items gone from the source were last dropped.
    mutable size_t m_liveItems = 0;
    // By top-level source row: the values of its item, once looked up.
    mutable std::vector<Values*> m_rowValues;
    // Every row's normalised values side by side: filtering reads them in
    // one sweep of memory instead of visiting a string per value. A row made
    // again appends; the unused part is dropped when it outgrows the rest.
    mutable std::vector<Span> m_spans;
    mutable std::u16string m_text;
    struct SortKey
    {
        QVariant value;
        // The cell's internal id: an index of the same row, column and id
        // is the same cell, so a hit needs no look-up of its parent.
        quintptr id = 0;
        // The value's type, and a whole number's value, read once.
        int type = QMetaType::UnknownType;
        int number = 0;
        // Made for the rows as they are when m_keyGeneration.
        quint32 made = 0;
    };
    // Keys of one column and role by top-level source row, dropped with the
    // normalised values.
    mutable QVector<SortKey> m_sortKeys;
    // The same keys' whole numbers side by side, for the many comparisons
    // of a sort: a comparison then reads a few bytes per row.
    struct WholeKey
    {
        quintptr id = 0;
        int number = 0;
        // m_keyGeneration when made and a whole number.
        quint32 made = 0;
    };
    mutable std::vector<WholeKey> m_wholeKeys;
    // Stands for the source's rows as they are; never 0.
    mutable quint32 m_keyGeneration = 1;
    mutable int m_sortKeyColumn = -1;
    mutable int m_sortKeyRole = -1;
    QList<QMetaObject::Connection> m_sourceConnections;
    // The source's items without variants, when it hands them out so.
    const IItemRows* m_itemRows = nullptr;
    QTimer* m_idleFill;
    int m_nextIdleRow = 0;

    // The base class's expression made from m_keyExpression: while the base
    // class holds it, rows are matched by m_keyExpression. Any setter of
    // the base class replaces it, so it is never out of date.
    bool holdsKey() const;
    // Hands the base class `key`, to stand for `expression`.
    void holdKey(const QRegularExpression& key, const QRegExp& expression);
    // Rows of the top level have their values normalised and kept.
    bool isTopLevelRow(int sourceRow, const QModelIndex& sourceParent) const;
    // Whether any of the row's values, normalised, passes `matches`.
    bool anyValueMatches(int sourceRow, const QModelIndex& sourceParent,
                         const std::function<bool(const QString&)>& matches) const;
    QRegularExpression m_key;
    QRegExp m_keyExpression;
    bool m_keyed = false;
    // The expression being set by setFilterRegExpAtOnce, read in place of a
    // copy of the base class's for every row.
    const QRegExp* m_settingExpression = nullptr;
    // How setFilterRegExpAtOnce answers the base class meanwhile.
    enum class Setting { None, KeepShown, Answer, Rebuild };
    Setting m_setting = Setting::None;
    // By top-level source row while an expression is set at once: whether
    // the new expression takes it, and where it was shown (-1 if not).
    std::vector<char> m_accepts;
    std::vector<int> m_shownAt;
    bool keyLessThan(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const;

    mutable QString m_pattern;
    mutable QRegExp::PatternSyntax m_syntax = QRegExp::RegExp;
    mutable Qt::CaseSensitivity m_caseSensitivity = Qt::CaseSensitive;
    mutable bool m_learnt = false;
    // Empty when the expression needs the regular-expression engine.
    mutable std::vector<std::u16string> m_words;
    mutable bool m_wordsOnly = false;
};

} // namespace Vesk
