/*
 * Exercises ListWidget, a panel that shows one model in an icon view and in a details view and
 * adds a search line, a sort menu and a zoom control around them. The cases build a panel, hand it
 * a small model through setModel and then act on it by signals, key presses or calls. What came of
 * that is read back through the views' selection models, their properties and signal spies.
 * Effects that come after a pause, such as searching, are waited for with the QTRY macros, while
 * the rest is compared at once.
 */
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/IconView/IconView.h"
#include "Vesk/UI/Core/List/ListWidget.h"
#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QVBoxLayout>

using Vesk::UI::Core::ContainerWidget;
using Vesk::UI::Core::ListWidget;
using Vesk::UI::Core::ZoomWidget;

namespace {

// Each cell's text names its place, so row 2, column 1 holds "2-1" and the header over it reads
// "H1". The model belongs to the given parent, so callers do not delete it.
QStandardItemModel* makeModel(QObject* parent, int rows = 5, int columns = 3)
{
    auto* model = new QStandardItemModel(rows, columns, parent);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("%1-%2").arg(r).arg(c)));
    for (int c = 0; c < columns; ++c)
        model->setHeaderData(c, Qt::Horizontal, QStringLiteral("H%1").arg(c));
    return model;
}

// Column entries are told from the rest by the data they carry. Separators and the "Ascending
// Order" toggle at the end carry none, so a menu for three columns gives three actions here
// although it holds more.
QList<QAction*> columnActions(QMenu* menu)
{
    QList<QAction*> result;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().isValid())
            result << a;
    return result;
}

} // namespace

