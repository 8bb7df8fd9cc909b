#include "pdfviewer/plugin/PdfRenderer.h"

#include <QFile>
#include <QThread>

#include <GfxFont.h>
#include <GfxState.h>
#include <GlobalParams.h>
#include <goo/gmem.h>
#include <goo/GooString.h>
#include <goo/gfile.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <poppler-qt5.h>
#include <splash/Splash.h>
#include <splash/SplashBitmap.h>
#include <splash/SplashFont.h>
#include <splash/SplashGlyphBitmap.h>
#include <splash/SplashMath.h>
#include <SplashOutputDev.h>

#include <algorithm>
#include <fcntl.h>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Model {

namespace {

// Which glyph, drawn where within a pixel: the font by its object in the
// file and the size and slant it is drawn at, as poppler's fonts are.
struct GlyphKey
{
    int hints; // antialiasing and hinting shape the glyph too
    int num, gen;
    SplashCoord mat[4];
    int code, xFrac, yFrac;

    bool operator==(const GlyphKey& o) const
    {
        return hints == o.hints && num == o.num && gen == o.gen && code == o.code && xFrac == o.xFrac &&
               yFrac == o.yFrac && std::equal(mat, mat + 4, o.mat);
    }
};

struct GlyphKeyHash
{
    size_t operator()(const GlyphKey& k) const
    {
        size_t h = std::hash<int>()(k.num) ^ (size_t(k.hints) << 28) ^ (size_t(k.gen) << 20) ^
                   (size_t(k.code) << 8) ^ size_t(k.xFrac << 4) ^ size_t(k.yFrac << 2);
        for (const SplashCoord m : k.mat)
            h = h * 31 + std::hash<SplashCoord>()(m);
        return h;
    }
};

struct CachedGlyph
{
    SplashGlyphBitmap bitmap; // its data in `pixels`
    std::vector<unsigned char> pixels;
};

// The most the glyphs of a document keep (a new cache starts beyond it):
// the letters of a book in a few faces and sizes at their places within a
// pixel, some hundred kilobytes at reading sizes.
constexpr size_t GlyphCacheBytes = size_t(8) << 20;

} // namespace

// The glyphs drawn for a document, shared by the devices drawing its pages
// at once. A glyph once in stays, at the same address, while the cache lives.
class PdfGlyphCache
{
public:
    const SplashGlyphBitmap* find(const GlyphKey& key) const
    {
        std::shared_lock<std::shared_mutex> locker(m_mutex);
        const auto found = m_glyphs.find(key);
        return found == m_glyphs.end() ? nullptr : &found->second.bitmap;
    }

    void add(const GlyphKey& key, const SplashGlyphBitmap& bitmap)
    {
        if (bitmap.w < 0 || bitmap.h < 0)
            return;
        const size_t bytes = bitmap.aa ? size_t(bitmap.w) * bitmap.h : size_t((bitmap.w + 7) >> 3) * bitmap.h;
        std::unique_lock<std::shared_mutex> locker(m_mutex);
        if (m_bytes + bytes > GlyphCacheBytes) {
            m_full = true;
            return;
        }
        const auto added = m_glyphs.try_emplace(key);
        if (!added.second) // drawn at once on another page
            return;
        CachedGlyph& glyph = added.first->second;
        glyph.pixels.assign(bitmap.data, bitmap.data + bytes);
        glyph.bitmap = bitmap;
        glyph.bitmap.data = glyph.pixels.data();
        glyph.bitmap.freeData = false;
        m_bytes += bytes;
    }

    // Full caches are left to the pages drawing with them; new pages take a
    // new one.
    bool full() const { return m_full; }

private:
    mutable std::shared_mutex m_mutex;
    std::unordered_map<GlyphKey, CachedGlyph, GlyphKeyHash> m_glyphs;
    size_t m_bytes = 0;
    std::atomic_bool m_full{false};
};

// Draws pages on transparency; layOnPaper() lays them on the paper after.
// One device draws one page at a time and is kept for the next: its faces
// are loaded and its glyphs drawn already.
//
// Poppler keeps eight glyphs of a large face (as Arabic faces are, with their
// marks) and draws nearly every letter of a page afresh with FreeType, a third
// of the page's time. Filled text takes its glyphs from the document's cache
// instead, and draws them as poppler does. Anything else, and any letter whose
// face may not be the one poppler has ready, is drawn by poppler.
class PdfRenderDevice : public SplashOutputDev
{
public:
    PdfRenderDevice(SplashColorPtr paper, SplashThinLineMode thinLines, QRgb paperRgb, int hints)
        : SplashOutputDev(splashModeXBGR8, 4, false, paper, true, thinLines, false), paperRgb(paperRgb),
          hints(hints)
    {}

