/*
 * Drives PresentationView with keys, wheel events and link clicks and checks the page, rotation
 * and colours that result. The pages are fakes that return blank images and count how often they
 * are rendered, which lets the prefetch test tell which pages were touched. The view works on raw
 * page pointers, so each test makes its Document before the view and thereby destroys it after.
 * Page numbers start at 1, while pageItems() and the owned pages are indexed from 0.
 */
#include "pdfviewer/widget/PageItem.h"
#include "pdfviewer/widget/PresentationView.h"
#include "pdfviewer/widget/Settings.h"
#include "tests/support/TestSupport.h"

#include <QThreadPool>

#include <atomic>
#include <memory>

namespace {

class CountingPage : public Model::Page
{
public:
    QSizeF size() const override { return {100, 200}; }
    QImage render(qreal h, qreal v, Rotation, const QRect&) const override
    {
        // Counted before the image is made. The size is held to at least 1 by 1, since a QImage
        // with a zero side is null.
        ++renders;
        QImage image(qMax(1, qRound(h)), qMax(1, qRound(v)), QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    // Mutable because render() is const, atomic so that renders on several pool threads are all
    // counted.
    mutable std::atomic_int renders{0};
};

struct Document
{
    explicit Document(int count)
    {
        for (int i = 0; i < count; ++i) {
            owned.emplace_back(new CountingPage);
            pages << owned.back().get();
        }
    }
    // Owns what the raw pointers in pages refer to; both lists keep the same order.
    std::vector<std::unique_ptr<CountingPage>> owned;
    QList<Model::Page*> pages;
};

void wheel(PresentationView& view, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A delta of 120 is one notch of a common wheel, and a negative one turns towards the user.
    // The event goes straight to the viewport, so its effect is there when this returns.
    QWheelEvent event(QPointF(10, 10), view.mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

} // namespace

class TestPresentationView : public QObject
{
    Q_OBJECT

private slots:
    void keysPageTurnAndInvert_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("page");
        // All start on page 3 of 5.
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << 4;
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << 4;
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << 4;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << 2;
        QTest::newRow("up") << int(Qt::Key_Up) << 0 << 2;
        QTest::newRow("home") << int(Qt::Key_Home) << 0 << 1;
        QTest::newRow("end") << int(Qt::Key_End) << 0 << 5;
        // Only the exact combinations count.
        QTest::newRow("shift space") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << 3;
        // The keypad modifier makes this a different combination from a plain Down, so the page
        // stays at 3.
        QTest::newRow("keypad down") << int(Qt::Key_Down) << int(Qt::KeypadModifier) << 3;
    }

    void keysPageTurnAndInvert()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, page);
        Document document(5);
        PresentationView view(document.pages);
        view.jumpToPage(3, false);
        QTest::keyClick(&view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(view.currentPage(), page);
    }

    void historyRotationAndColours()
    {
        Document document(12);
        PresentationView view(document.pages);
        // The jumps leave the trail 1, 5, 9. Ctrl+Return walks it back from 9 to 5 to 1, and with
        // Shift added forward again to 5 and 9.
        view.jumpToPage(5);
        view.jumpToPage(9);
        QTest::keyClick(&view, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(view.currentPage(), 5);
        QTest::keyClick(&view, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(view.currentPage(), 1);
        QTest::keyClick(&view, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(view.currentPage(), 5);
        QTest::keyClick(&view, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(view.currentPage(), 9);

        QTest::keyClick(&view, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(view.rotation(), RotateBy270);
        // Page 9 sits at index 8; the turn has to reach the page items, not just the view.
        QCOMPARE(view.pageItems().at(8)->rotation(), RotateBy270);

        QTest::keyClick(&view, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(view.invertColors());
        QCOMPARE(view.scene()->backgroundBrush().color(), QColor(Qt::black));
        QVERIFY(view.pageItems().at(0)->invertColors());

        // Only the current page is shown, scaled to fill the screen.
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        int shown = 0;
        for (PageItem* item : view.pageItems())
            shown += item->isVisible();
        QCOMPARE(shown, 1);
        const QRectF page = view.pageItems().at(8)->boundingRect();
        const QSize screen = view.viewport()->size();
        // A fitted page stays within the screen on both sides and touches it on at least one; the
        // slack of 1 allows for rounding.
        QVERIFY(page.width() <= screen.width() + 1 && page.height() <= screen.height() + 1);
        QVERIFY(qAbs(page.height() - screen.height()) <= 1 || qAbs(page.width() - screen.width()) <= 1);

        // Pages 0 and 13 lie just outside 1 to 12, so neither jump may announce a change.
        QSignalSpy changed(&view, QOverload<int, bool>::of(&PresentationView::currentPageChanged));
        view.jumpToPage(0);
        view.jumpToPage(13);
        QCOMPARE(changed.size(), 0);
    }

    void wheelPagesAndRotates()
    {
        Document document(3);
        PresentationView view(document.pages);
        wheel(view, -120);
        QCOMPARE(view.currentPage(), 2);
        wheel(view, 120);
        QCOMPARE(view.currentPage(), 1);
        wheel(view, 120); // on page 1: left to the graphics view
        QCOMPARE(view.currentPage(), 1);
        wheel(view, -120, Qt::ShiftModifier);
        QCOMPARE(view.rotation(), RotateBy90);
        QCOMPARE(view.currentPage(), 1);
        view.lastPage();
        wheel(view, -120);
        QCOMPARE(view.currentPage(), 3);
    }

    void linksAreClampedToTheDocument()
    {
        Document document(4);
        PresentationView view(document.pages);
        view.jumpToPage(2);
        // Called by name through the meta-object, so a renamed slot shows up at run time and not
        // when compiling. Page 0 becomes 1, and 9 becomes 4.
        QMetaObject::invokeMethod(&view, "on_pages_linkClicked", Q_ARG(int, 0), Q_ARG(qreal, 0),
                                  Q_ARG(qreal, 0));
        QCOMPARE(view.currentPage(), 1);
        QMetaObject::invokeMethod(&view, "on_pages_linkClicked", Q_ARG(int, 9), Q_ARG(qreal, 0),
                                  Q_ARG(qreal, 0));
        QCOMPARE(view.currentPage(), 4);
    }

    void prefetchesTheNeighbours()
    {
        // The settings are one shared instance, so a change here reaches every view made later in
        // this process.
        Settings::instance()->documentView().setPrefetch(true);
        Settings::instance()->documentView().setPrefetchDistance(4);
        Document document(12);
        PresentationView view(document.pages);
        view.jumpToPage(10);
        // From page 10 the pages 8 and 12, at indexes 7 and 11, must end up cached. The view is
        // never shown, so painting cannot have done it.
        QTRY_VERIFY_WITH_TIMEOUT(view.pageItems().at(7)->isCached() && view.pageItems().at(11)->isCached(),
                                 3000);
        // Lets running renders end first; one of page 7, at index 6, would otherwise be counted
        // too late to be noticed.
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(int(document.owned.at(6)->renders), 0);
        Settings::instance()->documentView().setPrefetch(false);

        // With prefetch off nothing but the page shown is rendered.
        Document other(5);
        PresentationView quiet(other.pages);
        quiet.jumpToPage(3);
        // Nothing signals that a prefetch did not happen, so the test gives a delayed one time to
        // start. Page 3 counts 0 as well, because this view is not shown either.
        QTest::qWait(400);
        QThreadPool::globalInstance()->waitForDone();
        for (const auto& page : other.owned)
            QCOMPARE(int(page->renders), 0);
    }
};

VESK_TEST_MAIN(TestPresentationView)
#include "tst_presentationview.moc"
