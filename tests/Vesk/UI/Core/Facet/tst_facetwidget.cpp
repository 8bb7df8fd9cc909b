#include "core/models/FacetModel.h"
#include "core/models/Roles.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/Facet/FacetSortFilterProxyModel.h"
#include "Vesk/UI/Core/Facet/FacetWidget.h"
#include "Vesk/UI/Core/Facet/HeaderView.h"
#include "Vesk/UI/Core/Selection/SelectionWidget.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <algorithm>

using Vesk::UI::Core::FacetWidget;
using Vesk::UI::Core::HeaderView;

namespace {

// A checkable list that takes the facet list's bulk commands at its root and
// records them.
class CheckableModel : public QStandardItemModel
{
public:
    explicit CheckableModel(const QStringList& texts)
    {
        for (const QString& text : texts) {
            auto* item = new QStandardItem(text);
            item->setCheckable(true);
            item->setCheckState(Qt::Unchecked);
            appendRow(item);
        }
    }
    QHash<int, QByteArray> roleNames() const override
    {
        auto names = QStandardItemModel::roleNames();
        names.insert(Vesk::FacetSelectedItemRole, "selected");
        return names;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() && role == Vesk::FacetSelectedItemRole) {
            QStringList checked;
            for (int row = 0; row < rowCount(); ++row)
                if (item(row)->checkState() == Qt::Checked)
                    checked << item(row)->text();
            return checked;
        }
        return QStandardItemModel::data(index, role);
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() && role == Vesk::FacetSelectedItemRole) {
            written << value;
            return false;
        }
        return QStandardItemModel::setData(index, value, role);
    }
    QVariantList written;
};

QStringList visible(FacetWidget& facet)
{
    QStringList texts;
    QAbstractItemModel* shown = facet.view()->model();
    for (int row = 0; row < shown->rowCount(); ++row)
        texts << shown->index(row, 0).data().toString();
    return texts;
}

void filter(FacetWidget& facet, const QString& text)
{
    facet.filterLineEdit()->setText(text);
    facet.onFacetEditeChangeByDelay();
}

} // namespace

class FacetWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    // The filter: blanks join words in order, letter case does not matter,
    // and checked items stay unless always-filter is on.
    void filtering_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("always");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("in order") << "a b" << false << QStringList{"checked", "Alpha Beta", "a then b"};
        QTest::newRow("always filter") << "a b" << true << QStringList{"Alpha Beta", "a then b"};
        QTest::newRow("empty") << "" << true
                               << QStringList{"checked", "Alpha Beta", "b before a", "a then b", "other"};
    }
    void filtering()
    {
        QFETCH(QString, text);
        QFETCH(bool, always);
        QFETCH(QStringList, shown);
        CheckableModel model({"checked", "Alpha Beta", "b before a", "a then b", "other"});
        model.item(0)->setCheckState(Qt::Checked);
        FacetWidget facet;
        facet.setModel(&model);
        facet.setAllwayseFilterEnable(always);
        filter(facet, text);
        QCOMPARE(visible(facet), shown);
    }

    // The filter line shows from the filter range on; hidden, it is cleared
    // and its filter with it.
    void filterBoxVisibility()
    {
        CheckableModel model({"a", "b", "c"});
        FacetWidget facet;
        facet.setFilterRange(3);
        facet.setModel(&model);
        QVERIFY(!facet.isHideFilertBox());
        filter(facet, "a");
        QCOMPARE(visible(facet), QStringList{"a"});
        model.removeRow(2);
        QVERIFY(facet.isHideFilertBox());
        QVERIFY(facet.filterLineEdit()->text().isEmpty());
        facet.onFacetEditeChangeByDelay();
        QCOMPARE(visible(facet), (QStringList{"a", "b"}));
    }

    // However the filter line comes to show, it shows with the line edits'
    // sheet, laid out and aligned as the interface's language reads.
    void filterLineLook_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<bool>("withModel");
        QTest::addColumn<bool>("grows");
        QTest::newRow("long list") << 3 << true << false;
        QTest::newRow("list grown long") << 4 << true << true;
        QTest::newRow("no list yet") << 3 << false << false;
    }
    void filterLineLook()
    {
        QFETCH(int, range);
        QFETCH(bool, withModel);
        QFETCH(bool, grows);
        CheckableModel model({"a", "b", "c"});
        FacetWidget facet;
        facet.setFilterRange(range);
        if (withModel)
            facet.setModel(&model);
        facet.show();
        QLineEdit* line = facet.filterLineEdit();
        QCOMPARE(line->isVisible(), !grows);
        if (grows)
            model.appendRow(new QStandardItem("d"));
        QVERIFY(line->isVisible());
        const Qt::LayoutDirection direction = QLocale().textDirection();
        QCOMPARE(line->styleSheet(), Vesk::UI::Core::lineEditStyleSheet(direction));
        QCOMPARE(line->layoutDirection(), direction);
        QCOMPARE(line->alignment(),
                 Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    }

    // After a change of language the line shows with the sheet of the new
    // language's direction, whether it showed before the change or not.
    void filterLineFollowsLanguage_data()
    {
        QTest::addColumn<bool>("shownBefore");
        QTest::newRow("shown before") << true;
        QTest::newRow("shown after") << false;
    }
    void filterLineFollowsLanguage()
    {
        QFETCH(bool, shownBefore);
        const QLocale before;
        const QLocale other(before.textDirection() == Qt::RightToLeft ? QLocale::English : QLocale::Persian);
        CheckableModel model({"a", "b"});
        FacetWidget facet;
        facet.setFilterRange(shownBefore ? 2 : 3);
        facet.setModel(&model);
        facet.show();
        QCOMPARE(facet.filterLineEdit()->isVisible(), shownBefore);
        QLocale::setDefault(other);
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&facet, &change);
        model.appendRow(new QStandardItem("c"));
        const QString sheet = facet.filterLineEdit()->styleSheet();
        QLocale::setDefault(before);
        QVERIFY(facet.filterLineEdit()->isVisible());
        QCOMPARE(sheet, Vesk::UI::Core::lineEditStyleSheet(other.textDirection()));
    }

    // Bulk commands reach the model at its root: select all under a filter
    // names only the items shown.
    void checkCommands()
    {
        CheckableModel model({"one", "two", "three"});
        FacetWidget facet;
        facet.setModel(&model);
        QSignalSpy changed(&facet, &FacetWidget::selectedItemsChanged);
        facet.onInvertSelections();
        facet.onSelectAll();
        filter(facet, "t");
        facet.onSelectAll();
        QCOMPARE(model.written.size(), 3);
        QCOMPARE(model.written.at(0).value<Vesk::CheckItemActions>(), Vesk::InvertCheck);
        QCOMPARE(model.written.at(1).value<Vesk::CheckItemActions>(), Vesk::CheckAll);
        QCOMPARE(model.written.at(2).toStringList(), (QStringList{"two", "three"}));
        QCOMPARE(changed.count(), 3);
        QCOMPARE(changed.last().at(1).toBool(), false);
    }

    // Typing runs the filter once, after a pause; a letter typed and taken
    // back runs nothing new. With a filter function the text goes to it.
    void delayedFilterFunction()
    {
        CheckableModel model({"a", "b"});
        FacetWidget facet;
        facet.setModel(&model);
        QStringList calls;
        facet.setFilterFunction([&calls](const QString& text, const QString&) { calls << text; });
        for (const QString& text : {"K", "Ki", "KIT"})
            facet.filterLineEdit()->setText(text);
        QTRY_COMPARE(calls, QStringList{"kit"});
        facet.filterLineEdit()->setText("KITA");
        facet.filterLineEdit()->setText("KIT");
        // The delayed filter has run once its timer is idle again.
        const auto timers = facet.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(std::any_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); }));
        QTRY_VERIFY(std::none_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); }));
        QCOMPARE(calls, QStringList{"kit"});
        QCOMPARE(visible(facet), (QStringList{"a", "b"}));
    }

    // Sorting keeps equal keys in the model's order both ways.
    void stableSort()
    {
        QStandardItemModel model;
        for (const QString& text : {"b", "a", "b", "a"}) {
            auto* item = new QStandardItem(text);
            item->setData(QStringLiteral("%1%2").arg(text).arg(model.rowCount()), Qt::UserRole);
            model.appendRow(item);
        }
        FacetWidget facet;
        facet.setModel(&model);
        facet.setSortRole(Qt::DisplayRole, 0, Qt::AscendingOrder);
        auto order = [&] {
            QStringList keys;
            for (int row = 0; row < facet.view()->model()->rowCount(); ++row)
                keys << facet.view()->model()->index(row, 0).data(Qt::UserRole).toString();
            return keys;
        };
        QCOMPARE(order(), (QStringList{"a1", "a3", "b0", "b2"}));
        facet.setSortRole(Qt::DisplayRole, 0, Qt::DescendingOrder);
        QCOMPARE(order(), (QStringList{"b0", "b2", "a1", "a3"}));
    }

    // A facet's items by count or by a number of their own: ties keep the
    // model's order both ways, and the item without a value ends the list.
    void facetItemOrder_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("counts, most first")
            << int(Vesk::FacetCountRole) << int(Qt::DescendingOrder) << QStringList{"c", "a", "d", "b", ""};
        QTest::newRow("counts, fewest first")
            << int(Vesk::FacetCountRole) << int(Qt::AscendingOrder) << QStringList{"b", "a", "d", "c", ""};
        QTest::newRow("numbers") << int(Vesk::SortRole) << int(Qt::AscendingOrder)
                                 << QStringList{"b", "d", "c", "a", ""};
        QTest::newRow("numbers, descending")
            << int(Vesk::SortRole) << int(Qt::DescendingOrder) << QStringList{"a", "c", "b", "d", ""};
        QTest::newRow("texts") << int(Vesk::RawTextRole) << int(Qt::AscendingOrder)
                               << QStringList{"d", "a", "b", "c", ""};
    }
    void facetItemOrder()
    {
        QFETCH(int, role);
        QFETCH(int, order);
        QFETCH(QStringList, ids);
        Vesk::FacetModel model(QStringLiteral("Century"));
        // text, id, count, number: the empty item first in the model.
        const struct
        {
            const char* text;
            const char* id;
            int count;
            int number;
        } items[] = {{"", "", 9, 0}, {"golestan", "a", 3, 12}, {"hafez", "b", 1, -2},
                     {"masnavi", "c", 7, 10}, {"divan", "d", 3, -2}};
        for (const auto& item : items) {
            const QModelIndex added =
                model.addItem(QString::fromUtf8(item.text), QString::fromUtf8(item.id), item.count);
            model.setData(added, item.number, Vesk::SortRole);
        }
        FacetSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.setSortRole(role);
        proxy.sort(0, Qt::SortOrder(order));
        QStringList shown;
        for (int row = 0; row < proxy.rowCount(); ++row)
            shown << proxy.index(row, 0).data(Vesk::IdRole).toString();
        QCOMPARE(shown, ids);
    }

    // The columns share out the header's width: the header narrows and
    // widens with the list's scroll bar (shown beside the view, which it
    // narrows) while the list keeps its size.
    void columnsFollowTheHeader()
    {
        QStandardItemModel model(40, 3);
        FacetWidget facet;
        facet.setModel(&model);
        facet.setHorizontalHeaderVisibility(true);
        facet.setStretchFirstColumn(true);
        facet.setSectionResizeFactor({0.55f, 0.2f, 0.25f});
        facet.resize(300, 200);
        facet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&facet));
        QHeaderView* header = facet.view()->horizontalHeader();
        const auto shared = [header] { return header->sectionSize(1) == int(float(header->width()) * 0.2f); };
        QVERIFY(Vesk::Testing::waitFor(shared, 5000));
        const int narrow = header->width();
        model.removeRows(2, 38);
        QVERIFY(Vesk::Testing::waitFor([header, narrow] { return header->width() > narrow; }, 5000));
        QVERIFY(shared());
    }

    // The header's check widget stands at the list's start over the first
    // section: the section's label is drawn, and none of it under the check
    // widget, in either direction.
    void headerLabelClearsCheckWidget_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("fa") << QStringLiteral("کلیدواژه‌ها") << Qt::RightToLeft;
        QTest::newRow("ar") << QStringLiteral("الكلمات المفتاحية") << Qt::RightToLeft;
        QTest::newRow("en") << QStringLiteral("Keywords") << Qt::LeftToRight;
    }

    void headerLabelClearsCheckWidget()
    {
        QFETCH(QString, title);
        QFETCH(Qt::LayoutDirection, direction);
        QStandardItemModel model(3, 2);
        model.setHorizontalHeaderLabels({title, QStringLiteral("9")});
        FacetWidget facet;
        facet.setLayoutDirection(direction);
        facet.setModel(&model);
        facet.setHorizontalHeaderVisibility(true);
        facet.setSectionResizeFactor({0.6f, 0.4f});
        facet.resize(200, 160);
        facet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&facet));
        auto* header = qobject_cast<HeaderView*>(facet.view()->horizontalHeader());
        QVERIFY(header);
        QWidget* check = header->selectionWidget();
        QVERIFY(Vesk::Testing::waitFor([check] { return check->isVisible() && check->width() > 0; }, 5000));
        // The sections as painted, without the widgets over them.
        QWidget* viewport = header->viewport();
        const QImage painted = viewport->grab().toImage();
        const QPoint at = viewport->mapFrom(header, check->mapTo(header, QPoint(0, 0)));
        const QRect under = QRect(at, check->size()) & painted.rect();
        const int first = header->sectionViewportPosition(0);
        const QRect section(first, 0, header->sectionSize(0), painted.height());
        QVERIFY(section.contains(under));
        const auto column = [&painted](int x) {
            QVector<QRgb> pixels;
            for (int y = 0; y < painted.height(); ++y)
                pixels << painted.pixel(x, y);
            return pixels;
        };
        // The bare face: a column under the widget's far end, next to the
        // label's room.
        const QVector<QRgb> bare = column(direction == Qt::RightToLeft ? under.left() : under.right());
        for (int x = under.left(); x <= under.right(); ++x)
            QVERIFY2(column(x) == bare, qPrintable(QStringLiteral("ink under the check widget at x=%1").arg(x)));
        bool inked = false;
        for (int x = section.left() + 2; x < section.right() - 2 && !inked; ++x)
            inked = !under.contains(QPoint(x, 0)) && column(x) != bare;
        QVERIFY(inked);
    }

    // A list not shown yet measures with its header or without it, as it
    // will show: its holders measure it before it is shown.
    void hiddenListMeasuresItsHeader()
    {
        QStandardItemModel model(3, 2);
        QWidget holder;
        auto* facet = new FacetWidget(&holder);
        facet->setModel(&model);
        const int bare = facet->view()->sizeHint().height();
        facet->setHorizontalHeaderVisibility(true);
        const int headed = facet->view()->sizeHint().height();
        QVERIFY(headed > bare);
        facet->setHorizontalHeaderVisibility(false);
        QCOMPARE(facet->view()->sizeHint().height(), bare);
    }
};

VESK_TEST_MAIN(FacetWidgetTest)
#include "tst_facetwidget.moc"
