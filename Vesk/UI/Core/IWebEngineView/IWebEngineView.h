#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

namespace Vesk::UI::Core {

// A web page in a widget. The core UI library links no web engine: views
// come from the factory of the back-end bound at run time.
class VESK_EXPORT IWebEngineView : public QWidget
{
    Q_OBJECT
public:
    explicit IWebEngineView(QWidget* parent = nullptr);
    ~IWebEngineView() override;

    virtual void setHtml(const QString& html, const QUrl& baseUrl);
    // Runs a script in the page; the callback gets its result.
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> callback);
    // Publishes an object to the page's scripts under a name.
    virtual void registerObject(const QString& name, QObject* object);
    virtual void deregisterObject(const QString& name, QObject* object);
    virtual void setPluginsEnabled(bool enabled);
    virtual void backward();
    virtual void forward();
    virtual QString url() const;
    // Whether sound and video wait for a click before they play (they do
    // unless told otherwise).
    virtual void setPlaybackRequiresGesture(bool required);

public slots:
    virtual void setUrl(const QUrl& url) = 0;

signals:
    void urlChanged(QUrl url);
    void linkHovered(QString url);
    void loadFinished(bool ok);
};

// The process-wide maker of web views, bound on first use from the
// back-end's export "IWebEngineViewFactoryInstance". While the back-end
// gives none, no web view is made. GUI thread only.
class VESK_EXPORT IWebEngineViewFactory
{
public:
    IWebEngineViewFactory() = default;
    IWebEngineViewFactory(const IWebEngineViewFactory&) {}
    IWebEngineViewFactory& operator=(const IWebEngineViewFactory&) { return *this; }
    virtual ~IWebEngineViewFactory();
    // A new view, a child of `parent`.
    virtual IWebEngineView* create(QWidget* parent) const = 0;

    // A new view in `parent`'s layout, loading `url` unless it is empty;
    // null when no factory is bound, it makes no view, or there is no parent.
    static IWebEngineView* createEx(QWidget* parent, const QUrl& url);
    // The bound factory; while none is bound the back-end is asked again.
    static const std::shared_ptr<IWebEngineViewFactory>& instance();
    // Installs the process-wide factory; throws std::runtime_error
    // "Factory already initialized!" when one is installed.
    static void setInstance(const std::shared_ptr<IWebEngineViewFactory>& factory);

private:
    static std::shared_ptr<IWebEngineViewFactory> s_factory;
};

} // namespace Vesk::UI::Core
