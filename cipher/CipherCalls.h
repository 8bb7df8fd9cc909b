#pragma once

// What a Crypto asks of the QCA side of its cipher. That side lives in a
// module of its own (Vesk.QCA.Cipher, beside this library), loaded when a
// key object first ciphers: setting QCA up loads every one of its plug-ins,
// which signature checks, the module's common use, need none of.

#include "cipher/Crypto.h"

#include <QByteArray>
#include <QString>

namespace Vesk::QCA {

struct CipherCalls
{
    // The cipher that `cipherSpec` names ("aes128-cbc-pkcs7", say); never null.
    Crypto::Private* (*create)(const QString& cipherSpec, const QString& provider);
    void (*destroy)(Crypto::Private* cipher);
    bool (*supported)(const Crypto::Private* cipher);
    // Ciphers `data` (direction 0 encrypts, 1 decrypts) into `output`; on
    // failure false, with `error` set to a message of static storage.
    bool (*run)(Crypto::Private* cipher, const QByteArray& data, const QByteArray& key, const QByteArray& iv,
                int direction, QByteArray* output, const char** error);
};

} // namespace Vesk::QCA

// The module's one export; the library resolves it by this name.
extern "C" VESK_EXPORT const Vesk::QCA::CipherCalls* VeskQcaCipherCalls();
