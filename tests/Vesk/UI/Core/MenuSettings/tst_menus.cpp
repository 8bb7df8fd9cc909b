/*
 * Checks two things: the style sheets and key texts that MenuSettings gives to menus, and the
 * choices that PushButtonMenuWidget reports from a button's menu. The styling tests compare
 * sheets, metrics and rendered images, often between a menu styled once and one styled another
 * way. The choice tests collect each reported list of indices and compare it with the button's
 * text. Application-wide state, such as the separator property, the default locale and installed
 * translators, is shared by the tests, so it is set before each one or removed after use.
 */
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/PushButtonMenuWidget/PushButtonMenuWidget.h"

#include "tests/support/TestSupport.h"

#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextLayout>
#include <QTimer>
#include <QTranslator>

using namespace Vesk::UI::Core;

namespace {
// Turns every source text into upper case whatever its context, so a change of language shows in a
// widget's text without a translation file.
class UpperTranslator : public QTranslator
{
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return QString::fromUtf8(source).toUpper();
    }
    // A translator with nothing loaded counts as empty, and installing an empty one sends no
    // LanguageChange event.
    bool isEmpty() const override { return false; }
};

// Qt's Persian key names, as Debian's translations give them.
class KeyNamesTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(source, "Ctrl") == 0)
            return QString::fromUtf8("\u06a9\u0646\u062a\u0631\u0644");
        // A null string means "no translation here", so Qt goes on to the next translator and in
        // the end to the source text.
        return {};
    }
    bool isEmpty() const override { return false; }
};
} // namespace

class TestMenus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void largeIconMenuShortcutPadding();
    void keysReadLeftToRight();
    void directionAndKinds();
    void styleIsReplacedNotAppended();
    void styledAgainLooksTheSame_data();
    void styledAgainLooksTheSame();
    void styledWhenShownLooksTheSame();

    void multipleChoice();
    void singleChoice();
    void uncheckingLastReportsNothing();
    void emptyInitialChoice();
    void setSelectedItemsOnlyAdds();
    void languageChangeReportsAgain();
};

// QtTest calls this before each test function and each data row. The marker comment makes the
// application's part of a sheet easy to find, and the fixed locale keeps results independent of
// the machine.
void TestMenus::init()
{
    qApp->setProperty("MenuSeparatorStyle", QStringLiteral("/*app*/"));
    QLocale::setDefault(QLocale(QLocale::English));
}

// The extra padding belongs to a menu whose action hides its shortcut. An action that shows its
// shortcut, a menu without actions and a widget that is no menu all go without it.
void TestMenus::largeIconMenuShortcutPadding()
{
    const QString padding = QStringLiteral("padding-right:3px;");
    QMenu menu;
    QAction* action = menu.addAction(QStringLiteral("Help"));
    action->setShortcutVisibleInContextMenu(false);
    MenuSettings::setMenuDirectionStylesheet(&menu, Qt::RightToLeft, LargeIconMenu, true);
    QVERIFY(menu.styleSheet().contains(padding));
    QVERIFY(menu.styleSheet().startsWith(QStringLiteral("/*app*/QMenu::indicator:checked")));

    // Same menu, changed flag: the padding from the first call has to be gone after the second.
    action->setShortcutVisibleInContextMenu(true);
    MenuSettings::setMenuDirectionStylesheet(&menu, Qt::RightToLeft, LargeIconMenu, true);
    QVERIFY(!menu.styleSheet().contains(padding));

    QMenu empty;
    MenuSettings::setMenuDirectionStylesheet(&empty, Qt::RightToLeft, LargeIconMenu, true);
    QVERIFY(!empty.styleSheet().contains(padding));
    // Any widget is accepted, not just a menu: it still gets the sheet's width and a style that
    // reports 37-pixel small icons.
    QWidget notAMenu;
    MenuSettings::setMenuDirectionStylesheet(&notAMenu, Qt::RightToLeft, LargeIconMenu, true);
    QVERIFY(!notAMenu.styleSheet().contains(padding));
    QVERIFY(notAMenu.styleSheet().contains(QStringLiteral("width:175px;")));
    QCOMPARE(notAMenu.style()->pixelMetric(QStyle::PM_SmallIconSize), 37);
}

