// The download manager's pictures: the play/pause button of a row.
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>

// Draws a white play triangle or a pair of pause bars on a round plate, once in the plain colour
// and once lighter, and writes the four 20 x 20 PNG files into the given folder.
void downloadPictures(const QString& images)
{
    const QColor plate(31, 78, 95);
    const char* suffix[] = {"___", "__H"};
    for (bool pause : {false, true}) {
        for (int i = 0; i < 2; ++i) {
            QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(i == 0 ? plate : plate.lighter(140));
            p.drawEllipse(QRectF(1, 1, 18, 18));
            p.setBrush(Qt::white);
            if (pause) {
                // The bars reach from 6.5 to 13.5, so the pair is centred on 10, the middle of the
                // plate.
                p.drawRoundedRect(QRectF(6.5, 5.5, 2.6, 9), 0.8, 0.8);
                p.drawRoundedRect(QRectF(10.9, 5.5, 2.6, 9), 0.8, 0.8);
            } else {
                p.drawPolygon(QPolygonF({QPointF(7.5, 5.5), QPointF(14.5, 10), QPointF(7.5, 14.5)}));
            }
            // The painter lets go of the image before it is read for saving.
            p.end();
            const QString name =
                QStringLiteral("%1/%2%3.png")
                    .arg(images, pause ? QStringLiteral("downloadPause") : QStringLiteral("downloadPlay"),
                         QLatin1String(suffix[i]));
            if (!image.save(name))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        }
    }
}
