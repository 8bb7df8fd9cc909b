#pragma once

#include "core/base/EnumNames.h"
#include "platform/os/Export.h"

#include <QString>

namespace Vesk::Library {

// The library's fields: one column of the library model per field, and the
// names under which a series item gives the field's values.
enum class FieldName
{
    Favorite = 0,
    SeriesOrder = 1,
    Title = 2,
    Author = 3,
    Language = 4,
    VolumeCount = 5,
    Century = 6,
    AuthorReligion = 7,
    PublishYear = 8,
    Publisher = 9,
    PublishPlace = 10,
    Creators = 11,
    Subject = 12,
    DeadDate = 13,
    AutomationNumber = 14,
    NumberOfDownloadedVolumes = 15,
    NumberOfIndexedVolumes = 16,
    CoverImage = 17,
    Description = 18,
    IsBooklet = 19,
    IsPdf = 20,
    Authors = 21
};

constexpr int FieldCount = 22;

// The field's name, such as "Title" or "Volume Count"; empty for a number
// outside the fields.
VESK_EXPORT QString toString(FieldName field);
VESK_EXPORT std::string toStdString(FieldName field);
// The field a name stands for (compared without regard to case), or
// `fallback` when no field has that name.
VESK_EXPORT int fieldFromName(const QString& name, int fallback);

VESK_EXPORT void initFieldNames();
inline void veskInitEnumNames(FieldName)
{
    initFieldNames();
}

} // namespace Vesk::Library
