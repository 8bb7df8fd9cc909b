#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk::Os {

// Folders of the user and of the running session. Every function creates
// nothing unless it says so.
class VESK_EXPORT Paths
{
public:
    // $XDG_CONFIG_HOME (default ~/.config).
    static QString configHome();
    // $XDG_DATA_HOME (default ~/.local/share).
    static QString dataHome();
    // A private folder for locks and sockets: $XDG_RUNTIME_DIR/vesk, else
    // /tmp/vesk-<uid>. Created with mode 0700; empty when it cannot be made
    // or belongs to someone else.
    static QString runtimeDir();
    // /tmp/vesk-<uid>, private as above, for names that must stay short
    // (a socket's): the runtime folder's own path may be long.
    static QString shortRuntimeDir();
    // Stored paths may carry "\" separators; turn them into "/".
    static QString fromStored(const QString& path);
};

} // namespace Vesk::Os
