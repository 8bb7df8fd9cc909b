#pragma once

#include <functional>

namespace Vesk::UI::Core {

// Runs a function once, when constructed: as a file-scope static at load
// time, or as a function-local static on the first pass.
class StaticInvoker
{
public:
    explicit StaticInvoker(const std::function<void()>& function)
    {
        if (function)
            function();
    }
};

} // namespace Vesk::UI::Core
