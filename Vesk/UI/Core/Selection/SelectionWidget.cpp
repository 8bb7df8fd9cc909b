/*
 * Turns clicks on a check box and choices in its menu into the signals selectAll, deselectAll and
 * invertSelections. The menu actions are wired straight to the signals, while the box goes through
 * onChecked. The state comes back from outside through setCheckState, so the widget holds no list
 * of its own.
 */
#include "Vesk/UI/Core/Selection/SelectionWidget.h"

#include "ui_SelectionWidget.h"

#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"

#include "core/i18n/Translation.h"

#include <QAction>
#include <QMenu>

namespace Vesk::UI::Core {

SelectionWidget::SelectionWidget(QWidget* parent) : QWidget(parent), ui(std::make_shared<Ui::SelectionWidget>())
{
    ui->setupUi(this);
    // Connected to clicked, which a state set by code does not emit; with a state-change signal,
    // setCheckState would send requests back to the owner.
    connect(ui->checkBox, &QCheckBox::clicked, this, &SelectionWidget::onChecked);
    menu = new QMenu(this);
    selectAllAction = new QAction(this);
    deselectAllAction = new QAction(this);
    invertSelectionsAction = new QAction(this);
    connect(selectAllAction, &QAction::triggered, this, &SelectionWidget::selectAll);
    connect(deselectAllAction, &QAction::triggered, this, &SelectionWidget::deselectAll);
    connect(invertSelectionsAction, &QAction::triggered, this, &SelectionWidget::invertSelections);
    menu->addAction(selectAllAction);
    menu->addAction(deselectAllAction);
    menu->addAction(invertSelectionsAction);
    ui->MenuBtn->setMenu(menu);
    // Must follow the creation of the menu and actions, whose pointers it uses.
    setDynamicObjectsText();
}

SelectionWidget::~SelectionWidget() = default;

void SelectionWidget::setCheckState(Qt::CheckState state)
{
    ui->checkBox->setCheckState(state);
}

void SelectionWidget::onChecked(bool checked)
{
    // A click that leaves the box partly on counts as on.
    if (checked)
        emit selectAll();
    else
        emit deselectAll();
}

void SelectionWidget::setDynamicObjectsText()
{
    selectAllAction->setText(vesk::tr("Select All"));
    deselectAllAction->setText(vesk::tr("Deselect All"));
    invertSelectionsAction->setText(vesk::tr("Invert Selections"));
    // A facet list's header seldom shows: the menu gets its sheet when it
    // is first opened.
    MenuSettings::setMenuDirectionStylesheetWhenShown(menu, QLocale().textDirection(), CheckMenu);
}

void SelectionWidget::changeEvent(QEvent* event)
{
    // Actions made in code need their texts set again; the menu's direction is read anew too.
    if (event->type() == QEvent::LanguageChange)
        setDynamicObjectsText();
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
