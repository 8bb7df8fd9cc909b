/*
 * Keeps the values of one field with their counts and check marks, and shows them as a flat,
 * checkable list. Items stay in the order they were added, and a separate row table says which of
 * them are visible, so hiding the empty item changes row numbers but not item positions. The
 * selection is a set of ids kept apart from the items: it survives a refill and may name ids that
 * have no item yet. The invalid index stands for the model itself, giving the field name and
 * taking changes to the whole selection. A refill belongs between beginResetModel and
 * endResetModel, which nest and hold back the signals of added items and changed checks.
 */
#include "core/models/FacetModel.h"

#include "core/models/Roles.h"
#include "core/text/TextPreProcess.h"

#include <QCoreApplication>

#include <algorithm>

namespace Vesk {

FacetModel::FacetModel(const QString& fieldName, QObject* parent)
    : QAbstractListModel(parent), m_fieldName(fieldName)
{}

FacetModel::~FacetModel() = default;

// Starts over for another field. Unlike resetItems, this drops the selection too, since ids of the
// old field mean nothing in the new one.
void FacetModel::resetModel(const QString& fieldName)
{
    beginResetModel();
    m_fieldName = fieldName;
    m_items.clear();
    m_itemById.clear();
    m_rows.clear();
    m_rowOfItem.clear();
    m_selected.clear();
    m_allCount = 0;
    endResetModel();
}

// Hides the base class method so that resets can nest: resetItems may run inside a caller's own
// reset, and views hear one reset from the outermost pair. With two begins, the depth goes 0, 1, 2
// and the base is called at the first.
void FacetModel::beginResetModel()
{
    if (m_resetDepth++ == 0)
        QAbstractListModel::beginResetModel();
}

// The base is told when the depth comes back to 0. An end without a begin is ignored, so the depth
// cannot go negative.
void FacetModel::endResetModel()
{
    if (m_resetDepth > 0 && --m_resetDepth == 0)
        QAbstractListModel::endResetModel();
}

// An item's id is empty when it was added with neither id nor text, because addItem falls back to
// the text.
bool FacetModel::isShown(const Item& item) const
{
    return m_emptyItemVisible || !item.id.isEmpty();
}

// Derives both tables from the items: row to position and position to row, with -1 for a hidden
// item. With items Rock, empty, Jazz and the empty one hidden, m_rows is 0, 2 and m_rowOfItem is
// 0, -1, 1. Rows move here, so callers wrap it in a reset.
void FacetModel::rebuildRows()
{
    m_rows.clear();
    m_rowOfItem.fill(-1, m_items.size());
    for (int i = 0; i < m_items.size(); ++i) {
        if (isShown(m_items.at(i))) {
            m_rowOfItem[i] = m_rows.size();
            m_rows.append(i);
        }
    }
}

// Adds a value, or adds the count to the item that already has this key. The returned index is
// invalid when the item is hidden, though it was stored and counted.
QModelIndex FacetModel::addItem(const QString& text, const QString& id, int count)
{
    // Adding Rock without an id and count 3, then Rock with id Rock and count 2, gives one item
    // with count 5. The text of the first addition stays.
    const QString key = id.isEmpty() ? text : id;
    auto found = m_itemById.constFind(key);
    if (found != m_itemById.constEnd()) {
        Item& item = m_items[found.value()];
        item.count += count;
        const int row = m_rowOfItem.value(found.value(), -1);
        const QModelIndex at = row < 0 ? QModelIndex() : index(row, 0);
        // The count can be part of the display text, so both roles change. During a reset nothing
        // is emitted, as views read everything again at its end.
        if (at.isValid() && m_resetDepth == 0)
            emit dataChanged(at, at, {Qt::DisplayRole, FacetCountRole});
        return at;
    }
    Item item;
    item.id = key;
    item.text = text;
    item.count = count;
    const int position = m_items.size();
    if (isShown(item)) {
        const int row = m_rows.size();
        // Qt requires the insertion to be announced before the tables grow and closed after it.
        // The new row goes last, so existing rows keep their numbers.
        if (m_resetDepth == 0)
            beginInsertRows(QModelIndex(), row, row);
        m_items.append(item);
        m_itemById.insert(key, position);
        m_rows.append(position);
        m_rowOfItem.append(row);
        if (m_resetDepth == 0)
            endInsertRows();
        return index(row, 0);
    }
    // A hidden item takes a position but no row; the -1 keeps m_rowOfItem as long as m_items until
    // rebuildRows gives it a row.
    m_items.append(item);
    m_itemById.insert(key, position);
    m_rowOfItem.append(-1);
    return QModelIndex();
}

// Prepares for a refill. With m_autoDelete, values that do not come back disappear; without it
// they stay with count 0, in their old order. The selection is kept, so a value added again under
// the same id is checked again.
void FacetModel::resetItems()
{
    beginResetModel();
    if (m_autoDelete) {
        m_items.clear();
        m_itemById.clear();
        m_rowOfItem.clear();
    } else {
        for (Item& item : m_items)
            item.count = 0;
    }
    rebuildRows();
    endResetModel();
}

QModelIndex FacetModel::index(const QString& id) const
{
    auto found = m_itemById.constFind(id);
    if (found == m_itemById.constEnd())
        return QModelIndex();
    const int row = m_rowOfItem.value(found.value(), -1);
    return row < 0 ? QModelIndex() : index(row, 0);
}

QStringList FacetModel::selectedItems() const
{
    // In the order of the items, then ids checked before they were added.
    QStringList ids;
    for (const Item& item : m_items) {
        if (m_selected.contains(item.id))
            ids.append(item.id);
    }
    QStringList pending;
    for (const QString& id : m_selected) {
        if (!m_itemById.contains(id))
            pending.append(id);
    }
    // A set has no stable order; sorting makes the result the same for the same selection.
    pending.sort();
    return ids + pending;
}

// An id without an item is reported with itself as text and count 0, so a selection made before
// the items arrive is not lost.
QMap<QString, FacetItemData> FacetModel::selectedItemsData() const
{
    QMap<QString, FacetItemData> data;
    for (const QString& id : m_selected) {
        auto found = m_itemById.constFind(id);
        if (found == m_itemById.constEnd())
            data.insert(id, FacetItemData(id, 0));
        else
            data.insert(id, FacetItemData(m_items.at(found.value()).text, m_items.at(found.value()).count));
    }
    return data;
}

// Ids that are hidden or have no item are skipped, as no row shows their check mark.
void FacetModel::emitCheckChanged(const QSet<QString>& ids)
{
    if (m_resetDepth > 0)
        return;
    for (const QString& id : ids) {
        const QModelIndex at = index(id);
        if (at.isValid())
            emit dataChanged(at, at, {Qt::CheckStateRole});
    }
}

void FacetModel::setSelectedItems(const QStringList& ids)
{
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    if (wanted == m_selected)
        return;
    // Ids in just one of the two sets need a repaint: going from a, b to b, c touches a and c and
    // leaves b alone.
    QSet<QString> changed = (wanted - m_selected) + (m_selected - wanted);
    m_selected = wanted;
    emitCheckChanged(changed);
}

void FacetModel::resetSelectedItems()
{
    setSelectedItems({});
}

// Works on visible rows and replaces the whole selection. With rows a, b, c and b checked,
// inverting leaves a and c checked; a checked id that has no row is dropped by each of the three
// actions.
void FacetModel::applyCheckAction(CheckItemActions action)
{
    QStringList ids;
    switch (action) {
    case CheckAll:
        for (int position : qAsConst(m_rows))
            ids.append(m_items.at(position).id);
        break;
    case UncheckAll:
        break;
    case InvertCheck:
        for (int position : qAsConst(m_rows)) {
            if (!m_selected.contains(m_items.at(position).id))
                ids.append(m_items.at(position).id);
        }
        break;
    default:
        return;
    }
    setSelectedItems(ids);
}

// A display function takes precedence over translation, and normalizing comes last so it applies
// to the result of either. The translation context counts as set once it is not null.
QString FacetModel::displayRoleProcess(const QString& text, int count) const
{
    QString shown;
    if (m_displayFunction) {
        shown = m_displayFunction(FacetItemData(text, count));
    } else if (!m_context.isNull()) {
        const QByteArray context = m_context.toUtf8();
        const QByteArray source = text.toUtf8();
        shown = QCoreApplication::translate(context.constData(), source.constData());
    } else {
        shown = text;
    }
    return m_normalize ? Utility::TextPreProcess::normalizeLetter(shown) : shown;
}

void FacetModel::setDisplayRoleFunction(DisplayRoleFunction function)
{
    m_displayFunction = std::move(function);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0), {Qt::DisplayRole});
}

