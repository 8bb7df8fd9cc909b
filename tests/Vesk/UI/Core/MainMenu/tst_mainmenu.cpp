/*
 * Opens the real main menu and checks which entries it shows, which of them are enabled, what its
 * shortcuts do, and which request or program start an entry leads to. Feature switches come from
 * an AppConfig and program starts go to a RecordingProcess; both are made fresh before a test and
 * taken away after it. The tools and translations are dummy files under one temporary root that
 * lasts for the whole run. Since execMenu() blocks while the menu is open, a zero timer set
 * beforehand reads the entries and closes the menu. The default locale, the layout direction and
 * the ApplicationController outlive a test, so a test that changes them has to put them back or
 * rely on init().
 */
#include "Vesk/UI/Core/MainMenu/MainMenu.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"

#include "core/controller/ApplicationController.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "platform/os/InstanceChannel.h"
#include "platform/os/Process.h"

#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QResource>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace Vesk::UI::Core;

namespace {
// Takes the place of the real process launcher, so that a test can check what would have been
// started without running a program.
struct RecordingProcess : Vesk::Os::Process
{
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started << qMakePair(program, arguments);
        // Success is reported even when the program's file does not exist; the way a caller
        // handles a failed start is therefore not reached through this class.
        return true;
    }
    QList<QPair<QString, QStringList>> started;
};

// Creates a small executable file under the root, with the directories leading to it. A failed
// QVERIFY here marks the test as failed but returns from this function alone, so the calling test
// goes on.
void makeTool(const QString& root, const QString& relative)
{
    const QString path = root + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    // The owner's execute right is set as well, so that the file passes a check for an executable
    // and not just one for existence.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// An entry's name, without the keys shown after it.
QString entryName(const QAction* a)
{
    // "Quran\tCtrl+Q" gives "Quran", and a text without a tab comes back whole. Mnemonic
    // ampersands stay, which is why the expected lists contain "&Help" and "&Exit".
    return a->text().section(QLatin1Char('\t'), 0, 0);
}

// The visible entries of the menu while it is open, in order; "-" for a
// separator, "<title>" for a submenu.
QStringList openedEntries(MainMenu& menu, QWidget* button)
{
    QStringList entries;
    // Has to be set before execMenu(): the timer fires in the event loop that runs while the menu
    // is open, and by the time the call returns the menu is closed again.
    QTimer::singleShot(0, menu.menu(), [&] {
        for (QAction* a : menu.menu()->actions())
            entries << (a->isSeparator() ? QStringLiteral("-")
                        : a->menu()      ? "<" + entryName(a) + ">"
                                         : entryName(a));
        // Ends the blocking execMenu() below; without it the test would wait for a user.
        menu.menu()->close();
    });
    // The timer's lambda has run when this returns, so it can fill the local list through a
    // reference.
    menu.execMenu(button);
    return entries;
}
} // namespace

// Qt Test runs the private slots in the order declared: initTestCase() once at the start, init()
// and cleanup() around each test and around each row of a test with a _data() function.
class TestMainMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void defaultEntries();
    void switchesShapeTheMenu();
    void separatorRuleOfTheToolsGroup();
    void toolsPresentAndMissing();
    void shortcutsOfTheWindow();
    void researchStartsWithLanguageAndIsRaised();
    void dictionaryGetsTheSelectedText();
    void languageSubmenuNeedsTwoLanguages();
    void logInEntryFollowsSignIn();
    void requestsReachTheController();
    void requestsNoViewServesAreDisabled();
    void toolEntryOnlyWhereServed_data();
    void toolEntryOnlyWhereServed();
    void longEntryLeavesRoomForItsShortcut();
    void languageEntriesBesideTheIconStrip_data();
    void languageEntriesBesideTheIconStrip();

private:
    // Plays the program's installation directory. It is shared by the tests, so a file that one of
    // them adds or renames has to be undone before the next one.
    QTemporaryDir m_root;
    // The same object that is installed as the Process instance; being replaced in init(), its
    // list of starts is empty at the beginning of a test.
    std::shared_ptr<RecordingProcess> m_process;
    // The same object that is installed as the AppConfig instance, so a switch set through this
    // pointer is what the menu reads.
    std::shared_ptr<Vesk::AppConfig> m_config;
};

