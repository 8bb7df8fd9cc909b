#pragma once

#include <Qt>

namespace Vesk {

// Item-data roles of the system's models. Numbers are shared by every
// library, so a view can read a model it did not make.
enum ItemDataRole
{
    DocumentRole = Qt::UserRole + 1000, // 1256
    IdRole = 1257,
    TypeRole = 1258,
    SeriesItemRole = 1259, // std::shared_ptr<Vesk::IAbstractItem>
    SearchResultScoreRole = 1260,
    RawTextRole = 1261,
    FacetItemCountRole = 1262,
    FacetSelectedItemRole = 1263,
    FacetItemsRole = 1264,
    MultiValueColumnRole = 1265,
    IRangeRole = 1266,
    DomainTypeRole = 1267,
    NormalizedTextRole = 1268,
    TreeNodeRole = 1269,
    DocItemRole = 1270,
    FavoriteRole = 1287,
    SortRole = 1299
};

static_assert(DocumentRole == 1256);

} // namespace Vesk
