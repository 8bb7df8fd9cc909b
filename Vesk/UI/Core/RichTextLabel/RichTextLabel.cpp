#include "Vesk/UI/Core/RichTextLabel/RichTextLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextFrame>
#include <QtMath>

namespace Vesk::UI::Core {

namespace {
// The key of QTextDocument::adjustSize's size among the sizes per width.
constexpr qreal kAdjusted = -2;
// Widths from which on the text is laid out as at any width.
constexpr qreal kUnbounded = QWIDGETSIZE_MAX / 2;
} // namespace

RichTextLabel::RichTextLabel(QWidget* parent) : QLabel(parent) {}

RichTextLabel::~RichTextLabel() = default;

RichTextLabel::Made RichTextLabel::current() const
{
    // As QLabel keeps its alignment: with the word wrap and tab flags.
    const int align = int(alignment()) | Qt::TextExpandTabs | (wordWrap() ? Qt::TextWordWrap : 0);
    return Made{text(), align, margin(), indent()};
}

bool RichTextLabel::isRich() const
{
    return textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
}

void RichTextLabel::followLabel() const
{
    Made now = current();
    if (now == m_made)
        return;
    m_made = std::move(now);
    dropDocument();
}

// A new document is set up whole before its first layout: each change to
// one already laid out lays it all out again.
void RichTextLabel::dropDocument() const
{
    m_document.reset();
    m_sizes.clear();
    m_naturalWidth = -1;
    m_hintsValid = false;
}

QTextDocument* RichTextLabel::document() const
{
    followLabel();
    if (m_document)
        return m_document.get();
    m_document = std::make_unique<QTextDocument>();
    m_document->setUndoRedoEnabled(false);
    m_document->setDefaultFont(font());
    m_document->setHtml(m_made.text);
    QTextOption option = m_document->defaultTextOption();
    option.setAlignment(Qt::Alignment(m_made.align));
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    m_document->setDefaultTextOption(option);
    QTextFrameFormat format = m_document->rootFrame()->frameFormat();
    format.setMargin(0);
    m_document->rootFrame()->setFrameFormat(format);
    return m_document.get();
}

// Setting a document's width lays it all out again, even for the width it
// has; content and format changes it lays out on its own.
void RichTextLabel::layOutAt(qreal textWidth) const
{
    QTextDocument* doc = document();
    if (doc->textWidth() != textWidth)
        doc->setTextWidth(textWidth);
}

QSizeF RichTextLabel::documentSize(qreal textWidth, bool heightOnly) const
{
    QTextDocument* doc = document();
    const auto known = m_sizes.constFind(textWidth);
    if (known != m_sizes.constEnd())
        return *known;
    // Where all of the text fits, it breaks as it does with no bound at all:
    // its height needs no layout at this width (its width may differ).
    if (heightOnly && m_naturalWidth >= 0 && textWidth >= m_naturalWidth + 1)
        return QSizeF(textWidth, m_naturalHeight);
    QSizeF size;
    if (textWidth == kAdjusted) {
        doc->adjustSize();
        size = doc->size();
        m_sizes.insert(doc->textWidth(), size);
    } else {
        layOutAt(textWidth);
        size = doc->size();
        if (textWidth >= kUnbounded) {
            m_naturalWidth = doc->idealWidth();
            m_naturalHeight = size.height();
        }
    }
    m_sizes.insert(textWidth, size);
    return size;
}

// The indent QLabel gives rich text: its own, or from a frame when unset.
int RichTextLabel::indentFor(int frameIndent) const
{
    if (m_made.indent >= 0 || !frameWidth())
        return m_made.indent;
    return frameIndent;
}

// QLabel's measure of rich text, for the same text and settings.
QSize RichTextLabel::sizeForWidth(int w, bool heightOnly) const
{
    followLabel();
    if (minimumWidth() > 0)
        w = qMax(w, minimumWidth());
    const QMargins margins = contentsMargins();
    const QSize contentsMargin(margins.left() + margins.right(), margins.top() + margins.bottom());
    int hextra = 2 * m_made.margin;
    int vextra = hextra;
    // A rich text's direction is the document's own: the alignment as given.
    const int align = QStyle::visualAlignment(Qt::LayoutDirectionAuto, Qt::Alignment(m_made.align));
    const int indent = indentFor(fontMetrics().horizontalAdvance(QLatin1Char('x')) - m_made.margin * 2);
    if (indent > 0) {
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            hextra += indent;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            vextra += indent;
    }
    QSizeF size;
    if (!(align & Qt::TextWordWrap))
        size = documentSize(-1);
    else if (w >= 0)
        size = documentSize(qMax(w - hextra - contentsMargin.width(), 0), heightOnly);
    else
        size = documentSize(kAdjusted);
    const QSize contentsSize(qCeil(size.width()) + hextra, qCeil(size.height()) + vextra);
    return (contentsSize + contentsMargin).expandedTo(minimumSize());
}

QSize RichTextLabel::minimumSizeHint() const
{
    if (!isRich())
        return QLabel::minimumSizeHint();
    followLabel();
    if (m_hintsValid && m_hintPolicy == sizePolicy())
        return m_minimumSizeHint;
    ensurePolished();
    m_sizeHint = sizeForWidth(-1);
    QSize minimum = m_sizeHint;
    minimum.rheight() = qMin(sizeForWidth(QWIDGETSIZE_MAX).height(), m_sizeHint.height());
    minimum.rwidth() = sizeForWidth(0).width();
    m_minimumSizeHint = minimum;
    m_hintPolicy = sizePolicy();
    m_hintsValid = true;
    return minimum;
}

QSize RichTextLabel::sizeHint() const
{
    if (!isRich())
        return QLabel::sizeHint();
    minimumSizeHint();
    return m_sizeHint;
}

int RichTextLabel::heightForWidth(int width) const
{
    if (!isRich())
        return QLabel::heightForWidth(width);
    return sizeForWidth(width, true).height();
}

QRect RichTextLabel::documentRect() const
{
    QRect rect = contentsRect().adjusted(m_made.margin, m_made.margin, -m_made.margin, -m_made.margin);
    const int indent = indentFor(fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - m_made.margin);
    if (indent > 0) {
        const int align = QStyle::visualAlignment(Qt::LayoutDirectionAuto, Qt::Alignment(m_made.align));
        if (align & Qt::AlignLeft)
            rect.setLeft(rect.left() + indent);
        if (align & Qt::AlignRight)
            rect.setRight(rect.right() - indent);
        if (align & Qt::AlignTop)
            rect.setTop(rect.top() + indent);
        if (align & Qt::AlignBottom)
            rect.setBottom(rect.bottom() - indent);
    }
    return rect;
}

// The document's place: laid out at the width shown, placed as aligned.
QRectF RichTextLabel::layoutRect() const
{
    followLabel();
    const QRectF rect = documentRect();
    layOutAt(rect.width());
    const qreal height = m_document->documentLayout()->documentSize().height();
    qreal top = 0;
    if (m_made.align & Qt::AlignVCenter)
        top = qMax((rect.height() - height) / 2, qreal(0));
    else if (m_made.align & Qt::AlignBottom)
        top = qMax(rect.height() - height, qreal(0));
    return QRectF(rect.x(), top + rect.y(), rect.width(), rect.height());
}

void RichTextLabel::paintEvent(QPaintEvent* event)
{
    followAnchors();
    if (!isRich()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRectF lr = layoutRect().toAlignedRect();
    QStyleOption option;
    option.initFrom(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = option.palette;
    if (foregroundRole() != QPalette::Text && isEnabled())
        context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));
    painter.translate(lr.topLeft());
    painter.setClipRect(lr.translated(-lr.x(), -lr.y()));
    m_document->documentLayout()->draw(&painter, context);
}

bool RichTextLabel::event(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        m_hintsValid = false;
    return QLabel::event(event);
}

void RichTextLabel::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
        dropDocument();
        break;
    case QEvent::ContentsRectChange:
        m_hintsValid = false;
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

QString RichTextLabel::anchorAt(const QPoint& pos) const
{
    const QPointF offset = layoutRect().topLeft();
    return m_document->documentLayout()->anchorAt(QPointF(pos) - offset);
}

// Anchors found in another text are forgotten, and the pointer given back.
void RichTextLabel::followAnchors()
{
    if (m_anchorText.isNull() || m_anchorText == text())
        return;
    m_anchorText.clear();
    m_pressedAnchor.clear();
    m_hoveredAnchor.clear();
    restoreCursor();
}

// Links as QLabel takes them: the anchor under a press is remembered, and a
// release of the left button on a link opens the pressed one, or else the
// one released on. The press itself goes on to the widgets below.
void RichTextLabel::mousePressEvent(QMouseEvent* event)
{
    followAnchors();
    if (!isRich()) {
        QLabel::mousePressEvent(event);
        return;
    }
    m_pressedAnchor = anchorAt(event->pos());
    m_anchorText = text();
    event->ignore();
}

void RichTextLabel::mouseMoveEvent(QMouseEvent* event)
{
    followAnchors();
    if (!isRich()) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    const QString anchor = anchorAt(event->pos());
    if (anchor != m_hoveredAnchor) {
        m_hoveredAnchor = anchor;
        m_anchorText = text();
        hover(anchor);
        emit linkHovered(anchor);
    }
}

void RichTextLabel::mouseReleaseEvent(QMouseEvent* event)
{
    followAnchors();
    if (!isRich()) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    if (!(event->button() & Qt::LeftButton))
        return;
    const QPointF pos = QPointF(event->pos()) - layoutRect().topLeft();
    QAbstractTextDocumentLayout* layout = m_document->documentLayout();
    const QString released = layout->anchorAt(pos);
    if (released.isEmpty() || layout->hitTest(pos, Qt::ExactHit) == -1)
        return;
    const QString link = m_pressedAnchor.isEmpty() ? released : m_pressedAnchor;
    m_pressedAnchor.clear();
    emit linkActivated(link);
}

void RichTextLabel::hover(const QString& anchor)
{
    if (anchor.isEmpty()) {
        restoreCursor();
    } else if (!m_onAnchor) {
        m_ownCursor = testAttribute(Qt::WA_SetCursor);
        if (m_ownCursor)
            m_cursor = cursor();
        setCursor(Qt::PointingHandCursor);
        m_onAnchor = true;
    }
}

void RichTextLabel::restoreCursor()
{
    if (!m_onAnchor)
        return;
    if (m_ownCursor)
        setCursor(m_cursor);
    else
        unsetCursor();
    m_onAnchor = false;
}

} // namespace Vesk::UI::Core
