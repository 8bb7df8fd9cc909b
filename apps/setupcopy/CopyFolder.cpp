/*
 * Copies a new installation behind a modal window and then shows how the run ended. copyFolders()
 * starts the copier and enters exec(); progress and status arrive through the base class's signals
 * and go to the progress page. The end of the run comes in through onCopyCanceled() or
 * onCopyFinished(), which choose the result text and let showEnd() turn to the result page. Ok
 * then stores the two check boxes in the setup globals and closes the window.
 */
#include "apps/setupcopy/CopyFolder.h"

#include "apps/setupcopy/FlowPages.h"
#include "apps/setupcopy/MyMessageBox.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "core/i18n/Translation.h"
#include "core/text/TextDirection.h"

#include "ui_ProgressBar.h"
#include "ui_Setup.h"
#include "ui_SetupMessage.h"

#include <QCoreApplication>
#include <QStyle>
#include <QTranslator>

void applySetupLanguage(QWidget* window, QTranslator* translator, Ui::Setup* form)
{
    // Language "en" looks for setupui_en in the resource root. If nothing loads, the translator is
    // not installed and the texts stay as they are.
    if (translator->load(QStringLiteral("setupui_%1").arg(setupLanguage), QStringLiteral(":/")))
        QCoreApplication::installTranslator(translator);
    window->setLayoutDirection(setupLanguage == QLatin1String("en") ? Qt::LeftToRight : Qt::RightToLeft);
    form->bgWidgetSetup->setProperty("veskLang", setupLanguage);
    // A style sheet rule that tests a property is not evaluated again when the property changes,
    // so the widget has to be polished anew after veskLang is set.
    form->bgWidgetSetup->style()->unpolish(form->bgWidgetSetup);
    form->bgWidgetSetup->style()->polish(form->bgWidgetSetup);
}

void fitPagesToWindow(Ui::Setup* form)
{
    form->widget_4->hide();
}

CopyFolder::CopyFolder(QWidget*)
    : CopyFolderBase(nullptr), ui(new Ui::Setup), m_translator(new QTranslator(this))
{
    ui->setupUi(this);
    fitPagesToWindow(ui);
    applySetupLanguage(this, m_translator, ui);
    if (setupLanguage == QLatin1String("en")) {
        ui->btnCancel->setStyleSheet(englishStyle());
        ui->btnOk->setStyleSheet(englishStyle());
    }
    m_progressPage = new ProgressBar(this);
    // An explicit minimum replaces the one Qt derives from the text, so a long status cannot push
    // the layout wider.
    m_progressPage->form()->lblStatus->setMinimumWidth(1);
    ui->stackedWidget->insertWidget(0, m_progressPage);
    // The bar uses the copier's own scale, so onUpdateProgress() can pass values on unconverted.
    m_progressPage->form()->progressBarInstallation->setMaximum(FolderCopier::kProgressMaximum);
    m_resultPage = new SetupMessage(true, this);
    ui->stackedWidget->insertWidget(1, m_resultPage);
    ui->stackedWidget->setCurrentIndex(0);
    setCaptionVisibility(false);
    enableResizableFrame(false);
    enableEscapeKey(false);
    connect(this, &CopyFolderBase::updateProgressValue, this, &CopyFolder::onUpdateProgress);
    connect(this, &CopyFolderBase::setStatus, this, &CopyFolder::onSetStatus);
    connect(ui->btnOk, &QPushButton::clicked, this, &CopyFolder::onOk);
    connect(ui->btnCancel, &QPushButton::clicked, this, &CopyFolder::onCancel);
    for (QPushButton* button : {ui->btnOk, ui->btnPrevious, ui->btnNextState, ui->btnInstall})
        button->hide();
}

CopyFolder::~CopyFolder()
{
    delete ui;
}

bool CopyFolder::copyFolders(const QList<SetupDisk>& disks, const QString& destination)
{
    start(disks, destination);
    exec();
    // The outcome is read from the copier once exec() has returned, not from exec()'s value. A
    // cancelled run gives false even if its result is not negative.
    return lastResult() >= 0 && !isCancelled();
}

void CopyFolder::onCancel()
{
    MyMessageBox box(vesk::tr("are you sure to cancel installation?"), true, this);
    // A copy that ended while the box was open is kept.
    if (box.exec() != QDialog::Accepted || !copier()->isRunning())
        return;
    // Only the text is prepared here; the page turns in showEnd(), once the copier reports its
    // end.
    m_resultPage->showResult(1);
    copier()->cancel();
}

void CopyFolder::showEnd()
{
    ui->btnOk->show();
    for (QPushButton* button : {ui->btnPrevious, ui->btnNextState, ui->btnInstall, ui->btnCancel})
        button->hide();
    ui->stackedWidget->showAtOnce(ui->stackedWidget->indexOf(m_resultPage));
}

void CopyFolder::onCopyCanceled()
{
    // The copier reports failures here too. A run out of space first gets its box and then result
    // 4; a cancelled run, or one whose disk was not given, gets no box and result 1.
    m_resultPage->showResult(reportFailure() ? 4 : 1);
    showEnd();
}

void CopyFolder::onCopyFinished()
{
    m_resultPage->showResult(0);
    showEnd();
}

void CopyFolder::onOk()
{
    // Hiding a check box does not clear it, so both globals are also set after a run that was
    // cancelled or failed.
    createDesktopShortcut = m_resultPage->form()->createShortcutCheckBox->isChecked();
    runApplicationAfterSetup = m_resultPage->form()->runAppCheckBox->isChecked();
    close();
}

void CopyFolder::onUpdateProgress(int value)
{
    m_progressPage->form()->progressBarInstallation->setValue(value);
}

void CopyFolder::onSetStatus(const QString& text)
{
    // Long paths must not widen the fixed window; a path reads left to right.
    QLabel* label = m_progressPage->form()->lblStatus;
    // Cutting the middle keeps the start of the path and the file name readable. It is done before
    // the direction is isolated, so it cannot cut into what that adds.
    label->setText(Vesk::Utility::isolateLeftToRight(
        label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width())));
}

void CopyFolder::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    CopyFolderBase::changeEvent(event);
}
