// Loaded into the reader by bench_launch and bench_quit as a Qt generic
// plug-in (QT_QPA_GENERIC_PLUGINS): marks the first paint of the main window,
// the first paint of a paragraph in a book's text view and the first window
// shown over the main window (the sign-in dialog), in the reader's own
// "startup <step> <ns>" form on stderr, and tells the main window's X id. The reader links the web engine
// before its application object exists, so loading this adds no library.
// For bench_firstshow it also shows each page of the main tabs in turn, as
// the user would choose its tab, and times its paint.
#include "bench/launch/PageTimes.h"
#include "bench/launch/RowRect.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QPixmap>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <functional>
#include <iterator>

#include <unistd.h>

namespace {

// VESK_LAUNCH_DETAILS: more for a run by hand (not read by the bench).
bool details()
{
    static const bool on = qEnvironmentVariableIsSet("VESK_LAUNCH_DETAILS");
    return on;
}

long long nowNs(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

void markAt(const char* step, long long monotonicNs)
{
    std::fprintf(stderr, "startup %s %lld\n", step, monotonicNs);
    std::fflush(stderr);
}

void mark(const char* step)
{
    markAt(step, nowNs(CLOCK_MONOTONIC));
}

// When the process `pid` started, on the monotonic clock (to 10 ms: the
// kernel counts in clock ticks since the boot); 0 when unknown.
long long processStartNs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Field 22, counted after the command's closing parenthesis.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return 0;
    const long long ticks = fields[19].toLongLong();
    return ticks * (1000000000LL / ::sysconf(_SC_CLK_TCK)) - nowNs(CLOCK_BOOTTIME) + nowNs(CLOCK_MONOTONIC);
}

// The text view's page has rows in it and has laid them out; two frames
// later they are on the screen. The answer is the page's own time of that
// (milliseconds since the epoch), as the answer reaches the probe only when
// the main thread next turns to it.
const char* const kProbe =
    "(function(){if(window.__launchPainted)return window.__launchPainted;"
    "if(!window.__launchAsked&&typeof virtualHtml!=='undefined'&&virtualHtml.paragraphs().length>0&&"
    "virtualHtml.isLoadedItems()){window.__launchAsked=true;requestAnimationFrame(function(){"
    "requestAnimationFrame(function(){window.__launchPainted=performance.timeOrigin+performance.now();"
    "});});}return 0;})()";

class Probe : public QObject
{
public:
    Probe()
    {
        qApp->installEventFilter(this);
        m_poll.setInterval(3);
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start();
        if (details()) {
            // When the main thread did not come back to its event loop for
            // a while.
            m_lag.setInterval(1);
            connect(&m_lag, &QTimer::timeout, this, [this] {
                const long long now = nowNs(CLOCK_MONOTONIC);
                if (m_lastTick && now - m_lastTick > 15000000LL)
                    std::fprintf(stderr, "lag %lld ms ending at %lld\n", (now - m_lastTick) / 1000000, now);
                m_lastTick = now;
            });
            m_lag.start();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window of its own over the main window (for a signed-out user,
        // the sign-in dialog) comes up.
        if (!m_dialogShown && event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->parentWidget() &&
                widget->parentWidget()->window()->inherits("AppBase::BaseMainWindow")) {
                m_dialogShown = true;
                mark("dialog-shown");
                // VESK_LAUNCH_CLOSE_DIALOG: the bench counts the engine's
                // processes with the dialog up, then after it is closed.
                if (qEnvironmentVariableIsSet("VESK_LAUNCH_CLOSE_DIALOG"))
                    QTimer::singleShot(500, widget, [widget] {
                        if (auto* dialog = qobject_cast<QDialog*>(widget))
                            dialog->reject();
                        else
                            widget->close();
                        mark("dialog-closed");
                    });
            }
        }
        if (m_shown && event->type() == QEvent::Paint && watched->isWidgetType() &&
            (watched == m_shown || m_shown->isAncestorOf(static_cast<QWidget*>(watched))))
            m_shownPainted = true;
        // The window's update request paints what is dirty and flushes it:
        // once handled, with the page among what it painted, the page is on
        // the screen.
        if (m_shown && event->type() == QEvent::UpdateRequest && watched == m_shown->window())
            QTimer::singleShot(0, this, [this] {
                if (m_shownPainted)
                    shownFlushed();
            });
        if (!m_windowPainted && event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->window()->inherits("AppBase::BaseMainWindow")) {
                m_windowPainted = true;
                mark("window-painted");
                // Where bench_quit sends its keys and its close request.
                std::fprintf(stderr, "launch-window %llu\n", (unsigned long long)widget->window()->winId());
                std::fflush(stderr);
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
        if (!m_view) {
            m_view = view;
            m_found.start();
            connect(view, &QWebEngineView::loadFinished, this, [this] { m_loaded = true; });
            // A page whose load ended before its view was shown told it to
            // no one here: asked once (else the probe waited 2 s for it).
            view->page()->runJavaScript(
                QStringLiteral("document.readyState==='complete'&&location.protocol==='qrc:'"),
                [this](const QVariant& done) {
                    if (done.toBool())
                        m_loaded = true;
                });
        }
        // Asking while the page loads slowed its load by tens of
        // milliseconds: the probe waits for the load (or a while, for a
        // load it missed).
        if (!m_loaded && m_found.elapsed() < 2000)
            return;
        m_waiting = true;
        m_asked.start();
        view->page()->runJavaScript(QString::fromLatin1(kProbe), [this](const QVariant& painted) {
            m_waiting = false;
            if (painted.toDouble() <= 0 || !m_poll.isActive())
                return;
            m_poll.stop();
            // VESK_LAUNCH_CLIPBOARD: text on the clipboard, as the user's copy
            // puts it (bench_quit's start that ends the orderly way).
            if (qEnvironmentVariableIsSet("VESK_LAUNCH_CLIPBOARD"))
                QGuiApplication::clipboard()->setText(QStringLiteral("bench_quit"));
            // The page's times come first: the bench stops reading at the
            // painted paragraph.
            const long long epochToMonotonic = nowNs(CLOCK_MONOTONIC) - nowNs(CLOCK_REALTIME);
            const long long paintedAt = (long long)(painted.toDouble() * 1e6) + epochToMonotonic;
            if (details())
                reportDetails();
            if (const long long renderer = processStartNs(m_view->page()->renderProcessPid()))
                markAt("renderer-process", renderer);
            m_view->page()->runJavaScript(QString::fromLatin1(Vesk::Bench::kPageTimes), [=](const QVariant& times) {
                for (const auto& [step, at] : Vesk::Bench::pageTimeMarks(times, epochToMonotonic))
                    markAt(step, at);
                markAt("paragraph-painted", paintedAt);
            });
            // Where the bench looks for the row's pixels on the screen.
            m_view->page()->runJavaScript(
                QString::fromLatin1(Vesk::Bench::kRowRect), [this](const QVariant& row) {
                    if (m_view)
                        Vesk::Bench::reportRow(Vesk::Bench::rowOnScreen(m_view, row));
                });
            saveStaticPage();
            // VESK_LAUNCH_FIRST_SHOWS: once what waits for the first text
            // has run, each page in turn (bench_firstshow).
            if (qEnvironmentVariableIsSet("VESK_LAUNCH_FIRST_SHOWS"))
                QTimer::singleShot(kSettleMs, this, [this] { startFirstShows(); });
        });
    }

    // The main tabs: the tab widget whose pages include the book tabs'
    // page ("page_2").
    static QTabWidget* mainTabs()
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* tabs = qobject_cast<QTabWidget*>(widget);
            if (!tabs || !tabs->window()->inherits("AppBase::BaseMainWindow"))
                continue;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->objectName() == QLatin1String("page_2"))
                    return tabs;
        }
        return nullptr;
    }

