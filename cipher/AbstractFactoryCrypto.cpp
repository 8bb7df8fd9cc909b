/*
 * Supplies the core library with its crypto objects and registers the factory that makes them.
 * Both createCrypto() overloads build a Crypto, but only the cipher one tests it before handing it
 * over. LoadQCAInstance() puts the shared factory into the core library's slot, after which core
 * code can reach it there.
 */
#include "cipher/AbstractFactoryCrypto.h"

#include "cipher/Crypto.h"

namespace Vesk::QCA {

AbstractFactoryCrypto::~AbstractFactoryCrypto() = default;

std::unique_ptr<Vesk::ICrypto> AbstractFactoryCrypto::createCrypto(const QByteArray& publicKeyDer,
                                                                   const QString& provider) const
{
    // A signature check needs no cipher: asking whether one is supported
    // would set QCA up for nothing.
    return std::make_unique<Crypto>(publicKeyDer, provider);
}

std::unique_ptr<Vesk::ICrypto> AbstractFactoryCrypto::createCrypto(const QString& cipherSpec,
                                                                   const QString& provider) const
{
    auto crypto = std::make_unique<Crypto>(cipherSpec, provider);
    // An unsupported cipher gives the caller null, whereas the key overload returns an object even
    // when its key did not decode.
    if (!crypto->isSupported())
        return nullptr;
    return crypto;
}

bool AbstractFactoryCrypto::isSupported(const QString& cipherSpec, const QString& provider) const
{
    return Crypto(cipherSpec, provider).isSupported();
}

std::shared_ptr<Vesk::IAbstractFactoryCrypto>& AbstractFactoryCrypto::instance()
{
    // Built on the first call, and the language makes that initialisation thread-safe.
    static std::shared_ptr<Vesk::IAbstractFactoryCrypto> factory = std::make_shared<AbstractFactoryCrypto>();
    return factory;
}

} // namespace Vesk::QCA

bool LoadQCAInstance()
{
    // False means the slot was already filled, not that loading failed.
    if (Vesk::IAbstractFactoryCrypto::instance())
        return false;
    Vesk::IAbstractFactoryCrypto::setInstance(Vesk::QCA::AbstractFactoryCrypto::instance());
    return true;
}
