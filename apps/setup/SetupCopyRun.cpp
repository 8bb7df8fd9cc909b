#include "apps/setup/SetupCopyRun.h"

#include "apps/setup/LockProblem.h"
#include "apps/setup/Picture.h"
#include "apps/setup/SetupLanguage.h"
#include "core/text/TextDirection.h"

#include "platform/os/NamedLock.h"
#include "platform/os/qtfree/AppInfo.h"
#include "platform/os/qtfree/IniFile.h"
#include "platform/os/qtfree/Registry.h"

#include "ui_SetupCopyRun.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLockFile>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QtConcurrent>
#include <QTextStream>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using Vesk::Utility::isolateLeftToRight;
using Vesk::Utility::markLineDirections;

namespace {
constexpr int kShippedFolderString = 105;

QString programInfoFile()
{
    return QString::fromStdString(Vesk::Os::AppInfo::programInfoFile());
}

bool processAlive(qint64 pid)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    // An ended process that no one has reaped yet has ended all the same.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}
} // namespace

SetupCopyRun::SetupCopyRun(bool changeMode, QWidget* parent)
    : QDialog(parent), ui(new Ui::SetupCopyRunClass), m_changeMode(changeMode)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    const std::string info = programInfoFile().toStdString();
    m_shippedFolderName = QString::fromStdString(Vesk::Os::AppInfo::string(info, kShippedFolderString));
    m_picture = QPixmap::fromImage(drawSetupPicture());
    m_archive = EmbeddedArchive::find(QCoreApplication::applicationFilePath());
    // A download cut short or damaged is no installer: nothing else is
    // looked at, least of all the folder around it.
    if (m_archive.state == EmbeddedArchive::State::Incomplete)
        setProblem(
            QT_TR_NOOP("The installer file is incomplete: its download was cut short. Download it again."));
    else if (m_archive.state == EmbeddedArchive::State::Damaged)
        setProblem(QT_TR_NOOP("The installer file is damaged. Download it again."));
    // An installed bootstrap has no shipped program folder beside it.
    if (!m_changeMode && m_archive.state == EmbeddedArchive::State::None &&
        (m_shippedFolderName.isEmpty() || !QFileInfo(sourceRoot(false)).isDir()))
        m_changeMode = true;
    scanConfiguration();
    m_configuredLanguage = SetupLanguage::configured(configScanPath());
    if (m_tempFolderName.isEmpty()) {
        QString version;
        if (const auto ini = Vesk::Os::IniFile::read(info))
            version = QString::fromStdString(ini->value("Version/FileVersion").value_or(std::string()));
        m_tempFolderName = m_shippedFolderName + version;
    }
}

SetupCopyRun::~SetupCopyRun()
{
    if (m_wizardEnd >= 0)
        ::close(m_wizardEnd);
    delete ui;
}

void SetupCopyRun::followWizard(qint64 pid)
{
    m_wizardPid = pid;
    // A descriptor of the process itself: its number may name another
    // process once it has ended, on a busy machine soon.
    m_wizardEnd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    m_wizardGone = m_wizardEnd < 0 && errno == ESRCH;
}

bool SetupCopyRun::wizardEnded(int waitMs)
{
    if (m_wizardGone)
        return true;
    if (m_wizardEnd < 0) {
        // A kernel without process descriptors: the number it is.
        if (!processAlive(m_wizardPid))
            return m_wizardGone = true;
        QThread::msleep(waitMs);
        return m_wizardGone = !processAlive(m_wizardPid);
    }
    pollfd end{m_wizardEnd, POLLIN, 0};
    const int ready = ::poll(&end, 1, waitMs);
    return m_wizardGone = ready > 0;
}

void SetupCopyRun::setProblem(const char* text, const QStringList& arguments)
{
    if (!m_problem.text)
        m_problem = {text, arguments};
}

QString SetupCopyRun::problem() const
{
    if (!m_problem.text)
        return {};
    const QString text = tr(m_problem.text);
    const QStringList& a = m_problem.arguments;
    // All at once: an argument may hold a "%2" of its own.
    return a.size() > 1 ? text.arg(a.at(0), a.at(1)) : a.size() == 1 ? text.arg(a.at(0)) : text;
}

