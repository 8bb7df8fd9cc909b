/*
 * Switches a two-pane splitter between one pane, stacked panes and panes side by side, and keeps
 * the menu's check mark in step with it. A request from the menu, from setLayout or from reading
 * the splitter back ends in a triggered action, which emits layoutChanged, and applyLayout then
 * arranges the splitter. The reading back happens when the menu is about to open and shortly after
 * a splitter given to setSplitter is shown. An action that is already checked stops
 * checkAndTrigger, so applying a layout and reading it back do not chase each other.
 */
#include "Vesk/UI/Core/LayoutButton/LayoutButtonWidget.h"

#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/Theme/Theme.h"

#include "core/i18n/Translation.h"

#include "ui_LayoutButton.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDataStream>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSplitter>

namespace Vesk::UI::Core {

using Vesk::UI::Search::LayoutSearchResultState;

LayoutButtonWidget::LayoutButtonWidget(QWidget* parent)
    : QPushButton(parent), m_form(new Ui::LayoutButton), m_menu(nullptr)
{
    // Queued and by-name connections look a type up by its spelling, so both spellings of the enum
    // are registered.
    qRegisterMetaType<LayoutSearchResultState>("Search::LayoutSearchResultState");
    qRegisterMetaType<LayoutSearchResultState>("Vesk::UI::Search::LayoutSearchResultState");
    m_layoutTimer.setSingleShot(true);
    m_layoutTimer.setInterval(100);

    m_form->setupUi(this);
    // Its text and drop arrow read in the interface's direction, like the
    // search options beside it, also in a tool row laid out the other way.
    followInterfaceDirection(this);

    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        m_actions[i] = new QAction(this);
        m_actions[i]->setCheckable(true);
        // The number is the enum value: checkAndTrigger indexes the array with it and
        // onActionMenuTriggered casts it back.
        m_actions[i]->setData(i);
        connect(m_actions[i], &QAction::triggered, this, &LayoutButtonWidget::onActionMenuTriggered);
        group->addAction(m_actions[i]);
    }
    // Checking alone does not emit triggered, so nothing is laid out yet.
    m_actions[0]->setChecked(true);
    m_menu = new QMenu(this);
    for (QAction* action : m_actions)
        m_menu->addAction(action);
    setMenu(m_menu);

    connect(m_menu, &QMenu::aboutToShow, this, &LayoutButtonWidget::aboutToShow);
    setDynamicObjectsText();
    // Connected first and directly, so a receiver connected later finds the splitter already
    // arranged.
    connect(this, &LayoutButtonWidget::layoutChanged, this, &LayoutButtonWidget::applyLayout,
            Qt::DirectConnection);
    connect(this, &LayoutButtonWidget::aboutToShow, this, &LayoutButtonWidget::syncMenuCheck,
            Qt::DirectConnection);
    connect(&m_layoutTimer, &QTimer::timeout, this, &LayoutButtonWidget::onLayoutTimeout);
}

LayoutButtonWidget::~LayoutButtonWidget()
{
    // The form is no QObject, so Qt's parent ownership does not free it as it does the menu and
    // the actions.
    delete m_form;
}

void LayoutButtonWidget::setSplitter(QSplitter* splitter)
{
    // Without this the old splitter's events would still pass through this filter.
    if (m_splitter)
        m_splitter->removeEventFilter(this);
    m_splitter = splitter;
    if (splitter)
        splitter->installEventFilter(this);
}

// Finds the fallback as the buddy of a QLabel parent. Such a splitter has no event filter, so its
// layout is read back only when the menu opens.
QSplitter* LayoutButtonWidget::getSplitter() const
{
    if (m_splitter)
        return m_splitter;
    // The button sits in a container whose content is the splitter.
    if (auto* label = qobject_cast<QLabel*>(parentWidget()))
        return qobject_cast<QSplitter*>(label->buddy());
    return nullptr;
}

void LayoutButtonWidget::setLayout(Search::LayoutSearchResultState layout)
{
    // A value outside 0 to 2 would index past the three actions.
    if (layout < Search::Detail || layout > Search::Horizontal)
        return;
    checkAndTrigger(layout);
}

void LayoutButtonWidget::setHorizontalStretchFactor(double val)
{
    // 1.5 becomes 1.0; the new share counts from the next applied layout on.
    m_horizontalStretchFactor = qBound(0.0, val, 1.0);
}

void LayoutButtonWidget::setVerticalStretchFactor(double val)
{
    m_verticalStretchFactor = qBound(0.0, val, 1.0);
}

