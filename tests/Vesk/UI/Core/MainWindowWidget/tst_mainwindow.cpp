/*
 * Checks the main window at three levels: the MainWindowWidget with its pages, caption and log-in
 * label, the FramedMainWindow around it, and the FrameWrapper that carries a framed window inside
 * its own top-level window. Tests about hit points, dragging and visibility show real windows and
 * wait for them, since positions mean little before the layout is done. Imports, log-ins and
 * maximizing arrive as signals of the shared ApplicationController, while spies record what the
 * window asks for in return. Blinking and progress updates depend on the event loop and are
 * therefore checked with repeated tries. A fresh AppConfig and the English locale are set before a
 * test starts.
 */
#include "Vesk/UI/Core/FrameWrapper/FrameWrapper.h"
#include "Vesk/UI/Core/HelpWidget/HelpWidget.h"
#include "Vesk/UI/Core/MainMenu/MainMenu.h"
#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"
#include "Vesk/UI/Core/MainWindowWidget/MainWindowWidget.h"
#include "Vesk/UI/Core/Page1/Page1.h"
#include "Vesk/UI/Core/WinTaskbarProgress/WinTaskbarProgress.h"

#include "core/base/Progress.h"
#include "core/controller/ApplicationController.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "platform/os/TaskbarProgress.h"

#include "tests/support/TestSupport.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResource>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>

using namespace Vesk::UI::Core;

namespace {
// Turns a source text into upper case, whatever its context, so a test can recognise a
// retranslated text without needing a translation file.
class UpperTranslator : public QTranslator
{
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return QString::fromUtf8(source).toUpper();
    }
    // No file is loaded, so the base class would call itself empty, and installTranslator() sends
    // no language change for an empty translator.
    bool isEmpty() const override { return false; }
};

// A frameless top-level window that hosts a framed main window.
class Host : public QWidget, public IRelation
{
public:
    // Records the announcement and does nothing else, so a test can see who announced itself, how
    // often and in which role.
    void addRelatedWidget(QObject* widget, WidgetRole role) override { got << qMakePair(widget, role); }
    QList<QPair<QObject*, WidgetRole>> got;
};

// Gives screen coordinates, the form that isInCaption() is asked in.
QPoint centreOf(const QWidget* w)
{
    return w->mapToGlobal(w->rect().center());
}
} // namespace

// The tests build their windows themselves and hold none in the class. The windows are thus
// destroyed, and their connections to the shared controller cut, before cleanup() removes the
// AppConfig.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void untitledPagesAreNumbered();
    void titlesFollowPages();
    void currentIndexSignals();
    void pagesOutOfRange();
    void hiddenMainTabButtons();
    void languageChangeRetranslates();
    void styledTabPage();

    void captionHitTest();
    void captionFocusLook();
    void captionStripsKeepTheirSides();
    void menuButtonBlinksUntilUsed();
    void whatsThisBeforeHelpIsMade();
    void closeButtonReturnsToStartPage();
    void doubleClickOnCaptionAsksForNormalSize();

    void logInLabel();
    void importProgressStates();
    void importPercentInTheLanguage_data();
    void importPercentInTheLanguage();
    void hiddenLabelShowsForImport();

    void stateThroughTheRegistry();

    void framedWindowPages();
    void framedWindowPageTitle();
    void framedWindowInRelationHost();
    void controllerMaximizes();
    void wrapperCarriesFramedWindow();

private:
    // The installed AppConfig of the running test, kept to set switches. Some are set before a
    // window is built, others while it exists.
    std::shared_ptr<Vesk::AppConfig> m_config;
};

void TestMainWindow::initTestCase()
{
    // A queued connection or a QSignalSpy can carry a value only if its type is known to the
    // meta-type system.
    qRegisterMetaType<QLocale::Language>();
    // The pictures (log-in, loading) come from the theme.
    QVERIFY(
        QResource::registerResource(Vesk::Testing::buildRoot() + QStringLiteral("/Bin/Vesk.UI.Theme.bin")));
}

void TestMainWindow::init()
{
    // The percent test sets Persian and Arabic defaults, whereas the other tests expect English
    // texts and digits.
    QLocale::setDefault(QLocale(QLocale::English));
    m_config = std::make_shared<Vesk::AppConfig>();
    Vesk::AppConfig::setInstance(m_config);
}

