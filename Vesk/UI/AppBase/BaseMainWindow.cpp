/*
 * Keeps a top-level window's first-show bookkeeping and its saved placement. The first show posts
 * the request to close the splash; later shows only clear the sign-in flag. The stream operators
 * write and read the placement in the same field order, and reading changes the window only once
 * each field has come in cleanly.
 */
#include "Vesk/UI/AppBase/BaseMainWindow.h"

#include "core/controller/ApplicationController.h"
#include "core/library/LibraryService.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>

namespace AppBase {

namespace {
constexpr qint32 kStateVersion = 1;
}

BaseMainWindow::BaseMainWindow(QWidget* parent) : FrameWrapper(parent) {}

BaseMainWindow::~BaseMainWindow() = default;

Vesk::DownloadItemType BaseMainWindow::docFormatToDownloadItemType(int format)
{
    return Vesk::Library::Document::toDownloadItemType(static_cast<Vesk::Document::DocumentFormat>(format));
}

void BaseMainWindow::showEvent(QShowEvent* event)
{
    FrameWrapper::showEvent(event);
    // Only the first show of the run may ask for a sign-in.
    if (m_shown) {
        // The first show leaves the flag as it was, so a subclass can still read it after calling
        // this.
        m_askSignIn = false;
        return;
    }
    m_shown = true;
    // The window is up: the splash goes once it has been drawn.
    auto* controller = Vesk::ApplicationController::instance();
    // The controller is the context and the lambda captures no window, so the splash closes even
    // if this window goes first.
    QTimer::singleShot(0, controller, [controller] { emit controller->closeSplash(false); });
}

void BaseMainWindow::closeEvent(QCloseEvent* event)
{
    FrameWrapper::closeEvent(event);
}

bool BaseMainWindow::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    return FrameWrapper::nativeEvent(eventType, message, result);
}

QDataStream& operator<<(QDataStream& stream, const BaseMainWindow& window)
{
    stream << kStateVersion << window.saveGeometry() << window.isMaximized();
    return stream;
}

QDataStream& operator>>(QDataStream& stream, BaseMainWindow& window)
{
    qint32 version = 0;
    stream >> version;
    if (version != kStateVersion) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    QByteArray geometry;
    bool maximized = false;
    stream >> geometry >> maximized;
    if (stream.status() != QDataStream::Ok)
        return stream;
    window.restoreGeometry(geometry);
    // Or-ed in, so that the other state bits stay as they are.
    if (maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return stream;
}

} // namespace AppBase
