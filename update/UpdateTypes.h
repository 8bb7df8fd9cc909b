#pragma once

#include "core/base/Types.h"
#include "platform/os/Export.h"

#include <QString>

namespace Vesk::Update {

// A four-part version such as 1.2.3.4; the default value is zero.
class VESK_EXPORT VersionNumber
{
public:
    VersionNumber() = default;
    VersionNumber(qint16 major, qint16 minor, qint32 build, qint32 revision);
    // Parses "a.b.c.d"; the first part that is no number (or too large for
    // its field) stops the parse, leaving it and the later fields 0.
    explicit VersionNumber(const QString& text);

    bool operator==(const VersionNumber& other) const;
    bool operator!=(const VersionNumber& other) const;
    bool operator<(const VersionNumber& other) const;
    bool operator<=(const VersionNumber& other) const;
    bool operator>(const VersionNumber& other) const;
    bool operator>=(const VersionNumber& other) const;

    bool isZero() const;
    QString toString() const;  // "1.2.3.4"
    QString toString2() const; // "1.2"
    QString toString3() const; // "1.2.3"

    qint16 major = 0;
    qint16 minor = 0;
    qint32 build = 0;
    qint32 revision = 0;
};

// The core library's language numbers; 56 is the one every patch carries.
namespace Utility {
using Language = int;
}

// One patch the update service offers.
class VESK_EXPORT Patch
{
public:
    Patch();
    Patch(const QString& name, const VersionNumber& from, const VersionNumber& to, qint32 size,
          const QString& description, Utility::Language language, const QByteArray& signature = {});
    Patch(const Patch&);
    Patch(Patch&&) noexcept;
    Patch& operator=(const Patch&);
    Patch& operator=(Patch&&) noexcept;
    ~Patch();

    QString name; // "<from>_<to>", also the file name it is fetched by
    VersionNumber from;
    VersionNumber to;
    qint32 size = 0;
    QString description;
    Utility::Language language = 56;
    // Base64 signature of the patch file under the update key.
    QByteArray signature;
};

// How visible, modal and talkative an update check is.
class VESK_EXPORT Settings
{
public:
    enum CheckingDialogVisibility
    {
        HideCheckingDialog = 0,
        ShowCheckingDialog = 1
    };
    enum CheckingDialogModality
    {
        WaitForCheck = 0,
        DoNotWaitForCheck = 1
    };
    enum ShowUpToDateMessage
    {
        ShowMessages = 0,
        HideMessages = 1
    };
    enum ConfirmDownload
    {
        DoNotDownload = 0,
        AskBeforeDownload = 1
    };
    enum DownloadDialogVisibility
    {
        HideDownloadDialog = 0,
        ShowDownloadDialog = 1
    };
    enum DownloadDialogModality
    {
        WaitForDownload = 0,
        DoNotWaitForDownload = 1
    };

    // The parameters come in a different order from the fields'.
    Settings(CheckingDialogVisibility checkingDialogVisibility = HideCheckingDialog,
             CheckingDialogModality checkingDialogModality = DoNotWaitForCheck,
             ShowUpToDateMessage showUpToDateMessage = HideMessages,
             DownloadDialogVisibility downloadDialogVisibility = ShowDownloadDialog,
             DownloadDialogModality downloadDialogModality = DoNotWaitForDownload,
             ConfirmDownload confirmDownload = AskBeforeDownload);
    Settings(const Settings&);
    Settings(Settings&&) noexcept;
    Settings& operator=(const Settings&);
    Settings& operator=(Settings&&) noexcept;
    ~Settings();

    // A check the application makes by itself at start-up.
    static const Settings& defaultStartupSettings();
    // A check the user asked for.
    static const Settings& defaultSettings();

    CheckingDialogVisibility checkingDialogVisibility;
    CheckingDialogModality checkingDialogModality;
    ShowUpToDateMessage showUpToDateMessage;
    ConfirmDownload confirmDownload;
    DownloadDialogVisibility downloadDialogVisibility;
    DownloadDialogModality downloadDialogModality;
    QString server;
};

// The update service's addresses: the "update" host (a setting, see
// ServiceConfig) followed by "/Desktop/patch" and "/Desktop".
VESK_EXPORT QString UPDATE_SERVER();
VESK_EXPORT QString DOWNLOAD_SERVER();

// The platform's name in the service's request paths; empty for a platform
// the service has no name for.
VESK_EXPORT QString platformName(Vesk::Platform platform);

} // namespace Vesk::Update
