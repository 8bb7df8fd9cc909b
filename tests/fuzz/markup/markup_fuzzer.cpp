// libFuzzer's entry to the readers and renderers of book markup; any rule
// broken ends the run with the input. ../clang/CMakeLists.txt tells how to
// build and run it; VESK_FUZZ_SEEDS=<folder> writes the seeds there first.
#include "MarkupFuzz.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString folder = qEnvironmentVariable("VESK_FUZZ_SEEDS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        int i = 0;
        for (const QString& seed : MarkupFuzz::seeds()) {
            QFile file(QDir(folder).filePath(QStringLiteral("seed-%1").arg(++i)));
            if (file.open(QIODevice::WriteOnly))
                file.write(seed.toUtf8());
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    const QString failure = MarkupFuzz::check(input);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "markup rule broken: %s\n", failure.toUtf8().constData());
        std::abort();
    }
    return 0;
}
