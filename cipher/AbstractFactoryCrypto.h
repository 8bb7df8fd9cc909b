#pragma once

#include "core/crypto/Crypto.h"
#include "platform/os/Export.h"

namespace Vesk::QCA {

// The cipher factory this module gives the core library.
class VESK_EXPORT AbstractFactoryCrypto : public Vesk::IAbstractFactoryCrypto
{
public:
    AbstractFactoryCrypto() = default;
    AbstractFactoryCrypto(const AbstractFactoryCrypto&) {}
    AbstractFactoryCrypto& operator=(const AbstractFactoryCrypto&) { return *this; }
    ~AbstractFactoryCrypto() override;

    std::unique_ptr<Vesk::ICrypto> createCrypto(const QByteArray& publicKeyDer,
                                                const QString& provider) const override;
    std::unique_ptr<Vesk::ICrypto> createCrypto(const QString& cipherSpec,
                                                const QString& provider) const override;
    bool isSupported(const QString& cipherSpec, const QString& provider) const override;

    // The one factory of the process.
    static std::shared_ptr<Vesk::IAbstractFactoryCrypto>& instance();
};

} // namespace Vesk::QCA

// Fills the core library's factory slot unless it already holds a factory.
extern "C" VESK_EXPORT bool LoadQCAInstance();
