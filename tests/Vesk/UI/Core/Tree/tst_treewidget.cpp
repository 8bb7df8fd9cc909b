#include "Vesk/UI/Core/Tree/TreeNodeDelegate.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"

#include "core/models/Roles.h"
#include "core/models/SuperTree.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QListView>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>

using Vesk::UI::Core::TreeWidget;

namespace {

// A tree of two chapters with two sections each; role 1268 holds the
// normalised title when the model declares it.
class Tree : public QStandardItemModel
{
public:
    explicit Tree(bool normalised) : m_normalised(normalised)
    {
        for (const QString& chapter : {QStringLiteral("Chapter One"), QStringLiteral("Chapter Two")}) {
            auto* item = node(chapter);
            item->appendRow(node(chapter + QStringLiteral(" Alpha")));
            item->appendRow(node(chapter + QStringLiteral(" Beta")));
            appendRow(item);
        }
    }
    QHash<int, QByteArray> roleNames() const override
    {
        auto names = QStandardItemModel::roleNames();
        if (m_normalised)
            names.insert(Vesk::NormalisedRole, "normalised");
        return names;
    }

private:
    static QStandardItem* node(const QString& title)
    {
        auto* item = new QStandardItem(title);
        item->setData(QStringLiteral("n:") + title.toLower(), Vesk::NormalisedRole);
        return item;
    }
    bool m_normalised;
};

// Records the state each branch mark is drawn with, by row text.
class BranchStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_IndicatorBranch && (option->state & State_Children)) {
            const auto* view = qobject_cast<const QTreeView*>(widget);
            const QModelIndex index =
                view ? view->indexAt(QPoint(view->viewport()->width() / 2, option->rect.center().y()))
                     : QModelIndex();
            open[index.data().toString()] = bool(option->state & State_Open);
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    mutable QHash<QString, bool> open;
};

QWidget* listPane(TreeWidget& panel)
{
    return panel.findChild<QWidget*>(QStringLiteral("ListBgWidget"));
}

} // namespace

class TreeWidgetTest : public QObject
{
    Q_OBJECT
private slots:
    // The panel's own filter: words joined by "*", on role 1268 when the
    // list declares it; a blank text closes the list and keeps the filter.
    void ownFilter()
    {
        for (bool normalised : {true, false}) {
            Tree tree(normalised);
            Vesk::TreeToListProxyModel list(&tree);
            TreeWidget panel;
            panel.setModels(&tree, &list, {});
            auto* proxy = qobject_cast<QSortFilterProxyModel*>(panel.getListView()->model());
            QVERIFY(proxy);
            QCOMPARE(proxy->filterRole(), normalised ? int(Vesk::NormalisedRole) : int(Qt::DisplayRole));

            panel.filterLine()->setText(QStringLiteral("  two    beta "));
            QCOMPARE(proxy->filterRegExp().pattern(), QStringLiteral("two*beta"));
            QCOMPARE(proxy->filterRegExp().patternSyntax(), QRegExp::Wildcard);
            QVERIFY(!listPane(panel)->isHidden());
            QCOMPARE(proxy->rowCount(), 1);

            panel.filterLine()->setText(QStringLiteral("   "));
            QVERIFY(listPane(panel)->isHidden());
            QCOMPARE(proxy->filterRegExp().pattern(), QStringLiteral("two*beta"));
        }
    }

    // Choosing a listed node selects it in the tree and reports it as the
    // tree's own activation.
    // Whether the owner lists the tree or the panel does (as for page marks).
    void listedNodeIsActivatedInTheTree()
    {
        for (bool ownersList : {true, false}) {
            Tree tree(true);
            Vesk::TreeToListProxyModel list(&tree);
            TreeWidget panel;
            panel.setModels(&tree, ownersList ? &list : nullptr, {});
            QVERIFY(!panel.findChild<QWidget*>(QStringLiteral("widget_2"))->isHidden());
            panel.filterLine()->setText(QStringLiteral("one alpha"));
            QSignalSpy activated(panel.getTreeView(), &QTreeView::activated);
            QListView* view = panel.getListView();
            QCOMPARE(view->model()->rowCount(), 1);
            emit view->activated(view->model()->index(0, 0));
            QCOMPARE(activated.count(), 1);
            const QModelIndex node = activated.first().first().toModelIndex();
            QCOMPARE(node.data().toString(), QStringLiteral("Chapter One Alpha"));
            QCOMPARE(panel.getTreeView()->currentIndex(), node);
        }
    }

    // With the owner's filter the text goes to it, trimmed, and the list
    // maps straight to the tree.
    void ownersFilter()
    {
        Tree tree(false);
        Vesk::TreeToListProxyModel list(&tree);
        QStringList asked;
        TreeWidget panel;
        panel.setModels(&tree, &list, [&asked](QString text) { asked << text; });
        QCOMPARE(panel.getListView()->model(), &list);
        panel.filterLine()->setText(QStringLiteral(" beta "));
        QCOMPARE(asked, QStringList{QStringLiteral("beta")});
        QCOMPARE(panel.scrollTo(list.index(1, 0)).data().toString(), QStringLiteral("Chapter One Alpha"));

        // No tree, no filter.
        panel.setModels(nullptr, nullptr, {});
        QVERIFY(panel.findChild<QWidget*>(QStringLiteral("widget_2"))->isHidden());
        QVERIFY(!panel.scrollTo(QModelIndex()).isValid());
    }

    // Expanded nodes are drawn open, however they were expanded: the
    // column is fitted to its contents after the tree has laid them out.
    void expandedNodesAreDrawnOpen()
    {
        Tree tree(false);
        TreeWidget panel;
        panel.setLayoutDirection(Qt::RightToLeft);
        panel.setModels(&tree, nullptr, {});
        QTreeView* view = panel.getTreeView();
        auto* style = new BranchStyle;
        view->setStyle(style);
        panel.resize(400, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        view->expandAll();
        view->grab();
        QVERIFY(style->open.value(QStringLiteral("Chapter One")));
        QVERIFY(style->open.value(QStringLiteral("Chapter Two")));
        view->collapse(tree.index(1, 0));
        style->open.clear();
        view->grab();
        QVERIFY(style->open.value(QStringLiteral("Chapter One")));
        QVERIFY(!style->open.value(QStringLiteral("Chapter Two"), true));
        view->expand(tree.index(1, 0));
        style->open.clear();
        view->grab();
        QVERIFY(style->open.value(QStringLiteral("Chapter Two")));
        view->setStyle(nullptr);
        delete style;
    }

    void levelColours()
    {
        using Vesk::UI::Core::TreeNodeDelegate;
        QVERIFY(!TreeNodeDelegate::levelColor(0).isValid());
        QCOMPARE(TreeNodeDelegate::levelColor(2), QColor(Qt::darkGreen));
        QCOMPARE(TreeNodeDelegate::levelColor(6), TreeNodeDelegate::levelColor(1));
        TreeWidget panel;
        auto* delegate = qobject_cast<TreeNodeDelegate*>(panel.getTreeView()->itemDelegate());
        QVERIFY(delegate && !delegate->multiColor());
        panel.multiColorTreeLevel(true);
        QVERIFY(delegate->multiColor());
        QCOMPARE(panel.selectionModel(), panel.getTreeView()->selectionModel());
    }
};

VESK_TEST_MAIN(TreeWidgetTest)
#include "tst_treewidget.moc"
