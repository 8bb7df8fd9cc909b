/*
 * Reaches the stemmer through a module loaded at run time, whose one exported function is looked
 * up by name on first use and kept for later calls. Without it callers get an empty function,
 * which must be tested before it is called.
 */
#include "core/text/PersianStemmerModule.h"

#include "core/settings/Settings.h"
#include "platform/os/Module.h"

#include <mutex>

namespace Vesk::Utility {

namespace {

// What the module exports; nothing links it, so this is the only way in.
using CreateFunction = StemFunction (*)(bool verbs, bool cache);

CreateFunction moduleFunction()
{
    static CreateFunction create = nullptr;
    static std::once_flag once;
    // A failed load also uses up the one attempt: `create` stays null, the warning is not
    // repeated, and later calls get the empty result at once.
    std::call_once(once, [] {
        const QString path = Settings::getApplicationDirPath() + QStringLiteral("/Bin/Vesk/") +
                             Os::Module::fileName(QStringLiteral("Vesk.Search.PersianStemmer"));
        Os::Module* module = Os::Module::load(path);
        if (!module) {
            qWarning("The stemmer module %s could not be loaded; words are not stemmed.", qPrintable(path));
            return;
        }
        create = reinterpret_cast<CreateFunction>(module->resolve("CreatePersianStemmer"));
        if (!create)
            qWarning("The stemmer module %s has no CreatePersianStemmer.", qPrintable(path));
    });
    return create;
}

} // namespace

StemFunction createPersianStemmer(bool verbs, bool cache)
{
    const CreateFunction create = moduleFunction();
    return create ? create(verbs, cache) : StemFunction();
}

} // namespace Vesk::Utility
