// libFuzzer entry: ../clang/CMakeLists.txt tells how to build and run it.
// Packages are signed again before each run (see PackageFuzz.h), so that
// what the fuzzer changes in a description reaches the checks behind the
// signature.

#include "PackageFuzz.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

// OpenSSL keeps what it sets up once until the process ends, and the leak
// check would end every run on it.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    PackageFuzz::setUp();
    // VESK_FUZZ_SEEDS=<folder> starts a corpus there.
    const QString folder = qEnvironmentVariable("VESK_FUZZ_SEEDS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        int i = 0;
        for (const QByteArray& seed : PackageFuzz::seeds()) {
            QFile file(QDir(folder).filePath(QStringLiteral("seed-%1").arg(++i)));
            if (file.open(QIODevice::WriteOnly))
                file.write(seed);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PackageFuzz::runOne(data, size);
    return 0;
}
