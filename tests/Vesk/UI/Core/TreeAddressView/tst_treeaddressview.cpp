/*
 * Drives a TreeAddressView through its child widgets and signals, with an in-memory source behind
 * it that writes down each load, selection and display it is asked for. A test builds the source,
 * hands it to the view with setModel(), emits what a user's action would emit, then compares the
 * source's lists with the view's tree, labels and proxy. Loading goes full circle: the view calls
 * the source, the source refills its address model, and that model's reset makes the view update
 * its count and path bar. The source owns the models, so tests declare it before the view and it
 * is destroyed after it.
 */
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/LazyTextView/NullLazyTextView.h"
#include "Vesk/UI/Core/TreeAddressView/TreeAddressView.h"

#include "core/controller/ApplicationController.h"
#include "core/models/Roles.h"
#include "core/models/TreeAddressModel.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>

using namespace Vesk::TreeAddressModel;
using Vesk::UI::Core::TreeAddressView;

namespace {

QStandardItem* entry(const QString& title, int id)
{
    auto* item = new QStandardItem(title);
    item->setData(id, Vesk::IdRole);
    return item;
}

// Addresses are loaded as a whole, as a reset.
class Addresses : public QStandardItemModel
{
public:
    using QStandardItemModel::beginResetModel;
    using QStandardItemModel::endResetModel;
};

// A source over a small tree: A(1) > B(2) > C(9), D(3); R(5) refers to C.
// Every entry has two addresses; loading records what was asked.
class Source : public IAbstractTreeAddressModel
{
public:
    // The ids carry the cases. R's reference id 9 is C's own id, while the synonym and "D again"
    // both have D's id 3, so only their relation type can make the view treat them differently.
    // The three related entries are the columns of one row, which is why relatedEntries()
    // addresses them as (0, 0), (0, 1) and (0, 2).
    Source()
    {
        auto* a = entry("A", 1);
        auto* b = entry("B", 2);
        b->appendRow(entry("C", 9));
        a->appendRow(b);
        a->appendRow(entry("D", 3));
        tree.appendRow(a);
        auto* reference = entry("R", 5);
        reference->setData(9, ReferenceIdRole);
        tree.appendRow(reference);
        addresses.setColumnCount(3);
        auto* synonym = entry("S", 3);
        synonym->setData(Synonym, RelationTypeRole);
        auto* tag = entry("T", 0);
        tag->setData(Tag, RelationTypeRole);
        auto* related = entry("D again", 3);
        related->setData(Related, RelationTypeRole);
        related_.appendRow({synonym, tag, related});
    }

