/*
 * Exercises page items and thumbnails against a fake page whose colour, text and call counts are
 * known in advance. The rendering tests follow one path: a paint without pixels starts a render on
 * the global thread pool, the result returns through the event loop, and a later paint shows it.
 * Mouse events go straight to an item and are checked through its signals or the fake page's
 * records. Settings, pixmap cache, thread pool and menu hook are shared by all tests, so init()
 * resets the cache settings before each one and cleanup() drains the pool after it.
 */
#include "pdfviewer/widget/PageItem.h"
#include "pdfviewer/widget/RenderTask.h"
#include "pdfviewer/widget/Settings.h"
#include "pdfviewer/widget/ThumbnailItem.h"
#include "tests/support/TestSupport.h"

#include <QClipboard>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace {

// A page of 100 x 200 points that renders in a flat colour and records what
// it was asked; rendering may run on pool threads.
class FakePage : public Model::Page
{
public:
    QSizeF size() const override { return {100, 200}; }
    QImage render(qreal h, qreal v, Rotation rotation, const QRect& rect) const override
    {
        // Counted before the failure check, so a failed render counts as well.
        ++renders;
        if (fail)
            return {};
        // A point is 1/72 inch, so 100 points at 96 dpi come to 133 pixels. The sides are swapped
        // afterwards for a quarter turn.
        QSize size(qRound(100 * h / 72), qRound(200 * v / 72));
        if (rotation == RotateBy90 || rotation == RotateBy270)
            size.transpose();
        // A requested part of the page sets the image size by itself, whatever the resolution.
        if (!rect.isNull())
            size = rect.size();
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0, 128, 255));
        return image;
    }
    QString text(const QRectF& rect) const override
    {
        // The text comes back the same for any rectangle, so only this record shows which area was
        // asked for.
        textRects << rect;
        return QStringLiteral("کتاب خوب");
    }
    QList<Model::Link*> links() const override
    {
        QList<Model::Link*> links;
        // Each call hands out fresh heap copies, so linkList stays intact for the next item built
        // on the same page.
        for (const Model::Link& link : linkList)
            links << new Model::Link(link);
        return links;
    }
    bool canAddAndRemoveAnnotations() const override { return true; }
    // Defined further down, because FakeAnnotation must be a complete type before one can be
    // created.
    Model::Annotation* addHighlightAnnotation(const QRectF& boundary, const QColor&) override;
    QList<Model::FormField*> formFields() const override;

    // Atomic because pool threads count while the test reads, and mutable because render() is
    // const.
    mutable std::atomic_int renders{0};
    std::atomic_bool fail{false};
    mutable QList<QRectF> textRects;
    QList<Model::Link> linkList;
    // Fractions of the page from 0 to 1, like the paths in linkList; textRects above is in points
    // instead.
    QList<QRectF> fieldBoundaries;
    QList<QRectF> added;
};

class FakeAnnotation : public Model::Annotation
{
public:
    explicit FakeAnnotation(QRectF boundary) : m_boundary(boundary) {}
    QRectF boundary() const override { return m_boundary; }
    QString contents() const override { return QStringLiteral("note"); }
    QWidget* createWidget() override { return new QLineEdit; }

private:
    QRectF m_boundary;
};

class FakeField : public Model::FormField
{
public:
    explicit FakeField(QRectF boundary) : m_boundary(boundary) {}
    QRectF boundary() const override { return m_boundary; }
    QString name() const override { return QStringLiteral("name"); }
    QWidget* createWidget() override
    {
        auto* edit = new QLineEdit;
        // textEdited is emitted for typing but not for setText(), so a test has to send key clicks
        // to see a modification.
        QObject::connect(edit, &QLineEdit::textEdited, this, &Model::FormField::wasModified);
        return edit;
    }

private:
    QRectF m_boundary;
};

Model::Annotation* FakePage::addHighlightAnnotation(const QRectF& boundary, const QColor&)
{
    added << boundary;
    return new FakeAnnotation(boundary);
}

QList<Model::FormField*> FakePage::formFields() const
{
    QList<Model::FormField*> fields;
    for (const QRectF& boundary : fieldBoundaries)
        fields << new FakeField(boundary);
    return fields;
}

