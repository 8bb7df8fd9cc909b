/*
 * Assembles Flash (SWF) movies in memory. Shapes, sounds and placements each become a tag appended
 * to one buffer, and finish() puts the header in front, as the frame count and length are known
 * only then. The define methods hand out ids that place() and startSound() take, so a definition
 * precedes its use, and what is added takes effect with the next showFrame(). Fields that don't
 * fill whole bytes go through a small bit packer. Two free functions build a sample movie and
 * repack a finished one with LZMA.
 */
#include "tools/gallerybuilder/SwfWriter.h"

#include <QtEndian>
#include <QtMath>
#include <QVector>

#include <lzma.h>

namespace Vesk::Tools {

namespace {

// SWF measures in twips, a twentieth of a pixel. Public methods take pixels; outlines are already
// in twips when they reach shapeRecords().
constexpr int kTwips = 20;

enum Tag
{
    End = 0,
    ShowFrame = 1,
    DefineShape = 2,
    SetBackgroundColor = 9,
    DoAction = 12,
    DefineSound = 14,
    StartSound = 15,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
};

// Bits written from the most significant end, as the format packs them.
class Bits
{
public:
    void put(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = quint8((m_byte << 1) | ((value >> i) & 1));
            if (++m_used == 8)
                flush();
        }
    }
    void putSigned(int value, int count)
    {
        // Keeps the low `count` bits of the two's complement: -3 in 4 bits is 1101. The case for
        // 32 avoids a shift by the full width, which is undefined.
        put(quint32(value) & ((count >= 32) ? ~0u : ((1u << count) - 1)), count);
    }
    QByteArray bytes()
    {
        if (m_used > 0) {
            // Pads the last byte with zero bits, as the format resumes on a whole byte after such
            // a structure. With 3 bits used they move up by 5.
            m_byte = quint8(m_byte << (8 - m_used));
            flush();
        }
        return m_out;
    }

private:
    void flush()
    {
        m_out.append(char(m_byte));
        m_byte = 0;
        m_used = 0;
    }
    QByteArray m_out;
    quint8 m_byte = 0;
    int m_used = 0;
};

// Bits a signed field needs to hold every value.
int signedBits(std::initializer_list<int> values)
{
    int bits = 1;
    for (int v : values) {
        int n = 1;
        // n bits hold -2^(n-1) to 2^(n-1) - 1, so -4 fits in 3 bits but 4 needs 4. The 6400 twips
        // of a 320 pixel stage need 14.
        while (v < -(1 << (n - 1)) || v >= (1 << (n - 1)))
            ++n;
        bits = qMax(bits, n);
    }
    return bits;
}

QByteArray rect(const QRect& r)
{
    // Left plus width rather than right(), which QRect puts one pixel short of the edge.
    const int x0 = r.left() * kTwips, x1 = (r.left() + r.width()) * kTwips;
    const int y0 = r.top() * kTwips, y1 = (r.top() + r.height()) * kTwips;
    const int n = signedBits({x0, x1, y0, y1});
    Bits b;
    b.put(quint32(n), 5);
    // The format's order is both x values, then both y values, all in the one width announced in
    // the first 5 bits.
    for (int v : {x0, x1, y0, y1})
        b.putSigned(v, n);
    return b.bytes();
}

QByteArray u16(int v)
{
    QByteArray out(2, 0);
    qToLittleEndian<quint16>(quint16(v), out.data());
    return out;
}

QByteArray u32(quint32 v)
{
    QByteArray out(4, 0);
    qToLittleEndian<quint32>(v, out.data());
    return out;
}

QByteArray rgb(const QColor& c)
{
    // Starting from an empty QByteArray makes each + append a byte; adding the chars directly
    // would sum them as integers.
    return QByteArray() + char(c.red()) + char(c.green()) + char(c.blue());
}

QByteArray translation(const QPoint& offset)
{
    const int x = offset.x() * kTwips, y = offset.y() * kTwips;
    const int n = signedBits({x, y});
    Bits b;
    b.put(0, 1); // no scale
    b.put(0, 1); // no rotation
    b.put(quint32(n), 5);
    b.putSigned(x, n);
    b.putSigned(y, n);
    return b.bytes();
}

// An outline: a start and edges, straight or curved, in twips.
struct Outline
{
    struct Edge
    {
        bool curved;
        QPoint control;
        QPoint anchor;
    };
    QPoint start;
    QVector<Edge> edges;
};

// The shape records of one outline filled with fill style 1.
QByteArray shapeRecords(const Outline& outline)
{
    Bits b;
    // With one fill bit, the style index below takes a single bit; with no line bits, outlines are
    // never stroked.
    b.put(1, 4); // fill bits
    b.put(0, 4); // line bits
    // Style change: move to the start, fill on the right-hand side.
    b.put(0, 1);
    b.put(0, 1); // new styles
    b.put(0, 1); // line style
    b.put(1, 1); // fill style 1
    b.put(0, 1); // fill style 0
    b.put(1, 1); // move to
    const int moveBits = signedBits({outline.start.x(), outline.start.y()});
    b.put(quint32(moveBits), 5);
    b.putSigned(outline.start.x(), moveBits);
    b.putSigned(outline.start.y(), moveBits);
    b.put(1, 1);
    QPoint at = outline.start;
    // Edges are stored as steps from the point reached so far, hence `at`. A curve's anchor is
    // relative to its control point, not to the curve's start.
    for (const Outline::Edge& edge : outline.edges) {
        b.put(1, 1); // an edge
        if (edge.curved) {
            const QPoint c = edge.control - at;
            const QPoint a = edge.anchor - edge.control;
            // The 4-bit field stores the width less 2, so widths run from 2 to 17. A step can thus
            // be at most 65535 twips along an axis, about 3276 pixels.
            const int n = qMax(2, signedBits({c.x(), c.y(), a.x(), a.y()}));
            b.put(0, 1);
            b.put(quint32(n - 2), 4);
            for (int v : {c.x(), c.y(), a.x(), a.y()})
                b.putSigned(v, n);
        } else {
            const QPoint d = edge.anchor - at;
            const int n = qMax(2, signedBits({d.x(), d.y()}));
            b.put(1, 1);
            b.put(quint32(n - 2), 4);
            b.put(1, 1); // general line
            b.putSigned(d.x(), n);
            b.putSigned(d.y(), n);
        }
        at = edge.anchor;
    }
    // A zero first bit says this is no edge, and five cleared flags after it mark the end.
    b.put(0, 6); // end of shape
    return b.bytes();
}

} // namespace

