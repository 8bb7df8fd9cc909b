// The researches of a range: the anchors of the user's notes in the book's
// research database.

#include "document/odb/Document.h"
#include "document/odb/Mapping.h"
#include "document/odb/Range.h"
#include "document/odb/Research.h"

namespace Vesk::Document::ODB {

namespace {
std::shared_ptr<const Document> documentOf(const std::shared_ptr<const DocItem>& item)
{
    return item ? std::dynamic_pointer_cast<const Document>(item->getDocument()) : nullptr;
}
} // namespace

QVector<std::shared_ptr<IResearch>> Range::getResearches(IResearch::Types types) const
{
    auto document = documentOf(startItem);
    if (!document || !document->hoppedToHavingResearch() || !isValid())
        return {};
    auto tm = document->researchTransaction();
    if (!tm)
        return {};
    const int S = startItem->getSerialNo();
    const int E = endItem->getSerialNo();
    const int s = startOffset;
    const int e = endOffset;
    const auto startSerial = col("Research", "startItemSerialNo");
    const auto startInItem = col("Research", "startOffsetInItem");
    const auto endSerial = col("Research", "endItemSerialNo");
    const auto endInItem = col("Research", "endOffsetInItem");
    // A research that touches the range's start still overlaps it; one that
    // starts at its end only when that end closes its item.
    const Db::Query startsAfter = getEndBoundary().isEndOfItem() ? startInItem > e : startInItem >= e;
    const Db::Query outside = endSerial < S || (endSerial == S && endInItem < s) || startSerial > E ||
                              (startSerial == E && startsAfter);
    QVector<std::shared_ptr<IResearch>> researches;
    for (auto& research : Db::query<Research>(tm->database(), !outside && researchTypeFilter(types))) {
        research->setDocument(document);
        researches << research;
    }
    return researches;
}

std::shared_ptr<IResearch> Range::nearestResearch(IResearch::Types types, bool forward) const
{
    auto document = documentOf(startItem);
    if (!document || !document->hoppedToHavingResearch())
        return nullptr;
    auto tm = document->researchTransaction();
    if (!tm)
        return nullptr;
    const int S = startItem->getSerialNo();
    const int s = startOffset;
    const auto startSerial = col("Research", "startItemSerialNo");
    const auto startInItem = col("Research", "startOffsetInItem");
    const Db::Query position = forward ? (startSerial > S || (startSerial == S && startInItem > s))
                                       : (startSerial < S || (startSerial == S && startInItem < s));
    const char* direction = forward ? "ASC" : "DESC";
    const Db::Query condition = (position && researchTypeFilter(types)) + "ORDER BY" + startSerial +
                                direction + "," + startInItem + direction + "," + col("Research", "id") +
                                direction;
    auto research = Db::queryOne<Research>(tm->database(), condition);
    if (research)
        research->setDocument(document);
    return research;
}

std::shared_ptr<IResearch> Range::getNextResearch(IResearch::Types types) const
{
    return nearestResearch(types, true);
}

std::shared_ptr<IResearch> Range::getPreviousResearch(IResearch::Types types) const
{
    return nearestResearch(types, false);
}

std::shared_ptr<IResearch> Range::createResearch(IResearch::Type type, const QString& data)
{
    auto document = documentOf(startItem);
    // An anchor is only made over a stretch that is there: both ends set and
    // the end not before the start.
    if (!document || !document->hasResearchEnabled() || !isValid())
        return nullptr;
    auto tm = document->researchTransaction();
    if (!tm)
        return nullptr;
    auto research = std::make_shared<Research>(type, data, *this);
    Db::persist(tm->database(), *research);
    tm->commitIfOwner();
    // Handed out like every research of the book: knowing its document.
    research->setDocument(document);
    return research;
}

} // namespace Vesk::Document::ODB
