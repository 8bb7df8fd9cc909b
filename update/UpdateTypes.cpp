/*
 * Holds the value types and helper functions that describe an update: versions, patches, dialog
 * settings, service addresses and platform names. A version text is parsed into four integers, and
 * the six comparison operators all go through one key, so equality and ordering cannot disagree. A
 * settings object asks for the update address while it is constructed, and the two shared presets
 * are built on first use and keep the address they got then.
 */
#include "update/UpdateTypes.h"

#include "core/settings/ServiceConfig.h"

#include <QHash>
#include <QStringList>

#include <tuple>

namespace Vesk::Update {

VersionNumber::VersionNumber(qint16 major, qint16 minor, qint32 build, qint32 revision)
    : major(major), minor(minor), build(build), revision(revision)
{}

// Parts after the fourth are ignored, so "1.2.3.4.5" reads as 1.2.3.4. A text without a leading
// number gives the same zero version as "0".
VersionNumber::VersionNumber(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    bool ok = false;
    if (parts.size() < 1 || (major = parts.at(0).toShort(&ok), !ok)) {
        major = 0;
        return;
    }
    if (parts.size() < 2 || (minor = parts.at(1).toShort(&ok), !ok)) {
        minor = 0;
        return;
    }
    if (parts.size() < 3 || (build = parts.at(2).toInt(&ok), !ok)) {
        build = 0;
        return;
    }
    if (parts.size() < 4 || (revision = parts.at(3).toInt(&ok), !ok))
        revision = 0;
}

namespace {
auto key(const VersionNumber& v)
{
    return std::make_tuple(v.major, v.minor, v.build, v.revision);
}
} // namespace

bool VersionNumber::operator==(const VersionNumber& o) const
{
    return key(*this) == key(o);
}
bool VersionNumber::operator!=(const VersionNumber& o) const
{
    return key(*this) != key(o);
}
bool VersionNumber::operator<(const VersionNumber& o) const
{
    return key(*this) < key(o);
}
bool VersionNumber::operator<=(const VersionNumber& o) const
{
    return key(*this) <= key(o);
}
bool VersionNumber::operator>(const VersionNumber& o) const
{
    return key(*this) > key(o);
}
bool VersionNumber::operator>=(const VersionNumber& o) const
{
    return key(*this) >= key(o);
}

bool VersionNumber::isZero() const
{
    return major == 0 && minor == 0 && build == 0 && revision == 0;
}

// Writes all four parts even when they are zero, so the text constructor reads the result back to
// an equal version.
QString VersionNumber::toString() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(build).arg(revision);
}

QString VersionNumber::toString2() const
{
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

QString VersionNumber::toString3() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(build);
}

Patch::Patch() = default;
Patch::Patch(const QString& name, const VersionNumber& from, const VersionNumber& to, qint32 size,
             const QString& description, Utility::Language language, const QByteArray& signature)
    : name(name), from(from), to(to), size(size), description(description), language(language),
      signature(signature)
{}
Patch::Patch(const Patch&) = default;
// Being noexcept lets containers move patches instead of copying them when they reallocate.
Patch::Patch(Patch&&) noexcept = default;
Patch& Patch::operator=(const Patch&) = default;
Patch& Patch::operator=(Patch&&) noexcept = default;
Patch::~Patch() = default;

// Each parameter has its own enum type, so arguments passed in the wrong order do not compile.
Settings::Settings(CheckingDialogVisibility checkingDialogVisibility,
                   CheckingDialogModality checkingDialogModality, ShowUpToDateMessage showUpToDateMessage,
                   DownloadDialogVisibility downloadDialogVisibility,
                   DownloadDialogModality downloadDialogModality, ConfirmDownload confirmDownload)
    : checkingDialogVisibility(checkingDialogVisibility), checkingDialogModality(checkingDialogModality),
      showUpToDateMessage(showUpToDateMessage), confirmDownload(confirmDownload),
      downloadDialogVisibility(downloadDialogVisibility), downloadDialogModality(downloadDialogModality),
      server(UPDATE_SERVER())
{}
Settings::Settings(const Settings&) = default;
Settings::Settings(Settings&&) noexcept = default;
Settings& Settings::operator=(const Settings&) = default;
Settings& Settings::operator=(Settings&&) noexcept = default;
Settings::~Settings() = default;

// These values match the constructor's default arguments. The object is created on the first call
// and shared by later ones, so a host setting changed afterwards does not reach its server field.
const Settings& Settings::defaultStartupSettings()
{
    static const Settings settings(HideCheckingDialog, DoNotWaitForCheck, HideMessages, ShowDownloadDialog,
                                   DoNotWaitForDownload, AskBeforeDownload);
    return settings;
}

// Differs from the start-up preset in the check only: its dialog shows, the caller waits and
// messages appear. The download choices are the same.
const Settings& Settings::defaultSettings()
{
    static const Settings settings(ShowCheckingDialog, WaitForCheck, ShowMessages, ShowDownloadDialog,
                                   DoNotWaitForDownload, AskBeforeDownload);
    return settings;
}

QString UPDATE_SERVER()
{
    return ServiceConfig::host(QStringLiteral("update")) + QStringLiteral("/Desktop/patch");
}

QString DOWNLOAD_SERVER()
{
    return ServiceConfig::host(QStringLiteral("update")) + QStringLiteral("/Desktop");
}

QString platformName(Vesk::Platform platform)
{
    // Registered from the qualified enumerator: the name is the text after "::".
    static const QHash<int, QString> names = [] {
        QHash<int, QString> table;
        for (const auto& entry : {std::make_pair(Platform::WINDOWS, "Platform::WINDOWS"),
                                  std::make_pair(Platform::LINUX, "Platform::LINUX")}) {
            const QString text = QString::fromLatin1(entry.second);
            // For "Platform::LINUX" the "::" is at index 8, so the text from index 10 on, "LINUX",
            // is stored.
            table.insert(int(entry.first), text.mid(text.indexOf(QLatin1String("::")) + 2));
        }
        return table;
    }();
    // value() returns an empty string for an unknown key and leaves the shared table unchanged.
    return names.value(int(platform));
}

} // namespace Vesk::Update
