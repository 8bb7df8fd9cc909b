/*
 * Paints item cells by loading their text, as HTML, into one QTextDocument. Both paint and
 * sizeHint overwrite the document's font and content, so neither may rely on what the other left
 * there; the style sheet, which ensureStyleSheet sets once, stays. In paint the style draws the
 * cell first and the document goes on top.
 */
#include "Vesk/UI/PhraseIndices/Address/ListDelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

namespace Vesk::UI::PhraseIndices {

ListDelegate::ListDelegate(QObject* parent) : QStyledItemDelegate(parent), m_document(new QTextDocument(parent)) {}

void ListDelegate::ensureStyleSheet() const
{
    if (m_styleSheetSet)
        return;
    // Must precede setHtml, since a default style sheet applies to HTML set after it. Later
    // changes to the application's sheet are not picked up.
    m_document->setDefaultStyleSheet(qApp->styleSheet());
    m_styleSheetSet = true;
}

void ListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    ensureStyleSheet();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    // This option has not been through initStyleOption, so the style draws the cell without the
    // index's text.
    style->drawControl(QStyle::CE_ItemViewItem, &option, painter, option.widget);

    QStyleOptionViewItem copy = option;
    initStyleOption(&copy, index);
    QString text = copy.text;
    if (index.column() == 0)
        text = painter->fontMetrics().elidedText(text, Qt::ElideMiddle, copy.rect.width() - 20);
    // U+202B, right-to-left embedding, makes the line run right to left.
    if (text.isRightToLeft())
        text.prepend(QChar(0x202B));
    // The cell's text is the index's title, shown as text, not markup.
    const QString html = m_template.arg(text.toHtmlEscaped());

    m_document->setDefaultFont(copy.font);
    QTextOption textOption = m_document->defaultTextOption();
    textOption.setWrapMode(QTextOption::NoWrap);
    if (index.column() != 0) {
        textOption.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    } else {
        const QVariant alignment = index.data(Qt::TextAlignmentRole);
        textOption.setAlignment(alignment.isValid() ? Qt::Alignment(alignment.toInt()) : copy.displayAlignment);
    }
    m_document->setDefaultTextOption(textOption);
    m_document->setHtml(html);

    copy.text.clear();
    painter->translate(copy.rect.topLeft());
    // Alignment needs a width to work against.
    m_document->setTextWidth(copy.rect.width());
    m_document->drawContents(painter, QRectF(0, 0, copy.rect.width(), copy.rect.height()));
    painter->restore();
}

QSize ListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // Zero means not yet measured; the width still comes from each cell's own hint.
    if (m_rowHeight == 0) {
        ensureStyleSheet();
        QStyleOptionViewItem copy = option;
        initStyleOption(&copy, index);
        m_document->setDefaultFont(copy.font);
        m_document->setHtml(m_template.arg(copy.text.toHtmlEscaped()));
        m_rowHeight = int(m_document->size().height());
    }
    return QSize(base.width(), m_rowHeight);
}

} // namespace Vesk::UI::PhraseIndices
