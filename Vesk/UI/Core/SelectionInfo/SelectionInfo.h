#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QString>
#include <QVariant>

#include <memory>

class QAbstractItemModel;

namespace Vesk::Document {
class IRange;
}

namespace Vesk::UI::Core {

// The record in which a selection, a caret or a point travels between a
// text view and the HTML it shows: the model row of each end, the item's
// serial number and story name, and the offset into the item in counted
// characters (the unit of the page's offsets, Utility::CharProcess).
class VESK_EXPORT SelectionInfo
{
public:
    // The JSON record of a range shown in a document model (Document::Model);
    // empty for any other model or an invalid range.
    static QString fromRange(const Vesk::Document::IRange& range, const QAbstractItemModel* model);

    // The range a record names, in the document of a document model; empty
    // when it cannot be resolved (no indexes and no page, another model, an
    // unknown or empty story, ends in two stories, missing items). With a
    // page, the page's main text when the start row's volume has it.
    static std::shared_ptr<Vesk::Document::IRange>
    toRange(const QAbstractItemModel* model, const QVariant& startIndex, const QVariant& startStory,
            const QVariant& startItemNo, const QVariant& startOffset, const QVariant& endIndex,
            const QVariant& endStory, const QVariant& endItemNo, const QVariant& endOffset,
            const QVariant& startPage = QString(QLatin1String("")),
            const QVariant& endPage = QString(QLatin1String("")));
};

} // namespace Vesk::UI::Core
