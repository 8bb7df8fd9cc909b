#pragma once

#include "platform/os/Export.h"

#include <QString>

#include <memory>

namespace Vesk::Crash {

// What a program hands the crash reporter when it installs it.
struct InstallInfo
{
    QString appName;
    QString appVersion;
    QString emailTo;
    QString emailSubject;
    QString uploadUrl;
    // Transport priorities in the reporter's order: web upload, SMTP, MAPI.
    int priorities[3] = {3, 2, -1};
    unsigned flags = 0;
    unsigned miniDumpType = 0;
    QString languageFilePath; // empty: the reporter's own texts
    QString reportFolder;     // where a reporter that collects locally writes
};

enum class InstallResult
{
    Installed,
    Refused,    // the reporter ran and said no; lastError() tells why
    Unavailable // no reporter on this platform
};

// The seam to a crash reporter. The one on this platform collects reports in
// a local folder and sends nothing; tests install a recording fake.
class VESK_EXPORT ICrashReporter
{
public:
    virtual ~ICrashReporter() = default;
    virtual InstallResult install(const InstallInfo& info) = 0;
    virtual QString lastError() const = 0;
    virtual void addScreenshot(unsigned flags, int quality) = 0;
    virtual void addProperty(const QString& name, const QString& value) = 0;
    virtual void uninstall() = 0;

    static ICrashReporter& instance();
    // Replaces the process-wide reporter (tests); null restores the default.
    static void setInstance(std::shared_ptr<ICrashReporter> reporter);
};

class VESK_EXPORT NullCrashReporter : public ICrashReporter
{
public:
    InstallResult install(const InstallInfo&) override { return InstallResult::Unavailable; }
    QString lastError() const override { return {}; }
    void addScreenshot(unsigned, int) override {}
    void addProperty(const QString&, const QString&) override {}
    void uninstall() override {}
};

} // namespace Vesk::Crash