void SetupCopyRun::setChosenLanguage(const QString& language)
{
    m_chosenLanguage = language;
    speak();
}

void SetupCopyRun::speak()
{
    const QString language = SetupLanguage::pick(m_chosenLanguage, m_configuredLanguage);
    if (language == m_spokenLanguage)
        return;
    m_spokenLanguage = language;
    SetupLanguage::speak(language);
    QApplication::setLayoutDirection(language == QLatin1String("en") ? Qt::LeftToRight : Qt::RightToLeft);
    ui->retranslateUi(this);
}

bool SetupCopyRun::inInstallation() const
{
    // The copy of an installation is only ever made of one: its
    // configuration and its wizard lie beside the bootstrap.
    return QFileInfo(configScanPath()).isFile() && QFileInfo(veskPath(QStringLiteral("Vesk.SetupCopy"), false)).isFile();
}

void SetupCopyRun::scanConfiguration()
{
    QFile file(configScanPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QString line;
    if (!m_changeMode) {
        while (in.readLineInto(&line)) {
            if (line.contains(QLatin1String("<IsMultiDisk>"))) {
                m_isMultiDisk = line.trimmed().compare(QLatin1String("<IsMultiDisk>true</IsMultiDisk>"),
                                                       Qt::CaseInsensitive) == 0;
                break;
            }
        }
        if (!needsTemporaryCopy())
            return;
    }
    while (in.readLineInto(&line)) {
        if (!line.contains(QLatin1String("<TempFolderVersion>")))
            continue;
        QString name = line.trimmed().mid(19);
        const int end = name.indexOf(QLatin1String("</TempFolderVersion>"));
        if (end >= 0)
            name.truncate(end);
        // The name becomes a folder: nothing may lead out of the private folder.
        if (!name.contains(QLatin1Char('/')) && name != QLatin1String(".") && name != QLatin1String(".."))
            m_tempFolderName = name;
        return;
    }
}

QString SetupCopyRun::installedLanguage() const
{
    QFile file(configScanPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The names the records are kept under, from the configuration's lines.
    const auto element = [](const QString& line, const QString& name, QString* value) {
        const QString text = line.trimmed();
        if (text == QStringLiteral("<%1/>").arg(name) || text == QStringLiteral("<%1 />").arg(name)) {
            value->clear();
            return true;
        }
        const QString open = QStringLiteral("<%1>").arg(name);
        const QString close = QStringLiteral("</%1>").arg(name);
        if (!text.startsWith(open) || !text.endsWith(close))
            return false;
        *value = text.mid(open.size(), text.size() - open.size() - close.size());
        value->replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        return true;
    };
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QString line, regName, langPath;
    bool hasLangPath = false;
    while (in.readLineInto(&line)) {
        QString value;
        if (element(line, QStringLiteral("ProgramRegName"), &value))
            regName = value;
        else if (element(line, QStringLiteral("RegLangPath"), &value)) {
            langPath = value;
            hasLangPath = true;
        }
    }
    const QString name = hasLangPath ? langPath : regName;
    const auto value =
        name.isEmpty() ? std::nullopt
                       : Vesk::Os::Registry::readNumber(
                             QStringLiteral("SOFTWARE\\VESK\\%1\\Language").arg(name).toStdString(), "Name");
    if (value)
        return *value == 1 ? QStringLiteral("ar") : *value == 2 ? QStringLiteral("en") : QStringLiteral("fa");
    // Root, asked by a user to change an installation for every user, has
    // no such value of its own: the language the installation was set up in.
    if (regName.isEmpty())
        return {};
    const QString installed =
        QSettings(QString::fromStdString(Vesk::Os::Registry::machineFile()), QSettings::IniFormat)
            .value(QStringLiteral("software/VESK/%1 Setup/InstallLang").arg(regName))
            .toString();
    const QStringList languages{QStringLiteral("fa"), QStringLiteral("ar"), QStringLiteral("en")};
    return languages.contains(installed) ? installed : QString();
}

QString SetupCopyRun::tempRootPath() const
{
    if (hasEmbeddedArchive())
        return m_extractedFolder + QLatin1Char('/');
    // A folder of the user's own rather than a guessable name in the shared
    // temporary folder, whose program this bootstrap is about to run.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/vesk-setup/") + m_tempFolderName + QLatin1Char('/');
}

QString SetupCopyRun::sourcePath(const QString& rel, bool temporary) const
{
    if (temporary)
        return tempRootPath() + rel;
    const QString appDir = QCoreApplication::applicationDirPath();
    if (m_changeMode)
        return appDir + QStringLiteral("/../") + rel;
    return appDir + QLatin1Char('/') + m_shippedFolderName + QLatin1Char('/') + rel;
}

QString SetupCopyRun::binPath(const QString& rel, bool temporary) const
{
    if (temporary)
        return tempRootPath() + QStringLiteral("Bin/") + rel;
    if (m_changeMode)
        return QCoreApplication::applicationDirPath() + QLatin1Char('/') + rel;
    return sourcePath(QStringLiteral("Bin/") + rel, false);
}

QString SetupCopyRun::veskPath(const QString& rel, bool temporary) const
{
    return binPath(QStringLiteral("Vesk/") + rel, temporary);
}

int SetupCopyRun::run()
{
    if (!m_problem.text && !hasEmbeddedArchive() &&
        (!QFileInfo(binPath(QString(), false)).isDir() || (m_changeMode && !inInstallation())))
        setProblem(QT_TR_NOOP("Setup finds no installation files beside it. Start the installer file you "
                              "downloaded, or the setup on the installation medium."));
    if (!m_problem.text) {
        connect(this, &SetupCopyRun::finish, this, &SetupCopyRun::onFinish);
        m_worker = QtConcurrent::run([this] {
            copyAndStartWizard();
            emit finish();
            removeTemporaryFiles();
        });
        exec();
    }
    // The worker said why before it closed the dialog, and may have found
    // the language the installation files start the wizard in.
    if (m_problem.text) {
        speak();
        QMessageBox::critical(nullptr, tr("Setup"), markLineDirections(problem()), QMessageBox::Ok);
    }
    m_worker.waitForFinished();
    // Whatever the box said, the caller learns that nothing was installed;
    // else what the wizard did.
    return m_problem.text ? 1 : m_wizardStatus;
}

bool SetupCopyRun::copyAndStartWizard()
{
    if (hasEmbeddedArchive()) {
        // A folder no one else can reach or foresee, for the program that
        // is about to run from it.
        QStringList tried;
        m_extractedFolder = EmbeddedArchive::makePrivateFolder(QStringLiteral("vesk-setup-"), &tried);
        if (m_extractedFolder.isEmpty()) {
            for (QString& place : tried)
                place = isolateLeftToRight(place);
            setProblem(
                QT_TR_NOOP("Setup cannot make a temporary folder for the installation files. Make sure "
                           "one of these folders exists and can be written, then start the installer "
                           "again:\n%1"),
                {tried.join(QLatin1Char('\n'))});
            return false;
        }
        const QString place = QFileInfo(m_extractedFolder).path();
        EmbeddedArchive::Failure failure = EmbeddedArchive::Failure::None;
        QString detail;
        if (!EmbeddedArchive::extract(QCoreApplication::applicationFilePath(), m_archive, m_extractedFolder,
                                      &failure, &detail)) {
            switch (failure) {
            case EmbeddedArchive::Failure::Refused:
                setProblem(QT_TR_NOOP("The installer file holds an entry it may not unpack (%1), so nothing "
                                      "was installed. Download the installer again from its maker."),
                           {isolateLeftToRight(detail)});
                break;
            case EmbeddedArchive::Failure::NoSpace:
                setProblem(
                    QT_TR_NOOP("There is not enough free space in %1 to unpack the installation files. "
                               "Free some space and start the installer again."),
                    {isolateLeftToRight(place)});
                break;
            case EmbeddedArchive::Failure::WriteFailed:
                setProblem(QT_TR_NOOP("The installation files cannot be written to %1."),
                           {isolateLeftToRight(place)});
                break;
            default:
                setProblem(QT_TR_NOOP("The installer file is damaged. Download it again."));
                break;
            }
            return false;
        }
        m_configuredLanguage =
            SetupLanguage::configured(sourcePath(QStringLiteral("Bin/SetupCfg.cdf"), true));
    } else if (needsTemporaryCopy()) {
        const QString temp = tempRootPath();
        bool reuse = false;
        if (QFileInfo(temp).isDir() && QFileInfo::exists(wizardExePath())) {
            reuse = folderByteSize(sourceRoot(false)) == folderByteSize(temp);
            if (!reuse)
                removeFolderTree(temp);
        }
        m_copiedFolder = temp;
        QString error;
        if (!reuse && !copyFolderTree(sourceRoot(false), temp, &error)) {
            // The reason is English, written left to right.
            setProblem(QT_TR_NOOP("The program's files cannot be copied to %1: %2"),
                       {isolateLeftToRight(QDir::cleanPath(temp)), isolateLeftToRight(error)});
            return false;
        }
    }
    // The files of a single-file installer are the source themselves.
    const QString argument = m_changeMode           ? QStringLiteral("/change")
                             : hasEmbeddedArchive() ? QDir::cleanPath(sourceRoot(true))
                                                    : QDir::cleanPath(sourceRoot(false));
    // A single-file installer's files go once the wizard ends: the
    // installer itself is what a later repair takes them from.
    if (hasEmbeddedArchive())
        qputenv("VESK_SETUP_INSTALLER", QFile::encodeName(QCoreApplication::applicationFilePath()));
    // The wizard, started on its own, is this process's child again when
    // this waits for its end: its exit code is then this process's to learn
    // and pass on, and its number no other process's until then.
    if (needsTemporaryCopy())
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    qint64 pid = 0;
    if (!QProcess::startDetached(wizardExePath(), QStringList{argument} + m_wizardOptions,
                                 veskPath(QString(), needsTemporaryCopy()), &pid)) {
        setProblem(QT_TR_NOOP("The setup wizard cannot be started."));
        return false;
    }
    followWizard(pid);
    // The wizard's first window takes this lock. It is only looked at, never
    // taken here, so the wizard always gets it; a wizard that ends before
    // (another one runs, no rights) is not waited for. The file may still
    // name an earlier holder that died: only this wizard counts.
    const QString loaded = Vesk::Os::NamedLock(QStringLiteral("VeskSetupLoadingSignal")).filePath();
    do {
        qint64 holder = 0;
        QString host, application;
        if (QLockFile(loaded).getLockInfo(&holder, &host, &application) && holder == pid)
            return true;
    } while (!wizardEnded(100));
    return false;
}

void SetupCopyRun::removeTemporaryFiles()
{
    if (m_extractedFolder.isEmpty() && m_copiedFolder.isEmpty())
        return;
    while (!wizardEnded(200))
        continue;
    if (m_wizardPid > 0) {
        siginfo_t end{};
        int taken = -1;
        do
            taken = ::waitid(P_PID, id_t(m_wizardPid), &end, WEXITED);
        while (taken != 0 && errno == EINTR);
        // A wizard that did not end of itself did not finish its work.
        if (taken == 0)
            m_wizardStatus = end.si_code == CLD_EXITED ? end.si_status : 1;
    }
    if (!m_extractedFolder.isEmpty())
        removeFolderTree(m_extractedFolder);
    if (!m_copiedFolder.isEmpty()) {
        removeFolderTree(m_copiedFolder);
        // The folder of such copies goes too once it holds no other.
        QDir().rmdir(QFileInfo(QDir::cleanPath(m_copiedFolder)).absolutePath());
    }
}

quint64 SetupCopyRun::folderByteSize(const QString& folder)
{
    quint64 size = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        size += quint64(it.fileInfo().size());
    }
    return size;
}

void SetupCopyRun::removeFolderTree(const QString& folder)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!it.fileInfo().isSymLink())
            QFile::setPermissions(it.filePath(), it.fileInfo().permissions() | QFile::WriteOwner);
    }
    QDir(folder).removeRecursively();
}

