/*
 * Exercises the help viewer and its map editor without a real browser or desktop: fakes take the
 * place of the web view and the desktop and record the addresses, scripts and external links they
 * are given. The tests build small widget trees, send them What's This events or call the viewer
 * directly, and then read those records. Most of them work on a tiny help folder that is written
 * afresh into a temporary directory before each test. The last tests read the help pages of the
 * build tree instead and check that index, map, pages and widget ids agree with one another.
 */
#include "Vesk/UI/Core/HelpEditWidget/HelpEditWidget.h"
#include "Vesk/UI/Core/HelpWidget/HelpWidget.h"
#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"

#include "core/settings/Settings.h"
#include "platform/os/Desktop.h"

#include "tests/support/TestSupport.h"

#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBrowser>

using namespace Vesk::UI::Core;

namespace {
// A web view that records what it is asked to do; scripts answer `answer`.
class FakeView : public IWebEngineView
{
public:
    using IWebEngineView::IWebEngineView;
    // Nothing is loaded and no loadFinished follows; a test that needs that signal emits it
    // itself.
    void setUrl(const QUrl& url) override { urls << url; }
    // The callback runs before this method returns, so after a call that navigates at once a test
    // can read `scripts` without waiting. Only retries and repeats that the viewer puts off need a
    // timed wait.
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> callback) override
    {
        // Recorded before the callback runs, so that a script started from inside the callback
        // lands behind this one.
        scripts << script;
        if (callback)
            callback(answer);
    }
    void registerObject(const QString& name, QObject* object) override { objects.insert(name, object); }
    QList<QUrl> urls;
    QStringList scripts;
    QMap<QString, QObject*> objects;
    // With 1 the viewer takes a navigation as done and sends no further try;
    // navigationRetriesFiveTimes() sets 0 to make it try again.
    QVariant answer = 1;
};

// Installed once in initTestCase(). The casts to FakeView in Viewer::view() and in the editor
// tests rely on this being the factory in use when the views are made.
class FakeFactory : public IWebEngineViewFactory
{
public:
    IWebEngineView* create(QWidget* parent) const override { return new FakeView(parent); }
};

