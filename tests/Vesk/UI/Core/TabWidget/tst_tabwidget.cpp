/*
 * Exercises a tab widget that makes its pages from a template class, finds them again by id, can
 * keep a plus tab last, and saves its tabs to a stream from which they are rebuilt lazily. Many
 * tests start from Tabs, which sets the options and hands over a PageLabel as the template; the
 * Page inside it carries an id, a title and a line of state that a test can read or set. Static
 * members of PageLabel record how often it was built and under which parent. LaidOutTabs instead
 * compares plain QTabWidgets with and without a layout guard. init() resets the refused ids and
 * the default locale before each test, since both are shared by the whole process.
 */
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/Flash/FlashWidget.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/TabWidget/ITabPage.h"
#include "Vesk/UI/Core/TabWidget/TabLayoutGuard.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"

#include "core/base/EventFilter.h"
#include "core/serialization/Serialization.h"

#include "tests/support/TestSupport.h"

#include <QHBoxLayout>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTranslator>

using namespace Vesk::UI::Core;

namespace {
// Ids that Page::initTab() turns down. A test adds to it before asking for the tab, and init()
// empties it again.
QStringList g_refused;

// A page showing one "book" by id; its state is a line of text.
class Page : public QWidget, public ITabPage
{
public:
    QString getTabId() const override { return id; }
    // The call is counted even when it is refused, and a refusal leaves the id and title as they
    // were. Asking again for the id already shown succeeds without setting the title anew. The
    // window title is what the tab's caption follows.
    bool initTab(const QString& newId) override
    {
        ++initCalls;
        if (g_refused.contains(newId))
            return false;
        if (newId != id) {
            id = newId;
            setWindowTitle(QStringLiteral("Book ") + newId);
        }
        return true;
    }
    // The page has no model to offer, and scrollTo() below ignores its arguments.
    QAbstractItemModel* model() const override { return nullptr; }
    void scrollTo(const QModelIndex&, int, QAbstractItemView::ScrollHint) override {}

    QString id;
    // What the stream operators of PageLabel save and load.
    QString state;
    int initCalls = 0;
};
} // namespace

// The tab's label, the template class of the tab widgets below.
class PageLabel : public ContainerWidget
{
    Q_OBJECT
public:
    // Q_INVOKABLE lets the label be built from its meta object, which is how the tab widget is
    // given its template class. The page becomes a child of the label through the layout and is
    // deleted with it.
    Q_INVOKABLE explicit PageLabel(QWidget* parent = nullptr) : ContainerWidget(parent), page(new Page)
    {
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(page);
        setBuddy(page);
        ++made;
        madeUnder = parent;
    }
    Page* page;
    // Counts from the start of the process, template labels included, so a test takes the value
    // first and compares the difference.
    static int made;
    // The parent the last label was made under.
    static QWidget* madeUnder;
};
int PageLabel::made = 0;
QWidget* PageLabel::madeUnder = nullptr;

// Writes just the page's line of text; the id and title are separate fields of the saved record,
// as stateSkipsFreshAndPlusTabsButCountsThemInTheIndex() reads them.
QDataStream& operator<<(QDataStream& s, const PageLabel& l)
{
    return s << l.page->state;
}
QDataStream& operator>>(QDataStream& s, PageLabel& l)
{
    return s >> l.page->state;
}

namespace {
// A tab widget as a form builds it: options first, then the template page.
struct Tabs
{
    // The options come before the template page because they decide its fate: with remainLast it
    // stays as the first tab, without it the widget starts with no page tab and keeps just the
    // class.
    explicit Tabs(bool plus = false, bool remainLast = false)
    {
        tabs.setTabsClosable(true);
        tabs.setRemainLastTab(remainLast);
        if (plus)
            tabs.setVisiblePlusButton(true);
        auto* form = new PageLabel;
        tabs.addTab(form, QString());
        // When the template was not kept as a tab, indexOf() gives -1 and this caption names no
        // tab.
        tabs.setTabText(tabs.indexOf(form), QStringLiteral("Tab 1"));
        tabs.resize(600, 300);
    }
    Page* page(int i) const
    {
        auto* label = qobject_cast<PageLabel*>(tabs.getWidget(i));
        return label ? label->page : nullptr;
    }
    QByteArray state() const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << tabs;
        return bytes;
    }
    // Reads into the widget as it stands, so restoring does not clear the tabs already there.
    void restore(const QByteArray& bytes)
    {
        QDataStream in(bytes);
        in >> tabs;
    }
    TabWidget tabs;
};

// Runs `inspect` on the menu that the call opens, then closes it; false
// when no menu opened.
bool whileMenuOpen(QMenu* menu, const std::function<void()>& call, const std::function<void()>& inspect)
{
    bool opened = false;
    // The timer has to be queued before the call: a menu that blocks in its own event loop would
    // otherwise keep control, and nothing could inspect or close it. From inside that loop the
    // timer fires with the menu visible.
    QTimer::singleShot(0, menu, [&] {
        opened = menu->isVisible();
        if (opened) {
            // A failed check inside inspect() returns from inspect() alone, so the menu is still
            // closed and the test does not hang.
            inspect();
            menu->close();
        }
    });
    call();
    // If no menu opened, the timer is still waiting; serving it here makes it run while the
    // captured locals exist.
    QCoreApplication::processEvents();
    return opened;
}

// Answers each lookup with the source text in capitals, so a text that was read again is told from
// one that was kept.
class UpperTranslator : public QTranslator
{
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return QString::fromUtf8(source).toUpper();
    }
    // A translator without loaded data counts as empty, and installing an empty one sends no
    // LanguageChange event.
    bool isEmpty() const override { return false; }
};
} // namespace

class TestTabWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void firstPageIsTheTemplate();
    void templateCanStay();
    void noTemplateMakesNothing();
    void templateGivenByClass();
    void pageBuiltInPlaceIsNotMoved();
    void templateTabsAreMadeWhereTheyGo();
    void measureAfreshRetakesSizes();
    void sameIdGivesSameTab();
    void freshPageIsReusedForAnId();
    void refusedIdLosesItsTab();
    void titlesFollowPages();
    void titleDirection();
    void defaultCaptionsAreIgnoredOnFirstTab();
    void closeRules();
    void closeTabByIdOfUnknownIdClosesFreshPage();

    void plusTabStaysLast();
    void plusTabWithRemainLastTab();
    void plusTabOffRemovesItOnce();
    void plusButtonMovesToCornerWhileScrolling();

    void stateRoundTripIsLazy();
    void stateSkipsFreshAndPlusTabsButCountsThemInTheIndex();
    void unbuiltLazyTabKeepsItsBytes();
    void restoringTwiceAddsNoDuplicates();
    void restoredTitleDoesNotGrow();
    void truncatedStateAddsNothing();
    void stateEndingAfterRecordsSelectsFirstTab();
    void registration();

    void navigationMenuPagesByTwenty();
    void navigationMenuStaysInTheWindow();
    void contextMenuRules();
    void menusOpenWithTheirLook();
    void closeAllButThis();
    void goToNextStopsBeforePlusTab();
    void closeButtonStyle();
    void loneTabClosesByMenuAndMiddleClick();
    void languageChangeRereadsTexts();

    void guardedLayoutPlacesAsUnguarded_data();
    void guardedLayoutPlacesAsUnguarded();
    void guardDropsRequestsThatChangeNothing();
};

