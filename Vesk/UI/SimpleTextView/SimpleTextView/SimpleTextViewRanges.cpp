// How the text-browser view maps between points and text positions of its
// browser and the document ranges its users speak of.
#include "Vesk/UI/SimpleTextView/SimpleTextView/SimpleTextViewWidget.h"

#include "Vesk/UI/Core/SelectionInfo/SelectionInfo.h"
#include "Vesk/UI/SimpleTextView/SimpleTextView/TextBlockUserData.h"
#include "Vesk/UI/SimpleTextView/SimpleTextView/TextBrowser.h"

#include "core/document/IDocItem.h"
#include "core/document/Model.h"
#include "core/text/CharProcess.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace Vesk::UI::SimpleTextView {

using Vesk::Document::IRange;
using Vesk::Document::Model;
using Vesk::Document::RangeUnit;

namespace {

// A character reference of the paragraph HTML at `at` ("&amp;"), as the one
// character it stands for; a null character when there is none there.
QChar characterReference(const QString& html, int at, int* length)
{
    static const QRegularExpression reference(QStringLiteral("^&(#x[0-9A-Fa-f]{1,4}|#[0-9]{1,5}|amp|lt|gt|quot|apos);"));
    const QRegularExpressionMatch m =
        reference.match(html, at, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption);
    if (!m.hasMatch())
        return QChar();
    *length = m.capturedLength();
    const QString name = m.captured(1);
    if (name.startsWith(QLatin1String("#x")))
        return QChar(name.mid(2).toUShort(nullptr, 16));
    if (name.startsWith(QLatin1Char('#')))
        return QChar(name.mid(1).toUShort());
    if (name == QLatin1String("amp"))
        return QLatin1Char('&');
    if (name == QLatin1String("lt"))
        return QLatin1Char('<');
    if (name == QLatin1String("gt"))
        return QLatin1Char('>');
    return name == QLatin1String("quot") ? QLatin1Char('"') : QLatin1Char('\'');
}

} // namespace

// An empty callback is the sign that no question is waiting; callRangeAtFunction tests for it.
void SimpleTextViewWidget::dropPendingQuery()
{
    m_queryPoint = QPoint();
    m_queryCallback = nullptr;
}

// Finds the text position nearest the point, then the row holding that position. Where no row
// holds it, the row of the previous look-up is answered, or -1 if there are no rows. The answer is
// remembered even though the method is const, so each call influences the next fallback.
int SimpleTextViewWidget::getCursorPositionFrameIndex(const QPoint& point) const
{
    const int position = m_textBrowser->cursorForPosition(point).position();
    int row = rowAtPosition(position);
    if (row < 0)
        row = m_rowBlocks.isEmpty() ? -1 : m_lastRow;
    m_lastRow = row;
    return row;
}

// Answers before it returns, unlike rangeAt, and always with offset 0. Without a model or callback
// nobody is called, but the remembered row still changes.
void SimpleTextViewWidget::indexAt(const QPoint& point, std::function<void(const QModelIndex&, int)> callback) const
{
    const int row = getCursorPositionFrameIndex(point);
    if (m_model && callback)
        callback(m_model->index(row, 0), 0);
}

void SimpleTextViewWidget::rangeAt(const QPoint& point,
                                   std::function<void(std::shared_ptr<const IRange>)> callback) const
{
    // A newer question replaces one not answered yet.
    m_queryPoint = point;
    m_queryCallback = std::move(callback);
    // The timer's function is not const while this method is, hence the cast. The widget is the
    // timer's context object, so nothing fires once it is destroyed. Of two questions within 100
    // ms, the first timer answers the newer one and the second finds no callback left.
    auto* self = const_cast<SimpleTextViewWidget*>(this);
    QTimer::singleShot(100, self, [self] { self->callRangeAtFunction(); });
}

void SimpleTextViewWidget::callRangeAtFunction()
{
    if (!m_queryCallback)
        return;
    const int row = getCursorPositionFrameIndex(m_queryPoint);
    // Dropped before the answer, which may ask again.
    const auto callback = std::move(m_queryCallback);
    dropPendingQuery();
    // The callback gets null when the row gives no range.
    callback(creatRangeFromInfo(row));
    if (!m_notShownYet)
        m_currentRow = row;
}

