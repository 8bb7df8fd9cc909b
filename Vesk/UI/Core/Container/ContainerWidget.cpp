/*
 * Links a group of controls with the widget they serve, whichever of the two arrives first. A
 * child becomes known when it gets its name: childNameChanged() announces it at once to a
 * relation-aware buddy, or parks it in m_pendingChildren until setBuddy() goes through that set.
 * With a splitter or stacked widget as buddy the same set supplies the buttons; clicks drive the
 * pane or page, while eventFilter() and onStackCurrentChange() carry changes made elsewhere back
 * to the buttons. The set holds plain pointers, so children that leave have to be taken out of it.
 */
#include "Vesk/UI/Core/Container/ContainerWidget.h"

#include "Vesk/UI/Core/Relation/IRelation.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"

#include "core/serialization/Serialization.h"

#include "ui_ContainerWidget.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QLayout>
#include <QSplitter>
#include <QStackedWidget>

#include <algorithm>
#include <stdexcept>

namespace Vesk::UI::Core {

namespace {
const StaticInvoker registration([] { Vesk::UI::queueSerializableObjectRegistration<ContainerWidget>(); });

// Takes the name up to the first underscore, or the whole name if there is none: "search_2" gives
// "search".
std::string rolePrefix(const QString& objectName)
{
    return objectName.section(QLatin1Char('_'), 0, 0).toStdString();
}

IRelation* relationOf(QObject* object)
{
    return object ? dynamic_cast<IRelation*>(object) : nullptr;
}
} // namespace

ContainerWidget::ContainerWidget(QWidget* parent)
    : QLabel(parent, Qt::WindowFlags()), m_form(new Ui::Container)
{
    m_form->setupUi(this);
}

ContainerWidget::~ContainerWidget()
{
    // The children outlive this part of the object; their signals must not
    // reach it any more.
    for (QObject* child : children())
        disconnect(child, nullptr, this, nullptr);
    delete m_form;
}

IRelation* ContainerWidget::relation() const
{
    return relationOf(m_buddy.data());
}

// Uses the pointer as a key and nothing more: when destroyed() arrives the derived parts of the
// object are gone, so it must not be cast or called here.
void ContainerWidget::forget(QObject* object)
{
    m_pendingChildren.remove(object);
}

void ContainerWidget::childEvent(QChildEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = event->child();
        // A child built with this parent is added while its constructor is still running, so its
        // class and name cannot be read yet; its naming is waited for instead.
        connect(child, &QObject::objectNameChanged, this, &ContainerWidget::childNameChanged);
        // A child that goes away must never be announced or touched again.
        connect(child, &QObject::destroyed, this, &ContainerWidget::forget, Qt::UniqueConnection);
    } else if (event->type() == QEvent::ChildRemoved) {
        // A child moved elsewhere may die while this container is torn down
        // (a window of the container that took it as content): it must not
        // call back into a half-destroyed container.
        disconnect(event->child(), nullptr, this, nullptr);
        forget(event->child());
    }
    QLabel::childEvent(event);
}

void ContainerWidget::childNameChanged(const QString& childName)
{
    // The search goes through all descendants and takes the first match, so names have to be
    // unique inside the container.
    QObject* object = childName.isEmpty() ? nullptr : findChild<QObject*>(childName);
    if (!object)
        return;
    if (m_buddy && relation()) {
        try {
            addRelatedWidget(object, Vesk::enumFromName<WidgetRole>(rolePrefix(childName)));
        } catch (const std::runtime_error&) {
            // A name that names no role announces nothing.
        }
        return;
    }
    m_pendingChildren.insert(object);
}

void ContainerWidget::addRelatedWidget(QObject* object, WidgetRole role)
{
    IRelation* buddyRelation = relation();
    if (!buddyRelation)
        return;
    buddyRelation->addRelatedWidget(object, role);
    if (IRelation* objectRelation = relationOf(object))
        objectRelation->addRelatedWidget(m_buddy, WidgetRole::None);
}

void ContainerWidget::setBuddy(QWidget* buddy)
{
    // Set before anything else, because relation() reads m_buddy.
    m_buddy = buddy;
    QLabel::setBuddy(buddy);
    if (!buddy)
        return;

    if (IRelation* buddyRelation = relation()) {
        // The loop runs over a copy, since an announcement can lead to forget() or
        // childNameChanged() and change the set.
        const QSet<QObject*> snapshot = m_pendingChildren;
        for (QObject* object : snapshot) {
            // An announcement may destroy or take away other children.
            if (!m_pendingChildren.contains(object) || !m_buddy)
                continue;
            if (auto* container = qobject_cast<ContainerWidget*>(object)) {
                if (container->property("acceptParentBuddy").toBool() && !container->buddy())
                    container->setBuddy(buddy);
            } else if (auto* tabs = qobject_cast<TabWidget*>(object)) {
                // Corner widgets are children of the tab widget, so childEvent() of this container
                // does not see them and they get the buddy here.
                for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
                    auto* cornerContainer = qobject_cast<ContainerWidget*>(tabs->cornerWidget(corner));
                    if (cornerContainer && !cornerContainer->buddy())
                        cornerContainer->setBuddy(buddy);
                }
            }
            // Handing the buddy on runs announcements of its own, which may have removed this
            // child or the buddy.
            if (!m_pendingChildren.contains(object) || !m_buddy)
                continue;
            // An unknown prefix falls back to the role None here, whereas childNameChanged()
            // announces nothing for it.
            buddyRelation->addRelatedWidget(
                object, Vesk::enumFromName<WidgetRole>(rolePrefix(object->objectName()), WidgetRole::None));
            if (IRelation* objectRelation = relationOf(object))
                objectRelation->addRelatedWidget(buddy, WidgetRole::None);
        }
        return;
    }

    if (auto* splitter = qobject_cast<QSplitter*>(buddy))
        setSplitter(splitter);
    else if (auto* stacked = qobject_cast<QStackedWidget*>(buddy))
        setStackedWidget(stacked);
}

