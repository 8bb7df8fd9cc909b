/*
 * Gives a window its own caption, resize band, active look and maximize handling in place of the
 * system's. Mouse events of the native window pass through eventFilter to handleNonClientEvent
 * before any widget sees them; hitTest sorts the point into a zone, and what falls in HitClient
 * goes on to the content. State changes of the controlled window take the same filter to
 * windowStateChanged, which sets margin and style. The mouse part works only once
 * attachNonClientArea has named a host and that host has a native window, so the native window is
 * looked up again when the host is shown or changes its surface.
 */
#include "Vesk/UI/Core/Frame/Frame.h"

#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Core/Utility/Utility.h"

#include "ui_Frame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace Vesk::UI::Core {

namespace {
// Dynamic property that carries the current look. Setting it does not restyle a widget by itself,
// so each change here is followed by updateStylesheet.
constexpr const char* kStyleType = "veskStyleSheetType";
constexpr int kMaxAncestorSteps = 19;

// HitClient and HitCaption have no edges and give an empty set; callers deal with both before they
// ask for a resize.
Qt::Edges edgesOf(Frame::HitZone zone)
{
    switch (zone) {
    case Frame::HitLeft:
        return Qt::LeftEdge;
    case Frame::HitRight:
        return Qt::RightEdge;
    case Frame::HitTop:
        return Qt::TopEdge;
    case Frame::HitBottom:
        return Qt::BottomEdge;
    case Frame::HitTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case Frame::HitTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case Frame::HitBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case Frame::HitBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

// Opposite corners share a shape because they stretch along the same diagonal: top left and bottom
// right use one, the other two corners its mirror image.
Qt::CursorShape cursorOf(Frame::HitZone zone)
{
    switch (zone) {
    case Frame::HitLeft:
    case Frame::HitRight:
        return Qt::SizeHorCursor;
    case Frame::HitTop:
    case Frame::HitBottom:
        return Qt::SizeVerCursor;
    case Frame::HitTopLeft:
    case Frame::HitBottomRight:
        return Qt::SizeFDiagCursor;
    case Frame::HitTopRight:
    case Frame::HitBottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Takes a global point. A hidden button does not count, so the strip it would cover still drags
// the window.
bool isOnButton(const QWidget* button, const QPoint& p)
{
    return button->isVisible() && isContainsToWidget(button, p.x(), p.y());
}
} // namespace

Frame::Frame(QWidget* parent, bool embedded) : QDialog(parent), m_form(new Ui::Frame), m_embedded(embedded)
{
    // The flags go before the form: changing them re-parents the widget,
    // which has the style sheets go over every child again.
    if (parent && embedded) {
        // An embedded frame is part of its parent, not a window of its own.
        setWindowFlags(Qt::WindowFlags());
    } else {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
        // The layout margin around frameWidget belongs to the window but must show what is behind
        // it, so the window itself has to be translucent.
        setAttribute(Qt::WA_TranslucentBackground);
    }
    m_form->setupUi(this);

    m_form->frameWidget->setProperty("veskFrameType", QStringLiteral("WithoutShadow"));
    m_frameMargin = 2;
    m_resizeBand = 1;
    setFrameMarginOfLayout(m_frameMargin);
    // A widget not polished yet takes the property at its first polish.
    if (m_form->frameWidget->testAttribute(Qt::WA_WState_Polished))
        updateStylesheet(m_form->frameWidget, true);

    // The signal reports only later changes, so the present title is copied once by hand.
    m_form->captionTitleLabel->setText(windowTitle());
    connect(this, &QWidget::windowTitleChanged, m_form->captionTitleLabel, &QLabel::setText);

    if (parent && embedded) {
        QWidget* window = parent;
        // The climb follows parentWidget() past window borders: a parent inside a dialog leads on
        // to the dialog's own parent. It ends at a widget without a parent or after
        // kMaxAncestorSteps levels.
        for (int i = 0; i < kMaxAncestorSteps && window->parentWidget(); ++i)
            window = window->parentWidget();
        m_controlledWindow = window;
    } else {
        // A frame with its own window answers for that window from the start. An embedded one has
        // no host until attachNonClientArea is called on it.
        m_controlledWindow = this;
        attachNonClientArea(this);
    }
    // The controlled window's state changes (maximized, restored) drive the
    // frame's look.
    m_controlledWindow->installEventFilter(this);

    setAttribute(Qt::WA_MouseTracking);
    // The caption shows with the frame: shown by hand here, it would be
    // polished and laid out at once, though a framed main window hides it.
}

// The central widget is a child and is destroyed later, by the base class. Its signals are cut
// first, so that its end does not call back into a frame that is already half gone.
Frame::~Frame()
{
    for (const QMetaObject::Connection& c : qAsConst(m_centralConnections))
        disconnect(c);
    detachNonClientArea();
    if (m_controlledWindow && m_controlledWindow != this)
        m_controlledWindow->removeEventFilter(this);
    // Once a central widget has died, a single widget still left in the layout is handed to the
    // frame's parent, so it is not destroyed along with the frame.
    if (m_centralWidgetGone && m_form->verticalLayout_3->count() == 1) {
        if (QWidget* left = m_form->verticalLayout_3->itemAt(0)->widget())
            left->setParent(parentWidget());
    }
    m_focusFunc = nullptr;
    m_captionFunc = nullptr;
    delete m_form;
}

// The frame follows the container, not the content: the content's title is copied once, and later
// title changes or the deletion of the content do not reach the frame. The container is made under
// centralParent() so that adding it to the layout does not move it to a new parent.
Frame* Frame::create(QWidget* content, QWidget* parent)
{
    auto* frame = new Frame(parent, false);
    auto* container = new QWidget(frame->centralParent());
    if (content) {
        container->setWindowTitle(content->windowTitle());
        auto* layout = new QHBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }
    container->setProperty("veskBackground", 1);
    frame->setCentralWidget(container);
    return frame;
}

// Takes the widget's size and title, then follows its title and its lifetime: when the widget is
// destroyed, the frame goes too. A null widget is ignored. A second call adds to the layout
// without removing the first widget, and with two items there setActiveLook no longer calls the
// focus function.
void Frame::setCentralWidget(QWidget* widget)
{
    QVBoxLayout* content = m_form ? m_form->verticalLayout_3 : nullptr;
    if (!widget || !content)
        return;
    resize(widget->size());
    content->addWidget(widget);
    setWindowTitle(widget->windowTitle());
    m_centralConnections << connect(widget, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    m_centralConnections << connect(widget, &QObject::destroyed, this, &Frame::centralWidgetDestroyed);
    m_form->mainBgWidget->setAutoFillBackground(true);
}

QWidget* Frame::centralParent() const
{
    return m_form->verticalLayout_3->parentWidget();
}

// The function gets global coordinates and is asked even while the built-in caption is hidden,
// which lets the content offer a caption of its own.
void Frame::setCenteralWidgetCaptionFunc(std::function<bool(long, long)> fn)
{
    m_captionFunc = std::move(fn);
}

void Frame::setCenteralWidgetFocusFunc(std::function<void(bool)> fn)
{
    m_focusFunc = std::move(fn);
}

void Frame::setShowCaption(bool show)
{
    m_showCaption = show;
    m_form->captionWidget->setVisible(show);
}

void Frame::setClosedButtonVisibility(bool visible)
{
    m_form->captionCloseBtn->setVisible(visible);
}

void Frame::setMinimizedButtonVisibility(bool visible)
{
    m_form->captionMinBtn->setVisible(visible);
}

void Frame::setMaximizedButtonVisibility(bool visible)
{
    m_form->captionMaxBtn->setVisible(visible);
}

void Frame::setEnableEscapeKey(bool enable)
{
    m_escapeEnabled = enable;
}

void Frame::setEnableResizableFrame(bool enable)
{
    m_resizable = enable;
}

// Margin and band change together with the look because hitTest derives the resize zones from both
// numbers.
void Frame::setFrameShadowType(FrameSadowType type)
{
    m_shadowType = type;
    if (type == FrameWithoutShadow) {
        m_form->frameWidget->setProperty("veskFrameType", QStringLiteral("WithoutShadow"));
        m_frameMargin = 2;
        m_resizeBand = 1;
    } else {
        // The transparent margin leaves room for the shadow the style sheet
        // draws around the visible frame.
        m_form->frameWidget->setProperty("veskFrameType", QString());
        m_frameMargin = 38;
        m_resizeBand = 10;
    }
    setFrameMarginOfLayout(m_frameMargin);
    updateStylesheet(m_form->frameWidget, true);
}

// Always in global coordinates, as hitTest compares it with global mouse points. The geometry of a
// child is relative to its parent, so an embedded frame is mapped instead.
QRect Frame::windowRect() const
{
    if (isWindow())
        return geometry();
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

QRect Frame::captionRect() const
{
    const QWidget* caption = m_form->captionWidget;
    return QRect(caption->mapToGlobal(QPoint(0, 0)), caption->size());
}

bool Frame::isControlledWindowMaximized() const
{
    return m_controlledWindow && m_controlledWindow->isMaximized();
}

bool Frame::isCaptionPoint(const QPoint& p) const
{
    return (m_showCaption && captionRect().contains(p)) || (m_captionFunc && m_captionFunc(p.x(), p.y()));
}

// The caption is tested before the border, so it wins where the two overlap. The caption buttons
// are left out to keep them clickable, but a point claimed by m_captionFunc counts as caption even
// there.
Frame::HitZone Frame::hitTest(const QPoint& p) const
{
    bool caption = false;
    if (m_showCaption && captionRect().contains(p) && !isOnButton(m_form->captionCloseBtn, p) &&
        !isOnButton(m_form->captionMaxBtn, p) && !isOnButton(m_form->captionMinBtn, p))
        caption = true;
    else if (m_captionFunc && m_captionFunc(p.x(), p.y()))
        caption = true;

    const bool maximized = isControlledWindowMaximized();
    if (caption)
        // A maximized window is not dragged.
        return maximized ? HitClient : HitCaption;

    const QRect window = windowRect();
    // The resize zone is the ring between the two rectangles. With a shadow (margin 38, band 10)
    // the insets are 38 and 28, so in a window starting at x = 0 the left zone is x = 28 to 37.
    // Without one (margin 2, band 1) the lower limits give 5 and 1, so it is x = 1 to 4, wide
    // enough to grab.
    const int innerMargin = std::max(m_frameMargin, 5);
    const int outerMargin = std::max(m_frameMargin - m_resizeBand, 1);
    const QRect inner = window.adjusted(innerMargin, innerMargin, -innerMargin, -innerMargin);
    const QRect outer = window.adjusted(outerMargin, outerMargin, -outerMargin, -outerMargin);
    if (!outer.contains(p) || inner.contains(p) || maximized)
        return HitClient;

    HitZone zone;
    if (p.x() > inner.right())
        zone = p.y() > inner.bottom() ? HitBottomRight : p.y() < inner.top() ? HitTopRight : HitRight;
    else if (p.x() < inner.left())
        zone = p.y() > inner.bottom() ? HitBottomLeft : p.y() < inner.top() ? HitTopLeft : HitLeft;
    else
        zone = p.y() > inner.bottom() ? HitBottom : HitTop;
    // A fixed-size frame gives its border to the content, so neither the resize cursor nor a drag
    // starts there.
    return m_resizable ? zone : HitClient;
}

// One host at a time: the old one is let go before the new one is taken. The host may not have a
// native window yet, in which case attachNativeWindow finds none and eventFilter tries again
// later.
void Frame::attachNonClientArea(QWidget* window)
{
    if (window == m_nonClientHost)
        return;
    detachNonClientArea();
    m_nonClientHost = window;
    if (!window)
        return;
    window->installEventFilter(this);
    attachNativeWindow();
}

void Frame::detachNonClientArea()
{
    if (m_nativeWindow)
        m_nativeWindow->removeEventFilter(this);
    m_nativeWindow = nullptr;
    // Qt keeps a single filter entry per object, so when the host is also the controlled window,
    // removing it here would end the watch on its state changes too.
    if (m_nonClientHost && m_nonClientHost != m_controlledWindow)
        m_nonClientHost->removeEventFilter(this);
    m_nonClientHost = nullptr;
    m_drag.zone = HitClient;
}

void Frame::attachNativeWindow()
{
    QWindow* native = m_nonClientHost ? m_nonClientHost->windowHandle() : nullptr;
    if (native == m_nativeWindow)
        return;
    if (m_nativeWindow)
        m_nativeWindow->removeEventFilter(this);
    m_nativeWindow = native;
    // Mouse events reach the window before any widget: there the frame sees
    // them first, as a system frame would.
    if (native)
        native->installEventFilter(this);
}

// Returning true consumes the event, so no widget gets it. A press on a maximized window is
// HitClient throughout and goes to the widgets.
bool Frame::handleNonClientEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const HitZone zone = hitTest(mouse->globalPos());
        if (zone == HitClient)
            return false;
        bool started = false;
        if (m_nativeWindow)
            started = zone == HitCaption ? m_nativeWindow->startSystemMove()
                                         : m_nativeWindow->startSystemResize(edgesOf(zone));
        // The window system refused the move or resize, or there is no native window. The start
        // point and geometry are kept, and the moves that follow are worked out from them.
        if (!started && m_nonClientHost)
            m_drag = {zone, mouse->globalPos(), m_nonClientHost->geometry()};
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || hitTest(mouse->globalPos()) == HitClient)
            return false;
        // The first press of the double click may have begun a drag, which must not go on once the
        // window is maximized.
        m_drag.zone = HitClient;
        if (isCaptionPoint(mouse->globalPos()))
            onMaxNormBtn(true);
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_drag.zone != HitClient && m_nonClientHost) {
            // The button was let go without a release arriving here, so the drag ends instead of
            // sticking to the mouse.
            if (!(mouse->buttons() & Qt::LeftButton)) {
                m_drag.zone = HitClient;
                return false;
            }
            const QPoint delta = mouse->globalPos() - m_drag.startPos;
            QRect g = m_drag.startGeometry;
            if (m_drag.zone == HitCaption) {
                m_nonClientHost->move(g.topLeft() + delta);
                return true;
            }
            // The edge that is dragged stops at the least size while the opposite edge stays put.
            // With x = 100, width 400 and a least width of 300, right() is 499 and left may reach
            // 499 - 300 + 1 = 200; a drag of 150 would give 250 and is held at 200. The +1 and -1
            // are there because QRect's right() is left() + width() - 1.
            const QSize least = m_nonClientHost->minimumSize().expandedTo(m_nonClientHost->minimumSizeHint());
            const Qt::Edges edges = edgesOf(m_drag.zone);
            if (edges & Qt::LeftEdge)
                g.setLeft(std::min(g.left() + delta.x(), g.right() - least.width() + 1));
            if (edges & Qt::RightEdge)
                g.setRight(std::max(g.right() + delta.x(), g.left() + least.width() - 1));
            if (edges & Qt::TopEdge)
                g.setTop(std::min(g.top() + delta.y(), g.bottom() - least.height() + 1));
            if (edges & Qt::BottomEdge)
                g.setBottom(std::max(g.bottom() + delta.y(), g.top() + least.height() - 1));
            m_nonClientHost->setGeometry(g);
            return true;
        }
        // Hovering only sets the cursor and is passed on, so the widgets keep their own mouse
        // tracking.
        if (mouse->buttons() == Qt::NoButton)
            updateCursor(mouse->globalPos());
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (m_drag.zone != HitClient) {
            m_drag.zone = HitClient;
            return true;
        }
        return false;
    case QEvent::Leave:
        if (m_cursorSet && m_nativeWindow) {
            m_nativeWindow->unsetCursor();
            m_cursorSet = false;
        }
        return false;
    default:
        return false;
    }
}

void Frame::updateCursor(const QPoint& globalPos)
{
    if (!m_nativeWindow)
        return;
    const HitZone zone = hitTest(globalPos);
    if (zone != HitClient && zone != HitCaption) {
        m_nativeWindow->setCursor(cursorOf(zone));
        m_cursorSet = true;
    } else if (m_cursorSet) {
        restoreCursor(globalPos);
    }
}

// The resize cursor was set on the window as a whole, so the shape of the widget now under the
// mouse is put back by hand. Needs m_nativeWindow, which updateCursor has checked.
void Frame::restoreCursor(const QPoint& globalPos)
{
    const QWidget* under = QApplication::widgetAt(globalPos);
    m_nativeWindow->setCursor(under ? under->cursor() : QCursor(Qt::ArrowCursor));
    m_cursorSet = false;
}

bool Frame::nativeEvent(const QByteArray&, void*, long*)
{
    return false;
}

void Frame::onCloseBtn()
{
    if (m_controlledWindow)
        m_controlledWindow->close();
}

void Frame::onMinBtn()
{
    if (m_controlledWindow)
        m_controlledWindow->showMinimized();
}

void Frame::onMaxNormBtn(bool checked)
{
    if (checked) {
        setFrameMarginOfLayout(0);
        m_form->frameWidget->setProperty(kStyleType, QStringLiteral("veskWidgetsFrameNoFrame"));
        updateStylesheet(m_form->frameWidget, true);
        // showMaximized can deliver the state change before it returns. The flag makes
        // windowStateChanged only record the new state then, so look and signal are not handled
        // twice.
        m_changingState = true;
        if (m_controlledWindow)
            m_controlledWindow->showMaximized();
    } else {
        setFrameMarginOfLayout(m_frameMargin);
        m_form->frameWidget->setProperty(kStyleType, QStringLiteral("veskWidgetsFrameActive"));
        updateStylesheet(m_form->frameWidget, true);
        m_changingState = true;
        if (m_controlledWindow)
            m_controlledWindow->showNormal();
    }
    m_changingState = false;
    emit maxNormChanged(checked);
    // Brings the button in line when the request came from a double click and not from the button.
    if (m_form->captionMaxBtn->isChecked() != checked)
        m_form->captionMaxBtn->setChecked(checked);
}

// Runs from inside the widget's destruction, so the frame's own deletion is put off to the event
// loop.
void Frame::centralWidgetDestroyed(QObject*)
{
    m_centralWidgetGone = true;
    deleteLater();
}

void Frame::setFrameMarginOfLayout(int margin)
{
    m_form->verticalLayout_2->setContentsMargins(margin, margin, margin, margin);
}

void Frame::setActiveLook(bool active)
{
    // A maximized window keeps its borderless look whether active or not; only the caption
    // changes.
    if (!isControlledWindowMaximized())
        m_form->frameWidget->setProperty(kStyleType, active ? QStringLiteral("veskWidgetsFrameActive")
                                                            : QStringLiteral("veskWidgetsFrameInactive"));
    m_form->captionWidget->setProperty(kStyleType, active ? QStringLiteral("captionBarBgActive")
                                                          : QStringLiteral("captionBarBgInactive"));
    updateStylesheet(m_form->frameWidget, true);
    updateStylesheet(m_form->captionWidget, true);
    if (m_focusFunc && m_form->verticalLayout_3->count() == 1)
        m_focusFunc(active);
}

// Handles changes that did not come from onMaxNormBtn, such as those made by the window system. A
// change that neither enters nor leaves the maximized state, such as minimizing a normal window,
// leaves look and signal alone.
void Frame::windowStateChanged()
{
    const bool maximized = isControlledWindowMaximized();
    if (m_changingState) {
        m_wasMaximized = maximized;
        return;
    }
    if (maximized) {
        // Whatever of the maximized window lies off its screen is taken up
        // by the margin.
        int overhang = 0;
        // A window that starts at x = -8 on a screen whose available area starts at 0 gives a
        // margin of 8. A window starting further right would give a negative number, which is
        // raised to 0.
        if (const QScreen* screen = m_controlledWindow->screen())
            overhang = screen->availableGeometry().left() - m_controlledWindow->frameGeometry().left();
        setFrameMarginOfLayout(std::max(overhang, 0));
        m_form->frameWidget->setProperty(kStyleType, QStringLiteral("veskWidgetsFrameNoFrame"));
    } else if (m_wasMaximized) {
        setFrameMarginOfLayout(m_frameMargin);
        m_form->frameWidget->setProperty(kStyleType, QStringLiteral("veskWidgetsFrameActive"));
    } else {
        m_wasMaximized = false;
        return;
    }
    updateStylesheet(m_form->frameWidget, true);
    emit maxNormChanged(maximized);
    if (m_form->captionMaxBtn->isChecked() != maximized)
        m_form->captionMaxBtn->setChecked(maximized);
    m_wasMaximized = maximized;
}

bool Frame::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        setActiveLook(true);
    else if (event->type() == QEvent::WindowDeactivate)
        setActiveLook(false);
    return QWidget::event(event);
}

// One widget can be both controlled window and host, so those two tests are separate and neither
// ends the other. Events of the native window are settled first and never reach them.
bool Frame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nativeWindow && m_nativeWindow)
        return handleNonClientEvent(event);
    if (watched == m_controlledWindow && event->type() == QEvent::WindowStateChange)
        windowStateChanged();
    if (watched == m_nonClientHost &&
        (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange ||
         event->type() == QEvent::PlatformSurface))
        attachNativeWindow();
    return QDialog::eventFilter(watched, event);
}

// Qt's default double-click handler calls this one, hence the test of the event type. Accepting
// keeps the press from travelling on to a parent widget.
void Frame::mousePressEvent(QMouseEvent* event)
{
    // A maximized window's caption is not the frame's: a double click on it
    // arrives here and restores the window.
    if (event->type() == QEvent::MouseButtonDblClick && event->button() == Qt::LeftButton &&
        isCaptionPoint(event->globalPos()))
        onMaxNormBtn(false);
    event->accept();
}

void Frame::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void Frame::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject the dialog on Escape, so the key is swallowed before it gets there.
    if (event->key() == Qt::Key_Escape && !m_escapeEnabled) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Vesk::UI::Core
