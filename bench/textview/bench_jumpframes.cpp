// Where the time of a jump to the last page goes in the web engine, for the
// text view and for the engine's floor (a plain view handed the same rows in
// one script), on the page's clock beside Qt's: Qt's own part of the call,
// the trip of the script to the page, the script, the wait for the next
// frame, the frame's work on the page's thread, the answer back (where
// bench_textviews stops its clock), and the paint of the widget that shows
// the engine's picture. Jumps start just after a frame began (as in
// bench_textviews) and at times spread over a frame (as a reader's come).
// Then what the view costs with a book open, idle and scrolling: CPU of each
// process and the frames the widget painted a second.
//
// Run build/bench/bench_jumpframes by hand. Switches of the engine go on the
// command line (the engine takes the application's arguments), so one
// binary compares them run by run. JUMPS sets the jumps of each kind (11);
// JUMP_DEBUG=1 prints each jump's frames and stamps; JUMP_PROFILE=1 the time
// of the list script's methods; JUMP_TRACE_WAIT_MS holds the run before the
// jumps for a tracer to attach (QTWEBENGINE_REMOTE_DEBUGGING).
#include "Vesk/UI/Core/HelpWidget/HelpPaths.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h"

#include "BenchBook.h"
#include "EngineBench.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/Model.h"
#include "core/document/VBKParser.h"
#include "core/models/Roles.h"
#include "document/odb/DocumentFactory.h"
#include "tools/bookbuilder/BookBuilder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QResource>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

using namespace Vesk::Document;
using namespace EngineBench;
using Vesk::UI::LazyWebEngine::LazyWebEngineWidget;

namespace {

// Milliseconds on the wall clock, the clock the page's timeOrigin counts on.
double wallMs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 1e6;
}

[[noreturn]] void giveUp(const char* what)
{
    std::printf("\nbench_jumpframes: gave up waiting for %s\n", what);
    std::fflush(stdout);
    std::_Exit(2);
}

QVariant js(QWebEnginePage* page, const QString& script)
{
    const std::optional<QVariant> answer = tryJs(page, script);
    if (!answer)
        giveUp(qPrintable(script.left(100)));
    return *answer;
}

// The page's clock less Qt's wall clock, from the quickest of a few trips.
double clockOffset(QWebEnginePage* page)
{
    double best = 1e9, offset = 0;
    for (int i = 0; i < 15; ++i) {
        const double sent = wallMs();
        const double there = js(page, QStringLiteral("performance.timeOrigin+performance.now()")).toDouble();
        const double back = wallMs();
        if (back - sent < best) {
            best = back - sent;
            offset = there - (sent + back) / 2;
        }
    }
    return offset;
}

// Counts and stamps the paints of the widgets that show the engine's picture.
class PaintStamps : public QObject
{
public:
    std::vector<double> paints;

    void watch(QWidget* view)
    {
        view->installEventFilter(this);
        for (QObject* child : view->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->inherits("QQuickWidget"))
            paints.push_back(wallMs());
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child && child->isWidgetType())
                child->installEventFilter(this);
        }
        return false;
    }
};

// The page side of a timed jump: each frame from the second after arming
// stamps itself; the first frame that finds `ready` posts a message that
// stamps its arrival. `window.__t1`/`__t2` are stamped by the jump itself.
void arm(QWebEnginePage* page, const QString& ready)
{
    js(page,
       QStringLiteral(
           "window.__painted=false;window.__watching=false;window.__frames=[];window.__t1=0;window.__t2=0;"
           "window.__t3=0;window.__t4=0;window.__ft=0;"
           "window.__watch=(window.__watch||0)+1;(function(watch){"
           "requestAnimationFrame(function(){if(window.__watch!==watch)return;"
           "requestAnimationFrame(function check(ts){if(window.__watch!==watch)return;"
           "var now=performance.timeOrigin+performance.now();"
           "window.__frames.push([performance.timeOrigin+ts,now]);"
           "window.__watching=true;var ok=false;try{ok=!!(%1);}catch(e){}"
           "if(!ok){requestAnimationFrame(check);return;}window.__t3=now;window.__ft=performance.timeOrigin+"
           "ts;"
           "var c=new MessageChannel();c.port1.onmessage=function(){"
           "if(window.__watch===watch){window.__t4=performance.timeOrigin+performance.now();"
           "window.__painted=true;}};c.port2.postMessage(0);});});"
           "})(window.__watch);0")
           .arg(ready));
    if (!spinUntil([page] { return js(page, QStringLiteral("window.__watching")).toBool(); }))
        giveUp("a frame before the jump");
}

