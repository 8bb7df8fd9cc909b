/*
 * Runs the wizard page on which the user picks the installation folder and sees the free space
 * beside the space needed. Each edit of the path, typed or set by the browse dialog, refreshes the
 * free space, and each click on a setup kind refreshes the required space and the description.
 * Folders that do not exist yet are measured at their nearest existing parent. A change of
 * language goes through refreshTexts(), which rebuilds the computed labels.
 */
#include "apps/setupcopy/InstallPathSelection.h"

#include "apps/setupcopy/SetupConfig.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "apps/setupcopy/SetupRecords.h"
#include "core/base/Utility.h"
#include "core/i18n/Translation.h"

#include "ui_CopyPathSelection.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QStorageInfo>

#include <cmath>

namespace {
// Texts that reach vesk::tr as values, named here for the translation files.
[[maybe_unused]] const char* const kTextsByValue[] = {QT_TRANSLATE_NOOP("vesk", "Space Exist : "),
                                                      QT_TRANSLATE_NOOP("vesk", "Space Required : "),
                                                      QT_TRANSLATE_NOOP("vesk", "B"),
                                                      QT_TRANSLATE_NOOP("vesk", "KB"),
                                                      QT_TRANSLATE_NOOP("vesk", "MB"),
                                                      QT_TRANSLATE_NOOP("vesk", "GB"),
                                                      QT_TRANSLATE_NOOP("vesk", "TB")};

// The nearest folder of the path that exists: a folder to be made lies on
// the volume of its nearest existing parent.
QString existingAncestor(const QString& path)
{
    // A relative path would be resolved against the program's working folder, which says nothing
    // about the place the user means.
    if (!QDir::isAbsolutePath(path))
        return {};
    QString folder = QDir::cleanPath(path);
    // With only "/opt" present, "/opt/new/app" is tried, then "/opt/new", then "/opt". A plain
    // file on the way is passed over like a missing folder. The root is its own parent, which is
    // what ends the climb if no folder is found.
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return {};
        folder = parent;
    }
    return folder;
}
} // namespace

QString spaceText(const char* prefix, quint64 bytes)
{
    QString unit;
    double number = Vesk::formatByte(qint64(bytes), unit);
    // Large units keep two decimals: 12.3456 becomes 1234.56, is rounded to 1235 and gives 12.35.
    // Smaller units are shown as whole numbers.
    if (unit == QLatin1String("GB") || unit == QLatin1String("TB"))
        number = std::round(number * 100) / 100;
    else
        number = std::round(number);
    // The 'g' format drops trailing zeros, so 12.50 is shown as 12.5.
    QString figure = QString::number(number, 'g');
    if (setupLanguage != QLatin1String("en")) {
        // Persian and Arabic write the decimal point as the Arabic decimal
        // separator, and their own digits.
        figure = setupDigits(figure.replace(QLatin1Char('.'), QChar(0x066B)));
    }
    // Both values go into one arg() call, so neither is searched for place markers of the other.
    // Prefix and unit are translation keys, which is why they must match the texts listed at the
    // top.
    return vesk::tr(prefix) + QStringLiteral("%1 %2.").arg(figure, vesk::tr(unit.toUtf8().constData()));
}

bool InstallPathSelection::isOnExistingVolume(const QString& path)
{
    const QString folder = existingAncestor(path);
    return !folder.isEmpty() && QStorageInfo(folder).isValid();
}

QString InstallPathSelection::programFilesFolder()
{
    return runsAsRoot() ? QStringLiteral("/opt") : QDir::homePath() + QStringLiteral("/.local/opt");
}

