#pragma once

#include "Vesk/UI/Core/Global.h"

#include "core/text/TextHighlighter.h"

#include <QList>
#include <QSize>
#include <QStyledItemDelegate>
#include <QVariantList>

#include <memory>

class QTextDocument;

namespace Vesk::UI::Core {

// Paints items as HTML, elided to the cell and with the locale's digits,
// with the view's filter text marked in the view's highlight columns (every
// column when it names none). What it reads is kept as dynamic properties of
// the view (the list panel sets them): the filter text, the highlight
// columns, a base item size and a zoom factor.
class VESK_EXPORT HighlightDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit HighlightDelegate(QObject* parent = nullptr);
    ~HighlightDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The view's zoomed base size when it has one; else 200 wide and one
    // line of the item's font high.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static void setBaseSize(QObject* view, const QSize& size);
    // Invalid when the view has none.
    static QSize baseSize(const QObject* view);
    // The base size times the zoom factor, each side rounded.
    static QSize size(const QObject* view);
    static void setZoomFactor(QObject* view, double factor);
    // The zoom factor property when it is a number (negative gives 0), else 1.
    static double zoomFactor(const QObject* view);
    static void setFilterText(QObject* view, const QString& text);
    static QString filterText(const QObject* view);
    static void setHighlightColumns(QObject* view, const QVariantList& columns);
    static QList<int> highlightColumns(const QObject* view);
    // Whether the view's highlight columns name the index's column.
    static bool canHighlightColumn(const QObject* view, const QModelIndex& index);

    // The text, HTML-escaped, with every occurrence of the filter's words
    // wrapped in `open` and `close`. Letters are compared in their
    // normalised form, so a word typed without marks finds the text with
    // them.
    static QString highlightedHtml(const QString& text, const QString& filter,
                                   const QString& open = highlightOpenTag(),
                                   const QString& close = highlightCloseTag());
    static QString highlightOpenTag();
    static QString highlightCloseTag();
    // A new document whose default style sheet is the application's, for
    // delegates that draw HTML. The sheet is parsed once and handed on with
    // each copy for as long as it and the application's font stay the same.
    static QTextDocument* styledDocument(QObject* parent = nullptr);

private:
    // The document cells are drawn in, styled as first asked for.
    QTextDocument& document() const;

    const QString m_template = QStringLiteral("<body>%1</body>");
    mutable int m_lineHeight = 0;
    Utility::TextHighlighterSettings m_settings;
    mutable std::unique_ptr<QTextDocument> m_document;
};

} // namespace Vesk::UI::Core
