#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QStringList>

namespace Vesk::Utility {

// Set at start-up when the program was asked to log (option "Logging").
VESK_EXPORT extern bool g_inLogMode;

} // namespace Vesk::Utility

namespace Vesk {

// A byte count scaled to its largest unit ("B", "KB", "MB", "GB" or "TB",
// steps of 1024); the unit goes to `unit`.
VESK_EXPORT double formatByte(qint64 bytes, QString& unit);

// Runs a program with an argument list, never through a shell. With `wait`
// it waits up to `timeoutMs` and returns the exit code (-1 when it did not
// start, crashed or was still running, and is then ended); without, it
// starts the program on its own and returns 0, or -1 when it did not start.
VESK_EXPORT int processExecute(const QString& program, const QStringList& arguments, int timeoutMs = 5000,
                               bool wait = true);

// The root of the mounted, ready volume whose label is `label`; empty when
// none is, or for an empty label.
VESK_EXPORT QString getLabelDrive(const QString& label);
// The label of the volume that holds a path; empty when it has none.
VESK_EXPORT QString getDriveLabel(const QString& path);

} // namespace Vesk
