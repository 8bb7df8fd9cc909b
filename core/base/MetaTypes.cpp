#include "core/base/MetaTypes.h"

#include "core/base/Types.h"
#include "core/document/IRange.h"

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
        return true;
    }();
    Q_UNUSED(once);
}

} // namespace Vesk
