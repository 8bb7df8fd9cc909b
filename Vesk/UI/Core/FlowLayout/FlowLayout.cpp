/*
 * Places items one after another in lines, like words in a paragraph, and starts a new line when
 * the next item would not fit. One pass, doLayout, both measures and places: heightForWidth runs
 * it without moving anything and setGeometry runs it to move the items, so both wrap alike for the
 * same width. Spacing comes from the constructor's value, else from the parent, else from the
 * item's own style. The layout owns its items until takeAt hands them out.
 */
#include "Vesk/UI/Core/FlowLayout/FlowLayout.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int margin, int horizontalSpace, int verticalSpace,
                       QScrollArea* scrollArea)
    : QLayout(parent), m_horizontalSpace(horizontalSpace), m_verticalSpace(verticalSpace),
      m_direction(parent ? parent->layoutDirection() : Qt::RightToLeft), m_scrollArea(scrollArea)
{
    setContentsMargins(margin, margin, margin, margin);
}

// Without a parent, right to left is only a fallback: once the layout has a parent widget,
// doLayout reads the direction from it.
FlowLayout::FlowLayout(int margin, int horizontalSpace, int verticalSpace, QScrollArea* scrollArea)
    : m_horizontalSpace(horizontalSpace), m_verticalSpace(verticalSpace), m_direction(Qt::RightToLeft),
      m_scrollArea(scrollArea)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // takeAt answers null once the list is empty, which ends the loop. Deleting an item leaves its
    // widget alone, as that belongs to its parent widget.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::horizontalSpacing() const
{
    return m_horizontalSpace >= 0 ? m_horizontalSpace : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return m_verticalSpace >= 0 ? m_verticalSpace : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int FlowLayout::count() const
{
    return m_items.size();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // The height of the rectangle plays no part in wrapping, so 0 will do.
    return doLayout(QRect(0, 0, width, 0), true);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // The height covers only the tallest item; the height of all the lines comes from
    // heightForWidth.
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    int left = 0, top = 0, right = 0, bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    size += QSize(left + right, top + bottom);
    // The width follows the parent, less the scroll area's bar, so the
    // layout never asks to be wider than what the area shows.
    if (const QWidget* parent = parentWidget()) {
        int width = parent->width();
        if (m_scrollArea && m_scrollArea->verticalScrollBar())
            width -= m_scrollArea->verticalScrollBar()->width();
        size.setWidth(width);
    }
    return size;
}

int FlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    const QRect effective = rect.adjusted(+left, +top, -right, -bottom);
    int x = effective.x();
    int y = effective.y();
    int lineHeight = 0;
    // A widget's layout follows the widget's direction as it is now: the
    // interface's language may have changed since the layout was made.
    const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection() : m_direction;
    for (QLayoutItem* item : m_items) {
        const QWidget* widget = item->widget();
        int spaceX = horizontalSpacing();
        // -1 means that neither the constructor nor the parent gave a spacing. The item's style is
        // then asked for the gap between two push buttons; an item without a widget gets none.
        if (spaceX == -1)
            spaceX = widget ? widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                             Qt::Horizontal)
                            : 0;
        int spaceY = verticalSpacing();
        if (spaceY == -1)
            spaceY = widget ? widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                             Qt::Vertical)
                            : 0;
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + spaceX;
        // With no margins, width 100 and spacing 10, right() is 99. Of three items 40 wide, the
        // second ends at 90 and stays; the third would end at 140 and wraps. A line height of 0
        // marks a line still empty, so an item too wide for any line doesn't leave a blank one
        // above it.
        if (nextX - spaceX > effective.right() && lineHeight > 0) {
            x = effective.x();
            y = y + lineHeight + spaceY;
            nextX = x + hint.width() + spaceX;
            lineHeight = 0;
        }
        if (!testOnly) {
            // Until here x counts from the line's starting edge in both directions, so the
            // direction has no effect on where lines break.
            const int itemLeft =
                direction == Qt::RightToLeft ? rect.width() - x - hint.width() - spaceX : x;
            item->setGeometry(QRect(QPoint(itemLeft, y), hint));
        }
        x = nextX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    // y already includes the top margin; the last line's height and the bottom margin complete the
    // total.
    return y + lineHeight - rect.y() + bottom;
}

int FlowLayout::smartSpacing(QStyle::PixelMetric metric) const
{
    QObject* parent = this->parent();
    if (!parent)
        return -1;
    if (parent->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(parent);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    // A layout's parent is either a widget or another layout, so the cast holds here.
    return static_cast<QLayout*>(parent)->spacing();
}
