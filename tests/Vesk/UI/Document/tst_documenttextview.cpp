// The book page over builder books with the text view the shell binds at
// run time, loaded from the installation's library folder before the
// application object exists. The same cases run against both back-ends,
// one CTest run each: the web-engine view, and the text-browser view
// (VESK_TEXT_VIEW=simpletextview turns switch 41 on). The cases drive the
// view through the text-view interface and the book page alone; what can
// only be seen inside a back-end (a page's elements, a browser's blocks)
// is asked of that back-end's probe.
#include "BookLibrary.h"
#include "LongBook.h"
#include "SampleBooks.h"

#include "Vesk/UI/Core/Count/CountWidget.h"
#include "Vesk/UI/Core/DocumentSetting/DocumentSettingData.h"
#include "Vesk/UI/Core/DocumentSetting/DocumentSettingWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"
#include "Vesk/UI/Core/LazyTextView/NullLazyTextView.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/Model.h"
#include "core/research/Note.h"
#include "core/settings/AppConfig.h"
#include "core/text/CharProcess.h"
#include "core/text/IHighlighter.h"
#include "core/text/TextPreProcess.h"
#include "tests/support/TestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>
#include <QWindow>

#include <functional>

using Vesk::UI::Core::ILazyTextView;
using Vesk::UI::Document::DocumentWidget;
using namespace Vesk::Document;

namespace {


const char* const volume = R"(story 1 MainText
section 1 Chapter 1 : مقدمه
item 1 story=1 section=1 : به نام خداوند جان و خرد. این کتاب برای آزمودن صفحهٔ کتاب نوشته شده است.
item 2 story=1 section=1 : بند دوم مقدمه.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
break page=1 item=1 offset=0
toc 1 level=0 : فهرست
toc 2 level=1 parent=1 item=1 : مقدمه
)";

// A page with a footnote mark, its footnote and a verse.
const char* const notesVolume = R"(story 1 MainText
story 2 Footnote : Footnote
section 1 Chapter 1 : مقدمه
item 1 story=1 section=1 : آغاز متن<lfootnote noteId="n1">۱</lfootnote> و آیهٔ <format class="ayah" surah="2" ayah="255">الله لا اله الا هو</format> در میان.
item 2 story=1 section=1 : بند دوم.
item 3 story=2 section=1 no=n1 : این متن پانوشت یکم است.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
break page=1 item=1 offset=0
break page=1 item=3 offset=0
toc 1 level=0 : فهرست
toc 2 level=1 parent=1 item=1 : مقدمه
)";

// A commentary whose link (symbol "L") leads into the shared link target.
const char* const commentary = R"(story 1 MainText
section 1 Chapter 1 : شرح
item 1 story=1 section=1 : در این شرح <format class="Link" Book="L" Jeld="1" Section="1" Page="2" Id="4">این پیوند</format> به متن می‌رسد.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
break page=1 item=1 offset=0
toc 1 level=0 : فهرست
toc 2 level=1 parent=1 item=1 : شرح
)";

// A book of a chapter a page, as the sample book is: each page opens with
// its chapter's heading (item 5 × (chapter - 1) + 1), then four paragraphs
// of a few lines.
QString chaptersBook(int chapters)
{
    const QString text = QStringLiteral(
        "سخن از کتاب و کتابخانه دارد و از خواندن آرام، "
        "از یادداشت در کنار صفحه و از گفت‌وگو با دوستان "
        "دربارهٔ کتابی که خوانده‌ایم؛ چند سطر تا جای آن "
        "در صفحه پیدا باشد.");
    QString s = QStringLiteral("story 1 MainText : MainText\npagelayout 1 1\ntoc 0 level=0 : فهرست\n");
    QString pages;
    for (int chapter = 1, item = 1; chapter <= chapters; ++chapter) {
        s += QStringLiteral("section %1 Chapter %1 : فصل %1\n").arg(chapter);
        s += QStringLiteral("item %1 story=1 section=%2 : <heading level=\"1\">فصل %2</heading>\n")
                 .arg(item)
                 .arg(chapter);
        s += QStringLiteral("toc %1 level=1 parent=0 item=%2 : فصل %1\n").arg(chapter).arg(item);
        pages += QStringLiteral("page %1 number=%1 layout=1\nbreak page=%1 item=%2 offset=0\n")
                     .arg(chapter)
                     .arg(item);
        for (int paragraph = 1; paragraph <= 4; ++paragraph)
            s += QStringLiteral("item %1 story=1 section=%2 : بند %1 از فصل %2 %3\n")
                     .arg(++item)
                     .arg(chapter)
                     .arg(text);
        ++item;
    }
    return s + pages;
}

// Runs a script in the page's web view and waits for its answer.
QVariant js(QWebEngineView* view, const QString& script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 30000))
        qWarning("the page did not answer: %s", qPrintable(script));
    return result;
}

// Sends a mouse event to the first element the selector finds.
bool fire(QWebEngineView* view, const QString& selector, const QString& type)
{
    return js(view, QString("(function(){var e=document.querySelector('%1');if(!e)return false;"
                            "e.dispatchEvent(new MouseEvent('%2',{bubbles:true,clientX:30,clientY:40}));"
                            "return true;})()")
                        .arg(selector, type))
        .toBool();
}

using Vesk::Testing::waitFor;

bool textBrowserBackEnd();

// The range the view reports at its centre, once it has laid a book out.
std::shared_ptr<const Vesk::Document::IRange> rangeAtCentre(Vesk::UI::Core::ILazyTextView* view)
{
    struct Answer
    {
        std::shared_ptr<const Vesk::Document::IRange> range;
        bool given = false;
    };
    const auto answer = std::make_shared<Answer>();
    if (textBrowserBackEnd()) {
        // The text browser lays the book out again after its first answers,
        // and nothing tells when it is done: it is looked at every half
        // second.
        QElapsedTimer clock;
        clock.start();
        while (!answer->range && clock.elapsed() < 90000) {
            view->rangeAt(
                QPoint(view->width() / 2, view->height() / 2),
                [answer](std::shared_ptr<const Vesk::Document::IRange> range) { answer->range = range; });
            QTest::qWait(500);
        }
        return answer->range;
    }
    // The page is asked again a little after it has answered: questions back
    // to back would keep its script from laying the book out.
    QElapsedTimer asked;
    const auto ask = [&] {
        answer->given = false;
        asked.start();
        view->rangeAt(QPoint(view->width() / 2, view->height() / 2),
                      [answer](std::shared_ptr<const Vesk::Document::IRange> range) {
                          answer->range = range;
                          answer->given = true;
                      });
    };
    ask();
    waitFor(
        [&] {
            if (answer->range)
                return true;
            if ((answer->given && asked.hasExpired(100)) || asked.hasExpired(5000))
                ask();
            return false;
        },
        90000);
    return answer->range;
}