// Lets the tab widget save and load a PageLabel through the stream operators above; the tests of
// the saved state depend on it.
void TestTabWidget::initTestCase()
{
    Vesk::UI::registerSerializableObject<PageLabel>();
}

// Runs before each test. languageChangeRereadsTexts() leaves the Persian locale behind, and
// caption prefixes and menu direction depend on the locale.
void TestTabWidget::init()
{
    g_refused.clear();
    QLocale::setDefault(QLocale(QLocale::English));
}

void TestTabWidget::firstPageIsTheTemplate()
{
    Tabs t;
    QCOMPARE(t.tabs.count(), 0);
    QCOMPARE(t.tabs.templateMetaObject(), &PageLabel::staticMetaObject);
    // The template was taken out but its class was remembered, so the first new tab is a fresh
    // PageLabel at index 0, with no id yet.
    const int i = t.tabs.addNewTab();
    QCOMPARE(i, 0);
    QVERIFY(qobject_cast<PageLabel*>(t.tabs.widget(0)));
    QVERIFY(t.page(0)->id.isEmpty());
}

void TestTabWidget::templateCanStay()
{
    Tabs t(false, true);
    QCOMPARE(t.tabs.count(), 1);
    // The template's own page is wired like any page.
    t.page(0)->setWindowTitle(QStringLiteral("Start"));
    // The tab widget puts two spaces before the title it takes from a page.
    QCOMPARE(t.tabs.tabText(0), QStringLiteral("  Start"));
}

void TestTabWidget::noTemplateMakesNothing()
{
    // With true as the second argument the widget does without templates: the first page added
    // stays an ordinary tab, and each way of asking for a new one fails, with -1 for an index and
    // null for a page.
    TabWidget tabs(nullptr, true);
    tabs.addTab(new QWidget, QStringLiteral("x"));
    QCOMPARE(tabs.count(), 1);
    QVERIFY(!tabs.templateMetaObject());
    QCOMPARE(tabs.addNewTab(), -1);
    QVERIFY(!tabs.addNewTabById(QStringLiteral("a")));
    QCOMPARE(tabs.addNewLazyTab(QStringLiteral("a"), QStringLiteral("A")), -1);
}

// A class given instead of a template page: nothing is built until a tab is
// asked for, later pages are ordinary tabs, and new tabs start as the
// template's would.
void TestTabWidget::templateGivenByClass()
{
    const int before = PageLabel::made;
    TabWidget tabs;
    // The second argument is the id that tabs from addNewTab() start with, as the check on the
    // label's page shows.
    tabs.setTemplateMetaObject(&PageLabel::staticMetaObject, QStringLiteral("start"));
    QCOMPARE(PageLabel::made, before);
    QCOMPARE(tabs.count(), 0);
    // In a widget without a template class this first page would have become the template; here it
    // remains a tab, and the next new one lands at index 1.
    tabs.addTab(new QWidget, QStringLiteral("x"));
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(tabs.templateMetaObject(), &PageLabel::staticMetaObject);
    QCOMPARE(tabs.addNewTab(), 1);
    auto* label = qobject_cast<PageLabel*>(tabs.widget(1));
    QVERIFY(label);
    QCOMPARE(label->page->id, QStringLiteral("start"));
    // The tab opened as "start" already has an id, so it is not taken over for "a" and the count
    // rises to 3.
    QVERIFY(tabs.addNewTabById(QStringLiteral("a")));
    QCOMPARE(tabs.count(), 3);

    // A widget without templates keeps having none.
    TabWidget plain(nullptr, true);
    plain.setTemplateMetaObject(&PageLabel::staticMetaObject);
    QVERIFY(!plain.templateMetaObject());
    QCOMPARE(plain.addNewTab(), -1);
}

// A page made in the tab widget's page parent stays where it was made when
// it is added: moving it would have the style sheets go over its tree again.
void TestTabWidget::pageBuiltInPlaceIsNotMoved()
{
    QTabWidget tabs;
    tabs.setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    QWidget* home = tabPageParent(&tabs);
    // The page parent is a widget inside the tab widget, directly below it, and not the tab widget
    // itself.
    QVERIFY(home && home != &tabs && home->parentWidget() == &tabs);
    auto* page = new QWidget(home);
    new QLabel(page);
    int moves = 0;
    // Returning false lets the event go on to the page, so counting does not alter what is being
    // measured.
    Vesk::EventFilter counter(QEvent::ParentChange, [&moves](QObject*, QEvent*) {
        ++moves;
        return false;
    });
    page->installEventFilter(&counter);
    tabs.addTab(page, QStringLiteral("p"));
    QCOMPARE(tabs.indexOf(page), 0);
    QCOMPARE(page->parentWidget(), home);
    QCOMPARE(moves, 0);
    // Built anywhere else, the page moves in.
    auto* other = new QWidget(&tabs);
    other->installEventFilter(&counter);
    tabs.addTab(other, QStringLiteral("o"));
    QCOMPARE(other->parentWidget(), home);
    QCOMPARE(moves, 1);
    QVERIFY(!tabPageParent(nullptr));
}

// New tabs and restored ones are made where they end up, and are not moved
// in: a move has the style sheets go over the page's whole tree again.
void TestTabWidget::templateTabsAreMadeWhereTheyGo()
{
    Tabs t;
    const int i = t.tabs.addNewTab();
    QCOMPARE(PageLabel::madeUnder, tabPageParent(&t.tabs));
    QCOMPARE(t.tabs.widget(i)->parentWidget(), PageLabel::madeUnder);

    t.tabs.addNewTabById(QStringLiteral("a"));
    const QByteArray bytes = t.state();
    Tabs restored;
    restored.restore(bytes);
    QWidget* standIn = restored.tabs.widget(restored.tabs.currentIndex());
    // Forgets the earlier parent, so that the comparison below can be met only by a label built
    // after this point.
    PageLabel::madeUnder = nullptr;
    restored.tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&restored.tabs));
    QCOMPARE(PageLabel::madeUnder, standIn);
    QCOMPARE(restored.tabs.getWidget(restored.tabs.currentIndex())->parentWidget(), standIn);
}

