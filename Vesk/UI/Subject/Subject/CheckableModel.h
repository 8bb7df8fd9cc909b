#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QIdentityProxyModel>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QStringList>

class QSqlDatabase;

namespace Vesk::UI::Subject {

struct SqlStatement;

// A list of the subject database whose rows can be checked, answering on
// its root what facet columns ask of a facet model: DisplayRole the facet
// id, FacetSelectedItemRole (1263) the checked texts, FacetItemsRole (1264)
// them as a map; writing 1263 at the root takes a list of texts or a
// CheckItemActions. A row is checked when its first-column text is in the
// checked list, which outlives new queries.
class VESK_EXPORT CheckableModel : public QSqlQueryModel
{
    Q_OBJECT
public:
    explicit CheckableModel(const QString& facetId, QObject* parent = nullptr);
    ~CheckableModel() override;

    QString facetId() const { return m_facetId; }
    QStringList checkedItems() const { return m_checkedItems; }
    void uncheckAll();
    // Runs a statement with its values bound; the rows are those of the
    // statement (none when SQLite refused it).
    void setStatement(const SqlStatement& statement, const QSqlDatabase& database);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void emitChecksChanged();
    QString textOf(int row) const;

    const QString m_facetId;
    QStringList m_checkedItems;
};

// Hides the last column of its source (the keyword id) from facet views.
class VESK_EXPORT KeywordFacetProxyModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit KeywordFacetProxyModel(QObject* parent = nullptr);
    ~KeywordFacetProxyModel() override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
};

// The keywords of the keyword list that are related to, or derived from,
// one keyword.
class VESK_EXPORT KeywordFacetSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit KeywordFacetSortFilterProxyModel(QObject* parent = nullptr);
    ~KeywordFacetSortFilterProxyModel() override;

    QStringList keywords() const { return m_keywords; }
    // Reads the keywords related to (or, with related false, derived from)
    // the keyword of the source row `keyword`, whose id is in column 3.
    void loadKeywordList(bool related, const QModelIndex& keyword, const QSqlDatabase& database);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QStringList m_keywords;
};

// Fetches every row of a lazily fetched model, letting the event loop run
// now and then; a model that fetched anything says so with a dataChanged of
// invalid indices.
VESK_EXPORT void fetchAllRows(QAbstractItemModel* model);

} // namespace Vesk::UI::Subject
