#pragma once

#include <QMetaType>

namespace Vesk {

// Kinds of download items; the numbers are stored in the download database.
enum class DownloadItemType
{
    Book = 1,
    SampleBook = 2,
    PDFBook = 3,
    MediaDataFile = 6
};

enum class Platform
{
    WINDOWS = 0,
    LINUX = 1
};

inline Platform getPlatform()
{
    return Platform::LINUX;
}

} // namespace Vesk

Q_DECLARE_METATYPE(Vesk::DownloadItemType)
