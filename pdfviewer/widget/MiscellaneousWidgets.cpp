/*
 * Small extensions of Qt widgets that add signals and behaviour the stock classes lack. The tab
 * classes report middle clicks and context menus and control when the bar shows, and the tree view
 * keeps its expansion state in a role of the model. The line edit that selects its text on a click
 * serves the combo and spin boxes. The search line builds on the progress line and turns typing or
 * return into one search signal.
 */
#include "pdfviewer/widget/MiscellaneousWidgets.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

GraphicsCompositionModeEffect::GraphicsCompositionModeEffect(QPainter::CompositionMode compositionMode,
                                                             QObject* parent)
    : QGraphicsEffect(parent), m_compositionMode(compositionMode)
{}

void GraphicsCompositionModeEffect::draw(QPainter* painter)
{
    // Saving and restoring keeps the composition mode from affecting whatever is drawn next with
    // the same painter.
    painter->save();
    painter->setCompositionMode(m_compositionMode);
    drawSource(painter);
    painter->restore();
}

TabBar::TabBar(QWidget* parent) : QTabBar(parent)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void TabBar::mousePressEvent(QMouseEvent* event)
{
    QTabBar::mousePressEvent(event);
    if (event->button() == Qt::MiddleButton)
        emit tabCloseRequested(tabAt(event->pos()));
}

TabWidget::TabWidget(QWidget* parent) : QTabWidget(parent)
{
    auto* bar = new TabBar(this);
    setTabBar(bar);
    connect(bar, &QWidget::customContextMenuRequested, this,
            &TabWidget::on_tabBar_customContextMenuRequested);
}

void TabWidget::setTabBarPolicy(TabBarPolicy tabBarPolicy)
{
    m_tabBarPolicy = tabBarPolicy;
    switch (tabBarPolicy) {
    case ShowTabBarAsNeeded:
        // This covers the present number of tabs; tabInserted and tabRemoved repeat the test as it
        // changes.
        tabBar()->setVisible(count() > 1);
        break;
    case ShowTabBarAlways:
        tabBar()->setVisible(true);
        break;
    case ShowTabBarNever:
        tabBar()->setVisible(false);
        break;
    }
}

void TabWidget::on_tabBar_customContextMenuRequested(const QPoint& pos)
{
    // Beside the tabs, tabAt gives -1, so receivers must allow for an index without a tab.
    emit tabContextMenuRequested(tabBar()->mapToGlobal(pos), tabBar()->tabAt(pos));
}

void TabWidget::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    if (m_tabBarPolicy == ShowTabBarAsNeeded)
        tabBar()->setVisible(count() > 1);
}

void TabWidget::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    if (m_tabBarPolicy == ShowTabBarAsNeeded)
        tabBar()->setVisible(count() > 1);
}

TreeView::TreeView(int expansionRole, QWidget* parent) : QTreeView(parent), m_expansionRole(expansionRole)
{
    connect(this, &QTreeView::expanded, this, &TreeView::on_expanded);
    connect(this, &QTreeView::collapsed, this, &TreeView::on_collapsed);
}

void TreeView::expandAbove(const QModelIndex& child)
{
    // Begins at the parent, so the child itself keeps its state while all its ancestors open.
    for (QModelIndex index = child.parent(); index.isValid(); index = index.parent())
        expand(index);
}

void TreeView::expandAll(const QModelIndex& index)
{
    // An invalid index stands for the whole tree; a valid one opens that branch by recursing
    // through column 0.
    if (!index.isValid()) {
        QTreeView::expandAll();
        return;
    }
    expand(index);
    for (int row = 0, rows = model()->rowCount(index); row < rows; ++row)
        expandAll(model()->index(row, 0, index));
}

void TreeView::collapseAll(const QModelIndex& index)
{
    if (!index.isValid()) {
        QTreeView::collapseAll();
        return;
    }
    collapse(index);
    for (int row = 0, rows = model()->rowCount(index); row < rows; ++row)
        collapseAll(model()->index(row, 0, index));
}

