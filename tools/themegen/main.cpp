// Draws the pictures of the theme and of the start page.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <map>
#include <vector>

namespace {
// Output folders, set once in main before anything is drawn; the functions below read them as they
// are, so none may run earlier.
QString g_images;
QString g_startPage;

const QColor kCaption(31, 78, 95);
const QColor kAccent(214, 150, 62);
const QColor kLight(236, 242, 244);

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Does not create the folder: main and startPage make theirs beforehand. A failed write is printed
// and the run carries on, with main still returning 0.
void save(const QImage& image, const QString& folder, const QString& name)
{
    if (!image.save(folder + QLatin1Char('/') + name))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
}

struct Painter : QPainter
{
    explicit Painter(QImage* image) : QPainter(image) { setRenderHint(QPainter::Antialiasing); }
};

// --- caption buttons: a white glyph, a soft plate when hovered

enum class Glyph
{
    Min,
    Max,
    Normal,
    Close,
    Help,
    Menu,
    TabMenu
};

// Draws one glyph by offsets from the centre of r, so the same shapes serve buttons of different
// sizes. The offsets are in pixels and do not scale: the book reaches 12 to each side and so needs
// the wider 40 x 28 picture, where it spans 8 to 32.
void drawGlyph(Painter& p, Glyph glyph, const QRectF& r, const QColor& colour)
{
    QPen pen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    switch (glyph) {
    case Glyph::Min:
        p.drawLine(QPointF(c.x() - 5, c.y() + 4), QPointF(c.x() + 5, c.y() + 4));
        break;
    case Glyph::Max:
        p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
        break;
    case Glyph::Normal:
        p.drawRect(QRectF(c.x() - 5, c.y() - 2, 8, 8));
        // The window behind is drawn only where it sticks out above and to the right, so this line
        // starts and ends on the edges of the front square.
        p.drawPolyline(QPolygonF({QPointF(c.x() - 2, c.y() - 2), QPointF(c.x() - 2, c.y() - 5),
                                  QPointF(c.x() + 6, c.y() - 5), QPointF(c.x() + 6, c.y() + 3),
                                  QPointF(c.x() + 3, c.y() + 3)}));
        break;
    case Glyph::Close:
        p.drawLine(QPointF(c.x() - 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 5));
        p.drawLine(QPointF(c.x() + 5, c.y() - 5), QPointF(c.x() - 5, c.y() + 5));
        break;
    case Glyph::Help: {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Glyph::Menu: {
        // An open book.
        QPainterPath left;
        // The right page repeats the left one with the x offsets reversed. Both outlines stay open
        // at the fold, which the single line at the end draws once.
        left.moveTo(c.x(), c.y() - 6);
        left.cubicTo(c.x() - 5, c.y() - 9, c.x() - 10, c.y() - 8, c.x() - 12, c.y() - 6);
        left.lineTo(c.x() - 12, c.y() + 8);
        left.cubicTo(c.x() - 10, c.y() + 6, c.x() - 5, c.y() + 6, c.x(), c.y() + 9);
        QPainterPath right;
        right.moveTo(c.x(), c.y() - 6);
        right.cubicTo(c.x() + 5, c.y() - 9, c.x() + 10, c.y() - 8, c.x() + 12, c.y() - 6);
        right.lineTo(c.x() + 12, c.y() + 8);
        right.cubicTo(c.x() + 10, c.y() + 6, c.x() + 5, c.y() + 6, c.x(), c.y() + 9);
        p.drawPath(left);
        p.drawPath(right);
        p.drawLine(QPointF(c.x(), c.y() - 6), QPointF(c.x(), c.y() + 9));
        break;
    }
    case Glyph::TabMenu:
        for (int i = -1; i <= 1; ++i)
            p.drawLine(QPointF(c.x() - 5, c.y() + 4 * i), QPointF(c.x() + 5, c.y() + 4 * i));
        break;
    }
}

// Writes three states: ___ bare, __H with the hover colour at alpha 150, and __P with it at 220.
// The plate goes down before the glyph, so the white lines stay on top.
void captionButton(const QString& name, Glyph glyph, const QSize& size, const QColor& hover)
{
    for (int state = 0; state < 3; ++state) {
        QImage image = canvas(size.width(), size.height());
        Painter p(&image);
        if (state > 0) {
            p.setPen(Qt::NoPen);
            QColor plate = hover;
            plate.setAlpha(state == 1 ? 150 : 220);
            p.setBrush(plate);
            p.drawRoundedRect(QRectF(image.rect()).adjusted(1, 1, -1, -1), 4, 4);
        }
        drawGlyph(p, glyph, image.rect(), Qt::white);
        p.end();
        save(image, g_images,
             name + (state == 0   ? QStringLiteral("___.png")
                     : state == 1 ? QStringLiteral("__H.png")
                                  : QStringLiteral("__P.png")));
    }
}

// --- small pictures of the tab bar and the menus

void tabClose()
{
    const QColor colours[] = {QColor(90, 90, 90), QColor(200, 60, 50), QColor(150, 30, 25)};
    const char* suffix[] = {"___", "__H", "__P"};
    for (int i = 0; i < 3; ++i) {
        QImage image = canvas(14, 14);
        Painter p(&image);
        if (i > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(colours[i]);
            p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
        }
        p.setPen(QPen(i > 0 ? Qt::white : colours[0], 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
        p.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
        p.end();
        save(image, g_images, QStringLiteral("bookInnerTabClose%1.png").arg(QLatin1String(suffix[i])));
    }
}

void plusButton()
{
    const QColor colours[] = {kCaption, kCaption.lighter(130), kAccent};
    const char* suffix[] = {"___", "__H", "__P"};
    for (int i = 0; i < 3; ++i) {
        QImage image = canvas(22, 20);
        Painter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        p.drawEllipse(QRectF(2, 1, 18, 18));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 5.5), QPointF(11, 14.5));
        p.drawLine(QPointF(6.5, 10), QPointF(15.5, 10));
        p.end();
        save(image, g_images, QStringLiteral("libNewCollection%1.png").arg(QLatin1String(suffix[i])));
    }
}

// The zoom control's buttons: a plate with a plus or a minus.
void zoomButtons()
{
    const QColor colours[] = {kCaption, kCaption.lighter(130), kAccent};
    const char* suffix[] = {"___", "__H", "__P"};
    for (bool in : {true, false}) {
        for (int i = 0; i < 3; ++i) {
            QImage image = canvas(18, 18);
            Painter p(&image);
            p.setPen(Qt::NoPen);
            p.setBrush(colours[i]);
            p.drawEllipse(QRectF(1, 1, 16, 16));
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(5.5, 9), QPointF(12.5, 9));
            if (in)
                p.drawLine(QPointF(9, 5.5), QPointF(9, 12.5));
            p.end();
            save(image, g_images,
                 QStringLiteral("%1%2.png").arg(in ? "veskZoomIn" : "veskZoomOut", QLatin1String(suffix[i])));
        }
    }
}

void menuPictures()
{
    QImage check = canvas(13, 13);
    {
        // The inner block destroys the painter, which ends painting, before check is saved below.
        Painter p(&check);
        p.setPen(QPen(kCaption, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2.5, 7), QPointF(5.5, 10), QPointF(10.5, 3)}));
    }
    save(check, g_images, QStringLiteral("menuCheckBox___.png"));

    // Item backgrounds: the icon column on the reading side, 37 pixels wide.
    for (bool rtl : {true, false}) {
        for (bool selected : {false, true}) {
            QImage image(200, 37, QImage::Format_ARGB32_Premultiplied);
            image.fill(selected ? QColor(220, 234, 238) : QColor(252, 252, 252));
            Painter p(&image);
            // The column takes 37 pixels at either end of 200, and 200 - 37 gives the 163 for
            // right to left. Its line is drawn on the side facing the text; the right edge of a
            // QRect is its last pixel, here 36, so the line stays inside the column.
            const QRect column = rtl ? QRect(163, 0, 37, 37) : QRect(0, 0, 37, 37);
            p.fillRect(column, selected ? QColor(188, 214, 221) : QColor(234, 240, 242));
            p.setPen(QColor(210, 220, 224));
            p.drawLine(rtl ? column.topLeft() : column.topRight(),
                       rtl ? column.bottomLeft() : column.bottomRight());
            p.end();
            save(image, g_images,
                 QStringLiteral("%1%2___.png")
                     .arg(selected ? QStringLiteral("menuSelectItemBg") : QStringLiteral("menuIconBg"),
                          rtl ? QString() : QStringLiteral("LTR")));
        }
    }
}

