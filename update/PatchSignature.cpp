/*
 * Checks a patch against its signature: empty input is refused first, then the cipher module is
 * loaded before verifySignature needs it.
 */
#include "update/PatchSignature.h"

#include "core/crypto/Crypto.h"
#include "core/settings/Settings.h"

namespace Vesk::Update {

bool isSignedPatch(const QByteArray& patch, const QByteArray& signature)
{
    if (patch.isEmpty() || signature.isEmpty())
        return false;
    Vesk::loadCryptoModule();
    return Vesk::verifySignature(patch, signature, Vesk::Settings::getUpdatePublicKey());
}

} // namespace Vesk::Update
