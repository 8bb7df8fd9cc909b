// The reader's book tab moved about as a reader does, in the web-engine view
// the shell binds and a tall window: the zoom keys pressed first thing,
// entries of the contents activated by double-click and by Enter through a
// right-to-left and a left-to-right book and back, find hits clicked, the
// subjects' places opened from the subject page, a phrase index and a subject
// tree, notes and search hits opened. After each, the place stands at the
// top of the view (a hit or a note in it), and the counter, the chapter box,
// the page box and the contents name it.
// First: the library service's Library::Document would hide the Document
// namespace in the indexer's declarations.
#include "core/library/Indexer.h"

#include "apps/reader/BookStore.h"
#include "apps/reader/MainWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/WebEngine/FakeWebView.h"
#include "tests/Vesk/UI/Document/BookLibrary.h"
#include "tools/subjectbuilder/SubjectBuilder.h"
#include "Vesk/UI/AppBase/AppRunner.h"

#include "Vesk/UI/Core/Count/CountWidget.h"
#include "Vesk/UI/Core/FindWidget/FindWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/TOCWidget/TOCWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"
#include "Vesk/UI/PhraseIndices/PhraseIndicesWidget/PhraseIndicesWidget.h"
#include "Vesk/UI/Search/SearchTabWidget.h"
#include "Vesk/UI/Search/SearchWidget.h"
#include "Vesk/UI/SubjectTree/SubjectTree/SubjectTreeWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/ISection.h"
#include "core/document/PhraseIndex.h"
#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "core/research/Note.h"
#include "core/search/Document.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/serialization/Serialization.h"
#include "core/text/TextPreProcess.h"
#include "search/lucene/Factory.h"

#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QWheelEvent>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWebEngineView>

using Vesk::UI::Document::DocumentWidget;

namespace {

// A book of the same shape as the sample book, one chapter a page, written
// left to right.
const char* const englishBook = R"(story 1 MainText : MainText
story 2 Footnote : Footnote
pagelayout 1 1
toc 0 level=0 : In Praise of Reading
section 1 Preface 1 : Preface
item 1 story=1 section=1 : <heading level="1">Preface</heading>
toc 1 level=1 parent=0 item=1 start=0 end=7 : Preface
item 2 story=1 section=1 : This small book is the first one to find its place in your library. It was written so that you come to know reading in this program, and so that we may talk for a few pages about books and libraries together.
item 3 story=1 section=1 : What lies before you comes in five short parts: it starts from why we read, speaks of the library and of good ways of reading, and ends with a few lines of verse.
section 2 Chapter 2 : Chapter One: Why We Read
item 4 story=1 section=2 : <heading level="1">Chapter One: Why We Read</heading>
toc 2 level=1 parent=0 item=4 start=0 end=19 : Chapter One: Why We Read
item 5 story=1 section=2 : From the day people could set a sign upon stone and clay, they wished to keep what they knew for others. The book carries on that old wish: a conversation that crosses the borders of time and place and seats a writer who lived centuries ago beside the reader of today.
item 6 story=1 section=2 : We read to know, yet we do not read only to know. Reading teaches us to look at the world through another's eyes, to be patient and to think before we judge. A book that is read is a lamp that does not go out.
item 7 story=1 section=2 : Every good book plants a new question in the reader's mind. Sometimes we find its answer in the same book, and sometimes we must go to another; and so one book leads us into a library.
section 3 Chapter 3 : Chapter Two: The Library, Home of Books
item 8 story=1 section=3 : <heading level="1">Chapter Two: The Library, Home of Books</heading>
toc 3 level=1 parent=0 item=8 start=0 end=31 : Chapter Two: The Library, Home of Books
item 9 story=1 section=3 : A library is not only a place to keep books; it is a map of what people know. In the old libraries books were ordered by the sciences, and cataloguers wrote down with care the name of every book, its writer and its subject, so that seekers would not lose their way.
item 10 story=1 section=3 : Today's library is in our hands. Hundreds of volumes can be gathered in one computer, searched through, and followed from one book to the next. Yet the soul of the library is what it always was: a quiet place to think.
item 11 story=1 section=3 : Everyone's own library mirrors what they care for. It is best built slowly and patiently, keeping the books we return to, and looked over now and then to see what we have read and what remains.
section 4 Chapter 4 : Chapter Three: How to Read
item 12 story=1 section=4 : <heading level="1">Chapter Three: How to Read</heading>
toc 4 level=1 parent=0 item=12 start=0 end=21 : Chapter Three: How to Read
item 13 story=1 section=4 : Hasty reading is like passing through a garden in darkness: we walk by the flowers and their scent never reaches us. A good book should be read slowly, with pauses, a sentence read twice, and what we understood told again to ourselves.
item 14 story=1 section=4 : Taking notes is the reader's companion. A few words in the margin or in a separate notebook remind us years later which sentence once amazed us.
item 15 story=1 section=4 : And finally, reading with others is another joy. Recommend a book you loved to a friend and talk about it; a book grows more alive in conversation.
section 5 Chapter 5 : Chapter Four: Reading in This Program
item 16 story=1 section=5 : <heading level="1">Chapter Four: Reading in This Program</heading>
toc 5 level=1 parent=0 item=16 start=0 end=31 : Chapter Four: Reading in This Program
item 17 story=1 section=5 : You have opened this book in a tab of its own. Every book you open from the library has its own tab; you can keep several books open side by side and move between them.
item 18 story=1 section=5 : On the library page all your books are listed. The contents of each book take you to the chapter you wish, and the page numbers show where in the book you are.
item 19 story=1 section=5 : You may read this sample book again whenever you like. It is the first book of your library and keeps its place there.
section 6 Conclusion 6 : Afterword
item 20 story=1 section=6 : <heading level="1">Afterword</heading>
toc 6 level=1 parent=0 item=20 start=0 end=9 : Afterword
item 21 story=1 section=6 : We close with a few lines written for this very book:
item 22 story=1 section=6 : <poem>I turn the leaves of an old book	that hides a hundred houses in its look<br/>On every page a people lives	and speaks to us and never leaves</poem>
item 23 story=1 section=6 : We hope your library grows richer day by day and that reading stays the companion of all your days.
page 1 number=1 layout=1
break page=1 item=1 offset=0
page 2 number=2 layout=1
break page=2 item=4 offset=0
page 3 number=3 layout=1
break page=3 item=8 offset=0
page 4 number=4 layout=1
break page=4 item=12 offset=0
page 5 number=5 layout=1
break page=5 item=16 offset=0
page 6 number=6 layout=1
break page=6 item=20 offset=0
)";

