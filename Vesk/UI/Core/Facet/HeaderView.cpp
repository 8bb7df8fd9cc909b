#include "Vesk/UI/Core/Facet/HeaderView.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/Selection/SelectionWidget.h"

#include <QHBoxLayout>
#include <QSpacerItem>

namespace Vesk::UI::Core {

HeaderView::HeaderView(QWidget* parent) : HeaderView(parent, parent) {}

HeaderView::HeaderView(QWidget* facetList, QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    auto* container = new ContainerWidget(this);
    container->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    container->setMinimumWidth(20);
    auto* inner = new QHBoxLayout(container);
    inner->setContentsMargins(0, 0, 0, 0);
    m_selection = new SelectionWidget(container);
    inner->addWidget(m_selection);
    container->setBuddy(facetList);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(3, 0, 3, 0);
    outer->addWidget(container);
    outer->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    setSectionsClickable(true);
}

void HeaderView::setSelectionWidgetVisible(bool visible)
{
    if (m_selection)
        m_selection->setVisible(visible);
}

} // namespace Vesk::UI::Core
