/*
 * Adopts a scroll area that becomes its child and drives that area's hidden scroll bars from two
 * bars of its own. Adoption starts in childEvent once the child is polished; setChild puts the
 * area in a 2 by 2 grid, saves its bar policies, turns its own bars off and connects each pair.
 * From then on values pass both ways through the connected lambdas, while range changes go through
 * updateScrollRange, which also decides whether a bar shows. The saved policies stand in for the
 * area's own, which read AlwaysOff while it is adopted, and releaseChild gives them back.
 */
#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QListView>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

namespace Vesk::UI::Core {

ScrollContainerWidget::ScrollContainerWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ScrollContainerWidget"));
    resize(386, 266);
    setWindowTitle(QStringLiteral("Widget"));
    m_grid = new QGridLayout(this);
    m_grid->setObjectName(QStringLiteral("gridLayout"));
    m_grid->setSpacing(0);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_vertical->setObjectName(QStringLiteral("verticalScrollBar"));
    m_grid->addWidget(m_vertical, 0, 1);
    // Keeps the area's cell stretched while there is no area, so the bars stay at the edges.
    m_grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_horizontal->setObjectName(QStringLiteral("horizontalScrollBar"));
    m_horizontal->setLayoutDirection(Qt::LeftToRight);
    m_grid->addWidget(m_horizontal, 1, 0);
    // A direction change that comes while the base class is being built does not reach event()
    // here, so the direction in force now is applied by hand.
    checkLayoutDirection();
}

ScrollContainerWidget::~ScrollContainerWidget()
{
    // The bars may go before the child does.
    disconnect(m_childDestroyed);
}

bool ScrollContainerWidget::isInvertedScrollBar(QScrollBar* bar)
{
    // The container's direction is asked, not the bar's, because the horizontal bar itself is
    // fixed to left to right.
    return bar && bar->orientation() == Qt::Horizontal && bar->parentWidget() &&
           bar->parentWidget()->layoutDirection() == Qt::RightToLeft;
}

int ScrollContainerWidget::invertedScrollBarValue(QScrollBar* bar)
{
    // Mirrors the value within the range: in 0 to 100, 30 becomes 70, and mirroring 70 gives 30
    // again.
    return bar->maximum() + bar->minimum() - bar->value();
}

int ScrollContainerWidget::invertedScrollBarValue(QScrollBar* bar, int value)
{
    return bar->maximum() + bar->minimum() - value;
}

bool ScrollContainerWidget::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        checkLayoutDirection();
    return QWidget::event(event);
}

void ScrollContainerWidget::childEvent(QChildEvent* event)
{
    // ChildAdded would be too early: a child that takes its parent in its constructor is not yet a
    // scroll area then, and the cast would fail. The container's own bars are polished too; they
    // cast to null, which setChild ignores.
    if (event->type() == QEvent::ChildPolished) {
        setChild(qobject_cast<QAbstractScrollArea*>(event->child()));
    } else if (event->type() == QEvent::ChildRemoved) {
        // A child being destroyed is no scroll area any more by now; forget
        // it without touching it.
        if (m_child && event->child() == m_child.data())
            releaseChild();
    }
    QWidget::childEvent(event);
}

// Undoes setChild for an area that is still alive, for instance one moved to another parent. The
// caller must have checked that m_child is set, as it is used here without a test.
void ScrollContainerWidget::releaseChild()
{
    QAbstractScrollArea* area = m_child;
    area->removeEventFilter(this);
    area->setVerticalScrollBarPolicy(m_verticalPolicy);
    area->setHorizontalScrollBarPolicy(m_horizontalPolicy);
    disconnectScrollBar(area->verticalScrollBar(), m_vertical);
    disconnectScrollBar(area->horizontalScrollBar(), m_horizontal);
    disconnect(m_childDestroyed);
    m_child = nullptr;
}

