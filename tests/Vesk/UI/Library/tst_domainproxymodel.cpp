/*
 * Runs a checkable proxy and an id filter over a small hand-built table of three books. Each test
 * takes its own table from library(), sets it as the source and reads the result back through
 * model indexes, so no test sees another's check marks. The source is declared before the proxies
 * that point at it and so outlives them. The theme resource registered in initTestCase() is the
 * one thing the tests share, and columns() needs it for the booklet picture.
 */
#include "Vesk/UI/Library/DomainProxyModel/DomainProxyModel.h"
#include "core/models/IAbstractItem.h"
#include "core/models/Roles.h"
#include "tests/support/TestSupport.h"

#include <QResource>
#include <QSignalSpy>
#include <QStandardItemModel>

using Vesk::Library::FieldName;
using Vesk::UI::Library::DomainProxyModel;

namespace {

// Stands for one series behind its title cell. It knows its id and the booklet field; asked for
// another field, it answers with an empty list.
struct Item : Vesk::IAbstractItem
{
    QString id, booklet;
    QString getId() const override { return id; }
    QStringList getFieldValues(const QString& field) const override
    {
        // The test is for null, not for empty: a booklet text that is empty but was set still
        // gives a list of one value.
        if (field == Vesk::Library::toString(FieldName::IsBooklet) && !booklet.isNull())
            return {booklet};
        return {};
    }
};

// A library model in small: one row per series, one column per field.
std::unique_ptr<QStandardItemModel> library()
{
    // Wide enough for the FieldName values used below to serve directly as column numbers.
    auto model = std::make_unique<QStandardItemModel>(0, 22);
    const struct
    {
        // Booklet is "1" for id 9 alone, so columns() expects that row's picture to be replaced
        // and the other two to keep theirs.
        const char *id, *title, *author, *booklet;
    } rows[] = {{"1", "الف", "a", "0"}, {"7", "ب", "b", ""}, {"9", "ج", "c", "1"}};
    for (const auto& r : rows) {
        QList<QStandardItem*> cells;
        for (int c = 0; c < 22; ++c)
            cells << new QStandardItem;
        cells[int(FieldName::Title)]->setText(QString::fromUtf8(r.title));
        cells[int(FieldName::Title)]->setData(QIcon(QPixmap(4, 4)), Qt::DecorationRole);
        auto item = std::make_shared<Item>();
        item->id = QString::fromLatin1(r.id);
        item->booklet = QString::fromLatin1(r.booklet);
        // Stored as a pointer to the interface, not to Item: QVariant hands a custom type back
        // under the exact type it was stored with.
        cells[int(FieldName::Title)]->setData(QVariant::fromValue(std::shared_ptr<Vesk::IAbstractItem>(item)),
                                              Vesk::SeriesItemRole);
        cells[3]->setText(QString::fromLatin1(r.author));
        cells[4]->setText(QStringLiteral("fa"));
        cells[int(FieldName::AutomationNumber)]->setText(QString::fromLatin1(r.id));
        model->appendRow(cells);
    }
    model->setHeaderData(int(FieldName::Title), Qt::Horizontal, QStringLiteral("Title"));
    return model;
}

// Order counts in these lists: comparing string lists goes position by position, so 9, 1 does not
// equal 1, 9.
QStringList ids(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* id : list)
        result << QString::fromLatin1(id);
    return result;
}

} // namespace

class DomainProxyModelTest : public QObject
{
    Q_OBJECT

private slots:
    // The booklet mark comes with the theme file, as in the programs.
    void initTestCase()
    {
        // A false return fails initTestCase(), and Qt Test then skips the test functions instead
        // of letting them run without the picture.
        QVERIFY(QResource::registerResource(Vesk::Testing::buildRoot() + QStringLiteral("/Bin/Vesk.UI.Theme.bin")));
    }

    void columns()
    {
        auto source = library();
        // Proxy columns follow the order of this list: column 0 reads source column 2, column 1
        // reads 3 and column 2 reads 4.
        DomainProxyModel model({FieldName(2), FieldName(3), FieldName(4)});
        model.setSourceModel(source.get());
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("الف"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("a"));
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("fa"));
        // Column 14 lies beyond the three columns counted above, yet still gives the book's id,
        // here that of the second row.
        QCOMPARE(model.index(1, 14).data().toString(), QStringLiteral("7"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Title"));
        QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable));
        QCOMPARE(model.allItems(), ids({"1", "7", "9"}));
        QVERIFY(model.roleNames().contains(Vesk::FacetSelectedItemRole));

