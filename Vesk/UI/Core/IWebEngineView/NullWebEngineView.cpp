/*
 * Fills the place of a web page with one blank themed child widget, passes each address on as a
 * signal, and hands out a shared factory for such views.
 */
#include "Vesk/UI/Core/IWebEngineView/NullWebEngineView.h"

#include <QHBoxLayout>

namespace Vesk::UI {

NullWebEngineView::NullWebEngineView(QWidget* parent) : Core::IWebEngineView(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* background = new QWidget(this);
    background->setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    layout->addWidget(background);
}

void NullWebEngineView::setUrl(const QUrl& url)
{
    emit urlChanged(url);
}

Core::IWebEngineView* NullWebEngineViewFactory::create(QWidget* parent) const
{
    return new NullWebEngineView(parent);
}

const std::shared_ptr<NullWebEngineViewFactory>& NullWebEngineViewFactory::instance()
{
    // Created on the first call and only once, even when several threads arrive together.
    static const std::shared_ptr<NullWebEngineViewFactory> factory =
        std::make_shared<NullWebEngineViewFactory>();
    return factory;
}

} // namespace Vesk::UI