void TestMainWindow::cleanup()
{
    Vesk::AppConfig::setInstance(nullptr);
    // The log-in test writes an account; left in place, it would change the label's tooltip in the
    // tests after it.
    QFile::remove(Vesk::Settings::accountFilePath());
}

void TestMainWindow::untitledPagesAreNumbered()
{
    MainWindowWidget window(nullptr);
    QList<QWidget*> pages;
    for (int i = 0; i < 3; ++i) {
        // The pages get no title, so the window has to name them. The pointers are kept because
        // removing a page does not delete it.
        pages << new QWidget;
        window.addPage(pages.last());
    }
    QCOMPARE(window.count(), 3);
    for (int i = 0; i < 3; ++i) {
        // The number is written into the page's own title as well, not just into the tab's text
        // and tooltip.
        QCOMPARE(pages[i]->windowTitle(), QStringLiteral("Page %1").arg(i + 1));
        QCOMPARE(window.getTabWidget()->tabText(i), QStringLiteral("Page %1").arg(i + 1));
        QCOMPARE(window.getTabWidget()->tabToolTip(i), QStringLiteral("Page %1").arg(i + 1));
    }
    window.removePage(1);
    // A removed page remains a child of the tab widget's inner stack, as with
    // QTabWidget::removeTab(), and so is still owned by the window.
    QCOMPARE(pages[1]->parentWidget(), window.getTabWidget()->findChild<QStackedWidget*>());
    auto* next = new QWidget;
    window.insertPage(0, next);
    // The number follows the count of pages, not the position: two pages are left, so the new one
    // becomes "Page 3" although it is inserted at index 0.
    QCOMPARE(next->windowTitle(), QStringLiteral("Page 3"));
    QCOMPARE(window.indexOf(next), 0);
    // Deleting the page takes it out of its parent's children, so the window does not delete it a
    // second time.
    delete pages[1];
}

void TestMainWindow::titlesFollowPages()
{
    MainWindowWidget window(nullptr);
    auto* page = new QLabel;
    page->setWindowTitle(QStringLiteral("Library"));
    window.addPage(page);
    // Created after the page was added, so it counts the later title change and nothing that
    // happened during insertion.
    QSignalSpy titled(&window, &MainWindowWidget::pageTitleChanged);
    page->setWindowTitle(QStringLiteral("Books"));
    QCOMPARE(window.getTabWidget()->tabText(0), QStringLiteral("Books"));
    QCOMPARE(window.getTabWidget()->tabToolTip(0), QStringLiteral("Books"));
    QCOMPARE(titled.count(), 1);
    QCOMPARE(titled.first().first().toString(), QStringLiteral("Books"));
}

void TestMainWindow::currentIndexSignals()
{
    MainWindowWidget window(nullptr);
    window.addPage(new QWidget);
    window.addPage(new QWidget);
    QSignalSpy changed(&window, &MainWindowWidget::currentIndexChanged);
    window.setCurrentIndex(1);
    // One change of page is announced twice, and setting the same index again adds one more for a
    // total of three. Receivers have to cope with an index they already know.
    QCOMPARE(changed.count(), 2);
    window.setCurrentIndex(1);
    QCOMPARE(changed.count(), 3);
}

void TestMainWindow::pagesOutOfRange()
{
    MainWindowWidget window(nullptr);
    window.addPage(new QWidget);
    QVERIFY(!window.widget(-1));
    // With one page the valid index is 0, so -1 and 1 are the nearest values outside the range;
    // both give null, not a failure.
    QVERIFY(!window.widget(window.count()));
    // Both global search accessors can return null, so a caller has to check before using them.
    QVERIFY(!window.getGlobalSearchlineEdit());
    QVERIFY(!window.getGlobalSearchButton());
    QLabel stranger;
    QCOMPARE(window.indexOf(&stranger), -1);
}

void TestMainWindow::hiddenMainTabButtons()
{
    MainWindowWidget window(nullptr);
    QVERIFY(!window.isMainTabWidgetButtonsHidden());
    window.setHiddenMainTabWidgetButtons(true);
    // The property reads as "1" or "0". A bool stored there would read as "true" or "false", and a
    // style rule or check that looks for the digits would not match it.
    QCOMPARE(window.getTabWidget()->property("HiddenMainTabWidgetTabButton").toString(), QStringLiteral("1"));
    QVERIFY(window.isMainTabWidgetButtonsHidden());
    window.setHiddenMainTabWidgetButtons(false);
    QCOMPARE(window.getTabWidget()->property("HiddenMainTabWidgetTabButton").toString(), QStringLiteral("0"));
}

