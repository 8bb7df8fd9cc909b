#pragma once

#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"

#include <QDataStream>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineView;

// Answers every request of the scheme "oob" on the engine's default profile
// with an empty text.
class VESK_EXPORT UrlSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};

namespace Vesk::UI::LazyWebEngine {

// The web view of the system's web pages (store, account, help, slide
// show): a web engine view behind the web-view interface. Objects
// registered for the page's scripts are reachable only from the program's
// own pages: its resources, files of the installation, and the site of the
// address the program itself last opened.
class VESK_EXPORT WebEngineView : public Vesk::UI::Core::IWebEngineView
{
    Q_OBJECT
public:
    explicit WebEngineView(QWidget* parent = nullptr);
    ~WebEngineView() override;

    void setHtml(const QString& html, const QUrl& baseUrl) override;
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> callback) override;
    // Each call makes a new channel holding only this object.
    void registerObject(const QString& name, QObject* object) override;
    void deregisterObject(const QString& name, QObject* object) override;
    void setPluginsEnabled(bool enabled) override;
    void setPlaybackRequiresGesture(bool required) override;
    void backward() override;
    void forward() override;
    QString url() const override;

public slots:
    void setUrl(const QUrl& url) override;

private:
    QWebEngineView* m_view = nullptr;
};

// The view keeps no state of its own.
VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const WebEngineView& view);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, WebEngineView& view);

// Makes the module's web views.
class VESK_EXPORT WebEngineViewFactory : public Vesk::UI::Core::IWebEngineViewFactory
{
public:
    WebEngineViewFactory() = default;
    WebEngineViewFactory(const WebEngineViewFactory&) : IWebEngineViewFactory() {}
    WebEngineViewFactory& operator=(const WebEngineViewFactory&) { return *this; }
    ~WebEngineViewFactory() override;

    Vesk::UI::Core::IWebEngineView* create(QWidget* parent) const override;

    // The process's factory, made on the first call (any thread).
    static std::shared_ptr<WebEngineViewFactory> instance();
};

} // namespace Vesk::UI::LazyWebEngine
