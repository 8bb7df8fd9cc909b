#pragma once

#include "core/library/LibraryService.h"
#include "platform/os/Export.h"

#include <QAbstractItemModel>
#include <QList>
#include <QMultiMap>
#include <QString>

#include <memory>
#include <vector>

namespace Vesk::UI::Document {

// The books related to the book shown, grouped by relation type, each with a
// check box: the reader chooses which related books the text links to. One
// column; the top level holds one group row per relation type.
class VESK_EXPORT RelationTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    using RelationData = Vesk::Library::RelationData;
    using RelationMap = QMultiMap<QString, RelationData>;

    explicit RelationTreeModel(QObject* parent = nullptr);
    ~RelationTreeModel() override;

    // Rebuilds the tree: a book is checked when `checked` holds it.
    void setRelationData(RelationMap relations, QList<RelationData> checked,
                         QMultiMap<QString, QString> typeNames);
    // The checked books, in tree order; a book without a series is none.
    QList<RelationData> getCheckedRelationData();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Item
    {
        std::vector<std::unique_ptr<Item>> children;
        RelationData data;
        int state = Qt::Unchecked;
        Item* parent = nullptr;
        bool group = false;

        int row() const;
    };

    Item* itemOf(const QModelIndex& index) const;
    Item* append(Item* parent, const RelationData& data, bool group, int state);
    static void setDown(Item* item, int state);
    static void updateUp(Item* item);
    static void collect(const Item* item, QList<RelationData>& out);

    RelationMap m_relations;
    QList<RelationData> m_checked;
    QMultiMap<QString, QString> m_typeNames;
    Item m_root;
};

} // namespace Vesk::UI::Document
