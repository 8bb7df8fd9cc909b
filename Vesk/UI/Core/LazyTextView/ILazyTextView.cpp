/*
 * Keeps what a text view over an item model works with: model, selection model, parser,
 * highlighters and highlight lists. paragraphText brings them together and turns one top-level row
 * into text or markup, trying the display role function first, then the parser, then the plain
 * display text. Zoom and caret browsing are reported as absent here, and their setters do nothing.
 * setModel also resets the selection model when the model changes, so another selection model has
 * to be set after the model.
 */
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"

#include "core/models/Roles.h"
#include "core/text/IHighlighter.h"

#include <QItemSelectionModel>

namespace Vesk::UI::Core {

ILazyTextView::ILazyTextView(QWidget* parent) : QAbstractScrollArea(parent)
{
    m_ownSelectionModel = new QItemSelectionModel(nullptr, this);
    m_itemSelectionModel = m_ownSelectionModel;
}

ILazyTextView::~ILazyTextView()
{
    m_highlightedRanges.clear();
    m_highlightedModelIndexes.clear();
    m_widgetCSS.clear();
    m_displayRoleFunction = nullptr;
    m_highlighter.reset();
    m_rowHighlighter.reset();
    m_parser.reset();
}

void ILazyTextView::setModel(QAbstractItemModel* model)
{
    // Setting the same model again leaves a selection model set from outside in place.
    if (model == m_model)
        return;
    // A model that goes away before the view leaves the view without one.
    if (model)
        connect(model, &QObject::destroyed, this, [this, model] {
            // Connections to earlier models stay, so the end of a replaced one must not clear the
            // current model.
            if (m_model == model)
                m_model = nullptr;
        });
    m_model = model;
    m_ownSelectionModel->setModel(model);
    setItemSelectionModel(m_ownSelectionModel);
}

void ILazyTextView::setItemSelectionModel(QItemSelectionModel* model)
{
    m_itemSelectionModel = model;
}

bool ILazyTextView::hasCaretBrowsingMode() const
{
    return false;
}

bool ILazyTextView::caretBrowsingMode() const
{
    return false;
}

void ILazyTextView::setCaretBrowsingMode(bool) {}

void ILazyTextView::setDisplayRoleFunction(DisplayRoleFunction function)
{
    m_displayRoleFunction = std::move(function);
}

void ILazyTextView::zoomIn(double) {}

void ILazyTextView::setZoomFactor(double) {}

void ILazyTextView::zoomOut(double) {}

void ILazyTextView::setVirtualLoading(bool) {}

double ILazyTextView::zoomFactor()
{
    // A constant: setZoomFactor has no effect on it here.
    return 1.1;
}

bool ILazyTextView::hasZoom() const
{
    return false;
}

void ILazyTextView::setWidgetCSS(QStringList styles)
{
    // Tests for shared storage, not equality: assigning a list that already shares its data would
    // change nothing.
    if (!styles.isSharedWith(m_widgetCSS))
        m_widgetCSS = styles;
}

void ILazyTextView::setParser(std::shared_ptr<Vesk::IParser> parser)
{
    m_parser = std::move(parser);
}

// EveryRow selects the highlighter that runs over finished parser markup; the other one works with
// the highlighted rows and ranges.
void ILazyTextView::setHighlighter(std::shared_ptr<Vesk::Utility::IHighlighter> highlighter,
                                   HighlightScope scope)
{
    (scope == HighlightScope::EveryRow ? m_rowHighlighter : m_highlighter) = std::move(highlighter);
}

void ILazyTextView::setHighlightedModelIndexList(const QList<QModelIndex>& indexes)
{
    if (!indexes.isSharedWith(m_highlightedModelIndexes))
        m_highlightedModelIndexes = indexes;
}

void ILazyTextView::setHighlightedRangeList(const Vesk::IParser::RangeList& ranges)
{
    m_highlightedRanges = ranges;
}

QAbstractItemView::SelectionMode ILazyTextView::itemSelectionMode() const
{
    return m_itemSelectionMode;
}

void ILazyTextView::setItemSelectionMode(QAbstractItemView::SelectionMode mode)
{
    m_itemSelectionMode = mode;
}

void ILazyTextView::setEnablePassiveScroll(bool) {}

QAbstractItemModel* ILazyTextView::model() const
{
    return m_model;
}

QItemSelectionModel* ILazyTextView::itemSelectionModel() const
{
    return m_itemSelectionModel;
}

std::shared_ptr<Vesk::IParser> ILazyTextView::parser() const
{
    return m_parser;
}

std::shared_ptr<Vesk::Utility::IHighlighter> ILazyTextView::highlighter(HighlightScope scope) const
{
    return scope == HighlightScope::EveryRow ? m_rowHighlighter : m_highlighter;
}

ILazyTextView::DisplayRoleFunction ILazyTextView::displayRoleFunction() const
{
    return m_displayRoleFunction;
}

QStringList ILazyTextView::widgetCSS() const
{
    return m_widgetCSS;
}

QList<QModelIndex> ILazyTextView::highlightedModelIndexList() const
{
    return m_highlightedModelIndexes;
}

Vesk::IParser::RangeList ILazyTextView::highlightedRangeList() const
{
    return m_highlightedRanges;
}

// `parsed` becomes true only when the parser produced the result; text from the display role
// function leaves it false.
QString ILazyTextView::paragraphText(int row, bool* parsed) const
{
    if (parsed)
        *parsed = false;
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return QString();
    // Highlighted indexes must be in column 0 to match this one.
    const QModelIndex index = m_model->index(row, 0);
    // Copies, because the steps below adapt both to this row, while the members serve the other
    // rows too.
    std::shared_ptr<Vesk::Utility::IHighlighter> highlighter = m_highlighter;
    Vesk::IParser::RangeList ranges = m_highlightedRanges;
    // A row highlighted as a whole is marked all over; otherwise only the
    // highlighted ranges are, and without them nothing is.
    if (m_highlightedModelIndexes.contains(index))
        ranges.clear();
    else if (ranges.isEmpty())
        highlighter.reset();
    if (!index.isValid())
        return QStringLiteral("<div>---</div>");
    // The function is handed a null highlighter when the row has nothing to mark.
    if (m_displayRoleFunction)
        return m_displayRoleFunction(m_model, index, highlighter, ranges);
    // The model must list the range role in roleNames; otherwise even a set parser is passed over.
    if (m_parser && m_model->roleNames().contains(Vesk::IRangeRole)) {
        if (parsed)
            *parsed = true;
        QString markup = m_parser->parse(index.data(Vesk::IRangeRole), highlighter.get(), ranges);
        // Runs last, on the parser's result, whatever the highlighted rows and ranges are.
        if (m_rowHighlighter)
            markup = m_rowHighlighter->highlightXml(markup);
        return markup;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (highlighter && !ranges.isEmpty())
        return highlighter->highlightXml(text);
    return text;
}

} // namespace Vesk::UI::Core