// Layouts keep what they measured, and a widget styled for the first time
// does not tell them; measured afresh, a tree's layouts take every widget's
// size again.
void TestTabWidget::measureAfreshRetakesSizes()
{
    // Changing the hint directly, without updateGeometry(), imitates a widget whose size changed
    // without its layouts being told.
    struct Measured : QWidget
    {
        QSize hint{10, 10};
        QSize sizeHint() const override { return hint; }
    };
    QWidget root;
    auto* box = new QWidget(&root);
    (new QHBoxLayout(&root))->addWidget(box);
    auto* leaf = new Measured;
    (new QHBoxLayout(box))->addWidget(leaf);
    // Asking for the hint once fills the caches of both layouts. The leaf then grows from 10 to
    // 300, yet the root repeats its old answer until the tree is measured afresh.
    const int before = root.sizeHint().width();
    leaf->hint = QSize(300, 10);
    QCOMPARE(root.sizeHint().width(), before);
    measureAfresh(&root);
    QVERIFY2(root.sizeHint().width() >= 300, qPrintable(QString::number(root.sizeHint().width())));
    // A null widget is accepted and ignored.
    measureAfresh(nullptr);
}

void TestTabWidget::sameIdGivesSameTab()
{
    Tabs t;
    ITabPage* a = t.tabs.addNewTabById(QStringLiteral("a"));
    ITabPage* b = t.tabs.addNewTabById(QStringLiteral("b"));
    QVERIFY(a && b && a != b);
    QCOMPARE(t.tabs.currentIndex(), 1);
    // Asking again returns the same page, makes its tab current and calls initTab() once more,
    // which is why initCalls is 2 although the count stays at 2 tabs.
    QCOMPARE(t.tabs.addNewTabById(QStringLiteral("a")), a);
    QCOMPARE(t.tabs.count(), 2);
    QCOMPARE(t.tabs.currentIndex(), 0);
    QCOMPARE(t.page(0)->initCalls, 2);
    // The index is an output: it is set to the found position, and back to -1 when the id is
    // unknown.
    int index = -1;
    QCOMPARE(t.tabs.findTabById(QStringLiteral("b"), &index), t.tabs.widget(1));
    QCOMPARE(index, 1);
    QVERIFY(!t.tabs.findTabById(QStringLiteral("c"), &index));
    QCOMPARE(index, -1);
    QCOMPARE(t.tabs.getTabId(1), QStringLiteral("b"));
}

void TestTabWidget::freshPageIsReusedForAnId()
{
    Tabs t;
    t.tabs.addNewTab();
    // Stands for a start id that a fresh tab may carry. Giving the tab a real id must drop it, or
    // it would compete with "b" later.
    t.tabs.widget(0)->setProperty("initTab", QStringLiteral("x"));
    ITabPage* page = t.tabs.addNewTabById(QStringLiteral("b"));
    // The fresh tab has no id, so it takes "b" instead of a second tab being made.
    QCOMPARE(t.tabs.count(), 1);
    QCOMPARE(page, static_cast<ITabPage*>(t.page(0)));
    QCOMPARE(t.tabs.widget(0)->property("TabId").toString(), QStringLiteral("b"));
    QVERIFY(!t.tabs.widget(0)->property("initTab").isValid());
    QCOMPARE(t.page(0)->id, QStringLiteral("b"));
}

void TestTabWidget::refusedIdLosesItsTab()
{
    Tabs t;
    t.tabs.addNewTabById(QStringLiteral("a"));
    // The page can refuse only after it has been made, so the tab for "bad" must be taken away
    // again, leaving "a" at index 0.
    g_refused << QStringLiteral("bad");
    QVERIFY(!t.tabs.addNewTabById(QStringLiteral("bad")));
    QCOMPARE(t.tabs.count(), 1);
    QCOMPARE(t.tabs.getTabId(0), QStringLiteral("a"));
}

void TestTabWidget::titlesFollowPages()
{
    Tabs t;
    t.tabs.addNewTabById(QStringLiteral("a"));
    QCOMPARE(t.tabs.tabText(0), QStringLiteral("  Book a"));
    t.page(0)->setWindowTitle(QStringLiteral("Another"));
    QCOMPARE(t.tabs.tabText(0), QStringLiteral("  Another"));
    // The tooltip carries the bare title, without the two leading spaces of the caption.
    QCOMPARE(t.tabs.tabToolTip(0), QStringLiteral("Another"));
}

void TestTabWidget::titleDirection()
{
    Tabs t;
    t.tabs.addNewTabById(QStringLiteral("a"));
    const QString title = QStringLiteral("کتاب (جلد ۱)");
    t.page(0)->setWindowTitle(title);
    // In an English locale a right-to-left title gets three spaces and U+202B, the right-to-left
    // embedding mark, so that its brackets and digits are ordered as in Persian text. The tooltip
    // stays unmarked.
    QCOMPARE(t.tabs.tabText(0), QStringLiteral("   ") + QChar(0x202B) + title);
    QCOMPARE(t.tabs.tabToolTip(0), title);
    QLocale::setDefault(QLocale(QLocale::Persian));
    // The added space makes the title differ from the current one: setting an equal window title
    // signals no change, and the caption would not be worked out again for the new locale.
    t.page(0)->setWindowTitle(title + QLatin1Char(' '));
    QCOMPARE(t.tabs.tabText(0), QStringLiteral("  ") + title + QLatin1Char(' '));

    // A title without right-to-left letters, as a PDF book named by its
    // file has, reads left to right as a whole in a right-to-left tab: laid
    // out as the tab bar lays it out, each character stands right of the
    // one before.
    for (const QString& name : {QStringLiteral("00951_001"), QStringLiteral("Book 2, part 3")}) {
        t.page(0)->setWindowTitle(name);
        const QString text = t.tabs.tabText(0);
        QCOMPARE(t.tabs.tabToolTip(0), name);
        QTextLayout layout(text, t.tabs.tabBar()->font());
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // Skips whatever the tab widget put in front of the name, so the positions compared belong
        // to the name's own characters.
        const int from = text.indexOf(name.at(0));
        // A number or comma placed by right-to-left rules would jump left of its predecessor. For
        // "00951_001", 9 characters give 8 comparisons, each of which must move to the right.
        for (int i = 1; i < name.size(); ++i)
            QVERIFY2(line.cursorToX(from + i) > line.cursorToX(from + i - 1),
                     qPrintable(QStringLiteral("%1 at %2").arg(name).arg(i)));
    }
    QLocale::setDefault(QLocale(QLocale::English));
}

void TestTabWidget::defaultCaptionsAreIgnoredOnFirstTab()
{
    Tabs t;
    t.tabs.addNewTabById(QStringLiteral("a"));
    t.tabs.addNewTabById(QStringLiteral("b"));
    // Captions that look like form defaults do not replace the page's title on the first tab. The
    // same "Tab 1" is accepted on the second tab further down.
    for (const char* caption : {"Tab 1", "Page", "Tab", "My Page 2"}) {
        t.tabs.setTabText(0, QLatin1String(caption));
        QCOMPARE(t.tabs.tabText(0), QStringLiteral("  Book a"));
    }
    // A caption set directly is shown as given, without the leading spaces that page titles get.
    t.tabs.setTabText(0, QStringLiteral("Own"));
    QCOMPARE(t.tabs.tabText(0), QStringLiteral("Own"));
    t.tabs.setTabText(1, QStringLiteral("Tab 1"));
    QCOMPARE(t.tabs.tabText(1), QStringLiteral("Tab 1"));
}