// A further Show within 100 ms restarts the timer, so several in a row give one read-back.
bool LayoutButtonWidget::eventFilter(QObject* obj, QEvent* eve)
{
    // The read-back counts visible panes, so it waits until they show.
    if (obj == m_splitter && eve->type() == QEvent::Show)
        m_layoutTimer.start(100);
    return QPushButton::eventFilter(obj, eve);
}

void LayoutButtonWidget::onLayoutTimeout()
{
    // The splitter may have been destroyed while the timer ran; the QPointer is then null.
    if (m_splitter)
        checkAndTrigger(getSplitterLayout(m_splitter));
}

void LayoutButtonWidget::checkAndTrigger(LayoutSearchResultState layout)
{
    QAction* action = m_actions[layout];
    if (action->isChecked())
        return;
    action->setChecked(true);
    // A checked action of an exclusive group triggers as checked.
    action->trigger();
}

void LayoutButtonWidget::onActionMenuTriggered(bool)
{
    for (QAction* action : m_menu->actions()) {
        if (action->isChecked()) {
            emit layoutChanged(static_cast<LayoutSearchResultState>(action->data().toInt()));
            return;
        }
    }
}

void LayoutButtonWidget::applyLayout(LayoutSearchResultState layout)
{
    setSplitterLayout(getSplitter(), layout, m_horizontalStretchFactor, m_verticalStretchFactor);
}

// Does more than move the check mark: when the splitter differs from the menu, the layout found is
// also emitted and applied.
void LayoutButtonWidget::syncMenuCheck()
{
    checkAndTrigger(getSplitterLayout(getSplitter()));
}

void LayoutButtonWidget::setDynamicObjectsText()
{
    m_actions[0]->setText(vesk::tr("Detail View"));
    m_actions[1]->setText(vesk::tr("Vertical View"));
    m_actions[2]->setText(vesk::tr("Horizontal View"));
    MenuSettings::setMenuDirectionStylesheet(m_menu, QLocale().textDirection(), CheckMenu, true);
}

void LayoutButtonWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setText(QCoreApplication::translate("LayoutButton", "layouts"));
        setDynamicObjectsText();
    }
    QPushButton::changeEvent(event);
}

void LayoutButtonWidget::setSplitterLayout(QSplitter* splitter, LayoutSearchResultState layout,
                                           double horizontalFactor, double verticalFactor)
{
    if (!splitter)
        return;
    QWidget* first = splitter->widget(0);
    QWidget* second = splitter->widget(1);
    // The lengths are read before the orientation changes.
    switch (layout) {
    case Search::Detail: {
        if (first && second) {
            first->show();
            for (int i = 1; i < splitter->count(); ++i)
                splitter->widget(i)->hide();
        }
        // Detail keeps the orientation, so the length follows whichever one is set.
        const int length = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
        splitter->setSizes({length, 0});
        break;
    }
    case Search::Vertical: {
        if (first && second) {
            first->show();
            second->show();
        }
        const int height = splitter->height();
        // A height of 400 and a factor of 0.25 ask for 100 and 300.
        splitter->setSizes(
            {static_cast<int>(height * verticalFactor), static_cast<int>(height * (1 - verticalFactor))});
        splitter->setOrientation(Qt::Vertical);
        break;
    }
    case Search::Horizontal: {
        if (first && second) {
            first->show();
            second->show();
        }
        const int width = splitter->width();
        splitter->setSizes(
            {static_cast<int>(width * horizontalFactor), static_cast<int>(width * (1 - horizontalFactor))});
        splitter->setOrientation(Qt::Horizontal);
        break;
    }
    }
}

LayoutSearchResultState LayoutButtonWidget::getSplitterLayout(const QSplitter* splitter)
{
    if (!splitter || splitter->count() < 2 || !splitter->widget(0) || !splitter->widget(1))
        return Search::Detail;
    // isVisible is false while a parent is hidden, so a splitter not yet on screen reads as
    // Detail, whatever its orientation.
    int visible = 0;
    for (int i = 0; i < splitter->count(); ++i)
        if (splitter->widget(i)->isVisible())
            ++visible;
    if (visible < 2)
        return Search::Detail;
    return splitter->orientation() == Qt::Horizontal ? Search::Horizontal : Search::Vertical;
}

// Neither stream operator touches the stream; a field added to one alone would shift everything
// read after it.
QDataStream& operator<<(QDataStream& stream, const LayoutButtonWidget&)
{
    return stream;
}

QDataStream& operator>>(QDataStream& stream, LayoutButtonWidget&)
{
    return stream;
}

} // namespace Vesk::UI::Core
