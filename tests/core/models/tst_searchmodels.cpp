// The item models searches show: facets with their counts and checks, and
// the proxy that hands a view its rows a batch at a time.
#include "core/models/FacetModel.h"
#include "core/models/LazyProxyModel.h"
#include "core/models/Roles.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QStringListModel>

using Vesk::FacetModel;

// In FacetModel an invalid index stands for the facet as a whole: through it the tests read the
// title and the item map, and read or set the list of checked ids. A valid index stands for one
// item.
class TestSearchModels : public QObject
{
    Q_OBJECT

private slots:
    void facetItemsCount()
    {
        FacetModel model(QStringLiteral("Author"));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.data(QModelIndex(), Qt::DisplayRole).toString(), QStringLiteral("Author"));
        model.addItem(QStringLiteral("الف"));
        model.addItem(QStringLiteral("ب"), QStringLiteral("b"), 2);
        // An item added without an id takes its text as id, and one without a count counts once.
        // Adding the same text again finds the first item and raises its count, 1 + 1 = 2, so
        // there are still two rows.
        const QModelIndex again = model.addItem(QStringLiteral("الف"));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(again.data(Vesk::FacetCountRole).toInt(), 2);
        QCOMPARE(again.data(Vesk::IdRole).toString(), QStringLiteral("الف"));
        // The lookup goes by id, not by the text shown.
        const QModelIndex b = model.index(QStringLiteral("b"));
        QCOMPARE(b.data(Vesk::RawTextRole).toString(), QStringLiteral("ب"));
        model.setShowFacetItemCount(true);
        // The count joins the display text alone; RawTextRole is there for the text without it.
        QCOMPARE(b.data().toString(), QStringLiteral("ب (2)"));
        QVERIFY(model.setData(b, 42, Vesk::SortRole));
        QCOMPARE(b.data(Vesk::SortRole).toInt(), 42);
        QVERIFY(model.roleNames().contains(Vesk::FacetSelectedItemRole));
    }

    void facetChecks()
    {
        FacetModel model(QStringLiteral("Lang"));
        model.addItem(QStringLiteral("fa"));
        model.addItem(QStringLiteral("ar"));
        model.addItem(QStringLiteral("en"));
        // Created after the items are added, so it counts just the signals of the check.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(model.index(QStringLiteral("ar")), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.data(QModelIndex(), Vesk::FacetSelectedItemRole).toStringList(),
                 QStringList{QStringLiteral("ar")});
        const auto items =
            model.data(QModelIndex(), Vesk::FacetItemsRole).value<QMap<QString, Vesk::FacetItemData>>();
        // The map is keyed by id, and the value compares by text and count.
        QCOMPARE(items.value(QStringLiteral("ar")), Vesk::FacetItemData(QStringLiteral("ar"), 1));
        // Unchecked with a plain false, as the facet lists do.
        QVERIFY(model.setData(model.index(QStringLiteral("ar")), false, Qt::CheckStateRole));
        QVERIFY(model.selectedItems().isEmpty());

        // A list of ids sets the selection as a whole.
        QVERIFY(model.setData(QModelIndex(), QStringList{QStringLiteral("fa"), QStringLiteral("en")},
                              Vesk::FacetSelectedItemRole));
        QCOMPARE(model.selectedItems(), (QStringList{QStringLiteral("fa"), QStringLiteral("en")}));
        // With "fa" and "en" checked out of three, inverting leaves "ar". The command goes in as
        // the enum here and as a plain int below; the model has to accept both.
        QVERIFY(model.setData(QModelIndex(), QVariant::fromValue(Vesk::InvertCheck),
                              Vesk::FacetSelectedItemRole));
        QCOMPARE(model.selectedItems(), QStringList{QStringLiteral("ar")});
        QVERIFY(model.setData(QModelIndex(), int(Vesk::CheckAll), Vesk::FacetSelectedItemRole));
        QCOMPARE(model.selectedItems().size(), 3);
        // A number that is no known command is refused, and the checks stay as they were: "fa" is
        // still checked from the step before.
        QVERIFY(!model.setData(QModelIndex(), 9, Vesk::FacetSelectedItemRole));
        QCOMPARE(model.index(QStringLiteral("fa")).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // Ids checked before they are added are checked when they come.
        model.setSelectedItems({QStringLiteral("ur")});
        // The selection is kept as ids apart from the items, so it can name an id that has no row
        // yet.
        QCOMPARE(model.addItem(QStringLiteral("ur")).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    void facetDisplay()
    {
        FacetModel model(QStringLiteral("Century"));
        model.addItem(QStringLiteral("يك"));
        model.addItem(QStringLiteral("x"), QString::fromLatin1(""), 1);
        model.addItem(QString(), QString(), 1);
        model.setNormalizeDisplayRole(true);
        // The Arabic letters yeh and kaf are shown as their Persian forms, while the id keeps the
        // original letters and is still what finds the item.
        QCOMPARE(model.index(QStringLiteral("يك")).data().toString(), QStringLiteral("یک"));
        model.setDisplayRoleFunction(
            [](const Vesk::FacetItemData& item) { return item.text + QLatin1Char('!'); });
        QCOMPARE(model.index(QStringLiteral("x")).data().toString(), QStringLiteral("x!"));
        model.setEmptyFacetItem(QStringLiteral("others"));
        // The name for the empty item is put in first and the display function runs on the result,
        // hence "others" and then "!".
        QCOMPARE(model.index(QString()).data().toString(), QStringLiteral("others!"));
        model.setEmptyItemVisibility(false);
        // Hiding the empty item takes it out of the rows, 3 - 1 = 2, and out of the lookup by id
        // as well.
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(!model.index(QString()).isValid());
    }

    void facetRefillAndCopies()
    {
        FacetModel model(QStringLiteral("Lang"));
        model.addItem(QStringLiteral("fa"), QString(), 3);
        model.setSelectedItems({QStringLiteral("fa")});
        // The clone brings its items and its selection with it. Its parent is the test object,
        // which outlives this function, so it is deleted by hand.
        FacetModel* copy = model.clone(this);
        QCOMPARE(copy->rowCount(), 1);
        QCOMPARE(copy->selectedItems(), QStringList{QStringLiteral("fa")});
        delete copy;

        model.setAutoDeleteRemovedFacetItems(false);
        // With automatic deletion off, a reset keeps the rows and sets their counts to 0; with it
        // on, further down, the rows go. The selection survives both, so an id that comes back
        // after a refill is checked again.
        model.resetItems();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(QStringLiteral("fa")).data(Vesk::FacetCountRole).toInt(), 0);
        model.setAutoDeleteRemovedFacetItems(true);
        model.resetItems();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.selectedItems(), QStringList{QStringLiteral("fa")});
    }

    void facetModelSets()
    {
        QVector<QAbstractItemModel*> models;
        // The call returns just the models it had to make, while `models` receives the full set.
        const auto made =
            FacetModel::updateFacetModels(this, models, {QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(made.size(), 2);
        // Starts as true so that the false expected below must have been written by the call.
        bool changed = true;
        QVERIFY(
            FacetModel::updateFacetModels(this, models, {QStringLiteral("a"), QStringLiteral("b")}, &changed)
                .isEmpty());
        QVERIFY(!changed);
        // The shorter list is the return value. `models` itself must still hold both, because the
        // update to "b" below has to report a change.
        const auto rest = FacetModel::removeFacetModels(models, QStringLiteral("a"));
        QCOMPARE(rest.size(), 1);
        QCOMPARE(FacetModel::fromAbstractItemModel(rest).first()->fieldName(), QStringLiteral("b"));
        FacetModel::updateFacetModels(this, models, {QStringLiteral("b")}, &changed);
        QVERIFY(changed);
        QCOMPARE(models.size(), 1);
        // `made` still points to both models, also to the one the last update dropped, so that
        // update must leave deleting it to the caller.
        qDeleteAll(made);
    }

    void lazyRows()
    {
        QStringList words;
        for (int i = 0; i < 45; ++i)
            words << QString::number(i);
        QStringListModel source(words);
        // Rows are handed out 20 at a time: 20 at first, 40 after one fetch, then 45, because the
        // third batch is cut off at the source's end.
        Vesk::LazyProxyModel proxy(nullptr, 20);
        proxy.setSourceModel(&source);
        QCOMPARE(proxy.rowCount(), 20);
        QVERIFY(proxy.canFetchMore(QModelIndex()));
        proxy.fetchMore(QModelIndex());
        proxy.fetchMore(QModelIndex());
        QCOMPARE(proxy.rowCount(), 45);
        QVERIFY(!proxy.canFetchMore(QModelIndex()));
        QCOMPARE(proxy.index(44, 0).data().toString(), QStringLiteral("44"));
        QCOMPARE(proxy.mapFromSource(source.index(3, 0)).row(), 3);

        source.setStringList({QStringLiteral("x")});
        // A source reset starts the window afresh, and a source shorter than a batch is shown
        // whole.
        QCOMPARE(proxy.rowCount(), 1);
        QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
        source.setData(source.index(0, 0), QStringLiteral("y"));
        QCOMPARE(changed.size(), 1);
        source.insertRows(1, 30);
        // The source now has 1 + 30 = 31 rows, but the proxy goes no further than one batch until
        // more is fetched.
        QCOMPARE(proxy.rowCount(), 20);
        source.removeRows(0, 25);
        // 31 - 25 = 6 rows are left, fewer than a batch, so the rows not fetched before move into
        // view.
        QCOMPARE(proxy.rowCount(), 6);

        // What views are told stays consistent through every change.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The source goes from 45 rows to 49 and then to 9, passing the batch size on the way,
        // while the tester compares the announced changes with the rows.
        source.setStringList(words);
        source.insertRows(3, 4);
        source.removeRows(0, 40);
        source.setData(source.index(0, 0), QStringLiteral("z"));
        proxy.setSourceModel(nullptr);
        QCOMPARE(proxy.rowCount(), 0);
    }
};

VESK_TEST_MAIN(TestSearchModels)

#include "tst_searchmodels.moc"
