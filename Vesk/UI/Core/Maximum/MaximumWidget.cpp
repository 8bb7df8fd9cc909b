/*
 * Switches a panel's content widget between its usual place and full screen. onMaximum toggles and
 * is reached from the button or F11; onEsc just leaves and is reached from Escape, bound by
 * setShortcutParent, or from the application controller's signal. Both look the widget up anew
 * through target(), so a changed buddy is followed.
 */
#include "Vesk/UI/Core/Maximum/MaximumWidget.h"

#include "Vesk/UI/Core/Utility/Utility.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"

#include "ui_MaximumWidget.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace Vesk::UI::Core {

MaximumWidget::MaximumWidget(QWidget* parent) : QWidget(parent), m_form(std::make_shared<Ui::Maximum>())
{
    m_form->setupUi(this);
    connect(m_form->MaximumBtn, &QPushButton::clicked, this, &MaximumWidget::onMaximum);
    connect(ApplicationController::instance(), &ApplicationController::escapeDocumentMaximized, this,
            &MaximumWidget::onEsc);
    if (parent) {
        auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), parent, nullptr, nullptr,
                                  Qt::WidgetWithChildrenShortcut);
        connect(f11, &QShortcut::activated, this, &MaximumWidget::onMaximum);
    }
}

MaximumWidget::~MaximumWidget() = default;

void MaximumWidget::setShortcutParent(QWidget* widget) const
{
    if (!widget)
        return;
    // Application-wide, unlike F11, so Escape works wherever the focus is in the program; onEsc
    // therefore has to ignore it while the content is not full screen.
    auto* escape =
        new QShortcut(QKeySequence(Qt::Key_Escape), widget, nullptr, nullptr, Qt::ApplicationShortcut);
    connect(escape, &QShortcut::activated, this, &MaximumWidget::onEsc);
    auto* f11 =
        new QShortcut(QKeySequence(Qt::Key_F11), widget, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(f11, &QShortcut::activated, this, &MaximumWidget::onMaximum);
}

// The content is found through the parent, which must be a QLabel with a buddy; otherwise this is
// null and both slots do nothing.
QWidget* MaximumWidget::target() const
{
    auto* label = qobject_cast<QLabel*>(parentWidget());
    return label ? label->buddy() : nullptr;
}

void MaximumWidget::onMaximum()
{
    QWidget* shown = target();
    if (!shown)
        return;
    if (shown->isFullScreen()) {
        showChildWidgetNormal();
        if (m_restoreButton)
            m_restoreButton->hide();
        return;
    }
    showChildWidgetFullScreen(shown);
    if (!m_restoreButton) {
        m_restoreButton = new QPushButton(shown);
        m_restoreButton->setProperty("veskStyleSheetType", QStringLiteral("veskBookFullScreenRestoreButton"));
        m_restoreButton->setCheckable(true);
        m_restoreButton->setFixedSize(28, 28);
        QPushButton* button = m_restoreButton;
        // The button is its own context object, so the connection ends with it.
        connect(button, &QPushButton::clicked, button, [button] {
            showChildWidgetNormal();
            button->hide();
        });
    }
    // The button is drawn as a picture; the tip says what it does.
    m_restoreButton->setToolTip(vesk::tr("Exit Full Screen (Esc)"));
    // A click unchecks a checkable button, so it is checked again at each showing.
    m_restoreButton->setChecked(true);
    m_restoreButton->show();
}

void MaximumWidget::onEsc()
{
    QWidget* shown = target();
    if (!shown || !shown->isFullScreen())
        return;
    // The call names no widget, so the check above is what ties it to this panel's content.
    showChildWidgetNormal();
    if (m_restoreButton)
        m_restoreButton->hide();
}

void MaximumWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_form->retranslateUi(this);
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
