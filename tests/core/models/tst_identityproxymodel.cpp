/*
 * Checks a proxy that shows chosen columns of a source model, in chosen order, without flattening
 * its rows. Each test fills a small two-level source whose cell texts name their own row and
 * column, so a wrongly mapped cell shows up as a wrong text. The helpers read headers and rows
 * back through the plain model interface, as a view would. The column test then follows cells to
 * the source and back and changes the source under the proxy, while the other two cover a custom
 * data function and selections that cross hidden columns.
 */
#include "core/models/ProxyModels.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// Two rows of cells "r0c0".."r1c2" under headers "h0".."h2"; row 0 has one
// child row "k0c0".."k0c2".
void fill(QStandardItemModel& model)
{
    // The columns must exist before the headers: QStandardItemModel refuses header data for a
    // section past its column count.
    model.setColumnCount(3);
    for (int column = 0; column < 3; ++column)
        model.setHeaderData(column, Qt::Horizontal, QStringLiteral("h%1").arg(column));
    // The items are allocated here without an owner; appendRow hands them to the model, which
    // deletes them.
    auto row = [](const QString& prefix) {
        QList<QStandardItem*> items;
        for (int column = 0; column < 3; ++column)
            items << new QStandardItem(prefix + QString::number(column));
        return items;
    };
    model.appendRow(row(QStringLiteral("r0c")));
    model.appendRow(row(QStringLiteral("r1c")));
    // Children hang on the cell in column 0, and appending three items gives that cell three child
    // columns.
    model.item(0)->appendRow(row(QStringLiteral("k0c")));
}

// A cell without data reads as an empty string, which is how the expected lists write a column
// that has no source.
QStringList rowTexts(const QAbstractItemModel& model, const QModelIndex& parent, int row)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(parent); ++column)
        texts << model.index(row, column, parent).data().toString();
    return texts;
}

QStringList headers(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.headerData(column, Qt::Horizontal).toString();
    return texts;
}

} // namespace

