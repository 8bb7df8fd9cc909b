#pragma once

#include "platform/os/Export.h"

#include <QUrl>

#include <memory>

namespace Vesk::Os {

// Opens addresses with the desktop's own handlers.
class VESK_EXPORT Desktop
{
public:
    virtual ~Desktop();
    static Desktop* instance();
    // Replaces the process-wide opener (tests); null restores the real one.
    static void setInstance(std::shared_ptr<Desktop> desktop);

    // Whether an address may be handed to the desktop without asking: web
    // addresses (http, https) and mail addresses.
    static bool isExternalAddress(const QUrl& url);
    // Opens such an address; refuses everything else (local files, other
    // schemes) and returns false then.
    virtual bool openExternal(const QUrl& url);
    // Opens a document the program itself wrote (an exported selection) with
    // the desktop's default application for its kind. Refuses what is no
    // regular file or is executable, so it never starts a program.
    virtual bool openWrittenFile(const QString& path);
};

} // namespace Vesk::Os
