#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Vesk::Os {

// Starts outside programs: always with an argument list, never through a
// shell.
class VESK_EXPORT Process
{
public:
    virtual ~Process();
    static Process* instance();
    // Replaces the process-wide starter (tests); null restores the real one.
    static void setInstance(std::shared_ptr<Process> process);

    // Starts the program on its own; false when it could not start.
    virtual bool startDetached(const QString& program, const QStringList& arguments);
};

} // namespace Vesk::Os