// The two books: the sample book the reader carries and the English one.
// Chapters are pages 1 to 6, each opened by a heading item; `words` holds a
// word each page alone has.
struct Book
{
    const char* series;
    // Serial numbers of the heading items, indexed by chapter from 0. In the English book
    // headings.at(2) is 8, the heading of Chapter Two, which opens page 3. A change to the book's
    // text that renumbers its items has to be followed here.
    QVector<int> headings;
    // Indexed like `headings`. Each word must occur just once in its book, because findHits()
    // waits for a list of exactly one hit, and must be missing from the other book, because
    // searchHits() takes the first hit of a search over both.
    QStringList words;
};

// An id other than 00801 gets the sample book, so a third book would need a branch of its own
// here. The books are function-local statics, so the returned reference stays good for the whole
// run.
const Book& bookOf(const QString& series)
{
    static const Book sample{"00001",
                             {1, 4, 8, 12, 16, 20},
                             {QStringLiteral("چرایی"), QStringLiteral("سنگ"), QStringLiteral("رایانه"),
                              QStringLiteral("تاریکی"), QStringLiteral("دلخواه"), QStringLiteral("پربارتر")}};
    static const Book english{"00801",
                              {1, 4, 8, 12, 16, 20},
                              {"verse", "clay", "computer", "darkness", "listed", "richer"}};
    return series == QLatin1String("00801") ? english : sample;
}

// The shared wait, with this test's patience by default.
template <class Condition> bool waitFor(Condition condition, int ms = 60000)
{
    // The qualified name matters: a bare waitFor here would find this template again and call
    // itself without end.
    return Vesk::Testing::waitFor(condition, ms);
}

// Makes the engine's asynchronous script call look like a plain function: the script is started,
// then events are handled until its callback has run or 30 seconds are over. Without a web view or
// page the result is an invalid QVariant, which reads as false, 0 or an empty list, so a caller
// that polls simply asks again.
QVariant js(DocumentWidget* page, const QString& script)
{
    auto* web = page->lazyTextView()->findChild<QWebEngineView*>();
    if (!web || !web->page())
        return {};
    QVariant result;
    // A flag of its own marks the end, since null is a proper answer of a script, as in shown(),
    // and could not be told from no answer yet.
    bool done = false;
    web->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    waitFor([&] { return done; }, 30000);
    return result;
}

// Reads a number as a label or an edit box shows it: digits are normalised first, as toInt() takes
// only plain ones, and grouping commas dropped, so "1,204" gives 1204. Text that is no number
// gives -1, which can match no page.
int number(const QString& text)
{
    bool ok = false;
    const int n = Vesk::Utility::TextPreProcess::normalizeDigit(text).remove(QLatin1Char(',')).toInt(&ok);
    return ok ? n : -1;
}

// What the book tab says of the place, and what the view shows there.
struct Shown
{
    // The -1 defaults make names() fail for a control that was not found or shows no number, as
    // pages count from 1 and chapters from 0.
    int counter = -1;
    // Index in the chapter box, from 0. In both books a chapter fills one page, so page 3 goes
    // with index 2.
    int chapter = -1;
    int pageBox = -1;
    // Text of the current entry in the contents tree, empty when no entry is current.
    QString contents;
    // The top of the main-text item asked about, in view pixels below the
    // top of the view; NaN while it is not laid out.
    double itemTop = qQNaN();
    // Stays NaN together with itemTop. Comparisons with NaN are false, so atTop(), runsAtTop() and
    // inView() all say no until the item has been measured, with no test of their own for it.
    double itemBottom = qQNaN();
    double viewHeight = 0;

    // The controls name the page (from 1), and the contents its chapter.
    bool names(int page, const QString& title) const
    {
        // For page 3 of the English book this wants counter 3, chapter index 2, page box 3 and the
        // contents at "Chapter Two: The Library, Home of Books". It holds only for books with one
        // page to a chapter.
        return counter == page && chapter == page - 1 && pageBox == page && contents == title;
    }
    // The item starts at the top of the view (its text there, the item's
    // own margin above it).
    bool atTop() const { return itemTop >= -viewHeight / 40 && itemTop <= viewHeight / 10; }
    // A line of the item stands at the top of the view.
    bool runsAtTop() const { return itemTop <= viewHeight / 10 && itemBottom > 0; }
    // Allows the same small overshoot above the view as atTop(), but reaches almost to the lower
    // edge: in a view 800 pixels high the item's top may lie from -20 up to, but not at, 780. An
    // item beginning in the last 20 pixels does not count as seen.
    bool inView() const { return itemTop >= -viewHeight / 40 && itemTop < viewHeight - 20; }
};

} // namespace

