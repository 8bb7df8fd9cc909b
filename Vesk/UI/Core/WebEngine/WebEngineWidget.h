#pragma once

#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"

#include <QDialog>
#include <QPointer>
#include <QUrl>

#include <memory>

class QDataStream;

namespace Ui {
class WebEngine;
}

namespace Vesk::UI {

// One page of the maker's web services, shown only once the services have
// been reached: while the page loads and the connection is checked a busy
// page shows, and an error page with Retry and Cancel takes the place of a
// page that did not load or a connection that was not confirmed within
// 5 seconds. It is itself a web view and passes every operation on to an
// inner view from the process-wide factory (none without a web back-end).
class VESK_EXPORT WebEngineWidget : public Vesk::UI::Core::IWebEngineView
{
    Q_OBJECT
    Q_PROPERTY(bool cancelButtonVisibility READ cancelButtonVisibility WRITE setCancelButtonVisibility)
public:
    explicit WebEngineWidget(QWidget* parent = nullptr);
    // A URL given here goes straight to the inner view, without the check.
    explicit WebEngineWidget(const QUrl& url, QWidget* parent = nullptr);
    ~WebEngineWidget() override;

    void setHtml(const QString& html, const QUrl& baseUrl) override;
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> callback) override;
    void registerObject(const QString& name, QObject* object) override;
    void deregisterObject(const QString& name, QObject* object) override;
    void setPluginsEnabled(bool enabled) override;
    void setPlaybackRequiresGesture(bool required) override;

    bool cancelButtonVisibility() const { return m_cancelButtonVisible; }
    void setCancelButtonVisibility(bool visible);

    // Shows a page in a modal framed dialog of 800 x 600; accepted only when
    // the widget says its task is done.
    static QDialog::DialogCode execWebEngineDialog(const QUrl& url, QWidget* parent);

    // The inner view; null without a web back-end or after deleteWebEngine.
    Vesk::UI::Core::IWebEngineView* webEngineView() const { return m_webView; }

signals:
    void accepted();
    void rejected();

public slots:
    // Loads the page and checks the connection at the same time.
    void setUrl(const QUrl& url) override;
    virtual void onLoadFinished(bool ok);
    void showWebEngine();
    void showMessage(const QString& title, const QString& message);
    void showProgress(const QString& title, const QString& message);
    void retry();
    void reject();
    void deleteWebEngine();

protected:
    void checkInternetConnection();
    void showNoInternetConnectionMessage();
    void changeEvent(QEvent* event) override;
    // Runs the widget in a modal framed dialog; the widget goes with it.
    static QDialog::DialogCode execWebEngineDialogHelper(WebEngineWidget* widget, QWidget* parent);

private:
    // A title of the widget's own pages that the page title must not keep.
    void setPageTitleAside(const QString& title);
    // Shows one of the widget's own messages (untranslated texts; the
    // title may be null) on the message or the progress page, and shows it
    // again in the new language after a switch.
    void showOwnMessage(bool progress, const char* title, const char* message);

    struct OwnMessage
    {
        bool progress = false;
        const char* title = nullptr;
        const char* message = nullptr;
    };
    OwnMessage m_ownMessage;

    QUrl m_requestedUrl;
    bool m_connectionConfirmed = false;
    bool m_pageLoaded = false;
    std::unique_ptr<Ui::WebEngine> ui;
    QPointer<Vesk::UI::Core::IWebEngineView> m_webView;
    QString m_pageTitle;
    bool m_cancelButtonVisible = true;
    bool m_ownTitle = false;
};

VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const WebEngineWidget& widget);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, WebEngineWidget& widget);

} // namespace Vesk::UI
