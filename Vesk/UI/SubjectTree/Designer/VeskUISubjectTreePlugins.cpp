/*
 * Creates the subject-tree plugin once, as a child of the collection, and returns the same pointer
 * to Designer at each call.
 */
#include "Vesk/UI/SubjectTree/Designer/VeskUISubjectTreePlugins.h"

#include "Vesk/UI/SubjectTree/Designer/SubjectTreePlugin.h"

namespace Vesk::UI::SubjectTree {

VeskUISubjectTreePlugins::VeskUISubjectTreePlugins(QObject* parent) : QObject(parent)
{
    widgets = {new SubjectTreePlugin(this)};
}

VeskUISubjectTreePlugins::~VeskUISubjectTreePlugins() = default;

QList<QDesignerCustomWidgetInterface*> VeskUISubjectTreePlugins::customWidgets() const
{
    return widgets;
}

} // namespace Vesk::UI::SubjectTree
