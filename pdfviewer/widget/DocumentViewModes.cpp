// How the pages are shown: continuous or not, the layout, scale, rotation,
// colours and what a dragged rectangle does.

#include "pdfviewer/widget/DocumentView.h"

#include "pdfviewer/widget/DocumentLayout.h"
#include "pdfviewer/widget/PageItem.h"
#include "pdfviewer/widget/ThumbnailItem.h"

namespace {

// Changes how the pages are displayed and announces each change by a signal. The setters ignore
// values that are out of range or already set; the others store the value, rebuild what depends on
// it and emit last, so receivers see the finished state. Where the reading position is to survive,
// it is saved before the scene or view is rebuilt and handed to prepareView(). Zooming and turning
// are built on these setters.
const qreal minimumScaleFactor = 0.6;
const qreal maximumScaleFactor = 2.0;
const qreal zoomStep = 0.1;

bool sameScale(qreal a, qreal b)
{
    // The tolerance is relative, so factors that differ only by rounding after repeated steps of
    // 0.1 count as equal and cause no rebuild.
    return qAbs(a - b) <= 1e-12 * qMin(qAbs(a), qAbs(b));
}

} // namespace

void DocumentView::setContinuousMode(bool continuousMode)
{
    if (m_continuousMode == continuousMode)
        return;
    m_continuousMode = continuousMode;
    qreal left = 0.0, top = 0.0;
    saveLeftAndTop(left, top);
    prepareView(left, top);
    emit continousModeChanged(m_continuousMode);
}

void DocumentView::setLayoutMode(int layoutMode)
{
    if (layoutMode < 0 || layoutMode >= NumberOfLayoutModes || layoutMode == m_layout->layoutMode())
        return;
    m_layout.reset(DocumentLayout::fromLayoutMode(layoutMode));
    // The new layout may not let the current page stand as its current one, so the layout's own
    // choice replaces it before the scene and view are prepared. The signal passes false so that
    // this is not reported as a tracked change.
    if (m_currentPage >= 1 && m_layout->currentPage(m_currentPage) != m_currentPage) {
        m_currentPage = m_layout->currentPage(m_currentPage);
        emit currentPageChanged(m_currentPage, false);
    }
    prepareScene();
    prepareView(0.0, 0.0);
    emit layoutModeChanged(m_layout->layoutMode());
}

void DocumentView::setScaleMode(int scaleMode)
{
    if (scaleMode < 0 || scaleMode >= NumberOfScaleModes || scaleMode == m_scaleMode)
        return;
    m_scaleMode = static_cast<ScaleMode>(scaleMode);
    qreal left = 0.0, top = 0.0;
    // This must come before prepareScene(), since the offsets describe the view as it stands
    // before the rebuild.
    saveLeftAndTop(left, top);
    prepareScene();
    prepareView(left, top);
    emit scaleModeChanged(m_scaleMode);
}

void DocumentView::setScaleFactor(qreal scaleFactor)
{
    if (sameScale(m_scaleFactor, scaleFactor) || scaleFactor < minimumScaleFactor ||
        scaleFactor > maximumScaleFactor)
        return;
    m_scaleFactor = scaleFactor;
    // In the other scale modes the factor is only stored and announced; it takes effect once the
    // mode becomes ScaleFactorMode.
    if (m_scaleMode == ScaleFactorMode) {
        qreal left = 0.0, top = 0.0;
        saveLeftAndTop(left, top);
        prepareScene();
        prepareView(left, top);
    }
    emit scaleFactorChanged(m_scaleFactor);
}

void DocumentView::setRotation(int rotation)
{
    if (rotation < RotateBy0 || rotation > RotateBy270 || rotation == m_rotation)
        return;
    m_rotation = static_cast<Rotation>(rotation);
    prepareScene();
    prepareView(0.0, 0.0);
    emit rotationChanged(m_rotation);
}

void DocumentView::setInvertColors(bool invertColors)
{
    if (m_invertColors == invertColors)
        return;
    m_invertColors = invertColors;
    // Pages and thumbnails are updated in place, so neither the scene nor the reading position is
    // touched.
    for (PageItem* item : m_pageItems)
        item->setInvertColors(invertColors);
    for (ThumbnailItem* item : m_thumbnailItems)
        item->setInvertColors(invertColors);
    prepareBackground();
    emit invertColorsChanged(m_invertColors);
}

void DocumentView::setRubberBandMode(int rubberBandMode)
{
    if (rubberBandMode < 0 || rubberBandMode >= NumberOfRubberBandModes || rubberBandMode == m_rubberBandMode)
        return;
    m_rubberBandMode = static_cast<RubberBandMode>(rubberBandMode);
    for (PageItem* item : m_pageItems)
        item->setRubberBandMode(m_rubberBandMode);
    emit rubberBandModeChanged(m_rubberBandMode);
}

void DocumentView::zoomIn()
{
    if (m_scaleMode == ScaleFactorMode) {
        setScaleFactor(qMin(m_scaleFactor + zoomStep, maximumScaleFactor));
    } else if (m_currentPage >= 1) {
        // Zooming from another mode starts at the scale the current page really has, not at the
        // stored factor: a page fitted at 1.3 goes to 1.4. The factor is set before the mode, so
        // the scene is rebuilt once, with the new value.
        setScaleFactor(qMin(m_pageItems[m_currentPage - 1]->scaleFactor() + zoomStep, maximumScaleFactor));
        setScaleMode(ScaleFactorMode);
    }
}

void DocumentView::zoomOut()
{
    if (m_scaleMode == ScaleFactorMode) {
        setScaleFactor(qMax(m_scaleFactor - zoomStep, minimumScaleFactor));
    } else if (m_currentPage >= 1) {
        setScaleFactor(qMax(m_pageItems[m_currentPage - 1]->scaleFactor() - zoomStep, minimumScaleFactor));
        setScaleMode(ScaleFactorMode);
    }
}

void DocumentView::originalSize()
{
    // In ScaleFactorMode this call does the rebuild and the next returns at once; in other modes
    // the next one applies the stored 1.0.
    setScaleFactor(1.0);
    setScaleMode(ScaleFactorMode);
}

void DocumentView::rotateLeft()
{
    // Adding 3 is one step back modulo 4 without going negative: 0 becomes 3, and 1 becomes 0.
    setRotation((m_rotation + 3) % 4);
}

void DocumentView::rotateRight()
{
    setRotation((m_rotation + 1) % 4);
}

void DocumentView::on_pages_rubberBandFinished()
{
    // A chosen mode thus lasts for one drag, after which every page item returns to ModifiersMode.
    setRubberBandMode(ModifiersMode);
}
