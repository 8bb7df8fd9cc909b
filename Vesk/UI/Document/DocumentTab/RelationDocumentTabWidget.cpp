#include "Vesk/UI/Document/DocumentTab/RelationDocumentTabWidget.h"

#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"

#include "ui_RelationDocumentTabWidget.h"

#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"

#include <QEvent>

namespace Vesk::UI::Document {

RelationDocumentTabWidget::RelationDocumentTabWidget(QWidget* parent) : ContainerWidget(parent)
{
    // It lives inside the book tab's pane, whose content is the main book
    // page: it never takes that page as its own.
    setAcceptParentBuddy(false);
    // The base's own form named the tab; the tab's form names it unless
    // someone else did.
    if (objectName() == QLatin1String("Container"))
        setObjectName(QString());
    ui = new Ui::RelationDocumentTabWidget;
    ui->setupUi(this);
    followInterfaceAroundPageArrows(ui->relationContainerWidget, ui->container_2, ui->container_4);
    DocumentWidget* page = ui->relationDocument;
    for (Core::ContainerWidget* container :
         {static_cast<Core::ContainerWidget*>(this), ui->relationContainerWidget, ui->container_5})
        if (container->buddy() != page)
            container->setBuddy(page);
    ui->MaximumWidget_2->setShortcutParent(this);
    // The text menu binds now, not when its toolbar is first shown.
    ui->MenuWidget->onShowMenu();
}

RelationDocumentTabWidget::~RelationDocumentTabWidget()
{
    delete ui;
}

DocumentWidget* RelationDocumentTabWidget::documentWidget() const
{
    return ui->relationDocument;
}

void RelationDocumentTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QLabel::changeEvent(event);
}

} // namespace Vesk::UI::Document