void TestTabWidget::closeRules()
{
    // A widget that keeps a last tab refuses to close it.
    Tabs kept(false, true);
    QCOMPARE(kept.tabs.count(), 1);
    // Emitting the signal takes the same path as a click on the tab's close button.
    emit kept.tabs.tabCloseRequested(0);
    QCOMPARE(kept.tabs.count(), 1);

    // One that may be left empty closes its lone tab.
    Tabs t;
    t.tabs.addNewTabById(QStringLiteral("a"));
    emit t.tabs.tabCloseRequested(0);
    QCOMPARE(t.tabs.count(), 0);
    t.tabs.addNewTabById(QStringLiteral("a"));
    t.tabs.addNewTabById(QStringLiteral("b"));
    // With the first tab kept, a close request for index 0 is ignored while the one for index 1 is
    // carried out.
    t.tabs.setRemainFirstTab(true);
    emit t.tabs.tabCloseRequested(0);
    QCOMPARE(t.tabs.count(), 2);
    emit t.tabs.tabCloseRequested(1);
    QCOMPARE(t.tabs.count(), 1);
    // By id, the first tab goes whatever the switches say.
    QVERIFY(t.tabs.closeTabById(QStringLiteral("a")));
    QCOMPARE(t.tabs.count(), 0);
    // The tab is gone and no fresh page is left to take its place, so the second call reports
    // false.
    QVERIFY(!t.tabs.closeTabById(QStringLiteral("a")));
}

void TestTabWidget::closeTabByIdOfUnknownIdClosesFreshPage()
{
    Tabs t;
    t.tabs.addNewTabById(QStringLiteral("a"));
    t.tabs.addNewTab();
    // When no tab has the id, a page without an id is closed instead and the call returns true, so
    // true does not prove that the id was found. The tab "a" must survive.
    QVERIFY(t.tabs.closeTabById(QStringLiteral("unknown")));
    QCOMPARE(t.tabs.count(), 1);
    QCOMPARE(t.tabs.getTabId(0), QStringLiteral("a"));
}

void TestTabWidget::plusTabStaysLast()
{
    // The plus button is itself a tab, disabled and marked by a property. It is part of count(),
    // so each count in this test is one more than the number of pages.
    Tabs t(true);
    QCOMPARE(t.tabs.count(), 1);
    QVERIFY(t.tabs.widget(0)->property("TabPlusButton").toBool());
    QVERIFY(!t.tabs.isTabEnabled(0));
    t.tabs.addNewTabById(QStringLiteral("a"));
    t.tabs.addNewTabById(QStringLiteral("b"));
    QCOMPARE(t.tabs.count(), 3);
    QCOMPARE(t.tabs.getTabId(1), QStringLiteral("b"));
    QVERIFY(t.tabs.widget(2)->property("TabPlusButton").toBool());
    // Appended behind the plus tab, a page moves in front of it.
    auto* extra = new PageLabel;
    t.tabs.addTab(extra, QStringLiteral("extra"));
    QCOMPARE(t.tabs.indexOf(extra), 2);
    QCOMPARE(t.tabs.tabText(2), QStringLiteral("extra"));
    QVERIFY(t.tabs.widget(3)->property("TabPlusButton").toBool());
    // The plus tab cannot stay current: choosing index 3 falls back to its neighbour at 2.
    t.tabs.setCurrentIndex(3);
    QCOMPARE(t.tabs.currentIndex(), 2);
    // The plus button makes a fresh tab in front of the plus tab.
    QSignalSpy clicked(&t.tabs, &TabWidget::plusButtonClick);
    // The tabs are now a, b, extra, the fresh page and the plus tab, which makes 5 with the fresh
    // one current at 3.
    t.tabs.on_plusButtonClick();
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(t.tabs.count(), 5);
    QCOMPARE(t.tabs.currentIndex(), 3);
    QVERIFY(t.page(3)->id.isEmpty());
    // Closing the only real tab is allowed with the plus tab on.
    Tabs one(true);
    one.tabs.addNewTabById(QStringLiteral("a"));
    emit one.tabs.tabCloseRequested(0);
    QCOMPARE(one.tabs.count(), 1);
    QVERIFY(one.tabs.widget(0)->property("TabPlusButton").toBool());
}

void TestTabWidget::plusTabWithRemainLastTab()
{
    Tabs t(true, true);
    // The kept template page and the plus tab make 2. The id "a" then takes over the fresh
    // template page, so the count does not change.
    QCOMPARE(t.tabs.count(), 2);
    t.tabs.addNewTabById(QStringLiteral("a"));
    QCOMPARE(t.tabs.count(), 2);
    // The last page is closed but replaced by a fresh one, which is why the count stays 2 and the
    // id at index 0 is empty.
    emit t.tabs.tabCloseRequested(0);
    QCOMPARE(t.tabs.count(), 2);
    QVERIFY(t.page(0)->id.isEmpty());
    QVERIFY(t.tabs.widget(1)->property("TabPlusButton").toBool());
}

void TestTabWidget::plusTabOffRemovesItOnce()
{
    Tabs t(true);
    t.tabs.addNewTabById(QStringLiteral("a"));
    // Later adding and closing must neither bring the plus tab back nor take a page away in its
    // stead.
    t.tabs.setVisiblePlusButton(false);
    QCOMPARE(t.tabs.count(), 1);
    QCOMPARE(t.tabs.getTabId(0), QStringLiteral("a"));
    t.tabs.addNewTabById(QStringLiteral("b"));
    emit t.tabs.tabCloseRequested(1);
    QCOMPARE(t.tabs.count(), 1);
    QVERIFY(!t.tabs.widget(0)->property("TabPlusButton").toBool());
}

void TestTabWidget::plusButtonMovesToCornerWhileScrolling()
{
    Tabs t(true);
    t.tabs.tabBar()->setUsesScrollButtons(true);
    // A narrow bar is what makes the tabs overflow. There are two plus buttons, one in the plus
    // tab and one in the corner, and just one of them should show at a time.
    t.tabs.resize(200, 200);
    t.tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.tabs));
    auto* corner = t.tabs.findChild<QPushButton*>(QStringLiteral("AddTab"));
    auto* inTab = t.tabs.findChild<QPushButton*>(QStringLiteral("AddTabPlusButton"));
    QVERIFY(corner && inTab);
    QVERIFY(corner->isHidden());
    for (int i = 0; i < 12; ++i)
        t.tabs.addNewTabById(QStringLiteral("a long book title %1").arg(i));
    // The switch may come through the event loop, so these checks retry for a while instead of
    // looking once.
    QTRY_VERIFY(!corner->isHidden());
    QVERIFY(inTab->isHidden());
    // Closes from the front until the plus tab alone is left; one short title in a bar 600 wide
    // then fits without scrolling.
    while (t.tabs.count() > 1)
        emit t.tabs.tabCloseRequested(0);
    t.tabs.addNewTabById(QStringLiteral("x"));
    t.tabs.resize(600, 200);
    QTRY_VERIFY(corner->isHidden());
    QVERIFY(!inTab->isHidden());
}

