#include "core/media/FlashMovie.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <lzma.h>
#include <zlib.h>

#include <cstdlib>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vesk::Media {

namespace {

// The player makes room for the length a movie declares, whatever the file
// holds: a small file declaring gigabytes would take the machine's memory.
// No movie of a gallery comes near this.
constexpr quint32 kLargestMovie = 256u << 20;
// A file may hold a little more than its movie (some tools pad); one far
// longer holds something else, and is not read to find out.
constexpr qint64 kTrailingAllowance = 1 << 20;
constexpr qint64 kChunk = 64 * 1024;
constexpr int kShowFrame = 1;

quint32 u32At(const char* data)
{
    return qFromLittleEndian<quint32>(data);
}

// The movie's body, the bytes after its 8-byte header up to the length it
// declares, read forward. Reading or skipping past its end fails.
// Once `stop` is set, every read fails.
class Body
{
public:
    explicit Body(qint64 length) : m_left(length) {}
    virtual ~Body() = default;
    bool read(char* out, qint64 n)
    {
        if (n > m_left || stopped() || !take(out, n))
            return false;
        m_left -= n;
        return true;
    }
    bool skip(qint64 n)
    {
        if (n > m_left || stopped() || !pass(n))
            return false;
        m_left -= n;
        return true;
    }
    qint64 left() const { return m_left; }
    void stopWith(const std::atomic<bool>* stop) { m_stop = stop; }

protected:
    virtual bool take(char* out, qint64 n) = 0;
    // Skips by taking into a scratch buffer, a chunk at a time.
    virtual bool pass(qint64 n)
    {
        QByteArray scratch(int(qMin(n, kChunk)), 0);
        for (qint64 done = 0; done < n;) {
            const qint64 step = qMin<qint64>(scratch.size(), n - done);
            if (stopped() || !take(scratch.data(), step))
                return false;
            done += step;
        }
        return true;
    }
    bool stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

private:
    qint64 m_left;
    const std::atomic<bool>* m_stop = nullptr;
};

// An uncompressed body: what is skipped is not read.
class PlainBody : public Body
{
public:
    PlainBody(QIODevice& device, qint64 length) : Body(length), m_device(device) {}

protected:
    bool take(char* out, qint64 n) override { return m_device.read(out, n) == n; }
    bool pass(qint64 n) override
    {
        if (!m_device.isSequential())
            return m_device.seek(m_device.pos() + n);
        char scratch[4096];
        for (qint64 done = 0; done < n;) {
            const qint64 step = qMin<qint64>(sizeof scratch, n - done);
            if (m_device.read(scratch, step) != step)
                return false;
            done += step;
        }
        return true;
    }

private:
    QIODevice& m_device;
};

// A body compressed with zlib, unpacked as it is read, a chunk at a time.
// A stream that is damaged or ends before the declared length fails; one
// that holds more is taken as far as the header says.
class InflatedBody : public Body
{
public:
    InflatedBody(QIODevice& device, qint64 length) : Body(length), m_device(device), m_input(kChunk, 0)
    {
        m_ready = inflateInit(&m_stream) == Z_OK;
    }
    ~InflatedBody() override
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }

protected:
    bool take(char* out, qint64 n) override
    {
        if (!m_ready)
            return false;
        m_stream.next_out = reinterpret_cast<Bytef*>(out);
        m_stream.avail_out = uInt(n);
        while (m_stream.avail_out > 0) {
            if (m_stream.avail_in == 0) {
                const qint64 got = stopped() ? 0 : m_device.read(m_input.data(), m_input.size());
                if (got <= 0)
                    return false;
                m_stream.next_in = reinterpret_cast<Bytef*>(m_input.data());
                m_stream.avail_in = uInt(got);
            }
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END && m_stream.avail_out > 0)
                return false;
            if (result != Z_OK && result != Z_STREAM_END)
                return false;
        }
        return true;
    }

