/*
 * Tests a button whose menu offers three arrangements of a splitter and applies the chosen one.
 * The tests give it a splitter directly, through a container or by way of the static functions,
 * then read back orientation, sizes and pane visibility. Control runs both ways: a choice changes
 * the splitter, and a splitter changed from outside moves the mark in the menu, with layoutChanged
 * reporting the change. Sizes and visibility mean something once the window is on screen, so the
 * tests that use Panes check its exposed flag first.
 */
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/LayoutButton/LayoutButtonWidget.h"

#include "tests/support/TestSupport.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSplitter>
#include <QVBoxLayout>

using Vesk::UI::Core::LayoutButtonWidget;
using namespace Vesk::UI::Search;

namespace {

// A shown window with a two-pane splitter whose handle takes no room, so
// the sizes read back are the ones the button set.
struct Panes
{
    // With no margins and no handle width, the pane sizes add up to the window's full length: 400
    // across or 500 down by default.
    explicit Panes(int panes = 2, QSize size = {400, 500})
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        splitter = new QSplitter(Qt::Horizontal);
        splitter->setHandleWidth(0);
        // Lets a pane shrink to 0, which the rows expecting {400, 0} and {0, 500} depend on.
        splitter->setChildrenCollapsible(true);
        for (int i = 0; i < panes; ++i) {
            auto* pane = new QWidget;
            pane->setMinimumSize(0, 0);
            splitter->addWidget(pane);
        }
        layout->addWidget(splitter);
        window.resize(size);
        window.show();
        // Kept for the test to check, since a QVERIFY in this constructor would not end the
        // calling test function.
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    QWidget window;
    // Becomes a child of the window through the layout and is deleted with it.
    QSplitter* splitter;
    bool exposed = false;
};

// Reads the layout from the data of the first checked action. With none checked it gives -1, which
// matches none of the stored values 0 to 2, so a comparison fails instead of passing by chance.
LayoutSearchResultState checked(LayoutButtonWidget& button)
{
    for (QAction* action : button.menu()->actions())
        if (action->isChecked())
            return static_cast<LayoutSearchResultState>(action->data().toInt());
    return static_cast<LayoutSearchResultState>(-1);
}

} // namespace

