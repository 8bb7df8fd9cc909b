/*
 * Turns a plain click into a signal that carries data of the selected item. The button's parent
 * must be a ContainerWidget; its buddy is asked for a selection first as an item view, then as an
 * IRelation. With no container, buddy or selected item, no value is emitted.
 */
#include "Vesk/UI/Core/ToolButton/ToolButtonWidget.h"

#include "core/models/Roles.h"
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/Relation/IRelation.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace Vesk::UI::Core {

// The header writes these roles as bare numbers; a change in the models' roles stops the build
// here instead of making the button read other data.
static_assert(int(ToolButtonWidget::IdRole) == int(Vesk::IdRole) &&
                  int(ToolButtonWidget::DocumentRole) == int(Vesk::DocumentRole) &&
                  int(ToolButtonWidget::FacetItemCountRole) == int(Vesk::FacetCountRole) &&
                  int(ToolButtonWidget::FacetSelectedItemRole) == int(Vesk::FacetSelectedItemRole) &&
                  int(ToolButtonWidget::IRangeRole) == int(Vesk::IRangeRole) &&
                  int(ToolButtonWidget::MultiValueColumnRole) == int(Vesk::MultiValueRole) &&
                  int(ToolButtonWidget::SearchResultScoreRole) == int(Vesk::ScoreRole),
              "the button's roles are the models' roles");

ToolButtonWidget::ToolButtonWidget(QWidget* parent) : QToolButton(parent)
{
    // This is the base class's clicked(bool). The QVariant signal of the same name hides it inside
    // this class, so emitting that one does not come back into the slot.
    connect(this, &QToolButton::clicked, this, &ToolButtonWidget::onClicked);
}

ToolButtonWidget::~ToolButtonWidget() = default;

void ToolButtonWidget::onClicked(bool)
{
    const auto* container = qobject_cast<ContainerWidget*>(parent());
    QWidget* content = container ? container->buddy() : nullptr;
    if (!content)
        return;
    if (const auto* view = qobject_cast<QAbstractItemView*>(content)) {
        if (const QItemSelectionModel* selection = view->selectionModel()) {
            const QModelIndexList selected = selection->selectedIndexes();
            if (!selected.isEmpty()) {
                emit clicked(selected.first().data(m_role));
                return;
            }
        }
    }
    if (const auto* relation = dynamic_cast<const IRelation*>(content)) {
        if (const QItemSelectionModel* selection = relation->selectionModel()) {
            const QModelIndexList selected = selection->selectedIndexes();
            if (!selected.isEmpty())
                emit clicked(selected.first().data(m_role));
        }
    }
}

} // namespace Vesk::UI::Core
