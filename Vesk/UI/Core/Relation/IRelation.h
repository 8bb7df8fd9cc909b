#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Relation/WidgetRole.h"

#include <QObject>

class QAction;
class QItemSelectionModel;

namespace Vesk::UI::Core {

// A content widget that accepts the controls of its panel. Derive from the Qt
// widget class first and from this second, so that a QObject pointer to the
// widget cross-casts to it (dynamic_cast).
class VESK_EXPORT IRelation
{
public:
    IRelation() = default;
    IRelation(const IRelation&) {}
    IRelation& operator=(const IRelation&) { return *this; }
    virtual ~IRelation();

    // A control of the panel, with the role read from its name.
    virtual void addRelatedWidget(QObject* widget, WidgetRole role) = 0;
    virtual QItemSelectionModel* selectionModel() const;
    // A command from a related control: the action's text names it, its data
    // carries the argument.
    virtual void triggered(QAction* action);
};

} // namespace Vesk::UI::Core

Q_DECLARE_INTERFACE(Vesk::UI::Core::IRelation, "IRelation")
