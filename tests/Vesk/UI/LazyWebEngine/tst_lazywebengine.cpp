// The web-engine text view in a real engine: a long builder book opens with
// only the rows near the viewport in the page, scrolls to items and ranges,
// carries selections both ways as the same ranges, applies highlights and
// zoom, reports item clicks, keeps links and files inside their bounds, and
// shows Persian right to left and shaped.
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/PageBridge.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/TextViewPage.h"

#include "Vesk/UI/Core/HelpWidget/HelpPaths.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/Model.h"
#include "core/document/VBKParser.h"
#include "core/settings/Settings.h"
#include "core/text/CharProcess.h"
#include "core/text/IHighlighter.h"
#include "document/odb/DocumentFactory.h"
#include "platform/os/Desktop.h"
#include "tests/core/document/TextFixtures.h"
#include "tests/support/TestSupport.h"
#include "WebFixtures.h"

#include <cstdlib>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPointer>
#include <QResource>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

using namespace Vesk::Document;
using Vesk::UI::LazyWebEngine::LazyWebEngineWidget;
using Vesk::UI::LazyWebEngine::TextViewPage;
using WebFixtures::js;
using WebFixtures::rowInView;
using WebFixtures::waitFor;

namespace {

constexpr int kRows = 3000;
// How long a page may take to settle on a loaded machine, as the fixtures wait.
constexpr int kSettleMs = 90000;

// A book built from `source` in a folder of its own, open while this lives
// (closed also when a check ends a test early).
struct BuiltBook
{
    explicit BuiltBook(const QString& source)
    {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("book.db"));
        Vesk::Tools::buildBook(source, path);
        doc = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
        doc->open();
    }
    ~BuiltBook() { doc->close(); }
    BuiltBook(const BuiltBook&) = delete;
    BuiltBook& operator=(const BuiltBook&) = delete;

    QTemporaryDir dir;
    std::shared_ptr<IDocument> doc;
};

// Counts the paragraphs the parser is asked for.
class CountingParser : public Vesk::IParser
{
public:
    QString parseRanges(const RangeList& ranges, Vesk::Utility::IHighlighter* h, const RangeList& hl) override
    {
        return m_parser.parseRanges(ranges, h, hl);
    }
    QString parse(const QVariant& data, Vesk::Utility::IHighlighter* h, const RangeList& hl) override
    {
        ++calls;
        return m_parser.parse(data, h, hl);
    }
    int calls = 0;

private:
    Vesk::Document::VBKParser m_parser;
};

class RecordingDesktop : public Vesk::Os::Desktop
{
public:
    bool openExternal(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

QString withoutUncounted(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (Vesk::Utility::CharProcess::isCountableChar(c))
            out += c;
    return out;
}

// A model whose rows grow by fetching.
class GrowingModel : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;
    bool canFetchMore(const QModelIndex&) const override { return true; }
    void fetchMore(const QModelIndex&) override { ++fetches; }
    int fetches = 0;
};

// The page's script errors, as the view logs them, while this lives.
class PageErrors
{
public:
    PageErrors() { s_previous = qInstallMessageHandler(&PageErrors::handle); }
    ~PageErrors() { qInstallMessageHandler(s_previous); }
    PageErrors(const PageErrors&) = delete;
    PageErrors& operator=(const PageErrors&) = delete;
    QStringList errors() const { return s_errors; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type >= QtWarningMsg && qstrcmp(context.category, "vesk.textview.page") == 0)
            s_errors << message;
        s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_errors;
};

} // namespace

class TestLazyWebEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<IDocument> m_doc;
    std::unique_ptr<Model> m_model;
    std::shared_ptr<CountingParser> m_parser;
    std::unique_ptr<LazyWebEngineWidget> m_view;
    std::shared_ptr<RecordingDesktop> m_desktop;
    std::unique_ptr<QSignalSpy> m_zoomOnOpen;

    std::shared_ptr<const IDocItem> item(int serial) const
    {
        return m_doc->getItemBySerialNo(m_doc->getStory(StoryType::MainText, {}), serial);
    }

    // Brings a row to the top of the view and waits until it is there.
    bool showRow(int row)
    {
        m_view->scrollTo(m_model->index(row, 0), 0, QAbstractItemView::PositionAtTop);
        return waitFor(*m_view, rowInView(row) + " && virtualHtml.isLoadedItems()");
    }

    // Selects `word` inside row `row`'s item in the page, as a reader would,
    // and reports it as the page does after a drag.
    bool selectInPage(int row, const QString& word, bool backwards)
    {
        const QString script =
            QStringLiteral(
                "(function(){var item=virtualHtml.findItem(document.getElementById('para%1'),"
                "'MainText',%2);if(!item)return false;var w=document.createTreeWalker(item,"
                "NodeFilter.SHOW_TEXT),n,word=%3;while((n=w.nextNode())){var i=n.data.indexOf(word);"
                "if(i<0)continue;var s=window.getSelection();if(%4)s.setBaseAndExtent(n,i+word.length,n,i);"
                "else s.setBaseAndExtent(n,i,n,i+word.length);virtualHtml.generateSelectionInfo(-1,-1);"
                "return true;}return false;})()")
                .arg(row)
                .arg(row + 1)
                .arg(Vesk::UI::Core::Help::scriptString(word))
                .arg(backwards ? "true" : "false");
        return js(*m_view, script).toBool();
    }

