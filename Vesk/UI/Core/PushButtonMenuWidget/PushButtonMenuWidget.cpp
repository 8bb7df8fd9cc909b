/*
 * Turns check marks in a menu into a list of indices and a button text. The marks in the menu hold
 * the state, and setSelectedItems reads them to rebuild m_selection before it reports. The
 * constructor, a click and a language change all call it with an empty list, which checks nothing
 * new and just reads and reports.
 */
#include "Vesk/UI/Core/PushButtonMenuWidget/PushButtonMenuWidget.h"

#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"

#include "core/i18n/Translation.h"

#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QPushButton>

namespace Vesk::UI::Core {

PushButtonMenuWidget::PushButtonMenuWidget(QPushButton* button, QStringList items,
                                           std::function<void(QList<int>)> callback, QList<int> selected,
                                           bool singleChoice)
    : QWidget(button), m_selection(std::move(selected)), m_callback(std::move(callback)), m_button(button),
      m_menu(new QMenu(button)), m_items(std::move(items)), m_singleChoice(singleChoice)
{
    MenuSettings::setMenuDirectionStylesheet(m_menu, QLocale().textDirection(), CheckMenu, true);
    QActionGroup* group = m_singleChoice ? new QActionGroup(m_menu) : nullptr;
    for (int i = 0; i < m_items.size(); ++i) {
        auto* action = new QAction(this);
        action->setText(vesk::tr(m_items.at(i).toUtf8().constData()));
        action->setData(i);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, &PushButtonMenuWidget::onItemTriggered);
        m_menu->addAction(action);
        // An action joins the group before it is checked, so of several preset indices in single
        // choice only the last stays: {0, 2} leaves 2.
        if (group)
            group->addAction(action);
        if (m_selection.contains(i))
            action->setChecked(true);
    }
    if (m_button)
        m_button->setMenu(m_menu);
    // The callback may run already here, before the constructor returns; the signal comes before
    // anyone can connect to it.
    setSelectedItems({});
}

PushButtonMenuWidget::~PushButtonMenuWidget() = default;

// With several choices allowed and entry 0 checked, {2} gives the selection {0, 2} and a text such
// as A/C.
void PushButtonMenuWidget::setSelectedItems(QList<int> indices)
{
    m_selection.clear();
    QString text;
    const QList<QAction*> actions = m_menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions.at(i);
        if (indices.contains(i))
            action->setChecked(true);
        if (action->isChecked()) {
            m_selection.append(i);
            if (!text.isEmpty())
                text += QLatin1Char('/');
            text += action->text();
        }
    }
    // With nothing checked there is no report, and the button keeps its old text.
    if (m_selection.isEmpty())
        return;
    emit itemsSelected(m_selection);
    if (m_callback)
        m_callback(m_selection);
    if (m_button) {
        m_button->setText(text);
        m_button->setToolTip(text);
    }
}

void PushButtonMenuWidget::onItemTriggered(bool)
{
    setSelectedItems({});
}

void PushButtonMenuWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Texts are translated again from m_items, and before the button text is rebuilt from
        // them.
        for (QAction* action : m_menu->actions()) {
            bool ok = false;
            const int i = action->data().toInt(&ok);
            if (ok && i >= 0 && i < m_items.size())
                action->setText(vesk::tr(m_items.at(i).toUtf8().constData()));
        }
        setSelectedItems({});
        MenuSettings::setMenuDirectionStylesheet(m_menu, QLocale().textDirection(), CheckMenu, true);
    }
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
