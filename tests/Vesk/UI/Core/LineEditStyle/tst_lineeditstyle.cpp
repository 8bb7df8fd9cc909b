/*
 * Checks the look and behaviour given to line edits, text edits and menus: digits, alignment,
 * clear button, context menu and style sheets. The cases share process-wide state. initTestCase
 * makes Persian the default locale and the layout right to left, and a case that changes the
 * locale, the direction or the MenuSeparatorStyle property sets it back for those that follow.
 * Menus open modally, so a case queues its checks with onNextMenu before it emits the signal; they
 * run inside the menu's own event loop, which they then end by closing it.
 */
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"
#include "Vesk/UI/Core/Theme/Theme.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

using namespace Vesk::UI::Core;

namespace {
// Qt has no public accessor for its built-in clear button, so the action is found by the private
// object name Qt gives it. Returns null while the button is not enabled.
QAction* clearAction(QLineEdit* edit)
{
    for (QAction* action : edit->findChildren<QAction*>())
        if (action->objectName() == QLatin1String("_q_qlineeditclearaction"))
            return action;
    return nullptr;
}

bool hasClearButton(QLineEdit* edit)
{
    return edit->isClearButtonEnabled() && clearAction(edit);
}

// Both sides are brought to one size and format, so comparing the images compares pixels. An icon
// that fails to load gives a null image, and two null images are equal; theClearButton therefore
// also checks that its expected picture is not null.
QImage pictureOf(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Runs `check` on the menu that the next modal exec shows, then closes it.
void onNextMenu(const std::function<void(QMenu*)>& check)
{
    // Must be queued before the menu is opened, because opening blocks the caller. The zero timer
    // fires once the menu's event loop runs, when the menu is the active popup. The function is
    // copied into the lambda, as the caller's object may be gone by then.
    QTimer::singleShot(0, [check] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // A failed check returns from the check function alone, so the close below still runs and
        // the blocked caller goes on.
        check(menu);
        menu->close();
    });
}

// Keeps the menu's order, so a comparison with Copy, Cut, Paste also pins the order of the
// entries.
QStringList enabledActions(QMenu* menu)
{
    QStringList names;
    for (QAction* action : menu->actions())
        if (action->isEnabled())
            names << action->text();
    return names;
}
} // namespace

class LineEditStyleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale::c(), true);
        // These two are the starting state that the other cases count on: the digits and the
        // alignment follow the default locale, and the menus' direction is expected right to left.
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    }

    void nullDoesNothing()
    {
        setLineEditClearButtonStyle(nullptr);
        setLineEditMenuStyle(nullptr);
        LineEditStyleSetter setter(nullptr, true);
        // The slots are called by hand, since with a null line edit there is no signal that could
        // reach them.
        setter.onTextChanged(QStringLiteral("1"));
        setter.onCustomContextMenuRequested(QPoint());
    }

    // Latin digits become the locale's as they are typed; other text stays
    // as it is, the cursor stays put and the change can be undone.
    void digitsFollowTheLocale()
    {
        QLineEdit edit;
        setLineEditMenuStyle(&edit);
        // AlignAbsolute stops Qt from mirroring the flag; without it, AlignRight in a
        // right-to-left widget means the left edge.
        QCOMPARE(edit.alignment(), Qt::AlignRight | Qt::AlignAbsolute);
        QSignalSpy changed(&edit, &QLineEdit::textChanged);
        for (const QChar c : QStringLiteral("کتاب"))
            edit.insert(c);
        // Four letters give four signals, so text without Latin digits is not written back a
        // second time.
        QCOMPARE(changed.count(), 4);
        QTest::keyClicks(&edit, QStringLiteral("12"));
        QCOMPARE(edit.text(), QStringLiteral("کتاب۱۲"));
        QCOMPARE(edit.cursorPosition(), 6);
        edit.setCursorPosition(2);
        QTest::keyClicks(&edit, QStringLiteral("3"));
        QCOMPARE(edit.text(), QStringLiteral("کت۳اب۱۲"));
        // The digit went in at position 2, so the cursor belongs at 3. Replacing the text with
        // setText would have left it at the end, position 7.
        QCOMPARE(edit.cursorPosition(), 3);
        // setText also clears the undo history, so the digits have to be replaced by an edit that
        // can be undone.
        QVERIFY(edit.isUndoAvailable());
        QVERIFY(!hasClearButton(&edit));
    }

    // The clear button shows while there is more than blanks, with the
    // system's close picture; the menu-only form never has one.
    void theClearButton()
    {
        QLineEdit edit;
        QWidget rightToLeft;
        rightToLeft.setLayoutDirection(Qt::RightToLeft);
        // A child normally inherits the direction set on its parent; the styled edit has to follow
        // the application's instead.
        auto* inside = new QLineEdit(&rightToLeft);
        setLineEditClearButtonStyle(&edit);
        setLineEditClearButtonStyle(inside);
        QCOMPARE(edit.layoutDirection(), Qt::RightToLeft);
        // The button's side is the interface's, also inside a part laid out
        // the other way, and follows a switch.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        // No event loop runs between the switch and these checks, so the edits must follow at
        // once.
        QCOMPARE(edit.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(inside->layoutDirection(), Qt::LeftToRight);
        // Back to the direction set in initTestCase, which the later cases need.
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QCOMPARE(edit.layoutDirection(), Qt::RightToLeft);
        QCOMPARE(pictureOf(edit.style()->standardIcon(QStyle::SP_LineEditClearButton, nullptr, &edit)),
                 pictureOf(QIcon(QStringLiteral(":/Resources/images/bookInnerTabClose___.png"))));
        QVERIFY(!pictureOf(QIcon(QStringLiteral(":/Resources/images/bookInnerTabClose___.png"))).isNull());
        edit.setText(QStringLiteral("   "));
        QVERIFY(!hasClearButton(&edit));
        edit.setText(QStringLiteral(" a "));
        QVERIFY(hasClearButton(&edit));
        QCOMPARE(pictureOf(clearAction(&edit)->icon()),
                 pictureOf(QIcon(QStringLiteral(":/Resources/images/bookInnerTabClose___.png"))));
        edit.clear();
        QVERIFY(!hasClearButton(&edit));

        QLineEdit plain;
        setLineEditMenuStyle(&plain);
        plain.setText(QStringLiteral("a"));
        QVERIFY(!hasClearButton(&plain));
    }

    // A styled line edit that goes takes its proxy with it, never the
    // application's style.
    void theApplicationStyleOutlivesTheLineEdits()
    {
        QStyle* application = QApplication::style();
        auto* first = new QLineEdit;
        QLineEdit second;
        setLineEditClearButtonStyle(first);
        setLineEditClearButtonStyle(&second);
        // The pointer becomes null when the style is destroyed, which is how the deletion is seen
        // below.
        const QPointer<QStyle> proxy(first->style());
        QVERIFY(proxy != application);
        // A QProxyStyle owns the base style it is given, so a proxy built around the application's
        // style would delete that too when it goes.
        delete first;
        QVERIFY(!proxy);
        QCOMPARE(QApplication::style(), application);
        // A pointer to a deleted style could still compare equal, so the style is also put to use.
        QVERIFY(QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth) >= 0);
        second.setText(QStringLiteral("x"));
        QVERIFY(hasClearButton(&second));
    }

    // Copy and Cut need a selection, Paste a text on the clipboard.
    void theMenu()
    {
        QLineEdit edit;
        setLineEditMenuStyle(&edit);
        QCOMPARE(edit.contextMenuPolicy(), Qt::CustomContextMenu);
        QApplication::clipboard()->clear();
        onNextMenu([](QMenu* menu) {
            QCOMPARE(menu->actions().size(), 3);
            QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Copy"));
            QCOMPARE(menu->layoutDirection(), Qt::RightToLeft);
            QVERIFY(menu->styleSheet().contains(QStringLiteral("menuIconBg___.png")));
            QVERIFY(menu->styleSheet().endsWith(
                QStringLiteral("QMenu::item{padding-right: 5px;padding-left: 20px;}")));
            // With nothing selected and the clipboard empty, the three entries are present but
            // none can be used.
            QCOMPARE(enabledActions(menu), QStringList());
        });
        // The emit returns once the menu has closed, so whatever the queued function did is
        // visible in the statements after it.
        emit edit.customContextMenuRequested(QPoint(2, 2));

        edit.setText(QStringLiteral("abc"));
        edit.selectAll();
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        onNextMenu([](QMenu* menu) {
            QCOMPARE(enabledActions(menu), QStringList({"Copy", "Cut", "Paste"}));
            // Triggers Cut while the menu is open: the edit ends up empty and "abc" takes the
            // place of "pasted" on the clipboard.
            menu->actions().at(1)->trigger();
        });
        emit edit.customContextMenuRequested(QPoint(2, 2));
        QCOMPARE(edit.text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("abc"));
        // The menu is made once.
        QCOMPARE(edit.findChildren<QMenu*>().size(), 1);
    }

    void theTextEditMenu()
    {
        QTextEdit edit;
        LineEditStyleSetter::setTextEditeMenu(&edit);
        QCOMPARE(edit.contextMenuPolicy(), Qt::CustomContextMenu);
        edit.setPlainText(QStringLiteral("text"));
        edit.selectAll();
        QApplication::clipboard()->clear();
        // The text is selected but the clipboard is empty, so Paste is missing from the enabled
        // entries.
        onNextMenu([](QMenu* menu) { QCOMPARE(enabledActions(menu), QStringList({"Copy", "Cut"})); });
        emit edit.customContextMenuRequested(QPoint(2, 2));
    }

    // The two forms of the style sheet, and a language change re-aligning.
    void formsAndLanguage()
    {
        qApp->setProperty("MenuSeparatorStyle", QStringLiteral("QMenu{}"));
        // The text of the application property goes in front of the sheet. Right to left, this
        // form ends with two padding rules, -32px for items in general and 5px for those of nested
        // menus; left to right it equals the menu form.
        const QString rtl = lineEditStyleSheet(Qt::RightToLeft);
        QVERIFY(rtl.startsWith(QStringLiteral("QMenu{}QMenu::indicator:checked")));
        QVERIFY(rtl.endsWith(QStringLiteral("QMenu::item{padding-right: -32px;padding-left: 20px;} "
                                            "QMenu>QMenu::item{padding-right: 5px;padding-left: 20px;}")));
        QCOMPARE(lineEditStyleSheet(Qt::LeftToRight), lineEditMenuStyleSheet(Qt::LeftToRight));
        QVERIFY(lineEditMenuStyleSheet(Qt::LeftToRight).contains(QStringLiteral("menuIconBgLTR___.png")));
        // With no definite direction, neither of the two background pictures is named.
        QVERIFY(!lineEditMenuStyleSheet(Qt::LayoutDirectionAuto).contains(QStringLiteral("menuIconBg")));
        // An invalid QVariant removes the dynamic property, so later sheets no longer start with
        // it.
        qApp->setProperty("MenuSeparatorStyle", QVariant());

        QLineEdit edit;
        setLineEditMenuStyle(&edit);
        QLocale::setDefault(QLocale::c());
        // Changing the default locale does not notify widgets, so the alignment stays until the
        // LanguageChange event arrives.
        QCOMPARE(edit.alignment(), Qt::AlignRight | Qt::AlignAbsolute);
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(&edit, &change);
        QCOMPARE(edit.alignment(), Qt::AlignLeft | Qt::AlignAbsolute);
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    }

    // A menu given its sheet for when it shows opens at the place, size and
    // look of one given the sheet at once, its button's menu included; one
    // that has a sheet takes a new one at once.
    void menuSheetWhenShown()
    {
        const QString first = lineEditMenuStyleSheet(Qt::LeftToRight);
        // The larger font and padding change the menu's size. A sheet applied after the menu had
        // been measured and placed would therefore show up in the compared geometry.
        const QString sheet = lineEditMenuStyleSheet(Qt::RightToLeft) +
                              QStringLiteral("QMenu::item{font-size: 19px; padding-left: 44px;}");
        QWidget window;
        window.setGeometry(100, 100, 600, 300);
        window.setLayoutDirection(Qt::RightToLeft);
        QRect places[2];
        QImage looks[2];
        // Round 0 sets the sheet directly and is the reference; round 1 leaves it to be applied on
        // showing.
        for (int lazy = 0; lazy < 2; ++lazy) {
            auto* button = new QPushButton(QStringLiteral("menu"), &window);
            button->setGeometry(300, 10 + 40 * lazy, 80, 30);
            auto* menu = new QMenu(button);
            menu->setLayoutDirection(Qt::RightToLeft);
            for (int i = 0; i < 3; ++i)
                menu->addAction(QStringLiteral("an entry %1").arg(i));
            if (lazy) {
                setMenuSheetWhenShown(menu, first);
                // The later of two sheets given before the first showing wins, and the menu
                // carries neither until then.
                setMenuSheetWhenShown(menu, sheet);
                QVERIFY(menu->styleSheet().isEmpty());
            } else {
                menu->setStyleSheet(sheet);
            }
            button->setMenu(menu);
            window.show();
            // showMenu blocks until the menu closes, so the measuring is queued first and runs in
            // the menu's event loop.
            QTimer::singleShot(0, menu, [&, menu, lazy] {
                // The second button sits 40 pixels lower, at 50 instead of 10, so its menu is
                // moved up by 40 before the two places are compared.
                places[lazy] = menu->geometry().translated(0, -40 * lazy);
                looks[lazy] = menu->grab().toImage();
                menu->close();
            });
            button->showMenu();
            QCOMPARE(menu->styleSheet(), sheet);
            // By now both menus carry a sheet, one set directly and one on showing, and either way
            // the new one goes on without another showing.
            setMenuSheetWhenShown(menu, first);
            QCOMPARE(menu->styleSheet(), first);
        }
        QCOMPARE(places[1], places[0]);
        QCOMPARE(looks[1], looks[0]);
        setMenuSheetWhenShown(nullptr, sheet);
    }
};

VESK_TEST_MAIN(LineEditStyleTest)
#include "tst_lineeditstyle.moc"
