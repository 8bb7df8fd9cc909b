#include "update/PatchArchive.h"

#include "platform/os/Module.h"

#include <QtGlobal>

#include <mutex>

namespace Vesk::Update {

namespace {

using Extract = int (*)(const char*, const QString&, qint64, const PatchArchiveLimits&);

// The unpacking module beside this library, loaded on the first patch.
Extract moduleExtract()
{
    static std::once_flag loaded;
    static Extract extract = nullptr;
    std::call_once(loaded, [] {
        const QString path = Os::Module::pathBeside(reinterpret_cast<const void*>(&extractPatchArchive),
                                                    QStringLiteral("Vesk.Update.Archive"));
        const Os::Module* module = Os::Module::load(path);
        extract = module ? reinterpret_cast<Extract>(module->resolve("VeskExtractPatchArchive")) : nullptr;
        if (!extract)
            qWarning("The archive module %s could not be loaded; no patch can be unpacked.", qPrintable(path));
    });
    return extract;
}

} // namespace

int extractPatchArchive(const char* data, const QString& outputFolder, qint64 length,
                        const PatchArchiveLimits& limits)
{
    const Extract extract = moduleExtract();
    return extract ? extract(data, outputFolder, length, limits) : PatchArchiveFailure;
}

} // namespace Vesk::Update
