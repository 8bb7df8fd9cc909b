// How long the document model and the book-markup parser take to turn a
// whole book into the HTML the text views show: a 5,000-page builder book
// with three paragraphs a page (footnote references, headings, verses,
// poems, pages breaking inside paragraphs), rendered row by row as a view
// asks for it, in paragraph rows and in page rows.
#include "BenchBook.h"
#include "core/document/IDocument.h"
#include "core/document/Model.h"
#include "core/document/VBKParser.h"
#include "core/models/Roles.h"
#include "core/text/IHighlighter.h"
#include "document/odb/DocumentFactory.h"
#include "tools/bookbuilder/BookBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <functional>

using namespace Vesk::Document;
using BenchBook::bookSource;
using BenchBook::kPages;

namespace {

// Runs one pipeline in a single process and prints the wall time of each stage. Source text
// becomes a database, the database an open document, the document a model, and a parser turns the
// range held by each model row into HTML. The stages share one document, one model and one parser,
// so their order matters: each works on what the ones before it built, and parser flags stay set
// until they are reset. A stage given a positive count also gets an average per item; the default
// of 0 skips that division.
double timed(const char* what, const std::function<void()>& f, int count = 0)
{
    QElapsedTimer t;
    t.start();
    f();
    const double ms = t.nsecsElapsed() / 1e6;
    if (count > 0)
        std::printf("%-52s %10.1f ms  (%.3f ms each, %d)\n", what, ms, ms / count, count);
    else
        std::printf("%-52s %10.1f ms\n", what, ms);
    return ms;
}

// Adding up the sizes gives the caller a total to print. A null highlighter renders the rows
// plain.
qint64 renderAll(Model& model, Vesk::IParser& parser, Vesk::Utility::IHighlighter* highlighter = nullptr)
{
    qint64 size = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        size += parser.parse(model.index(row, 0).data(Vesk::IRangeRole), highlighter, {}).size();
    return size;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the document and the model, so it is destroyed after them and the directory
    // outlives both.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    QString source;
    timed("generate builder source", [&] { source = bookSource(); });
    timed("build the book database", [&] { Vesk::Tools::buildBook(source, path); });

    std::shared_ptr<IDocument> doc;
    timed("create and open", [&] {
        doc = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
        doc->open();
    });

    std::unique_ptr<Model> model;
    timed("document model: paragraph rows", [&] { model = std::make_unique<Model>(doc); });
    const int paragraphs = model->rowCount();

    Vesk::Document::VBKParser parser;
    // Timed apart so that the one-off indexing does not count towards the full run below, which
    // uses the same parser.
    timed("first paragraph (indexes the page breaks)",
          [&] { parser.parse(model->index(0, 0).data(Vesk::IRangeRole), nullptr, {}); });
    qint64 size = 0;
    timed(
        "render every paragraph (page marks)", [&] { size = renderAll(*model, parser); }, paragraphs);
    // The size counts UTF-16 units of two bytes each, hence the doubling: 524,288 units print as
    // 1.0 MB.
    std::printf("  %d paragraphs, %.1f MB of HTML\n", paragraphs, size / 1048576.0 * 2);
    parser.setFlags(Vesk::ParserSettings::NoPageMarks);
    timed(
        "render every paragraph (no page marks)", [&] { size = renderAll(*model, parser); }, paragraphs);
    // With page marks back on, the next run differs from the first full one in its highlighter.
    parser.resetFlags(Vesk::ParserSettings::NoPageMarks);
    Vesk::Utility::AllContentHighlighter all;
    timed(
        "render every paragraph, all highlighted", [&] { size = renderAll(*model, parser, &all); },
        paragraphs);
    timed("render the first 50 rows again (a screenful)", [&] {
        for (int row = 0; row < 50; ++row)
            parser.parse(model->index(row, 0).data(Vesk::IRangeRole), nullptr, {});
    });

    // Switches the same model over in place, so the row count is read again below; `paragraphs`
    // still holds the old one.
    timed("document model: page rows", [&] { model->setItemUnit(ItemUnit::Page, StoryType::MainText, {}); });
    parser.setFlags(Vesk::ParserSettings::PageLayout);
    timed(
        "render every page (text and footnotes)", [&] { size = renderAll(*model, parser); },
        model->rowCount());
    std::printf("  %d pages, %.1f MB of HTML\n", model->rowCount(), size / 1048576.0 * 2);
    int rest = 0;
    timed("row of a place near the end (page rows)", [&] {
        // Rows count from 0, so 5,000 pages give row 4998 here.
        auto item = model->getRowRange(kPages - 2)->getStartItem();
        model->getDocItemIndex(item, 10, &rest);
    });
    doc->close();
    return 0;
}