private:
    QIODevice& m_device;
    QByteArray m_input;
    z_stream m_stream{};
    bool m_ready = false;
};

// A body compressed with LZMA (after the coder's five bytes of properties),
// unpacked as it is read, a chunk at a time, as the zlib one is; the stream
// is read as far as the header says, and an end mark there or none is the
// same to it. The dictionary is never larger than the
// body: no match reaches further back, and a small file declaring a large
// dictionary does not take the memory it names.
class LzmaBody : public Body
{
public:
    LzmaBody(QIODevice& device, qint64 length, const char* properties)
        : Body(length), m_device(device), m_input(kChunk, 0)
    {
        lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
        if (lzma_properties_decode(&filters[0], nullptr, reinterpret_cast<const uint8_t*>(properties), 5) !=
            LZMA_OK)
            return;
        auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
        options->dict_size = quint32(qBound<qint64>(LZMA_DICT_SIZE_MIN, length, options->dict_size));
        m_ready = lzma_raw_decoder(&m_stream, filters) == LZMA_OK;
        std::free(options);
    }
    ~LzmaBody() override { lzma_end(&m_stream); }

protected:
    bool take(char* out, qint64 n) override
    {
        if (!m_ready)
            return false;
        m_stream.next_out = reinterpret_cast<uint8_t*>(out);
        m_stream.avail_out = size_t(n);
        while (m_stream.avail_out > 0) {
            if (m_stream.avail_in == 0) {
                const qint64 got = stopped() ? 0 : m_device.read(m_input.data(), m_input.size());
                if (got <= 0)
                    return false;
                m_stream.next_in = reinterpret_cast<const uint8_t*>(m_input.constData());
                m_stream.avail_in = size_t(got);
            }
            const lzma_ret result = lzma_code(&m_stream, LZMA_RUN);
            if (result == LZMA_STREAM_END && m_stream.avail_out > 0)
                return false;
            if (result != LZMA_OK && result != LZMA_STREAM_END)
                return false;
        }
        return true;
    }

private:
    QIODevice& m_device;
    QByteArray m_input;
    lzma_stream m_stream = LZMA_STREAM_INIT;
    bool m_ready = false;
};

// The stage rectangle, the frame rate and count, then tags. A tag that runs
// past the declared end means the file was cut. `frames` counts the frames
// shown (the main timeline's; a sprite's are inside its own tag).
bool tagsHold(Body& body, qint64& frames)
{
    frames = 0;
    char first = 0;
    if (!body.read(&first, 1))
        return false;
    const int bits = quint8(first) >> 3;
    if (!body.skip((5 + 4 * bits + 7) / 8 - 1 + 4))
        return false;
    while (body.left() > 0) {
        char head[2];
        if (!body.read(head, 2))
            return false;
        const quint16 code = qFromLittleEndian<quint16>(head);
        qint64 length = code & 0x3f;
        if (length == 0x3f) {
            char longLength[4];
            if (!body.read(longLength, 4))
                return false;
            length = u32At(longLength);
        }
        if (length > body.left())
            return false;
        if ((code >> 6) == 0)
            return true;
        if ((code >> 6) == kShowFrame)
            ++frames;
        if (!body.skip(length))
            return false;
    }
    // No end tag: the declared length ends between two tags, which the
    // player accepts.
    return true;
}

// The player counts the frames it has read in 16 bits from 1: a movie of
// 65,535 frames (or that and a multiple of 65,536) ends on frame 0 for it,
// and it shows a blank stage for good.
FlashMovieCheck judged(bool hold, qint64 frames, int* shownFrames)
{
    if (!hold)
        return FlashMovieCheck::Damaged;
    if (shownFrames)
        *shownFrames = int(qMin<qint64>(frames, std::numeric_limits<int>::max()));
    return (frames & 0xffff) == 0xffff ? FlashMovieCheck::TooManyFrames : FlashMovieCheck::Whole;
}

