#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QString>

namespace Vesk::Os {

// Commands to a running program: the holder of a named lock listens on a
// local socket of the same name in the user's private runtime folder and
// reads one line per command.
class VESK_EXPORT InstanceChannel
{
public:
    // The socket of a lock name; empty when the runtime folder is unusable.
    static QString serverName(const QString& lockName);
    // Sends one line; false when nobody listens or it did not go out in time.
    static bool send(const QString& lockName, const QByteArray& line, int timeoutMs = 1000);
};

} // namespace Vesk::Os
