#pragma once

#include "platform/crash/CrashReporter.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

namespace Vesk::Crash {

// Collects crash reports on this machine: a fatal signal writes the program's
// name and version, the properties added, the signal, a backtrace and the
// last log lines into a text file in the report folder. Nothing is sent
// anywhere.
class VESK_EXPORT LocalCrashReporter : public ICrashReporter
{
public:
    LocalCrashReporter() = default;
    ~LocalCrashReporter() override;

    // Needs info.reportFolder; refuses when it cannot be made or written. A
    // link in the folder's place is used as it is.
    InstallResult install(const InstallInfo& info) override;
    QString lastError() const override { return m_lastError; }
    void addScreenshot(unsigned, int) override {}
    // "Name: value" in the reports' head, a later value in place of an
    // earlier one.
    void addProperty(const QString& name, const QString& value) override;
    void uninstall() override;

    // Reports in the folder that no earlier call returned; each is returned
    // once, so a start tells about it once.
    static QStringList takeNewReports(const QString& folder);

    // How many log lines a report keeps at most.
    static constexpr int kLogLines = 40;

private:
    QString m_lastError;
    bool m_installed = false;
    QByteArray m_header;
    QList<QPair<QString, QByteArray>> m_properties;
};

} // namespace Vesk::Crash
