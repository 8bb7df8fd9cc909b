/*
 * Ties the values of WidgetRole to their names in the enum-name registry. The names stand in a
 * plain list without numbers, and a name's place in the list is the value it is registered for.
 * The list therefore has to follow the enum in the header entry by entry.
 */
#include "Vesk/UI/Core/Relation/WidgetRole.h"

namespace Vesk::UI::Core {

void initWidgetRoleNames()
{
    // A new role goes at the same place here as in the enum. One put in the middle of the enum but
    // left out here would have the names after it registered one value too low.
    static const char* const literals[] = {"WidgetRole::None",
                                           "WidgetRole::SectionBox",
                                           "WidgetRole::PageCount",
                                           "WidgetRole::PageEdit",
                                           "WidgetRole::NextPage",
                                           "WidgetRole::PreviousPage",
                                           "WidgetRole::VolumeBox",
                                           "WidgetRole::Layout",
                                           "WidgetRole::ViewMode",
                                           "WidgetRole::Search",
                                           "WidgetRole::DetailView",
                                           "WidgetRole::IconView",
                                           "WidgetRole::ZoomSlider",
                                           "WidgetRole::HidePanel",
                                           "WidgetRole::KeywordType",
                                           "WidgetRole::BookIds",
                                           "WidgetRole::FilterButton",
                                           "WidgetRole::GoToBibliography",
                                           "WidgetRole::AddNote",
                                           "WidgetRole::HideSplitter",
                                           "WidgetRole::ChangeStackWidgetIndex",
                                           "WidgetRole::PreviousRelation",
                                           "WidgetRole::NextRelation",
                                           "WidgetRole::RelationBook",
                                           "WidgetRole::RelationContainer",
                                           "WidgetRole::DocumentContainer",
                                           "WidgetRole::RelationViewState",
                                           "WidgetRole::RelationClose",
                                           "WidgetRole::PlayerControls",
                                           "WidgetRole::BookMark",
                                           "WidgetRole::SwitchDocFormat"};
    // Counts up from 0 with no gaps, as the enum does: "WidgetRole::PageEdit" is the fourth name
    // and gets 3, and the last, "WidgetRole::SwitchDocFormat", gets 30.
    int value = 0;
    for (const char* literal : literals)
        Vesk::registerEnumName(WidgetRole(value++), literal);
}

} // namespace Vesk::UI::Core