QList<QAbstractButton*> ContainerWidget::getButtonts() const
{
    const ContainerWidget* source = this;
    // A container with no parked children of its own works with the buttons of a parent container.
    if (m_pendingChildren.isEmpty())
        source = qobject_cast<const ContainerWidget*>(parent());
    if (!source || !source->layout())
        return {};

    QList<QAbstractButton*> candidates;
    for (QObject* object : source->m_pendingChildren)
        if (auto* button = qobject_cast<QAbstractButton*>(object))
            candidates.append(button);

    QList<QAbstractButton*> buttons;
    // The set has no order, so the buttons are sorted by their place in the layout. Places from 0
    // up to the number of candidates are tried: three buttons have to lie at 0, 1 and 2.
    for (int i = 0; i < candidates.size(); ++i)
        for (QAbstractButton* button : qAsConst(candidates))
            if (source->layout()->indexOf(button) == i) {
                buttons.append(button);
                break;
            }
    return buttons;
}

void ContainerWidget::setSplitter(QSplitter* splitter)
{
    m_splitter = splitter;
    const QList<QAbstractButton*> buttons = getButtonts();
    bool anyChecked = false;
    for (QAbstractButton* button : buttons) {
        connect(button, &QAbstractButton::clicked, this, &ContainerWidget::onChangeBtnState);
        anyChecked = anyChecked || button->isChecked();
    }
    // Without two panes there is nothing to switch.
    if (!splitter || !splitter->widget(0) || !splitter->widget(1))
        return;
    // On a first call the pane is hidden before the filter is installed, so eventFilter() does not
    // see this change.
    if (!anyChecked)
        splitter->widget(1)->hide();
    if (m_watchedPane)
        m_watchedPane->removeEventFilter(this);
    m_watchedPane = splitter->widget(1);
    m_watchedPane->installEventFilter(this);
}

void ContainerWidget::setStackedWidget(QStackedWidget* stackedWidget)
{
    m_stackedWidget = stackedWidget;
    for (QAbstractButton* button : getButtonts())
        connect(button, &QAbstractButton::clicked, this, &ContainerWidget::onChangeBtnState);
    if (stackedWidget)
        connect(stackedWidget, &QStackedWidget::currentChanged, this, &ContainerWidget::onStackCurrentChange);
}

void ContainerWidget::onChangeBtnState(bool checked)
{
    auto* sender = qobject_cast<QAbstractButton*>(this->sender());
    if (!sender)
        return;
    const QList<QAbstractButton*> buttons = getButtonts();
    // The button's position is the page number: checking the third button opens page 2.
    if (checked && m_stackedWidget)
        m_stackedWidget->setCurrentIndex(buttons.indexOf(sender));
    if (m_splitter && m_splitter->widget(0) && m_splitter->widget(1))
        m_splitter->widget(1)->setVisible(checked);
}

void ContainerWidget::onStackCurrentChange(int index)
{
    const QList<QAbstractButton*> buttons = getButtonts();
    // setChecked() emits toggled but not clicked, so this does not come back through
    // onChangeBtnState().
    for (int i = 0; i < buttons.size(); ++i)
        buttons.at(i)->setChecked(i == index);
}

// The flag is read when an outer container gets its buddy; clearing it later does not take away a
// buddy already passed on.
void ContainerWidget::setAcceptParentBuddy(bool accept)
{
    m_acceptParentBuddy = accept;
}

bool ContainerWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The buttons follow the second pane when other code shows or hides it.
    if (watched == m_watchedPane && m_watchedPane) {
        if (event->type() == QEvent::Hide) {
            for (QAbstractButton* button : getButtonts())
                button->setChecked(false);
        } else if (event->type() == QEvent::Show) {
            const QList<QAbstractButton*> buttons = getButtonts();
            const bool anyChecked = std::any_of(buttons.begin(), buttons.end(),
                                                [](QAbstractButton* b) { return b->isChecked(); });
            // After a click the button is already checked and nothing is left to do. When other
            // code shows the pane, the first button stands in for a click; clicked is emitted by
            // hand because setChecked() does not emit it.
            if (!anyChecked && !buttons.isEmpty()) {
                buttons.first()->setChecked(true);
                emit buttons.first()->clicked(true);
            }
        }
    }
    return QLabel::eventFilter(watched, event);
}

QSize ContainerWidget::sizeHint() const
{
    if (layout())
        return layout()->totalSizeHint();
    return QWidget::sizeHint();
}

// Writes nothing, and operator>> reads nothing; the two have to change together, or whatever
// follows in the stream would be read from the wrong place.
QDataStream& operator<<(QDataStream& stream, const ContainerWidget&)
{
    return stream;
}

QDataStream& operator>>(QDataStream& stream, ContainerWidget&)
{
    return stream;
}

} // namespace Vesk::UI::Core