SwfWriter::SwfWriter(const QSize& stage, int framesPerSecond, const QColor& background)
    : m_stage(stage), m_rate(framesPerSecond)
{
    // Written at construction so the colour precedes the first frame. It also marks a frame as
    // open, so even a writer with nothing added yields one frame.
    tag(SetBackgroundColor, rgb(background));
}

void SwfWriter::tag(int code, const QByteArray& body)
{
    // The code takes the upper 10 bits and the size the lower 6. Size 63 is reserved to say that a
    // 32-bit length follows, so 62 bytes is the longest short body: the 3-byte background colour
    // gives 9 * 64 + 3 = 579.
    if (body.size() < 0x3f) {
        m_tags += u16((code << 6) | body.size());
    } else {
        m_tags += u16((code << 6) | 0x3f);
        m_tags += u32(quint32(body.size()));
    }
    m_tags += body;
    // Remembers that something awaits display, which finish() uses to decide on a last frame.
    if (code != ShowFrame && code != End)
        m_frameOpen = true;
}

int SwfWriter::defineShape(const QRect& bounds, const QColor& fill, const QByteArray& records)
{
    const int id = m_nextId++;
    QByteArray body = u16(id) + rect(bounds);
    // The count of fills, the solid type, then the colour. The parentheses keep the two chars from
    // being added as numbers.
    body += char(1) + (char(0) + rgb(fill)); // one solid fill
    body += char(0);                         // no line styles
    body += records;
    tag(DefineShape, body);
    return id;
}

