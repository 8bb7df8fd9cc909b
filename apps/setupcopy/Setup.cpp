/*
 * Drives a wizard whose pages sit in one stacked widget. The constructor has initPages build them
 * and record each page's kind in m_pageKind, at the page's index in the stack. onNext and
 * onPrevious move m_step and the stack together, and updateButtons works out from step and kind
 * which buttons show. A language change sets the shared setupLanguage and swaps the translator;
 * changeEvent redoes texts and fonts when Qt delivers the event. Install asks installPathProblem,
 * whose answer either lets the window be accepted or becomes the text of a message box.
 */
#include "apps/setupcopy/Setup.h"

#include "apps/setupcopy/CopyFolder.h"
#include "apps/setupcopy/FirstPages.h"
#include "apps/setupcopy/InstallPathSelection.h"
#include "apps/setupcopy/MyMessageBox.h"
#include "apps/setupcopy/SetupConfig.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "apps/setupcopy/SetupWizard.h"
#include "core/i18n/Translation.h"
#include "platform/os/NamedLock.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/Utility/Utility.h"

#include "ui_CopyPathSelection.h"
#include "ui_LanguageSelection.h"
#include "ui_LicenceAgreement.h"
#include "ui_Requirment.h"
#include "ui_Setup.h"
#include "ui_SetupType.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QStyle>
#include <QTranslator>

namespace {
// The lock is a function-local static: made at first use and kept until the process ends, so
// destroying the wizard window does not let go of it.
Vesk::Os::NamedLock& loadingSignal()
{
    static Vesk::Os::NamedLock lock(QStringLiteral("VeskSetupLoadingSignal"));
    return lock;
}
} // namespace

void signalWizardLoaded()
{
    // Each Setup constructed comes through here; one that finds the lock already held leaves it
    // alone.
    if (!loadingSignal().isLocked())
        loadingSignal().tryLock();
}

void releaseWizardLoaded()
{
    loadingSignal().unlock();
}

Setup::Setup() : FrameWidget(nullptr, false), ui(new Ui::Setup)
{
    ui->setupUi(this);
    fitPagesToWindow(ui);
    initPages();
    connect(ui->btnPrevious, &QPushButton::clicked, this, &Setup::onPrevious);
    connect(ui->btnNextState, &QPushButton::clicked, this, &Setup::onNext);
    connect(ui->btnInstall, &QPushButton::clicked, this, &Setup::onSetup);
    connect(ui->btnOk, &QPushButton::clicked, this, &Setup::onCancel);
    connect(ui->btnCancel, &QPushButton::clicked, this, &Setup::onCancel);
    if (frame())
        frame()->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    enableEscapeKey(false);
    // Comes last, once the pages are built and the buttons connected, as the lock tells a waiting
    // process that the wizard is up.
    signalWizardLoaded();
}

Setup::~Setup()
{
    delete ui;
}

