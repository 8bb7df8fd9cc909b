/*
 * Draws the cells of the details view and turns a click on the star into a model change. paint
 * lets the style draw the item first, then leaves the text columns to HighlightDelegate or puts
 * the star and marker over column 0. editorEvent finds the star again with the same centring
 * helper, so m_favoriteSize has to match the size of the star pictures. The favourite state is
 * kept in the model alone, under FavoriteRole.
 */
#include "Vesk/UI/Library/DetailsModeDelegate/DetailsModeDelegate.h"

#include "core/library/FieldName.h"
#include "core/models/IAbstractItem.h"
#include "core/models/Roles.h"
#include "Vesk/UI/Library/Pictures/Pictures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace Vesk::UI::Library {

namespace {

// "", "0" and "false" in any case read false.
bool readsTrue(const std::shared_ptr<IAbstractItem>& item, Vesk::Library::FieldName field)
{
    // The names are static so that they are converted once and not for each painted cell. Any
    // field other than IsBooklet is read as IsPdf.
    static const QString booklet = Vesk::Library::toString(Vesk::Library::FieldName::IsBooklet);
    static const QString pdf = Vesk::Library::toString(Vesk::Library::FieldName::IsPdf);
    const QString name = field == Vesk::Library::FieldName::IsBooklet ? booklet : pdf;
    return QVariant(item->getFieldValues(name).value(0)).toBool();
}

QRect centred(const QRect& rect, const QSize& size)
{
    // A size of 15 in a width of 20 starting at 100 lands at 100 + 5 / 2 = 102. A size larger than
    // the rectangle spills over on both sides.
    return QRect(rect.left() + (rect.width() - size.width()) / 2,
                 rect.top() + (rect.height() - size.height()) / 2, size.width(), size.height());
}

} // namespace

DetailsModeDelegate::DetailsModeDelegate(QObject* parent) : HighlightDelegate(parent) {}

DetailsModeDelegate::~DetailsModeDelegate() = default;

void DetailsModeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);
    if (index.column() != 0) {
        HighlightDelegate::paint(painter, option, index);
        return;
    }
    const QPixmap& star = index.data(FavoriteRole).toBool() ? Pictures::favorite() : Pictures::unfavorite();
    painter->save();
    painter->setBackgroundMode(Qt::TransparentMode);
    const QRect starRect = centred(option.rect, star.size());
    painter->drawPixmap(starRect.topLeft(), star);

    const auto item = index.data(SeriesItemRole).value<std::shared_ptr<IAbstractItem>>();
    const QPixmap* marker = nullptr;
    // The booklet test comes first, so an item that is both shows the booklet marker.
    if (item && readsTrue(item, Vesk::Library::FieldName::IsBooklet))
        marker = &Pictures::booklet();
    else if (item && readsTrue(item, Vesk::Library::FieldName::IsPdf))
        marker = &Pictures::pdf(false);
    // QRect::right() is the last column inside the rectangle: a star 15 wide at 102 ends at 116,
    // and the marker starts at 120.
    if (marker) {
        // Three empty pixel columns between the star and the marker.
        const int left = starRect.right() + 4;
        const int top = option.rect.top() + (option.rect.height() - marker->height()) / 2;
        painter->drawPixmap(left, top, *marker);
    }
    painter->restore();
}

bool DetailsModeDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                      const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease || index.column() != 0 || !model)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (centred(option.rect, m_favoriteSize).contains(mouse->pos()) && mouse->button() == Qt::LeftButton)
        model->setData(index, !model->data(index, FavoriteRole).toBool(), FavoriteRole);
    // The event counts as unhandled even after a toggle, so the view goes on with its own
    // treatment of the click.
    return false;
}

} // namespace Vesk::UI::Library
