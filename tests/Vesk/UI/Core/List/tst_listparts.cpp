// The pieces the list panel is made of: the scroll container, the flow
// layout, the tile view's wheel and the highlighting delegate's helpers.
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/FlowLayout/FlowLayout.h"
#include "Vesk/UI/Core/HighlightDelegate/HighlightDelegate.h"
#include "Vesk/UI/Core/IconView/IconView.h"
#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"

#include <QGridLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeView>
#include <QWidgetItem>

using namespace Vesk::UI::Core;

namespace {

// A scroll area whose ranges change only when a test sets them.
QAbstractScrollArea* plainChild(QWidget* parent)
{
    // A bare scroll area has no contents to compute ranges from. The container takes it over
    // because it is its parent.
    return new QAbstractScrollArea(parent);
}

// A layout item with no widget behind it. The overrides replace base methods that work on the
// widget, which is null here, and the geometry is recorded so that a test can read where the
// layout put the item. It reports itself as not empty, so that a layout has no ground to skip it.
class FixedItem : public QWidgetItem
{
public:
    FixedItem(int w, int h) : QWidgetItem(nullptr), m_size(w, h) {}
    QSize sizeHint() const override { return m_size; }
    QSize minimumSize() const override { return m_size; }
    void setGeometry(const QRect& r) override { m_geometry = r; }
    QRect geometry() const override { return m_geometry; }
    bool isEmpty() const override { return false; }

private:
    QSize m_size;
    QRect m_geometry;
};

} // namespace

