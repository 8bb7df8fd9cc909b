#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/LazyTextView/SelectionModel.h"

#include "core/document/IParser.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QList>
#include <QModelIndex>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QItemSelectionModel;

namespace Vesk::Utility {
class IHighlighter;
}

namespace Vesk::UI::Core {

// The one way every view shows the paragraphs of a document: a scroll area
// over an item model whose rows are paragraphs. Views place the holder
// (LazyTextViewWidget) and drive the view it holds through this interface;
// the back-end bound at run time supplies the view.
class VESK_EXPORT ILazyTextView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // Where a highlighter marks: only inside the highlighted ranges and
    // rows, or its hits in every row the parser renders (a text searched
    // for in the whole book). The view holds one of each.
    enum class HighlightScope
    {
        HighlightedRanges,
        EveryRow
    };

    using DisplayRoleFunction =
        std::function<QString(QAbstractItemModel*, const QModelIndex&,
                              std::shared_ptr<Vesk::Utility::IHighlighter>, const Vesk::IParser::RangeList&)>;

    explicit ILazyTextView(QWidget* parent);
    ~ILazyTextView() override;

    virtual void setModel(QAbstractItemModel* model);
    // Brings `offset` counted characters into row `index` into view.
    virtual void scrollTo(const QModelIndex& index, int offset, QAbstractItemView::ScrollHint hint) = 0;
    virtual void scrollToRange(std::shared_ptr<const Vesk::Document::IRange> range,
                               QAbstractItemView::ScrollHint hint) = 0;
    // Answer later, or never when nothing is found there.
    virtual void indexAt(const QPoint& point,
                         std::function<void(const QModelIndex&, int)> callback) const = 0;
    virtual void
    rangeAt(const QPoint& point,
            std::function<void(std::shared_ptr<const Vesk::Document::IRange>)> callback) const = 0;
    // A new record owned by the caller, or null.
    virtual SelectionModel* selectionModel() const = 0;
    virtual std::shared_ptr<Vesk::Document::IRange> selectionRange() const = 0;
    virtual void setSelectionRange(std::shared_ptr<const Vesk::Document::IRange> range) = 0;
    virtual void setItemSelectionModel(QItemSelectionModel* model);
    virtual bool hasCaretBrowsingMode() const;
    virtual bool caretBrowsingMode() const;
    virtual void setCaretBrowsingMode(bool enable);
    virtual void updateView() = 0;
    virtual void setDisplayRoleFunction(DisplayRoleFunction function);
    virtual void zoomIn(double factor);
    virtual void setZoomFactor(double factor);
    virtual void zoomOut(double factor);
    virtual void setVirtualLoading(bool enable);
    virtual double zoomFactor();
    virtual void setWidgetCSS(QStringList styles);
    virtual void setParser(std::shared_ptr<Vesk::IParser> parser);
    virtual void setHighlighter(std::shared_ptr<Vesk::Utility::IHighlighter> highlighter,
                                HighlightScope scope = HighlightScope::HighlightedRanges);
    virtual void setHighlightedModelIndexList(const QList<QModelIndex>& indexes);
    virtual void setHighlightedRangeList(const Vesk::IParser::RangeList& ranges);
    virtual QAbstractItemView::SelectionMode itemSelectionMode() const;
    virtual void setItemSelectionMode(QAbstractItemView::SelectionMode mode);
    virtual void setEnablePassiveScroll(bool enable);
    // Whether the zoom operations scale the text; false where they are the
    // base ones, which do nothing, so that no zoom control is offered.
    virtual bool hasZoom() const;

    QAbstractItemModel* model() const;
    QItemSelectionModel* itemSelectionModel() const;
    std::shared_ptr<Vesk::IParser> parser() const;
    std::shared_ptr<Vesk::Utility::IHighlighter>
    highlighter(HighlightScope scope = HighlightScope::HighlightedRanges) const;
    DisplayRoleFunction displayRoleFunction() const;
    QStringList widgetCSS() const;
    QList<QModelIndex> highlightedModelIndexList() const;
    Vesk::IParser::RangeList highlightedRangeList() const;

signals:
    void zoomChanged(double factor);
    void userEvent(QVariant data);
    void selectionRangeChanged(std::shared_ptr<const Vesk::Document::IRange> range, bool caretIsInfirst);

protected:
    // The text of row `row` as both back-ends show it: a null string when
    // there is no such row, "<div>---</div>" for an invalid index, else the
    // display-role function's, the parser's (from the range role) or the
    // model's display text. `parsed` tells whether the parser made it; the
    // highlighter of every row marks the parser's markup.
    QString paragraphText(int row, bool* parsed = nullptr) const;

    QAbstractItemView::SelectionMode m_itemSelectionMode = QAbstractItemView::NoSelection;
    QItemSelectionModel* m_itemSelectionModel = nullptr;
    QItemSelectionModel* m_ownSelectionModel = nullptr;
    QAbstractItemModel* m_model = nullptr;
    std::shared_ptr<Vesk::IParser> m_parser;
    std::shared_ptr<Vesk::Utility::IHighlighter> m_highlighter;
    std::shared_ptr<Vesk::Utility::IHighlighter> m_rowHighlighter;
    DisplayRoleFunction m_displayRoleFunction;
    QStringList m_widgetCSS;
    QList<QModelIndex> m_highlightedModelIndexes;
    Vesk::IParser::RangeList m_highlightedRanges;
};

} // namespace Vesk::UI::Core
