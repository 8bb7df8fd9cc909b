#include "Vesk/UI/SimpleTextView/SimpleTextView/SimpleTextViewWidget.h"

#include "Vesk/UI/SimpleTextView/SimpleTextView/TextBlockUserData.h"
#include "Vesk/UI/SimpleTextView/SimpleTextView/TextBrowser.h"

#include "core/document/IDocItem.h"
#include "core/document/Model.h"
#include "core/settings/Settings.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vesk::UI::SimpleTextView {

using Vesk::Document::IRange;

namespace {

const QString kEmptyParagraph = QStringLiteral("<div>---</div>");

// Rows from this count on are built as they come into view.
constexpr int kLazyRowCount = 100;

// Painting a row's background stops after this many blocks.
constexpr int kMaxPaintedBlocks = 200;

} // namespace

SimpleTextViewWidget::SimpleTextViewWidget(QWidget* parent) : ILazyTextView(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SimpleTextView"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Test"));
    setLayoutDirection(Qt::LeftToRight);
    // The browser fills the viewport, so that the view's own row scroll bar
    // stands beside it, and a point of the view is a point of the browser.
    m_layout = new QVBoxLayout(viewport());
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_textBrowser = new TextBrowser(viewport());
    m_textBrowser->setObjectName(QStringLiteral("textBrowser"));
    m_textBrowser->setFrameShape(QFrame::NoFrame);
    m_textBrowser->setOpenLinks(false);
    m_layout->addWidget(m_textBrowser);

    setFrameShape(QFrame::NoFrame);
    showOwnScrollBar(false);
    // The browser's context-menu requests go to the view, whose policy the
    // holder sets.
    m_textBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_textBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_textBrowser->verticalScrollBar()->hide();

    connect(m_textBrowser->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SimpleTextViewWidget::setTextBrowserVerticalScrollValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &SimpleTextViewWidget::setVerticalScrollValue);
    connect(m_textBrowser, &QTextEdit::textChanged, this, &SimpleTextViewWidget::onTextBrowserTextChanged);
    connect(m_textBrowser, &TextBrowser::clicked, this, &SimpleTextViewWidget::onTextBrowserClicked);
    connect(m_textBrowser, &TextBrowser::selectRange, this, &SimpleTextViewWidget::onSelectRange);
    connect(m_textBrowser, &QTextBrowser::anchorClicked, this, &SimpleTextViewWidget::onAnchorClicked);
    m_textBrowser->viewport()->installEventFilter(this);
    connectItemSelectionModel();
}

SimpleTextViewWidget::~SimpleTextViewWidget() = default;

QTextBrowser* SimpleTextViewWidget::textBrowser() const
{
    return m_textBrowser;
}

void SimpleTextViewWidget::setModel(QAbstractItemModel* model)
{
    ILazyTextView::setModel(model);
    // The model shown before changes this view no more, and its place
    // means nothing in another: the new one starts at its first row.
    if (m_connectedModel != model) {
        if (m_connectedModel)
            disconnect(m_connectedModel, nullptr, this, nullptr);
        m_currentRow = 0;
    }
    m_connectedModel = model;
    // A model without rows still clears what an earlier one left.
    if ((model && model->rowCount() > 0) || !m_rowBlocks.isEmpty())
        onResetView();
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &SimpleTextViewWidget::resetView, Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::layoutChanged, this, &SimpleTextViewWidget::onUpdateView,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::dataChanged, this,
            qOverload<const QModelIndex&, const QModelIndex&, const QVector<int>&>(
                &SimpleTextViewWidget::onDataChanged),
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::rowsInserted, this, &SimpleTextViewWidget::onRowsInserted,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::rowsMoved, this, &SimpleTextViewWidget::onRowsMoved,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &SimpleTextViewWidget::onRowsRemoved,
            Qt::UniqueConnection);
}

void SimpleTextViewWidget::scrollTo(const QModelIndex& index, int, QAbstractItemView::ScrollHint)
{
    // The row comes to the top; a place inside it is not sought.
    if (!index.isValid() || index.model() != m_model)
        return;
    updateHtml(index.row(), true);
    m_currentRow = index.row();
}

