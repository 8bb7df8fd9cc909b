// How long the web-engine text view takes to show a 5,000-page builder book:
// from setModel to the first rows painted (the engine starting with the
// first view, and a view already running), and a jump to the book's last
// page, in paragraph rows and in page rows. Run build/bench/bench_webengine
// by hand (offscreen unless a display is set).
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h"

#include "BenchBook.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/Model.h"
#include "core/document/VBKParser.h"
#include "document/odb/DocumentFactory.h"
#include "tools/bookbuilder/BookBuilder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QResource>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>
#include <functional>

using namespace Vesk::Document;
using Vesk::UI::LazyWebEngine::LazyWebEngineWidget;

namespace {

QVariant js(LazyWebEngineWidget& view, const QString& script)
{
    QVariant result;
    bool done = false;
    if (!view.webView() || !view.webView()->page())
        return result;
    view.webView()->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return result;
}

// Waits until `ready` holds in the page and one more frame has been drawn
// after it; answers the time since `timer` started.
double untilPainted(LazyWebEngineWidget& view, QElapsedTimer& timer, const QString& ready)
{
    js(view, "window.__painted=false;window.__frameAsked=false;");
    const QString probe =
        QStringLiteral("(function(){if(window.__painted)return true;if(!window.__frameAsked&&(%1)){"
                       "window.__frameAsked=true;requestAnimationFrame(function(){requestAnimationFrame("
                       "function(){window.__painted=true;});});}return false;})()")
            .arg(ready);
    while (!js(view, probe).toBool()) {
        if (timer.elapsed() > 60000) {
            std::printf("  gave up waiting for: %s\n", qPrintable(ready));
            std::printf(
                "  page: %s\n",
                qPrintable(js(view,
                              "Array.prototype.map.call(virtualHtml.paragraphs(),function(p){return p.id+"
                              "':'+p.getAttribute('loaded')+':'+p.offsetHeight;}).join(' ')+' s='+"
                              "virtualHtml.ContainerEl.scrollTop+' H='+virtualHtml.m_DefaultParaHeight+"
                              "' count='+virtualHtml.m_ParaCount+' before='+virtualHtml.beforePara()+"
                              "' after='+virtualHtml.afterPara()+' wait='+"
                              "JSON.stringify(virtualHtml.m_ScrollToRangeMap)")
                               .toString()));
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return timer.nsecsElapsed() / 1e6;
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

void report(const char* what, double ms)
{
    std::printf("%-58s %10.1f ms\n", what, ms);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    QResource::registerResource(QCoreApplication::applicationDirPath() + "/../Bin/Vesk.UI.Theme.bin");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    Vesk::Tools::buildBook(BenchBook::bookSource(), path);
    auto doc = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
    doc->open();
    Model paragraphs(doc);
    Model pages(doc);
    pages.setItemUnit(ItemUnit::Page, StoryType::MainText, {});
    std::printf("%d paragraph rows, %d page rows\n", paragraphs.rowCount(), pages.rowCount());

    LazyWebEngineWidget view;
    view.resize(900, 700);
    view.setParser(std::make_shared<VBKParser>());
    view.show();

    QElapsedTimer timer;
    timer.start();
    view.setModel(&paragraphs);
    report("setModel to first rows painted (engine starting)", untilPainted(view, timer, loadedInView(0)));

    const int lastPageRow = paragraphs
                                .getDocItemIndex(pages.getRowRange(pages.rowCount() - 1)->getStartItem(),
                                                 pages.getRowRange(pages.rowCount() - 1)->getStartOffset())
                                .row();
    timer.restart();
    view.scrollTo(paragraphs.index(lastPageRow, 0), 0, QAbstractItemView::PositionAtTop);
    report("jump to the last page (paragraph rows)", untilPainted(view, timer, loadedInView(lastPageRow)));

    timer.restart();
    view.scrollTo(paragraphs.index(0, 0), 0, QAbstractItemView::PositionAtTop);
    report("jump back to the first page (paragraph rows)", untilPainted(view, timer, loadedInView(0)));

    // Rows shown so far do not count as the new model's.
    const QString markOld =
        "virtualHtml.paragraphs().length&&Array.prototype.forEach.call(virtualHtml.paragraphs(),"
        "function(p){p.setAttribute('bench-old','');})";
    js(view, markOld);
    auto parser = std::make_shared<VBKParser>();
    parser->setFlags(Vesk::ParserSettings::PageLayout);
    view.setParser(parser);
    timer.restart();
    view.setModel(&pages);
    report(
        "setModel to first rows painted (page rows, engine running)",
        untilPainted(view, timer,
                     loadedInView(0) + "&&virtualHtml.m_ParaCount===" + QString::number(pages.rowCount())));

    timer.restart();
    view.scrollTo(pages.index(pages.rowCount() - 1, 0), 0, QAbstractItemView::PositionAtTop);
    report("jump to the last page (page rows)",
           untilPainted(view, timer, loadedInView(pages.rowCount() - 1)));

    js(view, markOld);
    timer.restart();
    view.setParser(std::make_shared<VBKParser>());
    view.setModel(&paragraphs);
    report("setModel to first rows painted (paragraph rows, engine running)",
           untilPainted(view, timer,
                        loadedInView(0) +
                            "&&virtualHtml.m_ParaCount===" + QString::number(paragraphs.rowCount())));
    std::printf("rows in the page after the jumps: %d\n",
                js(view, "virtualHtml.paragraphs().length").toInt());
    doc->close();
    return 0;
}