void FacetModel::setNormalizeDisplayRole(bool normalize)
{
    m_normalize = normalize;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0), {Qt::DisplayRole});
}

void FacetModel::setEmptyFacetItem(const QString& text)
{
    m_emptyItem = text;
    // The empty item is stored under the empty key, so this lookup finds it; when it is absent or
    // hidden there is nothing to repaint.
    const QModelIndex at = index(QString());
    if (at.isValid())
        emit dataChanged(at, at, {Qt::DisplayRole});
}

void FacetModel::setTranslationContext(const QString& context)
{
    m_context = context;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0), {Qt::DisplayRole});
}

void FacetModel::setShowFacetItemCount(bool show)
{
    m_showCount = show;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0), {Qt::DisplayRole});
}

void FacetModel::setEmptyItemVisibility(bool visible)
{
    if (visible == m_emptyItemVisible)
        return;
    // Showing or hiding the item shifts the rows after it, so views get a reset. Positions in
    // m_items stay, and m_itemById remains valid.
    beginResetModel();
    m_emptyItemVisible = visible;
    rebuildRows();
    endResetModel();
}

// The copy has its own items, selection and settings. The reset depth is left out, as it belongs
// to a reset running on this object.
FacetModel* FacetModel::clone(QObject* parent) const
{
    auto* copy = new FacetModel(m_fieldName, parent);
    copy->m_items = m_items;
    copy->m_itemById = m_itemById;
    copy->m_rows = m_rows;
    copy->m_rowOfItem = m_rowOfItem;
    copy->m_selected = m_selected;
    copy->m_allCount = m_allCount;
    copy->m_displayFunction = m_displayFunction;
    copy->m_normalize = m_normalize;
    copy->m_emptyItem = m_emptyItem;
    copy->m_context = m_context;
    copy->m_showCount = m_showCount;
    copy->m_resetItemVisible = m_resetItemVisible;
    copy->m_emptyItemVisible = m_emptyItemVisible;
    copy->m_autoDelete = m_autoDelete;
    return copy;
}