// Qt Test runs the private slots one by one. The class has no members, and each case builds its
// own list, so a case can be added, dropped or moved without touching the others.
class ListWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void construction()
    {
        ListWidget list;
        QCOMPARE(list.objectName(), QStringLiteral("List"));
        QCOMPARE(list.viewMode(), ListWidget::LargeIconView);
        QVERIFY(list.showHeaderWidget());
        // The list has not been shown, so isVisible would be false whatever the panel did.
        // isVisibleTo asks whether the widget would appear together with the list, and so tells a
        // deliberate hide from a window that is not open yet.
        QVERIFY(!list.findChild<QWidget*>(QStringLiteral("libHederBgWidget"))->isVisibleTo(&list));
        QVERIFY(list.sortMenu() && list.sortMenu()->actions().isEmpty());
        QCOMPARE(list.getView(ListWidget::DetailsView)->layoutDirection(), Qt::RightToLeft);
        // 5 is no view mode. Both lookups have to answer it with a null pointer, as the header
        // lookup does for the icon view, so callers must be ready for null.
        QVERIFY(!list.getView(static_cast<ListWidget::ViewMode>(5)));
        QVERIFY(!list.selectionModel(static_cast<ListWidget::ViewMode>(5)));
        QVERIFY(!list.getHeaderView(ListWidget::LargeIconView));
        // Going through a plain QObject pointer makes the cast depend on the meta-object. It
        // succeeds when the class names the interface with Q_INTERFACES; inheriting from it would
        // not be enough.
        QVERIFY(qobject_cast<Vesk::UI::Core::IRelation*>(static_cast<QObject*>(&list)));

        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << list;
        QVERIFY(bytes.isEmpty());
        QDataStream in(&bytes, QIODevice::ReadOnly);
        in >> list;
        // The buffer is empty, so a read of even one byte would have set the status to
        // ReadPastEnd. Ok therefore means that reading a list takes nothing from the stream, just
        // as writing one adds nothing.
        QCOMPARE(in.status(), QDataStream::Ok);
    }

    // A right-to-left details view in a left-to-right page (the library's)
    // starts at its right: the bar below it too.
    void rightToLeftBarStartsAtTheRight()
    {
        QWidget page;
        page.setLayoutDirection(Qt::LeftToRight);
        auto* layout = new QVBoxLayout(&page);
        auto* list = new ListWidget(&page);
        layout->addWidget(list);
        // Twelve columns do not fit into the 300 pixels given to the page below, which is what
        // brings up the horizontal bar this case looks at.
        list->setModel(makeModel(&page, 5, 12), {});
        list->setViewMode(ListWidget::DetailsView);
        list->setDirection(Qt::RightToLeft);
        page.resize(300, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* container = page.findChild<Vesk::UI::Core::ScrollContainerWidget*>(QStringLiteral("ScrollContainerWidget"));
        QVERIFY(container);
        QScrollBar* bar = container->horizontalScrollBar();
        QTRY_VERIFY(bar->isVisible());
        // The two bars count from opposite ends. The right-to-left view is at its start with value
        // 0, and the bar in the left-to-right page stands at the same right end when it is at its
        // maximum.
        QCOMPARE(list->getView(ListWidget::DetailsView)->horizontalScrollBar()->value(), 0);
        QCOMPARE(bar->value(), bar->maximum());
    }

    // A view's menu request is passed on at the same place of the screen,
    // as a point of the list widget.
    void menuRequestAtTheCursor()
    {
        ListWidget list;
        list.setModel(makeModel(&list, 5, 12), {});
        list.resize(300, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy asked(&list, &ListWidget::requestItemContextMenu);
        // The list starts in the icon view, so the details view is not the current one when its
        // signal is sent. Requests of both views have to be passed on whichever is showing.
        for (const auto mode : {ListWidget::DetailsView, ListWidget::LargeIconView}) {
            auto* view = qobject_cast<QAbstractScrollArea*>(list.getView(mode));
            QVERIFY(view);
            emit view->customContextMenuRequested(QPoint(7, 9));
            // The viewport does not start at the list's own corner, so (7, 9) in the view is
            // another point in the list. Mapping both to the screen compares the places
            // themselves, and takeLast leaves the spy empty for the next mode.
            QCOMPARE(list.mapToGlobal(asked.takeLast().first().toPoint()),
                     view->viewport()->mapToGlobal(QPoint(7, 9)));
        }
    }

    // Switching views copies the selection into the other view's model.
    void switchCopiesSelection()
    {
        ListWidget list;
        auto* model = makeModel(&list);
        list.setModel(model, {});
        QSignalSpy changed(&list, &ListWidget::changedView);
        QItemSelectionModel* icons = list.selectionModel(ListWidget::LargeIconView);
        // The rows are chosen with gaps between them, so a copy that kept just one range or the
        // current row would not reach the three rows expected after the switch.
        for (int row : {0, 2, 4})
            icons->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list.onDetailView(true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().value<ListWidget::ViewMode>(), ListWidget::DetailsView);
        QCOMPARE(list.activeSelectionModel(), list.selectionModel(ListWidget::DetailsView));
        QCOMPARE(list.activeSelectionModel()->selectedRows().size(), 3);
        // Asking for the view that is already active is no change, so changedView must stay at one
        // emission.
        list.onDetailView(true);
        QCOMPARE(changed.count(), 1);

        list.activeSelectionModel()->clearSelection();
        // A selection model accepts indexes of its own model alone. Taking the index from there
        // keeps the case right even if the details view works on another model than the one given
        // to setModel.
        list.activeSelectionModel()->select(list.activeSelectionModel()->model()->index(1, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list.setViewMode(ListWidget::LargeIconView);
        QCOMPARE(changed.count(), 2);
        // The icon view still had rows 0, 2 and 4 selected from before. Switching back has to
        // replace them: a merge would leave four rows here instead of row 1 alone.
        QCOMPARE(icons->selectedRows(), QModelIndexList{model->index(1, 0)});
        list.clearSelection();
        QVERIFY(!icons->hasSelection());
    }

    // Typing reaches the search function once, after the pause.
    void searchLinePause()
    {
        ListWidget list;
        list.setModel(makeModel(&list), {});
        QStringList seen;
        // The same model is set a second time, now with a search function, so setModel also serves
        // to change the function while the model stays.
        list.setModel(list.model(), [&seen](const QString& text) { seen << text; });
        QSignalSpy searched(&list, &ListWidget::search);
        auto* edit = list.findChild<QLineEdit*>(QStringLiteral("libSearchLineEdit"));
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QVERIFY(edit->isClearButtonEnabled());
        QVERIFY(seen.isEmpty());
        // Three keys must lead to one call. Had each key searched by itself, the list would read
        // "a", "ab", "abc", and the comparison would fail.
        QTRY_COMPARE(seen, QStringList{QStringLiteral("abc")});
        QCOMPARE(searched.count(), 1);
        QCOMPARE(
            list.getView(ListWidget::LargeIconView)->property("Vesk_HighlightDelegate_FilterText").toString(),
            QStringLiteral("abc"));
        edit->clear();
        QVERIFY(!edit->isClearButtonEnabled());

        // A new model empties the views' filter text; the panel keeps its own.
        list.setModel(list.model(), {});
        QCOMPARE(
            list.getView(ListWidget::DetailsView)->property("Vesk_HighlightDelegate_FilterText").toString(),
            QString());
        // The line was cleared further up, but the panel takes over a new text after the pause, so
        // this has to wait where the views' property above could be read at once.
        QTRY_COMPARE(list.filterText(), QString());
    }

    void modelReset()
    {
        ListWidget list;
        auto* first = makeModel(&list);
        auto* second = new QStringListModel(&list);
        list.setModel(first, {});
        list.setModel(second, {});
        // The spy starts after both setModel calls, so whatever they report is not counted and the
        // one signal expected below comes from the reset.
        QSignalSpy info(&list, &ListWidget::changeItemInfo);
        // setStringList resets the model, and the signal that follows carries the new number of
        // rows, here 4.
        second->setStringList({"a", "b", "c", "d"});
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.first().first().toInt(), 4);
        // The earlier model's resets are no longer reported.
        first->clear();
        // Clearing a QStandardItemModel resets it as well, so a connection left over from the
        // first setModel would raise the count to 2.
        QCOMPARE(info.count(), 1);
    }

    // Delete asks for a deletion when it is pressed in a view, and does nothing when it is sent to
    // the panel itself. Ctrl+A does work on the panel, and selects in the active view while the
    // other one keeps its empty selection.
    void keys()
    {
        ListWidget list;
        list.setModel(makeModel(&list), {});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy deleted(&list, &ListWidget::deleteItems);
        list.getView(ListWidget::LargeIconView)->setFocus();
        QTest::keyClick(list.getView(ListWidget::LargeIconView), Qt::Key_Delete);
        QCOMPARE(deleted.count(), 1);
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Delete);
        QCOMPARE(deleted.count(), 1);

        list.setViewMode(ListWidget::DetailsView);
        QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(list.selectionModel(ListWidget::DetailsView)->selectedRows().size(), 5);
        QVERIFY(!list.selectionModel(ListWidget::LargeIconView)->hasSelection());
    }

    // A container gives the panel its search line, view buttons and zoom
    // control by role.
    void relatedWidgets()
    {
        QWidget page;
        auto* layout = new QHBoxLayout(&page);
        auto* container = new ContainerWidget(&page);
        auto* list = new ListWidget(&page);
        layout->addWidget(container);
        layout->addWidget(list);
        auto* zoom = new ZoomWidget(container);
        zoom->setObjectName(QStringLiteral("ZoomSlider_horizontal"));
        auto* details = new QPushButton(container);
        // The object names are what tells the two push buttons apart, so changing one here or in a
        // page that uses the container breaks the link to the list.
        details->setObjectName(QStringLiteral("DetailView_Btn"));
        details->setCheckable(true);
        auto* icons = new QPushButton(container);
        icons->setObjectName(QStringLiteral("IconView_Btn"));
        icons->setCheckable(true);
        auto* search = new QLineEdit(container);
        search->setObjectName(QStringLiteral("Search_Filter"));
        container->setBuddy(list);
        QStringList seen;
        list->setModel(makeModel(list), [&seen](const QString& t) { seen << t; });

        details->click();
        QCOMPARE(list->viewMode(), ListWidget::DetailsView);
        QVERIFY(details->isChecked());
        QVERIFY(!icons->isChecked());
        // Zooming concerns the tiles, so the control disappears with them and returns with the
        // icon view. The page is not shown in this case, hence isVisibleTo instead of isVisible.
        QVERIFY(!zoom->isVisibleTo(&page));
        icons->click();
        QCOMPARE(list->viewMode(), ListWidget::LargeIconView);
        QVERIFY(zoom->isVisibleTo(&page));

        QAbstractItemView* tiles = list->getView(ListWidget::LargeIconView);
        zoom->setZoomValue(150);
        // The control counts in percent and the property holds a factor, so 150 becomes 1.5.
        QCOMPARE(tiles->property("Vesk_HighlightDelegate_ZoomFactor").toDouble(), 1.5);
        // Ctrl and the wheel over the tiles step the zoom control.
        emit static_cast<Vesk::UI::Core::IconView*>(tiles)->zoomIn();
        // One step adds 0.1 to the factor. 1.6 has no exact binary form, unlike 1.5, so the value
        // is narrowed to float before it is compared.
        QCOMPARE(float(tiles->property("Vesk_HighlightDelegate_ZoomFactor").toDouble()), 1.6f);
        emit static_cast<Vesk::UI::Core::IconView*>(tiles)->zoomOut();
        QCOMPARE(tiles->property("Vesk_HighlightDelegate_ZoomFactor").toDouble(), 1.5);

        search->setText(QStringLiteral("x"));
        QTRY_COMPARE(seen, QStringList{QStringLiteral("x")});
    }

    void hiddenZoomBar()
    {
        ListWidget list;
        // Hiding comes before the zoom control is added. The control is then not followed: setting
        // 200 leaves the property unset, and property() gives an invalid value for a name that was
        // not set.
        list.setHideZoombar(true);
        ZoomWidget zoom;
        list.addRelatedWidget(&zoom, Vesk::UI::Core::WidgetRole::ZoomSlider);
        zoom.setZoomValue(200);
        QVERIFY(!list.getView(ListWidget::LargeIconView)
                     ->property("Vesk_HighlightDelegate_ZoomFactor")
                     .isValid());
        // Objects of another kind are ignored.
        QObject other;
        // Nothing is compared after these calls. The case passes if a plain QObject, which is
        // neither a line edit nor a button, is turned away without a crash.
        list.addRelatedWidget(&other, Vesk::UI::Core::WidgetRole::Search);
        list.addRelatedWidget(&other, Vesk::UI::Core::WidgetRole::DetailView);
    }

    void highlightColumns()
    {
        ListWidget list;
        list.setHighlightColumns({2, 3});
        QCOMPARE(list.getView(ListWidget::DetailsView)
                     ->property("Vesk_HighlightDelegate_HighlightColumns")
                     .toList(),
                 (QVariantList{2, 3}));
    }

    // The sort menu lists the model's columns, and follows the header.
    void sortMenu()
    {
        ListWidget list;
        auto* model = makeModel(&list);
        list.setModel(model, {});
        auto actions = columnActions(list.sortMenu());
        QCOMPARE(actions.size(), 3);
        QVERIFY(actions.first()->isChecked());
        QCOMPARE(actions.at(1)->text(), QStringLiteral("H1"));
        QAction* ascending = list.sortMenu()->actions().last();
        QVERIFY(ascending->isChecked());
        QCOMPARE(ascending->text(), QStringLiteral("Ascending Order"));

        list.setColumnHidden(1, true);
        // The model has columns 0 to 2, so hiding column 9 must do no harm. The menu built next
        // offers 3 - 1 = 2 columns, since an empty column list stands for those not hidden.
        list.setColumnHidden(9, true);
        list.creatContextMenu({}, 0);
        QCOMPARE(columnActions(list.sortMenu()).size(), 2);
        list.setColumnHidden(1, false);

        list.getHeaderView(ListWidget::DetailsView)->setSortIndicator(1, Qt::DescendingOrder);
        // The actions are fetched again because the menu may have been filled anew, and pointers
        // from the earlier list could then point to deleted actions.
        actions = columnActions(list.sortMenu());
        QVERIFY(!actions.first()->isChecked());
        QVERIFY(!list.sortMenu()->actions().last()->isChecked());
    }

    // With the columns 2 and 4 asked for, the entry at 0 stands for column 2 and the entry at 1
    // for column 4. The second argument, 4, is the column sorted by at first, and the proxy takes
    // it over at once.
    void sortMenuOverProxy()
    {
        ListWidget list;
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(makeModel(&list, 5, 5));
        list.setModel(&proxy, {});
        list.creatContextMenu({2, 4}, 4);
        const auto actions = columnActions(list.sortMenu());
        QCOMPARE(actions.size(), 2);
        QVERIFY(actions.at(1)->isChecked());
        QCOMPARE(proxy.sortColumn(), 4);
        QCOMPARE(proxy.sortRole(), 1299);

        list.getHeaderView(ListWidget::DetailsView)->setSortIndicator(2, Qt::AscendingOrder);
        // The menu is built again with 4 as the starting column, but the choice made in the header
        // wins and the proxy stays on column 2.
        list.creatContextMenu({2, 4}, 4);
        QVERIFY(columnActions(list.sortMenu()).at(0)->isChecked());
        QCOMPARE(proxy.sortColumn(), 2);

        // Unchecking "Ascending Order" sorts the proxy's column descending.
        list.sortMenu()->actions().last()->trigger();
        QCOMPARE(proxy.sortOrder(), Qt::DescendingOrder);
        // Choosing another column changes the column alone; the descending order set just before
        // is kept.
        columnActions(list.sortMenu()).at(1)->trigger();
        QCOMPARE(proxy.sortColumn(), 4);
        QCOMPARE(proxy.sortOrder(), Qt::DescendingOrder);
    }

    void resizeModes()
    {
        ListWidget list;
        auto* model = makeModel(&list);
        list.setModel(model, {});
        list.setHeaderDetailViewSizeMode(1, QHeaderView::Fixed);
        // A resize mode set after the model is held back: the section stays Interactive until the
        // next setModel applies Fixed. Code that wants it in force at once has to set it before
        // the model.
        QCOMPARE(list.getHeaderView(ListWidget::DetailsView)->sectionResizeMode(1), QHeaderView::Interactive);
        list.setModel(model, {});
        QCOMPARE(list.getHeaderView(ListWidget::DetailsView)->sectionResizeMode(1), QHeaderView::Fixed);
    }

    void languageChangeBeforeModel()
    {
        ListWidget list;
        QEvent change(QEvent::LanguageChange);
        // sendEvent delivers the event before it returns. Without a model there are no columns to
        // name, so the panel has to get through the change of language and leave the sort menu
        // empty.
        QCoreApplication::sendEvent(&list, &change);
        QVERIFY(list.sortMenu()->actions().isEmpty());
    }
};

VESK_TEST_MAIN(ListWidgetTest)
#include "tst_listwidget.moc"