// --- the application menu's icons, 50 x 50

void menuIcon(const QString& name, const std::function<void(Painter&)>& draw)
{
    QImage image = canvas(50, 50);
    Painter p(&image);
    // Starts the callback off with the caption colour in the pen and no fill. It may change both
    // freely, because each icon has a painter of its own. The name is used as given, with its
    // ending.
    p.setPen(QPen(kCaption, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
    p.end();
    save(image, g_images, name);
}

void menuIcons()
{
    menuIcon(QStringLiteral("veskMenuQuran___.png"), [](Painter& p) {
        p.setBrush(QColor(39, 110, 84));
        p.drawRoundedRect(QRectF(11, 8, 28, 34), 3, 3);
        p.setPen(QPen(kAccent, 1.6));
        p.setBrush(Qt::NoBrush);
        QPolygonF star;
        // Sixteen corners at steps of 22.5 degrees, alternating between radius 8 and 4, make an
        // eight-pointed star round (25, 25), the centre of the cover.
        for (int i = 0; i < 16; ++i) {
            const qreal radius = i % 2 ? 4.0 : 8.0;
            const qreal a = M_PI / 8 * i;
            star << QPointF(25 + radius * qCos(a), 25 + radius * qSin(a));
        }
        p.drawPolygon(star);
    });
    menuIcon(QStringLiteral("veskMenuNotepad___.png"), [](Painter& p) {
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(12, 8, 26, 34), 2, 2);
        for (int y = 16; y <= 34; y += 6)
            p.drawLine(QPointF(17, y), QPointF(33, y));
    });
    menuIcon(QStringLiteral("veskMenuResearch___.png"), [](Painter& p) {
        p.drawEllipse(QRectF(10, 10, 20, 20));
        p.setPen(QPen(kAccent, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(28, 28), QPointF(39, 39));
    });
    menuIcon(QStringLiteral("veskMenuKetabShanasi___.png"), [](Painter& p) {
        const QColor spines[] = {kCaption, kAccent, QColor(120, 60, 50)};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(spines[i]);
            // The middle book starts 3 lower and is 3 shorter, so all three stand at 40: 15 + 25
            // as well as 12 + 28.
            p.drawRect(QRectF(10 + 10 * i, 12 + 3 * (i % 2), 8, 28 - 3 * (i % 2)));
        }
        p.drawLine(QPointF(8, 41), QPointF(42, 41));
    });
    menuIcon(QStringLiteral("veskMenuShakhsiatShanasi___.png"), [](Painter& p) {
        p.setBrush(kLight);
        p.drawEllipse(QRectF(18, 9, 14, 14));
        QPainterPath body;
        body.moveTo(11, 41);
        body.cubicTo(11, 28, 39, 28, 39, 41);
        body.closeSubpath();
        p.drawPath(body);
    });
    menuIcon(QStringLiteral("download.png"), [](Painter& p) {
        p.setPen(QPen(kAccent, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(25, 9), QPointF(25, 32));
        p.drawPolyline(QPolygonF({QPointF(16, 24), QPointF(25, 33), QPointF(34, 24)}));
        p.setPen(QPen(kCaption, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 40), QPointF(38, 40));
    });

    QImage guest = canvas(24, 24);
    {
        Painter p(&guest);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(QRectF(7.5, 3, 9, 9));
        QPainterPath body;
        body.moveTo(3, 22);
        body.cubicTo(3, 13, 21, 13, 21, 22);
        body.closeSubpath();
        p.drawPath(body);
    }
    save(guest, g_images, QStringLiteral("veskUserGuest.png"));
}

// --- a small animated GIF (the loading picture)

class GifWriter
{
public:
    // Builds the file in m_out as it goes: the constructor writes the header, palette and loop
    // block, then come the calls to frame in playing order, and finish comes last and once,
    // because it appends the end mark. Palette entries beyond 256 are left out.
    GifWriter(int w, int h, const std::vector<QRgb>& palette) : m_w(w), m_h(h)
    {
        m_out += "GIF89a";
        word(w);
        word(h);
        m_out += char(0xF7); // global table of 256 colours
        m_out += char(0);
        m_out += char(0);
        // The header promises 256 entries, so a shorter palette is filled up with black;
        // loadingGif and syncGif pass nine. With fewer written, a reader would take the following
        // bytes for colours.
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < int(palette.size()) ? palette[i] : 0;
            m_out += char(qRed(c));
            m_out += char(qGreen(c));
            m_out += char(qBlue(c));
        }
        // Loop for ever.
        m_out += QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    }

    // One frame of palette indices; index 0 is transparent.
    void frame(const std::vector<uchar>& pixels, int delayCentiseconds)
    {
        m_out += QByteArray("\x21\xF9\x04", 3);
        m_out += char(0x09); // restore to background, transparent colour given
        word(delayCentiseconds);
        m_out += char(0);
        m_out += char(0);
        m_out += char(0x2C);
        word(0);
        word(0);
        word(m_w);
        word(m_h);
        m_out += char(0);
        // Must agree with minCodeSize in lzw, since a reader works out the clear and end codes
        // from it: 8 gives 256 and 257.
        m_out += char(8);
        const QByteArray data = lzw(pixels);
        // GIF stores the data in blocks led by a length byte, so a block holds 255 bytes at most:
        // 600 become 255, 255 and 90. The zero after the loop ends the series.
        for (int i = 0; i < data.size(); i += 255) {
            const QByteArray block = data.mid(i, 255);
            m_out += char(block.size());
            m_out += block;
        }
        m_out += char(0);
    }

    QByteArray finish()
    {
        m_out += char(0x3B);
        return m_out;
    }

private:
    // Low byte first, as GIF wants: 300 is written as 0x2C, 0x01.
    void word(int v)
    {
        m_out += char(v & 0xFF);
        m_out += char((v >> 8) & 0xFF);
    }

    // Packs the pixels with GIF's form of LZW. current is the code of the longest run matched so
    // far; when the next pixel does not extend it to a known run, the code is written and the
    // longer run gets a new one. Four pixels of value 0 give 256, 0, 258, 0, 257: the second pixel
    // adds 258 for a pair of zeros, the third matches it, and the fourth finds no run of three.
    static QByteArray lzw(const std::vector<uchar>& pixels)
    {
        const int minCodeSize = 8;
        const int clearCode = 1 << minCodeSize;
        QByteArray out;
        quint32 bitBuffer = 0;
        int bitCount = 0;
        int codeSize = minCodeSize + 1;
        // Puts the code above the bits still waiting and passes on full bytes, lowest first. At
        // most 7 bits wait and a code has at most 12, so 32 bits are enough. Code 256 in 9 bits
        // gives the byte 0 and leaves one bit, set, for the next call.
        const auto write = [&](int code) {
            bitBuffer |= quint32(code) << bitCount;
            bitCount += codeSize;
            while (bitCount >= 8) {
                out += char(bitBuffer & 0xFF);
                bitBuffer >>= 8;
                bitCount -= 8;
            }
        };
        std::map<std::pair<int, int>, int> dictionary;
        // Holds the last code given out. 256 and 257 are taken by clear and end, so the first new
        // one is 258.
        int maxCode = clearCode + 1;
        write(clearCode);
        int current = -1;
        for (uchar value : pixels) {
            if (current < 0) {
                current = value;
                continue;
            }
            const auto it = dictionary.find({current, value});
            if (it != dictionary.end()) {
                current = it->second;
                continue;
            }
            write(current);
            dictionary[{current, value}] = ++maxCode;
            // A reader's table runs one entry behind this one, so the width grows just when the
            // code added here no longer fits: adding 512 switches from 9 to 10 bits. Growing
            // earlier or later would make the reader cut the bits in the wrong places.
            if (maxCode >= (1 << codeSize))
                ++codeSize;
            // GIF codes have at most 12 bits, so the table starts afresh here. The clear code has
            // to go out in the old width, before the reset, because the reader resets only after
            // reading it. The two animations stay below this: 484 pixels add at most 483 codes, up
            // to 740.
            if (maxCode == 4095) {
                write(clearCode);
                dictionary.clear();
                codeSize = minCodeSize + 1;
                maxCode = clearCode + 1;
            }
            current = value;
        }
        // Writes the run still open at the end. Both animations pass at least one pixel, so
        // current holds a code by now.
        write(current);
        write(clearCode + 1);
        if (bitCount > 0)
            out += char(bitBuffer & 0xFF);
        return out;
    }

    int m_w;
    int m_h;
    QByteArray m_out;
};

// Draws a ring of eight dots and moves the shades on by one dot in each frame, so eight frames
// make a full turn in 8 * 9 = 72 hundredths of a second, and the last leads into the first without
// a jump.
void loadingGif()
{
    const int size = 22;
    const int frames = 8;
    // Index 0 transparent, then shades from faint to full.
    std::vector<QRgb> palette = {qRgb(0, 0, 0)};
    for (int i = 1; i <= 8; ++i) {
        const double t = i / 8.0;
        palette.push_back(qRgb(int(255 - (255 - kAccent.red()) * t), int(255 - (255 - kAccent.green()) * t),
                               int(255 - (255 - kAccent.blue()) * t)));
    }
    GifWriter gif(size, size, palette);
    for (int f = 0; f < frames; ++f) {
        std::vector<uchar> pixels(size * size, 0);
        for (int dot = 0; dot < 8; ++dot) {
            const double a = 2 * M_PI * dot / 8;
            const double cx = size / 2.0 + 7.5 * qCos(a);
            const double cy = size / 2.0 + 7.5 * qSin(a);
            // Adding 8 keeps the left side of % from going negative, as dot - f goes down to -7.
            // In frame 0 dot 7 has the full shade, 8; in frame 1 it is dot 0, with 1 + (0 - 1 + 8)
            // % 8 = 8. The result stays within 1 to 8, clear of the transparent 0.
            const int shade = 1 + (dot - f + 8) % 8;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= 5.0)
                        pixels[y * size + x] = uchar(shade);
        }
        gif.frame(pixels, 9);
    }
    QFile file(g_images + QStringLiteral("/loading.gif"));
    if (file.open(QIODevice::WriteOnly))
        file.write(gif.finish());
}

