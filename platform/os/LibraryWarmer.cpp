#include "platform/os/LibraryWarmer.h"

#include <QDir>
#include <QFile>
#include <QLibrary>

#include <cstring>
#include <system_error>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vesk::Os {

namespace {

// Qt's loader takes a file for a plug-in only when it finds this in it;
// anything else in a plug-in folder is never loaded, so it is not here either.
bool carriesPluginMetadata(const QString& path)
{
    static const char kMagic[] = "QTMETADATA !";
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    bool found = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* data = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) {
            found = ::memmem(data, size_t(st.st_size), kMagic, sizeof kMagic - 1) != nullptr;
            ::munmap(data, size_t(st.st_size));
        }
    }
    ::close(fd);
    return found;
}

QStringList loadPlugins(const QStringList& folders)
{
    QStringList loaded;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            const QString path = dir.absoluteFilePath(name);
            if (!QLibrary::isLibrary(path) || !carriesPluginMetadata(path))
                continue;
            // The flags Qt's plug-in loader uses, so that its own load later
            // only finds the library and binds nothing anew.
            void* handle =
                ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
            if (!handle)
                continue;
            // Kept loaded by RTLD_NODELETE; Qt's load holds it from then on.
            ::dlclose(handle);
            loaded << path;
        }
    }
    return loaded;
}

} // namespace

LibraryWarmer::LibraryWarmer(const QStringList& pluginFolders)
{
    // Without a thread nothing is lost: Qt loads the plug-ins when it needs
    // them, as it always does.
    try {
        m_thread = std::thread([this, pluginFolders] { m_loaded = loadPlugins(pluginFolders); });
    } catch (const std::system_error&) {
    }
}

LibraryWarmer::~LibraryWarmer()
{
    wait();
}

QStringList LibraryWarmer::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_loaded;
}

} // namespace Vesk::Os