struct Phases
{
    std::vector<double> inCall, toScript, script, toFrame, frameLate, frameWork, answer, total, toWidgetPaint;
};

// The jumps a run makes at once after a frame has begun, and at times
// spread over a frame: a reader's request comes at any time in a frame.
struct JumpFigures
{
    Phases atFrameStart, spread;
};

// Times one jump, started `delayMs` after the watch saw its first frame:
// `jump` starts it; stamps on both sides are put together.
void timeJump(QWebEnginePage* page, PaintStamps& stamps, double offset, double delayMs,
              const std::function<void()>& jump, Phases& p)
{
    const double until = wallMs() + delayMs;
    while (wallMs() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    stamps.paints.clear();
    const double t0 = wallMs();
    jump();
    const double called = wallMs();
    for (;;) {
        auto answer = std::make_shared<std::optional<QVariant>>();
        page->runJavaScript(QStringLiteral("!!window.__painted"),
                            [answer](const QVariant& v) { *answer = v; });
        if (!spinUntil([&answer] { return answer->has_value(); }))
            giveUp("the page to paint the jump");
        if (answer->value().toBool())
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    const double t5 = wallMs();
    const QVariantList s =
        js(page, QStringLiteral("[window.__t1,window.__t2,window.__t3,window.__t4,window.__ft,"
                                "JSON.stringify(window.__frames)]"))
            .toList();
    const double t1 = s.value(0).toDouble() - offset, t2 = s.value(1).toDouble() - offset,
                 t3 = s.value(2).toDouble() - offset, t4 = s.value(3).toDouble() - offset,
                 ft = s.value(4).toDouble() - offset;
    // The widget's first paint after the frame was made, if one comes soon.
    spinUntil([&] { return !stamps.paints.empty() && stamps.paints.back() > t4 - 0.5; }, 200);
    p.inCall.push_back(called - t0);
    p.toScript.push_back(t1 - t0);
    p.script.push_back(t2 - t1);
    p.toFrame.push_back(t3 - t2);
    p.frameLate.push_back(t3 - ft);
    p.frameWork.push_back(t4 - t3);
    p.answer.push_back(t5 - t4);
    p.total.push_back(t5 - t0);
    // With JUMP_DEBUG, each jump's frames and stamps (ms from Qt's call).
    if (qEnvironmentVariableIsSet("JUMP_DEBUG")) {
        std::printf("   frames:");
        for (const QVariant& f : QJsonDocument::fromJson(s.value(5).toString().toUtf8()).toVariant().toList())
            std::printf(" %.1f/%.1f", f.toList().value(0).toDouble() - offset - t0,
                        f.toList().value(1).toDouble() - offset - t0);
        std::printf("\n   t1 %.1f t2 %.1f t3 %.1f t4 %.1f t5 %.1f paints:", t1 - t0, t2 - t0, t3 - t0,
                    t4 - t0, t5 - t0);
        for (double at : stamps.paints)
            std::printf(" %.1f", at - t0);
        std::printf("\n");
    }
    for (double at : stamps.paints)
        if (at > t4 - 0.5) {
            p.toWidgetPaint.push_back(at - t0);
            break;
        }
}

// The wait before the i-th jump: none for even ones, for odd ones a sixth
// of a frame more each time, round the frame.
double delayOf(int i)
{
    return i % 2 ? (i / 2 % 6) * 16.7 / 6 : 0;
}

Phases& phasesOf(JumpFigures& f, int i)
{
    return i % 2 ? f.spread : f.atFrameStart;
}
void print(const char* what, const Phases& p)
{
    std::printf("%s\n", what);
    const auto row = [](const char* name, const std::vector<double>& v) {
        std::vector<double> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double x : v)
            sum += x;
        std::printf("  %-52s median %6.2f  mean %6.2f  min %6.2f  max %6.2f ms\n", name, median(v),
                    v.empty() ? 0 : sum / v.size(), sorted.empty() ? 0 : sorted.front(),
                    sorted.empty() ? 0 : sorted.back());
    };
    row("Qt's own part of the call (the view makes rows)", p.inCall);
    row("Qt's call to the script starting in the page", p.toScript);
    row("the script (rows put in, laid out, scrolled)", p.script);
    row("the script's end to the next frame's callback", p.toFrame);
    row("  (the callback after the frame's own time)", p.frameLate);
    row("the frame's work on the page's thread", p.frameWork);
    row("the page's note of the frame to Qt's answer", p.answer);
    row("total as timed (Qt's call to the answer)", p.total);
    row("Qt's call to the widget's next paint", p.toWidgetPaint);
    if (p.toWidgetPaint.size() < p.total.size())
        std::printf("  (%zu of %zu jumps: no paint of the widget seen within 200 ms)\n",
                    p.total.size() - p.toWidgetPaint.size(), p.total.size());
}

void print(const char* what, const JumpFigures& f)
{
    print(qPrintable(QStringLiteral("%1, started just after a frame began").arg(QLatin1String(what))),
          f.atFrameStart);
    print(qPrintable(QStringLiteral("%1, started at times spread over a frame").arg(QLatin1String(what))),
          f.spread);
}

QString rowsHtml(Model& model, VBKParser& parser, int from, int to)
{
    QString html;
    for (int row = from; row <= to && row < model.rowCount(); ++row)
        html += QStringLiteral("<div id=\"para%1\" tabindex=\"0\" loaded=\"true\">%2</div>")
                    .arg(row)
                    .arg(parser.parse(model.index(row, 0).data(Vesk::IRangeRole), nullptr, {}));
    return html;
}

JumpFigures floorPhases(Model& model, int first, int last, int target, int jumps)
{
    QFile file(QStringLiteral(":/Resources/index2.html"));
    if (!file.open(QIODevice::ReadOnly))
        giveUp("the page");
    VBKParser parser;
    QString page = QString::fromUtf8(file.readAll());
    page.remove(QRegularExpression(QStringLiteral("<script[^>]*>[\\s\\S]*?</script>\\s*")));
    page.replace(QStringLiteral("<body></body>"),
                 QStringLiteral("<body><div id=\"BodyEl\"><div id=\"containerEl\" class=\"container-scroll\" "
                                "style=\"height:100vh\"><div id=\"mainElement\">%1</div></div></div></body>")
                     .arg(rowsHtml(model, parser, 0, last - first)));
    const QString jump = QStringLiteral("window.__t1=performance.timeOrigin+performance.now();"
                                        "document.getElementById('mainElement').innerHTML=%1;"
                                        "document.getElementById('para%2').scrollIntoView(true);"
                                        "window.__t2=performance.timeOrigin+performance.now();")
                             .arg(Vesk::UI::Core::Help::scriptString(rowsHtml(model, parser, first, last)))
                             .arg(target);
    const QString back =
        QStringLiteral("document.getElementById('mainElement').innerHTML=%1;")
            .arg(Vesk::UI::Core::Help::scriptString(rowsHtml(model, parser, 0, last - first)));
    QWebEngineView view;
    view.resize(900, 700);
    view.show();
    bool loaded = false;
    QObject::connect(view.page(), &QWebEnginePage::loadFinished, [&loaded] { loaded = true; });
    view.setHtml(page, QUrl(QStringLiteral("qrc:/Resources/index2.html")));
    if (!spinUntil([&loaded] { return loaded; }))
        giveUp("the floor's page");
    PaintStamps stamps;
    stamps.watch(&view);
    const double offset = clockOffset(view.page());
    const QString ready = QStringLiteral("(function(){var e=document.getElementById('para%1');"
                                         "return !!e&&e.getBoundingClientRect().top<innerHeight;})()")
                              .arg(target);
    JumpFigures f;
    for (int i = 0; i < 2 * jumps; ++i) {
        js(view.page(), back);
        arm(view.page(), ready);
        timeJump(
            view.page(), stamps, offset, delayOf(i), [&] { view.page()->runJavaScript(jump); },
            phasesOf(f, i));
    }
    return f;
}

QString loadedInView(int row)
{
    return QStringLiteral("typeof virtualHtml!=='undefined'&&virtualHtml.paragraphs().length>0&&"
                          "virtualHtml.isLoadedItems()&&(function(){var e=document.getElementById('para%1');"
                          "if(!e)return false;var z=virtualHtml.m_ZoomVal,r=e.getBoundingClientRect(),"
                          "c=virtualHtml.ContainerEl.getBoundingClientRect();"
                          "return r.top*z<c.bottom&&r.bottom*z>c.top;})()")
        .arg(row);
}

JumpFigures viewPhases(LazyWebEngineWidget& view, Model& model, int target, int jumps, int* first, int* last)
{
    QWebEnginePage* page = view.webView()->page();
    PaintStamps stamps;
    stamps.watch(view.webView());
    const double offset = clockOffset(page);
    // The jump's script in the page starts with the rows it brings and ends
    // with the rows at hand put in, in a task queued after the scroll: both
    // are stamped.
    js(page, QStringLiteral(
                 "(function(){var take=virtualHtml.takeRows,to=virtualHtml.scrollTo;"
                 "virtualHtml.takeRows=function(){window.__t1=performance.timeOrigin+performance.now();"
                 "return take.apply(this,arguments);};"
                 "virtualHtml.scrollTo=function(){var r=to.apply(this,arguments);"
                 "Promise.resolve().then(function(){window.__t2=performance.timeOrigin+performance.now();});"
                 "return r;};})();0"));
    // With JUMP_PROFILE, every method of the list object keeps its time.
    if (qEnvironmentVariableIsSet("JUMP_PROFILE"))
        js(page,
           QStringLiteral(
               "(function(){window.__prof={};var P=Object.getPrototypeOf(virtualHtml);"
               "Object.getOwnPropertyNames(P).forEach(function(n){var f=P[n];"
               "if(typeof f!=='function'||n==='constructor')return;"
               "P[n]=function(){var t=performance.now();try{return f.apply(this,arguments);}finally{"
               "var e=window.__prof[n]||(window.__prof[n]=[0,0]);e[0]+=performance.now()-t;++e[1];}};});"
               "})();0"));
    JumpFigures f;
    Phases back;
    const auto ready = [&](int row) {
        return loadedInView(row) + "&&virtualHtml.m_ParaCount===" + QString::number(model.rowCount());
    };
    for (int i = 0; i < 2 * jumps; ++i) {
        arm(page, ready(target));
        timeJump(
            page, stamps, offset, delayOf(i),
            [&] { view.scrollTo(model.index(target, 0), 0, QAbstractItemView::PositionAtTop); },
            phasesOf(f, i));
        if (qEnvironmentVariableIsSet("JUMP_PROFILE")) {
            const QVariantMap prof =
                js(page, QStringLiteral("var r=window.__prof;window.__prof={};r")).toMap();
            std::vector<std::pair<double, QString>> sorted;
            for (auto it = prof.begin(); it != prof.end(); ++it)
                sorted.emplace_back(
                    it.value().toList().value(0).toDouble(),
                    QStringLiteral("%1 x%2").arg(it.key()).arg(it.value().toList().value(1).toInt()));
            std::sort(sorted.rbegin(), sorted.rend());
            std::printf("   profile:");
            for (size_t k = 0; k < sorted.size() && k < 14; ++k)
                std::printf(" %s %.2f;", qPrintable(sorted[k].second), sorted[k].first);
            std::printf("\n");
        }
        if (i == 0 && first) {
            const QStringList inView =
                js(page, "Array.prototype.filter.call(virtualHtml.paragraphs(),function(p){var "
                         "z=virtualHtml.m_ZoomVal,r=p.getBoundingClientRect(),"
                         "c=virtualHtml.ContainerEl.getBoundingClientRect();return r.top*z<c.bottom&&"
                         "r.bottom*z>c.top;}).map(function(p){return p.id.substr(4);})")
                    .toStringList();
            *first = inView.value(0).toInt();
            *last = inView.value(inView.size() - 1).toInt();
        }
        // The rows above follow a while after the jump; the jump back waits
        // for them, as a reader's would.
        spinUntil([] { return false; }, 400);
        arm(page, ready(0));
        timeJump(
            page, stamps, offset, 0,
            [&] { view.scrollTo(model.index(0, 0), 0, QAbstractItemView::PositionAtTop); }, back);
        spinUntil([] { return false; }, 400);
    }
    return f;
}

// With JUMP_GRAB=<folder>, the view's picture and the page's state after
// each of a few jumps, left to settle, are written there instead of the
// figures: two builds' folders compared file by file show whether a change
// altered what a reader sees.
void grabJumps(const QString& folder, Model& paragraphs, Model& pages)
{
    QDir().mkpath(folder);
    const auto rowOfPage = [&](int page) {
        const auto range = pages.getRowRange(page);
        return paragraphs.getDocItemIndex(range->getStartItem(), range->getStartOffset()).row();
    };
    struct Jump
    {
        const char* name;
        bool pageRows;
        int row;
    };
    const int lastPage = pages.rowCount() - 1;
    // Page numbers count from 1, and every tenth page holds a poem.
    const int poemPage = (lastPage + 1) / 10 * 10 - 21;
    const std::vector<Jump> jumps = {
        {"paragraphs-last-page", false, rowOfPage(lastPage)},
        {"paragraphs-first-page", false, 0},
        {"paragraphs-poem-page", false, rowOfPage(poemPage)},
        {"paragraphs-middle", false, paragraphs.rowCount() / 2},
        {"pages-last", true, lastPage},
        {"pages-first", true, 0},
        {"pages-poem", true, poemPage},
    };
    const QString state = QStringLiteral(
        "JSON.stringify({top:virtualHtml.ContainerEl.scrollTop,bar:virtualHtml.ScrollEl.scrollTop,"
        "range:virtualHtml.m_lastRange,before:virtualHtml.BeforeEl.style.height,"
        "after:virtualHtml.AfterEl.style.height,bar2:virtualHtml.ScrollChild.style.height,"
        "rows:Array.prototype.map.call(virtualHtml.paragraphs(),function(p){"
        "return p.id+':'+p.getAttribute('loaded')+':'+p.offsetHeight;}),"
        "html:virtualHtml.MainEl.innerHTML.length,seen:virtualHtml.getVisibleParaNumber()})");
    for (bool pageRows : {false, true}) {
        Model& model = pageRows ? pages : paragraphs;
        LazyWebEngineWidget view;
        view.resize(900, 700);
        view.show();
        view.setParser(std::make_shared<VBKParser>());
        view.setModel(&model);
        QWebEnginePage* page = nullptr;
        if (!spinUntil([&] {
                page = view.webView() ? view.webView()->page() : nullptr;
                return page && js(page, loadedInView(0)).toBool();
            }))
            giveUp("the view's first rows");
        spinUntil([] { return false; }, 800);
        for (const Jump& jump : jumps) {
            if (jump.pageRows != pageRows)
                continue;
            view.scrollTo(model.index(jump.row, 0), 0, QAbstractItemView::PositionAtTop);
            if (!spinUntil([&] { return js(page, loadedInView(jump.row)).toBool(); }))
                giveUp(jump.name);
            // The rows above a jump follow a while after it.
            spinUntil([] { return false; }, 1500);
            const QString base = QDir(folder).filePath(QLatin1String(jump.name));
            view.webView()->grab().toImage().save(base + QStringLiteral(".png"));
            QFile out(base + QStringLiteral(".json"));
            if (out.open(QIODevice::WriteOnly))
                out.write(js(page, state).toString().toUtf8());
            std::printf("%s: row %d\n", jump.name, jump.row);
        }
    }
}

// CPU seconds of a process so far (user and system), from /proc.
double cpuSeconds(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (f.value(11).toDouble() + f.value(12).toDouble()) / sysconf(_SC_CLK_TCK);
}

// The engine's helper processes started by this one, and theirs (the
// renderers are the zygote's).
std::vector<pid_t> children()
{
    std::map<pid_t, pid_t> parents;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
        parents[pid] = f.value(1).toInt();
    }
    std::vector<pid_t> kids{getpid()};
    for (size_t i = 0; i < kids.size(); ++i)
        for (const auto& [pid, parent] : parents)
            if (parent == kids[i])
                kids.push_back(pid);
    kids.erase(kids.begin());
    return kids;
}

