// A picture shown fitted into the widget or at its own size.

#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/ModernImage/ModernImageWidget.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>

using Vesk::UI::Core::ModernImageWidget;

namespace {

// Returns the full path, or an empty string when the picture could not be saved.
QString writePicture(const QTemporaryDir& dir, const QString& name, const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString file = dir.filePath(name);
    return image.save(file) ? file : QString();
}

// Reaches into the widget by the object names of its children. A renamed child gives a null
// pointer here, which the first test checks for.
struct Parts
{
    explicit Parts(ModernImageWidget& w)
        : pages(w.findChild<QStackedWidget*>("stackedWidgetSlideGraphic")),
          label(w.findChild<QLabel*>("lbl_slide_image")), view(w.findChild<QGraphicsView*>("graphicsView"))
    {}
    // Gives the size of the one picture in the scene. With none, or with an old one left beside
    // the new, the result is an invalid size, which matches no expected value. The cast relies on
    // the scene holding pixmap items alone.
    QSize shown() const
    {
        const auto items = view->scene()->items();
        return items.size() == 1 ? static_cast<QGraphicsPixmapItem*>(items.first())->pixmap().size()
                                 : QSize();
    }
    QStackedWidget* pages;
    QLabel* label;
    QGraphicsView* view;
};

} // namespace

class ModernImageTest : public QObject
{
    Q_OBJECT
private slots:
    void sourcesReplaceAndMissingFilesAreIgnored()
    {
        QTemporaryDir dir;
        const QString first = writePicture(dir, "a.png", QSize(30, 20), Qt::red);
        const QString second = writePicture(dir, "b.png", QSize(40, 10), Qt::blue);
        ModernImageWidget widget;
        Parts p(widget);
        QVERIFY(p.pages && p.label && p.view);
        QCOMPARE(p.pages->currentIndex(), 0);
        widget.setSource(first);
        widget.setSource(second);
        QCOMPARE(widget.getSource(), second);
        QCOMPARE(p.shown(), QSize(40, 10));
        // A file that cannot be found must leave both the source and the drawn picture as they
        // were, rather than clear them.
        widget.setSource(dir.filePath("missing.png"));
        QCOMPARE(widget.getSource(), second);
        QCOMPARE(p.shown(), QSize(40, 10));
        widget.displayExact();
        QCOMPARE(p.pages->currentIndex(), 1);
        // A new picture keeps the page.
        widget.setSource(first);
        QCOMPARE(p.pages->currentIndex(), 1);
        widget.displayFit();
        QCOMPARE(p.pages->currentIndex(), 0);
    }

    // The fit page draws the file scaled into the widget, also for a name
    // with spaces and brackets.
    void fitPageDrawsTheFile()
    {
        QTemporaryDir dir;
        const QString file = writePicture(dir, "my (cover) page.png", QSize(50, 50), Qt::green);
        ModernImageWidget widget;
        widget.resize(200, 200);
        widget.setSource(file);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Grabs the label as it is painted. One green pixel in the middle is enough, since the
        // whole picture has that colour.
        const QImage drawn = Parts(widget).label->grab().toImage();
        QCOMPARE(QColor(drawn.pixel(drawn.width() / 2, drawn.height() / 2)), QColor(Qt::green));
    }

    // The exact page starts at the picture's top right corner, also when the
    // picture came while that page or the whole widget was hidden.
    void exactPageShowsTheRightEdgeFirst_data()
    {
        // Each letter is one step, done from left to right: "vse" shows the widget, sets the
        // picture and then turns to the exact page.
        QTest::addColumn<QString>("order"); // s: setSource, e: displayExact, v: show
        QTest::newRow("shown exact page") << "evs";
        QTest::newRow("fit page, then exact") << "vse";
        QTest::newRow("hidden widget") << "esv";
    }
    void exactPageShowsTheRightEdgeFirst()
    {
        QFETCH(QString, order);
        QTemporaryDir dir;
        const QString file = writePicture(dir, "wide.png", QSize(2000, 1000), Qt::gray);
        ModernImageWidget widget;
        widget.resize(300, 200);
        for (const QChar step : order) {
            if (step == 's') {
                widget.setSource(file);
            } else if (step == 'e') {
                widget.displayExact();
            } else {
                widget.show();
                // The view gets its final size only once the window is up, and the scroll position
                // depends on that size.
                QVERIFY(QTest::qWaitForWindowExposed(&widget));
            }
        }
        QGraphicsView* view = Parts(widget).view;
        // The part of the scene now in view. The picture is 2000 wide and the widget 300, so a
        // right edge of 1999 or more means the view is scrolled fully to the right. The small
        // margins allow for rounding.
        const QRectF seen = view->mapToScene(view->viewport()->rect()).boundingRect();
        QVERIFY2(seen.right() >= 1999 && seen.top() <= 0.5,
                 qPrintable(QString("%1 %2").arg(seen.right()).arg(seen.top())));
    }
};

VESK_TEST_MAIN(ModernImageTest)
#include "tst_modernimage.moc"
