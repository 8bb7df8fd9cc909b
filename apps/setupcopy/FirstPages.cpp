/*
 * Implements four setup pages as thin shells around generated forms. Their texts come from the
 * setup configuration, the agreement file or the translator, and each page renews its own when Qt
 * sends a LanguageChange event. The choices stay in the form's controls, where the caller reads
 * them; only the setup type is turned into a number.
 */
#include "apps/setupcopy/FirstPages.h"

#include "apps/setupcopy/SetupConfig.h"
#include "apps/setupcopy/SetupGlobals.h"

#include "ui_LanguageSelection.h"
#include "ui_LicenceAgreement.h"
#include "ui_Requirment.h"
#include "ui_SetupType.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QUrl>

namespace {
// Without a configuration the text is empty, so the pages can still be built and shown.
QString localized(const QString& key, bool digits)
{
    const QString text = setupConfig ? setupConfig->localizedString(key) : QString();
    return digits ? setupDigits(text) : text;
}
} // namespace

LanguageSelection::LanguageSelection(QWidget* parent) : QWidget(parent), ui(new Ui::LanguageSelection)
{
    ui->setupUi(this);
}

LanguageSelection::~LanguageSelection()
{
    delete ui;
}

// The constructor does not call this: the three labels are filled on a LanguageChange or when a
// caller asks. Only the name and description have their digits converted.
void LanguageSelection::refreshTexts()
{
    ui->lblBody->setText(localized(QStringLiteral("FirstMsg"), false));
    ui->labelProgramName->setText(localized(QStringLiteral("ProgramName"), true));
    ui->labelProgramDes->setText(localized(QStringLiteral("ProgramDescription"), true));
    for (QLabel* label : {ui->lblBody, ui->labelProgramName, ui->labelProgramDes})
        label->setStyleSheet(englishStyle());
}

void LanguageSelection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Each language names the languages its own way. Not the form's
        // retranslation: it would choose Persian again.
        ui->comboBoxLang->setItemText(0, QCoreApplication::translate("LanguageSelection", "Persian"));
        // Renaming the items in place leaves the current index alone, so the user's choice
        // survives the event.
        ui->comboBoxLang->setItemText(1, QCoreApplication::translate("LanguageSelection", "Arabic"));
        refreshTexts();
    }
    QWidget::changeEvent(event);
}

LicenceAgreement::LicenceAgreement(QWidget* parent) : QWidget(parent), ui(new Ui::LicenceAgreement)
{
    ui->setupUi(this);
}

LicenceAgreement::~LicenceAgreement()
{
    delete ui;
}

QString LicenceAgreement::agreementFile()
{
    // From "/opt/app/bin" and "en" this gives "/opt/app/bin/../agreeen.htm", which loadAgreement()
    // cleans to "/opt/app/agreeen.htm".
    return QStringLiteral("%1/../agree%2.htm").arg(QCoreApplication::applicationDirPath(), setupLanguage);
}

void LicenceAgreement::loadAgreement()
{
    ui->textBrowser->setSource(QUrl::fromLocalFile(QDir::cleanPath(agreementFile())));
    // The direction is set in both cases because the page may be switched back and forth between
    // languages.
    ui->checkboxWidget->setLayoutDirection(setupLanguage == QLatin1String("en") ? Qt::LeftToRight
                                                                                : Qt::RightToLeft);
    ui->label->setStyleSheet(englishStyle());
    ui->chkBxAccept->setStyleSheet(englishStyle());
}

void LicenceAgreement::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Comes after retranslateUi(), so the agreement and its styles have the last word over the
        // form's defaults.
        loadAgreement();
    }
    QWidget::changeEvent(event);
}

Requirment::Requirment(QWidget* parent) : QDialog(parent), ui(new Ui::Requirment)
{
    ui->setupUi(this);
}

Requirment::~Requirment()
{
    delete ui;
}

void Requirment::changeEvent(QEvent* event)
{
    // Only the label is renewed; the form's other texts stay as they are.
    if (event->type() == QEvent::LanguageChange)
        ui->label->setText(QCoreApplication::translate("Requirment", "Prerequisites"));
    QDialog::changeEvent(event);
}

SetupType::SetupType(QWidget* parent) : QWidget(parent), ui(new Ui::SetupType)
{
    ui->setupUi(this);
}

SetupType::~SetupType()
{
    delete ui;
}

void SetupType::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

int SetupType::selectedType() const
{
    if (ui->radioBtnTypical->isChecked())
        return 0;
    if (ui->radioBtnComplete->isChecked())
        return 1;
    if (ui->radioBtnCustom->isChecked())
        return 2;
    // No button is checked; callers must expect this value besides 0 to 2.
    return 3;
}
