#include "platform/os/InstanceChannel.h"

#include "platform/os/Paths.h"

#include <QLocalSocket>

namespace Vesk::Os {

QString InstanceChannel::serverName(const QString& lockName)
{
    const QString dir = Paths::runtimeDir();
    if (dir.isEmpty() || lockName.isEmpty())
        return {};
    QString safe;
    for (const QChar c : lockName)
        safe +=
            (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-'))
                ? c
                : QLatin1Char('_');
    return dir + QLatin1Char('/') + safe + QStringLiteral(".sock");
}

bool InstanceChannel::send(const QString& lockName, const QByteArray& line, int timeoutMs)
{
    const QString name = serverName(lockName);
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(line.endsWith('\n') ? line : line + '\n');
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

} // namespace Vesk::Os
