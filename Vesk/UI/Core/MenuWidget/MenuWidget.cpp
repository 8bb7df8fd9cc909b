/*
 * Waits until the caption label has a buddy, then ties a text menu to it. onShowMenu tries in the
 * constructor and leaves an event filter on the label; eventFilter tries again when the label is
 * shown, and setBuddy does the binding. The TextContextMenu is made at first need and reused;
 * prepareContextMenu refreshes its selection type and search connections at each call.
 */
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"

#include "ui_MenuWidget.h"

#include "Vesk/UI/Core/MenuWidget/TextContextMenu.h"
#include "Vesk/UI/Core/Relation/IRelation.h"

#include "core/controller/ApplicationController.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace Vesk::UI::Core {

MenuWidget::MenuWidget(QWidget* parent) : QWidget(parent), ui(std::make_shared<Ui::MenuWidget>())
{
    ui->setupUi(this);
    connect(ui->MenuBtn, &QPushButton::clicked, this, &MenuWidget::onShowMenu);
    // It only binds; nothing of it shows in a running form.
    hide();
    onShowMenu();
}

MenuWidget::~MenuWidget() = default;

void MenuWidget::onShowMenu()
{
    if (buddy)
        return;
    label = qobject_cast<QLabel*>(parentWidget());
    if (!label)
        return;
    // Form code made by uic sets buddies after it has created the widgets, so the constructor's
    // call can find none, and the label's Show event then completes the binding. Installing the
    // same filter again does not double it.
    label->installEventFilter(this);
    if (label->buddy())
        setBuddy(label->buddy());
}

bool MenuWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (!buddy && label && watched == label && event->type() == QEvent::Show && label->buddy())
        setBuddy(label->buddy());
    return QWidget::eventFilter(watched, event);
}

void MenuWidget::setBuddy(QWidget* widget)
{
    buddy = widget;
    if (auto* push = qobject_cast<QPushButton*>(widget)) {
        prepareContextMenu(widget);
        textMenu->prepareBeforeShowMenu();
        push->setMenu(textMenu->Menu());
    } else if (auto* tool = qobject_cast<QToolButton*>(widget)) {
        prepareContextMenu(widget);
        textMenu->prepareBeforeShowMenu();
        tool->setMenu(textMenu->Menu());
    } else {
        // Qt emits this signal only while the buddy's contextMenuPolicy is CustomContextMenu,
        // which is not set here.
        connect(widget, &QWidget::customContextMenuRequested, this, &MenuWidget::onNoteCustomMenu,
                Qt::UniqueConnection);
    }
}

void MenuWidget::onNoteCustomMenu(const QPoint& pos)
{
    if (!buddy)
        return;
    prepareContextMenu(buddy);
    textMenu->onBeforeShowMenu(pos);
}

void MenuWidget::prepareContextMenu(QWidget* widget)
{
    if (!textMenu) {
        textMenu = new TextContextMenu(widget);
        // A search in the current text is also the buddy's own find.
        if (dynamic_cast<IRelation*>(buddy.data())) {
            connect(textMenu, &TextContextMenu::searchTextInCurrentDocument, this,
                    [this](const QString& text) {
                        // Cast again because the buddy may have been deleted since the connection
                        // was made; the QPointer is null then.
                        auto* relation = dynamic_cast<IRelation*>(buddy.data());
                        if (!relation)
                            return;
                        // The action lives on the stack for this one call, so the receiver must
                        // not keep the pointer.
                        QAction find(QStringLiteral("Find"));
                        find.setData(text);
                        relation->triggered(&find);
                    });
        }
        textMenu->setVisibleSearchInCurrentText(visibleSearchInCurrentText);
        textMenu->setVisibleSearchInQuran(visibleSearchInQuran);
        textMenu->setVisibleSearchInLibrary(visibleSearchInLibrary);
        textMenu->setVisibleSendToDic(visibleSendToDic);
        textMenu->setVisibleSendToWord(visibleSendToWord);
        textMenu->setVisibleNote(visibleNote);
    }
    // Unlike the visibility flags, this is passed on at each call, so a changed type takes effect
    // at the next right-click.
    textMenu->setSelectionType(selectionType);
    connectSearches();
}

void MenuWidget::connectSearches()
{
    ApplicationController* controller = ApplicationController::instance();
    // Without this each right-click would add another set of connections, and after three a search
    // would be passed on three times. It clears every link from the menu to the controller; the
    // buddy's "Find" has this widget as receiver and stays.
    disconnect(textMenu, nullptr, controller, nullptr);
    if (controller->isServed(&ApplicationController::searchTextInQuran))
        connect(textMenu, &TextContextMenu::searchTextInQuran, controller,
                &ApplicationController::searchTextInQuran);
    if (controller->isServed(&ApplicationController::searchTextInLibrary))
        connect(textMenu, &TextContextMenu::searchTextInLibrary, controller,
                &ApplicationController::searchTextInLibrary);
    if (controller->isServed(&ApplicationController::searchTextInSubject))
        connect(textMenu, &TextContextMenu::searchTextInSubject, controller,
                &ApplicationController::searchTextInSubject);
    if (controller->isServed(&ApplicationController::searchTextInCurrentDocument))
        connect(textMenu, &TextContextMenu::searchTextInCurrentDocument, controller,
                &ApplicationController::searchTextInCurrentDocument);
}

void MenuWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        if (textMenu)
            textMenu->updateLanguage();
    }
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
