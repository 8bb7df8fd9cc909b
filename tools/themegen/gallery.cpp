// The gallery's pictures: the stand-ins of a sound or video without a picture
// of its own, and the slide a picture that cannot be read shows.
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>

namespace {

// Seen only in this file, so library.cpp can have its own kInk and kGold; its gold is a different
// one.
const QColor kInk(31, 78, 95);
const QColor kGold(214, 150, 62);

// A failed write is reported on stderr and the run goes on, so one bad path does not stop the
// other pictures.
void save(const QImage& image, const QString& images, const char* name)
{
    if (!image.save(images + QLatin1Char('/') + QLatin1String(name)))
        std::fprintf(stderr, "cannot write %s\n", name);
}

// Lays the speaker out on a grid of ten units across the width of r and uses the same unit
// downwards, so r should be square. With a width of 280, u is 28 and the box starts 42 pixels in.
void drawSpeaker(QPainter& p, const QRectF& r, const QColor& ink)
{
    const double u = r.width() / 10;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(r.left() + 1.5 * u, r.top() + 4 * u, 1.5 * u, 2 * u));
    p.drawPolygon(
        QPolygonF({QPointF(r.left() + 3 * u, r.top() + 4 * u), QPointF(r.left() + 5 * u, r.top() + 2 * u),
                   QPointF(r.left() + 5 * u, r.top() + 8 * u), QPointF(r.left() + 3 * u, r.top() + 6 * u)}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 0.5 * u, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree: both waves start at -50 degrees and sweep
    // 100, so they open to the right.
    p.drawArc(QRectF(r.left() + 4.2 * u, r.top() + 3.5 * u, 2.6 * u, 3 * u), -50 * 16, 100 * 16);
    p.drawArc(QRectF(r.left() + 4 * u, r.top() + 2.2 * u, 4.4 * u, 5.6 * u), -50 * 16, 100 * 16);
}

void drawFilm(QPainter& p, const QRectF& r, const QColor& ink)
{
    const double u = r.width() / 10;
    p.setPen(QPen(ink, 0.4 * u));
    p.setBrush(Qt::NoBrush);
    const QRectF frame(r.left() + u, r.top() + 2 * u, 8 * u, 6 * u);
    p.drawRoundedRect(frame, 0.6 * u, 0.6 * u);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Five holes 1.5 units apart leave 0.6 units at both ends of the 8-unit frame: the first
    // starts at 0.6, the last at 6.6 and ends at 7.4.
    for (int i = 0; i < 5; ++i) {
        p.drawRect(QRectF(frame.left() + (0.6 + 1.5 * i) * u, frame.top() + 0.4 * u, 0.8 * u, 0.6 * u));
        p.drawRect(QRectF(frame.left() + (0.6 + 1.5 * i) * u, frame.bottom() - u, 0.8 * u, 0.6 * u));
    }
    p.setBrush(kGold);
    p.drawPolygon(QPolygonF({QPointF(r.left() + 4.2 * u, r.top() + 3.8 * u),
                             QPointF(r.left() + 6.2 * u, r.top() + 5 * u),
                             QPointF(r.left() + 4.2 * u, r.top() + 6.2 * u)}));
}

QImage plate(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing it keeps what is not drawn later transparent.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

void galleryPictures(const QString& images)
{
    {
        // The frame round a framed video or picture: a strip of film, its
        // sprocket holes in the side bands the show leaves free (35 pixels
        // left and right, 3 above and below); the middle stays clear.
        QImage image = plate(544, 343);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor film(24, 30, 34);
        p.setPen(Qt::NoPen);
        p.setBrush(film);
        // The bands and edges add up to the picture: 35 + 474 + 35 is 544 and 3 + 337 + 3 is 343.
        // A change of size has to be carried into all four rectangles and the holes.
        p.drawRect(QRectF(0, 0, 35, 343));
        p.drawRect(QRectF(509, 0, 35, 343));
        p.drawRect(QRectF(35, 0, 474, 3));
        p.drawRect(QRectF(35, 340, 474, 3));
        p.setBrush(QColor(236, 242, 244));
        for (int i = 0; i < 12; ++i) {
            // Twelve holes fit the height: the last starts at 9 + 11 * 28 = 317 and ends at 331,
            // short of 343.
            const double y = 9 + i * 28;
            p.drawRoundedRect(QRectF(10, y, 15, 14), 3, 3);
            p.drawRoundedRect(QRectF(519, y, 15, 14), 3, 3);
        }
        p.end();
        save(image, images, "FrameSoundVideo.png");
    }
    {
        QImage image = plate(400, 400);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(236, 242, 244));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(20, 20, 360, 360));
        drawSpeaker(p, QRectF(60, 60, 280, 280), kInk);
        p.end();
        save(image, images, "DefaultSoundBg.png");
    }
    {
        QImage image = plate(150, 150);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        drawSpeaker(p, QRectF(0, 0, 150, 150), kInk);
        p.end();
        save(image, images, "DefaultSoundListBg.png");
    }
    {
        QImage image = plate(150, 150);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        drawFilm(p, QRectF(0, 0, 150, 150), kInk);
        p.end();
        save(image, images, "DefaultVideoListBg.png");
    }
    {
        // A torn picture: a frame with a crack through it.
        QImage image = plate(120, 120);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(150, 150, 150), 4));
        p.setBrush(QColor(240, 240, 240));
        p.drawRoundedRect(QRectF(14, 24, 92, 72), 6, 6);
        p.setPen(QPen(QColor(190, 70, 60), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The crack runs from 20 to 100, past the frame's edges at 24 and 96, so it goes right
        // through.
        p.drawPolyline(QPolygonF({QPointF(56, 20), QPointF(66, 46), QPointF(52, 62), QPointF(64, 100)}));
        p.end();
        save(image, images, "fail___.png");
    }
}