    // The parent argument goes unused here and in the next two methods: the models are members,
    // and each call returns the same one.
    QAbstractItemModel* treeModel(QObject*) override { return &tree; }
    QAbstractItemModel* addressModel(QObject*) override { return &addresses; }
    QAbstractItemModel* relatedModel(RelationType, QObject*) override { return &related_; }
    QModelIndex treeIndexOf(int id) override
    {
        // The search starts at the first top-level row and descends through MatchRecursive, so C
        // is found two levels down; it stops at the first hit. An unknown id gives an invalid
        // index.
        const QModelIndexList found =
            tree.match(tree.index(0, 0), Vesk::IdRole, id, 1, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.first();
    }
    // The entry's title also serves as its path, so opening D fills the path bar with "D". An
    // empty domainList means no restriction and is recorded like the others.
    void loadEntryAddresses(const QModelIndex& index, QStringList domainList) override
    {
        loaded << index.data().toString();
        domains << domainList;
        fill(index.data(Vesk::IdRole).toInt(), index.data().toString());
    }
    // The "tag " prefix keeps tag loads apart from entry loads in the shared list. The rows get id
    // 0 and an empty path, as a tag has no place in the tree.
    void loadTagAddresses(const QModelIndex& tag, QStringList) override
    {
        loaded << QStringLiteral("tag ") + tag.data().toString();
        fill(0, QString());
    }
    void setSelectedEntry(const QModelIndex& index) override { selected << index.data().toString(); }
    QWidget* documentWidget(QWidget* parent) override { return new QWidget(parent); }
    void switchDocumentFormat() override { ++switches; }
    bool canSwitchDocumentFormat(const QModelIndex&) override { return canSwitch; }
    // Records only whether the address was valid; false stands for a call with no address to show.
    void showAddress(const QModelIndex& address) override { shown << address.isValid(); }
    QStringList chooseDomains(int, int) override { return chosen; }
    QList<RelationType> relationTypes() override { return types; }
    // Three is what makes "a", "b", "c" a full choice and "a", "b" a subset in domains().
    int domainCount() override { return 3; }

    // Refills the model so that listeners see one reset and none of the row changes in between.
    // Signals are blocked after beginResetModel() and released before endResetModel(), because
    // both ends of the reset have to reach the view's proxy.
    void fill(int id, const QString& path)
    {
        addresses.beginResetModel();
        addresses.blockSignals(true);
        addresses.setRowCount(0);
        // The two sortable columns disagree on purpose: by column 1 Alpha comes before Zeta, by
        // column 2 Zeta's "3" comes before Alpha's "9". The first row therefore tells which column
        // sorts.
        for (const QString& title : {QStringLiteral("Zeta"), QStringLiteral("Alpha")}) {
            auto* row = new QStandardItem(title);
            row->setData(id, Vesk::IdRole);
            row->setData(path, PathRole);
            addresses.appendRow(
                {row, new QStandardItem(title), new QStandardItem(title == "Zeta" ? "3" : "9")});
        }
        addresses.blockSignals(false);
        addresses.endResetModel();
    }

    QStandardItemModel tree;
    Addresses addresses;
    QStandardItemModel related_;
    QList<RelationType> types{Synonym, Tag};
    QStringList loaded;
    QList<QStringList> domains;
    QStringList selected;
    QList<bool> shown;
    QStringList chosen;
    bool canSwitch = false;
    int switches = 0;
};

// Chooses the reference menu's entry instead of running the menu.
class View : public TreeAddressView
{
public:
    QStringList menus;

protected:
    void execRefMenu(QMenu* menu, const QPoint&) override
    {
        // The text is noted before the trigger, since triggering loads the entry straight away.
        // Only the first menu is answered; a later one would be recorded and left alone.
        menus << menu->actions().first()->text();
        if (menus.size() == 1)
            menu->actions().first()->trigger();
    }
};

QTreeView* treeOf(TreeAddressView& view)
{
    return view.findChild<QTreeView*>(QStringLiteral("treeView"));
}

// Emitting the signal does not move the tree's current index, so where a test finds that index
// changed, the view did it.
void activate(TreeAddressView& view, const QModelIndex& index)
{
    emit treeOf(view)->activated(index);
}

QString label(TreeAddressView& view, const char* name)
{
    return view.findChild<QLabel*>(QLatin1String(name))->text();
}

} // namespace

class TreeAddressViewTest : public QObject
{
    Q_OBJECT
private slots:
    // The addresses' rendering is the back-end's; none is needed here.
    void initTestCase()
    {
        Vesk::UI::Core::ILazyTextViewFactory::setInstance(Vesk::UI::NullLazyTextViewFactory::instance());
    }

    // Opening an entry loads its addresses, shows the first one and the
    // count; a reference loads nothing and offers the entry it refers to.
    void openingEntriesAndReferences()
    {
        Source source;
        View view;
        view.setModel(&source);
        activate(view, source.treeIndexOf(3));
        QCOMPARE(source.loaded, QStringList{"D"});
        QCOMPARE(view.currentEntryId(), 3);
        QCOMPARE(view.addressProxy()->rowCount(), 2);
        QVERIFY(label(view, "lblResultMessage").contains(QStringLiteral("<b>2</b>")));

        // Emptied so that the next comparison covers the reference alone: R itself must not
        // appear, only C once the menu's action has run.
        source.loaded.clear();
        activate(view, source.treeIndexOf(5));
        QCOMPARE(view.menus, QStringList{"Reference To : C"});
        QCOMPARE(source.loaded, QStringList{"C"});
        QCOMPARE(treeOf(view)->currentIndex(), source.treeIndexOf(9));
        QCOMPARE(view.currentEntryId(), 9);
    }

