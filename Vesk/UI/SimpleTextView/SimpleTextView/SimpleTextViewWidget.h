#pragma once

#include "Vesk/UI/Core/DocumentSetting/DocumentSettingData.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/ItemSelectionGesture.h"
#include "Vesk/UI/SimpleTextView/SimpleTextView/ParagraphHtml.h"

#include <QItemSelection>
#include <QPointer>
#include <QTextBlock>
#include <QUrl>
#include <QVariant>

#include <tuple>

class QTextBrowser;
class QVBoxLayout;
class TextBrowser;

namespace Vesk::UI::SimpleTextView {

// The text view of the text-browser back-end: the rows of an item model as
// blocks of a QTextBrowser, without a web engine. Models of fewer than 100
// rows are built whole; larger ones start as one empty block per row, and
// a row's HTML goes in only when the row comes into view, while a scroll bar
// of the view's own counts rows. Clicks on item click links are reported
// through userEvent; mouse selections come back as document ranges.
class VESK_EXPORT SimpleTextViewWidget : public Vesk::UI::Core::ILazyTextView
{
    Q_OBJECT
public:
    explicit SimpleTextViewWidget(QWidget* parent = nullptr);
    ~SimpleTextViewWidget() override;

    void setModel(QAbstractItemModel* model) override;
    void scrollTo(const QModelIndex& index, int offset, QAbstractItemView::ScrollHint hint) override;
    void scrollToRange(std::shared_ptr<const Vesk::Document::IRange> range,
                       QAbstractItemView::ScrollHint hint) override;
    void indexAt(const QPoint& point, std::function<void(const QModelIndex&, int)> callback) const override;
    void rangeAt(const QPoint& point,
                 std::function<void(std::shared_ptr<const Vesk::Document::IRange>)> callback) const override;
    Vesk::UI::Core::SelectionModel* selectionModel() const override;
    std::shared_ptr<Vesk::Document::IRange> selectionRange() const override;
    void setSelectionRange(std::shared_ptr<const Vesk::Document::IRange> range) override;
    void setItemSelectionModel(QItemSelectionModel* model) override;
    // Renders the rows again from the model and the settings (highlights,
    // notes), keeping the text in view where it is.
    void updateView() override;
    void setWidgetCSS(QStringList styles) override;
    QAbstractItemView::SelectionMode itemSelectionMode() const override;
    void setItemSelectionMode(QAbstractItemView::SelectionMode mode) override;

    // Rows built on demand (lazy) or all at once.
    void setLazyMode(bool lazy);
    bool isLazyMode() const { return m_lazy; }
    int getSelectionMode() const;

    // The browser that shows the rows (tests and benchmarks look into it).
    QTextBrowser* textBrowser() const;

public slots:
    void resetView();
    QVariant getParaHtml(QVariant index);
    int getParaCount();
    void onUpdateView();
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onRowsInserted(const QModelIndex& parent, int first, int last);
    void onRowsMoved(const QModelIndex& parent, int start, int end, const QModelIndex& destination, int row);
    void onRowsRemoved(const QModelIndex& parent, int first, int last);
    // The context menu at a point, for a mouse button (0 left, 2 right).
    void requestContextMenu(QVariant x, QVariant y, QVariant button);
    void setVerticalScrollBarRange(int minVal, int maxVal);
    void setTextBrowserVerticalScrollValue(int pos);
    void setVerticalScrollValue(int pos);
    void onTextBrowserTextChanged();
    void callRangeAtFunction();
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    // Rows clicked as whole items, with QItemSelectionModel::SelectionFlags.
    void selectionChanged(int startIndex, int endIndex, int selectionType);
    // The selected rows among these, as "[3,4,9]".
    QString getSelectedItems(int startIndex, int endIndex);
    void onTextBrowserClicked(QPoint pt);
    void onAnchorClicked(const QUrl& link);
    // A selection by rows, story items and offsets in them.
    void setSelectionRange(int startIndex, int startOffset, QString startStory, int startId, int endIndex,
                           int endOffset, QString endStory, int endId);
    void onSelectRange(QPoint startPt, QPoint endPt);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    using RangePointer = std::shared_ptr<Vesk::Document::IRange>;
    using ConstRangePointer = std::shared_ptr<const Vesk::Document::IRange>;

    void updateHtml(int row, bool scroll);
    // Puts the row's HTML after its row block and keeps it there.
    void loadRow(int row);
    void scrollToTextBrowserPos(int pos);
    void getStyleSheet();
    void readStyleSheetFile(const QString& path);
    void setItemBackgroundColor(int row, const QColor& color);
    void connectItemSelectionModel();
    void onResetView();
    // Loads the rows in view (lazy mode); what the model's change signals ask.
    void loadRowsInView();
    void showOwnScrollBar(bool show);
    // The block after the last block that row `row` owns.
    QTextBlock endOfRow(int row) const;
    // The last row whose row block starts at or before `position`; -1 when
    // none does.
    int rowAtPosition(int position) const;
    // Removes what a loaded row inserted; it is loaded again when in view.
    void unloadRow(int row);
    void dropPendingQuery();
    // Where row `row` stands in the browser's viewport, from its row block
    // to the next row's.
    QRect rowRect(int row) const;

    int getCursorPositionFrameIndex(const QPoint& point) const;
    RangePointer creatRangeFromInfo(int row) const;
    RangePointer creatRangeFromInfo(int startRow, int startOffset, int endRow, int endOffset) const;
    RangePointer creatRangeFromInfo2(const QVariant& startIndex, const QVariant& startStory,
                                     const QVariant& startId, const QVariant& startOffset,
                                     const QVariant& endIndex, const QVariant& endStory, const QVariant& endId,
                                     const QVariant& endOffset, const QVariant& startPage,
                                     const QVariant& endPage) const;
    std::tuple<int, QString, int> getPlainCharCountFromPosition(const QPoint& point, int pos, int row);
    int getBlockDistanceFromStartItem(int row, const QTextBlock& block) const;
    bool isCharAtBlockStart(int row, int n) const;

    QVBoxLayout* m_layout = nullptr;
    TextBrowser* m_textBrowser = nullptr;
    bool m_parsedContent = true;
    RangePointer m_selectionRange;
    QVector<QTextBlock> m_rowBlocks;
    bool m_scrollSync = true;
    StyleMap m_styleMap;
    Vesk::UI::Core::DocumentSettingData m_settings;
    int m_loadedStyleIndex = -1;
    mutable int m_lastRow = 0;
    mutable QPoint m_queryPoint;
    mutable std::function<void(ConstRangePointer)> m_queryCallback;
    int m_lastBrowserScroll = 0;
    int m_currentRow = 0;
    int m_pendingStyleResets = -1;
    bool m_notShownYet = true;
    Vesk::UI::Core::ItemSelectionGesture m_itemGesture;
    // The view's own copy; the interface's stays as it was.
    int m_ownSelectionMode = QAbstractItemView::NoSelection;
    int m_clickedRow = -1;
    bool m_lazy = true;
    // Rows are being loaded into view.
    bool m_filling = false;
    // The mean height of the rows loaded last, to guess how many more fit.
    qreal m_rowHeight = 0;
    QPointer<QAbstractItemModel> m_connectedModel;
};

} // namespace Vesk::UI::SimpleTextView
