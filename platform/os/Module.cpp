/*
 * Loads shared libraries by absolute path and keeps the latest failure for each path in a
 * process-wide table behind a mutex. load and require write entries, and a later load that
 * succeeds removes the path's entry. unavailable reads the table and hands what it finds to the
 * watches chained on the calling thread. Entries are keyed by the path string as given, so callers
 * must spell a path the same way each time.
 */
#include "platform/os/Module.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

#include <dlfcn.h>

namespace Vesk::Os {

namespace {

QMutex& failuresLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, ModuleFailure>& failures()
{
    static QHash<QString, ModuleFailure> byPath;
    return byPath;
}

// Innermost watch of this thread; m_outer leads from it to the older ones.
thread_local ModuleFailureWatch* t_watch = nullptr;

ModuleFailure record(const QString& path, ModuleFailure::Reason reason, const QString& detail)
{
    ModuleFailure failure;
    failure.reason = reason;
    failure.name = Module::moduleName(path);
    failure.path = path;
    failure.detail = detail;
    qWarning().noquote() << "Module" << failure.describe();
    // Taken after the warning is out: a message handler that calls failure() would otherwise wait
    // on this non-recursive mutex forever.
    QMutexLocker lock(&failuresLock());
    failures().insert(path, failure);
    return failure;
}

} // namespace

QString ModuleFailure::describe() const
{
    switch (reason) {
    case None:
        break;
    case Missing:
        return QStringLiteral("%1 is missing").arg(path);
    case CannotLoad:
        return QStringLiteral("%1 cannot be loaded: %2").arg(path, detail);
    case SymbolMissing:
        return QStringLiteral("%1 lacks the export %2").arg(path, detail);
    }
    return QString();
}

Module* Module::load(const QString& absolutePath)
{
    if (!QDir::isAbsolutePath(absolutePath)) {
        record(absolutePath, ModuleFailure::CannotLoad, QStringLiteral("not an absolute path"));
        return nullptr;
    }
    if (!QFileInfo(absolutePath).isFile()) {
        record(absolutePath, ModuleFailure::Missing, QString());
        return nullptr;
    }
    auto* lib = new QLibrary(absolutePath);
    // The hint acts during the load, so it is set first.
    lib->setLoadHints(QLibrary::PreventUnloadHint);
    if (!lib->load()) {
        record(absolutePath, ModuleFailure::CannotLoad, lib->errorString());
        delete lib;
        return nullptr;
    }
    {
        // Loaded now (a repair may have put it back since): no failure.
        QMutexLocker lock(&failuresLock());
        failures().remove(absolutePath);
    }
    // The QLibrary object is kept for the life of the process: modules are
    // never unloaded.
    return new Module(absolutePath, lib);
}

Module::Function Module::resolve(const char* symbol) const
{
    // load stores a QLibrary behind the void pointer, and this cast must match it.
    return reinterpret_cast<Function>(static_cast<QLibrary*>(m_handle)->resolve(symbol));
}

Module::Function Module::require(const char* symbol) const
{
    const Function function = resolve(symbol);
    // The module stays loaded, and the entry remains until load succeeds again for this path.
    if (!function)
        record(m_path, ModuleFailure::SymbolMissing, QString::fromLatin1(symbol));
    return function;
}

ModuleFailure Module::failure(const QString& absolutePath)
{
    QMutexLocker lock(&failuresLock());
    return failures().value(absolutePath);
}

ModuleFailure Module::unavailable(const QString& absolutePath)
{
    ModuleFailure found = failure(absolutePath);
    if (!found) {
        // Asked for without a load that failed: the caller could not bind
        // it for a reason of its own, which still leaves the module unusable.
        found.reason = ModuleFailure::CannotLoad;
        found.name = moduleName(absolutePath);
        found.path = absolutePath;
    }
    // A watch keeps its first failure; an outer one that is already filled does not stop a newer
    // inner one from taking this.
    for (ModuleFailureWatch* watch = t_watch; watch; watch = watch->m_outer)
        if (!watch->m_failure)
            watch->m_failure = found;
    return found;
}

QString Module::fileName(const QString& moduleName)
{
    return QStringLiteral("lib") + moduleName + QStringLiteral(".so");
}

QString Module::moduleName(const QString& path)
{
    // Only a final ".so" is cut: "/x/libfoo.so" gives "foo", but "/x/libfoo.so.1" gives
    // "foo.so.1".
    QString name = QFileInfo(path).fileName();
    if (name.startsWith(QLatin1String("lib")))
        name.remove(0, 3);
    if (name.endsWith(QLatin1String(".so")))
        name.chop(3);
    return name;
}

QString Module::folderOf(const void* address)
{
    Dl_info info{};
    // dladdr returns 0 when no loaded object holds the address.
    if (::dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

QString Module::pathBeside(const void* address, const QString& moduleName)
{
    return folderOf(address) + QLatin1Char('/') + fileName(moduleName);
}

ModuleFailureWatch::ModuleFailureWatch() : m_outer(t_watch)
{
    t_watch = this;
}

ModuleFailureWatch::~ModuleFailureWatch()
{
    // Watches must end in the reverse order of their making, on the same thread, or t_watch would
    // point at a dead one.
    t_watch = m_outer;
}

} // namespace Vesk::Os
