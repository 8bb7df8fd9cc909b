#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QString>

#include <atomic>

class QIODevice;

namespace Vesk::Media {

enum class FlashMovieCheck
{
    Whole,         // as far as can be told without playing it
    Missing,       // no such file, or not readable
    Damaged,       // not a Flash movie, cut short, or not a regular file
    TooManyFrames, // whole, but of a frame count the player shows blank
    NotCopied,     // the copy could not be written
    Stopped        // not judged: asked to stop first
};

// Tells a Flash movie that cannot play from one that may: the header, the
// length it declares against the file's (a file far longer than its movie is
// refused unread, and so is a movie declaring more than any gallery holds),
// the compressed stream (zlib or LZMA) and the chain of tags, which a
// truncated file breaks. Only tag heads are read of an uncompressed movie,
// and a compressed one is unpacked a chunk at a time, so memory stays small;
// a large file still takes a while to unpack: call it off the GUI thread.
// Only a regular file is read: a pipe or a device in the movie's place is
// damaged, and is never opened so that it could block.
// `frames`, when given, takes the frames the movie shows once they were
// counted.
VESK_EXPORT FlashMovieCheck checkFlashMovie(const QString& path, int* frames = nullptr);
VESK_EXPORT FlashMovieCheck checkFlashMovieData(const QByteArray& data, int* frames = nullptr);

// Copies the movie into `copy` (open for reading and writing, empty) and
// judges the copy, as checkFlashMovie does: whoever plays the copy plays
// the bytes that were judged, whatever happens to the file afterwards.
// Once `stop` is set, the work ends within a chunk, with Stopped.
VESK_EXPORT FlashMovieCheck copyFlashMovie(const QString& path, QIODevice& copy, int* frames = nullptr,
                                           const std::atomic<bool>* stop = nullptr);

} // namespace Vesk::Media
