#include "platform/os/LibraryWarmer.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QImageIOPlugin>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QThread>

#include <dlfcn.h>

using Vesk::Os::LibraryWarmer;

namespace {

bool isMapped(const QString& path)
{
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

QByteArray systemPlugin()
{
    QFile file(QLibraryInfo::location(QLibraryInfo::PluginsPath) +
               QStringLiteral("/imageformats/libqico.so"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class TestLibraryWarmer : public QObject
{
    Q_OBJECT
private slots:
    // Of a folder's files only Qt's plug-ins are loaded: not a library
    // without Qt's metadata (the same library with its marker spoilt),
    // not a file that only looks like one, not what is no library.
    void loadsOnlyPlugins()
    {
        const QByteArray plugin = systemPlugin();
        if (plugin.isEmpty())
            QSKIP("no image-format plug-in of Qt's installed");
        QByteArray unmarked = plugin;
        const int marker = unmarked.indexOf("QTMETADATA !");
        QVERIFY(marker >= 0);
        unmarked.replace(marker, 2, "XX");

        QTemporaryDir dir;
        const QString pluginPath = dir.filePath(QStringLiteral("libwarmplugin.so"));
        const QString unmarkedPath = dir.filePath(QStringLiteral("libunmarked.so"));
        QVERIFY(write(pluginPath, plugin));
        QVERIFY(write(unmarkedPath, unmarked));
        QVERIFY(write(dir.filePath(QStringLiteral("libbroken.so")), "QTMETADATA ! but no library"));
        QVERIFY(write(dir.filePath(QStringLiteral("notes.txt")), "QTMETADATA !"));

        LibraryWarmer warmer({dir.filePath(QStringLiteral("missing")), dir.path()});
        QCOMPARE(warmer.wait(), QStringList{pluginPath});
        QVERIFY(isMapped(pluginPath));
        QVERIFY(!isMapped(unmarkedPath));

        // Qt's own load then finds the library, and the plug-in object is
        // made on the thread that asks for it.
        QPluginLoader loader(pluginPath);
        QObject* instance = loader.instance();
        QVERIFY2(instance, qPrintable(loader.errorString()));
        QVERIFY(qobject_cast<QImageIOPlugin*>(instance));
        QCOMPARE(instance->thread(), QThread::currentThread());
    }
};

VESK_TEST_MAIN(TestLibraryWarmer)
#include "tst_librarywarmer.moc"