void TestMainWindow::languageChangeRetranslates()
{
    MainWindowWidget window(nullptr);
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("Library"));
    window.addPage(page);
    QCOMPARE(window.getGlobalVeskButton()->toolTip(), QStringLiteral("Vesk (Alt+F)"));
    QSignalSpy translated(&window, &MainWindowWidget::translateDynamicObjectsText);
    UpperTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // Installing the translator posts the language change to the widgets; this delivers it at
    // once, without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(window.getTabWidget()->tabText(0), QStringLiteral("LIBRARY"));
    // The tab shows the translation while the page keeps its source title, so that a later
    // language change can start from the source again.
    QCOMPARE(page->windowTitle(), QStringLiteral("Library"));
    QCOMPARE(window.getGlobalVeskButton()->toolTip(), QStringLiteral("OPEN MENU"));
    QCOMPARE(window.loginLabel()->toolTip(), QStringLiteral("LOG IN"));
    QVERIFY(translated.count() >= 1);
    QCoreApplication::removeTranslator(&translator);
}

void TestMainWindow::styledTabPage()
{
    MainWindowWidget window(nullptr);
    auto* content = new QLabel(QStringLiteral("x"));
    content->setWindowTitle(QStringLiteral("Styled"));
    // Carries the content and its margins in, and the made page out: tabPage is filled by the call
    // that follows.
    MainTabWidget tab(content, QMargins(1, 2, 3, 4));
    window.addWidgetToTabPage2(tab);
    QVERIFY(tab.tabPage);
    QCOMPARE(window.getTabWidget()->tabText(0), QStringLiteral("Styled"));
    // Unlike addPage(), this way of adding a page sets no tooltip on the tab.
    QVERIFY(window.getTabWidget()->tabToolTip(0).isEmpty());
    // Four different margins, so that a swapped pair would be noticed.
    QCOMPARE(tab.tabPage->layout()->contentsMargins(), QMargins(1, 2, 3, 4));
    QCOMPARE(tab.tabPage->property("veskStyleSheetType").toString(), QStringLiteral("veskBgTabWidget"));
}

void TestMainWindow::captionHitTest()
{
    MainWindowWidget window(nullptr);
    window.addPage(new QLabel(QStringLiteral("one")));
    window.addPage(new QLabel(QStringLiteral("two")));
    window.resize(900, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.gotoLibraryPage();
    // Lets the layout settle after the switch of page; the points below are taken from the
    // widgets' final positions.
    QCoreApplication::processEvents();
    QTabBar* bar = window.getTabWidget()->tabBar();
    const QPoint onTab = centreOf(bar);
    QVERIFY(!window.isInCaption(onTab.x(), onTab.y()));
    // Five pixels from the bar's left edge there is no tab, so this empty part of the bar counts
    // as caption and can be used to drag the window.
    const QPoint barStart = bar->mapToGlobal(QPoint(5, bar->height() / 2));
    QVERIFY(window.isInCaption(barStart.x(), barStart.y()));
    // The buttons lie in the caption strip but must not count as caption, or a press on them would
    // move the window instead of reaching them.
    for (const char* name : {"btnClose", "btnMaxNor", "btnMin", "btnHelp", "btnVesk"}) {
        const QPoint p = centreOf(window.findChild<QWidget*>(QLatin1String(name)));
        QVERIFY2(!window.isInCaption(p.x(), p.y()), name);
    }
    const QPoint title = centreOf(window.findChild<QWidget*>(QStringLiteral("labelCaption")));
    QVERIFY(window.isInCaption(title.x(), title.y()));
    const QPoint onLabel = centreOf(window.loginLabel());
    QVERIFY(!window.isInCaption(onLabel.x(), onLabel.y()));
    // The point was computed while the label was shown. Hiding the label gives its area back to
    // the caption.
    window.loginLabel()->hide();
    QVERIFY(window.isInCaption(onLabel.x(), onLabel.y()));
    const QPoint inside = window.getTabWidget()->mapToGlobal(QPoint(100, 300));
    QVERIFY(!window.isInCaption(inside.x(), inside.y()));

    window.setCurrentPage(0);
    // The same point on another page of the stack: what counts as caption depends on the page that
    // is shown.
    QVERIFY(!window.isInCaption(title.x(), title.y()));
    // Looked at before the start page paints: without its pictures it would
    // send the window on to the library.
    window.setCurrentPage(1);
    const QPoint startPoint = window.startPage()->mapToGlobal(QPoint(10, 400));
    // Compares with the start page's own answer instead of a fixed one, since the window leaves
    // the decision to that page.
    QCOMPARE(window.isInCaption(startPoint.x(), startPoint.y()),
             window.startPage()->isInCaption(startPoint.x(), startPoint.y()));
}

void TestMainWindow::captionFocusLook()
{
    MainWindowWidget window(nullptr);
    auto* tabBg = window.findChild<QWidget*>(QStringLiteral("tabBgWidget"));
    // A new window has the inactive look until it is told that it has the focus.
    QCOMPARE(tabBg->property("veskStyleSheetType").toString(), QStringLiteral("captionBarBgInactive"));
    window.setCaptionFocused(true);
    QCOMPARE(tabBg->property("veskStyleSheetType").toString(), QStringLiteral("captionBarBgActive"));
    window.setCaptionFocused(false);
    QCOMPARE(tabBg->property("veskStyleSheetType").toString(), QStringLiteral("captionBarBgInactive"));
}

// The window's buttons at the right and the menu at the left, shown, in
// either direction and after a switch while the window is up.
void TestMainWindow::captionStripsKeepTheirSides()
{
    MainWindowWidget window(nullptr);
    window.resize(800, 600);
    auto* buttons = window.findChild<QWidget*>(QStringLiteral("winBtnBgWidget"));
    auto* menu = window.findChild<QWidget*>(QStringLiteral("veskBtnBgWidget"));
    QVERIFY(buttons && menu);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The third value repeats the first, so the way back from right-to-left is covered too.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft, Qt::LeftToRight}) {
        window.setLayoutDirection(direction);
        QTRY_VERIFY(buttons->isVisible() && menu->isVisible());
        // Both positions are mapped to the window, because the strips' own coordinates depend on
        // their parents. The try is repeated as the new layout is applied later.
        QTRY_VERIFY(buttons->mapTo(&window, QPoint()).x() > menu->mapTo(&window, QPoint()).x());
    }
}

