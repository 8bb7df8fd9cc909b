#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QVector>

namespace Vesk::UI::SlideShow {

// One slide: the local path of its picture ("/" separators, no scheme) and
// values that travel with it for the owner of the list.
struct VESK_EXPORT SlideData
{
    QString imagePath;
    QString extraText1;
    QString extraText2;
    int extraValue = 0;

    bool operator==(const SlideData& other) const
    {
        return imagePath == other.imagePath && extraText1 == other.extraText1 &&
               extraText2 == other.extraText2 && extraValue == other.extraValue;
    }
    bool operator!=(const SlideData& other) const { return !(*this == other); }
};

} // namespace Vesk::UI::SlideShow
