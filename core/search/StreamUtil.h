#pragma once

// Helpers of the search records' stream readers (not installed for other
// libraries): a reader refuses what is truncated or out of range by setting
// the stream's status, and never allocates on the word of a count.

#include <QDataStream>
#include <QString>

namespace Vesk::Search::StreamUtil {

// The most entries a list of the search records may hold in a stream.
constexpr quint32 kMaxEntries = 1u << 16;

inline void fail(QDataStream& in)
{
    if (in.status() == QDataStream::Ok)
        in.setStatus(QDataStream::ReadCorruptData);
}

inline bool ok(const QDataStream& in)
{
    return in.status() == QDataStream::Ok;
}

// Reads a count and checks it against the bound; false when unreadable.
inline bool readCount(QDataStream& in, quint32* count)
{
    in >> *count;
    if (!ok(in))
        return false;
    if (*count > kMaxEntries) {
        fail(in);
        return false;
    }
    return true;
}

inline bool readBool(QDataStream& in, bool* value)
{
    quint8 byte = 0;
    in >> byte;
    if (!ok(in))
        return false;
    if (byte > 1) {
        fail(in);
        return false;
    }
    *value = byte != 0;
    return true;
}

} // namespace Vesk::Search::StreamUtil
