/*
 * Builds the widgets of the gallery page and stores the ones used elsewhere in the form's members.
 * The page holds one column: a splitter with the tree pane and a stack of four pages, and below it
 * the player bar across the full width. The stack's pages are addressed by number, so the order in
 * which setupUi adds them is part of the contract with GalleryWidget. The helpers give each layout
 * and plain widget its object name, and retranslateUi sets the texts once the widgets exist.
 * Ownership lies with the Qt parents, not with the form.
 */
#include "Vesk/UI/Gallery/GalleryWidget/GalleryWidgetForm.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/PlayerControls/PlayerControlsWidget.h"
#include "Vesk/UI/Core/PlayerShow/PlayerShowWidget.h"
#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/SlideShow/SlideShow/SlideShowWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMetaObject>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Vesk::UI::Gallery {

namespace {
// Passing w to the constructor installs the layout on it, so w must not have a layout yet. Spacing
// and margins are set explicitly because the defaults come from the style and would open gaps
// between the panes.
template <class L>
L* layoutOf(QWidget* w, const char* name, int left = 0, int top = 0, int right = 0, int bottom = 0)
{
    auto* layout = new L(w);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

QWidget* widget(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// The fixed height of 35 fits the bars of 36 that hold these labels; wrapped text that needs more
// height is cut off. In a right-to-left interface QLabel mirrors the left alignment.
QLabel* descLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedHeight(35);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}
} // namespace

void GalleryWidgetForm::setupUi(QWidget* page)
{
    // A name given by the host is kept, so its style rules and lookups go on working.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("GalleryWidget"));
    // At this width the tree could take 1064 - 600 - 1 = 463 beside the narrowest media pane and
    // the handle, so its own limit of 450 decides.
    page->resize(1064, 481);
    page->setWindowTitle(QStringLiteral("GalleryWidget"));
    horizontalLayout = layoutOf<QHBoxLayout>(page, "horizontalLayout");
    galleryBGWidget = widget(page, "galleryBGWidget");
    verticalLayout_6 = layoutOf<QVBoxLayout>(galleryBGWidget, "verticalLayout_6");
    splitter = new QSplitter(Qt::Horizontal, galleryBGWidget);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setHandleWidth(1);

    galleryTreeBgWidget = widget(splitter, "galleryTreeBgWidget");
    galleryTreeBgWidget->setMaximumWidth(450);
    // The top margin of 36 equals the height of the description bar on page 0, so the tree begins
    // level with the tiles. GalleryWidget changes it through setTreeTopMargin.
    verticalLayout = layoutOf<QVBoxLayout>(galleryTreeBgWidget, "verticalLayout", 0, 36, 0, 0);
    galleryTreeWidget = new Core::TreeWidget(galleryTreeBgWidget);
    galleryTreeWidget->setObjectName(QStringLiteral("galleryTreeWidget"));
    verticalLayout->addWidget(galleryTreeWidget);
    // The tree pane goes in first and the media pane second; the stretch factors and splitter
    // sizes in GalleryWidget count on that order.
    splitter->addWidget(galleryTreeBgWidget);

    galleryViewBgWidget = widget(splitter, "galleryViewBgWidget");
    galleryViewBgWidget->setMinimumWidth(600);
    auto* horizontalLayout_3 = layoutOf<QHBoxLayout>(galleryViewBgWidget, "horizontalLayout_3");
    stackedWidget = new QStackedWidget(galleryViewBgWidget);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

    // Page 0: the list.
    QWidget* pageAll = widget(stackedWidget, "pageAll");
    auto* horizontalLayout_2 = layoutOf<QHBoxLayout>(pageAll, "horizontalLayout_2");
    QWidget* listPane = widget(pageAll, "widget");
    auto* verticalLayout_2 = layoutOf<QVBoxLayout>(listPane, "verticalLayout_2");
    listDescBgWidget = widget(listPane, "listDescBgWidget");
    listDescBgWidget->setFixedHeight(36);
    auto* horizontalLayout_4 = layoutOf<QHBoxLayout>(listDescBgWidget, "horizontalLayout_4", 10, 0, 10, 0);
    horizontalLayout_4->setSpacing(6);
    listDescLabel = descLabel(listDescBgWidget, "listDescLabel");
    horizontalLayout_4->addWidget(listDescLabel);
    verticalLayout_2->addWidget(listDescBgWidget);
    QWidget* widget_6 = widget(listPane, "widget_6");
    // Fixed for this pane and inherited by its children, which is why GalleryWidget sets the
    // direction of the list itself.
    widget_6->setLayoutDirection(Qt::LeftToRight);
    widget_6->setProperty("veskBackground", 0);
    auto* horizontalLayout_9 = layoutOf<QHBoxLayout>(widget_6, "horizontalLayout_9", 0, 0, 9, 5);
    ScrollContainerWidget = new Core::ScrollContainerWidget(widget_6);
    ScrollContainerWidget->setObjectName(QStringLiteral("ScrollContainerWidget"));
    // The list is a child of the scroll container, and it is the container that goes into the
    // layout.
    listWidgetGallery = new QListView(ScrollContainerWidget);
    listWidgetGallery->setObjectName(QStringLiteral("listWidgetGallery"));
    listWidgetGallery->setFrameShape(QFrame::NoFrame);
    listWidgetGallery->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Adjust lays the tiles out again when the view is resized, for instance by dragging the
    // splitter; the default would keep the first arrangement.
    listWidgetGallery->setResizeMode(QListView::Adjust);
    listWidgetGallery->setSpacing(4);
    listWidgetGallery->setViewMode(QListView::IconMode);
    horizontalLayout_9->addWidget(ScrollContainerWidget);
    verticalLayout_2->addWidget(widget_6);
    horizontalLayout_2->addWidget(listPane);
    // The first page added gets index 0, and the next ones follow in order. A page inserted
    // between them would shift the numbers that GalleryWidget passes to setCurrentIndex.
    stackedWidget->addWidget(pageAll);

    // Page 1: the pictures.
    QWidget* pageImage = widget(stackedWidget, "pageImage");
    auto* horizontalLayout_5 = layoutOf<QHBoxLayout>(pageImage, "horizontalLayout_5");
    QWidget* widget_2 = widget(pageImage, "widget_2");
    auto* horizontalLayout_8 = layoutOf<QHBoxLayout>(widget_2, "horizontalLayout_8");
    slideShowWidget = new SlideShow::SlideShowWidget(widget_2);
    slideShowWidget->setObjectName(QStringLiteral("slideShowWidget"));
    horizontalLayout_8->addWidget(slideShowWidget);
    horizontalLayout_5->addWidget(widget_2);
    stackedWidget->addWidget(pageImage);

    // Page 2: video and sound.
    QWidget* pageVideo = widget(stackedWidget, "pageVideo");
    auto* horizontalLayout_17 = layoutOf<QHBoxLayout>(pageVideo, "horizontalLayout_17");
    QWidget* widget_9 = widget(pageVideo, "widget_9");
    auto* verticalLayout_3 = layoutOf<QVBoxLayout>(widget_9, "verticalLayout_3");
    listDescBgWidget_2 = widget(widget_9, "listDescBgWidget_2");
    listDescBgWidget_2->setFixedHeight(36);
    auto* horizontalLayout_10 =
        layoutOf<QHBoxLayout>(listDescBgWidget_2, "horizontalLayout_10", 10, 0, 10, 0);
    horizontalLayout_10->setSpacing(6);
    videoDescLabel = descLabel(listDescBgWidget_2, "videoDescLabel");
    horizontalLayout_10->addWidget(videoDescLabel);
    verticalLayout_3->addWidget(listDescBgWidget_2);
    QWidget* videoPlayerWidget = widget(widget_9, "videoPlayerWidget");
    auto* verticalLayout_4 = layoutOf<QVBoxLayout>(videoPlayerWidget, "verticalLayout_4");
    // The container encloses the picture area alone; the controls sit in the bar below the
    // splitter and are tied to it at the end of setupUi.
    container = new Core::ContainerWidget(videoPlayerWidget);
    container->setObjectName(QStringLiteral("container"));
    verticalLayout_5 = layoutOf<QVBoxLayout>(container, "verticalLayout_5");
    PlayerShow = new Core::PlayerShowWidget(container);
    PlayerShow->setObjectName(QStringLiteral("PlayerShow"));
    verticalLayout_5->addWidget(PlayerShow);
    verticalLayout_4->addWidget(container);
    verticalLayout_3->addWidget(videoPlayerWidget);
    horizontalLayout_17->addWidget(widget_9);
    stackedWidget->addWidget(pageVideo);

    // Page 3: flash.
    QWidget* pageFlash = widget(stackedWidget, "pageFlash");
    auto* horizontalLayout_6 = layoutOf<QHBoxLayout>(pageFlash, "horizontalLayout_6");
    flashBgWidget = widget(pageFlash, "flashBgWidget");
    // Left empty here: GalleryWidget puts a movie widget into this layout when a flash item is
    // opened and replaces it for the next one. The top margin of 36 matches the height of the
    // description bars on the other pages.
    horizontalLayout_7 = layoutOf<QHBoxLayout>(flashBgWidget, "horizontalLayout_7", 0, 36, 0, 0);
    horizontalLayout_6->addWidget(flashBgWidget);
    stackedWidget->addWidget(pageFlash);

    horizontalLayout_3->addWidget(stackedWidget);
    splitter->addWidget(galleryViewBgWidget);
    verticalLayout_6->addWidget(splitter);

    playerControlBgWidget = widget(galleryBGWidget, "playerControlBgWidget");
    // The fixed vertical policy holds the bar at its preferred height, so the splitter above takes
    // the remaining space.
    playerControlBgWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* horizontalLayout_11 =
        layoutOf<QHBoxLayout>(playerControlBgWidget, "horizontalLayout_11", 0, 5, 0, 5);
    QWidget* widget_3 = widget(playerControlBgWidget, "widget_3");
    // The 170 are the 150 of the title label plus the right margin of 20, so a change to one needs
    // a change to the others.
    widget_3->setFixedWidth(170);
    auto* horizontalLayout_12 = layoutOf<QHBoxLayout>(widget_3, "horizontalLayout_12", 0, 0, 20, 0);
    titleLabel = new QLabel(QStringLiteral("TextLabel"), widget_3);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setFixedWidth(150);
    horizontalLayout_12->addWidget(titleLabel);
    horizontalLayout_11->addWidget(widget_3);
    horizontalLayout_11->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    PlayerControls = new Core::PlayerControlsWidget(playerControlBgWidget);
    PlayerControls->setObjectName(QStringLiteral("PlayerControls"));
    horizontalLayout_11->addWidget(PlayerControls);
    horizontalLayout_11->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // An empty counterweight to the title's 170 that keeps the controls centred between the two
    // expanding spacers. With a bar 1064 wide and controls 400 wide, each spacer gets (1064 - 340
    // - 400) / 2 = 162. Widen both sides together.
    QWidget* widget_4 = widget(playerControlBgWidget, "widget_4");
    widget_4->setFixedWidth(170);
    horizontalLayout_11->addWidget(widget_4);
    verticalLayout_6->addWidget(playerControlBgWidget);
    horizontalLayout->addWidget(galleryBGWidget);

    // Has to wait until here, because the controls are made after the container.
    container->setBuddy(PlayerControls);
    retranslateUi(page);
    // Matches slots to child widgets by object name, so it runs after the widgets have been made
    // and named.
    QMetaObject::connectSlotsByName(page);
}

// Needs the widgets from setupUi. Calling it again later also empties a description that is being
// shown at that moment.
void GalleryWidgetForm::retranslateUi(QWidget*)
{
    galleryTreeBgWidget->setToolTip(QString());
    listDescLabel->setText(QString());
    videoDescLabel->setText(QString());
}

} // namespace Vesk::UI::Gallery
