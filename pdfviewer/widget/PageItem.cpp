/*
 * Draws one page as a graphics item and lets the reader follow links, drag a rubber band to copy
 * or annotate, and edit annotations and form fields in embedded widgets. Painting asks for a
 * pixmap; if there is none, it starts a render task, whose image returns by a queued signal, is
 * checked against the current settings and kept for the next paint. Finished pixmaps move to a
 * cache shared by the items. A change of resolution, scale or rotation must call refresh() before
 * the geometry is recomputed, because the old pixmap is shown through its old transform until the
 * new one arrives.
 */
#include "pdfviewer/widget/PageItem.h"

#include "core/text/TextDirection.h"
#include "pdfviewer/widget/RenderTask.h"
#include "pdfviewer/widget/Settings.h"
#include "pdfviewer/widget/TextTask.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QtMath>
#include <QToolTip>

#include <climits>
#include <memory>

Settings* PageItem::s_settings = nullptr;
// Keyed by the item's address, so an item must remove its entry when it dies, or a later item at
// the same address would find it. The constructor replaces the initial limit with the one from the
// settings.
QCache<const PageItem*, QPixmap> PageItem::s_pageCache(100);
// Held in a variable so that the way a menu is run can be replaced. The default blocks until the
// menu closes and returns null if it was dismissed.
std::function<QAction*(QMenu*, const QPoint&)> PageItem::s_execMenu = [](QMenu* menu, const QPoint& pos) {
    return menu->exec(pos);
};

namespace {

// qFuzzyCompare() is relative and therefore of no use against 0.0. The setters for scale and pixel
// ratio refuse values that are not positive.
bool fuzzyEqual(qreal a, qreal b)
{
    return qFuzzyCompare(a, b);
}

QColor inverted(const QColor& color)
{
    // The complement flips the alpha byte too, so it is forced back to opaque: 0xfffff0e0 becomes
    // 0x00000f1f and then 0xff000f1f.
    return QColor::fromRgb(~color.rgb() | 0xff000000u);
}

} // namespace

