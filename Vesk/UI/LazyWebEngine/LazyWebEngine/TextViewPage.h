#pragma once

#include "platform/os/Export.h"

#include <QUrl>
#include <QWebEnginePage>

#include <functional>

namespace Vesk::UI::LazyWebEngine {

class PageBridge;

// The page of a text view. It shows nothing but the view's own page, so
// its bridge is reached by no other: every other navigation is refused; a
// link of the text to a web address opens outside the program, any other
// link does nothing. It counts characters by the one rule of the program
// (Utility::CharProcess), handed to its scripts as they start.
class VESK_EXPORT TextViewPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit TextViewPage(QObject* parent);
    ~TextViewPage() override;

    // "qrc:/Resources/index2.html"
    static QUrl pageUrl();
    // The fragment the page loads pageUrl() with, its own among the pages
    // of the process: a script given to this page tells by it that it runs
    // in this page's document. The engine has been seen running a script
    // given to a page destroyed before it loaded in another page's document.
    QString documentMark() const;

    // Loads the view's page with `bridge` published on its channel as
    // "myQt".
    void open(PageBridge* bridge);

    // Makes and loads a page that no view has yet, so that the engine's
    // renderer process starts while the program builds the window that
    // will show it (the load itself goes on once the event loop runs). The
    // first view shown before then takes it (takePrepared); else it is let
    // go then, or with `owner`, whichever comes first. Answers the page
    // waiting, the one made now or one made before.
    static TextViewPage* prepare(QObject* owner);
    // The prepared page, now the caller's, or null.
    static TextViewPage* takePrepared();
    // A page prepared and not taken when the event loop runs is kept up to
    // `ms` from now rather than let go then: the view meant for it comes
    // after the loop's first turns (a book that is imported first). Who
    // waits for the prepared page to be drawn waits on, until a view has
    // taken and drawn it or it is let go.
    static void holdPrepared(int ms);
    // While the window meant for the prepared page is built, the engine's
    // work for its load is served between the window's events, until a
    // view takes the page or the event loop runs; not while one of these
    // lives (a view being made for it: the engine's calls are under way).
    struct VESK_EXPORT EngineTurnsHeld
    {
        EngineTurnsHeld();
        ~EngineTurnsHeld();
        EngineTurnsHeld(const EngineTurnsHeld&) = delete;
        EngineTurnsHeld& operator=(const EngineTurnsHeld&) = delete;
    };
    // The bridge the page was opened with.
    PageBridge* bridge() const;
    // Whether its last load finished, and well.
    bool loaded() const;

    // Calls `then`, queued in `context`, once the view that took the page
    // last prepared has drawn the page's first rows: what else the program
    // starts meanwhile (the sign-in dialog's own web view) would hold them
    // up. Called soon when no prepared page is waiting: none was made, no
    // view took it, it has gone or it has been drawn; else at the latest
    // after kPreparedShownLimitMs.
    static void whenPreparedShown(QObject* context, const std::function<void()>& then);
    // The rows of the page that `bridge` serves are in its view; and, asked
    // by the page prepared last once they were, they have been drawn.
    static void rowsLoaded(const PageBridge* bridge);
    static void rowsDrawn(const PageBridge* bridge);

    static constexpr int kPreparedShownLimitMs = 5000;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    PageBridge* m_bridge = nullptr;
    QString m_documentMark;
    bool m_loaded = false;
};

} // namespace Vesk::UI::LazyWebEngine
