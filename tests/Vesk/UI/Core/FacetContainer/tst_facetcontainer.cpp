// The facet container's rules by facet id: which lists exist and show,
// where labels go, sorting, the counter, and how selections are announced.
#include "core/models/FacetModel.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/Count/CountWidget.h"
#include "Vesk/UI/Core/Facet/FacetWidget.h"
#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>

using Vesk::FacetModel;
using Vesk::UI::Core::FacetContainerWidget;
using Vesk::UI::Core::FacetWidget;

namespace {

// Rows go in as b, a, c, so insertion order differs from both sort directions (a, b, c and c, b,
// a), and the sorting test can tell an unsorted list from a sorted one. The parent owns the model.
FacetModel* facetModel(const QString& field, QObject* parent)
{
    auto* model = new FacetModel(field, parent);
    for (const char* item : {"b", "a", "c"})
        model->addItem(QString::fromLatin1(item));
    return model;
}

// Reads through the view's model, not the FacetModel, so the result is the order a reader would
// see after sorting.
QStringList rows(FacetWidget* facet)
{
    QStringList out;
    for (int row = 0; row < facet->view()->model()->rowCount(); ++row)
        out << facet->view()->model()->index(row, 0).data().toString();
    return out;
}

} // namespace

class TestFacetContainer : public QObject
{
    Q_OBJECT
private slots:
    void listsFollowTheModels()
    {
        FacetContainerWidget container;
        FacetModel* a = facetModel("A", &container);
        FacetModel* b = facetModel("B", &container);
        FacetModel* sameId = facetModel("A", &container);
        // Two models share the id A. The first one passed wins and the later one makes no second
        // list, so the container ends with two lists for three models.
        container.setFacetModels({b, a, sameId});
        QCOMPARE(container.facetWidgets().keys(), (QStringList{"A", "B"}));
        FacetWidget* listA = container.facetWidgets().value("A");
        QCOMPARE(listA->model(), a);
        // Lists made later stand below the older ones.
        auto* layout = listA->parentWidget()->layout();
        // B was passed first, so it takes place 0, ahead of A, whatever the ids' alphabetical
        // order.
        QCOMPARE(layout->indexOf(container.facetWidgets().value("B")), 0);
        QCOMPARE(layout->indexOf(listA), 1);

        // A new model of an id (the next search's) is shown in the same
        // list, with its own rows.
        sameId->addItem(QStringLiteral("d"));
        // The extra row gives sameId four rows against the three of a, so the row count below
        // proves that the view itself changed models and not only what model() returns.
        container.setFacetModels({sameId, b});
        QCOMPARE(container.facetWidgets().value("A"), listA);
        QCOMPARE(listA->model(), sameId);
        QCOMPARE(rows(listA).size(), 4);
        // A is now passed first but keeps its old place: an existing list is not moved when the
        // models come in another order.
        QCOMPARE(layout->indexOf(listA), 1);
        // The old model may go at any time after.
        delete a;
        // Runs the update once more with the first model destroyed, which would go wrong if the
        // container or list still used its pointer.
        container.setFacetModels({sameId, b});
        QCOMPARE(listA->model(), sameId);

        // QPointer turns null when the widget is destroyed, so the list must be gone by the time
        // setFacetModels returns.
        QPointer<FacetWidget> gone = listA;
        container.setFacetModels({});
        QVERIFY(container.facetWidgets().isEmpty());
        QVERIFY(!gone);
    }

    // Short lists stand one under the other in a tall column; the room left
    // over is below the last one, not spread between them.
    void listsStandTogether()
    {
        FacetContainerWidget container;
        container.setFacetModels({facetModel("A", &container), facetModel("B", &container)});
        container.resize(300, 900);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        FacetWidget* first = container.facetWidgets().value("A");
        FacetWidget* second = container.facetWidgets().value("B");
        // Which list stands on top is not what this test checks, so the pair is put in order by
        // position first.
        if (second->y() < first->y())
            std::swap(first, second);
        QCOMPARE(second->y(), first->y() + first->height());
        // Sharing 900 pixels evenly would give each list about 450, so a height under 300 shows
        // that neither was stretched.
        QVERIFY2(first->height() < 300 && second->height() < 300,
                 qPrintable(QStringLiteral("%1, %2").arg(first->height()).arg(second->height())));
    }

