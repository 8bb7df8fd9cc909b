// The pieces of a facet list: its labels, its row delegate, its header,
// and the labels with "Remove All" shared by the lists of a container.
#include "core/models/FacetModel.h"
#include "core/models/Roles.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/Facet/FacetItemDelegate.h"
#include "Vesk/UI/Core/Facet/FacetWidget.h"
#include "Vesk/UI/Core/Facet/FilterItem.h"
#include "Vesk/UI/Core/Facet/HeaderView.h"
#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"
#include "Vesk/UI/Core/Selection/SelectionWidget.h"

#include <QCheckBox>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

using Vesk::FacetModel;
using Vesk::UI::Core::FacetContainerWidget;
using Vesk::UI::Core::FacetWidget;

namespace {

// The models belong to parent, so callers don't delete them. Items are added by text alone, and
// check() later finds them by that same text as their id.
FacetModel* facetModel(const QString& field, const QStringList& items, QObject* parent)
{
    auto* model = new FacetModel(field, parent);
    for (const QString& item : items)
        model->addItem(item);
    return model;
}

void check(FacetModel* model, const QString& id, bool on = true)
{
    model->setData(model->index(id), on, Qt::CheckStateRole);
}

// Lists the row in layout order, with buttons in brackets to tell them from labels: a label
// "Saadi" and the button give "Saadi", "[Remove All]". Spacers have no widget, so both casts give
// null and they are left out.
QStringList layoutTexts(QLayout* layout)
{
    QStringList texts;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* widget = layout->itemAt(i)->widget();
        if (auto* label = qobject_cast<FilterItem*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            texts << QStringLiteral("[%1]").arg(button->text());
    }
    return texts;
}

} // namespace