void Setup::initPages()
{
    // Any index but 1 and 2 means Persian, including the -1 that indexOf gives for a code it does
    // not find.
    const int language = setupConfig ? setupConfig->defaultLanguage() : 0;
    if (language == 1)
        onArabic();
    else if (language == 2)
        onEnglish();
    else
        onPersian();

    m_languagePage = new LanguageSelection(this);
    QComboBox* combo = m_languagePage->form()->comboBoxLang;
    const bool choose = !setupConfig || setupConfig->showLanguageSelection();
    combo->setVisible(choose);
    if (choose) {
        // The index is set before the signal is connected, so presetting the box does not switch
        // the language a second time.
        combo->setCurrentIndex(language);
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), m_languagePage,
                &LanguageSelection::currentIndexChanged);
    }
    m_languagePage->refreshTexts();

    // Without this page m_agreementPage stays null, which the other methods test before they use
    // it.
    if (!setupConfig || setupConfig->showAgreement()) {
        m_agreementPage = new LicenceAgreement(this);
        Vesk::UI::Core::grabScrollerGesture(m_agreementPage->form()->textBrowser);
        connect(m_agreementPage->form()->chkBxAccept, &QCheckBox::stateChanged, m_agreementPage,
                &LicenceAgreement::stateChange);
        m_agreementPage->loadAgreement();
    }
    m_prerequisitesPage = new Requirment(this);
    showPrerequisites();
    // With neither choice offered there is no type page and m_setupTypePage stays null. Complete
    // is preselected when typical is not on offer.
    if (m_offerTypical || m_offerCustom) {
        m_setupTypePage = new SetupType(this);
        (m_offerTypical ? m_setupTypePage->form()->radioBtnTypical
                        : m_setupTypePage->form()->radioBtnComplete)
            ->setChecked(true);
        m_setupTypePage->form()->radioBtnTypical->setVisible(m_offerTypical);
        m_setupTypePage->form()->radioBtnCustom->setVisible(m_offerCustom);
    }
    m_installPathPage = new InstallPathSelection(this);

    // Appends to the stack and to m_pageKind in one go. The two must stay parallel, since
    // updateButtons looks up the kind by the step number.
    auto add = [this](QWidget* page, PageKind kind) {
        ui->stackedWidget->insertWidget(ui->stackedWidget->count(), page);
        m_pageKind << kind;
    };
    add(m_languagePage, Language);
    if (m_agreementPage)
        add(m_agreementPage, Agreement);
    add(m_prerequisitesPage, Prerequisites);
    if (m_setupTypePage)
        add(m_setupTypePage, Type);
    add(m_installPathPage, InstallPath);
    ui->stackedWidget->setCurrentIndex(0);

    if (m_agreementPage)
        connect(m_agreementPage, &LicenceAgreement::stateChange, this, &Setup::onAgreementStateChanged);
    connect(m_languagePage, &LanguageSelection::currentIndexChanged, this, &Setup::onLangCurrentIndexChanged);
    updateButtons(0);
    setCaptionVisibility(false);
    enableResizableFrame(false);
}

QStringList Setup::missingPackages(const QStringList& packages, bool* checked)
{
    *checked = false;
    if (packages.isEmpty()) {
        *checked = true;
        return {};
    }
    // dpkg-query prints one line per package it knows, such as "libc6 ii". It exits with an error
    // code when one of the names is unknown but still lists the others, so only a crash, a failed
    // start or a timeout counts as "not checked", not the exit code. The caller is blocked for at
    // most ten seconds.
    QProcess query;
    query.start(QStringLiteral("dpkg-query"),
                QStringList{QStringLiteral("-W"), QStringLiteral("-f=${Package} ${db:Status-Abbrev}\\n")} +
                    packages);
    if (!query.waitForFinished(10000) || query.exitStatus() != QProcess::NormalExit)
        return {};
    *checked = true;
    QStringList installed;
    for (const QByteArray& line : query.readAllStandardOutput().split('\n')) {
        // simplified() drops the padding after the status, so "libc6 ii " gives two fields. Only
        // "ii" counts as installed; "rc", a removed package whose configuration files remain, is
        // reported as missing. An architecture suffix after a colon is cut off.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields.at(1).startsWith("ii"))
            installed << QString::fromUtf8(fields.first().split(':').first());
    }
    QStringList missing;
    for (const QString& package : packages)
        if (!installed.contains(package))
            missing << package;
    return missing;
}

QString Setup::prerequisitesText(const QStringList& packages, const QStringList& missing, bool checked)
{
    // The failed check is tested first, because missingPackages then returns an empty list, which
    // would otherwise read as "everything is installed".
    if (!checked)
        return vesk::
            tr("The installed packages could not be checked. This program needs these Debian packages:\n%1")
                .arg(packages.join(QLatin1Char(' ')));
    if (missing.isEmpty())
        return vesk::tr("Every Debian package this program needs is installed.");
    // A single arg() call fills both places marked %1 with the same list.
    return vesk::tr("These Debian packages are missing; install them before you start the program:\n%1\n\n"
                    "For example: sudo apt-get install %1")
        .arg(missing.join(QLatin1Char(' ')));
}