void TestMenus::keysReadLeftToRight()
{
    KeyNamesTranslator names;
    QCoreApplication::installTranslator(&names);
    // The check macros return from the function on failure, and the guard covers that path too.
    // Declared after the translator, it runs before the translator is destroyed.
    const auto removeNames = qScopeGuard([&names] { QCoreApplication::removeTranslator(&names); });
    QAction open;
    open.setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    MenuSettings::setTextWithKeys(&open, QStringLiteral("Import"));
    // The text is the label, a tab, then the keys; section 0 is the label and everything from
    // section 1 on is the keys.
    QCOMPARE(open.text().section(QLatin1Char('\t'), 0, 0), QStringLiteral("Import"));
    const QString keys = open.text().section(QLatin1Char('\t'), 1);
    const QString control = QString::fromUtf8("\u06a9\u0646\u062a\u0631\u0644");
    QVERIFY2(keys.contains(control + QStringLiteral("+O")), qPrintable(keys));

    // Drawn in a right-to-left menu, the modifier's name stands left of the
    // key, as on a keyboard's label.
    QTextLayout layout(keys, QFont());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough to keep the keys on one line, so the x positions below can be compared;
    // cursorToX turns a character index into a position, and smaller means further left.
    line.setLineWidth(1000);
    layout.endLayout();
    QVERIFY(line.cursorToX(keys.indexOf(control)) < line.cursorToX(keys.indexOf(QLatin1Char('O'))));

    // An entry without keys keeps its text alone.
    QAction plain;
    MenuSettings::setTextWithKeys(&plain, QStringLiteral("Gallery"));
    QCOMPARE(plain.text(), QStringLiteral("Gallery"));
}

void TestMenus::directionAndKinds()
{
    QMenu menu;
    menu.setLayoutDirection(Qt::LeftToRight);
    // With false as the last argument the menu keeps its own layout direction, while the sheet
    // still follows the direction passed in.
    MenuSettings::setMenuDirectionStylesheet(&menu, Qt::RightToLeft, CheckMenu, false);
    QCOMPARE(menu.layoutDirection(), Qt::LeftToRight);
    QVERIFY(menu.styleSheet().contains(QStringLiteral("margin-right:-15px;")));
    QVERIFY(
        menu.styleSheet().endsWith(QStringLiteral("QMenu::item{padding-right: 5px;padding-left: 20px;}")));

    // The same menu is styled again and again here, so every check also relies on the former sheet
    // being gone.
    MenuSettings::setMenuDirectionStylesheet(&menu, Qt::RightToLeft, CheckSubMenu, true);
    QCOMPARE(menu.layoutDirection(), Qt::RightToLeft);
    QVERIFY(menu.styleSheet().endsWith(
        QStringLiteral("QMenu>QMenu::item{padding-right: 5px;padding-left: 20px;}")));

    MenuSettings::setMenuDirectionStylesheet(&menu, Qt::LeftToRight, NarrowIconMenu, true);
    QVERIFY(menu.styleSheet().contains(QStringLiteral("menuIconBgLTR___.png")));
    // The fixed width is part of the right-to-left sheet only, as the next call shows.
    QVERIFY(!menu.styleSheet().contains(QStringLiteral("width:120px;")));
    MenuSettings::setMenuDirectionStylesheet(&menu, Qt::RightToLeft, NarrowIconMenu, true);
    QVERIFY(menu.styleSheet().contains(QStringLiteral("QMenu::item{padding-right:-32px;width:120px;}")));

    QMenu automatic;
    MenuSettings::setMenuDirectionStylesheet(&automatic, Qt::LayoutDirectionAuto, LargeIconMenu, false);
    QVERIFY(automatic.styleSheet().endsWith(QStringLiteral("margin-right: 0px;}")));
    QCOMPARE(automatic.style()->pixelMetric(QStyle::PM_SmallIconSize), 37);
    // A null widget has to be accepted; the test passes if this returns.
    MenuSettings::setMenuDirectionStylesheet(nullptr, Qt::RightToLeft, CheckMenu, true);
}

// Appending would double the sheet on the second call, so equal text proves that it was replaced.
void TestMenus::styleIsReplacedNotAppended()
{
    QMenu menu;
    MenuSettings::setMenuDirectionStylesheet(&menu, Qt::RightToLeft, IconMenu, true);
    const QString once = menu.styleSheet();
    MenuSettings::setMenuDirectionStylesheet(&menu, Qt::RightToLeft, IconMenu, true);
    QCOMPARE(menu.styleSheet(), once);
}

void TestMenus::styledAgainLooksTheSame_data()
{
    QTest::addColumn<int>("type");
    // The enum travels as an int, which QtTest can store in a column without a metatype
    // declaration.
    for (MenuType type : {LargeIconMenu, IconMenu, NarrowIconMenu, CheckMenu, CheckSubMenu})
        QTest::addRow("type %d", int(type)) << int(type);
}