void TestMainWindow::menuButtonBlinksUntilUsed()
{
    MainWindowWidget window(nullptr);
    QPushButton* button = window.getGlobalVeskButton();
    // The blinking consists of toggling the checked state, which works only while the button is
    // checkable.
    QVERIFY(button->isCheckable());
    // The phase at this point is unknown, so the test waits for the opposite state rather than for
    // a given one.
    const bool first = button->isChecked();
    QTRY_COMPARE_WITH_TIMEOUT(button->isChecked(), !first, 2000);
    // The click opens the menu and would not return while it is open; the timer closes it from
    // inside.
    QTimer::singleShot(0, &window, [&window] { window.menuHelper()->mainMenu()->menu()->close(); });
    button->click();
    // Using the button once ends the blinking for good: it is no longer checkable and has to be
    // left in the unchecked look.
    QVERIFY(!button->isCheckable());
    QVERIFY(!button->isChecked());
    // A blink that does not come shows nothing: longer than one blink (0.9 s).
    QTest::qWait(1000);
    QVERIFY(!button->isChecked());
}

// The help window is made on first use; a "What's this?" click before then
// still brings it up, once.
void TestMainWindow::whatsThisBeforeHelpIsMade()
{
    MainWindowWidget window(nullptr);
    QVERIFY(!window.findChild<HelpWidget*>());
    QWidget target;
    // Sent to a widget that has no relation to the window, so the window has to notice such events
    // anywhere in the application.
    QHelpEvent click(QEvent::WhatsThis, QPoint(1, 1), QPoint(1, 1));
    QVERIFY(QCoreApplication::sendEvent(&target, &click));
    const QList<HelpWidget*> made = window.findChildren<HelpWidget*>();
    QCOMPARE(made.size(), 1);
    QVERIFY(made.first()->isVisible());
    // The accessor returns the help window that the click created and does not make another.
    QCOMPARE(window.helpWidget(), made.first());

    // Hidden, not deleted: the second click has to bring the same object back.
    made.first()->hide();
    QHelpEvent again(QEvent::WhatsThis, QPoint(1, 1), QPoint(1, 1));
    QCoreApplication::sendEvent(&target, &again);
    QCOMPARE(window.findChildren<HelpWidget*>().size(), 1);
    QVERIFY(made.first()->isVisible());
}

