/*
 * Paints a combo box whose rows are colours. The closed box, the list delegate and
 * getSelectedColor() read a row's background role through colorOf(), so a row without a colour is
 * invalid to callers and drawn as text in both places. The arrow image, loaded once in the
 * constructor, sets the height of the box and the space kept free at its left.
 */
#include "Vesk/UI/Core/Color/ColorComboBox.h"

#include <QAbstractItemView>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace Vesk::UI::Core {

namespace {

QColor colorOf(const QVariant& value)
{
    if (!value.isValid())
        return {};
    if (value.canConvert<QColor>())
        return value.value<QColor>();
    return {};
}

} // namespace

ColorComboBox::ColorComboBox(QWidget* parent) : QComboBox(parent)
{
    setProperty("veskStyleSheetType", QStringLiteral("veskComboBox"));
    const QString arrow = QStringLiteral(":/Resources/images/comboBtn__%1.png").arg(QStringLiteral("_"));
    // Without the resource arrowImage stays null, and GetArrowSize() falls back to the icon size.
    if (QFile::exists(arrow))
        arrowImage = std::make_unique<QImage>(arrow);
    setItemDelegate(new ColorItemDelegate(this));
}

ColorComboBox::~ColorComboBox() = default;

void ColorComboBox::clearSelection()
{
    setCurrentIndex(-1);
}

bool ColorComboBox::hasSelection() const
{
    return currentIndex() >= 0;
}

QColor ColorComboBox::getSelectedColor() const
{
    if (currentIndex() < 0)
        return {};
    return colorOf(itemData(currentIndex(), Qt::BackgroundRole));
}

QSize ColorComboBox::GetArrowSize() const
{
    return arrowImage && !arrowImage->isNull() ? arrowImage->size() : iconSize();
}

void ColorComboBox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    const QRect frame = rect().adjusted(1, 1, -2, -2);
    if (currentIndex() < 0)
        return;
    QRect content = frame;
    content.setLeft(content.left() + GetArrowSize().width());
    const QColor color = colorOf(itemData(currentIndex(), Qt::BackgroundRole));
    if (color.isValid()) {
        painter.setBrush(QBrush(color));
        painter.setPen(QPen(color));
        painter.drawRoundedRect(content, 1.0, 1.0, Qt::AbsoluteSize);
        content.setLeft(content.left() - 1);
        content.setRight(content.right() - 5);
        painter.drawRect(content);
    } else {
        // The base class has already drawn the row's label; it is wiped so that the text drawn
        // below does not overlap it.
        painter.eraseRect(content);
    }
    painter.drawText(content, Qt::AlignVCenter, itemData(currentIndex(), Qt::DisplayRole).toString());
}

void ColorComboBox::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    const QSize arrow = GetArrowSize();
    // The width is measured anew on each show from the rows then present: an arrow of 17 by 20 and
    // a widest row of 60 give 77 by 20.
    setFixedSize(arrow.width() + view()->sizeHintForColumn(0), arrow.height());
}

ColorItemDelegate::ColorItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void ColorItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    painter->save();
    QRect box = opt.rect.adjusted(1, 1, -2, -2);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(selected ? Qt::red : Qt::gray, 1, Qt::SolidLine));
    painter->drawRect(box);
    // In a row of 100 by 20 at the origin the frame runs from 1 to 98 across. The plain swatch
    // fills 2 to 97 and touches it; the selected one fills 3 to 96, leaving a gap of one pixel.
    box = selected ? box.adjusted(2, 2, -1, -1) : box.adjusted(1, 1, 0, 0);
    const QColor color = colorOf(index.data(Qt::BackgroundRole));
    if (color.isValid())
        painter->fillRect(box, color);
    else
        painter->drawText(box, Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

} // namespace Vesk::UI::Core
