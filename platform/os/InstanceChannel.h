#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace Vesk::Os {

// Commands to a running program: the holder of a named lock listens on a
// local socket of the same name in the user's private runtime folder and
// reads one line per command. Where that path is too long for a socket, the
// socket is named by a hash of it in the short private /tmp/vesk-<uid>.
class VESK_EXPORT InstanceChannel
{
public:
    // The socket of a lock name; empty when the runtime folder is unusable.
    static QString serverName(const QString& lockName);
    // Sends one line; false when nobody listens or it did not go out in time.
    static bool send(const QString& lockName, const QByteArray& line, int timeoutMs = 1000);
};

// The holder's end: listens on the socket of a lock name and hands each line
// a process of the same user sends to `onLine` (without its line break), on
// the thread that made the listener. Lines from other users are dropped.
class VESK_EXPORT InstanceListener : public QObject
{
public:
    InstanceListener(const QString& lockName, std::function<void(const QByteArray&)> onLine,
                     QObject* parent = nullptr);
    ~InstanceListener() override;
    bool isListening() const;

private:
    QLocalServer* m_server = nullptr;
    std::function<void(const QByteArray&)> m_onLine;
};

} // namespace Vesk::Os