void TestMainWindow::closeButtonReturnsToStartPage()
{
    MainWindowWidget window(nullptr);
    QSignalSpy closing(&window, &MainWindowWidget::closeBtnClicked);
    auto* close = window.findChild<QPushButton*>(QStringLiteral("btnClose"));
    // A start page without its pictures cannot be shown: the button closes.
    window.gotoLibraryPage();
    close->click();
    // Index 2 is the library in the window's stack and index 1 the start page. The close request
    // went out and the page stayed.
    QCOMPARE(window.stackWidgetIndex(), 2);
    QCOMPARE(closing.count(), 1);

    // With a resource path set the start page can be shown, so the same button now goes back to
    // it, and the count of close requests remains 1.
    window.setPage1ResourceFilePath(QStringLiteral("Bin/StartPage.bin"));
    close->click();
    QCOMPARE(window.stackWidgetIndex(), 1);
    QCOMPARE(closing.count(), 1);
    // This switch rules the start page out even though its path is still set, so the button closes
    // again.
    m_config->setConfig(Vesk::Feature::NoStartPage, true);
    close->click();
    QCOMPARE(closing.count(), 2);
    window.setPage1ResourceFilePath(QString());
}

void TestMainWindow::doubleClickOnCaptionAsksForNormalSize()
{
    MainWindowWidget window(nullptr);
    window.addPage(new QLabel(QStringLiteral("one")));
    window.resize(900, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.gotoLibraryPage();
    QCoreApplication::processEvents();
    QSignalSpy asked(&window, &MainWindowWidget::maxNormBtnClicked);
    auto* title = window.findChild<QWidget*>(QStringLiteral("labelCaption"));
    QTest::mouseDClick(title, Qt::LeftButton, {}, title->rect().center());
    QCOMPARE(asked.count(), 1);
    // False asks for the normal size, true would ask for a maximized window. The window is not
    // maximized here, and the request is sent all the same.
    QCOMPARE(asked.first().first().toBool(), false);
}

void TestMainWindow::logInLabel()
{
    MainWindowWidget window(nullptr);
    window.show();
    QLabel* label = window.loginLabel();
    // Uses isHidden() rather than isVisible(), because it tells whether the label itself was
    // hidden, regardless of its parents.
    QVERIFY(!label->isHidden());
    QCOMPARE(label->toolTip(), QStringLiteral("Log in"));
    QVERIFY(label->pixmap() && !label->pixmap()->isNull());

    QSignalSpy login(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::login);
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(login.count(), 1);
    QCOMPARE(login.first().first().toBool(), false);

    QSettings account(Vesk::Settings::accountFilePath(), QSettings::IniFormat);
    account.setValue(QStringLiteral("personId"), QStringLiteral("p1"));
    account.setValue(QStringLiteral("name"), QStringLiteral("Sara Reader"));
    account.sync();
    // The label reads the account again on this signal; writing the file alone would not change
    // it.
    emit Vesk::ApplicationController::instance()->loggedIn();
    QCOMPARE(label->toolTip(), QStringLiteral("Sara Reader"));

    QFile::remove(Vesk::Settings::accountFilePath());
    m_config->setConfig(Vesk::Feature::NoSignIn, true);
    // A second window is built after the switch is set, so that its label is hidden from
    // construction on.
    MainWindowWidget edition(nullptr);
    edition.show();
    QVERIFY(edition.loginLabel()->isHidden());
}

void TestMainWindow::importProgressStates()
{
    MainWindowWidget window(nullptr);
    window.addPage(new QLabel(QStringLiteral("page")));
    window.gotoLibraryPage();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLabel* label = window.loginLabel();
    Vesk::Progress plain;
    // Two ranges in one call: 8 for the whole and 20 for the current part. setValue() below takes
    // its two values in the same order.
    plain.setRange(8, 20);
    plain.setLabelText(QStringLiteral("Importing"));
    Vesk::Progress search;
    search.setRange(4, 4);
    emit Vesk::ApplicationController::instance()->showImportProgress(&plain, false);
    // The flag separates two modes, which can run side by side. While both do, the label shows the
    // plain import's text.
    emit Vesk::ApplicationController::instance()->showImportProgress(&search, true);
    QCOMPARE(label->toolTip(), QStringLiteral("Importing"));
    QVERIFY(window.taskbarProgress());
    plain.setValue(3, 7);
    // The label uses the first pair: 3 of 8 is 37.5, shown as 37%. The taskbar uses the second
    // pair, 7 of 20.
    QTRY_COMPARE(label->toolTip(), QStringLiteral("Importing\n37%"));
    QTRY_VERIFY(window.taskbarProgress()->progress());
    // Values from before the window was there are lost; the next one shows.
    plain.setValue(3, 7);
    QTRY_COMPARE(window.taskbarProgress()->progress()->value(), 7);
    QCOMPARE(window.taskbarProgress()->progress()->maximum(), 20);

    // A click during an import asks for nothing.
    QSignalSpy login(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::login);
    // The label is the log-in button at other times; during an import the same click must not open
    // the log-in.
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(login.count(), 0);

    // A second import of a busy mode waits unseen.
    Vesk::Progress another;
    another.setLabelText(QStringLiteral("Another"));
    emit Vesk::ApplicationController::instance()->showImportProgress(&another, false);
    QCOMPARE(label->toolTip(), QStringLiteral("Importing\n37%"));

    plain.finish();
    // The plain import is done but the search one is not, so the taskbar display has to stay.
    QTRY_VERIFY(window.taskbarProgress()->isVisible());
    search.finish();
    // Just when both modes are free does the label return to its log-in state and the taskbar
    // display go away.
    QTRY_COMPARE(label->toolTip(), QStringLiteral("Log in"));
    QVERIFY(!window.taskbarProgress()->isVisible());

    // A finished progress is not shown; one that goes away ends its mode.
    Vesk::Progress done;
    done.finish();
    emit Vesk::ApplicationController::instance()->showImportProgress(&done, false);
    QCOMPARE(label->toolTip(), QStringLiteral("Log in"));
    // Made on the heap so that it can be deleted in the middle of its import, without finish()
    // being called.
    auto* vanishing = new Vesk::Progress;
    vanishing->setLabelText(QStringLiteral("Vanishing"));
    emit Vesk::ApplicationController::instance()->showImportProgress(vanishing, false);
    QCOMPARE(label->toolTip(), QStringLiteral("Vanishing"));
    delete vanishing;
    QTRY_COMPARE(label->toolTip(), QStringLiteral("Log in"));
}

// The import's share done, in the interface's digits and percent sign.
void TestMainWindow::importPercentInTheLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("percent");
    // The Persian and Arabic digits look alike but are different characters, so each language
    // needs its own expected text.
    QTest::newRow("fa") << QLocale(QLocale::Persian, QLocale::Iran) << QStringLiteral("۳۷٪");
    QTest::newRow("ar") << QLocale(QLocale::Arabic) << QStringLiteral("٣٧٪");
    QTest::newRow("en") << QLocale(QLocale::English) << QStringLiteral("37%");
}

