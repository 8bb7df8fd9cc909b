// libFuzzer's entry to the PDF rendering plug-in: a file opened as the
// viewer opens it, and the pages it counts read every way the viewer reads
// one. A page the plug-in cannot give is null and is skipped; a crash, a
// sanitizer's report or a hang fails. ../clang/CMakeLists.txt tells how to
// build and run it; VESK_FUZZ_SEEDS=<folder> writes the seeds there first.
#include "pdfviewer/plugin/PdfPlugin.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <poppler-qt5.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Enough pages to reach a looping or shared page tree's second visit; the
// rest of a long document reads the same way.
constexpr int kPagesRead = 8;
// Renders stay small: the cost of a large page is the renderer's, not
// what this target looks for.
constexpr qreal kLongestSide = 200.0;

struct State
{
    QTemporaryDir work;
    PdfPlugin plugin;
    QString file;
};

State* g_state = nullptr;

void readPage(const Model::Page& page, int index)
{
    const QSizeF size = page.size();
    const qreal longest = std::max(size.width(), size.height());
    const qreal resolution = longest > 1.0 ? std::min(72.0, 72.0 * kLongestSide / longest) : 72.0;
    const auto rotation = Rotation(index % 4);
    page.render(resolution, resolution, rotation);
    page.render(resolution, resolution, rotation, QRect(8, 8, 32, 32));
    qDeleteAll(page.links());
    page.text(QRectF(QPointF(0, 0), size));
    page.search(QStringLiteral("a"), false);
    page.search(QStringLiteral("\u06a9\u062a\u0627\u0628"), true);
    qDeleteAll(page.annotations());
    qDeleteAll(page.formFields());
}

// A PDF of numbered objects, the first the catalog, with a correct
// cross-reference table.
QByteArray assemble(const QList<QByteArray>& objects)
{
    QByteArray out = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const int xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

QByteArray stream(const QByteArray& content)
{
    return "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

const QByteArray kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
const QByteArray kText = "BT /F1 18 Tf 20 250 Td (Fuzz a page) Tj ET";

// A page (object `self`) under `parent`, with its text in object `self + 1`
// and the font in object `font`.
QByteArray page(int parent, int self, int font, const QByteArray& extra = QByteArray())
{
    return "<< /Type /Page /Parent " + QByteArray::number(parent) + " 0 R /MediaBox [0 0 200 300] " +
           "/Resources << /Font << /F1 " + QByteArray::number(font) + " 0 R >> >> /Contents " +
           QByteArray::number(self + 1) + " 0 R " + extra + ">>";
}

// Good, broken and hostile files to start from: page trees that loop or
// lie about their count, outlines that loop, a form drawing itself, and
// files damaged or cut short.
QList<QByteArray> seeds()
{
    QList<QByteArray> out;
    // One plain page.
    out << assemble({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                     page(2, 3, 5), stream(kText), kFont});
    // Links, an outline, notes, a form and an attachment; then damaged and cut.
    const QByteArray linked = Vesk::PdfFixtures::linkedPdf();
    out << linked << Vesk::PdfFixtures::damaged(linked) << Vesk::PdfFixtures::truncated(linked, 0.5)
        << Vesk::PdfFixtures::withoutFormResources(linked);
    // The page tree lists itself among its kids and counts two pages.
    out << assemble({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 >>",
                     page(2, 3, 5), stream(kText), kFont});
    // Two page-tree nodes, each the other's kid.
    out << assemble({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [6 0 R 3 0 R] /Count 3 >>",
                     page(2, 3, 5), stream(kText), kFont,
                     "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>"});
    // A count larger than the kids, a kid that is no page, a kid missing.
    out << assemble({"<< /Type /Catalog /Pages 2 0 R >>",
                     "<< /Type /Pages /Kids [3 0 R 6 0 R 7 0 R 99 0 R] /Count 9 >>", page(2, 3, 5),
                     stream(kText), kFont, "42", "<< /Type /Pages /Count 1 >>"});
    // A page-tree node that is its own parent, the page's box inherited.
    out << assemble({"<< /Type /Catalog /Pages 2 0 R >>",
                     "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 >>",
                     "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
                     stream(kText), kFont});
    // An outline whose entry is its own next and child; a link to a page
    // that is not there; a note with a box of two numbers.
    out << assemble({"<< /Type /Catalog /Pages 2 0 R /Outlines 6 0 R >>",
                     "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page(2, 3, 5, "/Annots [8 0 R 9 0 R] "),
                     stream(kText), kFont, "<< /Type /Outlines /First 7 0 R /Last 7 0 R /Count 1 >>",
                     "<< /Title (Loop) /Parent 6 0 R /Next 7 0 R /First 7 0 R /Last 7 0 R /Count 1 "
                     "/Dest [99 0 R /XYZ 0 0 0] >>",
                     "<< /Type /Annot /Subtype /Link /Rect [10 10 100 40] /Dest [-3 /Fit] >>",
                     "<< /Type /Annot /Subtype /Text /Rect [10 10] /Contents (Note) >>"});
    // A form that draws itself.
    out << assemble(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] /Resources << /XObject << /X1 5 0 R "
         ">> >> /Contents 4 0 R >>",
         stream("/X1 Do"),
         "<< /Type /XObject /Subtype /Form /BBox [0 0 200 300] /Resources << /XObject << /X1 5 0 R "
         ">> >> /Length 6 >>\nstream\n/X1 Do\nendstream"});
    return out;
}

} // namespace

// Fontconfig keeps what it reads once until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    // Poppler's complaints about each broken file would drown the report.
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    g_state = new State;
    // libFuzzer ends the process with exit(), which leaves the state alone:
    // its work folder goes here.
    std::atexit([] { g_state->work.remove(); });
    g_state->file = g_state->work.filePath(QStringLiteral("input.pdf"));
    const QString folder = qEnvironmentVariable("VESK_FUZZ_SEEDS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        int i = 0;
        for (const QByteArray& seed : seeds())
            Vesk::PdfFixtures::writeBytes(QDir(folder).filePath(QStringLiteral("seed-%1.pdf").arg(++i)),
                                          seed);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile file(g_state->file);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    std::unique_ptr<Model::Document> document(g_state->plugin.loadDocument(g_state->file));
    if (!document)
        return 0;
    if (document->isLocked())
        document->unlock(QStringLiteral("user"));
    const int pages = document->numberOfPages();
    for (int index = 0; index < std::min(pages, kPagesRead); ++index) {
        const std::unique_ptr<Model::Page> page(document->page(index));
        if (page)
            readPage(*page, index);
    }
    // Past the end, as a stale page number asks.
    delete document->page(pages);
    QStandardItemModel outline;
    document->loadOutline(&outline);
    QStandardItemModel properties;
    document->loadProperties(&properties);
    QStandardItemModel fonts;
    document->loadFonts(&fonts);
    return 0;
}