void Setup::showPrerequisites()
{
    // Repeated spaces in the value yield no empty names. The results go into members so that
    // changeEvent can rebuild the text in another language without running dpkg-query again.
    m_prerequisites =
        setupConfig
            ? setupConfig->config(QStringLiteral("Prerequisites")).split(QLatin1Char(' '), Qt::SkipEmptyParts)
            : QStringList();
    m_missingPackages = missingPackages(m_prerequisites, &m_packagesChecked);
    QLabel* label = m_prerequisitesPage->form()->requirementLabel;
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setText(prerequisitesText(m_prerequisites, m_missingPackages, m_packagesChecked));
}

// Sets the buttons for the page at `step`. With an agreement and no type page the steps are
// language 0, agreement 1, prerequisites 2 and install path 3; without the agreement the install
// path is step 2. Install replaces Next on the install path page.
void Setup::updateButtons(int step)
{
    if (step < 0)
        return;
    ui->btnOk->hide();
    bool next = true;
    switch (step) {
    case 0:
        ui->btnPrevious->setEnabled(false);
        ui->btnNextState->setEnabled(true);
        break;
    case 1:
        ui->btnPrevious->setEnabled(true);
        // Coming back to the agreement must reflect the box as it stands now, since its signal
        // fires only on a change. If page 1 is not the agreement, Next keeps the state it had.
        if (m_pageKind.value(1) == Agreement)
            ui->btnNextState->setEnabled(m_agreementPage->form()->chkBxAccept->isChecked());
        break;
    case 2:
        next = m_agreementPage != nullptr && m_pageKind.value(2) != InstallPath;
        ui->btnPrevious->setEnabled(true);
        if (next)
            ui->btnNextState->setEnabled(true);
        break;
    // Previous is not touched here: it stays enabled from the steps before. Code that jumps
    // straight to a later step has to enable it itself, as resume does.
    default:
        next = m_pageKind.value(step) != InstallPath;
        break;
    }
    ui->btnNextState->setVisible(next);
    ui->btnInstall->setVisible(!next);
}

void Setup::stylePrerequisites()
{
    QLabel* label = m_prerequisitesPage->form()->requirementLabel;
    // A style sheet rule that selects on a dynamic property is not evaluated again when the
    // property changes; unpolish and polish force that.
    label->setProperty("veskLang", setupLanguage);
    label->style()->unpolish(label);
    label->style()->polish(label);
    m_prerequisitesPage->form()->label->setStyleSheet(englishStyle());
}

void Setup::resume(const QString& language, const QString& path, bool complete)
{
    const int index = language == QLatin1String("ar") ? 1 : language == QLatin1String("en") ? 2 : 0;
    QComboBox* combo = m_languagePage->form()->comboBoxLang;
    // isHidden tells whether the box was hidden on purpose, which also works before the window is
    // shown. Changing the index runs the same signal chain as a choice by the user.
    if (!combo->isHidden())
        combo->setCurrentIndex(index);
    // Covers the cases where the box did not switch the language: it is hidden, or its index
    // already was the wanted one and no signal came.
    if (setupLanguage != language)
        onLangCurrentIndexChanged(index);
    if (m_agreementPage)
        m_agreementPage->form()->chkBxAccept->setChecked(true);
    // onNext does this on leaving the language page, a step that resume jumps over.
    stylePrerequisites();
    Ui::CopyPathSelection* pathForm = m_installPathPage->form();
    pathForm->lnEdtInstallPath->setText(path);
    // isVisibleTo asks whether the widget would show if its page did; isVisible would be false
    // here, as the page is not on screen yet.
    if (pathForm->widgetInstallState->isVisibleTo(m_installPathPage)) {
        (complete ? pathForm->radioButtonComplete : pathForm->radioButtonIncomplete)->setChecked(true);
        // setChecked emits nothing if the button already was checked, so the page is told
        // directly.
        m_installPathPage->onCheckChange();
    }
    m_step = ui->stackedWidget->indexOf(m_installPathPage);
    ui->stackedWidget->setCurrentIndex(m_step);
    updateButtons(m_step);
    // updateButtons leaves Previous alone on later steps, and it is still disabled from step 0.
    ui->btnPrevious->setEnabled(m_step > 0);
}