void TestMainWindow::importPercentInTheLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, percent);
    // Set before the window is built; init() brings English back for the next row.
    QLocale::setDefault(locale);
    MainWindowWidget window(nullptr);
    window.show();
    Vesk::Progress progress;
    // The same numbers as in importProgressStates(): 3 of 8 gives 37.
    progress.setRange(8, 20);
    progress.setLabelText(QStringLiteral("Importing"));
    emit Vesk::ApplicationController::instance()->showImportProgress(&progress, false);
    progress.setValue(3, 7);
    // No translator is installed, so the label text stays English, and the number is the part that
    // follows the locale.
    QTRY_COMPARE(window.loginLabel()->toolTip(), "Importing\n" + percent);
    progress.finish();
}

void TestMainWindow::hiddenLabelShowsForImport()
{
    m_config->setConfig(Vesk::Feature::NoSignIn, true);
    MainWindowWidget window(nullptr);
    window.show();
    QVERIFY(window.loginLabel()->isHidden());
    Vesk::Progress progress;
    emit Vesk::ApplicationController::instance()->showImportProgress(&progress, false);
    // An import overrides the switch: the label is the place where progress is shown, so it has to
    // appear even without sign-in.
    QVERIFY(!window.loginLabel()->isHidden());
    progress.finish();
    // At the end the label goes back to hidden, not to the "Log in" state.
    QTRY_VERIFY(window.loginLabel()->isHidden());
}