    // The path bar links each title to the entry that many levels up.
    void pathLinks()
    {
        // With three titles the last part of the link counts down 2, 1, 0, and the id stays that
        // of the deepest entry. Titles are HTML-escaped one by one, while the slashes between them
        // stay outside the links.
        QCOMPARE(TreeAddressView::pathLinks(QStringLiteral("A/B/<C>"), 9),
                 QStringLiteral("<a href=\"pathInTree;;9;;2\" style=\"text-decoration:none\">A</a>/"
                                "<a href=\"pathInTree;;9;;1\" style=\"text-decoration:none\">B</a>/"
                                "<a href=\"pathInTree;;9;;0\" style=\"text-decoration:none\">&lt;C&gt;</a>"));
        Source source;
        TreeAddressView view;
        view.setModel(&source);
        auto* pathLabel = view.findChild<QLabel*>(QStringLiteral("pathLabel"));
        // From C (9), two levels up passes B and ends at A. The bar is checked with isHidden()
        // because the view is never shown, and isVisible() would be false in any case.
        emit pathLabel->linkActivated(QStringLiteral("pathInTree;;9;;2"));
        QCOMPARE(source.loaded, QStringList{"A"});
        QVERIFY(!view.findChild<QWidget*>(QStringLiteral("widget_2"))->isHidden());

        emit pathLabel->linkActivated(QStringLiteral("pathInTree;;9;;7")); // stops at the top
        QCOMPARE(source.loaded.last(), QStringLiteral("A"));
        source.loaded.clear();
        source.shown.clear();
        // Zero levels means the entry itself: it is selected in the tree without a new load, and
        // the source is asked once to show an invalid address.
        emit pathLabel->linkActivated(QStringLiteral("pathInTree;;9;;0"));
        QVERIFY(source.loaded.isEmpty());
        QCOMPARE(source.shown, QList<bool>{false});
        QCOMPARE(treeOf(view)->currentIndex(), source.treeIndexOf(9));
        // One link each with an id that is no number, an unknown prefix and a missing level; none
        // may reach the source.
        for (const char* wrong : {"pathInTree;;x;;0", "other;;9;;0", "pathInTree;;9"})
            emit pathLabel->linkActivated(QLatin1String(wrong));
        QVERIFY(source.loaded.isEmpty());

        // An empty path hides the bar.
        activate(view, source.treeIndexOf(3)); // path "D"
        // The source empties the path on its own, without any action in the view, so the bar has
        // to follow the model's reset.
        source.fill(3, QString());
        QVERIFY(view.findChild<QWidget*>(QStringLiteral("widget_2"))->isHidden());
    }

    // Synonyms do nothing, tags load their own addresses, other related
    // entries open their tree entry.
    void relatedEntries()
    {
        Source source;
        TreeAddressView view;
        view.setModel(&source);
        auto* tabs = view.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        // One tab for each type in the source's list, in its order: Synonym, then Tag.
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(1), QStringLiteral("Tag"));
        auto* list = tabs->widget(0)->findChild<QListView*>();
        // Moves the tree to A without activating it, so nothing is loaded. A then serves as the
        // mark that shows the tag left the selection alone.
        treeOf(view)->setCurrentIndex(source.treeIndexOf(1));
        emit list->activated(source.related_.index(0, 0));
        QVERIFY(source.loaded.isEmpty());
        emit list->activated(source.related_.index(0, 1));
        QCOMPARE(source.loaded, QStringList{"tag T"});
        QCOMPARE(treeOf(view)->currentIndex(), source.treeIndexOf(1));
        emit list->activated(source.related_.index(0, 2));
        QCOMPARE(source.loaded.last(), QStringLiteral("D"));
        QCOMPARE(treeOf(view)->currentIndex(), source.treeIndexOf(3));
    }