        // The booklet mark in place of the book's own picture.
        const QSize own = source->index(0, 2).data(Qt::DecorationRole).value<QIcon>().availableSizes().value(0);
        QCOMPARE(model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().availableSizes().value(0), own);
        QCOMPARE(model.index(1, 0).data(Qt::DecorationRole).value<QIcon>().availableSizes().value(0), own);
        // The source icon is 4 by 4, so a first size of 16 by 16 shows that the picture was
        // swapped. An icon without sizes would give an invalid QSize and fail the comparison.
        QCOMPARE(model.index(2, 0).data(Qt::DecorationRole).value<QIcon>().availableSizes().value(0),
                 QSize(16, 16));
    }

    void checking()
    {
        auto source = library();
        DomainProxyModel model({FieldName::Title});
        model.setSourceModel(source.get());
        QSignalSpy counts(&model, &DomainProxyModel::selectedItemsChanged);

        QVERIFY(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
        // A second check of the same row lists it once.
        QVERIFY(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
        // The order is that of checking, not of rows: row 2 with id 9 was checked before row 0
        // with id 1.
        QCOMPARE(model.selectedItems(), ids({"9", "1"}));
        QCOMPARE(model.data(QModelIndex(), Vesk::FacetSelectedItemRole).toStringList(), ids({"9", "1"}));
        QCOMPARE(model.index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // The signal carries the number of checked books: three calls were made, but two books are
        // checked.
        QCOMPARE(counts.last().at(0).toInt(), 2);
        QVERIFY(model.setData(model.index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(model.selectedItems(), ids({"1"}));

        // Bulk requests at the root; ids that match no row are left out.
        QVERIFY(!model.setData(QModelIndex(), ids({"7", "404"}), Vesk::FacetSelectedItemRole));
        // The list replaces the earlier choice: 1 goes, 7 comes and 404 is dropped. The choice
        // changes although setData() returned false.
        QCOMPARE(model.selectedItems(), ids({"7"}));
        model.setData(QModelIndex(), QVariant::fromValue(Vesk::InvertCheck), Vesk::FacetSelectedItemRole);
        // Inverting works on the whole table: with 7 checked it gives 1 and 9, now in row order,
        // and inverting again gives 7.
        QCOMPARE(model.selectedItems(), ids({"1", "9"}));
        model.setData(QModelIndex(), QVariant::fromValue(Vesk::InvertCheck), Vesk::FacetSelectedItemRole);
        QCOMPARE(model.selectedItems(), ids({"7"}));
        model.setData(QModelIndex(), QVariant::fromValue(Vesk::CheckAll), Vesk::FacetSelectedItemRole);
        QCOMPARE(model.selectedItems(), ids({"1", "7", "9"}));
        model.setData(QModelIndex(), QVariant::fromValue(Vesk::UncheckAll), Vesk::FacetSelectedItemRole);
        QVERIFY(model.selectedItems().isEmpty());
        QCOMPARE(counts.last().at(0).toInt(), 0);

        // A check follows its book when rows of the source move.
        model.setSelectedItems(ids({"9"}));
        // Id 9 moves from row 2 to row 3 and id 7 takes row 2, so a mark kept by row number would
        // now name the wrong book. The new row has no series item behind it.
        source->insertRow(0);
        QCOMPARE(model.selectedItems(), ids({"9"}));
    }

    void filter()
    {
        auto source = library();
        BooksFilterProxyModel all;
        all.setSourceModel(source.get());
        QCOMPARE(all.rowCount(), 3);
        // The ids are given before the source here, so the filter must already hold them when the
        // rows arrive. Source row 1 then becomes row 0.
        BooksFilterProxyModel one;
        one.setIds(ids({"7"}));
        one.setSourceModel(source.get());
        QCOMPARE(one.rowCount(), 1);
        QCOMPARE(one.index(0, 14).data().toString(), QStringLiteral("7"));
    }
};

VESK_TEST_MAIN(DomainProxyModelTest)
#include "tst_domainproxymodel.moc"
