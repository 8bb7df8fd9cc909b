#include "Vesk/UI/Core/Tree/TreeNodeDelegate.h"

#include "core/text/TextDirection.h"

#include <QFontInfo>
#include <QPainter>

namespace Vesk::UI::Core {

TreeNodeDelegate::TreeNodeDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QColor TreeNodeDelegate::levelColor(int depth)
{
    switch (depth) {
    case 0:
        return QColor();
    case 2:
        return QColor(Qt::darkGreen);
    case 3:
        return QColor(129, 1, 0);
    case 4:
        return QColor(193, 72, 0);
    case 5:
        return QColor(165, 88, 0);
    default:
        return QColor(70, 91, 255);
    }
}

void TreeNodeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem copy(option);
    if (!m_multiColor) {
        QStyledItemDelegate::paint(painter, copy, index);
        return;
    }
    int depth = 0;
    for (QModelIndex parent = index.parent(); parent.isValid() && depth < 10; parent = parent.parent())
        ++depth;
    QBrush brush = option.palette.brush(QPalette::Text);
    const QColor color = levelColor(depth);
    if (color.isValid())
        brush.setColor(color);
    painter->setBrush(brush);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        copy.palette.setBrush(group, QPalette::Text, brush);
    QStyledItemDelegate::paint(painter, copy, index);
}

void TreeNodeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.isEmpty())
        return;
    // A node stands on the side its own script starts from, whatever the
    // view's direction: a book's headings in the interface's pane.
    option->displayAlignment = Qt::AlignVCenter | Qt::AlignAbsolute |
                               (option->text.isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    option->text = Vesk::Utility::prependRLE_LRE(option->text);
}

QSize TreeNodeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (option.font != m_largestFont) {
        m_largest = QSize();
        m_largestFont = option.font;
    }
    // A face with a short line (the Arabic and Latin interfaces' sans face)
    // would crowd Arabic script's dots and marks: rows are at least as high
    // as the Persian face's line at the same size, about 1.6 em.
    const int least = qRound(QFontInfo(option.font).pixelSize() * 1.6);
    m_largest =
        m_largest.expandedTo(QStyledItemDelegate::sizeHint(option, index)).expandedTo(QSize(0, least));
    return m_largest;
}

} // namespace Vesk::UI::Core
