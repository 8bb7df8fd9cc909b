#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QAction;

namespace Vesk::UI::Core {

// Checkable actions that behave as one choice: exclusive (one checked at a
// time) or not, and, when asked, never all unchecked. A master action
// stands for "all": checking it unchecks the others, checking another
// unchecks it. A button, when given, shows the checked actions' texts.
class VESK_EXPORT ActionGroup : public QObject
{
    Q_OBJECT
public:
    explicit ActionGroup(QObject* parent = nullptr);

    void addAction(QAction* action);
    void addMasterAction(QAction* action);
    // Sets exclusive and one-active-at-least alike.
    void setExclusive(bool exclusive);
    void setOneActiveAtLeast(bool oneActive);
    void setButton(QAbstractButton* button);
    QList<QAction*> actions() const { return m_actions; }
    // The checked actions' texts in list order, joined by the locale's comma.
    QString checkedText() const;

signals:
    void triggered(QAction* action);

private:
    void onTriggered(QAction* action, bool checked);
    void onMasterTriggered(QAction* action, bool checked);
    void updateButton();

    QList<QAction*> m_actions;
    int m_master = -1;
    bool m_exclusive = true;
    bool m_oneActive = true;
    QPointer<QAbstractButton> m_button;
};

} // namespace Vesk::UI::Core