void TestTabWidget::stateRoundTripIsLazy()
{
    Tabs saved;
    for (const char* id : {"a", "b", "c"}) {
        saved.tabs.addNewTabById(QLatin1String(id));
        saved.page(saved.tabs.currentIndex())->state = QStringLiteral("state of ") + QLatin1String(id);
    }
    saved.tabs.setCurrentIndex(1);
    const QByteArray bytes = saved.state();

    Tabs restored;
    // Taken after the Tabs is built, because its constructor makes a template label that would
    // otherwise be counted.
    const int madeBefore = PageLabel::made;
    restored.restore(bytes);
    QCOMPARE(restored.tabs.count(), 3);
    // Restoring builds no label: the ids and captions come from the saved records alone.
    QCOMPARE(PageLabel::made, madeBefore);
    QCOMPARE(restored.tabs.currentIndex(), 1);
    QCOMPARE(restored.tabs.getTabId(2), QStringLiteral("c"));
    QCOMPARE(restored.tabs.tabText(2), QStringLiteral("  Book c"));

    // Shown, only the current tab is built.
    restored.tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&restored.tabs));
    QCOMPARE(PageLabel::made, madeBefore + 1);
    QCOMPARE(restored.page(1)->state, QStringLiteral("state of b"));
    QCOMPARE(restored.page(1)->id, QStringLiteral("b"));
    // Once the tab is built its waiting marker and saved bytes are dropped, so a later save takes
    // the page's present state and not the old bytes.
    QVERIFY(!restored.tabs.widget(1)->property("LazyTab").isValid());
    QVERIFY(!restored.tabs.widget(1)->property("SerializeData").isValid());
    // Choosing a waiting tab builds it at once, without going back to the event loop.
    restored.tabs.setCurrentIndex(2);
    QCOMPARE(PageLabel::made, madeBefore + 2);
    QCOMPARE(restored.page(2)->state, QStringLiteral("state of c"));
    // Asking for a waiting tab's id builds it too.
    QVERIFY(restored.tabs.addNewTabById(QStringLiteral("a")));
    QCOMPARE(restored.page(0)->state, QStringLiteral("state of a"));
    QCOMPARE(restored.tabs.count(), 3);
}

void TestTabWidget::stateSkipsFreshAndPlusTabsButCountsThemInTheIndex()
{
    Tabs saved(true);
    saved.tabs.addNewTabById(QStringLiteral("a"));
    saved.tabs.addNewTabById(QStringLiteral("b"));
    saved.tabs.addNewTab();
    // Brings the fresh page to the front, giving the order fresh, a, b, plus. Index 2 is now "b".
    saved.tabs.tabBar()->moveTab(2, 0);
    saved.tabs.setCurrentIndex(2);
    QCOMPARE(saved.tabs.count(), 4);
    QCOMPARE(saved.tabs.getTabId(2), QStringLiteral("b"));

    // Reads the layout by hand: a 32-bit count, then an id, a title and the state bytes for each
    // record, then the current index. The title is saved as displayed, with its leading spaces.
    QDataStream in(saved.state());
    qint32 records = 0;
    in >> records;
    QCOMPARE(records, 2);
    QString id, title;
    QByteArray state;
    in >> id >> title >> state;
    QCOMPARE(id, QStringLiteral("a"));
    QCOMPARE(title, QStringLiteral("  Book a"));
    in >> id >> title >> state;
    QCOMPARE(id, QStringLiteral("b"));
    qint32 current = -1;
    in >> current;
    // The index counts the fresh tab although it has no record: "b" is the second record but is
    // saved as 2. Code that reads the state has to allow for tabs that were not saved.
    QCOMPARE(current, 2);
}

void TestTabWidget::unbuiltLazyTabKeepsItsBytes()
{
    Tabs t;
    const QByteArray carried("carried bytes");
    // The bytes are no valid page state, so they can only come back equal if the tab is saved
    // without being built or decoded.
    t.tabs.addNewLazyTab(QStringLiteral("x"), QStringLiteral("X"), carried);
    QDataStream in(t.state());
    qint32 records = 0;
    QString id, title;
    QByteArray state;
    in >> records >> id >> title >> state;
    QCOMPARE(records, 1);
    QCOMPARE(state, carried);
}

void TestTabWidget::restoringTwiceAddsNoDuplicates()
{
    Tabs saved;
    saved.tabs.addNewTabById(QStringLiteral("a"));
    saved.tabs.addNewTabById(QStringLiteral("b"));
    const QByteArray bytes = saved.state();
    Tabs restored;
    restored.restore(bytes);
    // The second pass meets the same ids again and must keep the existing tabs.
    restored.restore(bytes);
    QCOMPARE(restored.tabs.count(), 2);
}

void TestTabWidget::restoredTitleDoesNotGrow()
{
    Tabs first;
    first.tabs.addNewLazyTab(QStringLiteral("x"), QStringLiteral("Title (1)"));
    QByteArray bytes = first.state();
    // The saved title already includes its prefix, so restoring has to strip it before adding it
    // again. Otherwise three spaces would pile up in each round.
    for (int round = 0; round < 3; ++round) {
        Tabs next;
        next.restore(bytes);
        bytes = next.state();
        QCOMPARE(next.tabs.tabText(0), QStringLiteral("   Title (1)"));
        QCOMPARE(next.tabs.tabToolTip(0), QStringLiteral("Title (1)"));
    }
}

void TestTabWidget::truncatedStateAddsNothing()
{
    Tabs saved;
    saved.tabs.addNewTabById(QStringLiteral("a"));
    saved.tabs.addNewTabById(QStringLiteral("b"));
    const QByteArray bytes = saved.state();
    // The cuts fall at different depths: 1 is inside the 4-byte count, 6 inside the length of the
    // first id, and size - 5 takes the 4-byte index plus the last byte of the second record. Even
    // there the intact first record must not be added.
    for (int cut : {1, 6, 20, bytes.size() / 2, bytes.size() - 5}) {
        Tabs restored;
        restored.restore(bytes.left(cut));
        QCOMPARE(restored.tabs.count(), 0);
    }
    // A count far beyond the data.
    QByteArray lying;
    QDataStream out(&lying, QIODevice::WriteOnly);
    // Announces 1073741824 records but supplies a single id, so the count cannot be taken at its
    // word.
    out << qint32(1 << 30) << QStringLiteral("a");
    Tabs restored;
    restored.restore(lying);
    QCOMPARE(restored.tabs.count(), 0);
}