    // The settings it draws with.
    const QRgb paperRgb;
    const int hints;

    // The glyphs to draw from, set before every page.
    std::shared_ptr<PdfGlyphCache> glyphs;

    void startPage(int pageNum, GfxState* state, XRef* xref) override
    {
        m_face = Face();
        SplashOutputDev::startPage(pageNum, state, xref);
    }

    void endPage() override {}

    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                  CharCode code, int nBytes, const Unicode* u, int uLen) override
    {
        if (state->getRender() != 0 || state->getFillColorSpace()->isNonMarking() || !faceIsReady(state)) {
            SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
            // Poppler skips invisible text before it readies the face.
            if (state->getRender() == 3)
                m_face = Face();
            else
                remember(state);
            return;
        }
        // As poppler places a filled letter.
        Splash* splash = getSplash();
        SplashFont* font = getCurrentFont();
        const SplashCoord* matrix = splash->getMatrix();
        const SplashCoord px = x - originX, py = y - originY;
        const SplashCoord xt = px * matrix[0] + py * matrix[2] + matrix[4];
        const SplashCoord yt = px * matrix[1] + py * matrix[3] + matrix[5];
        // A letter placed far off the page (a text matrix can move it by
        // 1e51) draws nothing, and its place is no int.
        if (!onPage(xt, getBitmapWidth()) || !onPage(yt, getBitmapHeight()))
            return;
        const int x0 = splashFloor(xt), y0 = splashFloor(yt);
        const int xFrac = splashFloor((xt - x0) * splashFontFraction);
        const int yFrac = splashFloor((yt - y0) * splashFontFraction);

        const Ref* id = state->getFont()->getID();
        GlyphKey key{hints, id->num, id->gen, {}, int(code), xFrac, yFrac};
        std::copy(font->getMatrix(), font->getMatrix() + 4, key.mat);
        if (const SplashGlyphBitmap* cached = glyphs->find(key)) {
            SplashGlyphBitmap bitmap = *cached;
            splash->fillGlyph(px, py, &bitmap);
            return;
        }
        SplashGlyphBitmap bitmap;
        SplashClipResult clip;
        if (!font->getGlyph(int(code), xFrac, yFrac, &bitmap, x0, y0, splash->getClip(), &clip))
            return;
        if (clip == splashClipAllOutside) // nothing of it drawn, nor made
            return;
        splash->fillGlyph(px, py, &bitmap);
        glyphs->add(key, bitmap);
        if (bitmap.freeData)
            gfree(bitmap.data);
    }

private:
    // Whether a letter's origin lies within reach of a page `extent` pixels
    // long: the margin is far past FreeType's largest glyph (65,535 pixels).
    // NaN is not within.
    static bool onPage(SplashCoord place, int extent)
    {
        constexpr SplashCoord margin = 1 << 20;
        return place > -margin && place < extent + margin;
    }

    // Whether poppler's current face is the one for the state: it is made
    // from the font and these matrices alone, so it is when they are as they
    // were the last time poppler drew a letter and nothing changed the face.
    bool faceIsReady(GfxState* state)
    {
        const Face now = face(state);
        // Poppler draws nothing of a face it could not load.
        return m_face.valid && now.valid && now.same(m_face) && m_face.font &&
               getCurrentFont() == m_face.font;
    }

    void remember(GfxState* state) { m_face = face(state); }

    struct Face
    {
        bool valid = false;
        const GfxFont* gfxFont = nullptr;
        Ref id{};
        SplashFont* font = nullptr;
        Splash* splash = nullptr;
        double values[14] = {};

        bool same(const Face& o) const
        {
            return gfxFont == o.gfxFont && id.num == o.id.num && id.gen == o.id.gen && font == o.font &&
                   splash == o.splash && std::equal(values, values + 14, o.values);
        }
    };

    Face face(GfxState* state)
    {
        Face f;
        const std::shared_ptr<GfxFont>& gfxFont = state->getFont();
        Splash* splash = getSplash();
        if (!gfxFont || !splash)
            return f;
        f.valid = true;
        f.gfxFont = gfxFont.get();
        f.id = *gfxFont->getID();
        f.font = getCurrentFont();
        f.splash = splash;
        const double* text = state->getTextMat();
        const double* ctm = state->getCTM();
        const SplashCoord* matrix = splash->getMatrix();
        const double values[14] = {state->getFontSize(),
                                   state->getHorizScaling(),
                                   text[0],
                                   text[1],
                                   text[2],
                                   text[3],
                                   ctm[0],
                                   ctm[1],
                                   ctm[2],
                                   ctm[3],
                                   matrix[0],
                                   matrix[1],
                                   matrix[2],
                                   matrix[3]};
        std::copy(values, values + 14, f.values);
        return f;
    }

    Face m_face;
};

