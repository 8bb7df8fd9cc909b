/*
 * Drives the context menu of a text widget, and the button that attaches this menu to a label's
 * buddy, with a small page standing in for the text. The page's provider is registered once under
 * its class name. The menu reaches the page through it, to read the selection or to hand over a
 * command, and commands end up in a static list the tests read back. That list, the provided
 * actions, the configuration and the subject search flag are shared by the whole process, so
 * cleanup puts them back after each test.
 */
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"
#include "Vesk/UI/Core/MenuWidget/SelectionExport.h"
#include "Vesk/UI/Core/MenuWidget/TextContextMenu.h"
#include "Vesk/UI/Core/Relation/IRelation.h"

#include "core/controller/ApplicationController.h"
#include "core/settings/AppConfig.h"
#include "platform/os/Desktop.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidgetAction>

using namespace Vesk::UI::Core;
using A = SelectionTypes;

// A text widget whose provider answers its `selection` and records the
// requests that act.
class Page : public QWidget, public IRelation
{
    Q_OBJECT
public:
    void addRelatedWidget(QObject*, WidgetRole) override {}
    void triggered(QAction* action) override
    {
        // Joins the command and its text into one string, so a single comparison checks both: a
        // find for "abc" is kept as "Find:abc".
        finds << action->text() + QLatin1Char(':') + action->data().toString();
    }

    QString selection;
    QString html;
    QStringList finds;
    // Static because the provider is a free function that may be given a widget which is not a
    // Page. All pages share the list, so the size checks count from the last cleanup.
    static inline QList<QPair<A::EnumAction, QColor>> requests;
};

// A row of colour tags as the notes widgets make it.
class ColorRow : public QWidget
{
    Q_OBJECT
public:
    // A plain widget without a layout has no size hint, so the minimum size gives the row its room
    // in the menu.
    ColorRow() { setMinimumSize(120, 20); }
signals:
    // The tests emit this themselves in place of a click on a colour.
    void colorClicked(const QColor& color);
};

namespace {

// Answers the menu for a Page. Copy and CopyCheck get fresh data with the current selection. Any
// other action is noted with its colour and answered with null, since there is no data to hand
// back.
QMimeData* pageProvider(SelectedTextArgs args)
{
    auto* page = qobject_cast<Page*>(args.widget);
    if (args.action != A::Copy && args.action != A::CopyCheck) {
        Page::requests << qMakePair(args.action, args.color);
        return nullptr;
    }
    // A widget that is not a Page gives an empty text here, the same as a page with nothing
    // selected.
    auto* data = SelectedText::getMimeDataForText(page ? page->selection : QString());
    // HTML is added only when the page has some, so a test can clear it and see what the menu does
    // with plain text alone.
    if (page && !page->html.isEmpty())
        data->setHtml(page->html);
    return data;
}

// Finds an entry by its exact text, in the menu first and then in the Send To submenu; the first
// match wins. A hidden entry is still returned, and null means that no such entry was made.
QAction* entry(const TextContextMenu& menu, const QString& text)
{
    // The menu's own list holds just the Send To item, not what is inside it, so the submenu's
    // actions are appended.
    const QList<QAction*> actions = menu.Menu()->actions() + menu.getSendToMenu()->actions();
    for (QAction* action : actions)
        if (action->text() == text)
            return action;
    return nullptr;
}

// False both for a hidden entry and for one that does not exist. Tests that must tell the two
// apart call entry() and look for null.
bool shows(const TextContextMenu& menu, const QString& text)
{
    QAction* action = entry(menu, text);
    return action && action->isVisible();
}

// Records what would be opened instead of starting a program.
class RecordingDesktop : public Vesk::Os::Desktop
{
public:
    bool openWrittenFile(const QString& path) override
    {
        opened << path;
        // Reports success, so the export goes on as if a program had opened the file.
        return true;
    }
    QStringList opened;
};

} // namespace

class TestTextContextMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs once before the first test. The key is the class name of Page, and the registration
        // then serves every test below.
        QVERIFY(SelectedText::registerWidget(QStringLiteral("Page"), &pageProvider));
        SelectedText::setProvidedActions(QStringLiteral("Page"), {A::Copy, A::CopyCheck});
    }

    // Qt Test runs this after each test function, also after one that failed, so a stopped test
    // does not leave its switches to the next one.
    void cleanup()
    {
        Page::requests.clear();
        TextContextMenu::ShowSubjectSearchMenu = false;
        Vesk::AppConfig::setInstance(nullptr);
        SelectedText::setProvidedActions(QStringLiteral("Page"), {A::Copy, A::CopyCheck});
    }

    // An entry shows only where its command does something.
    void entriesShowWhatWorks()
    {
        Page page;
        TextContextMenu menu(&page);
        // Visibility is worked out anew in this call. That is why each change below is followed by
        // another call before the entries are looked at.
        menu.prepareBeforeShowMenu();
        // The page does not provide AddNote and nothing is connected to the search signals, so
        // these entries would do nothing.
        for (const char* text : {"Make note", "Search In ALL Books", "Search In Subjects", "Search In Quran",
                                 "Search In Current Text"})
            QVERIFY2(!shows(menu, text), text);
        QVERIFY(shows(menu, "Send To Memory") && shows(menu, "Send To Word Document"));

        // A spy is a real connection to the signal, which is enough for the menu to treat the
        // search as served. The spies must therefore exist before the next prepare call.
        QSignalSpy library(&menu, &TextContextMenu::searchTextInLibrary);
        QSignalSpy subject(&menu, &TextContextMenu::searchTextInSubject);
        menu.prepareBeforeShowMenu();
        QVERIFY(shows(menu, "Search In ALL Books"));
        // The subject search has its listener now, but stays hidden until the static flag is set
        // too.
        QVERIFY(!shows(menu, "Search In Subjects"));
        TextContextMenu::ShowSubjectSearchMenu = true;
        menu.prepareBeforeShowMenu();
        QVERIFY(shows(menu, "Search In Subjects"));
        // This one switch takes away both the library and the subject search, although both are
        // still connected and the subject flag is still on.
        menu.setVisibleSearchInLibrary(false);
        menu.prepareBeforeShowMenu();
        QVERIFY(!shows(menu, "Search In ALL Books") && !shows(menu, "Search In Subjects"));

        // The page says it now makes notes: the entry shows and reaches it.
        SelectedText::setProvidedActions(QStringLiteral("Page"), {A::Copy, A::CopyCheck, A::AddNote});
        menu.prepareBeforeShowMenu();
        QVERIFY(shows(menu, "Make note"));
        entry(menu, "Make note")->trigger();
        QCOMPARE(Page::requests.size(), 1);
        QCOMPARE(Page::requests.first().first, A::AddNote);
        // The switch wins over the provider: the page still offers AddNote here.
        menu.setVisibleNote(false);
        menu.prepareBeforeShowMenu();
        QVERIFY(!shows(menu, "Make note"));
    }

    // With a colour row, a picked colour closes the menu and goes to the
    // widget with the tag request.
    void colourTagRow()
    {
        // Becomes null by itself if the row is deleted, so the check below fails cleanly instead
        // of reading a dead pointer.
        QPointer<ColorRow> row;
        TextContextMenu::setColorTagRowFactory([&row] { return row = new ColorRow; });
        SelectedText::setProvidedActions(QStringLiteral("Page"), {A::Copy, A::CopyCheck, A::AddColorTag});
        Page page;
        page.selection = QStringLiteral("نص");
        TextContextMenu menu(&page);
        // The menu calls the factory while it is constructed, so it can be taken away at once. It
        // has to go before the test ends: it holds a reference to the local row and would
        // otherwise be used by later menus.
        TextContextMenu::setColorTagRowFactory({});
        QVERIFY(row);
        // Returns with the menu still open, so the test can go on and emit the colour itself.
        menu.onBeforeShowMenu(QPoint(2, 2));
        QVERIFY(menu.Menu()->isVisible());
        QVERIFY(row->isVisibleTo(menu.Menu()));
        emit row->colorClicked(QColor(Qt::red));
        QVERIFY(!menu.Menu()->isVisible());
        QCOMPARE(Page::requests.size(), 1);
        QCOMPARE(Page::requests.first().first, A::AddColorTag);
        QCOMPARE(Page::requests.first().second, QColor(Qt::red));
        // The note switch covers the colour row as well. The row is looked up by its action type,
        // because it is an embedded widget rather than a text entry.
        menu.setVisibleNote(false);
        menu.prepareBeforeShowMenu();
        for (QAction* action : menu.Menu()->actions())
            if (auto* rowAction = qobject_cast<QWidgetAction*>(action))
                QVERIFY(!rowAction->isVisible());
    }

    // Switches of the edition are read when the menu is built.
    void editionSwitches()
    {
        // The test keeps its own pointer to the shared configuration and changes the switches
        // through it later, without installing it again.
        auto config = std::make_shared<Vesk::AppConfig>();
        config->setConfig(Vesk::Feature::SimilarText, false);
        config->setConfig(Vesk::Feature::NoQuran, false);
        Vesk::AppConfig::setInstance(config);
        Page page;
        {
            // The block ends this menu before the switches change. Its checks ask entry() for
            // null: an entry switched off is not made at all, rather than made and hidden.
            TextContextMenu menu(&page);
            QVERIFY(!entry(menu, "Find Similar Text") && !entry(menu, "Goto Shelvra"));
            QVERIFY(entry(menu, "Search In Quran"));
        }
        config->setConfig(Vesk::Feature::SimilarText, true);
        config->setConfig(Vesk::Feature::NoQuran, true);
        SelectedText::setProvidedActions(QStringLiteral("Page"), {A::Copy, A::FindSimilarText});
        // A new menu is needed for the new switch values to take effect.
        TextContextMenu menu(&page);
        QVERIFY(!entry(menu, "Search In Quran"));
        menu.prepareBeforeShowMenu();
        QVERIFY(shows(menu, "Find Similar Text"));
        QVERIFY(!shows(menu, "Goto Shelvra")); // the page does not provide it
        entry(menu, "Find Similar Text")->trigger();
        QCOMPARE(Page::requests.size(), 1);
        QCOMPARE(Page::requests.first().first, A::FindSimilarText);
    }

    // With the edition's dictionary view, the look-up asks the page, and shows
    // only while the page provides it and some view serves the request.
    void dictionaryLookUpGoesToTheView()
    {
        auto config = std::make_shared<Vesk::AppConfig>();
        config->setConfig(Vesk::Feature::DictionaryView, true);
        Vesk::AppConfig::setInstance(config);
        SelectedText::setProvidedActions(QStringLiteral("Page"), {A::Copy, A::SearchDictionary});
        Page page;
        TextContextMenu menu(&page);
        menu.prepareBeforeShowMenu();
        // The page provides the look-up, but nobody listens for the controller's request yet, so
        // one of the two conditions is missing.
        QVERIFY(!shows(menu, "Look Up In Dictionary"));
        auto* controller = Vesk::ApplicationController::instance();
        // The empty handler does nothing when called; its mere connection makes the look-up count
        // as served.
        const auto served = connect(controller, &Vesk::ApplicationController::showDictionary, this, [] {});
        menu.prepareBeforeShowMenu();
        QVERIFY(shows(menu, "Look Up In Dictionary"));
        entry(menu, "Look Up In Dictionary")->trigger();
        QCOMPARE(Page::requests.size(), 1);
        QCOMPARE(Page::requests.first().first, A::SearchDictionary);
        // Now the other condition is missing: the handler is still connected, but the page has
        // stopped providing the look-up.
        SelectedText::setProvidedActions(QStringLiteral("Page"), {A::Copy});
        menu.prepareBeforeShowMenu();
        QVERIFY(!shows(menu, "Look Up In Dictionary"));
        // The controller and this test object both outlive the test function, so the connection
        // would otherwise stay and make the look-up count as served in later tests.
        disconnect(served);
    }

    // Follows a selection into the three searches, each of which prepares the text in its own way
    // before emitting it.
    void searchesCarryThePreparedText()
    {
        Page page;
        TextContextMenu menu(&page);
        QSignalSpy library(&menu, &TextContextMenu::searchTextInLibrary);
        QSignalSpy quran(&menu, &TextContextMenu::searchTextInQuran);
        QSignalSpy current(&menu, &TextContextMenu::searchTextInCurrentDocument);

        // Thirty words, well over the twenty that a search takes.
        QStringList words;
        for (int i = 1; i <= 30; ++i)
            words << QStringLiteral("واژه%1").arg(i);
        // Persian digits, a line break and a quotation mark inside.
        page.selection = QStringLiteral("سال ۱۴۰۲\n\"گفت\" ") + words.join(QLatin1Char(' '));
        menu.onSearchInLibrary();
        menu.onSearchInQuran();
        // The three words of the first part, cleaned, and 17 of the numbered ones make 20. The
        // line break has become a space, the digits are Latin and the inner quotation marks are
        // gone.
        const QStringList first =
            (QStringList{QStringLiteral("سال"), QStringLiteral("1402"), QStringLiteral("گفت")} +
             words.mid(0, 17));
        // The library search wraps the words in quotation marks. An inner mark left in place would
        // end the phrase early.
        QCOMPARE(library.takeFirst().at(0).toString(),
                 QLatin1Char('"') + first.join(QLatin1Char(' ')) + QLatin1Char('"'));
        // Cut at the same 20 words; splitting at single spaces also shows that no doubled space is
        // left.
        QCOMPARE(quran.takeFirst().at(0).toString().split(QLatin1Char(' ')).size(), 20);

        // One word of 300 characters has no space to cut at, so it shows the limit by length: 100
        // characters remain.
        page.selection = QString(300, QLatin1Char('x'));
        menu.onSearchInCurrentDocument();
        QCOMPARE(current.takeFirst().at(0).toString(), QString(100, QLatin1Char('x')));

        // Nothing selected: no searches, an empty find, Send To disabled.
        page.selection.clear();
        menu.onSearchInLibrary();
        menu.onSearchInQuran();
        menu.onSearchInCurrentDocument();
        QVERIFY(library.isEmpty() && quran.isEmpty());
        // Unlike the other two, the search in the current text still emits, with an empty string.
        QCOMPARE(current.takeFirst().at(0).toString(), QString());
        menu.onBeforeShowMenu(QPoint(5, 5));
        QVERIFY(!menu.getSendToMenu()->isEnabled());
        // The spy keeps this entry visible, so an empty selection has to disable it instead.
        QVERIFY(!entry(menu, "Search In ALL Books")->isEnabled());
        menu.Menu()->hide();
        page.selection = QStringLiteral("متن");
        // The selection is read again at each opening, so the same menu turns its entries back on.
        menu.onBeforeShowMenu(QPoint(5, 5));
        QVERIFY(menu.getSendToMenu()->isEnabled());
        menu.Menu()->hide();
    }

    // The clipboard gets a copy of its own: the menu's data stays usable.
    void copiesAndPrint()
    {
        Page page;
        page.selection = QStringLiteral("بسم الله");
        page.html = QStringLiteral("<b>بسم الله</b>");
        TextContextMenu menu(&page);
        QSignalSpy print(&menu, &TextContextMenu::printHtml);
        menu.onCopyToClipboard();
        QCOMPARE(QGuiApplication::clipboard()->text(), page.selection);
        // The clipboard owns the data it was given and deletes it here. If the menu had handed
        // over its own object, the next line would read freed memory.
        QGuiApplication::clipboard()->clear();
        QCOMPARE(menu.currentCopyData()->html(), page.html);
        menu.onPrint();
        QCOMPARE(print.takeFirst().at(0).toString(), page.html);
        page.html.clear();
        menu.onPrint();
        // Without HTML the print signal carries the plain text, so a page that offers text alone
        // can still be printed.
        QCOMPARE(print.takeFirst().at(0).toString(), page.selection);

        // The short form for lists copies its function's data.
        TextContextMenu list(&page, [] { return SelectedText::getMimeDataForText(QStringLiteral("row")); });
        QStringList shown;
        // Separators are written as "-", so that the comparison covers their place in the list as
        // well as the names.
        for (QAction* action : list.Menu()->actions())
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(shown, (QStringList{"Send To", "-", "Make note"}));
        // The text comes from the function given to the constructor; the page's own selection
        // would have been different.
        list.onCopyToClipboard();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("row"));
    }

    void newDocumentIsWrittenAndOpened()
    {
        // Kept in a local pointer as well, so that the recorded paths can be read after the
        // desktop is installed.
        auto desktop = std::make_shared<RecordingDesktop>();
        Vesk::Os::Desktop::setInstance(desktop);
        Page page;
        page.selection = QStringLiteral("قال رسول الله");
        TextContextMenu menu(&page);
        // Fills the submenu without opening it.
        menu.prepareBeforeSendToShow();
        QStringList shown;
        for (QAction* action : menu.getSendToMenu()->actions())
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(shown, (QStringList{"Send To Memory", "Send To Word Document", "-"}));

        entry(menu, "Send To Word Document")->trigger();
        QCOMPARE(desktop->opened.size(), 1);
        const QString path = desktop->opened.first();
        QVERIFY(path.startsWith(SelectionExport::folder()) && path.endsWith(".odt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // An OpenDocument file is a ZIP archive, which starts with these two letters. Its type
        // string is stored uncompressed, so it can be found in the raw bytes without unpacking.
        QVERIFY(bytes.startsWith("PK"));
        QVERIFY(bytes.contains("application/vnd.oasis.opendocument.text"));
        // The export leaves the selection on the clipboard too.
        QCOMPARE(QGuiApplication::clipboard()->text(), page.selection);

        // A second export does not overwrite the first.
        entry(menu, "Send To Word Document")->trigger();
        QCOMPARE(desktop->opened.size(), 2);
        QVERIFY(desktop->opened.at(1) != path && QFile::exists(path));
        // The desktop is not among the things cleanup resets, so the recorder is taken out here.
        Vesk::Os::Desktop::setInstance(nullptr);
    }

    // The opener hands the desktop only plain files it can open, never a
    // program.
    void openerRefusesProgramsAndFolders()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath("run.sh");
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // The execute bit makes the script a program, and it must be set before the loop asks the
        // opener about it.
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        // A program, a folder, a missing file and an empty path. None may be opened, and each must
        // be answered with false.
        for (const QString& path : {program, dir.path(), dir.filePath("missing.odt"), QString()})
            QVERIFY2(!Vesk::Os::Desktop::instance()->openWrittenFile(path), qPrintable(path));
        // With no data there is nothing to write, and an empty path reports that.
        QCOMPARE(SelectionExport::writeDocument(nullptr, dir.path()), QString());
    }

    void directionStyles()
    {
        Page page;
        TextContextMenu menu(&page);
        menu.setDirection(Qt::RightToLeft);
        // The two image names cannot be confused: "menuIconBg___" does not occur inside
        // "menuIconBgLTR___", so each check fails if the other style is set.
        QVERIFY(menu.Menu()->styleSheet().contains("menuIconBg___.png"));
        QCOMPARE(menu.getSendToMenu()->layoutDirection(), Qt::RightToLeft);
        menu.setDirection(Qt::LeftToRight);
        QVERIFY(menu.Menu()->styleSheet().contains("menuIconBgLTR___.png"));
    }

    // --- the text actions button

    void buttonBindsToTheLabelsBuddy()
    {
        ContainerWidget label;
        auto* button = new MenuWidget(&label);
        QVERIFY(button->isHidden());
        // Written while no menu exists. The button has to remember it and apply it when the menu
        // is made.
        button->setVisibleNote(false);
        Page page;
        page.setContextMenuPolicy(Qt::CustomContextMenu);
        label.setBuddy(&page);
        // Setting the buddy alone changes nothing; the button picks it up when the label is shown.
        // The menu itself waits for the first request.
        QVERIFY(!button->buddyWidget());
        label.show();
        QCOMPARE(button->buddyWidget(), &page);
        QVERIFY(!button->textContextMenu());

        SelectedText::setProvidedActions(QStringLiteral("Page"), {A::Copy, A::CopyCheck, A::AddNote});
        // Blanks at both ends and three in a row inside, to see them trimmed and collapsed in the
        // find below.
        page.selection = QStringLiteral("  فی   الجملة ");
        emit page.customContextMenuRequested(QPoint(3, 3));
        TextContextMenu* menu = button->textContextMenu();
        QVERIFY(menu && menu->Menu()->isVisible());
        // Hidden by the form's flag, written before the menu was made.
        QVERIFY(!shows(*menu, "Make note"));
        // Too late for this menu: it was made with the note hidden and stays that way, even though
        // the page provides AddNote.
        button->setVisibleNote(true);
        menu->Menu()->hide();
        emit page.customContextMenuRequested(QPoint(3, 3));
        QVERIFY(!shows(*menu, "Make note"));
        menu->Menu()->hide();

        // The search in the current text is the page's own find.
        QVERIFY(shows(*menu, "Search In Current Text"));
        entry(*menu, "Search In Current Text")->trigger();
        // The page receives an action named Find with the cleaned text as its data, through the
        // IRelation interface.
        QCOMPARE(page.finds, QStringList{"Find:فی الجملة"});
    }

    void buttonBuddyTakesTheMenu()
    {
        QWidget window;
        auto* label = new QLabel(&window);
        auto* target = new QPushButton(&window);
        label->setBuddy(target);
        auto* button = new MenuWidget(label);
        // The buddy was set before the button was made, so it is bound in the constructor. A push
        // button also gets its menu at once, without waiting for a request.
        QCOMPARE(button->buddyWidget(), target);
        QVERIFY(button->textContextMenu());
        QCOMPARE(target->menu(), button->textContextMenu()->Menu());
    }

    void languageChangeRetranslates()
    {
        ContainerWidget label;
        auto* button = new MenuWidget(&label);
        Page page;
        label.setBuddy(&page);
        // Binds the buddy without showing the label, which the emitted request below depends on.
        button->onShowMenu();
        emit page.customContextMenuRequested(QPoint(1, 1));
        TextContextMenu* menu = button->textContextMenu();
        QVERIFY(menu);
        menu->Menu()->hide();
        // entry() looks up by text, so after this the old name can be found again only if the
        // language change really rewrites it.
        entry(*menu, "Send To Memory")->setText(QStringLiteral("stale"));
        QEvent change(QEvent::LanguageChange);
        // Delivered directly and handled before the call returns. The button has to pass the
        // change on to the menu it made.
        QCoreApplication::sendEvent(button, &change);
        QVERIFY(entry(*menu, "Send To Memory"));
    }
};

VESK_TEST_MAIN(TestTextContextMenu)
#include "tst_textcontextmenu.moc"
