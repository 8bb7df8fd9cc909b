// Loaded into the reader by bench_launch as a Qt generic plug-in
// (QT_QPA_GENERIC_PLUGINS): marks the first paint of the main window and the
// first paint of a paragraph in a book's text view, in the reader's own
// "startup <step> <ns>" form on stderr. The reader links the web engine
// before its application object exists, so loading this adds no library.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGenericPlugin>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

void mark(const char* step)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "startup %s %lld\n", step, (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    std::fflush(stderr);
}

// The text view's page has rows in it and has laid them out; two frames
// later they are on the screen.
const char* const kProbe =
    "(function(){if(window.__launchPainted)return true;"
    "if(!window.__launchAsked&&typeof virtualHtml!=='undefined'&&virtualHtml.paragraphs().length>0&&"
    "virtualHtml.isLoadedItems()){window.__launchAsked=true;requestAnimationFrame(function(){"
    "requestAnimationFrame(function(){window.__launchPainted=true;});});}return false;})()";

class Probe : public QObject
{
public:
    Probe()
    {
        qApp->installEventFilter(this);
        m_poll.setInterval(3);
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_windowPainted && event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->window()->inherits("AppBase::BaseMainWindow")) {
                m_windowPainted = true;
                mark("window-painted");
            }
        }
        return false;
    }

private:
    QWebEngineView* textView() const
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* view = qobject_cast<QWebEngineView*>(widget);
            if (!view || !view->isVisible())
                continue;
            for (QWidget* up = view->parentWidget(); up; up = up->parentWidget())
                if (up->inherits("Vesk::UI::Core::ILazyTextView"))
                    return view;
        }
        return nullptr;
    }

    void poll()
    {
        // An answer half a second late is asked again: the engine drops the
        // answer to a script sent while the page's document is replaced, and
        // waiting for it stopped the probe for good.
        if (m_waiting && m_asked.elapsed() < 500)
            return;
        QWebEngineView* view = m_view ? m_view.data() : textView();
        if (!view)
            return;
        m_view = view;
        m_waiting = true;
        m_asked.start();
        view->page()->runJavaScript(QString::fromLatin1(kProbe), [this](const QVariant& painted) {
            m_waiting = false;
            if (!painted.toBool() || !m_poll.isActive())
                return;
            m_poll.stop();
            mark("paragraph-painted");
        });
    }

    QTimer m_poll;
    QPointer<QWebEngineView> m_view;
    QElapsedTimer m_asked;
    bool m_waiting = false;
    bool m_windowPainted = false;
};

} // namespace

class LaunchProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "LaunchProbe.json")
public:
    QObject* create(const QString&, const QString&) override { return new Probe; }
};

#include "LaunchProbe.moc"