void SimpleTextViewWidget::scrollToRange(std::shared_ptr<const IRange> range, QAbstractItemView::ScrollHint)
{
    const auto* model = qobject_cast<const Model*>(m_model);
    if (!range || !model)
        return;
    // Only the start of the range decides the row; its end and the scroll hint play no part.
    const int row = model->getDocItemIndex(range->getStartItem(), range->getStartOffset(), nullptr).row();
    if (row < 0)
        return;
    updateHtml(row, true);
    m_currentRow = row;
}

// Keeps a normalized copy, so the caller's range is not changed and later changes to it do not
// reach the view. A null range clears the selection. Unlike the overload taking rows and offsets,
// this one emits no signal.
void SimpleTextViewWidget::setSelectionRange(std::shared_ptr<const IRange> range)
{
    m_selectionRange = range ? range->clone() : nullptr;
    if (m_selectionRange)
        m_selectionRange->normalize();
}

std::shared_ptr<IRange> SimpleTextViewWidget::selectionRange() const
{
    // A copy again, so callers cannot alter the stored selection.
    return m_selectionRange ? m_selectionRange->clone() : nullptr;
}

// Each call makes a new record that nothing here keeps, so it is the caller's to delete. Without a
// model its indexes stay as constructed.
Core::SelectionModel* SimpleTextViewWidget::selectionModel() const
{
    auto* record = new Core::SelectionModel;
    if (m_model) {
        record->startIndex = m_model->index(0, 0);
        record->endIndex = m_model->index(0, 0);
    }
    return record;
}

// Gives the range of the whole item at the start of the row, not an empty range at that place: the
// four-number overload only serves to find the item.
SimpleTextViewWidget::RangePointer SimpleTextViewWidget::creatRangeFromInfo(int row) const
{
    const RangePointer place = creatRangeFromInfo(row, 0, row, 0);
    return place && place->getStartItem() ? place->getStartItem()->getRange() : nullptr;
}

// Takes the range of the start item and moves its boundaries to the given places, with offsets
// counted in plain text. The result is null without a document model, with a start row outside the
// model, or where the start has no item.
SimpleTextViewWidget::RangePointer SimpleTextViewWidget::creatRangeFromInfo(int startRow, int startOffset,
                                                                            int endRow, int endOffset) const
{
    const auto* model = qobject_cast<const Model*>(m_model);
    if (startRow < 0 || !model || startRow >= model->rowCount() || !model->getDocument())
        return nullptr;
    const Document::RangeBoundary start = model->getRangeBoundaryByIndex(startRow, startOffset, RangeUnit::PlainText);
    const Document::RangeBoundary end = model->getRangeBoundaryByIndex(endRow, endOffset, RangeUnit::PlainText);
    if (!start.getItem())
        return nullptr;
    RangePointer range = start.getItem()->getRange();
    if (!range)
        return nullptr;
    // If the end place has no item, the range keeps the end it had, that of the start item.
    range->setStartBoundary(start);
    if (end.getItem())
        range->setEndBoundary(end);
    return range;
}

SimpleTextViewWidget::RangePointer
SimpleTextViewWidget::creatRangeFromInfo2(const QVariant& startIndex, const QVariant& startStory,
                                          const QVariant& startId, const QVariant& startOffset,
                                          const QVariant& endIndex, const QVariant& endStory, const QVariant& endId,
                                          const QVariant& endOffset, const QVariant& startPage,
                                          const QVariant& endPage) const
{
    // The same resolution as the web view's selection records, an unknown
    // story name giving no range.
    return Core::SelectionInfo::toRange(m_model, startIndex, startStory, startId, startOffset, endIndex, endStory,
                                        endId, endOffset, startPage, endPage);
}

