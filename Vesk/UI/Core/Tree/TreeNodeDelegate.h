#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QFont>
#include <QStyledItemDelegate>

namespace Vesk::UI::Core {

// Draws the nodes of a tree panel, optionally in a text colour per depth,
// each title in its own direction: "1. Introduction" in a right-to-left
// tree reads as written, not ".1 Introduction" turned about.
// Its size hints only grow, so that a column sized to its contents only
// widens while the reader opens branches; a new face (a language switch)
// measures afresh.
class VESK_EXPORT TreeNodeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TreeNodeDelegate(QObject* parent = nullptr);

    void setMultiColor(bool on) { m_multiColor = on; }
    bool multiColor() const { return m_multiColor; }
    // The text colour of a node at a depth (0 for the top level); invalid
    // for the palette's own colour.
    static QColor levelColor(int depth);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool m_multiColor = false;
    mutable QSize m_largest;
    mutable QFont m_largestFont;
};

} // namespace Vesk::UI::Core