// Makes `models` follow `fieldNames` in content and order, reusing models by name. From A, B and
// the names B, C it becomes B and a new C; C is returned, and A leaves the vector without being
// deleted.
QVector<FacetModel*> FacetModel::updateFacetModels(QObject* parent, QVector<QAbstractItemModel*>& models,
                                                   const QStringList& fieldNames, bool* changed)
{
    QVector<FacetModel*> created;
    QVector<QAbstractItemModel*> result;
    for (const QString& name : fieldNames) {
        QAbstractItemModel* found = nullptr;
        for (QAbstractItemModel* model : qAsConst(models)) {
            // The invalid index yields the field name, so a model of another class can match if it
            // answers the same way.
            if (model && model->data(QModelIndex(), Qt::DisplayRole).toString() == name) {
                found = model;
                break;
            }
        }
        if (!found) {
            auto* model = new FacetModel(name, parent);
            created.append(model);
            found = model;
        }
        result.append(found);
    }
    // Compared before `models` is overwritten; a different order alone counts as a change.
    if (changed)
        *changed = result != models;
    models = result;
    return created;
}

// Works on its own copy of the vector and deletes no model; null entries stay.
QVector<QAbstractItemModel*> FacetModel::removeFacetModels(QVector<QAbstractItemModel*> models,
                                                           const QString& fieldName)
{
    models.erase(std::remove_if(models.begin(), models.end(),
                                [&](QAbstractItemModel* model) {
                                    return model && model->data(QModelIndex(), Qt::DisplayRole).toString() ==
                                                        fieldName;
                                }),
                 models.end());
    return models;
}

// Null entries and models of other classes are left out, so positions may differ from those in the
// input.
QVector<FacetModel*> FacetModel::fromAbstractItemModel(const QVector<QAbstractItemModel*>& models)
{
    QVector<FacetModel*> facets;
    for (QAbstractItemModel* model : models) {
        if (auto* facet = qobject_cast<FacetModel*>(model))
            facets.append(facet);
    }
    return facets;
}

