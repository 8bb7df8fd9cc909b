/*
 * Checks page layouts in four modes: the page arithmetic that groups pages into rows, the prefetch
 * range, and the geometry given to page items. Apart from the zero-per-row case, which builds the
 * grid layout directly, tests get their layout from the mode number through the factory. Layouts
 * take spacing, pages per row and prefetch distance from the shared settings singleton, so fixed
 * values are set before each test. Page numbers count from 1, while left and right indices count
 * from 0.
 */
#include "pdfviewer/widget/DocumentLayout.h"
#include "pdfviewer/widget/PageItem.h"
#include "pdfviewer/widget/Settings.h"
#include "tests/support/TestSupport.h"

#include <memory>

namespace {

// Supplies nothing but a fixed size, which lets the geometry be tested without a real document;
// rendering yields a null image.
class SizedPage : public Model::Page
{
public:
    explicit SizedPage(QSizeF size) : m_size(size) {}
    QSizeF size() const override { return m_size; }
    QImage render(qreal, qreal, Rotation, const QRect&) const override { return {}; }

private:
    QSizeF m_size;
};

} // namespace

class TestDocumentLayout : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row as well as every plain test, so a distance set by
    // one prefetch row does not leak into the next.
    void init()
    {
        Settings::instance()->documentView().setPrefetchDistance(1);
        Settings::instance()->documentView().setPagesPerRow(3);
        Settings::instance()->documentView().setPageSpacing(5.0);
    }

    void answers_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("expected");

        // Pages pair up as 1-2, 3-4, so page 4 belongs to the row that starts at 3.
        QTest::newRow("two: current 4") << 1 << "current" << 4 << 0 << 3;
        QTest::newRow("two: current 3") << 1 << "current" << 3 << 0 << 3;
        // With five pages, index 4 has no partner, so the right index stays 4 instead of running
        // to 5.
        QTest::newRow("two: last page alone") << 1 << "right" << 4 << 5 << 4;
        QTest::newRow("two: next at end") << 1 << "next" << 5 << 5 << 5;
        QTest::newRow("two: previous of 2") << 1 << "previous" << 2 << 0 << 1;
        // The cover stands alone and pairs start at page 2, giving rows 1, 2-3, 4-5; page 3
        // therefore answers 2.
        QTest::newRow("cover: current 1") << 2 << "current" << 1 << 0 << 1;
        QTest::newRow("cover: current 3") << 2 << "current" << 3 << 0 << 2;
        QTest::newRow("cover: current 2") << 2 << "current" << 2 << 0 << 2;
        QTest::newRow("cover: left 0") << 2 << "left" << 0 << 0 << 0;
        QTest::newRow("cover: left 2") << 2 << "left" << 2 << 0 << 1;
        QTest::newRow("cover: next 1") << 2 << "next" << 1 << 10 << 3;
        QTest::newRow("grid: current 5") << 3 << "current" << 5 << 0 << 4;
        // Three per row puts indices 6 and 7 in a short last row, so the right edge is cut to 7.
        QTest::newRow("grid: right 7 of 8") << 3 << "right" << 7 << 8 << 7;
        QTest::newRow("grid: right 3 of 8") << 3 << "right" << 3 << 8 << 5;
        QTest::newRow("single: previous 1") << 0 << "previous" << 1 << 0 << 1;
        QTest::newRow("single: next 9 of 9") << 0 << "next" << 9 << 9 << 9;
    }

    void answers()
    {
        QFETCH(int, mode);
        QFETCH(QString, question);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, expected);
        std::unique_ptr<DocumentLayout> layout(DocumentLayout::fromLayoutMode(mode));
        QCOMPARE(int(layout->layoutMode()), mode);
        // No row expects -1, so a misspelt question fails the comparison.
        int answer = -1;
        if (question == "current")
            answer = layout->currentPage(a);
        else if (question == "previous")
            answer = layout->previousPage(a);
        else if (question == "next")
            answer = layout->nextPage(a, b);
        else if (question == "left")
            answer = layout->leftIndex(a);
        else if (question == "right")
            answer = layout->rightIndex(a, b);
        QCOMPARE(answer, expected);
    }

    void prefetchRanges_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");

        // Distance 1 reaches one page ahead and none behind; distance 3 reaches three ahead and
        // one behind.
        QTest::newRow("single, d 1") << 0 << 1 << 5 << 10 << 5 << 6;
        QTest::newRow("single, d 3") << 0 << 3 << 5 << 10 << 4 << 8;
        QTest::newRow("two, d 1") << 1 << 1 << 5 << 10 << 4 << 8;
        // Rows here are 4-6, 7-9 and 10-12: distance 1 ends with the next row at 9, distance 2
        // ends at 12 and also takes in the row before, from 1.
        QTest::newRow("grid, d 1") << 3 << 1 << 4 << 20 << 4 << 9;
        QTest::newRow("grid, d 2") << 3 << 2 << 4 << 20 << 1 << 12;
    }

    void prefetchRanges()
    {
        QFETCH(int, mode);
        QFETCH(int, distance);
        QFETCH(int, page);
        QFETCH(int, count);
        QFETCH(int, first);
        QFETCH(int, last);
        Settings::instance()->documentView().setPrefetchDistance(distance);
        std::unique_ptr<DocumentLayout> layout(DocumentLayout::fromLayoutMode(mode));
        QCOMPARE(layout->prefetchRange(page, count), qMakePair(first, last));
    }

    // Rows are found from the scroll position through the map's keys: the
    // first row's key is 0 in the one- and two-page layouts and 0.3 of the
    // first page's height in the grid; a row becomes current once 70 % of
    // the row above has scrolled away.
    void placement_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<qreal>>("keys");
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<QRectF>("scene");

        // Five pages of 100 x 200, spacing 5.
        QTest::newRow("single") << 0 << QList<qreal>{-760, -555, -350, -145, 0} << QList<int>{4, 3, 2, 1, 0}
                                << QRectF(-55, 0, 110, 1030);
        QTest::newRow("two") << 1 << QList<qreal>{-350, -145, 0} << QList<int>{4, 2, 0}
                             << QRectF(-107.5, 0, 215, 620);
        QTest::newRow("cover") << 2 << QList<qreal>{-350, -145, 0} << QList<int>{3, 1, 0}
                               << QRectF(-107.5, 0, 215, 620);
        // The first key is 0.3 * 200 = 60 and the next 60 - 205 = -145. Unlike the other modes,
        // the grid starts at x = 0 rather than being centred on it; its width is 3 * 100 + 4 * 5 =
        // 320.
        QTest::newRow("grid") << 3 << QList<qreal>{-145, 60} << QList<int>{3, 0} << QRectF(0, 0, 320, 415);
    }

    void placement()
    {
        QFETCH(int, mode);
        QFETCH(QList<qreal>, keys);
        QFETCH(QList<int>, indices);
        QFETCH(QRectF, scene);

        // Declared before the items so that it is destroyed after them, as the items are built on
        // raw page pointers. The last vector only borrows the items.
        std::vector<std::unique_ptr<SizedPage>> pages;
        std::vector<std::unique_ptr<PageItem>> owned;
        std::vector<PageItem*> items;
        for (int i = 0; i < 5; ++i) {
            pages.emplace_back(new SizedPage(QSizeF(100, 200)));
            owned.emplace_back(new PageItem(pages.back().get(), i));
            items.push_back(owned.back().get());
        }
        std::unique_ptr<DocumentLayout> layout(DocumentLayout::fromLayoutMode(mode));
        QMap<qreal, int> heightToIndex;
        // Height goes in holding the top spacing, and the layout adds each row to it.
        qreal pageHeight = 0, left = 0, right = 0, height = 5;
        layout->prepareLayout(items, heightToIndex, pageHeight, left, right, height);

        QCOMPARE(heightToIndex.keys(), keys);
        QCOMPARE(heightToIndex.values(), indices);
        QCOMPARE(QRectF(left, 0, right - left, height), scene);
        // No two pages overlap.
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j)
                QVERIFY(!items[i]->sceneBoundingRect().intersects(items[j]->sceneBoundingRect()));
    }

    // A hand-edited zero in the settings file must not divide by zero.
    void gridWithZeroPagesPerRow()
    {
        // Written straight to the store and then synced, so the zero arrives the way a value read
        // from the file would.
        QSettings* store = Settings::instance()->store();
        store->setValue("documentView/pagesPerRow", 0);
        Settings::instance()->documentView().sync();
        QCOMPARE(Settings::instance()->documentView().pagesPerRow(), 0);
        MultiplePagesLayout layout;
        // Zero acts as one page per row: page 3 starts its own row, and index 2 is its own right
        // edge.
        QCOMPARE(layout.currentPage(3), 3);
        QCOMPARE(layout.rightIndex(2, 5), 2);
        store->remove("documentView/pagesPerRow");
        Settings::instance()->documentView().sync();
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file,
// not a header.
VESK_TEST_MAIN(TestDocumentLayout)
#include "tst_documentlayout.moc"
