// Baseline of the book document store: builds a book of 5,000 pages with the
// book builder, then opens it and walks every page (its breaks and ranges in
// each story), the whole table of contents and the full-text item reader,
// timing each step.
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/IStory.h"
#include "core/document/ItemReader.h"
#include "document/odb/DocumentFactory.h"
#include "tools/bookbuilder/BookBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <functional>

using namespace Vesk::Document;

namespace {

// These give 15,000 main text paragraphs and 1,000 footnotes. A part spans 25 * 10 = 250 pages, so
// there are 20 parts and 200 chapters, 220 sections in all.
constexpr int kPages = 5000;
constexpr int kItemsPerPage = 3;
constexpr int kPagesPerChapter = 25;
constexpr int kChaptersPerPart = 10;

// A book in the builder's format: three paragraphs a page, a footnote on
// every fifth page, pages starting inside paragraphs, and a contents tree of
// parts and chapters.
QString bookSource()
{
    QString s;
    QTextStream out(&s);
    out << "info id=90000_001 series=90000 : کتاب سنجش\n"
        << "story 1 MainText : MainText\nstory 2 Footnote : Footnote\npagelayout 1 1\n";
    const QString paragraph =
        QString::fromUtf8("این <b>بند</b> از متن کتاب است و چند واژه دارد تا اندازهٔ آن "
                          "به بندهای کتاب‌های "
                          "واقعی نزدیک باشد؛ "
                          "در آن <heading level=\"2\">نشانه</heading> و شماره‌هایی "
                          "مانند ۱۲۳ هم آمده "
                          "است.");
    int item = 0;
    int section = 0;
    int toc = 0;
    out << "toc 0 level=0 : فهرست\n";
    int partToc = 0;
    // Breaks are gathered here and written last, after all the items they name. Once page 2 is
    // written item is 6, so its break names item 6 - 3 + 1 = 4 at offset 4: the first four
    // characters of that paragraph still belong to page 1.
    QStringList breaks;
    QList<int> notePages;
    for (int page = 1; page <= kPages; ++page) {
        // True on pages 1, 251, 501 and so on. A part always begins together with a chapter, and
        // this block must come first, because the chapter's contents entry needs the new partToc.
        if ((page - 1) % (kPagesPerChapter * kChaptersPerPart) == 0) {
            ++section;
            out << "section " << section << " Part " << section << " : بخش " << section << "\n";
            partToc = ++toc;
            // The entry points at item + 1, the first paragraph of this page, which is numbered
            // further down.
            out << "toc " << partToc << " level=1 parent=0 item=" << item + 1 << " start=0 end=5 : بخش "
                << section << "\n";
        }
        if ((page - 1) % kPagesPerChapter == 0) {
            const int part = section;
            ++section;
            out << "section " << section << " Chapter " << section << " parent=" << part << " : فصل "
                << section << "\n";
            // partToc still holds the entry of the current part, so all ten chapters of a part
            // hang under it.
            out << "toc " << ++toc << " level=2 parent=" << partToc << " item=" << item + 1
                << " start=0 end=5 : فصل " << section << "\n";
        }
        out << "page " << page << " layout=1\n";
        for (int k = 0; k < kItemsPerPage; ++k) {
            ++item;
            out << "item " << item << " story=1 section=" << section << " : " << paragraph << "\n";
        }
        // Every page after the first starts four letters into its first paragraph.
        breaks << QStringLiteral("break page=%1 item=%2 offset=%3")
                      .arg(page)
                      .arg(item - kItemsPerPage + 1)
                      .arg(page == 1 ? 0 : 4);
        if (page % 5 == 0)
            notePages << page;
    }
    // Footnotes follow the main text, so that each story's ids run on.
    for (int page : qAsConst(notePages)) {
        // Numbering goes on from the main text: page 5 gets item 15001, page 10 gets 15002, up to
        // 16000 for page 5000. All of them carry the last section's number.
        ++item;
        out << "item " << item << " story=2 section=" << section << " no=n" << page << " : پانوشت صفحهٔ "
            << page << "\n";
        breaks << QStringLiteral("break page=%1 item=%2 offset=0").arg(page).arg(item);
    }
    out << breaks.join(QLatin1Char('\n')) << "\n";
    return s;
}

// Runs the step once and prints its time, with the time for each unit when a positive count is
// given; zero prints the total alone and avoids a division by zero. The count is worked out before
// f runs, so a number that a step finds can serve as the count of a later step, not of its own.
double timed(const char* what, const std::function<void()>& f, int count = 0)
{
    QElapsedTimer t;
    t.start();
    f();
    const double ms = t.nsecsElapsed() / 1e6;
    if (count > 0)
        std::printf("%-44s %10.1f ms  (%.3f ms each, %d)\n", what, ms, ms / count, count);
    else
        std::printf("%-44s %10.1f ms\n", what, ms);
    return ms;
}

// Counts all entries below the parent, each row as itself plus its own subtree: two children, one
// of them with three leaves, give 1 + 3 + 1 = 5. The display text is read and dropped, so that the
// timing includes fetching it.
int walkModel(QAbstractItemModel* model, const QModelIndex& parent)
{
    int n = 0;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex i = model->index(r, 0, parent);
        i.data(Qt::DisplayRole);
        n += 1 + walkModel(model, i);
    }
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The folder is deleted with this object. It is declared before the document and the pages, so
    // it is destroyed after them and the database file outlasts its users.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    QString source;
    timed("generate builder source", [&] { source = bookSource(); });
    timed("build the book database", [&] { Vesk::Tools::buildBook(source, path); });

