#include "pdfviewer/plugin/PdfRenderer.h"

#include <QFile>

#include <GlobalParams.h>
#include <goo/gmem.h>
#include <goo/GooString.h>
#include <PDFDoc.h>
#include <poppler-qt5.h>
#include <splash/SplashBitmap.h>
#include <SplashOutputDev.h>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Model {

namespace {

// The page is laid on its paper afterwards, by layOnPaper(), instead of by
// poppler at the end of the page.
class OutputDevice : public SplashOutputDev
{
public:
    OutputDevice(SplashColorPtr paper, SplashThinLineMode thinLines)
        : SplashOutputDev(splashModeXBGR8, 4, false, paper, true, thinLines, false)
    {}

    void endPage() override {}
};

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
    : m_filePath(filePath), m_params(std::make_unique<GlobalParamsIniter>(nullptr))
{}

// The document goes before the parameters it was read with.
PdfRenderer::~PdfRenderer()
{
    m_document.reset();
}

void PdfRenderer::stop()
{
    m_stopped = true;
}

PDFDoc* PdfRenderer::openedDocument()
{
    std::call_once(m_opening, [this] {
        auto document =
            std::make_unique<PDFDoc>(std::make_unique<GooString>(QFile::encodeName(m_filePath).constData()));
        if (document->isOk())
            m_document = std::move(document);
    });
    return m_document.get();
}

bool PdfRenderer::render(const Poppler::Document& document, int index, double xres, double yres, int x, int y,
                         int w, int h, int rotation, bool (*abort)(void*), QImage* image)
{
    const Poppler::Document::RenderHints hints = document.renderHints();
    if (m_stopped || (hints & ~knownHints) || document.renderBackend() != Poppler::Document::SplashBackend)
        return false;
    PDFDoc* pdf = openedDocument();
    if (!pdf || pdf->getNumPages() != document.numPages() || index < 0 || index >= pdf->getNumPages())
        return false;

    const QColor paper = document.paperColor();
    SplashColor paperColor = {static_cast<unsigned char>(paper.red()),
                              static_cast<unsigned char>(paper.green()),
                              static_cast<unsigned char>(paper.blue())};
    const SplashThinLineMode thinLines = (hints & Poppler::Document::ThinLineShape)   ? splashThinLineShape
                                         : (hints & Poppler::Document::ThinLineSolid) ? splashThinLineSolid
                                                                                      : splashThinLineDefault;
    OutputDevice device(paperColor, thinLines);
    device.setVectorAntialias(hints & Poppler::Document::Antialiasing);
    device.setFontAntialias(hints & Poppler::Document::TextAntialiasing);
    device.setFreeTypeHinting(hints & Poppler::Document::TextHinting, false);
    device.startDoc(pdf);
    pdf->displayPageSlice(&device, index + 1, xres, yres, rotation, false, true, false, x, y, w, h, abort,
                          nullptr, nullptr, nullptr, true);
    if (abort && abort(nullptr)) {
        *image = QImage();
        return true;
    }
    std::unique_ptr<SplashBitmap> bitmap(device.takeBitmap());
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