// A menu styled over and over, with the same sheet at last, looks and
// measures as one styled once.
void TestMenus::styledAgainLooksTheSame()
{
    QFETCH(int, type);
    const auto kind = MenuType(type);
    QMenu once;
    QMenu again;
    // Both menus get a checked entry, a separator and a shortcut, so that the indicator, separator
    // and key column all take part in the comparison.
    for (QMenu* menu : {&once, &again}) {
        QAction* checked = menu->addAction(QStringLiteral("Checked"));
        checked->setCheckable(true);
        checked->setChecked(true);
        menu->addSeparator();
        menu->addAction(QStringLiteral("Help"))->setShortcut(QKeySequence(QStringLiteral("F1")));
    }
    MenuSettings::setMenuDirectionStylesheet(&once, Qt::RightToLeft, kind, true);
    MenuSettings::setMenuDirectionStylesheet(&again, Qt::RightToLeft, kind, true);
    // Applies the first sheet for real before it is changed; otherwise the later calls might only
    // swap text on a menu that was never polished.
    again.ensurePolished();
    // Goes to the other direction and back, then sets the same sheet twice, so both a real change
    // and a repeat are covered.
    MenuSettings::setMenuDirectionStylesheet(&again, Qt::LeftToRight, kind, true);
    MenuSettings::setMenuDirectionStylesheet(&again, Qt::RightToLeft, kind, true);
    MenuSettings::setMenuDirectionStylesheet(&again, Qt::RightToLeft, kind, true);
    QCOMPARE(again.styleSheet(), once.styleSheet());
    QCOMPARE(again.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &again),
             once.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &once));
    // Neither menu is shown, so each is sized to its contents here before size and image are
    // compared.
    once.adjustSize();
    again.adjustSize();
    QCOMPARE(again.size(), once.size());
    QCOMPARE(again.grab().toImage(), once.grab().toImage());
}

// A menu given its sheet for when it shows opens with the sheet, size and
// look of one styled at once; styled, it takes a changed sheet at once. The
// large-icon menu, whose style goes with its sheet, is styled at once.
void TestMenus::styledWhenShownLooksTheSame()
{
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    window.show();
    // Index 0 holds the menu styled at once, index 1 the one styled when shown.
    QString sheets[2];
    QSize sizes[2];
    QImage looks[2];
    for (int lazy = 0; lazy < 2; ++lazy) {
        QMenu menu(&window);
        QAction* checked = menu.addAction(QStringLiteral("Checked"));
        checked->setCheckable(true);
        checked->setChecked(true);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Help"))->setShortcut(QKeySequence(QStringLiteral("F1")));
        if (lazy) {
            // Two calls before showing: the later direction wins. The layout direction changes
            // right away, but the sheet stays empty until the menu opens.
            MenuSettings::setMenuDirectionStylesheetWhenShown(&menu, Qt::LeftToRight, CheckMenu);
            MenuSettings::setMenuDirectionStylesheetWhenShown(&menu, Qt::RightToLeft, CheckMenu);
            QVERIFY(menu.styleSheet().isEmpty());
            QCOMPARE(menu.layoutDirection(), Qt::RightToLeft);
        } else {
            MenuSettings::setMenuDirectionStylesheet(&menu, Qt::RightToLeft, CheckMenu, true);
        }
        // exec() blocks in its own event loop, so the timer has to be set first. It fires inside
        // that loop, measures the open menu and closes it, which lets exec() return; without the
        // close the test would hang. The captured locals outlive the call for the same reason.
        QTimer::singleShot(0, &menu, [&, lazy] {
            sizes[lazy] = menu.size();
            looks[lazy] = menu.grab().toImage();
            menu.close();
        });
        menu.exec(window.mapToGlobal(QPoint(300, 20)));
        sheets[lazy] = menu.styleSheet();
        if (lazy) {
            // The menu has been shown and so has its sheet; a new direction must now reach it
            // without showing it again.
            QMenu leftToRight;
            MenuSettings::setMenuDirectionStylesheet(&leftToRight, Qt::LeftToRight, CheckMenu, true);
            MenuSettings::setMenuDirectionStylesheetWhenShown(&menu, Qt::LeftToRight, CheckMenu);
            QCOMPARE(menu.styleSheet(), leftToRight.styleSheet());
        }
    }
    // Rules out two empty sheets passing as equal.
    QVERIFY(!sheets[0].isEmpty());
    QCOMPARE(sheets[1], sheets[0]);
    QCOMPARE(sizes[1], sizes[0]);
    QCOMPARE(looks[1], looks[0]);

    QMenu large;
    MenuSettings::setMenuDirectionStylesheetWhenShown(&large, Qt::RightToLeft, LargeIconMenu);
    QVERIFY(!large.styleSheet().isEmpty());
    // The style is found as a child of the menu, so it is deleted along with it.
    QVERIFY(large.findChild<MenuProxyStyle*>());
    MenuSettings::setMenuDirectionStylesheetWhenShown(nullptr, Qt::RightToLeft, CheckMenu);
}

