/*
 * Checks which value a tool button sends with its QVariant clicked signal. The button gets only a
 * container as parent, and the container is given a view as buddy, so the selection has to be
 * reached through those two. Each test builds its own widgets and clicks in code, so no window is
 * shown and no state is shared between tests.
 */
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/Relation/IRelation.h"
#include "Vesk/UI/Core/ToolButton/ToolButtonWidget.h"

#include "core/models/Roles.h"
#include "tests/support/TestSupport.h"

#include <QListView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

using Vesk::UI::Core::ContainerWidget;
using Vesk::UI::Core::ToolButtonWidget;

namespace {

QStandardItemModel* model(QObject* parent)
{
    auto* m = new QStandardItemModel(parent);
    for (int i = 0; i < 3; ++i) {
        auto* item = new QStandardItem(QStringLiteral("کتاب %1").arg(i));
        // Ids run from 100 to 102, so a value read under this role also tells which row it came
        // from.
        item->setData(100 + i, Vesk::IdRole);
        m->appendRow(item);
    }
    return m;
}

// A content widget that is no item view but hands out a selection.
class RelatedList : public QListView, public Vesk::UI::Core::IRelation
{
public:
    using QListView::QListView;
    void addRelatedWidget(QObject*, Vesk::UI::Core::WidgetRole) override {}
    // QAbstractItemView::selectionModel() is not virtual, so this overrides only the interface's
    // method. A call through a QListView pointer still gets the view's own selection, and the two
    // can differ.
    QItemSelectionModel* selectionModel() const override { return relationSelection; }
    QItemSelectionModel* relationSelection = nullptr;
};

} // namespace

class TestToolButtonWidget : public QObject
{
    Q_OBJECT
private slots:
    // Two rows selected: one value, the first selected row's under Role.
    void emitsTheFirstSelectedValue()
    {
        ContainerWidget container;
        QListView view;
        view.setModel(model(&view));
        container.setBuddy(&view);
        auto* button = new ToolButtonWidget(&container);
        button->setRole(ToolButtonWidget::IdRole);
        // Row 2 is selected before row 1, so the expected 100 + 2 = 102 shows that the order of
        // selecting counts, not the order of rows.
        view.selectionModel()->select(view.model()->index(2, 0), QItemSelectionModel::Select);
        view.selectionModel()->select(view.model()->index(1, 0), QItemSelectionModel::Select);
        QSignalSpy clicked(button, qOverload<QVariant>(&ToolButtonWidget::clicked));
        button->click();
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toInt(), 102);
    }

    // An item view with nothing selected that also relates: its interface's
    // selection is asked next.
    void emptyViewSelectionAsksTheRelation()
    {
        ContainerWidget container;
        RelatedList view;
        view.setModel(model(&view));
        // A second selection over the same model leaves the view's own one empty. No role is set
        // on the button here, and the row's text is expected.
        QItemSelectionModel other(view.model());
        other.select(view.model()->index(1, 0), QItemSelectionModel::Select);
        view.relationSelection = &other;
        container.setBuddy(&view);
        auto* button = new ToolButtonWidget(&container);
        QSignalSpy clicked(button, qOverload<QVariant>(&ToolButtonWidget::clicked));
        button->click();
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toString(), QStringLiteral("کتاب 1"));
    }

    void emitsNothingWithoutASource()
    {
        ToolButtonWidget alone;
        QSignalSpy aloneClicked(&alone, qOverload<QVariant>(&ToolButtonWidget::clicked));
        alone.click();

        ContainerWidget noBuddy;
        auto* inside = new ToolButtonWidget(&noBuddy);
        QSignalSpy insideClicked(inside, qOverload<QVariant>(&ToolButtonWidget::clicked));
        inside->click();

        ContainerWidget container;
        QListView view;
        view.setModel(model(&view));
        container.setBuddy(&view);
        auto* unselected = new ToolButtonWidget(&container);
        QSignalSpy unselectedClicked(unselected, qOverload<QVariant>(&ToolButtonWidget::clicked));
        unselected->click();

        // Counts cannot be negative, so a zero sum means that none of the three buttons emitted.
        QCOMPARE(aloneClicked.count() + insideClicked.count() + unselectedClicked.count(), 0);
    }
};

VESK_TEST_MAIN(TestToolButtonWidget)
#include "tst_toolbuttonwidget.moc"