// A helper's type; renderers are forked from the zygote and keep its
// command line, so they are told by their threads.
QString typeOf(pid_t pid)
{
    for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs)) {
        QFile comm(QStringLiteral("/proc/%1/task/%2/comm").arg(pid).arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("Compositor"))
            return QStringLiteral("renderer");
    }
    QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
    cmd.open(QIODevice::ReadOnly);
    for (const QByteArray& arg : cmd.readAll().split('\0'))
        if (arg.startsWith("--type="))
            return QString::fromLatin1(arg.mid(7));
    return QStringLiteral("helper");
}

// CPU of each process (the browser's holds the engine's compositor and
// Qt's) and the frames the widget painted a second over `ms`, while
// `during` runs every 16 ms, or nothing.
void costs(const char* what, LazyWebEngineWidget& view, qint64 ms, const std::function<void()>& during)
{
    // Frames are counted by the widget's paints: the page's own animation
    // callbacks would ask for frames.
    PaintStamps stamps;
    stamps.watch(view.webView());
    const std::vector<pid_t> kids = children();
    std::map<pid_t, double> before;
    before[getpid()] = cpuSeconds(getpid());
    for (pid_t k : kids)
        before[k] = cpuSeconds(k);
    stamps.paints.clear();
    QElapsedTimer timer;
    timer.start();
    // The event loop sleeps between steps, as the reader's does.
    QEventLoop loop;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (timer.elapsed() >= ms)
            loop.quit();
        else if (during)
            during();
    });
    step.start(16);
    loop.exec();
    const double seconds = timer.elapsed() / 1000.0;
    std::printf("%s: %.1f widget paints a second;", what, stamps.paints.size() / seconds);
    std::printf(" CPU %%: browser %.1f", 100 * (cpuSeconds(getpid()) - before[getpid()]) / seconds);
    for (pid_t k : kids)
        std::printf(", %s %.1f", qPrintable(typeOf(k)), 100 * (cpuSeconds(k) - before[k]) / seconds);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    EngineBench::setEnvironment();
    QApplication app(argc, argv);
    QResource::registerResource(QCoreApplication::applicationDirPath() + "/../Bin/Vesk.UI.Theme.bin");
    const int jumps = qEnvironmentVariableIntValue("JUMPS") > 0 ? qEnvironmentVariableIntValue("JUMPS") : 11;

    BenchBook::Opened book;
    Model& paragraphs = book.paragraphs;
    Model& pages = book.pages;
    const auto lastPage = pages.getRowRange(pages.rowCount() - 1);
    const int target = paragraphs.getDocItemIndex(lastPage->getStartItem(), lastPage->getStartOffset()).row();

    if (qEnvironmentVariableIsSet("JUMP_GRAB")) {
        grabJumps(qEnvironmentVariable("JUMP_GRAB"), paragraphs, pages);
        return 0;
    }

    int first = target, last = target + 4;
    {
        LazyWebEngineWidget view;
        view.resize(900, 700);
        view.show();
        view.setParser(std::make_shared<VBKParser>());
        view.setModel(&paragraphs);
        if (!spinUntil(
                [&] { return view.webView() && js(view.webView()->page(), loadedInView(0)).toBool(); }))
            giveUp("the view's first rows");
        spinUntil([] { return false; }, 500);
        // Time for a tracer to attach (QTWEBENGINE_REMOTE_DEBUGGING).
        spinUntil([] { return false; }, qEnvironmentVariableIntValue("JUMP_TRACE_WAIT_MS"));
        print("text view, jump to the last page", viewPhases(view, paragraphs, target, jumps, &first, &last));

        costs("idle, book open", view, 3000, nullptr);
        int step = 0;
        costs("scrolling 40 px a 16 ms", view, 3000, [&] {
            view.webView()->page()->runJavaScript(
                QStringLiteral("virtualHtml.ContainerEl.scrollTop+=%1").arg(++step % 200 < 100 ? 40 : -40));
        });
        costs("idle again", view, 3000, nullptr);
    }
    print("engine's floor, the same rows in one script", floorPhases(paragraphs, first, last, target, jumps));
    std::fflush(stdout);
    return 0;
}
