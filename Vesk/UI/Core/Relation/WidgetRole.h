#pragma once

#include "Vesk/UI/Core/Global.h"

#include "core/base/EnumNames.h"

namespace Vesk::UI::Core {

// The part a control plays for the content widget of its panel; a control's
// object name starts with its role's name followed by "_".
enum class WidgetRole
{
    None = 0,
    SectionBox = 1,
    PageCount = 2,
    PageEdit = 3,
    NextPage = 4,
    PreviousPage = 5,
    VolumeBox = 6,
    Layout = 7,
    ViewMode = 8,
    Search = 9,
    DetailView = 10,
    IconView = 11,
    ZoomSlider = 12,
    HidePanel = 13,
    KeywordType = 14,
    BookIds = 15,
    FilterButton = 16,
    GoToBibliography = 17,
    AddNote = 18,
    HideSplitter = 19,
    ChangeStackWidgetIndex = 20,
    PreviousRelation = 21,
    NextRelation = 22,
    RelationBook = 23,
    RelationContainer = 24,
    DocumentContainer = 25,
    RelationViewState = 26,
    RelationClose = 27,
    PlayerControls = 28,
    BookMark = 29,
    SwitchDocFormat = 30
};

// Fills the role-name table; run on the table's first use.
VESK_EXPORT void initWidgetRoleNames();
// Found by the enum-name registry for WidgetRole.
inline void veskInitEnumNames(WidgetRole)
{
    initWidgetRoleNames();
}

} // namespace Vesk::UI::Core
