/*
 * Checks a contents panel from outside: item models go in, and signals and child widgets are read
 * back. A small book is built on disk and opened once in initTestCase(); rangeOfAnEntry() and
 * syncTree() read that shared document, while the other tests work on throwaway models or the bare
 * delegate. Inner widgets are looked up by object name, so renaming one in the panel breaks the
 * tests through a null lookup rather than a build error. User actions are imitated by emitting a
 * view's activated() signal, clicking buttons or calling the panel's slots directly.
 */
#include "Vesk/UI/Core/TOCWidget/TOCWidget.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IRange.h"
#include "core/document/ITocNode.h"
#include "core/models/Roles.h"
#include "document/odb/DocumentFactory.h"
#include "tests/support/FormPages.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookBuilder.h"
#include "Vesk/UI/Core/ResearchListDelegate/ResearchListDelegate.h"

#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTreeView>

using Vesk::UI::Core::TOCWidget;
namespace Doc = Vesk::Document;
using RangeVector = QVector<std::shared_ptr<const Doc::IRange>>;

namespace {

// The numbers are picked so that a result tells where it came from: contents entry 2 points at
// item 2, while rangeOfAnEntry() puts item 3 first in its ranges and item 1 under the item role.
// An answer of 3, 2 or 1 therefore names the role that was used.
const char* const book = R"(story 1 MainText
section 1 Chapter 1 : یکم
item 1 story=1 section=1 : بند یکم.
item 2 story=1 section=1 : بند دوم.
item 3 story=1 section=1 : بند سوم.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
break page=1 item=1 offset=0
toc 1 level=0 : فهرست
toc 2 level=1 parent=1 item=2 : دوم
)";

// An item model that declares exactly the roles it is given.
class RoleModel : public QStandardItemModel
{
public:
    // Declaring a role and holding data for it are separate here: data set for an undeclared role
    // is still returned by data(), it is just missing from roleNames(). That gap is what the tests
    // need.
    explicit RoleModel(QList<int> roles) : m_roles(std::move(roles)) {}
    QHash<int, QByteArray> roleNames() const override
    {
        // Starts from the base names so that the standard roles stay declared as well; a declared
        // role is named by its number as text.
        QHash<int, QByteArray> names = QStandardItemModel::roleNames();
        for (int role : m_roles)
            names.insert(role, QByteArray::number(role));
        return names;
    }

private:
    QList<int> m_roles;
};

// Appends one row holding the given values by role. The index must be taken after appendRow(),
// because an item outside a model has an invalid index; the model owns the item from then on.
QModelIndex entry(QStandardItemModel& model, const QMap<int, QVariant>& values)
{
    auto* item = new QStandardItem(QStringLiteral("entry"));
    for (auto it = values.begin(); it != values.end(); ++it)
        item->setData(it.value(), it.key());
    model.appendRow(item);
    return item->index();
}

// Gives null for an unknown name, and the callers dereference the result at once.
QPushButton* button(TOCWidget& panel, const char* name)
{
    return panel.findChild<QPushButton*>(QLatin1String(name));
}

// Page 0 is the contents, 1 the page marks and 2 the notes, as the steps in pageButtons() show.
int shownPage(TOCWidget& panel)
{
    return panel.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex();
}

} // namespace

class TOCWidgetTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir, so it is released first, before the temporary directory holding its
    // file is removed.
    std::shared_ptr<Doc::IDocument> m_doc;

    // Serial numbers are those of the "item" lines in the book text, looked up in the main story.
    std::shared_ptr<Doc::IDocItem> item(int serial) const
    {
        return m_doc->getItemBySerialNo(m_doc->getMainStory(), serial);
    }

