#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QWidget>

#include <functional>

namespace Vesk::UI::Core {

class Frame;

// Base of the system's dialogs: a plain widget that lives as the central
// widget of a frameless window of its own and offers the familiar dialog
// operations, which it forwards to that window.
class VESK_EXPORT FrameWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FrameWidget(QWidget* parent = nullptr, bool embedded = false);
    ~FrameWidget() override;

    void setCaptionVisibility(bool visible);
    void setCaptionHitTestFunc(std::function<bool(long, long)> fn);
    void setFocusFunc(std::function<void(bool)> fn);
    void setClosedButtonVisibility(bool visible);
    void setMinimizedButtonVisibility(bool visible);
    void setMaximizedButtonVisibility(bool visible);
    void enableEscapeKey(bool enable);
    void enableResizableFrame(bool enable);
    // Whether the window fits itself to the dialog each time it is shown.
    void enableSizeAdjustment(bool enable);

    void resize(int w, int h);
    void resize(const QSize& size);

    // The window that shows the dialog.
    Frame* frame() const { return m_frame; }

signals:
    void accepted();
    void rejected();
    void finished();

public slots:
    virtual void open();
    virtual int exec();
    virtual void done(int r);
    virtual void accept();
    virtual void reject();
    void setVisible(bool visible) override;

private:
    Frame* m_frame;
    bool m_sizeAdjustment = true;
};

} // namespace Vesk::UI::Core