class TestLayoutButton : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, so the default locale is the
    // same at every start.
    void init() { QLocale::setDefault(QLocale::c()); }

    // The position in the menu equals the number in the action's data. checked() and the test that
    // triggers action 0 to get Detail both build on this.
    void form()
    {
        LayoutButtonWidget button;
        QCOMPARE(button.objectName(), QStringLiteral("LayoutButton"));
        QCOMPARE(button.text(), QStringLiteral("layouts"));
        QCOMPARE(button.property("veskStyleSheetType").toString(), QStringLiteral("veskPushButton"));
        const QList<QAction*> actions = button.menu()->actions();
        QCOMPARE(actions.size(), 3);
        const QStringList texts{"Detail View", "Vertical View", "Horizontal View"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(actions[i]->text(), texts[i]);
            QCOMPARE(actions[i]->data().toInt(), i);
        }
        QCOMPARE(checked(button), Detail);
        QCOMPARE(button.horizontalStretchFactor(), 0.5);
        QCOMPARE(button.verticalStretchFactor(), 0.5);
    }

    // The text and drop arrow read in the interface's direction, also in a
    // tool row laid out the other way (the search bar's in English), and
    // follow a language switch.
    void readsInTheInterfacesDirection()
    {
        const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
        // The application's direction is global state; the guard puts it back even when a failed
        // comparison returns early.
        const auto restore = qScopeGuard([before] { QGuiApplication::setLayoutDirection(before); });
        QWidget row;
        row.setLayoutDirection(Qt::RightToLeft);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        auto* button = new LayoutButtonWidget(&row);
        // A child widget normally takes its parent's direction, which is right to left here, so
        // this passes because the button follows the application instead.
        QCOMPARE(button->layoutDirection(), Qt::LeftToRight);
        row.setLayoutDirection(Qt::LeftToRight);
        // The row now stays left to right. For Persian and Arabic the button must differ from it,
        // and for English the two agree.
        for (const QLocale::Language language : {QLocale::Persian, QLocale::Arabic, QLocale::English}) {
            QGuiApplication::setLayoutDirection(QLocale(language).textDirection());
            QCOMPARE(button->layoutDirection(), QLocale(language).textDirection());
        }
    }

    // The horizontal and vertical columns hold the first pane's share of the length in that
    // orientation: 0.3 of 500 gives 150 and leaves 350, and 0.25 of 400 gives 100 and leaves 300.
    void splitterLayout_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<Qt::Orientation>("before");
        QTest::addColumn<double>("horizontal");
        QTest::addColumn<double>("vertical");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<Qt::Orientation>("after");
        QTest::addColumn<bool>("secondShown");

        // The window is 400 wide and 500 high.
        QTest::newRow("vertical 0.3")
            << int(Vertical) << Qt::Horizontal << 0.5 << 0.3 << QList<int>{150, 350} << Qt::Vertical << true;
        QTest::newRow("horizontal 0.25") << int(Horizontal) << Qt::Vertical << 0.25 << 0.5
                                         << QList<int>{100, 300} << Qt::Horizontal << true;
        QTest::newRow("horizontal all") << int(Horizontal) << Qt::Horizontal << 1.0 << 0.5
                                        << QList<int>{400, 0} << Qt::Horizontal << true;
        QTest::newRow("vertical none")
            << int(Vertical) << Qt::Vertical << 0.5 << 0.0 << QList<int>{0, 500} << Qt::Vertical << true;
        // Detail keeps the orientation it finds and hides the second pane, so the first one gets
        // the full 400 or 500.
        QTest::newRow("detail across")
            << int(Detail) << Qt::Horizontal << 0.5 << 0.5 << QList<int>{400, 0} << Qt::Horizontal << false;
        QTest::newRow("detail stacked")
            << int(Detail) << Qt::Vertical << 0.5 << 0.5 << QList<int>{500, 0} << Qt::Vertical << false;
        // An unknown layout leaves the splitter alone.
        QTest::newRow("unknown") << 7 << Qt::Vertical << 0.5 << 0.5 << QList<int>{250, 250} << Qt::Vertical
                                 << true;
    }

    void splitterLayout()
    {
        QFETCH(int, layout);
        QFETCH(Qt::Orientation, before);
        QFETCH(double, horizontal);
        QFETCH(double, vertical);
        QFETCH(QList<int>, sizes);
        QFETCH(Qt::Orientation, after);
        QFETCH(bool, secondShown);

        Panes panes;
        QVERIFY(panes.exposed);
        panes.splitter->setOrientation(before);
        // QSplitter scales these to the room it has, so both orientations start from an even
        // split; 500 high gives exactly 250 each, which the unknown layout must leave in place.
        panes.splitter->setSizes({250, 250});
        LayoutButtonWidget::setSplitterLayout(panes.splitter, static_cast<LayoutSearchResultState>(layout),
                                              horizontal, vertical);
        QCOMPARE(panes.splitter->orientation(), after);
        QCOMPARE(panes.splitter->widget(1)->isVisible(), secondShown);
        // In Detail the second pane is hidden, so the size of the first is the one compared.
        if (layout != Detail)
            QCOMPARE(panes.splitter->sizes(), sizes);
        else
            QCOMPARE(panes.splitter->sizes().value(0), sizes[0]);
        // The layout is worked out from the splitter itself. The value 7 changed nothing, so two
        // visible panes in a vertical splitter read back as Vertical.
        QCOMPARE(int(LayoutButtonWidget::getSplitterLayout(panes.splitter)),
                 layout > Horizontal ? int(Vertical) : layout);
    }

    // There is no second pane to hide, and the one present must stay visible at the full 500.
    void detailWithOnePane()
    {
        Panes panes(1);
        QVERIFY(panes.exposed);
        panes.splitter->setOrientation(Qt::Vertical);
        LayoutButtonWidget::setSplitterLayout(panes.splitter, Detail, 0.5, 0.5);
        QVERIFY(panes.splitter->widget(0)->isVisible());
        QCOMPARE(panes.splitter->sizes(), QList<int>{500});
        QCOMPARE(LayoutButtonWidget::getSplitterLayout(panes.splitter), Detail);
        // Null is allowed in both functions: setting does nothing, and reading answers Detail.
        LayoutButtonWidget::setSplitterLayout(nullptr, Vertical, 0.5, 0.5);
        QCOMPARE(LayoutButtonWidget::getSplitterLayout(nullptr), Detail);
    }

    // Neither pane was hidden, but nothing has been shown, so isVisible is false for both and the
    // reading is Detail despite the horizontal orientation. showSync covers what happens once such
    // a splitter appears.
    void hiddenSplitterReadsAsDetail()
    {
        QSplitter splitter(Qt::Horizontal);
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        QCOMPARE(LayoutButtonWidget::getSplitterLayout(&splitter), Detail);
    }

    void stretchFactorsClamped_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("stored");
        QTest::newRow("above") << 1.7 << 1.0;
        QTest::newRow("below") << -0.2 << 0.0;
        QTest::newRow("inside") << 0.3 << 0.3;
    }

    void stretchFactorsClamped()
    {
        QFETCH(double, value);
        QFETCH(double, stored);
        LayoutButtonWidget button;
        button.setHorizontalStretchFactor(value);
        // One factor goes through its setter and the other through the Qt property, so both ways
        // in are held to the range 0 to 1.
        button.setProperty("verticalStretchFactor", value);
        QCOMPARE(button.horizontalStretchFactor(), stored);
        QCOMPARE(button.property("verticalStretchFactor").toDouble(), stored);
    }

    void setLayoutEmitsOnceAndLaysOut()
    {
        Panes panes;
        QVERIFY(panes.exposed);
        LayoutButtonWidget button;
        button.setVerticalStretchFactor(0.3);
        button.setSplitter(panes.splitter);
        // Made after setSplitter, so the count covers the setLayout calls and nothing earlier.
        QSignalSpy spy(&button, &LayoutButtonWidget::layoutChanged);

        button.setLayout(Vertical);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<LayoutSearchResultState>(), Vertical);
        QCOMPARE(checked(button), Vertical);
        QCOMPARE(panes.splitter->orientation(), Qt::Vertical);
        QCOMPARE(panes.splitter->sizes(), (QList<int>{150, 350}));

        // The state already checked, or no state at all, does nothing.
        button.setLayout(Vertical);
        // The menu's values run from 0 to 2, so 3 has no action to check.
        button.setLayout(static_cast<LayoutSearchResultState>(3));
        QCOMPARE(spy.count(), 1);

        // A choice from the menu does the same.
        button.menu()->actions().at(0)->trigger();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(checked(button), Detail);
        QVERIFY(!panes.splitter->widget(1)->isVisible());
    }

    // Before the menu opens its mark follows what others made of the
    // splitter, and the splitter is laid out again with the factors.
    void menuFollowsSplitter()
    {
        Panes panes;
        QVERIFY(panes.exposed);
        LayoutButtonWidget button;
        button.setHorizontalStretchFactor(0.25);
        button.setSplitter(panes.splitter);
        panes.splitter->setSizes({200, 200});
        // Mark and splitter now disagree: both panes show side by side, while the button still
        // marks Detail.
        QCOMPARE(checked(button), Detail);
        QSignalSpy spy(&button, &LayoutButtonWidget::layoutChanged);

        // Emitted by hand, which runs the update without opening a menu. The mark moves to
        // Horizontal, and the factor 0.25 turns 200 and 200 into 100 and 300.
        emit button.menu()->aboutToShow();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(checked(button), Horizontal);
        QCOMPARE(panes.splitter->sizes(), (QList<int>{100, 300}));

        // Mark and splitter agree this time, so no second signal may come.
        emit button.menu()->aboutToShow();
        QCOMPARE(spy.count(), 1);
        // Optional picture of the menu, written into the directory named by SHOT_DIR. The menu is
        // really opened and waited for before it is grabbed.
        if (qEnvironmentVariableIsSet("SHOT_DIR")) {
            button.menu()->popup(QPoint(0, 0));
            QVERIFY(QTest::qWaitForWindowExposed(button.menu()));
            button.menu()->grab().save(qEnvironmentVariable("SHOT_DIR") + "/layoutmenu.png");
            button.menu()->hide();
        }
    }

    // A splitter shown after the button was set takes the mark it shows
    // once its panes are visible.
    void showSync()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* splitter = new QSplitter(Qt::Vertical);
        splitter->addWidget(new QWidget);
        splitter->addWidget(new QWidget);
        layout->addWidget(splitter);
        LayoutButtonWidget button;
        // Set while the window is still hidden, when the splitter would read as Detail.
        button.setSplitter(splitter);
        QSignalSpy spy(&button, &LayoutButtonWidget::layoutChanged);
        window.show();
        // Waits in the event loop for a signal that comes after show() has returned. One sent
        // during show() would not end the wait, which looks for a new emission.
        QVERIFY(spy.wait());
        QCOMPARE(spy.at(0).at(0).value<LayoutSearchResultState>(), Vertical);
        QCOMPARE(checked(button), Vertical);
    }

    // Placed in a container whose content is the splitter, the button finds
    // the splitter without being given it.
    void splitterThroughContainer()
    {
        Panes panes;
        QVERIFY(panes.exposed);
        Vesk::UI::Core::ContainerWidget container;
        container.setBuddy(panes.splitter);
        // Being a child of the container is the button's sole link to the splitter; setSplitter is
        // not called. The default factor 0.5 divides 400 into 200 and 200.
        auto* button = new LayoutButtonWidget(&container);
        QSignalSpy spy(button, &LayoutButtonWidget::layoutChanged);
        button->setLayout(Horizontal);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(panes.splitter->sizes(), (QList<int>{200, 200}));

        // Without a splitter the signal still comes.
        LayoutButtonWidget alone;
        QSignalSpy aloneSpy(&alone, &LayoutButtonWidget::layoutChanged);
        alone.setLayout(Vertical);
        QCOMPARE(aloneSpy.count(), 1);
    }
};

VESK_TEST_MAIN(TestLayoutButton)
#include "tst_layoutbutton.moc"
