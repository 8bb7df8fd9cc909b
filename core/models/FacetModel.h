#pragma once

#include "platform/os/Export.h"

#include <QAbstractListModel>
#include <QHash>
#include <QMap>
#include <QMetaType>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <functional>

namespace Vesk {

// An item of a facet as views see it.
struct VESK_EXPORT FacetItemData
{
    QString text;
    int count = 0;

    FacetItemData() = default;
    FacetItemData(const QString& text_, int count_) : text(text_), count(count_) {}
    bool operator==(const FacetItemData& other) const { return text == other.text && count == other.count; }
};

// What a check widget asks of all the items of a facet.
enum CheckItemActions
{
    CheckAll = 1,
    UncheckAll = 2,
    InvertCheck = 3
};

// The values one field takes among the items found (a search's hits, the
// series shown), each with its count and a check box; checked items narrow
// what is shown.
//
// Items are identified by an id, which is their text unless given. The
// root index answers: DisplayRole the facet id (the field name),
// FacetSelectedItemRole (1263) the checked ids, FacetItemsRole (1264) the
// checked items as a map from id to FacetItemData, FacetCountRole (1262) the
// count set with setAllFacetItemsCount. Writing role 1263 at the root takes a
// list of ids to check (the others are unchecked) or a CheckItemActions.
// An item answers IdRole (1257), RawTextRole (1261), FacetCountRole (1262),
// CheckStateRole, DisplayRole (the shown text), and any role written to it.
// Every change of the checked items emits dataChanged.
class VESK_EXPORT FacetModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using DisplayRoleFunction = std::function<QString(const FacetItemData& item)>;

    explicit FacetModel(const QString& fieldName = QString(), QObject* parent = nullptr);
    ~FacetModel() override;

    QString fieldName() const { return m_fieldName; }
    // Empties the model and names it anew.
    void resetModel(const QString& fieldName);

    // Adds `count` occurrences of an item (an empty id means the text); an
    // item already there counts up. Returns the item's index.
    QModelIndex addItem(const QString& text, const QString& id = QString(), int count = 1);
    // Removes the items, or with auto-deletion off keeps them at count 0.
    void resetItems();
    QModelIndex index(const QString& id) const;
    using QAbstractListModel::index;

    QStringList selectedItems() const;
    QMap<QString, FacetItemData> selectedItemsData() const;
    // Checks exactly these ids, also ones not yet added.
    void setSelectedItems(const QStringList& ids);
    void resetSelectedItems();
    void applyCheckAction(CheckItemActions action);

    void setAllFacetItemsCount(int count) { m_allCount = count; }
    int allFacetItemsCount() const { return m_allCount; }

    // The text shown for an item's text: the display function's answer when
    // one is set, else the text translated in the translation context when
    // one is set; with normalisation, letters are unified.
    QString displayRoleProcess(const QString& text, int count = 0) const;
    void setDisplayRoleFunction(DisplayRoleFunction function);
    void setNormalizeDisplayRole(bool normalize);
    bool normalizeDisplayRole() const { return m_normalize; }
    // The text of the item whose id is empty (items without a value).
    void setEmptyFacetItem(const QString& text);
    QString emptyFacetItem() const { return m_emptyItem; }
    void setTranslationContext(const QString& context);
    QString translationContext() const { return m_context; }
    // Whether the shown text carries the count.
    void setShowFacetItemCount(bool show);
    bool showFacetItemCount() const { return m_showCount; }

    // Views that draw an item clearing the selection read this.
    void setResetItemVisibility(bool visible) { m_resetItemVisible = visible; }
    bool resetItemVisibility() const { return m_resetItemVisible; }
    // Whether the item without a value is a row at all.
    void setEmptyItemVisibility(bool visible);
    bool emptyItemVisibility() const { return m_emptyItemVisible; }
    void setAutoDeleteRemovedFacetItems(bool autoDelete) { m_autoDelete = autoDelete; }
    bool autoDeleteRemovedFacetItems() const { return m_autoDelete; }

    // A copy of the items, checks and settings under another parent.
    FacetModel* clone(QObject* parent) const;

    // The caller brackets a refill with these. Brackets nest; inside one,
    // changes announce nothing until the outermost ends with one reset.
    void beginResetModel();
    void endResetModel();

    // Keeps one facet model per field name in `models`, in the names'
    // order, making the missing ones with `parent`; models of other fields
    // leave the vector (they are not deleted). Returns the models made;
    // `changed` tells whether the vector changed.
    static QVector<FacetModel*> updateFacetModels(QObject* parent, QVector<QAbstractItemModel*>& models,
                                                  const QStringList& fieldNames, bool* changed = nullptr);
    // The models without the one of a field.
    static QVector<QAbstractItemModel*> removeFacetModels(QVector<QAbstractItemModel*> models,
                                                          const QString& fieldName);
    // The facet models among the models.
    static QVector<FacetModel*> fromAbstractItemModel(const QVector<QAbstractItemModel*>& models);
    static QVector<QAbstractItemModel*> toAbstractItemModel(const QVector<FacetModel*>& models);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Item
    {
        QString id;
        QString text;
        int count = 0;
        QHash<int, QVariant> roles;
    };

    bool isShown(const Item& item) const;
    void rebuildRows();
    void emitCheckChanged(const QSet<QString>& ids);

    QString m_fieldName;
    QVector<Item> m_items;
    QHash<QString, int> m_itemById;
    QVector<int> m_rows; // shown items, by position in m_items
    QVector<int> m_rowOfItem; // the row of each item of m_items; -1 when not shown
    int m_resetDepth = 0;
    QSet<QString> m_selected;
    int m_allCount = 0;
    DisplayRoleFunction m_displayFunction;
    bool m_normalize = false;
    QString m_emptyItem;
    QString m_context;
    bool m_showCount = false;
    bool m_resetItemVisible = true;
    bool m_emptyItemVisible = true;
    bool m_autoDelete = true;
};

} // namespace Vesk

Q_DECLARE_METATYPE(Vesk::FacetItemData)
Q_DECLARE_METATYPE(Vesk::CheckItemActions)
