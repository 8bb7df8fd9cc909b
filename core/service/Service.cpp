/*
 * Holds the rule by which a protection mode calls for a sign-in.
 */
#include "core/service/Service.h"

namespace Vesk::Service {

bool isUserBased(EncryptionMode mode)
{
    return mode == EncryptionMode::User;
}

} // namespace Vesk::Service