// The library's sync button while a sync runs: a ring whose bright end
// turns, frame 0 its resting look.
void syncGif()
{
    const int size = 20;
    const int frames = 12;
    std::vector<QRgb> palette = {qRgb(0, 0, 0)};
    for (int i = 1; i <= 8; ++i) {
        const double t = 0.25 + 0.75 * i / 8.0;
        palette.push_back(qRgb(int(255 - (255 - kAccent.red()) * t), int(255 - (255 - kAccent.green()) * t),
                               int(255 - (255 - kAccent.blue()) * t)));
    }
    GifWriter gif(size, size, palette);
    for (int f = 0; f < frames; ++f) {
        std::vector<uchar> pixels(size * size, 0);
        const double turn = 2 * M_PI * f / frames;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
                const double r = qSqrt(dx * dx + dy * dy);
                if (r < 5.0 || r > 8.0)
                    continue;
                // The angle from where the bright end stands in this frame. qAtan2 goes down to
                // -pi and turn up to 11/12 of a circle, so a full circle may have to be added
                // twice; hence a loop and not a single test.
                double a = qAtan2(dy, dx) - turn;
                while (a < 0)
                    a += 2 * M_PI;
                // A gap before the bright end, like the tail of an arrow.
                if (a > 2 * M_PI * 0.88)
                    continue;
                // Fades from 8 at the bright end to 1 at the tail. With 7.99 an angle of 0 gives 1
                // + 7; a plain 8 would give 9, past the last shade in the palette.
                pixels[y * size + x] = uchar(1 + int(7.99 * (1 - a / (2 * M_PI * 0.88))));
            }
        gif.frame(pixels, 8);
    }
    QFile file(g_images + QStringLiteral("/sync.gif"));
    if (file.open(QIODevice::WriteOnly))
        file.write(gif.finish());
}

