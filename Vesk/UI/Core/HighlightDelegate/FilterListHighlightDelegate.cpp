/*
 * Each paint or size query fills a copy of the option from the index and runs through
 * initTextDocument, which readies one shared text document. paint then loads the item's HTML into
 * that document, measures it, and draws it against the right edge of the visible row. sizeHint
 * uses only the option's text and font, not the document's layout. As the document is reused, its
 * content is valid only within a single paint call.
 */
#include "Vesk/UI/Core/HighlightDelegate/FilterListHighlightDelegate.h"

#include "core/xml/XmlHelper.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>
#include <QtMath>

namespace Vesk::UI::Core {

FilterListHighlightDelegate::FilterListHighlightDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_document(new QTextDocument(this))
{}

FilterListHighlightDelegate::~FilterListHighlightDelegate() = default;

void FilterListHighlightDelegate::setStyleSheet(const QString& styleSheet)
{
    m_styleSheet = styleSheet;
    // The document is not restyled here, because the view's own sheet is reachable only through an
    // option; the flag leaves it to the next initTextDocument.
    m_init = true;
}

void FilterListHighlightDelegate::initTextDocument(QStyleOptionViewItem* option,
                                                   const QModelIndex& index) const
{
    initStyleOption(option, index);
    if (option->font.pixelSize() != m_document->defaultFont().pixelSize())
        m_document->setDefaultFont(option->font);
    // Runs on first use and after each setStyleSheet, so the sheet is not parsed for every row. It
    // must come before setHtml, since a default style sheet affects only HTML set after it.
    if (m_init) {
        const QString own = option->widget ? option->widget->styleSheet() : QString();
        m_document->setDefaultStyleSheet(own + m_styleSheet);
        m_document->setDefaultFont(option->font);
        m_document->setDocumentMargin(1);
        QTextOption textOption(Qt::AlignLeft);
        textOption.setWrapMode(QTextOption::NoWrap);
        textOption.setTextDirection(Qt::RightToLeft);
        m_document->setDefaultTextOption(textOption);
        m_init = false;
        m_lineHeight = option->fontMetrics.height();
    }
}

void FilterListHighlightDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initTextDocument(&opt, index);
    m_document->setTextWidth(-1);
    // The item's text goes in unescaped, so its markup takes effect; a bare < or & in the data
    // must already be escaped.
    m_document->setHtml(m_template.arg(opt.text));

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, painter, view);
    // The item's own background, so that the chosen hit looks chosen.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, view);
    // The part of the row the reader sees: the hit starts at its right, as
    // the text runs right to left, and one longer than that is cut at its
    // end, where an ellipsis says so.
    QRect shown = option.rect;
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(view))
        shown = shown.intersected(area->viewport()->rect());
    // With no text width and no wrapping, the ideal width is that of the whole line.
    const int textWidth = qCeil(m_document->idealWidth());
    const QString ellipsis(QChar(0x2026));
    const bool cut = textWidth > shown.width();
    const int ellipsisWidth = cut ? opt.fontMetrics.horizontalAdvance(ellipsis) + 2 : 0;
    painter->setClipRect(shown.adjusted(ellipsisWidth, 0, 0, 0));
    const QTransform base = painter->transform();
    // Puts the text's right end on the visible right edge. With 200 pixels shown from x 0 and a
    // text 300 wide, it starts at 199 + 1 - 300 = -100 and its last 100 pixels fall outside on the
    // left.
    painter->translate(shown.right() + 1 - textWidth, option.rect.top());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = QPalette();
    context.palette.setBrush(QPalette::Window, Qt::transparent);
    m_document->documentLayout()->draw(painter, context);
    if (cut) {
        // The ellipsis rectangle is in the view's coordinates and lies in the strip the clip left
        // out, so both the shift and the clip must go first.
        painter->setTransform(base);
        painter->setClipping(false);
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                             : QPalette::Text));
        painter->setFont(opt.font);
        painter->drawText(QRect(shown.left(), option.rect.top(), ellipsisWidth, option.rect.height()),
                          Qt::AlignCenter, ellipsis);
    }
    painter->restore();
}

QSize FilterListHighlightDelegate::sizeHint(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    // A size given by the model wins, and the document is not touched.
    const QVariant hint = index.data(Qt::SizeHintRole);
    if (hint.isValid())
        return hint.toSize();
    QStyleOptionViewItem opt = option;
    initTextDocument(&opt, index);
    m_lineHeight = opt.fontMetrics.height();
    // As wide as the pane shows, never wider: the list does not scroll
    // sideways, a long hit is cut.
    int width = opt.decorationSize.width() +
                opt.fontMetrics.horizontalAdvance(Vesk::Xml::XmlHelper::toPlainText(opt.text)) + 10;
    // The viewport's width replaces the measured one, which counts only when the option carries no
    // widget.
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(option.widget))
        width = area->viewport()->width();
    else if (option.widget)
        width = option.widget->width();
    return QSize(width, m_lineHeight);
}

} // namespace Vesk::UI::Core