// The points give the rows, while the offsets come from the browser's text cursor: startPt has to
// belong to its anchor and endPt to its position. If either row is outside the laid-out rows, the
// former selection stays and no signal is sent.
void SimpleTextViewWidget::onSelectRange(QPoint startPt, QPoint endPt)
{
    const int startRow = getCursorPositionFrameIndex(startPt);
    if (startRow < 0 || startRow >= m_rowBlocks.size())
        return;
    const QTextCursor cursor = m_textBrowser->textCursor();
    const auto [startOffset, startStory, startId] = getPlainCharCountFromPosition(startPt, cursor.anchor(), startRow);
    const int endRow = getCursorPositionFrameIndex(endPt);
    if (endRow < 0 || endRow >= m_rowBlocks.size())
        return;
    const auto [endOffset, endStory, endId] = getPlainCharCountFromPosition(endPt, cursor.position(), endRow);
    setSelectionRange(startRow, startOffset, startStory, startId, endRow, endOffset, endStory, endId);
}

void SimpleTextViewWidget::setSelectionRange(int startIndex, int startOffset, QString startStory, int startId,
                                             int endIndex, int endOffset, QString endStory, int endId)
{
    // Order is decided by row, then id, then offset. From row 3, id 5, offset 10 to row 3, id 5,
    // offset 4 is backwards, so the ends are swapped and the range runs from 4 to 10.
    const bool backwards = endIndex < startIndex || (endIndex == startIndex && endId < startId) ||
                           (endIndex == startIndex && endId == startId && endOffset < startOffset);
    const QString none = QStringLiteral("");
    m_selectionRange =
        backwards ? creatRangeFromInfo2(endIndex, endStory, endId, endOffset, startIndex, startStory, startId,
                                        startOffset, none, none)
                  : creatRangeFromInfo2(startIndex, startStory, startId, startOffset, endIndex, endStory, endId,
                                        endOffset, none, none);
    // The former selection is already gone at this point, so listeners are told with a null range.
    if (!m_selectionRange) {
        emit selectionRangeChanged(nullptr, true);
        return;
    }
    m_selectionRange->normalize();
    // A selection made backwards has its caret at its start.
    emit selectionRangeChanged(m_selectionRange->clone(), backwards);
}