// --- the start page: a background, and the foreground with its title panel
// (the clickable part lies at 500,0 500x350 of the foreground)

void startPage()
{
    QImage background(1000, 700, QImage::Format_ARGB32_Premultiplied);
    {
        Painter p(&background);
        QLinearGradient g(0, 0, 0, 700);
        g.setColorAt(0, QColor(24, 64, 79));
        g.setColorAt(1, QColor(11, 33, 42));
        p.fillRect(background.rect(), g);
        // A quiet lattice, as on a binding.
        p.setPen(QPen(QColor(255, 255, 255, 18), 1));
        // The lines shift by 700 over the height of 700, so this loop starts 700 left of the
        // picture and the next goes on 700 past its right edge; otherwise two corners would stay
        // bare.
        for (int x = -700; x < 1000; x += 40)
            p.drawLine(x, 0, x + 700, 700);
        for (int x = 0; x < 1700; x += 40)
            p.drawLine(x, 0, x - 700, 700);
    }
    save(background, g_startPage, QStringLiteral("background.png"));

    struct Text
    {
        QString folder;
        QString title;
        QString subtitle;
        QString family;
    };
    const Text texts[] = {
        {QStringLiteral("any"), QStringLiteral("Vesk"), QStringLiteral("Enter the library"),
         QStringLiteral("DejaVu Sans")},
        {QStringLiteral("fa"), QStringLiteral("وِسک"), QStringLiteral("ورود به کتابخانه"),
         QStringLiteral("Amiri")},
        {QStringLiteral("ar"), QStringLiteral("وِسك"), QStringLiteral("الدخول إلى المكتبة"),
         QStringLiteral("Amiri")},
    };
    for (const Text& text : texts) {
        QDir().mkpath(g_startPage + QLatin1Char('/') + text.folder);
        for (int state = 0; state < 3; ++state) {
            QImage image = canvas(1000, 700);
            Painter p(&image);
            const QRectF panel(540, 60, 420, 250);
            p.setPen(QPen(kAccent, state == 0 ? 2 : 3));
            QColor fill =
                state == 0 ? QColor(255, 255, 255, 28) : QColor(214, 150, 62, state == 1 ? 70 : 120);
            p.setBrush(fill);
            p.drawRoundedRect(panel, 18, 18);
            QFont title(text.family);
            title.setPixelSize(84);
            title.setBold(true);
            p.setFont(title);
            p.setPen(Qt::white);
            p.drawText(panel.adjusted(0, 10, 0, -90), Qt::AlignCenter, text.title);
            QFont subtitle(text.family);
            subtitle.setPixelSize(34);
            p.setFont(subtitle);
            p.setPen(QColor(240, 220, 190));
            p.drawText(panel.adjusted(0, 150, 0, -20), Qt::AlignCenter, text.subtitle);
            // Shelves below the panel.
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 14; ++i) {
                p.setBrush(i % 3 == 0 ? kAccent : i % 3 == 1 ? QColor(160, 190, 198) : QColor(120, 70, 60));
                // Top and height change together, so the books stand level at 540, where the board
                // below them starts: for i = 3 that is 438 + 102.
                p.drawRect(QRectF(560 + 28 * i, 420 + (i % 4) * 6, 20, 120 - (i % 4) * 6));
            }
            p.fillRect(QRectF(545, 540, 410, 6), QColor(255, 255, 255, 60));
            p.end();
            // In the order of state. The middle picture ends in __X here, not in __H as the
            // buttons do.
            const char* names[] = {"Page1___.png", "Page1__X.png", "Page1__P.png"};
            save(image, g_startPage + QLatin1Char('/') + text.folder, QLatin1String(names[state]));
        }
    }
}
} // namespace

