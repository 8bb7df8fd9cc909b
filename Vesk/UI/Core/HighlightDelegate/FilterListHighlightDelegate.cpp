#include "Vesk/UI/Core/HighlightDelegate/FilterListHighlightDelegate.h"

#include "core/xml/XmlHelper.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

namespace Vesk::UI::Core {

FilterListHighlightDelegate::FilterListHighlightDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_document(new QTextDocument(this))
{}

FilterListHighlightDelegate::~FilterListHighlightDelegate() = default;

void FilterListHighlightDelegate::setStyleSheet(const QString& styleSheet)
{
    m_styleSheet = styleSheet;
    m_init = true;
}

void FilterListHighlightDelegate::initTextDocument(QStyleOptionViewItem* option,
                                                   const QModelIndex& index) const
{
    initStyleOption(option, index);
    if (option->font.pixelSize() != m_document->defaultFont().pixelSize())
        m_document->setDefaultFont(option->font);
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
    m_document->setTextWidth(option.rect.width());
    m_document->setHtml(m_template.arg(opt.text));

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, painter, view);
    // The item's own background, so that the chosen hit looks chosen.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, view);
    painter->translate(option.rect.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = QPalette();
    context.palette.setBrush(QPalette::Window, Qt::transparent);
    m_document->documentLayout()->draw(painter, context);
    painter->restore();
}

QSize FilterListHighlightDelegate::sizeHint(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    const QVariant hint = index.data(Qt::SizeHintRole);
    if (hint.isValid())
        return hint.toSize();
    QStyleOptionViewItem opt = option;
    initTextDocument(&opt, index);
    const QString plain = Vesk::Xml::XmlHelper::toPlainText(opt.text);
    m_lineHeight = opt.fontMetrics.height();
    const int width = opt.decorationSize.width() + opt.fontMetrics.horizontalAdvance(plain) + 10;
    m_widest = qMax(m_widest, width);
    if (option.widget)
        m_widest = qMax(m_widest, option.widget->width());
    return QSize(m_widest, m_lineHeight);
}

} // namespace Vesk::UI::Core