void TestMainWindow::stateThroughTheRegistry()
{
    // The classes put their registrations in a queue; until it is run, the map does not have to
    // contain them.
    Vesk::Serialization::runQueuedRegistrations();
    for (const char* name : {"Vesk::UI::Core::MainWindowWidget", "Vesk::UI::Core::FramedMainWindow"})
        QVERIFY(Vesk::Serialization::registeredObjectMap().contains(QLatin1String(name)));
    // False means that the class was already registered, which the queue has just done.
    QVERIFY(!Vesk::UI::registerSerializableObject<MainWindowWidget>());
    QVERIFY(!Vesk::UI::registerSerializableObject<FramedMainWindow>());

    FramedMainWindow saved;
    for (int i = 0; i < 3; ++i)
        saved.addPage(new QWidget);
    saved.setCurrentIndex(2);
    QByteArray bytes;
    {
        // The stream lives in its own block, so it is finished with the byte array before the
        // array is read.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(Vesk::Serialization::serialize(out, saved));
    }
    QVERIFY(!bytes.isEmpty());
    FramedMainWindow restored;
    // The pages have to be there before the state is read: the saved index 2 can be applied only
    // to a window that has a third page.
    for (int i = 0; i < 3; ++i)
        restored.addPage(new QWidget);
    QDataStream in(bytes);
    QVERIFY(Vesk::Serialization::deserialize(in, restored));
    QCOMPARE(restored.currentIndex(), 2);
    // A window with fewer pages keeps its selection.
    FramedMainWindow smaller;
    smaller.addPage(new QWidget);
    // A new stream, because the first one already stands at the end of the bytes.
    QDataStream again(bytes);
    Vesk::Serialization::deserialize(again, smaller);
    // The saved index 2 lies outside a window with one page and is ignored, not cut down to the
    // nearest page.
    QCOMPARE(smaller.currentIndex(), 0);
}

void TestMainWindow::framedWindowPages()
{
    FramedMainWindow window;
    QCOMPARE(window.mainPage(), FramedMainWindow::ePage1);
    QCOMPARE(window.getMainWindow()->stackWidgetIndex(), 1);
    window.setMainPage(FramedMainWindow::ePage2);
    QCOMPARE(window.mainPage(), FramedMainWindow::ePage2);
    window.setMainPage(FramedMainWindow::ePage1);
    QCOMPARE(window.mainPage(), FramedMainWindow::ePage1);
    window.getMainWindow()->setCurrentPage(0);
    // Stack index 0 is reported as ePage1 too, so mainPage() does not tell the first two pages of
    // the stack apart.
    QCOMPARE(window.mainPage(), FramedMainWindow::ePage1);
    QVERIFY(window.isWindow());
    // The inner main window draws the caption, so the frame's own caption widget is not shown.
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("captionWidget"))->isHidden());

    m_config->setConfig(Vesk::Feature::NoStartPage, true);
    FramedMainWindow noStart;
    QCOMPARE(noStart.mainPage(), FramedMainWindow::ePage2);
    noStart.setMainPage(FramedMainWindow::ePage1);
    // Without a start page a request for ePage1 is ignored and the window stays on ePage2.
    QCOMPARE(noStart.mainPage(), FramedMainWindow::ePage2);
}

void TestMainWindow::framedWindowPageTitle()
{
    FramedMainWindow window;
    QVERIFY(window.pageTitle().isEmpty());
    QVERIFY(!window.tabPropertyVisible());
    // With no page there is nothing to rename, and the text is not kept for later: the page added
    // next shows its own title.
    window.setPageTitle(QStringLiteral("ignored"));
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("First"));
    window.addPage(page);
    QCOMPARE(window.pageTitle(), QStringLiteral("First"));
    QVERIFY(window.tabPropertyVisible());
    QSignalSpy titled(window.getMainWindow(), &MainWindowWidget::pageTitleChanged);
    window.setPageTitle(QStringLiteral("Renamed"));
    QCOMPARE(titled.count(), 1);
    QCOMPARE(window.getMainWindow()->getTabWidget()->tabToolTip(0), QStringLiteral("Renamed"));
    window.removePage(0);
    // Adding a page switches this on, and removing the last one does not switch it off again.
    QVERIFY(window.tabPropertyVisible());
    // removePage() leaves the page alive, so the test deletes it itself.
    delete page;
}