// Declared here by hand, so a signature that no longer matches its definition shows up only at
// link time.
void libraryPictures(const QString& images, const QString& data);
void downloadPictures(const QString& images);
void bookTabPictures(const QString& images);
void galleryPictures(const QString& images);
void searchPictures(const QString& images);
void subjectPictures(const QString& images);
void splashPictures(const QString& folder);

int main(int argc, char** argv)
{
    // Has to come before text is drawn, since Qt's fonts depend on the application object.
    QGuiApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    g_images = root + QStringLiteral("/resources/theme/Resources/images");
    g_startPage = root + QStringLiteral("/resources/startpage/pictures");
    // Both folders have to exist before the calls below, as saving a picture makes none.
    QDir().mkpath(g_images);
    QDir().mkpath(g_startPage);

    const QColor hover(255, 255, 255);
    captionButton(QStringLiteral("veskCaptionMin"), Glyph::Min, QSize(28, 24), hover);
    captionButton(QStringLiteral("veskCaptionMax"), Glyph::Max, QSize(28, 24), hover);
    captionButton(QStringLiteral("veskCaptionNormal"), Glyph::Normal, QSize(28, 24), hover);
    captionButton(QStringLiteral("veskCaptionClose"), Glyph::Close, QSize(28, 24), QColor(200, 60, 50));
    captionButton(QStringLiteral("veskCaptionHelp"), Glyph::Help, QSize(28, 24), hover);
    captionButton(QStringLiteral("veskCaptionMenu"), Glyph::Menu, QSize(40, 28), kAccent);
    captionButton(QStringLiteral("veskTabMenu"), Glyph::TabMenu, QSize(22, 25), QColor(120, 150, 160));
    tabClose();
    plusButton();
    zoomButtons();
    menuPictures();
    menuIcons();
    loadingGif();
    syncGif();
    startPage();
    libraryPictures(g_images, root + QStringLiteral("/resources/data"));
    downloadPictures(g_images);
    bookTabPictures(g_images);
    galleryPictures(g_images);
    searchPictures(g_images);
    subjectPictures(g_images);
    splashPictures(root + QStringLiteral("/resources/theme/Resources/splash"));
    return 0;
}