bool SetupCopyRun::copyFolderTree(const QString& from, const QString& to, QString* error)
{
    const auto failed = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString source = QFileInfo(from).canonicalFilePath();
    if (source.isEmpty())
        return failed(QStringLiteral("%1 is missing").arg(QDir::cleanPath(from)));
    if (!QDir().mkpath(to))
        return failed(QStringLiteral("%1 cannot be made").arg(QDir::cleanPath(to)));
    // A copy into its own source would copy itself without end.
    const QString destination = QFileInfo(to).canonicalFilePath();
    if (destination == source || destination.startsWith(source + QLatin1Char('/')) ||
        source.startsWith(destination + QLatin1Char('/'))) {
        QDir().rmdir(to);
        return failed(QStringLiteral("%1 and %2 hold one another").arg(source, destination));
    }
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (!entry.filePath().startsWith(source + QLatin1Char('/')))
            return failed(QStringLiteral("%1 lies outside %2").arg(entry.filePath(), source));
        const QString target = to + QLatin1Char('/') + entry.filePath().mid(source.size() + 1);
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (!QDir().mkpath(target))
                return failed(QStringLiteral("%1 cannot be made").arg(target));
            continue;
        }
        QFile::remove(target);
        QFile in(entry.absoluteFilePath());
        if (!in.copy(target))
            return failed(in.errorString());
    }
    return true;
}

