#pragma once

#include "platform/os/Export.h"

#include <QString>

#include <functional>

namespace Vesk::Os {

// A shared library loaded at run time by absolute path, never unloaded.
class VESK_EXPORT Module
{
public:
    using Function = void (*)();

    // Loads the library at an absolute path; a relative path is refused so
    // that no search order decides which file runs. Returns null on failure.
    static Module* load(const QString& absolutePath);

    QString path() const { return m_path; }
    Function resolve(const char* symbol) const;

    // The library file name of a module: "Name" -> "libName.so".
    static QString fileName(const QString& moduleName);
    // The folder of the shared object that holds the given address.
    static QString folderOf(const void* address);
    // The path of a module beside the shared object that holds the address:
    // only that file is looked at, in the build as in an installation.
    static QString pathBeside(const void* address, const QString& moduleName);

private:
    explicit Module(const QString& path, void* handle) : m_path(path), m_handle(handle) {}
    QString m_path;
    void* m_handle = nullptr;
};

} // namespace Vesk::Os