PageItem::PageItem(Model::Page* page, int index, bool presentationMode, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_page(page), m_index(index), m_presentationMode(presentationMode)
{
    if (!s_settings)
        s_settings = Settings::instance();
    // The limit is counted in bytes, as cost() computes them. A negative setting becomes 0.
    s_pageCache.setMaxCost(qMax(0, s_settings->pageItem().cacheSize()));

    setAcceptHoverEvents(true);

    m_renderTask = new RenderTask(this);
    m_textTask = new TextTask(this);
    // Queued, so the results arrive through the event loop, possibly after the scale or rotation
    // has changed. on_renderTask_imageReady() therefore compares the settings that come with the
    // image.
    connect(m_renderTask, &RenderTask::finished, this, &PageItem::on_renderTask_finished,
            Qt::QueuedConnection);
    connect(m_renderTask, &RenderTask::imageReady, this, &PageItem::on_renderTask_imageReady,
            Qt::QueuedConnection);

    // The size must be known before computeGeometry() runs at the end.
    m_size = m_page->size();

    // Deferred to the event loop, so that constructing many items is not held up by reading their
    // links and fields. If the item dies first, the call is dropped.
    QTimer::singleShot(0, this, &PageItem::loadInteractiveElements);

    computeGeometry();
}

PageItem::~PageItem()
{
    // The overlays go first: their editors work on annotations and fields deleted below, and
    // hideOverlay() may call refresh(), which still needs the render task.
    hideAnnotationOverlay(false);
    hideFormFieldOverlay(false);

    // Not even a prefetch is worth waiting for now.
    m_renderTask->abandon();
    // The tasks may still be working on the page, so the destructor blocks until both have
    // stopped.
    m_renderTask->wait();
    m_textTask->cancel();
    m_textTask->wait();

    s_pageCache.remove(this);

    // The item owns the objects that the page handed out in loadInteractiveElements() and
    // showAddAnnotationMenu().
    qDeleteAll(m_links);
    qDeleteAll(m_annotations);
    qDeleteAll(m_formFields);
}

QRectF PageItem::boundingRect() const
{
    return m_boundingRect;
}

int PageItem::cost(const QPixmap& pixmap)
{
    // Computed wide so that a huge pixmap never counts as cheap.
    const qint64 bytes = qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8;
    // QCache counts in int. A pixmap of 30000 by 30000 at 32 bits takes 3,600,000,000 bytes, more
    // than an int holds, and is counted as INT_MAX.
    return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
}

// The rectangles are in the page's own units, not in item coordinates; drawHighlights() maps them,
// so they survive a change of scale or rotation.
void PageItem::setHighlights(const QList<QRectF>& highlights)
{
    m_highlights = highlights;
    update();
}

// One mark is drawn for each colour, as far as the page's edge has room. An invalid colour still
// counts as a mark and is drawn yellow.
void PageItem::setNoteMarks(const QList<QColor>& colors)
{
    if (m_noteMarks == colors)
        return;
    m_noteMarks = colors;
    update();
}

void PageItem::setRubberBandMode(int rubberBandMode)
{
    // The range test relies on ModifiersMode being the lowest and AddAnnotationMode the highest
    // value of the enum.
    if (m_rubberBandMode == rubberBandMode || rubberBandMode < ModifiersMode ||
        rubberBandMode > AddAnnotationMode)
        return;
    m_rubberBandMode = static_cast<RubberBandMode>(rubberBandMode);
    if (m_rubberBandMode == ModifiersMode)
        unsetCursor();
    else
        setCursor(Qt::CrossCursor);
}

void PageItem::setResolution(int resolutionX, int resolutionY)
{
    if ((m_resolutionX == resolutionX && m_resolutionY == resolutionY) || resolutionX <= 0 ||
        resolutionY <= 0)
        return;
    // refresh() comes before the new values because it saves the transform and corner that belong
    // to the old pixmap. prepareGeometryChange() must in turn run before the bounding rectangle
    // changes, or the scene's index goes stale. The setters for pixel ratio, scale and rotation
    // follow the same order.
    refresh();
    m_resolutionX = resolutionX;
    m_resolutionY = resolutionY;
    prepareGeometryChange();
    computeGeometry();
}

void PageItem::setDevicePixelRatio(qreal devicePixelRatio)
{
    if (fuzzyEqual(m_devicePixelRatio, devicePixelRatio) || devicePixelRatio <= 0.0)
        return;
    refresh();
    m_devicePixelRatio = devicePixelRatio;
    prepareGeometryChange();
    computeGeometry();
}

void PageItem::setScaleFactor(qreal scaleFactor)
{
    if (fuzzyEqual(m_scaleFactor, scaleFactor) || scaleFactor <= 0.0)
        return;
    refresh();
    m_scaleFactor = scaleFactor;
    prepareGeometryChange();
    computeGeometry();
}

void PageItem::setRotation(int rotation)
{
    if (m_rotation == rotation || rotation < RotateBy0 || rotation > RotateBy270)
        return;
    refresh();
    m_rotation = static_cast<Rotation>(rotation);
    prepareGeometryChange();
    computeGeometry();
}

void PageItem::setInvertColors(bool invertColors)
{
    // Colours do not affect the geometry, so here the value may be set before refresh().
    m_invertColors = invertColors;
    refresh();
}

bool PageItem::isRendering() const
{
    return m_renderTask->isRunning();
}

bool PageItem::isCached() const
{
    return s_pageCache.contains(this);
}

// Both starting a render and checking its result must use this value rather than
// m_devicePixelRatio; otherwise, with the setting off, the images would be rejected as outdated.
qreal PageItem::effectiveDevicePixelRatio() const
{
    return s_settings->pageItem().useDevicePixelRatio() ? m_devicePixelRatio : 1.0;
}

// Computes two transforms into item coordinates: m_transform from the page's units, 72 to the
// inch, and m_fractionTransform from fractions of the page between 0 and 1. A page of 612 by 792
// at resolution 144 and scale 1.0 has factors of 2 and measures 1224 by 1584.
void PageItem::computeGeometry()
{
    m_transform.reset();
    m_fractionTransform.reset();
    const qreal angle = 90.0 * m_rotation;
    if (m_rotation != RotateBy0) {
        m_transform.rotate(angle);
        m_fractionTransform.rotate(angle);
    }

    const qreal sX = m_resolutionX * m_scaleFactor / 72.0;
    const qreal sY = m_resolutionY * m_scaleFactor / 72.0;
    if (m_rotation == RotateBy90 || m_rotation == RotateBy270) {
        // Scaling acts on the page before the turn. At a quarter turn the page's x axis ends up
        // vertical on screen, so it takes the vertical factor.
        m_transform.scale(sY, sX);
        m_fractionTransform.scale(sY * m_size.width(), sX * m_size.height());
    } else {
        m_transform.scale(sX, sY);
        m_fractionTransform.scale(sX * m_size.width(), sY * m_size.height());
    }

    // Rotation is about the origin, so the rectangle need not start at 0, 0: the page of 1224 by
    // 1584 turned by 90 degrees starts at x = -1584. Code that works with pixels must take
    // topLeft() into account.
    m_boundingRect = m_transform.mapRect(QRectF(QPointF(), m_size));
    // Rounds to whole pixels: 816.4 becomes 816 and 1239.6 becomes 1240.
    m_boundingRect.setWidth(qFloor(m_boundingRect.width() + 0.5));
    m_boundingRect.setHeight(qFloor(m_boundingRect.height() + 0.5));

    // Open editors are placed through the transforms, so they have to follow once these are new.
    updateAnnotationOverlay();
    updateFormFieldOverlay();
}

// Looks in the shared cache, then at the pixmap waiting in the item, and otherwise starts a render
// and returns a null pixmap. drawPage() then shows the outdated pixmap or the progress icon, and
// on_renderTask_finished() brings about the next paint.
QPixmap PageItem::currentPixmap()
{
    if (QPixmap* cached = s_pageCache.object(this))
        return *cached;

    if (!m_pixmap.isNull()) {
        const QPixmap pixmap = m_pixmap;
        // A pixmap dearer than the whole budget would be dropped at once and
        // rendered again on every paint; it stays with the item instead.
        if (cost(pixmap) <= s_pageCache.maxCost()) {
            m_pixmap = QPixmap();
            // The cache takes ownership of the new object. The copy is cheap, as QPixmap shares
            // its pixels.
            s_pageCache.insert(this, new QPixmap(pixmap), cost(pixmap));
        }
        return pixmap;
    }

    startRender(false);
    return QPixmap();
}

void PageItem::startRender(bool prefetch)
{
    if (prefetch && s_pageCache.contains(this))
        return;
    // A request made while the task is still running is dropped. The repaint on its end asks
    // again, by then with the current settings.
    if (m_renderTask->isRunning())
        return;
    m_renderTask->start(m_page, m_resolutionX, m_resolutionY, effectiveDevicePixelRatio(), m_scaleFactor,
                        m_rotation, m_invertColors, prefetch);
}

// Drops the waiting and the outdated pixmap but leaves the shared cache alone, so a page already
// rendered there can be painted at once.
void PageItem::cancelRender()
{
    m_renderTask->cancel();
    m_pixmap = QPixmap();
    m_obsoletePixmap = QPixmap();
}

// Declares what has been rendered outdated: it stops the task, drops both pixmaps and asks for a
// repaint, which starts a new render.
void PageItem::refresh()
{
    m_renderTask->cancel();

    if (s_settings->pageItem().keepObsoletePixmaps()) {
        if (QPixmap* cached = s_pageCache.object(this)) {
            // Saved with its corner and the inverse of its transform, from which drawPage() can
            // fit it to the new geometry. It must happen before the cache entry is removed, which
            // deletes the pixmap.
            m_obsoletePixmap = *cached;
            m_obsoleteTopLeft = m_boundingRect.topLeft();
            m_obsoleteTransform = m_transform.inverted();
        }
    }

    m_pixmap = QPixmap();
    s_pageCache.remove(this);
    update();
}

void PageItem::on_renderTask_finished()
{
    // on_renderTask_imageReady() just stores the image; this repaint is what puts it on screen.
    update();
}

void PageItem::on_renderTask_imageReady(int resolutionX, int resolutionY, qreal devicePixelRatio,
                                        qreal scaleFactor, Rotation rotation, bool invertColors,
                                        bool prefetch, QImage image, bool tooHeavy)
{
    // An image rendered for settings that have since changed is thrown away.
    if (m_resolutionX != resolutionX || m_resolutionY != resolutionY ||
        !fuzzyEqual(effectiveDevicePixelRatio(), devicePixelRatio) ||
        !fuzzyEqual(m_scaleFactor, scaleFactor) || m_rotation != rotation || m_invertColors != invertColors)
        return;

    // A failed render still has to leave a picture behind: with a null pixmap the next paint would
    // start the same render again, and so on without end.
    if (image.isNull()) {
        const qreal w = m_boundingRect.width();
        const qreal h = m_boundingRect.height();
        // The icon measures a tenth of the shorter side. On a page of 600 by 800 it is 60 wide at
        // 6, 8, so without a note the image is 66 by 68.
        const qreal extent = qMin(0.1 * w, 0.1 * h);
        const QRectF icon(0.01 * w, 0.01 * h, extent, extent);
        QString note;
        QRectF noteRect;
        if (tooHeavy) {
            // Under the icon, as wide as the page allows and a reader reads.
            note = tr("This page is too heavy to draw.");
            const QFontMetricsF metrics{QFont()};
            // About 40 characters wide, but no more than 98 percent of the page and no less than
            // the icon. With characters averaging 7 on a page 600 wide, that is 280.
            const qreal width = qBound(extent, 0.98 * w, metrics.averageCharWidth() * 40);
            noteRect =
                metrics.boundingRect(QRectF(icon.left(), icon.bottom() + metrics.height() / 2, width, h),
                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
            // A page too small for it (a thumbnail) shows the icon alone.
            if (noteRect.right() > w || noteRect.bottom() > h) {
                note.clear();
                noteRect = QRectF();
            }
        }
        const QRectF all = icon.united(noteRect);
        image = QImage(qCeil(all.right()), qCeil(all.bottom()), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it is cleared before drawing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        s_settings->pageItem().errorIcon().paint(&painter, icon.toRect());
        if (!note.isEmpty()) {
            QColor paper = s_settings->pageItem().paperColor();
            if (invertColors)
                paper = inverted(paper);
            // The image is transparent and the paper shows through, so the text takes black or
            // white by the lightness of the paper as it will be drawn.
            painter.setPen(paper.lightness() < 128 ? Qt::white : Qt::black);
            painter.drawText(noteRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
        }
    }

    if (prefetch) {
        const QPixmap pixmap = QPixmap::fromImage(image);
        // No paint has asked for a prefetched page, so it goes straight to the shared cache
        // instead of waiting in the item.
        s_pageCache.insert(this, new QPixmap(pixmap), cost(pixmap));
    } else if (!m_renderTask->wasCanceled()) {
        // An image may already be queued when its task is cancelled. Keeping it would bring back
        // what refresh() or cancelRender() has just dropped.
        m_pixmap = QPixmap::fromImage(image);
    }

    m_obsoletePixmap = QPixmap();
}

void PageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The page is drawn first, with the marks on top of it. The rubber band comes last because it
    // blends with what lies beneath.
    drawPage(painter, currentPixmap());
    drawLinks(painter);
    drawFormFields(painter);
    drawHighlights(painter);
    drawNoteMarks(painter);
    drawRubberBand(painter);
}

void PageItem::drawPage(QPainter* painter, const QPixmap& pixmap) const
{
    const bool decorate = s_settings->pageItem().decoratePages() && !m_presentationMode;
    if (decorate) {
        const QColor paper = s_settings->pageItem().paperColor();
        painter->fillRect(m_boundingRect, m_invertColors ? inverted(paper) : paper);
    }

    if (!pixmap.isNull()) {
        // At its logical size, which for a page past the render budget is
        // more than its pixels.
        const QRectF target(m_boundingRect.topLeft(), QSizeF(pixmap.size()) / pixmap.devicePixelRatio());
        painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    } else if (!m_obsoletePixmap.isNull()) {
        painter->save();
        // Fits the outdated pixmap to the new geometry: when the scale goes from 1.0 to 2.0, the
        // old pixels are shown twice as large until the new render arrives.
        painter->setTransform(m_obsoleteTransform, true);
        painter->setTransform(m_transform, true);
        painter->drawPixmap(
            QRectF(m_obsoleteTopLeft, QSizeF(m_obsoletePixmap.size()) / m_obsoletePixmap.devicePixelRatio()),
            m_obsoletePixmap, QRectF(m_obsoletePixmap.rect()));
        painter->restore();
    } else {
        const qreal extent = qMin(0.1 * m_boundingRect.width(), 0.1 * m_boundingRect.height());
        const QRectF square(m_boundingRect.left() + 0.01 * m_boundingRect.width(),
                            m_boundingRect.top() + 0.01 * m_boundingRect.height(), extent, extent);
        s_settings->pageItem().progressIcon().paint(painter, square.toRect());
    }

    // The frame is drawn after the pixmap, which would otherwise cover it.
    if (decorate)
        painter->drawRect(m_boundingRect);
}

void PageItem::drawLinks(QPainter* painter) const
{
    if (!s_settings->pageItem().decorateLinks() || m_presentationMode || m_links.isEmpty())
        return;
    painter->save();
    painter->setTransform(m_fractionTransform, true);
    // A pen of width 0 stays one pixel wide under the transform. A width of 1 would be scaled with
    // the fractions and cover the page.
    painter->setPen(QPen(Qt::red, 0.0, Qt::SolidLine));
    for (const Model::Link* link : m_links)
        painter->drawPath(link->boundary);
    painter->restore();
}

void PageItem::drawFormFields(QPainter* painter) const
{
    if (!s_settings->pageItem().decorateFormFields() || m_presentationMode || m_formFields.isEmpty())
        return;
    painter->save();
    painter->setTransform(m_fractionTransform, true);
    painter->setPen(QPen(Qt::blue, 0.0, Qt::SolidLine));
    for (const Model::FormField* formField : m_formFields)
        painter->drawRect(formField->boundary());
    painter->restore();
}

void PageItem::drawHighlights(QPainter* painter) const
{
    if (m_highlights.isEmpty())
        return;
    const QColor color = s_settings->pageItem().highlightColor();
    painter->save();
    painter->setTransform(m_transform, true);
    painter->setPen(QPen(color, 0.0));
    painter->setBrush(QBrush(color));
    // Multiplying tints white paper but leaves black text black, so the words stay readable under
    // the highlight.
    painter->setCompositionMode(QPainter::CompositionMode_Multiply);
    // normalized() turns a rectangle with negative width or height the right way round.
    for (const QRectF& highlight : m_highlights)
        painter->drawRect(highlight.normalized());
    painter->restore();
}

void PageItem::drawNoteMarks(QPainter* painter) const
{
    if (m_noteMarks.isEmpty())
        return;
    // A row of small folded sheets along the top edge, from the outer
    // corner inwards, so that they stay clear of the text they sign.
    const qreal extent = qBound(12.0, 0.04 * m_boundingRect.width(), 28.0);
    const bool rightToLeft = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    painter->save();
    painter->setPen(QPen(Qt::darkGray, 0.0));
    // Many notes on one page: as many signs as the edge holds.
    const int fits = int(m_boundingRect.width() / (extent + 4.0));
    for (int i = 0; i < qMin(m_noteMarks.size(), fits); ++i) {
        // On a page 600 wide a sheet measures 24 and takes a step of 28, so 21 fit. The first
        // starts 28 from the right edge, or 4 from the left edge in a right-to-left layout.
        const qreal step = (i + 1) * (extent + 4.0);
        const qreal left =
            rightToLeft ? m_boundingRect.left() + step - extent : m_boundingRect.right() - step;
        const QRectF sheet(left, m_boundingRect.top() + 4.0, extent, extent);
        const qreal fold = extent / 3;
        QPolygonF shape;
        // Five corners: the top right one is cut off to look folded.
        shape << sheet.topLeft() << QPointF(sheet.right() - fold, sheet.top())
              << QPointF(sheet.right(), sheet.top() + fold) << sheet.bottomRight() << sheet.bottomLeft();
        const QColor color = m_noteMarks.at(i).isValid() ? m_noteMarks.at(i) : QColor(Qt::yellow);
        painter->setBrush(color);
        painter->drawPolygon(shape);
    }
    painter->restore();
}

void PageItem::drawRubberBand(QPainter* painter) const
{
    if (m_rubberBand.isNull())
        return;
    painter->save();
    painter->setPen(QPen(Qt::white, 0.0, Qt::DashLine));
    // With white, this mode inverts what lies beneath, so the dashes show on white paper as well
    // as on black text.
    painter->setCompositionMode(QPainter::CompositionMode_Difference);
    painter->drawRect(m_rubberBand);
    painter->restore();
}

// Links, annotations and form fields

void PageItem::loadInteractiveElements()
{
    m_links = m_page->links();

    // In presentation mode the lists of annotations and fields stay empty, and links alone respond
    // to the mouse.
    if (!m_presentationMode) {
        m_annotations = m_page->annotations();
        for (Model::Annotation* annotation : qAsConst(m_annotations))
            connect(annotation, &Model::Annotation::wasModified, this, &PageItem::wasModified);

        m_formFields = m_page->formFields();
        for (Model::FormField* formField : qAsConst(m_formFields))
            connect(formField, &Model::FormField::wasModified, this, &PageItem::wasModified);
    }

    update();
}

// The base class repaints the whole item on entering and leaving, which for a
// page means drawing its pixmap again for nothing; the cursor and tool tip set
// while hovering are the item's own and end with it.
void PageItem::hoverEnterEvent(QGraphicsSceneHoverEvent*) {}

void PageItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {}

void PageItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    // With a modifier held or a band mode set, the cross cursor must stay, so links and fields are
    // not looked up.
    if (m_rubberBandMode != ModifiersMode || event->modifiers() != Qt::NoModifier)
        return;

    for (const Model::Link* link : qAsConst(m_links)) {
        if (!m_fractionTransform.map(link->boundary).contains(event->pos()))
            continue;
        // A page of -1 means the link names no page; a null urlOrFileName means the target lies in
        // this document. Presentation mode admits just the latter kind. mousePressEvent() makes
        // the same tests, so keep both alike, or the tool tip promises what a click does not do.
        if (link->page != -1 && (link->urlOrFileName.isNull() || !m_presentationMode)) {
            setCursor(Qt::PointingHandCursor);
            // The file name is filled in last, so a "%1" inside it is not taken for a place to
            // fill.
            if (link->urlOrFileName.isNull())
                QToolTip::showText(event->screenPos(), tr("Go to page %1.").arg(link->page));
            else
                QToolTip::showText(event->screenPos(),
                                   tr("Go to page %1 of file '%2'.")
                                       .arg(link->page)
                                       .arg(Vesk::Utility::isolateLeftToRight(link->urlOrFileName)));
            return;
        }
        if (!link->urlOrFileName.isNull() && !m_presentationMode) {
            setCursor(Qt::PointingHandCursor);
            QToolTip::showText(event->screenPos(),
                               tr("Open '%1'.").arg(Vesk::Utility::isolateLeftToRight(link->urlOrFileName)));
            return;
        }
    }

    if (!m_presentationMode) {
        for (const Model::Annotation* annotation : qAsConst(m_annotations)) {
            if (m_fractionTransform.mapRect(annotation->boundary()).contains(event->pos())) {
                setCursor(Qt::PointingHandCursor);
                QToolTip::showText(event->screenPos(), annotation->contents());
                return;
            }
        }
        for (const Model::FormField* formField : qAsConst(m_formFields)) {
            if (m_fractionTransform.mapRect(formField->boundary()).contains(event->pos())) {
                setCursor(Qt::PointingHandCursor);
                QToolTip::showText(event->screenPos(), tr("Edit form field '%1'.").arg(formField->name()));
                return;
            }
        }
    }

    unsetCursor();
    QToolTip::hideText();
}

void PageItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const Qt::KeyboardModifiers copyModifiers = s_settings->pageItem().copyToClipboardModifiers();
    const Qt::KeyboardModifiers annotateModifiers = s_settings->pageItem().addAnnotationModifiers();

    // Holding the modifiers sets a band mode for this one drag, and mouseReleaseEvent() returns to
    // ModifiersMode. The modifiers must match exactly; if both settings are equal, copying wins.
    if (m_rubberBandMode == ModifiersMode && !m_presentationMode &&
        (event->modifiers() == copyModifiers || event->modifiers() == annotateModifiers) &&
        event->button() == Qt::LeftButton) {
        setCursor(Qt::CrossCursor);
        m_rubberBandMode = event->modifiers() == copyModifiers ? CopyToClipboardMode : AddAnnotationMode;
    }

    if (m_rubberBandMode == ModifiersMode) {
        if (event->modifiers() != Qt::NoModifier || event->button() != Qt::LeftButton) {
            // An ignored press goes on to whatever lies beneath the item, which can then handle
            // it.
            event->ignore();
            return;
        }

        for (const Model::Link* link : qAsConst(m_links)) {
            if (!m_fractionTransform.map(link->boundary).contains(event->pos()))
                continue;
            unsetCursor();
            if (link->page != -1 && (link->urlOrFileName.isNull() || !m_presentationMode)) {
                if (link->urlOrFileName.isNull())
                    emit linkClicked(link->page, link->left, link->top);
                else
                    emit linkClicked(link->urlOrFileName, link->page);
                event->accept();
                return;
            }
            if (!link->urlOrFileName.isNull() && !m_presentationMode) {
                emit linkClicked(link->urlOrFileName);
                event->accept();
                return;
            }
        }

        if (m_presentationMode) {
            event->ignore();
            return;
        }

        for (Model::Annotation* annotation : qAsConst(m_annotations)) {
            if (m_fractionTransform.mapRect(annotation->boundary()).contains(event->pos())) {
                unsetCursor();
                showAnnotationOverlay(annotation);
                event->accept();
                return;
            }
        }
        // A press beside the annotations closes their open editors; the same holds for form fields
        // below.
        hideAnnotationOverlay(true);

        for (Model::FormField* formField : qAsConst(m_formFields)) {
            if (m_fractionTransform.mapRect(formField->boundary()).contains(event->pos())) {
                unsetCursor();
                showFormFieldOverlay(formField);
                event->accept();
                return;
            }
        }
        hideFormFieldOverlay(true);

        event->ignore();
        return;
    }

    // A size of -1 by -1 marks a band as begun, since QRectF counts as null when both are 0. A
    // click without a drag thus still reaches the menu, as a band of 1 by 1.
    m_rubberBand = QRectF(event->pos(), QSizeF(-1.0, -1.0));
    emit rubberBandStarted();
    update();
    event->accept();
}

void PageItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Outside the page the band keeps its last corner, so it does not grow past the page.
    if (!m_rubberBand.isNull() && m_boundingRect.contains(event->pos())) {
        m_rubberBand.setBottomRight(event->pos());
        update();
        event->accept();
    } else {
        event->ignore();
    }
}

void PageItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_rubberBand.isNull()) {
        event->ignore();
        return;
    }

    unsetCursor();
    // Dragging up or to the left gives a negative size, which the menus below could not use.
    m_rubberBand = m_rubberBand.normalized();

    if (m_rubberBandMode == CopyToClipboardMode)
        showCopyMenu(event->screenPos());
    else if (m_rubberBandMode == AddAnnotationMode)
        showAddAnnotationMenu(event->screenPos());

    // The menus read the band, so it is cleared after they return. A band mode lasts for one drag,
    // even when it was set through setRubberBandMode().
    m_rubberBandMode = ModifiersMode;
    m_rubberBand = QRectF();
    emit rubberBandFinished();
    update();
    event->accept();
}

void PageItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // The signal counts pages from 1 and gives the position in the page's own units, free of scale
    // and rotation.
    emit sourceRequested(m_index + 1, m_transform.inverted().map(event->pos()));
}

void PageItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (m_presentationMode) {
        event->ignore();
        return;
    }
    for (Model::Annotation* annotation : qAsConst(m_annotations)) {
        if (m_fractionTransform.mapRect(annotation->boundary()).contains(event->pos())) {
            unsetCursor();
            showRemoveAnnotationMenu(annotation, event->screenPos());
            event->accept();
            // The menu may have removed the annotation from the very list being walked, so the
            // loop must not go on.
            return;
        }
    }
    event->ignore();
}

