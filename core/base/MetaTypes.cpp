#include "core/base/MetaTypes.h"

#include "core/base/Types.h"
#include "core/document/IRange.h"
#include "core/models/FacetModel.h"
#include "core/search/AutoCompleterSettings.h"
#include "core/search/Document.h"

#include <QMetaType>

namespace Vesk {

void registerMetaTypes()
{
    static const bool once = [] {
        qRegisterMetaType<Vesk::DownloadItemType>("Vesk::DownloadItemType");
        // Readers of the range role look its type up by this name.
        qRegisterMetaType<Vesk::Document::RangeList>(
            "QVector<std::shared_ptr<const Vesk::Document::IRange>>");
        qRegisterMetaType<std::shared_ptr<const Vesk::Document::IRange>>(
            "std::shared_ptr<const Vesk::Document::IRange>");
        // Search results, facets and completion cross from the search
        // workers under these names.
        qRegisterMetaType<std::shared_ptr<Vesk::Search::Document>>("std::shared_ptr<Vesk::Search::Document>");
        qRegisterMetaType<QVector<QAbstractItemModel*>>("QVector<QAbstractItemModel*>");
        qRegisterMetaType<Vesk::CheckItemActions>("CheckItemActions");
        qRegisterMetaType<Vesk::FacetItemData>("Vesk::FacetItemData");
        qRegisterMetaType<QMap<QString, Vesk::FacetItemData>>("QMap<QString,Vesk::FacetItemData>");
        qRegisterMetaType<Vesk::AutoCompleterSettings>("Vesk::AutoCompleterSettings");
        return true;
    }();
    Q_UNUSED(once);
}

} // namespace Vesk
