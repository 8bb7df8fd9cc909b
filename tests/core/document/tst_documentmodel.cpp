/*
 * Checks how the list model maps a book's items to rows and back, first with a row for each
 * paragraph, then with a row for each page. The tests with a document build the fixture book in a
 * folder of their own, read the rows through the range role and compare them with the items.
 * setItemUnit() rebuilds the rows of the same model, so what a check expects depends on the unit
 * and story set last.
 */
#include "TextFixtures.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IStory.h"
#include "core/document/ItemMarkup.h"
#include "core/document/Model.h"
#include "core/models/Roles.h"
#include "document/odb/DocumentFactory.h"
#include "tests/support/TestSupport.h"

using namespace Vesk::Document;

namespace {

struct Book
{
    Book()
    {
        doc = ODB::DocumentFactory::instance()->createDocument(TextFixtures::build(dir.path()),
                                                               DocumentFormat::Mbk);
        doc->open();
    }
    ~Book() { doc->close(); }
    std::shared_ptr<IDocItem> item(int serial) const
    {
        // An item is looked up within its story, and item 8 is the only footnote of the fixture.
        return doc->getItemBySerialNo(
            doc->getStory(serial == 8 ? StoryType::Footnote : StoryType::MainText, {}), serial);
    }
    // Declared before the document so that it is destroyed after it: the folder must outlive the
    // open book file.
    QTemporaryDir dir;
    std::shared_ptr<IDocument> doc;
};

RangeList rangesOf(const Model& model, int row)
{
    return model.index(row, 0).data(Vesk::IRangeRole).value<RangeList>();
}

QList<int> serialsOf(const Model& model)
{
    QList<int> serials;
    // Takes the first range of each row, so a row without ranges would break this helper.
    for (int row = 0; row < model.rowCount(); ++row)
        serials << rangesOf(model, row).first()->getStartItem()->getSerialNo();
    return serials;
}

} // namespace

class TestDocumentModel : public QObject
{
    Q_OBJECT
private slots:
    void paragraphs()
    {
        Book book;
        Model model(book.doc);
        QCOMPARE(model.getDocument(), book.doc);
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(model.columnCount(), 1);
        QVERIFY(model.roleNames().contains(Vesk::IRangeRole));
        QCOMPARE(serialsOf(model), QList<int>({1, 2, 3, 4, 6, 7}));
        const RangeList row1 = rangesOf(model, 1);
        QCOMPARE(row1.size(), 1);
        QVERIFY(row1.first()->isEqual(*book.item(2)->getRange(), RangeUnit::Countable));
        QCOMPARE(model.index(1, 0).data().toString(), itemMarkup(*book.item(2))->plainText());
        QVERIFY(!model.index(6, 0).isValid());

        int rest = -1;
        // With no item 5 in the book, item 6 lies in row 4. The row is the whole paragraph, so
        // offset 3 comes back unchanged.
        QModelIndex at = model.getDocItemIndex(book.item(6), 3, &rest);
        QCOMPARE(at.row(), 4);
        QCOMPARE(rest, 3);
        // The model shows the main text here, so a footnote has no row.
        QVERIFY(!model.getDocItemIndex(book.item(8), 0).isValid());
        QVERIFY(!model.getDocItemIndex(nullptr, 0).isValid());

        const auto markup = itemMarkup(*book.item(2));
        // Position 7 counts characters of the plain text, and offsetAt() gives the stored offset
        // it stands at.
        RangeBoundary place = model.getRangeBoundaryByIndex(1, 7, RangeUnit::PlainText);
        QCOMPARE(place.getItem()->getSerialNo(), 2);
        QCOMPARE(place.getOffset(), markup->offsetAt(7));
        // An offset past the end stops at the paragraph's length and doesn't run on into the next
        // row.
        QCOMPARE(model.getRangeBoundaryByIndex(1, 9999, RangeUnit::Countable).getOffset(),
                 book.item(2)->getLength());
        QVERIFY(model.getRangeBoundaryByIndex(6, 0, RangeUnit::Countable).isNull());
        QCOMPARE(model.getDocItemByIndex(4, 0)->getSerialNo(), 6);
        QCOMPARE(model.getPage(1)->getNumber(), QString("1"));

        model.setItemUnit(ItemUnit::Parag, StoryType::Footnote, QString());
        QCOMPARE(serialsOf(model), QList<int>{8});
        // The book has no endnotes, which must give an empty model and not the rows shown before.
        model.setItemUnit(ItemUnit::Parag, StoryType::Endnote, QString());
        QCOMPARE(model.rowCount(), 0);
    }

    void pages()
    {
        Book book;
        Model model(book.doc);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setItemUnit(ItemUnit::Page, StoryType::MainText, QString());
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.getPage(2)->getNumber(), QString("3"));

        // A page's row is its text, then its footnotes while they are shown.
        RangeList page2 = rangesOf(model, 1);
        // Page 2 runs from item 2 to the end of item 4 as one range, and footnote 8 adds the
        // second.
        QCOMPARE(page2.size(), 2);
        QCOMPARE(page2.at(0)->getStartItem()->getSerialNo(), 2);
        QCOMPARE(page2.at(0)->getStartOffset(), 4);
        QCOMPARE(page2.at(1)->getStory()->getType(), StoryType::Footnote);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.showFootnote(false);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(rangesOf(model, 1).size(), 1);
        // Asking for the state already set must not announce a change again.
        model.showFootnote(false);
        QCOMPARE(changes.count(), 1);

        int rest = -1;
        // Item 2 is split at offset 4. Offset 6 falls on page 2, 6 - 4 = 2 characters into the
        // row.
        QCOMPARE(model.getDocItemIndex(book.item(2), 6, &rest).row(), 1);
        QCOMPARE(rest, 2);
        // Offset 2 lies before the break, so it belongs to page 1, after the whole of item 1.
        QCOMPARE(model.getDocItemIndex(book.item(2), 2, &rest).row(), 0);
        QCOMPARE(rest, book.item(1)->getLength() + 2);
        QCOMPARE(model.getDocItemIndex(book.item(7), 1, &rest).row(), 2);

        const RangeBoundary start = model.getRangeBoundaryByIndex(1, 0, RangeUnit::Countable);
        QCOMPARE(start.getItem()->getSerialNo(), 2);
        QCOMPARE(start.getOffset(), 4);
        const RangeBoundary later =
            model.getRangeBoundaryByIndex(1, book.item(2)->getLength() - 4 + 1, RangeUnit::Countable);
        QCOMPARE(later.getItem()->getSerialNo(), 3);
        QCOMPARE(later.getOffset(), 1);
        QCOMPARE(model.getDocItemByIndex(1, 0)->getSerialNo(), 2);
    }

    void withoutDocument()
    {
        // A model without a document must answer with no rows and null places.
        Model model(nullptr);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.getDocItemIndex(nullptr, 0).isValid());
        QVERIFY(model.getRangeBoundaryByIndex(0, 0, RangeUnit::Countable).isNull());
    }
};

VESK_TEST_MAIN(TestDocumentModel)
#include "tst_documentmodel.moc"
