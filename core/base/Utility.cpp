#include "core/base/Utility.h"

#include <QProcess>

namespace Vesk::Utility {
bool g_inLogMode = false;
} // namespace Vesk::Utility

namespace Vesk {

double formatByte(qint64 bytes, QString& unit)
{
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int i = 0;
    while (value >= 1024.0 && i < 4) {
        value /= 1024.0;
        ++i;
    }
    unit = QLatin1String(units[i]);
    return value;
}

int processExecute(const QString& program, const QStringList& arguments, int timeoutMs, bool wait)
{
    if (!wait)
        return QProcess::startDetached(program, arguments) ? 0 : -1;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs))
        return -1;
    if (!process.waitForFinished(timeoutMs))
        return -1; // ended with the QProcess
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace Vesk
