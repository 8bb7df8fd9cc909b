#include "Vesk/UI/Core/HighlightDelegate/HighlightDelegate.h"

#include "core/text/TextPreProcess.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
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
    for (const QString& w : filter.split(QRegularExpression(QStringLiteral("[\\s*]+")), Qt::SkipEmptyParts)) {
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

HighlightDelegate::HighlightDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void HighlightDelegate::setBaseSize(QObject* view, const QSize& size)
{
    if (view)
        view->setProperty(kBaseSize, size);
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
    const QSize base = view ? view->property(kBaseSize).toSize() : QSize();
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

void HighlightDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const QWidget* view = option.widget;
    const QString filter = filterText(view).trimmed();
    if (filter.isEmpty() || !highlightColumns(view).contains(index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);

    // The same margin as the plain text the base delegate draws.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRect textRect =
        style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view).adjusted(margin, 0, -margin, 0);
    const QString shown = opt.fontMetrics.elidedText(text, opt.textElideMode, textRect.width());
    QTextDocument document;
    document.setDefaultFont(opt.font);
    document.setDocumentMargin(0);
    document.setDefaultStyleSheet(qApp->styleSheet());
    QTextOption textOption(Qt::AlignAbsolute |
                           (opt.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    textOption.setTextDirection(opt.direction);
    textOption.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(textOption);
    document.setHtml(highlightedHtml(shown, filter));
    document.setTextWidth(textRect.width());

    painter->save();
    painter->translate(textRect.left(), textRect.top() + (textRect.height() - document.size().height()) / 2);
    painter->setClipRect(QRectF(0, 0, textRect.width(), textRect.height()));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = opt.palette;
    context.palette.setColor(QPalette::Text, opt.state & QStyle::State_Selected
                                                 ? opt.palette.color(QPalette::HighlightedText)
                                                 : opt.palette.color(QPalette::Text));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

} // namespace Vesk::UI::Core
