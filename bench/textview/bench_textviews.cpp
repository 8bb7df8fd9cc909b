// How long the two text views take to show a 5,000-page builder book, in
// one run on the same book: from setModel to the first rows painted (for
// the web engine: starting with the first view, and a view already
// running), and jumps to the book's last page and back, in paragraph rows
// and in page rows. Each figure of the web-engine view stands beside the
// text-browser view's, with their ratio. The first paints of the running
// web-engine view, and its jumps both ways, also stand beside the engine's
// floor: a plain view of the engine that has already loaded the view's page
// (style sheets and fonts, fonts ready) and is handed the same rows in one
// script, waited for the same way. Run build/bench/bench_textviews by hand
// (offscreen unless a display is set), best with nice on a shared machine.
#include "Vesk/UI/Core/HelpWidget/HelpPaths.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h"
#include "Vesk/UI/SimpleTextView/SimpleTextView/SimpleTextViewWidget.h"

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

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QResource>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <cstdlib>
#include <vector>

#include <stdlib.h>

using namespace Vesk::Document;
using namespace EngineBench;
using Vesk::UI::LazyWebEngine::LazyWebEngineWidget;
using Vesk::UI::SimpleTextView::SimpleTextViewWidget;

namespace {

// The step under way, named when a wait runs out.
QString g_step = QStringLiteral("starting");

[[noreturn]] void giveUp(const QString& what)
{
    std::printf("\nbench_textviews: gave up after %lld s waiting for %s\n  step: %s\n", kWaitMs / 1000,
                qPrintable(what), qPrintable(g_step));
    std::fflush(stdout);
    // Tearing the engine down could wait on the same stuck page.
    std::_Exit(2);
}

QVariant js(QWebEnginePage* page, const QString& script)
{
    const std::optional<QVariant> answer = tryJs(page, script, kWaitMs);
    if (!answer)
        giveUp(QStringLiteral("the answer to the script: %1").arg(script.left(120)));
    return *answer;
}

QVariant js(LazyWebEngineWidget& view, const QString& script)
{
    return js(view.webView() ? view.webView()->page() : nullptr, script);
}

// A page's process that ends takes every answer with it: say so at once.
void watchProcess(QWebEnginePage* page)
{
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated,
                     [](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                         std::printf("\nbench_textviews: the page's process ended (status %d, code %d)\n"
                                     "  step: %s\n",
                                     int(status), code, qPrintable(g_step));
                         std::fflush(stdout);
                         std::_Exit(2);
                     });
}

// Loads `html` into a plain engine view and waits for the load to finish.
void loadAndWait(QWebEngineView& view, const QString& html, const QUrl& base = QUrl())
{
    bool loaded = false;
    const auto c = QObject::connect(view.page(), &QWebEnginePage::loadFinished, [&loaded] { loaded = true; });
    view.setHtml(html, base);
    const bool done = spinUntil([&loaded] { return loaded; });
    QObject::disconnect(c);
    if (!done)
        giveUp(QStringLiteral("a plain engine view to load its page"));
}

// Arms the wait for a paint before a step that changes a page already
// loaded: from the next frame on, each frame checks `ready` as it starts,
// and the first that finds it posts a message that arrives once that frame
// is drawn. Asked only after the step, a page still busy with the step when
// the engine drew its frame was seen ready after that frame and timed at
// the next one, a frame late, while a page done sooner in the frame's time
// (the floor's) was not. Returns once the watch has seen its first frame,
// so that frame is not timed.
//
// The watch starts on the second frame after arming. In the first, a page
// may still draw what came before the step (the floor's page the rows put
// back), which held the watch's answer by some 3 ms, so that the floor's
// steps started that much later in their frame than the view's and met the
// next frame sooner. From the second, both start as early in a frame.
void armPaint(QWebEnginePage* page, const QString& ready)
{
    js(page, QStringLiteral("window.__painted=false;window.__frameAsked=false;window.__watching=false;"
                            "window.__watch=(window.__watch||0)+1;(function(watch){"
                            "requestAnimationFrame(function(){if(window.__watch!==watch)return;"
                            "requestAnimationFrame(function check(){if(window.__watch!==watch)return;"
                            "window.__watching=true;var ok=false;try{ok=!!(%1);}catch(e){}"
                            "if(!ok){requestAnimationFrame(check);return;}window.__frameAsked=true;"
                            "var c=new MessageChannel();c.port1.onmessage=function(){"
                            "if(window.__watch===watch)window.__painted=true;};c.port2.postMessage(0);});});"
                            "})(window.__watch);0")
                 .arg(ready));
    if (!spinUntil([page] { return js(page, QStringLiteral("window.__watching")).toBool(); }))
        giveUp(QStringLiteral("the page to draw a frame before the step"));
}

