#pragma once

// What the download tests share: the download list as it stands on disk, and
// a web double that serves signed book packages the reader trusts.

#include "core/base/Types.h"
#include "core/settings/Settings.h"
#include "platform/db/Database.h"
#include "tools/webdouble/BookPackages.h"
#include "tools/webdouble/WebDouble.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

namespace Vesk::Testing {

struct DownloadRecord
{
    int id = 0;
    QString itemId;
    int type = 0;
    int state = -1;
};

// The list's rows on disk.
inline QVector<DownloadRecord> downloadRecords(const QString& path = Settings::getDownloadManagerDBFilePath())
{
    auto db = Db::Database::open(path, Db::Database::ReadOnly);
    QVector<DownloadRecord> all;
    for (const auto& row : db->select(QStringLiteral("SELECT id, itemId, itemType, state FROM DownloadItem")))
        all.push_back(
            {row.value(0).toInt(), row.value(1).toString(), row.value(2).toInt(), row.value(3).toInt()});
    return all;
}

// The state of the newest row of a content; -1 when there is none.
inline int downloadState(const QString& itemId, DownloadItemType type = DownloadItemType::Book,
                         const QString& path = Settings::getDownloadManagerDBFilePath())
{
    int state = -1;
    for (const DownloadRecord& r : downloadRecords(path))
        if (r.itemId == itemId && r.type == int(type))
            state = r.state;
    return state;
}

inline QString downloadedFile(const QString& itemId, DownloadItemType type = DownloadItemType::Book)
{
    return Settings::getDownloadFullFileName(type, itemId);
}

// Makes the double the service and has it serve one signed package of a
// small book under each id, signed by a key the reader trusts; the package.
// Needs a QCA::Initializer.
inline QByteArray serveBookPackages(WebDouble& web, const QStringList& ids)
{
    PackageKey key;
    Settings::setPackagePublicKey(key.publicKeyDer());
    const QByteArray package = makeBookPackage(QStringLiteral("00001_001"), QStringLiteral("00001"),
                                               QStringLiteral("کتاب نمونه"), key);
    for (const QString& id : ids)
        web.addContent(QStringLiteral("mbk"), id, package);
    web.useAsServiceBase();
    return package;
}

} // namespace Vesk::Testing
