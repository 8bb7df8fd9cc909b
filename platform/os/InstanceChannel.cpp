#include "platform/os/InstanceChannel.h"

#include "platform/os/Paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Vesk::Os {

namespace {
// The longest path a Unix socket may have, without its closing zero.
constexpr int kMaxSocketPath = int(sizeof(sockaddr_un::sun_path)) - 1;
// Room for the socket's name after "/proc/self/fd/<number>/".
constexpr int kMaxSocketName = kMaxSocketPath - 40;

// The socket's name beside the lock of the same name; a hash of it when it
// would not fit.
QString socketFileName(const QString& lockName)
{
    QString safe;
    for (const QChar c : lockName)
        safe +=
            (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-'))
                ? c
                : QLatin1Char('_');
    safe += QStringLiteral(".sock");
    if (QFile::encodeName(safe).size() <= kMaxSocketName)
        return safe;
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(safe), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.toHex().left(32)) + QStringLiteral(".sock");
}

// The runtime folder, opened once it is checked: the socket is then named
// through this descriptor, whatever the length of the folder's path, and in
// the very folder that was checked.
int openFolder(const QString& dir)
{
    const int fd =
        ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st
    {
    };
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// The socket's path through the open folder; the plain path where the
// system shows no descriptors (and the path fits).
QString socketPath(int folder, const QString& dir, const QString& file)
{
    const QString viaDescriptor = QStringLiteral("/proc/self/fd/%1").arg(folder);
    struct stat held
    {
    }, named{};
    if (::fstat(folder, &held) == 0 && ::stat(QFile::encodeName(viaDescriptor).constData(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        return viaDescriptor + QLatin1Char('/') + file;
    const QString plain = dir + QLatin1Char('/') + file;
    return QFile::encodeName(plain).size() <= kMaxSocketPath ? plain : QString();
}
} // namespace

QString InstanceChannel::serverName(const QString& lockName)
{
    const QString dir = Paths::runtimeDir();
    if (dir.isEmpty() || lockName.isEmpty())
        return {};
    return dir + QLatin1Char('/') + socketFileName(lockName);
}

bool InstanceChannel::send(const QString& lockName, const QByteArray& line, int timeoutMs)
{
    const QString dir = Paths::runtimeDir();
    if (dir.isEmpty() || lockName.isEmpty())
        return false;
    const int folder = openFolder(dir);
    if (folder < 0)
        return false;
    const QString path = socketPath(folder, dir, socketFileName(lockName));
    bool sent = false;
    if (!path.isEmpty()) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(timeoutMs)) {
            socket.write(line.endsWith('\n') ? line : line + '\n');
            sent = socket.waitForBytesWritten(timeoutMs);
            socket.disconnectFromServer();
        }
    }
    ::close(folder);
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
    RuntimeProblem problem;
    const QString dir = Paths::runtimeDir(&problem);
    if (dir.isEmpty() || lockName.isEmpty()) {
        if (!problem.isNone())
            qWarning("A second start cannot reach this program: %s.", qUtf8Printable(problem.describe()));
        return;
    }
    m_folder = openFolder(dir);
    const QString file = socketFileName(lockName);
    const QString path = m_folder >= 0 ? socketPath(m_folder, dir, file) : QString();
    if (path.isEmpty()) {
        qWarning("A second start cannot reach this program: %s cannot be opened.", qUtf8Printable(dir));
        return;
    }
    // The caller holds the lock, so a socket file left here belongs to a
    // holder that died.
    ::unlinkat(m_folder, QFile::encodeName(file).constData(), 0);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        qWarning("A second start cannot reach this program: %s: %s", qUtf8Printable(dir),
                 qUtf8Printable(m_server->errorString()));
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
    // The socket's file is removed through the folder's descriptor.
    if (m_server)
        m_server->close();
    if (m_folder >= 0)
        ::close(m_folder);
}

bool InstanceListener::isListening() const
{
    return m_server && m_server->isListening();
}

} // namespace Vesk::Os
