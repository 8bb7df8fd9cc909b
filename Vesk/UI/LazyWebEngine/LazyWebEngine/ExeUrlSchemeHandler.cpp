#include "Vesk/UI/LazyWebEngine/LazyWebEngine/ExeUrlSchemeHandler.h"

#include "core/settings/Settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>

namespace Vesk::UI::LazyWebEngine {

namespace {

// The file a request names, when it lies inside the font folder (links
// resolved); empty otherwise.
QString fontFileOf(const QUrl& url)
{
    const QString folder = QDir(Vesk::Settings::getFontDirPath()).canonicalPath();
    if (folder.isEmpty())
        return {};
    const QString path = url.path(QUrl::FullyDecoded);
    const QFileInfo file(Vesk::Settings::getApplicationDirPath() + path);
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(folder + QLatin1Char('/')) ||
        !QFileInfo(canonical).isFile())
        return {};
    return canonical;
}

} // namespace

void ExeUrlSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    // Answered on the GUI thread while the page waits for it: a font the
    // installation lacks fails before anything slower (the first look into
    // the MIME database takes milliseconds).
    const QUrl url = job->requestUrl();
    QFile file(fontFileOf(url));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QString mime = QMimeDatabase().mimeTypeForUrl(url).name();
    auto* buffer = new QBuffer(job);
    buffer->setData(file.readAll());
    file.close();
    buffer->open(QIODevice::ReadOnly);
    job->reply(mime.toLatin1(), buffer);
}

ExeUrlSchemeHandler* ExeUrlSchemeHandler::instance()
{
    static ExeUrlSchemeHandler* const handler = new ExeUrlSchemeHandler();
    return handler;
}

} // namespace Vesk::UI::LazyWebEngine