// Applies the state stored in the model to the branch below index; the default-constructed index
// is the root, which has no state of its own, so just its children are visited.
void TreeView::restoreExpansion(const QModelIndex& index)
{
    if (!model())
        return;
    if (index.isValid()) {
        // Expanding or collapsing may call on_expanded or on_collapsed, which write back the same
        // value just read.
        if (index.data(m_expansionRole).toBool())
            expand(index);
        else
            collapse(index);
    }
    for (int row = 0, rows = model()->rowCount(index); row < rows; ++row)
        restoreExpansion(model()->index(row, 0, index));
}

void TreeView::on_expanded(const QModelIndex& index)
{
    // The state lives in the model and not in the view, so restoreExpansion can bring it back
    // later.
    model()->setData(index, true, m_expansionRole);
}

void TreeView::on_collapsed(const QModelIndex& index)
{
    model()->setData(index, false, m_expansionRole);
}

void TreeView::contextMenuEvent(QContextMenuEvent* event)
{
    QTreeView::contextMenuEvent(event);
    // If the base class's handling accepted the event, no second menu opens.
    if (event->isAccepted())
        return;

    QMenu menu;
    QAction* expandAllAction = menu.addAction(tr("&Expand all"));
    QAction* collapseAllAction = menu.addAction(tr("&Collapse all"));
    QAction* action = menu.exec(event->globalPos());
    // A click beside the rows gives an invalid index, so the chosen action applies to the whole
    // tree. Dismissing the menu returns null, which matches neither action.
    const QModelIndex index = indexAt(event->pos());
    if (action == expandAllAction)
        expandAll(index);
    else if (action == collapseAllAction)
        collapseAll(index);
}

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent) {}

void LineEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // Selecting comes after the base class, whose handling of the click places the cursor and
    // would drop the selection.
    selectAll();
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    setLineEdit(new LineEdit(this));
}

SpinBox::SpinBox(QWidget* parent) : QSpinBox(parent)
{
    setLineEdit(new LineEdit(this));
}

void SpinBox::keyPressEvent(QKeyEvent* event)
{
    QSpinBox::keyPressEvent(event);
    // The base class runs first, so the typed text has become the value by the time the signal
    // goes out.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit returnPressed();
}

ProgressLineEdit::ProgressLineEdit(QWidget* parent) : QLineEdit(parent) {}

void ProgressLineEdit::setProgress(int progress)
{
    // Values outside 0 to 100 are ignored and the last progress stays; an unchanged value saves a
    // repaint.
    if (m_progress == progress || progress < 0 || progress > 100)
        return;
    m_progress = progress;
    update();
}

void ProgressLineEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(0, 0, width() * m_progress / 100, height(), palette().highlight());
}

void ProgressLineEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit returnPressed(event->modifiers());
}

SearchLineEdit::SearchLineEdit(QWidget* parent) : ProgressLineEdit(parent), m_timer(new QTimer(this))
{
    // Each edit restarts the timer, so a search begins two seconds after the last keystroke.
    // textEdited isn't sent for setText, so text set by the program starts nothing.
    m_timer->setSingleShot(true);
    m_timer->setInterval(2000);

    connect(this, &QLineEdit::textEdited, m_timer, QOverload<>::of(&QTimer::start));
    connect(this, &ProgressLineEdit::returnPressed, this, &SearchLineEdit::on_returnPressed);
    connect(m_timer, &QTimer::timeout, this, &SearchLineEdit::on_timeout);
}

void SearchLineEdit::startSearch()
{
    // A zero delay puts the search off until control returns to the event loop.
    QTimer::singleShot(0, this, &SearchLineEdit::on_timeout);
}

void SearchLineEdit::stopTimer()
{
    m_timer->stop();
}

void SearchLineEdit::on_timeout()
{
    emit searchInitiated(text(), false);
}

void SearchLineEdit::on_returnPressed(Qt::KeyboardModifiers modifiers)
{
    // Stopping the timer keeps the pending timeout from searching for the same text again. The
    // flag is true for Shift alone, not for Shift with other modifiers.
    m_timer->stop();
    emit searchInitiated(text(), modifiers == Qt::ShiftModifier);
}