void ScrollContainerWidget::setChild(QAbstractScrollArea* area)
{
    // Taking the same area twice would save AlwaysOff as its policy and connect the bars a second
    // time.
    if (!area || area == m_child || !m_grid || m_grid->rowCount() != 2 || m_grid->columnCount() != 2)
        return;
    m_grid->addWidget(area, 0, getVerticalScrollBarColumn() == 0 ? 1 : 0);
    // Must be set before the bars are connected, since updateScrollRange looks at m_child to tell
    // item views apart, and before checkLayoutDirection, which puts m_child back in the grid.
    m_child = area;
    // Bars of an area destroyed while adopted must not stay up.
    disconnect(m_childDestroyed);
    m_childDestroyed = connect(area, &QObject::destroyed, this, [this] {
        m_vertical->hide();
        m_horizontal->hide();
    });
    checkLayoutDirection();
    // Read before the policies are overwritten just below; afterwards the area's own wishes could
    // not be told any more.
    m_verticalPolicy = area->verticalScrollBarPolicy();
    m_horizontalPolicy = area->horizontalScrollBarPolicy();
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connectScrollBar(area->verticalScrollBar(), m_vertical, m_verticalPolicy);
    connectScrollBar(area->horizontalScrollBar(), m_horizontal, m_horizontalPolicy);
    area->installEventFilter(this);
}

void ScrollContainerWidget::connectScrollBar(QScrollBar* childScrollBar, QScrollBar* uiScrollBar,
                                             Qt::ScrollBarPolicy policy)
{
    // The range goes first, because setValue clamps to the range the bar has at that moment.
    updateScrollRange(childScrollBar, uiScrollBar, policy, childScrollBar->minimum(),
                      childScrollBar->maximum());
    const bool inverted = isInvertedScrollBar(uiScrollBar);
    uiScrollBar->setValue(inverted ? invertedScrollBarValue(childScrollBar) : childScrollBar->value());
    // The two value connections do not chase each other: a bar emits valueChanged only when its
    // value really changes, and mirroring twice gives the first value back. The direction is asked
    // at each change, so a later switch is followed. The receiving bar is the context object,
    // which lets disconnectScrollBar find the connection.
    connect(uiScrollBar, &QScrollBar::valueChanged, childScrollBar, [childScrollBar, uiScrollBar](int v) {
        childScrollBar->setValue(isInvertedScrollBar(uiScrollBar) ? invertedScrollBarValue(uiScrollBar, v)
                                                                  : v);
    });
    connect(childScrollBar, &QScrollBar::valueChanged, uiScrollBar, [childScrollBar, uiScrollBar](int v) {
        uiScrollBar->setValue(isInvertedScrollBar(uiScrollBar) ? invertedScrollBarValue(childScrollBar, v)
                                                               : v);
    });
    // The policy is copied into the lambda, so it stays the one the area had when it was adopted.
    connect(childScrollBar, &QScrollBar::rangeChanged, this,
            [this, childScrollBar, uiScrollBar, policy](int min, int max) {
                updateScrollRange(childScrollBar, uiScrollBar, policy, min, max);
            });
}

void ScrollContainerWidget::disconnectScrollBar(QScrollBar* childScrollBar, QScrollBar* uiScrollBar)
{
    if (!childScrollBar)
        return;
    // One call for each of the three connections made in connectScrollBar; a connection added
    // there with another receiver needs its own call here.
    disconnect(uiScrollBar, nullptr, childScrollBar, nullptr);
    disconnect(childScrollBar, nullptr, uiScrollBar, nullptr);
    disconnect(childScrollBar, nullptr, this, nullptr);
    uiScrollBar->hide();
}

bool ScrollContainerWidget::shouldShow(Qt::ScrollBarPolicy policy, int min, int max) const
{
    // With AsNeeded, a range of 0 to 0 hides the bar and 0 to 50 shows it; AlwaysOn shows it for
    // both, AlwaysOff for neither.
    return (min != max || policy == Qt::ScrollBarAlwaysOn) && policy != Qt::ScrollBarAlwaysOff;
}