QString Setup::installPathProblem() const
{
    const QString path = m_installPathPage->form()->lnEdtInstallPath->text();
    // The :: picks the free function; the member of the same name would hide it. With no
    // configuration loaded an empty one stands in. The checks run in order and the first problem
    // found is the one reported.
    if (const QString problem = ::installPathProblem(path, setupConfig ? *setupConfig : CopySetupConfig());
        !problem.isEmpty())
        return problem;
    if (path.size() < 2 || !InstallPathSelection::isOnExistingVolume(path))
        return vesk::tr("cant find selected derive.");
    if (!m_installPathPage->hasEnoughSpace())
        return vesk::tr("cant find required space.");
    return {};
}

void Setup::onNext()
{
    // The language is settled once the user leaves page 0, so the next page can take its style
    // now.
    if (m_step == 0)
        stylePrerequisites();
    ++m_step;
    updateButtons(m_step);
    ui->stackedWidget->slideInNext();
}

void Setup::onPrevious()
{
    // Previous is disabled on page 0, which keeps m_step from going below zero through the button.
    --m_step;
    updateButtons(m_step);
    ui->stackedWidget->slideInPrev();
}

void Setup::onSetup()
{
    const QString problem = installPathProblem();
    if (problem.isEmpty())
        accept();
    else
        MyMessageBox(problem, false, this).exec();
}

void Setup::onCancel()
{
    reject();
}

void Setup::switchLanguage(const QString& code)
{
    // Must come first: nameProgramInTitles picks the name by it, and changeEvent reads it for the
    // fonts.
    setupLanguage = code;
    nameProgramInTitles();
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator);
    m_translator = new QTranslator(this);
    // Installing a translator makes Qt send LanguageChange to the windows. When no translation
    // loads, the event is posted by hand so that changeEvent still updates the texts and styles.
    if (m_translator->load(QStringLiteral("setupui_") + code, QStringLiteral(":/")))
        QCoreApplication::installTranslator(m_translator);
    else
        QApplication::postEvent(this, new QEvent(QEvent::LanguageChange));
    const Qt::LayoutDirection direction = code == QLatin1String("en") ? Qt::LeftToRight : Qt::RightToLeft;
    setLayoutDirection(direction);
    if (frame())
        frame()->setLayoutDirection(direction);
    // The form's order reads Next before Previous from the right; mirrored
    // for English it would read so from the left, where Previous comes
    // first.
    QBoxLayout* row = ui->horizontalLayout;
    // Taken out first, so the index looked up next already counts the row without it. For English
    // the button goes in front of btnOk, otherwise in front of btnCancel.
    row->removeWidget(ui->btnPrevious);
    row->insertWidget(direction == Qt::LeftToRight ? row->indexOf(ui->btnOk) : row->indexOf(ui->btnCancel),
                      ui->btnPrevious);
}

void Setup::onPersian()
{
    switchLanguage(QStringLiteral("fa"));
}

void Setup::onArabic()
{
    switchLanguage(QStringLiteral("ar"));
}

void Setup::onEnglish()
{
    switchLanguage(QStringLiteral("en"));
}

void Setup::onAgreementStateChanged(int state)
{
    ui->btnNextState->setEnabled(state == Qt::Checked);
}

void Setup::onLangCurrentIndexChanged(int index)
{
    if (index == 1)
        onArabic();
    else if (index == 2)
        onEnglish();
    else
        onPersian();
}

void Setup::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // switchLanguage already runs before initPages creates this page, so the pointer may still
        // be null. retranslateUi does not know this text, which is put together at run time.
        if (m_prerequisitesPage)
            m_prerequisitesPage->form()->requirementLabel->setText(
                prerequisitesText(m_prerequisites, m_missingPackages, m_packagesChecked));
        ui->bgWidgetSetup->setProperty("veskLang", setupLanguage);
        ui->bgWidgetSetup->style()->unpolish(ui->bgWidgetSetup);
        ui->bgWidgetSetup->style()->polish(ui->bgWidgetSetup);
        for (QPushButton* button :
             {ui->btnOk, ui->btnNextState, ui->btnInstall, ui->btnPrevious, ui->btnCancel})
            button->setStyleSheet(englishStyle());
    }
    QWidget::changeEvent(event);
}

void Setup::keyPressEvent(QKeyEvent* event)
{
    // Escape is taken here and not passed on, so it cannot close the wizard halfway; leaving goes
    // through the Cancel button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
