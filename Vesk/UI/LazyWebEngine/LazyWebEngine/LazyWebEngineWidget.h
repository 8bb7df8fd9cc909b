#pragma once

#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/ItemSelectionGesture.h"

#include <QItemSelection>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWebEngineView;

namespace Vesk::UI::LazyWebEngine {
class PageBridge;
}

namespace Ui {
class LazyWebEngine;
}

namespace Vesk::UI::LazyWebEngine {

// The text view of the web-engine back-end: the paragraphs of an item
// model in a web page of its own (":/Resources/index2.html") that holds only
// the paragraphs near the visible part and asks for each one's HTML as it
// comes near. The page reaches the slots marked "page" below through its
// bridge object "myQt" (PageBridge); the widget drives the page with
// scripts on its list object `virtualHtml`, held back until the page is
// ready and has every shown paragraph loaded.
class VESK_EXPORT LazyWebEngineWidget : public Vesk::UI::Core::ILazyTextView
{
    Q_OBJECT
    Q_PROPERTY(
        QAbstractItemView::SelectionMode itemSelectionMode READ itemSelectionMode WRITE setItemSelectionMode)
    Q_PROPERTY(int Seek READ getIndexCursor WRITE setIndexCursor)
    Q_PROPERTY(bool CaretBrowsing READ caretBrowsingMode WRITE setCaretBrowsingMode)

public:
    explicit LazyWebEngineWidget(QWidget* parent = nullptr);
    ~LazyWebEngineWidget() override;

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
    bool hasZoom() const override { return true; }

    int getIndexCursor() const;
    void setIndexCursor(int cursor);

    // The engine view, once made (tests and the selected-text provider).
    QWebEngineView* webView() const;

public slots:
    // page: the HTML of one paragraph
    QVariant getParaHtml(QVariant index);
    // page: the HTML of up to |count| paragraphs from `row` on, upwards when
    // count is negative, in that order; cut short at the list's ends and
    // after about a screenful of HTML, but always holding the first row (an
    // empty one outside the list)
    QStringList getParaHtmlRun(int row, int count);
    // page: the number of paragraphs
    int getParaCount();
    // page: the list's scroll range and position
    void setVerticalScrollBarRange(int minVal, int maxVal);
    void setVerticalScrollValue(int pos);
    // page: a selection in content without parser markup
    void setSelectionIndex(QVariant startIndex, QVariant startOffset, QVariant endIndex, QVariant endOffset);
    // page: a selection report
    void setSelectionRange(QVariant param);
    std::shared_ptr<Vesk::Document::IRange>
    creatRangeFromInfo(QVariant startIndex, QVariant startStory, QVariant startItemNo, QVariant startOffset,
                       QVariant endIndex, QVariant endStory, QVariant endItemNo, QVariant endOffset,
                       QVariant startPage = QString(QLatin1String("")),
                       QVariant endPage = QString(QLatin1String("")));
    void setItemSelectionModel(QItemSelectionModel* model) override;
    bool caretBrowsingMode() const override;
    void setCaretBrowsingMode(bool enable = true) override;
    void updateView() override;
    void resetView();
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                       const QVector<int>& roles = QVector<int>());
    void onRowsInserted(const QModelIndex& parent, int first, int last);
    void onRowsMoved(const QModelIndex& parent, int start, int end, const QModelIndex& destination, int row);
    void onRowsRemoved(const QModelIndex& parent, int first, int last);
    void setZoomFactor(double factor) override;
    void zoomIn(double factor = 1.1) override;
    void zoomOut(double factor = 1.1) override;
    void setVirtualLoading(bool enable) override;
    void setEnablePassiveScroll(bool enable) override;
    double zoomFactor() override;
    void setWidgetCSS(QStringList styleList) override;
    // page: rows clicked or keyed as whole items
    void selectionChanged(int startIndex, int endIndex, int selectionType);
    // page: the selected rows among these, to paint
    QString getSelectedItems(int startIndex, int endIndex);
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    // page: the colour of highlighted rows
    QString getColor(QString colorId);
    // page, at load: the style fragments again
    void reloadStyle();
    // page: Ctrl+A
    void selectAllItems();
    bool isPassiveScroll();
    // page: an item click event
    void onClickItem(QVariant itemData);
    QAbstractItemView::SelectionMode itemSelectionMode() const override;
    void setItemSelectionMode(QAbstractItemView::SelectionMode mode) override;
    int getSelectionMode();
    // page, at load
    void onReadyView(bool ready);
    // page: every shown paragraph has its HTML
    void onItemsLoadCompeleted(bool loaded);
    // page: the context menu at a point, for a mouse button (0 left, 2 right)
    void requestContextMenu(QVariant x, QVariant y, QVariant button);

signals:
    void scroll();
    void clicked(QPoint pos);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void connectItemSelectionModel();
    void createWebEngine();
    // Runs `script` once the page is idle; with `jumpRow`, the rows around
    // that row go with it (see rowsAroundScript). `onRows` false: the script
    // acts on no row shown (see batchBody).
    bool runJavaScript(QString script, int jumpRow = -1, bool onRows = true);
    // Sends the view's zoom to its page.
    void sendZoom();
    // Holds the scripts an operation queues and sends them in one batch
    // when it goes.
    class ScriptBatch;
    int setRowCount();
    void runDirect(const QString& script) const;
    // Runs a question on the page's list and hands its answer over; asked
    // before the page has said that its list is there, it waits in turn
    // with the scripts until the list is there and its rows are loaded.
    void ask(const QString& script, std::function<void(const QVariant&)> answer);
    void connectModel(QAbstractItemModel* model);
    QString textExistScript() const;
    // A script that hands the page the rows around `row` ahead of a jump
    // there, so that it paints them without asking; empty for no row.
    QString rowsAroundScript(int row);
    // The rows about `row` as a script's list of strings, the first of them
    // row `first`; false for a row the model lacks.
    bool rowsAround(int row, int* first, QString* list);
    QString resetViewScript();
    void onPageLoaded(bool ok);
    // The page's first calls' answers and the waiting scripts, sent once
    // the page has loaded.
    void sendFirstScripts();
    int forgetScriptsRan(int ran);
    void handAhead();
    static constexpr const char* kHandedScript = "veskHanded";
    static constexpr const char* kResetView = "virtualHtml.resetView()";

