#include "platform/os/Module.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace Vesk::Os {

Module* Module::load(const QString& absolutePath)
{
    if (!QDir::isAbsolutePath(absolutePath) || !QFileInfo(absolutePath).isFile())
        return nullptr;
    auto* lib = new QLibrary(absolutePath);
    lib->setLoadHints(QLibrary::PreventUnloadHint);
    if (!lib->load()) {
        qWarning().noquote() << "Cannot load module" << absolutePath << ":" << lib->errorString();
        delete lib;
        return nullptr;
    }
    // The QLibrary object is kept for the life of the process: modules are
    // never unloaded.
    return new Module(absolutePath, lib);
}

Module::Function Module::resolve(const char* symbol) const
{
    return reinterpret_cast<Function>(static_cast<QLibrary*>(m_handle)->resolve(symbol));
}

QString Module::fileName(const QString& moduleName)
{
    return QStringLiteral("lib") + moduleName + QStringLiteral(".so");
}

QString Module::folderOf(const void* address)
{
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

QString Module::pathBeside(const void* address, const QString& moduleName)
{
    return folderOf(address) + QLatin1Char('/') + fileName(moduleName);
}

} // namespace Vesk::Os