QVector<QAbstractItemModel*> FacetModel::toAbstractItemModel(const QVector<FacetModel*>& models)
{
    QVector<QAbstractItemModel*> result;
    result.reserve(models.size());
    for (FacetModel* model : models)
        result.append(model);
    return result;
}

int FacetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant FacetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return m_fieldName;
        case FacetSelectedItemRole:
            return selectedItems();
        case FacetItemsRole:
            return QVariant::fromValue(selectedItemsData());
        case FacetCountRole:
            return m_allCount;
        default:
            return QVariant();
        }
    }
    // An index of another model, such as a proxy, is refused: its row would pick the wrong item
    // here.
    if (index.model() != this || index.row() < 0 || index.row() >= m_rows.size() || index.column() != 0)
        return QVariant();
    const Item& item = m_items.at(m_rows.at(index.row()));
    switch (role) {
    case Qt::DisplayRole: {
        // The replacement label applies to the empty item once it is set, even to an empty string,
        // as the test is for null.
        QString shown = item.id.isEmpty() && !m_emptyItem.isNull()
                            ? displayRoleProcess(m_emptyItem, item.count)
                            : displayRoleProcess(item.text, item.count);
        // Added after translation and normalizing, so the lookup sees the bare text: Rock with
        // count 12 becomes "Rock (12)".
        if (m_showCount)
            shown += QStringLiteral(" (%1)").arg(item.count);
        return shown;
    }
    case Qt::ToolTipRole:
        return item.text;
    case Qt::CheckStateRole:
        return m_selected.contains(item.id) ? Qt::Checked : Qt::Unchecked;
    case IdRole:
        return item.id;
    case RawTextRole:
        return item.text;
    case FacetCountRole:
        return item.count;
    default:
        return item.roles.value(role);
    }
}

bool FacetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid()) {
        if (role != FacetSelectedItemRole)
            return false;
        // The enum is tested by type before the numeric fallback, which accepts a plain number
        // from callers that do not have the enum type, within the range of the actions.
        if (value.userType() == qMetaTypeId<CheckItemActions>()) {
            applyCheckAction(value.value<CheckItemActions>());
            return true;
        }
        if (value.userType() == QMetaType::QStringList || value.userType() == QMetaType::QVariantList) {
            setSelectedItems(value.toStringList());
            return true;
        }
        bool isNumber = false;
        const int action = value.toInt(&isNumber);
        if (isNumber && action >= CheckAll && action <= InvertCheck) {
            applyCheckAction(CheckItemActions(action));
            return true;
        }
        return false;
    }
    if (index.model() != this || index.row() < 0 || index.row() >= m_rows.size() || index.column() != 0)
        return false;
    Item& item = m_items[m_rows.at(index.row())];
    if (role == Qt::CheckStateRole) {
        // A bool needs its own test: true converts to 1, which is Qt::PartiallyChecked, while
        // Qt::Checked is 2. A number other than 2 unchecks.
        const bool checked =
            value.userType() == QMetaType::Bool ? value.toBool() : value.toInt() == Qt::Checked;
        if (checked == m_selected.contains(item.id))
            return true;
        if (checked)
            m_selected.insert(item.id);
        else
            m_selected.remove(item.id);
        emitCheckChanged({item.id});
        return true;
    }
    // These values come from addItem. Changing an id here would leave m_itemById and the selection
    // pointing at the old one.
    if (role == IdRole || role == RawTextRole || role == FacetCountRole || role == Qt::DisplayRole)
        return false;
    // Other roles are kept with the item, where the default case of data finds them.
    item.roles.insert(role, value);
    if (m_resetDepth == 0)
        emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags FacetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

QVariant FacetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_fieldName;
    return QAbstractListModel::headerData(section, orientation, role);
}

QHash<int, QByteArray> FacetModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "id");
    names.insert(RawTextRole, "rawText");
    names.insert(FacetCountRole, "count");
    // These two are answered for the invalid index, not computed for a row.
    names.insert(FacetSelectedItemRole, "selectedItems");
    names.insert(FacetItemsRole, "selectedItemsData");
    return names;
}

} // namespace Vesk
