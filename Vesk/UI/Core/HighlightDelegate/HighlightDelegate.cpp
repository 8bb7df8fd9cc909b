#include "Vesk/UI/Core/HighlightDelegate/HighlightDelegate.h"

#include "core/text/TextDirection.h"
#include "core/text/TextPreProcess.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTextDocument>
#include <QtMath>

namespace Vesk::UI::Core {

namespace {

const char* const kBaseSize = "Vesk_HighlightDelegate_BaseSize";
const char* const kZoomFactor = "Vesk_HighlightDelegate_ZoomFactor";
const char* const kFilterText = "Vesk_HighlightDelegate_FilterText";
const char* const kHighlightColumns = "Vesk_HighlightDelegate_HighlightColumns";

struct Range
{
    int start;
    int end;
};

// Where the filter's words occur in the text, as merged ranges of the
// original text.
QVector<Range> matches(const QString& text, const QString& filter)
{
    const Utility::WordNormalizationSettings settings(0x0200);
    QStringList words;
    // Made once: every card and cell asks, most often with no filter.
    static const QRegularExpression separators(QStringLiteral("[\\s*]+"));
    for (const QString& w : filter.split(separators, Qt::SkipEmptyParts)) {
        const QString n = Utility::TextPreProcess::normalizeWord(w, settings);
        if (!n.isEmpty())
            words << n;
    }
    if (words.isEmpty())
        return {};
    // The normalised text, and for each of its characters the original one.
    QString normalized;
    QVector<int> origin;
    for (int i = 0; i < text.size();) {
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString n = Utility::TextPreProcess::normalizeWord(text.mid(i, length), settings);
        for (int k = 0; k < n.size(); ++k)
            origin << i;
        normalized += n;
        i += length;
    }
    origin << text.size();
    QVector<bool> marked(text.size(), false);
    for (const QString& word : qAsConst(words)) {
        for (int at = normalized.indexOf(word); at >= 0; at = normalized.indexOf(word, at + 1)) {
            const int start = origin.at(at);
            const int end = origin.at(at + word.size()); // marks after the last letter go with it
            for (int i = start; i < end; ++i)
                marked[i] = true;
        }
    }
    QVector<Range> ranges;
    for (int i = 0; i < marked.size(); ++i) {
        if (!marked.at(i))
            continue;
        int j = i;
        while (j < marked.size() && marked.at(j))
            ++j;
        ranges << Range{i, j};
        i = j;
    }
    return ranges;
}
} // namespace

HighlightDelegate::HighlightDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_settings(false, true, highlightOpenTag(), highlightCloseTag())
{}

HighlightDelegate::~HighlightDelegate() = default;

QTextDocument& HighlightDelegate::document() const
{
    // Styled once: a view that never asks its rows' size had the
    // application's sheet parsed anew for every cell it painted.
    if (!m_document)
        m_document.reset(styledDocument());
    return *m_document;
}

void HighlightDelegate::setBaseSize(QObject* view, const QSize& size)
{
    if (view)
        view->setProperty(kBaseSize, size);
}

QSize HighlightDelegate::baseSize(const QObject* view)
{
    return view ? view->property(kBaseSize).toSize() : QSize();
}

void HighlightDelegate::setZoomFactor(QObject* view, double factor)
{
    if (view)
        view->setProperty(kZoomFactor, factor);
}

void HighlightDelegate::setFilterText(QObject* view, const QString& text)
{
    if (view)
        view->setProperty(kFilterText, text);
}

void HighlightDelegate::setHighlightColumns(QObject* view, const QVariantList& columns)
{
    if (view)
        view->setProperty(kHighlightColumns, columns);
}

bool HighlightDelegate::canHighlightColumn(const QObject* view, const QModelIndex& index)
{
    return highlightColumns(view).contains(index.column());
}

double HighlightDelegate::zoomFactor(const QObject* view)
{
    if (!view)
        return 1.0;
    bool ok = false;
    const double factor = view->property(kZoomFactor).toDouble(&ok);
    if (!ok)
        return 1.0;
    return factor < 0 ? 0.0 : factor;
}

QSize HighlightDelegate::size(const QObject* view)
{
    const QSize base = baseSize(view);
    const double factor = zoomFactor(view);
    return QSize(qRound(base.width() * factor), qRound(base.height() * factor));
}

QString HighlightDelegate::filterText(const QObject* view)
{
    return view ? view->property(kFilterText).toString() : QString();
}

QList<int> HighlightDelegate::highlightColumns(const QObject* view)
{
    QList<int> columns;
    if (view)
        for (const QVariant& v : view->property(kHighlightColumns).toList())
            columns << v.toInt();
    return columns;
}

QString HighlightDelegate::highlightOpenTag()
{
    return QStringLiteral("<span class='HighLightCell'>");
}

QString HighlightDelegate::highlightCloseTag()
{
    return QStringLiteral("</span>");
}

QString HighlightDelegate::highlightedHtml(const QString& text, const QString& filter, const QString& open,
                                           const QString& close)
{
    QString html;
    int at = 0;
    for (const Range& r : matches(text, filter)) {
        html += text.mid(at, r.start - at).toHtmlEscaped();
        html += open + text.mid(r.start, r.end - r.start).toHtmlEscaped() + close;
        at = r.end;
    }
    html += text.mid(at).toHtmlEscaped();
    return html;
}

QTextDocument* HighlightDelegate::styledDocument(QObject* parent)
{
    // The application's sheet runs to some 20 KB; each delegate parsing it
    // anew cost a millisecond or more on the page's first paint.
    static QPointer<QTextDocument> prototype;
    const QString sheet = qApp ? qApp->styleSheet() : QString();
    if (!prototype || prototype->defaultStyleSheet() != sheet ||
        prototype->defaultFont() != QGuiApplication::font()) {
        delete prototype;
        prototype = new QTextDocument(qApp);
        prototype->setDefaultStyleSheet(sheet);
    }
    return prototype->clone(parent);
}

void HighlightDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    QTextDocument& cell = document();
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, painter, view);

    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The item's own background, so that a selected cell looks selected.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, view);
    const Qt::TextElideMode elide = opt.displayAlignment & Qt::AlignHCenter ? Qt::ElideMiddle
                                    : opt.displayAlignment & Qt::AlignLeft  ? Qt::ElideRight
                                                                            : Qt::ElideLeft;
    // The text keeps a few pixels from both borders of its cell and never
    // runs into the next one: it is cut to that width in the font it is
    // drawn in, and drawn clipped to the cell.
    constexpr int pad = 5;
    const int textWidth = qMax(0, option.rect.width() - 2 * pad);
    QString text = QFontMetrics(opt.font).elidedText(opt.text, elide, textWidth);
    Utility::TextPreProcess::localizeDigitRef(text, QLocale());

    const QString filter = filterText(view);
    const bool mark = !text.isEmpty() && !filter.isEmpty() &&
                      (highlightColumns(view).isEmpty() || canHighlightColumn(view, index));
    // Cell texts are data, never markup.
    const QString html =
        mark ? Utility::TextHighlighter(filter, Utility::TextHighlighterSettings(m_settings)).highlight(text)
             : text.toHtmlEscaped();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    cell.setDefaultFont(opt.font);
    cell.setHtml(m_template.arg(html));
    QTextOption textOption = cell.defaultTextOption();
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    textOption.setAlignment(alignment.isValid() ? Qt::Alignment(alignment.toInt()) : opt.displayAlignment);
    // A cell of words reads in their script's direction; one without letters
    // (a number, a year) in the view's, so that it starts where the words do.
    textOption.setTextDirection(Utility::firstLetterDirection(text, opt.direction));
    textOption.setWrapMode(QTextOption::NoWrap);
    cell.setDefaultTextOption(textOption);
    cell.setDocumentMargin(0);
    cell.setTextWidth(textWidth);

    painter->translate(option.rect.topLeft() + QPoint(pad, 0));
    const QRect clip(0, 0, textWidth, option.rect.height());
    painter->setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = opt.palette;
    if (opt.state & QStyle::State_Selected)
        context.palette.setColor(QPalette::Text, opt.palette.color(QPalette::HighlightedText));
    context.clip = clip;
    cell.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize HighlightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* view = option.widget;
    if (!view)
        return QStyledItemDelegate::sizeHint(option, index);
    const QSize base = baseSize(view);
    if (base.width() >= 0 && base.height() >= 0)
        return size(view);
    if (m_lineHeight == 0) {
        QTextDocument& line = document();
        line.setDefaultFont(option.font);
        line.setHtml(QStringLiteral(" "));
        m_lineHeight = int(line.size().height());
    }
    return QSize(200, m_lineHeight);
}

} // namespace Vesk::UI::Core