class ListPartsTest : public QObject
{
    Q_OBJECT

private slots:
    // The container's bars replace the child's and mirror them; right to
    // left, the horizontal value shows inverted.
    void scrollContainerMirrorsBars_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        // The range is 0 to 100 and right to left shows 100 minus the value: the child's 30 reads
        // 70 on the container's bar, and 10 set on that bar puts the child at 90.
        QTest::addColumn<int>("shownFor30");
        QTest::addColumn<int>("childFor10");
        QTest::newRow("ltr") << Qt::LeftToRight << 30 << 10;
        QTest::newRow("rtl") << Qt::RightToLeft << 70 << 90;
    }
    void scrollContainerMirrorsBars()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, shownFor30);
        QFETCH(int, childFor10);
        ScrollContainerWidget container;
        container.setLayoutDirection(direction);
        container.resize(200, 150);
        QAbstractScrollArea* child = plainChild(&container);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        // The child's own bar is switched off, though its range and value stay the source of what
        // the container shows.
        QCOMPARE(child->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QScrollBar* childBar = child->horizontalScrollBar();
        childBar->setRange(0, 100);
        childBar->setValue(30);
        QCOMPARE(container.horizontalScrollBar()->value(), shownFor30);
        // The coupling works in the other direction too: moving the container's bar moves the
        // child.
        container.horizontalScrollBar()->setValue(10);
        QCOMPARE(childBar->value(), childFor10);
        // The bar may appear only after events have been handled, so its visibility is waited for.
        QTRY_VERIFY(container.horizontalScrollBar()->isVisible());

        // The vertical bar sits at the right-hand edge either way.
        QVERIFY(!container.verticalScrollBar()->isVisible());
        child->verticalScrollBar()->setRange(0, 50);
        QTRY_VERIFY(container.verticalScrollBar()->isVisible());
        QVERIFY(container.verticalScrollBar()->geometry().left() > child->geometry().left());

        // Taken away, the child has its own bars back and nothing is coupled.
        child->setParent(nullptr);
        // The policy the child had before it was taken over is given back.
        QCOMPARE(child->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QVERIFY(!container.horizontalScrollBar()->isVisible());
        childBar->setValue(50);
        // The child moved to 50 while the container's bar kept the 10 set earlier, so the two are
        // no longer connected.
        QCOMPARE(container.horizontalScrollBar()->value(), 10);
        // Without a parent, the child belongs to the test and has to be deleted here.
        delete child;
    }

    void scrollContainerPolicies()
    {
        ScrollContainerWidget container;
        // Made without a parent so that both policies are in place before the container takes the
        // child over. Always-on then shows a bar that has no range, and always-off hides one that
        // runs from 0 to 100.
        auto* child = new QAbstractScrollArea;
        child->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        child->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        child->horizontalScrollBar()->setRange(0, 100);
        child->setParent(&container);
        container.resize(200, 150);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        QTRY_VERIFY(container.verticalScrollBar()->isVisible());
        QVERIFY(!container.horizontalScrollBar()->isVisible());
        child->hide();
        // The bars go with the child at once when it is hidden and return when it is shown,
        // despite the always-on policy.
        QVERIFY(!container.verticalScrollBar()->isVisible());
        child->show();
        QTRY_VERIFY(container.verticalScrollBar()->isVisible());
        // A child destroyed while adopted is forgotten.
        delete child;
        QVERIFY(!container.verticalScrollBar()->isVisible());
    }

    void scrollContainerDirectionChange()
    {
        ScrollContainerWidget container;
        auto* grid = qobject_cast<QGridLayout*>(container.layout());
        QAbstractScrollArea* child = plainChild(&container);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        // Gives the grid column that holds the widget; the row and spans are fetched because
        // getItemPosition fills all four.
        const auto column = [grid](QWidget* w) {
            int r, c, rs, cs;
            grid->getItemPosition(grid->indexOf(w), &r, &c, &rs, &cs);
            return c;
        };
        QCOMPARE(column(container.verticalScrollBar()), 1);
        QCOMPARE(column(child), 0);
        container.setLayoutDirection(Qt::RightToLeft);
        // A grid mirrors its columns right to left, so column 0 is then the right-hand one.
        // Swapping the columns is what keeps the vertical bar at the right; left unswapped, it
        // would move to the left edge.
        QCOMPARE(column(container.verticalScrollBar()), 0);
        QCOMPARE(column(child), 1);
        // The horizontal bar shares the child's column and has to move along with it.
        QCOMPARE(column(container.horizontalScrollBar()), 1);
    }

    void flowLayout_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QList<QPoint>>("positions");
        // Items are 50 wide with gaps of 5 in a width of 120. The second starts at 55 and ends at
        // 105; a third from 110 would reach 160, so it starts a new row at 20 + 5 = 25.
        QTest::newRow("ltr") << Qt::LeftToRight << QList<QPoint>{{0, 0}, {55, 0}, {0, 25}};
        // Right to left, each item takes its width and a gap off the right: 120 - 55 = 65, then 65
        // - 55 = 10. The third has no room left and starts again at 65 on the next row.
        QTest::newRow("rtl") << Qt::RightToLeft << QList<QPoint>{{65, 0}, {10, 0}, {65, 25}};
    }
    void flowLayout()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QList<QPoint>, positions);
        QWidget parent;
        parent.setLayoutDirection(direction);
        auto* layout = new FlowLayout(&parent, 0, 5, 5, nullptr);
        QList<FixedItem*> items;
        for (int i = 0; i < 3; ++i) {
            items << new FixedItem(50, 20);
            layout->addItem(items.last());
        }
        // Two rows of 20 and one gap of 5.
        QCOMPARE(layout->heightForWidth(120), 45);
        layout->setGeometry(QRect(0, 0, 120, 45));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(items.at(i)->geometry().topLeft(), positions.at(i));
        // An index outside the list gives null and removes nothing, as the count below confirms.
        QVERIFY(!layout->takeAt(-1));
        QVERIFY(!layout->takeAt(layout->count()));
        QCOMPARE(layout->count(), 3);
        parent.resize(300, 10);
        // The width is the parent's current 300, and the height is that of the tallest item, not
        // of the rows.
        QCOMPARE(layout->minimumSize(), QSize(300, 20));

        // An item wider than the rectangle stays alone on its row.
        auto* wide = new FixedItem(200, 10);
        layout->addItem(wide);
        layout->setGeometry(QRect(0, 0, 120, 100));
        // Rows start at 0 and 25, so the wide item, which does not fit beside the third, begins at
        // 50.
        QCOMPARE(wide->geometry().top(), 50);
    }

    void emptyFlowLayout()
    {
        QWidget parent;
        parent.resize(80, 10);
        auto* layout = new FlowLayout(&parent, 3, 2, 2, nullptr);
        // With no items, the height is the two margins of 3.
        QCOMPARE(layout->heightForWidth(100), 6);
        // The width is the parent's 80. The height starts from the -1 of an invalid QSize and adds
        // both margins: -1 + 6 = 5.
        QCOMPARE(layout->minimumSize(), QSize(80, 5));
        FlowLayout orphan(1);
        // No parent widget is needed to compute a height: two margins of 1 give 2.
        QCOMPARE(orphan.heightForWidth(10), 2);
        QVERIFY(orphan.minimumSize().isValid() || orphan.minimumSize().width() == -1 + 2);
    }

    // Ctrl with the wheel zooms and does not scroll; other wheels scroll.
    void iconViewWheel()
    {
        IconView view;
        // 200 tiles of 60 by 60 need far more height than the view's 240, so there is something to
        // scroll.
        QStandardItemModel model(200, 1);
        view.setModel(&model);
        view.setViewMode(QListView::IconMode);
        view.setGridSize(QSize(60, 60));
        HighlightDelegate::setBaseSize(&view, QSize(60, 60));
        view.resize(200, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy in(&view, &IconView::zoomIn);
        QSignalSpy out(&view, &IconView::zoomOut);
        const auto wheel = [&view](int delta, Qt::KeyboardModifiers modifiers, bool horizontal = false) {
            const QPoint d = horizontal ? QPoint(delta, 0) : QPoint(0, delta);
            QWheelEvent e(QPointF(50, 50), view.mapToGlobal(QPoint(50, 50)), QPoint(), d, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
            // Sent to the viewport, where a scroll area receives its wheel events, and handled
            // before the call returns.
            QCoreApplication::sendEvent(view.viewport(), &e);
        };
        // 120 is one notch of an ordinary wheel, so each of the two events must give exactly one
        // signal.
        wheel(120, Qt::ControlModifier);
        wheel(-120, Qt::ControlModifier);
        QCOMPARE(in.count(), 1);
        QCOMPARE(out.count(), 1);
        QCOMPARE(view.verticalScrollBar()->value(), 0);
        wheel(-120, Qt::ControlModifier | Qt::ShiftModifier);
        // Ctrl together with Shift does not count as zooming: the total stays at 2 and the view
        // scrolls instead.
        QCOMPARE(in.count() + out.count(), 2);
        QVERIFY(view.verticalScrollBar()->value() > 0);
    }

    void delegateProperties()
    {
        // The helpers work on dynamic properties, so a plain QObject serves as the view.
        QObject view;
        QCOMPARE(HighlightDelegate::zoomFactor(&view), 1.0);
        HighlightDelegate::setBaseSize(&view, QSize(130, 210));
        view.setProperty("Vesk_HighlightDelegate_ZoomFactor", 1.5);
        // 130 x 1.5 = 195 and 210 x 1.5 = 315.
        QCOMPARE(HighlightDelegate::size(&view), QSize(195, 315));
        view.setProperty("Vesk_HighlightDelegate_ZoomFactor", -2);
        // A negative factor is raised to 0, while a value that is not a number falls back to 1,
        // the same as when nothing is set.
        QCOMPARE(HighlightDelegate::zoomFactor(&view), 0.0);
        view.setProperty("Vesk_HighlightDelegate_ZoomFactor", QStringLiteral("x"));
        QCOMPARE(HighlightDelegate::zoomFactor(&view), 1.0);
        view.setProperty("Vesk_HighlightDelegate_FilterText", QStringLiteral("ab"));
        QCOMPARE(HighlightDelegate::filterText(&view), QStringLiteral("ab"));
        view.setProperty("Vesk_HighlightDelegate_HighlightColumns", QVariantList{2, 3});
        QCOMPARE(HighlightDelegate::highlightColumns(&view), (QList<int>{2, 3}));
    }

    // A cell's number starts where the view's words do: at the right of a
    // right-to-left view, at the left of a left-to-right one.
    void numbersStartWithTheView()
    {
        for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
            QStandardItemModel model(1, 1);
            model.setItem(0, 0, new QStandardItem(QStringLiteral("1405")));
            QTreeView view;
            view.setLayoutDirection(direction);
            view.setHeaderHidden(true);
            view.setRootIsDecorated(false);
            view.setModel(&model);
            view.setItemDelegate(new HighlightDelegate(&view));
            // The cell is much wider than four digits, so the ink lies clearly in one half.
            view.resize(400, 100);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            const QRect cell = view.visualRect(model.index(0, 0));
            const QImage image = view.viewport()->grab().toImage();
            int first = -1, last = -1;
            // Goes column by column from the left and leaves a column at its first dark pixel.
            // first ends as the leftmost column with ink and last as the rightmost; first stays -1
            // if nothing was drawn.
            for (int x = cell.left(); x <= cell.right(); ++x)
                for (int y = cell.top(); y <= cell.bottom(); ++y)
                    if (qGray(image.pixel(x, y)) < 128) {
                        first = first < 0 ? x : first;
                        last = x;
                        break;
                    }
            QVERIFY(first >= 0);
            // Judged by where the ink starts: in a cell from 0 to 399 the centre is 199, so ink
            // starting at 360 counts as right and ink starting at 4 as left.
            const bool right = first > cell.center().x();
            QVERIFY2(right == (direction == Qt::RightToLeft),
                     qPrintable(QStringLiteral("ink %1..%2 in %3..%4").arg(first).arg(last).arg(cell.left()).arg(cell.right())));
        }
    }

    void highlightedHtml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("html");
        // An empty filter marks nothing, but the text is still escaped.
        QTest::newRow("none") << "a<b>"
                              << ""
                              << "a&lt;b&gt;";
        // The filter is matched against the raw text and escaping comes with the output, so a
        // filter holding a bracket finds its place and the mark never splits an entity.
        QTest::newRow("escaped hit") << "x<y z"
                                     << "<y"
                                     << "x[&lt;y] z";
        // The filter's words are marked separately, and the double space between them does not add
        // an empty word.
        QTest::newRow("words") << "one two three"
                               << "one  three"
                               << "[one] two [three]";
        // Matching ignores case, and the output keeps the spelling of the text.
        QTest::newRow("case") << "Divan"
                              << "div"
                              << "[Div]an";
        // The filter is typed with the Arabic kaf and the text has the Persian one, yet they
        // match. The vowel sign after the last letter is kept inside the marks, so it is not
        // parted from its letter.
        QTest::newRow("marks go with letter")
            << QString::fromUtf8("کتابِ نو") << QString::fromUtf8("كتاب") << QString::fromUtf8("[کتابِ] نو");
        // The star splits the filter into two parts that are marked apart; what lies between them
        // stays unmarked.
        QTest::newRow("wildcard join") << "ab xx cd"
                                       << "ab*cd"
                                       << "[ab] xx [cd]";
    }
    void highlightedHtml()
    {
        QFETCH(QString, text);
        QFETCH(QString, filter);
        QFETCH(QString, html);
        QCOMPARE(HighlightDelegate::highlightedHtml(text, filter, QStringLiteral("["), QStringLiteral("]")),
                 html);
    }

    // Documents for delegates follow the application's style sheet, also
    // once it has changed, and each is a document of its own.
    void styledDocument()
    {
        // The style sheet belongs to the whole application, so it is kept here and set back at the
        // end for the other cases.
        const QString before = qApp->styleSheet();
        // The HTML must be set after the document has its style sheet, as Qt applies that while
        // parsing. The colour is read from the first character's format.
        const auto colour = [](QTextDocument* document) {
            document->setHtml(QStringLiteral("<p>x</p>"));
            return QTextCursor(document).charFormat().foreground().color();
        };
        qApp->setStyleSheet(QStringLiteral("p { color: #ff0000; }"));
        std::unique_ptr<QTextDocument> first(HighlightDelegate::styledDocument());
        std::unique_ptr<QTextDocument> second(HighlightDelegate::styledDocument());
        QCOMPARE(colour(first.get()), QColor(0xff, 0, 0));
        first->setHtml(QStringLiteral("<p>changed</p>"));
        // Filling the first document leaves the second empty, so they do not share their contents.
        QVERIFY(second->isEmpty());
        qApp->setStyleSheet(QStringLiteral("p { color: #0000ff; }"));
        std::unique_ptr<QTextDocument> third(HighlightDelegate::styledDocument());
        // A document made after the change has the new colour, so the sheet read for the first two
        // is not reused.
        QCOMPARE(colour(third.get()), QColor(0, 0, 0xff));
        qApp->setStyleSheet(before);
    }
};

VESK_TEST_MAIN(ListPartsTest)
#include "tst_listparts.moc"
