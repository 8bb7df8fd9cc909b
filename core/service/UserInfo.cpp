/*
 * Fills a user's description from the account settings and supplies the picture in a requested
 * size. fromSettings settles the picture's path once; image() loads and scales that file anew on
 * every call, so it suits occasional use more than repeated painting.
 */
#include "core/service/UserInfo.h"

#include <QFileInfo>
#include <QSettings>

namespace Vesk::Service {

namespace {
// Size24 and any number outside the enumeration share the default of 24.
int pixels(int size)
{
    switch (size) {
    case UserInfo::Size48:
        return 48;
    case UserInfo::Size64:
        return 64;
    case UserInfo::Size128:
        return 128;
    default:
        return 24;
    }
}
} // namespace

QImage UserInfo::image(int size) const
{
    QImage picture;
    if (!m_pictureFile.isEmpty())
        picture.load(m_pictureFile);
    // Also reached when the user's file exists but cannot be decoded, because a failed load leaves
    // the image null.
    if (picture.isNull())
        picture.load(QStringLiteral(":/Resources/images/veskUserGuest.png"));
    if (picture.isNull())
        return {};
    const int side = pixels(size);
    return picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

UserInfo UserInfo::fromSettings(const QSettings& account, const QString& folder)
{
    UserInfo info;
    info.m_personId = account.value(QStringLiteral("personId")).toString();
    info.m_givenName = account.value(QStringLiteral("givenName")).toString();
    info.m_familyName = account.value(QStringLiteral("familyName")).toString();
    info.m_preferredUsername = account.value(QStringLiteral("preferredUsername")).toString();
    info.m_email = account.value(QStringLiteral("email")).toString();
    info.m_mobile = account.value(QStringLiteral("mobile")).toString();
    info.m_name = account.value(QStringLiteral("name")).toString();
    // Trimming covers a missing half: the given name "Sara" without a family name gives "Sara",
    // not "Sara ".
    if (info.m_name.isEmpty())
        info.m_name = (info.m_givenName + QLatin1Char(' ') + info.m_familyName).trimmed();
    // Only a plain file name inside the account's folder is taken.
    const QString picture = QFileInfo(account.value(QStringLiteral("pictureFile")).toString()).fileName();
    // A name whose file is gone is dropped, so pictureFile() stays empty and image() shows the
    // guest picture.
    if (!picture.isEmpty() && QFileInfo::exists(folder + QLatin1Char('/') + picture))
        info.m_pictureFile = folder + QLatin1Char('/') + picture;
    return info;
}

} // namespace Vesk::Service
