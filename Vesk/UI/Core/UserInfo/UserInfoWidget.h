#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QDialog>
#include <QWidget>

class QAbstractButton;

namespace Ui {
class UserInfo;
}

namespace Vesk::UI {

// The signed-in account as stored on this device, with its profile page and
// log-out at hand. Read once, when the panel is made.
class VESK_EXPORT UserInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UserInfoWidget(QWidget* parent = nullptr);
    ~UserInfoWidget() override;

    // Shows the panel as a modal dialog; accepted for every close that the
    // panel itself asks for.
    static QDialog::DialogCode execUserInfoDialog(QWidget* parent);

signals:
    void done(int result);

public slots:
    void clicked(QAbstractButton* button);

private:
    Ui::UserInfo* ui;
};

} // namespace Vesk::UI