// The main-text item the view names at its top; 0 while it names none.
int itemAtTop(ILazyTextView* view)
{
    const auto serial = std::make_shared<int>(-1);
    view->rangeAt(QPoint(view->width() / 2, 20), [serial](std::shared_ptr<const IRange> range) {
        *serial = range && range->getStartItem() ? range->getStartItem()->getSerialNo() : 0;
    });
    waitFor([&] { return *serial >= 0; }, 30000);
    return std::max(0, *serial);
}

// A top-level widget of the class is shown and on the screen: a tool tip or
// a menu.
bool shown(const char* className)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits(className) && widget->isVisible() && widget->windowHandle() &&
            widget->windowHandle()->isExposed())
            return true;
    return false;
}

bool textBrowserBackEnd()
{
    return qEnvironmentVariable("VESK_TEXT_VIEW") == QLatin1String("simpletextview");
}

QString backEndName()
{
    return textBrowserBackEnd() ? QStringLiteral("simpletextview") : QStringLiteral("webengine");
}

// The book opened in a tab of `tabs`, as the reader's "View" page opens it
// (its template page first), the tabs shown at `size`; null if it is not.
DocumentWidget* openBookTab(Vesk::UI::Core::TabWidget& tabs, const QSize& size, const QString& id)
{
    tabs.resize(size);
    auto* templatePage = new Vesk::UI::Document::DocumentTabWidget;
    templatePage->setObjectName(QStringLiteral("tab"));
    tabs.addTab(templatePage, QStringLiteral("Page"));
    tabs.show();
    if (!QTest::qWaitForWindowExposed(&tabs))
        return nullptr;
    return dynamic_cast<DocumentWidget*>(tabs.addNewTabById(id));
}

