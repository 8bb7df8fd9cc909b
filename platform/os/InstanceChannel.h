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
// reads one line per command. Both ends reach the socket through a
// descriptor of that folder, so the folder's path may be of any length.
class VESK_EXPORT InstanceChannel
{
public:
    // The socket's file for a lock name; empty when there is no private
    // runtime folder.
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
    // The runtime folder, open while the socket is in it.
    int m_folder = -1;
    std::function<void(const QByteArray&)> m_onLine;
};

} // namespace Vesk::Os
