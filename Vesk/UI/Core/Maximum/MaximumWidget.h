#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QWidget>

#include <memory>

class QPushButton;

namespace Ui {
class Maximum;
}

namespace Vesk::UI::Core {

// The "Maximum (F11)" button of a panel: shows the panel's content widget
// (the buddy of the container label it stands in) full screen and brings
// it back, with F11 to toggle, Escape to leave and a restore button
// floating over the full-screen widget.
class VESK_EXPORT MaximumWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MaximumWidget(QWidget* parent = nullptr);
    ~MaximumWidget() override;

    // Lets Escape and F11 act from that widget too.
    void setShortcutParent(QWidget* widget) const;
    QPushButton* restoreButton() const { return m_restoreButton; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onMaximum();
    void onEsc();

private:
    QWidget* target() const;

    std::shared_ptr<Ui::Maximum> m_form;
    QPushButton* m_restoreButton = nullptr;
};

} // namespace Vesk::UI::Core