// Translates a browser position into a document offset by walking the row's stored HTML in step
// with the shown text. It returns the offset, the story name and the id from the tags passed on
// the way. The point is not used.
std::tuple<int, QString, int> SimpleTextViewWidget::getPlainCharCountFromPosition(const QPoint&, int pos, int row)
{
    if (row < 0 || row >= m_rowBlocks.size())
        return {0, QString(), 0};
    const QTextBlock rowBlock = m_rowBlocks.at(row);
    // The cast is unchecked, so user data set on a row's block must be a TextBlockUserData.
    const auto* data = static_cast<const TextBlockUserData*>(rowBlock.userData());
    if (!data)
        return {0, QString(), 0};
    // The characters of the row's text before `pos`: the row's text starts
    // after its row block, and every block passed ends in a separator.
    const QTextBlock block = m_textBrowser->document()->findBlock(pos);
    // With the row block at 100 and pos 112 two blocks further on, two separators are taken off
    // and the target is 112 - 2 - 100 = 10.
    const int target = std::max(0, pos - getBlockDistanceFromStartItem(row, block) - rowBlock.position());

    static const QRegularExpression counted(QStringLiteral("\\s*vesktext\\s*"));
    static const QRegularExpression offsetOf(QStringLiteral("\\s+offset\\s*=\\s*[\"'](\\d+)[\"']"));
    static const QRegularExpression storyOf(QStringLiteral("\\s+story\\s*=\\s*[\"'](\\w+)[\"']"));
    static const QRegularExpression itemOf(QStringLiteral("\\s+id1\\s*=\\s*[\"'](\\d+)[\"']"));
    const QString& html = data->html;
    // plain counts the characters passed and is compared with the target. base is the offset the
    // last marked tag gave, and count the countable characters since then. running is the offset
    // after the last character handled.
    int plain = 0;
    int base = 0;
    int count = 0;
    int running = 0;
    int id = 0;
    QString story;
    bool afterTag = false;
    int blanksAfterTag = 0;
    bool inCounted = false;
    for (int i = 0; i < html.size(); ++i) {
        QChar ch = html.at(i);
        if (ch == QLatin1Char('<')) {
            afterTag = true;
            const int close = html.indexOf(QLatin1Char('>'), i);
            if (close < 0)
                continue;
            const QString tag = html.mid(i, close - i);
            // Whatever tag comes next ends the counted stretch, so marked elements are expected to
            // hold text only.
            if (inCounted)
                inCounted = false;
            else if (counted.match(tag).hasMatch())
                inCounted = true;
            // The offset restarts the count. In <span vesktext offset="40">abc</span> with target
            // 2, base is 40, a and b raise count to 2 if both are countable, and c is answered
            // with 42.
            if (const auto offset = offsetOf.match(tag); offset.hasMatch()) {
                bool ok = false;
                const int value = offset.captured(1).toInt(&ok);
                if (ok)
                    base = value;
                count = 0;
                // Story and id are read only from a tag that also has an offset, and the id only
                // beside a story. Otherwise the values of an earlier tag stay in force. The id is
                // found as id1, the name adaptParagraphHtml gives it.
                if (const auto name = storyOf.match(tag); name.hasMatch()) {
                    story = name.captured(1);
                    if (const auto item = itemOf.match(tag); item.hasMatch()) {
                        const int serial = item.captured(1).toInt(&ok);
                        if (ok)
                            id = serial;
                    }
                }
            }
            // The loop's own increment then steps past the bracket. The blank counter is not reset
            // by a tag, so the blanks in <b> </b> x form one run across both tags.
            i = close;
            continue;
        }
        // A character reference is the one character the browser shows.
        int length = 0;
        if (ch == QLatin1Char('&')) {
            const QChar referenced = characterReference(html, i, &length);
            if (!referenced.isNull()) {
                ch = referenced;
                i += length - 1;
            }
        }
        if (afterTag) {
            if (ch == QLatin1Char(' ')) {
                // Of blanks after a tag the browser shows one, and none at
                // the start of a block.
                if (!isCharAtBlockStart(row, plain))
                    ++blanksAfterTag;
                // A count of 0 means that only blanks at a block start have been met, and 2 or
                // more that the run already had its shown blank. Such blanks move neither counter.
                if (blanksAfterTag != 1) {
                    running = base + count;
                    continue;
                }
            } else {
                afterTag = false;
                blanksAfterTag = 0;
            }
        }
        // Tested before the character is counted, so the offset is the one in front of it.
        if (plain == target)
            return {base + count, story, id};
        ++plain;
        // Text outside a marked element takes up room in the browser but none in the document, so
        // it raises plain alone.
        if (inCounted && Vesk::Utility::CharProcess::isCountableChar(ch))
            ++count;
        running = base + count;
    }
    // The HTML ended before the target was reached, so the place after its last character is the
    // answer.
    return {running, story, id};
}

int SimpleTextViewWidget::getBlockDistanceFromStartItem(int row, const QTextBlock& block) const
{
    if (row < 0 || row >= m_rowBlocks.size())
        return 0;
    int steps = 0;
    // Counts the blocks from the row's first one to the given block, 0 if they are the same. A
    // block that lies before the row is never met; the walk then ends with the document or at 1001
    // steps.
    for (QTextBlock at = m_rowBlocks.at(row); at.isValid() && at != block && steps <= 1000; at = at.next())
        ++steps;
    return steps;
}

// Walks from the row's first block, counting word characters only, and tells whether number n,
// starting from 0, is the first character of its block. The walk is not limited to the row and
// answers false when the document ends first.
bool SimpleTextViewWidget::isCharAtBlockStart(int row, int n) const
{
    if (row < 0 || row >= m_rowBlocks.size() || n < 0)
        return false;
    static const QRegularExpression word(QStringLiteral("[\\w]"));
    QTextCursor cursor(m_textBrowser->document());
    cursor.setPosition(m_rowBlocks.at(row).position());
    while (!cursor.atEnd()) {
        // Has to be read before the move, which takes the cursor past the character in question.
        const bool atBlockStart = cursor.atBlockStart();
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        if (word.match(cursor.selectedText()).hasMatch()) {
            if (n == 0)
                return atBlockStart;
            --n;
        }
        // Brings the anchor up to the cursor, so that the next step selects a single character
        // again.
        cursor.clearSelection();
    }
    return false;
}

} // namespace Vesk::UI::SimpleTextView