void PageItem::showCopyMenu(const QPoint& screenPos)
{
    QMenu menu;
    QAction* copyTextAction = menu.addAction(tr("Copy &text"));
    QAction* copyImageAction = menu.addAction(tr("Copy &image"));
    QAction* saveImageAction = menu.addAction(tr("Save image to &file..."));

    QAction* action = s_execMenu(&menu, screenPos);
    if (!action)
        return;

    if (action == copyTextAction) {
        const Model::Page* page = m_page;
        // Converted to page units before the task starts, so later changes of scale or rotation do
        // not matter. The closures hold copies and shared pointers rather than the item's band,
        // which is cleared as soon as this method returns.
        const QRectF rect = m_transform.inverted().mapRect(m_rubberBand);
        auto text = std::make_shared<QString>();
        auto tooHeavy = std::make_shared<bool>(false);
        m_textTask->start(
            [page, rect, text, tooHeavy] {
                // The budget must stay alive around the call to text(), as it is asked afterwards
                // whether it was exceeded.
                const Model::PageBudget budget;
                *text = page->text(rect);
                *tooHeavy = budget.exceeded();
            },
            [text, tooHeavy] {
                if (*tooHeavy)
                    QToolTip::showText(QCursor::pos(), tr("This page is too heavy to read its text."));
                else if (!text->isEmpty())
                    QApplication::clipboard()->setText(*text);
            });
        return;
    }

    if (action != copyImageAction && action != saveImageAction)
        return;

    // Makes the band relative to the page's corner. On a page turned so that its left edge is at
    // -1584, a band at x = -1500 starts at pixel 84.
    const QRect rect = m_rubberBand.translated(-m_boundingRect.topLeft()).toRect();
    QImage image;
    if (const QPixmap* cached = s_pageCache.object(this)) {
        // A page past the render budget has fewer pixels than the item.
        const qreal ratio = cached->devicePixelRatio();
        // At a ratio of 2, a selection of 100 by 50 at 84, 10 is cut out as 200 by 100 at 168, 20.
        image = cached->copy(QTransform::fromScale(ratio, ratio).mapRect(QRectF(rect)).toRect()).toImage();
    } else {
        const Model::PageBudget budget;
        // Without a cached pixmap the selected part is rendered here and now, so the caller waits
        // for it.
        image =
            m_page->render(m_resolutionX * m_scaleFactor, m_resolutionY * m_scaleFactor, m_rotation, rect);
    }
    if (image.isNull())
        return;

    if (action == copyImageAction) {
        QApplication::clipboard()->setImage(image);
        return;
    }

    const QString fileName =
        QFileDialog::getSaveFileName(nullptr, QStringLiteral("Save image to file"), QDir::homePath(),
                                     QStringLiteral("Portable network graphics (*.png)"));
    // A cancelled dialog is no request to save.
    if (fileName.isEmpty())
        return;
    if (!image.save(fileName, "PNG"))
        QMessageBox::warning(
            nullptr, tr("Warning"),
            tr("Could not save image to file '%1'.").arg(Vesk::Utility::isolateLeftToRight(fileName)));
}

