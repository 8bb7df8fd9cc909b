// The text-browser view on its own: how a row's HTML is made fit for the
// browser, whole and lazy building, model changes, clicks and item
// selection, style changes, and the mapping between points, selections and
// document ranges over a builder book.
#include "Vesk/UI/SimpleTextView/SimpleTextView/ParagraphHtml.h"
#include "Vesk/UI/SimpleTextView/SimpleTextView/SimpleTextViewWidget.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/Model.h"
#include "core/document/VBKParser.h"
#include "core/text/CharProcess.h"
#include "core/text/IHighlighter.h"
#include "document/odb/DocumentFactory.h"
#include "tests/core/document/TextFixtures.h"
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Document/LongBook.h"
#include "tools/bookbuilder/BookBuilder.h"

#include <QAbstractTextDocumentLayout>
#include <QItemSelectionModel>
#include <QResource>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>

using namespace Vesk::Document;
using Vesk::UI::SimpleTextView::SimpleTextViewWidget;
namespace View = Vesk::UI::SimpleTextView;

namespace {

constexpr int kRows = 300;

// A model of plain rows that counts what is asked of it and can always
// fetch more.
class RowModel : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole)
            ++reads;
        return QStringListModel::data(index, role);
    }
    bool canFetchMore(const QModelIndex&) const override { return growing; }
    void fetchMore(const QModelIndex&) override { ++fetches; }
    mutable int reads = 0;
    int fetches = 0;
    bool growing = false;
};

// Records the highlighter and ranges each row is rendered with.
class RecordingParser : public Vesk::IParser
{
public:
    QString parseRanges(const RangeList& r, Vesk::Utility::IHighlighter* h, const RangeList& hl) override
    {
        return m_parser.parseRanges(r, h, hl);
    }
    QString parse(const QVariant& data, Vesk::Utility::IHighlighter* h, const RangeList& hl) override
    {
        highlighters << (h != nullptr);
        rangeCounts << hl.size();
        return m_parser.parse(data, h, hl);
    }
    QList<bool> highlighters;
    QList<int> rangeCounts;

private:
    VBKParser m_parser;
};

QTextBrowser* browser(const SimpleTextViewWidget& view)
{
    return view.textBrowser();
}

int loadedRows(const SimpleTextViewWidget& view, int rows)
{
    // A loaded row's text follows its (empty) row block: the document has
    // more blocks than one per row and the first.
    int loaded = 0;
    const QTextDocument* doc = browser(view)->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        loaded += b.userData() != nullptr;
    Q_UNUSED(rows);
    return loaded;
}

bool hasBlock(const SimpleTextViewWidget& view, const QString& text)
{
    for (QTextBlock b = browser(view)->document()->begin(); b.isValid(); b = b.next())
        if (b.text() == text)
            return true;
    return false;
}

// A viewport point that the browser maps back to a document position. The
// caret of a position in right-to-left text may lie on the edge of the next
// one, so the points beside it are tried too.
QPoint pointOf(QTextBrowser* b, int position)
{
    QTextCursor c(b->document());
    c.setPosition(position);
    const QPoint centre = b->cursorRect(c).center();
    for (int dx : {0, 1, -1, 2, -2, 3, -3})
        if (b->cursorForPosition(centre + QPoint(dx, 0)).position() == position)
            return centre + QPoint(dx, 0);
    return centre;
}

// A drag over the browser's text from one position to another, as the
// mouse makes it.
void drag(QTextBrowser* b, int from, int to)
{
    const QPoint start = pointOf(b, from);
    const QPoint end = pointOf(b, to);
    QMouseEvent press(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b->viewport(), &press);
    QMouseEvent move(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b->viewport(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b->viewport(), &release);
}

} // namespace

class TestSimpleTextView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<IDocument> m_doc;
    std::unique_ptr<Model> m_model;

    std::shared_ptr<const IDocItem> item(int serial) const
    {
        return m_doc->getItemBySerialNo(m_doc->getStory(StoryType::MainText, {}), serial);
    }

    // A view over the long book, shown, with the book's parser.
    std::unique_ptr<SimpleTextViewWidget> bookView()
    {
        auto view = std::make_unique<SimpleTextViewWidget>();
        view->resize(600, 400);
        view->setParser(std::make_shared<VBKParser>());
        view->show();
        view->setModel(m_model.get());
        return view;
    }