InstallPathSelection::InstallPathSelection(QWidget* parent) : QWidget(parent), ui(new Ui::CopyPathSelection)
{
    ui->setupUi(this);
    // Without a configuration, or without the complete files, the choice is hidden. The complete
    // button is still checked then, and the size calculations go by it.
    const bool choice = setupConfig && setupConfig->hasCompleteFiles();
    ui->widgetInstallState->setVisible(choice);
    // The complete setup is proposed: the program as a whole.
    ui->radioButtonComplete->setChecked(true);
    QString folder = programFilesFolder();
    if (setupConfig && !setupConfig->defaultInstallFolder().isEmpty())
        folder += QLatin1Char('/') + setupConfig->defaultInstallFolder();
    // Set before the signals are connected, so no slot runs on a half-prepared page;
    // refreshTexts() at the end fills the labels once.
    ui->lnEdtInstallPath->setText(folder);
    connect(ui->btnBrowse, &QPushButton::clicked, this, &InstallPathSelection::onBrowse);
    connect(ui->lnEdtInstallPath, &QLineEdit::textChanged, this, &InstallPathSelection::onPathChange);
    // clicked comes only from the user, not from setChecked(), and only from the button pressed,
    // so a switch between the two refreshes once.
    connect(ui->radioButtonIncomplete, &QRadioButton::clicked, this, &InstallPathSelection::onCheckChange);
    connect(ui->radioButtonComplete, &QRadioButton::clicked, this, &InstallPathSelection::onCheckChange);
    refreshTexts();
}

InstallPathSelection::~InstallPathSelection()
{
    delete ui;
}

quint64 InstallPathSelection::freeSpace() const
{
    const QString path = ui->lnEdtInstallPath->text();
    // An empty entry or a bare "/" counts as no space, so hasEnoughSpace() turns both down.
    if (path.size() < 2)
        return 0;
    const QString folder = existingAncestor(path);
    if (folder.isEmpty())
        return 0;
    const QStorageInfo volume(folder);
    // A negative figure is raised to zero first; cast directly, -1 would become an enormous amount
    // of free space.
    return volume.isValid() ? quint64(std::max<qint64>(volume.bytesAvailable(), 0)) : 0;
}

bool InstallPathSelection::hasEnoughSpace() const
{
    const quint64 required =
        setupConfig ? setupConfig->requiredSize(ui->radioButtonComplete->isChecked()) : 0;
    // Unknown space is reported as 0, and the strict comparison refuses it even when there is no
    // configuration and nothing is required.
    return freeSpace() > required;
}

void InstallPathSelection::refreshRequiredSpace()
{
    // The same expression as in hasEnoughSpace(), so that the figure shown is the one tested.
    const quint64 required =
        setupConfig ? setupConfig->requiredSize(ui->radioButtonComplete->isChecked()) : 0;
    ui->labelNeededSpace->setText(spaceText("Space Required : ", required));
}

void InstallPathSelection::onPathChange()
{
    ui->labelExistSpace->setText(spaceText("Space Exist : ", freeSpace()));
}

void InstallPathSelection::onCheckChange()
{
    refreshRequiredSpace();
    ui->labelDescription->setText(ui->radioButtonComplete->isChecked() ? vesk::tr("CompleteDescription.")
                                                                       : vesk::tr("Incomplete description."));
}

void InstallPathSelection::refreshTexts()
{
    onPathChange();
    refreshRequiredSpace();
    const bool english = setupLanguage == QLatin1String("en");
    // Every language other than English is laid out from right to left.
    ui->widgetInstallState->setLayoutDirection(english ? Qt::LeftToRight : Qt::RightToLeft);
    ui->labelDescription->setText(ui->radioButtonComplete->isChecked() ? vesk::tr("CompleteDescription.")
                                                                       : vesk::tr("Incomplete description."));
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->radioButtonIncomplete, ui->radioButtonComplete, ui->label,
                                         ui->btnBrowse, ui->labelNeededSpace, ui->labelExistSpace})
        w->setStyleSheet(englishStyle());
    // The description has a font of its own for each direction, so it is left out of the loop
    // above.
    ui->labelDescription->setStyleSheet(english ? QStringLiteral("font: 10pt \"Arial\";")
                                                : QStringLiteral("font: 10pt \"Vesk_Lotus\";"));
}

void InstallPathSelection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // This puts the form's own texts back in the new language, so the computed labels have to
        // be filled after it.
        ui->retranslateUi(this);
        refreshTexts();
    }
    QWidget::changeEvent(event);
}

void InstallPathSelection::onBrowse()
{
    // The dialog returns the path of a link as chosen, not the place it leads to, and an empty
    // string when it is cancelled.
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Open Directory"), QStringLiteral("/"),
                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled dialog keeps the old entry. A chosen folder replaces the whole path without the
    // default folder name being added, and setText() refreshes the free space through
    // onPathChange().
    if (!folder.isEmpty())
        ui->lnEdtInstallPath->setText(folder);
}