void PageItem::showAddAnnotationMenu(const QPoint& screenPos)
{
    if (!m_page->canAddAndRemoveAnnotations())
        return;

    QMenu menu;
    QAction* addTextAction = menu.addAction(tr("Add &text"));
    QAction* addHighlightAction = menu.addAction(tr("Add &highlight"));

    QAction* action = s_execMenu(&menu, screenPos);
    // A dismissed menu returns null, which equals neither action.
    if (action != addTextAction && action != addHighlightAction)
        return;

    // Annotations are placed in fractions of the page, so the band is mapped back from item
    // coordinates.
    QRectF boundary = m_fractionTransform.inverted().mapRect(m_rubberBand);
    const QColor color = s_settings->pageItem().annotationColor();
    Model::Annotation* annotation = nullptr;
    if (action == addTextAction) {
        // A text note has a fixed size of 24 by 24 page units, and the band gives just its corner.
        // On a page 612 wide that is a fraction of about 0.039.
        boundary.setWidth(24.0 / m_size.width());
        boundary.setHeight(24.0 / m_size.height());
        annotation = m_page->addTextAnnotation(boundary, color);
    } else {
        annotation = m_page->addHighlightAnnotation(boundary, color);
    }
    if (!annotation)
        return;

    // From here on the item owns the annotation, and the destructor deletes it. The signal is
    // passed on as for those loaded at the start.
    m_annotations.append(annotation);
    connect(annotation, &Model::Annotation::wasModified, this, &PageItem::wasModified);
    // The pixmap was rendered without the new annotation and has to be made again.
    refresh();
    emit wasModified();
    showAnnotationOverlay(annotation);
}

