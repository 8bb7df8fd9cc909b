/*
 * Lets a plain widget act as a dialog by placing it inside a Frame and forwarding the dialog calls
 * to it. Results come back the other way: the frame's accepted, rejected and finished signals are
 * sent on as the widget's own. The two share one lifetime, since the frame owns the widget as a
 * child and deletes itself when the widget is destroyed.
 */
#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"

#include "Vesk/UI/Core/Frame/Frame.h"

namespace Vesk::UI::Core {

FrameWidget::FrameWidget(QWidget* parent, bool embedded)
    : QWidget(parent), m_frame(new Frame(parent, embedded))
{
    m_frame->setCentralWidget(this);
    connect(m_frame, &QDialog::accepted, this, &FrameWidget::accepted);
    connect(m_frame, &QDialog::rejected, this, &FrameWidget::rejected);
    connect(m_frame, &QDialog::finished, this, [this](int) { emit finished(); });
}

FrameWidget::~FrameWidget() = default;

void FrameWidget::setCaptionVisibility(bool visible)
{
    m_frame->setShowCaption(visible);
}

void FrameWidget::setCaptionHitTestFunc(std::function<bool(long, long)> fn)
{
    m_frame->setCenteralWidgetCaptionFunc(std::move(fn));
}

void FrameWidget::setFocusFunc(std::function<void(bool)> fn)
{
    m_frame->setCenteralWidgetFocusFunc(std::move(fn));
}

void FrameWidget::setClosedButtonVisibility(bool visible)
{
    m_frame->setClosedButtonVisibility(visible);
}

void FrameWidget::setMinimizedButtonVisibility(bool visible)
{
    m_frame->setMinimizedButtonVisibility(visible);
}

void FrameWidget::setMaximizedButtonVisibility(bool visible)
{
    m_frame->setMaximizedButtonVisibility(visible);
}

void FrameWidget::enableEscapeKey(bool enable)
{
    m_frame->setEnableEscapeKey(enable);
}

void FrameWidget::enableResizableFrame(bool enable)
{
    m_frame->setEnableResizableFrame(enable);
}

void FrameWidget::enableSizeAdjustment(bool enable)
{
    m_sizeAdjustment = enable;
}

// The frame's margins and caption come out of this size. QWidget::resize is not virtual, so a call
// through a QWidget pointer does not reach the frame.
void FrameWidget::resize(int w, int h)
{
    QWidget::resize(w, h);
    m_frame->resize(w, h);
}

void FrameWidget::resize(const QSize& size)
{
    resize(size.width(), size.height());
}

void FrameWidget::open()
{
    m_frame->open();
}

int FrameWidget::exec()
{
    return m_frame->exec();
}

void FrameWidget::done(int r)
{
    m_frame->done(r);
}

void FrameWidget::accept()
{
    m_frame->accept();
}

// Escape and closing the window reject the frame directly and do not pass through here; the
// rejected signal covers both ways.
void FrameWidget::reject()
{
    m_frame->reject();
}

void FrameWidget::setVisible(bool visible)
{
    if (visible && m_sizeAdjustment)
        m_frame->adjustSize();
    m_frame->setVisible(visible);
    QWidget::setVisible(visible);
}

} // namespace Vesk::UI::Core
