/*
 * Passes a caption and text to one process-wide handler, or to standard error while the handler is
 * empty.
 */
#include "core/base/NativeMessage.h"

#include <cstdio>

namespace Vesk::NativeMessage {

namespace {
// Built on first use, so the order of static initialisation does not matter.
Handler& handler()
{
    static Handler h;
    return h;
}
} // namespace

void information(const QString& caption, const QString& text)
{
    if (handler()) {
        handler()(caption, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

bool hasHandler()
{
    return bool(handler());
}

} // namespace Vesk::NativeMessage
