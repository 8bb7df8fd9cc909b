// A stand-in application module for the launcher's tests. Its AppMain writes
// what it received to the file $VESK_STANDIN_REPORT, reads the launcher's
// strings as the reader does, uses closeSplash, and returns $VESK_STANDIN_RESULT.
// With $VESK_STANDIN_HANDSHAKE (a folder) it first announces itself there and
// waits for the test to let it go on, so that the test can look at the screen.

#include "apps/launcher/AppMain.h"
#include "core/settings/StringResource.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <locale>
#include <stdexcept>
#include <thread>

namespace {
void waitFor(const QString& path)
{
    for (int i = 0; i < 400 && !QFile::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
}

void touch(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}
} // namespace

extern "C" int AppMain(int argc, wchar_t** argv, std::function<void(bool)> closeSplash)
{
    QByteArray report;
    report += "argc=" + QByteArray::number(argc) + "\n";
    for (int i = 0; i < argc; ++i)
        report += "arg" + QByteArray::number(i) + "=" + QString::fromWCharArray(argv[i]).toUtf8() + "\n";
    report += QByteArray("terminated=") + (argv[argc] == nullptr ? "yes" : "no") + "\n";
    report += "sandbox=" + qgetenv("QTWEBENGINE_DISABLE_SANDBOX") + "\n";
    report += "lc_all=" + qgetenv("LC_ALL") + "\n";
    try {
        std::locale("");
        report += "locale=usable\n";
    } catch (const std::runtime_error&) {
        report += "locale=unusable\n";
    }
    report += QByteArray("closeSplash=") + (closeSplash ? "callable" : "empty") + "\n";
    for (const int id : {105, 106, 110})
        report += "string" + QByteArray::number(id) + "=" +
                  Vesk::LoadStringFromResource(nullptr, id).toUtf8() + "\n";

    const QString handshake = qEnvironmentVariable("VESK_STANDIN_HANDSHAKE");
    if (!handshake.isEmpty()) {
        touch(handshake + QStringLiteral("/entered"));
        waitFor(handshake + QStringLiteral("/fill"));
        closeSplash(true);
        touch(handshake + QStringLiteral("/filled"));
        waitFor(handshake + QStringLiteral("/close"));
    } else {
        closeSplash(true);
        closeSplash(true);
    }
    closeSplash(false);
    closeSplash(false);
    if (!handshake.isEmpty())
        touch(handshake + QStringLiteral("/closed"));

    QFile out(qEnvironmentVariable("VESK_STANDIN_REPORT"));
    if (out.open(QIODevice::WriteOnly))
        out.write(report);
    return qEnvironmentVariableIntValue("VESK_STANDIN_RESULT");
}
