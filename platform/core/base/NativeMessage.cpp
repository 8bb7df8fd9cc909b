/*
 * Tries the installed handler first, then a message box, then standard error.
 */
#include "platform/core/base/NativeMessage.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace Vesk::NativeMessage {

namespace {
Handler& handler()
{
    // Built on first use, so a handler can be set even during static initialisation.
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
    // A plain QCoreApplication cannot show widgets, hence the cast.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox::information(nullptr, caption, text, QMessageBox::Ok);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace Vesk::NativeMessage
