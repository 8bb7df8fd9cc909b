// The book tab's pictures: the toolbar's buttons and the contents panel's
// sync and tools buttons, one ink on a transparent ground.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

const QColor kInk(31, 78, 95);
const QColor kGold(214, 150, 62);

// Prepares a 20 by 20 canvas and a default ink pen, lets draw paint on it, and saves the result.
// Coordinates in the callbacks are pixels of that canvas. Each picture has its own painter, so a
// pen or brush changed in one callback does not carry over to the next.
void picture(const QString& images, const QString& name, const std::function<void(QPainter&)>& draw)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
    // The painter has to finish with the image before it is saved.
    p.end();
    // The folder must exist, as save() does not create it; the file type follows from the name's
    // suffix. A failure is printed and the remaining pictures are still drawn.
    if (!image.save(images + QLatin1Char('/') + name))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
}

// Shared by the plain and the gold bookmark, so both keep the same outline. The notch at the
// bottom rises 4 pixels to the middle.
QPainterPath ribbon()
{
    QPainterPath path;
    path.moveTo(5.5, 2.5);
    path.lineTo(14.5, 2.5);
    path.lineTo(14.5, 17.5);
    path.lineTo(10, 13.5);
    path.lineTo(5.5, 17.5);
    path.closeSubpath();
    return path;
}

// Draws two strokes of 3.5 pixels back from the tip, each 0.6 radians off the direction. The angle
// is in degrees and turns clockwise because y grows downwards: 0 points right, 90 down, 270 up.
// For tip (16, 7) and angle 0, the strokes end near (13.1, 9) and (13.1, 5).
void arrowHead(QPainter& p, const QPointF& tip, double angle)
{
    const double a = qDegreesToRadians(angle);
    const QPointF left(tip.x() - 3.5 * qCos(a - 0.6), tip.y() - 3.5 * qSin(a - 0.6));
    const QPointF right(tip.x() - 3.5 * qCos(a + 0.6), tip.y() - 3.5 * qSin(a + 0.6));
    p.drawPolyline(QPolygonF({left, tip, right}));
}

} // namespace