// The tests of places share one pattern: open() brings the book up, the move is made, shown() is
// polled until the item is where it belongs, settle() lets later effects happen, and a fresh
// shown() is judged. The second reading catches a view that arrives and then drifts, or controls
// that change late. Window, library and book tabs live through the whole run, so a row starts
// wherever the one before it left the book.
class ReaderPlacesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture::BookLibrary> m_library;
    // Declared after m_library and so destroyed before it, should cleanupTestCase() not have
    // emptied it already.
    std::unique_ptr<MainWindow> m_window;

    // Brings the book's tab to the front, adding it only when there is none, so that later rows go
    // on in the same tab at the place it was left. Gives null when no tab of the expected kind
    // appears or the view's list is not filled in time; callers check this with QVERIFY before
    // using the page.
    DocumentWidget* open(const QString& series)
    {
        auto* tabs = m_window->getDocumentTabWidget();
        if (!tabs->findTabById(series))
            m_window->addNewDocumentById(series);
        // The tab is looked up again because it may only just have been added. qobject_cast passes
        // null through, so the one check below covers both a missing tab and one of another kind.
        auto* tab = qobject_cast<Vesk::UI::Document::DocumentTabWidget*>(tabs->findTabById(series));
        if (!tab)
            return nullptr;
        tabs->setCurrentWidget(tab);
        m_window->activateDocumentPage();
        DocumentWidget* page = tab->documentWidget();
        // Laid out: the view's list holds its rows.
        if (!waitFor([&] {
                // typeof comes first because virtualHtml may not exist while the page is still
                // loading, and reading an undeclared name would throw. The paragraph count then
                // rules out a list that counts as loaded only because it is still empty.
                return js(page, "typeof virtualHtml!=='undefined'&&virtualHtml.m_ParaCount>0&&"
                                "virtualHtml.isLoadedItems()")
                    .toBool();
            }))
            return nullptr;
        return page;
    }

    // The counter, the chapter box and the page box are found below the tab, not below the
    // document widget, so shown() climbs the parents to reach them. The page has to sit in a
    // DocumentTabWidget: otherwise the climb ends at null, and the callers use the result at once.
    static QWidget* tabOf(DocumentWidget* page)
    {
        QWidget* tab = page;
        while (tab && !qobject_cast<Vesk::UI::Document::DocumentTabWidget*>(tab))
            tab = tab->parentWidget();
        return tab;
    }

    // Takes one reading of the controls and of the view; `item` is the serial number of a
    // main-text item. The controls are read first and the script runs after them while events are
    // handled, so during a move the two halves can belong to different moments. That is why the
    // tests judge a reading taken after settle().
    static Shown shown(DocumentWidget* page, int item)
    {
        QWidget* tab = tabOf(page);
        Shown s;
        if (auto* counter = tab->findChild<Vesk::UI::Core::CountWidget*>(QStringLiteral("CountWidget")))
            s.counter = number(counter->findChild<QLabel*>(QStringLiteral("checkedItemsCountLabel"))->text());
        s.chapter = tab->findChild<QComboBox*>(QStringLiteral("sectionBox_Combo"))->currentIndex();
        s.pageBox = number(tab->findChild<QLineEdit*>(QStringLiteral("pageEdit_Page"))->text());
        // An invalid current index gives an invalid value and so an empty string, which matches no
        // chapter title.
        s.contents = page->findChild<Vesk::UI::Core::TOCWidget*>()->treeView()->currentIndex().data().toString();
        // The script answers null while rows are loading or a scroll to a range is pending, so a
        // passing position is not taken for the final one. Only main-text elements are searched
        // for the id. The item's rectangle is scaled by the zoom before the container's top is
        // taken off: at zoom 1.1 an item at 100 in a container starting at 10 lies 110 - 10 = 100
        // pixels down.
        const QVariantList top =
            js(page, QStringLiteral("(function(){if(!virtualHtml.isLoadedItems()||virtualHtml.m_ScrollToRangeMap)"
                                    "return null;var all=document.querySelectorAll('[story=\"MainText\"]');"
                                    "for(var i=0;i<all.length;++i)if(all[i].id==='%1'){var z=virtualHtml.m_ZoomVal,"
                                    "c=virtualHtml.ContainerEl.getBoundingClientRect();"
                                    "var r=all[i].getBoundingClientRect();return [r.top*z-c.top,r.bottom*z-c.top,c.height];}"
                                    "return null;})()")
                         .arg(item))
                .toList();
        // A null answer turns into an empty list, which leaves the positions at NaN and the height
        // at 0.
        if (top.size() == 3) {
            s.itemTop = top.at(0).toDouble();
            s.itemBottom = top.at(1).toDouble();
            s.viewHeight = top.at(2).toDouble();
        }
        return s;
    }

    // The view has stopped moving, and what would follow a move (the
    // page's reading of the view a moment after it) has had its time.
    static void settle(DocumentWidget* page)
    {
        // The outcome is not checked here: if the view never comes to rest, the wait runs out and
        // the caller's next reading decides the test.
        waitFor([&] {
            return js(page, "virtualHtml.isLoadedItems()&&!virtualHtml.m_ScrollToRangeMap&&"
                            "!virtualHtml.m_JumpPaint")
                .toBool();
        });
        // A fixed pause, because the script state polled above does not tell whether the tab's
        // controls have caught up with the view.
        QTest::qWait(400);
    }

    // Takes the chapter from 0 and the title from the chapter box. The tests compare this text
    // with the contents entry, so the box and the contents must write a chapter's title alike.
    static QString chapterTitle(DocumentWidget* page, int chapter)
    {
        return tabOf(page)->findChild<QComboBox*>(QStringLiteral("sectionBox_Combo"))->itemText(chapter);
    }

    // Does nothing unless VESK_SCREENSHOT names a file. That file's folder and name are both used:
    // with /tmp/shot.png and the name contents-00801-3 the picture goes to
    // /tmp/contents-00801-3-shot.png, so the rows do not overwrite one another and the suffix
    // still sets the format.
    void screenshot(const QString& name)
    {
        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (!file.isEmpty())
            m_window->grab().save(QFileInfo(file).path() + QLatin1Char('/') + name + QLatin1Char('-') +
                                  QFileInfo(file).fileName());
    }

