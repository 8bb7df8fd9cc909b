#pragma once

#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"

namespace Vesk::UI {

// A web view that shows only the theme's background where a page would be.
class VESK_EXPORT NullWebEngineView : public Core::IWebEngineView
{
    Q_OBJECT
public:
    explicit NullWebEngineView(QWidget* parent = nullptr);

public slots:
    // Only announces the address; nothing is loaded.
    void setUrl(const QUrl& url) override;

signals:
    void urlChanged(QUrl url);
};

// Makes null web views; nothing installs it unless a host chooses to.
class VESK_EXPORT NullWebEngineViewFactory : public Core::IWebEngineViewFactory
{
public:
    Core::IWebEngineView* create(QWidget* parent) const override;
    static const std::shared_ptr<NullWebEngineViewFactory>& instance();
};

} // namespace Vesk::UI