class IdentityProxyModelTest : public QObject
{
    Q_OBJECT
private slots:
    // Column i shows source column filter[i]; a count replaces the number of
    // columns, and columns without a source cell stay empty.
    void columns_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("filter");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("child");
        // A count of -1 leaves the number of columns to the filter, or to the source when the
        // filter is empty, as here: three.
        QTest::newRow("identity") << -1 << QList<int>{} << QStringList{"h0", "h1", "h2"}
                                  << QStringList{"k0c0", "k0c1", "k0c2"};
        QTest::newRow("reordered") << -1 << QList<int>{2, 0} << QStringList{"h2", "h0"}
                                   << QStringList{"k0c2", "k0c0"};
        // The child row belongs to source column 0, which is hidden here. The proxy must still
        // find it under its own first column, which shows source column 1.
        QTest::newRow("first column left out") << -1 << QList<int>{1} << QStringList{"h1"}
                                               << QStringList{"k0c1"};
        QTest::newRow("fewer") << 2 << QList<int>{} << QStringList{"h0", "h1"} << QStringList{"k0c0", "k0c1"};
        QTest::newRow("more") << 4 << QList<int>{} << QStringList{"h0", "h1", "h2", ""}
                              << QStringList{"k0c0", "k0c1", "k0c2", ""};
        // The count wins over the filter's length: column 0 shows source column 2, and columns 1
        // and 2 lie past the filter's end and stay empty instead of falling back to their own
        // numbers.
        QTest::newRow("count over filter") << 3 << QList<int>{2} << QStringList{"h2", "", ""}
                                           << QStringList{"k0c2", "", ""};
        // Source column 7 does not exist, but it keeps its place as an empty column, so source
        // column 0 is still shown at position 1.
        QTest::newRow("missing source column") << -1 << QList<int>{7, 0} << QStringList{"", "h0"}
                                               << QStringList{"", "k0c0"};
    }
    void columns()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, filter);
        QFETCH(QStringList, header);
        QFETCH(QStringList, child);
        QStandardItemModel source;
        fill(source);
        Vesk::IdentityProxyModel proxy;
        proxy.setSourceModel(&source);
        // Attached before the count and the filter are set, so the tester also checks the signals
        // those two calls send.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setColumnCount(count);
        proxy.setDetailViewColumnsFilter(filter);

        QCOMPARE(headers(proxy), header);
        QCOMPARE(proxy.rowCount(), 2);
        const QModelIndex parent = proxy.index(0, 0);
        QCOMPARE(proxy.rowCount(parent), 1);
        QCOMPARE(rowTexts(proxy, parent, 0), child);

        // Every cell with a source maps there and back; its parent is its row's parent.
        for (int column = 0; column < proxy.columnCount(parent); ++column) {
            const QModelIndex cell = proxy.index(0, column, parent);
            QCOMPARE(proxy.parent(cell), parent);
            const QModelIndex sourceCell = proxy.mapToSource(cell);
            // No text from fill is empty, so an empty expected text marks a cell without a source.
            QCOMPARE(sourceCell.isValid(), !child.at(column).isEmpty());
            if (sourceCell.isValid()) {
                QCOMPARE(sourceCell.data().toString(), child.at(column));
                QCOMPARE(proxy.mapFromSource(sourceCell), cell);
            }
        }
        // A source column the proxy does not show has no proxy cell.
        for (int column = 0; column < 3; ++column)
            if (!header.contains(QStringLiteral("h%1").arg(column)))
                QVERIFY(!proxy.mapFromSource(source.index(1, column)).isValid());

        // Edits and source column changes reach the proxy's views at the right cells.
        const int shown = header.indexOf(QRegularExpression(QStringLiteral(".+")));
        // `shown` is the first column with a header text, so this index has a source: for the
        // header "", "h0" it is column 1, which maps to source column 0.
        const QModelIndex shownSource = proxy.mapToSource(proxy.index(1, shown));
        QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
        source.setData(shownSource, QStringLiteral("edited"));
        QCOMPARE(changed.count(), 1);
        const QModelIndex topLeft = changed.first().at(0).toModelIndex();
        const QModelIndex bottomRight = changed.first().at(1).toModelIndex();
        QCOMPARE(topLeft.row(), 1);
        // The proxy may report a wider range than the one edited cell, as long as the cell lies
        // within it.
        QVERIFY(topLeft.column() <= shown && bottomRight.column() >= shown);
        QCOMPARE(proxy.index(1, shown).data().toString(), QStringLiteral("edited"));
        // The insertion moves "h0" to source column 1 and the removal moves it back, so the same
        // header must hold afterwards. The tester watches both steps.
        source.insertColumn(0);
        source.removeColumn(0);
        QCOMPARE(headers(proxy), header);
    }

    // The data function answers for every cell with the cell's source index.
    void dataFunctionSeesTheSourceColumn()
    {
        QStandardItemModel source;
        fill(source);
        Vesk::IdentityProxyModel proxy;
        proxy.setSourceModel(&source);
        proxy.setDetailViewColumnsFilter({2, 1});
        proxy.setDataFunction([](const QModelIndex& index, int role) -> QVariant {
            if (role != Qt::DisplayRole)
                return {};
            return QStringLiteral("%1:%2").arg(index.row()).arg(index.column());
        });
        // Filter {2, 1} sends proxy columns 0 and 1 of row 1 to source columns 2 and 1. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(rowTexts(proxy, QModelIndex(), 1), (QStringList{"1:2", "1:1"}));
    }

    // Selections cross the proxy cell by cell.
    void selections()
    {
        QStandardItemModel source;
        fill(source);
        Vesk::IdentityProxyModel proxy;
        proxy.setSourceModel(&source);
        proxy.setDetailViewColumnsFilter({2, 0});
        // These neighbouring cells map to source columns 2 and 0. Mapping just the corners would
        // give the range 0 to 2 and wrongly select hidden column 1.
        const QItemSelection row(proxy.index(1, 0), proxy.index(1, 1));
        const QItemSelection sourceRow = proxy.mapSelectionToSource(row);
        QCOMPARE(sourceRow.indexes().size(), 2);
        QVERIFY(sourceRow.contains(source.index(1, 2)));
        QVERIFY(sourceRow.contains(source.index(1, 0)));
        QVERIFY(!sourceRow.contains(source.index(1, 1)));
        // The other way, one range of three source cells includes hidden column 1, which is
        // dropped, and two proxy cells remain.
        const QItemSelection back = proxy.mapSelectionFromSource(QItemSelection(source.index(1, 0), source.index(1, 2)));
        QCOMPARE(back.indexes().size(), 2);
        QVERIFY(back.contains(proxy.index(1, 0)));
        QVERIFY(back.contains(proxy.index(1, 1)));
    }
};

// A QCoreApplication is enough here, since the models are used without any view.
QTEST_GUILESS_MAIN(IdentityProxyModelTest)
#include "tst_identityproxymodel.moc"
