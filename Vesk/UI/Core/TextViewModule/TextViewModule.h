#pragma once

#include "Vesk/UI/Core/Global.h"

#include <functional>
#include <memory>

class QObject;

#include "platform/os/Module.h"

namespace Vesk::UI::Core {

class ILazyTextViewFactory;
class IWebEngineViewFactory;

using ILazyTextViewFactoryInstanceFunction = std::shared_ptr<ILazyTextViewFactory> (*)();
using IWebEngineViewFactoryInstanceFunction = std::shared_ptr<IWebEngineViewFactory> (*)();
using LoadDependenciesFunction = void (*)();
using PrepareTextViewPageFunction = void (*)(QObject*);
using HoldPreparedTextViewPageFunction = void (*)(int);
using WhenPreparedTextShownFunction = void (*)(QObject*, const std::function<void()>&);

// The text-view back-end, bound once per process by absolute path: the
// text-browser module when feature switch 41 is on, else the web-engine
// module. Null when it could not be loaded; never retried, never freed. The
// runner binds it before it makes the application object, when the
// back-end can still declare what must precede it (the web engine's URL
// schemes).
Vesk::Os::Module* loadTextViewModule();
// Why the back-end cannot be used (it is missing, cannot be loaded or lacks
// its text-view export); None when it can.
VESK_EXPORT Vesk::Os::ModuleFailure textViewModuleFailure();

// Exports of the bound back-end; null when the module or the export is
// missing.
VESK_EXPORT ILazyTextViewFactoryInstanceFunction getILazyTextViewFactoryInstanceFunction();
VESK_EXPORT IWebEngineViewFactoryInstanceFunction getIWebEngineViewFactoryInstanceFunction();
// Calls the back-end's "loadDependencies" when it has one.
VESK_EXPORT void loadWebEngineDependencies();
// Calls the back-end's "prepareTextViewPage" when it has one: a program
// that may show a book as it starts has the back-end start the view's page
// while it builds its window. A page no view has taken when the event loop
// next runs is let go then, or with `owner`.
VESK_EXPORT void prepareTextViewPage(QObject* owner);
// Calls the back-end's "holdPreparedTextViewPage" when it has one: the page
// prepared stays up to `ms` from now for a view that comes only after the
// event loop has run.
VESK_EXPORT void holdPreparedTextViewPage(int ms);
// Calls `then`, queued in `context`, once the view that took the prepared
// page has drawn its first rows; soon when no such page is waiting or the
// back-end cannot tell.
VESK_EXPORT void whenPreparedTextShown(QObject* context, const std::function<void()>& then);

} // namespace Vesk::UI::Core

namespace Vesk::UI {

// Starts, on a thread of its own, the load of the back-end and of its
// dependencies two seconds from now.
void startWebEnginePreloader();

} // namespace Vesk::UI
