/*
 * Keeps one lazily made opener for the process and filters what it hands to QDesktopServices. The
 * two open methods return false both for a refused target and for a failed launch.
 */
#include "platform/os/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMutex>

namespace Vesk::Os {

namespace {
QMutex g_mutex;
std::shared_ptr<Desktop> g_instance;
} // namespace

Desktop::~Desktop() = default;

Desktop* Desktop::instance()
{
    QMutexLocker lock(&g_mutex);
    if (!g_instance)
        g_instance = std::make_shared<Desktop>();
    return g_instance.get();
}

void Desktop::setInstance(std::shared_ptr<Desktop> desktop)
{
    QMutexLocker lock(&g_mutex);
    g_instance = std::move(desktop);
}

bool Desktop::isExternalAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid())
        return false;
    // A mail address has no host, it sits in the path: a bare "mailto:" is refused.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool Desktop::openExternal(const QUrl& url)
{
    return isExternalAddress(url) && QDesktopServices::openUrl(url);
}

bool Desktop::openWrittenFile(const QString& path)
{
    const QFileInfo info(path);
    // isFile() follows links, so a link to a regular file needs its own test.
    if (path.isEmpty() || !info.isFile() || info.isSymLink() || info.isExecutable())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

} // namespace Vesk::Os
