/*
 * Builds the progress page, the result page and the page that offers completing, repairing or
 * removing. The windows drive them with plain numbers: a result kind goes into showResult(), and
 * operation() gives back a value that matches ChangeManager::ChangeOperation. The constructors
 * read setupLanguage, so the language must be settled before a page is made; only ChangeSelection
 * renews texts on a later LanguageChange.
 */
#include "apps/setupcopy/FlowPages.h"

#include "apps/setupcopy/SetupConfig.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "core/i18n/Translation.h"

#include "ui_ChangeSelection.h"
#include "ui_ProgressBar.h"
#include "ui_SetupMessage.h"

#include <QEvent>

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent), ui(new Ui::ProgressBar)
{
    ui->setupUi(this);
    ui->label->setText(vesk::tr("Installing..."));
    ui->label->setStyleSheet(englishStyle());
    ui->progressBarInstallation->setValue(0);
    // Keeps the contents running left to right even when the window around them is laid out from
    // the right.
    ui->groupBox->setLayoutDirection(Qt::LeftToRight);
    // The percentage in the wizard's digits and sign: Persian and Arabic
    // write the Arabic percent sign, which Qt's Arabic locale lacks.
    ui->progressBarInstallation->setLocale(setupLocale());
    // Qt replaces "%p" with the percentage in the widget's locale, so 45 of 100 shows 45 in those
    // digits, followed by the sign. English keeps the format it has.
    if (setupLanguage != QLatin1String("en"))
        ui->progressBarInstallation->setFormat(QStringLiteral("%p") + QChar(0x066A));
}

ProgressBar::~ProgressBar()
{
    delete ui;
}

SetupMessage::SetupMessage(bool shortcutOffered, QWidget* parent)
    : QWidget(parent), ui(new Ui::SetupMessage), m_shortcutOffered(shortcutOffered)
{
    ui->setupUi(this);
    // Without a configuration the box starts unchecked.
    ui->createShortcutCheckBox->setChecked(setupConfig && setupConfig->defaultShortcutCreate());
    if (setupLanguage == QLatin1String("en")) {
        ui->widget_3->setLayoutDirection(Qt::LeftToRight);
        for (QWidget* w :
             std::initializer_list<QWidget*>{ui->lblBody, ui->createShortcutCheckBox, ui->runAppCheckBox})
            w->setStyleSheet(englishStyle());
    }
}

SetupMessage::~SetupMessage()
{
    delete ui;
}

// May be called more than once in a run: CopyFolder::onCancel() sets kind 1, and a copy that still
// finishes sets kind 0. That is why each known kind sets both check boxes instead of relying on
// what the last call left.
void SetupMessage::showResult(int kind)
{
    switch (kind) {
    case 0:
        ui->lblBody->setText(vesk::tr("Installation finished Successfully."));
        ui->createShortcutCheckBox->setVisible(m_shortcutOffered);
        // Started as the user who asked (pkexec), or as root when root did.
        ui->runAppCheckBox->setVisible(true);
        break;
    case 1:
        ui->lblBody->setText(vesk::tr("Installation canceled."));
        ui->createShortcutCheckBox->setVisible(false);
        ui->runAppCheckBox->setVisible(false);
        break;
    case 4:
        ui->lblBody->setText(vesk::tr("Setup did not finish: the program's files could not be copied."));
        ui->createShortcutCheckBox->setVisible(false);
        ui->runAppCheckBox->setVisible(false);
        break;
    case 2:
        ui->lblBody->setText(vesk::tr("Remove finished."));
        ui->createShortcutCheckBox->setVisible(false);
        ui->runAppCheckBox->setVisible(false);
        break;
    default:
        // An unknown kind, such as 3, empties the text but leaves the check boxes as they were.
        ui->lblBody->clear();
        break;
    }
}

ChangeSelection::ChangeSelection(bool completeOffered, QWidget* parent)
    : QWidget(parent), ui(new Ui::ChangeSelection)
{
    ui->setupUi(this);
    ui->modifyRadioButton->setVisible(completeOffered);
    ui->completeLabel->setVisible(completeOffered);
    // operation() looks at checked buttons, hidden or not, so the preselected one must be visible.
    // With no completion offered the page starts at 1, repair, instead of 0.
    if (completeOffered)
        ui->modifyRadioButton->setChecked(true);
    else
        ui->repairRadioButton->setChecked(true);
    if (setupLanguage == QLatin1String("en")) {
        ui->widget->setLayoutDirection(Qt::LeftToRight);
        for (QWidget* w : std::initializer_list<QWidget*>{ui->modifyRadioButton, ui->repairRadioButton,
                                                          ui->removeRadioButton, ui->completeLabel,
                                                          ui->repairLabel, ui->removeLabel})
            w->setStyleSheet(englishStyle());
    }
    setDescriptions();
}

ChangeSelection::~ChangeSelection()
{
    delete ui;
}

int ChangeSelection::operation() const
{
    if (ui->removeRadioButton->isChecked())
        return 2;
    if (ui->repairRadioButton->isChecked())
        return 1;
    if (ui->modifyRadioButton->isChecked())
        return 0;
    // Equals ChangeManager::None. The numbers are written out here, so a change to that enum has
    // to be repeated in this method.
    return 3;
}

// Shared by the constructor and changeEvent(), so the descriptions follow a language switch.
void ChangeSelection::setDescriptions()
{
    ui->completeLabel->setText(vesk::tr("complete description."));
    ui->repairLabel->setText(vesk::tr("repair description."));
    ui->removeLabel->setText(vesk::tr("remove description."));
}

void ChangeSelection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The English texts are lookup keys within the "ChangeSelection" context. They must match
        // the translation entries letter for letter; otherwise Qt shows the key itself.
        ui->modifyRadioButton->setText(QCoreApplication::translate("ChangeSelection", "Complete Setup"));
        ui->repairRadioButton->setText(QCoreApplication::translate("ChangeSelection", "Reoair Program"));
        ui->removeRadioButton->setText(QCoreApplication::translate("ChangeSelection", "Remove program"));
        setDescriptions();
    }
    QWidget::changeEvent(event);
}
