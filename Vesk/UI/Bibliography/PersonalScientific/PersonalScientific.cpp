#include "Vesk/UI/Bibliography/PersonalScientific/PersonalScientific.h"

#include "core/i18n/Translation.h"
#include "Vesk/UI/Bibliography/AboutView/AboutView.h"
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vesk::UI::Bibliography {

PersonalScientific::PersonalScientific(QWidget* parent, const QString& id) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PersonalScientific"));
    resize(587, 479);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new Core::ContainerWidget(this);
    bar->setObjectName(QStringLiteral("container_Personality"));
    bar->setFixedHeight(36);
    bar->setProperty("veskStyleSheetType", QStringLiteral("veskBgTabWidget"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(9, 0, 9, 0);
    row->setSpacing(6);
    personalityTocTreeBtn = new QPushButton(bar);
    personalityTocTreeBtn->setObjectName(QStringLiteral("personalityTocTreeBtn"));
    personalityTocTreeBtn->setFixedSize(26, 26);
    personalityTocTreeBtn->setProperty("veskStyleSheetType", QStringLiteral("bookTocTreeBtn"));
    row->addWidget(personalityTocTreeBtn);
    personalityTocSearchBtn = new QPushButton(bar);
    personalityTocSearchBtn->setObjectName(QStringLiteral("personalityTocSearchBtn"));
    personalityTocSearchBtn->setFixedSize(26, 26);
    personalityTocSearchBtn->setProperty("veskStyleSheetType", QStringLiteral("bookTocSearchBtn"));
    row->addWidget(personalityTocSearchBtn);
    ZoomSlider_Personality = new Core::ZoomWidget(bar, Core::ZoomWidget::Horizontal);
    ZoomSlider_Personality->setObjectName(QStringLiteral("ZoomSlider_Personality"));
    ZoomSlider_Personality->setMaxZoomPercent(200);
    ZoomSlider_Personality->setMinZoomPercent(60);
    row->addWidget(ZoomSlider_Personality);
    auto* menuContainer = new Core::ContainerWidget(bar);
    menuContainer->setObjectName(QStringLiteral("container_23"));
    auto* menuLayout = new QVBoxLayout(menuContainer);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    MenuWidget3 = new Core::MenuWidget(menuContainer);
    MenuWidget3->setObjectName(QStringLiteral("MenuWidget3"));
    MenuWidget3->setVisibleSendToQuillet(false);
    MenuWidget3->setVisibleNote(false);
    MenuWidget3->setProperty("veskStyleSheetType", QString());
    menuLayout->addWidget(MenuWidget3);
    row->addWidget(menuContainer);
    row->addStretch(1);
    layout->addWidget(bar);
    PersonalScienceDocument = new AboutView(this);
    PersonalScienceDocument->setObjectName(QStringLiteral("PersonalScienceDocument"));
    layout->addWidget(PersonalScienceDocument, 1);
    PersonalScienceDocument->setContentsButton(personalityTocTreeBtn);
    PersonalScienceDocument->setFindButton(personalityTocSearchBtn);
    // The zoom control and the text menu find the text through the bar.
    bar->setBuddy(PersonalScienceDocument);
    MenuWidget3->onShowMenu();
    retranslate();
    setId(id);
}

PersonalScientific::~PersonalScientific() = default;

void PersonalScientific::setId(const QString& newId)
{
    id = newId;
    if (id.isEmpty())
        return;
    const QString path = aboutDatabasePath(AboutFolder::Biography, id);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const AboutText text = readAboutText(path);
    if (text.status == AboutText::Unreadable)
        PersonalScienceDocument->setNotice(
            vesk::tr("The biography cannot be read: its database is damaged or locked."));
    else
        PersonalScienceDocument->setAboutText(text);
}

void PersonalScientific::retranslate()
{
    setWindowTitle(vesk::tr("Biography"));
    personalityTocTreeBtn->setToolTip(vesk::tr("Table Of Content"));
    personalityTocSearchBtn->setToolTip(vesk::tr("Find"));
}

void PersonalScientific::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Bibliography