// Waits until `ready` holds in the page and the next frame has been drawn
// after it; answers the time since `timer` started. A message posted from
// the frame's animation callback arrives once that frame is drawn; waiting
// for a second frame instead would add up to a frame to every figure. With
// `state`, says what the page holds before giving up.
//
// The probe asks again when an answer is late: the engine drops the answer
// to a script sent while a page's document is being replaced (the floors
// load theirs just before asking), and waiting for it held the run for
// ever. Late answers are counted, as they may have added to the figure.
//
// With `armed`, armPaint watches the frames since before the step, and the
// probe only asks whether its message came.
double untilPainted(QWebEnginePage* page, QElapsedTimer& timer, const QString& ready,
                    const QString& state = QString(), bool armed = false)
{
    constexpr qint64 kLateMs = 500;
    // A lost answer here changes nothing: a new document starts without the flags.
    if (!armed)
        tryJs(page, "window.__painted=false;window.__frameAsked=false;", kLateMs);
    const QString probe =
        armed ? QStringLiteral("!!window.__painted")
              : QStringLiteral(
                    "(function(){if(window.__painted)return true;if(!window.__frameAsked&&(%1)){"
                    "window.__frameAsked=true;requestAnimationFrame(function(){var c=new MessageChannel();"
                    "c.port1.onmessage=function(){window.__painted=true;};c.port2.postMessage(0);});}"
                    "return false;})()")
                    .arg(ready);
    int late = 0;
    for (;;) {
        const std::optional<QVariant> painted = tryJs(page, probe, kLateMs);
        if (painted && painted->toBool())
            break;
        late += !painted;
        if (timer.elapsed() > kWaitMs) {
            // Ready but never drawn points at the engine's frames, not at the page.
            const std::optional<QVariant> asked = tryJs(page, "window.__frameAsked", 5000);
            std::printf("  the page %s\n", !asked                ? "answers no script"
                                            : asked->toBool() ? "was ready, but no frame was drawn after it"
                                                              : "never became ready");
            if (!state.isEmpty()) {
                const std::optional<QVariant> held = tryJs(page, state, 5000);
                std::printf("  page: %s\n", held ? qPrintable(held->toString()) : "(no answer)");
            }
            giveUp(QStringLiteral("the page to paint: %1").arg(ready.left(200)));
        }
        if (painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    if (late > 0)
        std::printf("  (%s: %d answers of the page came late or never)\n", qPrintable(g_step), late);
    return timer.nsecsElapsed() / 1e6;
}

// The same for the text view; when the wait gives up, says what its list
// holds.
double untilPainted(LazyWebEngineWidget& view, QElapsedTimer& timer, const QString& ready, bool armed)
{
    return untilPainted(view.webView() ? view.webView()->page() : nullptr, timer, ready,
                        "Array.prototype.map.call(virtualHtml.paragraphs(),function(p){return p.id+"
                        "':'+p.getAttribute('loaded')+':'+p.offsetHeight;}).join(' ')+' s='+"
                        "virtualHtml.ContainerEl.scrollTop+' H='+virtualHtml.m_DefaultParaHeight+"
                        "' count='+virtualHtml.m_ParaCount+' before='+virtualHtml.beforePara()+"
                        "' after='+virtualHtml.afterPara()+' wait='+"
                        "JSON.stringify(virtualHtml.m_ScrollToRangeMap)",
                        armed);
}

QString loadedInView(int row)
{
    return QStringLiteral("typeof virtualHtml!=='undefined'&&virtualHtml.paragraphs().length>0&&"
                          "virtualHtml.isLoadedItems()&&(function(){var e=document.getElementById('para%1');"
                          "if(!e||e.hasAttribute('bench-old'))return false;var "
                          "z=virtualHtml.m_ZoomVal,r=e.getBoundingClientRect(),"
                          "c=virtualHtml.ContainerEl.getBoundingClientRect();"
                          "return r.top*z<c.bottom&&r.bottom*z>c.top;})()")
        .arg(row);
}

// The steps both views are timed on, in the order they run.
const char* const kSteps[] = {
    "setModel to first rows painted (paragraph rows, first view)",
    "jump to the last page (paragraph rows)",
    "jump back to the first page (paragraph rows)",
    "setModel to first rows painted (page rows, view running)",
    "jump to the last page (page rows)",
    "setModel to first rows painted (paragraph rows, view running)",
    "the same jump to the last page again, median of 4",
    "the same jump back again, median of 4",
    "setModel again (page rows, view running), median of 4",
    "setModel again (paragraph rows, view running), median of 4",
};

using Figures = std::map<std::string, double>;

constexpr int kJumpsAgain = 4;

// The rows the web-engine view held when it first painted each model.
const char* const kShownParagraphs = "rows shown (paragraph rows)";
const char* const kShownPages = "rows shown (page rows)";
// The first and last rows the web-engine view showed after its jump to the
// last page (paragraph rows).
const char* const kJumpFirst = "first row in view after the jump";
const char* const kJumpLast = "last row in view after the jump";
// The last row the web-engine view showed after its jump back.
const char* const kBackLast = "last row in view after the jump back";

// Times one view: `setModel` and `jump` do the step, `painted` waits until
// the row asked for is shown and painted.
struct Steps
{
    std::function<void(QAbstractItemModel*, std::shared_ptr<VBKParser>)> setModel;
    std::function<void(const QModelIndex&)> jump;
    std::function<double(QElapsedTimer&, int row, QAbstractItemModel* model)> painted;
    // Before a jump, when set: arms the wait for row `row` to be painted.
    std::function<void(int row, QAbstractItemModel* model)> arm;
    // Before a setModel, when set, outside the time: the floors are not
    // timed on what a bench needs to tell one model's rows from another's.
    std::function<void()> beforeSetModel;
};

Figures run(const char* view, Steps steps, Model& paragraphs, Model& pages)
{
    const auto step = [view](int i) { g_step = QStringLiteral("%1, %2").arg(QLatin1String(view), kSteps[i]); };
    Figures f;
    // One parser for the paragraph rows, as the reader keeps one a book:
    // a new one would index the book's page breaks again at every setModel.
    const auto paragraphParser = std::make_shared<VBKParser>();
    QElapsedTimer timer;
    timer.start();
    step(0);
    steps.setModel(&paragraphs, paragraphParser);
    f[kSteps[0]] = steps.painted(timer, 0, &paragraphs);

    const auto lastPage = pages.getRowRange(pages.rowCount() - 1);
    const int lastPageRow =
        paragraphs.getDocItemIndex(lastPage->getStartItem(), lastPage->getStartOffset()).row();
    // A paint waits for the screen's next frame, which comes at any time in
    // the frame's 16.7 ms: the jumps there and back are made four times
    // more, and the medians of those stand beside the first ones (the views
    // keep some of what they made on the way, so those come quicker).
    std::vector<double> there, back;
    for (int i = 0; i <= kJumpsAgain; ++i) {
        step(1);
        if (steps.arm)
            steps.arm(lastPageRow, &paragraphs);
        timer.restart();
        steps.jump(paragraphs.index(lastPageRow, 0));
        there.push_back(steps.painted(timer, lastPageRow, &paragraphs));

        step(2);
        if (steps.arm)
            steps.arm(0, &paragraphs);
        timer.restart();
        steps.jump(paragraphs.index(0, 0));
        back.push_back(steps.painted(timer, 0, &paragraphs));
    }
    f[kSteps[1]] = there.front();
    f[kSteps[2]] = back.front();
    f[kSteps[6]] = median({there.begin() + 1, there.end()});
    f[kSteps[7]] = median({back.begin() + 1, back.end()});

    auto parser = std::make_shared<VBKParser>();
    parser->setFlags(Vesk::ParserSettings::PageLayout);
    if (steps.beforeSetModel)
        steps.beforeSetModel();
    timer.restart();
    step(3);
    steps.setModel(&pages, parser);
    f[kSteps[3]] = steps.painted(timer, 0, &pages);

    step(4);
    if (steps.arm)
        steps.arm(pages.rowCount() - 1, &pages);
    timer.restart();
    steps.jump(pages.index(pages.rowCount() - 1, 0));
    f[kSteps[4]] = steps.painted(timer, pages.rowCount() - 1, &pages);

    if (steps.beforeSetModel)
        steps.beforeSetModel();
    timer.restart();
    step(5);
    steps.setModel(&paragraphs, paragraphParser);
    f[kSteps[5]] = steps.painted(timer, 0, &paragraphs);

    // One first paint says little on a busy machine: both again, medians.
    std::vector<double> pageRows, paragraphRows;
    for (int i = 0; i < kJumpsAgain; ++i) {
        step(8);
        if (steps.beforeSetModel)
            steps.beforeSetModel();
        timer.restart();
        steps.setModel(&pages, parser);
        pageRows.push_back(steps.painted(timer, 0, &pages));
        step(9);
        if (steps.beforeSetModel)
            steps.beforeSetModel();
        timer.restart();
        steps.setModel(&paragraphs, paragraphParser);
        paragraphRows.push_back(steps.painted(timer, 0, &paragraphs));
    }
    f[kSteps[8]] = median(pageRows);
    f[kSteps[9]] = median(paragraphRows);
    return f;
}

Figures runWebEngine(Model& paragraphs, Model& pages)
{
    LazyWebEngineWidget view;
    view.resize(900, 700);
    view.show();
    // Rows shown so far do not count as the new model's.
    const QString markOld =
        "virtualHtml.paragraphs().length&&Array.prototype.forEach.call(virtualHtml.paragraphs(),"
        "function(p){p.setAttribute('bench-old','');})";
    Steps steps;
    bool watched = false;
    steps.beforeSetModel = [&] { js(view, markOld); };
    steps.setModel = [&](QAbstractItemModel* model, std::shared_ptr<VBKParser> parser) {
        view.setParser(std::move(parser));
        view.setModel(model);
        if (view.webView() && !watched) {
            watched = true;
            watchProcess(view.webView()->page());
        }
    };
    steps.jump = [&](const QModelIndex& index) { view.scrollTo(index, 0, QAbstractItemView::PositionAtTop); };
    std::map<QAbstractItemModel*, int> rowsShown;
    Figures jumpRows;
    const auto ready = [](int row, QAbstractItemModel* model) {
        return loadedInView(row) + "&&virtualHtml.m_ParaCount===" + QString::number(model->rowCount());
    };
    bool armed = false;
    steps.arm = [&](int row, QAbstractItemModel* model) {
        armPaint(view.webView()->page(), ready(row, model));
        armed = true;
    };
    steps.painted = [&](QElapsedTimer& timer, int row, QAbstractItemModel* model) {
        const double ms = untilPainted(view, timer, ready(row, model), armed);
        armed = false;
        if (row == 0 && !rowsShown.count(model))
            rowsShown[model] = js(view, "virtualHtml.paragraphs().length").toInt();
        // The rows in view after the first jump there and the first back.
        const bool there = row > 0 && !jumpRows.count(kJumpFirst);
        const bool back = row == 0 && jumpRows.count(kJumpFirst) && !jumpRows.count(kBackLast);
        if (model == &paragraphs && (there || back)) {
            const QStringList inView =
                js(view, "Array.prototype.filter.call(virtualHtml.paragraphs(),function(p){var "
                         "z=virtualHtml.m_ZoomVal,r=p.getBoundingClientRect(),"
                         "c=virtualHtml.ContainerEl.getBoundingClientRect();return r.top*z<c.bottom&&"
                         "r.bottom*z>c.top;}).map(function(p){return p.id.substr(4);})")
                    .toStringList();
            if (there) {
                jumpRows[kJumpFirst] = inView.value(0).toInt();
                jumpRows[kJumpLast] = inView.value(inView.size() - 1).toInt();
            } else {
                jumpRows[kBackLast] = inView.value(inView.size() - 1).toInt();
            }
        }
        return ms;
    };
    Figures f = run("web engine", steps, paragraphs, pages);
    f[kShownParagraphs] = rowsShown[&paragraphs];
    f[kShownPages] = rowsShown[&pages];
    f.insert(jumpRows.begin(), jumpRows.end());
    g_step = QStringLiteral("web engine, counting the rows after the jumps");
    std::printf("web engine: rows in the page after the jumps: %d\n",
                js(view, "virtualHtml.paragraphs().length").toInt());
    return f;
}

// The view's own page (its style sheets and fonts) without its scripts, the
// rows given standing in its list.
QString staticPage(const QString& rows)
{
    QFile file(QStringLiteral(":/Resources/index2.html"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString page = QString::fromUtf8(file.readAll());
    page.remove(QRegularExpression(QStringLiteral("<script[^>]*>[\\s\\S]*?</script>\\s*")));
    page.replace(QStringLiteral("<body></body>"),
                 QStringLiteral("<body><div id=\"BodyEl\"><div id=\"containerEl\" class=\"container-scroll\" "
                                "style=\"height:100vh\"><div id=\"mainElement\">%1</div></div></div></body>")
                     .arg(rows));
    return page;
}

QString rowsHtml(Model& model, const std::shared_ptr<VBKParser>& parser, int from, int to)
{
    QString html;
    for (int row = from; row <= to && row < model.rowCount(); ++row)
        html += QStringLiteral("<div id=\"para%1\" tabindex=\"0\" loaded=\"true\">%2</div>")
                    .arg(row)
                    .arg(parser->parse(model.index(row, 0).data(Vesk::IRangeRole), nullptr, {}));
    return html;
}

QString rowInViewport(int row)
{
    return QStringLiteral("(function(){var e=document.getElementById('para%1');"
                          "return !!e&&e.getBoundingClientRect().top<innerHeight;})()")
        .arg(row);
}

// A plain view of the same engine that has loaded the view's page with
// `rows` in it and whose fonts are ready, as the running text view's are.
class PlainView
{
public:
    explicit PlainView(const QString& rows)
    {
        m_view.resize(900, 700);
        m_view.show();
        watchProcess(m_view.page());
        loadAndWait(m_view, staticPage(rows), QUrl(QStringLiteral("qrc:/Resources/index2.html")));
        if (!spinUntil([this] { return js(page(), "document.fonts.status==='loaded'").toBool(); }))
            giveUp(QStringLiteral("the plain view's fonts"));
    }
    QWebEnginePage* page() { return m_view.page(); }

private:
    QWebEngineView m_view;
};

QString putRows(const QString& rows, int top)
{
    return QStringLiteral("document.getElementById('mainElement').innerHTML=%1;"
                          "document.getElementById('para%2').scrollIntoView(true);0")
        .arg(Vesk::UI::Core::Help::scriptString(rows))
        .arg(top);
}

// The engine's floor for a first paint: the plain view, its page loaded and
// its fonts ready, holding no rows, is handed the rows the text view first
// showed in one script and waited for as the view's first paint is. The
// median of five.
double enginesFloor(Model& model, const std::shared_ptr<VBKParser>& parser, int rows)
{
    const QString html = rowsHtml(model, parser, 0, rows - 1);
    PlainView view(html);
    const QString fill = putRows(html, 0);
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        g_step = QStringLiteral("engine's floor, first paint of %1 rows, %2").arg(rows).arg(i + 1);
        // Emptied and drawn so, as the view's list is before its rows come.
        armPaint(view.page(), QStringLiteral("!document.getElementById('para0')"));
        js(view.page(), QStringLiteral("document.getElementById('mainElement').innerHTML='';0"));
        QElapsedTimer emptied;
        emptied.start();
        untilPainted(view.page(), emptied, QStringLiteral("true"), QString(), true);
        QElapsedTimer timer;
        timer.start();
        view.page()->runJavaScript(fill);
        times.push_back(untilPainted(view.page(), timer, rowInViewport(0)));
    }
    return median(times);
}

// The engine's floors for the jumps: the plain view, showing the rows the
// text view showed before its jump, is handed the rows it showed after it
// (made beforehand) in one script that puts them in place and brings the row
// asked for to the top; there and back, waited for as the view's jumps are.
// Medians of five each way.
struct JumpFloor
{
    double there = 0;
    double back = 0;
};

JumpFloor enginesJumpFloor(Model& model, const std::shared_ptr<VBKParser>& parser, int first, int last,
                           int target, int backLast)
{
    if (last < first || backLast < 0)
        return {};
    const QString home = rowsHtml(model, parser, 0, backLast);
    const QString there = putRows(rowsHtml(model, parser, first, last), target);
    const QString back = putRows(home, 0);
    PlainView view(home);
    std::vector<double> theres, backs;
    for (int i = 0; i < 5; ++i) {
        g_step = QStringLiteral("engine's floor for the jump there, %1").arg(i + 1);
        armPaint(view.page(), rowInViewport(target));
        QElapsedTimer timer;
        timer.start();
        view.page()->runJavaScript(there);
        theres.push_back(untilPainted(view.page(), timer, rowInViewport(target), QString(), true));

        g_step = QStringLiteral("engine's floor for the jump back, %1").arg(i + 1);
        const QString atTop = QStringLiteral("(function(){var e=document.getElementById('para0');"
                                             "return !!e&&Math.abs(e.getBoundingClientRect().top)<2;})()");
        armPaint(view.page(), atTop);
        timer.restart();
        view.page()->runJavaScript(back);
        backs.push_back(untilPainted(view.page(), timer, atTop, QString(), true));
    }
    return {median(theres), median(backs)};
}

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

Figures runTextBrowser(Model& paragraphs, Model& pages)
{
    SimpleTextViewWidget view;
    view.resize(900, 700);
    view.show();
    QTextBrowser* browser = view.textBrowser();
    PaintCounter counter;
    browser->viewport()->installEventFilter(&counter);
    Steps steps;
    steps.setModel = [&](QAbstractItemModel* model, std::shared_ptr<VBKParser> parser) {
        view.setParser(std::move(parser));
        view.setModel(model);
    };
    steps.jump = [&](const QModelIndex& index) { view.scrollTo(index, 0, QAbstractItemView::PositionAtTop); };
    // The row's text is in view (a row near the end cannot come to the
    // top), and the browser has painted since.
    const auto rowInView = [&](int row) {
        for (int y = 1; y < browser->height(); y += 8) {
            const QPoint point(browser->width() / 2, y);
            int at = -1;
            view.indexAt(point, [&at](const QModelIndex& index, int) { at = index.row(); });
            if (at == row && !browser->cursorForPosition(point).block().text().isEmpty())
                return true;
        }
        return false;
    };
    steps.painted = [&](QElapsedTimer& timer, int row, QAbstractItemModel*) {
        const int before = counter.paints;
        for (;;) {
            if (counter.paints > before && rowInView(row))
                break;
            if (timer.elapsed() > kWaitMs)
                giveUp(QStringLiteral("row %1 to be painted").arg(row));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        return timer.nsecsElapsed() / 1e6;
    };
    const Figures f = run("web engine", steps, paragraphs, pages);
    int loaded = 0;
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
        loaded += b.userData() != nullptr;
    std::printf("text browser: rows loaded after the jumps: %d\n", loaded);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    EngineBench::setEnvironment();
    QApplication app(argc, argv);
    QResource::registerResource(QCoreApplication::applicationDirPath() + "/../Bin/Vesk.UI.Theme.bin");

    BenchBook::Opened book;
    Model& paragraphs = book.paragraphs;
    Model& pages = book.pages;
    std::printf("%d paragraph rows, %d page rows\n", paragraphs.rowCount(), pages.rowCount());

    const Figures web = runWebEngine(paragraphs, pages);
    const Figures browser = runTextBrowser(paragraphs, pages);

    std::printf("\n%-62s %12s %12s %8s\n", "", "web engine", "text browser", "ratio");
    for (const char* step : kSteps) {
        const double w = web.at(step);
        const double b = browser.at(step);
        std::printf("%-62s %9.1f ms %9.1f ms %8.2f\n", step, w, b, b > 0 ? w / b : 0.0);
    }

    // The first paints of the running view beside the engine's floor.
    auto pageParser = std::make_shared<VBKParser>();
    pageParser->setFlags(Vesk::ParserSettings::PageLayout);
    const struct
    {
        const char* what;
        const char* step;
        const char* shown;
        const char* again;
        Model& model;
        std::shared_ptr<VBKParser> parser;
    } floors[] = {
        {"paragraph rows", kSteps[5], kShownParagraphs, kSteps[9], paragraphs, std::make_shared<VBKParser>()},
        {"page rows", kSteps[3], kShownPages, kSteps[8], pages, pageParser},
    };
    std::printf("\n%-62s %12s %12s %8s\n", "first paint, view running", "web engine", "floor", "ratio");
    for (const auto& f : floors) {
        const int rows = int(web.at(f.shown));
        const double floor = enginesFloor(f.model, f.parser, rows);
        const double w = web.at(f.step);
        std::printf("%-62s %9.1f ms %9.1f ms %8.2f\n",
                    qPrintable(QStringLiteral("%1 (%2 rows)").arg(QLatin1String(f.what)).arg(rows)), w, floor,
                    floor > 0 ? w / floor : 0.0);
        const double again = web.at(f.again);
        std::printf("%-62s %9.1f ms %9.1f ms %8.2f\n", f.again, again, floor, floor > 0 ? again / floor : 0.0);
    }

    // The jumps beside the engine's floors for the same rows, both ways.
    {
        const auto lastPage = pages.getRowRange(pages.rowCount() - 1);
        const int target =
            paragraphs.getDocItemIndex(lastPage->getStartItem(), lastPage->getStartOffset()).row();
        const int first = int(web.at(kJumpFirst));
        const int last = int(web.at(kJumpLast));
        const int backLast = int(web.at(kBackLast));
        const JumpFloor floor =
            enginesJumpFloor(paragraphs, std::make_shared<VBKParser>(), first, last, target, backLast);
        const auto line = [](const QString& what, double w, double f) {
            std::printf("%-62s %9.1f ms %9.1f ms %8.2f\n", qPrintable(what), w, f, f > 0 ? w / f : 0.0);
        };
        line(QStringLiteral("jump to the last page (rows %1-%2 in view)").arg(first).arg(last), web.at(kSteps[1]),
             floor.there);
        line(QLatin1String(kSteps[6]), web.at(kSteps[6]), floor.there);
        line(QStringLiteral("jump back to the first page (rows 0-%1 in view)").arg(backLast), web.at(kSteps[2]),
             floor.back);
        line(QLatin1String(kSteps[7]), web.at(kSteps[7]), floor.back);
    }
    double loads[3] = {};
    if (getloadavg(loads, 3) == 3)
        std::printf("\nload average %.2f %.2f %.2f (goal: each ratio to the floor at most 1.20)\n", loads[0],
                    loads[1], loads[2]);
    std::fflush(stdout);
    return 0;
}
