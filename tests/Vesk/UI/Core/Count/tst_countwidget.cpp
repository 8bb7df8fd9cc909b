/*
 * Exercises a counter that shows two numbers, a first value and a total, which the tests read back
 * as "first/total". The first value is the current row plus one, the number of selected rows or,
 * with a facet model, the number of names that model reports as checked. The tests attach a
 * selection model, a facet or a panel content to a fresh counter, change that source and look at
 * the labels or at the current row. English is made the default locale before they run, because
 * the expected totals contain a grouping comma.
 */
#include "Vesk/UI/Core/Count/CountWidget.h"
#include "Vesk/UI/Core/Relation/IRelation.h"

#include "core/models/Roles.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringListModel>

using Vesk::UI::Core::CountWidget;

namespace {

QStringListModel* rows(int count, QObject* parent)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString::number(i);
    return new QStringListModel(names, parent);
}

// Finds the two labels by object name, so renaming either in the widget breaks this helper. A
// counter that has written nothing yet gives just "/".
QString shown(const CountWidget& counter)
{
    return counter.findChild<QLabel*>(QStringLiteral("checkedItemsCountLabel"))->text() + QLatin1Char('/') +
           counter.findChild<QLabel*>(QStringLiteral("MaxCountLabel"))->text();
}

// A facet model: its checked names at the root under the facet role.
class Facet : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;
    QHash<int, QByteArray> roleNames() const override
    {
        auto names = QStringListModel::roleNames();
        names.insert(Vesk::FacetSelectedItemRole, "selected");
        return names;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The base model answers an invalid index with an empty variant, so the root value has to
        // be caught before delegating.
        if (!index.isValid() && role == Vesk::FacetSelectedItemRole)
            return checked;
        return QStringListModel::data(index, role);
    }
    // A plain field: changing it notifies nobody, so it is filled before the model is attached.
    QStringList checked;
};

// Stands in for a panel's content and only lends out the selection model it was given. It does not
// own it, so the selection must outlive it.
class Content : public QWidget, public Vesk::UI::Core::IRelation
{
public:
    explicit Content(QItemSelectionModel* s) : selection(s) {}
    void addRelatedWidget(QObject*, Vesk::UI::Core::WidgetRole) override {}
    QItemSelectionModel* selectionModel() const override { return selection; }
    QItemSelectionModel* selection;
};

} // namespace

class TestCountWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

    void followsTheList()
    {
        CountWidget counter;
        // isHidden() reads the widget's own flag and works although the counter is never shown
        // here.
        QVERIFY(counter.findChild<QPushButton*>(QStringLiteral("NextBtn"))->isHidden());
        auto* list = rows(1234, &counter);
        QItemSelectionModel selection(list);
        counter.setSelectionModel(&selection);
        // Attaching a selection writes neither label; the text appears with a later change.
        QCOMPARE(shown(counter), QStringLiteral("/"));
        counter.setFirstValueType(CountWidget::currentItem);
        // NoUpdate moves the current index without selecting. Rows count from 1 in the text, so
        // row 4 reads as 5.
        selection.setCurrentIndex(list->index(4, 0), QItemSelectionModel::NoUpdate);
        QCOMPARE(shown(counter), QStringLiteral("5/1,234"));
        counter.setFirstValueType(CountWidget::checkedItems);
        // A view moves the current row before it selects: the count
        // follows the selection itself.
        for (int row : {1, 2, 3})
            selection.select(list->index(row, 0), QItemSelectionModel::Select);
        QCOMPARE(shown(counter), QStringLiteral("3/1,234"));
        counter.setFirstValueType(CountWidget::currentItem);
        // With no current index the row is -1, and -1 + 1 gives the 0 expected below.
        selection.clearCurrentIndex();
        counter.onCountChanged();
        QCOMPARE(shown(counter), QStringLiteral("0/1,234"));
    }

    void stepsWrap()
    {
        CountWidget counter;
        counter.setArrowButtonsVisibility(true);
        // isVisible() is true only when the ancestors are shown too, hence show() before the
        // check.
        counter.show();
        QVERIFY(counter.findChild<QPushButton*>(QStringLiteral("NextBtn"))->isVisible());
        auto* list = rows(4, &counter);
        QItemSelectionModel selection(list);
        counter.setSelectionModel(&selection);
        // There is no current row yet: next enters at row 0, and previous from there wraps to 3,
        // the last of four.
        counter.onNext();
        QCOMPARE(selection.currentIndex().row(), 0);
        counter.onPrev();
        QCOMPARE(selection.currentIndex().row(), 3);
        // The buttons take the same path as the slots: 3 wraps to 0, then two steps back give 3
        // and 2.
        counter.findChild<QPushButton*>(QStringLiteral("NextBtn"))->click();
        QCOMPARE(selection.currentIndex().row(), 0);
        counter.findChild<QPushButton*>(QStringLiteral("prevBtn"))->click();
        counter.findChild<QPushButton*>(QStringLiteral("prevBtn"))->click();
        QCOMPARE(selection.currentIndex().row(), 2);
        selection.clearCurrentIndex();
        counter.onPrev();
        QCOMPARE(selection.currentIndex().row(), 3);
    }

    void countsAFacet()
    {
        CountWidget counter;
        Facet facet;
        facet.checked = QStringList{"a", "b", "c", "d"};
        // The facet is counted, not the list's selection.
        auto* list = rows(10, &counter);
        QItemSelectionModel selection(list);
        counter.setSelectionModel(&selection);
        counter.setModel(&facet);
        QStringList names;
        for (int i = 0; i < 30; ++i)
            names << QString::number(i);
        // Resets the model to 30 rows. The text is right as soon as this returns, without an event
        // loop in between.
        facet.setStringList(names);
        QCOMPARE(shown(counter), QStringLiteral("4/30"));
        counter.setFirstValueType(CountWidget::currentItem);
        // The refresh waits for the event loop, so the old text still stands right after the
        // signal. Nothing in the facet is current, which makes the first value 0.
        emit facet.dataChanged(facet.index(0, 0), facet.index(0, 0));
        QCOMPARE(shown(counter), QStringLiteral("4/30")); // queued
        QTRY_COMPARE(shown(counter), QStringLiteral("0/30"));
    }

    void bindsOnlyThePanelContent()
    {
        auto* list = rows(3, this);
        QItemSelectionModel selection(list);
        Content content(&selection);
        CountWidget counter;
        counter.setFirstValueType(CountWidget::currentItem);
        // A widget announced as PageEdit is not bound, so the move to row 1 leaves the labels
        // empty. The same content announced as None is.
        counter.addRelatedWidget(&content, Vesk::UI::Core::WidgetRole::PageEdit);
        selection.setCurrentIndex(list->index(1, 0), QItemSelectionModel::NoUpdate);
        QCOMPARE(shown(counter), QStringLiteral("/"));
        counter.addRelatedWidget(&content, Vesk::UI::Core::WidgetRole::None);
        selection.setCurrentIndex(list->index(2, 0), QItemSelectionModel::NoUpdate);
        QCOMPARE(shown(counter), QStringLiteral("3/3"));
    }

    // "1 of 6" reads in the interface's direction inside a bar laid out in
    // the book's, and follows a switch of the interface's direction.
    void readsInTheInterfacesDirection()
    {
        QWidget bar;
        // A child normally inherits its parent's direction; the explicit one here shows that the
        // counter does not.
        bar.setLayoutDirection(Qt::RightToLeft);
        const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        auto* counter = new CountWidget(&bar);
        QCOMPARE(counter->layoutDirection(), Qt::LeftToRight);
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QCOMPARE(counter->layoutDirection(), Qt::RightToLeft);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QCOMPARE(counter->layoutDirection(), Qt::LeftToRight);
        // The direction belongs to the whole application and would otherwise leak out of this
        // test.
        QGuiApplication::setLayoutDirection(before);
    }
};

VESK_TEST_MAIN(TestCountWidget)
#include "tst_countwidget.moc"