private slots:
    void initTestCase()
    {
        QResource::registerResource(Vesk::Testing::buildRoot() + "/Bin/Vesk.UI.Theme.bin");
        const QString path = m_dir.filePath("long.db");
        Vesk::Tools::buildBook(
            QStringLiteral("info id=00009_001 series=00009 language=fa : کتاب بلند\n") + LongBook::body(kRows),
            path);
        m_doc = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
        m_doc->open();
        m_model = std::make_unique<Model>(m_doc);
        QCOMPARE(m_model->rowCount(), kRows);
    }

    void cleanupTestCase()
    {
        m_model.reset();
        if (m_doc)
            m_doc->close();
    }

    void paragraphHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("adapted");
        const QString rtl = "<div class=\"x y\" story=\"MainText\" id=\"5\" offset=\"0\" style=\"direction:rtl;\">";
        QTest::newRow("ids and direction")
            << rtl << "<div class=\"x y\" story=\"MainText\" id1=\"5\" offset=\"0\"  dir='rtl' >";
        QTest::newRow("element rule, own style after it")
            << "<p class=\"x y\" style=\"color:red\" style=\"margin:0\">t</p><p>u</p>"
            << "<p style=\"font-weight: bold; ;color:red;margin:0\" class=\"x y\">t</p><p>u</p>";
        QTest::newRow("element rule alone") << "<p align=\"right\">t</p>"
                                            << "<p style=\"font-weight: bold; \" align=\"right\">t</p>";
        QTest::newRow("one class") << "<span class='vesk-searchresult'>t</span>"
                                   << "<span style=\"background-color: #fff3a8;\" >t</span>";
        QTest::newRow("two classes stay") << "<span class=\"vesk-searchresult other\">t</span>"
                                          << "<span class=\"vesk-searchresult other\">t</span>";
        QTest::newRow("classes in any case, unknown one stays")
            << "<span class=\"Note\">a</span><span class='vesk-searchresult'>b</span><i class=\"other\">c</i>"
            << "<span style=\"color: gray;\" >a</span><span style=\"background-color: #fff3a8;\" >b</span>"
               "<i class=\"other\">c</i>";
        QTest::newRow("single-quoted event: a link without underline")
            << "<span onclick=\"myqt.onClickItem('onPageMarkClicked,1,2,1,\\u0628\\u062e\\u0634')\">*</span>"
            << "<a href=\"" + View::eventLink(QString::fromUtf8("onPageMarkClicked,1,2,1,بخش")) +
                   "\" style=\"text-decoration:none;\" ><span onclick=\"myqt.onClickItem('onPageMarkClicked,1,2,"
                   "1,\\u0628\\u062e\\u0634')\">*</span></a>";
        QTest::newRow("double-quoted event: an underlined link")
            << "<b onclick='myqt.onClickItem(\"openurl,https://x.org/a?b=1\")'>Vesk_Symbol</b>"
            << "<a href=\"" + View::eventLink("openurl,https://x.org/a?b=1") +
                   "\" ><b onclick='myqt.onClickItem(\"openurl,https://x.org/a?b=1\")'>Vesk Symbol</b></a>";
        QTest::newRow("an event made by script is no link")
            << "<span onclick=\"myqt.onClickItem('onAyahClicked,2,5,'+event.clientX)\">Vesk_Symbol</span>"
            << "<span onclick=\"myqt.onClickItem('onAyahClicked,2,5,'+event.clientX)\">Vesk Symbol</span>";
        QTest::newRow("content with markup is no link")
            << "<span onclick=\"myqt.onClickItem('ClickNoteResearch,4')\"><i>t</i></span>"
            << "<span onclick=\"myqt.onClickItem('ClickNoteResearch,4')\"><i>t</i></span>";
        QTest::newRow("no call: the symbol font stays") << "<span>Vesk_Symbol</span>"
                                                        << "<span>Vesk_Symbol</span>";
        QTest::newRow("image") << "<img src=\"a.png\" onclick=\"myqt.onClickItem('HoverAyah,1,2,0')\">"
                               << "<a href=\"" + View::eventLink("HoverAyah,1,2,0") +
                                      "\" style=\"text-decoration:none;\" ><img src=\"a.png\" "
                                      "onclick=\"myqt.onClickItem('HoverAyah,1,2,0')\"></a>";
        // The dictionary's go-to picture of a cited passage: the call comes
        // after a statement of the handler's own.
        const QString gotoPicture =
            "<img src=\"goto.png\" style=\"cursor:pointer;\" onclick=\"var _this=this;var tmr=setTimeout("
            "function(){_this.scrollIntoViewIfNeeded()},900);myqt.onClickItem('OpenBook,1,1,2,2,0');\" />";
        QTest::newRow("image with a statement before the call")
            << gotoPicture
            << "<a href=\"" + View::eventLink("OpenBook,1,1,2,2,0") + "\" style=\"text-decoration:none;\" >" +
                   gotoPicture + "</a>";
    }

    // A row's HTML as the browser gets it: the rules of the style map
    // inline, item click calls as links to their events.
    void paragraphHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, adapted);
        const View::StyleMap styles{{"p", "font-weight: bold;"},
                                    {".vesk-searchresult", "background-color: #fff3a8;"},
                                    {".note", "color: gray;"},
                                    {"a_", "color: blue;"}};
        // "\\u" in the data is the script escape the parser writes.
        QCOMPARE(View::adaptParagraphHtml(html, styles), adapted);
    }

    void eventLinksKeepEveryText()
    {
        for (const QString& event : {QString("openurl,https://example.org/a b?c=1#d"),
                                     QString::fromUtf8("onPageMarkClicked,1,2,1,فصل: یکم 100%")}) {
            // The browser reads a link as a URL and hands it back as one.
            const QUrl link(View::eventLink(event));
            QVERIFY(link.isValid());
            QCOMPARE(View::eventOfLink(link.toString(QUrl::FullyEncoded)), event);
        }
    }

    void styleSheetRules()
    {
        QTemporaryDir dir;
        QFile css(dir.filePath("book.css"));
        QVERIFY(css.open(QIODevice::WriteOnly));
        css.write("/* a comment { with braces } */\n"
                  "p, .vesk-footnote { font-family: \"Nazli\"; text-align: right; }\n"
                  "div.poem { color: red; }\n"
                  ".poem .hemistich { margin: 0; }\n"
                  "a:hover { color: blue; }\n"
                  ".bookAddressHeader { margin: 5px; padding: 1px; }\n"
                  "p { color: green; }\n");
        css.close();
        View::StyleMap map;
        View::readStyleSheetFile(dir.filePath("missing.css"), map);
        QVERIFY(map.isEmpty());
        View::readStyleSheetFile(css.fileName(), map);
        QCOMPARE(map.value("p"), QString("color: green;"));
        QCOMPARE(map.value(".vesk-footnote"), QString("font-family: 'Nazli'; "));
        QCOMPARE(map.value(".hemistich"), QString("margin: 0;"));
        QCOMPARE(map.value("a_"), QString("color: blue;"));
        QCOMPARE(map.value(".bookAddressHeader"), QString(" padding: 1px;"));
        QVERIFY(!map.contains("div.poem"));
        QCOMPARE(map.size(), 5);
    }

    // A row's text: "---" outside the rows, the parser's for a book row
    // with the highlighter only where the rows are marked, and the model
    // asked for more at its last row.
    void paragraphOfARow()
    {
        SimpleTextViewWidget view;
        QCOMPARE(view.getParaHtml(0).toString(), QString("<div>---</div>"));
        RowModel rows({"a", "b", "c"});
        rows.growing = true;
        view.setModel(&rows);
        const int fetched = rows.fetches;
        QCOMPARE(view.getParaHtml(-1).toString(), QString("<div>---</div>"));
        QCOMPARE(view.getParaHtml(3).toString(), QString("<div>---</div>"));
        QCOMPARE(view.getParaHtml(1).toString(), QString("b"));
        QCOMPARE(rows.fetches, fetched);
        view.getParaHtml(2);
        QCOMPARE(rows.fetches, fetched + 1);
        // What the fetch brought is loaded later, never while a row loads.
        QTest::qWait(20);

        auto parser = std::make_shared<RecordingParser>();
        view.setParser(parser);
        view.setModel(m_model.get());
        view.setHighlighter(std::make_shared<Vesk::Utility::AllContentHighlighter>());
        view.setHighlightedModelIndexList({m_model->index(4, 0)});
        parser->highlighters.clear();
        parser->rangeCounts.clear();
        view.getParaHtml(4);
        view.getParaHtml(5);
        QCOMPARE(parser->highlighters, QList<bool>({true, false}));
        QCOMPARE(parser->rangeCounts.first(), 0);
        const QString html = view.getParaHtml(4).toString();
        QVERIFY(html.contains(" id1=\"5\"") && html.contains("dir='rtl'") && !html.contains("direction:rtl"));
        // The theme's rule for search marks is inline.
        QVERIFY2(html.contains("background-color: #fff3a8;"), qPrintable(html));
    }

    void buildsWholeOrLazily_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("lazy");
        QTest::newRow("99 rows whole") << 99 << false;
        QTest::newRow("100 rows lazily") << 100 << true;
        QTest::newRow("no rows") << 0 << true;
    }

    void buildsWholeOrLazily()
    {
        QFETCH(int, rows);
        QFETCH(bool, lazy);
        QStringList texts;
        for (int i = 0; i < rows; ++i)
            texts << QString("row %1 of a list long enough to need a line").arg(i);
        RowModel model(texts);
        SimpleTextViewWidget view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setModel(&model);
        QCOMPARE(view.isLazyMode(), lazy);
        QTextDocument* doc = browser(view)->document();
        if (rows == 0) {
            QCOMPARE(doc->blockCount(), 1);
            QVERIFY(!view.verticalScrollBar()->isVisible());
            return;
        }
        if (!lazy) {
            QCOMPARE(loadedRows(view, rows), rows);
            QCOMPARE(model.reads, rows);
            QVERIFY(!view.verticalScrollBar()->isVisible());
            QTRY_VERIFY(browser(view)->verticalScrollBar()->isVisible());
            return;
        }
        // Only the rows in view are made; the view's own bar counts rows.
        QVERIFY2(loadedRows(view, rows) < 30, qPrintable(QString::number(loadedRows(view, rows))));
        QCOMPARE(view.verticalScrollBar()->minimum(), 0);
        QCOMPARE(view.verticalScrollBar()->maximum(), rows - 1);
        QTRY_VERIFY(view.verticalScrollBar()->isVisible());
        QVERIFY(browser(view)->verticalScrollBar()->isHidden());
        // Moving the bar by hand brings that row to the top, loaded.
        view.verticalScrollBar()->setValue(70);
        QCOMPARE(view.verticalScrollBar()->value(), 70);
        const QPoint top(browser(view)->width() / 2, 2);
        QVERIFY(browser(view)->cursorForPosition(top).block().text().contains("row 70 ") ||
                browser(view)->cursorForPosition(top + QPoint(0, 20)).block().text().contains("row 70 "));
        // Moving up loads the rows above without moving the text in view.
        QTextCursor row70 = browser(view)->document()->find("row 70 ");
        const int before = browser(view)->cursorRect(row70).top();
        browser(view)->verticalScrollBar()->setValue(browser(view)->verticalScrollBar()->value() - 5);
        QVERIFY(browser(view)->document()->find("row 69 ").block().isValid());
        QCOMPARE(browser(view)->cursorRect(browser(view)->document()->find("row 70 ")).top(), before + 5);
    }

    // Rows are loaded into view in batches: whatever the rows' heights, after
    // opening, jumps to the end and back and a move up every row in view has
    // its text, and the row asked for is at the top (the last one, which
    // cannot be, in view).
    void fillsTheViewAfterJumps_data()
    {
        QTest::addColumn<QStringList>("texts");
        const QString line = QStringLiteral("a line of words that the view wraps ");
        QStringList shortRows;
        QStringList longRows;
        QStringList mixed;
        for (int i = 0; i < 400; ++i) {
            const QString head = QString("row %1 ").arg(i);
            shortRows << head;
            longRows << head + line.repeated(12);
            // A tall first row makes the first guess of a row's height
            // wrong; short and tall rows follow each other.
            mixed << head + line.repeated(i == 0 ? 40 : i % 5 == 0 ? 15 : 0);
        }
        QTest::newRow("short rows") << shortRows;
        QTest::newRow("long rows") << longRows;
        QTest::newRow("mixed heights") << mixed;
    }

    void fillsTheViewAfterJumps()
    {
        QFETCH(QStringList, texts);
        RowModel model(texts);
        SimpleTextViewWidget view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setModel(&model);
        QVERIFY(view.isLazyMode());
        QTextBrowser* b = browser(view);
        const auto rowAt = [&](int y) {
            int row = -1;
            view.indexAt(QPoint(b->width() / 2, y), [&row](const QModelIndex& index, int) { row = index.row(); });
            return row;
        };
        const auto check = [&](const char* step, int top) {
            const QByteArray where = QByteArray(step) + " at row " + QByteArray::number(top);
            if (top >= 0)
                QVERIFY2(rowAt(2) == top, where.constData());
            for (int y = 1; y < b->viewport()->height(); y += 4) {
                const int row = rowAt(y);
                QVERIFY2(row >= 0, where.constData());
                QVERIFY2(!b->document()->find(QString("row %1 ").arg(row)).isNull(),
                         (where + ": row " + QByteArray::number(row) + " in view is empty").constData());
            }
        };
        check("open", 0);
        view.scrollTo(model.index(texts.size() - 1), 0, QAbstractItemView::PositionAtTop);
        check("end", -1);
        QVERIFY(!b->document()->find(QString("row %1 ").arg(texts.size() - 1)).isNull());
        view.scrollTo(model.index(0), 0, QAbstractItemView::PositionAtTop);
        check("back", 0);
        view.scrollTo(model.index(200), 0, QAbstractItemView::PositionAtTop);
        check("middle", 200);
        // Up by half a screen: the rows above load, and the text in view
        // moves by just that much.
        const int before = b->cursorRect(b->document()->find("row 200 ")).top();
        const int by = b->viewport()->height() / 2;
        b->verticalScrollBar()->setValue(b->verticalScrollBar()->value() - by);
        check("up", -1);
        QCOMPARE(b->cursorRect(b->document()->find("row 200 ")).top(), before + by);
    }

    // The empty blocks that stand for the rows are alike, however the rows
    // loaded on opening are formatted: one taking the format of the text
    // before it would stand taller and push every row below it down.
    void rowBlocksAreAlike()
    {
        QStringList texts;
        for (int i = 0; i < 300; ++i)
            texts << QString("<p dir='rtl' style='margin-bottom:30px; font-size:30px'>row %1</p>").arg(i);
        RowModel model(texts);
        SimpleTextViewWidget view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setModel(&model);
        QVERIFY(view.isLazyMode());
        QVERIFY(loadedRows(view, 300) > 1);
        const QTextDocument* doc = browser(view)->document();
        QAbstractTextDocumentLayout* layout = doc->documentLayout();
        QSet<int> heights;
        int rowBlocks = 0;
        for (QTextBlock b = doc->begin().next(); b.isValid(); b = b.next()) {
            if (!b.text().isEmpty())
                continue;
            heights << int(layout->blockBoundingRect(b).height());
            ++rowBlocks;
        }
        QCOMPARE(rowBlocks, 300);
        QCOMPARE(heights.size(), 1);
    }

    // Changed rows are made again; another model replaces the first, whose
    // changes reach the view no more, and starts at its top; a model without
    // rows empties it.
    void followsItsModel()
    {
        QStringList texts;
        for (int i = 0; i < 150; ++i)
            texts << QString("row %1").arg(i);
        RowModel first(texts);
        SimpleTextViewWidget view;
        view.resize(400, 300);
        view.show();
        view.setModel(&first);
        first.setData(first.index(1), "changed");
        QVERIFY(hasBlock(view, "changed"));
        QVERIFY(!hasBlock(view, "row 1"));
        QVERIFY(hasBlock(view, "row 2"));

        // Another model starts at its first row, wherever the last one was.
        view.scrollTo(first.index(120), 0, QAbstractItemView::PositionAtTop);
        RowModel second(texts);
        view.setModel(&second);
        int top = -1;
        view.indexAt(QPoint(view.width() / 2, 2), [&top](const QModelIndex& index, int) { top = index.row(); });
        QCOMPARE(top, 0);

        RowModel small({"x", "y"});
        view.setModel(&small);
        QVERIFY(!view.isLazyMode());
        small.setData(small.index(0), "new x");
        QVERIFY(hasBlock(view, "new x"));
        const int reads = small.reads;
        first.setStringList({"1", "2"});
        first.setData(first.index(0), "old");
        QCOMPARE(small.reads, reads);
        QVERIFY(!hasBlock(view, "old"));

        RowModel none;
        view.setModel(&none);
        QCOMPARE(browser(view)->document()->toPlainText().trimmed(), QString());
    }

    // A link made from an item click call reports its event when followed.
    void linksReportTheirEvents()
    {
        RowModel rows({"<p>before <span onclick=\"myqt.onClickItem('openurl,https://example.org/a?b=1')\">"
                       "here</span> after</p>"});
        SimpleTextViewWidget view;
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setModel(&rows);
        QSignalSpy events(&view, &SimpleTextViewWidget::userEvent);
        const QTextCursor link = browser(view)->document()->find("here");
        QVERIFY(!link.isNull());
        QTest::mouseClick(browser(view)->viewport(), Qt::LeftButton, {},
                          pointOf(browser(view), link.selectionStart() + 1));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.last().at(0).toString(), QString("openurl,https://example.org/a?b=1"));
    }

    // Display settings changed twice in quick succession rebuild the rows
    // once, with the last settings.
    void settingChangesRebuildOnce()
    {
        RowModel rows({"a", "b"});
        SimpleTextViewWidget view;
        view.setModel(&rows);
        const int reads = rows.reads;
        auto settings = Vesk::UI::Core::DocumentSettingData::instance();
        settings.backColor = "#eeeeee";
        Vesk::UI::Core::DocumentSettingData::setGlobalDocumentSettingData(settings);
        view.setWidgetCSS({});
        QTest::qWait(100);
        settings.backColor = "#dddddd";
        Vesk::UI::Core::DocumentSettingData::setGlobalDocumentSettingData(settings);
        view.setWidgetCSS({});
        view.setWidgetCSS({}); // unchanged: nothing more
        QCOMPARE(rows.reads, reads);
        QTRY_COMPARE(rows.reads, reads + 2);
        QTest::qWait(700);
        QCOMPARE(rows.reads, reads + 2);
        QVERIFY(browser(view)->styleSheet().contains("background-color:#dddddd;"));
        Vesk::UI::Core::DocumentSettingData::setGlobalDocumentSettingData({});
    }

    // Whole rows: a click in single selection marks the row clicked and
    // makes it current; gestures extend from where they began.
    void itemSelection()
    {
        QStringList texts;
        for (int i = 0; i < 20; ++i)
            texts << QString("row %1").arg(i);
        RowModel rows(texts);
        SimpleTextViewWidget view;
        view.resize(400, 600);
        view.show();
        view.setModel(&rows);
        view.setItemSelectionMode(QAbstractItemView::SingleSelection);
        QCOMPARE(view.itemSelectionMode(), QAbstractItemView::SingleSelection);
        QItemSelectionModel* selection = view.itemSelectionModel();
        QTextBrowser* b = browser(view);
        const auto background = [b](const QString& text) {
            return b->document()->find(text).block().blockFormat().background().color();
        };
        QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, pointOf(b, b->document()->find("row 5").position()));
        QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, pointOf(b, b->document()->find("row 7").position()));
        QCOMPARE(background("row 5"), QColor(Qt::transparent));
        QCOMPARE(background("row 7"), QColor(Qt::lightGray));
        QVERIFY(selection->selectedIndexes().isEmpty());
        QCOMPARE(selection->currentIndex().row(), 7);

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

        // An item selection model given from outside takes over.
        QItemSelectionModel other(&rows);
        view.setItemSelectionModel(&other);
        view.selectionChanged(3, 3, QItemSelectionModel::ClearAndSelect);
        QVERIFY(other.isRowSelected(3, {}));
        QVERIFY(!selection->isRowSelected(3, {}));
    }

    // The menu: without parsed content at once; with a book row, a right
    // click always and a left click only over a selection, at the middle
    // for a place outside the view.
    void contextMenu()
    {
        RowModel rows({"a"});
        SimpleTextViewWidget view;
        view.resize(300, 200);
        view.setModel(&rows);
        QSignalSpy menu(&view, &QWidget::customContextMenuRequested);
        view.requestContextMenu(10, 10, 0);
        QCOMPARE(menu.size(), 1);

        view.setParser(std::make_shared<VBKParser>());
        view.setModel(m_model.get());
        view.getParaHtml(0);
        view.requestContextMenu(10, 10, 0);
        QCOMPARE(menu.size(), 1);
        view.requestContextMenu(-5, 40, 2);
        QCOMPARE(menu.size(), 2);
        QCOMPARE(menu.last().at(0).toPoint(), QPoint(150, 40));
        // A right click on a caret takes the word there.
        auto caret = item(3)->getRange();
        QVERIFY(caret->setRange(item(3), 2, item(3), 2));
        view.setSelectionRange(caret);
        view.requestContextMenu(10, 10, 2);
        QVERIFY(!view.selectionRange()->isEmpty());
        view.requestContextMenu(10, 10, 0);
        QCOMPARE(menu.size(), 4);
    }

    // A point names its row at once (offset 0) and, 100 ms later, the whole
    // item there; a newer question replaces one not answered.
    void pointsAndRanges()
    {
        auto view = bookView();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->scrollToRange(item(120)->getRange(), QAbstractItemView::PositionAtTop);
        const QPoint point(view->width() / 2, 40);
        int row = -2;
        int offset = -2;
        view->indexAt(point, [&](const QModelIndex& index, int o) {
            row = index.row();
            offset = o;
        });
        QCOMPARE(row, 119);
        QCOMPARE(offset, 0);

        int firstAnswers = 0;
        std::shared_ptr<const IRange> place;
        view->rangeAt(QPoint(1, 1), [&](std::shared_ptr<const IRange>) { ++firstAnswers; });
        view->rangeAt(point, [&](std::shared_ptr<const IRange> range) { place = range; });
        QVERIFY(!place);
        QTRY_VERIFY(place);
        QTest::qWait(150);
        QCOMPARE(firstAnswers, 0);
        QCOMPARE(place->getStartItem()->getSerialNo(), 120);
        QCOMPARE(place->getStartOffset(RangeUnit::Countable), 0);
        QCOMPARE(place->getEndOffset(RangeUnit::Countable), item(120)->getRange()->getEndOffset(RangeUnit::Countable));

        // The row comes to the top by its index too; the last row, which
        // cannot, is shown at the bottom with its text.
        view->scrollTo(m_model->index(200, 0), 0, QAbstractItemView::PositionAtTop);
        view->indexAt(point, [&](const QModelIndex& index, int) { row = index.row(); });
        QCOMPARE(row, 200);
        view->scrollTo(m_model->index(kRows - 1, 0), 0, QAbstractItemView::PositionAtTop);
        QTextBrowser* b = browser(*view);
        const QTextCursor last = b->document()->find(QStringLiteral("بند %1 ").arg(kRows));
        QVERIFY(!last.isNull());
        QVERIFY(b->viewport()->rect().contains(b->cursorRect(last).center()));
    }

    void mouseSelections_data()
    {
        QTest::addColumn<bool>("lazy");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("lazy") << true << false;
        QTest::newRow("lazy, backwards") << true << true;
        QTest::newRow("whole") << false << false;
    }

    // A drag over a word with diacritics comes back as that word's range,
    // counted by the program's one rule, in order and with its direction.
    void mouseSelections()
    {
        QFETCH(bool, lazy);
        QFETCH(bool, backwards);
        QTemporaryDir dir;
        std::shared_ptr<IDocument> doc = m_doc;
        std::unique_ptr<Model> small;
        if (!lazy) {
            const QString path = dir.filePath("short.db");
            Vesk::Tools::buildBook(
                QStringLiteral("info id=00010_001 series=00010 language=fa : کوتاه\n") + LongBook::body(30), path);
            doc = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
            doc->open();
            small = std::make_unique<Model>(doc);
        }
        Model* model = lazy ? m_model.get() : small.get();
        SimpleTextViewWidget view;
        view.resize(600, 400);
        view.setParser(std::make_shared<VBKParser>());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setModel(model);
        QCOMPARE(view.isLazyMode(), lazy);
        const int row = 10;
        view.scrollTo(model->index(row, 0), 0, QAbstractItemView::PositionAtTop);

        const auto serial = row + 1;
        const auto shown = doc->getItemBySerialNo(doc->getStory(StoryType::MainText, {}), serial);
        const QString plain = shown->getRange()->getPlainText();
        const QString word = QString::fromUtf8("لا إِلهَ إِلاَّ");
        const int start = Vesk::Utility::CharProcess::countableLength(plain.left(plain.indexOf(word)));
        const int end = start + Vesk::Utility::CharProcess::countableLength(word);
        QTextBrowser* b = browser(view);
        QTextCursor at(b->document());
        at.setPosition(b->document()->find(QString::number(serial) + " ").position());
        const QTextCursor found = b->document()->find(word, at);
        QVERIFY(!found.isNull());

        QSignalSpy spy(&view, &SimpleTextViewWidget::selectionRangeChanged);
        if (backwards)
            drag(b, found.selectionEnd(), found.selectionStart());
        else
            drag(b, found.selectionStart(), found.selectionEnd());
        QCOMPARE(b->textCursor().selectedText(), word);
        QTRY_COMPARE(spy.size(), 1);
        const auto range = spy.last().at(0).value<std::shared_ptr<const IRange>>();
        QVERIFY(range);
        QCOMPARE(range->getStartItem()->getSerialNo(), serial);
        QCOMPARE(range->getEndItem()->getSerialNo(), serial);
        QCOMPARE(range->getStartOffset(RangeUnit::Countable), start);
        QCOMPARE(range->getEndOffset(RangeUnit::Countable), end);
        QCOMPARE(range->getPlainText(), word);
        QCOMPARE(spy.last().at(1).toBool(), backwards);
        QCOMPARE(view.selectionRange()->getPlainText(), word);
        if (doc != m_doc)
            doc->close();
    }

    // Ends in two rows are put in order; ends in two stories give no range.
    void selectionsAcrossRowsAndStories()
    {
        auto view = bookView();
        QSignalSpy spy(view.get(), &SimpleTextViewWidget::selectionRangeChanged);
        view->setSelectionRange(3, 5, "MainText", 4, 1, 2, "MainText", 2);
        const auto range = spy.last().at(0).value<std::shared_ptr<const IRange>>();
        QVERIFY(range);
        QCOMPARE(range->getStartItem()->getSerialNo(), 2);
        QCOMPARE(range->getStartOffset(RangeUnit::Countable), 2);
        QCOMPARE(range->getEndItem()->getSerialNo(), 4);
        QCOMPARE(range->getEndOffset(RangeUnit::Countable), 5);
        QVERIFY(spy.last().at(1).toBool());
        view->setSelectionRange(3, 5, "MainText", 4, 3, 2, "Footnote", kRows + 4);
        QVERIFY(!spy.last().at(0).value<std::shared_ptr<const IRange>>());
        QVERIFY(spy.last().at(1).toBool());
        view->setSelectionRange(3, 5, "NoSuchStory", 4, 3, 8, "NoSuchStory", 4);
        QVERIFY(!spy.last().at(0).value<std::shared_ptr<const IRange>>());
        QCOMPARE(spy.size(), 3);
    }

    // A range given is kept as a normalized copy; the selection record
    // names row 0; the view has no zoom of its own.
    void selectionRecordAndZoom()
    {
        SimpleTextViewWidget view;
        std::unique_ptr<Vesk::UI::Core::SelectionModel> record(view.selectionModel());
        QVERIFY(!record->startIndex.isValid() && !record->endIndex.isValid());
        view.setModel(m_model.get());
        record.reset(view.selectionModel());
        QCOMPARE(record->startIndex.row(), 0);
        QCOMPARE(record->endIndex.row(), 0);
        QVERIFY(!record->model());

        // From the end of item 8 to the start of item 10: item 9 whole.
        auto given = item(8)->getRange();
        QVERIFY(given->setRange(item(8), item(8)->getLength(), item(10), 0));
        view.setSelectionRange(given);
        const auto kept = view.selectionRange();
        QVERIFY(kept && kept.get() != given.get());
        QCOMPARE(kept->getStartItem()->getSerialNo(), 9);
        QCOMPARE(kept->getStartOffset(), 0);
        QCOMPARE(kept->getEndItem()->getSerialNo(), 9);
        QCOMPARE(given->getStartItem()->getSerialNo(), 8);

        QSignalSpy zoom(&view, &SimpleTextViewWidget::zoomChanged);
        view.setZoomFactor(1.5);
        view.zoomIn(1.5);
        QCOMPARE(view.zoomFactor(), 1.1);
        QVERIFY(zoom.isEmpty());
    }
};

VESK_TEST_MAIN(TestSimpleTextView)
#include "tst_simpletextview.moc"
