#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QMenu;
class QPushButton;

namespace Vesk::UI::Core {

// Turns a push button into a chooser: a drop-down menu with one checkable
// entry per item, the checked entries' texts on the button, and the checked
// indices reported on every change. Single choice makes the entries
// exclusive. Draws nothing itself; lives as a child of the button.
class VESK_EXPORT PushButtonMenuWidget : public QWidget
{
    Q_OBJECT
public:
    PushButtonMenuWidget(QPushButton* button, QStringList items, std::function<void(QList<int>)> callback,
                         QList<int> selected, bool singleChoice);
    ~PushButtonMenuWidget() override;

    // Checks the given entries (never unchecks one), then reports.
    void setSelectedItems(QList<int> indices);
    QMenu* menu() const { return m_menu; }

signals:
    void itemsSelected(QList<int> indices);

private slots:
    void onItemTriggered(bool checked = false);

protected:
    void changeEvent(QEvent* event) override;

private:
    QList<int> m_selection;
    std::function<void(QList<int>)> m_callback;
    QPushButton* m_button;
    QMenu* m_menu;
    QStringList m_items;
    bool m_singleChoice;
};

} // namespace Vesk::UI::Core
