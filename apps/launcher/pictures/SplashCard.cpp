// The splash card: the launcher compiles it in and the theme carries it for
// the core UI library's splash, so both draw it from here.
#include "apps/launcher/pictures/SplashCard.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace Vesk::Launcher {

namespace {

// The one id drawn left to right; drawSplashCard takes every other id as right to left.
const int englishId = 1033;

QPainterPath star(QPointF centre, qreal radius)
{
    // Two squares, one turned by 45 degrees: an eight-pointed star.
    QPainterPath path;
    for (int square = 0; square < 2; ++square) {
        QPolygonF polygon;
        for (int corner = 0; corner < 4; ++corner) {
            // Corners at 0, 90, 180 and 270 degrees for the first square, at 45, 135, 225 and 315
            // for the second.
            const qreal angle = (square * 45.0 + corner * 90.0) * M_PI / 180.0;
            polygon << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
        polygon << polygon.first();
        path.addPolygon(polygon);
    }
    // Merges the squares into one outline. Left apart, their overlap would stay empty under the
    // path's odd-even fill and the inner edges would be stroked.
    return path.simplified();
}

QPainterPath openBook(QPointF centre, qreal w)
{
    // Two pages that rise from the spine and bend down at their outer edges.
    QPainterPath path;
    const qreal h = w * 0.56;
    const QPointF spineTop = centre + QPointF(0, -h * 0.42);
    const QPointF spineBottom = centre + QPointF(0, h * 0.5);
    // The side mirrors the x offsets only, so the pages meet at the spine without overlapping.
    // Closing each subpath draws its spine edge.
    for (const qreal side : {-1.0, 1.0}) {
        QPainterPath page;
        page.moveTo(spineTop);
        page.cubicTo(spineTop + QPointF(side * w * 0.18, -h * 0.16),
                     centre + QPointF(side * w * 0.38, -h * 0.58),
                     centre + QPointF(side * w * 0.5, -h * 0.36));
        page.lineTo(centre + QPointF(side * w * 0.5, h * 0.36));
        page.cubicTo(centre + QPointF(side * w * 0.38, h * 0.16),
                     spineBottom + QPointF(side * w * 0.18, -h * 0.02), spineBottom);
        page.closeSubpath();
        path.addPath(page);
    }
    return path;
}

} // namespace

QImage drawSplashCard(const SplashLanguage& language, int size, bool fullBar, bool shadow)
{
    // Lengths are given for a picture of 312 pixels and scaled: at size 480, s is about 1.54 and
    // the margin of 14 becomes about 21.5. Positions written as fractions of size need no s.
    const qreal s = size / 312.0;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const qreal margin = 14 * s;
    const QRectF card(margin, margin, size - 2 * margin, size - 2 * margin);
    const qreal radius = 26 * s;

    if (shadow) {
        // A soft shadow: rounded rectangles, each wider and fainter.
        p.setPen(Qt::NoPen);
        // All layers have the same alpha of 7; the fading comes from their overlap. Close to the
        // card twelve of them add up to about 28 percent black, at the outer rim there is one.
        for (int i = 12; i >= 1; --i) {
            const qreal grow = i * s;
            p.setBrush(QColor(0, 0, 0, 7));
            p.drawRoundedRect(card.adjusted(-grow, -grow + 3 * s, grow, grow + 3 * s), radius + grow,
                              radius + grow);
        }
    }

    QPainterPath cardPath;
    cardPath.addRoundedRect(card, radius, radius);
    QLinearGradient ground(card.topLeft(), card.bottomLeft());
    ground.setColorAt(0, QColor(0x1d, 0x3d, 0x5c));
    ground.setColorAt(1, QColor(0x0c, 0x1c, 0x2e));
    p.fillPath(cardPath, ground);

    p.save();
    // At size 312 the emblem's centre lies about 97 below the card's top edge, while the rings'
    // radii are 70, 92, 114 and 136: without the clip the outer two would leave the card.
    p.setClipPath(cardPath);
    const QPointF emblem(size / 2.0, size * 0.355);
    // A faint glow and rings behind the emblem.
    QRadialGradient glow(emblem, 120 * s);
    glow.setColorAt(0, QColor(0xf0, 0xc8, 0x6e, 60));
    glow.setColorAt(1, QColor(0xf0, 0xc8, 0x6e, 0));
    p.fillRect(card, glow);
    p.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 4; ++ring) {
        p.setPen(QPen(QColor(0xf0, 0xc8, 0x6e, 26 - ring * 5), 1.2 * s));
        p.drawEllipse(emblem, (70 + ring * 22) * s, (70 + ring * 22) * s);
    }
    p.restore();

