/*
 * Free helper functions for widgets: full screen and back, drags with a stacked picture, touch
 * scrolling, tab arrows, a hit test and the sign-in prompt. The full-screen pair shares state: the
 * first call notes the widget in a global, and its parent and layout index in properties of the
 * widget; the second reads them to put it back. The drag helper takes its picture from
 * dragImageOfRows, and the prompt asks isSplashClosed before it emits.
 */
#include "Vesk/UI/Core/Utility/Utility.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "Vesk/UI/Core/Application/Application.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScroller>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QThreadStorage>
#include <QToolButton>

namespace Vesk::UI::Core {

namespace {
// Only the latest widget is remembered. The guarded pointer turns null if that widget is destroyed
// while full screen, so there is then nothing to restore.
QPointer<QWidget> g_fullScreenWidget;

constexpr const char* kParentProperty = "VeskParentWidgetPointer";
constexpr const char* kIndexProperty = "VeskIndexInParentWidgetLayout";
// Rows whose item data for this role is true are left out of drag pictures.
constexpr int kNoDragImageRole = 1278;
constexpr int kMissingSignInError = 3;
} // namespace

void showChildWidgetFullScreen(QWidget* widget)
{
    if (!widget || widget->isFullScreen())
        return;
    g_fullScreenWidget = widget;
    QWidget* parent = widget->parentWidget();
    widget->setProperty(kParentProperty, QVariant::fromValue(parent));
    // The place is read before the window flags change. -1 stands for no parent, no layout, or a
    // widget that the layout does not hold directly.
    const int index = parent && parent->layout() ? parent->layout()->indexOf(widget) : -1;
    widget->setProperty(kIndexProperty, index);
    widget->setWindowFlags(Qt::Dialog);
    widget->showFullScreen();
}

void showChildWidgetNormal()
{
    QWidget* widget = g_fullScreenWidget;
    if (!widget) {
        g_fullScreenWidget = nullptr;
        return;
    }
    QWidget* parent = widget->property(kParentProperty).value<QWidget*>();
    const int index = widget->property(kIndexProperty).toInt();
    if (parent && widget->isFullScreen()) {
        // A child keeps its window state: without this it would still
        // report full screen and could never be made full screen again.
        widget->setWindowState(widget->windowState() & ~Qt::WindowFullScreen);
        widget->setWindowFlags(Qt::SubWindow);
        widget->setParent(parent);
        // A parent without a box layout gets the widget back without a place.
        if (auto* box = qobject_cast<QBoxLayout*>(parent->layout())) {
            // The layout may have changed meanwhile: with 2 items left, a noted index of 3 is past
            // the end and the widget is appended, while 2 is still a valid position.
            if (index < 0 || index > box->count())
                box->addWidget(widget);
            else
                box->insertWidget(index, widget);
        } else if (parent->layout()) {
            parent->layout()->addWidget(widget);
        }
        widget->show();
    }
    g_fullScreenWidget = nullptr;
}

QWidget* createMarginTabWidget(QWidget* parent)
{
    auto* corner = new QWidget(parent);
    corner->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    // The layout is empty, so its right margin of 9 pixels is what gives the corner its width.
    auto* layout = new QHBoxLayout(corner);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 9, 0);
    return corner;
}

