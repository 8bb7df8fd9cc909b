// libFuzzer's entry to the readers and renderers of book markup; any rule
// broken ends the run with the input.
#include "MarkupFuzz.h"

#include <cstdio>
#include <cstdlib>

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
