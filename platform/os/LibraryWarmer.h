#pragma once

#include "platform/os/Export.h"

#include <QStringList>

#include <thread>

namespace Vesk::Os {

// Loads Qt plug-in libraries on a thread of its own ahead of their first use,
// so that the thread that needs them later finds them mapped and relocated.
// Only the libraries are loaded, the way Qt loads plug-ins: no plug-in object
// is made here, Qt still makes each one where it is asked for.
class VESK_EXPORT LibraryWarmer
{
public:
    // Starts loading the plug-ins in the given folders: the library files in
    // them that carry Qt's plug-in metadata. Folders that do not exist are
    // passed over.
    explicit LibraryWarmer(const QStringList& pluginFolders);
    // Waits for the thread.
    ~LibraryWarmer();
    LibraryWarmer(const LibraryWarmer&) = delete;
    LibraryWarmer& operator=(const LibraryWarmer&) = delete;

    // Waits for the thread; the files it loaded.
    QStringList wait();

private:
    QStringList m_loaded;
    std::thread m_thread;
};

} // namespace Vesk::Os