    void visibilityAndLabelRules()
    {
        FacetContainerWidget container;
        FacetModel* a = facetModel("A", &container);
        FacetModel* b = facetModel("B", &container);
        FacetModel* c = facetModel("C", &container);
        // The rules are set before any list exists, so they have to be remembered and applied when
        // setFacetModels makes the lists.
        container.setDefaultFacetVisibility(false);
        container.setVisibleFacets({"A"});
        container.setFacetModels({a, b, c});
        // Uses isHidden because the container is never shown here: isVisible would be false for
        // every list, whatever the rules say.
        auto shown = [&](const char* id) { return !container.facetWidgets().value(id)->isHidden(); };
        QVERIFY(shown("A") && !shown("B") && !shown("C"));
        // The latest call naming an id decides. A was made visible above and is hidden now, then
        // comes back with the next setVisibleFacets, while B, never named, follows the default of
        // false.
        container.setInvisibleFacets({"A"});
        QVERIFY(!shown("A"));
        container.setVisibleFacets({"A", "C"});
        QVERIFY(shown("A") && !shown("B") && shown("C"));

        container.setDefaultFacetFilterItemsVisibility(false);
        container.setVisibleFacetsFilterItems({"B"});
        // With the default off, A gets no place for labels at all, while B, named explicitly, uses
        // the container's own layout.
        QCOMPARE(container.facetWidgets().value("A")->filterLayout(), nullptr);
        QCOMPARE(container.facetWidgets().value("B")->filterLayout(), container.filterLayout());

        // A layout of the page's own takes the labels.
        QWidget row;
        auto* rowLayout = new QHBoxLayout(&row);
        container.addRelatedWidget(&row, Vesk::UI::Core::WidgetRole::Layout);
        // The rule is set again after the layout is added, so the check covers the target as it
        // stands after that call, not straight after addRelatedWidget.
        container.setVisibleFacetsFilterItems({"B"});
        QCOMPARE(container.facetWidgets().value("B")->filterLayout(), rowLayout);
    }

    void selectionsAreAnnouncedOnce()
    {
        FacetContainerWidget container;
        FacetModel* a = facetModel("A", &container);
        FacetModel* b = facetModel("B", &container);
        container.setFacetModels({a, b});
        QSignalSpy changed(&container, &FacetContainerWidget::selectedItemsChanged);

        a->setData(a->index("a"), true, Qt::CheckStateRole);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.last().at(0).toString(), QStringLiteral("A"));
        QCOMPARE(changed.last().at(2).toBool(), true);

        changed.clear();
        // Two items of B and an id without a model still give one signal, carrying the id passed
        // as the second argument.
        container.setSelectedItems({{"B", {"b", "c"}}, {"Z", {"x"}}}, QStringLiteral("B"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.last().at(0).toString(), QStringLiteral("B"));
        QCOMPARE(changed.last().at(2).toBool(), true);
        const auto items = changed.last().at(1).value<QMap<QString, QStringList>>();
        // A is not named in the call, so its earlier selection stays, and the announced map holds
        // it beside B's.
        QCOMPARE(items.value("A"), QStringList{"a"});
        QCOMPARE(items.value("B").size(), 2);

        changed.clear();
        // Clearing both facets is also one signal, with an empty id and false as the last
        // argument.
        container.resetSelectedItems({});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.last().at(0).toString(), QString());
        QCOMPARE(changed.last().at(2).toBool(), false);
        QVERIFY(a->selectedItems().isEmpty() && b->selectedItems().isEmpty());
    }

    void sortByIdAndDefault()
    {
        FacetContainerWidget container;
        FacetModel* a = facetModel("A", &container);
        FacetModel* b = facetModel("B", &container);
        // Given for A only and before its list exists; B therefore keeps insertion order.
        container.setSortRole(Qt::DisplayRole, 0, Qt::DescendingOrder, {"A"});
        container.setFacetModels({a, b});
        QCOMPARE(rows(container.facetWidgets().value("A")), (QStringList{"c", "b", "a"}));
        QCOMPARE(rows(container.facetWidgets().value("B")), (QStringList{"b", "a", "c"}));
        // An empty id list sets the default. B changes to a, b, c, but A keeps its own descending
        // order.
        container.setSortRole(Qt::DisplayRole, 0, Qt::AscendingOrder, {});
        QCOMPARE(rows(container.facetWidgets().value("A")), (QStringList{"c", "b", "a"}));
        QCOMPARE(rows(container.facetWidgets().value("B")), (QStringList{"a", "b", "c"}));
    }

    // The counter shows the facet its view name names, or the only one.
    void counterBinding()
    {
        FacetContainerWidget container;
        Vesk::UI::Core::CountWidget counter;
        auto* total = counter.findChild<QLabel*>(QStringLiteral("MaxCountLabel"));
        container.addRelatedWidget(&counter, Vesk::UI::Core::WidgetRole::None);
        FacetModel* a = facetModel("A", &container);
        FacetModel* b = facetModel("B", &container);
        // A fourth row makes B's total differ from A's, so the label shows which facet is counted.
        b->addItem(QStringLiteral("d"));
        container.setFacetModels({a});
        QCOMPARE(total->text(), QStringLiteral("3"));
        // No facet has this name and there are two to choose from, so the label stays at 3 and
        // does not switch to B's 4.
        counter.setViewName(QStringLiteral("Nothing"));
        container.setFacetModels({a, b});
        QCOMPARE(total->text(), QStringLiteral("3"));
        counter.setViewName(QStringLiteral("B"));
        container.setFacetModels({a, b});
        QCOMPARE(total->text(), QStringLiteral("4"));
    }
};

VESK_TEST_MAIN(TestFacetContainer)
#include "tst_facetcontainer.moc"
