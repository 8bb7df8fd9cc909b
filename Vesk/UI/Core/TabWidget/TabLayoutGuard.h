#pragma once

#include "Vesk/UI/Core/Global.h"

class QTabWidget;

namespace Vesk::UI::Core {

// A tab widget places its bar and pages again, repaints itself whole and
// tells its parent to lay out again on every layout request its bar or pages
// post, even when nothing it places by has changed. In the main window, with a
// book tab inside a page of another tab widget, such requests went up and
// down the nested pages after every paint while the book opened, repainting
// the whole window a hundred times a second. The guard lets a request through
// only when a size the tab widget places by, or reports to its parent, has
// changed since it last laid itself out; what it places stays the same.
VESK_EXPORT void guardTabLayout(QTabWidget* tabs);

} // namespace Vesk::UI::Core