void ScrollContainerWidget::updateScrollRange(QScrollBar* childScrollBar, QScrollBar* uiScrollBar,
                                              Qt::ScrollBarPolicy scrollPolicy, int min, int max)
{
    if (!childScrollBar)
        return;
    const bool wasVisible = uiScrollBar->isVisible();
    const bool show = shouldShow(scrollPolicy, min, max);
    uiScrollBar->setRange(min, max);
    uiScrollBar->setPageStep(childScrollBar->pageStep());
    uiScrollBar->setSingleStep(childScrollBar->singleStep());
    // The mirrored value depends on the maximum, so it moves even if the area's does not: with the
    // area at 0 and the maximum growing from 100 to 150, this bar goes from 100 to 150.
    if (isInvertedScrollBar(uiScrollBar))
        uiScrollBar->setValue(invertedScrollBarValue(childScrollBar));
    const bool itemView = qobject_cast<QTreeView*>(m_child.data()) ||
                          qobject_cast<QListView*>(m_child.data()) ||
                          qobject_cast<QTableView*>(m_child.data());
    if (!wasVisible && show && layout() && itemView) {
        if (childScrollBar->orientation() == Qt::Vertical) {
            // The bar takes width from the view; let the view lay out again
            // at its new width, keeping a view scrolled to its end there.
            QTimer::singleShot(0, this, &ScrollContainerWidget::grow);
            uiScrollBar->show();
            return;
        }
        // Being one pixel narrower for a moment makes the view lay out again; the layout update
        // then gives it the size of its cell back.
        m_child->resize(m_child->width() - 1, m_child->height());
        layout()->update();
    }
    uiScrollBar->setVisible(show);
}

void ScrollContainerWidget::grow()
{
    // Runs from a zero timer, so the area may have gone since it was started.
    if (!layout() || !m_child)
        return;
    // Taken before the resize can move anything. Within 20 of the end counts as the end: with a
    // maximum of 500, a value of 480 or more. Ranges of 20 or less never count.
    const bool atEnd = m_vertical->maximum() > 20 && m_vertical->value() >= m_vertical->maximum() - 20;
    m_child->resize(m_child->width(), m_child->height() + 1);
    layout()->update();
    if (atEnd) {
        // Lets the pending layout happen now, so that the maximum read next is the new one.
        QCoreApplication::processEvents();
        m_vertical->setValue(m_vertical->maximum());
    }
}

bool ScrollContainerWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The bars are siblings of the area, not its children, so they must be hidden and shown along
    // with it. The event itself still reaches the area.
    if (m_child && watched == m_child.data()) {
        if (event->type() == QEvent::Show) {
            m_vertical->setVisible(
                shouldShow(m_verticalPolicy, m_vertical->minimum(), m_vertical->maximum()));
            m_horizontal->setVisible(
                shouldShow(m_horizontalPolicy, m_horizontal->minimum(), m_horizontal->maximum()));
        } else if (event->type() == QEvent::Hide) {
            m_vertical->hide();
            m_horizontal->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Gives -1 if the bar is not in the grid or not in its first row.
int ScrollContainerWidget::getVerticalScrollBarColumn() const
{
    const int index = m_grid->indexOf(m_vertical);
    if (index < 0)
        return -1;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    m_grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return row == 0 ? column : -1;
}

void ScrollContainerWidget::checkLayoutDirection()
{
    if (!m_grid || m_grid->rowCount() != 2 || m_grid->columnCount() != 2 || m_grid->count() < 3 ||
        m_grid->count() > 4)
        return;
    const int column = getVerticalScrollBarColumn();
    if (column < 0)
        return;
    // A grid mirrors its columns in right-to-left layouts, so the right-hand edge is column 1 for
    // left to right and column 0 for right to left.
    const bool ltr = layoutDirection() == Qt::LeftToRight;
    if ((ltr && column == 1) || (!ltr && column == 0))
        return;
    m_grid->removeWidget(m_vertical);
    m_grid->removeWidget(m_horizontal);
    if (m_child)
        m_grid->removeWidget(m_child);
    // Drops what is left, the spacer. Deleting a layout item does not delete a widget.
    while (QLayoutItem* item = m_grid->takeAt(0))
        delete item;
    // The area takes the column the vertical bar had, so the two swap places and the horizontal
    // bar stays under the area.
    if (m_child)
        m_grid->addWidget(m_child, 0, column);
    m_grid->addWidget(m_vertical, 0, column == 0 ? 1 : 0);
    m_grid->addWidget(m_horizontal, 1, column);
}

} // namespace Vesk::UI::Core
