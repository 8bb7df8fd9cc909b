/*
 * Shows a document full screen, one page at a time, and turns keys, wheel steps and link clicks
 * into page changes, rotation and colour inversion. One PageItem per page stays in the scene from
 * construction on; the current one is visible and the others are hidden. Page moves pass through
 * jumpToPage, which keeps the history and then calls prepareView to swap the visible item.
 * prepareScene fits the items to the window and has to run before prepareView, which takes the
 * scene rectangle from the fitted item. A timer starts renders of neighbouring pages once paging
 * has paused.
 */
#include "pdfviewer/widget/PresentationView.h"

#include "pdfviewer/widget/PageItem.h"
#include "pdfviewer/widget/Settings.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>

Settings* PresentationView::s_settings = nullptr;

// The null parent makes this a window of its own. The cast picks the constructor taking a
// QWidget*, since a bare nullptr would fit the one taking a scene just as well.
PresentationView::PresentationView(const QList<Model::Page*>& pages)
    : QGraphicsView(static_cast<QWidget*>(nullptr)), m_pages(pages)
{
    if (!s_settings)
        s_settings = Settings::instance();

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowState(windowState() | Qt::WindowFullScreen);
    setFrameShape(QFrame::NoFrame);
    setAcceptDrops(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    setScene(new QGraphicsScene(this));

    m_pageItems.reserve(m_pages.size());
    for (int index = 0; index < m_pages.size(); ++index) {
        auto* item = new PageItem(m_pages.at(index), index, true);
        item->setInvertColors(m_invertColors);
        scene()->addItem(item);
        m_pageItems.push_back(item);
        connect(item, QOverload<int, qreal, qreal>::of(&PageItem::linkClicked), this,
                &PresentationView::on_pages_linkClicked);
    }

    prepareBackground();

    m_prefetchTimer = new QTimer(this);
    m_prefetchTimer->setInterval(250);
    m_prefetchTimer->setSingleShot(true);
    // Starting a running timer restarts it, so quick paging postpones the prefetch until 250 ms
    // pass without a change.
    const auto startPrefetch = [this] { m_prefetchTimer->start(); };
    connect(this, QOverload<int, bool>::of(&PresentationView::currentPageChanged), m_prefetchTimer,
            startPrefetch);
    connect(this, &PresentationView::rotationChanged, m_prefetchTimer, startPrefetch);
    connect(m_prefetchTimer, &QTimer::timeout, this, &PresentationView::on_prefetch_timeout);

    if (s_settings->documentView().prefetch()) {
        m_prefetchTimer->blockSignals(false);
        m_prefetchTimer->start();
    } else {
        // Page changes still start the timer, but with its signals blocked the timeout does not
        // reach the slot. The setting is read here once, so changing it later leaves an open view
        // as it is.
        m_prefetchTimer->blockSignals(true);
        m_prefetchTimer->stop();
    }

    prepareScene();
    prepareView();
}

PresentationView::~PresentationView()
{
    // The items go while the scene, a child of this view, still exists; a deleted item takes
    // itself out of its scene.
    for (PageItem* item : m_pageItems)
        delete item;
}

void PresentationView::setRotation(Rotation rotation)
{
    if (m_rotation == rotation)
        return;
    m_rotation = rotation;
    prepareScene();
    prepareView();
    emit rotationChanged(m_rotation);
}

void PresentationView::setInvertColors(bool invertColors)
{
    if (m_invertColors == invertColors)
        return;
    m_invertColors = invertColors;
    for (PageItem* item : m_pageItems)
        item->setInvertColors(invertColors);
    prepareBackground();
    emit invertColorsChanged(m_invertColors);
}

// QWidget::show is not virtual, so a call through a QWidget pointer skips the prepareView here.
void PresentationView::show()
{
    QWidget::show();
    prepareView();
}

void PresentationView::previousPage()
{
    jumpToPage(m_currentPage - 1, true);
}

void PresentationView::nextPage()
{
    jumpToPage(m_currentPage + 1, true);
}

void PresentationView::firstPage()
{
    jumpToPage(1, true);
}

void PresentationView::lastPage()
{
    jumpToPage(numberOfPages(), true);
}

void PresentationView::jumpToPage(int page, bool trackChange)
{
    if (page == m_currentPage || page < 1 || page > numberOfPages())
        return;
    // The page being left is recorded before m_currentPage changes. jumpBackward and jumpForward
    // pass false because they keep both lists themselves.
    if (trackChange)
        m_past.append(m_currentPage);
    m_currentPage = page;
    prepareView();
    emit currentPageChanged(m_currentPage, trackChange);
}

void PresentationView::jumpBackward()
{
    if (m_past.isEmpty())
        return;
    // With past [1, 4] on page 7, going back leaves past [1], future [7] and page 4; jumpForward
    // then restores past [1, 4] and page 7.
    m_future.prepend(m_currentPage);
    jumpToPage(m_past.takeLast(), false);
}

void PresentationView::jumpForward()
{
    if (m_future.isEmpty())
        return;
    m_past.append(m_currentPage);
    jumpToPage(m_future.takeFirst(), false);
}

void PresentationView::rotateLeft()
{
    // Three quarter turns right equal one left. Adding 3 also avoids a negative remainder: from 0
    // it gives 3, where (0 - 1) % 4 would be -1.
    setRotation(static_cast<Rotation>((m_rotation + 3) % 4));
}

void PresentationView::rotateRight()
{
    setRotation(static_cast<Rotation>((m_rotation + 1) % 4));
}

void PresentationView::on_prefetch_timeout()
{
    const int distance = s_settings->documentView().prefetchDistance();
    // The range reaches further ahead than behind: distance 4 on page 10 gives pages 8 to 14,
    // distance 1 gives 10 and 11. Without pages, the upper end is 0 and the loop does not run.
    const int from = qMax(m_currentPage - distance / 2, 1);
    const int to = qMin(m_currentPage + distance, numberOfPages());
    for (int page = from; page <= to; ++page)
        m_pageItems[page - 1]->startRender(true);
}

void PresentationView::on_pages_linkClicked(int page, qreal, qreal)
{
    // A target outside the document goes to the nearest page. With no pages the upper bound 0
    // would lie below the lower bound 1.
    if (numberOfPages() > 0)
        jumpToPage(qBound(1, page, numberOfPages()), true);
}

void PresentationView::keyPressEvent(QKeyEvent* event)
{
    // Key and modifiers use separate bits of one integer, so Ctrl+Left and Left are different
    // cases, and an additional modifier matches neither.
    const int key = event->key() | static_cast<int>(event->modifiers());
    switch (key) {
    case Qt::Key_PageDown:
    case Qt::Key_Down:
    case Qt::Key_Right:
    case Qt::Key_Space:
        nextPage();
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Backspace:
        previousPage();
        break;
    case Qt::Key_Home:
        firstPage();
        break;
    case Qt::Key_End:
        lastPage();
        break;
    case Qt::CTRL + Qt::Key_Return:
        jumpBackward();
        break;
    case Qt::CTRL + Qt::SHIFT + Qt::Key_Return:
        jumpForward();
        break;
    case Qt::CTRL + Qt::Key_Left:
        rotateLeft();
        break;
    case Qt::CTRL + Qt::Key_Right:
        rotateRight();
        break;
    case Qt::CTRL + Qt::Key_I:
        setInvertColors(!m_invertColors);
        break;
    case Qt::Key_Escape:
    case Qt::Key_F12:
        close();
        break;
    default:
        // Goes past QGraphicsView's own handler, which would scroll the view or hand the key to
        // the scene.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PresentationView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // Compared first and for exact equality: if the setting holds no modifier, the plain wheel
    // rotates and does not page.
    if (event->modifiers() == s_settings->documentView().rotateModifiers()) {
        if (delta > 0)
            rotateLeft();
        else
            rotateRight();
        event->accept();
        return;
    }
    if (event->modifiers() == Qt::NoModifier) {
        if (delta > 0 && m_currentPage != 1) {
            previousPage();
            event->accept();
            return;
        }
        if (delta < 0 && m_currentPage != numberOfPages()) {
            nextPage();
            event->accept();
            return;
        }
    }
    QGraphicsView::wheelEvent(event);
}

void PresentationView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    prepareScene();
    prepareView();
}

void PresentationView::prepareBackground()
{
    QColor color = s_settings->presentationView().backgroundColor();
    if (!color.isValid())
        color = s_settings->pageItem().paperColor();
    // The complement flips the alpha bits too, so they are set again: white 0xffffffff becomes
    // 0xff000000, opaque black.
    if (m_invertColors)
        color = QColor::fromRgb(~color.rgb() | 0xff000000u);
    scene()->setBackgroundBrush(QBrush(color));
}

void PresentationView::prepareScene()
{
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    for (PageItem* item : m_pageItems) {
        item->setDevicePixelRatio(devicePixelRatioF());
        item->setResolution(dpiX, dpiY);

        qreal w = item->size().width();
        qreal h = item->size().height();
        if (m_rotation == RotateBy90 || m_rotation == RotateBy270)
            std::swap(w, h);
        // The smaller ratio lets the whole page fit. A 612 x 792 point page at 96 dpi measures 816
        // x 1056 pixels; in a 1920 x 1080 viewport the ratios are 2.35 and 1.02, so 1.02 is used.
        const qreal scale =
            qMin(viewport()->width() / (dpiX / 72.0 * w), viewport()->height() / (dpiY / 72.0 * h));
        item->setScaleFactor(scale);
        item->setRotation(m_rotation);
    }
}

void PresentationView::prepareView()
{
    for (size_t i = 0; i < m_pageItems.size(); ++i) {
        PageItem* item = m_pageItems[i];
        if (static_cast<int>(i) + 1 == m_currentPage) {
            item->setVisible(true);
            // The items are given no places of their own here, so they would overlap if shown
            // together; the view is confined to the current one.
            setSceneRect(item->boundingRect().translated(item->pos()));
        } else {
            item->setVisible(false);
            item->cancelRender();
        }
    }
    viewport()->update();
}