void TestTabWidget::stateEndingAfterRecordsSelectsFirstTab()
{
    Tabs saved;
    saved.tabs.addNewTabById(QStringLiteral("a"));
    saved.tabs.addNewTabById(QStringLiteral("b"));
    const QByteArray bytes = saved.state();
    Tabs restored;
    // Cuts off exactly the 32-bit current index. Both records are complete and are restored; the
    // saved choice was "b" at index 1, and without it the first tab is selected.
    restored.restore(bytes.left(bytes.size() - 4));
    QCOMPARE(restored.tabs.count(), 2);
    QCOMPARE(restored.tabs.currentIndex(), 0);
}

void TestTabWidget::registration()
{
    // Registrations are queued at start-up, so they must be run before the map is looked at.
    Vesk::Serialization::runQueuedRegistrations();
    QVERIFY(Vesk::Serialization::registeredObjectMap().contains(QStringLiteral("Vesk::UI::Core::TabWidget")));
    QVERIFY(Vesk::Serialization::registeredObjectMap().contains(
        QStringLiteral("Vesk::UI::Core::ContainerWidget")));
    // Registering a class a second time reports false.
    QVERIFY(!Vesk::UI::registerSerializableObject<TabWidget>());

    // The Flash page is registered and keeps no state.
    const auto flash = Vesk::Serialization::registeredObjectMap().value(QStringLiteral("Vesk::UI::Core::FlashWidget"));
    QVERIFY(flash.first && flash.second);
    Vesk::UI::Core::FlashWidget page;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The first function of the pair writes the object; for this page it must leave the stream
    // empty.
    flash.first(out, page);
    QVERIFY(bytes.isEmpty());
}

void TestTabWidget::navigationMenuPagesByTwenty()
{
    Tabs t(true);
    // With 45 pages the menu holds 20 entries and a submenu, that submenu holds 20 more and
    // another, and the last holds 5. Each entry carries its tab index as data, and the plus tab is
    // not listed.
    for (int i = 0; i < 45; ++i)
        t.tabs.addNewTabById(QString::number(i));
    QMenu* menu = t.tabs.getNavigateMenu();
    bool seen = false;
    QVERIFY(whileMenuOpen(
        menu, [&] { t.tabs.on_ShowTabMenu(); },
        [&] {
            const QList<QAction*> top = menu->actions();
            QCOMPARE(top.size(), 21);
            QCOMPARE(top.at(0)->data().toInt(), 0);
            QCOMPARE(top.at(19)->data().toInt(), 19);
            QMenu* more = top.at(20)->menu();
            QVERIFY(more);
            QCOMPARE(more->title(), QStringLiteral("More..."));
            QCOMPARE(more->actions().size(), 21);
            QCOMPARE(more->actions().at(0)->data().toInt(), 20);
            QMenu* last = more->actions().at(20)->menu();
            QVERIFY(last);
            QCOMPARE(last->actions().size(), 5);
            QCOMPARE(last->actions().at(4)->data().toInt(), 44);
            last->actions().at(4)->trigger();
            // Reached only when the checks above passed, since a failed one leaves the lambda
            // early. The QVERIFY on it below then stops the test.
            seen = true;
        }));
    QVERIFY(seen);
    QCOMPARE(t.tabs.currentIndex(), 44);
}

// The list of tabs opens inside the window, at either end of the bar.
void TestTabWidget::navigationMenuStaysInTheWindow()
{
    // The direction moves the menu's button from one end of the bar to the other, and the menu
    // must not stick out on either side.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QWidget window;
        window.setGeometry(100, 100, 600, 300);
        window.setLayoutDirection(direction);
        auto* tabs = new Vesk::UI::Core::TabWidget(&window);
        tabs->setGeometry(0, 0, 600, 300);
        // Becomes the template for the tabs added next.
        tabs->addTab(new PageLabel, QString());
        for (int i = 0; i < 3; ++i)
            tabs->addNewTabById(QStringLiteral("a rather long tab title %1").arg(i));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMenu* menu = tabs->getNavigateMenu();
        QVERIFY(whileMenuOpen(
            menu, [&] { tabs->on_ShowTabMenu(); },
            [&] {
                const QRect frame = window.geometry();
                // Checks the top left corner and the right edge; a menu reaching below the window
                // is accepted.
                QVERIFY2(frame.contains(menu->geometry().topLeft()) && menu->geometry().right() <= frame.right(),
                         qPrintable(QStringLiteral("menu at %1, %2 wide").arg(menu->x()).arg(menu->width())));
            }));
    }
}

// Both menus open with the check menus' sheet of the locale's direction,
// measured with it: as a menu styled from the start.
void TestTabWidget::menusOpenWithTheirLook()
{
    Tabs t(true);
    t.tabs.show();
    t.tabs.addNewTabById(QStringLiteral("a rather long tab title"));
    t.tabs.addNewTabById(QStringLiteral("b"));
    const Qt::LayoutDirection direction = QLocale().textDirection();
    // Builds a second menu with the same texts and enabled states, styled before it is ever shown,
    // and compares sheet, direction, size and pixels. A menu measured before it got its sheet
    // would differ in size even with an equal sheet.
    const auto compareWithStyled = [&](QMenu* menu) {
        QMenu styled;
        for (QAction* action : menu->actions())
            styled.addAction(action->text())->setEnabled(action->isEnabled());
        MenuSettings::setMenuDirectionStylesheet(&styled, direction, CheckMenu, true);
        styled.popup(menu->pos());
        QCOMPARE(menu->styleSheet(), styled.styleSheet());
        QCOMPARE(menu->layoutDirection(), direction);
        QCOMPARE(menu->size(), styled.size());
        QCOMPARE(menu->grab().toImage(), styled.grab().toImage());
        styled.hide();
    };
    QMenu* context = t.tabs.getContextMenu();
    QVERIFY(whileMenuOpen(
        context, [&] { t.tabs.on_TabContextMenuRequested(t.tabs.tabBar()->tabRect(1).center()); },
        [&] { compareWithStyled(context); }));
    QMenu* navigation = t.tabs.getNavigateMenu();
    QVERIFY(whileMenuOpen(
        navigation, [&] { t.tabs.on_ShowTabMenu(); }, [&] { compareWithStyled(navigation); }));
}

