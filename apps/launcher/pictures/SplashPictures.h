#pragma once

#include <cstddef>

namespace Vesk::Launcher {

// The launcher's PNG resources: picture 129 (the splash with an empty bar)
// and 130 (the splash with a full bar), each in Arabic (1025), English (1033)
// and Persian (1065). The build draws them and compiles them in.
struct SplashResource
{
    int id;
    int language;
    const unsigned char* data;
    std::size_t size;
};

extern const SplashResource splashResources[];
extern const std::size_t splashResourceCount;

} // namespace Vesk::Launcher
