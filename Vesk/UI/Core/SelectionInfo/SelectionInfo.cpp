/*
 * Converts a text selection to a JSON record and resolves the fields of such a record back to a
 * range in the document. Both directions need a document model: writing takes row numbers from it,
 * reading takes the document. An item is found again by its story name and serial number, with
 * offsets in countable units. When a page is given, it is tried first, and a failed page lookup
 * mostly falls through to the stories.
 */
#include "Vesk/UI/Core/SelectionInfo/SelectionInfo.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/ISection.h"
#include "core/document/IStory.h"
#include "core/document/Model.h"
#include "core/document/StoryNames.h"

#include <QDebug>

#include <exception>

namespace Vesk::UI::Core {

using namespace Vesk::Document;

namespace {

QString storyNameOf(const std::shared_ptr<const IDocItem>& item)
{
    // An item may have no story, so the pointer is tested before its type is read.
    auto story = item->getStory();
    return story ? storyNames().name(story->getType()) : QString(QLatin1String(""));
}

} // namespace

QString SelectionInfo::fromRange(const IRange& range, const QAbstractItemModel* model)
{
    // The cast gives null for a null model as well as for one of another class.
    const auto* documentModel = qobject_cast<const Model*>(model);
    const auto start = range.getStartItem();
    const auto end = range.getEndItem();
    if (!documentModel || !start || !end)
        return QString();
    // Every arg call fills the lowest marker left, so the calls must keep the order of the
    // numbers; %10 is read as ten, not as %1 and a zero. A start in row 12 at countable offset 5
    // gives para12 and offsetChildS 5. The row lookup takes the offset in the range's default unit
    // instead.
    return QStringLiteral(
               "{\"StartParaId\":\"para%1\",\"offsetChildS\":%2,\"offsetParentS\":%3,"
               "\"startItemNo\":\"%4\",\"startStory\":\"%5\",\"EndParaId\":\"para%6\","
               "\"offsetChildE\":%7,\"offsetParentE\":%8,\"endItemNo\":\"%9\",\"endStory\":\"%10\"}")
        .arg(documentModel->getDocItemIndex(start, range.getStartOffset()).row())
        .arg(range.getStartOffset(RangeUnit::Countable))
        .arg(0)
        .arg(start->getSerialNo())
        .arg(storyNameOf(start))
        .arg(documentModel->getDocItemIndex(end, range.getEndOffset()).row())
        .arg(range.getEndOffset(RangeUnit::Countable))
        .arg(0)
        .arg(end->getSerialNo())
        .arg(storyNameOf(end));
}

std::shared_ptr<IRange> SelectionInfo::toRange(const QAbstractItemModel* model, const QVariant& startIndex,
                                               const QVariant& startStory, const QVariant& startItemNo,
                                               const QVariant& startOffset, const QVariant& endIndex,
                                               const QVariant& endStory, const QVariant& endItemNo,
                                               const QVariant& endOffset, const QVariant& startPage,
                                               const QVariant&)
{
    // One filled value of the three is enough to go on.
    if (startIndex.toString().isEmpty() && endIndex.toString().isEmpty() && startPage.toString().isEmpty())
        return nullptr;
    const auto* documentModel = qobject_cast<const Model*>(model);
    const auto document = documentModel ? documentModel->getDocument() : nullptr;
    if (!document)
        return nullptr;
    // Records come from the page: a story name it made up or a book that
    // cannot be read gives no range, never an exception through the bridge.
    try {
        if (!startPage.toString().isEmpty()) {
            // Text that is not a number converts to 0, so an empty start index means the first
            // row. A row past the end stops the whole lookup, but a missing item, section or page
            // goes on to the stories.
            const int row = startIndex.toInt();
            if (row >= documentModel->rowCount())
                return nullptr;
            const auto item = documentModel->getDocItemByIndex(row, 0);
            if (const auto section = item ? item->getSection() : nullptr) {
                if (const auto page = document->getPageByNo(section->getTitle(), startPage.toString()))
                    return page->getRange(document->getMainStory());
            }
        }
        const QString startName = startStory.toString();
        const QString endName = endStory.toString();
        if (startName.isEmpty() || endName.isEmpty())
            return nullptr;
        const StoryType startType = storyNames().value(startName);
        const auto startStoryOf = document->getStory(startType, QString());
        if (!startStoryOf)
            return nullptr;
        const std::shared_ptr<const IDocItem> first =
            document->getItemBySerialNo(startStoryOf, startItemNo.toInt());
        if (!first)
            return nullptr;
        const StoryType endType = storyNames().value(endName);
        const auto endStoryOf = document->getStory(endType, QString());
        // A range stays within one story. Once the types agree, endStoryOf comes from the same
        // lookup as startStoryOf, which was tested above.
        if (endType != startType)
            return nullptr;
        const std::shared_ptr<const IDocItem> last =
            document->getItemBySerialNo(endStoryOf, endItemNo.toInt());
        if (!last)
            return nullptr;
        auto range = first->getRange();
        if (!range)
            return nullptr;
        // The range starts out as the first item's own, so the end is carried to the last item
        // before the start is moved by its offset.
        range->setEndItem(last, endOffset.toInt(), RangeUnit::Countable);
        range->moveStart(startOffset.toInt(), RangeUnit::Countable);
        return range;
    } catch (const std::exception& e) {
        qWarning() << "Selection record not resolved:" << e.what();
        return nullptr;
    }
}

} // namespace Vesk::UI::Core