// A string as a script literal.
QString literal(const QString& text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// What the cases look at inside a back-end's view. Rows are rows of the
// book page's model; `serial` names the main-text item in a row, and
// `before` is text of that item that comes before what is looked for.
class Probe
{
public:
    virtual ~Probe() = default;
    // The row is shown, at least partly, with its text.
    virtual bool rowShown(ILazyTextView* view, int row) = 0;
    // The reader selects `word` in the item with the mouse, from its start
    // to its end or backwards.
    virtual bool select(ILazyTextView* view, int row, int serial, const QString& before, const QString& word,
                        bool backwards) = 0;
    // The item's text carries search marks.
    virtual bool marked(ILazyTextView* view, int row, int serial, const QString& before) = 0;
    // The reader clicks the page-mark symbol at the head of the row's page.
    virtual bool clickPageMark(ILazyTextView* view, int row, int serial, const QString& before) = 0;
    // The item's text runs right to left, its first line from the right.
    virtual bool rightToLeft(ILazyTextView* view, int row, int serial, const QString& before) = 0;
    // The width the view gives a text in the item's font.
    virtual double width(ILazyTextView* view, int row, int serial, const QString& before, const QString& text) = 0;
    // How much larger than its own size the view shows text.
    virtual double textScale(ILazyTextView* view) = 0;
    // The view scales its text (the text browser keeps the interface's
    // zoom, which does nothing).
    virtual bool zooms() const = 0;
    // The widget that takes the mouse over the text.
    virtual QWidget* input(ILazyTextView* view) = 0;
    // Nothing is on its way into the view.
    virtual bool settled(ILazyTextView* view) = 0;
};

// The web-engine view: questions to its page's script.
class WebProbe : public Probe
{
public:
    bool rowShown(ILazyTextView* view, int row) override
    {
        return js(view, QStringLiteral("typeof virtualHtml!=='undefined'&&virtualHtml.isLoadedItems()&&"
                                       "(function(){var e=document.getElementById('para%1');"
                                       "if(!e||e.getAttribute('loaded')!=='true')return false;"
                                       "var z=virtualHtml.m_ZoomVal,r=e.getBoundingClientRect(),"
                                       "c=virtualHtml.ContainerEl.getBoundingClientRect();"
                                       "return r.top*z<c.bottom&&r.bottom*z>c.top;})()")
                                .arg(row))
            .toBool();
    }

    bool select(ILazyTextView* view, int row, int serial, const QString&, const QString& word,
                bool backwards) override
    {
        return js(view,
                  QStringLiteral(
                      "(function(){var item=virtualHtml.findItem(document.getElementById('para%1'),"
                      "'MainText',%2);if(!item)return false;var w=document.createTreeWalker(item,"
                      "NodeFilter.SHOW_TEXT),n,word=%3;while((n=w.nextNode())){var i=n.data.indexOf(word);"
                      "if(i<0)continue;var s=window.getSelection();if(%4)s.setBaseAndExtent(n,i+word.length,n,i);"
                      "else s.setBaseAndExtent(n,i,n,i+word.length);virtualHtml.generateSelectionInfo(-1,-1);"
                      "return true;}return false;})()")
                      .arg(row)
                      .arg(serial)
                      .arg(literal(word))
                      .arg(backwards ? "true" : "false"))
            .toBool();
    }

    bool marked(ILazyTextView* view, int row, int serial, const QString&) override
    {
        return js(view, QStringLiteral("(function(){var i=virtualHtml.findItem(document.getElementById('para%1'),"
                                       "'MainText',%2);return !!i&&!!i.querySelector('.vesk-searchresult');})()")
                            .arg(row)
                            .arg(serial))
            .toBool();
    }

    bool clickPageMark(ILazyTextView* view, int row, int, const QString&) override
    {
        return js(view, QStringLiteral("(function(){var e=document.querySelector('#para%1 .vesk-page-mark');"
                                       "if(!e)return false;e.dispatchEvent(new MouseEvent('click',"
                                       "{bubbles:true,clientX:3,clientY:4}));return true;})()")
                            .arg(row))
            .toBool();
    }

    bool rightToLeft(ILazyTextView* view, int row, int serial, const QString&) override
    {
        return js(view, QStringLiteral(
                            "(function(){var i=virtualHtml.findItem(document.getElementById('para%1'),'MainText',%2);"
                            "if(!i||getComputedStyle(i).direction!=='rtl')return false;"
                            "var r=document.createRange();r.selectNodeContents(i.querySelector('vesktext'));"
                            "var t=r.getClientRects()[0],b=i.getBoundingClientRect();"
                            "return Math.abs(t.right-(b.right-parseFloat(getComputedStyle(i).paddingRight)))<2;})()")
                            .arg(row)
                            .arg(serial))
            .toBool();
    }

    double width(ILazyTextView* view, int row, int serial, const QString&, const QString& text) override
    {
        return js(view, QStringLiteral("(function(){var i=virtualHtml.findItem(document.getElementById('para%1'),"
                                       "'MainText',%2);var s=document.createElement('span');s.textContent=%3;"
                                       "i.querySelector('vesktext').appendChild(s);"
                                       "var w=s.getBoundingClientRect().width;s.remove();return w;})()")
                            .arg(row)
                            .arg(serial)
                            .arg(literal(text)))
            .toDouble();
    }

    double textScale(ILazyTextView* view) override
    {
        const QString zoom = js(view, "document.getElementById('mainElement').style.zoom").toString();
        return zoom.isEmpty() ? 1.0 : zoom.toDouble();
    }

    bool zooms() const override { return true; }

    QWidget* input(ILazyTextView* view) override
    {
        auto* web = view->findChild<QWebEngineView*>();
        return web ? web->focusProxy() : nullptr;
    }

    bool settled(ILazyTextView* view) override
    {
        return js(view,
                  "virtualHtml.isLoadedItems()&&!virtualHtml.m_ScrollToRangeMap&&!virtualHtml.m_JumpPaint")
            .toBool();
    }

private:
    static QVariant js(ILazyTextView* view, const QString& script)
    {
        auto* web = view->findChild<QWebEngineView*>();
        if (!web || !web->page())
            return {};
        QVariant result;
        bool done = false;
        web->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        QElapsedTimer timer;
        timer.start();
        while (!done && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return result;
    }
};

// The text-browser view: its browser's document and the mouse.
class BrowserProbe : public Probe
{
public:
    bool rowShown(ILazyTextView* view, int row) override
    {
        // The rows under points down the view, as the view names them.
        for (int y = 1; y < view->height(); y += 8) {
            int at = -1;
            view->indexAt(QPoint(view->width() / 2, y), [&at](const QModelIndex& index, int) { at = index.row(); });
            if (at == row)
                return true;
        }
        return false;
    }

    bool select(ILazyTextView* view, int, int, const QString& before, const QString& word, bool backwards) override
    {
        QTextBrowser* browser = browserOf(view);
        QTextCursor found = find(view, before, word);
        if (found.isNull())
            return false;
        // A press inside a selection would start dragging it; the caret is
        // put where the press will be, which is in view, so nothing scrolls.
        QTextCursor caret(browser->document());
        caret.setPosition(found.selectionStart());
        browser->setTextCursor(caret);
        found = find(view, before, word);
        const int from = backwards ? found.selectionEnd() : found.selectionStart();
        const int to = backwards ? found.selectionStart() : found.selectionEnd();
        QMouseEvent press(QEvent::MouseButtonPress, pointOf(browser, from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(browser->viewport(), &press);
        QMouseEvent move(QEvent::MouseMove, pointOf(browser, to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(browser->viewport(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, pointOf(browser, to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(browser->viewport(), &release);
        return browser->textCursor().selectedText() == word;
    }

    bool marked(ILazyTextView* view, int, int, const QString& before) override
    {
        const QTextCursor found = find(view, {}, before);
        if (found.isNull())
            return false;
        for (auto it = found.block().begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().background().style() != Qt::NoBrush)
                return true;
        return false;
    }

    bool clickPageMark(ILazyTextView* view, int, int, const QString& before) override
    {
        QTextBrowser* browser = browserOf(view);
        const QTextCursor item = find(view, {}, before);
        if (item.isNull())
            return false;
        const QTextCursor star =
            browser->document()->find(QStringLiteral("\u2606"), item.selectionStart(), QTextDocument::FindBackward);
        if (star.isNull())
            return false;
        // The carets on either side of the star bound its glyph; the click
        // goes where the browser finds the star's link.
        QTextCursor ahead(browser->document());
        ahead.setPosition(star.selectionStart());
        const QRect glyph = browser->cursorRect(ahead).united(browser->cursorRect(star));
        for (int x = glyph.left(); x <= glyph.right(); ++x) {
            const QPoint point(x, glyph.center().y());
            if (!browser->anchorAt(point).isEmpty()) {
                QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
                return true;
            }
        }
        return false;
    }

    bool rightToLeft(ILazyTextView* view, int, int, const QString& before) override
    {
        const QTextCursor found = find(view, {}, before);
        if (found.isNull())
            return false;
        const QTextBlock block = found.block();
        QTextLayout* layout = block.layout();
        if (block.textDirection() != Qt::RightToLeft || !layout || layout->lineCount() == 0)
            return false;
        const QTextLine first = layout->lineAt(0);
        return std::abs(first.naturalTextRect().right() - first.rect().right()) < 2;
    }

    double width(ILazyTextView* view, int, int, const QString& before, const QString& text) override
    {
        const QTextCursor found = find(view, {}, before);
        return found.isNull() ? 0 : QFontMetricsF(found.charFormat().font()).horizontalAdvance(text);
    }

    double textScale(ILazyTextView*) override { return 1.0; }

    bool zooms() const override { return false; }

    QWidget* input(ILazyTextView* view) override
    {
        QTextBrowser* browser = browserOf(view);
        return browser ? browser->viewport() : nullptr;
    }

    bool settled(ILazyTextView*) override { return true; }

private:
    static QTextBrowser* browserOf(ILazyTextView* view) { return view->findChild<QTextBrowser*>(); }

    // `word` after `before`; `before` itself when `word` is empty.
    static QTextCursor find(ILazyTextView* view, const QString& before, const QString& word)
    {
        QTextBrowser* browser = browserOf(view);
        if (!browser)
            return {};
        if (before.isEmpty())
            return browser->document()->find(word);
        const QTextCursor start = browser->document()->find(before);
        return start.isNull() ? start : browser->document()->find(word, start);
    }

    // A point the browser maps back to the position: in right-to-left text
    // a caret may lie on the edge of the next position, so its neighbours
    // are tried too.
    static QPoint pointOf(QTextBrowser* browser, int position)
    {
        QTextCursor cursor(browser->document());
        cursor.setPosition(position);
        const QPoint centre = browser->cursorRect(cursor).center();
        for (int dx : {0, 1, -1, 2, -2, 3, -3})
            if (browser->cursorForPosition(centre + QPoint(dx, 0)).position() == position)
                return centre + QPoint(dx, 0);
        return centre;
    }
};

std::unique_ptr<Probe> probeOfBackEnd()
{
    if (textBrowserBackEnd())
        return std::make_unique<BrowserProbe>();
    return std::make_unique<WebProbe>();
}

// The item `serial` of the long book is in page row (serial - 1) / 3, and its
// text begins with its number.
int rowOf(int serial)
{
    return (serial - 1) / 3;
}

QString textBefore(int serial)
{
    return QStringLiteral("بند %1 ").arg(serial);
}

} // namespace

class DocumentTextViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture::BookLibrary> m_library;
    std::unique_ptr<Probe> m_probe = probeOfBackEnd();

    // A book page over the long book, shown, once its view has laid the
    // book out.
    std::unique_ptr<DocumentWidget> openLongBook()
    {
        auto page = std::make_unique<DocumentWidget>();
        page->resize(1000, 700);
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get()) || !page->initTab(QStringLiteral("00750")) ||
            !rangeAtCentre(page->lazyTextView()))
            return nullptr;
        return page;
    }

    static std::shared_ptr<const IDocItem> item(DocumentWidget& page, int serial)
    {
        const auto document = page.getDocument();
        return document->getItemBySerialNo(document->getMainStory(), serial);
    }

private slots:
    void initTestCase()
    {
        m_library = std::make_unique<Fixture::BookLibrary>();
        QVERIFY(m_library->ready());
        QVERIFY(m_library->import(Fixture::volume("00700", 1, 1, QStringLiteral("کتاب نمونه")), volume));
        const QString title = QStringLiteral("کتاب دو جلدی");
        QVERIFY(m_library->import(Fixture::volume("00710", 1, 2, title), Fixture::volumeOne));
        QVERIFY(m_library->import(Fixture::volume("00710", 2, 2, title), Fixture::volumeTwo));
        QVERIFY(m_library->import(Fixture::volume("00720", 1, 1, QStringLiteral("کتاب پانوشت")), notesVolume));
        QVERIFY(m_library->import(Fixture::volume("00730", 1, 1, QStringLiteral("متن اصلی")),
                                  Fixture::linkTarget));
        QVERIFY(m_library->import(Fixture::volume("00740", 1, 1, QStringLiteral("شرح متن")), commentary, QString(),
                                  QStringLiteral("<group-link guid-group=\"g2\" link-name=\"L\" "
                                                 "link-type=\"شرح\" linked-localId=\"00730\"/>")));
        QVERIFY(m_library->import(Fixture::volume("00750", 1, 1, QStringLiteral("کتاب بلند")), LongBook::body(300)));
        QVERIFY(m_library->import(Fixture::volume("00760", 1, 1, QStringLiteral("کتاب فصل‌ها")),
                                  chaptersBook(8)));
        // The theme carries the page's style sheets, as in the reader.
        QVERIFY(
            !initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale(QLocale::Persian), true).isEmpty());
    }

    void opensABuilderBook()
    {
        DocumentWidget page;
        page.resize(1000, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.initTab(QStringLiteral("00700")));
        Vesk::UI::Core::ILazyTextView* view = page.lazyTextView();
        QVERIFY(!qobject_cast<Vesk::UI::Core::NullLazyTextView*>(view));

        // Once the page has laid the book out, the view knows the place at
        // its centre.
        const auto shown = rangeAtCentre(view);
        QVERIFY(shown);
        QCOMPARE(shown->getDocument()->getId(), QStringLiteral("00700_001"));

        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (!file.isEmpty())
            QVERIFY(page.grab().save(file));
    }

    // Marks clicked and hovered in the real page: a footnote mark selects
    // its footnote, the footnote leads back to its mark, and a verse shows
    // its name and offers the Quran tool.
    void itemClicksInThePage()
    {
        if (textBrowserBackEnd())
            QSKIP("drives the page through the web engine's script; itemClicks covers both views");
        DocumentWidget page;
        page.resize(1000, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.initTab(QStringLiteral("00720")));
        auto* web = page.findChild<QWebEngineView*>();
        QVERIFY(web);
        QVERIFY(rangeAtCentre(page.lazyTextView()));
        QTRY_VERIFY_WITH_TIMEOUT(js(web, "!!document.querySelector('.vesk-lfootnote') && "
                                         "!!document.querySelector('.vesk-mnote')")
                                     .toBool(),
                                 60000);
        Vesk::UI::Core::ILazyTextView* view = page.lazyTextView();

        QVERIFY(fire(web, ".vesk-lfootnote", "click"));
        QTRY_VERIFY_WITH_TIMEOUT(view->selectionRange() &&
                                     view->selectionRange()->getStartItem()->getSerialNo() == 3,
                                 30000);
        QCOMPARE(view->selectionRange()->getPlainText(), QStringLiteral("این متن پانوشت یکم است."));

        QVERIFY(fire(web, ".vesk-lfootnote", "mouseover"));
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), QStringLiteral("این متن پانوشت یکم است."), 30000);

        QVERIFY(fire(web, ".vesk-mnote", "click"));
        QTRY_VERIFY_WITH_TIMEOUT(view->selectionRange() &&
                                     view->selectionRange()->getStartItem()->getSerialNo() == 1,
                                 30000);
        QCOMPARE(view->selectionRange()->getPlainText(), QStringLiteral("۱"));

        QVERIFY(fire(web, ".ayah", "mouseover"));
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), QStringLiteral("البقرة(2)-255"), 30000);

        QSignalSpy verses(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::showQuranVerse);
        // The shipped edition has no Quran program; this one has.
        const bool noQuran = Vesk::AppConfig::instance()->hasConfig(Vesk::Feature::NoQuran);
        Vesk::AppConfig::instance()->setConfig(Vesk::Feature::NoQuran, false);
        auto restoreQuran = qScopeGuard(
            [noQuran] { Vesk::AppConfig::instance()->setConfig(Vesk::Feature::NoQuran, noQuran); });
        QVERIFY(fire(web, ".ayah", "click"));
        QTRY_VERIFY_WITH_TIMEOUT(!page.findChildren<QMenu*>().isEmpty() &&
                                     page.findChildren<QMenu*>().last()->isVisible(),
                                 30000);
        QMenu* menu = page.findChildren<QMenu*>().last();
        QCOMPARE(menu->actions().size(), 2);
        menu->actions().first()->trigger();
        QCOMPARE(verses.size(), 1);
        QCOMPARE(verses.first(), (QList<QVariant>{2, 255}));
        menu->hide();

        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (!file.isEmpty()) {
            const QString folder = QFileInfo(file).path();
            const QString name = QFileInfo(file).fileName();
            QVERIFY(fire(web, ".vesk-lfootnote", "click"));
            QTRY_VERIFY_WITH_TIMEOUT(
                view->selectionRange() && view->selectionRange()->getStartItem()->getSerialNo() == 3, 30000);
            QVERIFY(page.grab().save(folder + QStringLiteral("/clicks-") + name));
            // Tool tips and menus are windows of their own: a screen with
            // content (not the offscreen one) shows them.
            const auto screen = [&](const QString& prefix) {
                const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
                return shot.isNull() || shot.save(folder + QLatin1Char('/') + prefix + name);
            };
            QToolTip::hideText();
            QVERIFY(fire(web, ".vesk-lfootnote", "mouseover"));
            QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible() && shown("QTipLabel"), 30000);
            QVERIFY(screen(QStringLiteral("tip-")));
            QVERIFY(fire(web, ".ayah", "click"));
            QTRY_VERIFY_WITH_TIMEOUT(shown("QMenu"), 30000);
            QVERIFY(screen(QStringLiteral("menu-")));
            page.findChildren<QMenu*>().last()->hide();
        }
    }

    // A noted passage, hovered in the real page, shows what the user wrote
    // about it at the mouse, as text even where it looks like markup.
    void noteToolTipInThePage()
    {
        if (textBrowserBackEnd())
            QSKIP("drives the page through the web engine's script");
        const auto document =
            Vesk::Document::IDocumentFactory::instance()->createReusableDocument(QStringLiteral("00700_001"));
        QVERIFY(document);
        auto note = std::make_shared<Vesk::Research::Model::Note>();
        QVERIFY(note->setRange(document->getItemBySerialNo(document->getMainStory(), 2)->getRange()));
        note->setAnnotate(QStringLiteral("<b>یادداشت</b> & شرح"));
        note->persistOrUpdate();
        auto cleanUp = qScopeGuard([note] { note->remove(); });

        DocumentWidget page;
        page.resize(1000, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.initTab(QStringLiteral("00700")));
        auto* web = page.findChild<QWebEngineView*>();
        QVERIFY(web);
        QVERIFY(rangeAtCentre(page.lazyTextView()));
        QTRY_VERIFY_WITH_TIMEOUT(js(web, "!!document.querySelector('.vesk-note')").toBool(), 60000);
        QToolTip::hideText();
        QVERIFY(fire(web, ".vesk-note", "mouseover"));
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 30000);
        QCOMPARE(QToolTip::text(), Qt::convertFromPlainText(note->getAnnotate(), Qt::WhiteSpaceNormal));
        QVERIFY(QToolTip::text().contains(QStringLiteral("&lt;b&gt;")));

        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (!file.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(shown("QTipLabel"), 30000);
            const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
            QVERIFY(shot.isNull() || shot.save(QFileInfo(file).path() + QStringLiteral("/note-") +
                                               QFileInfo(file).fileName()));
        }
        QToolTip::hideText();
    }

    // A link of a commentary, clicked in the page, opens its book in the
    // related pane with the link's destination selected.
    void relatedLinkInThePage()
    {
        if (textBrowserBackEnd())
            QSKIP("drives the page through the web engine's script; itemClicks covers both views");
        Vesk::UI::Core::TabWidget tabs;
        auto* page = openBookTab(tabs, QSize(1100, 800), QStringLiteral("00740"));
        QVERIFY(page);
        auto* web = page->findChild<QWebEngineView*>();
        QVERIFY(web);
        QVERIFY(rangeAtCentre(page->lazyTextView()));
        QTRY_VERIFY_WITH_TIMEOUT(js(web, "!!document.querySelector('.vesk-related-link')").toBool(), 60000);

        QVERIFY(fire(web, ".vesk-related-link", "click"));
        DocumentWidget* target = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((target = [&]() -> DocumentWidget* {
                                     for (auto* other : tabs.findChildren<DocumentWidget*>())
                                         if (other != page && other->getDocument() &&
                                             other->getDocument()->getId() == QLatin1String("00730_001"))
                                             return other;
                                     return nullptr;
                                 }()),
                                 60000);
        QTRY_VERIFY_WITH_TIMEOUT(target->lazyTextView()->selectionRange(), 30000);
        const auto selected = target->lazyTextView()->selectionRange();
        QCOMPARE(selected->getStartItem()->getSerialNo(), 2);
        QCOMPARE(selected->getPlainText().trimmed(), QStringLiteral("این بند شرح می‌شود."));

        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (!file.isEmpty()) {
            QVERIFY(rangeAtCentre(target->lazyTextView()));
            QVERIFY(tabs.grab().save(QFileInfo(file).path() + QStringLiteral("/link-") +
                                     QFileInfo(file).fileName()));
        }
    }

    // A book tab as the reader's "View" page makes it: its toolbar follows
    // the place the view reports, and a volume chosen in the toolbar is
    // what the view shows next.
    void bookTabFollowsTheView()
    {
        Vesk::UI::Core::TabWidget tabs;
        tabs.setLayoutDirection(Qt::RightToLeft);
        auto* page = openBookTab(tabs, QSize(1100, 700), QStringLiteral("00710"));
        QVERIFY(page);
        QWidget* tab = tabs.getWidget(tabs.currentIndex());
        auto* volumes = tab->findChild<QComboBox*>(QStringLiteral("VolumeBox_comboBox"));
        auto* pageEdit = tab->findChild<QLineEdit*>(QStringLiteral("pageEdit_Page"));
        QVERIFY(volumes && pageEdit);
        // The tab carries the book's title, whatever the reader's language.
        QCOMPARE(tabs.tabText(tabs.currentIndex()).remove(QChar(0x202B)).trimmed(),
                 QStringLiteral("کتاب دو جلدی"));

        auto shown = rangeAtCentre(page->lazyTextView());
        QVERIFY(shown);
        QCOMPARE(shown->getDocument()->getId(), QStringLiteral("00710_001"));
        // The page box shows the page the view reports where the reader's
        // eye is; the view may still settle while it lays the book out, so
        // it is asked again. One question at a time: a view may drop one
        // that a newer one replaces.
        auto boxFollowsView = [&] {
            const auto current = std::make_shared<QString>();
            page->getCurrentPage([current](std::shared_ptr<Vesk::Document::IPage> at) {
                if (at)
                    *current = QStringLiteral("%L1").arg(at->getNumber().toInt());
            });
            if (!waitFor([&] { return !current->isEmpty(); }, 5000))
                return false;
            page->updateControls(0);
            return waitFor([&] { return pageEdit->text() == *current; }, 5000);
        };
        QTRY_VERIFY_WITH_TIMEOUT(boxFollowsView(), 30000);

        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (!file.isEmpty()) {
            page->findChild<QTreeView*>(QStringLiteral("treeView"))->expandAll();
            QCoreApplication::processEvents();
            QVERIFY(tabs.grab().save(QFileInfo(file).path() + QStringLiteral("/tab-") +
                                     QFileInfo(file).fileName()));
        }

        volumes->setCurrentIndex(1);
        QCOMPARE(page->getDocument()->getId(), QStringLiteral("00710_002"));
        QTRY_VERIFY_WITH_TIMEOUT(rangeAtCentre(page->lazyTextView())->getDocument()->getId() ==
                                     QStringLiteral("00710_002"),
                                 30000);
        pageEdit->clear();
        page->updateControls(0);
        QTRY_VERIFY(!pageEdit->text().isEmpty());
        QCOMPARE(volumes->currentIndex(), 1);
    }

    // The page shows a place of the book given by its range, by its row and
    // by its page, each in turn.
    void jumpsToPlaces()
    {
        auto page = openLongBook();
        QVERIFY(page);
        ILazyTextView* view = page->lazyTextView();
        const auto* model = qobject_cast<const Model*>(page->model());
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 100);

        auto range = item(*page, 250)->getRange();
        QVERIFY(range->setRange(item(*page, 250), 12, item(*page, 250), 20));
        page->scrollToRange(range);
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->rowShown(view, rowOf(250)), 60000);
        QVERIFY(!m_probe->rowShown(view, 0));

        page->scrollTo(model->index(20, 0), 0, QAbstractItemView::PositionAtTop);
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->rowShown(view, 20), 60000);

        const auto document = page->getDocument();
        QVERIFY(page->setPage(document->getPageByNo(QStringLiteral("جلد یکم"), QStringLiteral("60"))));
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->rowShown(view, 59), 60000);
        // What the view reports there is that page's.
        QTRY_VERIFY_WITH_TIMEOUT(rangeAtCentre(view)->getStartPage()->getNumber().toInt() >= 59, 30000);
        QVERIFY(rangeAtCentre(view)->getStartPage()->getNumber().toInt() <= 61);
    }

    // A selection the reader makes over a verse comes back as the same
    // range, counted by the program's one rule (diacritics and joiners are
    // not counted), whichever way it was made; a range given to the view is
    // kept as the selection.
    void selectionsOverDiacritics()
    {
        auto page = openLongBook();
        QVERIFY(page);
        ILazyTextView* view = page->lazyTextView();
        const int serial = 31;
        page->scrollToRange(item(*page, serial)->getRange());
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->rowShown(view, rowOf(serial)), 60000);
        const QString word = QStringLiteral("لا إِلهَ إِلاَّ");
        const QString plain = item(*page, serial)->getRange()->getPlainText();
        const int at = plain.indexOf(word);
        QVERIFY(at > 0);
        const int start = Vesk::Utility::CharProcess::countableLength(plain.left(at));
        const int end = start + Vesk::Utility::CharProcess::countableLength(word);

        // With the marks hidden the reader selects the bare letters, and the
        // range is the same as with them shown.
        auto restore = qScopeGuard([&] { page->onShowDiacritics(true); });
        QString bare = word;
        bare.remove(QRegularExpression(QStringLiteral("[\\x{064B}-\\x{065F}\\x{0670}]")));
        QVERIFY(bare != word);
        for (bool marksShown : {true, false}) {
            page->onShowDiacritics(marksShown);
            QTRY_VERIFY_WITH_TIMEOUT(m_probe->rowShown(view, rowOf(serial)), 60000);
            for (bool backwards : {false, true}) {
                QSignalSpy spy(view, &ILazyTextView::selectionRangeChanged);
                QTRY_VERIFY_WITH_TIMEOUT(m_probe->select(view, rowOf(serial), serial, textBefore(serial),
                                                         marksShown ? word : bare, backwards),
                                         20000);
                QVERIFY(QTest::qWaitFor([&] { return !spy.isEmpty(); }, 20000));
                const auto range = spy.last().at(0).value<std::shared_ptr<const IRange>>();
                QVERIFY(range);
                QCOMPARE(range->getStartItem()->getSerialNo(), serial);
                QCOMPARE(range->getEndItem()->getSerialNo(), serial);
                QCOMPARE(range->getStartOffset(RangeUnit::Countable), start);
                QCOMPARE(range->getEndOffset(RangeUnit::Countable), end);
                QCOMPARE(spy.last().at(1).toBool(), backwards);
                QCOMPARE(view->selectionRange()->getPlainText(), word);
                QCOMPARE(page->selectionRange()->getPlainText(), word);
            }
            const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
            if (!file.isEmpty()) {
                // The selection is drawn by the view's own next frame; nothing tells when.
                QTest::qWait(500);
                QVERIFY(page->grab().save(QFileInfo(file).path() + QStringLiteral("/diacritics-%1-")
                                                                       .arg(marksShown ? "shown" : "hidden") +
                                          QFileInfo(file).fileName()));
            }
        }
        page->onShowDiacritics(true);
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->rowShown(view, rowOf(serial)), 60000);

        auto given = item(*page, serial + 1)->getRange();
        QVERIFY(given->setRange(item(*page, serial + 1), 5, item(*page, serial + 2), 9));
        page->setSelectionRange(given);
        QTRY_VERIFY(view->selectionRange() && view->selectionRange()->getStartItem()->getSerialNo() == serial + 1);
        QCOMPARE(view->selectionRange()->getPlainText(), given->getPlainText());
    }

    // The reader's display settings as the view draws them: a background
    // colour and another font; for looking at, not checked.
    void displaySettingsShot()
    {
        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (file.isEmpty())
            QSKIP("VESK_SCREENSHOT names no file");
        auto page = openLongBook();
        QVERIFY(page);
        auto restore = qScopeGuard([&] {
            Vesk::UI::Core::DocumentSettingData::setGlobalDocumentSettingData(
                Vesk::UI::Core::DocumentSettingData());
        });
        page->onBackColor(QStringLiteral("rgb(233, 184, 182)"));
        page->onStyleIndexChanged(1);
        // Laid out anew in the new font.
        QVERIFY(rangeAtCentre(page->lazyTextView()));
        QVERIFY(page->grab().save(QFileInfo(file).path() + QStringLiteral("/settings-") +
                                  QFileInfo(file).fileName()));
    }

    // Search marks show on the rows asked for, and go when no row is.
    void highlights()
    {
        auto page = openLongBook();
        QVERIFY(page);
        ILazyTextView* view = page->lazyTextView();
        const int serial = 40;
        page->scrollToRange(item(*page, serial)->getRange());
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->rowShown(view, rowOf(serial)), 60000);
        const int neighbour = rowOf(serial) + 1;
        QVERIFY(!m_probe->marked(view, rowOf(serial), serial, textBefore(serial)));
        page->setHighlighter(std::make_shared<Vesk::Utility::AllContentHighlighter>());
        page->setHighlightedModelIndexList({page->model()->index(rowOf(serial), 0)});
        view->updateView();
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->marked(view, rowOf(serial), serial, textBefore(serial)), 30000);
        QVERIFY(!m_probe->marked(view, neighbour, neighbour * 3 + 1, textBefore(neighbour * 3 + 1)));
        page->setHighlightedModelIndexList({});
        view->updateView();
        QTRY_VERIFY_WITH_TIMEOUT(!m_probe->marked(view, rowOf(serial), serial, textBefore(serial)), 30000);
        QVERIFY(m_probe->rowShown(view, rowOf(serial)));
    }

    // The web-engine view scales its text and reports the factor; the
    // text-browser view keeps the interface's zoom, which does nothing.
    void zoom()
    {
        auto page = openLongBook();
        QVERIFY(page);
        ILazyTextView* view = page->lazyTextView();
        const int serial = 61;
        page->scrollToRange(item(*page, serial)->getRange());
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->rowShown(view, rowOf(serial)), 60000);
        QSignalSpy zoomed(view, &ILazyTextView::zoomChanged);
        view->zoomIn(1.5);
        if (!m_probe->zooms()) {
            QCOMPARE(view->zoomFactor(), 1.1);
            QVERIFY(zoomed.isEmpty());
            QCOMPARE(m_probe->textScale(view), 1.0);
            QVERIFY(m_probe->rowShown(view, rowOf(serial)));
            return;
        }
        QCOMPARE(zoomed.size(), 1);
        QCOMPARE(zoomed.last().at(0).toDouble(), 1.5);
        QCOMPARE(view->zoomFactor(), 1.5);
        QTRY_COMPARE_WITH_TIMEOUT(m_probe->textScale(view), 1.5, 30000);
        // The text in view stays in view.
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->rowShown(view, rowOf(serial)), 30000);
        view->zoomOut(1.5);
        QCOMPARE(view->zoomFactor(), 1.0);
        QTRY_COMPARE_WITH_TIMEOUT(m_probe->textScale(view), 1.0, 30000);
    }

    // The settings pane shows its zoom control, and the page takes the zoom
    // keys, only over a view that zooms.
    void zoomControlsFollowTheView()
    {
        auto page = openLongBook();
        QVERIFY(page);
        QVERIFY(page->documentShortcutHandler(Vesk::Shortcut::SettingsPane, false));
        auto* panel = page->findChild<Vesk::UI::Core::DocumentSettingWidget*>();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->getZoomWidget()->isVisible(), m_probe->zooms());
        QCOMPARE(page->documentShortcutHandler(Vesk::Shortcut::ZoomIn, true), m_probe->zooms());
    }

    // Zooming keeps the reader's place, whichever way it is asked for (the
    // keys, Ctrl with the wheel, the settings pane's zoom control): out, in
    // and back to the text's own size, the chapter's heading stays at the
    // top of the view, also with the reader's selection further down, and
    // the tab goes on naming its page and chapter. (The text-browser view
    // does not zoom; nothing of it moves.)
    void zoomKeepsThePlace_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::newRow("the first page") << 1;
        QTest::newRow("the third page") << 3;
    }
    void zoomKeepsThePlace()
    {
        QFETCH(int, chapter);
        auto restore = qScopeGuard([] {
            Vesk::UI::Core::DocumentSettingData::setGlobalDocumentSettingData(
                Vesk::UI::Core::DocumentSettingData());
        });
        Vesk::UI::Core::TabWidget tabs;
        auto* page = openBookTab(tabs, QSize(1100, 700), QStringLiteral("00760"));
        QVERIFY(page);
        QWidget* tab = tabs.getWidget(tabs.currentIndex());
        auto* counter = tab->findChild<Vesk::UI::Core::CountWidget*>(QStringLiteral("CountWidget"));
        auto* chapters = tab->findChild<QComboBox*>(QStringLiteral("sectionBox_Combo"));
        QVERIFY(counter && chapters);
        ILazyTextView* view = page->lazyTextView();
        QVERIFY(rangeAtCentre(view));
        // The pane first, as it takes its room beside the text.
        QVERIFY(page->documentShortcutHandler(Vesk::Shortcut::SettingsPane, false));
        auto* panel = page->findChild<Vesk::UI::Core::DocumentSettingWidget*>();
        QVERIFY(panel && panel->isVisible());
        auto* zoomIn = panel->getZoomWidget()->findChild<QPushButton*>(QStringLiteral("zoomInBtn"));
        QVERIFY(zoomIn);

        const int heading = 5 * (chapter - 1) + 1;
        page->scrollToRange(item(*page, heading)->getRange(), QAbstractItemView::PositionAtTop);
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->settled(view) && itemAtTop(view) == heading, 60000);
        // The reader has selected a word further down the page.
        QVERIFY(m_probe->select(view, chapter - 1, heading + 2, QStringLiteral("بند %1 ").arg(heading + 2),
                                QStringLiteral("کتابخانه"), false));
        auto* count = counter->findChild<QLabel*>(QStringLiteral("checkedItemsCountLabel"));
        QVERIFY(count);
        // The counter and the chapter box name the page, once they have read
        // the view.
        const auto tabNames = [&] {
            page->updateControls(0);
            return waitFor(
                [&] {
                    return Vesk::Utility::TextPreProcess::normalizeDigit(count->text()).toInt() == chapter &&
                           chapters->currentIndex() == chapter - 1;
                },
                10000);
        };
        QVERIFY(tabNames());

        const auto wheel = [&](int delta) {
            QWidget* input = m_probe->input(view);
            QVERIFY(input);
            const QPoint at(input->width() / 2, input->height() / 2);
            QWheelEvent event(at, input->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(input, &event);
        };
        const struct
        {
            const char* way;
            std::function<void()> zoom;
            double factor;
        } steps[] = {
            {"the zoom-out key", [&] { page->documentShortcutHandler(Vesk::Shortcut::ZoomOut, false); }, 0.9},
            {"Ctrl with the wheel", [&] { wheel(120); }, 1.0},
            {"the zoom control", [&] { zoomIn->click(); }, 1.1},
            {"the reset key", [&] { page->documentShortcutHandler(Vesk::Shortcut::ZoomReset, false); }, 1.0},
        };
        for (const auto& step : steps) {
            step.zoom();
            if (m_probe->zooms()) {
                // The zoom control's factors are floats.
                QVERIFY2(qFuzzyCompare(float(view->zoomFactor()), float(step.factor)),
                         qPrintable(QStringLiteral("%1: %2").arg(step.way).arg(view->zoomFactor())));
                QTRY_VERIFY2_WITH_TIMEOUT(qFuzzyCompare(float(m_probe->textScale(view)), float(step.factor)),
                                          step.way, 30000);
            }
            QTRY_VERIFY_WITH_TIMEOUT(m_probe->settled(view), 30000);
            QTest::qWait(200);
            QVERIFY2(itemAtTop(view) == heading,
                     qPrintable(
                         QStringLiteral("after %1: item %2 at the top").arg(step.way).arg(itemAtTop(view))));
            QVERIFY2(tabNames(), qPrintable(QStringLiteral("after %1: the tab names %2, chapter %3")
                                                .arg(step.way, count->text())
                                                .arg(chapters->currentIndex() + 1)));
        }
    }

    // A click on the page-mark symbol reaches the page's owner as the item
    // click event the book markup names.
    void itemClicks()
    {
        auto page = openLongBook();
        QVERIFY(page);
        ILazyTextView* view = page->lazyTextView();
        const int serial = 226; // the first item of page 76
        page->scrollToRange(item(*page, serial)->getRange());
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->rowShown(view, rowOf(serial)), 60000);
        QSignalSpy events(view, &ILazyTextView::userEvent);
        QVERIFY(m_probe->clickPageMark(view, rowOf(serial), serial, textBefore(serial)));
        QVERIFY(QTest::qWaitFor([&] { return !events.isEmpty(); }, 20000));
        QCOMPARE(events.last().at(0).toString(), QStringLiteral("onPageMarkClicked,1,76,1,جلد یکم"));
    }

    // Persian shows right to left and shaped: joined letters take less room
    // than the same letters kept apart. The picture is kept for a look.
    void persianShowsRightToLeftShaped()
    {
        auto page = openLongBook();
        QVERIFY(page);
        ILazyTextView* view = page->lazyTextView();
        const int serial = 10;
        page->scrollToRange(item(*page, serial)->getRange());
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->rowShown(view, rowOf(serial)), 60000);
        QVERIFY(m_probe->rightToLeft(view, rowOf(serial), serial, textBefore(serial)));
        const double joined = m_probe->width(view, rowOf(serial), serial, textBefore(serial),
                                             QStringLiteral("\u0633\u0644\u0627\u0645\u0628\u0647\u0645\u0647"));
        const double apart = m_probe->width(
            view, rowOf(serial), serial, textBefore(serial),
            QStringLiteral("\u0633\u200c\u0644\u200c\u0627\u200c\u0645\u200c\u0628\u200c\u0647\u200c\u0645\u200c\u0647"));
        QVERIFY2(joined > 0 && joined < apart, qPrintable(QString("%1 %2").arg(joined).arg(apart)));
        // The picture is for a look only: the view's next frame, which nothing announces.
        QTest::qWait(300);
        const QString path = Vesk::Testing::testHome() + "/persian-" + backEndName() + ".png";
        QVERIFY(page->grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
    }
};

int main(int argc, char** argv)
{
    Vesk::Testing::isolateUserFolders();
    if (textBrowserBackEnd()) {
        auto config = std::make_shared<Vesk::AppConfig>();
        config->setConfig(Vesk::Feature::SimpleTextView, true);
        Vesk::AppConfig::setInstance(config);
    }
    // As the shell does: the back-end is bound before the application,
    // while the web engine can still declare its pages' URL schemes.
    if (!Vesk::UI::Core::getILazyTextViewFactoryInstanceFunction())
        qFatal("The text-view back-end cannot be loaded");
    QApplication app(argc, argv);
    DocumentTextViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documenttextview.moc"
