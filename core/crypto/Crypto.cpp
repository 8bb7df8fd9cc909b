/*
 * Holds the one factory that makes ciphers and uses it to check signatures. loadCryptoModule loads
 * a module and calls its exported function to fill the slot; verifySignature takes the factory
 * from the slot for each check. Loading has to come first: verifySignature does not trigger it and
 * returns false while the slot is empty.
 */
#include "core/crypto/Crypto.h"

#include "core/settings/Settings.h"
#include "platform/os/Module.h"

#include <QDebug>

#include <atomic>
#include <mutex>

namespace Vesk {

ICrypto::~ICrypto() = default;
IAbstractFactoryCrypto::~IAbstractFactoryCrypto() = default;

std::shared_ptr<IAbstractFactoryCrypto> IAbstractFactoryCrypto::s_factory;

void IAbstractFactoryCrypto::setInstance(std::shared_ptr<IAbstractFactoryCrypto> factory)
{
    // The atomic store and load let one thread replace the factory while another fetches it; a
    // fetched pointer keeps the old factory alive.
    std::atomic_store(&s_factory, std::move(factory));
}

std::shared_ptr<IAbstractFactoryCrypto> IAbstractFactoryCrypto::instance()
{
    return std::atomic_load(&s_factory);
}

bool loadCryptoModule()
{
    static std::once_flag once;
    // A failed attempt that returns early also uses up the flag, so later calls do not try again.
    std::call_once(once, [] {
        if (IAbstractFactoryCrypto::instance())
            return;
        const QString path = Settings::getApplicationDirPath() + QStringLiteral("/Bin/Vesk/") +
                             Os::Module::fileName(QStringLiteral("Vesk.QCA"));
        Os::Module* module = Os::Module::load(path);
        if (!module) {
            qWarning("The cipher module %s could not be loaded; signatures cannot be checked.",
                     qPrintable(path));
            return;
        }
        using LoadFunction = bool (*)();
        auto load = reinterpret_cast<LoadFunction>(module->resolve("LoadQCAInstance"));
        if (!load) {
            qWarning("The cipher module %s has no LoadQCAInstance.", qPrintable(path));
            return;
        }
        load();
    });
    // The slot decides, not the value that load() returned.
    return bool(IAbstractFactoryCrypto::instance());
}

bool verifySignature(const QByteArray& message, const QByteArray& base64Signature,
                     const QByteArray& publicKeyDer)
{
    const auto factory = IAbstractFactoryCrypto::instance();
    if (!factory || publicKeyDer.isEmpty() || base64Signature.isEmpty())
        return false;
    try {
        const std::unique_ptr<ICrypto> crypto = factory->createCrypto(publicKeyDer, QString());
        return crypto && crypto->verifyMessage(message, base64Signature);
    } catch (const std::exception& e) {
        qWarning("Signature check failed: %s", e.what());
        return false;
    }
}

} // namespace Vesk
