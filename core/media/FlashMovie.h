#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QString>

namespace Vesk::Media {

enum class FlashMovieCheck
{
    Whole,        // as far as can be told without playing it
    Missing,      // no such file, or not readable
    Damaged,      // not a Flash movie, or cut short
    TooManyFrames // whole, but of a frame count the player shows blank
};

// Tells a Flash movie that cannot play from one that may: the header, the
// length it declares against the file's (a file far longer than its movie is
// refused unread, and so is a movie declaring more than any gallery holds),
// the compressed stream and the chain of tags, which a truncated file
// breaks. Movies compressed with LZMA are checked by their lengths only.
// Only tag heads are read of an uncompressed movie, and a compressed one is
// unpacked a chunk at a time, so memory stays small; a large file still
// takes a while to unpack: call it off the GUI thread.
// `frames`, when given, takes the frames the movie shows once they were
// counted (not for LZMA).
VESK_EXPORT FlashMovieCheck checkFlashMovie(const QString& path, int* frames = nullptr);
VESK_EXPORT FlashMovieCheck checkFlashMovieData(const QByteArray& data, int* frames = nullptr);

} // namespace Vesk::Media
