#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QStyledItemDelegate>
#include <QTreeView>

// Wraps a tree's item delegate for the single-level view: while the view's
// indentation is 0 it moves each item's content 20 pixels off the row's
// leading edge, where the view draws the branch mark instead.
class VESK_EXPORT TreeDelegate_p : public QStyledItemDelegate
{
public:
    TreeDelegate_p(QAbstractItemDelegate* wrapped, QObject* parent);

    void setSingleLevel(bool on) { m_singleLevel = on; }
    bool singleLevel() const { return m_singleLevel; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_singleLevel = false;
    QAbstractItemDelegate* m_wrapped;
};

namespace Vesk::UI::Core {

// A tree view that keeps its expand and collapse marks when its indentation
// is 0, so that nodes of every depth start at the same edge.
class VESK_EXPORT TreeView : public QTreeView
{
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    // Callers change the indentation through this, so that the wrapper
    // knows when the view is single-level.
    void setIndentation(int indentation);
    void setNodeDelegate(QAbstractItemDelegate* delegate);
    TreeDelegate_p* nodeDelegateWrapper() const { return m_wrapper; }

    // The strip at the leading edge of a row of this width where the branch
    // mark goes in the single-level view.
    static QRect branchStrip(const QRect& row, Qt::LayoutDirection direction);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The column is at least as wide as the view, so that its rows fill the
    // pane on the reading side; longer rows still scroll.
    void resizeEvent(QResizeEvent* event) override;

private:
    TreeDelegate_p* m_wrapper = nullptr;
    // Where the mouse is, for the hover look of the branch strip.
    QPoint m_mouse{-1, -1};
    // The narrowest the caller lets the column be; read at the first resize.
    int m_columnFloor = -1;
};

} // namespace Vesk::UI::Core
