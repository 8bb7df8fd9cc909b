/*
 * Drives the bibliography page and the biography page through their own widgets and reads back
 * what they show. The slots share one library, filled before the first of them; QtTest runs them
 * in declaration order, so the tests that count three titles and two authors must stand before the
 * one that imports a fourth book. A test builds a fresh page, moves it by showBiblioInfo,
 * selectNode, a click or a sent event, and then checks the tabs, the current series and the texts.
 * The small helpers turn a book view's model, its contents and a menu into plain strings for those
 * checks. Changes to application-wide state, such as the style sheet or the application folder,
 * are undone by scope guards.
 */
#include "tests/support/TestSupport.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocItem.h"
#include "core/document/IRange.h"
#include "core/document/ITocNode.h"
#include "core/document/StringDocument.h"
#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "core/models/TreeModel.h"
#include "core/settings/Settings.h"
#include "tools/bookbuilder/BookMetadata.h"
#include "Vesk/UI/Bibliography/BibliographyTree/BibliographyTreeNode.h"
#include "Vesk/UI/Bibliography/BibliographyWidget/BibliographyWidget.h"
#include "Vesk/UI/Bibliography/PersonalScientific/PersonalScientific.h"
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Vesk::UI::Bibliography;
using Vesk::Tools::BookCreator;
using Vesk::Tools::BookMetadata;
using Vesk::UI::Document::DocumentWidget;

namespace {

// Makes the metadata record of one book. The editor with id 9 is put before the caller's author,
// so the author is never simply the first creator; the last flag of each creator tells the two
// apart. Publisher, subject and description are the same in all books made here, which the filter
// test relies on.
QString bookXml(const QString& series, const QString& title, const QString& authorId, const QString& author)
{
    BookMetadata m;
    m.series = series;
    // Series 00001 gets the id 00001_001.
    m.id = series + QStringLiteral("_001");
    m.title = title;
    m.publisher = QStringLiteral("کتابخانهٔ وسک");
    m.subjects = QStringList{QStringLiteral("کتاب و کتاب‌خوانی")};
    m.description = QStringLiteral("جستاری کوتاه");
    m.creators = {BookCreator{QStringLiteral("9"), QStringLiteral("ویراستار"), QStringLiteral("ویراستار"),
                              QStringLiteral("Editor"), QString(), QString(), false},
                  BookCreator{authorId, author, QStringLiteral("نویسنده"), QStringLiteral("Author"),
                              QString(), QString(), true}};
    // Makes the record a single line. A line feed inside a value would vanish too, with no space
    // left in its place.
    return QString::fromUtf8(Vesk::Tools::bookMetadataXml(m)).remove(QLatin1Char('\n'));
}

// What a book view shows: the text of its rows.
QString textOf(DocumentWidget* view)
{
    // Reads column 0 of the top-level rows. The loop tests the model before it asks for rows, so a
    // view without a model gives an empty string, the same as a model without rows.
    QStringList rows;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows.join(QLatin1Char('\n'));
}

// The paragraph a contents entry of a book view leads to.
QString entryText(DocumentWidget* view, int row)
{
    // Goes from the contents row to its node, from the node to its reference range and from there
    // to the text. No contents, a node of another kind or a missing range all end in an empty
    // string, so a caller that only compares texts should also check that the result is not empty.
    const QAbstractItemModel* toc = view->tableOfContents();
    const auto node =
        toc ? toc->index(row, 0).data(Vesk::TreeNodeRole).value<std::shared_ptr<Vesk::ITreeNode>>() : nullptr;
    const auto entry = std::dynamic_pointer_cast<Vesk::Document::ITocNode>(node);
    const auto range = entry ? entry->getReferenceRange() : nullptr;
    return range ? range->getPlainText() : QString();
}

// The entries the text menu shows now, by their text.
QStringList shownEntries(QMenu* menu)
{
    // An action's visible flag is its own setting and does not depend on the menu being open, so
    // the entries can still be read after the menu is hidden. A submenu is listed by the title of
    // its menu.
    QStringList texts;
    for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            texts << (action->menu() ? action->menu()->title() : action->text());
    return texts;
}

// Stands in for the widget of a web view that has the focus.
class KeyCounter : public QObject
{
public:
    // Only ever counts up, so a test compares running totals.
    int escapePresses = 0;

protected:
    // The type is tested before the cast, since only key events may be read as QKeyEvent.
    // Returning false lets the watched object handle the event as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            ++escapePresses;
        return false;
    }
};

} // namespace

