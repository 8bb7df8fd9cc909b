#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk::Os {

// Why no private folder for locks and sockets could be had: the entry on the
// way to it and what is wrong with that entry.
struct VESK_EXPORT RuntimeProblem
{
    enum Kind
    {
        None,
        NotAbsolute, // $XDG_RUNTIME_DIR names no absolute path
        NotAFolder,  // missing, or something else than a folder
        OtherOwner,  // belongs to another user (`owner`)
        OthersWrite, // users other than its owner may write in it
        CannotMake,  // could not be made or opened (`error`)
        CannotLock,  // no lock file could be written in the folder
    };
    Kind kind = None;
    QString path;
    uint owner = 0;
    int error = 0;

    bool isNone() const { return kind == None; }
    // In English, for the log.
    QString describe() const;
};

// Folders of the user and of the running session. Every function creates
// nothing unless it says so.
class VESK_EXPORT Paths
{
public:
    // $XDG_CONFIG_HOME (default ~/.config).
    static QString configHome();
    // $XDG_DATA_HOME (default ~/.local/share).
    static QString dataHome();
    // The private folder for locks and sockets, made (mode 0700) when
    // missing: $XDG_RUNTIME_DIR/vesk when that folder, and every folder
    // holding it, only this user (or root) can change; otherwise root's
    // /run/vesk for root, and for a user a folder in the user's cache
    // folder, or in the state folder where the cache leads into a folder
    // others may write in. A folder writable by its group counts as the
    // user's when that group is the user's alone. Empty when none can be
    // had; `problem` then says why (for the last place tried).
    static QString runtimeDir(RuntimeProblem* problem = nullptr);
    // Stored paths may carry "\" separators; turn them into "/".
    static QString fromStored(const QString& path);
};

} // namespace Vesk::Os