    // Address rows open books and select tree entries; other events and
    // wrong part counts are ignored.
    void itemClickEvents()
    {
        Source source;
        TreeAddressView view;
        view.setModel(&source);
        QSignalSpy open(Vesk::ApplicationController::instance(),
                        &Vesk::ApplicationController::openDocumentBySeriesId);
        auto* text = view.findChild<Vesk::UI::Core::LazyTextViewWidget*>()->lazyTextView();
        // OpenBook needs six values after its name. This one has five and must be dropped; the
        // next has six, which arrive as the signal's arguments in the same order, so the last, 6,
        // is argument 5.
        emit text->userEvent(QStringLiteral("OpenBook,s1,2,3,p4,5"));
        QCOMPARE(open.count(), 0);
        emit text->userEvent(QStringLiteral("OpenBook,s1,2,3,p4,5,6"));
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.first().at(0).toString(), QStringLiteral("s1"));
        QCOMPARE(open.first().at(3).toString(), QStringLiteral("p4"));
        QCOMPARE(open.first().at(5).toInt(), 6);
        // Selecting from an address row moves the tree and tells the source which entry is
        // selected, but keeps the loaded addresses.
        emit text->userEvent(QStringLiteral("ScrollToTreeNode,9"));
        QCOMPARE(treeOf(view)->currentIndex(), source.treeIndexOf(9));
        QVERIFY(source.loaded.isEmpty());
        QCOMPARE(source.selected.last(), QStringLiteral("C"));
    }

    void resultMessage()
    {
        TreeAddressView view;
        // Long enough to be shortened in the label; the full title must survive in the tool tip.
        const QString title = QString(80, QLatin1Char('t'));
        view.showResultMessage(3, title);
        auto* message = view.findChild<QLabel*>(QStringLiteral("lblResultMessage"));
        QVERIFY(!message->text().contains(title));
        QVERIFY(message->toolTip().contains(title));
        // With no results the text is replaced, but the tool tip still holds the earlier title.
        view.showResultMessage(0, QStringLiteral("x"));
        QCOMPARE(message->text(), QStringLiteral("no item found!"));
        QVERIFY(message->toolTip().contains(title));
    }

    // Before any choice, and with every domain chosen, loading is not
    // restricted; a subset restricts it and marks the button.
    void domains()
    {
        Source source;
        TreeAddressView view;
        view.setModel(&source);
        auto* button = view.findChild<QPushButton*>(QStringLiteral("domainBtn"));
        QVERIFY(view.domainRestriction().isEmpty());
        source.chosen = QStringList{"a", "b"};
        // The click calls chooseDomains() on the source, which returns the list set just above, so
        // the choice has to be set first.
        button->click();
        QCOMPARE(view.domainRestriction(), (QStringList{"a", "b"}));
        QVERIFY(button->styleSheet().contains(QStringLiteral("filter___.png")));
        activate(view, source.treeIndexOf(3));
        QCOMPARE(source.domains.last(), (QStringList{"a", "b"}));
        source.chosen = QStringList{"a", "b", "c"};
        button->click();
        QVERIFY(view.domainRestriction().isEmpty());
        QVERIFY(!button->styleSheet().contains(QStringLiteral("filter___.png")));
    }

    // Century first; the title item sorts by column 1.
    void sortMenu()
    {
        Source source;
        TreeAddressView view;
        view.setModel(&source);
        activate(view, source.treeIndexOf(3));
        auto* proxy = qobject_cast<QSortFilterProxyModel*>(view.addressProxy());
        QCOMPARE(proxy->sortColumn(), 2);
        QCOMPARE(proxy->index(0, 1).data().toString(), QStringLiteral("Zeta"));
        // The menu is found as a child of its button, and its actions are picked by position, so
        // reordering them changes what at(1) triggers.
        auto* menu = view.findChild<QPushButton*>(QStringLiteral("sortAddressesBtn"))->findChild<QMenu*>();
        QVERIFY(menu);
        menu->actions().at(1)->trigger();
        QCOMPARE(proxy->sortColumn(), 1);
        QCOMPARE(proxy->index(0, 1).data().toString(), QStringLiteral("Alpha"));
    }

    // The first show opens the restored entry, or the first leaf.
    void startEntry()
    {
        for (int restored : {3, -1}) {
            Source source;
            // Types are cleared before setModel(), which reads them; with none, the related list's
            // background is hidden.
            source.types.clear();
            TreeAddressView view;
            view.setCurrentEntryId(restored);
            view.setModel(&source);
            QVERIFY(view.findChild<QWidget*>(QStringLiteral("listBgWidget"))->isHidden());
            view.show();
            // For 3 the restored entry D is opened. For -1 the view goes down the first branch, A
            // to B to C, and opens C.
            QCOMPARE(source.loaded, QStringList{restored == 3 ? "D" : "C"});
            view.hide();
            // Showing again must not reload, so the count stays at one.
            view.show();
            QCOMPARE(source.loaded.size(), 1);
        }
    }

    void savedState()
    {
        TreeAddressView view;
        view.setCurrentEntryId(40);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << view;
        // Four bytes are one 32-bit integer in a QDataStream: the entry id is all that is saved.
        QCOMPARE(bytes.size(), 4);
        TreeAddressView restored;
        QDataStream in(bytes);
        in >> restored;
        QCOMPARE(restored.currentEntryId(), 40);
    }
};

// The test class has Q_OBJECT inside a .cpp file, so moc's output must be included after it.
VESK_TEST_MAIN(TreeAddressViewTest)
#include "tst_treeaddressview.moc"