void TestMainWindow::framedWindowInRelationHost()
{
    Host host;
    // A plain widget between the two: the framed window has to look further up than its direct
    // parent to find the host.
    auto* inner = new QWidget(&host);
    auto* window = new FramedMainWindow(inner);
    QCOMPARE(host.got.size(), 1);
    QCOMPARE(host.got.first().first, window);
    QCOMPARE(host.got.first().second, WidgetRole::None);
    // The host is changed by its new child: the framed window takes away the frame and background
    // of the window that carries it.
    QVERIFY(host.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(host.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!window->isWindow());
    QVERIFY(!window->getMainWindow()->isWindow());
    QVERIFY(window->isAncestorOf(window->getMainWindow()));

    QWidget plainParent;
    auto* plainWindow = new FramedMainWindow(&plainParent);
    QVERIFY(!plainWindow->isWindow());
    // A parent that is not an IRelation keeps its window flags, so embedding alone does not change
    // it.
    QVERIFY(!(plainParent.windowFlags() & Qt::FramelessWindowHint));
}

void TestMainWindow::controllerMaximizes()
{
    FramedMainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    emit Vesk::ApplicationController::instance()->maximizeMainWindow(true);
    // Checked straight after the signal, without waiting, so the connection has to act at once.
    QVERIFY(window.isMaximized());
    // The button's checked state has to follow a change that did not come from a click on it.
    QVERIFY(window.getMainWindow()->findChild<QPushButton*>(QStringLiteral("btnMaxNor"))->isChecked());
    emit Vesk::ApplicationController::instance()->maximizeMainWindow(false);
    QVERIFY(!window.isMaximized());
}

void TestMainWindow::wrapperCarriesFramedWindow()
{
    FrameWrapper wrapper;
    QVERIFY(wrapper.windowFlags() & Qt::FramelessWindowHint);
    // There is no framed window yet whose caption could take this title.
    wrapper.setWindowTitle(QStringLiteral("lost"));
    auto* first = new FramedMainWindow(&wrapper);
    // The wrapper learned of the window during its construction; the test does not hand it over.
    QCOMPARE(wrapper.framedMainWindow(), first);
    // Moving and sizing have to act on the wrapper, since the framed window is just a child inside
    // it.
    QCOMPARE(first->controlledWindow(), &wrapper);
    wrapper.setWindowTitle(QStringLiteral("Vesk"));
    auto* caption = first->getMainWindow()->findChild<QLabel*>(QStringLiteral("labelCaption"));
    QCOMPARE(caption->text(), QStringLiteral("Vesk"));
    QCOMPARE(caption->toolTip(), QStringLiteral("Vesk"));
    QLabel stranger;
    // A related widget that is not a framed window must not displace the one in use.
    wrapper.addRelatedWidget(&stranger, WidgetRole::None);
    QCOMPARE(wrapper.framedMainWindow(), first);
    auto* second = new FramedMainWindow(&wrapper);
    // The latest framed window wins. From here on titles go to it, and the first keeps the caption
    // it had.
    QCOMPARE(wrapper.framedMainWindow(), second);
    wrapper.setWindowTitle(QStringLiteral("Second"));
    QCOMPARE(second->getMainWindow()->findChild<QLabel*>(QStringLiteral("labelCaption"))->text(),
             QStringLiteral("Second"));
    QCOMPARE(caption->text(), QStringLiteral("Vesk"));

    // The wrapper's caption drags it, through the framed window.
    auto* layout = new QHBoxLayout(&wrapper);
    layout->setContentsMargins(0, 0, 0, 0);
    first->hide();
    layout->addWidget(second);
    second->getMainWindow()->addPage(new QLabel(QStringLiteral("page")));
    // The hit test above shows the title label counting as caption on the library page, so that
    // page is chosen for the drag.
    second->setMainPage(FramedMainWindow::ePage2);
    wrapper.setGeometry(50, 50, 900, 500);
    wrapper.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wrapper));
    // The framed window's content is shown inside the wrapper's window.
    QVERIFY(second->getMainWindow()->isVisible());
    QCOMPARE(second->getMainWindow()->window(), &wrapper);
    // The mouse events go to the native window, as real input does, so the position has to be in
    // its coordinates.
    QWindow* native = wrapper.windowHandle();
    const QPoint title = native->mapFromGlobal(
        centreOf(second->getMainWindow()->findChild<QWidget*>(QStringLiteral("labelCaption"))));
    QTest::mousePress(native, Qt::LeftButton, {}, title);
    QTest::mouseMove(native, title + QPoint(40, 10));
    // The wrapper stood at (50, 50) and the mouse moved by (40, 10), which gives (90, 60). The
    // window system may apply the move late, hence the repeated try.
    QTRY_COMPARE(wrapper.pos(), QPoint(90, 60));
    // Ends the drag, so that no button is left pressed when the wrapper is destroyed.
    QTest::mouseRelease(native, Qt::LeftButton, {}, title + QPoint(40, 10));
}

VESK_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
