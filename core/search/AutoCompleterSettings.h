#pragma once

#include "platform/os/Export.h"

#include <QMetaType>
#include <QtGlobal>

namespace Vesk {

// How a completer on a line edit behaves: seven 32-bit values.
struct VESK_EXPORT AutoCompleterSettings
{
    enum FilterMode : qint32
    {
        StartsWith = 0,
        Contains = 1,
        EndsWith = 2
    };

    // The fewest characters that start a completion.
    qint32 minimumPrefixLength = 1;
    // Rows the pop-up shows at once.
    qint32 visibleRows = 20;
    // How long typing must pause before completing, in milliseconds.
    qint32 delay = 300;
    // 0 letter case does not count, 1 it does.
    qint32 caseSensitive = 0;
    qint32 filterMode = StartsWith;
    // 1 completes the word before the cursor and replaces only it; 0 the
    // whole text. Completers of search lines set it.
    qint32 wordMode = 0;
    qint32 reserved = 0;

    bool operator==(const AutoCompleterSettings& other) const;
    bool operator!=(const AutoCompleterSettings& other) const { return !(*this == other); }
};

} // namespace Vesk

Q_DECLARE_METATYPE(Vesk::AutoCompleterSettings)
