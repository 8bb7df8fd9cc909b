/*
 * Measures and draws list rows with a small time line, taken from the tool tip role, above a text
 * of at most three lines. sizeHint gets the text's height from textRect, and paint splits the row
 * by the same margins, so the two have to change together. Both wrap with the flags of textFlags,
 * which sets the side by the row and the reading direction by the text.
 */
#include "Vesk/UI/Core/ResearchListDelegate/ResearchListDelegate.h"

#include <QApplication>
#include <QPainter>

namespace Vesk {

namespace {
constexpr int kMargin = 6;
constexpr int kMaxLines = 3;

// Aligned to the row's side; laid out in the direction of the text itself,
// so that the full stop of a Persian note ends it on the left.
int textFlags(const QStyleOptionViewItem& option, const QString& text)
{
    // Empty text takes the row's direction; paint uses this for the time.
    const bool rightToLeft = text.isEmpty() ? option.direction == Qt::RightToLeft : text.isRightToLeft();
    return Qt::TextWordWrap | Qt::AlignAbsolute |
           (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) |
           (rightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
}
} // namespace

ResearchListDelegate::ResearchListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QRect ResearchListDelegate::textRect(const QStyleOptionViewItem& option, const QString& text) const
{
    // A row 200 wide leaves 188; the floor of 40 serves a rectangle that has no width yet.
    const int width = qMax(40, option.rect.width() - 2 * kMargin);
    const QFontMetrics metrics(option.font);
    QRect bounds =
        metrics.boundingRect(QRect(0, 0, width, metrics.height() * kMaxLines), textFlags(option, text), text);
    // Long text can measure taller than the rectangle given, so its height is cut to three lines.
    bounds.setHeight(qMin(bounds.height(), metrics.height() * kMaxLines));
    bounds.setWidth(width);
    return bounds;
}

QSize ResearchListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QRect text = textRect(opt, index.data(Qt::DisplayRole).toString());
    // The three margins lie above the time, between it and the text, and below the text.
    return QSize(text.width() + 2 * kMargin, text.height() + QFontMetrics(opt.font).height() + 3 * kMargin);
}

void ResearchListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString text = opt.text;
    const QString when = index.data(Qt::ToolTipRole).toString();
    // With the text gone the style draws just the rest of the row, such as its background and
    // selection.
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    painter->save();
    const QRect row = opt.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QFontMetrics metrics(opt.font);
    QFont small = opt.font;
    small.setPointSizeF(small.pointSizeF() * 0.85);
    painter->setFont(small);
    painter->setPen(opt.palette.color(QPalette::Disabled, QPalette::Text));
    const QRect timeRect(row.left(), row.top(), row.width(), metrics.height());
    // The time reads in the row's direction.
    painter->drawText(timeRect, textFlags(opt, QString()) & ~Qt::TextWordWrap, when);
    painter->setFont(opt.font);
    painter->setPen(
        opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect textArea(row.left(), timeRect.bottom() + kMargin, row.width(),
                         row.bottom() - timeRect.bottom() - kMargin);
    // Lines past the third would run out of the row without this clip; restore() lifts it before
    // the next row.
    painter->setClipRect(textArea);
    painter->drawText(textArea, textFlags(opt, text), text);
    painter->restore();
}

} // namespace Vesk
