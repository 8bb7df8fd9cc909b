#pragma once

#include "platform/os/Export.h"

#include <QByteArray>

namespace Vesk::Update {

// Whether a patch file carries a valid signature (Base64) under the update
// key of the settings, checked by the cipher service. Fails closed: no key,
// no cipher service or no signature gives false.
VESK_EXPORT bool isSignedPatch(const QByteArray& patch, const QByteArray& signature);

} // namespace Vesk::Update
