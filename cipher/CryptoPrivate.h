#pragma once

// The record behind a Crypto, shared with the factory's isSupported.

#include "cipher/Crypto.h"

#include <QStringList>
#include <QtCrypto>

namespace Vesk::QCA {

namespace detail {

inline ::QCA::Cipher::Mode modeOf(const QStringList& parts)
{
    if (parts.size() < 2)
        return ::QCA::Cipher::CBC;
    const QString mode = parts.at(1).toLower();
    if (mode == QLatin1String("cfb"))
        return ::QCA::Cipher::CFB;
    if (mode == QLatin1String("ecb"))
        return ::QCA::Cipher::ECB;
    if (mode == QLatin1String("ofb"))
        return ::QCA::Cipher::OFB;
    if (mode == QLatin1String("ctr"))
        return ::QCA::Cipher::CTR;
    return ::QCA::Cipher::CBC;
}

inline ::QCA::Cipher::Padding paddingOf(const QStringList& parts)
{
    return parts.size() >= 3 && parts.at(2).compare(QLatin1String("pkcs7"), Qt::CaseInsensitive) == 0
               ? ::QCA::Cipher::PKCS7
               : ::QCA::Cipher::NoPadding;
}
} // namespace detail

struct Crypto::Private
{
    Private(const QString& cipherSpec, const QString& providerName)
        : initializer(::QCA::Practical, 64), provider(providerName)
    {
        const QStringList parts = cipherSpec.split(QLatin1Char('-'), Qt::KeepEmptyParts);
        algorithm = parts.value(0);
        mode = detail::modeOf(parts);
        padding = detail::paddingOf(parts);
        const QString name = ::QCA::Cipher::withAlgorithms(algorithm, ::QCA::Cipher::Mode(mode),
                                                           ::QCA::Cipher::Padding(padding));
        supported = ::QCA::isSupported(name.toLatin1().constData(), provider);
    }

    bool supported = false;
    QString algorithm;
    int mode = ::QCA::Cipher::CBC;
    int padding = ::QCA::Cipher::NoPadding;
    ::QCA::Initializer initializer;
    std::unique_ptr<::QCA::Cipher> cachedCipher;
    QString provider;
    QByteArray cachedKey;
    QByteArray cachedIv;
    int cachedDirection = 0;

    // QCA's OpenSSL provider takes keys and IVs of the wrong length without
    // complaint, reading past their end and answering garbage as success.
    // They are refused here, as the failure they are.
    bool acceptsKeyAndIv(const QByteArray& key, const QByteArray& iv) const
    {
        const ::QCA::Cipher::Mode cipherMode = ::QCA::Cipher::Mode(mode);
        const ::QCA::Cipher::Padding cipherPadding = ::QCA::Cipher::Padding(padding);
        ::QCA::Cipher shape(algorithm, cipherMode, cipherPadding, ::QCA::Encode, ::QCA::SymmetricKey(),
                            ::QCA::InitializationVector(), provider);
        if (key.isEmpty() || !shape.validKeyLength(key.size()))
            return false;
        // The provider reads two-key triple DES keys as three keys.
        if (algorithm == QLatin1String("tripledes") && key.size() != 24)
            return false;
        if (cipherMode == ::QCA::Cipher::ECB)
            return true;
        return iv.size() == blockSize(key);
    }

    // The block size of the algorithm, which is the IV length of every mode
    // but ECB. A cipher knows it only once set up, and in the stream-like
    // modes it reports 1, so an ECB (or CBC) cipher is set up to ask; it gets
    // an IV buffer larger than any block.
    int blockSize(const QByteArray& key) const
    {
        for (const ::QCA::Cipher::Mode probeMode : {::QCA::Cipher::ECB, ::QCA::Cipher::CBC}) {
            const QString name =
                ::QCA::Cipher::withAlgorithms(algorithm, probeMode, ::QCA::Cipher::NoPadding);
            if (!::QCA::isSupported(name.toLatin1().constData(), provider))
                continue;
            ::QCA::Cipher probe(algorithm, probeMode, ::QCA::Cipher::NoPadding, ::QCA::Encode,
                                ::QCA::SymmetricKey(key), ::QCA::InitializationVector(QByteArray(64, '\0')),
                                provider);
            return probe.blockSize();
        }
        return -1;
    }
};

} // namespace Vesk::QCA