private slots:
    // Qt Test runs this once before the other tests and skips them if it fails, so they can use
    // m_doc without checking it.
    void initTestCase()
    {
        const QString path = m_dir.filePath(QStringLiteral("book.db"));
        Vesk::Tools::buildBook(QString::fromUtf8(book), path);
        m_doc =
            Vesk::Document::ODB::DocumentFactory::instance()->createDocument(path, Doc::DocumentFormat::Mbk);
        QVERIFY(m_doc);
        m_doc->open();
    }

    void cleanupTestCase() { m_doc->close(); }

    // The form's pages are made under their stack, so that adding them to it
    // does not restyle them whole under the application's style sheet.
    void pagesAreMadeUnderTheirStack()
    {
        // The count guards against an empty pass: the list of offending pages would also be empty
        // if no page had been seen at all.
        int handed = 0;
        QCOMPARE(Vesk::Testing::pagesFilledWhenHandedOver([] { TOCWidget panel; }, &handed), QStringList());
        QVERIFY(handed >= 3);
    }

    // Which range an activated entry stands for, by the roles its model
    // declares: ranges first, then a contents node, then (contents only)
    // an item. The first role declared decides even when it holds nothing.
    void rangeOfAnEntry_data()
    {
        // "held" says what the range role contains, "pageMarks" which of the two views is
        // activated, and "expected" the serial number of the item where the reported range starts,
        // with -1 for no report.
        QTest::addColumn<QList<int>>("roles");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("pageMarks");
        QTest::addColumn<int>("expected");
        const QList<int> all{Vesk::IRangeRole, Vesk::TreeNodeRole, Vesk::DocItemRole};
        QTest::newRow("ranges") << all << "ranges" << false << 3;
        QTest::newRow("ranges, page mark") << all << "ranges" << true << 3;
        // The node and the item are filled in here too, so -1 shows that an empty list of ranges
        // does not fall through to them.
        QTest::newRow("empty ranges decide") << all << "empty ranges" << false << -1;
        QTest::newRow("contents node")
            << QList<int>{Vesk::TreeNodeRole, Vesk::DocItemRole} << "node" << false << 2;
        QTest::newRow("item") << QList<int>{Vesk::DocItemRole} << "item" << false << 1;
        // The same entry as in the row before gives 1 from the contents view and nothing from the
        // page marks.
        QTest::newRow("item of a page mark") << QList<int>{Vesk::DocItemRole} << "item" << true << -1;
        // The entry does hold an item, but the model does not declare the role, so nothing is
        // reported.
        QTest::newRow("no role") << QList<int>{} << "item" << false << -1;
    }

    void rangeOfAnEntry()
    {
        QFETCH(QList<int>, roles);
        QFETCH(QString, held);
        QFETCH(bool, pageMarks);
        QFETCH(int, expected);

        RoleModel model(roles);
        QMap<int, QVariant> values;
        QAbstractItemModel* toc = m_doc->getTOC();
        // The wanted entry is a child of the first one, hence the recursive search from the top
        // row.
        const auto found = toc->match(toc->index(0, 0), Qt::DisplayRole, QStringLiteral("دوم"), 1,
                                      Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        const QModelIndex tocIndex = found.first();
        // The node and the item are stored in every case, whatever the model declares, so the
        // outcome depends on the declared roles and not on missing data.
        values.insert(Vesk::TreeNodeRole, tocIndex.data(Vesk::TreeNodeRole));
        values.insert(Vesk::DocItemRole, QVariant::fromValue(item(1)));
        // Item 3 stands before item 1 on purpose: the expected 3 shows that the first range in the
        // list is taken, not the one earliest in the book.
        if (held == QLatin1String("ranges"))
            values.insert(Vesk::IRangeRole,
                          QVariant::fromValue(RangeVector{item(3)->getRange(), item(1)->getRange()}));
        else if (held == QLatin1String("empty ranges"))
            values.insert(Vesk::IRangeRole, QVariant::fromValue(RangeVector{}));
        const QModelIndex index = entry(model, values);

        TOCWidget panel;
        // Both spies are connected before the first activation, so the counts at the end cover
        // both emits.
        QSignalSpy ranges(&panel, &TOCWidget::documentScrollToRange);
        QSignalSpy activated(&panel, &TOCWidget::treeActivated);
        QTreeView* view = pageMarks ? panel.pageMarkView() : panel.treeView();
        // Nothing is reported before the panel has the model.
        emit view->activated(index);
        QCOMPARE(ranges.count(), 0);

        if (pageMarks)
            panel.onChangePageMarkModel(&model);
        else
            panel.onChangeTocNode(&model, nullptr, {});
        emit view->activated(index);
        if (expected < 0) {
            QCOMPARE(ranges.count(), 0);
        } else {
            QCOMPARE(ranges.count(), 1);
            // A signal argument of another type would read back as a null pointer, which the next
            // check catches.
            const auto range = ranges.first().first().value<std::shared_ptr<Doc::IRange>>();
            QVERIFY(range);
            QCOMPARE(range->getStartItem()->getSerialNo(), expected);
        }
        // The contents view passes on both activations, even the one made before the model was
        // set, while the page marks view raises this signal for neither.
        QCOMPARE(activated.count(), pageMarks ? 0 : 2);
    }

    // The three page buttons act as radio buttons; the sync button belongs
    // to the contents page. Until a page-mark model comes, the bar shows
    // the title instead.
    void pageButtons()
    {
        // The panel is not shown in this test, so isVisible() would be false throughout;
        // isHidden() tells whether a widget was hidden explicitly.
        TOCWidget panel;
        QVERIFY(panel.findChild<QWidget*>(QStringLiteral("widget_2"))->isHidden());
        QVERIFY(!panel.findChild<QLabel*>(QStringLiteral("lblIndex"))->isHidden());
        QCOMPARE(shownPage(panel), 0);

        QStandardItemModel marks;
        panel.onChangePageMarkModel(&marks);
        QVERIFY(!panel.findChild<QWidget*>(QStringLiteral("widget_2"))->isHidden());
        QVERIFY(panel.findChild<QLabel*>(QStringLiteral("lblIndex"))->isHidden());
        QVERIFY(!button(panel, "PageMarkBtn")->isHidden());
        QVERIFY(button(panel, "TableOfContentBtn")->isChecked());
        QVERIFY(!button(panel, "PageMarkBtn")->isChecked());

        // Repeated entries click the button that is already chosen: a plain checkable button would
        // switch off on the second click, and these must stay on.
        const struct
        {
            const char* clicked;
            int page;
            bool sync;
        } steps[] = {{"PageMarkBtn", 1, false},
                     {"PageMarkBtn", 1, false},
                     {"NotesBtn", 2, false},
                     {"TableOfContentBtn", 0, true},
                     {"TableOfContentBtn", 0, true}};
        for (const auto& step : steps) {
            button(panel, step.clicked)->click();
            QCOMPARE(shownPage(panel), step.page);
            QVERIFY2(button(panel, step.clicked)->isChecked(), step.clicked);
            // Counts the checked buttons across the group, so a previous button left checked would
            // give 2.
            int checked = 0;
            for (const char* name : {"TableOfContentBtn", "PageMarkBtn", "NotesBtn"})
                checked += button(panel, name)->isChecked() ? 1 : 0;
            QCOMPARE(checked, 1);
            QCOMPARE(!button(panel, "btnSyncTree")->isHidden(), step.sync);
        }

        // Without page marks only the notes button is left on the bar.
        TOCWidget second;
        // A null model still counts as an answer: it brings the bar up, but with the notes button
        // alone, unlike a panel that was told nothing.
        second.onChangePageMarkModel(nullptr);
        QVERIFY(!second.findChild<QWidget*>(QStringLiteral("widget_2"))->isHidden());
        QVERIFY(button(second, "PageMarkBtn")->isHidden());
        QVERIFY(button(second, "TableOfContentBtn")->isHidden());
        QVERIFY(!button(second, "NotesBtn")->isHidden());

        second.setVisibleTocBar(false);
        QVERIFY(!second.visibleTocBar());
        QVERIFY(second.findChild<QWidget*>(QStringLiteral("TocBar"))->isHidden());
    }

    // "Remove" takes the current mark, and its group with the group's last
    // mark; "Remove All" empties the list in one step.
    void removingPageMarks()
    {
        // Both commands first run on a panel without a model, where there is nothing to remove and
        // they must return quietly.
        TOCWidget panel;
        panel.removeAllPageMarks();
        panel.onDeletePageMarkTriggered();

        QStandardItemModel marks;
        auto* first = new QStandardItem(QStringLiteral("Volume 1"));
        first->appendRow(new QStandardItem(QStringLiteral("Page 3")));
        auto* second = new QStandardItem(QStringLiteral("Volume 2"));
        second->appendRow(new QStandardItem(QStringLiteral("Page 1")));
        second->appendRow(new QStandardItem(QStringLiteral("Page 9")));
        marks.appendRow(first);
        marks.appendRow(second);
        panel.onChangePageMarkModel(&marks);
        QTreeView* view = panel.pageMarkView();

        // No mark is current yet, so the two volumes stay.
        panel.onDeletePageMarkTriggered();
        QCOMPARE(marks.rowCount(), 2);

        // Page 9 goes and Page 1 remains, so Volume 2 keeps its row.
        view->setCurrentIndex(second->child(1)->index());
        panel.onDeletePageMarkTriggered();
        QCOMPARE(marks.rowCount(), 2);
        QCOMPARE(second->rowCount(), 1);
        QCOMPARE(second->child(0)->text(), QStringLiteral("Page 1"));

        // Page 3 is the single mark of Volume 1, so the volume's row goes with it and the top
        // level drops from 2 rows to 1.
        view->setCurrentIndex(first->child(0)->index());
        panel.onDeletePageMarkTriggered();
        QCOMPARE(marks.rowCount(), 1);
        QCOMPARE(marks.item(0)->text(), QStringLiteral("Volume 2"));

        // With two volumes in the list, removal row by row would raise rowsRemoved twice; a count
        // of 1 shows that both went as one range.
        marks.appendRow(new QStandardItem(QStringLiteral("Volume 3")));
        QSignalSpy removed(&marks, &QAbstractItemModel::rowsRemoved);
        panel.removeAllPageMarks();
        QCOMPARE(marks.rowCount(), 0);
        QCOMPARE(removed.count(), 1);
    }

    void syncTree()
    {
        TOCWidget panel;
        auto* contents = m_doc->getTOC();
        panel.onChangeTocNode(contents, m_doc->getTOCList(), m_doc->getTOCListFilterFunction());
        // value(0) gives an invalid index when the search finds nothing, so a failed search stops
        // at the check below instead of reading past an empty list.
        const QModelIndex chapter = contents
                                        ->match(contents->index(0, 0), Qt::DisplayRole, QStringLiteral("دوم"),
                                                1, Qt::MatchExactly | Qt::MatchRecursive)
                                        .value(0);
        QVERIFY(chapter.isValid());
        panel.onSyncTree(chapter);
        QCOMPARE(panel.treeView()->currentIndex(), chapter);
        // An invalid index leaves the current entry alone instead of clearing it.
        panel.onSyncTree(QModelIndex());
        QCOMPARE(panel.treeView()->currentIndex(), chapter);
        // A null model detaches the view as well as the panel's own record of the model.
        panel.onChangeTocNode(nullptr, nullptr, {});
        QVERIFY(!panel.tocModel());
        QVERIFY(!panel.treeView()->model());
    }

    // Notes are reported by row; every notes model gets the one delegate.
    void notes()
    {
        TOCWidget panel;
        QStringListModel first({QStringLiteral("یکم"), QStringLiteral("دوم")});
        QStringListModel second({QStringLiteral("سوم")});
        panel.onChangeResearchModel(&first);
        panel.onChangeResearchModel(&second);
        // Two models have been set by now; a delegate made per model would show up here as two.
        QCOMPARE(panel.findChildren<Vesk::ResearchListDelegate*>().size(), 1);
        auto* list = panel.findChild<QListView*>(QStringLiteral("researchListView"));
        QCOMPARE(list->model(), &second);
        QSignalSpy rows(&panel, &TOCWidget::researchItemActivated);
        // Goes back to the first model, whose row 1 is its second note. One report for one
        // activation also shows that setting a model repeatedly does not stack up connections.
        panel.onChangeResearchModel(&first);
        emit list->activated(first.index(1));
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first().first().toInt(), 1);
    }

    // A note row stands on the row's side and reads in the note's own
    // direction, whatever the application's: in a Persian note the closing
    // mark ends it on the left.
    void noteRowsReadInTheirDirection()
    {
        // The application direction is set against the direction of each note, so a delegate that
        // followed the painter would put the bar on the wrong side.
        const struct
        {
            const char* text;
            Qt::LayoutDirection application;
            bool markOnLeft;
        } rows[] = {{"بببببب|", Qt::LeftToRight, true}, {"aaaaaa|", Qt::RightToLeft, false}};
        for (const auto& row : rows) {
            QStringListModel notes({QString::fromUtf8(row.text)});
            Vesk::ResearchListDelegate delegate;
            QListView view;
            // The row runs right to left for both notes, so both must stand at its right edge
            // whatever their own direction.
            view.setLayoutDirection(Qt::RightToLeft);
            QStyleOptionViewItem option;
            option.initFrom(&view);
            option.rect = QRect(0, 0, 300, 90);
            QImage image(option.rect.size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                // The inner block ends the painter before the image is read.
                QPainter painter(&image);
                painter.setLayoutDirection(row.application);
                delegate.paint(&painter, option, notes.index(0));
            }
            // The ink of the text: its extent, and the column of the bar,
            // the tallest mark in it.
            int left = image.width(), right = -1, bar = -1, tallest = 0;
            // Scans column by column. A column's height is the distance from its first to its last
            // dark pixel, and the vertical bar is expected to beat the letters.
            for (int x = 0; x < image.width(); ++x) {
                int top = -1, bottom = -1;
                for (int y = 0; y < image.height(); ++y) {
                    // Pixels darker than mid grey count as ink, which leaves out the faint edges
                    // of smoothed letters.
                    if (qGray(image.pixel(x, y)) < 128) {
                        if (top < 0)
                            top = y;
                        bottom = y;
                    }
                }
                if (top < 0)
                    continue;
                left = qMin(left, x);
                right = x;
                // The strict comparison keeps the leftmost of several equally tall columns, so a
                // bar some pixels wide is placed by its left edge.
                if (bottom - top > tallest) {
                    tallest = bottom - top;
                    bar = x;
                }
            }
            // With no ink at all, right is still -1 and this check fails before the bar's place is
            // compared.
            QVERIFY2(right > 250, "the note stands on the row's right side");
            // If the ink runs from 200 to 290, the middle is 245: a bar at column 203 is on the
            // left, one at 288 is not.
            QCOMPARE(bar < (left + right) / 2, row.markOnLeft);
        }
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
VESK_TEST_MAIN(TOCWidgetTest)
#include "tst_tocwidget.moc"
