// Moving through the pages: page turns and jumps with their history,
// following the scroll bar, and the keys and wheel that turn pages.

#include "pdfviewer/widget/DocumentView.h"

#include "pdfviewer/widget/DocumentLayout.h"
#include "pdfviewer/widget/PageItem.h"
#include "pdfviewer/widget/Settings.h"
#include "pdfviewer/widget/ShortcutHandler.h"
#include "pdfviewer/widget/ThumbnailItem.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScrollBar>
#include <QWheelEvent>

void DocumentView::previousPage()
{
    // Whatever page the layout names is passed on unchecked, because jumpToPage drops a target
    // outside 1 to numberOfPages().
    jumpToPage(m_layout->previousPage(m_currentPage), true, 0.0, 0.0);
}

void DocumentView::nextPage()
{
    jumpToPage(m_layout->nextPage(m_currentPage, numberOfPages()), true, 0.0, 0.0);
}

void DocumentView::firstPage()
{
    jumpToPage(1, true, 0.0, 0.0);
}

void DocumentView::lastPage()
{
    jumpToPage(numberOfPages(), true, 0.0, 0.0);
}

// Page turns, search hits and history jumps all end up here. The offsets changeLeft and changeTop
// are compared with what saveLeftAndTop reports for the present place, so a jump to the place
// already shown does nothing and leaves no history entry.
void DocumentView::jumpToPage(int page, bool trackChange, qreal changeLeft, qreal changeTop)
{
    if (page < 1 || page > numberOfPages())
        return;

    qreal left = 0.0, top = 0.0;
    saveLeftAndTop(left, top);

    // The layout maps the target before comparing, since m_currentPage holds a mapped page. If it
    // maps page 4 to 3 and 3 is current, a jump to 4 counts as staying. The offsets are
    // fractional, hence the tolerance of 0.01.
    if (m_layout->currentPage(page) == m_currentPage && qAbs(left - changeLeft) <= 0.01 &&
        qAbs(top - changeTop) <= 0.01)
        return;

    if (trackChange) {
        // The place being left must be stored before m_currentPage changes below. A fresh jump
        // drops the forward history, so the signal can give true and false without asking the
        // lists.
        m_past.append({m_currentPage, left, top});
        m_future.clear();
        emit canJumpChanged(true, false);
    }

    m_currentPage = m_layout->currentPage(page);
    prepareView(changeLeft, changeTop);
    emit currentPageChanged(m_currentPage, trackChange);
}

DocumentView::Position DocumentView::currentPosition() const
{
    Position position;
    position.page = m_currentPage;
    saveLeftAndTop(position.left, position.top);
    return position;
}

// Passes false for trackChange, as the callers have already moved the entries between the two
// lists and a tracked jump would clear m_future. The signal is sent even if jumpToPage returns
// early, because the lists have changed by then.
void DocumentView::jumpInHistory(const Position& position)
{
    jumpToPage(position.page, false, position.left, position.top);
    emit canJumpChanged(!m_past.isEmpty(), !m_future.isEmpty());
}

bool DocumentView::canJumpBackward() const
{
    return !m_past.isEmpty();
}

void DocumentView::jumpBackward()
{
    if (m_past.isEmpty())
        return;
    // m_past ends with the newest place and m_future begins with the nearest one. With m_past
    // holding pages 1 and 4 while page 9 is shown, 9 goes to the front of m_future, 4 is shown and
    // 1 remains in m_past. The present place has to be read before the jump replaces it.
    m_future.prepend(currentPosition());
    jumpInHistory(m_past.takeLast());
}

bool DocumentView::canJumpForward() const
{
    return !m_future.isEmpty();
}

void DocumentView::jumpForward()
{
    if (m_future.isEmpty())
        return;
    m_past.append(currentPosition());
    jumpInHistory(m_future.takeFirst());
}

void DocumentView::on_verticalScrollBar_valueChanged(int value)
{
    if (!m_continuousMode)
        return;

    // Pages scrolled out of view give up their rendering, so the work goes to the visible ones.
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    for (PageItem* item : m_pageItems) {
        if (!item->boundingRect().translated(item->pos()).intersects(visible))
            item->cancelRender();
    }

    // The lookup uses the negated scroll value, so lowerBound finds the nearest start at or above
    // the view's top. With keys -1600, -800 and 0, a value of 900 looks up -900 and finds -800.
    // The stored index counts from 0, pages from 1.
    const auto it = m_heightToIndex.lowerBound(-value);
    if (it != m_heightToIndex.end() && it.value() + 1 != m_currentPage) {
        // Set directly and not through jumpToPage, whose prepareView call would reposition the
        // view while the user is scrolling.
        m_currentPage = it.value() + 1;
        emit currentPageChanged(m_currentPage, false);
        markCurrentThumbnail();
    }
}