void SimpleTextViewWidget::setItemSelectionModel(QItemSelectionModel* model)
{
    if (model == m_itemSelectionModel)
        return;
    if (m_itemSelectionModel)
        disconnect(m_itemSelectionModel, nullptr, this, nullptr);
    ILazyTextView::setItemSelectionModel(model);
    connectItemSelectionModel();
}

void SimpleTextViewWidget::connectItemSelectionModel()
{
    if (!m_itemSelectionModel)
        return;
    connect(m_itemSelectionModel, &QItemSelectionModel::currentChanged, this,
            &SimpleTextViewWidget::onCurrentChanged, Qt::UniqueConnection);
    connect(m_itemSelectionModel, &QItemSelectionModel::selectionChanged, this,
            &SimpleTextViewWidget::onSelectionChanged, Qt::UniqueConnection);
}

void SimpleTextViewWidget::updateView()
{
    if (m_rowBlocks.isEmpty())
        return;
    // Every row is made again; the row at the top stays where it is.
    QScrollBar* bar = m_textBrowser->verticalScrollBar();
    QAbstractTextDocumentLayout* layout = m_textBrowser->document()->documentLayout();
    const int top = std::max(
        0, rowAtPosition(layout->hitTest(QPointF(m_textBrowser->width() / 2, bar->value() + 0.5), Qt::FuzzyHit)));
    const int into = bar->value() - int(layout->blockBoundingRect(m_rowBlocks.at(top)).top());
    QTextCursor edit(m_textBrowser->document());
    edit.beginEditBlock();
    for (int row = 0; row < m_rowBlocks.size(); ++row)
        if (m_rowBlocks.at(row).userData())
            unloadRow(row);
    if (!m_lazy)
        for (int row = 0; row < m_rowBlocks.size(); ++row)
            loadRow(row);
    edit.endEditBlock();
    updateHtml(top, false);
    if (top < m_rowBlocks.size()) {
        const int y = int(layout->blockBoundingRect(m_rowBlocks.at(top)).top()) + into;
        m_lastBrowserScroll = y;
        bar->setValue(y);
    }
    loadRowsInView();
}

void SimpleTextViewWidget::loadRowsInView()
{
    setTextBrowserVerticalScrollValue(m_textBrowser->verticalScrollBar()->sliderPosition());
}

void SimpleTextViewWidget::setWidgetCSS(QStringList)
{
    Core::DocumentSettingData current = Core::DocumentSettingData::instance();
    // This view has no zoom: a zoom alone changes nothing in it, and a
    // rebuild would only lose the reader's place.
    current.zoomFactor = m_settings.zoomFactor;
    if (current == m_settings)
        return;
    m_settings = current;
    // Of changes in quick succession only the last rebuilds the rows.
    ++m_pendingStyleResets;
    QTimer::singleShot(500, this, [this] {
        if (m_pendingStyleResets == 0)
            onResetView();
        --m_pendingStyleResets;
    });
    loadRowsInView();
}

QAbstractItemView::SelectionMode SimpleTextViewWidget::itemSelectionMode() const
{
    return QAbstractItemView::SelectionMode(m_ownSelectionMode);
}

void SimpleTextViewWidget::setItemSelectionMode(QAbstractItemView::SelectionMode mode)
{
    m_ownSelectionMode = mode;
}

int SimpleTextViewWidget::getSelectionMode() const
{
    return m_ownSelectionMode;
}

void SimpleTextViewWidget::showEvent(QShowEvent* event)
{
    ILazyTextView::showEvent(event);
    if (!m_notShownYet)
        return;
    m_notShownYet = false;
    updateHtml(m_currentRow, true);
}

bool SimpleTextViewWidget::eventFilter(QObject* object, QEvent* event)
{
    // Ctrl with the wheel neither scrolls nor sizes the browser's text: it
    // is the view's owner's (the book page zooms with it), so it goes to the
    // view itself, once.
    if (event->type() == QEvent::Wheel && object == m_textBrowser->viewport() &&
        (static_cast<QWheelEvent*>(event)->modifiers() & Qt::ControlModifier)) {
        QCoreApplication::sendEvent(this, event);
        event->accept();
        return true;
    }
    return ILazyTextView::eventFilter(object, event);
}

