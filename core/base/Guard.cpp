#include "core/base/Guard.h"

#include <QMutex>

#include <exception>

namespace Vesk {

namespace {
QMutex g_mutex;
std::function<void(const QString&)> g_handler;
} // namespace

void reportCurrentException(const char* where)
{
    QString what;
    try {
        throw;
    } catch (const std::exception& e) {
        what = QString::fromUtf8(e.what());
    } catch (const char* text) {
        what = QString::fromUtf8(text);
    } catch (...) {
        what = QStringLiteral("an unknown exception");
    }
    const QString detail = QStringLiteral("%1 failed: %2").arg(QLatin1String(where), what);
    qCritical("%s", qPrintable(detail));
    std::function<void(const QString&)> handler;
    {
        QMutexLocker lock(&g_mutex);
        handler = g_handler;
    }
    if (handler)
        handler(detail);
}

void setUnexpectedErrorHandler(std::function<void(const QString&)> handler)
{
    QMutexLocker lock(&g_mutex);
    g_handler = std::move(handler);
}

} // namespace Vesk