// Starting with 0 and 2 gives one report and the text "A/C". Triggering entry 1 adds it, and the
// report lists the whole choice in index order, 0, 1, 2, not just the change.
void TestMenus::multipleChoice()
{
    QPushButton button(QStringLiteral("own"));
    QList<QList<int>> reported;
    auto* chooser = new PushButtonMenuWidget(
        &button, {"A", "B", "C"}, [&reported](QList<int> l) { reported << l; }, {0, 2}, false);
    QCOMPARE(reported, (QList<QList<int>>{{0, 2}}));
    QCOMPARE(button.text(), QStringLiteral("A/C"));
    QCOMPARE(button.toolTip(), QStringLiteral("A/C"));
    QCOMPARE(button.menu(), chooser->menu());
    // Attached after construction, so the count covers only the trigger below and not the initial
    // report.
    QSignalSpy selected(chooser, &PushButtonMenuWidget::itemsSelected);
    chooser->menu()->actions().at(1)->trigger();
    QCOMPARE(reported.last(), (QList<int>{0, 1, 2}));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(button.text(), QStringLiteral("A/B/C"));
}

// Of the two starting indices only the last, 2, survives, and it is reported once. Triggering
// entry 0 then replaces it instead of joining it.
void TestMenus::singleChoice()
{
    QPushButton button;
    QList<QList<int>> reported;
    auto* chooser = new PushButtonMenuWidget(
        &button, {"A", "B", "C"}, [&reported](QList<int> l) { reported << l; }, {0, 2}, true);
    QCOMPARE(reported, (QList<QList<int>>{{2}}));
    QCOMPARE(button.text(), QStringLiteral("C"));
    chooser->menu()->actions().at(0)->trigger();
    QCOMPARE(reported.last(), (QList<int>{0}));
}

// Unchecking the only chosen entry leaves nothing to report: the count stays at the one initial
// report and the button still reads "B".
void TestMenus::uncheckingLastReportsNothing()
{
    QPushButton button;
    QList<QList<int>> reported;
    auto* chooser = new PushButtonMenuWidget(
        &button, {"A", "B"}, [&reported](QList<int> l) { reported << l; }, {1}, false);
    chooser->menu()->actions().at(1)->trigger();
    QCOMPARE(reported.size(), 1);
    QCOMPARE(button.text(), QStringLiteral("B"));
}

// With nothing chosen at the start the callback isn't called and the button keeps its own label.
void TestMenus::emptyInitialChoice()
{
    QPushButton button(QStringLiteral("Sort"));
    int calls = 0;
    new PushButtonMenuWidget(
        &button, {"A", "B"}, [&calls](QList<int>) { ++calls; }, {}, false);
    QCOMPARE(calls, 0);
    QCOMPARE(button.text(), QStringLiteral("Sort"));
}

// Indices passed in join the current choice: 0 is chosen, 1 is set, and the report is 0 and 1.
// Nothing gets unchecked.
void TestMenus::setSelectedItemsOnlyAdds()
{
    QPushButton button;
    QList<QList<int>> reported;
    auto* chooser = new PushButtonMenuWidget(
        &button, {"A", "B", "C"}, [&reported](QList<int> l) { reported << l; }, {0}, false);
    chooser->setSelectedItems({1});
    QCOMPARE(reported.last(), (QList<int>{0, 1}));
}

void TestMenus::languageChangeReportsAgain()
{
    QPushButton button;
    QList<QList<int>> reported;
    new PushButtonMenuWidget(
        &button, {"first", "second"}, [&reported](QList<int> l) { reported << l; }, {1}, false);
    UpperTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // Installing the translator only posts the language change to the widgets, so it has to be
    // delivered by hand before the checks. The second report comes from it, the first from
    // construction.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(reported.size(), 2);
    QCOMPARE(button.text(), QStringLiteral("SECOND"));
    QCoreApplication::removeTranslator(&translator);
}

VESK_TEST_MAIN(TestMenus)
#include "tst_menus.moc"