void TestTabWidget::contextMenuRules()
{
    Tabs t(true);
    t.tabs.show();
    t.tabs.addNewTabById(QStringLiteral("a"));
    QMenu* menu = t.tabs.getContextMenu();
    // Works out the position at each call, because the tabs shift as others are added.
    const auto at = [&](int i) { return t.tabs.tabBar()->tabRect(i).center(); };
    // With a single page in front of the plus tab no menu opens.
    QVERIFY(!whileMenuOpen(
        menu, [&] { t.tabs.on_TabContextMenuRequested(at(0)); }, [] {}));

    t.tabs.addNewTabById(QStringLiteral("b"));
    t.tabs.addNewTabById(QStringLiteral("c"));
    t.tabs.setCurrentIndex(1);
    const auto actions = menu->actions();
    // Index 3 is the plus tab. The request there leaves the current tab at 1 and disables actions
    // 2 and 3, while action 1, "Close All But This", stays available.
    QVERIFY(whileMenuOpen(
        menu, [&] { t.tabs.on_TabContextMenuRequested(at(3)); },
        [&] {
            QCOMPARE(t.tabs.currentIndex(), 1);
            QVERIFY(!actions.at(2)->isEnabled());
            QVERIFY(!actions.at(3)->isEnabled());
            QVERIFY(actions.at(1)->isEnabled());
        }));
    // Tab 1 is the middle of three pages and has a neighbour on both sides, so both moving actions
    // are enabled.
    QVERIFY(whileMenuOpen(
        menu, [&] { t.tabs.on_TabContextMenuRequested(at(1)); },
        [&] {
            QVERIFY(actions.at(2)->isEnabled());
            QVERIFY(actions.at(3)->isEnabled());
        }));

    Tabs plain;
    plain.tabs.show();
    plain.tabs.addNewTabById(QStringLiteral("a"));
    plain.tabs.addNewTabById(QStringLiteral("b"));
    // Hiding the first tab's close button also disables the close action at index 0 for that tab.
    // Being first of two, the tab has one neighbour, so action 2 is on and action 3 off.
    plain.tabs.setfirstTabCloseButtonVisible(false);
    QMenu* plainMenu = plain.tabs.getContextMenu();
    const auto plainActions = plainMenu->actions();
    QVERIFY(whileMenuOpen(
        plainMenu, [&] { plain.tabs.on_TabContextMenuRequested(plain.tabs.tabBar()->tabRect(0).center()); },
        [&] {
            QCOMPARE(plain.tabs.currentIndex(), 0);
            QVERIFY(!plainActions.at(0)->isEnabled());
            QVERIFY(plainActions.at(2)->isEnabled());
            QVERIFY(!plainActions.at(3)->isEnabled());
        }));
}

void TestTabWidget::closeAllButThis()
{
    Tabs t;
    t.tabs.setRemainFirstTab(true);
    for (const char* id : {"0", "1", "2", "3", "4", "5"})
        t.tabs.addNewTabById(QLatin1String(id));
    // Two tabs survive: the chosen "3" and the first, "0", which is protected by the switch above.
    t.tabs.setCurrentIndex(3);
    t.tabs.on_CloseOtherTab();
    QCOMPARE(t.tabs.count(), 2);
    QCOMPARE(t.tabs.getTabId(0), QStringLiteral("0"));
    QCOMPARE(t.tabs.getTabId(1), QStringLiteral("3"));
}

void TestTabWidget::goToNextStopsBeforePlusTab()
{
    Tabs t(true);
    t.tabs.addNewTabById(QStringLiteral("a"));
    t.tabs.addNewTabById(QStringLiteral("b"));
    // "b" is the last page and the plus tab follows at index 2, so the step forward stays at 1.
    t.tabs.on_GoToNextTab();
    QCOMPARE(t.tabs.currentIndex(), 1);
    t.tabs.on_GoToPrevTab();
    QCOMPARE(t.tabs.currentIndex(), 0);
    t.tabs.on_GoToNextTab();
    QCOMPARE(t.tabs.currentIndex(), 1);
}

void TestTabWidget::closeButtonStyle()
{
    // A lone tab that would only be replaced shows no close button...
    Tabs t(false, true);
    t.tabs.show();
    // The id takes over the kept template page, so there is one tab. Closing it would just bring a
    // fresh page, so its close image is transparent until a second tab exists.
    t.tabs.addNewTabById(QStringLiteral("a"));
    QCOMPARE(t.tabs.count(), 1);
    QVERIFY(t.tabs.tabBar()->styleSheet().contains(QStringLiteral("image: transparent")));
    t.tabs.addNewTabById(QStringLiteral("b"));
    QVERIFY(t.tabs.tabBar()->styleSheet().contains(QStringLiteral("bookInnerTabClose___.png")));
    QWidget* button = t.tabs.tabBar()->tabButton(1, QTabBar::RightSide);
    QVERIFY(button && button->inherits("CloseButton"));
    QCOMPARE(button->toolTip(), QStringLiteral("Close Tab"));
    // An unchosen tab's button is drawn as the chosen one's, not as the
    // base style's heavy cross.
    const auto darkPixels = [](QWidget* widget) {
        const QImage image = widget->grab().toImage();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 64;
        return dark;
    };
    QWidget* other = t.tabs.tabBar()->tabButton(t.tabs.currentIndex() == 0 ? 1 : 0, QTabBar::RightSide);
    QWidget* chosen = t.tabs.tabBar()->tabButton(t.tabs.currentIndex(), QTabBar::RightSide);
    QVERIFY(other && chosen);
    QCOMPARE(darkPixels(other), darkPixels(chosen));

    // ... one that may go shows it.
    Tabs empty;
    empty.tabs.show();
    empty.tabs.addNewTabById(QStringLiteral("a"));
    QVERIFY(empty.tabs.tabBar()->styleSheet().contains(QStringLiteral("bookInnerTabClose___.png")));
}

// The lone tab of a widget that may be left empty closes from its menu and
// by a middle click; the menu offers nothing else.
void TestTabWidget::loneTabClosesByMenuAndMiddleClick()
{
    Tabs t;
    t.tabs.show();
    t.tabs.addNewTabById(QStringLiteral("a"));
    QMenu* menu = t.tabs.getContextMenu();
    const auto actions = menu->actions();
    QVERIFY(whileMenuOpen(
        menu, [&] { t.tabs.on_TabContextMenuRequested(t.tabs.tabBar()->tabRect(0).center()); },
        [&] {
            QVERIFY(actions.at(0)->isEnabled());
            for (int i = 1; i < actions.size(); ++i)
                QVERIFY(!actions.at(i)->isEnabled());
        }));
    // The menu is already closed by now, so the action has to act on the tab the menu was opened
    // for.
    actions.at(0)->trigger();
    QCOMPARE(t.tabs.count(), 0);

    t.tabs.addNewTabById(QStringLiteral("a"));
    t.tabs.addNewTabById(QStringLiteral("b"));
    // A left click is sent first to show that it closes nothing; the same spot then closes with
    // the middle button.
    QTest::mouseClick(t.tabs.tabBar(), Qt::LeftButton, {}, t.tabs.tabBar()->tabRect(1).center());
    QCOMPARE(t.tabs.count(), 2);
    QTest::mouseClick(t.tabs.tabBar(), Qt::MiddleButton, {}, t.tabs.tabBar()->tabRect(1).center());
    QCOMPARE(t.tabs.count(), 1);
    QCOMPARE(t.tabs.getTabId(0), QStringLiteral("a"));
    QTest::mouseClick(t.tabs.tabBar(), Qt::MiddleButton, {}, t.tabs.tabBar()->tabRect(0).center());
    QCOMPARE(t.tabs.count(), 0);
}