FlashMovieCheck check(QIODevice& device, qint64 size, int* frames, const std::atomic<bool>* stop = nullptr)
{
    char head[17];
    if (device.read(head, 8) != 8)
        return FlashMovieCheck::Damaged;
    const QByteArray signature(head, 3);
    const quint32 declared = u32At(head + 4);
    if (declared < 8 + 5 || declared > kLargestMovie || size > qint64(declared) + kTrailingAllowance)
        return FlashMovieCheck::Damaged;
    // A compressed stream is unpacked whole, so that a damaged one after the
    // end tag is found too; only a chunk of it is held at a time.
    const auto judge = [&](Body& body, bool whole) {
        body.stopWith(stop);
        qint64 shown = 0;
        const bool hold = tagsHold(body, shown) && (!whole || body.skip(body.left()));
        if (stop && stop->load())
            return FlashMovieCheck::Stopped;
        return judged(hold, shown, frames);
    };
    if (signature == "FWS") {
        if (size < qint64(declared))
            return FlashMovieCheck::Damaged;
        PlainBody body(device, declared - 8);
        return judge(body, false);
    }
    if (signature == "CWS") {
        InflatedBody body(device, declared - 8);
        return judge(body, true);
    }
    if (signature == "ZWS") {
        // Header, compressed length, five bytes of coder properties, then
        // the stream, which the file holds whole.
        if (device.read(head + 8, 9) != 9 || size < 17 + qint64(u32At(head + 8)))
            return FlashMovieCheck::Damaged;
        LzmaBody body(device, declared - 8, head + 12);
        return judge(body, true);
    }
    return FlashMovieCheck::Damaged;
}

// Opens only a regular file, and so that nothing can block: a pipe in the
// movie's place holds an open for as long as nobody writes to it, a device
// may do anything. The kind is looked at before the open and again on what
// was opened, in case the name was changed in between.
FlashMovieCheck openMovie(const QString& path, QFile& file)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (name.isEmpty() || ::stat(name.constData(), &status) != 0)
        return FlashMovieCheck::Missing;
    if (!S_ISREG(status.st_mode))
        return FlashMovieCheck::Damaged;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FlashMovieCheck::Missing;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return FlashMovieCheck::Damaged;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FlashMovieCheck::Missing;
    }
    return FlashMovieCheck::Whole;
}

} // namespace

FlashMovieCheck checkFlashMovieData(const QByteArray& data, int* frames)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return check(buffer, data.size(), frames);
}

FlashMovieCheck checkFlashMovie(const QString& path, int* frames)
{
    QFile file;
    const FlashMovieCheck opened = openMovie(path, file);
    if (opened != FlashMovieCheck::Whole)
        return opened;
    return check(file, file.size(), frames);
}

FlashMovieCheck copyFlashMovie(const QString& path, QIODevice& copy, int* frames,
                               const std::atomic<bool>* stop)
{
    QFile file;
    const FlashMovieCheck opened = openMovie(path, file);
    if (opened != FlashMovieCheck::Whole)
        return opened;
    // The file may grow while it is read: what is copied is held to what a
    // movie may be, as the file's size is.
    constexpr qint64 kLongest = qint64(kLargestMovie) + kTrailingAllowance;
    if (file.size() > kLongest)
        return FlashMovieCheck::Damaged;
    QByteArray chunk(int(kChunk), 0);
    qint64 copied = 0;
    for (;;) {
        if (stop && stop->load())
            return FlashMovieCheck::Stopped;
        const qint64 got = file.read(chunk.data(), chunk.size());
        if (got < 0)
            return FlashMovieCheck::Missing;
        if (got == 0)
            break;
        copied += got;
        if (copied > kLongest)
            return FlashMovieCheck::Damaged;
        if (copy.write(chunk.constData(), got) != got)
            return FlashMovieCheck::NotCopied;
    }
    if (!copy.seek(0))
        return FlashMovieCheck::NotCopied;
    return check(copy, copied, frames, stop);
}

} // namespace Vesk::Media
