#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QString>

namespace Vesk::Media {

enum class FlashMovieCheck
{
    Whole,   // as far as can be told without playing it
    Missing, // no such file, or not readable
    Damaged  // not a Flash movie, or cut short
};

// Tells a Flash movie that cannot play from one that may: the header, the
// length it declares, the compressed stream and the chain of tags, which a
// truncated file breaks. Movies compressed with LZMA are checked by their
// lengths only; very large ones by their header.
VESK_EXPORT FlashMovieCheck checkFlashMovie(const QString& path);
VESK_EXPORT FlashMovieCheck checkFlashMovieData(const QByteArray& data);

} // namespace Vesk::Media