    std::shared_ptr<IDocument> doc;
    timed("create and open", [&] {
        doc = Vesk::Document::ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
        doc->open();
    });
    // This story is the argument of the later range and stepping steps, so it is fetched once here
    // and its cost stays out of theirs.
    std::shared_ptr<IStory> main;
    timed("main story and page count", [&] {
        main = doc->getMainStory();
        std::printf("  pages: %d, id: %s\n", doc->getPageCount(), qPrintable(doc->getId()));
    });

    QVector<std::shared_ptr<IPage>> pages;
    timed(
        "getPages (all rows)", [&] { pages = doc->getPages(); }, pages.size() ? pages.size() : kPages);
    // The totals of this and the following walks are printed at the end, which shows whether each
    // walk found anything and lets two runs be compared by more than their times.
    int breaks = 0;
    timed(
        "walk pages: getBreaks",
        [&] {
            for (const auto& p : pages)
                breaks += p->getBreaks().size();
        },
        kPages);
    int ranges = 0;
    timed(
        "walk pages: getRanges (every story)",
        [&] {
            for (const auto& p : pages)
                ranges += p->getRanges().size();
        },
        kPages);
    int textLength = 0;
    timed(
        "walk pages: main range plain text",
        [&] {
            for (const auto& p : pages)
                if (auto r = p->getRange(main))
                    textLength += r->getPlainText().size();
        },
        kPages);
    // The first page is counted as well, so a chain through the whole book gives 5,000. The same
    // walk within the main story follows, and the two counts are printed side by side.
    int stepped = 0;
    timed(
        "step next() from the first page",
        [&] {
            for (auto p = doc->getPageByPosition(0); p; p = p->next())
                ++stepped;
        },
        kPages);
    int steppedInStory = 0;
    timed(
        "step next(main) from the first page",
        [&] {
            for (auto p = doc->getPageByPosition(0); p; p = p->next(main))
                ++steppedInStory;
        },
        kPages);
    timed(
        "getPageByNo for every 10th page",
        [&] {
            // Asks for pages 1, 11, 21 up to 4991, which makes the 500 calls that the step's count
            // stands for.
            for (int p = 1; p <= kPages; p += 10)
                doc->getPageByNo(QString(), QString::number(p));
        },
        kPages / 10);
    int startPages = 0;
    timed(
        "range start/end page for every 10th page",
        [&] {
            for (int i = 0; i < pages.size(); i += 10) {
                auto r = pages.at(i)->getRange(main);
                // The conditional takes the whole && chain as its test, so a page counts once, and
                // only when its range and both the start and end page are there.
                startPages += r && r->getStartPage() && r->getEndPage() ? 1 : 0;
            }
        },
        kPages / 10);

    // Kept outside the step because the next one divides its time by this number.
    int items = 0;
    timed("items of the main context (getItems)", [&] { items = doc->getMainContext()->getItems().size(); });
    int walked = 0;
    timed(
        "walk items with next() from the first",
        [&] {
            // The walk begins behind the start item, which is not counted itself.
            for (auto i = doc->getMainContext()->getStartItem()->next(); i; i = i->next())
                ++walked;
        },
        items);

    QAbstractItemModel* toc = nullptr;
    timed("getTOC", [&] { toc = doc->getTOC(); });
    int entries = 0;
    timed(
        "walk the whole contents tree", [&] { entries = walkModel(toc, QModelIndex()); }, 0);
    int listRows = 0;
    timed("contents list (flattened) and a filter", [&] {
        // The row count is kept from before the filter. The second rowCount drops its result and
        // is there so that the time includes asking the filtered list for its size.
        listRows = doc->getTOCList()->rowCount();
        doc->getTOCListFilterFunction()(QStringLiteral("فصل 1"));
        doc->getTOCList()->rowCount();
    });
    int tocHits = 0;
    timed(
        "getStartToc for every 10th page",
        [&] {
            // Uses the contents model fetched above, so the cost of getTOC is not part of this
            // time.
            for (int i = 0; i < pages.size(); i += 10)
                if (auto r = pages.at(i)->getRange(main))
                    tocHits += r->getStartToc(toc).isValid() ? 1 : 0;
        },
        kPages / 10);

    // The full-text indexer's read: the whole book cut into page items and
    // each finished in turn, as an indexer thread takes them.
    std::shared_ptr<SearchIndex::IItemReader> reader;
    // Set by the readAll step, then used as the count of the reading step and as the number its
    // result is compared with.
    int queued = 0;
    timed("item reader: readAll (pages of every story)", [&] {
        reader = doc->getSearchIndexItemReader(ItemUnit::Page);
        reader->readAll();
        queued = reader->count();
    });
    int readItems = 0;
    int readChars = 0;
    int readTitles = 0;
    timed(
        "item reader: next() for every item",
        [&] {
            // The reader ends the loop by returning no item. The texts are measured in UTF-16
            // units, as QString counts them, and the titles are only counted.
            while (auto item = reader->next()) {
                ++readItems;
                for (const QString& t : item->getTexts())
                    readChars += t.size();
                readTitles += item->getTitles().size();
            }
        },
        queued);
    // The two item numbers agree when the reader handed out everything it had queued.
    std::printf("  items %d/%d, text %d chars, titles %d\n", readItems, queued, readChars, readTitles);

    std::printf("  breaks %d, ranges %d, text %d chars, stepped %d/%d, contents %d entries (list %d), "
                "start/end pages %d, contents hits %d, items %d/%d\n",
                breaks, ranges, textLength, stepped, steppedInStory, entries, listRows, startPages, tocHits,
                items, walked);
    // Closed only after the last step, as the pages, the contents model and the reader all came
    // from this document.
    doc->close();
    return 0;
}
