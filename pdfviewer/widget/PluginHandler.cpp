#include "pdfviewer/widget/PluginHandler.h"

#include "core/settings/Settings.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMutex>
#include <QPluginLoader>
#include <QtDebug>
#include <QThread>

Plugin* PluginHandler::s_pdfPlugin = nullptr;

namespace {

// Documents are also opened by the indexer's threads.
QMutex g_loadMutex;
bool g_failureNotReported = true;

std::function<void(const QString&)>& failureReporter()
{
    static std::function<void(const QString&)> reporter;
    return reporter;
}

bool onGuiThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

} // namespace

void PluginHandler::setFailureReporter(std::function<void(const QString&)> reporter)
{
    failureReporter() = std::move(reporter);
}

Model::Document* PluginHandler::loadDocument(const QString& filePath)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(filePath, QMimeDatabase::MatchContent);
    if (type.name() == QLatin1String("application/pdf")) {
        loadPdfPlugin();
        return s_pdfPlugin ? s_pdfPlugin->loadDocument(filePath) : nullptr;
    }
    if (type.name() == QLatin1String("application/postscript") ||
        type.name() == QLatin1String("image/vnd.djvu"))
        return nullptr;
    qDebug() << "Unknown file type:" << type.name();
    return nullptr;
}

SettingsWidget* PluginHandler::createPdfSettingsWidget(QWidget* parent)
{
    loadPdfPlugin();
    return s_pdfPlugin ? s_pdfPlugin->createSettingsWidget(parent) : nullptr;
}

void PluginHandler::loadPdfPlugin()
{
    QMutexLocker locker(&g_loadMutex);
    if (s_pdfPlugin)
        return;
    s_pdfPlugin = loadPlugin(QStringLiteral("FolvoView_Plug"));
    if (s_pdfPlugin || !g_failureNotReported)
        return;
    // A box cannot be shown off the GUI thread; the failure is reported by
    // the next load there.
    if (!onGuiThread())
        return;
    g_failureNotReported = false;
    const QString text = tr("Could not load PDF plug-in!");
    if (failureReporter())
        failureReporter()(text);
    else
        QMessageBox::critical(nullptr, tr("Critical"), text, QMessageBox::Ok);
}

Plugin* PluginHandler::loadPlugin(const QString& fileName)
{
    // Only the installation's own plug-in folder: a bare name would also be
    // looked up along QT_PLUGIN_PATH and the library paths, which anyone
    // who sets the environment controls.
    const QString path = QDir::toNativeSeparators(
        QDir(Vesk::Settings::getApplicationDirPath() + QStringLiteral("/Bin/Vesk"))
            .absoluteFilePath(QStringLiteral("lib") + fileName + QStringLiteral(".so")));
    QPluginLoader loader(path);
    if (!loader.load()) {
        qCritical() << "Could not load plug-in:" << loader.fileName();
        qCritical() << loader.errorString();
        return nullptr;
    }
    QObject* instance = loader.instance();
    Plugin* plugin = qobject_cast<Plugin*>(instance);
    if (!plugin) {
        qCritical() << "Could not instantiate plug-in:" << loader.fileName();
        qCritical() << loader.errorString();
        return nullptr;
    }
    // The root object lives for the process; it belongs on the GUI thread
    // even when a worker loaded it.
    if (qApp && instance->thread() == QThread::currentThread())
        instance->moveToThread(qApp->thread());
    return plugin;
}

Plugin* PluginHandler::loadStaticPlugin(const QString& objectName)
{
    const QObjectList instances = QPluginLoader::staticInstances();
    for (QObject* instance : instances) {
        if (instance->objectName() == objectName) {
            if (Plugin* plugin = qobject_cast<Plugin*>(instance))
                return plugin;
        }
    }
    qCritical() << "Could not load static plug-in:" << objectName;
    return nullptr;
}
