#include "apps/setupcopy/MyMessageBox.h"

#include "apps/setupcopy/SetupGlobals.h"

#include "ui_MyMessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

#include <xcb/xcb.h>

MyMessageBox::MyMessageBox(const QString& message, bool showCancel, QWidget* parent)
    : QDialog(parent), ui(new Ui::MyMessageBox)
{
    ui->setupUi(this);
    // A dialog, not a window of its own: the display then learns which
    // window it belongs to (setVisible) and keeps it above that one.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    connect(ui->okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The frameless box stands out from the window below it by a ground
    // and an edge of its own, which no theme here paints for it.
    ui->widget->setAttribute(Qt::WA_StyledBackground);
    ui->widget->setStyleSheet(
        QStringLiteral("QWidget#widget { background: palette(window); border: 1px solid palette(dark); }"));
    QStringList paths;
    const QString text = keepIsolatesWhole(message, &paths);
    ui->labelMessage->setText(text);
    ui->cancelBtn->setVisible(showCancel);
    // The message in the wizard's own font, not a larger one of the box's.
    ui->labelMessage->setStyleSheet(englishStyle());
    if (setupLanguage == QLatin1String("en")) {
        ui->widget_3->setLayoutDirection(Qt::LeftToRight);
        ui->labelMessage->setLayoutDirection(Qt::LeftToRight);
        for (QWidget* w : {static_cast<QWidget*>(ui->okBtn), static_cast<QWidget*>(ui->cancelBtn)})
            w->setStyleSheet(englishStyle());
    }
    // A message longer than the box was made for gets the room it needs, a
    // path in it a line of its own width.
    ui->labelMessage->ensurePolished();
    const QFontMetrics metrics = ui->labelMessage->fontMetrics();
    constexpr int margins = 60;
    int width = message.size() > 100 ? 520 : 360;
    for (const QString& path : qAsConst(paths))
        width = std::max(width, metrics.horizontalAdvance(path) + margins + 4);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        width = std::min(width, std::max(360, screen->availableGeometry().width() - 40));
    const int needed =
        metrics.boundingRect(QRect(0, 0, width - margins, 10000), Qt::TextWordWrap, text).height();
    if (width > 360 || needed > 60)
        setFixedSize(width, std::max(157, needed + 110));
}

QString MyMessageBox::keepIsolatesWhole(const QString& message, QStringList* paths)
{
    QString text;
    QString path;
    int depth = 0;
    for (const QChar c : message) {
        const ushort u = c.unicode();
        if (u == 0x2066 || u == 0x2067 || u == 0x2068) {
            if (depth++ == 0)
                path.clear();
        } else if (u == 0x2069 && depth > 0) {
            if (--depth == 0 && paths)
                *paths << path;
        } else if (depth > 0) {
            // A word joiner between every two characters (never inside a
            // surrogate pair): no line may begin within.
            if (!path.isEmpty() && !c.isLowSurrogate())
                text += QChar(0x2060);
            path += c;
        }
        text += c;
    }
    return text;
}

QRect MyMessageBox::shownGeometry(QWidget* window)
{
    QRect shown = window->frameGeometry();
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        !window->testAttribute(Qt::WA_WState_Created))
        return shown;
    // Where the window manager put the window, and how large it is there:
    // Qt's idea of it may have stayed where the window was before the
    // manager placed it (openbox: the wizard at 0,0 while it stands in the
    // middle), and its idea of the frame around it may be of one the manager
    // was still making (1 by 1). The display knows.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection)) {
        const auto id = xcb_window_t(window->winId());
        if (xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr)) {
            if (xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
                    connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr)) {
                const qreal ratio = window->devicePixelRatioF();
                shown = QRect(qRound(origin->dst_x / ratio), qRound(origin->dst_y / ratio),
                              qRound(geometry->width / ratio), qRound(geometry->height / ratio));
                std::free(origin);
            }
            std::free(geometry);
        }
    }
    xcb_disconnect(connection);
    return shown;
}

QWidget* MyMessageBox::anchorWindow() const
{
    if (parentWidget() && parentWidget()->window()->isVisible())
        return parentWidget()->window();
    QWidget* active = QApplication::activeWindow();
    if (active && active != this && !active->inherits("MyMessageBox"))
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->isWindow() && !w->inherits("MyMessageBox") &&
            !w->windowFlags().testFlag(Qt::ToolTip) && w->windowType() != Qt::Popup)
            return w;
    return nullptr;
}

void MyMessageBox::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // Transient for the window it speaks for, whatever its parent: the
        // window manager stacks it above that window, in that window's
        // layer (the wizard stays on top of others), and gives it the focus.
        QWidget* anchor = anchorWindow();
        winId();
        if (QWindow* handle = windowHandle())
            handle->setTransientParent(anchor ? anchor->windowHandle() : nullptr);
    }
    QDialog::setVisible(visible);
}

void MyMessageBox::showEvent(QShowEvent* event)
{
    // Placed by the box itself, centred on the wizard (or the screen): left
    // to the desktop, a frameless window may open in a corner. The window
    // manager may place the wizard only after the box opened (it lists a
    // window before it places it): the box then follows.
    m_anchor = anchorWindow();
    if (m_anchor)
        m_anchor->installEventFilter(this);
    placeOver(m_anchor);
    QDialog::showEvent(event);
}

void MyMessageBox::hideEvent(QHideEvent* event)
{
    if (m_anchor)
        m_anchor->removeEventFilter(this);
    m_anchor = nullptr;
    QDialog::hideEvent(event);
}

bool MyMessageBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_anchor && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeOver(m_anchor);
    return QDialog::eventFilter(watched, event);
}

void MyMessageBox::placeOver(QWidget* anchor)
{
    QRect area;
    if (anchor) {
        area = shownGeometry(anchor);
    } else if (const QScreen* screen = QGuiApplication::screenAt(QCursor::pos())
                                           ? QGuiApplication::screenAt(QCursor::pos())
                                           : QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (area.isValid()) {
        // Its own size: the box draws its own frame, and the frame the
        // window manager is still making around it may measure 1x1.
        QRect box(QPoint(), size());
        box.moveCenter(area.center());
        move(box.topLeft());
    }
}

MyMessageBox::~MyMessageBox()
{
    delete ui;
}

void MyMessageBox::onOk()
{
    accept();
}
