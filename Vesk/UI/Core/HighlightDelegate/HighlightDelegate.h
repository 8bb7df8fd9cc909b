#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QList>
#include <QSize>
#include <QStyledItemDelegate>

namespace Vesk::UI::Core {

// Paints items as HTML with the view's filter text marked in the view's
// highlight columns. What it reads is kept as dynamic properties of the view
// (the list panel sets them): the filter text, the highlight columns, a base
// item size and a zoom factor.
class VESK_EXPORT HighlightDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit HighlightDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    static void setBaseSize(QObject* view, const QSize& size);
    // The base size times the zoom factor, each side rounded.
    static QSize size(const QObject* view);
    // The zoom factor property when it is a number (negative gives 0), else 1.
    static double zoomFactor(const QObject* view);
    static QString filterText(const QObject* view);
    static QList<int> highlightColumns(const QObject* view);

    // The text, HTML-escaped, with every occurrence of the filter's words
    // wrapped in `open` and `close`. Letters are compared in their
    // normalised form, so a word typed without marks finds the text with
    // them.
    static QString highlightedHtml(const QString& text, const QString& filter,
                                   const QString& open = highlightOpenTag(),
                                   const QString& close = highlightCloseTag());
    static QString highlightOpenTag();
    static QString highlightCloseTag();
};

} // namespace Vesk::UI::Core
