/*
 * Paints a tree whose branch marks remain when its indentation is 0. The view tells its delegate
 * wrapper about that case; the wrapper then keeps 20 pixels at the leading edge clear of the item,
 * and the view paints the mark there itself before the row. The mouse position kept from move and
 * leave events decides the mark's hover look.
 */
#include "Vesk/UI/Core/Tree/TreeView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kBranchWidth = 20;

// Cuts the branch strip off the leading edge: a row from x 0 to 299 becomes 20 to 299 left to
// right, and 0 to 279 right to left.
QStyleOptionViewItem narrowed(const QStyleOptionViewItem& option)
{
    QStyleOptionViewItem copy(option);
    if (option.direction == Qt::RightToLeft)
        copy.rect.setRight(copy.rect.right() - kBranchWidth);
    else
        copy.rect.setLeft(copy.rect.left() + kBranchWidth);
    return copy;
}
} // namespace

TreeDelegate_p::TreeDelegate_p(QAbstractItemDelegate* wrapped, QObject* parent)
    : QStyledItemDelegate(parent), m_wrapped(wrapped)
{}

void TreeDelegate_p::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    QStyleOptionViewItem used = m_singleLevel ? narrowed(option) : option;
    // The row's highlight marks the current node; a focus frame drawn round
    // the text alone stands off it by the branch strip, and stays behind on
    // a row that is no longer selected after a jump.
    used.state &= ~QStyle::State_HasFocus;
    if (m_wrapped)
        m_wrapped->paint(painter, used, index);
    else
        QStyledItemDelegate::paint(painter, used, index);
}

QSize TreeDelegate_p::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size =
        m_wrapped ? m_wrapped->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
    // Makes up for the strip that paint takes away; without it a column fitted to its contents
    // would be 20 pixels too narrow for the longest title.
    if (m_singleLevel)
        size.rwidth() += kBranchWidth;
    return size;
}

namespace Vesk::UI::Core {

TreeView::TreeView(QWidget* parent) : QTreeView(parent)
{
    setMouseTracking(true);
}

TreeView::~TreeView() = default;

void TreeView::setIndentation(int indentation)
{
    QTreeView::setIndentation(indentation);
    if (m_wrapper)
        m_wrapper->setSingleLevel(indentation == 0);
}

void TreeView::setNodeDelegate(QAbstractItemDelegate* delegate)
{
    m_wrapper = new TreeDelegate_p(delegate, this);
    setItemDelegate(m_wrapper);
    // A new wrapper starts with the single-level flag off; setting the present indentation again
    // brings the flag in line.
    setIndentation(indentation());
}

QRect TreeView::branchStrip(const QRect& row, Qt::LayoutDirection direction)
{
    // For a right-to-left row from 0 to 299 the strip starts at 299 - 0 - 19 = 280 and ends on the
    // row's last pixel.
    const int left = direction == Qt::RightToLeft ? row.right() - row.left() - (kBranchWidth - 1) : 0;
    return QRect(left, row.top(), kBranchWidth, row.height());
}

void TreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (indentation() != 0) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const QRect strip = branchStrip(option.rect, layoutDirection());
    drawBranches(painter, strip, index);

    QStyleOptionViewItem branch(option);
    branch.rect = strip;
    QStyle::State state = QStyle::State_None;
    if (isEnabled())
        state |= QStyle::State_Enabled;
    if (hasFocus())
        state |= QStyle::State_Active;
    state |= QStyle::State_Item;
    // The expanded state and the children belong to column 0, whatever column the index has.
    const QModelIndex first = index.sibling(index.row(), 0);
    if (isExpanded(first))
        state |= QStyle::State_Open;
    if (model() && model()->hasChildren(first))
        state |= QStyle::State_Children;
    if (model() && index.row() + 1 < model()->rowCount(index.parent()))
        state |= QStyle::State_Sibling;
    const bool mouseInRow = m_mouse.y() >= option.rect.top() && m_mouse.y() <= option.rect.bottom();
    const QModelIndex hover = indexAt(m_mouse);
    const bool hoverInRow = hover.isValid() && hover.parent() == index.parent() && hover.row() == index.row();
    if ((selectionBehavior() == QAbstractItemView::SelectRows && option.showDecorationSelected &&
         hoverInRow) ||
        (mouseInRow && strip.contains(m_mouse)))
        state |= QStyle::State_MouseOver;
    branch.state = state;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, this);

    QTreeView::drawRow(painter, option, index);
}

void TreeView::mouseMoveEvent(QMouseEvent* event)
{
    m_mouse = event->pos();
    QTreeView::mouseMoveEvent(event);
}

void TreeView::leaveEvent(QEvent* event)
{
    m_mouse = QPoint(-1, -1);
    QTreeView::leaveEvent(event);
}

void TreeView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    if (!model() || model()->columnCount(rootIndex()) != 1)
        return;
    // The floor the caller gave the column stays.
    if (m_columnFloor < 0)
        m_columnFloor = header()->minimumSectionSize();
    // With a floor of 200, a 350 pixel viewport gives 350 and a 150 pixel one gives 200. The floor
    // is read only once, since a later reading would return this widened value and the column
    // could not narrow again.
    header()->setMinimumSectionSize(qMax(m_columnFloor, viewport()->width()));
}

} // namespace Vesk::UI::Core
