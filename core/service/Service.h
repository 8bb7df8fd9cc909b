#pragma once

#include "platform/os/Export.h"

namespace Vesk::Service {

// How the content a request refused is protected.
enum class EncryptionMode
{
    None = 0,
    Device = 1,
    // Content keyed to the signed-in user: only a sign-in unlocks it.
    User = 2
};

// Why the service refused a request: its error number and the protection of
// the content asked for.
struct ValidationErrorCode
{
    int errorNumber = 0;
    EncryptionMode encryptionMode = EncryptionMode::None;
};

// Whether content of this protection needs a signed-in user.
VESK_EXPORT bool isUserBased(EncryptionMode mode);

} // namespace Vesk::Service