    p.setPen(QPen(QColor(0xe9, 0xbd, 0x5a), 2.4 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xe9, 0xbd, 0x5a, 40));
    p.drawPath(star(emblem, 50 * s));
    p.setPen(QPen(QColor(0x7a, 0x5a, 0x1e), 1.2 * s));
    p.setBrush(QColor(0xf7, 0xee, 0xda));
    p.drawPath(openBook(emblem + QPointF(0, 4 * s), 58 * s));
    p.setPen(QPen(QColor(0xb0, 0x86, 0x38), 1.4 * s));
    // The book's centre is 4 below the emblem's, so its spine runs from about -9.6 to 20.2; this
    // line stays within it.
    p.drawLine(emblem + QPointF(0, -8 * s), emblem + QPointF(0, 20 * s));

    QFont title(language.family);
    title.setPixelSize(qRound(25 * s));
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0xf6, 0xee, 0xdc));
    const bool rightToLeft = language.id != englishId;
    // The texts are centred either way; the direction settles where neutral characters go, such as
    // the ellipsis that ends the subtitle.
    p.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    p.drawText(QRectF(card.left(), size * 0.56, card.width(), 44 * s), Qt::AlignCenter, language.title);

    QFont subtitle(language.family);
    subtitle.setPixelSize(qRound(13 * s));
    p.setFont(subtitle);
    p.setPen(QColor(0xa9, 0xbd, 0xd2));
    p.drawText(QRectF(card.left(), size * 0.675, card.width(), 28 * s), Qt::AlignCenter, language.subtitle);

    const QRectF track(size * 0.17, size * 0.80, size * 0.66, 9 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x06, 0x10, 0x1b));
    p.drawRoundedRect(track.adjusted(-2 * s, -2 * s, 2 * s, 2 * s), 6.5 * s, 6.5 * s);
    // Only the brush depends on fullBar. The track's geometry must stay common to both cases, or
    // the two pictures would not line up.
    if (fullBar) {
        QLinearGradient gold(track.topLeft(), track.bottomLeft());
        gold.setColorAt(0, QColor(0xfb, 0xe0, 0x94));
        gold.setColorAt(1, QColor(0xd4, 0x9a, 0x32));
        p.setBrush(gold);
    } else {
        p.setBrush(QColor(0x24, 0x3b, 0x52));
    }
    p.drawRoundedRect(track, 4.5 * s, 4.5 * s);
    p.end();
    // PNG stores colours that are not multiplied by alpha, unlike the format painted in.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QList<SplashLanguage> splashLanguages()
{
    // SplashArt makes two pictures for each entry, at the entry's size, and lists them in this
    // order in the resource table.
    return {
        {1025, 312, QStringLiteral("Amiri"), QStringLiteral(u"مكتبة وسك"), QStringLiteral(u"جارٍ التحميل…")},
        {englishId, 312, QStringLiteral("DejaVu Sans"), QStringLiteral("Vesk Library"),
         QStringLiteral(u"Loading…")},
        {1065, 480, QStringLiteral("Nazli"), QStringLiteral(u"کتابخانهٔ وسک"),
         QStringLiteral(u"در حال آماده‌سازی…")},
    };
}

} // namespace Vesk::Launcher
