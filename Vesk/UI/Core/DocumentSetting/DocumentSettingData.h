#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QString>

class QDataStream;

namespace Vesk::UI::Core {

// How book text is displayed. Every book page keeps a copy; one current
// value holds the settings last chosen anywhere, and its changes are
// announced through the application controller. Nothing is validated.
class VESK_EXPORT DocumentSettingData
{
public:
    bool showFootnote = true;
    bool showCaret = false;
    bool showPageBreak = true;
    bool showDiacritics = true;
    bool showEndOfLine = false;
    // A style-sheet colour text; null or empty: the theme's background.
    QString backColor;
    // The style markup of the chosen font style.
    QString style;
    // Which of the five font styles, 0 to 4.
    qint32 styleIndex = 0;
    double zoomFactor = 1.0;

    // All members but styleIndex are equal.
    bool operator==(const DocumentSettingData& other) const;

    // The current value; GUI thread only.
    static const DocumentSettingData& instance();
    // Replaces the current value when it differs (as operator== says), then
    // announces the change; an equal value is dropped.
    static void setGlobalDocumentSettingData(const DocumentSettingData& data);
};

VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const DocumentSettingData& data);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, DocumentSettingData& data);

} // namespace Vesk::UI::Core
