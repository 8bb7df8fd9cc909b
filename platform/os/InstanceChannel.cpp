#include "platform/os/InstanceChannel.h"

#include "platform/os/Paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Vesk::Os {

namespace {
// The longest path a Unix socket may have, without its closing zero.
constexpr int kMaxSocketPath = int(sizeof(sockaddr_un::sun_path)) - 1;

// The socket beside the lock of the same name.
QString pathBesideLock(const QString& lockName)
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
} // namespace

QString InstanceChannel::serverName(const QString& lockName)
{
    const QString beside = pathBesideLock(lockName);
    if (beside.isEmpty() || QFile::encodeName(beside).size() <= kMaxSocketPath)
        return beside;
    // A long runtime folder: a name made from that path, in a short folder
    // of the user's own, so that each runtime folder still has its own.
    const QString dir = Paths::shortRuntimeDir();
    if (dir.isEmpty())
        return {};
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(beside), QCryptographicHash::Sha256);
    return dir + QLatin1Char('/') + QString::fromLatin1(hash.toHex().left(32)) + QStringLiteral(".sock");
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

namespace {
// Lines are commands of a few letters; anything longer is not ours.
constexpr qint64 kMaxLine = 256;

bool fromThisUser(const QLocalSocket* socket)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}
} // namespace

InstanceListener::InstanceListener(const QString& lockName, std::function<void(const QByteArray&)> onLine,
                                   QObject* parent)
    : QObject(parent), m_onLine(std::move(onLine))
{
    const QString name = InstanceChannel::serverName(lockName);
    const QString beside = pathBesideLock(lockName);
    if (name.isEmpty()) {
        if (!beside.isEmpty())
            qWarning("%s is too long for a socket and /tmp/vesk-%u is not a private folder of this user's: "
                     "a second start cannot reach this program.",
                     qUtf8Printable(beside), unsigned(::getuid()));
        return;
    }
    if (name != beside)
        qInfo("%s is too long for a socket; listening on %s instead.", qUtf8Printable(beside),
              qUtf8Printable(name));
    // The caller holds the lock, so a socket file left here belongs to a
    // holder that died.
    QFile::remove(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        delete m_server;
        m_server = nullptr;
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!fromThisUser(socket)) {
                socket->abort();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine()) {
                    QByteArray line = socket->readLine(kMaxLine).trimmed();
                    if (m_onLine && !line.isEmpty())
                        m_onLine(line);
                }
                if (socket->bytesAvailable() > kMaxLine)
                    socket->abort();
            });
        }
    });
}

InstanceListener::~InstanceListener()
{
    if (m_server)
        m_server->close();
}

bool InstanceListener::isListening() const
{
    return m_server && m_server->isListening();
}

} // namespace Vesk::Os