// Paints the item into an image of its own, without a scene or view. Pixel (0, 0) of the result is
// the top left corner of the bounding rectangle, and whatever the item leaves unpainted stays
// black, which is how paintOrder() tells missing paper from white paper.
QImage paintItem(PageItem* item)
{
    QImage image(item->boundingRect().size().toSize() + QSize(2, 2), QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // A rotated item has a negative left edge, so without this shift part of it would fall outside
    // the image.
    painter.translate(-item->boundingRect().topLeft());
    item->paint(&painter, nullptr, nullptr);
    return image;
}

// Paints until the render task delivered and the item shows its pixels.
bool paintUntilRendered(PageItem* item)
{
    // If no pixels are ready, this paint is what gets the render going.
    paintItem(item);
    return QTest::qWaitFor(
        [&] {
            // The result arrives as a queued event, so without this the item would never leave its
            // rendering state.
            QCoreApplication::processEvents();
            if (item->isRendering())
                return false;
            // The end of rendering alone does not prove that the result was accepted; the page's
            // flat colour at one pixel does.
            return paintItem(item).pixelColor(10, 10) == QColor(0, 128, 255);
        },
        5000);
}

// Delivers one event directly to the item, past any view, hit test or mouse grab. The position is
// in item coordinates and the scene position is derived from it. As with real events, a release
// names the button let go but reports no button as still held.
void send(QGraphicsScene& scene, PageItem* item, QEvent::Type type, QPointF pos,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
{
    QGraphicsSceneMouseEvent event(type);
    event.setPos(pos);
    event.setScenePos(item->mapToScene(pos));
    event.setButton(button);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
    event.setModifiers(modifiers);
    event.setAccepted(true);
    scene.sendEvent(item, &event);
}

} // namespace

class TestPageItem : public QObject
{
    Q_OBJECT

    Settings* settings() { return Settings::instance(); }

private slots:
    void init()
    {
        // The settings are a single shared instance and two of the tests shrink the cache, so each
        // test has to start from 32 MiB again.
        settings()->pageItem().setCacheSize(32 * 1024 * 1024);
        settings()->pageItem().setKeepObsoletePixmaps(false);
    }

    void geometry()
    {
        FakePage page;
        PageItem item(&page, 0);
        item.setResolution(96, 72);
        // 100 points at 96 dpi are 133.3 pixels, rounded to 133; 200 points at 72 dpi stay 200.
        QCOMPARE(item.boundingRect(), QRectF(0, 0, 133, 200));

        // On its side the page's own width uses the vertical resolution.
        item.setRotation(RotateBy90);
        // The 200 point side now lies across: 200 * 96 / 72 = 266.7, rounded to 267, while the 100
        // point side stays 100 at 72 dpi.
        QCOMPARE(item.boundingRect().size(), QSizeF(267, 100));
        // The quarter turn goes about the origin and swings the page to its left; the page's own
        // origin ends up at the right edge.
        QVERIFY(item.boundingRect().left() < 0);
        // A highlight in points still covers the same corner of the page.
        QVERIFY(qAbs(item.transform().map(QPointF(0, 0)).x() - item.boundingRect().right()) < 1);

        // Values out of range are ignored as a whole: rotation 4, scale 0 and resolution 0 each
        // leave the earlier value in place.
        item.setRotation(4);
        QCOMPARE(item.rotation(), RotateBy90);
        item.setScaleFactor(0.0);
        item.setResolution(0, 72);
        QCOMPARE(item.scaleFactor(), 1.0);
        QCOMPARE(item.resolutionX(), 96);
    }

    void rendersOffTheGuiThreadIntoTheSharedCache()
    {
        FakePage page;
        PageItem item(&page, 0);
        QVERIFY(!item.isCached());
        QVERIFY(paintUntilRendered(&item));
        QVERIFY(item.isCached());
        // Taken after the first complete render; the two paints below must be served from the
        // cache without raising it.
        const int renders = page.renders;
        paintItem(&item);
        paintItem(&item);
        QCOMPARE(int(page.renders), renders);

        // A new scale drops the pixels; the old result would not fit.
        item.setScaleFactor(1.5);
        QVERIFY(!item.isCached());
        QVERIFY(paintUntilRendered(&item));
        // At the default 72 dpi a point is one pixel, so scale 1.5 gives 150 by 300.
        QCOMPARE(item.boundingRect().size(), QSizeF(150, 300));
    }

    void aResultForAnOlderScaleIsDropped()
    {
        FakePage page;
        PageItem item(&page, 0);
        // With a single pool thread held by the semaphore, the render queued next cannot begin
        // until the scale has changed. That fixes the order of events that would otherwise be a
        // race.
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QSemaphore hold;
        QThreadPool::globalInstance()->start([&] { hold.acquire(); });
        item.startRender(false);
        item.setScaleFactor(2.0);
        hold.release();
        // The pool must be empty before the semaphore goes out of scope, since the blocking job
        // refers to it.
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
        // Lets anything the old render reported reach the item, so that the check below sees it
        // being refused and not merely late.
        QCoreApplication::processEvents();
        QVERIFY(!item.isCached());
        QVERIFY(paintUntilRendered(&item));
        QCOMPARE(item.scaleFactor(), 2.0);
    }

    // Every item's pixels live in one cache; its budget bounds them all.
    void theCacheKeepsItsBudget()
    {
        // Room for exactly three pages: 100 * 200 pixels at 4 bytes each are 80000 bytes, so the
        // budget is 240000.
        settings()->pageItem().setCacheSize(3 * 100 * 200 * 4);
        // Declared before the items, so that the pages are destroyed after the items that point to
        // them.
        std::vector<std::unique_ptr<FakePage>> pages;
        std::vector<std::unique_ptr<PageItem>> items;
        for (int i = 0; i < 8; ++i) {
            pages.emplace_back(new FakePage);
            items.emplace_back(new PageItem(pages.back().get(), i));
            QVERIFY(paintUntilRendered(items.back().get()));
            QVERIFY(PageItem::pageCache().totalCost() <= PageItem::pageCache().maxCost());
        }
        // Eight pages were rendered and the oldest ones made way, so the newest is cached and the
        // first is not.
        QCOMPARE(PageItem::pageCache().size(), 3);
        QVERIFY(items.back()->isCached());
        QVERIFY(!items.front()->isCached());
    }

    // A page dearer than the whole budget used to be rendered again on every
    // paint; it stays with its item instead.
    void aPixmapOverTheBudgetIsNotRenderedAgainAndAgain()
    {
        // One page costs 80000 bytes, far more than this budget, so the shared cache cannot take
        // it.
        settings()->pageItem().setCacheSize(1000);
        FakePage page;
        PageItem item(&page, 0);
        QVERIFY(paintUntilRendered(&item));
        const int renders = page.renders;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(paintItem(&item).pixelColor(10, 10), QColor(0, 128, 255));
            QCoreApplication::processEvents();
        }
        QCOMPARE(int(page.renders), renders);
        // isCached() speaks of the shared cache only; the pixels shown above came from the item
        // itself.
        QVERIFY(!item.isCached());
    }

    void aFailedRenderShowsTheErrorIconOnce()
    {
        FakePage page;
        // Makes render() return a null image. paintUntilRendered() would time out here, since the
        // page colour never appears, so the wait below asks for the cached state instead.
        page.fail = true;
        PageItem item(&page, 0);
        paintItem(&item);
        // The error image is kept like any other result.
        QVERIFY(QTest::qWaitFor(
            [&] {
                QCoreApplication::processEvents();
                paintItem(&item);
                return item.isCached();
            },
            5000));
        const int renders = page.renders;
        paintItem(&item);
        QCOMPARE(int(page.renders), renders);
    }

    void paintOrder()
    {
        FakePage page;
        PageItem item(&page, 0);
        QVERIFY(paintUntilRendered(&item));
        // Given with a negative width, still drawn; multiplied onto the page.
        item.setHighlights({QRectF(50, 10, -40, 20)});
        const QImage image = paintItem(&item);
        // Multiplying keeps green at 128 and takes blue from 255 to 0; a highlight simply painted
        // over the page would not depend on the page's colour.
        QCOMPARE(image.pixelColor(30, 20), QColor(0, 128, 0));
        QCOMPARE(image.pixelColor(70, 20), QColor(0, 128, 255));

        // In presentation mode there is no paper while the page renders.
        FakePage other;
        PageItem presented(&other, 0, true);
        // No events are processed between painting and checking, so the render cannot have
        // delivered yet and only the background is seen.
        QCOMPARE(paintItem(&presented).pixelColor(50, 100), QColor(Qt::black));
        PageItem decorated(&other, 1, false);
        QCOMPARE(paintItem(&decorated).pixelColor(50, 100), QColor(Qt::white));
        // Both renders read the local page, so they have to end before it goes out of scope.
        QThreadPool::globalInstance()->waitForDone();
    }

    void linksAreClickedByKind()
    {
        FakePage page;
        QPainterPath top;
        // Link areas are fractions of the page: a height of 0.25 on a 200 point page covers y 0 to
        // 50. The clicks at y 20, 70 and 120 therefore hit the top, middle and bottom link.
        top.addRect(0, 0, 1, 0.25);
        QPainterPath middle;
        middle.addRect(0, 0.25, 1, 0.25);
        QPainterPath bottom;
        bottom.addRect(0, 0.5, 1, 0.25);
        // The kind follows from page and target: a page alone stays in the document, a page with a
        // file name leads to another file, and page -1 with an address is a web link.
        page.linkList = {{top, 2, 0.5, 0.25, QString()},
                         {middle, 3, 0, 0, QStringLiteral("other.pdf")},
                         {bottom, -1, 0, 0, QStringLiteral("https://example.org")}};

        for (bool presentation : {false, true}) {
            QGraphicsScene scene;
            auto* item = new PageItem(&page, 0, presentation);
            // The scene takes ownership of the item, and the page outlives both because it is
            // declared outside the loop.
            scene.addItem(item);
            QCoreApplication::processEvents(); // loads the links
            // linkClicked has three overloads, one for each kind of link, so each spy has to name
            // the signature it listens to.
            QSignalSpy inside(item, QOverload<int, qreal, qreal>::of(&PageItem::linkClicked));
            QSignalSpy file(item, QOverload<const QString&, int>::of(&PageItem::linkClicked));
            QSignalSpy url(item, QOverload<const QString&>::of(&PageItem::linkClicked));

            send(scene, item, QEvent::GraphicsSceneMousePress, {50, 20});
            send(scene, item, QEvent::GraphicsSceneMouseRelease, {50, 20});
            send(scene, item, QEvent::GraphicsSceneMousePress, {50, 70});
            send(scene, item, QEvent::GraphicsSceneMouseRelease, {50, 70});
            send(scene, item, QEvent::GraphicsSceneMousePress, {50, 120});
            send(scene, item, QEvent::GraphicsSceneMouseRelease, {50, 120});
            // Another button or a modifier follows no link.
            send(scene, item, QEvent::GraphicsSceneMousePress, {50, 20}, Qt::NoModifier, Qt::RightButton);
            send(scene, item, QEvent::GraphicsSceneMousePress, {50, 20}, Qt::AltModifier);

            QCOMPARE(inside.size(), 1);
            QCOMPARE(inside.first(), (QList<QVariant>{2, 0.5, 0.25}));
            // The presentation follows links inside the document only.
            QCOMPARE(file.size(), presentation ? 0 : 1);
            QCOMPARE(url.size(), presentation ? 0 : 1);
            if (!presentation) {
                QCOMPARE(file.first(), (QList<QVariant>{"other.pdf", 3}));
                QCOMPARE(url.first().first().toString(), QStringLiteral("https://example.org"));
            }
        }
    }

    void rubberBandCopiesTextInPoints()
    {
        FakePage page;
        QGraphicsScene scene;
        auto* item = new PageItem(&page, 0);
        scene.addItem(item);
        item->setResolution(144, 144);
        // Stands in for running the menu, which would block on user input. The hook is static and
        // stays set after this test, so a test that opens a menu has to set its own.
        PageItem::s_execMenu = [](QMenu* menu, const QPoint&) { return menu->actions().first(); };
        QSignalSpy finished(item, &PageItem::rubberBandFinished);

        send(scene, *&item, QEvent::GraphicsSceneMousePress, {20, 40}, Qt::ShiftModifier);
        send(scene, item, QEvent::GraphicsSceneMouseMove, {100, 120}, Qt::ShiftModifier);
        // Outside the page the band stops growing.
        send(scene, item, QEvent::GraphicsSceneMouseMove, {500, 900}, Qt::ShiftModifier);
        send(scene, item, QEvent::GraphicsSceneMouseRelease, {500, 900}, Qt::ShiftModifier);

        // The text is read off the GUI thread.
        QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("کتاب خوب"));
        // At 144 dpi two pixels make a point, so the band from (20, 40) to (100, 120) becomes (10,
        // 20) with a size of 40 by 40.
        QCOMPARE(page.textRects, QList<QRectF>{QRectF(10, 20, 40, 40)});
        QCOMPARE(finished.size(), 1);
        // The band's mode falls back once it is finished, so the next press is judged by its
        // modifiers again.
        QCOMPARE(item->rubberBandMode(), ModifiersMode);

        // A right press with the copy modifier starts nothing.
        send(scene, item, QEvent::GraphicsSceneMousePress, {20, 40}, Qt::ShiftModifier, Qt::RightButton);
        send(scene, item, QEvent::GraphicsSceneMouseRelease, {60, 80}, Qt::ShiftModifier, Qt::RightButton);
        QCOMPARE(page.textRects.size(), 1);
    }

    void rubberBandAddsAnAnnotationAndOpensItsEditor()
    {
        FakePage page;
        QGraphicsScene scene;
        auto* item = new PageItem(&page, 0);
        scene.addItem(item);
        // The second menu entry adds the annotation; the first one copies text.
        PageItem::s_execMenu = [](QMenu* menu, const QPoint&) { return menu->actions().at(1); };
        QSignalSpy modified(item, &PageItem::wasModified);

        send(scene, item, QEvent::GraphicsSceneMousePress, {10, 20}, Qt::ControlModifier);
        send(scene, item, QEvent::GraphicsSceneMouseMove, {60, 120}, Qt::ControlModifier);
        send(scene, item, QEvent::GraphicsSceneMouseRelease, {60, 120}, Qt::ControlModifier);

        // Annotations take fractions of the page, unlike text, which takes points: 10 / 100 and 20
        // / 200 give 0.1, and the 50 by 100 band gives 0.5 by 0.5.
        QCOMPARE(page.added, QList<QRectF>{QRectF(0.1, 0.1, 0.5, 0.5)});
        QCOMPARE(modified.size(), 1);
        QVERIFY(item->showsAnnotationOverlay());
    }

    void formFieldEditorCoversItsFieldAndReportsEdits()
    {
        FakePage page;
        // On the 100 by 200 page the first field covers x 10 to 60 and y 20 to 40, the second y
        // 100 to 120. The press at (20, 25) hits the first, and (90, 190) misses both.
        page.fieldBoundaries = {QRectF(0.1, 0.1, 0.5, 0.1), QRectF(0.1, 0.5, 0.5, 0.1)};
        QGraphicsScene scene;
        auto* item = new PageItem(&page, 0);
        scene.addItem(item);
        // As with links, the fields are loaded from the event loop; a press before that would find
        // none.
        QCoreApplication::processEvents();
        QSignalSpy modified(item, &PageItem::wasModified);

        send(scene, item, QEvent::GraphicsSceneMousePress, {20, 25});
        QVERIFY(item->showsFormFieldOverlay());
        QList<QGraphicsProxyWidget*> editors;
        // The unchecked cast holds only while the editors are the item's sole children.
        for (QGraphicsItem* child : item->childItems())
            editors << static_cast<QGraphicsProxyWidget*>(child);
        // Every field of the page opens at once by default.
        QCOMPARE(editors.size(), 2);
        auto* edit = qobject_cast<QLineEdit*>(editors.first()->widget());
        QVERIFY(edit);
        QTest::keyClicks(edit, "Hafez");
        QVERIFY(modified.size() >= 1);

        // A click on empty paper hides the editors; the press goes on.
        send(scene, item, QEvent::GraphicsSceneMousePress, {90, 190});
        QVERIFY(!item->showsFormFieldOverlay());
    }

    void thumbnailPaperSizes_data()
    {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<QString>("text");
        // Millimetres are points * 25.4 / 72, so 612 gives 215.9. The A4 row comes to 209.9 where
        // the standard says 210, so names are matched with some tolerance, and in either
        // orientation.
        QTest::newRow("letter") << QSizeF(612, 792) << "215.9 mm x 279.4 mm (Letter)";
        QTest::newRow("a4") << QSizeF(595, 842) << "209.9 mm x 297.0 mm (A4)";
        QTest::newRow("a4 landscape") << QSizeF(842, 595) << "297.0 mm x 209.9 mm (A4)";
        QTest::newRow("a5") << QSizeF(420, 595) << "148.2 mm x 209.9 mm (A5)";
        QTest::newRow("b5") << QSizeF(499, 709) << "176.0 mm x 250.1 mm (B5)";
        // A size that matches no known paper gets its measures without a name.
        QTest::newRow("none") << QSizeF(100, 200) << "35.3 mm x 70.6 mm";
    }

    void thumbnailPaperSizes()
    {
        QFETCH(QSizeF, points);
        QFETCH(QString, text);
        QCOMPARE(ThumbnailItem::paperSizeText(points), text);
    }

    void thumbnailPressGoesToItsPage()
    {
        FakePage page;
        QGraphicsScene scene;
        auto* item = new ThumbnailItem(&page, 4);
        scene.addItem(item);
        QSignalSpy clicked(item, QOverload<int, qreal, qreal>::of(&PageItem::linkClicked));
        send(scene, item, QEvent::GraphicsSceneMousePress, {10, 10}, Qt::NoModifier, Qt::RightButton);
        QCOMPARE(clicked.size(), 1);
        // The item was built with index 4, while the signal counts pages from 1. A thumbnail
        // reacts to the right button too, where a plain page item follows no link.
        QCOMPARE(clicked.first(), (QList<QVariant>{5, 0.0, 0.0}));
        // The number below the page makes the item taller than the page.
        QVERIFY(item->boundingRect().height() > 200);
    }

    // Keeps pool work begun by one test from running on into the next.
    void cleanup() { QThreadPool::globalInstance()->waitForDone(); }
};

VESK_TEST_MAIN(TestPageItem)
#include "tst_pageitem.moc"
