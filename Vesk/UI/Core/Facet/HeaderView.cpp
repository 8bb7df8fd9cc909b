#include "Vesk/UI/Core/Facet/HeaderView.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/Selection/SelectionWidget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSpacerItem>
#include <QStyleOptionHeader>

namespace Vesk::UI::Core {

namespace {

// The room between the check widget and a section's label.
constexpr int kGap = 3;

} // namespace

HeaderView::HeaderView(QWidget* parent) : HeaderView(parent, parent) {}

HeaderView::HeaderView(QWidget* facetList, QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    auto* container = new ContainerWidget(this);
    m_container = container;
    container->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    container->setMinimumWidth(20);
    auto* inner = new QHBoxLayout(container);
    inner->setContentsMargins(0, 0, 0, 0);
    m_selection = new SelectionWidget(container);
    inner->addWidget(m_selection);
    container->setBuddy(facetList);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(kGap, 0, kGap, 0);
    outer->addWidget(container);
    outer->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    setSectionsClickable(true);
}

void HeaderView::setSelectionWidgetVisible(bool visible)
{
    if (m_selection)
        m_selection->setVisible(visible);
    viewport()->update();
}

QRect HeaderView::selectionStrip() const
{
    if (!m_selection || m_selection->isHidden())
        return QRect();
    const QRect placed = m_container->geometry().translated(-viewport()->pos());
    return placed.adjusted(-kGap, 0, kGap, 0);
}

void HeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QRect strip = selectionStrip();
    if (!rect.isValid() || !strip.isValid() || strip.left() > rect.right() || strip.right() < rect.left()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The check widget stands over this section: its label goes in what the
    // widget leaves of it, from the widget's end on, in either direction.
    // The section's face is drawn whole first; the label's own face over it
    // is left out at the widget's side, where a style may draw an edge.
    QRect label = rect;
    if (isRightToLeft())
        label.setRight(qMin(rect.right(), strip.left() - 1));
    else
        label.setLeft(qMax(rect.left(), strip.right() + 1));
    QStyleOptionHeader face;
    initStyleOption(&face);
    face.rect = rect;
    face.section = logicalIndex;
    const int visual = visualIndex(logicalIndex);
    face.position = count() == 1 ? QStyleOptionHeader::OnlyOneSection
                    : visual == 0 ? QStyleOptionHeader::Beginning
                    : visual == count() - 1 ? QStyleOptionHeader::End
                                            : QStyleOptionHeader::Middle;
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &face, painter, this);
    painter->restore();
    if (label.width() <= 0)
        return;
    painter->save();
    painter->setClipRect(isRightToLeft() ? label.adjusted(0, 0, -2, 0) : label.adjusted(2, 0, 0, 0),
                         Qt::IntersectClip);
    QHeaderView::paintSection(painter, label, logicalIndex);
    painter->restore();
}

} // namespace Vesk::UI::Core