    int m_indexCursor = 0;
    double m_zoomFactor = 1.0;
    Ui::LazyWebEngine* m_form = nullptr;
    std::shared_ptr<Vesk::Document::IRange> m_selectionRange;
    QPointer<QWebEngineView> m_webView;
    bool m_caretBrowsing = false;
    int m_selectionStartRow = 0;
    int m_selectionStartOffset = 0;
    int m_selectionEndRow = 0;
    int m_selectionEndOffset = 0;
    QStringList m_styleList;
    Vesk::UI::Core::ItemSelectionGesture m_itemGesture;
    bool m_pageReady = false;
    // The page's document has loaded: scripts may go before its channel is
    // up.
    bool m_pageLoaded = false;
    struct PendingScript
    {
        QString script;
        int jumpRow = -1;
        // Whether it acts on the rows shown, and so waits until they are
        // loaded; a jump waits for its own row itself.
        bool onRows = true;
        // A question (see ask) gets the script's value; none is run twice.
        std::function<void(const QVariant&)> answer;
        bool operator==(const PendingScript& other) const
        {
            return !answer && !other.answer && script == other.script && jumpRow == other.jumpRow &&
                   onRows == other.onRows;
        }
    };
    // The waiting scripts as the body of a function that runs them in
    // order while the page stays idle and answers how many ran; a question
    // ends it, and it answers the count with the question's value. In the
    // page's first run (`first`), scripts that act on no row do not wait,
    // and questions are not asked.
    QString batchBody(const QVector<PendingScript>& pendingScripts, bool first = false);
    QVector<PendingScript> m_pendingScripts;
    bool m_idleQuestionAsked = false;
    // Waiting scripts handed to the page ahead of its document (handAhead).
    int m_handedScripts = 0;
    bool m_handAheadPosted = false;
    // The title the first row gave when last made.
    QString m_madeTitle;
    int m_heldBatches = 0;
    bool m_parsedContent = true;
    // The title last given to the ready page.
    QString m_pageTitle;
    bool m_passiveScroll = false;
    QPointer<QAbstractItemModel> m_connectedModel;
    QPointer<PageBridge> m_bridge;
    // The wheel event last handled: one reaches the engine's child and the
    // view both.
    const QEvent* m_lastWheel = nullptr;
    ulong m_lastWheelTime = 0;
};

} // namespace Vesk::UI::LazyWebEngine
