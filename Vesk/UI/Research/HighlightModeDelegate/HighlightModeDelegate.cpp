/*
 * Draws table cells as one line of HTML. paint() lets the style draw the cell without text, then
 * shortens the index's text, loads it into a QTextDocument and draws that on top; sizeHint() gives
 * a fixed width and a row height measured once. The same document serves one cell after another,
 * so each paint loads its own font and text before drawing.
 */
#include "Vesk/UI/Research/HighlightModeDelegate/HighlightModeDelegate.h"

#include "core/xml/XmlHelper.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

namespace Vesk::UI::Research {

HighlightModeDelegate::HighlightModeDelegate(QObject* parent)
    : QStyledItemDelegate(parent), document(std::make_shared<QTextDocument>())
{}

HighlightModeDelegate::~HighlightModeDelegate() = default;

void HighlightModeDelegate::setStyleSheet(const QString& value)
{
    styleSheet = value;
    document->setDefaultStyleSheet(value);
}

void HighlightModeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QStyleOptionViewItem textOption = option;
    initStyleOption(&textOption, index);
    // Background, selection and focus as the style draws them; the text is ours.
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    // The plain option is passed, not textOption: only textOption was given the index's text, so
    // the style draws none.
    style->drawControl(QStyle::CE_ItemViewItem, &option, painter, option.widget);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (document->defaultStyleSheet() != styleSheet)
        document->setDefaultStyleSheet(styleSheet);
    const QString text =
        Xml::XmlHelper::elidedXml(textOption.text, painter->fontMetrics(), option.rect.width() - 20);
    document->setDefaultFont(option.font);
    // Parsing applies the default style sheet, so that has to be in place before.
    document->setHtml(text);
    QTextOption wrap = document->defaultTextOption();
    wrap.setWrapMode(QTextOption::NoWrap);
    document->setDefaultTextOption(wrap);
    // Document and clip both count from 0,0, so the painter moves to the cell's corner first.
    painter->translate(option.rect.topLeft());
    document->setTextWidth(option.rect.width());
    const QRect clip(0, 0, option.rect.width(), option.rect.height());
    painter->setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette = option.palette;
    document->documentLayout()->draw(painter, context);
    painter->restore();
}

QSize HighlightModeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!option.widget)
        return QStyledItemDelegate::sizeHint(option, index);
    // Measured at the first call with a widget and kept; a later font or sheet does not change it.
    if (rowHeight == 0) {
        QTextDocument measure;
        measure.setDefaultStyleSheet(option.widget->styleSheet());
        measure.setDefaultFont(option.font);
        measure.setHtml(QStringLiteral(" "));
        rowHeight = int(measure.size().height());
    }
    return QSize(200, rowHeight);
}

bool HighlightModeDelegate::editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                                        const QModelIndex&)
{
    // Reporting the event as unhandled, without asking the base class, also keeps check boxes from
    // being toggled here.
    return false;
}

} // namespace Vesk::UI::Research
