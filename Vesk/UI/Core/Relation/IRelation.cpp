/*
 * Supplies the fallbacks for widgets without a selection model or commands.
 */
#include "Vesk/UI/Core/Relation/IRelation.h"

namespace Vesk::UI::Core {

IRelation::~IRelation() = default;

QItemSelectionModel* IRelation::selectionModel() const
{
    return nullptr;
}

void IRelation::triggered(QAction*) {}

} // namespace Vesk::UI::Core
