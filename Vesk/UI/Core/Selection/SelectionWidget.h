#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QWidget>

#include <memory>

class QAction;
class QMenu;

namespace Ui {
class SelectionWidget;
}

namespace Vesk::UI::Core {

// Select all, none or the inverse of a list: a tri-state check box with a
// menu button. It only asks; its owner changes the list and shows the
// result with setCheckState.
class VESK_EXPORT SelectionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SelectionWidget(QWidget* parent = nullptr);
    ~SelectionWidget() override;

signals:
    void selectAll();
    void deselectAll();
    void invertSelections();

public slots:
    // Shows the list's state; sends nothing.
    void setCheckState(Qt::CheckState state);
    void onChecked(bool checked);

protected:
    void changeEvent(QEvent* event) override;
    void setDynamicObjectsText();

private:
    std::shared_ptr<Ui::SelectionWidget> ui;
    QMenu* menu = nullptr;
    QAction* selectAllAction = nullptr;
    QAction* deselectAllAction = nullptr;
    QAction* invertSelectionsAction = nullptr;
};

} // namespace Vesk::UI::Core