void SetupCopyRun::onFinish()
{
    close();
}

void SetupCopyRun::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SetupCopyRun::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap scaled = m_picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap(qRound((width() - scaled.width()) / 2.0), qRound((height() - scaled.height()) / 2.0),
                       scaled);
}

int runSetupBootstrap(int argc, char** argv)
{
    // Root's copies of the installation files are root's alone, whatever
    // umask pkexec passed on from the user who asked.
    if (::geteuid() == 0)
        ::umask(077);
    QApplication app(argc, argv);
    bool changeMode = false;
    if (argc == 2 && (qstrcmp(argv[1], "/remove") == 0 || qstrcmp(argv[1], "/change") == 0))
        changeMode = true;
    // Another setup that runs is the one the user works with. With nowhere
    // private to lock in, the user hears why, in the language chosen, and
    // a script learns that nothing was done.
    const auto notLocked = [&](const Vesk::Os::NamedLock& lock, Vesk::Os::NamedLock::Outcome outcome) {
        if (outcome == Vesk::Os::NamedLock::Outcome::HeldElsewhere)
            return 0;
        QString chosen;
        for (const QString& argument : app.arguments().mid(1))
            if (argument.startsWith(QLatin1String("--setup-language=")))
                chosen = argument.mid(17);
        const QString language = SetupLanguage::pick(chosen);
        SetupLanguage::speak(language);
        QApplication::setLayoutDirection(language == QLatin1String("en") ? Qt::LeftToRight : Qt::RightToLeft);
        showLockProblem(lock.problem());
        return 1;
    };
    static Vesk::Os::NamedLock bootstrap(QStringLiteral("VeskSetupCopyRun"));
    if (const auto outcome = bootstrap.tryLock(); outcome != Vesk::Os::NamedLock::Outcome::Held)
        return notLocked(bootstrap, outcome);
    {
        Vesk::Os::NamedLock wizard(QStringLiteral("VeskSetupCopy"));
        if (const auto outcome = wizard.tryLock(); outcome != Vesk::Os::NamedLock::Outcome::Held)
            return notLocked(wizard, outcome);
    }
    SetupCopyRun dialog(changeMode);
    QString chosen;
    if (!dialog.changeMode()) {
        const QStringList options =
            app.arguments().mid(1).filter(QRegularExpression(QStringLiteral("^--setup-")));
        dialog.setWizardOptions(options);
        // Started again with the administrator's rights, in the language
        // the user chose.
        for (const QString& option : options)
            if (option.startsWith(QLatin1String("--setup-language=")))
                chosen = option.mid(17);
    } else {
        // An installation is changed in the language it was set up in.
        chosen = dialog.installedLanguage();
    }
    dialog.setChosenLanguage(chosen);
    const int status = dialog.run();
    // The folder of the setup's locks goes with the last of them, when
    // nothing else is in it: after a removal nothing of the program stays.
    bootstrap.unlock();
    QDir().rmdir(QFileInfo(bootstrap.filePath()).absolutePath());
    return status;
}
