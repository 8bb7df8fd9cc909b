#include "apps/setup/SetupCopyRun.h"

#include "apps/setup/Picture.h"

#include "platform/os/NamedLock.h"
#include "platform/os/qtfree/AppInfo.h"
#include "platform/os/qtfree/IniFile.h"

#include "ui_SetupCopyRun.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLockFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QtConcurrent>
#include <QTextStream>
#include <QThread>

#include <csignal>

namespace {
constexpr int kShippedFolderString = 105;

QString programInfoFile()
{
    return QString::fromStdString(Vesk::Os::AppInfo::programInfoFile());
}

bool processAlive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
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
    // An installed bootstrap has no shipped program folder beside it.
    if (!m_changeMode && (m_shippedFolderName.isEmpty() || !QFileInfo(sourceRoot(false)).isDir()))
        m_changeMode = true;
    scanConfiguration();
    if (m_tempFolderName.isEmpty()) {
        QString version;
        if (const auto ini = Vesk::Os::IniFile::read(info))
            version = QString::fromStdString(ini->value("Version/FileVersion").value_or(std::string()));
        m_tempFolderName = m_shippedFolderName + version;
    }
}

SetupCopyRun::~SetupCopyRun()
{
    delete ui;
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

QString SetupCopyRun::tempRootPath() const
{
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

void SetupCopyRun::run()
{
    if (!QFileInfo(binPath(QString(), false)).isDir())
        return;
    connect(this, &SetupCopyRun::finish, this, &SetupCopyRun::onFinish);
    QtConcurrent::run([this] {
        copyAndStartWizard();
        emit finish();
    });
    exec();
}

bool SetupCopyRun::copyAndStartWizard()
{
    if (needsTemporaryCopy()) {
        const QString temp = tempRootPath();
        bool reuse = false;
        if (QFileInfo(temp).isDir() && QFileInfo::exists(wizardExePath())) {
            reuse = folderByteSize(sourceRoot(false)) == folderByteSize(temp);
            if (!reuse)
                removeFolderTree(temp);
        }
        if (!reuse && !copyFolderTree(sourceRoot(false), temp))
            return false;
    }
    const QString argument = m_changeMode ? QStringLiteral("/change") : QDir::cleanPath(sourceRoot(false));
    qint64 pid = 0;
    if (!QProcess::startDetached(wizardExePath(), {argument}, veskPath(QString(), needsTemporaryCopy()),
                                 &pid))
        return false;
    // The wizard's first window takes this lock. It is only looked at, never
    // taken here, so the wizard always gets it; a wizard that ends before
    // (another one runs, no rights) is not waited for.
    const QString loaded = Vesk::Os::NamedLock(QStringLiteral("VeskSetupLoadingSignal")).filePath();
    while (processAlive(pid)) {
        qint64 holder = 0;
        QString host, application;
        if (QLockFile(loaded).getLockInfo(&holder, &host, &application) && processAlive(holder))
            return true;
        QThread::msleep(100);
    }
    return false;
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

bool SetupCopyRun::copyFolderTree(const QString& from, const QString& to)
{
    const QString source = QDir::cleanPath(from);
    if (!QDir().mkpath(to))
        return false;
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString target = to + QLatin1Char('/') + entry.absoluteFilePath().mid(source.size() + 1);
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (!QDir().mkpath(target))
                return false;
            continue;
        }
        QFile::remove(target);
        if (!QFile::copy(entry.absoluteFilePath(), target))
            return false;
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
    QApplication app(argc, argv);
    bool changeMode = false;
    if (argc == 2 && (qstrcmp(argv[1], "/remove") == 0 || qstrcmp(argv[1], "/change") == 0))
        changeMode = true;
    static Vesk::Os::NamedLock bootstrap(QStringLiteral("VeskSetupCopyRun"));
    if (!bootstrap.tryLock())
        return 0;
    {
        Vesk::Os::NamedLock wizard(QStringLiteral("VeskSetupCopy"));
        if (!wizard.tryLock())
            return 0;
    }
    SetupCopyRun dialog(changeMode);
    dialog.run();
    return 0;
}