namespace {

// x / 255, rounded as poppler rounds it.
inline unsigned char div255(int x)
{
    return static_cast<unsigned char>((x + (x >> 8) + 0x80) >> 8);
}

const Poppler::Document::RenderHints knownHints =
    Poppler::Document::Antialiasing | Poppler::Document::TextAntialiasing | Poppler::Document::TextHinting |
    Poppler::Document::ThinLineSolid | Poppler::Document::ThinLineShape;

} // namespace

void layOnPaper(SplashBitmap* bitmap, const QColor& paper)
{
    const int width = bitmap->getWidth();
    const int paperBgr[3] = {paper.blue(), paper.green(), paper.red()};
    for (int y = 0; y < bitmap->getHeight(); ++y) {
        unsigned char* p = bitmap->getDataPtr() + qsizetype(y) * bitmap->getRowSize();
        const unsigned char* alpha = bitmap->getAlphaPtr() + qsizetype(y) * width;
        int x = 0;
#ifdef __SSE2__
        // Four pixels at a time in 16-bit lanes: (255 - a) * paper + a * colour
        // is at most 65025, and poppler's rounding of it fits as well.
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi16(255);
        const __m128i half = _mm_set1_epi16(0x80);
        const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
        const __m128i paper16 = _mm_setr_epi16(short(paperBgr[0]), short(paperBgr[1]), short(paperBgr[2]), 0,
                                               short(paperBgr[0]), short(paperBgr[1]), short(paperBgr[2]), 0);
        const __m128i bare = _mm_or_si128(_mm_packus_epi16(paper16, paper16), opaque);
        for (; x + 4 <= width; x += 4) {
            quint32 four;
            std::memcpy(&four, alpha + x, 4);
            auto* at = reinterpret_cast<__m128i*>(p + 4 * x);
            if (four == 0) { // nothing drawn here, the most common case
                _mm_storeu_si128(at, bare);
                continue;
            }
            const __m128i colour = _mm_loadu_si128(at);
            __m128i a = _mm_cvtsi32_si128(int(four));
            a = _mm_unpacklo_epi8(a, a);
            a = _mm_unpacklo_epi16(a, a); // each pixel's alpha in its four bytes
            const __m128i aLow = _mm_unpacklo_epi8(a, zero), aHigh = _mm_unpackhi_epi8(a, zero);
            __m128i low = _mm_add_epi16(_mm_mullo_epi16(aLow, _mm_unpacklo_epi8(colour, zero)),
                                        _mm_mullo_epi16(_mm_sub_epi16(full, aLow), paper16));
            __m128i high = _mm_add_epi16(_mm_mullo_epi16(aHigh, _mm_unpackhi_epi8(colour, zero)),
                                         _mm_mullo_epi16(_mm_sub_epi16(full, aHigh), paper16));
            low = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), half), 8);
            high = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), half), 8);
            _mm_storeu_si128(at, _mm_or_si128(_mm_packus_epi16(low, high), opaque));
        }
#endif
        for (; x < width; ++x) {
            unsigned char* pixel = p + 4 * x;
            const int a = alpha[x];
            for (int c = 0; c < 3; ++c)
                pixel[c] = div255((255 - a) * paperBgr[c] + a * pixel[c]);
            pixel[3] = 255;
        }
    }
}

