/*
 * A frameless top-level window that leaves its caption and border to a framed main window inside
 * it. addRelatedWidget picks that window out of the objects it is given and attaches it; from then
 * on title changes and native messages go to it.
 */
#include "Vesk/UI/Core/FrameWrapper/FrameWrapper.h"

#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"

#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"

namespace Vesk::UI::Core {

FrameWrapper::FrameWrapper(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(
        this, &QWidget::windowTitleChanged, this,
        [this](const QString& title) {
            if (m_framedMainWindow)
                m_framedMainWindow->setCaptionTitle(title);
        },
        Qt::DirectConnection);
    Vesk::ShortcutManager::createInstance(this);
}

FrameWrapper::~FrameWrapper() = default;

void FrameWrapper::addRelatedWidget(QObject* widget, WidgetRole)
{
    auto* framed = qobject_cast<FramedMainWindow*>(widget);
    if (!framed)
        return;
    // Only one framed main window may answer for this window, so the earlier one lets go before
    // the new one attaches.
    if (m_framedMainWindow && m_framedMainWindow != framed)
        m_framedMainWindow->detachNonClientArea();
    m_framedMainWindow = framed;
    // This window's caption and border are the framed main window's to
    // answer for.
    framed->attachNonClientArea(this);
}

bool FrameWrapper::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    if (m_framedMainWindow)
        return m_framedMainWindow->nativeEvent(eventType, message, result);
    return false;
}

} // namespace Vesk::UI::Core
