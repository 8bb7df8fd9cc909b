/*
 * Drives a select-all control, a three-state box beside a button with a menu, and counts the
 * signals it sends. The box and the button are looked up by object name, so renaming either one
 * fails the null checks before anything else runs. User actions are expected to emit, while
 * setting the state from code must stay silent. The last case compares the opened menu with a
 * second menu built by hand, so both need the same entry texts.
 */
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/Selection/SelectionWidget.h"

#include "tests/support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

using Vesk::UI::Core::SelectionWidget;

class TestSelectionWidget : public QObject
{
    Q_OBJECT
private slots:
    // Clicks on the box go through its three states; off asks for none,
    // partly or fully on for all.
    void boxClicks()
    {
        // The box starts unchecked, so three clicks go partly on, fully on, then off: two requests
        // for all and one for none.
        SelectionWidget widget;
        auto* box = widget.findChild<QCheckBox*>(QStringLiteral("checkBox"));
        QVERIFY(box && box->isTristate());
        QSignalSpy all(&widget, &SelectionWidget::selectAll);
        QSignalSpy none(&widget, &SelectionWidget::deselectAll);
        box->click();
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        QCOMPARE(all.size(), 1);
        box->click();
        QCOMPARE(box->checkState(), Qt::Checked);
        QCOMPARE(all.size(), 2);
        box->click();
        QCOMPARE(box->checkState(), Qt::Unchecked);
        QCOMPARE(none.size(), 1);

        // Setting the state from code moves the box but must not emit, so the total stays at the 2
        // + 1 = 3 signals of the clicks.
        widget.setCheckState(Qt::PartiallyChecked);
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        QCOMPARE(all.size() + none.size(), 3);
    }

    void menuEntries()
    {
        SelectionWidget widget;
        auto* button = widget.findChild<QPushButton*>(QStringLiteral("MenuBtn"));
        QVERIFY(button && button->menu());
        const auto actions = button->menu()->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Select All"));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Deselect All"));
        QCOMPARE(actions.at(2)->text(), QStringLiteral("Invert Selections"));
        // The box is already fully on, yet Select All must still emit. Each entry is triggered
        // once, so a count of 2 would mean that one entry also set off another's signal.
        widget.setCheckState(Qt::Checked);
        QSignalSpy all(&widget, &SelectionWidget::selectAll);
        QSignalSpy none(&widget, &SelectionWidget::deselectAll);
        QSignalSpy invert(&widget, &SelectionWidget::invertSelections);
        for (QAction* action : actions)
            action->trigger();
        QCOMPARE(all.size(), 1);
        QCOMPARE(none.size(), 1);
        QCOMPARE(invert.size(), 1);
    }

    // The menu opens with the check menus' sheet of the locale's direction,
    // measured with it: as large as a menu styled from the start.
    void menuLookWhenOpened()
    {
        SelectionWidget widget;
        QMenu* menu = widget.findChild<QPushButton*>(QStringLiteral("MenuBtn"))->menu();
        const Qt::LayoutDirection direction = QLocale().textDirection();
        QMenu styled;
        for (QAction* action : menu->actions())
            styled.addAction(action->text());
        styled.setLayoutDirection(direction);
        // The reference menu gets its sheet before it opens, while the widget's own menu must have
        // it by the time popup returns.
        Vesk::UI::Core::MenuSettings::setMenuDirectionStylesheet(&styled, direction, Vesk::UI::Core::CheckMenu,
                                                                 false);
        styled.popup(QPoint(10, 10));
        menu->popup(QPoint(10, 10));
        QCOMPARE(menu->styleSheet(), styled.styleSheet());
        QCOMPARE(menu->layoutDirection(), direction);
        QCOMPARE(menu->size(), styled.size());
        // The last entry's place also depends on the heights of the entries above it, so it
        // catches differences that the overall size could hide.
        QCOMPARE(menu->actionGeometry(menu->actions().at(2)), styled.actionGeometry(styled.actions().at(2)));
        menu->hide();
        styled.hide();
    }
};

VESK_TEST_MAIN(TestSelectionWidget)
#include "tst_selectionwidget.moc"
