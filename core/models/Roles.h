#pragma once

#include <Qt>

namespace Vesk {

// Item-data roles shared by the models and views of the system.
enum Role
{
    DocumentRole = Qt::UserRole + 1000, // 1256
    IdRole = 1257,
    TypeRole = 1258,
    SeriesItemRole = 1259,
    ScoreRole = 1260,
    RawTextRole = 1261,
    FacetCountRole = 1262,
    FacetSelectedItemRole = 1263,
    FacetItemsRole = 1264,
    MultiValueRole = 1265,
    IRangeRole = 1266,
    DomainTypeRole = 1267,
    NormalisedRole = 1268,
    TreeNodeRole = 1269,
    DocItemRole = 1270,
    FavoriteRole = 1287, // bool: a series is a favourite (library model)
    SortRole = 1299,     // the key the list panel's views sort by
};

} // namespace Vesk