    // Every page but the book's (shown) and the store's (a web page that
    // loads when first shown, not one made late) is shown twice, the book
    // shown between: first, and again once made. Each is timed from the
    // tab's choice until the window has flushed the page's paint. Written
    // as "first-show <index> <name> <first ms> <again ms> <title>".
    void startFirstShows()
    {
        m_tabs = mainTabs();
        if (!m_tabs) {
            std::fprintf(stderr, "first-shows-done no main tabs\n");
            std::fflush(stderr);
            return;
        }
        m_book = m_tabs->currentIndex();
        shoot(QStringLiteral("window"));
        for (int i = 0; i < m_tabs->count(); ++i) {
            const QString name = m_tabs->widget(i)->objectName();
            if (i != m_book && name != QLatin1String("page_4"))
                m_pending.append(i);
        }
        nextShow();
    }

    void nextShow()
    {
        if (!m_tabs || m_pending.isEmpty()) {
            std::fprintf(stderr, "first-shows-done\n");
            std::fflush(stderr);
            return;
        }
        const int index = m_pending.first();
        m_times.append(-1);
        m_shownPainted = false;
        m_showClock.start();
        m_tabs->setCurrentIndex(index);
        // The page shown: the page itself once made in its stand-in's place.
        m_shown = m_tabs->widget(index);
        m_shownIndex = index;
    }

