#include "Vesk/UI/Core/Facet/FacetItemDelegate.h"

#include "core/text/TextPreProcess.h"
#include "Vesk/UI/Core/HighlightDelegate/HighlightDelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

FacetItemDelegate::FacetItemDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

QString FacetItemDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    return Vesk::Utility::TextPreProcess::localizeDigit(value.toString(), locale);
}

QSize FacetItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QStyledItemDelegate::sizeHint(option, index);
}

QString FacetItemDelegate::rowHtml(const QString& text, const QFontMetrics& metrics, int width)
{
    QString elided = metrics.elidedText(text, Qt::ElideMiddle, width - 2);
    if (elided.isRightToLeft())
        elided.prepend(QChar(0x202B));
    // Item texts come from books: they are shown as text, never as markup.
    return QStringLiteral("<body>%1</body>").arg(elided.toHtmlEscaped());
}

void FacetItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Made at the first paint, with the application's sheet as it is then.
    if (!m_document)
        m_document = Vesk::UI::Core::HighlightDelegate::styledDocument(const_cast<FacetItemDelegate*>(this));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style()->proxy() : QApplication::style();
    const QRect checkRect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const QVariant decoration = index.data(Qt::DecorationRole);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    if (item.features & QStyleOptionViewItem::HasCheckIndicator) {
        QStyleOptionViewItem check = item;
        check.state &= ~QStyle::State_HasFocus;
        check.rect = checkRect;
        switch (item.checkState) {
        case Qt::Unchecked:
            check.state |= QStyle::State_Off;
            break;
        case Qt::PartiallyChecked:
            check.state |= QStyle::State_NoChange;
            break;
        case Qt::Checked:
            check.state |= QStyle::State_On;
            break;
        }
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
    }
    // Each of these lays the whole document out again once it has been
    // drawn: set only what changed, and the width before the row's text,
    // so that a row is laid out once.
    if (widget && m_document->defaultFont() != widget->font())
        m_document->setDefaultFont(widget->font());
    // The row's text starts on the side its check box is on.
    const Qt::Alignment side = item.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    QTextOption textOption = m_document->defaultTextOption();
    if (textOption.alignment() != side || textOption.textDirection() != Qt::LeftToRight) {
        textOption.setAlignment(side);
        textOption.setTextDirection(Qt::LeftToRight);
        m_document->setDefaultTextOption(textOption);
    }
    if (m_document->textWidth() != textRect.width())
        m_document->setTextWidth(textRect.width());
    m_document->setHtml(rowHtml(item.text, painter->fontMetrics(), textRect.width()));
    painter->translate(textRect.topLeft());
    m_document->drawContents(painter, QRectF(0, 0, textRect.width(), textRect.height()));
    if (decoration.isValid()) {
        const QIcon icon = decoration.canConvert<QIcon>() ? decoration.value<QIcon>() : QIcon();
        icon.paint(painter, QRect(textRect.width(), 0, textRect.height(), textRect.height()), Qt::AlignCenter);
    }
    painter->restore();
}
