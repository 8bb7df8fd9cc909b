/*
 * Shows the stored account's names, contact data and picture in a panel whose buttons open the
 * profile page, log out or close. The constructor fills the fields once from the settings. Clicks
 * on the button box all reach one slot, which reports the end through done; the static dialog
 * method wires that signal to the frame, so the panel itself never closes a window.
 */
#include "Vesk/UI/Core/UserInfo/UserInfoWidget.h"

#include "ui_UserInfoWidget.h"

#include "core/i18n/Translation.h"
#include "core/service/Account.h"
#include "core/service/Network.h"
#include "core/service/UserInfo.h"
#include "core/settings/Settings.h"
#include "Vesk/UI/Core/AppRunner/LogOut.h"
#include "Vesk/UI/Core/Frame/Frame.h"

#include <QDesktopServices>
#include <QPushButton>

namespace Vesk::UI {

UserInfoWidget::UserInfoWidget(QWidget* parent) : QWidget(parent), ui(new Ui::UserInfo)
{
    ui->setupUi(this);
    ui->buttonBox->button(QDialogButtonBox::Open)->setText(vesk::tr("Edit Profile"));
    ui->buttonBox->button(QDialogButtonBox::Reset)->setText(vesk::tr("Log out"));
    connect(ui->buttonBox, &QDialogButtonBox::clicked, this, &UserInfoWidget::clicked);

    const Service::UserInfo info = Settings::userInfo();
    ui->name->setText(info.givenName());
    ui->family->setText(info.familyName());
    ui->username->setText(info.preferredUsername());
    ui->email->setText(info.email());
    ui->mobileNumber->setText(info.mobile());
    const QImage picture = info.image(Service::UserInfo::Size128);
    // A null picture leaves the label as the form set it up. Otherwise the picture is fitted into
    // the square: 128 x 64 becomes 250 x 125.
    if (!picture.isNull())
        ui->image->setPixmap(
            QPixmap::fromImage(picture).scaled(250, 250, Qt::KeepAspectRatio, Qt::FastTransformation));
}

UserInfoWidget::~UserInfoWidget()
{
    delete ui;
}

void UserInfoWidget::clicked(QAbstractButton* button)
{
    // Buttons are told apart by identity, since their labels are translated. A log-out that
    // returns false emits nothing and so leaves the dialog open, whereas Open ends it even when
    // the address is not allowed.
    if (button == ui->buttonBox->button(QDialogButtonBox::Reset)) {
        if (logOut(this, true, true))
            emit done(QDialog::Accepted);
        return;
    }
    if (button == ui->buttonBox->button(QDialogButtonBox::Open)) {
        // The browser is given only an address the network layer would reach.
        const QUrl profile = Service::iVesk::Request::profileWeb();
        if (Service::isAllowedUrl(profile))
            QDesktopServices::openUrl(profile);
        emit done(QDialog::Accepted);
        return;
    }
    if (button == ui->buttonBox->button(QDialogButtonBox::Ok))
        emit done(QDialog::Accepted);
}

QDialog::DialogCode UserInfoWidget::execUserInfoDialog(QWidget* parent)
{
    auto* panel = new UserInfoWidget(nullptr);
    Core::Frame* frame = Core::Frame::create(panel, parent);
    connect(panel, &UserInfoWidget::done, frame, &QDialog::done);
    frame->resize(500, 300);
    const auto result = QDialog::DialogCode(frame->exec());
    delete frame;
    return result;
}

} // namespace Vesk::UI