PdfRenderer::PdfRenderer(const QString& filePath)
    // Poppler-qt5's document made poppler's parameters; these keep them while
    // this document lives.
    : m_params(std::make_unique<GlobalParamsIniter>(nullptr)),
      m_keptDevices(qBound(1, QThread::idealThreadCount(), 8))
{
    // The file is held from now on: one put in its place later (a book
    // imported again) is not this document's.
    const int fd = ::open(QFile::encodeName(filePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        m_file = GooFile::open(fd);
}

// The devices and the document go before the parameters they were made with,
// and the file after the document reading it.
PdfRenderer::~PdfRenderer()
{
    m_idle.clear();
    m_document.reset();
    m_textDocument.reset();
    m_file.reset();
}

void PdfRenderer::stop()
{
    m_stopped = true;
}

void PdfRenderer::setPassword(const QByteArray& password)
{
    m_password = password;
}

std::unique_ptr<PDFDoc> PdfRenderer::open() const
{
    if (!m_file)
        return nullptr;
    const auto secret = [this]() -> std::optional<GooString> {
        if (m_password.isEmpty())
            return std::nullopt;
        return GooString(m_password.constData(), m_password.size());
    };
    auto* stream = new FileStream(m_file.get(), 0, false, m_file->size(), Object(objNull));
    auto document = std::make_unique<PDFDoc>(stream, secret(), secret());
    return document->isOk() ? std::move(document) : nullptr;
}

PDFDoc* PdfRenderer::ownDocument()
{
    std::call_once(m_opening, [this] { m_document = open(); });
    return m_document.get();
}

PDFDoc* PdfRenderer::textDocument()
{
    std::call_once(m_textOpening, [this] { m_textDocument = open(); });
    return m_textDocument.get();
}

std::unique_ptr<PdfRenderDevice> PdfRenderer::take(PDFDoc* pdf, const QColor& paper, int hints)
{
    std::unique_ptr<PdfRenderDevice> device;
    {
        std::lock_guard<std::mutex> locker(m_devicesMutex);
        while (!m_idle.empty() && !device) {
            device = std::move(m_idle.back());
            m_idle.pop_back();
            // Devices of other settings are not wanted any more.
            if (device->paperRgb != paper.rgb() || device->hints != hints)
                device.reset();
        }
    }
    if (!device) {
        SplashColor paperColor = {static_cast<unsigned char>(paper.red()),
                                  static_cast<unsigned char>(paper.green()),
                                  static_cast<unsigned char>(paper.blue())};
        const SplashThinLineMode thinLines = (hints & Poppler::Document::ThinLineShape) ? splashThinLineShape
                                             : (hints & Poppler::Document::ThinLineSolid)
                                                 ? splashThinLineSolid
                                                 : splashThinLineDefault;
        device = std::make_unique<PdfRenderDevice>(paperColor, thinLines, paper.rgb(), hints);
        device->setVectorAntialias(hints & Poppler::Document::Antialiasing);
        device->setFontAntialias(hints & Poppler::Document::TextAntialiasing);
        device->setFreeTypeHinting(hints & Poppler::Document::TextHinting, false);
        device->startDoc(pdf);
    }
    device->glyphs = glyphCache();
    return device;
}

std::shared_ptr<PdfGlyphCache> PdfRenderer::glyphCache()
{
    std::lock_guard<std::mutex> locker(m_devicesMutex);
    if (!m_glyphs || m_glyphs->full())
        m_glyphs = std::make_shared<PdfGlyphCache>();
    return m_glyphs;
}

void PdfRenderer::giveBack(std::unique_ptr<PdfRenderDevice> device)
{
    device->glyphs.reset(); // an idle device holds no full cache alive
    std::lock_guard<std::mutex> locker(m_devicesMutex);
    if (int(m_idle.size()) < m_keptDevices)
        m_idle.push_back(std::move(device));
}

bool PdfRenderer::render(const Poppler::Document& document, int index, double xres, double yres, int x, int y,
                         int w, int h, int rotation, bool (*abort)(void*), QImage* image)
{
    const Poppler::Document::RenderHints hints = document.renderHints();
    if (m_stopped || (hints & ~knownHints) || document.renderBackend() != Poppler::Document::SplashBackend)
        return false;
    PDFDoc* pdf = ownDocument();
    if (!pdf || pdf->getNumPages() != document.numPages() || index < 0 || index >= pdf->getNumPages())
        return false;

    const QColor paper = document.paperColor();
    std::unique_ptr<PdfRenderDevice> device = take(pdf, paper, int(hints));
    pdf->displayPageSlice(device.get(), index + 1, xres, yres, rotation, false, true, false, x, y, w, h,
                          abort, nullptr, nullptr, nullptr, true);
    if (abort && abort(nullptr)) {
        // A page given up midway may leave the device's state astray: it goes.
        *image = QImage();
        return true;
    }
    std::unique_ptr<SplashBitmap> bitmap(device->takeBitmap());
    giveBack(std::move(device));
    if (!bitmap || !bitmap->getDataPtr() || !bitmap->getAlphaPtr()) {
        *image = QImage();
        return true;
    }
    layOnPaper(bitmap.get(), paper);
    const int width = bitmap->getWidth(), height = bitmap->getHeight(), rowSize = bitmap->getRowSize();
    unsigned char* data = bitmap->takeData();
    // The image owns the pixels from here, as poppler-qt5's own do.
    *image = QImage(data, width, height, rowSize, QImage::Format_RGB32, gfree, data);
    if (image->isNull())
        gfree(data);
    return true;
}

} // namespace Model
