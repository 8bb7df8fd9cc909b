/*
 * Gives web views do-nothing defaults and binds the factory that makes the real ones. createEx
 * asks instance for the factory, which on first need fetches it from the back-end's export and
 * stores it through setInstance. The stored pointer is shared by the whole process and, once set,
 * is not replaced.
 */
#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"

#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"

#include <QLayout>

#include <stdexcept>

namespace Vesk::UI::Core {

IWebEngineView::IWebEngineView(QWidget* parent) : QWidget(parent) {}

IWebEngineView::~IWebEngineView() = default;

// This and the empty bodies below let a back-end override only what it supports; a callback passed
// to the default runJavaScript is never called.
void IWebEngineView::setHtml(const QString&, const QUrl&) {}

void IWebEngineView::runJavaScript(const QString&, std::function<void(const QVariant&)>) {}

void IWebEngineView::registerObject(const QString&, QObject*) {}

void IWebEngineView::deregisterObject(const QString&, QObject*) {}

void IWebEngineView::setPluginsEnabled(bool) {}

void IWebEngineView::setPlaybackRequiresGesture(bool) {}

void IWebEngineView::backward() {}

void IWebEngineView::forward() {}

QString IWebEngineView::url() const
{
    return QString(QLatin1String(""));
}

std::shared_ptr<IWebEngineViewFactory> IWebEngineViewFactory::s_factory;

IWebEngineViewFactory::~IWebEngineViewFactory() = default;

const std::shared_ptr<IWebEngineViewFactory>& IWebEngineViewFactory::instance()
{
    if (s_factory)
        return s_factory;
    // A back-end that is missing or lacks the export binds nothing; the
    // next call asks again.
    if (const auto exported = getIWebEngineViewFactoryInstanceFunction())
        setInstance(exported());
    return s_factory;
}

void IWebEngineViewFactory::setInstance(const std::shared_ptr<IWebEngineViewFactory>& factory)
{
    // Only a non-null factory blocks a later call; storing null leaves the slot open.
    if (s_factory)
        throw std::runtime_error("Factory already initialized!");
    s_factory = factory;
}

IWebEngineView* IWebEngineViewFactory::createEx(QWidget* parent, const QUrl& url)
{
    if (!parent)
        return nullptr;
    const std::shared_ptr<IWebEngineViewFactory> factory = instance();
    if (!factory)
        return nullptr;
    IWebEngineView* view = factory->create(parent);
    if (!view)
        return nullptr;
    // Without a layout the view is still returned, but placing it is left to the caller.
    if (QLayout* layout = parent->layout())
        layout->addWidget(view);
    if (!url.isEmpty())
        view->setUrl(url);
    return view;
}

} // namespace Vesk::UI::Core