void TestTabWidget::languageChangeRereadsTexts()
{
    Tabs t;
    t.tabs.addNewTabById(QStringLiteral("a"));
    t.tabs.addNewTabById(QStringLiteral("b"));
    UpperTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // Qt hands a language change on to top-level widgets as posted events, and no event loop runs
    // here to deliver them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(t.tabs.getContextMenu()->actions().at(1)->text(), QStringLiteral("CLOSE ALL BUT THIS"));
    QCOMPARE(t.tabs.tabBar()->tabButton(0, QTabBar::RightSide)->toolTip(), QStringLiteral("CLOSE TAB"));
    QCoreApplication::removeTranslator(&translator);
    QLocale::setDefault(QLocale(QLocale::Persian));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // Changing the default locale sends no event of its own, so one is sent directly. The
    // translator is gone by then: the text returns to its source form and the direction follows
    // the Persian locale.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&t.tabs, &change);
    QCOMPARE(t.tabs.getContextMenu()->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(t.tabs.getContextMenu()->actions().at(1)->text(), QStringLiteral("Close All But This"));
}

namespace {

// A window holding a tab widget in a layout beside a label, with two pages and
// a corner button, as the main window nests its book tabs.
struct LaidOutTabs
{
    // The window ends up as the parent of the widgets below, so they are deleted with it and need
    // no cleanup of their own.
    QWidget window;
    QTabWidget* tabs = new QTabWidget;
    QLabel* first = new QLabel(QStringLiteral("first page"));
    QLabel* second = new QLabel(QStringLiteral("second"));
    QPushButton* corner = new QPushButton(QStringLiteral("+"));

    explicit LaidOutTabs(bool guarded)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("above")));
        layout->addWidget(tabs);
        for (QLabel* label : {first, second}) {
            auto* page = new QWidget;
            (new QVBoxLayout(page))->addWidget(label);
            tabs->addTab(page, label->text());
        }
        tabs->setCornerWidget(corner);
        // The two variants differ in this call alone, so a difference in places() can be put down
        // to the guard.
        if (guarded)
            guardTabLayout(tabs);
        window.resize(420, 300);
        window.show();
    }

    // The last rectangle carries the window's minimum size, so the comparison also covers what the
    // tabs report upwards to the outer layout.
    QList<QRect> places() const
    {
        return {tabs->geometry(), tabs->tabBar()->geometry(), tabs->currentWidget()->geometry(),
                first->geometry(), corner->geometry(), QRect(QPoint(), window.minimumSizeHint())};
    }
};

using Step = std::function<void(LaidOutTabs&)>;

// Counts paint events while the action runs. The filter passes them on, and Qt drops it from the
// widget when it is destroyed on return.
int paintsOf(QWidget* widget, const std::function<void()>& during)
{
    int paints = 0;
    Vesk::EventFilter counter(QEvent::Paint, [&paints](QObject*, QEvent*) {
        ++paints;
        return false;
    });
    widget->installEventFilter(&counter);
    during();
    return paints;
}

} // namespace

// Lets a step travel through a test data column, which holds its values as variants.
Q_DECLARE_METATYPE(Step)

void TestTabWidget::guardedLayoutPlacesAsUnguarded_data()
{
    QTest::addColumn<Step>("step");
    QTest::newRow("longer tab title") << Step([](LaidOutTabs& t) { t.tabs->setTabText(0, QString(40, QLatin1Char('x'))); });
    QTest::newRow("page grows") << Step([](LaidOutTabs& t) { t.first->setText(QString(30, QLatin1Char('w')) + "\n\n\n\n"); });
    QTest::newRow("page minimum") << Step([](LaidOutTabs& t) { t.first->setMinimumSize(380, 250); });
    QTest::newRow("corner hidden") << Step([](LaidOutTabs& t) { t.corner->hide(); });
    QTest::newRow("corner text") << Step([](LaidOutTabs& t) { t.corner->setText(QStringLiteral("a wider corner")); });
    QTest::newRow("tab added") << Step([](LaidOutTabs& t) { t.tabs->addTab(new QLabel(QStringLiteral("third")), QStringLiteral("third tab")); });
    QTest::newRow("bar hidden") << Step([](LaidOutTabs& t) { t.tabs->tabBar()->hide(); });
    QTest::newRow("direction") << Step([](LaidOutTabs& t) { t.window.setLayoutDirection(Qt::RightToLeft); });
    QTest::newRow("window resized") << Step([](LaidOutTabs& t) { t.window.resize(600, 380); });
    // Changes made while the tabs are hidden must not be lost: the guard has to let the layout
    // catch up when they are shown.
    QTest::newRow("hidden, changed, shown") << Step([](LaidOutTabs& t) {
        t.tabs->hide();
        t.first->setText(QStringLiteral("a page with a longer line"));
        t.tabs->setTabText(1, QStringLiteral("renamed while hidden"));
        t.tabs->show();
    });
}

// The guard drops only requests that would place nothing differently: after
// each change a guarded tab widget and its window are laid out exactly as an
// unguarded one, at once and after the pending requests are served.
void TestTabWidget::guardedLayoutPlacesAsUnguarded()
{
    QFETCH(Step, step);
    LaidOutTabs plain(false), guarded(true);
    QVERIFY(QTest::qWaitForWindowExposed(&plain.window));
    QVERIFY(QTest::qWaitForWindowExposed(&guarded.window));
    QCoreApplication::processEvents();
    // Both must agree before the step, or a later difference would say nothing about it.
    QCOMPARE(guarded.places(), plain.places());
    step(plain);
    step(guarded);
    // Serving one request may post another, so the two are compared after each of three rounds and
    // not just at the end.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QCOMPARE(guarded.places(), plain.places());
    }
}

void TestTabWidget::guardDropsRequestsThatChangeNothing()
{
    LaidOutTabs guarded(true);
    QVERIFY(QTest::qWaitForWindowExposed(&guarded.window));
    // Lets the first paints pass, so that they are not counted below.
    QTest::qWait(20);
    const auto request = [&guarded] {
        // Each request is posted, delivered and followed by a turn of the event loop, so that a
        // repaint it causes falls inside the counted time.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::postEvent(guarded.tabs, new QEvent(QEvent::LayoutRequest));
            QCoreApplication::sendPostedEvents(guarded.tabs, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    };
    QCOMPARE(paintsOf(guarded.tabs, request), 0);
    // A request after a real change still lays the tabs out and repaints them.
    const QRect bar = guarded.tabs->tabBar()->geometry();
    // The same requests after a longer caption must get through: at least one paint, and a tab bar
    // with a new geometry.
    QVERIFY(paintsOf(guarded.tabs, [&] {
                guarded.tabs->setTabText(0, QString(30, QLatin1Char('y')));
                request();
            }) > 0);
    QVERIFY(guarded.tabs->tabBar()->geometry() != bar);
}

VESK_TEST_MAIN(TestTabWidget)
#include "tst_tabwidget.moc"