void SimpleTextViewWidget::showOwnScrollBar(bool show)
{
    setVerticalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void SimpleTextViewWidget::setLazyMode(bool lazy)
{
    m_lazy = lazy;
    if (lazy) {
        showOwnScrollBar(verticalScrollBar()->maximum() > 0);
        m_textBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_textBrowser->verticalScrollBar()->hide();
    } else {
        showOwnScrollBar(false);
        m_textBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_textBrowser->verticalScrollBar()->show();
    }
}

// --- content

void SimpleTextViewWidget::resetView()
{
    onResetView();
}

void SimpleTextViewWidget::onResetView()
{
    const int rows = m_model ? m_model->rowCount() : 0;
    setLazyMode(!(rows > 0 && getParaCount() < kLazyRowCount));
    if (rows <= 0 && m_rowBlocks.isEmpty())
        return;
    getStyleSheet();
    m_textBrowser->setStyleSheet(
        QStringLiteral("*{%1;background-color:%2;}").arg(m_styleMap.value(QStringLiteral("body")), m_settings.backColor));

    m_lastBrowserScroll = 0;
    m_rowBlocks.clear();
    m_textBrowser->clear();
    m_textBrowser->makeRoomAfterEnd();
    dropPendingQuery();
    m_scrollSync = true;
    m_lastRow = 0;
    m_clickedRow = -1;
    m_rowHeight = 0;

    // Every row starts as an empty block of its own; a loaded row's text
    // follows its block. A small model has every row loaded at once.
    QTextDocument* doc = m_textBrowser->document();
    QTextCursor cursor = m_textBrowser->textCursor();
    // A row block says its direction: of a block without one the layout
    // looks for it in the text, in every pass over the blocks below an
    // edit, a third of the pass. An empty block is left to right anyway.
    QTextBlockFormat rowFormat = cursor.blockFormat();
    rowFormat.setLayoutDirection(Qt::LeftToRight);
    const QTextCharFormat rowCharFormat = cursor.charFormat();
    const auto appendRowBlocks = [&](QTextCursor& at, int count) {
        if (count <= 0)
            return;
        // One insertion makes the blocks after the first, which take its
        // formats (not those of a loaded row before it), faster than a
        // block at a time.
        QTextBlock block = doc->lastBlock();
        at.insertBlock(rowFormat, rowCharFormat);
        at.insertText(QString(count - 1, QChar::ParagraphSeparator), rowCharFormat);
        for (block = block.next(); block.isValid(); block = block.next())
            m_rowBlocks.append(block);
    };
    const int shown = m_lazy && m_currentRow < rows ? m_currentRow : -1;
    cursor.beginEditBlock();
    m_rowBlocks.reserve(rows);
    // The rows up to the one shown first go in with it; the rest of the
    // rows, with the ones that fill the view below it, in a second edit
    // after it is laid out and its height known. Loaded after all the
    // blocks, the rows in view would make the layout move every block
    // below them once more.
    appendRowBlocks(cursor, shown >= 0 ? shown + 1 : rows);
    const bool filling = std::exchange(m_filling, true);
    if (!m_lazy)
        for (int row = 0; row < m_rowBlocks.size(); ++row)
            loadRow(row);
    else if (shown >= 0 && shown < m_rowBlocks.size())
        loadRow(shown);
    cursor.endEditBlock();
    if (shown >= 0 && shown < m_rowBlocks.size() && m_rowBlocks.size() < rows) {
        QAbstractTextDocumentLayout* layout = doc->documentLayout();
        const qreal height = layout->blockBoundingRect(doc->lastBlock()).bottom() -
                             layout->blockBoundingRect(m_rowBlocks.at(shown)).top();
        m_rowHeight = std::max(qreal(1), height);
        QTextCursor end(doc);
        end.movePosition(QTextCursor::End);
        end.beginEditBlock();
        appendRowBlocks(end, rows - m_rowBlocks.size());
        const int below = int(std::ceil(m_textBrowser->viewport()->height() / m_rowHeight));
        for (int row = shown + 1; row <= shown + below && row < m_rowBlocks.size(); ++row)
            loadRow(row);
        end.endEditBlock();
    }
    m_filling = filling;

    if (m_lazy) {
        verticalScrollBar()->setRange(0, std::max(0, rows - 1));
        showOwnScrollBar(rows >= 2);
    }
    cursor.setPosition(0);
    m_textBrowser->setTextCursor(cursor);
    m_textBrowser->verticalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    if (m_textBrowser->verticalScrollBar()->maximum() == 0)
        setTextBrowserVerticalScrollValue(0);
    updateHtml(m_currentRow, true);
}

void SimpleTextViewWidget::updateHtml(int row, bool scroll)
{
    if (row < 0 || row >= m_rowBlocks.size())
        return;
    if (!m_rowBlocks.at(row).userData() && m_lazy) {
        // A row brought to the top takes along the rows the mean height says
        // fill the view below it, all in one edit: each edit makes the
        // layout move every block below it, most of a long book for a row
        // near its start. One row more than the guess spares a second edit
        // where the rows run taller.
        const int below =
            scroll && m_rowHeight > 0 ? int(std::ceil(m_textBrowser->viewport()->height() / m_rowHeight)) : 0;
        QTextCursor edit(m_textBrowser->document());
        edit.beginEditBlock();
        const bool filling = std::exchange(m_filling, true);
        for (int next = row; next <= row + below && next < m_rowBlocks.size(); ++next)
            if (!m_rowBlocks.at(next).userData())
                loadRow(next);
        m_filling = filling;
        edit.endEditBlock();
    }
    if (!scroll || row >= m_rowBlocks.size())
        return;
    const QTextBlock block = m_rowBlocks.at(row);
    QScrollBar* bar = m_textBrowser->verticalScrollBar();
    // Rows loaded around the row move it: it is sought again until it
    // stays.
    for (int tries = 0; tries < 8; ++tries) {
        // The browser lays a document out in steps and sets its scroll
        // range from what is laid out; a row further down would not be
        // reached.
        m_textBrowser->document()->documentLayout()->documentSize();
        const int top = int(block.layout()->position().y());
        const int y = std::min(top, bar->maximum());
        if (tries > 0 && bar->value() == y)
            break;
        // Taken as a move down, so the rows in view load below the row and
        // it stays at the top; a move up holds the lowest row in place,
        // which is what shows a row that cannot reach the top.
        m_lastBrowserScroll = top <= y ? y : y + 1;
        if (bar->value() != y)
            bar->setValue(y);
        else
            setTextBrowserVerticalScrollValue(y);
    }
}

void SimpleTextViewWidget::loadRow(int row)
{
    const QString html = getParaHtml(row).toString();
    // Making the HTML may have changed the rows (a model that fetched more
    // rebuilt them).
    if (row >= m_rowBlocks.size() || m_rowBlocks.at(row).userData())
        return;
    QTextBlock block = m_rowBlocks.at(row);
    block.setUserData(new TextBlockUserData(html));
    // One edit: the layout passes over the blocks below once.
    QTextCursor cursor(block);
    cursor.beginEditBlock();
    // The row's text finds its own direction.
    QTextBlockFormat format = block.blockFormat();
    format.clearProperty(QTextFormat::LayoutDirection);
    cursor.insertBlock(format, cursor.charFormat());
    cursor.insertHtml(html);
    cursor.endEditBlock();
}

int SimpleTextViewWidget::rowAtPosition(int position) const
{
    const auto after = std::upper_bound(m_rowBlocks.cbegin(), m_rowBlocks.cend(), position,
                                        [](int p, const QTextBlock& block) { return p < block.position(); });
    return int(after - m_rowBlocks.cbegin()) - 1;
}

QTextBlock SimpleTextViewWidget::endOfRow(int row) const
{
    return row + 1 < m_rowBlocks.size() ? m_rowBlocks.at(row + 1) : QTextBlock();
}

void SimpleTextViewWidget::unloadRow(int row)
{
    QTextBlock block = m_rowBlocks.at(row);
    block.setUserData(nullptr);
    // Everything after the row block up to the next row's; of the last row
    // the document's last block stays.
    const QTextBlock next = endOfRow(row);
    const int from = block.position() + block.length();
    const int to = next.isValid() ? next.position() : m_textBrowser->document()->characterCount() - 1;
    if (from >= to)
        return;
    QTextCursor cursor(m_textBrowser->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

QRect SimpleTextViewWidget::rowRect(int row) const
{
    QAbstractTextDocumentLayout* layout = m_textBrowser->document()->documentLayout();
    const QRect viewport = m_textBrowser->viewport()->geometry();
    const QRectF top = layout->blockBoundingRect(m_rowBlocks.at(row));
    // The last row runs to the end of the document.
    const QTextBlock next = endOfRow(row);
    const qreal bottom = next.isValid() ? layout->blockBoundingRect(next).top()
                                        : layout->blockBoundingRect(m_textBrowser->document()->lastBlock()).bottom();
    const int shift = viewport.top() - m_textBrowser->verticalScrollBar()->sliderPosition();
    return QRect(QPoint(int(top.left()) + viewport.left(), int(top.top()) + shift),
                 QPoint(int(top.right()) + viewport.left(), int(bottom) + shift));
}

void SimpleTextViewWidget::setTextBrowserVerticalScrollValue(int pos)
{
    if (m_rowBlocks.isEmpty() || !m_lazy)
        return;
    if (m_filling) {
        // A row being made changed the model; the layout is not current
        // until this fill ends.
        QTimer::singleShot(0, this, &SimpleTextViewWidget::loadRowsInView);
        return;
    }
    const bool up = pos < m_lastBrowserScroll;
    int row = getCursorPositionFrameIndex(QPoint(m_textBrowser->width() / 2, 1));
    if (row < 0 || row >= m_rowBlocks.size())
        return;
    QAbstractTextDocumentLayout* layout = m_textBrowser->document()->documentLayout();
    if (up) {
        // The row at the viewport's bottom, found down from the top one: the
        // layout's hit test of a point on the document's last line of pixels
        // walks every block from the start.
        const int bottom = m_textBrowser->verticalScrollBar()->sliderPosition() + m_textBrowser->height() - 1;
        while (row + 1 < m_rowBlocks.size() && layout->blockBoundingRect(m_rowBlocks.at(row + 1)).top() <= bottom)
            ++row;
        m_lastRow = row;
    }
    const int start = row;
    const int startBottom = up ? layout->blockBoundingRect(m_rowBlocks.at(start)).toRect().bottom() + 1 : 0;
    const QRect viewport = m_textBrowser->viewport()->geometry();
    // Every row loaded lays out the whole document again: the rows of one
    // fill go in under one edit block, laid out once.
    m_filling = true;
    if (up) {
        // A row loaded grows downwards and pushes the row at the bottom down,
        // and the view follows that row (below): what ends in view above it
        // is what fills the space from its row block to the viewport's top,
        // not the empty rows that stood there, most of which the loaded ones
        // push out of view. Load as many as the rows' mean height says fill
        // that space, lay them out, and look again.
        const qreal space = startBottom - m_textBrowser->verticalScrollBar()->sliderPosition();
        const auto topOf = [&](int r) { return layout->blockBoundingRect(m_rowBlocks.at(r)).top(); };
        QTextCursor edit(m_textBrowser->document());
        edit.beginEditBlock();
        updateHtml(start, false);
        edit.endEditBlock();
        for (int top = start; top > 0;) {
            const qreal covered = layout->blockBoundingRect(m_rowBlocks.at(start)).bottom() + 1 - topOf(top);
            if (covered >= space)
                break;
            const int from = top;
            const int rows = m_rowHeight > 0 ? int(std::ceil((space - covered) / m_rowHeight)) : 1;
            edit.beginEditBlock();
            for (int k = 0; k < std::max(1, rows) && top > 0; ++k)
                updateHtml(--top, false);
            edit.endEditBlock();
            m_rowHeight = std::max(qreal(1), topOf(from) - topOf(top)) / (from - top);
        }
    } else {
        // A row loaded moves the rows below it, which are known to be in
        // view only once it is laid out: load as many as the rows' mean
        // height says fit, lay them out, and look again.
        while (row < m_rowBlocks.size()) {
            const QRect rect = rowRect(row);
            if (!rect.intersects(viewport))
                break;
            if (m_rowBlocks.at(row).userData()) {
                // A row in view already loaded gives the first guess of a
                // row's height.
                if (m_rowHeight <= 0)
                    m_rowHeight = std::max(1, rect.height());
                ++row;
                continue;
            }
            QTextCursor edit(m_textBrowser->document());
            edit.beginEditBlock();
            updateHtml(row, false);
            int last = row;
            if (m_rowHeight > 0)
                for (qreal y = rect.top() + m_rowHeight; last + 1 < m_rowBlocks.size() && y < viewport.bottom();
                     y += m_rowHeight)
                    updateHtml(++last, false);
            edit.endEditBlock();
            if (last >= m_rowBlocks.size())
                break;
            const int height = rowRect(last).bottom() - rowRect(row).top();
            m_rowHeight = qreal(std::max(1, height)) / (last - row + 1);
        }
    }
    m_filling = false;
    if (up) {
        // Rows loaded above the one in view push it down: move with it.
        const int bottom = layout->blockBoundingRect(m_rowBlocks.at(start)).toRect().bottom() + 1;
        if (bottom != startBottom) {
            QScrollBar* bar = m_textBrowser->verticalScrollBar();
            bar->setValue(bar->value() + bottom - startBottom);
            pos = bar->value();
        }
    }
    m_lastBrowserScroll = pos;
    scrollToTextBrowserPos(pos);
}

void SimpleTextViewWidget::scrollToTextBrowserPos(int pos)
{
    m_scrollSync = false;
    // Inside the first line of pixels: on the edge between two blocks the
    // layout answers the upper one.
    const int hit = m_textBrowser->document()->documentLayout()->hitTest(
        QPointF(m_textBrowser->width() / 2, pos + 0.5), Qt::FuzzyHit);
    const QTextBlock block = m_textBrowser->document()->findBlock(std::max(0, hit));
    const int row = std::max(0, rowAtPosition(block.position()));
    if (verticalScrollBar()->value() != row)
        verticalScrollBar()->setValue(row);
    m_scrollSync = true;
}

void SimpleTextViewWidget::setVerticalScrollBarRange(int minVal, int maxVal)
{
    if (!m_lazy)
        return;
    verticalScrollBar()->setRange(minVal, maxVal);
    showOwnScrollBar(maxVal > 0);
}

void SimpleTextViewWidget::setVerticalScrollValue(int pos)
{
    if (m_scrollSync && m_lazy)
        updateHtml(pos, true);
}

void SimpleTextViewWidget::onTextBrowserTextChanged()
{
    if (m_lazy)
        callRangeAtFunction();
}

QVariant SimpleTextViewWidget::getParaHtml(QVariant index)
{
    const int row = index.toInt();
    const int rows = m_model ? m_model->rowCount() : 0;
    if (!m_model || rows <= 0 || row > rows - 1)
        return kEmptyParagraph;
    bool parsed = false;
    QString html = row < 0 ? kEmptyParagraph : paragraphText(row, &parsed);
    if (html.isNull())
        html = kEmptyParagraph;
    m_parsedContent = parsed;
    if (row == rows - 1 && m_model->canFetchMore(QModelIndex())) {
        m_model->fetchMore(QModelIndex());
        // Later: this row is being loaded now, and loading the rows in
        // view would ask for it again.
        QTimer::singleShot(0, this, &SimpleTextViewWidget::loadRowsInView);
    }
    return adaptParagraphHtml(html, m_styleMap);
}

int SimpleTextViewWidget::getParaCount()
{
    if (!m_model)
        return 0;
    return m_model->rowCount(m_model->index(0, 0).parent());
}

void SimpleTextViewWidget::getStyleSheet()
{
    const int style = Core::DocumentSettingData::instance().styleIndex;
    QString path = Vesk::Settings::getCssStyleFilePath(style);
    if (style != m_loadedStyleIndex)
        m_styleMap.clear();
    m_loadedStyleIndex = style;
    if (!m_styleMap.isEmpty())
        return;
    path.replace(QStringLiteral("qrc:/"), QStringLiteral(":/"));
    readStyleSheetFile(path);
    readStyleSheetFile(QStringLiteral(":/Resources/css/WebengineStyle.css"));
}

void SimpleTextViewWidget::readStyleSheetFile(const QString& path)
{
    SimpleTextView::readStyleSheetFile(path, m_styleMap);
}

// --- model changes

void SimpleTextViewWidget::onUpdateView()
{
    loadRowsInView();
}

void SimpleTextViewWidget::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                         const QVector<int>&)
{
    if (m_lazy)
        dropPendingQuery();
    // Changed rows are made again: at once when every row is loaded, else
    // when they are next in view.
    for (int row = std::max(0, topLeft.row()); row <= bottomRight.row() && row < m_rowBlocks.size(); ++row) {
        if (!m_rowBlocks.at(row).isValid() || !m_rowBlocks.at(row).userData())
            continue;
        unloadRow(row);
        if (!m_lazy)
            loadRow(row);
    }
    loadRowsInView();
}

void SimpleTextViewWidget::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    onDataChanged(topLeft, bottomRight, QVector<int>());
}

void SimpleTextViewWidget::onRowsInserted(const QModelIndex&, int, int)
{
    loadRowsInView();
}

void SimpleTextViewWidget::onRowsMoved(const QModelIndex&, int, int, const QModelIndex&, int)
{
    loadRowsInView();
}

void SimpleTextViewWidget::onRowsRemoved(const QModelIndex&, int, int)
{
    loadRowsInView();
}

// --- clicks, item selection and the context menu

void SimpleTextViewWidget::onAnchorClicked(const QUrl& link)
{
    emit userEvent(QVariant(eventOfLink(link.toString(QUrl::FullyEncoded))));
}

void SimpleTextViewWidget::onTextBrowserClicked(QPoint pt)
{
    if (m_ownSelectionMode != QAbstractItemView::SingleSelection)
        return;
    setItemBackgroundColor(m_clickedRow, Qt::transparent);
    m_clickedRow = getCursorPositionFrameIndex(pt);
    setItemBackgroundColor(m_clickedRow, Qt::lightGray);
    selectionChanged(m_clickedRow, m_clickedRow, QItemSelectionModel::Clear);
}

void SimpleTextViewWidget::setItemBackgroundColor(int row, const QColor& color)
{
    if (row < 0 || row >= m_rowBlocks.size())
        return;
    QTextBlockFormat format;
    format.setBackground(QBrush(color));
    const QTextBlock end = endOfRow(row);
    int painted = 0;
    for (QTextBlock block = m_rowBlocks.at(row); block.isValid() && block != end && painted < kMaxPaintedBlocks;
         block = block.next(), ++painted)
        QTextCursor(block).mergeBlockFormat(format);
}

void SimpleTextViewWidget::selectionChanged(int startIndex, int endIndex, int selectionType)
{
    m_itemGesture.select(m_itemSelectionModel, startIndex, endIndex, selectionType);
}

QString SimpleTextViewWidget::getSelectedItems(int startIndex, int endIndex)
{
    return Core::ItemSelectionGesture::selectedRows(m_itemSelectionModel, startIndex, endIndex);
}

// This view does not mark item-selected rows or the current row: the
// selection lives in the item selection model (read through getSelectedItems)
// and only the web view repaints rows from it.
void SimpleTextViewWidget::onSelectionChanged(const QItemSelection&, const QItemSelection&) {}

void SimpleTextViewWidget::onCurrentChanged(const QModelIndex&, const QModelIndex&) {}

void SimpleTextViewWidget::requestContextMenu(QVariant x, QVariant y, QVariant button)
{
    int px = x.toInt();
    if (px < 0 || px > width())
        px = width() / 2;
    int py = y.toInt();
    if (py < 0 || py > height())
        py = height() / 2;
    const int pressed = button.toInt();
    if (!m_parsedContent) {
        emit customContextMenuRequested(QPoint(px, py));
        return;
    }
    const bool selected = m_selectionRange && !m_selectionRange->isEmpty();
    if (pressed != 2 && !(pressed == 0 && selected))
        return;
    // A right click on a caret takes the word there.
    if (pressed == 2 && m_selectionRange && m_selectionRange->isEmpty()) {
        m_selectionRange->normalizeToWordBoundary();
        if (!m_selectionRange->isEmpty())
            setSelectionRange(ConstRangePointer(m_selectionRange->clone()));
    }
    emit customContextMenuRequested(QPoint(px, py));
}

} // namespace Vesk::UI::SimpleTextView
