#pragma once

#include "platform/os/Export.h"

#include <QStyledItemDelegate>

#include <memory>

class QTextDocument;

namespace Vesk::UI::Gallery {

// Paints a media as a tile: a state-coloured border, a panel, the media's
// picture, whole (a video or sound without one gets its kind's, smaller,
// with the description as title under it, and a movie without one shows
// the panel only; a sound's own picture carries its description too);
// videos and sounds with a picture of their own carry a marker of their
// kind.
class VESK_EXPORT GalleryModeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GalleryModeDelegate(QObject* parent = nullptr);
    ~GalleryModeDelegate() override;

    void setItemSize(int width, int height);
    void setShowIcon(bool show);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The description as a tile shows it: cut after 100 characters.
    static QString tileDescription(const QString& description);
    // The folder followed by the name, with the name's "\" as "/".
    static QString mediaPath(const QString& folder, const QString& name);

private:
    int itemHeight = 270;
    int itemWidth = 270;
    bool showIcon = true;
    std::shared_ptr<QTextDocument> textDocument;
    mutable bool styleSheetApplied = false;
};

} // namespace Vesk::UI::Gallery
