/*
 * Checks a model that joins several trees into one, and a proxy that shows a tree as a flat list
 * in depth-first order. Small trees are built from strings and read back as titles, so order and
 * nesting can be compared as plain lists. The joined tree is handed each volume together with that
 * volume's list, and offers a joined list of its own on top. The tests map indexes through these
 * layers in both directions, then change or delete a source and check that the layers above
 * follow.
 */
#include "core/models/SuperTree.h"
#include "tests/support/TestSupport.h"

#include <QStandardItemModel>

using Vesk::SuperTree;
using Vesk::TreeToListProxyModel;

namespace {

// A tree of titles: "a(a1,a2(a21))" style, one model per volume.
QStandardItemModel* tree(const QStringList& tops, QObject* parent)
{
    auto* model = new QStandardItemModel(parent);
    // The first string is the header label, up to any colon. The joined tree later shows it as the
    // title of the volume's root row.
    model->setHorizontalHeaderLabels({tops.value(0).section(QLatin1Char(':'), 0, 0)});
    for (const QString& top : tops.mid(1)) {
        // In "a/a1/a2" the first part is the top row and the others are its children side by side,
        // so a tree built here has two levels at most.
        auto* item = new QStandardItem(top.section(QLatin1Char('/'), 0, 0));
        for (const QString& child :
             top.section(QLatin1Char('/'), 1).split(QLatin1Char('/'), Qt::SkipEmptyParts))
            item->appendRow(new QStandardItem(child));
        model->appendRow(item);
    }
    return model;
}

// Each row comes before its children. On a flat list the recursion finds no children, so the same
// helper reads both kinds of model.
QStringList titlesDepthFirst(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex())
{
    QStringList titles;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        titles << index.data().toString();
        titles << titlesDepthFirst(model, index);
    }
    return titles;
}

} // namespace

class SuperTreeTest : public QObject
{
    Q_OBJECT

private slots:
    // Two volumes joined: their top rows one after the other, or each under
    // a root row of its own; items map to their volume and back.
    void joinsTrees()
    {
        // Declared before the joined tree and so destroyed after it: the volumes and their lists
        // outlive the model that uses them.
        QObject owner;
        auto* one = tree({"Volume 1", "a/a1/a2", "b"}, &owner);
        auto* two = tree({"Volume 2", "c/c1"}, &owner);
        auto* listOne = new TreeToListProxyModel(one, &owner);
        auto* listTwo = new TreeToListProxyModel(two, &owner);
        SuperTree joined;
        // Trees and lists are paired by position.
        joined.setSubTrees({one, two}, {listOne, listTwo});

        QCOMPARE(joined.rowCount(), 3);
        QCOMPARE(titlesDepthFirst(&joined), (QStringList{"a", "a1", "a2", "b", "c", "c1"}));
        // The top rows are a, b and c, so row 2 is the first top row of the second volume.
        const QModelIndex c1 = joined.index(0, 0, joined.index(2, 0));
        QCOMPARE(joined.parent(c1), joined.index(2, 0));
        QCOMPARE(joined.mapToSubTree(c1), two->index(0, 0, two->index(0, 0)));
        QCOMPARE(joined.mapFromSubTree(one->index(1, 0, one->index(0, 0))).data().toString(),
                 QStringLiteral("a2"));

        QAbstractProxyModel* list = joined.listModel();
        QCOMPARE(list->sourceModel(), &joined);
        QCOMPARE(titlesDepthFirst(list), (QStringList{"a", "a1", "a2", "b", "c", "c1"}));
        // List row 5 is the sixth title in depth-first order, c1.
        QCOMPARE(list->mapToSource(list->index(5, 0)), c1);
        QCOMPARE(list->mapFromSource(c1), list->index(5, 0));

        joined.setSubTreeRootVisibility(true);
        QCOMPARE(joined.rowCount(), 2);
        QCOMPARE(joined.index(1, 0).data().toString(), QStringLiteral("Volume 2"));
        QCOMPARE(titlesDepthFirst(&joined),
                 (QStringList{"Volume 1", "a", "a1", "a2", "b", "Volume 2", "c", "c1"}));
        // A root row stands for a whole volume and matches no item inside it, so it maps to
        // nothing.
        QVERIFY(!joined.mapToSubTree(joined.index(0, 0)).isValid());
        QCOMPARE(joined.mapFromSubTree(two->index(0, 0)).parent(), joined.index(1, 0));

        // The data of the tree as a whole.
        QVERIFY(!joined.data(QModelIndex(), Qt::DisplayRole).isValid());
        joined.setRootDataFunction(
            [](int role) { return role == Qt::DisplayRole ? QVariant(7) : QVariant(); });
        QCOMPARE(joined.data(QModelIndex(), Qt::DisplayRole).toInt(), 7);
    }

    // A changed or destroyed volume is followed with a reset.
    void followsItsTrees()
    {
        QObject owner;
        auto* one = tree({"", "a", "b"}, &owner);
        auto* two = tree({"", "c"}, &owner);
        auto* listTwo = new TreeToListProxyModel(two, &owner);
        SuperTree joined;
        // A volume without a list is part of the joined tree but adds nothing to the joined list,
        // which therefore has one row while the tree has three.
        joined.setSubTrees({one, two}, {nullptr, listTwo});
        QCOMPARE(joined.listModel()->rowCount(), 1);

        QSignalSpy resets(&joined, &QAbstractItemModel::modelReset);
        QSignalSpy listResets(joined.listModel(), &QAbstractItemModel::modelReset);
        two->appendRow(new QStandardItem(QStringLiteral("d")));
        // The added row reaches views as a single reset, not as a row insertion, so indexes taken
        // earlier no longer hold.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(listResets.count(), 1);
        QCOMPARE(titlesDepthFirst(&joined), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(titlesDepthFirst(joined.listModel()), (QStringList{"c", "d"}));

        QSignalSpy changed(&joined, &QAbstractItemModel::dataChanged);
        two->item(1)->setText(QStringLiteral("e"));
        QCOMPARE(changed.count(), 1);
        // A changed text keeps the structure and passes as dataChanged. Row 1 of the second volume
        // follows the two rows of the first: 2 + 1 = 3.
        QCOMPARE(changed.first().first().toModelIndex(), joined.index(3, 0));

        // Deleting a child takes it off its parent's list, so `owner` does not delete it again.
        delete two;
        QCOMPARE(titlesDepthFirst(&joined), (QStringList{"a", "b"}));
        QCOMPARE(joined.listModel()->rowCount(), 0);
    }

    void flattensATree()
    {
        QObject owner;
        auto* model = tree({"", "a/a1/a2", "b"}, &owner);
        TreeToListProxyModel list(model);
        QCOMPARE(titlesDepthFirst(&list), (QStringList{"a", "a1", "a2", "b"}));
        QCOMPARE(list.mapToSource(list.index(2, 0)), model->index(1, 0, model->index(0, 0)));
        // The rows a, a1 and a2 come before b, so top row 1 is list row 3.
        QCOMPARE(list.mapFromSource(model->index(1, 0)), list.index(3, 0));
        model->item(0)->appendRow(new QStandardItem(QStringLiteral("a3")));
        // The new child goes in after its siblings, in the middle of the list, and moves b from
        // row 3 to row 4.
        QCOMPARE(titlesDepthFirst(&list), (QStringList{"a", "a1", "a2", "a3", "b"}));
    }
};

VESK_TEST_MAIN(SuperTreeTest)
#include "tst_supertree.moc"
