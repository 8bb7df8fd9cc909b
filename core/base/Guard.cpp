/*
 * Turns the exception being handled into a logged message and passes it, with its kind, to the
 * installed handler. That handler is shared by all threads under a mutex.
 */
#include "core/base/Guard.h"

#include "platform/db/Exceptions.h"
#include "platform/db/UserDatabase.h"

#include <QMutex>

#include <exception>

namespace Vesk {

namespace {
QMutex g_mutex;
std::function<void(const QString&, UnexpectedError)> g_handler;
} // namespace

void reportCurrentException(const char* where)
{
    QString what;
    UnexpectedError kind = UnexpectedError::Failure;
    try {
        // Rethrows the current exception to sort it by type; with none being handled this would
        // end the program.
        throw;
    } catch (const Db::DatabaseException& e) {
        what = QString::fromUtf8(e.what());
        if (Db::UserDatabase::isInUse(e.code()))
            kind = UnexpectedError::DataInUse;
    } catch (const std::exception& e) {
        what = QString::fromUtf8(e.what());
    } catch (const char* text) {
        what = QString::fromUtf8(text);
    } catch (...) {
        what = QStringLiteral("an unknown exception");
    }
    const QString detail = QStringLiteral("%1 failed: %2").arg(QLatin1String(where), what);
    qCritical("%s", qPrintable(detail));
    std::function<void(const QString&, UnexpectedError)> handler;
    {
        // The handler is copied here and called after the lock is released, so it may itself
        // install another without deadlock.
        QMutexLocker lock(&g_mutex);
        handler = g_handler;
    }
    if (handler)
        handler(detail, kind);
}

void setUnexpectedErrorHandler(std::function<void(const QString&, UnexpectedError)> handler)
{
    QMutexLocker lock(&g_mutex);
    g_handler = std::move(handler);
}

} // namespace Vesk