void PageItem::showRemoveAnnotationMenu(Model::Annotation* annotation, const QPoint& screenPos)
{
    if (!m_page->canAddAndRemoveAnnotations())
        return;

    QMenu menu;
    QAction* removeAction = menu.addAction(tr("&Remove annotation"));
    if (s_execMenu(&menu, screenPos) != removeAction)
        return;

    // Its editor must not outlive it.
    if (m_annotationOverlay.contains(annotation))
        hideAnnotationOverlay(false);
    // Taken off the list first, or the destructor would delete it a second time.
    m_annotations.removeAll(annotation);
    m_page->removeAnnotation(annotation);
    annotation->deleteLater();
    refresh();
    emit wasModified();
}

template <typename Element>
void PageItem::showOverlay(QMap<Element*, QGraphicsProxyWidget*>& overlay, const QList<Element*>& elements,
                           bool all, Element* selected)
{
    // With the setting on, an editor is opened for each element that has none yet. Otherwise the
    // open ones are closed and just the selected element gets one.
    if (all) {
        for (Element* element : elements) {
            if (!overlay.contains(element))
                addOverlayProxy(overlay, element);
        }
    } else {
        hideOverlay(overlay, false);
        addOverlayProxy(overlay, selected);
    }
    // The lookup yields null if the element has no editor, and the focus then stays where it is.
    if (QGraphicsProxyWidget* proxy = overlay.value(selected))
        proxy->widget()->setFocus();
}