void TestMainMenu::initTestCase()
{
    // Comes before the files are made and before a menu exists, because the paths that the tests
    // expect, such as the one of the research program, lie under this root.
    Vesk::Settings::setApplicationDirPath(m_root.path());
    QDir().mkpath(m_root.filePath(QStringLiteral("Bin/Vesk")));
    QDir().mkpath(m_root.filePath(QStringLiteral("Translations")));
    // The files stay empty. Their names are enough for the language submenu to offer English and
    // Persian.
    for (const char* name : {"vesk_fa.qm", "vesk_en.qm"}) {
        QFile f(m_root.filePath(QStringLiteral("Translations/")) + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

void TestMainMenu::init()
{
    // Tests that choose a language or set a Persian locale change the process-wide default; the
    // expected texts and directions assume English.
    QLocale::setDefault(QLocale(QLocale::English));
    m_process = std::make_shared<RecordingProcess>();
    // Installed before the test builds its menu, so that a start goes to the recorder and not to
    // the system.
    Vesk::Os::Process::setInstance(m_process);
    m_config = std::make_shared<Vesk::AppConfig>();
    Vesk::AppConfig::setInstance(m_config);
}

// Runs after a failed test too, so an early return from a check does not leave these instances and
// files to the next test.
void TestMainMenu::cleanup()
{
    Vesk::Os::Process::setInstance(nullptr);
    Vesk::AppConfig::setInstance(nullptr);
    // Removes what makeTool() put there. A leftover tool would make the tests for a missing
    // program see it as present.
    QDir(m_root.filePath(QStringLiteral("Modules"))).removeRecursively();
    QFile::remove(m_root.filePath(QStringLiteral("Bin/Vesk/Vesk.Research.UI")));
    // A remaining account would put its name where the next test expects "Log in".
    QFile::remove(Vesk::Settings::accountFilePath());
}

void TestMainMenu::defaultEntries()
{
    QWidget window;
    MainMenu menu(&window);
    const QStringList entries = openedEntries(menu, nullptr);
    // The baseline: no switch set, no tool file, no account. Gallery and Phrase Indices are absent
    // because nothing is connected to their requests yet.
    QCOMPARE(entries, (QStringList{"Log in", "-", "Quran", "Research", "Dictionary", "-", "Bibliography", "-",
                                   "<Languages>", "&Help", "About", "Send Comment", "Update", "&Exit"}));
    // Opening again shows the same entries once each.
    QCOMPARE(openedEntries(menu, nullptr), entries);
    QCOMPARE(menu.menu()->layoutDirection(), Qt::LeftToRight);
    QVERIFY(menu.menu()->styleSheet().contains(QStringLiteral("icon-size:50px 50px;")));
}

void TestMainMenu::switchesShapeTheMenu()
{
    // The switches work in two directions: NoSignIn takes an entry away, while the three after it
    // add entries that are off by default.
    m_config->setConfig(Vesk::Feature::NoSignIn, true);
    m_config->setConfig(Vesk::Feature::ImportBook, true);
    m_config->setConfig(Vesk::Feature::Downloads, true);
    m_config->setConfig(Vesk::Feature::Personality, true);
    QWidget window;
    MainMenu menu(&window);
    const QStringList entries = openedEntries(menu, nullptr);
    QVERIFY(!entries.contains(QStringLiteral("Log in")));
    // With "Log in" gone, the import entry moves to the very top and keeps a separator after it.
    QCOMPARE(entries.mid(0, 2), (QStringList{"Import Book", "-"}));
    QVERIFY(entries.contains(QStringLiteral("Download Manager")));
    QVERIFY(entries.contains(QStringLiteral("Personality")));
    // Changed on the menu that already exists, so the second list shows that the switches are read
    // again at an opening and not just at construction.
    m_config->setConfig(Vesk::Feature::Downloads, false);
    m_config->setConfig(Vesk::Feature::Personality, false);
    m_config->setConfig(Vesk::Feature::NoQuran, true);
    m_config->setConfig(Vesk::Feature::NoResearch, true);
    m_config->setConfig(Vesk::Feature::NoDictionary, true);
    const QStringList fewer = openedEntries(menu, nullptr);
    QVERIFY(!fewer.contains(QStringLiteral("Download Manager")));
    QVERIFY(!fewer.contains(QStringLiteral("Personality")));
    QVERIFY(!fewer.contains(QStringLiteral("Quran")));
    QVERIFY(!fewer.contains(QStringLiteral("Research")));
    QVERIFY(!fewer.contains(QStringLiteral("Dictionary")));
}

void TestMainMenu::separatorRuleOfTheToolsGroup()
{
    using F = Vesk::Feature;
    // With these three tools off the group has no entries, and without sign-in there is no "Log
    // in" either.
    for (F s : {F::NoSignIn, F::NoQuran, F::NoResearch, F::NoDictionary})
        m_config->setConfig(s, true);
    QWidget window;
    MainMenu menu(&window);
    // The empty tools group still ends with a separator (collapsed by the
    // menu); with the memorandum's switch on too, none is added.
    int separators = 0;
    // Counts the separators among the actions, which include those that the menu collapses on
    // screen. Looking at the drawn menu would miss the one this test is about.
    QTimer::singleShot(0, menu.menu(), [&] {
        for (QAction* a : menu.menu()->actions())
            separators += a->isSeparator();
        menu.menu()->close();
    });
    menu.execMenu(nullptr);
    m_config->setConfig(Vesk::Feature::NoMemorandum, true);
    int fewer = 0;
    QTimer::singleShot(0, menu.menu(), [&] {
        for (QAction* a : menu.menu()->actions())
            fewer += a->isSeparator();
        menu.menu()->close();
    });
    menu.execMenu(nullptr);
    // Compares the two openings instead of fixed numbers, so separators that belong to other
    // groups do not matter.
    QCOMPARE(fewer, separators - 1);
}

void TestMainMenu::toolsPresentAndMissing()
{
    QWidget window;
    MainMenu menu(&window);
    // The pointers are found at the first opening and used again after the second, which works
    // because the menu keeps these action objects between openings.
    QAction* research = nullptr;
    QAction* dictionary = nullptr;
    QAction* quran = nullptr;
    QTimer::singleShot(0, menu.menu(), [&] {
        for (QAction* a : menu.menu()->actions()) {
            if (entryName(a) == QLatin1String("Research"))
                research = a;
            if (entryName(a) == QLatin1String("Dictionary"))
                dictionary = a;
            if (entryName(a) == QLatin1String("Quran"))
                quran = a;
        }
        menu.menu()->close();
    });
    menu.execMenu(nullptr);
    QVERIFY(research && dictionary && quran);
    // The two missing programs are treated differently: research is disabled, while the dictionary
    // entry remains usable and carries an icon for as long as its program is absent.
    QVERIFY(!research->isEnabled());
    QVERIFY(!dictionary->icon().isNull());
    // The pictures are read when the menu first opens.
    QVERIFY(!research->icon().isNull());
    QCOMPARE(quran->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // Qt may hide shortcuts in context menus depending on the platform, so the action has to ask
    // for it explicitly.
    QVERIFY(quran->isShortcutVisibleInContextMenu());

    // The dictionary program missing: its entry asks for the download.
    QSignalSpy download(Vesk::ApplicationController::instance(),
                        &Vesk::ApplicationController::downloadVeskTool);
    // trigger() does nothing on a disabled action, so the one signal also proves that the entry is
    // enabled.
    dictionary->trigger();
    QCOMPARE(download.count(), 1);
    QCOMPARE(download.first().first().toString(), QStringLiteral("Tenvaro"));

    makeTool(m_root.path(), QStringLiteral("Bin/Vesk/Vesk.Research.UI"));
    makeTool(m_root.path(), QStringLiteral("Modules/Tenvaro/Tenvaro"));
    // The entries are not looked at here; opening the menu is what makes it check the tool files
    // again.
    QTimer::singleShot(0, menu.menu(), [&] { menu.menu()->close(); });
    menu.execMenu(nullptr);
    QVERIFY(research->isEnabled());
    QVERIFY(dictionary->icon().isNull());
    // The Quran program is started whether or not it is there; missing, it
    // does not start.
    quran->trigger();
    // The recorder would have noted a call even for a file that does not exist, so an empty list
    // means that startDetached() was not called.
    QVERIFY(m_process->started.isEmpty());
}

void TestMainMenu::shortcutsOfTheWindow()
{
    QWidget window;
    MainMenu menu(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    // A shortcut is matched against the active window; without this wait the key could arrive
    // before the window is active and be lost.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy feedback(&menu, &MainMenu::showFeedBackDialog);
    QSignalSpy help(&menu, &MainMenu::help);
    // Pressed before the menu has been opened at all, so the shortcut has to work from
    // construction on.
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(feedback.count(), 1);
    // Still so once the menu has held its entries.
    QTimer::singleShot(0, menu.menu(), [&] { menu.menu()->close(); });
    menu.execMenu(nullptr);
    // The popup may have taken the activation, so the window is made active again before the next
    // key.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(feedback.count(), 2);
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(help.count(), 1);

    // The keys act from the program's other windows too (the dictionary's),
    // rather than typing into their fields.
    QSignalSpy close(&menu, &MainMenu::closeApp);
    // Has no parent and is thus a separate top-level window, outside the one the menu was built
    // for.
    QLineEdit other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    // The spy counts the request and nothing more; the menu is not connected to the controller
    // here, so the program does not quit.
    QTest::keyClick(&other, Qt::Key_X, Qt::AltModifier);
    QCOMPARE(close.count(), 1);
    QCOMPARE(other.text(), QString());
    QTest::keyClick(&other, Qt::Key_F1);
    QCOMPARE(help.count(), 2);
}

void TestMainMenu::researchStartsWithLanguageAndIsRaised()
{
    makeTool(m_root.path(), QStringLiteral("Bin/Vesk/Vesk.Research.UI"));
    // The running research program's end, as it listens (its socket's
    // path may be longer than a socket address holds).
    QByteArray received;
    // Has to listen before openResearch is called. The callback gets a line without its end and
    // adds the newline back, so the comparison below also shows that exactly one line came.
    const Vesk::Os::InstanceListener listener(
        QStringLiteral("VeskApp.SingleInstance.VeskResearch"),
        [&received](const QByteArray& line) { received += line + '\n'; });
    QVERIFY(listener.isListening());
    QWidget window;
    MainMenu menu(&window);
    // Set after the menu was built: the language argument is taken at the moment of the start.
    // Persian in Iran becomes "fa_IR".
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    // Called by name through the meta-object, so the slot need not be public. A wrong name would
    // merely return false, and the size check after it would then fail.
    QMetaObject::invokeMethod(&menu, "openResearch");
    QCOMPARE(m_process->started.size(), 1);
    QCOMPARE(m_process->started.first().first, m_root.filePath(QStringLiteral("Bin/Vesk/Vesk.Research.UI")));
    QCOMPARE(m_process->started.first().second, (QStringList{"-AppLanguage", "fa_IR"}));
    // The line crosses a socket and is delivered by the event loop, hence the repeated try in
    // place of a plain comparison.
    QTRY_COMPARE(received, QByteArray("GoOnTop\n"));
}

void TestMainMenu::dictionaryGetsTheSelectedText()
{
    makeTool(m_root.path(), QStringLiteral("Modules/Tenvaro/Tenvaro"));
    QWidget window;
    // Quotes, a semicolon and an ampersand would be split or altered by a shell; the text has to
    // arrive as one unchanged argument.
    auto* edit = new QLineEdit(QStringLiteral("a text; with 'quotes' & more"), &window);
    MainMenu menu(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    edit->selectAll();
    // The selected text is taken from the focus widget, and a window has to be active for its
    // field to hold the focus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QMetaObject::invokeMethod(&menu, "openDictionary");
    QCOMPARE(m_process->started.size(), 1);
    QCOMPARE(m_process->started.first().second, (QStringList{"a text; with 'quotes' & more"}));

    // A focus widget whose class has no selected-text function sends "".
    auto* plain = new QWidget(&window);
    plain->setFocusPolicy(Qt::StrongFocus);
    plain->show();
    plain->setFocus();
    QMetaObject::invokeMethod(&menu, "openDictionary");
    QCOMPARE(m_process->started.size(), 2);
    // One empty argument, not an empty list: the argument is passed even when there is nothing to
    // look up.
    QCOMPARE(m_process->started.last().second, (QStringList{QString()}));

    // With the program's own dictionary view serving the request, the text
    // goes there and no program is started.
    m_config->setConfig(Vesk::Feature::DictionaryView, true);
    QStringList asked;
    auto* controller = Vesk::ApplicationController::instance();
    // The connection is kept so that it can be cut below. Its context object is the test class,
    // which lives on, so it would otherwise go on serving the request in later tests.
    const auto served = connect(controller, &Vesk::ApplicationController::showDictionary, this,
                                [&asked](const QString& text) { asked << text; });
    edit->setFocus();
    edit->selectAll();
    QMetaObject::invokeMethod(&menu, "openDictionary");
    QCOMPARE(asked, (QStringList{"a text; with 'quotes' & more"}));
    // Still the two starts from before: the request went to the view instead.
    QCOMPARE(m_process->started.size(), 2);
    disconnect(served);
    // Nothing serves it: the dictionary program again.
    QMetaObject::invokeMethod(&menu, "openDictionary");
    // The switch is still on here. It takes both the switch and a connected receiver to keep the
    // dictionary program from starting.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(m_process->started.size(), 3);
    m_config->setConfig(Vesk::Feature::DictionaryView, false);
}

void TestMainMenu::languageSubmenuNeedsTwoLanguages()
{
    QWidget window;
    MainMenu menu(&window);
    QStringList languages;
    // The star marks the checked entry, so one comparison covers names, order and the current
    // language.
    for (QAction* a : menu.languageMenu()->actions())
        languages << a->text() + (a->isChecked() ? "*" : "");
    QCOMPARE(languages, (QStringList{"English*", "Persian"}));
    // The new ending hides the file from the search for translations and leaves Persian as the
    // single language. A second menu is built for this state, and the name is put back since the
    // root is shared.
    QFile::rename(m_root.filePath(QStringLiteral("Translations/vesk_en.qm")),
                  m_root.filePath(QStringLiteral("Translations/vesk_en.hidden")));
    MainMenu single(&window);
    QVERIFY(!openedEntries(single, nullptr).contains(QStringLiteral("<Languages>")));
    QFile::rename(m_root.filePath(QStringLiteral("Translations/vesk_en.hidden")),
                  m_root.filePath(QStringLiteral("Translations/vesk_en.qm")));

    // Choosing a language makes it the default one and turns the menu.
    QSignalSpy reinstall(&menu, &MainMenu::reinstallTranslator);
    // Index 1 is Persian according to the list checked above.
    menu.languageMenu()->actions().at(1)->trigger();
    QCOMPARE(reinstall.count(), 1);
    QCOMPARE(QLocale().language(), QLocale::Persian);
    QCOMPARE(menu.menu()->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(menu.languageMenu()->actions().at(1)->isChecked());
    // The next start speaks it too.
    QCOMPARE(Vesk::Settings::readSplashLocal(QLocale(QLocale::German)).language(), QLocale::Persian);
    // Back to English, because init() resets the default locale but neither the application's
    // layout direction nor the stored language.
    menu.languageMenu()->actions().at(0)->trigger();
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(Vesk::Settings::readSplashLocal(QLocale(QLocale::German)).language(), QLocale::English);
}

void TestMainMenu::logInEntryFollowsSignIn()
{
    QWidget window;
    MainMenu menu(&window);
    QSettings account(Vesk::Settings::accountFilePath(), QSettings::IniFormat);
    account.setValue(QStringLiteral("personId"), QStringLiteral("p1"));
    account.setValue(QStringLiteral("name"), QStringLiteral("Sara Reader"));
    // Writes the account out before the signal is sent, so that it is on disk when the menu learns
    // of the login.
    account.sync();
    emit Vesk::ApplicationController::instance()->loggedIn();
    QCOMPARE(openedEntries(menu, nullptr).first(), QStringLiteral("Sara Reader"));
}

void TestMainMenu::requestsReachTheController()
{
    QWidget window;
    MenuHelper helper(&window);
    auto* controller = Vesk::ApplicationController::instance();
    // Without this call the helper's menu and the controller are not joined, and the spies below
    // would stay at zero.
    helper.connectToController(controller);
    QSignalSpy login(controller, &Vesk::ApplicationController::login);
    QSignalSpy help(controller, &Vesk::ApplicationController::showHelp);
    QSignalSpy about(controller, &Vesk::ApplicationController::showAbout);
    QSignalSpy close(controller, &Vesk::ApplicationController::closeApp);
    // The signals are emitted directly, without opening the menu, so the test covers the wiring
    // between menu and controller alone.
    emit helper.mainMenu()->login();
    emit helper.mainMenu()->help();
    emit helper.mainMenu()->about();
    emit helper.mainMenu()->closeApp();
    QCOMPARE(login.count(), 1);
    // The controller's login request carries a flag that the emission above does not mention;
    // through the menu it arrives as false.
    QCOMPARE(login.first().first().toBool(), false);
    QCOMPARE(help.count(), 1);
    QCOMPARE(about.count(), 1);
    QCOMPARE(close.count(), 1);
}

// An entry whose request no view of the program serves (a subsystem not
// built) is shown disabled, and comes alive once a view serves it.
void TestMainMenu::requestsNoViewServesAreDisabled()
{
    QWidget window;
    MainMenu menu(&window);
    // Opens the menu anew at each call, so the enabled states belong to the connections that exist
    // at that moment.
    const auto enabledEntries = [&menu] {
        QStringList enabled;
        QTimer::singleShot(0, menu.menu(), [&] {
            for (QAction* a : menu.menu()->actions())
                if (!a->isSeparator() && !a->menu() && a->isEnabled())
                    enabled << entryName(a);
            menu.menu()->close();
        });
        menu.execMenu(nullptr);
        return enabled;
    };
    const QStringList before = enabledEntries();
    for (const char* entry : {"Bibliography", "Update", "Send Comment"})
        QVERIFY2(!before.contains(QLatin1String(entry)), entry);
    // Help is enabled in the same opening, so the three entries above are not disabled merely
    // because the whole menu is.
    QVERIFY(before.contains(QStringLiteral("&Help")));

    auto* controller = Vesk::ApplicationController::instance();
    // Serves as the connections' context object. They end with it when the test returns, and the
    // controller is again without these receivers.
    QObject view;
    QObject::connect(controller, &Vesk::ApplicationController::updateApp, &view, [] {});
    QObject::connect(controller, &Vesk::ApplicationController::showBibliography, &view, [] {});
    const QStringList after = enabledEntries();
    QVERIFY(after.contains(QStringLiteral("Update")));
    QVERIFY(after.contains(QStringLiteral("Bibliography")));
}

// The gallery and the phrase indices are offered, after the bibliography,
// only by a program that shows them.
void TestMainMenu::toolEntryOnlyWhereServed_data()
{
    QTest::addColumn<QString>("entry");
    // Selects which of the two controller signals the test connects to.
    QTest::addColumn<bool>("phraseIndices");
    QTest::newRow("gallery") << QStringLiteral("Gallery") << false;
    QTest::newRow("phrase indices") << QStringLiteral("Phrase Indices") << true;
}

void TestMainMenu::toolEntryOnlyWhereServed()
{
    QFETCH(QString, entry);
    QFETCH(bool, phraseIndices);
    QWidget window;
    MainMenu menu(&window);
    // Nothing serves the request yet, so the entry must be absent and not just disabled.
    QVERIFY(!openedEntries(menu, nullptr).contains(entry));

    auto* controller = Vesk::ApplicationController::instance();
    QObject view;
    int shown = 0;
    if (phraseIndices)
        QObject::connect(controller, &Vesk::ApplicationController::showPhraseIndices, &view,
                         [&shown] { ++shown; });
    else
        QObject::connect(controller, &Vesk::ApplicationController::showGallery, &view, [&shown] { ++shown; });
    const QStringList entries = openedEntries(menu, nullptr);
    // Takes two entries starting at Bibliography, which checks presence and position together: the
    // new entry has to come directly after it.
    QCOMPARE(entries.mid(entries.indexOf(QStringLiteral("Bibliography")), 2),
             (QStringList{"Bibliography", entry}));
    // The actions are still in the menu after it has closed, so the entry can be triggered without
    // opening it again.
    for (QAction* a : menu.menu()->actions())
        if (entryName(a) == entry)
            a->trigger();
    QCOMPARE(shown, 1);
}

// In a right-to-left menu a long entry, as Persian and Arabic ones are,
// widens the menu: its shortcut is not printed over it.
void TestMainMenu::longEntryLeavesRoomForItsShortcut()
{
    QWidget window;
    window.show();
    MainMenu menu(&window);
    // Index 1 is Persian, which turns the menu right to left.
    menu.languageMenu()->actions().at(1)->trigger();
    const QString entry = QString::fromUtf8("إرسال ملاحظة طويلة إلى فريق البرنامج");
    int needed = 0;
    int width = 0;
    QTimer::singleShot(0, menu.menu(), [&] {
        // Looks the entry up by its shortcut, since its text may depend on the language.
        for (QAction* a : menu.menu()->actions())
            if (a->shortcut() == QKeySequence(QStringLiteral("Ctrl+M")))
                a->setText(entry);
        // The text changed while the menu was open, so the menu has to measure itself again before
        // its width is read.
        menu.menu()->adjustSize();
        const QFontMetrics metrics = menu.menu()->fontMetrics();
        // The entry, its shortcut, and the icon column the theme draws.
        needed = metrics.horizontalAdvance(entry) + metrics.horizontalAdvance(QStringLiteral("Ctrl+M")) + 37;
        width = menu.menu()->width();
        menu.menu()->close();
    });
    menu.execMenu(nullptr);
    // Shows that the timer ran and that the font gave real widths; otherwise the comparison after
    // it would hold for nothing.
    QVERIFY(needed > 37);
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 wide for %2").arg(width).arg(needed)));
    // The direction applies to the whole application, so it is turned back for the tests that
    // follow.
    menu.languageMenu()->actions().at(0)->trigger();
}

void TestMainMenu::languageEntriesBesideTheIconStrip_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("left to right") << int(QLocale::English);
    QTest::newRow("right to left") << int(QLocale::Persian);
}

// Each language's name is drawn whole beside the icon strip (the theme draws
// it 37 pixels wide at the menu's start), in either direction: the ink of an
// unchecked entry lies between the strip and the menu's far border.
void TestMainMenu::languageEntriesBesideTheIconStrip()
{
    QFETCH(int, language);
    // The theme's pictures: the strip's border is drawn only with them.
    QVERIFY(
        QResource::registerResource(Vesk::Testing::buildRoot() + QStringLiteral("/Bin/Vesk.UI.Theme.bin")));
    // A failed check returns early from the test; the guard takes the resource out in that case
    // too.
    const auto unregister = qScopeGuard([] {
        QResource::unregisterResource(Vesk::Testing::buildRoot() + QStringLiteral("/Bin/Vesk.UI.Theme.bin"));
    });
    QWidget window;
    window.show();
    MainMenu menu(&window);
    // Finds the entry by the locale it carries, not by its position or its translated name.
    for (QAction* a : menu.languageMenu()->actions())
        if (a->data().toLocale().language() == QLocale::Language(language))
            a->trigger();
    QCOMPARE(int(QLocale().language()), language);
    QMenu* languages = menu.languageMenu();
    const bool rtl = languages->layoutDirection() == Qt::RightToLeft;
    QCOMPARE(rtl, language == QLocale::Persian);
    // popup() returns at once, unlike exec(), so the test itself can wait for the menu and render
    // it.
    languages->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(languages));
    QImage image(languages->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    languages->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Closed before the checks, so that a failing one does not leave a popup open.
    languages->close();

    constexpr int strip = 37;
    for (QAction* a : languages->actions()) {
        // The mark of the checked entry may lie in the strip, and its dark pixels would be taken
        // for the text.
        if (a->isChecked())
            continue;
        const QRect item = languages->actionGeometry(a);
        QVERIFY(item.width() > strip);
        int first = -1;
        int last = -1;
        // Goes through the columns from left to right; one pixel darker than middle grey makes a
        // column count as ink. Rows at the edges are left out: in an item 20 high starting at 0,
        // bottom() is 19 and rows 2 to 17 are looked at.
        for (int x = item.left(); x <= item.right(); ++x)
            for (int y = item.top() + 2; y < item.bottom() - 1; ++y)
                if (qGray(image.pixel(x, y)) < 128) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        const QString where = QStringLiteral("%1: ink %2..%3 in %4..%5")
                                  .arg(entryName(a))
                                  .arg(first)
                                  .arg(last)
                                  .arg(item.left())
                                  .arg(item.right());
        // Must come before the side checks: with no ink both values are -1, and the right-to-left
        // comparison would then succeed for an empty entry.
        QVERIFY2(first >= 0, qPrintable(where));
        // The strip lies where reading starts. For an item from 0 to 199, left-to-right ink must
        // begin after 37 and right-to-left ink must end before 162.
        if (rtl)
            QVERIFY2(last < item.right() - strip, qPrintable(where));
        else
            QVERIFY2(first > item.left() + strip, qPrintable(where));
    }
    for (QAction* a : menu.languageMenu()->actions())
        if (a->data().toLocale().language() == QLocale::English)
            a->trigger();
}

// The moc file is included after this line because a Q_OBJECT class declared in a .cpp file needs
// its meta-object code in the same translation unit.
VESK_TEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
