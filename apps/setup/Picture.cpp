/*
 * Paints the setup's picture and icon in code, from three shared colours. Both functions prepare a
 * background, choose pen and brush, and leave the outline of the book to drawBook(), which uses
 * whatever the painter has set.
 */
#include "apps/setup/Picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kDeep(0x0b, 0x24, 0x2e);
const QColor kSea(0x1f, 0x4e, 0x5f);
const QColor kGold(0xe8, 0xc5, 0x6a);

// An open book whose spine stands at `spine`, `width` wide.
void drawBook(QPainter& painter, QPointF spine, qreal width)
{
    const qreal w = width / 2;
    // The sign mirrors one page into the other. With the spine at (268, 200) and a width of 260, w
    // is 130 and the pages reach from x = 138 to x = 398.
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(spine);
        page.cubicTo(spine + QPointF(side * w * 0.3, -w * 0.2), spine + QPointF(side * w * 0.75, -w * 0.2),
                     spine + QPointF(side * w, -w * 0.05));
        page.lineTo(spine + QPointF(side * w, -w * 0.75));
        page.cubicTo(spine + QPointF(side * w * 0.75, -w * 0.9), spine + QPointF(side * w * 0.3, -w * 0.9),
                     spine + QPointF(0, -w * 0.7));
        page.closeSubpath();
        painter.drawPath(page);
    }
}
} // namespace

QImage drawSetupPicture()
{
    QImage picture(537, 318, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, 318);
    gradient.setColorAt(0, kSea);
    gradient.setColorAt(1, kDeep);
    painter.fillRect(picture.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kGold, 3));
    drawBook(painter, QPointF(268, 200), 260);
    return picture;
}

QImage drawProgramIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the rounded square leaves the corners uncovered.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSea);
    painter.drawRoundedRect(
        QRectF(0, 0, size, size).adjusted(size * 0.04, size * 0.04, -size * 0.04, -size * 0.04), size * 0.18,
        size * 0.18);
    painter.setPen(QPen(kGold, size / 32.0));
    // Without this the pages would be filled with the square's colour.
    painter.setBrush(Qt::NoBrush);
    drawBook(painter, QPointF(size / 2.0, size * 0.72), size * 0.74);
    return icon;
}
