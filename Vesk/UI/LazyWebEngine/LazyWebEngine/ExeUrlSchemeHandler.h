#pragma once

#include "platform/os/Export.h"

#include <QWebEngineUrlSchemeHandler>

namespace Vesk::UI::LazyWebEngine {

// Answers the scheme "exe" of the text view's pages: the bytes of a file of
// the installation's font folder, "exe:///Font/<file>". Anything else,
// a path leading out of that folder included, is not found.
class VESK_EXPORT ExeUrlSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // The one handler of the process, made on first use and never deleted.
    static ExeUrlSchemeHandler* instance();
};

} // namespace Vesk::UI::LazyWebEngine
