#include "core/settings/SubjectSettings.h"

#include "core/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Vesk {

QString SubjectSettings::getSubjectIndicesDB()
{
    const QString path = Settings::getUserDataPath() + QStringLiteral("SubjectIndices.db");
    const QString shipped = Settings::getApplicationDirDataPath() + QStringLiteral("SubjectIndices.db");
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