namespace QtWebEngineCore {
// Q_OBJECT gives the class a meta-object of its own, so className() reports this name with its
// namespace; without the macro it would report QWidget.
class RenderWidgetHostViewQtDelegateWidget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};
} // namespace QtWebEngineCore

// The sample book (series 00001, author 1) has the installation's about
// databases; the other books have none.
class BibliographyWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot once, before the others. The default locale is set before any page is
    // made, since the texts checked later are the Persian ones.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        auto* library = Vesk::Library::LibraryService::getInstance();
        QVERIFY(library->open());
        // The result is the number of records taken in. Books 00001 and 00003 share author 1, so
        // three books make two authors.
        QCOMPARE(library->importBookInfo({bookXml("00001", "در ستایش خواندن", "1", "گروه برنامهٔ وسک"),
                                          bookXml("00002", "کتاب الفقه", "2", "علی"),
                                          bookXml("00003", "یادداشت‌ها", "1", "گروه برنامهٔ وسک")}),
                 3);
    }

    void opensOnTheFirstTitleWithItsInformation()
    {
        BibliographyWidget page;
        QCOMPARE(page.tableView->model()->rowCount(), 3);
        QCOMPARE(page.tabWidget->currentIndex(), 0);
        // The test selects nothing, so the series must come from the page itself when it is made.
        QVERIFY(!page.currentSeries().isEmpty());
        QVERIFY(!textOf(page.BookInfoDocument).isEmpty());
        // Walks through all columns, so a column added to the model must be hidden by the page or
        // this fails. Only columns 2 and 3 stay in view.
        for (int column = 0; column < page.tableView->model()->columnCount(); ++column)
            QCOMPARE(page.tableView->isColumnHidden(column), column != 2 && column != 3);
    }

    void aBookWithItsIntroductions()
    {
        BibliographyWidget page;
        // The tab name is given in upper case here and in lower case below, and both must be
        // understood. With a known author it leads to tab 2.
        QVERIFY(page.showBiblioInfo(QStringLiteral("1"), QStringLiteral("00001"), QStringLiteral("AUTHOR")));
        QCOMPARE(page.tabWidget->currentIndex(), 2);
        QCOMPARE(page.currentSeries(), QStringLiteral("00001"));
        const QString info = textOf(page.BookInfoDocument);
        // These are values written by bookXml, among them the editor's role. QVERIFY2 prints the
        // one that is missing.
        for (const char* expected : {"در ستایش خواندن", "کتاب و کتاب‌خوانی",
                                     "گروه برنامهٔ وسک", "ویراستار", "کتابخانهٔ وسک", "جستاری کوتاه"})
            QVERIFY2(info.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(page.tabWidget->isTabEnabled(1));
        // The introduction opens in the book view, as an in-memory book
        // with its contents, whose entries lead to their paragraphs.
        const QString introduction = textOf(page.AboutBookDocument);
        QVERIFY(introduction.contains(QStringLiteral("نخستین کتابی")));
        QVERIFY(std::dynamic_pointer_cast<const Vesk::Document::StringListDocument::StringDocument>(
            page.AboutBookDocument->getDocument()));
        QVERIFY(page.AboutBookDocument->tableOfContents());
        QVERIFY(page.AboutBookDocument->tableOfContents()->rowCount() > 0);
        // Splitting first makes the entry match a whole row, not a part of one. An empty entry
        // could match an empty row, which the next check rules out.
        QVERIFY(introduction.split(QLatin1Char('\n')).contains(entryText(page.AboutBookDocument, 0)));
        QVERIFY(!entryText(page.AboutBookDocument, 0).isEmpty());
        QVERIFY(page.tabWidget->isTabEnabled(2));
        QVERIFY(page.tabWidget->tabText(2).contains(QStringLiteral("گروه برنامهٔ وسک")));
        QVERIFY(textOf(page.AboutAuthorDocument)
                    .contains(QStringLiteral("نویسندگان و برنامه‌نویسانی")));
        // The page is never shown in this test, so isVisible() would be false for every child;
        // isHidden() tells whether the button itself was hidden.
        QVERIFY(!page.biographyBtn->isHidden());

        // "Open Book" asks for the series shown.
        QSignalSpy open(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::openSeries);
        page.openBookBtn->click();
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.first().first().toStringList(), QStringList{QStringLiteral("00001")});
    }

    void aBookWithoutIntroductions()
    {
        BibliographyWidget page;
        // An author id without an author stays on "Book Info".
        QVERIFY(page.showBiblioInfo(QStringLiteral("77"), QStringLiteral("00002"), QStringLiteral("author")));
        QCOMPARE(page.tabWidget->currentIndex(), 0);
        QVERIFY(!page.tabWidget->isTabEnabled(1));
        QVERIFY(!page.tabWidget->isTabEnabled(2));
        // A disabled tab gets this line in place of its text, so nothing of a title shown earlier
        // stays in it.
        QCOMPARE(textOf(page.AboutBookDocument), QStringLiteral("No Data Exist This Time"));
        QVERIFY(page.biographyBtn->isHidden());
    }

    void keys()
    {
        BibliographyWidget page;
        // A book key sets the series even when no row has it.
        QVERIFY(!page.selectNode(QStringLiteral("book12")));
        QCOMPARE(page.currentSeries(), QStringLiteral("12"));
        // Author 1 is in the library, yet an author key selects no row.
        QVERIFY(!page.selectNode(QStringLiteral("author1")));
        QVERIFY(page.selectNode(QStringLiteral("book00003")));
        QCOMPARE(page.currentSeries(), QStringLiteral("00003"));
        // An id that would leave the about folder names no database.
        QVERIFY(!page.selectNode(QStringLiteral("book1/../../Books/00001")));
    }

    void theFilterFindsTitlesAndAuthors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        // The title of 00002 is written with the Persian kaf, the search with the Arabic one. The
        // subject and the publisher of all three books contain the same word, so a count of 1 also
        // shows that those fields are not searched.
        QTest::newRow("Arabic letters find Persian ones") << QStringLiteral("كتاب") << 1;
        // The two spaces must not be taken literally: the title has one space between these words.
        QTest::newRow("words in between") << QStringLiteral("ستایش  خواندن") << 1;
        // The author of 00001 and 00003, hence two rows.
        QTest::newRow("by author") << QStringLiteral("گروه") << 2;
        QTest::newRow("nothing") << QStringLiteral("xyz") << 0;
        QTest::newRow("cleared") << QString() << 3;
    }
    void theFilterFindsTitlesAndAuthors()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        BibliographyWidget page;
        // The rows are counted right after the text is set, without running the event loop, so the
        // filter has to work at once. A delayed filter would need a waiting check here.
        page.lineEdit->setText(text);
        QCOMPARE(page.tableView->model()->rowCount(), rows);
    }

    void theAuthorsTreeListsAndOpens()
    {
        BibliographyWidget page;
        QAbstractItemModel* model = page.tree->getTreeView()->model();
        QVERIFY(model);
        // Authors 1 and 2 have a row; the editor, id 9 in every book, has none.
        QCOMPARE(model->rowCount(), 2);
        QModelIndex team;
        // Looks the author up by id, so the test does not depend on the order of the tree.
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(Vesk::IdRole).toString() == QLatin1String("1"))
                team = model->index(row, 0);
        QVERIFY(team.isValid());
        QCOMPARE(team.data(Vesk::TypeRole).toInt(), int(BibliographyTreeNode::Author));
        // Books 00001 and 00003.
        QCOMPARE(model->rowCount(team), 2);
        QModelIndex sample;
        for (int row = 0; row < 2; ++row)
            if (model->index(row, 0, team).data(Vesk::IdRole).toString() == QLatin1String("00001"))
                sample = model->index(row, 0, team);
        QVERIFY(sample.isValid());
        // A book is a leaf of the tree.
        QCOMPARE(model->rowCount(sample), 0);
        // Calls the slot itself, with no mouse or key event. Opening a book from the tree lands on
        // the information tab, while the author's tab is ready as well.
        page.onTreeNodeActivated(sample);
        QCOMPARE(page.currentSeries(), QStringLiteral("00001"));
        QCOMPARE(page.tabWidget->currentIndex(), 0);
        QVERIFY(page.tabWidget->isTabEnabled(2));
    }

    void anImportReachesTheAuthorsTree()
    {
        BibliographyWidget page;
        QCOMPARE(page.tree->getTreeView()->model()->rowCount(), 2);
        // The page is made before the import, so the new author must reach a page that is already
        // open. From here on the library holds four books.
        QCOMPARE(Vesk::Library::LibraryService::getInstance()->importBookInfo(
                     {bookXml("00004", "دفتر تازه", "4", "نویسندهٔ تازه")}),
                 1);
        // The tree may be refreshed later through the event loop, so this check waits. The table's
        // count is read after that wait.
        QTRY_COMPARE(page.tree->getTreeView()->model()->rowCount(), 3);
        QCOMPARE(page.tableView->model()->rowCount(), 4);
    }

    void theBiographyPage()
    {
        // The id given to the constructor is enough to load the text; no further call is needed.
        PersonalScientific page(nullptr, QStringLiteral("1"));
        const QString text = textOf(page.PersonalScienceDocument);
        QVERIFY(text.contains(QStringLiteral("گروه برنامهٔ وسک کار خود را")));
        QVERIFY(page.PersonalScienceDocument->tableOfContents());
        QVERIFY(!entryText(page.PersonalScienceDocument, 0).isEmpty());
        // A person without a biography keeps what the page shows.
        page.setId(QStringLiteral("2"));
        QCOMPARE(textOf(page.PersonalScienceDocument), text);
        // The limits are looked up by property name. An unknown name gives an invalid value that
        // reads as 0, so renaming a property breaks this check.
        QCOMPARE(page.ZoomSlider_Personality->property("MinimumPercent").toInt(), 60);
        QCOMPARE(page.ZoomSlider_Personality->property("MaximumPercent").toInt(), 200);
        // The text menu works on the book view.
        QVERIFY(page.MenuWidget3->buddyWidget() == page.PersonalScienceDocument);
    }

    // Each tab's book view has the text menu on a right-click, without the
    // note or the search in the current text.
    void theTabsHaveTheTextMenu()
    {
        BibliographyWidget page;
        QVERIFY(page.showBiblioInfo(QString(), QStringLiteral("00001"), QStringLiteral("book")));
        // Pairs each menu widget with the view it must serve. The names do not number the tabs:
        // MenuWidget3 belongs to the second.
        const QList<QPair<Vesk::UI::Core::MenuWidget*, DocumentWidget*>> tabs = {
            {page.MenuWidget, page.BookInfoDocument},
            {page.MenuWidget3, page.AboutBookDocument},
            {page.MenuWidget4, page.AboutAuthorDocument}};
        for (const auto& [menuWidget, view] : tabs) {
            QVERIFY(menuWidget->buddyWidget() == view);
            // The menu widget itself stays out of sight; what the right-click opens is the menu it
            // owns.
            QVERIFY(menuWidget->isHidden());
            // Sends the signal a right-click on the view would cause.
            emit view->customContextMenuRequested(QPoint(5, 5));
            QMenu* menu = menuWidget->textContextMenu()->Menu();
            QTRY_VERIFY(menu->isVisible());
            // The menu is closed before the checks below, which leave the test on a failure and
            // would otherwise leave it open.
            menu->hide();
            const QStringList shown = shownEntries(menu);
            for (const char* hidden : {"Make note", "Search In Current Text"})
                QVERIFY2(!shown.contains(QLatin1String(hidden)), hidden);
        }
    }

    // The pane buttons of each book view switch its side pane between the
    // contents and the find pane.
    void thePaneButtonsSwitchTheSidePane()
    {
        BibliographyWidget page;
        QVERIFY(page.showBiblioInfo(QString(), QStringLiteral("00001"), QStringLiteral("book")));
        PersonalScientific biography(nullptr, QStringLiteral("1"));
        // The order is contents button, find button, view, as the loop unpacks them.
        const QList<std::tuple<QPushButton*, QPushButton*, DocumentWidget*>> views = {
            {page.bookTocTreeBtn, page.bookTocSearchBtn, page.AboutBookDocument},
            {page.bookTocTreeBtn_2, page.bookTocSearchBtn_2, page.AboutAuthorDocument},
            {biography.personalityTocTreeBtn, biography.personalityTocSearchBtn,
             biography.PersonalScienceDocument}};
        for (const auto& [toc, find, view] : views) {
            // The stack and its pages are found by object name, so those names are part of what
            // this test fixes.
            auto* stack = view->findChild<QStackedWidget*>(QStringLiteral("stackedTocWidget"));
            QVERIFY(stack);
            QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("tocPage"));
            find->click();
            QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("searchPage"));
            // The two buttons exclude each other: pressing one must release the other.
            QVERIFY(!toc->isChecked());
            toc->click();
            QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("tocPage"));
            QVERIFY(!find->isChecked());
        }
    }

    // The cover follows its button whatever resizes it, not only a move
    // of the splitter by hand.
    void theCoverFollowsItsButton()
    {
        BibliographyWidget page;
        page.resize(900, 600);
        page.show();
        // The button gets its real size only when the window is laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Measures anew at each call. The icon's side is the shorter side of the button: a button
        // of 150 by 220 gives 150 by 150.
        auto square = [&page] {
            const int side = qMin(page.imgBook->width(), page.imgBook->height());
            return QSize(side, side);
        };
        QCOMPARE(page.imgBook->iconSize(), square());
        const QSize first = page.imgBook->iconSize();
        // A taller cover pane, then a narrower list side.
        page.splitter->setSizes({150, 450});
        // The resize may arrive through the event loop. Waiting for a changed size first keeps the
        // next comparison from passing on the old layout.
        QTRY_VERIFY(page.imgBook->iconSize() != first);
        QCOMPARE(page.imgBook->iconSize(), square());
        const QSize taller = page.imgBook->iconSize();
        // The second splitter changes the other direction; the sizes add up to the window's width
        // of 900.
        page.splitter_2->setSizes({200, 700});
        QTRY_VERIFY(page.imgBook->iconSize() != taller);
        QCOMPARE(page.imgBook->iconSize(), square());
    }

    // A web view in a tab keeps the press of Esc; its release reaches the
    // page, which posts the press to itself.
    void escapeFromAWebView()
    {
        BibliographyWidget page;
        KeyCounter counter;
        page.installEventFilter(&counter);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        // With no web view in focus the release must post nothing. A posted event is delivered by
        // processEvents, so the count is read only after it.
        QCoreApplication::sendEvent(&page, &release);
        QCoreApplication::processEvents();
        QCOMPARE(counter.escapePresses, 0);

        // The view is its parent, which puts it inside the page and deletes it with the page.
        auto* web = new QtWebEngineCore::RenderWidgetHostViewQtDelegateWidget(page.AboutBookDocument);
        web->setFocusPolicy(Qt::StrongFocus);
        web->setFocus();
        // focusWidget() names the child that would get the focus, so the page need not be shown or
        // active.
        QCOMPARE(page.focusWidget(), web);
        QCoreApplication::sendEvent(&page, &release);
        // The release of another key adds nothing, so the total stays at 1.
        QKeyEvent other(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
        QCoreApplication::sendEvent(&page, &other);
        QCoreApplication::processEvents();
        QCOMPARE(counter.escapePresses, 1);
    }

    // Made where it stays, in a shown window's page stack, the page is laid
    // out as one made elsewhere and moved in, which has every widget
    // restyled and its lists laid out on the way: every widget shown takes
    // the same place.
    void madeInPlaceAsMovedIn()
    {
        QVERIFY(!initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale::c(), true).isEmpty());
        // The style sheet belongs to the whole application and would reach the tests that follow.
        // The guard also runs when a check leaves the test early.
        const auto plain = qScopeGuard([] { Vesk::UI::Core::initAppStyleSheet(QString(), true); });
        QWidget window;
        auto* stack = new QStackedWidget(&window);
        (new QVBoxLayout(&window))->addWidget(stack);
        // A stacked widget shows its first page by itself. This blank one takes that place, so
        // each page under test is brought up by setCurrentWidget.
        stack->addWidget(new QWidget(stack));
        window.resize(1400, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Puts the page into the stack, lets the layout settle and notes class, object name,
        // position and size of each widget the page shows. isVisibleTo asks about the page alone,
        // not about the window around it.
        const auto shown = [stack](BibliographyWidget* page) {
            stack->addWidget(page);
            stack->setCurrentWidget(page);
            QCoreApplication::processEvents();
            QStringList places;
            for (const QWidget* widget : page->findChildren<QWidget*>())
                if (widget->isVisibleTo(page))
                    places << QStringLiteral("%1 %2 %3,%4 %5x%6")
                                  .arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                                  .arg(widget->x())
                                  .arg(widget->y())
                                  .arg(widget->width())
                                  .arg(widget->height());
            return places;
        };
        const QStringList inPlace = shown(new BibliographyWidget(stack));
        // This page starts as a child of the window, so addWidget has to give it a new parent; the
        // first one has the stack as its parent from the start.
        const QStringList movedIn = shown(new BibliographyWidget(&window));
        // Equal lengths keep at(i) in range below. The lists are compared by position, so the
        // widgets must also come in the same order.
        QCOMPARE(inPlace.size(), movedIn.size());
        for (int i = 0; i < movedIn.size(); ++i)
            QCOMPARE(inPlace.at(i), movedIn.at(i));
    }

    // A damaged about database shows a line that says so, in place of the
    // text, and its tab is disabled; the biography page does the same.
    void damagedDatabasesSaySo()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString installation = Vesk::Settings::getApplicationDirPath();
        // The folder setting is shared by the whole process, so it is put back however the test
        // ends.
        auto restore = qScopeGuard([&] { Vesk::Settings::setApplicationDirPath(installation); });
        Vesk::Settings::setApplicationDirPath(root.path());
        // The files are named by series and by author id: book 00002 has author 2.
        for (const char* name : {"Books/00002.db", "Authors/2.db", "Biographies/2.db"}) {
            const QString path = root.filePath(QStringLiteral("Data/About/") + QLatin1String(name));
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file exists but holds no database. That is a different case from a missing file,
            // which gives "No Data Exist This Time". The file closes at the end of each pass,
            // before a page reads it.
            file.write(QByteArray(4096, 'x'));
        }

        BibliographyWidget page;
        // No author id is passed, yet the author's tab reports the damage, so the author is found
        // from the book.
        QVERIFY(page.showBiblioInfo(QString(), QStringLiteral("00002"), QStringLiteral("book")));
        const QString damaged =
            QStringLiteral("The introduction cannot be read: its database is damaged or locked.");
        QCOMPARE(textOf(page.AboutBookDocument), damaged);
        QCOMPARE(textOf(page.AboutAuthorDocument), damaged);
        QVERIFY(!page.tabWidget->isTabEnabled(1));
        QVERIFY(!page.tabWidget->isTabEnabled(2));
        QVERIFY(!page.AboutBookDocument->tableOfContents());

        PersonalScientific biography(nullptr, QStringLiteral("2"));
        QCOMPARE(textOf(biography.PersonalScienceDocument),
                 QStringLiteral("The biography cannot be read: its database is damaged or locked."));
    }
};

VESK_TEST_MAIN(BibliographyWidgetTest)
#include "tst_bibliographywidget.moc"