template <typename Element>
void PageItem::hideOverlay(QMap<Element*, QGraphicsProxyWidget*>& overlay, bool deleteLater)
{
    const auto proxies = overlay;
    // Emptied before the proxies go, so that a call arriving in the meantime finds nothing left to
    // delete.
    overlay.clear();
    // With nothing open there is no refresh(); otherwise a press on an empty spot would render the
    // page again.
    if (proxies.isEmpty())
        return;
    for (QGraphicsProxyWidget* proxy : proxies) {
        // The proxy hides as it goes; that must not run this again.
        disconnect(proxy, nullptr, this, nullptr);
        // Deferred deletion is needed when the call comes from a signal of the proxy itself.
        // Immediate deletion is for callers about to remove the element or open another editor.
        // Either way the embedded widget goes with its proxy.
        if (deleteLater)
            proxy->deleteLater();
        else
            delete proxy;
    }
    // Editing may have changed how the page looks, so it is rendered again.
    refresh();
}

void PageItem::showAnnotationOverlay(Model::Annotation* selectedAnnotation)
{
    showOverlay(m_annotationOverlay, m_annotations, s_settings->pageItem().annotationOverlay(),
                selectedAnnotation);
}

void PageItem::hideAnnotationOverlay(bool deleteLater)
{
    hideOverlay(m_annotationOverlay, deleteLater);
}

