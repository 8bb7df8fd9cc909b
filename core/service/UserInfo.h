#pragma once

#include "platform/os/Export.h"

#include <QImage>
#include <QString>

class QSettings;

namespace Vesk::Service {

// The signed-in user as the account service described them; empty when
// nobody is signed in.
class VESK_EXPORT UserInfo
{
public:
    enum ImageSize
    {
        Size24 = 0,
        Size48 = 1,
        Size64 = 2,
        Size128 = 3
    };

    QString personId() const { return m_personId; }
    QString name() const { return m_name; }
    QString givenName() const { return m_givenName; }
    QString familyName() const { return m_familyName; }
    QString preferredUsername() const { return m_preferredUsername; }
    QString email() const { return m_email; }
    QString mobile() const { return m_mobile; }
    // The user's picture, square, of the given size; the guest picture of the
    // theme when the user has none (or nobody is signed in).
    QImage image(int size) const;
    // The stored picture, empty when there is none.
    QString pictureFile() const { return m_pictureFile; }

    // Reads the account file's keys; the picture file ("pictureFile") is a
    // plain name inside `folder`.
    static UserInfo fromSettings(const QSettings& account, const QString& folder);

private:
    QString m_personId;
    QString m_name;
    QString m_givenName;
    QString m_familyName;
    QString m_preferredUsername;
    QString m_email;
    QString m_mobile;
    QString m_pictureFile;
};

} // namespace Vesk::Service
