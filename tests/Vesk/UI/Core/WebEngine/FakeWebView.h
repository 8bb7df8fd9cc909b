#pragma once

// A web view for tests: it loads nothing, remembers what it was asked, and
// lets the test say when a page has loaded or where it went.

#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"

#include <QPointer>
#include <QVector>

class FakeWebView : public Vesk::UI::Core::IWebEngineView
{
public:
    explicit FakeWebView(QWidget* parent) : IWebEngineView(parent) { views() << this; }

    void setUrl(const QUrl& url) override { urls << url; }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> callback) override
    {
        scripts << script;
        if (callback)
            callback(QVariant(script.size()));
    }

    // The page went to `url` and loaded (or not).
    void arrive(const QUrl& url, bool ok = true)
    {
        emit urlChanged(url);
        emit loadFinished(ok);
    }

    QVector<QUrl> urls;
    QStringList scripts;

    static QVector<QPointer<FakeWebView>>& views()
    {
        static QVector<QPointer<FakeWebView>> all;
        return all;
    }
    static FakeWebView* last() { return views().isEmpty() ? nullptr : views().last().data(); }
};

class FakeWebViewFactory : public Vesk::UI::Core::IWebEngineViewFactory
{
public:
    Vesk::UI::Core::IWebEngineView* create(QWidget* parent) const override { return new FakeWebView(parent); }

    // Installs the factory once per process.
    static void install()
    {
        static const bool once = [] {
            Vesk::UI::Core::IWebEngineViewFactory::setInstance(std::make_shared<FakeWebViewFactory>());
            return true;
        }();
        Q_UNUSED(once);
    }
};