void PageItem::updateAnnotationOverlay()
{
    for (auto it = m_annotationOverlay.cbegin(); it != m_annotationOverlay.cend(); ++it)
        placeOverlayProxy(it.key(), it.value());
}

void PageItem::showFormFieldOverlay(Model::FormField* selectedFormField)
{
    showOverlay(m_formFieldOverlay, m_formFields, s_settings->pageItem().formFieldOverlay(),
                selectedFormField);
}

void PageItem::hideFormFieldOverlay(bool deleteLater)
{
    hideOverlay(m_formFieldOverlay, deleteLater);
}

void PageItem::updateFormFieldOverlay()
{
    for (auto it = m_formFieldOverlay.cbegin(); it != m_formFieldOverlay.cend(); ++it)
        placeOverlayProxy(it.key(), it.value());
}

template <typename Element>
void PageItem::addOverlayProxy(QMap<Element*, QGraphicsProxyWidget*>& overlay, Element* element)
{
    // Some kinds of field have no editor.
    QWidget* editor = element->createWidget();
    if (!editor)
        return;
    // As a child of the page item, the proxy lives in its coordinates and moves along with it. It
    // takes ownership of the editor.
    auto* proxy = new QGraphicsProxyWidget(this);
    proxy->setWidget(editor);
    proxy->setAutoFillBackground(true);
    overlay.insert(element, proxy);
    placeOverlayProxy(element, proxy);

    // An editor that hides itself has finished; its whole overlay goes.
    const bool isAnnotation = std::is_same<Element, Model::Annotation>::value;
    // Connected last, so that changes of visibility while the proxy is set up do not close it.
    // Deletion is deferred because the proxy is still emitting its signal.
    connect(proxy, &QGraphicsObject::visibleChanged, this, [this, isAnnotation] {
        if (isAnnotation)
            hideAnnotationOverlay(true);
        else
            hideFormFieldOverlay(true);
    });
}

// Centres the editor on the annotation and keeps it 2 inside the page's edges. It is cut rather
// than moved at the right and bottom: on a page from 0 to 600, a centre at 590 and a preferred
// width of 200 give x = 490 and a width of 108.
void PageItem::placeOverlayProxy(Model::Annotation* annotation, QGraphicsProxyWidget* proxy) const
{
    const QPointF center = m_fractionTransform.map(annotation->boundary().center());
    const QSizeF preferred = proxy->preferredSize();
    qreal x = center.x() - 0.5 * preferred.width();
    qreal y = center.y() - 0.5 * preferred.height();
    qreal width = preferred.width();
    qreal height = preferred.height();

    x = qMax(x, m_boundingRect.left() + 2.0);
    y = qMax(y, m_boundingRect.top() + 2.0);
    width = qMin(width, m_boundingRect.right() - 2.0 - x);
    height = qMin(height, m_boundingRect.bottom() - 2.0 - y);

    proxy->setGeometry(QRectF(x, y, width, height));
}

void PageItem::placeOverlayProxy(Model::FormField* formField, QGraphicsProxyWidget* proxy) const
{
    const QRectF r = m_fractionTransform.mapRect(formField->boundary());
    QPointF position;
    QSizeF size;
    // The proxy is turned about its own top left corner, so it must be put where that corner of
    // the field lands: at 90 degrees, the top right of the mapped rectangle. Quarter turns swap
    // width and height, which is undone here because the size is given before turning.
    switch (m_rotation) {
    case RotateBy90:
        position = r.topRight();
        size = QSizeF(r.height(), r.width());
        break;
    case RotateBy180:
        position = r.bottomRight();
        size = r.size();
        break;
    case RotateBy270:
        position = r.bottomLeft();
        size = QSizeF(r.height(), r.width());
        break;
    default:
        position = r.topLeft();
        size = r.size();
        break;
    }
    proxy->setRotation(90.0 * m_rotation);
    // The proxy is scaled along with the page, text included, so its size is given unscaled: a
    // field 150 wide at scale 1.5 gets 100 and is shown as 150.
    size /= m_scaleFactor;
    proxy->setScale(m_scaleFactor);
    proxy->setGeometry(
        QRectF(position.x() - 2.0, position.y() - 2.0, size.width() + 2.0, size.height() + 2.0));
}
