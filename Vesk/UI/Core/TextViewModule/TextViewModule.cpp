/*
 * Binds the process to one text-view back-end and forwards calls to its exports. A feature switch
 * picks the module's path, the first call of loadTextViewModule loads it, and the functions after
 * it look an export up by name on each call. startWebEnginePreloader makes that same load happen
 * on a thread of its own, unless an earlier call has done it.
 */
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"

#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "platform/os/Module.h"

#include <QObject>
#include <QThread>
#include <QTimer>

namespace Vesk::UI::Core {

namespace {

QString textViewModulePath()
{
    // Worked out on the first call and then kept, so a later change of the switch has no effect
    // and the load and the failure query name the same file.
    static const QString path = [] {
        const QString file = Os::Module::fileName(AppConfig::instance()->hasConfig(Feature::SimpleTextView)
                                                      ? QStringLiteral("Vesk.UI.SimpleTextView")
                                                      : QStringLiteral("Vesk.UI.LazyWebEngine"));
        // Only the installation's library folder is looked in, by absolute
        // path, so no search order decides which file runs.
        return Settings::getApplicationDirPath() + QStringLiteral("/Bin/Vesk/") + file;
    }();
    return path;
}

} // namespace

Vesk::Os::Module* loadTextViewModule()
{
    // Initialising a static runs once and makes other threads wait, so the preloader's thread and
    // a caller elsewhere share a single load.
    static Vesk::Os::Module* const module = Os::Module::load(textViewModulePath());
    return module;
}

Os::ModuleFailure textViewModuleFailure()
{
    loadTextViewModule();
    return Os::Module::failure(textViewModulePath());
}

ILazyTextViewFactoryInstanceFunction getILazyTextViewFactoryInstanceFunction()
{
    Os::Module* m = loadTextViewModule();
    return m ? reinterpret_cast<ILazyTextViewFactoryInstanceFunction>(
                   m->require("ILazyTextViewFactoryInstance"))
             : nullptr;
}

IWebEngineViewFactoryInstanceFunction getIWebEngineViewFactoryInstanceFunction()
{
    Os::Module* m = loadTextViewModule();
    return m ? reinterpret_cast<IWebEngineViewFactoryInstanceFunction>(
                   m->resolve("IWebEngineViewFactoryInstance"))
             : nullptr;
}

void loadWebEngineDependencies()
{
    Os::Module* m = loadTextViewModule();
    if (auto load = m ? reinterpret_cast<LoadDependenciesFunction>(m->resolve("loadDependencies")) : nullptr)
        load();
}

void prepareTextViewPage(QObject* owner)
{
    Os::Module* m = loadTextViewModule();
    if (auto prepare =
            m ? reinterpret_cast<PrepareTextViewPageFunction>(m->resolve("prepareTextViewPage")) : nullptr)
        prepare(owner);
}

void holdPreparedTextViewPage(int ms)
{
    Os::Module* m = loadTextViewModule();
    if (auto hold =
            m ? reinterpret_cast<HoldPreparedTextViewPageFunction>(m->resolve("holdPreparedTextViewPage"))
              : nullptr)
        hold(ms);
}

void whenPreparedTextShown(QObject* context, const std::function<void()>& then)
{
    Os::Module* m = loadTextViewModule();
    // Without the export, `then` still runs from the event loop and not inside this call; it is
    // dropped if `context` is destroyed first.
    if (auto when = m ? reinterpret_cast<WhenPreparedTextShownFunction>(m->resolve("whenPreparedTextShown"))
                      : nullptr)
        when(context, then);
    else
        QMetaObject::invokeMethod(context, then, Qt::QueuedConnection);
}

} // namespace Vesk::UI::Core

namespace Vesk::UI {

void startWebEnginePreloader()
{
    auto* thread = new QThread();
    auto* worker = new QObject();
    // A timer's function runs in its context object's thread, so this move is what brings the load
    // to the new thread.
    worker->moveToThread(thread);
    thread->start(QThread::InheritPriority);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QTimer::singleShot(2000, worker, [thread, worker] {
        Core::loadWebEngineDependencies();
        // The deferred deletion is carried out as the thread finishes, so it may be asked for just
        // before the event loop is told to quit.
        worker->deleteLater();
        thread->quit();
    });
}

} // namespace Vesk::UI
