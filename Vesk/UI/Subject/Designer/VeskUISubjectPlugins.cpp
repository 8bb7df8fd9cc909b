/*
 * Fills the list with one subject plugin at construction, with the collection as its parent, and
 * hands out that same list on request.
 */
#include "Vesk/UI/Subject/Designer/VeskUISubjectPlugins.h"

#include "Vesk/UI/Subject/Designer/SubjectPlugin.h"

namespace Vesk::UI::Subject {

VeskUISubjectPlugins::VeskUISubjectPlugins(QObject* parent) : QObject(parent)
{
    widgets = {new SubjectPlugin(this)};
}

VeskUISubjectPlugins::~VeskUISubjectPlugins() = default;

QList<QDesignerCustomWidgetInterface*> VeskUISubjectPlugins::customWidgets() const
{
    return widgets;
}

} // namespace Vesk::UI::Subject
