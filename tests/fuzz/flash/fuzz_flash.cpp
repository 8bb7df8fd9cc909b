// libFuzzer's entry to the Flash movie check: an input judged from memory
// and from a file must get the same answer, without reading past what it
// declares (the sanitizers see that) and in bounded memory (libFuzzer's
// -rss_limit_mb does); a movie found to have too many frames reports a
// count the player cannot show. ../clang/CMakeLists.txt tells how to build
// and run it.
#include "core/media/FlashMovie.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using Vesk::Media::FlashMovieCheck;

namespace {

struct State
{
    QTemporaryDir work;
    QString file;
};

State* g_state = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    g_state = new State;
    // libFuzzer ends the process with exit(), which leaves the state alone:
    // its work folder goes here.
    std::atexit([] { g_state->work.remove(); });
    g_state->file = g_state->work.filePath(QStringLiteral("movie.swf"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    int frames = -1;
    const FlashMovieCheck fromBytes = Vesk::Media::checkFlashMovieData(bytes, &frames);
    if (fromBytes == FlashMovieCheck::Missing)
        std::abort();
    if (fromBytes == FlashMovieCheck::TooManyFrames && (frames & 0xffff) != 0xffff)
        std::abort();
    {
        QFile file(g_state->file);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    if (Vesk::Media::checkFlashMovie(g_state->file) != fromBytes)
        std::abort();
    return 0;
}
