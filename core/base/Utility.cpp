/*
 * Small helpers that scale byte counts, run programs and match volumes with their labels.
 */
#include "core/base/Utility.h"

#include <QProcess>
#include <QStorageInfo>

namespace Vesk::Utility {
bool g_inLogMode = false;
} // namespace Vesk::Utility

namespace Vesk {

double formatByte(qint64 bytes, QString& unit)
{
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int i = 0;
    // 1536 gives 1.5 KB; the bound on the index stops at TB, so larger counts stay in TB, and
    // negative ones stay in B.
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
    // The timeout applies to the start and to the run separately, so a call can take nearly twice
    // as long.
    if (!process.waitForStarted(timeoutMs))
        return -1;
    if (!process.waitForFinished(timeoutMs))
        return -1; // ended with the QProcess
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString getLabelDrive(const QString& label)
{
    if (label.isEmpty())
        return {};
    // With duplicate labels the first volume listed wins.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && volume.name() == label)
            return volume.rootPath();
    return {};
}

QString getDriveLabel(const QString& path)
{
    const QStorageInfo volume(path);
    return volume.isValid() ? volume.name() : QString();
}

} // namespace Vesk
