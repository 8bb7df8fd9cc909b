#pragma once

#include "Vesk/UI/Gallery/GalleryTree/GalleryTreeNode.h"

#include <QAbstractTableModel>
#include <QMap>

namespace Vesk::UI::Gallery {

// Extra item-data roles of the gallery's media.
enum GalleryRole
{
    MediaRole = 1272,          // the media file name
    DescriptionRole = 1273,    // the description
    BackgroundFileRole = 1274, // the tile (and speaker) picture of a video, sound or flash
};

// A one-column list of media, filled either with (media, category) pairs or
// with media ids resolved through the gallery service when first shown. It
// carries no display text: views read every value by role.
class VESK_EXPORT GalleryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GalleryModel(QObject* parent = nullptr);
    ~GalleryModel() override;

    void setItems(GalleryItems items);
    void setItemsId(QVector<int> ids);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<GalleryMedia> mediaAt(int row) const;

    bool useItems = false;
    GalleryItems items;
    QVector<int> ids;
    // Every id resolved, a miss included, so that a media is read once per model.
    mutable QMap<int, std::shared_ptr<GalleryMedia>> mediaCache;
};

} // namespace Vesk::UI::Gallery
