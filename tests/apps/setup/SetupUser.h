#pragma once

// Plays the user of the setup wizard in the tests that install from a
// medium: walks every setup window it finds to its end.
#include "apps/setupcopy/ChangeManager.h"
#include "apps/setupcopy/CopyFolder.h"
#include "apps/setupcopy/FirstPages.h"
#include "apps/setupcopy/FlowPages.h"
#include "apps/setupcopy/InstallPathSelection.h"
#include "apps/setupcopy/MyMessageBox.h"
#include "apps/setupcopy/Setup.h"
#include "apps/setupcopy/SlidingStackedWidget.h"

#include "ui_ChangeSelection.h"
#include "ui_CopyPathSelection.h"
#include "ui_LicenceAgreement.h"
#include "ui_MyMessageBox.h"
#include "ui_Setup.h"
#include "ui_SetupMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <functional>

namespace Vesk::Testing {

class SetupUser : public QObject
{
public:
    QString installPath;
    int changeOperation = ChangeManager::Repair;
    bool cancelCopy = false;
    QStringList messages;
    // Called with each window before the user acts on it (screenshots).
    std::function<void(QWidget*)> beforeStep;

    SetupUser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start(50);
    }

private:
    // Presses a button from the event loop: a modal box it opens then runs
    // outside the timer that plays the user, which can then answer it.
    static void press(QAbstractButton* button)
    {
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    }

    void look(QWidget* window)
    {
        if (beforeStep)
            beforeStep(window);
    }

    void step()
    {
        // A box in front first: the windows behind it wait for it.
        for (QWidget* w : QApplication::allWidgets()) {
            if (auto* box = qobject_cast<MyMessageBox*>(w); box && box->isVisible()) {
                look(box);
                messages << box->form()->labelMessage->text();
                box->accept();
                return;
            }
        }
        for (QWidget* w : QApplication::allWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* wizard = qobject_cast<Setup*>(w)) {
                Ui::Setup* ui = wizard->form();
                if (ui->stackedWidget->isSliding())
                    return;
                if (wizard->agreementPage() && ui->stackedWidget->currentWidget() == wizard->agreementPage())
                    wizard->agreementPage()->form()->chkBxAccept->setChecked(true);
                if (ui->btnNextState->isVisibleTo(wizard)) {
                    look(wizard);
                    press(ui->btnNextState);
                } else {
                    wizard->installPathPage()->form()->lnEdtInstallPath->setText(installPath);
                    look(wizard);
                    press(ui->btnInstall);
                }
                return;
            }
            if (auto* copy = qobject_cast<CopyFolder*>(w)) {
                finish(copy->form(), copy->resultPage(), copy);
                return;
            }
            if (auto* change = qobject_cast<ChangeManager*>(w)) {
                Ui::Setup* ui = change->form();
                if (ui->stackedWidget->isSliding())
                    return;
                if (ui->stackedWidget->currentIndex() == 0) {
                    auto* choice = change->choicePage()->form();
                    (changeOperation == ChangeManager::Remove   ? choice->removeRadioButton
                     : changeOperation == ChangeManager::Repair ? choice->repairRadioButton
                                                                : choice->modifyRadioButton)
                        ->setChecked(true);
                    look(change);
                    press(ui->btnNextState);
                    return;
                }
                finish(ui, change->resultPage(), change);
                return;
            }
        }
    }

    void finish(Ui::Setup* ui, SetupMessage* result, QWidget* window)
    {
        if (ui->stackedWidget->isSliding())
            return;
        if (cancelCopy && ui->btnCancel->isVisibleTo(window)) {
            cancelCopy = false;
            press(ui->btnCancel);
            return;
        }
        if (!ui->btnOk->isVisibleTo(window))
            return;
        look(window);
        messages << result->form()->lblBody->text();
        result->form()->runAppCheckBox->setChecked(false);
        press(ui->btnOk);
    }

    QTimer m_timer;
};

} // namespace Vesk::Testing