int SwfWriter::defineRectangle(const QRect& r, const QColor& fill)
{
    // The corners come from right() and bottom(), one short of the true edge, so the rectangle
    // grows by one: QRect(30, 70, 80, 80) reaches to (110, 150).
    return definePolygon(QPolygon(r.adjusted(0, 0, 1, 1)), fill);
}

int SwfWriter::definePolygon(const QPolygon& polygon, const QColor& fill)
{
    Outline outline;
    outline.start = polygon.first() * kTwips;
    // Runs one past the last index and wraps round, so the final edge returns to the first point;
    // three points give three edges. The polygon must not be empty.
    for (int i = 1; i <= polygon.size(); ++i)
        outline.edges.append({false, {}, polygon.at(i % polygon.size()) * kTwips});
    return defineShape(polygon.boundingRect(), fill, shapeRecords(outline));
}

int SwfWriter::defineCircle(const QPoint& centre, int radius, const QColor& fill)
{
    // Eight quadratic curves; each control point lies where the tangents at
    // its two anchors meet.
    const double r = radius * kTwips;
    const QPointF c = centre * kTwips;
    // The tangents at anchors 45 degrees apart meet halfway between them, at r / cos(22.5°). For a
    // radius of 45 pixels, 900 twips, that is about 974.
    const double control = r / qCos(M_PI / 8);
    auto point = [&](double angle, double distance) {
        return QPointF(c.x() + distance * qCos(angle), c.y() + distance * qSin(angle)).toPoint();
    };
    Outline outline;
    outline.start = point(0, r);
    for (int i = 0; i < 8; ++i)
        outline.edges.append({true, point(M_PI / 4 * (i + 0.5), control), point(M_PI / 4 * (i + 1), r)});
    // The last anchor closes exactly on the start.
    outline.edges.last().anchor = outline.start;
    return defineShape(QRect(centre - QPoint(radius, radius), QSize(2 * radius, 2 * radius)), fill,
                       shapeRecords(outline));
}

int SwfWriter::defineSound(const QVector<qint16>& samples, int rate)
{
    // Only four rates can be stored; 44100 and every rate not listed below take code 3.
    int rateCode = 3;
    switch (rate) {
    case 5512:
        rateCode = 0;
        break;
    case 11025:
        rateCode = 1;
        break;
    case 22050:
        rateCode = 2;
        break;
    default:
        break;
    }
    const int id = m_nextId++;
    // The four fields make exactly one byte: at 11025 Hz it is 0x36.
    Bits format;
    format.put(3, 4); // uncompressed, little-endian
    format.put(quint32(rateCode), 2);
    format.put(1, 1); // 16 bits
    format.put(0, 1); // mono
    // The count is in samples, not bytes.
    QByteArray body = u16(id) + format.bytes() + u32(quint32(samples.size()));
    for (qint16 s : samples)
        body += u16(quint16(s));
    tag(DefineSound, body);
    return id;
}

void SwfWriter::place(int id, int depth, const QPoint& offset)
{
    // The flags announce an id and a matrix; move() sends a matrix alone for what already sits at
    // that depth.
    tag(PlaceObject2, QByteArray(1, char(0x06)) + u16(depth) + u16(id) + translation(offset));
}

void SwfWriter::move(int depth, const QPoint& offset)
{
    // The matrix replaces the earlier one, so the offset counts from where the shape was defined,
    // not from its last position.
    tag(PlaceObject2, QByteArray(1, char(0x05)) + u16(depth) + translation(offset));
}

void SwfWriter::remove(int depth)
{
    tag(RemoveObject2, u16(depth));
}

void SwfWriter::startSound(int id)
{
    tag(StartSound, u16(id) + char(0));
}