    void shownFlushed()
    {
        if (!m_shown || m_times.last() >= 0)
            return;
        m_times.last() = m_showClock.nsecsElapsed() / 1e6;
        const bool first = m_times.size() % 2;
        const QString name = m_shown->objectName();
        shoot(name + (first ? QStringLiteral("-first") : QStringLiteral("-again")));
        QWidget* page = m_shown;
        m_shown = nullptr;
        if (!first && shooting()) {
            // The page's tabs and menus too, once it is made.
            m_opened = openables(page);
            m_openedName = name;
            shootOpened();
            return;
        }
        backToBook();
    }

    static bool shooting() { return !qEnvironmentVariableIsEmpty("VESK_LAUNCH_SHOTS"); }

    // What a user opens on a page: each tab of its tab widgets, and the menu
    // of each shown button that has one. Returned as steps that open one
    // and name it; each is shot and undone in turn.
    static QList<std::function<std::function<void()>(QString*)>> openables(QWidget* page)
    {
        QList<std::function<std::function<void()>(QString*)>> steps;
        for (QTabWidget* tabs : page->findChildren<QTabWidget*>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                QPointer<QTabWidget> guard(tabs);
                steps.append([guard, i](QString* what) -> std::function<void()> {
                    if (!guard || !guard->isVisible())
                        return {};
                    const int before = guard->currentIndex();
                    guard->setCurrentIndex(i);
                    *what = guard->objectName() + QLatin1Char('-') + QString::number(i);
                    return [guard, before] {
                        if (guard)
                            guard->setCurrentIndex(before);
                    };
                });
            }
        }
        for (QPushButton* button : page->findChildren<QPushButton*>()) {
            QPointer<QPushButton> guard(button);
            steps.append([guard](QString* what) -> std::function<void()> {
                if (!guard || !guard->isVisible() || !guard->menu())
                    return {};
                QPointer<QMenu> menu = guard->menu();
                menu->popup(guard->mapToGlobal(QPoint(0, guard->height())));
                *what = QStringLiteral("menu-") + guard->objectName();
                return [menu] {
                    if (menu)
                        menu->hide();
                };
            });
        }
        return steps;
    }

    void shootOpened()
    {
        while (!m_opened.isEmpty()) {
            QString what;
            std::function<void()> undo = m_opened.takeFirst()(&what);
            if (!undo)
                continue;
            QTimer::singleShot(kBetweenMs, this, [this, what, undo] {
                shoot(m_openedName + QLatin1Char('-') + what);
                undo();
                QTimer::singleShot(kBetweenMs, this, [this] { shootOpened(); });
            });
            return;
        }
        backToBook();
    }

    void backToBook()
    {
        m_tabs->setCurrentIndex(m_book);
        const int index = m_shownIndex;
        QTimer::singleShot(kBetweenMs, this, [this, index] {
            if (m_times.size() % 2) {
                // Again, now that it is made.
                m_pending.first() = index;
                nextShow();
                return;
            }
            m_pending.removeFirst();
            const double again = m_times.takeLast(), first = m_times.takeLast();
            QWidget* page = m_tabs->widget(index);
            std::fprintf(stderr, "first-show %d %s %.1f %.1f %s\n", index,
                         qPrintable(page->objectName().isEmpty() ? QStringLiteral("-") : page->objectName()),
                         first, again, qPrintable(m_tabs->tabText(index).simplified()));
            std::fflush(stderr);
            nextShow();
        });
    }

    // VESK_LAUNCH_PAGE names a file: the text view's page as painted, its
    // scripts taken out, the view's size and its list's scroll position, for
    // the bench's floor program to paint the same rows with the same style
    // sheets and fonts.
    void saveStaticPage()
    {
        const QString path = qEnvironmentVariable("VESK_LAUNCH_PAGE");
        if (path.isEmpty() || QFile::exists(path))
            return;
        const QSize size = m_view->size();
        m_view->page()->runJavaScript(
            QStringLiteral("(function(){var d=document.documentElement.cloneNode(true);"
                           "Array.prototype.forEach.call(d.querySelectorAll('script'),function(s){s.remove();});"
                           "var c=document.getElementById('containerEl');"
                           "return [c?c.scrollTop:0,'<!DOCTYPE html>'+d.outerHTML];})()"),
            [path, size](const QVariant& answer) {
                const QVariantList parts = answer.toList();
                QFile file(path);
                if (parts.size() != 2 || !file.open(QIODevice::WriteOnly))
                    return;
                file.write(QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()) + ' ' +
                           QByteArray::number(parts[0].toInt()) + '\n');
                file.write(parts[1].toString().toUtf8());
            });
    }

    // Every web view with its engine process, and the text page's fetches
    // and paints since its start, in milliseconds.
    void reportDetails()
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* web = qobject_cast<QWebEngineView*>(widget))
                std::fprintf(stderr, "view in %s: process %lld, %s, %s\n",
                             web->parentWidget() ? web->parentWidget()->metaObject()->className() : "-",
                             (long long)web->page()->renderProcessPid(),
                             web->isVisible() ? "shown" : "hidden",
                             qPrintable(web->url().toString().left(80)));
        m_view->page()->runJavaScript(
            QStringLiteral(
                "JSON.stringify(performance.getEntriesByType('resource').concat("
                "performance.getEntriesByType('paint')).map(function(e){"
                "return [e.name.substr(-28),Math.round(e.startTime),Math.round(e.responseEnd||0)];}))"),
            [](const QVariant& v) { std::fprintf(stderr, "page entries %s\n", qPrintable(v.toString())); });
    }

    // VESK_LAUNCH_SHOTS=<folder>: the screen, as a PNG file named `name`
    // there (the window first, then each page as it was timed).
    static void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("VESK_LAUNCH_SHOTS");
        if (folder.isEmpty() || !QGuiApplication::primaryScreen())
            return;
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // What runs once the book's first text is drawn has run by then.
    static constexpr int kSettleMs = 3000;
    static constexpr int kBetweenMs = 400;

    QTimer m_poll;
    QTimer m_lag;
    QPointer<QTabWidget> m_tabs;
    QPointer<QWidget> m_shown;
    int m_shownIndex = -1;
    int m_book = -1;
    bool m_shownPainted = false;
    QList<int> m_pending;
    QList<double> m_times;
    QList<std::function<std::function<void()>(QString*)>> m_opened;
    QString m_openedName;
    QElapsedTimer m_showClock;
    long long m_lastTick = 0;
    QPointer<QWebEngineView> m_view;
    QElapsedTimer m_asked;
    QElapsedTimer m_found;
    bool m_waiting = false;
    bool m_loaded = false;
    bool m_windowPainted = false;
    bool m_dialogShown = false;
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