void DocumentView::keyPressEvent(QKeyEvent* event)
{
    const ShortcutHandler* shortcuts = ShortcutHandler::instance();
    const QKeySequence keySequence(event->modifiers() | event->key());

    // The configured shortcuts are translated to fixed navigation keys; -1 means that none
    // matched.
    int key = -1;
    if (shortcuts->isSkipBackwardKey(keySequence))
        key = Qt::Key_PageUp;
    else if (shortcuts->isSkipForwardKey(keySequence))
        key = Qt::Key_PageDown;
    else if (shortcuts->isMoveUpKey(keySequence))
        key = Qt::Key_Up;
    else if (shortcuts->isMoveDownKey(keySequence))
        key = Qt::Key_Down;
    else if (shortcuts->isMoveLeftKey(keySequence))
        key = Qt::Key_Left;
    else if (shortcuts->isMoveRightKey(keySequence))
        key = Qt::Key_Right;

    // A navigation key that no shortcut claims is ignored, so it neither scrolls nor turns pages
    // here; other keys get the base class's handling.
    if (key == -1) {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            event->ignore();
            return;
        default:
            QGraphicsView::keyPressEvent(event);
            return;
        }
    }

    // The modifiers are removed, so the base class sees a plain navigation key even if the
    // shortcut was a combination. It scrolls first, and the tests below read the scroll bar
    // afterwards.
    QKeyEvent translated(event->type(), key, Qt::NoModifier, event->text(), event->isAutoRepeat(),
                         static_cast<ushort>(event->count()));
    QGraphicsView::keyPressEvent(&translated);

    // While a page shows an annotation or form field overlay, keys don't turn pages.
    for (const PageItem* item : m_pageItems) {
        if (item->showsAnnotationOverlay() || item->showsFormFieldOverlay())
            return;
    }

    QScrollBar* vertical = verticalScrollBar();
    const int lastRowPage = m_layout->currentPage(numberOfPages());
    // Turning back lands at the bottom of the earlier page, so reading goes on without a gap.
    // Without the test for page 1, the key would throw the view from the top of the first page to
    // its bottom.
    if (!m_continuousMode && key == Qt::Key_PageUp && vertical->value() == vertical->minimum() &&
        m_currentPage != 1) {
        previousPage();
        vertical->setValue(vertical->maximum());
        event->accept();
    } else if (!m_continuousMode && key == Qt::Key_PageDown && vertical->value() == vertical->maximum() &&
               m_currentPage != lastRowPage) {
        nextPage();
        vertical->setValue(vertical->minimum());
        event->accept();
    } else if (key == Qt::Key_Up && vertical->minimum() == vertical->maximum()) {
        previousPage();
        event->accept();
    } else if (key == Qt::Key_Down && vertical->minimum() == vertical->maximum()) {
        nextPage();
        event->accept();
    } else if (key == Qt::Key_Left && !horizontalScrollBar()->isVisible()) {
        previousPage();
        event->accept();
    } else if (key == Qt::Key_Right && !horizontalScrollBar()->isVisible()) {
        nextPage();
        event->accept();
    }
}

void DocumentView::wheelEvent(QWheelEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // A wheel that moves only sideways still counts, through its x delta.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();

    if (modifiers == s_settings->documentView().zoomModifiers()) {
        if (delta > 0)
            zoomIn();
        else
            zoomOut();
        event->accept();
        return;
    }
    if (modifiers == s_settings->documentView().rotateModifiers()) {
        if (delta > 0)
            rotateLeft();
        else
            rotateRight();
        event->accept();
        return;
    }
    if (modifiers == s_settings->documentView().scrollModifiers()) {
        // The delta is moved to the x axis so the base class scrolls sideways. Accepting this copy
        // doesn't mark the original, which is therefore accepted separately.
        QWheelEvent sideways(event->position(), event->globalPosition(), QPoint(), QPoint(delta, 0),
                             event->buttons(), Qt::AltModifier, event->phase(), event->inverted());
        QGraphicsView::wheelEvent(&sideways);
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier && !m_continuousMode) {
        QScrollBar* vertical = verticalScrollBar();
        if (delta > 0 && vertical->value() == vertical->minimum() && m_currentPage != 1) {
            previousPage();
            vertical->setValue(vertical->maximum());
            event->accept();
            return;
        }
        // The last page is mapped by the layout before comparing: if page 10 maps to 9,
        // m_currentPage stops at 9 and would never equal numberOfPages().
        if (delta < 0 && vertical->value() == vertical->maximum() &&
            m_currentPage != m_layout->currentPage(numberOfPages())) {
            nextPage();
            vertical->setValue(vertical->minimum());
            event->accept();
            return;
        }
    }
    QGraphicsView::wheelEvent(event);
}

void DocumentView::contextMenuEvent(QContextMenuEvent* event)
{
    // Events arrive accepted, so the flag is cleared first; if it is still clear after the base
    // class, nothing in the scene took the event and the custom menu is requested.
    event->setAccepted(false);
    QGraphicsView::contextMenuEvent(event);
    if (!event->isAccepted()) {
        event->setAccepted(true);
        emit customContextMenuRequested(event->pos());
    }
}
