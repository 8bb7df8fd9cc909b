/*
 * Keeps a set of checkable actions consistent after each user click. Each added action is
 * connected to one of two handlers, one for ordinary actions and one for the master, which correct
 * the other check marks, refresh the optional button and then emit triggered. A click that would
 * break the rules is undone without a signal.
 */
#include "Vesk/UI/Core/ActionGroup/ActionGroup.h"

#include "core/text/TextDirection.h"

#include <QAbstractButton>
#include <QAction>

namespace Vesk::UI::Core {

ActionGroup::ActionGroup(QObject* parent) : QObject(parent) {}

void ActionGroup::setExclusive(bool exclusive)
{
    // Overwrites the one-active setting too, so a group that allows several but never none needs
    // setExclusive(false) first and setOneActiveAtLeast(true) after it.
    m_exclusive = exclusive;
    m_oneActive = exclusive;
}

void ActionGroup::setOneActiveAtLeast(bool oneActive)
{
    m_oneActive = oneActive;
}

void ActionGroup::setButton(QAbstractButton* button)
{
    // The button's text is not set here; it changes with the next accepted click.
    m_button = button;
}

void ActionGroup::addAction(QAction* action)
{
    m_actions.append(action);
    // QAction emits triggered for user activation but not for setChecked, so the corrections made
    // in the handlers do not call them again.
    connect(action, &QAction::triggered, this, [this, action](bool checked) { onTriggered(action, checked); });
}

void ActionGroup::addMasterAction(QAction* action)
{
    // Taken before the append, so it is the index the new action gets: 2 after two earlier
    // actions.
    m_master = m_actions.size();
    m_actions.append(action);
    connect(action, &QAction::triggered, this, [this, action](bool checked) { onMasterTriggered(action, checked); });
}

void ActionGroup::onTriggered(QAction* action, bool checked)
{
    if (checked) {
        // In a non-exclusive group only the master is unchecked; the other choices stay.
        for (int i = 0; i < m_actions.size(); ++i)
            if (m_actions.at(i) != action && (m_exclusive || i == m_master))
                m_actions.at(i)->setChecked(false);
    } else if (m_oneActive) {
        bool any = false;
        for (QAction* each : qAsConst(m_actions))
            any = any || each->isChecked();
        // The clicked action is already unchecked here. If it was the last one, it is checked
        // again and nothing is announced, since the choice has not changed.
        if (!any) {
            action->setChecked(true);
            return;
        }
    }
    updateButton();
    emit triggered(action);
}

void ActionGroup::onMasterTriggered(QAction* action, bool checked)
{
    if (!checked) {
        action->setChecked(true);
        return;
    }
    for (QAction* each : qAsConst(m_actions))
        if (each != action)
            each->setChecked(false);
    updateButton();
    emit triggered(action);
}

QString ActionGroup::checkedText() const
{
    QStringList texts;
    for (QAction* action : m_actions)
        if (action->isChecked())
            texts << action->text();
    return Utility::localizeComma(texts.join(QStringLiteral(", ")));
}

void ActionGroup::updateButton()
{
    if (!m_button)
        return;
    const QString text = checkedText();
    m_button->setText(text);
    m_button->setToolTip(text);
}

} // namespace Vesk::UI::Core
