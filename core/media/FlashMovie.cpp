#include "core/media/FlashMovie.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace Vesk::Media {

namespace {

// Past this a compressed movie is not unpacked to be checked: the player
// judges it alone.
constexpr quint32 kLargestChecked = 64u << 20;

quint32 u32At(const QByteArray& data, int at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

// The body after the 8-byte header: the stage rectangle, the frame rate and
// count, then tags. A tag that runs past the end means the file was cut.
bool tagsHold(const QByteArray& body)
{
    if (body.isEmpty())
        return false;
    const int bits = quint8(body.at(0)) >> 3;
    qint64 at = (5 + 4 * bits + 7) / 8 + 4;
    while (at < body.size()) {
        if (at + 2 > body.size())
            return false;
        const quint16 head = qFromLittleEndian<quint16>(body.constData() + at);
        at += 2;
        qint64 length = head & 0x3f;
        if (length == 0x3f) {
            if (at + 4 > body.size())
                return false;
            length = qFromLittleEndian<quint32>(body.constData() + at);
            at += 4;
        }
        if (at + length > body.size())
            return false;
        if ((head >> 6) == 0)
            return true;
        at += length;
    }
    // No end tag: the declared length ends between two tags, which the
    // player accepts.
    return at == body.size();
}

// The zlib stream after the header, unpacked: `length` bytes, its check sum
// verified; empty when the stream is damaged or ends early. A stream that
// holds more than the header says is taken as far as the header says.
QByteArray inflated(const QByteArray& data, quint32 length)
{
    QByteArray out;
    out.resize(int(length) + 1);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()) + 8);
    stream.avail_in = uInt(data.size() - 8);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    int result = Z_OK;
    while (result == Z_OK && stream.avail_out > 0)
        result = inflate(&stream, Z_NO_FLUSH);
    const bool whole =
        (result == Z_STREAM_END && stream.total_out == length) || (result == Z_OK && stream.avail_out == 0);
    inflateEnd(&stream);
    if (!whole)
        return {};
    out.resize(int(length));
    return out;
}

} // namespace

FlashMovieCheck checkFlashMovieData(const QByteArray& data)
{
    if (data.size() < 8)
        return FlashMovieCheck::Damaged;
    const QByteArray signature = data.left(3);
    const quint32 declared = u32At(data, 4);
    if (declared < 8 + 5)
        return FlashMovieCheck::Damaged;
    if (signature == "FWS") {
        if (quint32(data.size()) < declared)
            return FlashMovieCheck::Damaged;
        return tagsHold(data.mid(8, int(declared - 8))) ? FlashMovieCheck::Whole : FlashMovieCheck::Damaged;
    }
    if (signature == "CWS") {
        if (declared > kLargestChecked)
            return FlashMovieCheck::Whole;
        const QByteArray body = inflated(data, declared - 8);
        return !body.isEmpty() && tagsHold(body) ? FlashMovieCheck::Whole : FlashMovieCheck::Damaged;
    }
    if (signature == "ZWS") {
        // Header, compressed length, five bytes of coder properties.
        if (data.size() < 17)
            return FlashMovieCheck::Damaged;
        return quint64(data.size()) >= 17 + quint64(u32At(data, 8)) ? FlashMovieCheck::Whole
                                                                    : FlashMovieCheck::Damaged;
    }
    return FlashMovieCheck::Damaged;
}

FlashMovieCheck checkFlashMovie(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FlashMovieCheck::Missing;
    // A header that promises more than the file holds is cut short whatever
    // else it says; the rest is read only when the header is sound.
    const QByteArray head = file.read(8);
    if (head.size() < 8)
        return FlashMovieCheck::Damaged;
    if (head.startsWith("FWS") && u32At(head, 4) > quint64(file.size()))
        return FlashMovieCheck::Damaged;
    if ((head.startsWith("FWS") || head.startsWith("CWS")) && u32At(head, 4) > kLargestChecked)
        return FlashMovieCheck::Whole;
    return checkFlashMovieData(head + file.readAll());
}

} // namespace Vesk::Media
