#pragma once

#include "Vesk/UI/Core/Global.h"

#include "core/service/Service.h"

#include <QModelIndexList>
#include <QPixmap>

class QAbstractItemView;
class QGraphicsView;
class QItemSelectionModel;
class QObject;
class QScrollArea;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QWidget;

namespace Vesk::UI::Core {

// Makes a child widget a full-screen window of its own; one at a time.
VESK_EXPORT void showChildWidgetFullScreen(QWidget* widget);
// Puts the widget made full screen back where it was in its parent.
VESK_EXPORT void showChildWidgetNormal();

// A transparent corner widget for a tab bar, owned by `parent`.
VESK_EXPORT QWidget* createMarginTabWidget(QWidget* parent);

// Runs a copy drag of the selected rows with a picture of their images.
VESK_EXPORT void startDragImageHelper(QObject* source, QItemSelectionModel* selectionModel);
// The picture of a drag of these rows (their display texts name image
// files); null when no row counts.
VESK_EXPORT QPixmap dragImageOfRows(const QModelIndexList& rows);

// Kinetic touch scrolling.
VESK_EXPORT void grabScrollerGesture(QAbstractItemView* view);
VESK_EXPORT void grabScrollerGesture(QTextEdit* edit);
VESK_EXPORT void grabScrollerGesture(QScrollArea* area);
VESK_EXPORT void grabScrollerGesture(QGraphicsView* view);

// Names the scroll arrows of a tab bar ("PreviousButton", "NextButton");
// returns the first one that is a tool button.
VESK_EXPORT QToolButton* initTabScrollButtons(QTabWidget* tabWidget);

// Whether the global point lies on the widget, edges included.
VESK_EXPORT bool isContainsToWidget(const QWidget* widget, int x, int y);

VESK_EXPORT bool isSplashClosed();

// Asks for a sign-in after the service refused content that needs one, at
// most once a second and never while the splash is up.
VESK_EXPORT void loginIfRequired(Vesk::Service::ValidationErrorCode code);

} // namespace Vesk::UI::Core
