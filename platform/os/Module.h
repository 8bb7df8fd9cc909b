#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk::Os {

// Why a module of the installation cannot be used. Kept per path for the
// life of the process, so that whoever reports a failed call can say which
// module failed and how.
struct VESK_EXPORT ModuleFailure
{
    enum Reason
    {
        None,
        Missing,      // no file at the path
        CannotLoad,   // the file is there; the system refused it
        SymbolMissing // loaded, but an export the program needs is absent
    };
    Reason reason = None;
    QString name; // as Module::fileName takes it: "Folvo_Widget"
    QString path;
    QString detail; // the system's error, or the missing export's name

    explicit operator bool() const { return reason != None; }
    // One line for logs, in English.
    QString describe() const;
};

// A shared library loaded at run time by absolute path, never unloaded.
class VESK_EXPORT Module
{
public:
    using Function = void (*)();

    // Loads the library at an absolute path; a relative path is refused so
    // that no search order decides which file runs. Returns null on failure,
    // which is then kept as the path's failure().
    static Module* load(const QString& absolutePath);

    QString path() const { return m_path; }
    // An export the module may lack: null when it does.
    Function resolve(const char* symbol) const;
    // An export the program needs: when it is absent the module counts as
    // damaged (failure() says which export) and null is returned.
    Function require(const char* symbol) const;

    // What went wrong with the module at the path: None when it loaded with
    // what was required of it, or was never asked for.
    static ModuleFailure failure(const QString& absolutePath);
    // For a loader that is asked for a module it could not bind: hands the
    // path's failure to the calling thread's ModuleFailureWatch and returns
    // it. Called at every such call, not only the first.
    static ModuleFailure unavailable(const QString& absolutePath);

    // The library file name of a module: "Name" -> "libName.so".
    static QString fileName(const QString& moduleName);
    // The module name of a library file: "/x/libName.so" -> "Name".
    static QString moduleName(const QString& path);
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

// Catches, on the thread that makes it, the modules a piece of work needed
// and could not have: a book that cannot be read because the module that
// reads it is missing is told apart from a damaged book. Watches nest, and
// each one sees the failure.
class VESK_EXPORT ModuleFailureWatch
{
public:
    ModuleFailureWatch();
    ~ModuleFailureWatch();
    ModuleFailureWatch(const ModuleFailureWatch&) = delete;
    ModuleFailureWatch& operator=(const ModuleFailureWatch&) = delete;

    // The first module failure met since the watch was made.
    const ModuleFailure& failure() const { return m_failure; }

private:
    friend class Module;
    ModuleFailure m_failure;
    ModuleFailureWatch* m_outer = nullptr;
};

} // namespace Vesk::Os