struct RecordingDesktop : Vesk::Os::Desktop
{
    // Answers success without opening anything, so a test run starts no browser and the list shows
    // exactly which addresses got through.
    bool openExternal(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

// The help folder of the build tree, as it is installed.
QString shippedHelp()
{
    // Needs VESK_BUILD_ROOT in the environment. Without it the path shrinks to "/Help/", and the
    // tests of the shipped pages fail when they find no files there.
    return qEnvironmentVariable("VESK_BUILD_ROOT") + QStringLiteral("/Help/");
}

// The help map's lines, in file order; a line that is no "key=value" pair
// is kept whole as its key, so that the test sees it.
QList<QPair<QString, QString>> mapLines(const QString& file)
{
    QList<QPair<QString, QString>> lines;
    QFile f(file);
    // A file that does not open gives an empty list, which the callers turn into a failure by
    // checking the number of lines.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    // The newline at the end of the file leaves an empty last piece, which is skipped below along
    // with blank lines.
    for (const QByteArray& raw : f.readAll().split('\n')) {
        if (raw.isEmpty())
            continue;
        // Empty parts are kept, so "empty=" splits into two parts with an empty value, while
        // "bad=line=here" gives three and "noequals" one. The last two become a key with an empty
        // value, which shippedPagesAreThere() rejects.
        const QStringList parts = QString::fromLatin1(raw).split(QLatin1Char('='));
        lines.append(parts.size() == 2 ? qMakePair(parts.at(0), parts.at(1)) : qMakePair(QString::fromLatin1(raw), QString()));
    }
    return lines;
}

// The parent may be null for a widget that is handed to a stack or tab widget straight away, as
// that container then takes ownership.
QWidget* named(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A help viewer that exposes its map operations.
class Viewer : public HelpWidget
{
public:
    using HelpWidget::createWebEngine;
    using HelpWidget::insertEditData;
    using HelpWidget::navigateToHtml;
    using HelpWidget::readMapFile;
    using HelpWidget::writeMapFile;
    // Null until the viewer has made its web view, so call createWebEngine(), showHelp() or
    // another method that makes one before using the result.
    FakeView* view() const { return static_cast<FakeView*>(webView()); }
};
} // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around each test function, and
// around each row of those with data. The fake factory and the temporary folder are therefore
// shared by all tests, while the map file and the recording desktop are new for each.
class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ids_data();
    void ids();
    void idsOfPagesTabBarsAndButtonBoxes();
    void ancestorChainStopsAfter200();
    void lookupFallsBack();
    void mapFileReadAndWritten();
    void removingTheLastEntryIsWritten();
    void neverReadMapKeepsTheFile();

    void contextHelpNavigates();
    void contextHelpAfterAboutNavigatesTwice();
    void helpButtonOnlyEndsTheMode();
    void editModeOpensTheEditor();
    void navigationRetriesFiveTimes();
    void scriptValuesAreEncoded();
    void aboutPagesStayInTheAboutFolder();
    void pagesOpenOnlyWebAddresses();
    void returnBarLeadsBackToHelp();
    void languageChangeShowsTheIndex();
    void aboutPageNamesTheVersion();

    void editorRelativePaths();
    void editorLinkHoverNeedsCtrlAlone();
    void editorApplyOkCancel();
    void editorReportsDuplicateIds();

    void shippedPagesAreThere_data();
    void shippedPagesAreThere();
    void shippedMapLeadsEveryControlToItsPage_data();
    void shippedMapLeadsEveryControlToItsPage();

private:
    void writeFile(const QString& relative, const QByteArray& content);
    QString helpDir() const { return m_root.path() + QStringLiteral("/Help/en/"); }
    // Kept for the whole run and not emptied between tests; a file a test changes is put right
    // only if init() writes it again.
    QTemporaryDir m_root;
    // Shared with the Desktop instance so that a test can still read `opened` after the viewer has
    // used it.
    std::shared_ptr<RecordingDesktop> m_desktop;
};

// Makes missing folders and replaces the whole file, so a shorter text leaves no rest of a longer
// one. The file is closed on return and can be read at once. A failed QVERIFY leaves only this
// method, not its caller.
void TestHelp::writeFile(const QString& relative, const QByteArray& content)
{
    const QString path = m_root.path() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

void TestHelp::initTestCase()
{
    // The viewer looks for "Help/<language>/" below this directory, so pointing it at the
    // temporary folder keeps these tests off the installed help.
    Vesk::Settings::setApplicationDirPath(m_root.path());
    IWebEngineViewFactory::setInstance(std::make_shared<FakeFactory>());
}

void TestHelp::init()
{
    // helpDir() is fixed to "en", so the viewer must pick English too. The tests of the shipped
    // map leave another default locale behind, which this puts back.
    QLocale::setDefault(QLocale(QLocale::English));
    writeFile(QStringLiteral("Help/en/index.html"), "<html>help</html>");
    writeFile(QStringLiteral("Help/en/topics/search.html"), "<html>search</html>");
    writeFile(QStringLiteral("Help/en/About/index.html"), "<html>about</html>");
    writeFile(QStringLiteral("Help/en/About/team.html"), "<html>team</html>");
    // One usable entry and three odd lines: two equals signs, an empty value and no equals sign.
    // lookupFallsBack() and mapFileReadAndWritten() depend on which of these the viewer keeps.
    writeFile(QStringLiteral("Help/en/map.data"),
              "A_B=topics/search.html\nbad=line=here\nempty=\nnoequals\n");
    // Lies outside the help folder but does exist, so a test that expects it to be refused cannot
    // pass merely because the file is missing.
    writeFile(QStringLiteral("secret.html"), "<html>outside</html>");
    m_desktop = std::make_shared<RecordingDesktop>();
    Vesk::Os::Desktop::setInstance(m_desktop);
}

void TestHelp::cleanup()
{
    Vesk::Os::Desktop::setInstance(nullptr);
}

void TestHelp::ids_data()
{
    // Chooses the branch in ids(): "chain" checks the composed ids, another value the widgets that
    // get none.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");
    QTest::newRow("named in plain widgets") << "chain"
                                            << "searchBtn_panel_window";
    QTest::newRow("no help for these") << "skipped"
                                       << "";
}

// An id lists names from the widget outwards, joined by underscores. The unnamed plain QWidget
// between button and panel adds nothing, hence "searchBtn_panel_window" and not four segments.
void TestHelp::ids()
{
    QFETCH(QString, id);
    QFETCH(QString, expected);
    QLabel window;
    window.setObjectName(QStringLiteral("window"));
    auto* panel = new QLabel(&window);
    panel->setObjectName(QStringLiteral("panel"));
    auto* plain = new QWidget(panel);
    auto* button = new QPushButton(plain);
    button->setObjectName(QStringLiteral("searchBtn"));
    if (id == QLatin1String("chain")) {
        QCOMPARE(HelpWidget::getObjectId(button, nullptr), expected);
        // veskHelp stands in for an ancestor's name; an unnamed ancestor adds
        // its class name.
        panel->setProperty("veskHelp", QStringLiteral("helpPanel"));
        QCOMPARE(HelpWidget::getObjectId(button, nullptr), QStringLiteral("searchBtn_helpPanel_window"));
        // With its name cleared the panel gives both its property and its class name, run together
        // without an underscore: "helpPanel" and "QLabel" become "helpPanelQLabel".
        panel->setObjectName(QString());
        QCOMPARE(HelpWidget::getObjectId(button, nullptr),
                 QStringLiteral("searchBtn_helpPanelQLabel_window"));
        // The widget asked about follows the same rule as its ancestors: without a name it starts
        // the id with its class name.
        auto* unnamed = new QPushButton(plain);
        QCOMPARE(HelpWidget::getObjectId(unnamed, nullptr),
                 QStringLiteral("QPushButton_helpPanelQLabel_window"));
        return;
    }
    // A null widget, a menu and a scroll bar have no help of their own, although the last two sit
    // in a named window.
    QVERIFY(HelpWidget::getObjectId(nullptr, nullptr).isEmpty());
    QMenu menu(&window);
    QVERIFY(HelpWidget::getObjectId(&menu, nullptr).isEmpty());
    QScrollBar bar(&window);
    QVERIFY(HelpWidget::getObjectId(&bar, nullptr).isEmpty());
}

void TestHelp::idsOfPagesTabBarsAndButtonBoxes()
{
    QLabel window;
    window.setObjectName(QStringLiteral("window"));
    auto* stack = new QStackedWidget(&window);
    stack->addWidget(named(nullptr, "first"));
    QWidget* second = named(nullptr, "second");
    stack->addWidget(second);
    auto* label = new QLabel(second);
    label->setObjectName(QStringLiteral("caption"));
    // A page of a stack is known by its index, counted from 0, and not by its name: "second" gives
    // "1". The unnamed stack adds no segment.
    QCOMPARE(HelpWidget::getObjectId(label, nullptr), QStringLiteral("caption_1_window"));

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &window);
    box->setObjectName(QStringLiteral("buttons"));
    // The button has no name of its own, so class and caption identify it. Only the first 25
    // characters are compared, which is the length of the expected text; what follows is left
    // open.
    QCOMPARE(HelpWidget::getObjectId(box->button(QDialogButtonBox::Cancel), nullptr).left(25),
             QStringLiteral("QPushButton_Cancel_button"));

    auto* tabs = new QTabWidget(&window);
    tabs->addTab(named(nullptr, "pageA"), QStringLiteral("A"));
    tabs->addTab(named(nullptr, "pageB"), QStringLiteral("B"));
    tabs->resize(300, 200);
    // The tab bar has to be laid out before tabRect() can give a usable position for the second
    // tab.
    window.show();
    // In the tab bar's own coordinates, as the event's position must be. With the event the id
    // takes the page of the tab under the pointer, here pageB; without one it takes the current
    // page, pageA, since the first tab added becomes current.
    const QPoint onB = tabs->tabBar()->tabRect(1).center();
    QHelpEvent event(QEvent::WhatsThis, onB, tabs->tabBar()->mapToGlobal(onB));
    QVERIFY(HelpWidget::getObjectId(tabs->tabBar(), &event)
                .startsWith(QStringLiteral("qt_tabwidget_tabbarpageB")));
    QVERIFY(HelpWidget::getObjectId(tabs->tabBar(), nullptr)
                .startsWith(QStringLiteral("qt_tabwidget_tabbarpageA")));
}

// Guards the limit on the climb to the top. Of the 250 nested labels the innermost gives the
// leading "n" and the next 200 ancestors one "_n" each; without the limit the count would be 249,
// as the root has no name.
void TestHelp::ancestorChainStopsAfter200()
{
    auto* root = new QLabel;
    QWidget* parent = root;
    for (int i = 0; i < 250; ++i) {
        auto* next = new QLabel(parent);
        next->setObjectName(QStringLiteral("n"));
        parent = next;
    }
    const QString id = HelpWidget::getObjectId(parent, nullptr);
    QCOMPARE(id.count(QStringLiteral("_n")), 200);
    delete root;
}

// A lookup that misses drops leading segments and tries again, so a control without an entry gets
// the help of what surrounds it. "X_Y_A_B" needs two dropped and "T_U_V_W_A_B" four;
// "V_W_X_Y_Z_A_B" would need five, which is beyond the limit.
void TestHelp::lookupFallsBack()
{
    Viewer viewer;
    viewer.createWebEngine();
    QCOMPARE(viewer.getObjectHelp(QStringLiteral("A_B")), QStringLiteral("topics/search.html"));
    QCOMPARE(viewer.getObjectHelp(QStringLiteral("X_Y_A_B")), QStringLiteral("topics/search.html"));
    QCOMPARE(viewer.getObjectHelp(QStringLiteral("T_U_V_W_A_B")), QStringLiteral("topics/search.html"));
    QVERIFY(viewer.getObjectHelp(QStringLiteral("V_W_X_Y_Z_A_B")).isEmpty());
    QVERIFY(viewer.getObjectHelp(QStringLiteral("empty")).isEmpty());
    QVERIFY(!viewer.helpMap().contains(QStringLiteral("bad")));
    QVERIFY(!viewer.helpMap().contains(QStringLiteral("noequals")));
}

void TestHelp::mapFileReadAndWritten()
{
    Viewer viewer;
    viewer.createWebEngine();
    viewer.editor()->setObjectId(QStringLiteral("Z_id"));
    viewer.editor()->setRelatedPath(QStringLiteral("topics/z.html"));
    // Takes id and path from the editor, so both must be set first, and writes the whole map back
    // to disk. Capitals sort before small letters, which puts "Z_id" ahead of "empty" in the
    // result.
    viewer.insertEditData();
    QFile file(helpDir() + QStringLiteral("map.data"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Sorted by key; the broken lines are gone, the empty value stays.
    QCOMPARE(file.readAll(), QByteArray("A_B=topics/search.html\nZ_id=topics/z.html\nempty=\n"));
}

// An empty path removes the entry instead of storing an empty one. The map was read before, so the
// now empty map must reach the file; the next test covers an empty map that was never read and
// must not.
void TestHelp::removingTheLastEntryIsWritten()
{
    writeFile(QStringLiteral("Help/en/map.data"), "only_one=a.html\n");
    Viewer viewer;
    viewer.createWebEngine();
    viewer.editor()->setObjectId(QStringLiteral("only_one"));
    viewer.editor()->setRelatedPath(QString());
    viewer.insertEditData();
    QFile file(helpDir() + QStringLiteral("map.data"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray());
}

void TestHelp::neverReadMapKeepsTheFile()
{
    Viewer viewer;
    // No web view was made, so the map was never read: storing an entry reads
    // it first and keeps the others.
    viewer.editor()->setObjectId(QStringLiteral("new_id"));
    viewer.editor()->setRelatedPath(QStringLiteral("n.html"));
    viewer.insertEditData();
    QFile file(helpDir() + QStringLiteral("map.data"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("A_B=topics/search.html"));
    // A second viewer whose map was not read either: writing it directly must not replace the file
    // with nothing.
    Viewer empty;
    empty.writeMapFile();
    QVERIFY(QFileInfo(helpDir() + QStringLiteral("map.data")).size() > 0);
}

// The label A inside B has the id "A_B", which the map leads to the search page. Neither widget
// belongs to the viewer, so this also shows that it picks up help requests made elsewhere in the
// application.
void TestHelp::contextHelpNavigates()
{
    Viewer viewer;
    viewer.showHelp();
    QLabel window;
    window.setObjectName(QStringLiteral("B"));
    auto* target = new QLabel(&window);
    target->setObjectName(QStringLiteral("A"));
    QHelpEvent event(QEvent::WhatsThis, QPoint(1, 1), QPoint(1, 1));
    QVERIFY(QApplication::sendEvent(target, &event));
    QVERIFY(viewer.view());
    // The viewer registers itself with the page under this name, which is how page scripts reach
    // it.
    QCOMPARE(viewer.view()->objects.value(QStringLiteral("QtHelp")), &viewer);
    QCOMPARE(viewer.view()->scripts, (QStringList{"navigateTo(\"topics/search.html\")"}));
    // No second navigation: it would come 2 s on, and its absence sends no signal.
    QTest::qWait(2100);
    QCOMPARE(viewer.view()->scripts.size(), 1);

    // A widget without entry navigates nowhere.
    auto* other = new QLabel(&window);
    other->setObjectName(QStringLiteral("unknown"));
    QApplication::sendEvent(other, &event);
    QCOMPARE(viewer.view()->scripts.size(), 1);
}

// Coming from the about page, the viewer first has to load the index again. It sends the
// navigation at once and repeats it about two seconds later, so the wait of three seconds leaves
// room for a slow machine.
void TestHelp::contextHelpAfterAboutNavigatesTwice()
{
    Viewer viewer;
    viewer.showAbout();
    QCOMPARE(viewer.windowTitle(), QStringLiteral("About"));
    QLabel window;
    window.setObjectName(QStringLiteral("B"));
    auto* target = new QLabel(&window);
    target->setObjectName(QStringLiteral("A"));
    QHelpEvent event(QEvent::WhatsThis, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(target, &event);
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Help"));
    QCOMPARE(viewer.view()->urls.last(), QUrl::fromLocalFile(helpDir() + QStringLiteral("index.html")));
    QCOMPARE(viewer.view()->scripts.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.view()->scripts.size(), 2, 3000);
}

// A widget marked "HelpBtn" has its event taken but is not looked up. showHelp() comes first so
// that there is a web view whose scripts can be checked.
void TestHelp::helpButtonOnlyEndsTheMode()
{
    Viewer viewer;
    viewer.showHelp();
    QLabel button;
    button.setProperty("veskHelp", QStringLiteral("HelpBtn"));
    QHelpEvent event(QEvent::WhatsThis, QPoint(1, 1), QPoint(1, 1));
    QVERIFY(QApplication::sendEvent(&button, &event));
    QVERIFY(viewer.view()->scripts.isEmpty());
}

// The same event that navigates in normal use opens the editor here, filled with the widget's id
// and the path the map already holds for it.
void TestHelp::editModeOpensTheEditor()
{
    Viewer viewer;
    viewer.setEditable(true);
    QLabel window;
    window.setObjectName(QStringLiteral("B"));
    auto* target = new QLabel(&window);
    target->setObjectName(QStringLiteral("A"));
    QHelpEvent event(QEvent::WhatsThis, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(target, &event);
    HelpEditWidget* editor = viewer.editor();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->objectId(), QStringLiteral("A_B"));
    QCOMPARE(editor->idLineEdit()->text(), QStringLiteral("A_B"));
    QCOMPARE(editor->pathLineEdit()->text(), QStringLiteral("topics/search.html"));
    editor->close();
}

void TestHelp::navigationRetriesFiveTimes()
{
    Viewer viewer;
    viewer.createWebEngine();
    // Makes the page answer that it could not navigate. One first try and five more give six
    // scripts; at about a second apart they take some five seconds, well within the eight allowed.
    viewer.view()->answer = 0;
    viewer.navigateToHtml(QStringLiteral("topics/search.html"));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.view()->scripts.size(), 6, 8000);
    // No seventh try: it would come 1 s on, and its absence sends no signal.
    QTest::qWait(1300);
    QCOMPARE(viewer.view()->scripts.size(), 6);
}

void TestHelp::scriptValuesAreEncoded()
{
    // The value holds a single quote and ends in one backslash. It must arrive in the script as a
    // double-quoted string: the single quote can stay as it is, but the backslash has to be
    // doubled or it would escape the closing quote.
    writeFile(QStringLiteral("Help/en/map.data"), "A_B=x');alert(1);//\\\n");
    Viewer viewer;
    viewer.showHelp();
    QLabel window;
    window.setObjectName(QStringLiteral("B"));
    auto* target = new QLabel(&window);
    target->setObjectName(QStringLiteral("A"));
    QHelpEvent event(QEvent::WhatsThis, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(target, &event);
    QCOMPARE(viewer.view()->scripts, (QStringList{"navigateTo(\"x');alert(1);//\\\\\")"}));

    viewer.editor()->refresh();
    // Changing the path runs the script without any button. The double quote gains a backslash,
    // and "</" becomes "<\/" so that the text cannot end a script element.
    viewer.editor()->pathLineEdit()->setText(QStringLiteral("a\"b</script>"));
    auto* editorView = static_cast<FakeView*>(viewer.editor()->webView());
    QCOMPARE(editorView->scripts.last(), QStringLiteral("navigateTo(\"a\\\"b<\\/script>\")"));
}

void TestHelp::aboutPagesStayInTheAboutFolder()
{
    Viewer viewer;
    viewer.jumptoAbout(QStringLiteral("team.html"));
    QCOMPARE(viewer.view()->urls.last(), QUrl::fromLocalFile(helpDir() + QStringLiteral("About/team.html")));
    const int loads = viewer.view()->urls.size();
    // Only a plain file name within About may load. The first id leads from Help/en/About three
    // levels up to secret.html and the last to the help index; both files exist, so it is the
    // location that rules them out. A refused id leaves the current page alone.
    for (const char* id : {"../../../secret.html", "/etc/passwd", "..\\x.html", "", "../index.html"})
        viewer.jumptoAbout(QLatin1String(id));
    QCOMPARE(viewer.view()->urls.size(), loads);
}

// A page talks to the viewer in the form "command,argument", and the command's case does not
// matter. The refused calls cover a missing and an empty argument, a file, a bare path, a script
// address and an unknown command with a good address.
void TestHelp::pagesOpenOnlyWebAddresses()
{
    Viewer viewer;
    viewer.userEvent(QStringLiteral("OpenURL,https://example.org/page"));
    viewer.userEvent(QStringLiteral("openurl"));
    viewer.userEvent(QStringLiteral("openurl,"));
    viewer.userEvent(QStringLiteral("openurl,file:///etc/passwd"));
    viewer.userEvent(QStringLiteral("openurl,/etc/passwd"));
    viewer.userEvent(QStringLiteral("openurl,javascript:alert(1)"));
    viewer.userEvent(QStringLiteral("run,https://example.org"));
    QCOMPARE(m_desktop->opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/page"))}));
}

void TestHelp::returnBarLeadsBackToHelp()
{
    Viewer viewer;
    auto* bar = viewer.findChild<QWidget*>(QStringLiteral("widget"));
    // isHidden() tells whether the bar itself is hidden; isVisible() would also be false while the
    // viewer around it is not shown.
    QVERIFY(bar->isHidden());
    viewer.jumptoAbout(QStringLiteral("team.html"));
    QVERIFY(!bar->isHidden());
    viewer.findChild<QPushButton*>(QStringLiteral("returnBtn"))->click();
    QVERIFY(bar->isHidden());
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Help"));
}

// The event is sent by hand and the locale stays English, so the index comes from the same folder
// as before; what counts is that the viewer leaves the about page.
void TestHelp::languageChangeShowsTheIndex()
{
    Viewer viewer;
    viewer.showAbout();
    QCOMPARE(viewer.windowTitle(), QStringLiteral("About"));
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&viewer, &change);
    // The index of the new language is shown, and the caption says so.
    QCOMPARE(viewer.view()->urls.last(), QUrl::fromLocalFile(helpDir() + QStringLiteral("index.html")));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Help"));
}

void TestHelp::aboutPageNamesTheVersion()
{
    const QString before = QCoreApplication::applicationVersion();
    // Puts version and locale back even when a check fails and leaves the method early.
    const auto restore = qScopeGuard([&] {
        QCoreApplication::setApplicationVersion(before);
        QLocale::setDefault(QLocale(QLocale::English));
    });
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0.10"));
    // Each loaded page is given the version, in the language's digits and
    // decimal separators, read left to right.
    QLocale::setDefault(QLocale(QLocale::Persian));
    Viewer viewer;
    viewer.showAbout();
    // The fake loads nothing, so the end of loading is announced here; the viewer passes the
    // version to the page only then.
    emit viewer.view()->loadFinished(true);
    QVERIFY(viewer.view()->scripts.last().contains(
        QString::fromUtf8("showVersion(\"\u2066\u06f1\u066b\u06f2\u066b\u06f0\u066b\u06f1\u06f0\u2069\")")));
    // A page that did not load is not asked.
    const int asked = viewer.view()->scripts.size();
    emit viewer.view()->loadFinished(false);
    QCOMPARE(viewer.view()->scripts.size(), asked);
    // Every language's shipped about page has the place the script fills.
    for (const char* language : {"fa", "ar", "en"}) {
        // Read from the build tree, because the about page that init() writes has no place for a
        // version.
        QFile page(shippedHelp() + QLatin1String(language) + QStringLiteral("/About/index.html"));
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        const QByteArray html = page.readAll();
        QVERIFY2(html.contains("id=\"version\"") && html.contains("class=\"number\""), language);
    }
}

// Accepts a plain path or a file address with its scheme in either case, and gives back the part
// below the help folder. A file outside that folder, a missing file and an empty text all give an
// empty result.
void TestHelp::editorRelativePaths()
{
    HelpEditWidget editor(helpDir(), nullptr);
    const QString file = helpDir() + QStringLiteral("topics/search.html");
    QCOMPARE(editor.toRelativePath(QStringLiteral("file://") + file), QStringLiteral("topics/search.html"));
    QCOMPARE(editor.toRelativePath(QStringLiteral("FILE://") + file), QStringLiteral("topics/search.html"));
    QCOMPARE(editor.toRelativePath(file), QStringLiteral("topics/search.html"));
    QVERIFY(editor.toRelativePath(m_root.path() + QStringLiteral("/secret.html")).isEmpty());
    QVERIFY(editor.toRelativePath(helpDir() + QStringLiteral("missing.html")).isEmpty());
    QVERIFY(editor.toRelativePath(QString()).isEmpty());
}

void TestHelp::editorLinkHoverNeedsCtrlAlone()
{
    HelpEditWidget editor(helpDir(), nullptr);
    editor.refresh();
    const QString link = QStringLiteral("file://") + helpDir() + QStringLiteral("topics/search.html");
    editor.linkHovered(link);
    QVERIFY(editor.pathLineEdit()->text().isEmpty());
    // Typing an accordion without a path loads nothing.
    auto* view = static_cast<FakeView*>(editor.webView());
    const int loads = view->urls.size();
    editor.accordionLineEdit()->setText(QStringLiteral("part"));
    QCOMPARE(view->urls.size(), loads);
    // The path has to be there before the accordion, which then becomes the fragment of the
    // address: "topics/search.html" and "part2" load search.html#part2.
    editor.pathLineEdit()->setText(QStringLiteral("topics/search.html"));
    editor.accordionLineEdit()->setText(QStringLiteral("part2"));
    QUrl expected = QUrl::fromLocalFile(helpDir() + QStringLiteral("topics/search.html"));
    expected.setFragment(QStringLiteral("part2"));
    QCOMPARE(view->urls.last(), expected);
    // Leads two levels up from Help/en to the existing secret.html. Neither this path nor the
    // accordion typed after it may load anything, so the last address stays the one with "part2".
    editor.pathLineEdit()->setText(QStringLiteral("../../secret.html"));
    editor.accordionLineEdit()->setText(QStringLiteral("part3"));
    QCOMPARE(view->urls.last(), expected);
}

// Apply stores the entry and keeps the editor open, Ok stores and closes it, Cancel closes it
// without storing. The clicks happen in the editor but the result is read from the viewer's map,
// so the link between the two is tested as well.
void TestHelp::editorApplyOkCancel()
{
    Viewer viewer;
    viewer.createWebEngine();
    HelpEditWidget* editor = viewer.editor();
    editor->show();
    editor->setObjectId(QStringLiteral("applied_id"));
    editor->pathLineEdit()->setText(QStringLiteral("topics/search.html"));
    editor->accordionLineEdit()->setText(QStringLiteral("acc"));
    auto* box = editor->findChild<QDialogButtonBox*>();
    box->button(QDialogButtonBox::Apply)->click();
    // Path and accordion are stored as one value joined by "#", the form that the map file uses.
    QCOMPARE(viewer.helpMap().value(QStringLiteral("applied_id")), QStringLiteral("topics/search.html#acc"));
    QVERIFY(editor->isVisible());
    editor->setObjectId(QStringLiteral("ok_id"));
    box->button(QDialogButtonBox::Ok)->click();
    QVERIFY(viewer.helpMap().contains(QStringLiteral("ok_id")));
    QVERIFY(editor->isHidden());
    editor->show();
    editor->setObjectId(QStringLiteral("cancel_id"));
    box->button(QDialogButtonBox::Cancel)->click();
    QVERIFY(!viewer.helpMap().contains(QStringLiteral("cancel_id")));
    QVERIFY(editor->isHidden());
}

// The editor searches its parent's widgets for ids that occur more than once. Two twins give one
// entry in the report, and names that begin with "CloseButton" are left out.
void TestHelp::editorReportsDuplicateIds()
{
    QLabel window;
    window.setObjectName(QStringLiteral("window"));
    named(&window, "twin");
    named(&window, "twin");
    named(&window, "CloseButtonX");
    named(&window, "CloseButtonX");
    auto* editor = new HelpEditWidget(helpDir(), &window);
    editor->show();
    QVERIFY(editor->duplicateReport());
    const QString html = editor->duplicateReport()->toPlainText();
    QCOMPARE(html.count(QStringLiteral("twin_window")), 1);
    QVERIFY(!html.contains(QStringLiteral("CloseButton")));
    editor->hide();
    // The report is made when the editor is first shown and not again, so duplicates added later
    // do not appear in it.
    named(&window, "late");
    named(&window, "late");
    editor->show();
    QVERIFY(!editor->duplicateReport()->toPlainText().contains(QStringLiteral("late")));

    QLabel unique;
    unique.setObjectName(QStringLiteral("unique"));
    HelpEditWidget clean(helpDir(), &unique);
    clean.show();
    // Without duplicates no report widget is made at all, so callers must expect null here.
    QVERIFY(!clean.duplicateReport());
}

// Also supplies the rows for the map test. `dir` must match the text direction that each page
// declares in its html element.
void TestHelp::shippedPagesAreThere_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("dir");
    QTest::newRow("Persian") << "fa"
                             << "rtl";
    QTest::newRow("Arabic") << "ar"
                            << "rtl";
    QTest::newRow("English") << "en"
                             << "ltr";
}

void TestHelp::shippedPagesAreThere()
{
    QFETCH(QString, lang);
    QFETCH(QString, dir);
    const QString folder = shippedHelp() + lang + QLatin1Char('/');
    // Gives an empty text for a missing file as well as for an empty one, so a single check covers
    // both.
    const auto read = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString index = read(folder + QStringLiteral("index.html"));
    QVERIFY2(!index.isEmpty(), qPrintable(folder));
    QVERIFY(!read(folder + QStringLiteral("About/index.html")).isEmpty());

    const auto lines = mapLines(folder + QStringLiteral("map.data"));
    // Guards against a map cut short, with which the loops below would pass after checking next to
    // nothing.
    QVERIFY(lines.size() > 100);
    // Many ids can share a target; the set has each one checked once.
    QSet<QString> pages;
    for (const auto& [key, value] : lines) {
        // A broken line would be dropped when the map is read.
        QVERIFY2(!key.isEmpty() && !value.isEmpty(), qPrintable(key));
        pages.insert(value);
    }
    for (const QString& target : qAsConst(pages)) {
        // "a.html#b" splits into the page "a.html" and the section "b". Without a "#" the section
        // is empty and its check is skipped.
        const QString page = target.section(QLatin1Char('#'), 0, 0);
        const QString section = target.section(QLatin1Char('#'), 1);
        const QString html = read(folder + page);
        QVERIFY2(html.startsWith(QStringLiteral("<!DOCTYPE html>")) && html.contains(QStringLiteral("</html>")),
                 qPrintable(lang + QLatin1Char('/') + page));
        QVERIFY2(html.contains(QStringLiteral("<html lang=\"%1\" dir=\"%2\">").arg(lang, dir)),
                 qPrintable(lang + QLatin1Char('/') + page));
        // Every page can take a topic, and is reached from the index too.
        QVERIFY(html.contains(QStringLiteral("<script src=\"../help.js\"></script>")));
        QVERIFY2(index.contains(QStringLiteral("href=\"%1\"").arg(page)), qPrintable(page));
        if (!section.isEmpty())
            QVERIFY2(html.contains(QStringLiteral("id=\"%1\"").arg(section)), qPrintable(target));
    }
    // Every page of the folder is reached from the index.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files);
    QVERIFY(files.size() >= 16);
    for (const QString& file : files) {
        QVERIFY2(QFileInfo(folder + file).size() > 0, qPrintable(file));
        // The index does not have to link to itself.
        if (file != QLatin1String("index.html"))
            QVERIFY2(index.contains(QStringLiteral("href=\"%1\"").arg(file)), qPrintable(file));
    }
}

void TestHelp::shippedMapLeadsEveryControlToItsPage_data()
{
    shippedPagesAreThere_data();
}

// Turns each line of the shipped map back into widgets and asks for their help, so an id that the
// viewer could not form, or a target that it would send differently, shows up here.
void TestHelp::shippedMapLeadsEveryControlToItsPage()
{
    QFETCH(QString, lang);
    QLocale::setDefault(QLocale(lang));
    // Must come before the viewer is made, since the viewer reads map and pages from below this
    // directory. The guard on the next line leads back to the temporary folder even when a check
    // fails.
    Vesk::Settings::setApplicationDirPath(qEnvironmentVariable("VESK_BUILD_ROOT"));
    const auto restore = qScopeGuard([this] { Vesk::Settings::setApplicationDirPath(m_root.path()); });
    const QString folder = shippedHelp() + lang + QLatin1Char('/');
    const auto lines = mapLines(folder + QStringLiteral("map.data"));
    QVERIFY(!lines.isEmpty());

    Viewer viewer;
    viewer.showHelp();
    QVERIFY(viewer.view());
    QCOMPARE(viewer.view()->urls.last(), QUrl::fromLocalFile(folder + QStringLiteral("index.html")));
    QHelpEvent event(QEvent::WhatsThis, QPoint(1, 1), QPoint(1, 1));
    for (const auto& [key, page] : lines) {
        // Widgets named by the key's segments give the key as their id; a
        // control inside the innermost of them is found through it.
        QLabel window;
        QWidget* parent = &window;
        const QStringList segments = key.split(QLatin1Char('_'));
        // Ids run from the inside out, so the last segment names the window and the loop works
        // backwards to the innermost label. For "a_b_c" the window is c, holding b, which holds a;
        // a key of one segment needs no loop.
        window.setObjectName(segments.last());
        for (int i = segments.size() - 2; i >= 0; --i) {
            auto* next = new QLabel(parent);
            next->setObjectName(segments.at(i));
            parent = next;
        }
        auto* control = new QLabel(parent);
        control->setObjectName(QStringLiteral("control"));
        QCOMPARE(HelpWidget::getObjectId(control, nullptr), QStringLiteral("control_") + key);
        // Cleared for each line, so the comparison below also fails if a request sends more than
        // one script.
        viewer.view()->scripts.clear();
        QApplication::sendEvent(control, &event);
        QCOMPARE(viewer.view()->scripts, QStringList{QStringLiteral("navigateTo(\"%1\")").arg(page)});
        QVERIFY(QFileInfo(folder + page.section(QLatin1Char('#'), 0, 0)).size() > 0);
    }

    // A control the map does not know brings the index forward.
    viewer.hide();
    QLabel window;
    window.setObjectName(QStringLiteral("MainWindow"));
    auto* unknown = new QLabel(&window);
    unknown->setObjectName(QStringLiteral("unknownControl"));
    viewer.view()->scripts.clear();
    // The index is already loaded, so the hidden viewer only has to be shown: the count must stay
    // the same and no script may run.
    const int loads = viewer.view()->urls.size();
    QApplication::sendEvent(unknown, &event);
    QVERIFY(viewer.view()->scripts.isEmpty());
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.view()->urls.size(), loads);
    QCOMPARE(viewer.view()->urls.last(), QUrl::fromLocalFile(folder + QStringLiteral("index.html")));
    // After the about page, the index comes back first.
    viewer.showAbout();
    QApplication::sendEvent(unknown, &event);
    QCOMPARE(viewer.view()->urls.last(), QUrl::fromLocalFile(folder + QStringLiteral("index.html")));
    QVERIFY(viewer.view()->scripts.isEmpty());
}

VESK_TEST_MAIN(TestHelp)
#include "tst_help.moc"