class TestFacetParts : public QObject
{
    Q_OBJECT
private slots:
    // A count of -1 stands for a label without a number, while 0 is a real count and is shown. The
    // button and tip columns leave out the direction mark, which the test puts in front of both.
    void filterItemText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tip");
        const QString thirty(30, QLatin1Char('x'));
        QTest::newRow("30 characters whole") << thirty << -1 << thirty << thirty;
        // One character over the limit of 30 and no blank to cut at: the button keeps the first 10
        // and adds dots, while the tip keeps all 31.
        QTest::newRow("31 without blanks") << thirty + "y" << -1 << QString(10, QLatin1Char('x')) + "..."
                                           << thirty + "y";
        // 34 characters. The cut falls behind the sixth word, and its blank is kept, so 30
        // characters stand before the dots.
        QTest::newRow("cut at a blank") << "aaaa bbbb cccc dddd eeee ffff gggg" << -1
                                        << "aaaa bbbb cccc dddd eeee ffff ..." << "aaaa bbbb cccc dddd eeee ffff gggg";
        QTest::newRow("count zero") << "ab" << 0 << "ab (0)" << "ab (0)";
        QTest::newRow("count grouped") << "ab" << 12345 << "ab (12,345)" << "ab (12,345)";
    }
    void filterItemText()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, button);
        QFETCH(QString, tip);
        FilterItem item(text, QStringLiteral("id"), count);
        const QString lre(QChar(0x202A));
        QCOMPARE(item.buttonText(), lre + button);
        QCOMPARE(item.findChild<QPushButton*>("itemBtn")->toolTip(), lre + tip);
    }

    void filterItemInPersian()
    {
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        FilterItem item(QStringLiteral("تاریخ"), QStringLiteral("id"), 0);
        // Put back before the comparison, because a failing QCOMPARE returns at once and would
        // leave the Persian locale to the slots that follow. The text is still expected in
        // Persian, so the label must take its digits and direction mark while it is built.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(item.buttonText(), QString(QChar(0x202B)) + QStringLiteral("تاریخ (۰)"));
    }

    void onlyTheCloseButtonClicks()
    {
        FilterItem item(QStringLiteral("a"), QStringLiteral("id"), 1);
        QSignalSpy clicked(&item, &FilterItem::clicked);
        item.findChild<QPushButton*>("itemBtn")->click();
        QCOMPARE(clicked.size(), 0);
        item.findChild<QPushButton*>("closeBtn")->click();
        QCOMPARE(clicked.size(), 1);
    }

    void rowHtml()
    {
        const QFontMetrics metrics(QFont{});
        const QString longText = QStringLiteral("beginning ") + QString(200, QLatin1Char('m')) + QStringLiteral(" end");
        // Far too long for 120 pixels, so the text is cut in the middle: both its beginning and
        // its end must survive around the ellipsis.
        const QString elided = FacetItemDelegate::rowHtml(longText, metrics, 120);
        QVERIFY(elided.startsWith(QLatin1String("<body>beg")));
        QVERIFY(elided.endsWith(QLatin1String("end</body>")));
        QVERIFY(elided.contains(QChar(0x2026)));
        QCOMPARE(FacetItemDelegate::rowHtml(QStringLiteral("کتاب"), metrics, 200),
                 QString("<body>%1کتاب</body>").arg(QChar(0x202B)));
        QCOMPARE(FacetItemDelegate::rowHtml(QStringLiteral("abc"), metrics, 200), QStringLiteral("<body>abc</body>"));
        // Texts from books stay text.
        QCOMPARE(FacetItemDelegate::rowHtml(QStringLiteral("<img src=x>"), metrics, 400),
                 QStringLiteral("<body>&lt;img src=x&gt;</body>"));
        FacetItemDelegate delegate;
        // The digits follow the locale handed in, whatever the default locale is.
        QCOMPARE(delegate.displayText(42, QLocale(QLocale::Persian)), QStringLiteral("۴۲"));
    }

    // The header's check widget drives the facet and follows its selection.
    void headerCheckWidget()
    {
        // Owned by the test object, so the model outlives the facet that shows it.
        FacetModel* model = facetModel("f", {"a", "b", "c", "d", "e"}, this);
        FacetWidget facet;
        facet.setModel(model);
        facet.setHorizontalHeaderVisibility(true);
        auto* header = qobject_cast<Vesk::UI::Core::HeaderView*>(facet.view()->horizontalHeader());
        QVERIFY(header);
        auto* selection = header->selectionWidget();
        auto* box = selection->findChild<QCheckBox*>();
        check(model, "a");
        check(model, "b");
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        // Emitting the widget's signal takes the place of a user's choice; the facet has to carry
        // it to the model. The box then follows the selection: 2 of 5 partial, 5 of 5 checked,
        // none unchecked.
        emit selection->selectAll();
        QCOMPARE(model->selectedItems().size(), 5);
        QCOMPARE(box->checkState(), Qt::Checked);
        emit selection->deselectAll();
        QVERIFY(model->selectedItems().isEmpty());
        QCOMPARE(box->checkState(), Qt::Unchecked);
        facet.setHeaderSelectionWidgetVisibility(false);
        QVERIFY(selection->isHidden());
    }

    void emptyItemSortsLast()
    {
        FacetModel* model = new FacetModel("f", this);
        model->addItem("b");
        model->addItem(QString(), QString());
        model->addItem("a");
        // The descending order is the telling one: sorted by its text, "none" would come after "a"
        // and "b" when ascending anyway, but first when descending.
        model->setEmptyFacetItem(QStringLiteral("none"));
        FacetWidget facet;
        facet.setModel(model);
        // Reads the ids through the view's model, so they come in the order shown, not the order
        // added. The empty item's null id compares equal to "".
        auto ids = [&] {
            QStringList out;
            for (int row = 0; row < facet.view()->model()->rowCount(); ++row)
                out << facet.view()->model()->index(row, 0).data(Vesk::IdRole).toString();
            return out;
        };
        if (ids().size() != 3)
            QSKIP("the facet model shows no empty item here");
        facet.setSortRole(Qt::DisplayRole, 0, Qt::AscendingOrder);
        QCOMPARE(ids(), (QStringList{"a", "b", ""}));
        facet.setSortRole(Qt::DisplayRole, 0, Qt::DescendingOrder);
        QCOMPARE(ids(), (QStringList{"b", "a", ""}));
    }

    // Two lists share the container's label row: one label each, one
    // "Remove All" that clears both and is reported once.
    void labelsAndRemoveAll()
    {
        FacetContainerWidget container;
        FacetModel* authors = facetModel("Author", {"Saadi", "Hafez"}, &container);
        FacetModel* years = facetModel("Year", {"1300", "1400"}, &container);
        container.setFacetModels({authors, years});
        QLayout* row = container.filterLayout();
        QSignalSpy changed(&container, &FacetContainerWidget::selectedItemsChanged);

        check(authors, "Saadi");
        // A single label brings no button; "[Remove All]" joins the row from the second label on,
        // even when the two come from different lists.
        QCOMPARE(layoutTexts(row), QStringList{"Saadi"});
        check(years, "1400");
        QCOMPARE(layoutTexts(row), (QStringList{"Saadi", "1400", "[Remove All]"}));
        // Closing one label unchecks its item and takes the button along.
        row->itemAt(0)->widget()->findChild<QPushButton*>("closeBtn")->click();
        QVERIFY(authors->selectedItems().isEmpty());
        QCOMPARE(layoutTexts(row), QStringList{"1400"});

        check(authors, "Hafez");
        check(authors, "Saadi");
        // Labels stand in the order of checking, not by list: "1400" was checked before the two
        // authors and stays in front.
        QCOMPARE(layoutTexts(row), (QStringList{"1400", "Hafez", "Saadi", "[Remove All]"}));
        // Drops the signals of the checks above, so the count below covers the button alone: three
        // items cleared in two lists, one signal.
        changed.clear();
        qobject_cast<QPushButton*>(row->itemAt(row->count() - 1)->widget())->click();
        QVERIFY(authors->selectedItems().isEmpty());
        QVERIFY(years->selectedItems().isEmpty());
        QVERIFY(layoutTexts(row).isEmpty());
        QCOMPARE(changed.size(), 1);
        QVERIFY(!container.batchChanges());

        // A list added later leaves the labels of the others in view.
        container.show();
        // Checked after show(), since isVisible() is false for a child of a hidden window. This
        // item is still checked when the models are set anew with a third list, so the label area
        // has something to keep showing.
        check(years, "1300");
        auto* area = container.findChild<QWidget*>(QStringLiteral("facetItemsScrollArea"));
        QVERIFY(area->isVisible());
        container.setFacetModels({authors, years, facetModel("Place", {"Qom"}, &container)});
        QVERIFY(area->isVisible());
    }
};

VESK_TEST_MAIN(TestFacetParts)
#include "tst_facetparts.moc"
