// The library page's pictures: favourite stars, format badges, view and
// filter buttons, and the cover shown for a series without one.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>

namespace {

const QColor kInk(31, 78, 95);
const QColor kGold(224, 168, 48);

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // Without this the pixels of a new QImage are undefined.
    image.fill(Qt::transparent);
    return image;
}

void write(const QImage& image, const QString& path)
{
    if (!image.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Builds a five-pointed star from ten corners, going round in steps of 36 degrees from the top and
// alternating between the outer radius and 0.45 of it. Only the width of r sets the size. For
// QRectF(0.5, 0.5, 14, 14) the centre is (7.5, 7.5), the radii are 7 and 3.15, and the first
// corner is (7.5, 0.5).
QPainterPath starPath(const QRectF& r)
{
    QPainterPath path;
    const QPointF c = r.center();
    const double outer = r.width() / 2.0, inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        // y grows downwards, so -M_PI / 2 points up.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 ? inner : outer;
        const QPointF p(c.x() + radius * qCos(a), c.y() + radius * qSin(a));
        i == 0 ? path.moveTo(p) : path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

void star(const QString& path, bool filled)
{
    QImage image = blank(15, 15);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(filled ? kGold.darker(130) : QColor(150, 160, 165), 1));
    p.setBrush(filled ? kGold : QColor(255, 255, 255, 200));
    p.drawPath(starPath(QRectF(0.5, 0.5, 14, 14)));
    p.end();
    write(image, path);
}

void booklet(const QString& path)
{
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(236, 242, 244));
    // The half-pixel offsets put the one-pixel pen on whole pixels, which keeps the straight edges
    // sharp under antialiasing.
    p.drawRect(QRectF(3.5, 1.5, 10, 13));
    for (int y = 5; y <= 11; y += 3)
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(11.5, y + 0.5));
    p.end();
    write(image, path);
}

void pdf(const QString& path)
{
    QImage image = blank(28, 28);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 45, 40));
    p.drawRoundedRect(QRectF(1, 8, 26, 14), 3, 3);
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the word the same height whatever the screen's resolution is.
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 8, 26, 14), Qt::AlignCenter, QStringLiteral("PDF"));
    p.end();
    write(image, path);
}

// A 22 x 20 button picture; the checked state on a soft plate.
template <class Draw> void button(const QString& folder, const QString& name, Draw draw)
{
    // Writes both states of a button: the name libSearch gives libSearch___.png and
    // libSearch__C.png. The plate leaves its own pen and brush behind in the checked state only,
    // so draw has to set whatever pen and brush it relies on, or the two pictures would differ.
    for (int checked = 0; checked < 2; ++checked) {
        QImage image = blank(22, 20);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (checked) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(31, 78, 95, 40));
            p.drawRoundedRect(QRectF(0, 0, 22, 20), 3, 3);
        }
        draw(p, checked ? kInk : QColor(110, 125, 130));
        p.end();
        write(image, folder + QStringLiteral("/%1%2.png").arg(name, checked ? QStringLiteral("__C")
                                                                              : QStringLiteral("___")));
    }
}

void coverPicture(const QString& path)
{
    // An opaque format, as the picture is saved as JPEG, which has no transparency. The gradient
    // covers the whole area, so no clearing is needed first.
    QImage image(200, 280, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 200, 280);
    g.setColorAt(0, QColor(38, 92, 110));
    g.setColorAt(1, QColor(19, 52, 64));
    p.fillRect(image.rect(), g);
    // The darker strip is the spine. The frames and the star share the centre (105, 140), a little
    // right of the middle to allow for it.
    p.fillRect(QRect(0, 0, 14, 280), QColor(14, 40, 50));
    p.setPen(QPen(kGold, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(30, 24, 150, 232));
    p.setPen(QPen(kGold, 1.5));
    p.drawRect(QRectF(38, 32, 134, 216));
    // An ornament at the centre.
    p.setBrush(QColor(224, 168, 48, 60));
    p.drawPath(starPath(QRectF(75, 110, 60, 60)));
    p.end();
    write(image, path);
}

} // namespace

// The images folder has to exist already, since QImage::save creates no folders; only the data
// folder is made here.
void libraryPictures(const QString& images, const QString& data)
{
    star(images + QStringLiteral("/favorite___.png"), true);
    star(images + QStringLiteral("/unfavorite___.png"), false);
    booklet(images + QStringLiteral("/booklet.png"));
    pdf(images + QStringLiteral("/pdf.png"));
    button(images, QStringLiteral("libDetailView"), [](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        for (int y = 5; y <= 15; y += 5) {
            // With a round cap a single point comes out as a dot two pixels wide.
            p.drawPoint(QPointF(5, y));
            p.drawLine(QPointF(9, y), QPointF(17, y));
        }
    });
    button(images, QStringLiteral("libIconView"), [](QPainter& p, const QColor& c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Squares of 6 with gaps of 2 cover 4 to 18 across and 3 to 17 down, centred in the 22 x
        // 20 picture.
        for (int x : {4, 12})
            for (int y : {3, 11})
                p.drawRoundedRect(QRectF(x, y, 6, 6), 1, 1);
    });
    button(images, QStringLiteral("libSearch"), [](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(9.5, 8.5), 5, 5);
        p.drawLine(QPointF(13.5, 12.5), QPointF(17.5, 16.5));
    });
    button(images, QStringLiteral("libHideIncomplete"), [](QPainter& p, const QColor& c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        QPainterPath funnel;
        funnel.moveTo(4, 4);
        funnel.lineTo(18, 4);
        funnel.lineTo(12.5, 10.5);
        funnel.lineTo(12.5, 16);
        funnel.lineTo(9.5, 17.5);
        funnel.lineTo(9.5, 10.5);
        funnel.closeSubpath();
        p.drawPath(funnel);
    });
    // The arrow beside an edit that lists choices.
    button(images, QStringLiteral("veskComboArrow"), [](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF(QVector<QPointF>{QPointF(7, 8), QPointF(11, 12), QPointF(15, 8)}));
    });
    QDir().mkpath(data);
    coverPicture(data + QStringLiteral("/defaultCover.jpg"));
}
