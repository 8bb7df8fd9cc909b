#include "tests/Vesk/UI/Document/BookLibrary.h"
#include "tests/Vesk/UI/Document/RecordingTextView.h"
#include "tests/Vesk/UI/Document/SampleBooks.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/Count/CountWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"
#include "Vesk/UI/Core/MenuWidget/TextContextMenu.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Core/TOCWidget/TOCWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"
#include "Vesk/UI/Document/DocumentTab/RelationDocumentTabWidget.h"
#include "Vesk/UI/Document/FullDocument/FullDocumentWidget.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/models/Roles.h"
#include "core/research/Note.h"
#include "core/serialization/Serialization.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolTip>
#include <QTreeView>

using Vesk::Settings;
using Vesk::UI::Document::DocumentTabWidget;
using Vesk::UI::Document::DocumentWidget;
using Vesk::UI::Document::FullDocumentWidget;
using Vesk::UI::Document::RelationDocumentTabWidget;
namespace Core = Vesk::UI::Core;
namespace Doc = Vesk::Document;
using Fixture::isChild;

namespace {

// The shared first volume with a second-level contents entry, which the
// tab's contents list shows.
const QString volumeOne =
    QString::fromUtf8(Fixture::volumeOne) + QStringLiteral("toc 4 level=2 parent=3 item=4 : گفتار دوم\n");

const QString series = QStringLiteral("00100");

template <class T> T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// A tab widget that makes book tabs, as the reader's "View" page does.
struct BookTabs
{
    BookTabs()
    {
        tabs.resize(1100, 700);
        auto* templatePage = new DocumentTabWidget;
        templatePage->setObjectName(QStringLiteral("tab"));
        tabs.addTab(templatePage, QStringLiteral("Page"));
    }

    DocumentWidget* open(const QString& id) { return dynamic_cast<DocumentWidget*>(tabs.addNewTabById(id)); }
    DocumentTabWidget* tab(int i = -1) const
    {
        return qobject_cast<DocumentTabWidget*>(tabs.getWidget(i < 0 ? tabs.currentIndex() : i));
    }

    Core::TabWidget tabs;
};

RecordingTextView* viewOf(DocumentWidget* page)
{
    return qobject_cast<RecordingTextView*>(page->lazyTextView());
}

// The item the view was last moved to, and in which volume.
QString lastPlace(DocumentWidget* page)
{
    const auto& ranges = viewOf(page)->scrolledRanges;
    if (ranges.isEmpty())
        return QStringLiteral("nowhere");
    const auto& range = ranges.last();
    if (!range || !range->getDocument() || !range->getStartItem())
        return QStringLiteral("no place");
    return QStringLiteral("%1:%2")
        .arg(range->getDocument()->getId())
        .arg(range->getStartItem()->getSerialNo());
}

void enterPage(DocumentTabWidget* tab, const QString& number)
{
    auto* edit = child<QLineEdit>(tab, "pageEdit_Page");
    edit->setText(number);
    QTest::keyClick(edit, Qt::Key_Return);
}

// What the view reports as shown: the start of a page of the document.
void showPage(DocumentWidget* page, const QString& section, const QString& number)
{
    const auto document = page->getDocument();
    const auto shown = document->getPageByNo(section, number);
    QVERIFY(shown);
    viewOf(page)->answer = shown->getRange(document->getMainStory());
}

// Page marks as the book page lists them: each with its page's range.
class MarkModel : public QStandardItemModel
{
public:
    QHash<int, QByteArray> roleNames() const override
    {
        auto names = QStandardItemModel::roleNames();
        names.insert(Vesk::IRangeRole, "range");
        return names;
    }
};

} // namespace

class DocumentTabTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<Fixture::BookLibrary> m_library;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        Core::ILazyTextViewFactory::setInstance(std::make_shared<RecordingFactory>());
        // The test's view copies its selection's plain text.
        Core::SelectedText::registerWidget(
            QStringLiteral("RecordingTextView"), [](Core::SelectedTextArgs args) {
                auto* view = qobject_cast<RecordingTextView*>(args.widget);
                return Core::SelectedText::getMimeDataForText(
                    view && view->selection ? view->selection->getPlainText() : QString());
            });
        m_library = std::make_unique<Fixture::BookLibrary>();
        QVERIFY(m_library->ready());
        Vesk::Serialization::runQueuedRegistrations();
        if (isChild())
            return; // the parent made the library
        using Fixture::volume;
        const QString title = Fixture::bookTitle;
        QVERIFY(m_library->import(volume(series, 1, 2, title), volumeOne));
        QVERIFY(m_library->import(volume(series, 2, 2, title), QString::fromUtf8(Fixture::volumeTwo)));
        QVERIFY(m_library->import(volume(QStringLiteral("00300"), 1, 1, QStringLiteral("شرح کتاب نمونه")),
                                  QString::fromUtf8(Fixture::volumeTwo)));
    }

    // The form hands the toolbar's controls to the book page once, by the
    // roles in their names; the tab's page is the tab widget's page.
    void toolbarReachesThePage()
    {
        BookTabs book;
        QCOMPARE(book.tabs.count(), 0);
        DocumentWidget* page = book.open(series);
        QVERIFY(page);
        DocumentTabWidget* tab = book.tab();
        QCOMPARE(tab->objectName(), QStringLiteral("DocumentTabWidget"));
        QCOMPARE(tab->documentWidget(), page);
        QCOMPARE(tab->buddy(), page);
        QVERIFY(child<Core::ContainerWidget>(tab, "relationContainer")->isHidden());
        QCOMPARE(page->getTabId(), series);
        QCOMPARE(book.tabs.tabText(0).trimmed().remove(QChar(0x202B)), QStringLiteral("کتاب نمونه"));

        auto* volumes = child<QComboBox>(tab, "VolumeBox_comboBox");
        QCOMPARE(volumes->count(), 2);
        QCOMPARE(volumes->itemText(1), QStringLiteral("Volume ۲"));
        QVERIFY(!volumes->isHidden());
        QCOMPARE(child<QComboBox>(tab, "sectionBox_Combo")->count(), 2);
        // No relations: the related-books button stays hidden.
        QVERIFY(child<QPushButton>(tab, "RelationBook_Btn")->isHidden());

        // The page buttons of the toolbar switch the side panel's panes.
        auto* panes = child<QStackedWidget>(page, "stackedTocWidget");
        child<QPushButton>(tab, "bookTocSettingBtn")->click();
        QCOMPARE(panes->currentWidget()->objectName(), QStringLiteral("settingPage"));
        child<QPushButton>(tab, "bookTocTreeBtn")->click();
        QCOMPARE(panes->currentWidget()->objectName(), QStringLiteral("tocPage"));

        // The view menu button works on the book page.
        auto* menuHolder = child<Core::ContainerWidget>(tab, "container");
        QCOMPARE(menuHolder->buddy(), page);
        QVERIFY(child<Core::MenuWidget>(tab, "MenuWidget")->isHidden());
    }

    // The view menu's holder is shown only on a toolbar of 893 pixels or
    // more, at every resize and show.
    void toolbarWidthRule()
    {
        DocumentTabWidget tab;
        tab.resize(892, 500);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        auto* toolbar = child<QWidget>(&tab, "containerWidget1");
        auto* holder = child<QWidget>(&tab, "container");
        QCOMPARE(toolbar->width(), 892);
        QVERIFY(holder->isHidden());
        tab.resize(893, 500);
        QCOMPARE(toolbar->width(), 893);
        QVERIFY(!holder->isHidden());
        tab.resize(700, 500);
        QVERIFY(holder->isHidden());
    }

    // Every tool bar of a book reads in the interface's direction, and so do
    // its page box and the count after it; the page arrows keep the book's
    // order in every language.
    void pageBoxReadsInTheInterfacesDirection()
    {
        BookTabs book;
        book.tabs.show();
        QVERIFY(book.open(series));
        RelationDocumentTabWidget related;
        FullDocumentWidget full;
        for (QWidget* window : {static_cast<QWidget*>(&related), static_cast<QWidget*>(&full)}) {
            window->resize(900, 400);
            window->show();
        }
        for (QWidget* window : {static_cast<QWidget*>(&book.tabs), static_cast<QWidget*>(&related),
                                static_cast<QWidget*>(&full)})
            QVERIFY(QTest::qWaitForWindowExposed(window));
        const struct
        {
            QWidget* bar;
            const char* tools;
            const char* box;
            const char* count;
            const char* next;
            const char* previous;
        } bars[] = {
            {book.tab(), "ChangeStackWidgetIndex_container", "pageEdit_Page", "pageCount_", "NextPage_btnNext",
             "PreviousPage_btnPrevious"},
            {&related, "ChangeStackWidgetIndex_container_2", "pageEdit_Page_2", "pageCount_1", "NextPage_btnNext_2",
             "PreviousPage_btnPrevious_2"},
            {&full, "ChangeStackWidgetIndex_container", "pageEdit_Page", "pageCount_", "NextPage_btnNext",
             "PreviousPage_btnPrevious"},
        };
        const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
        const auto restore = qScopeGuard([before] { QGuiApplication::setLayoutDirection(before); });
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QGuiApplication::setLayoutDirection(direction);
            const bool leftToRight = direction == Qt::LeftToRight;
            for (const auto& bar : bars) {
                const auto x = [&bar](const char* name) {
                    return child<QWidget>(bar.bar, name)->mapTo(bar.bar, QPoint()).x();
                };
                const QByteArray where = bar.bar->metaObject()->className();
                QTRY_COMPARE_WITH_TIMEOUT(x(bar.box) < x(bar.count), leftToRight, 5000);
                QVERIFY2((x(bar.tools) < x(bar.next)) == leftToRight, where);
                QVERIFY2(x(bar.next) < x(bar.previous), where);
            }
        }
    }

    // The controls name the page at the top of the view, where a turned
    // page or a chosen section is put, also at the end of the book (the view
    // has room after it); the contents mark the place as it changes.
    void placeIsReadAtTheTop()
    {
        BookTabs book;
        DocumentWidget* page = book.open(series);
        DocumentTabWidget* tab = book.tab();
        auto* sections = child<QComboBox>(tab, "sectionBox_Combo");
        RecordingTextView* view = viewOf(page);
        page->setVisibleTocPane(true);
        QSignalSpy synced(page, &DocumentWidget::syncTree);

        sections->setCurrentIndex(1);
        QCOMPARE(view->scrollHints.last(), QAbstractItemView::PositionAtTop);
        showPage(page, QStringLiteral("مقدمه"), QStringLiteral("2"));
        QTest::keyClick(page, Qt::Key_Left);
        QCOMPARE(view->scrollHints.last(), QAbstractItemView::PositionAtTop);
        QVERIFY(view->askedAt.last().y() < view->height() / 4);

        // The preface shown at the top: the boxes and the contents say so.
        showPage(page, QStringLiteral("مقدمه"), QStringLiteral("1"));
        page->updateControls(0);
        QCOMPARE(sections->currentIndex(), 0);
        QCOMPARE(child<QLineEdit>(tab, "pageEdit_Page")->text(), QStringLiteral("۱"));
        QVERIFY(!synced.isEmpty());
        QCOMPARE(synced.last().at(0).value<QModelIndex>().data().toString(), QStringLiteral("مقدمه"));

        QScrollBar* bar = view->verticalScrollBar();
        bar->setRange(0, 1000);
        bar->setValue(1000);
        page->updateControls(0);
        QVERIFY(view->askedAt.last().y() < view->height() / 4);
    }

    // Volumes, sections, page numbers and page turning on a book of two
    // volumes, through the tab's toolbar.
    void navigation()
    {
        BookTabs book;
        DocumentWidget* page = book.open(series);
        DocumentTabWidget* tab = book.tab();
        auto* sections = child<QComboBox>(tab, "sectionBox_Combo");
        auto* volumes = child<QComboBox>(tab, "VolumeBox_comboBox");
        const QString one = series + QStringLiteral("_001:");
        const QString two = series + QStringLiteral("_002:");

        sections->setCurrentIndex(1);
        QCOMPARE(lastPlace(page), one + QStringLiteral("3"));
        QCOMPARE(child<QPushButton>(tab, "pageCount_")->text(), QStringLiteral("۳"));

        // Page numbers within the chosen section: the first, the last, and
        // numbers the section has not, which go to its nearer end.
        const struct
        {
            const char* typed;
            const char* page;
            int item;
        } entries[] = {{"1", "1", 3}, {"۳", "3", 6}, {"2", "2", 4}, {"40", "3", 6}, {"0", "1", 3}};
        for (const auto& entry : entries) {
            enterPage(tab, QString::fromUtf8(entry.typed));
            QCOMPARE(page->currentPageText(), QString::fromUtf8(entry.page));
            QCOMPARE(lastPlace(page), one + QString::number(entry.item));
        }

        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());

        // A number the chosen section lacks is found in another section; for
        // one that no section has, the reader is told.
        sections->setCurrentIndex(0);
        enterPage(tab, QStringLiteral("۳"));
        QCOMPARE(page->currentPageText(), QStringLiteral("3"));
        QCOMPARE(lastPlace(page), one + QStringLiteral("6"));
        QVERIFY(!QToolTip::isVisible());
        enterPage(tab, QStringLiteral("40"));
        QVERIFY(QToolTip::isVisible());
        QVERIFY(QToolTip::text().contains(QStringLiteral("40")) || QToolTip::text().contains(QStringLiteral("۴۰")));
        QToolTip::hideText();
        sections->setCurrentIndex(1);

        // Page turning asks the view which page it shows. The book runs
        // right to left: the button at the left end of the page box turns
        // forward.
        auto* forward = child<QPushButton>(tab, "NextPage_btnNext");
        auto* back = child<QPushButton>(tab, "PreviousPage_btnPrevious");
        tab->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(tab->window()));
        QVERIFY(forward->mapTo(tab, QPoint()).x() < back->mapTo(tab, QPoint()).x());
        RecordingTextView* view = viewOf(page);
        int moves = view->scrolledRanges.size();
        view->answer.reset();
        forward->click();
        QCOMPARE(view->scrolledRanges.size(), moves);

        showPage(page, QStringLiteral("بخش یکم"), QStringLiteral("2"));
        forward->click();
        QCOMPARE(view->scrolledRanges.size(), ++moves);
        QCOMPARE(lastPlace(page), one + QStringLiteral("6"));
        QCOMPARE(page->currentPageText(), QStringLiteral("3"));
        back->click();
        QCOMPARE(view->scrolledRanges.size(), ++moves);
        QCOMPARE(lastPlace(page), one + QStringLiteral("3"));

        // The arrow keys turn as the arrows on the screen do.
        QApplication::setActiveWindow(tab);
        page->setFocus();
        showPage(page, QStringLiteral("بخش یکم"), QStringLiteral("2"));
        QTest::keyClick(page, Qt::Key_Left);
        QCOMPARE(view->scrolledRanges.size(), ++moves);
        QCOMPARE(lastPlace(page), one + QStringLiteral("6"));
        QTest::keyClick(page, Qt::Key_Right);
        QCOMPARE(view->scrolledRanges.size(), ++moves);
        QCOMPARE(lastPlace(page), one + QStringLiteral("3"));

        // At the ends of the volume nothing moves.
        showPage(page, QStringLiteral("بخش یکم"), QStringLiteral("3"));
        forward->click();
        QCOMPARE(view->scrolledRanges.size(), moves);
        showPage(page, QStringLiteral("مقدمه"), QStringLiteral("1"));
        back->click();
        QCOMPARE(view->scrolledRanges.size(), moves);
        forward->click();
        QCOMPARE(lastPlace(page), one + QStringLiteral("2"));

        // The second volume: its own section and pages.
        volumes->setCurrentIndex(1);
        QCOMPARE(page->getDocument()->getId(), series + QStringLiteral("_002"));
        QCOMPARE(sections->count(), 1);
        QVERIFY(sections->isHidden());
        enterPage(tab, QStringLiteral("2"));
        QCOMPARE(lastPlace(page), two + QStringLiteral("3"));
        enterPage(tab, QStringLiteral("۷"));
        QCOMPARE(lastPlace(page), two + QStringLiteral("3"));
        QCOMPARE(page->currentPageText(), QStringLiteral("2"));
        enterPage(tab, QStringLiteral("1"));
        QCOMPARE(lastPlace(page), two + QStringLiteral("1"));
    }

    // While the reader scrolls into another section, the toolbar follows
    // the place the view reports and moves nothing.
    void toolbarFollowsTheView()
    {
        BookTabs book;
        DocumentWidget* page = book.open(series);
        DocumentTabWidget* tab = book.tab();
        auto* sections = child<QComboBox>(tab, "sectionBox_Combo");
        auto* count = child<QPushButton>(tab, "pageCount_");
        QCOMPARE(sections->currentIndex(), 0);
        QCOMPARE(count->text(), QStringLiteral("۲"));
        RecordingTextView* view = viewOf(page);
        const int moves = view->scrolledRanges.size();
        showPage(page, QStringLiteral("بخش یکم"), QStringLiteral("2"));
        page->updateControls(0);
        QCOMPARE(sections->currentIndex(), 1);
        QCOMPARE(page->currentSectionTitle(), QStringLiteral("بخش یکم"));
        QCOMPARE(count->text(), QStringLiteral("۳"));
        QCOMPARE(child<QLineEdit>(tab, "pageEdit_Page")->text(), QStringLiteral("۲"));
        QCOMPARE(view->scrolledRanges.size(), moves);
        // The position counter follows the paragraph at the top, without
        // marking anything in the view.
        auto* counter = child<Core::CountWidget>(tab, "CountWidget");
        const auto counted = [counter](const char* label) {
            return QLocale().toInt(child<QLabel>(counter, label)->text());
        };
        const int rows = page->model()->rowCount();
        QCOMPARE(counted("MaxCountLabel"), rows);
        const int row = counted("checkedItemsCountLabel");
        QVERIFY(row > 1 && row < rows);
        QVERIFY(!view->itemSelectionModel()->currentIndex().isValid());
        showPage(page, QStringLiteral("بخش یکم"), QStringLiteral("3"));
        page->updateControls(0);
        QVERIFY(counted("checkedItemsCountLabel") > row);
        // Entering a page now looks in the section reported.
        enterPage(tab, QStringLiteral("3"));
        QCOMPARE(lastPlace(page), series + QStringLiteral("_001:6"));
    }

    // Right-click on selected text: the tab's text actions button gives the
    // page the text menu, with only the entries that work there.
    void textMenuOnTheSelection()
    {
        BookTabs book;
        DocumentWidget* page = book.open(series);
        DocumentTabWidget* tab = book.tab();
        // Bound before the toolbar it stands in is ever shown.
        auto* button = child<Core::MenuWidget>(tab, "MenuWidget");
        QCOMPARE(button->buddyWidget(), page);
        book.tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&book.tabs));

        RecordingTextView* view = viewOf(page);
        const auto document = page->getDocument();
        const auto range = document->getPageByNo(QStringLiteral("بخش یکم"), QStringLiteral("2"))
                               ->getRange(document->getMainStory());
        view->selection = std::const_pointer_cast<Vesk::Document::IRange>(range);
        emit view->customContextMenuRequested(QPoint(20, 20));
        Core::TextContextMenu* menu = button->textContextMenu();
        QVERIFY(menu);
        QTRY_VERIFY(menu->Menu()->isVisible());
        QStringList shown;
        for (QAction* action : menu->Menu()->actions())
            if (action->isVisible() && !action->isSeparator())
                shown << action->text();
        // The page makes notes and colour tags (the colour row has no text);
        // nothing here serves the library searches, so similar text and the
        // online library, which go with them, stay hidden.
        QCOMPARE(shown, (QStringList{"Send To", "Make note", "Search In Current Text", ""}));
        QVERIFY(menu->getSendToMenu()->isEnabled());
        menu->Menu()->hide();

        const QString text = range->getPlainText().simplified();
        QVERIFY(!text.isEmpty());
        for (QAction* action : menu->getSendToMenu()->actions())
            if (action->text() == QLatin1String("Send To Memory"))
                action->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text().simplified(), text);
        for (QAction* action : menu->Menu()->actions())
            if (action->text() == QLatin1String("Search In Current Text"))
                action->trigger();
        QVERIFY(page->visibleFindPane());
    }

    // The page's highlight text marks its hits in the markup of each row as
    // search hits, and the markup is left alone without one.
    void highlightTextMarksHits()
    {
        BookTabs book;
        DocumentWidget* page = book.open(series);
        RecordingTextView* view = viewOf(page);
        const QString plain = view->paragraphText(0);
        QVERIFY(plain.contains(QStringLiteral("کتاب")));
        QVERIFY(!plain.contains(QStringLiteral("vesk-searchresult")));
        page->setHighlightText(QStringLiteral("کتاب"));
        QVERIFY(view->paragraphText(0).contains(QStringLiteral("<span class='vesk-searchresult'>کتاب</span>")));
        page->setHighlightText(QString());
        QCOMPARE(view->paragraphText(0), plain);
    }

    // Switching page breaks brings the reader back to the page shown once
    // the view has laid the text out again.
    void pageBreaksReturnToThePage()
    {
        BookTabs book;
        DocumentWidget* page = book.open(series);
        DocumentTabWidget* tab = book.tab();
        child<QComboBox>(tab, "sectionBox_Combo")->setCurrentIndex(1);
        enterPage(tab, QStringLiteral("2"));
        RecordingTextView* view = viewOf(page);
        view->scrolledRanges.clear();
        view->answer.reset();
        page->onShowPageBreak(false);
        QCOMPARE(page->currentItemUnit(), Doc::ItemUnit::Parag);
        QVERIFY(view->scrolledRanges.isEmpty());

        showPage(page, QStringLiteral("بخش یکم"), QStringLiteral("3"));
        page->onShowPageBreak(true);
        QCOMPARE(page->currentItemUnit(), Doc::ItemUnit::Page);
        QCOMPARE(lastPlace(page), series + QStringLiteral("_001:4"));
        QCOMPARE(view->askedAt.last(), QPoint(view->width() / 2, view->height() / 2));
    }

    // The contents panel lists the contents of both volumes, the page marks
    // and the notes handed to it, and each leads to its place.
    void contentsPanel()
    {
        BookTabs book;
        DocumentWidget* page = book.open(series);
        // The contents pane is made as the tab is first shown.
        book.tabs.show();
        auto* panel = child<Core::TOCWidget>(page, "TOC");
        QTreeView* contents = panel->treeView();
        QAbstractItemModel* model = contents->model();
        QVERIFY(model);
        // Under the book's root, the two volumes' entries.
        QStringList titles;
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                titles << index.data().toString();
                walk(index);
            }
        };
        walk(QModelIndex());
        for (const char* title : {"مقدمه", "بخش یکم", "گفتار دوم", "بخش دوم"})
            QVERIFY2(titles.contains(QString::fromUtf8(title)), qPrintable(titles.join(QLatin1Char('|'))));

        auto activate = [&](const QString& title) {
            const auto found = model->match(model->index(0, 0), Qt::DisplayRole, title, 1,
                                            Qt::MatchExactly | Qt::MatchRecursive);
            QVERIFY(!found.isEmpty());
            emit contents->activated(found.first());
        };
        activate(QStringLiteral("گفتار دوم"));
        QCOMPARE(lastPlace(page), series + QStringLiteral("_001:4"));
        activate(QStringLiteral("بخش دوم"));
        QCOMPARE(page->getDocument()->getId(), series + QStringLiteral("_002"));
        QCOMPARE(lastPlace(page), series + QStringLiteral("_002:1"));

        // Page marks come as a model of marks with their page's range.
        MarkModel marks;
        auto* mark = new QStandardItem(QStringLiteral("Page ۲"));
        const auto document = page->getDocument();
        const auto marked = document->getPageByNo(QStringLiteral("بخش دوم"), QStringLiteral("2"));
        mark->setData(QVariant::fromValue(QVector<std::shared_ptr<const Doc::IRange>>{
                          marked->getRange(document->getMainStory())}),
                      Vesk::IRangeRole);
        marks.appendRow(mark);
        emit page->changePageMarkModel(&marks, nullptr);
        QCOMPARE(panel->pageMarkModel(), &marks);
        viewOf(page)->scrolledRanges.clear();
        emit panel->pageMarkView()->activated(mark->index());
        QCOMPARE(lastPlace(page), series + QStringLiteral("_002:3"));

        // The view reports the place it moved to; the volume box follows.
        auto* volumes = child<QComboBox>(book.tab(), "VolumeBox_comboBox");
        showPage(page, QStringLiteral("بخش دوم"), QStringLiteral("2"));
        page->updateControls(0);
        QCOMPARE(volumes->currentIndex(), 1);

        // A note on the first volume is listed and selected when chosen.
        volumes->setCurrentIndex(0);
        const auto first = page->getDocument();
        QCOMPARE(first->getId(), series + QStringLiteral("_001"));
        const auto noted = first->getItemBySerialNo(first->getMainStory(), 4)->getRange();
        auto note = std::make_shared<Vesk::Research::Model::Note>();
        QVERIFY(note->setRange(noted));
        note->persistOrUpdate();
        QAbstractListModel* notes = panel->researchModel();
        QVERIFY(notes);
        QCOMPARE(notes->rowCount(), 1);
        QVERIFY(notes->index(0).data().toString().startsWith(QStringLiteral("بند دوم بخش یکم")));
        emit child<QListView>(panel, "researchListView")->activated(notes->index(0));
        QCOMPARE(lastPlace(page), series + QStringLiteral("_001:4"));
        QVERIFY(viewOf(page)->selected);
        QCOMPARE(viewOf(page)->selected->getStartItem()->getSerialNo(), 4);
        note->remove();
        QCOMPARE(notes->rowCount(), 0);
    }

    // The related-book pane is built once, on the page's first request; it
    // starts empty and a related book becomes its first tab. The pane's
    // corner buttons hide the book or the pane.
    void relatedBookPane()
    {
        BookTabs book;
        DocumentWidget* page = book.open(series);
        DocumentTabWidget* tab = book.tab();
        book.tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&book.tabs));
        QVERIFY(!tab->relatedWidgetsBuilt());
        emit page->initRelatedWidget();
        emit page->initRelatedWidget();
        QVERIFY(tab->relatedWidgetsBuilt());
        QCOMPARE(tab->findChildren<Core::TabWidget*>(QStringLiteral("tabWidget")).size(), 1);
        auto* pane = child<Core::TabWidget>(tab, "tabWidget");
        QCOMPARE(pane->count(), 0);
        QCOMPARE(pane->templateMetaObject()->className(), "Vesk::UI::Document::RelationDocumentTabWidget");

        auto* related = dynamic_cast<DocumentWidget*>(pane->addNewTabById(QStringLiteral("00300_001")));
        QVERIFY(related);
        QCOMPARE(pane->count(), 1);
        QVERIFY(related != page);
        auto* relatedTab = qobject_cast<RelationDocumentTabWidget*>(pane->getWidget(0));
        QVERIFY(relatedTab);
        QCOMPARE(relatedTab->buddy(), related);
        for (const char* name : {"RelationContainer_container", "relationContainerWidget"})
            QCOMPARE(child<Core::ContainerWidget>(relatedTab, name)->buddy() == page, false);
        QVERIFY(!relatedTab->getAcceptParentBuddy());
        QCOMPARE(child<QComboBox>(relatedTab, "VolumeBox_comboBox_2")->count(), 1);

        auto* area = child<Core::ContainerWidget>(tab, "relationContainer");
        auto* bookArea = child<Core::ContainerWidget>(tab, "DocContainer");
        area->show();
        auto* viewState = child<QPushButton>(pane, "RelationViewState_Btn");
        viewState->click();
        QVERIFY(viewState->isChecked());
        QVERIFY(bookArea->isHidden());
        child<QPushButton>(pane, "RelationClose_Btn")->click();
        QVERIFY(!viewState->isChecked());
        QVERIFY(area->isHidden());
        QVERIFY(!bookArea->isHidden());
    }

    // The tab's state is its book page's, nothing more, and a new tab reads
    // it back.
    void stateIsThePagesState_data()
    {
        QTest::addColumn<int>("volume");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("place");
        QTest::newRow("second volume")
            << 1 << QStringLiteral("بخش دوم") << QStringLiteral("2") << QStringLiteral("_002:3");
        // Page 2 is in both sections of the first volume: the section
        // decides.
        QTest::newRow("second section")
            << 0 << QStringLiteral("بخش یکم") << QStringLiteral("2") << QStringLiteral("_001:4");
    }

    void stateIsThePagesState()
    {
        QFETCH(int, volume);
        QFETCH(QString, section);
        QFETCH(QString, number);
        QFETCH(QString, place);
        BookTabs book;
        DocumentWidget* page = book.open(series);
        DocumentTabWidget* tab = book.tab();
        child<QComboBox>(tab, "VolumeBox_comboBox")->setCurrentIndex(volume);
        // The view reports the place it shows.
        showPage(page, section, number);
        page->updateControls(0);
        QByteArray tabBytes;
        QByteArray pageBytes;
        {
            QDataStream out(&tabBytes, QIODevice::WriteOnly);
            QVERIFY(Vesk::Serialization::serialize(out, *tab));
            QDataStream pageOut(&pageBytes, QIODevice::WriteOnly);
            pageOut << *page;
        }
        QCOMPARE(tabBytes, pageBytes);

        BookTabs other;
        DocumentWidget* second = other.open(series);
        QDataStream in(tabBytes);
        QVERIFY(Vesk::Serialization::deserialize(in, *other.tab()));
        QCOMPARE(second->getDocument()->getId(), series + place.left(4));
        QCOMPARE(second->currentSectionTitle(), section);
        QCOMPARE(second->currentPageText(), number);
        QCOMPARE(lastPlace(second), series + place);
    }

    // The open book tabs are saved with the tab widget and come back in a
    // new process, lazily, at the place they showed.
    void tabsSurviveRestart()
    {
        if (isChild())
            QSKIP("the parent's half");
        {
            BookTabs book;
            book.tabs.setObjectName(QStringLiteral("documentTabWidget"));
            DocumentWidget* page = book.open(series);
            child<QComboBox>(book.tab(), "VolumeBox_comboBox")->setCurrentIndex(1);
            showPage(page, QStringLiteral("بخش دوم"), QStringLiteral("2"));
            page->updateControls(0);
            QCOMPARE(page->currentVolumeIndex(), 1);
            QVERIFY(Settings::saveObjectSettings(&book.tabs));
        }
        QString output;
        const int code = Vesk::Testing::runSelf({QStringLiteral("restoredTabs")}, &output);
        QVERIFY2(code == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : DocumentTabTest::restoredTabs")),
                 qPrintable(output));
    }

    void restoredTabs()
    {
        if (!isChild())
            QSKIP("runs in a process of its own");
        BookTabs book;
        book.tabs.setObjectName(QStringLiteral("documentTabWidget"));
        QVERIFY(Settings::loadObjectSettings(&book.tabs));
        QCOMPARE(book.tabs.count(), 1);
        QCOMPARE(book.tabs.getTabId(0), series);
        // Built when it is first shown.
        QVERIFY(!book.tab(0));
        book.tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&book.tabs));
        QTRY_VERIFY(book.tab(0));
        DocumentWidget* page = book.tab(0)->documentWidget();
        QCOMPARE(page->getDocument()->getId(), series + QStringLiteral("_002"));
        QCOMPARE(child<QComboBox>(book.tab(0), "VolumeBox_comboBox")->currentIndex(), 1);
        QCOMPARE(page->currentPageText(), QStringLiteral("2"));
        QCOMPARE(child<QLineEdit>(book.tab(0), "pageEdit_Page")->text(), QStringLiteral("۲"));
        QCOMPARE(lastPlace(page), series + QStringLiteral("_002:3"));
    }

    // A picture of a book tab with its contents panel, for a person to look
    // at: saved where VESK_SCREENSHOT says.
    void screenshot()
    {
        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (file.isEmpty())
            QSKIP("VESK_SCREENSHOT names no file");
        Settings::setApplicationDirPath(Vesk::Testing::buildRoot());
        QVERIFY(!initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale(), true).isEmpty());
        BookTabs book;
        book.tabs.setLayoutDirection(Qt::RightToLeft);
        DocumentWidget* page = book.open(series);
        QVERIFY(page);
        book.tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&book.tabs));
        child<Core::TOCWidget>(page, "TOC")->treeView()->expandAll();
        child<QComboBox>(book.tab(), "sectionBox_Combo")->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QVERIFY(book.tabs.grab().save(file));
    }
};

VESK_TEST_MAIN(DocumentTabTest)
#include "tst_documenttab.moc"
