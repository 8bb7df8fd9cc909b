/*
 * Paints and measures rows of rich text through one QTextDocument that is refilled for each use.
 * setFilterText prepares the words that itemHtml marks; paint lets the style draw the item and
 * then lays that HTML over it. sizeHint measures one row and gives its height to the others.
 */
#include "Vesk/UI/Core/Tree/TreeFilterDelegate.h"

#include "core/text/TextPreProcess.h"
#include "core/xml/XmlHelper.h"

#include <QApplication>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

namespace Vesk::UI::Core {

namespace {
constexpr QChar kRightToLeftEmbedding(0x202B);
// Pixels kept free of text: a row 200 wide elides its text at 180.
constexpr int kElideMargin = 20;
} // namespace

// The document is held by a plain pointer, so a given `documentParent` has to live as long as the
// delegate paints or measures.
TreeFilterDelegate::TreeFilterDelegate(QObject* parent, QObject* documentParent)
    : QStyledItemDelegate(parent), m_document(new QTextDocument(documentParent ? documentParent : this))
{}

TreeFilterDelegate::~TreeFilterDelegate() = default;

void TreeFilterDelegate::setFilterText(const QString& text)
{
    m_filterText = Vesk::Utility::TextPreProcess::getSampleText(text);
    // Stars part words as spaces do: a sample text of "ab*cd e" gives "ab", "cd" and "e", while
    // m_filterText keeps its star.
    m_filterWords = QString(m_filterText)
                        .replace(QLatin1Char('*'), QLatin1Char(' '))
                        .split(QLatin1Char(' '), Qt::SkipEmptyParts, Qt::CaseSensitive);
}

void TreeFilterDelegate::applyStyleSheet() const
{
    if (m_styleSheetApplied)
        return;
    // A document's default sheet affects only HTML set afterwards, so this must come before
    // setHtml.
    m_document->setDefaultStyleSheet(qApp->styleSheet());
    m_styleSheetApplied = true;
}

QString TreeFilterDelegate::itemHtml(const QString& text, const QFontMetrics& metrics, int width) const
{
    // Elided while still plain text, so that no tag is measured or cut.
    QString shown = metrics.elidedText(text, Qt::ElideMiddle, width - kElideMargin);
    if (shown.isRightToLeft())
        shown.prepend(kRightToLeftEmbedding);
    // The highlighter escapes the text: node titles are book data, not markup.
    QString html = Vesk::Utility::TextHighlighter(m_filterWords, m_highlight).highlight(shown);
    // Comes after the marking, so the filter words are compared with the digits as the item has
    // them.
    Vesk::Xml::XmlHelper::localizeDigitsRef(html, QLocale());
    return m_bodyTemplate.arg(html);
}

void TreeFilterDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    applyStyleSheet();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    // `option` has not been through initStyleOption and so brings no item text; the text is filled
    // into the copy below and drawn by the document alone.
    style->drawControl(QStyle::CE_ItemViewItem, &option, painter, view);

    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString html = itemHtml(item.text, painter->fontMetrics(), option.rect.width());

    QTextOption textOption = m_document->defaultTextOption();
    textOption.setWrapMode(QTextOption::NoWrap);
    // Rows start at the view's start: the right in a right-to-left interface.
    textOption.setAlignment(option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    // In a right-to-left paragraph Qt swaps left and right alignment; a fixed direction keeps the
    // edge chosen above, and the embedding mark from itemHtml orders the text.
    textOption.setTextDirection(Qt::LeftToRight);
    m_document->setDefaultTextOption(textOption);
    m_document->setHtml(html);

    painter->translate(option.rect.topLeft());
    m_document->setTextWidth(option.rect.width());
    m_document->drawContents(painter, QRectF(0, 0, option.rect.width(), option.rect.height()));
    painter->restore();
}

QSize TreeFilterDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QFont font = option.widget ? option.widget->font() : option.font;
    // The height is kept for all rows until the font differs from the one measured.
    if (m_rowHeight == 0 || font != m_rowHeightFont) {
        m_rowHeightFont = font;
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        QString text = item.text.toHtmlEscaped();
        // Escaped like the text, so that "a&b" is still found in it.
        const QString filter = m_filterText.toHtmlEscaped();
        // An empty search string matches between all characters and would scatter the marking
        // through the text.
        if (!filter.isEmpty())
            text.replace(filter, m_measureFormat.arg(filter), Qt::CaseSensitive);
        applyStyleSheet();
        if (option.widget)
            m_document->setDefaultFont(option.widget->font());
        m_document->setHtml(m_bodyTemplate.arg(text));
        m_rowHeight = int(m_document->size().height());
    }
    size.setHeight(m_rowHeight);
    return size;
}

} // namespace Vesk::UI::Core
