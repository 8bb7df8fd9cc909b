#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"

#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/DocumentTab/RelationDocumentTabWidget.h"

#include "core/serialization/Serialization.h"

#include "ui_DocumentTabWidget.h"

#include <QEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace Vesk::UI::Document {

namespace {

// The state registry learns the tab's stream operators when the library is
// loaded.
const bool g_stateRegistration = [] {
    Vesk::UI::queueSerializableObjectRegistration<DocumentTabWidget>();
    return true;
}();

constexpr int kMenuToolbarWidth = 893;

// A container is given its content once: giving it again would hand its
// controls to the page a second time.
void setContent(Core::ContainerWidget* container, QWidget* content)
{
    if (container->buddy() != content)
        container->setBuddy(content);
}

} // namespace

void followInterfaceAroundPageArrows(QWidget* toolBar, QWidget* arrows, QWidget* pageBox)
{
    Core::followInterfaceDirection(toolBar);
    arrows->setLayoutDirection(Qt::RightToLeft);
    Core::followInterfaceDirection(pageBox);
}

DocumentTabWidget::DocumentTabWidget(QWidget* parent) : ContainerWidget(parent)
{
    // The base's own form named the tab; the tab's form names it unless
    // someone else did.
    if (objectName() == QLatin1String("Container"))
        setObjectName(QString());
    ui = new Ui::DocumentTabWidget;
    ui->setupUi(this);
    followInterfaceAroundPageArrows(ui->containerWidget1, ui->container_5, ui->container_2);
    DocumentWidget* page = ui->document;
    setContent(this, page);
    setContent(ui->DocContainer, page);
    setContent(ui->containerWidget1, page);
    setContent(ui->container, page);
    setContent(ui->relationContainer, page);
    // The text menu binds now: a narrow window never shows its toolbar.
    ui->MenuWidget->onShowMenu();

    // The arrow keys turn the pages as the arrows beside the page box do:
    // the book runs right to left, so the left arrow goes on.
    const auto turn = [this](Qt::Key key, void (DocumentWidget::*move)()) {
        auto* shortcut =
            new QShortcut(QKeySequence(key), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, ui->document, move);
    };
    turn(Qt::Key_Left, &DocumentWidget::onPageDown);
    turn(Qt::Key_Right, &DocumentWidget::onPageUp);

    ui->MaximumWidget->setShortcutParent(this);
    ui->relationContainer->hide();
    connect(page, &DocumentWidget::initRelatedWidget, this, &DocumentTabWidget::initRelatedWidgets,
            Qt::UniqueConnection);
}

DocumentTabWidget::~DocumentTabWidget()
{
    delete ui;
}

DocumentWidget* DocumentTabWidget::documentWidget() const
{
    return ui->document;
}

void DocumentTabWidget::initRelatedWidgets()
{
    if (relatedWidgetsInitialized)
        return;
    relatedWidgetsInitialized = true;

    auto* pane = new Core::ContainerWidget(ui->relationContainer);
    pane->setObjectName(QStringLiteral("RelationContainer_container"));
    pane->setProperty("acceptParentBuddy", true);
    pane->setProperty("veskStyleSheetType", QStringLiteral("veskBgTabWidget"));
    auto* layout = new QVBoxLayout(pane);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 11, 0, 0);

    auto* tabs = new Core::TabWidget(pane, false);
    tabs->setObjectName(QStringLiteral("tabWidget"));
    tabs->setTabsClosable(true);
    tabs->setMovable(true);
    tabs->setProperty("plusButtonVisibility", false);
    tabs->setProperty("remainLastTab", false);
    tabs->setProperty("cornerCloseButtonVisibility", true);

    // The first page is the template of every related-book tab; the tab
    // widget takes it out again at once.
    auto* templatePage = new RelationDocumentTabWidget;
    templatePage->setObjectName(QStringLiteral("tab"));
    tabs->addTab(templatePage, QString());

    layout->addWidget(tabs);
    ui->relationContainer->layout()->addWidget(pane);
    pane->setBuddy(ui->relationContainer->buddy());
}

void DocumentTabWidget::updateToolbar()
{
    ui->container->setVisible(ui->containerWidget1->width() >= kMenuToolbarWidth);
    if (QLayout* layout = ui->containerWidget1->layout())
        layout->update();
}

void DocumentTabWidget::resizeEvent(QResizeEvent* event)
{
    updateToolbar();
    QWidget::resizeEvent(event);
}

void DocumentTabWidget::showEvent(QShowEvent* event)
{
    updateToolbar();
    QWidget::showEvent(event);
}

void DocumentTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QLabel::changeEvent(event);
}

QDataStream& operator<<(QDataStream& stream, const DocumentTabWidget& tab)
{
    Vesk::Serialization::serialize(stream, *tab.documentWidget());
    return stream;
}

QDataStream& operator>>(QDataStream& stream, DocumentTabWidget& tab)
{
    Vesk::Serialization::deserialize(stream, *tab.documentWidget());
    return stream;
}

} // namespace Vesk::UI::Document
