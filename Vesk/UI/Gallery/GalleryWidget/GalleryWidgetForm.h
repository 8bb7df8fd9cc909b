/*
 * Declares the form as a plain struct of pointers that setupUi fills and GalleryWidget then reads.
 * Forward declarations are enough for that, so code that uses a member must include the header of
 * its class.
 */
#pragma once

class QHBoxLayout;
class QLabel;
class QListView;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace Vesk::UI::Core {
class ContainerWidget;
class PlayerControlsWidget;
class PlayerShowWidget;
class ScrollContainerWidget;
class TreeWidget;
} // namespace Vesk::UI::Core

namespace Vesk::UI::SlideShow {
class SlideShowWidget;
}

namespace Vesk::UI::Gallery {

// The named widgets of the gallery page; the style sheet and the panel
// wiring find them by these names.
struct GalleryWidgetForm
{
    // Must run before a member is read: the pointers have no initial value.
    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

    QHBoxLayout* horizontalLayout;
    QWidget* galleryBGWidget;
    QVBoxLayout* verticalLayout_6;
    QSplitter* splitter;
    QWidget* galleryTreeBgWidget;
    QVBoxLayout* verticalLayout;
    Core::TreeWidget* galleryTreeWidget;
    QWidget* galleryViewBgWidget;
    // Pages by index: 0 tiles, 1 pictures, 2 video and sound, 3 flash.
    QStackedWidget* stackedWidget;
    QWidget* listDescBgWidget;
    QLabel* listDescLabel;
    Core::ScrollContainerWidget* ScrollContainerWidget;
    QListView* listWidgetGallery;
    SlideShow::SlideShowWidget* slideShowWidget;
    QWidget* listDescBgWidget_2;
    QLabel* videoDescLabel;
    Core::ContainerWidget* container;
    QVBoxLayout* verticalLayout_5;
    Core::PlayerShowWidget* PlayerShow;
    QWidget* flashBgWidget;
    // Holds the movie widget, which GalleryWidget creates and deletes.
    QHBoxLayout* horizontalLayout_7;
    QWidget* playerControlBgWidget;
    QLabel* titleLabel;
    Core::PlayerControlsWidget* PlayerControls;
};

} // namespace Vesk::UI::Gallery
