// The search line's pictures: the words-and-roots button and the operators
// button, plain and under the pointer.
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>

namespace {

void button(const QString& folder, const QString& name, const std::function<void(QPainter&, const QColor&)>& draw)
{
    for (const bool hover : {false, true}) {
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, hover ? QColor(31, 78, 95) : QColor(110, 125, 130));
        p.end();
        const QString path = folder + QStringLiteral("/%1%2.png").arg(name, hover ? QStringLiteral("__H")
                                                                                   : QStringLiteral("___"));
        if (!image.save(path))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
}

} // namespace

void searchPictures(const QString& images)
{
    // A stem with roots below it.
    button(images, QStringLiteral("searchWordsRoots"), [](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(10, 3), QPointF(10, 11));
        p.drawLine(QPointF(10, 11), QPointF(5, 16));
        p.drawLine(QPointF(10, 11), QPointF(15, 16));
        p.drawLine(QPointF(10, 11), QPointF(10, 17));
        p.setBrush(c);
        p.drawEllipse(QPointF(10, 4), 2, 2);
    });
    // Plus and minus, the first operators of the query syntax.
    button(images, QStringLiteral("searchOperators"), [](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 8), QPointF(9, 8));
        p.drawLine(QPointF(6, 5), QPointF(6, 11));
        p.drawLine(QPointF(11, 13), QPointF(17, 13));
    });
}

// The subject search's pictures: the go-to arrow of a result row and the
// small arrows of the subject page's lists, under the pointer and selected.
void subjectPictures(const QString& images)
{
    const auto arrow = [&](const QString& name, int size, const QColor& color) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        const double s = size;
        const QPointF head[] = {{s * 0.2, s * 0.5}, {s * 0.6, s * 0.2}, {s * 0.6, s * 0.8}};
        p.drawPolygon(head, 3);
        p.drawRect(QRectF(s * 0.55, s * 0.42, s * 0.3, s * 0.16));
        p.end();
        const QString path = images + QLatin1Char('/') + name;
        if (!image.save(path))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    };
    arrow(QStringLiteral("goto.png"), 20, QColor(31, 78, 95));
    arrow(QStringLiteral("TabArrowLeft__D.png"), 14, QColor(150, 165, 170));
    arrow(QStringLiteral("TabArrowLeft___.png"), 14, QColor(31, 78, 95));
}
