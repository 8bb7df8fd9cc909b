#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"
#include "Vesk/UI/Core/Tree/TreeFilterDelegate.h"
#include "Vesk/UI/Core/Tree/TreeNodeDelegate.h"
#include "Vesk/UI/Core/Tree/TreeView.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"

#include "core/models/Roles.h"
#include "core/models/SuperTree.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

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

// Records the texts the item views hand the style to draw.
class TextStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_ItemViewItem)
            drawn << static_cast<const QStyleOptionViewItem*>(option)->text;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable QStringList drawn;
};

// A panel that records where its tools menu would open instead of running it.
class MenuPanel : public TreeWidget
{
public:
    QList<QPoint> opened;

protected:
    void execMenu(QMenu*, const QPoint& globalPos) override { opened << globalPos; }
};

// Records the rectangles the wrapped delegate is asked to paint in.
class RecordingDelegate : public QStyledItemDelegate
{
public:
    void paint(QPainter*, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        rects << option.rect;
        states << option.state;
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(50, 16); }
    mutable QList<QRect> rects;
    mutable QList<QStyle::State> states;
};

QAction* action(TreeWidget& panel, int i)
{
    return panel.toolsMenu()->actions().at(i);
}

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

    // Each title is drawn in its own direction whatever the tree's: in a
    // right-to-left tree "1. Introduction" must not read ".1 Introduction",
    // nor a Persian title numbered in front turn about in a left-to-right one.
    void titlesKeepTheirDirection()
    {
        const QString persian = QStringLiteral("۱. مقدمه");
        const QString english = QStringLiteral("1. Introduction");
        for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
            QStandardItemModel tree;
            tree.appendRow(new QStandardItem(english));
            tree.appendRow(new QStandardItem(persian));
            TreeWidget panel;
            panel.setLayoutDirection(direction);
            panel.setModels(&tree, nullptr, {});
            auto* style = new TextStyle;
            panel.getTreeView()->setStyle(style);
            panel.resize(400, 300);
            panel.getTreeView()->grab();
            QVERIFY(style->drawn.contains(QChar(0x202A) + english));
            QVERIFY(style->drawn.contains(QChar(0x202B) + persian));
            panel.getTreeView()->setStyle(nullptr);
            delete style;
        }
    }

    void levelColours()
    {
        using Vesk::UI::Core::TreeNodeDelegate;
        QVERIFY(!TreeNodeDelegate::levelColor(0).isValid());
        QCOMPARE(TreeNodeDelegate::levelColor(2), QColor(Qt::darkGreen));
        QCOMPARE(TreeNodeDelegate::levelColor(6), TreeNodeDelegate::levelColor(1));
        TreeWidget panel;
        auto* delegate = panel.findChild<TreeNodeDelegate*>();
        QVERIFY(delegate && !delegate->multiColor());
        panel.multiColorTreeLevel(true);
        QVERIFY(delegate->multiColor());
        QCOMPARE(panel.selectionModel(), panel.getTreeView()->selectionModel());
    }

    // Rows follow the face: after a language switch to a smaller face the
    // rows of the tree and of the filter list shrink again, not only grow.
    void rowsFollowTheFace()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("All Books")));
        QWidget host;
        QFont large = host.font();
        large.setPixelSize(30);
        QFont small = host.font();
        small.setPixelSize(10);
        Vesk::UI::Core::TreeNodeDelegate node;
        Vesk::UI::Core::TreeFilterDelegate filter(nullptr);
        const auto heights = [&](const QFont& font) {
            host.setFont(font);
            QStyleOptionViewItem option;
            option.initFrom(&host);
            option.widget = &host;
            option.font = font;
            return std::make_pair(node.sizeHint(option, model.index(0, 0)).height(),
                                  filter.sizeHint(option, model.index(0, 0)).height());
        };
        const auto first = heights(large);
        const auto second = heights(small);
        QVERIFY2(second.first < first.first,
                 qPrintable(QStringLiteral("%1 %2").arg(first.first).arg(second.first)));
        QVERIFY2(second.second < first.second,
                 qPrintable(QStringLiteral("%1 %2").arg(first.second).arg(second.second)));
        // A face with a short line gives rows of about 1.6 em all the same.
        QFont sans(QStringLiteral("DejaVu Sans"));
        sans.setPixelSize(13);
        QVERIFY(heights(sans).first >= 21);
        // In one face the tree's rows still only grow.
        model.appendRow(new QStandardItem(QStringLiteral("x")));
        QStyleOptionViewItem option;
        option.initFrom(&host);
        option.font = small;
        QCOMPARE(node.sizeHint(option, model.index(1, 0)).width(),
                 node.sizeHint(option, model.index(0, 0)).width());
    }

    // The tools menu opens from the button and from a right click on a node,
    // never beside the nodes, and not at all while the internal menu is off.
    void toolsMenuOpens()
    {
        Tree tree(false);
        MenuPanel panel;
        panel.onToolClicked();
        QVERIFY(panel.opened.isEmpty()); // no tree, no menu
        panel.setModels(&tree, nullptr, {});
        panel.resize(400, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.toolsButton()->click();
        QCOMPARE(panel.opened.size(), 1);
        QCOMPARE(panel.opened.last(),
                 panel.toolsButton()->mapToGlobal(QPoint(0, panel.toolsButton()->height())));
        QStringList texts;
        for (QAction* a : panel.toolsMenu()->actions())
            texts << a->text();
        QCOMPARE(texts, (QStringList{"Open Siblings", "Close Siblings", "Open(Close) Current Toc",
                                     "Single Level View", "Send To"}));

        QTreeView* view = panel.getTreeView();
        const QPoint onNode = view->visualRect(tree.index(0, 0)).center();
        emit view->customContextMenuRequested(onNode);
        QCOMPARE(panel.opened.size(), 2);
        QCOMPARE(panel.opened.last(), view->viewport()->mapToGlobal(onNode));
        emit view->customContextMenuRequested(QPoint(5, view->viewport()->height() - 2));
        QCOMPARE(panel.opened.size(), 2);

        panel.setInternalMenu(true); // connected once only
        emit view->customContextMenuRequested(onNode);
        QCOMPARE(panel.opened.size(), 3);
        panel.setInternalMenu(false);
        emit view->customContextMenuRequested(onNode);
        QCOMPARE(panel.opened.size(), 3);

        QVERIFY(Vesk::ShortcutManager::getInstance()->trigger(Vesk::Shortcut::IndexTool));
        QCOMPARE(panel.opened.size(), 4);
    }

    // Siblings open and close together; the current node opens with its
    // whole subtree and closes alone.
    void branchActions()
    {
        Tree tree(false);
        tree.item(0)->child(0)->appendRow(new QStandardItem(QStringLiteral("Leaf")));
        MenuPanel panel;
        panel.setModels(&tree, nullptr, {});
        panel.onToolClicked();
        QTreeView* view = panel.getTreeView();
        action(panel, 0)->trigger(); // no current node: the top level
        QVERIFY(view->isExpanded(tree.index(0, 0)) && view->isExpanded(tree.index(1, 0)));
        action(panel, 1)->trigger();
        QVERIFY(!view->isExpanded(tree.index(0, 0)) && !view->isExpanded(tree.index(1, 0)));

        const QModelIndex chapter = tree.index(0, 0);
        const QModelIndex alpha = tree.index(0, 0, chapter);
        view->setCurrentIndex(chapter);
        action(panel, 2)->trigger();
        QVERIFY(view->isExpanded(chapter) && view->isExpanded(alpha));
        action(panel, 2)->trigger();
        QVERIFY(!view->isExpanded(chapter));
        QVERIFY(view->isExpanded(alpha));
    }

    // The level action switches the indentation and its own text, and the
    // wrapper follows; a language change keeps the matching text.
    void levelAction()
    {
        Tree tree(false);
        MenuPanel panel;
        panel.setModels(&tree, nullptr, {});
        panel.onToolClicked();
        auto* view = static_cast<Vesk::UI::Core::TreeView*>(panel.getTreeView());
        QAction* level = action(panel, 3);
        level->trigger();
        QCOMPARE(view->indentation(), 0);
        QVERIFY(view->nodeDelegateWrapper()->singleLevel());
        QCOMPARE(level->text(), QStringLiteral("Tree View"));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&panel, &change);
        QCOMPARE(level->text(), QStringLiteral("Tree View"));
        level->trigger();
        QCOMPARE(view->indentation(), 20);
        QVERIFY(!view->nodeDelegateWrapper()->singleLevel());
        QCOMPARE(level->text(), QStringLiteral("Single Level View"));
    }

    // The current node and its subtree in pre-order, indented; titles stay
    // text in the HTML.
    void sendToData()
    {
        QStandardItemModel tree;
        auto* root = new QStandardItem(QStringLiteral("Root <b>"));
        auto* first = new QStandardItem(QStringLiteral("First"));
        first->appendRow(new QStandardItem(QStringLiteral("Deep")));
        root->appendRow(first);
        root->appendRow(new QStandardItem(QStringLiteral("Second")));
        tree.appendRow(root);
        MenuPanel panel;
        panel.setModels(&tree, nullptr, {});
        panel.getTreeView()->setCurrentIndex(tree.index(0, 0));
        std::unique_ptr<QMimeData> data(panel.prepareData4MemoryAndWordDoc());
        QCOMPARE(data->text(), QStringLiteral("Root <b>\r\n\tFirst\r\n\t\tDeep\r\n\tSecond\r\n"));
        QCOMPARE(data->html(),
                 QStringLiteral("<div>Root &lt;b&gt;</div><div>&nbsp;&nbsp;&nbsp;&nbsp;First</div>"
                                "<div>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Deep</div>"
                                "<div>&nbsp;&nbsp;&nbsp;&nbsp;Second</div>"));

        // The menu's "Send To Memory" puts the current subtree on the clipboard.
        QApplication::clipboard()->clear();
        panel.getTreeView()->setCurrentIndex(tree.index(0, 0, tree.index(0, 0)));
        panel.onToolClicked();
        QMenu* sendTo = panel.toolsMenu()->actions().at(4)->menu();
        QVERIFY(sendTo);
        emit sendTo->aboutToShow();
        sendTo->actions().first()->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("First\r\n\tDeep\r\n"));
    }

    // In single-level mode the content moves 20 pixels off the leading edge
    // and the size hint grows by 20; in tree mode the wrapper is invisible
    // but for the focus frame, which would stand off the row's highlight.
    void singleLevelWrapper()
    {
        RecordingDelegate wrapped;
        Vesk::UI::Core::TreeView view;
        view.setNodeDelegate(&wrapped);
        TreeDelegate_p* wrapper = view.nodeDelegateWrapper();
        QCOMPARE(view.itemDelegate(), wrapper);
        QVERIFY(!wrapper->singleLevel());
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 16);
        option.state = QStyle::State_Selected | QStyle::State_HasFocus;
        QPainter* painter = nullptr;
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            option.direction = direction;
            view.setIndentation(20);
            wrapper->paint(painter, option, QModelIndex());
            QCOMPARE(wrapped.rects.takeLast(), QRect(0, 0, 200, 16));
            QCOMPARE(wrapper->sizeHint(option, QModelIndex()), QSize(50, 16));
            view.setIndentation(0);
            wrapper->paint(painter, option, QModelIndex());
            QCOMPARE(wrapped.rects.takeLast(),
                     direction == Qt::LeftToRight ? QRect(20, 0, 180, 16) : QRect(0, 0, 180, 16));
            QCOMPARE(wrapper->sizeHint(option, QModelIndex()), QSize(70, 16));
        }
        QCOMPARE(wrapped.states.size(), 4);
        for (QStyle::State state : qAsConst(wrapped.states))
            QCOMPARE(state, QStyle::State(QStyle::State_Selected));
        using Vesk::UI::Core::TreeView;
        QCOMPARE(TreeView::branchStrip(QRect(0, 32, 200, 16), Qt::LeftToRight), QRect(0, 32, 20, 16));
        QCOMPARE(TreeView::branchStrip(QRect(0, 32, 200, 16), Qt::RightToLeft), QRect(180, 32, 20, 16));

        Vesk::UI::Core::TreeView bare; // no wrapper: only the indentation changes
        bare.setIndentation(0);
        QCOMPARE(bare.indentation(), 0);
        QVERIFY(!bare.nodeDelegateWrapper());
    }

    // The single-level view still draws the branch marks, open or closed.
    void singleLevelBranchMarks()
    {
        Tree tree(false);
        MenuPanel panel;
        panel.setModels(&tree, nullptr, {});
        panel.onToolClicked();
        action(panel, 3)->trigger();
        QTreeView* view = panel.getTreeView();
        auto* style = new BranchStyle;
        view->setStyle(style);
        panel.resize(400, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        view->expand(tree.index(0, 0));
        view->grab();
        QVERIFY(style->open.value(QStringLiteral("Chapter One")));
        QVERIFY(!style->open.value(QStringLiteral("Chapter Two"), true));
        view->setStyle(nullptr);
        delete style;
    }

    void filterWords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("joined") << "two*beta" << QStringList{"two", "beta"};
        QTest::newRow("spaces") << "   " << QStringList{};
        QTest::newRow("padded") << "  one   alpha " << QStringList{"one", "alpha"};
    }
    void filterWords()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, words);
        Vesk::UI::Core::TreeFilterDelegate delegate(nullptr);
        delegate.setFilterText(typed);
        QCOMPARE(delegate.filterWords(), words);
    }

    // A list item: marked words, escaped text, Persian text embedded right
    // to left with Persian digits, long text elided in the middle.
    void filterItemHtml()
    {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        Vesk::UI::Core::TreeFilterDelegate delegate(nullptr);
        delegate.setFilterText(QStringLiteral("beta"));
        const QFontMetrics metrics(QApplication::font());
        const QString latin = delegate.itemHtml(QStringLiteral("a<b> beta 12"), metrics, 1000);
        QCOMPARE(
            latin,
            QStringLiteral("<body>a&lt;b&gt; <label class='HighLightCell'>beta</label> \u06f1\u06f2</body>"));

        delegate.setFilterText(QStringLiteral("فصل"));
        const QString persian = delegate.itemHtml(QStringLiteral("فصل ۲"), metrics, 1000);
        QVERIFY(persian.startsWith(QStringLiteral("<body>\u202b<label class='HighLightCell'>فصل</label>")));

        delegate.setFilterText(QStringLiteral("start*end"));
        const QString text =
            QStringLiteral("start ") + QString(200, QLatin1Char('x')) + QStringLiteral(" end");
        const QString elided = delegate.itemHtml(text, metrics, 200);
        QVERIFY(elided.contains(QChar(0x2026)));
        QVERIFY(elided.contains(QStringLiteral("<label class='HighLightCell'>start</label>")));
        QVERIFY(elided.contains(QStringLiteral("<label class='HighLightCell'>end</label>")));
        QLocale::setDefault(previous);
    }

    // Typing hands the untrimmed text to the list's delegate.

    // Persian list rows end at the list's right edge, in a grab of the list
    // alone and in a grab of the window around it (left to right or not).
    void filterRowsRightAlignedInWindowGrabs_data()
    {
        QTest::addColumn<bool>("hosted");
        QTest::addColumn<Qt::LayoutDirection>("windowDirection");
        QTest::newRow("panel") << false << Qt::RightToLeft;
        QTest::newRow("left-to-right window") << true << Qt::LeftToRight;
        QTest::newRow("right-to-left window") << true << Qt::RightToLeft;
    }
    void filterRowsRightAlignedInWindowGrabs()
    {
        QFETCH(bool, hosted);
        QFETCH(Qt::LayoutDirection, windowDirection);
        QStandardItemModel tree;
        for (const QString& title : {QStringLiteral("فصل یک"), QStringLiteral("فصل دو")})
            tree.appendRow(new QStandardItem(title));
        QWidget window;
        window.setLayoutDirection(windowDirection);
        auto* panel = new TreeWidget(hosted ? &window : nullptr);
        QScopedPointer<TreeWidget> ownPanel(hosted ? nullptr : panel);
        if (hosted)
            (new QVBoxLayout(&window))->addWidget(panel);
        QWidget* top = hosted ? &window : panel;
        panel->setModels(&tree, nullptr, {});
        top->resize(400, 500);
        top->show();
        QVERIFY(QTest::qWaitForWindowExposed(top));
        panel->filterLine()->setText(QStringLiteral("فصل"));
        QApplication::processEvents();

        QListView* view = panel->getListView();
        const QRect row = view->visualRect(view->model()->index(0, 0));
        QVERIFY(row.width() > 200);
        // The span of dark pixels across a row.
        auto ink = [](const QImage& image, const QRect& rect) {
            int first = INT_MAX, last = -1;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    if (qGray(image.pixel(x, y)) < 100) {
                        first = qMin(first, x - rect.left());
                        last = qMax(last, x - rect.left());
                    }
            return qMakePair(first, last);
        };
        const auto alone = ink(view->viewport()->grab().toImage(), row);
        const auto whole = ink(top->grab().toImage(), row.translated(view->viewport()->mapTo(top, QPoint())));
        QCOMPARE(whole, alone);
        // Rows start on the view's side: the right in a right-to-left window.
        if (view->layoutDirection() == Qt::RightToLeft) {
            QVERIFY2(whole.first > row.width() / 2, "the row's text is not on the right");
            QVERIFY(whole.second >= row.width() - 30);
        } else {
            QVERIFY2(whole.second < row.width() / 2, "the row's text is not on the left");
            QVERIFY(whole.first <= 30);
        }
    }

    // Under the theme's rule for search boxes (a border around a content of
    // at least 20 px) the filter box is drawn whole, not cut by its bar.
    void filterBoxIsDrawnWhole()
    {
        const QString sheet = qApp->styleSheet();
        auto restore = qScopeGuard([&] { qApp->setStyleSheet(sheet); });
        qApp->setStyleSheet(
            QStringLiteral("QLineEdit[veskStyleSheetType=\"BookContextSearchEdit\"] "
                           "{ border: 1px solid #c9d6da; min-height: 20px; padding: 0px 4px; }"));
        TreeWidget panel;
        panel.resize(300, 400);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QLineEdit* box = panel.filterLine();
        QCOMPARE(box->visibleRegion().boundingRect(), box->rect());
        QVERIFY(box->height() >= box->minimumSizeHint().height());
    }

    void typedTextReachesTheListDelegate()
    {
        Tree tree(false);
        TreeWidget panel;
        panel.setModels(&tree, nullptr, {});
        QCOMPARE(panel.getListView()->itemDelegate(), panel.listDelegate());
        panel.filterLine()->setText(QStringLiteral("one alpha"));
        QCOMPARE(panel.listDelegate()->filterWords(), (QStringList{"one", "alpha"}));
    }
};

VESK_TEST_MAIN(TreeWidgetTest)
#include "tst_treewidget.moc"
