/*
 * Serves media to views as rows of role values. The rows come from one of two lists, and a flag
 * tells which is in use; each setter fills its own list and empties the other inside a model
 * reset. Both kinds of row go through one lookup, which returns a ready record or resolves an id
 * through the service and keeps the answer.
 */
#include "Vesk/UI/Gallery/GalleryModel/GalleryModel.h"

#include "core/models/Roles.h"
#include "Vesk/UI/Gallery/GalleryService/GalleryService.h"

namespace Vesk::UI::Gallery {

GalleryModel::GalleryModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Registration by the full name lets Qt find the type by that name, as queued signals need.
    qRegisterMetaType<std::shared_ptr<ITreeNode>>("std::shared_ptr<Vesk::ITreeNode>");
}

GalleryModel::~GalleryModel() = default;

void GalleryModel::setItems(GalleryItems newItems)
{
    beginResetModel();
    useItems = true;
    ids.clear();
    items = std::move(newItems);
    endResetModel();
}

void GalleryModel::setItemsId(QVector<int> newIds)
{
    beginResetModel();
    useItems = false;
    items.clear();
    ids = std::move(newIds);
    endResetModel();
}

int GalleryModel::rowCount(const QModelIndex&) const
{
    return useItems ? items.size() : ids.size();
}

int GalleryModel::columnCount(const QModelIndex&) const
{
    return 1;
}

std::shared_ptr<GalleryMedia> GalleryModel::mediaAt(int row) const
{
    if (useItems)
        return row >= 0 && row < items.size() ? items.at(row).first : nullptr;
    if (row < 0 || row >= ids.size())
        return nullptr;
    const int id = ids.at(row);
    // Searching by iterator tells an id that was looked up and found empty from one not looked up
    // yet; a plain value() would give null for both.
    auto it = mediaCache.constFind(id);
    if (it != mediaCache.constEnd())
        return it.value();
    auto media = GalleryService::getInstance().getMedia(id);
    mediaCache.insert(id, media);
    return media;
}

QVariant GalleryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Answered before the media lookup, as the category comes from the pair itself; rows filled by
    // id have none.
    if (role == TreeNodeRole) {
        if (!useItems || index.row() >= items.size() || !items.at(index.row()).second)
            return QVariant();
        return QVariant::fromValue(items.at(index.row()).second);
    }
    // A row without a record (an id that names nothing) has no values.
    const auto media = mediaAt(index.row());
    if (!media)
        return QVariant();
    switch (role) {
    case IdRole:
        return media->id();
    case TypeRole:
        // Sent as a plain int, which is how the tile delegate reads it.
        return int(media->type());
    case MediaRole:
        return media->media();
    case DescriptionRole:
        return media->description();
    case BackgroundFileRole:
        return media->backgroundFile();
    default:
        return QVariant();
    }
}

QVariant GalleryModel::headerData(int, Qt::Orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignHCenter);
    return QVariant();
}

} // namespace Vesk::UI::Gallery
