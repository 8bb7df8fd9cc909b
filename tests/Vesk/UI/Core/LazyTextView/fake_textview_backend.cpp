// A stand-in text-view back-end with real factories. FAKE_WEB_FACTORY=0
// makes it answer no web views (as the text-browser back-end does);
// FAKE_NO_EXPORTS leaves the factory exports out.
#include "FakeViews.h"

#include "platform/os/Export.h"

namespace {
int g_lazyCalls = 0;
int g_webCalls = 0;
} // namespace

#ifndef FAKE_NO_EXPORTS
extern "C" VESK_EXPORT std::shared_ptr<Vesk::UI::Core::ILazyTextViewFactory> ILazyTextViewFactoryInstance()
{
    ++g_lazyCalls;
    static const auto factory = std::make_shared<Fake::TextViewFactory>();
    return factory;
}

extern "C" VESK_EXPORT std::shared_ptr<Vesk::UI::Core::IWebEngineViewFactory> IWebEngineViewFactoryInstance()
{
    ++g_webCalls;
#if FAKE_WEB_FACTORY
    static const auto factory = std::make_shared<Fake::WebViewFactory>();
    return factory;
#else
    return {};
#endif
}
#endif

extern "C" VESK_EXPORT int fakeLazyCalls()
{
    return g_lazyCalls;
}

extern "C" VESK_EXPORT int fakeWebCalls()
{
    return g_webCalls;
}