void SwfWriter::stop()
{
    // The stop action and the zero that ends the action list. The explicit length keeps that zero
    // in the array.
    tag(DoAction, QByteArray("\x07\x00", 2));
}

void SwfWriter::showFrame()
{
    tag(ShowFrame, {});
    m_frameOpen = false;
    ++m_frames;
}

QByteArray SwfWriter::finish()
{
    // Content added after the last showFrame() would otherwise never appear. It must happen before
    // the frame count is written below.
    if (m_frameOpen)
        showFrame();
    QByteArray body = rect(QRect(QPoint(0, 0), m_stage));
    // Little-endian, so the fraction byte, zero here, comes before the whole number.
    body += char(0) + QByteArray(1, char(m_rate)); // frames per second, 8.8 fixed point
    body += u16(m_frames);
    body += m_tags;
    body += u16(End << 6);
    QByteArray file("FWS");
    file += char(8);
    // The length covers the whole file, including the 8 bytes of signature, version and length.
    file += u32(quint32(8 + body.size()));
    file += body;
    return file;
}

QByteArray sampleFlashMovie()
{
    SwfWriter movie(QSize(320, 240), 2, QColor(30, 90, 140));
    // A short falling chime.
    const int rate = 11025;
    QVector<qint16> chime;
    for (int i = 0; i < rate * 2 / 5; ++i) {
        const double t = double(i) / rate;
        // Rises within 0.02 s, then decays. Both sines together reach at most 1.5, so samples stay
        // within 13500 and fit 16 bits.
        const double envelope = qMin(1.0, t * 50) * qExp(-t * 8);
        chime.append(qint16(9000 * envelope * (qSin(2 * M_PI * 880 * t) + 0.5 * qSin(2 * M_PI * 1320 * t))));
    }
    movie.startSound(movie.defineSound(chime, rate));
    movie.place(movie.defineRectangle(QRect(30, 70, 80, 80), QColor(220, 50, 50)), 1);
    movie.showFrame();
    movie.place(movie.defineCircle(QPoint(160, 110), 45, QColor(40, 170, 80)), 2);
    movie.move(1, QPoint(0, 20));
    movie.showFrame();
    movie.place(movie.definePolygon(QPolygon({QPoint(250, 60), QPoint(300, 170), QPoint(200, 170)}),
                                    QColor(240, 190, 40)),
                3);
    // Belongs to the third frame, so playback halts there instead of looping.
    movie.stop();
    movie.showFrame();
    return movie.finish();
}

QByteArray lzmaFlashMovie(const QByteArray& movie)
{
    lzma_options_lzma options;
    if (movie.size() < 8 || lzma_lzma_preset(&options, 6))
        return {};
    // The "alone" format: five bytes of properties, eight of length, then
    // the stream.
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
        return {};
    const QByteArray body = movie.mid(8);
    // lzma_code() is called just once, so the whole result has to fit; the slack covers data that
    // doesn't shrink. If it doesn't fit, the result is not LZMA_STREAM_END and an empty array is
    // returned.
    QByteArray packed(body.size() + body.size() / 2 + 1024, 0);
    stream.next_in = reinterpret_cast<const uint8_t*>(body.constData());
    stream.avail_in = size_t(body.size());
    stream.next_out = reinterpret_cast<uint8_t*>(packed.data());
    stream.avail_out = size_t(packed.size());
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    packed.truncate(int(stream.total_out));
    lzma_end(&stream);
    if (result != LZMA_STREAM_END || packed.size() < 13)
        return {};
    // Keeps the version and the unpacked length from the original header, which stays
    // uncompressed.
    QByteArray out = "ZWS" + movie.mid(3, 5);
    char length[4];
    qToLittleEndian<quint32>(quint32(packed.size() - 13), length);
    // A ZWS file has its own field for the packed length, which excludes the 5 property bytes, and
    // has no place for the encoder's 8-byte length, so bytes 5 to 12 are dropped.
    return out + QByteArray(length, 4) + packed.left(5) + packed.mid(13);
}

} // namespace Vesk::Tools
