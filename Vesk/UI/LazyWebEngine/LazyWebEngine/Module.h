#pragma once

#include "platform/os/Export.h"

#include <functional>
#include <memory>

class QObject;
class QWebEngineProfile;

namespace Vesk::UI::Core {
class ILazyTextViewFactory;
class IWebEngineViewFactory;
} // namespace Vesk::UI::Core

// The plain exports the core UI library finds by name once it has loaded
// this module (by absolute path).
extern "C" {
// The module's text-view factory; every call answers the same one.
VESK_EXPORT std::shared_ptr<Vesk::UI::Core::ILazyTextViewFactory> ILazyTextViewFactoryInstance();
// The module's web-view factory; every call answers the same one.
VESK_EXPORT std::shared_ptr<Vesk::UI::Core::IWebEngineViewFactory> IWebEngineViewFactoryInstance();
// Brings the web engine in now, so that the first page opened does not wait
// for it. Touches no widget; any thread.
VESK_EXPORT void loadDependencies();
// Starts the engine, if it has not started, and a text view's page ahead
// of its view (TextViewPage::prepare), owned by `owner` until a view takes
// it. For a program about to show a book. GUI thread.
VESK_EXPORT void prepareTextViewPage(QObject* owner);
// Keeps a page started ahead that no view has taken by the time the event
// loop runs up to `ms` from now (TextViewPage::holdPrepared). GUI thread.
VESK_EXPORT void holdPreparedTextViewPage(int ms);
// Calls `then` in `context`'s thread once the view that took the page
// started ahead has drawn its first rows (TextViewPage::whenPreparedShown).
// GUI thread.
VESK_EXPORT void whenPreparedTextShown(QObject* context, const std::function<void()>& then);
}

namespace Vesk::UI::LazyWebEngine {

// The schemes of the module's pages, "exe" (the text view's fonts) and
// "oob" (answered empty). The engine takes them only before the
// application object exists: the module declares them when it is loaded
// that early (the shell loads it before making the application), and
// later calls change nothing. True when they are declared.
VESK_EXPORT bool declareUrlSchemes();

// The engine's profile of the module's pages: the default one, whose
// storage and cache are kept in the user's folder of this program rather
// than in one the engine would name after the application.
QWebEngineProfile* profile();

} // namespace Vesk::UI::LazyWebEngine