private slots:
    void initTestCase()
    {
        QResource::registerResource(Vesk::Testing::buildRoot() + "/Bin/Vesk.UI.Theme.bin");
        m_desktop = std::make_shared<RecordingDesktop>();
        Vesk::Os::Desktop::setInstance(m_desktop);
        m_doc = ODB::DocumentFactory::instance()->createDocument(
            WebFixtures::buildLongBook(m_dir.path(), kRows), DocumentFormat::Mbk);
        m_doc->open();
        m_model = std::make_unique<Model>(m_doc);
        QCOMPARE(m_model->rowCount(), kRows);
        m_parser = std::make_shared<CountingParser>();
        m_view = std::make_unique<LazyWebEngineWidget>();
        m_view->resize(640, 480);
        m_view->setParser(m_parser);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_zoomOnOpen = std::make_unique<QSignalSpy>(m_view.get(), &LazyWebEngineWidget::zoomChanged);
        m_view->setModel(m_model.get());
        QVERIFY(m_view->webView());
        QVERIFY(waitFor(*m_view, WebFixtures::settled()));
    }

    void cleanupTestCase()
    {
        m_view.reset();
        m_model.reset();
        if (m_doc)
            m_doc->close();
        Vesk::Os::Desktop::setInstance(nullptr);
    }

    // A book of thousands of paragraphs opens with only the rows near the
    // viewport in the page, each asked for once as it comes near.
    void opensWithOnlyTheRowsNearTheViewport()
    {
        QCOMPARE(js(*m_view, "virtualHtml.m_ParaCount").toInt(), kRows);
        const QStringList ids = js(*m_view, "Array.prototype.map.call(virtualHtml.paragraphs(),"
                                            "function(p){return p.id;})")
                                    .toStringList();
        QVERIFY2(!ids.isEmpty() && ids.size() < 100, qPrintable(ids.join(' ')));
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(ids.at(i), QString("para%1").arg(i));
        QVERIFY2(m_parser->calls < 60, qPrintable(QString::number(m_parser->calls)));
        QCOMPARE(js(*m_view, "document.querySelector('#para0 [story=MainText]').id").toString(),
                 QString("1"));
        // The page's title is the first row's text, without tags.
        const QString title = js(*m_view, "document.title").toString();
        QVERIFY2(title.contains(QString::fromUtf8("بند 1 از")) && title.size() <= 60 && !title.contains('<'),
                 qPrintable(title));
        QVERIFY(!m_zoomOnOpen->isEmpty());
        QCOMPARE(m_zoomOnOpen->last().at(0).toDouble(), 1.0);
        // The first rows came with the page rather than after it had
        // loaded, and the script that brought them is gone: a reload asks
        // the view afresh.
        QVERIFY(js(*m_view, "window.veskHandedRan").toInt() > 0);
        QVERIFY(m_view->webView()->page()->scripts().findScripts("veskHanded").isEmpty());
    }

    void scrollsToAnItemAndARange()
    {
        QVERIFY(showRow(2000));
        QVERIFY(!js(*m_view, "!!document.getElementById('para0')").toBool());
        QVERIFY2(
            js(*m_view, "virtualHtml.paragraphs().length").toInt() < 100,
            qPrintable(js(*m_view,
                          "Array.prototype.map.call(virtualHtml.paragraphs(),function(p){return p.id+':'+"
                          "p.offsetHeight;}).join(' ')+' s='+virtualHtml.ContainerEl.scrollTop+' H='+"
                          "virtualHtml.m_DefaultParaHeight")
                           .toString()));

        // A range inside a row far below, brought to the centre.
        auto range = item(2601)->getRange();
        QVERIFY(range->setRange(item(2601), 12, item(2601), 20));
        m_view->scrollToRange(range, QAbstractItemView::PositionAtCenter);
        QVERIFY(waitFor(*m_view, rowInView(2600) + " && virtualHtml.isLoadedItems()"));
        // The wheel moves the page's list through the view's scroll bar. The
        // page reports its place after rows arrive, and the rows kept above a
        // jump come once it is painted and move that place: start once they
        // are in and bar and page agree.
        QScrollBar* bar = m_view->verticalScrollBar();
        QVERIFY(bar->maximum() > 10000);
        QVERIFY(waitFor(*m_view, "!virtualHtml.m_JumpPaint && virtualHtml.isLoadedItems()"));
        QTRY_VERIFY2_WITH_TIMEOUT(
            std::abs(bar->value() - js(*m_view, "virtualHtml.ContainerEl.scrollTop").toInt()) < 2 &&
                js(*m_view, "virtualHtml.isLoadedItems()").toBool(),
            qPrintable(QString("bar at %1, page at %2")
                           .arg(bar->value())
                           .arg(js(*m_view, "virtualHtml.ContainerEl.scrollTop").toString())),
            15000);
        const int before = bar->value();
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        wheel.setTimestamp(ulong(QDateTime::currentMSecsSinceEpoch()));
        QApplication::sendEvent(m_view->webView(), &wheel);
        QCOMPARE(bar->value(), before + 120);
        QVERIFY(
            waitFor(*m_view, QString("Math.abs(virtualHtml.ContainerEl.scrollTop-%1)<2").arg(before + 120)));
        // The list itself does not scroll on the wheel.
        QVERIFY(js(*m_view,
                   "(function(){var e=new WheelEvent('wheel',{deltaY:120,cancelable:true,bubbles:true});"
                   "virtualHtml.MainEl.dispatchEvent(e);return e.defaultPrevented;})()")
                    .toBool());
    }

    // A jump far away brings the rows it shows along, and the rows kept
    // above them are fetched before they are put in place: the page asks
    // for no row, so a jump shown loaded stays loaded and costs no trip
    // before its paint.
    void jumpsBringTheirRows()
    {
        QVERIFY(showRow(0));
        js(*m_view, "window.asked=[];window.askRows=virtualHtml.askRows;virtualHtml.askRows=function(r,s){"
                    "window.asked.push(r);return window.askRows.call(this,r,s);};");
        QVERIFY(showRow(2400));
        QVERIFY(waitFor(*m_view, "!virtualHtml.m_JumpPaint"));
        const QVariantList asked = js(*m_view, "window.asked").toList();
        js(*m_view, "virtualHtml.askRows=window.askRows;");
        QVERIFY2(asked.isEmpty(), qPrintable(QVariant(asked).toStringList().join(QLatin1Char(','))));
        QVERIFY(js(*m_view, "virtualHtml.isLoadedItems()&&virtualHtml.beforePara()<2399").toBool());
        QVERIFY(showRow(100));
    }

    // The last page, shorter than the view, stays at the top of the view
    // (the view has room after the book's end) while the pages above it load
    // taller than their placeholders.
    void staysAtTheEndOfTheBook()
    {
        Model pages(m_doc);
        pages.setItemUnit(ItemUnit::Page, StoryType::MainText, {});
        auto parser = std::make_shared<VBKParser>();
        parser->setFlags(Vesk::ParserSettings::PageLayout);
        m_view->setParser(parser);
        m_view->setModel(&pages);
        // The other cases read the book's rows again, also after a failure here.
        auto restore = qScopeGuard([this] {
            m_view->setParser(m_parser);
            m_view->setModel(m_model.get());
        });
        const int last = pages.rowCount() - 1;
        QVERIFY(waitFor(*m_view,
                        WebFixtures::settled() + QString(" && virtualHtml.m_ParaCount===%1").arg(last + 1)));
        m_view->scrollTo(pages.index(last, 0), 0, QAbstractItemView::PositionAtTop);
        QVERIFY(
            waitFor(*m_view, "!!document.getElementById('para" + QString::number(last) +
                                 "') && virtualHtml.isLoadedItems() && virtualHtml.paragraphs().length > 3"));
        // Shorter than the view, it is shown at its top (its first line
        // there, the page's margin above it), to its end.
        QVERIFY(
            js(*m_view, "(function(){var c=virtualHtml.ContainerEl,e=document.getElementById('para" +
                            QString::number(last) +
                            "'),t=virtualHtml.topOf(e),h=virtualHtml.heightOf(e);return t<=c.scrollTop+1&&"
                            "c.scrollTop<t+h/4&&t+h<=c.scrollTop+c.clientHeight+1;})()")
                .toBool());
        restore.dismiss();
        m_view->setParser(m_parser);
        m_view->setModel(m_model.get());
        QVERIFY(waitFor(*m_view,
                        WebFixtures::settled() + QString(" && virtualHtml.m_ParaCount===%1").arg(kRows)));
    }

    // A selection made in the page comes back as the same range, counted by
    // the program's one rule (diacritics and joiners are not counted); one
    // made by the view shows the range's text in the page.
    void selectionsTravelAsTheSameRange()
    {
        QVERIFY(showRow(1200));
        const auto doc = m_doc;
        const QString word = QString::fromUtf8("لا إِلهَ إِلاَّ");
        const QString plain = item(1201)->getRange()->getPlainText();
        const int at = plain.indexOf(word);
        QVERIFY(at > 0);
        const int start = Vesk::Utility::CharProcess::countableLength(plain.left(at));
        const int end = start + Vesk::Utility::CharProcess::countableLength(word);

        for (bool backwards : {false, true}) {
            QSignalSpy spy(m_view.get(), &LazyWebEngineWidget::selectionRangeChanged);
            QVERIFY(selectInPage(1200, word, backwards));
            QVERIFY(QTest::qWaitFor([&] { return !spy.isEmpty(); }, 20000));
            const auto range = spy.last().at(0).value<std::shared_ptr<const IRange>>();
            QVERIFY(range);
            QCOMPARE(range->getStartItem()->getSerialNo(), 1201);
            QCOMPARE(range->getEndItem()->getSerialNo(), 1201);
            QCOMPARE(range->getStartOffset(RangeUnit::Countable), start);
            QCOMPARE(range->getEndOffset(RangeUnit::Countable), end);
            QCOMPARE(spy.last().at(1).toBool(), backwards);
            QCOMPARE(m_view->selectionRange()->getPlainText(), word);
        }

        // From the view: a range across two rows is selected in the page.
        auto range = item(1202)->getRange();
        QVERIFY(range->setRange(item(1202), 5, item(1203), 9));
        m_view->setSelectionRange(range);
        QVERIFY(waitFor(*m_view, "window.getSelection().toString().length > 20"));
        QCOMPARE(withoutUncounted(js(*m_view, "window.getSelection().toString()").toString()),
                 withoutUncounted(range->getPlainText()));
    }

    // A point of the view names the row, item and offset under it; the
    // selection copies as the text's own characters and as HTML without
    // events; Ctrl+A's call selects the whole main text.
    void pointsCopiesAndSelectingAll()
    {
        QVERIFY(showRow(1500));
        const QString word = QString::fromUtf8("نمونه");
        const QVariantList at =
            js(*m_view,
               QString("(function(){var w=document.createTreeWalker(document.getElementById('para1500'),"
                       "NodeFilter.SHOW_TEXT),n;while((n=w.nextNode())){var i=n.data.indexOf(%1);if(i<0)"
                       "continue;var r=document.createRange();r.setStart(n,i+2);r.setEnd(n,i+3);"
                       "var b=r.getBoundingClientRect(),z=virtualHtml.m_ZoomVal;"
                       "return [Math.round((b.left+b.width/2)*z),Math.round((b.top+b.height/2)*z)];}"
                       "return [];})()")
                   .arg(Vesk::UI::Core::Help::scriptString(word)))
                .toList();
        QCOMPARE(at.size(), 2);
        const QPoint point(at.at(0).toInt(), at.at(1).toInt());
        const QString plain = item(1501)->getRange()->getPlainText();
        const int letter = Vesk::Utility::CharProcess::countableLength(plain.left(plain.indexOf(word) + 2));
        int row = -2, offset = -2;
        m_view->indexAt(point, [&](const QModelIndex& index, int o) {
            row = index.row();
            offset = o;
        });
        QVERIFY(QTest::qWaitFor([&] { return row != -2; }, 20000));
        QCOMPARE(row, 1500);
        QVERIFY2(offset == letter || offset == letter + 1,
                 qPrintable(QString("%1 %2").arg(offset).arg(letter)));
        std::shared_ptr<const IRange> place;
        bool answered = false;
        m_view->rangeAt(point, [&](std::shared_ptr<const IRange> range) {
            place = range;
            answered = true;
        });
        QVERIFY(QTest::qWaitFor([&] { return answered; }, 20000));
        QVERIFY(place);
        QCOMPARE(place->getStartItem()->getSerialNo(), 1501);
        QCOMPARE(place->getStartOffset(RangeUnit::Countable), offset);

        QSignalSpy spy(m_view.get(), &LazyWebEngineWidget::selectionRangeChanged);
        QVERIFY(selectInPage(1500, word, false));
        QVERIFY(QTest::qWaitFor([&] { return !spy.isEmpty(); }, 20000));
        using namespace Vesk::UI::Core;
        std::unique_ptr<QMimeData> copy(SelectedText::getSelectedText(
            SelectedTextArgs(m_view.get(), SelectionTypes::Range, SelectionTypes::Copy, QColor())));
        QCOMPARE(copy->text(), word);
        QVERIFY(copy->html().contains("<!--StartFragment-->") && copy->html().contains(word));
        QVERIFY(!copy->html().contains("onclick") && !copy->html().contains("vesk-page"));
        QItemSelectionModel* rows = m_view->itemSelectionModel();
        rows->select(m_model->index(3, 0), QItemSelectionModel::ClearAndSelect);
        rows->select(m_model->index(4, 0), QItemSelectionModel::Select);
        copy.reset(SelectedText::getSelectedText(
            SelectedTextArgs(m_view.get(), SelectionTypes::Item, SelectionTypes::Copy, QColor())));
        QCOMPARE(copy->text(),
                 m_model->index(3, 0).data().toString() + m_model->index(4, 0).data().toString());
        QVERIFY(copy->html().contains("direction:rtl") && copy->html().count("story=\"MainText\"") == 2);
        rows->clear();

        m_view->selectAllItems();
        QVERIFY(m_view->selectionRange());
        QCOMPARE(m_view->selectionRange()->getStartItem()->getSerialNo(), 1);
        QCOMPARE(m_view->selectionRange()->getEndItem()->getSerialNo(), kRows);
        QVERIFY(waitFor(*m_view, "window.getSelection().toString().length > 500"));
        js(*m_view, "virtualHtml.m_SelectionRangeInf=undefined;window.getSelection().removeAllRanges();");
    }

    void highlightsAndZoomApply()
    {
        QVERIFY(showRow(500));
        m_view->setHighlighter(std::make_shared<Vesk::Utility::AllContentHighlighter>());
        m_view->setHighlightedModelIndexList({m_model->index(501, 0)});
        m_view->updateView();
        QVERIFY(waitFor(*m_view, "!!document.querySelector('#para501 .vesk-searchresult')"));
        QVERIFY(js(*m_view, "!document.querySelector('#para500 .vesk-searchresult')").toBool());
        m_view->setHighlightedModelIndexList({});
        m_view->updateView();
        QVERIFY(
            waitFor(*m_view, "!document.querySelector('.vesk-searchresult') && virtualHtml.isLoadedItems()"));

        QSignalSpy zoom(m_view.get(), &LazyWebEngineWidget::zoomChanged);
        m_view->zoomIn(1.5);
        QCOMPARE(zoom.size(), 1);
        QCOMPARE(zoom.last().at(0).toDouble(), 1.5);
        QCOMPARE(m_view->zoomFactor(), 1.5);
        QVERIFY(waitFor(*m_view, "document.getElementById('mainElement').style.zoom==='1.5' && "
                                 "virtualHtml.isLoadedItems()"));
        // The text in view stays in view.
        QVERIFY(waitFor(*m_view, rowInView(501)));
        m_view->zoomOut(1.5);
        QVERIFY(waitFor(*m_view, "document.getElementById('mainElement').style.zoom==='1' && "
                                 "virtualHtml.isLoadedItems()"));
        // A factor that is no size changes nothing.
        m_view->setZoomFactor(0);
        QCOMPARE(m_view->zoomFactor(), 1.0);
    }

    // Clicks and hovers on the marks of the text arrive as item click events
    // with the mouse's place; rows clicked as items are selected and painted.
    void itemClicksArriveAsEvents()
    {
        QVERIFY(showRow(700));
        QSignalSpy events(m_view.get(), &LazyWebEngineWidget::userEvent);
        const auto fire = [this](const QString& selector, const QString& type) {
            return js(*m_view,
                      QString("(function(){var e=document.querySelector('%1');if(!e)return false;"
                              "e.dispatchEvent(new MouseEvent('%2',{bubbles:true,clientX:33,clientY:44}));"
                              "return true;})()")
                          .arg(selector, type))
                .toBool();
        };
        // Answers may arrive while the script's own answer is awaited.
        QVERIFY(fire("#para700 .vesk-lfootnote", "click"));
        QVERIFY(QTest::qWaitFor([&] { return events.size() >= 1; }, 20000));
        QCOMPARE(events.last().at(0).toString(), QString("GoToFootNote,n701,33,44"));
        QVERIFY(fire("#para700 .vesk-lfootnote", "mouseover"));
        QVERIFY(QTest::qWaitFor([&] { return events.size() >= 2; }, 20000));
        QCOMPARE(events.last().at(0).toString(), QString("HoverFootNote,n701,33,44"));
        QVERIFY(fire("#para700 .ayah", "mouseover"));
        QVERIFY(QTest::qWaitFor([&] { return events.size() >= 3; }, 20000));
        QCOMPARE(events.last().at(0).toString(), QString("HoverAyah,2,255,0,33,44"));
        QVERIFY(fire("#para700 .ayah", "click"));
        QVERIFY(QTest::qWaitFor([&] { return events.size() >= 4; }, 20000));
        QCOMPARE(events.last().at(0).toString(), QString("onAyahClicked,2,255,33,44"));
        // The copy key in the list.
        QVERIFY(js(*m_view, "virtualHtml.keyDown({keyCode:67,ctrlKey:true,shiftKey:false,"
                            "preventDefault:function(){}});true")
                    .toBool());
        QVERIFY(QTest::qWaitFor([&] { return events.size() >= 5; }, 20000));
        QCOMPARE(events.last().at(0).toString(), QString("CopyToClip"));

        // Whole rows: a click selects the row, Ctrl+click adds the next.
        m_view->setItemSelectionMode(QAbstractItemView::ExtendedSelection);
        m_view->updateView();
        QVERIFY(waitFor(*m_view, "virtualHtml.m_SelectionMode===3 && virtualHtml.isLoadedItems()"));
        QVERIFY(fire("#para701 vesktext", "click"));
        QVERIFY(waitFor(*m_view, "document.getElementById('para701').getAttribute('state')==='highlight'"));
        QVERIFY(js(*m_view,
                   "(function(){var e=document.querySelector('#para702 vesktext');"
                   "e.dispatchEvent(new MouseEvent('click',{bubbles:true,ctrlKey:true}));return true;})()")
                    .toBool());
        QVERIFY(waitFor(*m_view, "document.getElementById('para702').getAttribute('state')==='highlight'"));
        QItemSelectionModel* selection = m_view->itemSelectionModel();
        QVERIFY(selection->isRowSelected(701, {}) && selection->isRowSelected(702, {}));
        QVERIFY(!selection->isRowSelected(700, {}));
        QCOMPARE(m_view->getSelectedItems(690, 710), QString("[701,702]"));
        selection->clear();
        m_view->setItemSelectionMode(QAbstractItemView::NoSelection);
        m_view->updateView();
        QVERIFY(waitFor(*m_view, "virtualHtml.m_SelectionMode===0 && virtualHtml.isLoadedItems()"));
    }

    // Rows whose HTML calls the page's bridge from an inline handler (the
    // go-to pictures of dictionary and subject results) report the call as
    // an item click event, in a view that selects the clicked row too.
    void inlineHandlersOfRowsArriveAsEvents()
    {
        QStringListModel rows(
            {"<div>-text</div>",
             "<div>-passage<img id='go' src='qrc:///Resources/images/goto.png' style='cursor:pointer;' "
             "onclick=\"var _this=this;var tmr=setTimeout(function(){_this.scrollIntoViewIfNeeded()},900);"
             "myqt.onClickItem('OpenBook,1,1,2,2,0');\" /></div>"});
        m_view->setParser(nullptr);
        m_view->setItemSelectionMode(QAbstractItemView::SingleSelection);
        m_view->setModel(&rows);
        QVERIFY(waitFor(*m_view, WebFixtures::settled() + " && !!document.getElementById('go')"));
        QSignalSpy events(m_view.get(), &LazyWebEngineWidget::userEvent);
        QVERIFY(js(*m_view, "(function(){document.getElementById('go').dispatchEvent("
                            "new MouseEvent('click',{bubbles:true,clientX:5,clientY:5}));return true;})()")
                    .toBool());
        QVERIFY(QTest::qWaitFor([&] { return !events.isEmpty(); }, 20000));
        QCOMPARE(events.first().at(0).toString(), QString("OpenBook,1,1,2,2,0"));
        QVERIFY(waitFor(*m_view, "document.getElementById('para1').getAttribute('state')==='highlight'"));

        m_view->setItemSelectionMode(QAbstractItemView::NoSelection);
        m_view->setParser(m_parser);
        m_view->setModel(m_model.get());
        QVERIFY(waitFor(*m_view,
                        WebFixtures::settled() + QString(" && virtualHtml.m_ParaCount===%1").arg(kRows)));
    }

    // Links of the text leave the program only for web addresses, through
    // the desktop; the page never goes anywhere else.
    void linksLeaveOnlyForTheWeb()
    {
        m_desktop->opened.clear();
        const auto clickLink = [this](const QString& href) {
            js(*m_view,
               QString("(function(){var a=document.createElement('a');a.href=%1;a.textContent='x';"
                       "document.getElementById('mainElement').appendChild(a);a.click();a.remove();})()")
                   .arg(Vesk::UI::Core::Help::scriptString(href)));
        };
        js(*m_view, "location.href='file:///etc/hostname'");
        clickLink("file:///etc/hostname");
        clickLink("exe:///Font/x.ttf");
        clickLink("qrc:/Resources/index2.html");
        clickLink("https://example.org/book?id=1");
        QVERIFY(QTest::qWaitFor([&] { return !m_desktop->opened.isEmpty(); }, 20000));
        QCOMPARE(m_desktop->opened, QList<QUrl>{QUrl("https://example.org/book?id=1")});
        QCOMPARE(m_view->webView()->url().adjusted(QUrl::RemoveFragment), QUrl("qrc:/Resources/index2.html"));
        QVERIFY(
            js(*m_view, "typeof virtualHtml === 'object' && virtualHtml.paragraphs().length > 0").toBool());
    }

    // The font scheme serves the installation's font folder and nothing
    // else: not through "..", not through a link leading out of it.
    void fontsComeOnlyFromTheFontFolder()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("Font"));
        const QString font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (!QFile::exists(font))
            QSKIP("no DejaVu Sans to serve");
        QVERIFY(QFile::copy(font, root.path() + "/Font/good.ttf"));
        QVERIFY(QFile::copy(font, root.path() + "/secret.ttf"));
        QVERIFY(QFile::link(root.path() + "/secret.ttf", root.path() + "/Font/link.ttf"));
        Vesk::Settings::setApplicationDirPath(root.path());
        js(*m_view,
           "window.fontResults={};['exe:///Font/good.ttf','exe:///Font/link.ttf',"
           "'exe:///Font/%2e%2e/secret.ttf','exe:///Font/..%2fsecret.ttf','exe:///secret.ttf',"
           "'exe:///Font/missing.ttf'].forEach(function(u,i){new FontFace('T'+i,'url(\"'+u+'\")').load()"
           ".then(function(){fontResults[u]='ok';},function(){fontResults[u]='refused';});});true");
        QVERIFY(waitFor(*m_view, "Object.keys(window.fontResults).length===6"));
        const QVariantMap results = js(*m_view, "window.fontResults").toMap();
        Vesk::Settings::setApplicationDirPath({});
        QCOMPARE(results.value("exe:///Font/good.ttf").toString(), QString("ok"));
        for (const QString& refused :
             {"exe:///Font/link.ttf", "exe:///Font/%2e%2e/secret.ttf", "exe:///Font/..%2fsecret.ttf",
              "exe:///secret.ttf", "exe:///Font/missing.ttf"})
            QVERIFY2(results.value(refused).toString() == "refused", qPrintable(refused));
    }

    // The page declares the faces whose files the installation has, and
    // serves them; a face without its file is not declared, so it fails
    // no load on the first layout.
    void declaresOnlyTheFacesItHas()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("Font"));
        const QString font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (!QFile::exists(font))
            QSKIP("no DejaVu Sans to serve");
        QVERIFY(QFile::copy(font, root.path() + "/Font/Vesk_Lotus.ttf"));
        QVERIFY(QFile::copy(font, root.path() + "/Font/UTHMANICHAFS1 VER08_2.ttf"));
        Vesk::Settings::setApplicationDirPath(root.path());
        QStringListModel rows({"<div>a</div>"});
        LazyWebEngineWidget view;
        view.resize(320, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setModel(&rows);
        QVERIFY(waitFor(view, "typeof virtualHtml!=='undefined'&&virtualHtml.isLoadedItems()"));
        const QString faces = js(view, "document.getElementById('fontFaces').textContent").toString();
        js(view, "window.faceCounts={};['Vesk_Lotus','Vesk_Nazli'].forEach(function(f){"
                 "document.fonts.load('12px '+f).then(function(l){faceCounts[f]=l.length;},"
                 "function(){faceCounts[f]=-1;});});true");
        QVERIFY(waitFor(view, "Object.keys(window.faceCounts).length===2"));
        const QVariantMap counts = js(view, "window.faceCounts").toMap();
        Vesk::Settings::setApplicationDirPath({});
        QVERIFY2(faces.contains("url(\"exe:///Font/Vesk_Lotus.ttf\")"), qPrintable(faces));
        QVERIFY2(faces.contains("url(\"exe:///Font/UTHMANICHAFS1%20VER08_2.ttf\")"), qPrintable(faces));
        QVERIFY2(!faces.contains("Vesk_Nazli") && !faces.contains("Vazir"), qPrintable(faces));
        QCOMPARE(counts.value("Vesk_Lotus").toInt(), 1);
        QCOMPARE(counts.value("Vesk_Nazli").toInt(), 0);
    }

    // The page comes as one document, its style sheets and scripts written
    // in, yet each sheet still applies; a book style chosen by its file
    // takes the place of the one written in.
    void isOneDocumentWithItsStyles()
    {
        QStringListModel rows({"<div><h1>a</h1><span class=\"vesk-heading\">b</span></div>"});
        LazyWebEngineWidget view;
        view.resize(320, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setModel(&rows);
        QVERIFY(waitFor(view, "typeof virtualHtml!=='undefined'&&virtualHtml.isLoadedItems()"));
        const QVariantList found = js(view, "(function(){var m=document.getElementById('mainElement');"
                                            "return [document.querySelectorAll('script[src],link').length,"
                                            "getComputedStyle(m.querySelector('h1')).marginTop,"
                                            "getComputedStyle(m.querySelector('.vesk-heading')).fontWeight,"
                                            "getComputedStyle(m).fontSize];})()")
                                       .toList();
        QCOMPARE(found.value(0).toInt(), 0);
        // From the reset, the theme's text style and the first book style.
        QCOMPARE(found.value(1).toString(), QString("0px"));
        QCOMPARE(found.value(2).toString(), QString("700"));
        QCOMPARE(found.value(3).toString(), QString("18px"));
        js(view, "changeStyle('Style2.css');true");
        QVERIFY(waitFor(view, "getComputedStyle(document.getElementById('mainElement')).fontSize==='19px'&&"
                              "document.querySelectorAll('#mainStyle').length===1&&"
                              "document.getElementById('mainStyle').tagName==='LINK'"));
    }

    // Persian shows right to left and shaped: joined letters take less room
    // than the same letters kept apart. The picture is kept for a look.
    void persianShowsRightToLeftShaped()
    {
        QVERIFY(showRow(10));
        QCOMPARE(js(*m_view, "getComputedStyle(document.querySelector('#para10 [story=MainText]')).direction")
                     .toString(),
                 QString("rtl"));
        const double joined = js(*m_view, "(function(){var s=document.createElement('span');s.textContent="
                                          "'\u0633\u0644\u0627\u0645\u0628\u0647\u0645\u0647';"
                                          "document.querySelector('#para10 vesktext').appendChild(s);"
                                          "var w=s.getBoundingClientRect().width;s.remove();return w;})()")
                                  .toDouble();
        const double apart =
            js(*m_view, "(function(){var s=document.createElement('span');s.textContent="
                        "'\u0633\u200c\u0644\u200c\u0627\u200c\u0645\u200c\u0628\u200c\u0647\u200c"
                        "\u0645\u200c\u0647';document.querySelector('#para10 vesktext').appendChild(s);"
                        "var w=s.getBoundingClientRect().width;s.remove();return w;})()")
                .toDouble();
        QVERIFY2(joined > 0 && joined < apart, qPrintable(QString("%1 %2").arg(joined).arg(apart)));
        // The first line starts at the right edge of the text.
        QVERIFY(js(*m_view,
                   "(function(){var i=document.querySelector('#para10 [story=MainText]'),"
                   "r=document.createRange();r.selectNodeContents(i.querySelector('vesktext'));"
                   "var t=r.getClientRects()[0],b=i.getBoundingClientRect();"
                   "return Math.abs(t.right-(b.right-parseFloat(getComputedStyle(i).paddingRight)))<2;})()")
                    .toBool());
        QVERIFY(waitFor(*m_view, WebFixtures::settled() + " && " + rowInView(10)));
        const QString path = Vesk::Testing::testHome() + "/persian.png";
        QVERIFY(m_view->grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
    }

    void contextMenuAndKeysAtTheView()
    {
        QVERIFY(showRow(40));
        QSignalSpy menu(m_view.get(), &QWidget::customContextMenuRequested);
        // A right click on a caret takes the word under it and raises the menu
        // at the middle when the place is outside the view.
        QSignalSpy selection(m_view.get(), &LazyWebEngineWidget::selectionRangeChanged);
        QVERIFY(js(*m_view,
                   QString("(function(){var w=document.createTreeWalker(document.getElementById('para40'),"
                           "NodeFilter.SHOW_TEXT),n;while((n=w.nextNode())){var i=n.data.indexOf(%1);"
                           "if(i<0)continue;window.getSelection().collapse(n,i+2);"
                           "virtualHtml.generateSelectionInfo(-1,-1);return true;}return false;})()")
                       .arg(Vesk::UI::Core::Help::scriptString(QString::fromUtf8("نمونه"))))
                    .toBool());
        QVERIFY(QTest::qWaitFor([&] { return !selection.isEmpty(); }, 20000));
        QVERIFY(m_view->selectionRange() && m_view->selectionRange()->isEmpty());
        m_view->requestContextMenu(-5, 40, 2);
        QCOMPARE(menu.size(), 1);
        QCOMPARE(menu.last().at(0).toPoint(), QPoint(m_view->width() / 2, 40));
        QVERIFY(!m_view->selectionRange()->isEmpty());
        QVERIFY(waitFor(*m_view, "window.getSelection().toString().length > 1"));
        // The engine never takes the copy shortcut: the application's copy does.
        // (Shortcut overrides start out ignored; a widget that accepts one keeps
        // the key from the application's shortcuts.)
        QWidget* engine = m_view->webView()->focusProxy();
        QVERIFY(engine);
        QKeyEvent copy(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
        copy.ignore();
        QApplication::sendEvent(engine, &copy);
        QVERIFY(!copy.isAccepted());
    }

    // Changed rows are fetched again; a new model replaces the old one, whose
    // signals reach the view no more.
    void followsItsModel()
    {
        QStringListModel first({"a", "b", "c"});
        m_view->setParser(nullptr);
        m_view->setModel(&first);
        QVERIFY(waitFor(*m_view, WebFixtures::settled() + " && virtualHtml.m_ParaCount===3 && "
                                                          "!virtualHtml.m_VeskTextIsExist"));
        first.setData(first.index(1), "changed");
        QVERIFY(waitFor(*m_view, "document.getElementById('para1').textContent==='changed'"));
        first.insertRows(3, 1);
        first.setData(first.index(3), "fourth");
        QVERIFY(waitFor(*m_view, "virtualHtml.m_ParaCount===4 && !!document.getElementById('para3') && "
                                 "virtualHtml.isLoadedItems()"));

        // The new model's count and its first rows reach the page in one
        // script: sent apart, the rows waited a round trip for the count.
        js(*m_view, "(function(){var count=virtualHtml.setParaCount,reset=virtualHtml.resetView;"
                    "window.__resetWithCount=null;virtualHtml.setParaCount=function(){window.__counted=true;"
                    "Promise.resolve().then(function(){window.__counted=false;});"
                    "return count.apply(this,arguments);};virtualHtml.resetView=function(){"
                    "window.__resetWithCount=!!window.__counted;return reset.apply(this,arguments);};})()");
        GrowingModel second({"x", "y"});
        m_view->setModel(&second);
        QVERIFY(waitFor(*m_view, WebFixtures::settled() +
                                     " && virtualHtml.m_ParaCount===2 && "
                                     "document.getElementById('para1').textContent==='y'"));
        QCOMPARE(js(*m_view, "window.__resetWithCount"), QVariant(true));
        js(*m_view, "delete virtualHtml.setParaCount;delete virtualHtml.resetView;");
        QVERIFY(second.fetches > 0);
        first.setStringList({"1", "2", "3", "4", "5"});
        QTest::qWait(100);
        QCOMPARE(js(*m_view, "virtualHtml.m_ParaCount").toInt(), 2);
        m_view->setParser(m_parser);
        m_view->setModel(m_model.get());
        QVERIFY(waitFor(*m_view,
                        WebFixtures::settled() + QString(" && virtualHtml.m_ParaCount===%1").arg(kRows)));
    }

    // The page's title is the first row's visible text, references decoded
    // and tags dropped, less the characters a title leaves out, at most 60.
    void titleIsTheFirstRowsVisibleText()
    {
        struct Case
        {
            const char* html;
            QString title;
        };
        const Case cases[] = {
            {"<div>&lt;img src=x&gt; a</div>", "<img src=x> a"},
            {"<b>Tom &amp; Jerry</b>", "Tom Jerry"},
            {"<p>بند&nbsp;<i>&#1740;&#x06A9;م</i></p>", QString::fromUtf8("بند یکم")},
            {"<span title=\"a>b\">x</span>y", "xy"},
            {"line<br>next", "line next"},
            {"a/b*c^d\\e'f&quot;g", "abcdefg"},
            {"<div>&lt;/div&gt;</div>", "<div>"},
        };
        QStringListModel rows({"first", "second"});
        m_view->setParser(nullptr);
        m_view->setModel(&rows);
        QVERIFY(waitFor(*m_view, WebFixtures::settled() + " && document.title==='first'"));
        for (const Case& c : cases) {
            rows.setData(rows.index(0), QString::fromUtf8(c.html));
            QVERIFY2(
                waitFor(*m_view, "document.title===" + Vesk::UI::Core::Help::scriptString(c.title)),
                qPrintable(QString::fromUtf8(c.html) + " -> " + js(*m_view, "document.title").toString()));
        }
        rows.setData(rows.index(0), QString(70, QLatin1Char('x')) + "<i>y</i>");
        QVERIFY(waitFor(*m_view, QString("document.title==='%1'").arg(QString(60, QLatin1Char('x')))));

        m_view->setParser(m_parser);
        m_view->setModel(m_model.get());
        QVERIFY(waitFor(*m_view,
                        WebFixtures::settled() + QString(" && virtualHtml.m_ParaCount===%1").arg(kRows)));
    }

    // A page started ahead, as the reader starts one while it builds its
    // window, goes to the first view shown before the event loop runs and
    // shows that view's rows and style; a second view makes a page of its
    // own. A page no view took is let go once the loop runs.
    void takesThePageStartedAhead()
    {
        QStringListModel rows({"first", "second", "third"});
        QStringListModel others({"other"});
        QWidget owner;
        QPointer<TextViewPage> ahead = TextViewPage::prepare(&owner);
        QCOMPARE(TextViewPage::prepare(&owner), ahead.data());
        LazyWebEngineWidget taker;
        LazyWebEngineWidget second;
        for (LazyWebEngineWidget* view : {&taker, &second})
            view->resize(400, 300);
        taker.setWidgetCSS({"<style id=\"ahead\">#mainElement{color:rgb(1,2,3);}</style>"});
        taker.setModel(&rows);
        second.setModel(&others);
        taker.show();
        second.show();
        QVERIFY(ahead && taker.webView() && second.webView());
        QCOMPARE(taker.webView()->page(), static_cast<QWebEnginePage*>(ahead.data()));
        QVERIFY(second.webView()->page() != taker.webView()->page());
        QVERIFY(waitFor(taker, WebFixtures::settled() +
                                   " && virtualHtml.m_ParaCount===3 && !!document.getElementById('ahead') && "
                                   "document.getElementById('para1').textContent==='second'"));
        QVERIFY(waitFor(second, WebFixtures::settled() +
                                    " && virtualHtml.m_ParaCount===1 && "
                                    "document.getElementById('para0').textContent==='other'"));

        QPointer<TextViewPage> unused = TextViewPage::prepare(&owner);
        QVERIFY(unused && unused != ahead);
        QTRY_VERIFY(!unused);
        QVERIFY(!TextViewPage::takePrepared());
        QVERIFY(ahead); // the view's now
    }

    // What is asked of a point before the page has its list (the book page
    // asks which page is shown as a restored tab opens, before the page
    // started ahead for it has loaded) is answered once the list has its
    // rows, without a script error in the page.
    void questionsWaitForTheList_data()
    {
        QTest::addColumn<bool>("startedAhead");
        QTest::newRow("a page of its own") << false;
        QTest::newRow("a page started ahead") << true;
    }
    void questionsWaitForTheList()
    {
        QFETCH(bool, startedAhead);
        const PageErrors log;
        QWidget owner;
        if (startedAhead)
            QVERIFY(TextViewPage::prepare(&owner));
        LazyWebEngineWidget view;
        view.resize(640, 480);
        view.setParser(m_parser);
        view.setModel(m_model.get());
        view.show();
        QVERIFY(view.webView());
        const QPoint point(320, 20);
        std::shared_ptr<const IRange> range;
        QModelIndex index;
        int answers = 0;
        view.rangeAt(point, [&](std::shared_ptr<const IRange> at) {
            range = at;
            ++answers;
        });
        view.indexAt(point, [&](const QModelIndex& at, int) {
            index = at;
            ++answers;
        });
        QVERIFY(QTest::qWaitFor([&] { return answers == 2; }, kSettleMs));
        QVERIFY(range && range->getStartItem());
        QCOMPARE(range->getStartItem()->getSerialNo(), 1);
        QCOMPARE(index.row(), 0);
        QVERIFY(waitFor(view, WebFixtures::settled()));
        QVERIFY2(log.errors().isEmpty(), qPrintable(log.errors().join('\n')));
    }

    // The reader builds its window, away from the event loop, while the page
    // started ahead loads: the load goes on between the window's events
    // rather than waiting for the loop.
    void aPreparedPageLoadsWhileTheWindowIsBuilt()
    {
        QWidget owner;
        QPointer<TextViewPage> ahead = TextViewPage::prepare(&owner);
        QWidget window;
        QObject part;
        QString state;
        bool asked = false;
        QElapsedTimer building;
        building.start();
        while (state != QLatin1String("complete") && building.elapsed() < kSettleMs) {
            QChildEvent event(QEvent::ChildAdded, &part);
            QCoreApplication::sendEvent(&window, &event);
            if (!asked) {
                asked = true;
                ahead->runJavaScript(QStringLiteral("location.protocol + document.readyState"),
                                     [&](const QVariant& answer) {
                                         asked = false;
                                         if (answer.toString() == QLatin1String("qrc:complete"))
                                             state = QStringLiteral("complete");
                                     });
            }
        }
        QCOMPARE(state, QStringLiteral("complete"));
        // Not taken, it goes once the loop runs.
        QTRY_VERIFY(!ahead);
    }

    // A window taken down before the loop runs serves the engine nothing
    // amid its teardown (the engine's work there corrupted the heap), while
    // one being built still does.
    void noTurnsWhileAWindowIsTakenDown()
    {
        // Stands for the engine's scheduler: served turns deliver the timer
        // events posted to it.
        struct Scheduler : QObject
        {
            int turns = 0;
            bool event(QEvent* event) override
            {
                if (event->type() != QEvent::Timer)
                    return QObject::event(event);
                ++turns;
                return true;
            }
        } scheduler;
        // The page comes after the window's first parts, as in the reader.
        auto* window = new QWidget;
        for (int i = 0; i < 50; ++i)
            new QWidget(new QWidget(window));
        QPointer<TextViewPage> ahead = TextViewPage::prepare(window);
        QThread::msleep(5);
        QCoreApplication::postEvent(&scheduler, new QTimerEvent(1));
        new QWidget(window);
        QCOMPARE(scheduler.turns, 1);

        // The window's parts go (the page itself last, as its teardown is
        // the engine's own).
        QThread::msleep(5);
        QCoreApplication::postEvent(&scheduler, new QTimerEvent(1));
        qDeleteAll(window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
        QCOMPARE(scheduler.turns, 1);
        QCoreApplication::sendPostedEvents(&scheduler, QEvent::Timer);
        QCOMPARE(scheduler.turns, 2);
        delete window;
        QVERIFY(!ahead);
    }

    // A page held for a view that comes after the loop's first turns (the
    // sample book's tab at the first start) is still there for it, also
    // when it has loaded and come up meanwhile, and shows its rows; who
    // waits for the prepared page waits until that view has drawn it. A
    // held page no view takes goes when the hold ends, and ends the wait.
    void keepsAHeldPageForALaterView()
    {
        QWidget owner;
        QObject context;
        QPointer<TextViewPage> held = TextViewPage::prepare(&owner);
        TextViewPage::holdPrepared(60000);
        bool answered = false;
        TextViewPage::whenPreparedShown(&context, [&answered] { answered = true; });
        QTRY_VERIFY_WITH_TIMEOUT(held && held->loaded() && held->bridge()->readyBeforeAdopted(), 60000);
        QVERIFY(!answered);

        QStringListModel rows({"later"});
        LazyWebEngineWidget later;
        later.resize(400, 300);
        later.setModel(&rows);
        later.show();
        QVERIFY(later.webView());
        QCOMPARE(later.webView()->page(), static_cast<QWebEnginePage*>(held.data()));
        QVERIFY(waitFor(later, WebFixtures::settled() +
                                   " && document.getElementById('para0').textContent==='later'"));
        QTRY_VERIFY(answered);

        TextViewPage::holdPrepared(300);
        QPointer<TextViewPage> unused = TextViewPage::prepare(&owner);
        QVERIFY(unused && unused != held);
        bool answeredUnused = false;
        TextViewPage::whenPreparedShown(&context, [&answeredUnused] { answeredUnused = true; });
        QTest::qWait(0);
        QVERIFY(unused);
        QVERIFY(!answeredUnused);
        QTRY_VERIFY(!unused);
        QTRY_VERIFY(answeredUnused);
        TextViewPage::holdPrepared(0);
        QVERIFY(held); // the view's now
    }

    // Book tabs share one renderer process, as they show the same page of
    // ours; a page of another site still gets a process of its own.
    void bookTabsShareOneRenderer()
    {
        QStringListModel rows({"first"});
        LazyWebEngineWidget one;
        LazyWebEngineWidget two;
        for (LazyWebEngineWidget* view : {&one, &two}) {
            view->resize(400, 300);
            view->setModel(&rows);
            view->show();
        }
        QVERIFY(waitFor(one, WebFixtures::settled()));
        QVERIFY(waitFor(two, WebFixtures::settled()));
        const qint64 renderer = one.webView()->page()->renderProcessPid();
        QVERIFY(renderer > 0);
        QCOMPARE(two.webView()->page()->renderProcessPid(), renderer);

        QWebEnginePage web;
        QSignalSpy loaded(&web, &QWebEnginePage::loadFinished);
        web.setHtml(QStringLiteral("<p>web</p>"), QUrl(QStringLiteral("https://example.org/")));
        QVERIFY(loaded.wait(30000));
        QVERIFY(web.renderProcessPid() > 0);
        QVERIFY(web.renderProcessPid() != renderer);
    }

    // Waiting for the text shown as the program starts: soon when no page
    // was prepared or the prepared one was let go unused; for a page a view
    // took, only once the view's first rows are made and drawn.
    void waitsForThePreparedPageToBeDrawn()
    {
        QObject context;
        int calls = 0;
        TextViewPage::whenPreparedShown(&context, [&calls] { ++calls; });
        QCOMPARE(calls, 0); // queued, never from inside the call
        QTRY_COMPARE(calls, 1);

        QWidget owner;
        QPointer<TextViewPage> unused = TextViewPage::prepare(&owner);
        TextViewPage::whenPreparedShown(&context, [&calls] { ++calls; });
        QTRY_VERIFY(!unused);
        QTRY_COMPARE(calls, 2);

        Model model(m_doc);
        auto parser = std::make_shared<CountingParser>();
        QPointer<TextViewPage> ahead = TextViewPage::prepare(&owner);
        LazyWebEngineWidget view;
        view.resize(400, 300);
        view.setParser(parser);
        view.setModel(&model);
        int parsedAtCall = -1;
        TextViewPage::whenPreparedShown(&context, [&] {
            ++calls;
            parsedAtCall = parser->calls;
        });
        view.show();
        QCOMPARE(view.webView()->page(), static_cast<QWebEnginePage*>(ahead.data()));
        QTRY_COMPARE_WITH_TIMEOUT(calls, 3, 30000);
        QVERIFY(parsedAtCall > 0);
        // Drawn once, the page keeps no one waiting.
        TextViewPage::whenPreparedShown(&context, [&calls] { ++calls; });
        QTRY_COMPARE(calls, 4);
    }

    // Rows a view is asked to show before its page has loaded (a tab
    // restored as the program starts) are handed to the page with it; they
    // end as the rows a loaded page is sent: the same rows about the same
    // anchor, the same scroll range, and the same answers to the jumps and
    // selections after. Book text in those rows stays text, whatever it
    // holds of markup, quotes or line separators.
    void handedRowsEndAsRowsSentAfterLoad()
    {
        const QString hostile =
            QString::fromUtf8("<img src=x onerror=\"window.pwned=1\"></script><script>window.pwned=2"
                              "</script> '\\\" %1 ") +
            QChar(0x2028) + QChar(0x2029) + QStringLiteral("</");
        QString source = QStringLiteral("info id=00041_001 series=00041 language=fa : کتاب\n"
                                        "story 1 MainText : MainText\nsection 1 Volume 1 : جلد یکم\n");
        for (int i = 1; i <= 80; ++i)
            source += QStringLiteral("item %1 story=1 section=1 : %2\n")
                          .arg(i)
                          .arg(i % 40 == 1 ? hostile.toHtmlEscaped() : WebFixtures::paragraphMarkup(i));
        BuiltBook book(source);
        const auto& doc = book.doc;
        {
            Model model(doc);
            QCOMPARE(model.rowCount(), 80);
            auto parser = std::make_shared<VBKParser>();
            const auto showAt = [&](LazyWebEngineWidget& view, int row) {
                view.scrollTo(model.index(row, 0), 0, QAbstractItemView::PositionAtTop);
                return waitFor(view, WebFixtures::settled() + " && " + rowInView(row) +
                                         " && document.fonts.status==='loaded'");
            };
            // What a reader sees of the list and the page. The rows kept out
            // of view and the heights of the rows not in the page are
            // estimates that follow what was shown before, so only the
            // view's scroll bar is held to them: it follows the page's own
            // range and place.
            const auto state = [](LazyWebEngineWidget& view) {
                return js(view,
                          "(function(){var v=virtualHtml,c=v.ContainerEl,"
                          "top=document.getElementById(v.getVisibleParaId()),"
                          "box=c.getBoundingClientRect();return JSON.stringify({count:v.m_ParaCount,rows:"
                          "Array.prototype.filter.call(v.paragraphs(),function(p){var r=p."
                          "getBoundingClientRect();return r.bottom>box.top&&r.top<box.bottom;}).map("
                          "function(p){return [p.id,p.getAttribute('loaded'),p.innerHTML];}),top:top&&top.id,"
                          "offset:top?Math.round(v.topOf(top)-c.scrollTop):null,title:document.title,"
                          "selected:String(window.getSelection()),"
                          "pwned:typeof window.pwned});})()")
                    .toString();
            };
            const auto barFollowsPage = [](LazyWebEngineWidget& view) {
                const QVariantList page =
                    js(view, "[Math.round(virtualHtml.ContainerEl.scrollTop),"
                             "virtualHtml.ContainerEl.scrollHeight-virtualHtml.ContainerEl.clientHeight]")
                        .toList();
                const QScrollBar* bar = view.verticalScrollBar();
                return page.size() == 2 && std::abs(bar->value() - page[0].toInt()) <= 1 &&
                       bar->maximum() == page[1].toInt();
            };
            // The bar hears of the page's moves a trip later: it has to catch
            // up once, not stay caught up while the page still settles.
            const auto barCatchesUp = [&](LazyWebEngineWidget& view) {
                return QTest::qWaitFor([&] { return barFollowsPage(view); }, kSettleMs);
            };

            LazyWebEngineWidget ahead;
            LazyWebEngineWidget after;
            for (LazyWebEngineWidget* view : {&ahead, &after}) {
                view->resize(500, 400);
                view->setParser(parser);
            }
            // Sent after: a page started ahead has loaded before its view
            // takes it (the tab of a book imported first, say).
            QWidget owner;
            QPointer<TextViewPage> loaded = TextViewPage::prepare(&owner);
            TextViewPage::holdPrepared(60000);
            QSignalSpy loadFinished(loaded.data(), &QWebEnginePage::loadFinished);
            QVERIFY(loadFinished.wait(60000));
            after.setModel(&model);
            after.show();
            TextViewPage::holdPrepared(0);
            QCOMPARE(after.webView()->page(), static_cast<QWebEnginePage*>(loaded.data()));
            // Handed ahead: the rows are asked for before the page exists.
            ahead.setModel(&model);
            ahead.show();
            for (LazyWebEngineWidget* view : {&after, &ahead})
                QVERIFY(waitFor(*view, WebFixtures::settled() + " && document.fonts.status==='loaded'"));
            QVERIFY(js(ahead, "window.veskHandedRan").toInt() > 0);
            QCOMPARE(js(after, "typeof window.veskHandedRan").toString(), QString("undefined"));
            QTRY_COMPARE_WITH_TIMEOUT(state(after), state(ahead), kSettleMs);
            for (LazyWebEngineWidget* view : {&ahead, &after}) {
                QVERIFY(barCatchesUp(*view));
                QCOMPARE(js(*view, "document.querySelector('#para0 [story]').textContent").toString(),
                         hostile);
            }

            // Later jumps ask for the same rows and end alike; so do
            // selections made by the view.
            for (int row : {40, 12}) {
                QVERIFY(showAt(ahead, row));
                QVERIFY(showAt(after, row));
                QTRY_COMPARE_WITH_TIMEOUT(state(after), state(ahead), kSettleMs);
                for (LazyWebEngineWidget* view : {&ahead, &after})
                    QVERIFY(barCatchesUp(*view));
                if (row == 40)
                    QCOMPARE(js(ahead, "document.querySelector('#para40 [story]').textContent").toString(),
                             hostile);
            }
            const auto item = [&doc](int serial) {
                return doc->getItemBySerialNo(doc->getStory(StoryType::MainText, {}), serial);
            };
            auto range = item(13)->getRange();
            QVERIFY(range->setRange(item(13), 3, item(14), 9));
            for (LazyWebEngineWidget* view : {&ahead, &after}) {
                view->setSelectionRange(range);
                QVERIFY(waitFor(*view, "window.getSelection().toString().length > 10"));
            }
            QTRY_COMPARE_WITH_TIMEOUT(state(after), state(ahead), kSettleMs);
            QVERIFY(js(ahead, "typeof window.pwned").toString() == "undefined");
        }
    }

    // A count the view sends after a jump (the model grew, or the first
    // count reached the page after a restored place) re-measures the
    // placeholders above the rows shown by the rows loaded so far: the
    // reader's row keeps its place, rather than the list being clamped to
    // its end.
    void aLateCountKeepsTheRowInPlace()
    {
        BuiltBook book(WebFixtures::paragraphBookSource(QStringLiteral("00042"), 80));
        const auto& doc = book.doc;
        {
            Model model(doc);
            LazyWebEngineWidget view;
            view.resize(500, 400);
            view.setParser(std::make_shared<VBKParser>());
            view.setModel(&model);
            view.show();
            QVERIFY(waitFor(view, WebFixtures::settled() + " && document.fonts.status==='loaded'"));
            // As when the count came before any row was measured: the
            // placeholders stand at the list's first guess.
            js(view, "virtualHtml.m_DefaultParaHeight=500;virtualHtml.setPlaceholderHeights();"
                     "virtualHtml.refreshScrollHeight();");
            const QString place = QStringLiteral(
                "(function(){var v=virtualHtml,e=document.getElementById(v.getVisibleParaId());"
                "return e.id+'@'+Math.round(v.topOf(e)-v.ContainerEl.scrollTop);})()");
            for (int row : {40, 20}) {
                view.scrollTo(model.index(row, 0), 0, QAbstractItemView::PositionAtTop);
                QVERIFY(waitFor(view, rowInView(row) + " && virtualHtml.isLoadedItems()"));
                const QString before = js(view, place).toString();
                QVERIFY2(before.startsWith(QStringLiteral("para%1@").arg(row)), qPrintable(before));
                js(view, "virtualHtml.setParaCount(80)");
                QVERIFY(waitFor(view, WebFixtures::settled()));
                QCOMPARE(js(view, place).toString(), before);
            }
        }
    }

    // A place and a style asked for before the page has loaded are in its
    // first picture of rows: the list is not drawn at its top first and then
    // moved (as a restored tab came up) nor drawn before its style.
    void firstPictureIsAtTheAskedPlace()
    {
        BuiltBook book(WebFixtures::paragraphBookSource(QStringLiteral("00043"), 80));
        const auto& doc = book.doc;
        {
            Model model(doc);
            LazyWebEngineWidget view;
            view.resize(500, 400);
            view.setParser(std::make_shared<VBKParser>());
            // Notes, at each frame until one shows loaded rows, the row at
            // the top and the style.
            QWebEngineScript watch;
            watch.setName(QStringLiteral("firstPicture"));
            watch.setInjectionPoint(QWebEngineScript::DocumentCreation);
            watch.setWorldId(QWebEngineScript::MainWorld);
            watch.setSourceCode(QStringLiteral(
                "(function f(){requestAnimationFrame(function(){var m=document.getElementById('mainElement');"
                "if(window.virtualHtml&&m&&m.querySelector('div[loaded=true]')){var v=virtualHtml,"
                "e=document.getElementById(v.getVisibleParaId());window.firstPicture=e.id+'@'+"
                "Math.round(v.topOf(e)-v.ContainerEl.scrollTop)+' '+getComputedStyle(m).letterSpacing;}"
                "else f();});})();"));
            view.setModel(&model);
            view.setWidgetCSS({QStringLiteral("<style>#mainElement{letter-spacing:2px}</style>")});
            view.scrollTo(model.index(30, 0), 0, QAbstractItemView::PositionAtTop);
            // The page is made when the view is first shown, and loads later.
            view.show();
            QVERIFY(view.webView());
            view.webView()->page()->scripts().insert(watch);
            QVERIFY(
                waitFor(view, WebFixtures::settled() + " && " + rowInView(30) + " && !!window.firstPicture"));
            // The row asked for is at the top (give or take the settling of
            // its heights as its fonts come), in the style asked for.
            const QStringList first = js(view, "window.firstPicture").toString().split(QLatin1Char(' '));
            QCOMPARE(first.value(0).section(QLatin1Char('@'), 0, 0), QStringLiteral("para30"));
            QVERIFY2(std::abs(first.value(0).section(QLatin1Char('@'), 1).toInt()) < 40,
                     qPrintable(first.value(0)));
            QCOMPARE(first.value(1), QStringLiteral("2px"));
        }
    }

    // Poems are laid out in lines of equal hemistichs; style fragments reach
    // the page's head as they are, quotes and all, and run no script.
    void poemsAndStyleFragments()
    {
        QTemporaryDir dir;
        auto doc = ODB::DocumentFactory::instance()->createDocument(TextFixtures::build(dir.path()),
                                                                    DocumentFormat::Mbk);
        doc->open();
        {
            Model model(doc);
            LazyWebEngineWidget view;
            view.resize(500, 400);
            view.setParser(std::make_shared<VBKParser>());
            view.setWidgetCSS({"<style id=\"frag\">.poem{font-family:'Nazli';}</style>",
                               "<script>window.ran=1;</script><meta name='x' content=\"it's\">"});
            view.show();
            view.setModel(&model);
            QVERIFY(waitFor(view, WebFixtures::settled() + " && !!document.querySelector('div.poem .line')"));
            const QVariantList poem =
                js(view,
                   "(function(){var p=document.querySelector('div.poem'),lines=p.querySelectorAll('.line'),"
                   "out=[lines.length];lines.forEach(function(l){var h=l.querySelectorAll('.hemistich');"
                   "out.push(h.length,h[0].offsetWidth,h[1].offsetWidth);});out.push(parseInt(p.style."
                   "maxWidth),"
                   "p.querySelectorAll('.hemistich')[0].textContent);return out;})()")
                    .toList();
            QCOMPARE(poem.value(0).toInt(), 2);
            QCOMPARE(poem.value(1).toInt(), 2);
            QCOMPARE(poem.value(4).toInt(), 2);
            const int width = poem.value(2).toInt();
            QVERIFY(width > 1);
            for (int i : {3, 5, 6})
                QCOMPARE(poem.value(i).toInt(), width);
            QCOMPARE(poem.value(7).toInt(), 2 * (width - 1) + 50);
            // (The page that starts with the poem marks its first hemistich.)
            QVERIFY(poem.value(8).toString().endsWith(QString::fromUtf8("مصراع یک")));
            // (The row may be loading again as the fragments reload the view.)
            QVERIFY(waitFor(view, "(function(){var p=document.querySelector('div.poem');"
                                  "return !!p&&getComputedStyle(p).fontFamily==='Nazli';})()"));
            QCOMPARE(js(view, "document.querySelector('meta[name=x]').content").toString(), QString("it's"));
            QVERIFY(js(view, "typeof window.ran === 'undefined'").toBool());
        }
        doc->close();
    }

    // A script handed to one page that runs in another page's document (the
    // engine has done so with a page destroyed before it loaded) does
    // nothing there: the view's own count and style still reach its page.
    void takesOnlyWhatWasHandedToItsPage()
    {
        QTemporaryDir dir;
        auto doc = ODB::DocumentFactory::instance()->createDocument(TextFixtures::build(dir.path()),
                                                                    DocumentFormat::Mbk);
        doc->open();
        {
            Model model(doc);
            LazyWebEngineWidget other;
            other.resize(500, 400);
            other.setParser(std::make_shared<VBKParser>());
            other.show();
            other.setModel(&model);
            QWebEngineScript foreign;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const auto found = other.webView()->page()->scripts().findScripts("veskHanded");
                    if (!found.isEmpty())
                        foreign = found.first();
                    return !found.isEmpty();
                },
                20000));
            foreign.setName("stale");

            LazyWebEngineWidget view;
            view.resize(500, 400);
            view.setParser(std::make_shared<VBKParser>());
            view.setWidgetCSS({"<style id=\"frag\">.poem{font-family:'Nazli';}</style>"});
            view.show();
            view.setModel(&model);
            // Once the view has handed its page its own script, the other's
            // takes its place.
            bool handedOwn = false;
            QTimer::singleShot(0, &view, [&] {
                QWebEngineScriptCollection& scripts = view.webView()->page()->scripts();
                const auto own = scripts.findScripts("veskHanded");
                handedOwn = !own.isEmpty();
                for (const QWebEngineScript& script : own)
                    scripts.remove(script);
                scripts.insert(foreign);
            });
            QVERIFY(waitFor(view, WebFixtures::settled() + " && !!document.getElementById('frag')"));
            QVERIFY(handedOwn);
            QVERIFY(js(view, "typeof window.veskHandedRan === 'undefined'").toBool());
        }
        doc->close();
    }

    // Without a page: the view's own state and the item-selection runs.
    void stateWithoutAPage()
    {
        LazyWebEngineWidget view;
        QCOMPARE(view.zoomFactor(), 1.0);
        QVERIFY(!view.caretBrowsingMode());
        QVERIFY(!view.hasCaretBrowsingMode());
        QVERIFY(!view.isPassiveScroll());
        QCOMPARE(view.getSelectionMode(), 0);
        QCOMPARE(view.property("Seek").toInt(), 0);
        QCOMPARE(view.getParaCount(), 0);
        QCOMPARE(view.getParaHtml(0).toString(), QString("<div>---</div>"));
        QSignalSpy zoom(&view, &LazyWebEngineWidget::zoomChanged);
        view.setZoomFactor(1.5);
        QCOMPARE(zoom.size(), 1);
        QCOMPARE(zoom.last().at(0).toDouble(), 1.5);
        bool answered = false;
        view.indexAt(QPoint(1, 1), [&](const QModelIndex& index, int offset) {
            answered = !index.isValid() && offset == -1;
        });
        QVERIFY(answered);

        QStringListModel rows;
        rows.setStringList(QVector<QString>(20, "row").toList());
        view.setModel(&rows);
        QVERIFY(!view.webView()); // never shown
        QItemSelectionModel* selection = view.itemSelectionModel();
        const auto selected = [selection] {
            QList<int> out;
            for (const QModelIndex& i : selection->selectedIndexes())
                out << i.row();
            std::sort(out.begin(), out.end());
            return out;
        };
        view.selectionChanged(4, 4, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current);
        view.selectionChanged(-1, 12, QItemSelectionModel::Select);
        QCOMPARE(selected(), QList<int>({4, 5, 6, 7, 8, 9, 10, 11, 12}));
        view.selectionChanged(-1, 8, QItemSelectionModel::Select);
        QCOMPARE(selected(), QList<int>({4, 5, 6, 7, 8}));
        view.selectionChanged(15, 40, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(selected(), QList<int>({15, 16, 17, 18, 19}));
        selection->select(rows.index(2), QItemSelectionModel::ClearAndSelect);
        selection->select(rows.index(7), QItemSelectionModel::Select);
        QCOMPARE(view.getSelectedItems(5, 10), QString("[7]"));
        QCOMPARE(view.getSelectedItems(8, 10), QString("[]"));

        // Context menu: a left click without a selection raises nothing; a
        // right click raises it at the middle for a place outside.
        view.resize(300, 200);
        QSignalSpy menu(&view, &QWidget::customContextMenuRequested);
        view.requestContextMenu(10, 10, 0);
        QCOMPARE(menu.size(), 0);
        view.requestContextMenu(-5, 40, 2);
        QCOMPARE(menu.size(), 1);
        QCOMPARE(menu.last().at(0).toPoint(), QPoint(150, 40));

        // A report whose stories differ only in letter case is one story.
        LazyWebEngineWidget bookView;
        bookView.setModel(m_model.get());
        QSignalSpy ranges(&bookView, &LazyWebEngineWidget::selectionRangeChanged);
        bookView.setSelectionRange(QVariant(QVariantMap{{"startIndex", 3},
                                                        {"startStory", "MainText"},
                                                        {"startItemNo", 4},
                                                        {"startOffset", 2},
                                                        {"endIndex", 3},
                                                        {"endStory", "maintext"},
                                                        {"endItemNo", 4},
                                                        {"endOffset", 6}}));
        QCOMPARE(ranges.size(), 1);
        QVERIFY(!ranges.last().at(0).value<std::shared_ptr<const IRange>>());
        bookView.setSelectionRange(QVariant(QVariantMap{{"startIndex", 3},
                                                        {"startStory", "MainText"},
                                                        {"startItemNo", 4},
                                                        {"startOffset", 2},
                                                        {"endIndex", 5},
                                                        {"endStory", "Footnote"},
                                                        {"endItemNo", 4},
                                                        {"endOffset", 6}}));
        QCOMPARE(ranges.size(), 2);
        QVERIFY(!ranges.last().at(0).value<std::shared_ptr<const IRange>>());
        QVERIFY(ranges.last().at(1).toBool());
        bookView.setSelectionRange(QVariant(QVariantMap{{"startIndex", 3},
                                                        {"startStory", "MainText"},
                                                        {"startItemNo", 4},
                                                        {"startOffset", 2},
                                                        {"endIndex", 3},
                                                        {"endStory", "MainText"},
                                                        {"endItemNo", 4},
                                                        {"endOffset", 6},
                                                        {"caretIsInfirst", false}}));
        const auto range = ranges.last().at(0).value<std::shared_ptr<const IRange>>();
        QVERIFY(range);
        QCOMPARE(range->getStartOffset(RangeUnit::Countable), 2);
        QCOMPARE(range->getEndOffset(RangeUnit::Countable), 6);
        QVERIFY(!ranges.last().at(1).toBool());
    }

    void fetchesMoreAtTheLastRow()
    {
        LazyWebEngineWidget view;
        GrowingModel model({"a", "b", "c"});
        view.setModel(&model);
        view.getParaHtml(1);
        QCOMPARE(model.fetches, 0);
        view.getParaHtml(2);
        QCOMPARE(model.fetches, 1);
        QCOMPARE(view.getParaHtml(3).toString(), QString("<div>---</div>"));
    }

    // The page takes rows in runs from a row on, either way; a run stops at
    // the list's ends and after about a screenful of HTML, but the first row
    // always comes, empty outside the list (as a row asked for under a
    // model since changed is).
    void answersRowsInRuns()
    {
        LazyWebEngineWidget view;
        QStringListModel model({"a", "b", "c", "d", "e"});
        view.setModel(&model);
        const struct
        {
            int row, count;
            QStringList rows;
        } cases[] = {
            {0, 3, {"a", "b", "c"}},    {4, -3, {"e", "d", "c"}},     {3, 5, {"d", "e"}}, {1, -5, {"b", "a"}},
            {5, 2, {"<div>---</div>"}}, {-1, -2, {"<div>---</div>"}}, {2, 0, {}},
        };
        for (const auto& c : cases)
            QCOMPARE(view.getParaHtmlRun(c.row, c.count), c.rows);

        const QString big(40 * 1024, QLatin1Char('x'));
        QStringListModel large({big, big, big, QString(100 * 1024, QLatin1Char('y'))});
        view.setModel(&large);
        QCOMPARE(view.getParaHtmlRun(0, 4).size(), 2);
        QCOMPARE(view.getParaHtmlRun(3, 1).size(), 1);
    }
};

VESK_TEST_MAIN(TestLazyWebEngine)
#include "tst_lazywebengine.moc"
