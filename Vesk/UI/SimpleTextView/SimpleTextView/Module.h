#pragma once

#include "platform/os/Export.h"

#include <memory>

namespace Vesk::UI::Core {
class ILazyTextViewFactory;
class IWebEngineViewFactory;
} // namespace Vesk::UI::Core

// The plain exports the core UI library finds by name once it has loaded
// this module (by absolute path). The module has no "loadDependencies":
// there is no engine to bring in early.
extern "C" {
// The module's text-view factory; every call answers the same one.
VESK_EXPORT std::shared_ptr<Vesk::UI::Core::ILazyTextViewFactory> ILazyTextViewFactoryInstance();
// Always empty: with this back-end the program has no web views.
VESK_EXPORT std::shared_ptr<Vesk::UI::Core::IWebEngineViewFactory> IWebEngineViewFactoryInstance();
}
