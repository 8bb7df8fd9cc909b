/*
 * Draws a page with its number below it and tints it while it is the current one. The label strip
 * exists only in this class's bounding rectangle; painting takes the page area from the base
 * class, so the tint leaves the number uncovered.
 */
#include "pdfviewer/widget/ThumbnailItem.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtMath>
#include <QWidget>

ThumbnailItem::ThumbnailItem(Model::Page* page, int index, QGraphicsItem* parent)
    : PageItem(page, index, false, parent), m_text(QString::number(index + 1))
{
    setAcceptHoverEvents(false);
}

QRectF ThumbnailItem::boundingRect() const
{
    QRectF rect = PageItem::boundingRect();
    // The strip is two text heights: with a label 14 high it adds 28, and paint() puts the text
    // from 7 to 21 below the page.
    rect.setBottom(rect.bottom() + 2.0 * m_text.size().height());
    return rect;
}

void ThumbnailItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    PageItem::paint(painter, option, widget);

    const QRectF page = PageItem::boundingRect();
    const QSizeF textSize = m_text.size();
    painter->drawStaticText(QPointF(page.left() + 0.5 * (page.width() - textSize.width()),
                                    page.bottom() + 0.5 * textSize.height()),
                            m_text);

    if (m_current) {
        const QPalette palette = widget ? widget->palette() : QApplication::palette();
        painter->save();
        // Multiplying turns white paper into the highlight colour and leaves black text black, so
        // the page stays readable.
        painter->setCompositionMode(QPainter::CompositionMode_Multiply);
        painter->fillRect(page, palette.highlight());
        painter->restore();
    }
}

void ThumbnailItem::setCurrent(bool current)
{
    if (m_current == current)
        return;
    m_current = current;
    update();
}

QString ThumbnailItem::paperSizeText(const QSizeF& points)
{
    // A point is 1/72 inch and an inch 25.4 mm: 595 x 842 points give 209.9 x 297.0 mm.
    const qreal width = points.width() / 72.0 * 25.4;
    const qreal height = points.height() / 72.0 * 25.4;
    const qreal longer = qMax(width, height);
    const qreal shorter = qMin(width, height);
    // Sides are compared by length, so landscape pages match too, with 1 mm of tolerance for
    // rounding.
    const auto matches = [&](qreal l, qreal s) {
        return qAbs(longer - l) <= 1.0 && qAbs(shorter - s) <= 1.0;
    };

    QString name;
    if (matches(279.4, 215.9)) {
        name = QStringLiteral(" (Letter)");
    } else {
        qreal aLong = 1189.0, aShort = 841.0, bLong = 1414.0, bShort = 1000.0;
        for (int n = 0; n <= 10; ++n) {
            if (matches(aLong, aShort)) {
                name = QStringLiteral(" (A%1)").arg(n);
                break;
            }
            if (matches(bLong, bShort)) {
                name = QStringLiteral(" (B%1)").arg(n);
                break;
            }
            // The next size has the old short side as its long one: from 1189 x 841, four steps
            // lead to about 297.3 x 210.2, which matches A4.
            const qreal a = aShort, b = bShort;
            aShort = a / M_SQRT2;
            aLong = a;
            bShort = b / M_SQRT2;
            bLong = b;
        }
    }
    return QStringLiteral("%1 mm x %2 mm%3").arg(width, 0, 'f', 1).arg(height, 0, 'f', 1).arg(name);
}

void ThumbnailItem::loadInteractiveElements()
{
    setToolTip(paperSizeText(size()));
}

// A thumbnail only takes the reader to its page, on the press below. The page
// item's own handlers (annotation menu, rubber band, links, double-click to
// the source) must not run on a thumbnail, so these override them with nothing.
void ThumbnailItem::contextMenuEvent(QGraphicsSceneContextMenuEvent*) {}

void ThumbnailItem::mousePressEvent(QGraphicsSceneMouseEvent*)
{
    // The signal counts pages from 1, index() from 0.
    emit linkClicked(index() + 1, 0.0, 0.0);
}

void ThumbnailItem::mouseMoveEvent(QGraphicsSceneMouseEvent*) {}

void ThumbnailItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {}

void ThumbnailItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*) {}
