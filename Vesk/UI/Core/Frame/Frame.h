#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QDialog>
#include <QPointer>
#include <QRect>

#include <functional>

class QWindow;

namespace Ui {
class Frame;
}

namespace Vesk::UI::Core {

enum FrameSadowType
{
    FrameWithoutShadow = 0,
    FrameWithShadow = 1
};

// The window every dialog and the main window are shown in: a frameless
// dialog that draws its own caption bar and border and does what the
// system's frame would do. The caption drags the window, the border band
// resizes it, a double click on the caption maximizes it, and the look
// follows whether the window is active. Moving and resizing go through the
// window system (QWindow::startSystemMove/startSystemResize), or follow the
// mouse where the window system cannot.
//
// A frame made with a parent and `embedded` is a plain child; its buttons act
// on the parent's outermost window.
class VESK_EXPORT Frame : public QDialog
{
    Q_OBJECT
public:
    // What a point of the window is, as the frame answers for it; the values
    // are those of the system's hit-test codes.
    enum HitZone
    {
        HitClient = 0, // not the frame's: the content handles it
        HitCaption = 2,
        HitLeft = 10,
        HitRight = 11,
        HitTop = 12,
        HitTopLeft = 13,
        HitTopRight = 14,
        HitBottom = 15,
        HitBottomLeft = 16,
        HitBottomRight = 17
    };
    Q_ENUM(HitZone)

    explicit Frame(QWidget* parent = nullptr, bool embedded = true);
    ~Frame() override;

    // A top-level frame around a widget that is no FrameWidget; the caller
    // owns the frame.
    static Frame* create(QWidget* content, QWidget* parent);

    void setCentralWidget(QWidget* widget);
    // Where a central widget ends up: made there, it is not moved when it
    // is set, a move that has the style sheets go over its whole tree.
    QWidget* centralParent() const;
    void setCenteralWidgetCaptionFunc(std::function<bool(long, long)> fn);
    void setCenteralWidgetFocusFunc(std::function<void(bool)> fn);

    void setShowCaption(bool show);
    void setClosedButtonVisibility(bool visible);
    void setMinimizedButtonVisibility(bool visible);
    void setMaximizedButtonVisibility(bool visible);
    void setEnableEscapeKey(bool enable);
    void setEnableResizableFrame(bool enable);
    void setFrameShadowType(FrameSadowType type);
    FrameSadowType frameShadowType() const { return m_shadowType; }

    // Margin of the outer frame widget's layout while the window is normal.
    int getFrameMargin() const { return m_frameMargin; }
    // The window the caption buttons act on.
    QWidget* controlledWindow() const { return m_controlledWindow; }

    // What the global point is for the frame: the caption, a border zone, or
    // the content's. A maximized window has neither caption nor border.
    HitZone hitTest(const QPoint& globalPos) const;
    // Whether the global point lies on a caption: the frame's own, or one the
    // central widget claims.
    bool isCaptionPoint(const QPoint& globalPos) const;

    // Lets this frame answer for the window of `window` (itself, or the
    // frameless top-level window that carries it): presses on its caption
    // and border move and resize that window.
    void attachNonClientArea(QWidget* window);
    void detachNonClientArea();
    // Handles a mouse event of the attached window as the system's frame
    // would; true when the frame took it.
    bool handleNonClientEvent(QEvent* event);

    // The system's non-client messages; none reach a window on this
    // platform, so nothing is handled here.
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

signals:
    void maxNormChanged(bool checked);

public slots:
    void onCloseBtn();
    void onMaxNormBtn(bool checked);
    void onMinBtn();

private slots:
    void centralWidgetDestroyed(QObject* obj);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect windowRect() const;
    QRect captionRect() const;
    bool isControlledWindowMaximized() const;
    void setFrameMarginOfLayout(int margin);
    void setActiveLook(bool active);
    void windowStateChanged();
    void attachNativeWindow();
    void updateCursor(const QPoint& globalPos);
    void restoreCursor(const QPoint& globalPos);

    Ui::Frame* m_form;
    bool m_showCaption = true;
    std::function<bool(long, long)> m_captionFunc;
    std::function<void(bool)> m_focusFunc;
    bool m_escapeEnabled = true;
    bool m_centralWidgetGone = false;
    bool m_resizable = true;
    bool m_embedded;
    bool m_changingState = false;
    bool m_wasMaximized = false;
    QWidget* m_controlledWindow = nullptr;
    int m_frameMargin = 2;
    int m_resizeBand = 1;
    FrameSadowType m_shadowType = FrameWithoutShadow;

    QList<QMetaObject::Connection> m_centralConnections;

    // The window whose mouse events the frame answers like a system frame.
    QPointer<QWidget> m_nonClientHost;
    QPointer<QWindow> m_nativeWindow;
    // A move or resize that follows the mouse because the window system
    // would not run one.
    struct Drag
    {
        HitZone zone = HitClient;
        QPoint startPos;
        QRect startGeometry;
    } m_drag;
    bool m_cursorSet = false;
};

} // namespace Vesk::UI::Core
