#include "core/settings/SubjectSettings.h"

#include "core/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace Vesk {

QString SubjectSettings::getSubjectIndicesDB()
{
    const QString path = Settings::getUserDataPath() + QStringLiteral("SubjectIndices.db");
    const QString shipped = Settings::getApplicationDirDataPath() + QStringLiteral("SubjectIndices.db");
    // One copy at a time: a first start makes it on the imports' thread
    // while the window asks for it.
    static QMutex copying;
    const QMutexLocker lock(&copying);
    if (!QFileInfo::exists(path) && QFileInfo::exists(shipped)) {
        // Copied under another name first: a copy cut short never passes
        // for the database.
        const QString partial = path + QStringLiteral(".part");
        QFile::remove(partial);
        if (QFile::copy(shipped, partial)) {
            QFile(partial).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (!QFile::rename(partial, path))
                QFile::remove(partial);
        }
    }
    return path;
}

QString SubjectSettings::getSubjectIndicesFTSIndicesPath()
{
    const QString folder = Settings::getUserDataPath() + QStringLiteral("SubjectIndices/");
    QDir().mkpath(folder);
    return folder;
}

} // namespace Vesk