QPixmap dragImageOfRows(const QModelIndexList& rows)
{
    QModelIndexList counted;
    for (const QModelIndex& row : rows)
        if (!row.data(kNoDragImageRole).toBool())
            counted.append(row);
    const int n = counted.size();
    if (n < 1)
        return {};

    // Each image is 50 x 60 and lies 6 pixels right of and below the one before. Three rows need
    // 12 + 50 by 12 + 60, the same 62 x 72 as 44 + 18 by 54 + 18. From six rows on the size stays
    // at 80 x 90, which just holds the six images drawn at most.
    const QSize size = n <= 5 ? QSize(44 + 6 * n, 54 + 6 * n) : QSize(80, 90);
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A new pixmap holds undefined pixels. Source mode replaces them with the transparent fill,
    // where blending would leave them as they are.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(0, 0, 86, 96), Qt::transparent);
    for (int k = 0; k < std::min(n, 6); ++k) {
        const QImage image = QImage(counted.at(k).data(Qt::DisplayRole).toString())
                                 .scaled(50, 60, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        painter.drawImage(QPoint(6 * k, 6 * k), image);
    }
    // From four rows on, the number of all counted rows is drawn, including those beyond the six
    // images. The green copies, shifted by one pixel each way, outline the black digits.
    if (n > 3) {
        painter.save();
        QFont font = painter.font();
        font.setPixelSize(20);
        painter.setFont(font);
        const QString text = QStringLiteral("%L1").arg(n);
        const QPoint centre(size.width() / 2, size.height() / 2);
        painter.setPen(Qt::green);
        for (const QPoint& shift : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
            painter.drawText(centre + shift, text);
        painter.setPen(Qt::black);
        painter.drawText(centre, text);
        painter.restore();
    }
    painter.end();
    return picture;
}

void startDragImageHelper(QObject* source, QItemSelectionModel* selectionModel)
{
    if (!source || !selectionModel || !selectionModel->model())
        return;
    // One index, in column 0, for each fully selected row. The drag data is made from all of them,
    // even from rows that the picture leaves out.
    const QModelIndexList rows = selectionModel->selectedRows(0);
    auto* drag = new QDrag(source);
    drag->setMimeData(selectionModel->model()->mimeData(rows));
    const QPixmap picture = dragImageOfRows(rows);
    if (!picture.isNull())
        drag->setPixmap(picture);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void grabScrollerGesture(QAbstractItemView* view)
{
    if (!view)
        return;
    QScroller::grabGesture(view, QScroller::TouchGesture);
    // Scrolling by item would jump a whole row at a time instead of following the finger.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void grabScrollerGesture(QTextEdit* edit)
{
    if (edit)
        QScroller::grabGesture(edit, QScroller::TouchGesture);
}

void grabScrollerGesture(QScrollArea* area)
{
    if (area)
        QScroller::grabGesture(area, QScroller::TouchGesture);
}

void grabScrollerGesture(QGraphicsView* view)
{
    if (view)
        QScroller::grabGesture(view, QScroller::TouchGesture);
}

QToolButton* initTabScrollButtons(QTabWidget* tabWidget)
{
    if (!tabWidget)
        return nullptr;
    QToolButton* first = nullptr;
    bool named = false;
    // Relies on the tab bar listing its left arrow before its right one. The tabs' close buttons
    // are found too and are skipped. The result is null when there is no other button or when the
    // first one is not a tool button.
    const auto buttons = tabWidget->tabBar()->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        if (button->inherits("CloseButton"))
            continue;
        if (!named) {
            button->setObjectName(QStringLiteral("PreviousButton"));
            button->setToolTip(vesk::tr("Previous"));
            named = true;
            first = qobject_cast<QToolButton*>(button);
        } else {
            button->setObjectName(QStringLiteral("NextButton"));
            button->setToolTip(vesk::tr("Next"));
        }
    }
    return first;
}

bool isContainsToWidget(const QWidget* widget, int x, int y)
{
    if (!widget || !widget->parentWidget())
        return false;
    // The geometry is relative to the parent. A child at (10, 20) of size 100 x 50, in a parent at
    // global (200, 300), covers x 210 to 309 and y 320 to 369.
    QRect rect = widget->geometry();
    rect.moveTopLeft(widget->parentWidget()->mapToGlobal(rect.topLeft()));
    return rect.contains(x, y);
}

bool isSplashClosed()
{
    return qApp && qApp->property(Vesk::Application::Property::splashIsClosed).toBool();
}

void loginIfRequired(Vesk::Service::ValidationErrorCode code)
{
    if (AppConfig::instance()->hasConfig(Feature::NoSignIn) || !Settings::iVeskPersonId().isEmpty())
        return;
    if (code.errorNumber != kMissingSignInError && !Vesk::Service::isUserBased(code.encryptionMode))
        return;
    // A monotonic clock, so that passing midnight or a clock change never
    // silences the prompt.
    static QThreadStorage<QElapsedTimer> lastPrompt;
    QElapsedTimer& timer = lastPrompt.localData();
    // Whole seconds are compared: 1999 ms gives 1 and is held back, 2000 ms gives 2 and passes.
    // The timer is kept per thread, so one thread does not hold back another.
    if (timer.isValid() && timer.elapsed() / 1000 <= 1)
        return;
    timer.start();
    if (isSplashClosed())
        emit ApplicationController::instance()->login(false);
}

} // namespace Vesk::UI::Core
