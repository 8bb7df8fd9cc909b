#pragma once

#include "platform/crash/CrashReporter.h"

#include <QStringList>

namespace Vesk::Crash {

// Collects crash reports on this machine: a fatal signal writes the program's
// name and version, the signal, a backtrace and the last log lines into a
// text file in the report folder. Nothing is sent anywhere.
class VESK_EXPORT LocalCrashReporter : public ICrashReporter
{
public:
    LocalCrashReporter() = default;
    ~LocalCrashReporter() override;

    // Needs info.reportFolder; refuses when it cannot be created.
    InstallResult install(const InstallInfo& info) override;
    QString lastError() const override { return m_lastError; }
    void addScreenshot(unsigned, int) override {}
    void addFile(const QString&, const QString&, unsigned) override {}
    void addProperty(const QString&, const QString&) override {}
    void uninstall() override;

    // Reports in the folder that no earlier call returned; each is returned
    // once, so a start tells about it once.
    static QStringList takeNewReports(const QString& folder);

    // How many log lines a report keeps at most.
    static constexpr int kLogLines = 40;

private:
    QString m_lastError;
    bool m_installed = false;
};

} // namespace Vesk::Crash
