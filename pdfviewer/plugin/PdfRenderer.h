#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class GlobalParamsIniter;
class GooFile;
class PDFDoc;
class SplashBitmap;

namespace Poppler {
class Document;
}

namespace Model {

class PdfGlyphCache;
class PdfRenderDevice;

// Renders the pages of a PDF to the very pixels poppler-qt5's renderToImage
// gives, in less time: it draws with poppler's own renderer on a document of
// its own, and lays the drawing on the paper in one vectorised pass where
// poppler blends each pixel apart, a fifth of a text page's time.
//
// Changes to annotations and form fields live in poppler-qt5's document only,
// so once the viewer holds something it can change, the pages are rendered
// there (see stop()). Render settings this class does not know, and files it
// cannot open, go there too.
//
// The text of the pages is read from its document as well: poppler's own
// reading of a page tells more than poppler-qt5 passes on (the glyphs in the
// order drawn, and characters beyond U+FFFF whole).
class PdfRenderer
{
public:
    explicit PdfRenderer(const QString& filePath);
    ~PdfRenderer();
    PdfRenderer(const PdfRenderer&) = delete;
    PdfRenderer& operator=(const PdfRenderer&) = delete;

    // From now on render() declines: the viewer may change the document.
    void stop();

    // The password the document was unlocked with; before the first page.
    void setPassword(const QByteArray& password);

    // The document of its own, opened on first use; null when it cannot be.
    PDFDoc* ownDocument();
    // Another over the same file for reading the pages' text: poppler's
    // readings of text and drawings of a page at once on one document meet
    // in state they share, and a glyph drawn then came out another.
    PDFDoc* textDocument();

    // Renders page `index` as document.page(index)->renderToImage would with
    // the same arguments (`rotation` in degrees, the part -1 for the whole
    // page), reading the document's settings, so it runs under the
    // document's read lock. A null image when `abort` said stop. False when
    // the page has to be rendered by poppler-qt5 instead.
    bool render(const Poppler::Document& document, int index, double xres, double yres, int x, int y, int w,
                int h, int rotation, bool (*abort)(void*), QImage* image);

private:
    std::unique_ptr<PDFDoc> open() const;
    // A device for the settings, kept from an earlier page or new.
    std::unique_ptr<PdfRenderDevice> take(PDFDoc* pdf, const QColor& paper, int hints);
    void giveBack(std::unique_ptr<PdfRenderDevice> device);
    // The glyphs new pages draw from.
    std::shared_ptr<PdfGlyphCache> glyphCache();

    std::unique_ptr<GooFile> m_file;
    QByteArray m_password;
    std::unique_ptr<GlobalParamsIniter> m_params;
    std::once_flag m_opening, m_textOpening;
    std::unique_ptr<PDFDoc> m_document, m_textDocument;
    std::atomic_bool m_stopped{false};
    std::mutex m_devicesMutex;
    // Idle devices, at most one for each page drawn at once.
    std::vector<std::unique_ptr<PdfRenderDevice>> m_idle;
    std::shared_ptr<PdfGlyphCache> m_glyphs;
    const int m_keptDevices;
};

// Lays a bitmap drawn on transparency (colour and alpha planes, blue, green,
// red and a spare byte a pixel) on the paper colour, in place, as poppler does
// at the end of a page, and makes it opaque.
void layOnPaper(SplashBitmap* bitmap, const QColor& paper);

} // namespace Model
