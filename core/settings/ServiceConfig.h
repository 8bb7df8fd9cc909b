#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk {

// Addresses of the web services. Each host is a setting (group [Service] of
// the edition file, then of the user's settings file); VESK_SERVICE_BASE
// points every host at one address (the local test double).
class VESK_EXPORT ServiceConfig
{
public:
    // Base address of a service: "store", "account", "api", "update",
    // "crash", "zofra", "telegram", "linkedin". No trailing "/".
    static QString host(const QString& service);
    // The address crash reports name for contact.
    static QString crashContactEmail();
};

} // namespace Vesk
