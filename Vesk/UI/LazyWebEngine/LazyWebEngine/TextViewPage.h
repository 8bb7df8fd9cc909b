#pragma once

#include <QUrl>
#include <QWebEnginePage>

namespace Vesk::UI::LazyWebEngine {

// The page of a text view. It shows nothing but the view's own page, so
// its bridge is reached by no other: every other navigation is refused; a
// link of the text to a web address opens outside the program, any other
// link does nothing. It counts characters by the one rule of the program
// (Utility::CharProcess), handed to its scripts as they start.
class TextViewPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit TextViewPage(QObject* parent);

    // "qrc:/Resources/index2.html"
    static QUrl pageUrl();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
};

} // namespace Vesk::UI::LazyWebEngine
