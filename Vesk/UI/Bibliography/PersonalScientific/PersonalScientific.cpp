/*
 * Builds a page with a fixed-height control bar above a document view, and fills the view from a
 * person's database file. The constructor makes the controls first, then the view, ties the bar to
 * the view, and last sets the texts and loads the id it was given. Later calls of setId go through
 * the same loading path and reuse the same view and contents model. A language change renews the
 * page's own texts without loading the biography again.
 */
#include "Vesk/UI/Bibliography/PersonalScientific/PersonalScientific.h"

#include "core/i18n/Translation.h"
#include "core/models/TreeModel.h"
#include "Vesk/UI/Bibliography/AboutDocument/AboutDocument.h"
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vesk::UI::Bibliography {

// The widgets are created with a parent, so Qt deletes them with the page and the destructor has
// nothing to free.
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
    // The two buttons switch the book view's side pane between its
    // contents and its find pane; the empty container shows or hides it.
    auto* paneButtons = new Core::ContainerWidget(bar);
    paneButtons->setObjectName(QStringLiteral("ChangeStackWidgetIndex_container"));
    auto* paneRow = new QHBoxLayout(paneButtons);
    paneRow->setContentsMargins(0, 0, 0, 0);
    paneRow->setSpacing(5);
    personalityTocTreeBtn = new QPushButton(paneButtons);
    personalityTocTreeBtn->setObjectName(QStringLiteral("personalityTocTreeBtn"));
    personalityTocTreeBtn->setFixedSize(26, 26);
    personalityTocTreeBtn->setCheckable(true);
    // The contents button starts checked and the find button unchecked. No click handler is
    // connected here; both are plain checkable buttons as far as this constructor goes.
    personalityTocTreeBtn->setChecked(true);
    personalityTocTreeBtn->setProperty("veskStyleSheetType", QStringLiteral("bookTocTreeBtn"));
    paneRow->addWidget(personalityTocTreeBtn);
    personalityTocSearchBtn = new QPushButton(paneButtons);
    personalityTocSearchBtn->setObjectName(QStringLiteral("personalityTocSearchBtn"));
    personalityTocSearchBtn->setFixedSize(26, 26);
    personalityTocSearchBtn->setCheckable(true);
    personalityTocSearchBtn->setProperty("veskStyleSheetType", QStringLiteral("bookTocSearchBtn"));
    paneRow->addWidget(personalityTocSearchBtn);
    auto* splitterSwitch = new Core::ContainerWidget(paneButtons);
    splitterSwitch->setObjectName(QStringLiteral("HideSplitter_container"));
    splitterSwitch->setLineWidth(1);
    paneRow->addWidget(splitterSwitch);
    row->addWidget(paneButtons);
    ZoomSlider_Personality = new Core::ZoomWidget(bar, Core::ZoomWidget::Horizontal);
    ZoomSlider_Personality->setObjectName(QStringLiteral("ZoomSlider_Personality"));
    // Limits the zoom control to the range from 60 to 200 percent.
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
    // Takes up the spare width, so the controls stay packed at the leading edge of the bar when
    // the page gets wider.
    row->addStretch(1);
    layout->addWidget(bar);
    PersonalScienceDocument = new Document::DocumentWidget(this);
    PersonalScienceDocument->setObjectName(QStringLiteral("PersonalScienceDocument"));
    PersonalScienceDocument->setVisibleSettingPane(false);
    PersonalScienceDocument->setVisibleFindPane(true);
    PersonalScienceDocument->setVisibleTocPane(true);
    PersonalScienceDocument->setVirtualLoadItems(false);
    PersonalScienceDocument->setVisiblePageMark(false);
    PersonalScienceDocument->setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    // The stretch factor of 1 gives the view all the height that the 36-pixel bar leaves: at the
    // initial height of 479 that is 443 pixels.
    layout->addWidget(PersonalScienceDocument, 1);
    // The buttons, the zoom control and the text menu find the text
    // through the bar.
    bar->setBuddy(PersonalScienceDocument);
    MenuWidget3->onShowMenu();
    retranslate();
    // Comes last because loading writes into PersonalScienceDocument, which has to exist by then.
    // With the default empty id this only stores the id, and the view stays as set up above.
    setId(id);
}

PersonalScientific::~PersonalScientific() = default;

// Stores the id, finds the database file that belongs to it, reads the text and shows either the
// text or a notice in the view. Each early return leaves the view untouched.
void PersonalScientific::setId(const QString& newId)
{
    // Stored before any check, so getId returns the new id even when the page goes on showing the
    // earlier biography.
    id = newId;
    if (id.isEmpty())
        return;
    const QString path = aboutDatabasePath(AboutFolder::Biography, id);
    // isFile is false for a missing path and also for a folder, so the reader is only called on an
    // existing file.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const AboutText text = readAboutText(path);
    // Only the Unreadable status leads to the notice; a text with any other status goes to
    // showAboutText. Both calls get tocModel, the guarded pointer that this page keeps from one
    // load to the next.
    if (text.status == AboutText::Unreadable)
        showAboutNotice(PersonalScienceDocument,
                        vesk::tr("The biography cannot be read: its database is damaged or locked."),
                        tocModel);
    else
        showAboutText(PersonalScienceDocument, text, tocModel, this);
}

// Needs both buttons to exist, so the constructor calls it after creating them. It sets the title
// and the two tooltips only; a notice already shown in the view keeps the language it was made in.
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
    // The base class gets every event, including the language change handled above.
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Bibliography
