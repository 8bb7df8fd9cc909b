// The tree of related books: groups by relation type, check states that
// pass down to the books and up to the groups, and the checked books read
// back.

#include "Vesk/UI/Document/Document/RelationTreeModel.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using Vesk::Library::RelationData;
using Vesk::UI::Document::RelationTreeModel;

namespace {

const RelationData a{"g1", "A", "00100", "Book A"};
const RelationData b{"g1", "B", "00200", "Book B"};
const RelationData c{"g2", "C", "00300", "Book C"};
const RelationData noSeries{"g2", "D", "", "Book D"};

// Two types: "sharh" holds a and b, "tarjome" c and noSeries.
RelationTreeModel::RelationMap relations()
{
    RelationTreeModel::RelationMap map;
    map.insert("sharh", a);
    map.insert("sharh", b);
    map.insert("tarjome", c);
    map.insert("tarjome", noSeries);
    return map;
}

int state(const QModelIndex& index)
{
    return index.data(Qt::CheckStateRole).toInt();
}

} // namespace

class RelationTreeModelTest : public QObject
{
    Q_OBJECT
private slots:
    void emptyData()
    {
        RelationTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRelationData({}, {}, {});
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.getCheckedRelationData().isEmpty());
        QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
        QVERIFY(!model.setHeaderData(0, Qt::Horizontal, "x"));
    }

    // Groups in key order, books most recently added first; a group shows
    // whether all, some or none of its books are checked.
    void treeFromRelations()
    {
        RelationTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRelationData(relations(), {a, b, c}, {});
        QCOMPARE(model.rowCount(), 2);
        const QModelIndex sharh = model.index(0, 0);
        const QModelIndex tarjome = model.index(1, 0);
        QCOMPARE(sharh.data().toString(), QString("sharh"));
        QCOMPARE(model.rowCount(sharh), 2);
        QCOMPARE(model.index(0, 0, sharh).data().toString(), QString("Book B"));
        QCOMPARE(model.index(1, 0, sharh).data().toString(), QString("Book A"));
        QCOMPARE(state(sharh), int(Qt::Checked));
        QCOMPARE(state(tarjome), int(Qt::PartiallyChecked));
        QCOMPARE(model.parent(model.index(0, 0, tarjome)), tarjome);
        QVERIFY(model.flags(sharh) & Qt::ItemIsUserCheckable);
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);

        model.setRelationData(relations(), {}, {});
        QCOMPARE(state(model.index(0, 0)), int(Qt::Unchecked));
        QVERIFY(model.getCheckedRelationData().isEmpty());
    }

    // A change of check state is announced for the whole tree (invalid
    // indexes), so no model tester watches here.
    void checkStatesPropagate()
    {
        RelationTreeModel model;
        model.setRelationData(relations(), {a}, {});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const QModelIndex sharh = model.index(0, 0);
        QCOMPARE(state(sharh), int(Qt::PartiallyChecked));

        // The last unchecked book of a group checks the group.
        QVERIFY(model.setData(model.index(0, 0, sharh), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(state(sharh), int(Qt::Checked));
        QCOMPARE(changed.size(), 1);
        QVERIFY(!changed.first().at(0).toModelIndex().isValid());

        // A group passes checked and unchecked to its books, not partial.
        QVERIFY(model.setData(sharh, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(state(model.index(0, 0, sharh)), int(Qt::Unchecked));
        QCOMPARE(state(model.index(1, 0, sharh)), int(Qt::Unchecked));
        QVERIFY(model.setData(sharh, Qt::PartiallyChecked, Qt::CheckStateRole));
        QCOMPARE(state(sharh), int(Qt::PartiallyChecked));
        QCOMPARE(state(model.index(0, 0, sharh)), int(Qt::Unchecked));

        // Other roles change nothing.
        QVERIFY(!model.setData(sharh, Qt::Checked, Qt::DisplayRole));
        QVERIFY(!model.setData(sharh, "x", Qt::EditRole));
        QCOMPARE(state(sharh), int(Qt::PartiallyChecked));

        // The root: every group and book.
        QVERIFY(model.setData(QModelIndex(), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(state(model.index(1, 0)), int(Qt::Checked));
        // A book without a series is never a checked book.
        QCOMPARE(model.getCheckedRelationData(), (QList<RelationData>{b, a, c}));
        QVERIFY(model.setData(QModelIndex(), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(model.getCheckedRelationData().isEmpty());
    }

    void insertAndRemoveRows()
    {
        RelationTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRelationData(relations(), {}, {});
        const QModelIndex sharh = model.index(0, 0);
        QVERIFY(!model.insertRows(-1, 1, sharh));
        QVERIFY(!model.insertRows(3, 1, sharh));
        QVERIFY(model.insertRows(2, 2, sharh));
        QCOMPARE(model.rowCount(sharh), 4);
        QVERIFY(model.index(3, 0, sharh).data().toString().isEmpty());
        QVERIFY(!model.removeRows(3, 2, sharh));
        QVERIFY(model.removeRows(0, 4, sharh));
        QCOMPARE(model.rowCount(sharh), 0);
        QVERIFY(model.removeRows(0, 2));
        QCOMPARE(model.rowCount(), 0);
    }
};

VESK_TEST_MAIN(RelationTreeModelTest)
#include "tst_relationtreemodel.moc"