private slots:
    // The order counts: view factory, registrations and book store are set up before bootstrap,
    // the books are imported before they are indexed, and the window comes last, when the library
    // is complete. A QVERIFY that fails here keeps the test functions from running.
    void initTestCase()
    {
        Vesk::UI::Core::IWebEngineViewFactory::setInstance(std::make_shared<FakeWebViewFactory>());
        Vesk::Serialization::runQueuedRegistrations();
        Reader::bindBookStore();
        AppBase::AppRunner::bootstrap();
        // The folder and the copy in it vanish when this function returns, so the tests work from
        // what the import has put into the library. The copy gives importPackage() a file on disk
        // in place of a resource path.
        QTemporaryDir dir;
        const QString sample = dir.filePath("00001_001.mbk");
        QVERIFY(QFile::copy(":/ReaderApp/00001_001.mbk", sample));
        QVERIFY(Vesk::Library::LibraryService::getInstance()->importPackage(sample).ok);
        m_library = std::make_unique<Fixture::BookLibrary>();
        // The id has to be the one bookOf() and the data rows use for the English book.
        auto english = Fixture::volume("00801", 1, 1, QStringLiteral("In Praise of Reading"));
        english.languages = QStringList{QStringLiteral("en")};
        QVERIFY(m_library->import(english, englishBook));
        // Both books indexed, so that searches find their hits.
        QVERIFY(Vesk::Search::IAbstractFactory::setInstance(Vesk::Search::LucenePlusPlus::Factory::instance()));
        auto index = Vesk::Library::Indexer::createFTSIndexModel();
        QVERIFY(index);
        // searchHits() depends on what this writes: without the index its wait for a first result
        // would run out.
        Vesk::Library::Indexer::indexLibrary(*index, Vesk::Library::Indexer::ftsIndexPath(),
                                             *Vesk::Library::LibraryService::getInstance(), [] { return false; });

        m_window = std::make_unique<MainWindow>("id", QString());
        // A set size keeps the line breaks, and with them the height of the paragraphs, from
        // hanging on the desktop's choice of window size. The limits in Shown are mostly fractions
        // of the view's height and follow a change made here.
        m_window->resize(1400, 870);
        m_window->show();
        m_window->activateWindow();
        // Shortcuts fire only in the active window, so without this wait the key presses of the
        // first test could go nowhere.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // The window goes while the library and the application are still there. Resetting an empty
    // pointer does nothing, so this also holds when the set-up stopped before the window was made.
    void cleanupTestCase() { m_window.reset(); }

    // Before anything else is done, the zoom keys step the book's text in
    // and out and take it back to its own size.
    void zoomKeysFirstThing()
    {
        // Has to stay the first test function: Qt Test runs them in the order they are declared,
        // and this one expects a view that nobody has clicked in and whose zoom is still 1.0. The
        // last press brings the zoom back to 1.0 for the tests after it.
        DocumentWidget* page = open(QStringLiteral("00001"));
        QVERIFY(page);
        Vesk::UI::Core::ILazyTextView* view = page->lazyTextView();
        QCOMPARE(view->zoomFactor(), 1.0);
        const struct
        {
            QKeySequence key;
            // The factor expected after this press, counted on from the one before. The table is
            // therefore a path, 1.0 to 1.3 by tenths, back to 1.0, up to 1.1 and reset, and a row
            // cannot be moved or removed without working out those below it.
            double zoom;
        } presses[] = {{QKeySequence(Qt::CTRL | Qt::Key_Equal), 1.1},
                       {QKeySequence(Qt::CTRL | Qt::Key_Plus), 1.2},
                       {QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Plus), 1.3},
                       {QKeySequence(Qt::CTRL | Qt::Key_Minus), 1.2},
                       {QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Minus), 1.1},
                       {QKeySequence(Qt::CTRL | Qt::Key_0), 1.0},
                       {QKeySequence(Qt::CTRL | Qt::Key_Plus), 1.1},
                       {QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_0), 1.0}};
        for (const auto& press : presses) {
            // Sent to the window and not to the view, so the keys must work without the reader
            // having clicked into the text.
            QTest::keySequence(m_window.get(), press.key);
            // Compared with a tolerance, since a factor reached in steps need not equal the
            // literal bit for bit: 1.1 + 0.1 gives 1.2000000000000002 in doubles. The view's own
            // factor must be right at once, while the page's is polled, as it is reached through a
            // script.
            QVERIFY2(qFuzzyCompare(view->zoomFactor(), press.zoom), qPrintable(press.key.toString()));
            // The page's text is drawn at that size.
            QVERIFY(waitFor([&] { return qFuzzyCompare(js(page, "virtualHtml.m_ZoomVal").toDouble(), press.zoom); }));
        }
    }

    // Entries of the contents, activated one after the other down the
    // book by double-click and back up it by Enter, each bring their
    // chapter's heading to the top of the view; the tab names the chapter.
    void contentsEntries_data()
    {
        // `chapter` counts from 0, the row names from 1. `byKey` chooses Enter over the
        // double-click.
        QTest::addColumn<QString>("series");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<bool>("byKey");
        for (const char* series : {"00001", "00801"}) {
            for (int chapter = 1; chapter < 6; ++chapter)
                QTest::addRow("%s, down to %d by double-click", series, chapter + 1)
                    << QString(series) << chapter << false;
            // Starts at index 4 because the rows above end at index 5: activating the chapter
            // already shown would prove no movement. Run in order, a book's rows thus walk 2 to 6
            // and then 5 to 1.
            for (int chapter = 4; chapter >= 0; --chapter)
                QTest::addRow("%s, up to %d by Enter", series, chapter + 1) << QString(series) << chapter << true;
        }
    }
    void contentsEntries()
    {
        QFETCH(QString, series);
        QFETCH(int, chapter);
        QFETCH(bool, byKey);
        DocumentWidget* page = open(series);
        QVERIFY(page);
        const Book& book = bookOf(series);
        QTreeView* tree = page->findChild<Vesk::UI::Core::TOCWidget*>()->treeView();
        const QString title = chapterTitle(page, chapter);
        // The search must be recursive because the chapters are children of the book's title: in
        // the English book entry 0 is the only one at level 0 and the others name it as parent. A
        // flat search would see the title alone.
        const QModelIndexList found =
            tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, title, 1,
                                 Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY2(!found.isEmpty(), qPrintable(title));
        const QModelIndex entry = found.first();
        // Opens closed parents and scrolls the row into sight. Without it visualRect() could be
        // empty or lie outside the viewport, and the click below would miss the entry.
        tree->scrollTo(entry);
        if (byKey) {
            tree->setFocus();
            // Enter activates the current entry, so that is set first. This already puts the
            // contents on the right title; the proof that the book moved lies in the heading's
            // position, the counter and the two boxes.
            tree->setCurrentIndex(entry);
            QTest::keyClick(tree, Qt::Key_Return);
        } else {
            const QPoint at = tree->visualRect(entry).center();
            // An item view takes a double-click as activation only on the entry that was pressed
            // before it, hence the single click first. Both go to the viewport, whose coordinates
            // visualRect() uses.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        }
        const int item = book.headings.at(chapter);
        QVERIFY2(waitFor([&] { return shown(page, item).atTop(); }),
                 qPrintable(QStringLiteral("heading at %1").arg(shown(page, item).itemTop)));
        settle(page);
        const Shown now = shown(page, item);
        QVERIFY2(now.atTop(), qPrintable(QString::number(now.itemTop)));
        QVERIFY2(now.names(chapter + 1, title), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                               .arg(now.counter)
                                                               .arg(now.chapter)
                                                               .arg(now.pageBox)
                                                               .arg(now.contents)));
        screenshot(QStringLiteral("contents-%1-%2").arg(series).arg(chapter + 1));
    }

    // A find hit clicked in the find pane is shown with its word selected,
    // and the tab names its page, also a hit on the last pages.
    void findHits_data()
    {
        // The pages come as 5, 1, 6, 3, 2, 4, so each row has to leave the page of the one before,
        // with long and short jumps in both directions.
        QTest::addColumn<QString>("series");
        QTest::addColumn<int>("chapter");
        for (const char* series : {"00001", "00801"})
            for (int chapter : {4, 0, 5, 2, 1, 3})
                QTest::addRow("%s, page %d", series, chapter + 1) << QString(series) << chapter;
    }
    void findHits()
    {
        QFETCH(QString, series);
        QFETCH(int, chapter);
        DocumentWidget* page = open(series);
        QVERIFY(page);
        const QString word = bookOf(series).words.at(chapter);
        page->setVisibleFindPane(true);
        // The pane is made as the reader first opens it.
        QTest::mouseClick(tabOf(page)->findChild<QPushButton*>(QStringLiteral("bookTocSearchBtn")), Qt::LeftButton);
        // Looked up only after the click, since until the pane is first opened there is no
        // FindWidget to find.
        auto* find = page->findChild<Vesk::UI::Core::FindWidget*>();
        QVERIFY(find);
        find->doFind(word);
        auto* hits = find->findChild<QListView*>(QStringLiteral("findListView"));
        // Exactly one row, which rests on the words in Book being unique within their book.
        QVERIFY(waitFor([&] { return hits->model()->rowCount() == 1; }));
        const QModelIndex hit = hits->model()->index(0, 0);
        QTest::mouseClick(hits->viewport(), Qt::LeftButton, {}, hits->visualRect(hit).center());
        Vesk::UI::Core::ILazyTextView* view = page->lazyTextView();
        // The range is null while nothing is selected, so that is tested first. Asking for this
        // very word keeps the selection left by an earlier row from passing for the new one.
        QVERIFY(waitFor([&] { return view->selectionRange() && view->selectionRange()->getPlainText() == word; }));
        const auto selected = view->selectionRange();
        // The item comes from the selection, because a hit may lie in any paragraph of its page:
        // "clay" is in item 5, not in heading item 4. Being in view is enough here, as a hit need
        // not stand at the top.
        QVERIFY(waitFor([&] { return shown(page, selected->getStartItem()->getSerialNo()).inView(); }));
        settle(page);
        const Shown now = shown(page, selected->getStartItem()->getSerialNo());
        QVERIFY2(now.inView(), qPrintable(QString::number(now.itemTop)));
        QVERIFY2(now.names(chapter + 1, chapterTitle(page, chapter)),
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(now.counter).arg(now.chapter).arg(now.pageBox).arg(now.contents)));
        screenshot(QStringLiteral("find-%1-%2").arg(series).arg(chapter + 1));
    }

    // Each subject's place, opened as the subject page's arrow, a phrase
    // index's address and a subject tree's address open a place, is shown at
    // the top of the view with the subject's text selected to the end of its
    // paragraph, and the tab names its page.
    void subjectPlaces_data()
    {
        QTest::addColumn<int>("subject");
        QTest::addColumn<QString>("via");
        // Rows carry only the index into this list, and the test fetches the subject again by it,
        // which relies on sampleSubjects() giving the same order each time.
        const auto subjects = Vesk::Tools::sampleSubjects().subjects;
        for (const char* via : {"subject page", "phrase index", "subject tree"})
            for (int i = subjects.size() - 1; i >= 0; --i)
                QTest::addRow("%s: %s", via, qPrintable(subjects.at(i).subject)) << i << QString(via);
    }
    void subjectPlaces()
    {
        QFETCH(int, subject);
        QFETCH(QString, via);
        const auto s = Vesk::Tools::sampleSubjects().subjects.at(subject);
        // The book is open and laid out beforehand, so the move has to happen in this tab: `page`
        // is the widget all checks below look at.
        DocumentWidget* page = open(s.bookId);
        QVERIFY(page);
        // An address as the rows of each page write it.
        const QString address = QStringLiteral("openBook,%1,%2,%3,%4,%5,%6")
                                    .arg(s.bookId)
                                    .arg(s.volume)
                                    .arg(s.section)
                                    .arg(s.page)
                                    .arg(s.offset)
                                    .arg(s.length);
        // The three ways carry the same six values: book, volume, section, page, offset and
        // length. The two widgets get them as one comma-separated address, the controller's signal
        // as separate arguments with the page as text.
        if (via == QLatin1String("phrase index")) {
            // The widget is never shown and is gone at the end of this branch, before the waits
            // below, so opening the place must not depend on it living on.
            Vesk::UI::PhraseIndices::PhraseIndicesWidget indices({}, 0, QStringLiteral("PhraseIndices"));
            indices.onUserEvent(address);
        } else if (via == QLatin1String("subject tree")) {
            // The slot is called by name through the meta-object. A changed name or argument type
            // is therefore not caught when compiling; invokeMethod() returns false and the QVERIFY
            // fails.
            Vesk::UI::SubjectTree::SubjectTreeWidget tree;
            // As its address view's click reaches it.
            QVERIFY(QMetaObject::invokeMethod(&tree, "onUserEvent", Q_ARG(QVariant, address)));
        } else {
            emit Vesk::ApplicationController::instance()->openDocumentBySeriesId(
                s.bookId, s.volume, s.section, QString::number(s.page), s.offset, s.length);
        }
        Vesk::UI::Core::ILazyTextView* view = page->lazyTextView();
        // Only the beginning is compared, because the selection runs on past the subject's text to
        // the end of the paragraph.
        QVERIFY(waitFor([&] {
            return view->selectionRange() && view->selectionRange()->getPlainText().startsWith(s.text);
        }));
        // Both ends are checked together: in a paragraph "A B C" with the subject "B" the
        // selection has to be "B C", which begins with the subject and is also what the paragraph
        // ends with. A selection of "B" alone would pass the wait above and fail here.
        const auto selected = view->selectionRange();
        // The subject's paragraph from its text on.
        QVERIFY(selected->getStartItem()->getRange()->getPlainText().endsWith(selected->getPlainText()));
        const int item = selected->getStartItem()->getSerialNo();
        // Not atTop(), since a subject may begin in the middle of its paragraph and the lines
        // before it then lie above the view. In a view 800 pixels high an item from -60 to 90
        // passes runsAtTop(), while atTop() would refuse anything above -20.
        QVERIFY2(waitFor([&] { return shown(page, item).runsAtTop(); }),
                 qPrintable(QStringLiteral("item %1 at %2").arg(item).arg(shown(page, item).itemTop)));
        settle(page);
        const Shown now = shown(page, item);
        QVERIFY2(now.runsAtTop(), qPrintable(QString::number(now.itemTop)));
        // Sections count from 1 and the chapter box from 0, hence the minus one.
        QVERIFY2(now.names(s.page, chapterTitle(page, s.section - 1)),
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(now.counter).arg(now.chapter).arg(now.pageBox).arg(now.contents)));
        screenshot(QStringLiteral("subject-%1-%2").arg(via).arg(subject).replace(QLatin1Char(' '), QLatin1Char('-')));
    }

    // A note, chosen in the book's list of notes, is shown with its text
    // selected, and the tab names its page, down the book and back.
    void notePlaces_data()
    {
        QTest::addColumn<int>("subject");
        const auto subjects = Vesk::Tools::sampleSubjects().subjects;
        // The sample list must hold at least eight subjects, as at() does not allow an index
        // beyond the end.
        for (int i : {6, 0, 7, 3})
            QTest::newRow(qPrintable(subjects.at(i).subject)) << i;
    }
    void notePlaces()
    {
        QFETCH(int, subject);
        const auto s = Vesk::Tools::sampleSubjects().subjects.at(subject);
        DocumentWidget* page = open(s.bookId);
        QVERIFY(page);
        // Turns the same values an address carries into a range without moving the view, so the
        // selection awaited below can only come from activating the note.
        const auto place = MainWindow::placeInBook(*page->getDocument(), s.bookId, s.volume, s.section,
                                                   QString::number(s.page), s.offset, s.length);
        QVERIFY(place);
        auto note = std::make_shared<Vesk::Research::Model::Note>();
        QVERIFY(note->setRange(place));
        note->persistOrUpdate();
        // QVERIFY leaves the function on failure, so the note is removed by a guard and not by a
        // last line. Otherwise it would stay in the book's list for later rows. The guard holds
        // its own shared pointer to the note.
        auto cleanUp = qScopeGuard([note] { note->remove(); });
        auto* notes = page->findChild<QListView*>(QStringLiteral("researchListView"));
        QVERIFY(notes);
        QModelIndex row;
        QVERIFY(waitFor([&] {
            if (!notes->model())
                return false;
            // The list may get its model and the new note only after a while, so the whole search
            // is repeated on each poll. A row is known by the opening words of the subject's text;
            // the loop does not stop at a match, so of several the last one counts.
            for (int i = 0; i < notes->model()->rowCount(); ++i)
                if (notes->model()->index(i, 0).data().toString().startsWith(
                        Vesk::Utility::TextPreProcess::getWords(s.text, 3)))
                    row = notes->model()->index(i, 0);
            return row.isValid();
        }));
        // The book marks its new note first.
        settle(page);
        // The signal is emitted directly, because whether a single or a double click activates an
        // entry depends on the platform's style.
        notes->setCurrentIndex(row);
        emit notes->activated(row);
        Vesk::UI::Core::ILazyTextView* view = page->lazyTextView();
        QVERIFY(waitFor([&] {
            return view->selectionRange() && view->selectionRange()->getPlainText().startsWith(s.text);
        }));
        const int item = view->selectionRange()->getStartItem()->getSerialNo();
        QVERIFY(waitFor([&] { return shown(page, item).inView(); }));
        settle(page);
        const Shown now = shown(page, item);
        QVERIFY2(now.inView(), qPrintable(QString::number(now.itemTop)));
        QVERIFY2(now.names(s.page, chapterTitle(page, s.section - 1)),
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(now.counter).arg(now.chapter).arg(now.pageBox).arg(now.contents)));
        screenshot(QStringLiteral("note-%1").arg(subject));
    }

    // A hit of a library search, opened from its row, stands at the top of
    // its book's view, and the tab names its page.
    void searchHits_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<int>("chapter");
        for (const char* series : {"00001", "00801"})
            for (int chapter : {3, 0, 5})
                QTest::addRow("%s, page %d", series, chapter + 1) << QString(series) << chapter;
    }
    void searchHits()
    {
        QFETCH(QString, series);
        QFETCH(int, chapter);
        // Opened before the search so that `page` is known. The search then brings its own tab
        // forward, and the hit has to bring this page back, which the isVisible() in the wait
        // further down checks.
        DocumentWidget* page = open(series);
        QVERIFY(page);
        const QString word = bookOf(series).words.at(chapter);
        emit Vesk::ApplicationController::instance()->searchTextInLibrary(word);
        auto* tabs = m_window->getSearchTabWidget();
        // Read straight after the signal with no wait between, so the search tab must be made and
        // become current while the signal is being handled.
        auto* tab = qobject_cast<Vesk::UI::Search::SearchTabWidget*>(tabs->currentWidget());
        QVERIFY(tab && tab->searchWidget());
        Vesk::UI::Search::Widget* search = tab->searchWidget();
        // Finished results for this word are wanted: the text check shuts out an earlier search,
        // isSearching() a running one, and the row count an empty answer.
        QVERIFY(waitFor([&] {
            return search->getLastSearchText() == word && !search->isSearching() && search->searchModel() &&
                   search->searchModel()->rowCount() > 0;
        }));
        const auto hit = search->searchModel()
                             ->index(0, 0)
                             .data(Vesk::DocumentRole)
                             .value<std::shared_ptr<Vesk::Search::Document>>();
        QVERIFY(hit);
        // The first id begins with the five-character series, so an id starting with 00801 belongs
        // to the English book. value(0) gives an empty string for an empty list, so a hit without
        // ids fails the comparison instead of stopping the program.
        const QStringList ids = hit->getFieldValues(Vesk::Library::DocumentIndexFieldNames::DocumentId);
        QCOMPARE(ids.value(0).left(5), series);
        const int item = hit->getFieldValue(Vesk::Library::DocumentIndexFieldNames::ItemSerialNo).toInt();
        // As the hit's title is clicked.
        search->onUserEvent(QStringLiteral("openBookInExternalWidget,%1,0").arg(ids.join(QLatin1Char('|'))));
        // Visibility is tested first, so the view is measured only once its tab is in front. The
        // hit's paragraph may begin above the view, hence runsAtTop().
        QVERIFY(waitFor([&] { return page->isVisible() && shown(page, item).runsAtTop(); }));
        settle(page);
        const Shown now = shown(page, item);
        QVERIFY2(now.runsAtTop(), qPrintable(QString::number(now.itemTop)));
        QVERIFY2(now.names(chapter + 1, chapterTitle(page, chapter)),
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(now.counter).arg(now.chapter).arg(now.pageBox).arg(now.contents)));
        screenshot(QStringLiteral("search-%1-%2").arg(series).arg(chapter + 1));
    }

    // The other ways of moving, each through the book's chapters: the page
    // box, the arrows down the book and back up it, the page marks' list
    // from the last, and the wheel until each next heading passes the top.
    // After each the tab names the page at the top of the view.
    void otherMoves_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("move");
        for (const char* series : {"00001", "00801"})
            for (const char* move : {"page box", "next arrow", "previous arrow", "page marks", "wheel"})
                QTest::addRow("%s, %s", series, move) << QString(series) << QString(move);
    }
    void otherMoves()
    {
        QFETCH(QString, series);
        QFETCH(QString, move);
        DocumentWidget* page = open(series);
        QVERIFY(page);
        const Book& book = bookOf(series);
        QWidget* tab = tabOf(page);
        auto* edit = tab->findChild<QLineEdit*>(QStringLiteral("pageEdit_Page"));
        QVERIFY(edit);
        // Selecting all first makes the typed digits replace the old number: with 3 in the box,
        // typing 5 after it would give 35. The move happens on Enter.
        const auto typePage = [&](int number) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::number(number));
            QTest::keyClick(edit, Qt::Key_Return);
        };

        QTreeView* marks = page->findChild<Vesk::UI::Core::TOCWidget*>()->pageMarkView();
        if (move == QLatin1String("page marks")) {
            const auto document = page->getDocument();
            QVERIFY(document);
            // Positions count from 0, so position 2 is page 3. As each page opens a chapter, this
            // makes one mark for each chapter.
            for (int position = 0; position < book.headings.size(); ++position) {
                const auto shownPage = document->getPageByPosition(position);
                QVERIFY(shownPage);
                // A page may give no section; its mark is then stored with section number 0 and an
                // empty title.
                const auto section = shownPage->getTopmostSection();
                Vesk::Library::LibraryService::getInstance()->addPageMark(
                    document->getId(), section ? section->getSectionNumber() : 0,
                    section ? section->getTitle() : QString(), shownPage->getNumber(), QString());
            }
            // Exactly as many rows as chapters: the book must have had no marks before, and a
            // second run in the same library would have to clear them first.
            QVERIFY(waitFor([&] { return marks->model() && marks->model()->rowCount() == book.headings.size(); }));
        }
        // Finds the mark of a page by the digits in its text: everything else is stripped, so
        // "Page 3" becomes "3". This works only while the text holds no other number, since "3 of
        // 12" would become "312". An invalid index means no such mark.
        const auto markOf = [&](int number) {
            for (int row = 0; row < marks->model()->rowCount(); ++row) {
                const QModelIndex index = marks->model()->index(row, 0);
                QString digits = Vesk::Utility::TextPreProcess::normalizeDigit(index.data().toString());
                digits.remove(QRegularExpression(QStringLiteral("\\D")));
                if (digits == QString::number(number))
                    return index;
            }
            return QModelIndex();
        };

        // Upwards the loop below runs from the last chapter to the first: with six chapters i = 0
        // is index 5 and i = 5 is index 0.
        const bool upwards = move == QLatin1String("previous arrow") || move == QLatin1String("page marks");
        QWebEngineView* web = page->lazyTextView()->findChild<QWebEngineView*>();
        QVERIFY(web);
        for (int i = 0; i < book.headings.size(); ++i) {
            const int chapter = upwards ? book.headings.size() - 1 - i : i;
            const int item = book.headings.at(chapter);
            // Cleared for the wheel, which moves in notches and stops somewhere past the heading,
            // so an exact place at the top cannot be asked of it.
            bool atTop = true;
            // The arrows and the wheel move relative to where the book stands, so their first step
            // types the starting page: 1, or 6 for the previous arrow. Five real moves follow. A
            // page mark leads to its page from anywhere and needs no such start.
            if (move == QLatin1String("page box") || (i == 0 && move != QLatin1String("page marks"))) {
                typePage(chapter + 1);
            } else if (move == QLatin1String("next arrow")) {
                QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("NextPage_btnNext")), Qt::LeftButton);
            } else if (move == QLatin1String("previous arrow")) {
                QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("PreviousPage_btnPrevious")),
                                  Qt::LeftButton);
            } else if (move == QLatin1String("page marks")) {
                const QModelIndex mark = markOf(chapter + 1);
                QVERIFY2(mark.isValid(), qPrintable(QString::number(chapter + 1)));
                marks->setCurrentIndex(mark);
                emit marks->activated(mark);
            } else {
                // A notch at a time, as a reader turns the wheel, until the
                // heading has passed the point the page is read at.
                atTop = false;
                // The engine takes input in an inner widget that the view names as its focus
                // proxy; a wheel event sent to the view itself would not reach the page.
                QWidget* target = web->focusProxy() ? web->focusProxy() : web;
                const QPoint at(target->width() / 2, target->height() / 2);
                QVERIFY2(waitFor([&] {
                    const Shown now = shown(page, item);
                    // NaN means the heading is not laid out yet or the view is still moving, and
                    // the wheel is turned on. Being looked at before each turn, a heading that has
                    // already passed gets no further notch.
                    if (!qIsNaN(now.itemTop) && now.itemTop <= now.viewHeight / 10)
                        return true;
                    // 120 is one notch of a common wheel, and the minus sign turns it towards the
                    // end of the book.
                    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                                      Qt::NoModifier, Qt::NoScrollPhase, false);
                    // Each notch later than the one before, as the engine takes them.
                    wheel.setTimestamp(ulong(QDateTime::currentMSecsSinceEpoch()));
                    // The condition has a side effect: each poll that finds the heading still
                    // below the mark turns the wheel once and gives the view 50 ms to follow.
                    QApplication::sendEvent(target, &wheel);
                    QTest::qWait(50);
                    return false;
                }),
                         qPrintable(QStringLiteral("heading %1").arg(chapter + 1)));
            }
            if (atTop)
                QVERIFY2(waitFor([&] { return shown(page, item).atTop(); }),
                         qPrintable(QStringLiteral("heading %1 at %2").arg(chapter + 1).arg(shown(page, item).itemTop)));
            settle(page);
            const Shown now = shown(page, item);
            QVERIFY2(now.names(chapter + 1, chapterTitle(page, chapter)),
                     qPrintable(QStringLiteral("page %5: %1 %2 %3 %4")
                                    .arg(now.counter)
                                    .arg(now.chapter)
                                    .arg(now.pageBox)
                                    .arg(now.contents)
                                    .arg(chapter + 1)));
        }
        // For "page box" and the English book the name becomes page-box-00801; the blanks are
        // replaced after both values are filled in.
        screenshot(QStringLiteral("%1-%2").arg(move).arg(series).replace(QLatin1Char(' '), QLatin1Char('-')));
    }
};

int main(int argc, char** argv)
{
    // Comes before the library is first touched, as the tests import books, write an index and
    // save notes and page marks.
    Vesk::Testing::isolateUserFolders();
    // As the shell does: the back-end is bound before the application,
    // while the web engine can still declare its pages' URL schemes.
    if (!Vesk::UI::Core::getILazyTextViewFactoryInstanceFunction())
        qFatal("The text-view back-end cannot be loaded");
    QApplication app(argc, argv);
    // Created after the application and so destroyed before it, as the window it may still own
    // needs a living QApplication.
    ReaderPlacesTest test;
    // The number of failed tests becomes the exit code, so 0 means that none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readerplaces.moc"