void bookTabPictures(const QString& images)
{
    // Contents: entries at two levels, read from the right.
    picture(images, QStringLiteral("bookToc___.png"), [](QPainter& p) {
        for (int row = 0; row < 4; ++row) {
            // The rows lie at 4.5, 8.3, 12.1 and 15.9; odd ones are indented by 3 from the right.
            const double y = 4.5 + row * 3.8;
            const double indent = row % 2 ? 3 : 0;
            p.drawPoint(QPointF(16.5 - indent, y));
            p.drawLine(QPointF(3.5, y), QPointF(13.5 - indent, y));
        }
    });
    // Display settings: two sliders.
    picture(images, QStringLiteral("bookSettings___.png"), [](QPainter& p) {
        p.drawLine(QPointF(3, 6.5), QPointF(17, 6.5));
        p.drawLine(QPointF(3, 13.5), QPointF(17, 13.5));
        // The white fill hides the line behind each knob, so the lines have to be drawn first.
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12.5, 6.5), 2.2, 2.2);
        p.drawEllipse(QPointF(7, 13.5), 2.2, 2.2);
    });
    picture(images, QStringLiteral("bookFind___.png"), [](QPainter& p) {
        p.drawEllipse(QPointF(8.5, 8.5), 5, 5);
        p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
        // The lens reaches about 12.04 on the diagonal (8.5 + 5 × 0.707), so the handle starts
        // just outside it.
        p.drawLine(QPointF(12.3, 12.3), QPointF(16.5, 16.5));
    });
    // Related books: two books side by side, linked.
    picture(images, QStringLiteral("bookRelated___.png"), [](QPainter& p) {
        p.drawRoundedRect(QRectF(2.5, 4.5, 6, 11), 1, 1);
        p.drawRoundedRect(QRectF(11.5, 4.5, 6, 11), 1, 1);
        p.drawLine(QPointF(8.5, 10), QPointF(11.5, 10));
    });
    // Bibliography: a card with its lines.
    picture(images, QStringLiteral("bookBibliography___.png"), [](QPainter& p) {
        p.drawRoundedRect(QRectF(2.5, 4.5, 15, 11), 1.5, 1.5);
        p.drawEllipse(QPointF(13.5, 8.5), 1.6, 1.6);
        p.drawLine(QPointF(11.5, 12.5), QPointF(15.5, 12.5));
        for (double y : {7.5, 10.0, 12.5})
            p.drawLine(QPointF(4.5, y), QPointF(9.5, y));
    });
    picture(images, QStringLiteral("bookMark___.png"), [](QPainter& p) { p.drawPath(ribbon()); });
    picture(images, QStringLiteral("bookMark__C.png"), [](QPainter& p) {
        p.setPen(QPen(kGold.darker(130), 1.2));
        p.setBrush(kGold);
        p.drawPath(ribbon());
    });
    // Text and PDF: two arrows the other way round.
    picture(images, QStringLiteral("bookSwitchFormat___.png"), [](QPainter& p) {
        p.drawLine(QPointF(4, 7), QPointF(16, 7));
        arrowHead(p, QPointF(16, 7), 0);
        p.drawLine(QPointF(16, 13), QPointF(4, 13));
        arrowHead(p, QPointF(4, 13), 180);
    });
    // Page turning: chevrons pointing out of the page box, forward on the
    // right.
    picture(images, QStringLiteral("bookPageNext___.png"), [](QPainter& p) {
        p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(8, 5), QPointF(13, 10), QPointF(8, 15)}));
    });
    picture(images, QStringLiteral("bookPagePrevious___.png"), [](QPainter& p) {
        p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The chevron above mirrored across the middle: x becomes 20 - x, so 8 turns into 12 and
        // 13 into 7.
        p.drawPolyline(QPolygonF({QPointF(12, 5), QPointF(7, 10), QPointF(12, 15)}));
    });
    // The find pane's hits: chevrons down the list and back up it.
    picture(images, QStringLiteral("bookFindNext___.png"), [](QPainter& p) {
        p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5, 8), QPointF(10, 13), QPointF(15, 8)}));
    });
    picture(images, QStringLiteral("bookFindPrevious___.png"), [](QPainter& p) {
        p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The same mirroring, this time of y: 8 becomes 12 and 13 becomes 7.
        p.drawPolyline(QPolygonF({QPointF(5, 12), QPointF(10, 7), QPointF(15, 12)}));
    });
    // Full screen: four corners.
    picture(images, QStringLiteral("bookFullScreen___.png"), [](QPainter& p) {
        p.drawPolyline(QPolygonF({QPointF(3.5, 7.5), QPointF(3.5, 3.5), QPointF(7.5, 3.5)}));
        p.drawPolyline(QPolygonF({QPointF(12.5, 3.5), QPointF(16.5, 3.5), QPointF(16.5, 7.5)}));
        p.drawPolyline(QPolygonF({QPointF(16.5, 12.5), QPointF(16.5, 16.5), QPointF(12.5, 16.5)}));
        p.drawPolyline(QPolygonF({QPointF(7.5, 16.5), QPointF(3.5, 16.5), QPointF(3.5, 12.5)}));
    });
    // The contents follow the text: two arrows round a circle.
    picture(images, QStringLiteral("bookSyncTree___.png"), [](QPainter& p) {
        const QRectF circle(4, 4, 12, 12);
        // Qt takes arc angles in sixteenths of a degree, counterclockwise from three o'clock. The
        // arcs run from 30 to 150 and from 210 to 330 degrees, leaving a gap at each side.
        p.drawArc(circle, 30 * 16, 120 * 16);
        p.drawArc(circle, 210 * 16, 120 * 16);
        // The tips sit on the arcs' starts: at 30 degrees, 10 + 6 × 0.866 = 15.2 and 10 - 6 × 0.5
        // = 7. The other is the point opposite, so its angle is 180 more. Moving the circle means
        // working out both again.
        arrowHead(p, QPointF(15.2, 7), 80);
        arrowHead(p, QPointF(4.8, 13), 260);
    });
    // The related-book pane: grown over the book, or back below it.
    picture(images, QStringLiteral("bookPaneUp___.png"), [](QPainter& p) {
        p.drawLine(QPointF(4, 16.5), QPointF(16, 16.5));
        p.drawLine(QPointF(10, 14), QPointF(10, 4));
        arrowHead(p, QPointF(10, 4), 270);
    });
    // The picture above turned upside down: each y becomes 20 - y, and the arrow's angle goes from
    // 270 to 90.
    picture(images, QStringLiteral("bookPaneDown___.png"), [](QPainter& p) {
        p.drawLine(QPointF(4, 3.5), QPointF(16, 3.5));
        p.drawLine(QPointF(10, 6), QPointF(10, 16));
        arrowHead(p, QPointF(10, 16), 90);
    });
    // The contents panel's tools: a funnel.
    picture(images, QStringLiteral("treeTools___.png"), [](QPainter& p) {
        // drawPolygon() joins the last point to the first, and with no brush set only the outline
        // shows.
        p.drawPolygon(QPolygonF({QPointF(3.5, 4.5), QPointF(16.5, 4.5), QPointF(11.5, 10.5),
                                 QPointF(11.5, 15.5), QPointF(8.5, 16.5), QPointF(8.5, 10.5)}));
    });
}
