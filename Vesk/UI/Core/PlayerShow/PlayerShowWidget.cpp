/*
 * Builds the picture area as a stack of four pages and picks one by media type. The constructor
 * makes the pages and fixes their order, which setMediaType relies on when it turns a type into a
 * page number. The plain video page holds the one video widget, which getVideoWidget hands out.
 * Zoom calls reach the picture of the plain slide page, the spokesman calls that of the framed
 * one, and neither changes the page shown.
 */
#include "Vesk/UI/Core/PlayerShow/PlayerShowWidget.h"

#include "Vesk/UI/Core/ModernImage/ModernImageWidget.h"
#include "Vesk/UI/Core/PlayerShow/VideoWidget.h"

#include "core/settings/ThemeValues.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Vesk::UI::Core {

namespace {

// The frame picture comes with the theme's resources.
const QString kFrameSheet = QStringLiteral("#%1{border-image: url(:/Resources/images/FrameSoundVideo.png);}");

// The layout belongs to the new widget, so callers reach it again through layout(). The object
// name is what the #name selectors of the style sheets match.
QWidget* page(QWidget* parent, const char* name)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return widget;
}

ModernImageWidget* picture(QWidget* parent, const char* name)
{
    auto* widget = new ModernImageWidget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setContextMenuPolicy(Qt::NoContextMenu);
    return widget;
}

} // namespace

PlayerShowWidget::PlayerShowWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MediaPlayer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget_media"));
    m_stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The id selector keeps the colour to the stack itself; a bare property would pass on to the
    // widgets inside it.
    m_stack->setStyleSheet(QStringLiteral("#stackedWidget_media{background-color: %1;}")
                               .arg(getColor(QStringLiteral("Background"))));

    // The video sits on black: its surface paints over what lies below.
    auto* videoPage = new QWidget(m_stack);
    videoPage->setObjectName(QStringLiteral("VideoPage"));
    auto* videoPageLayout = new QVBoxLayout(videoPage);
    videoPageLayout->setContentsMargins(5, 0, 5, 0);
    auto* videoBg = new QWidget(videoPage);
    videoBg->setObjectName(QStringLiteral("videoBgWidget"));
    // On a page 600 pixels high the black area stops at 520, and the other 80 show the stack's
    // background.
    videoBg->setMaximumHeight(520);
    videoBg->setAttribute(Qt::WA_StyledBackground, true);
    videoBg->setStyleSheet(QStringLiteral("#videoBgWidget{background-color: rgb(0, 0, 0);}"));
    auto* videoLayout = new QVBoxLayout(videoBg);
    videoLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    videoLayout->setContentsMargins(0, 0, 0, 0);
    // Made without a parent: adding it to the layout hands it to videoBg, which then owns it.
    m_video = new VideoWidget;
    videoLayout->addWidget(m_video);
    videoPageLayout->addWidget(videoBg);

    auto* slidePage = page(m_stack, "SlidePage");
    m_slide = picture(slidePage, "modern_image");
    slidePage->layout()->addWidget(m_slide);

    // The film frame: a strip of film round a black screen. No video is
    // ever placed in it: the video widget lives on the plain page.
    auto* framedVideoPage = page(m_stack, "VideoPageFramed");
    // The frame's fixed size must not become the whole show's minimum while
    // another page is shown.
    framedVideoPage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    framedVideoPage->layout()->setObjectName(QStringLiteral("verticalLayout_3"));
    auto* frameBg = new QWidget(framedVideoPage);
    frameBg->setObjectName(QStringLiteral("VideoFrameBGWidget"));
    auto* frameRow = new QHBoxLayout(frameBg);
    frameRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    frameRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* frameColumn = new QWidget(frameBg);
    frameColumn->setObjectName(QStringLiteral("VideoFramesBGWidget2"));
    // The film frame takes 343 of these 414 pixels; the stretching spacer below it takes up the
    // slack and holds it at the top.
    frameColumn->setFixedHeight(414);
    auto* frameColumnLayout = new QVBoxLayout(frameColumn);
    frameColumnLayout->setObjectName(QStringLiteral("verticalLayout_27"));
    auto* filmFrame = new QWidget(frameColumn);
    filmFrame->setObjectName(QStringLiteral("FilmFrame"));
    filmFrame->setFixedSize(544, 343);
    filmFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    filmFrame->setAttribute(Qt::WA_StyledBackground, true);
    filmFrame->setStyleSheet(kFrameSheet.arg(QStringLiteral("FilmFrame")));
    auto* filmLayout = new QVBoxLayout(filmFrame);
    filmLayout->setObjectName(QStringLiteral("verticalLayout_26"));
    filmLayout->setSpacing(6);
    // Of the frame's 544 by 343 pixels these margins leave 474 by 337 to the screen, so the edges
    // of the frame picture stay uncovered.
    filmLayout->setContentsMargins(35, 3, 35, 3);
    auto* filmScreen = new QWidget(filmFrame);
    filmScreen->setObjectName(QStringLiteral("filmMediaPlayerWidget"));
    filmScreen->setMinimumWidth(400);
    filmScreen->setAttribute(Qt::WA_StyledBackground, true);
    filmScreen->setStyleSheet(QStringLiteral("#filmMediaPlayerWidget{background-color: rgb(0, 0, 0);}"));
    auto* filmScreenLayout = new QVBoxLayout(filmScreen);
    filmScreenLayout->setObjectName(QStringLiteral("verticalLayout_7"));
    auto* framedVideoLayout = new QVBoxLayout;
    framedVideoLayout->setObjectName(QStringLiteral("VideoVLayoutFramed"));
    framedVideoLayout->setSpacing(6);
    filmScreenLayout->addLayout(framedVideoLayout);
    filmLayout->addWidget(filmScreen);
    frameColumnLayout->addWidget(filmFrame);
    frameColumnLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    frameRow->addWidget(frameColumn);
    frameRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    framedVideoPage->layout()->addWidget(frameBg);

    auto* framedSlidePage = page(m_stack, "SlidePageFramed");
    auto* slideFrame = page(framedSlidePage, "SlideFrame");
    slideFrame->setAttribute(Qt::WA_StyledBackground, true);
    slideFrame->setStyleSheet(kFrameSheet.arg(QStringLiteral("SlideFrame")));
    // page() set the margins to zero; three pixels are needed here so that the picture does not
    // cover the edge of the frame image.
    slideFrame->layout()->setContentsMargins(3, 3, 3, 3);
    slideFrame->layout()->setSpacing(6);
    m_spokesman = picture(slideFrame, "SlideFrameWidget");
    slideFrame->layout()->addWidget(m_spokesman);
    framedSlidePage->layout()->addWidget(slideFrame);

    // The order of these calls gives the page numbers 0 to 3 used in setMediaType. Being a child
    // of the stack does not yet make a widget a page.
    m_stack->addWidget(videoPage);
    m_stack->addWidget(slidePage);
    m_stack->addWidget(framedVideoPage);
    m_stack->addWidget(framedSlidePage);
    m_stack->setCurrentIndex(1);
    layout->addWidget(m_stack);
}

PlayerShowWidget::~PlayerShowWidget() = default;

// Page numbers are not the enum's values: FramedVideo is 4 but shows page 2. The type is stored
// before the switch, so Unchanged alters what mediaType() returns and leaves the stack as it was,
// hidden or not.
void PlayerShowWidget::setMediaType(MediaType type)
{
    m_type = type;
    int page = -1;
    switch (type) {
    case PlainVideo:
        page = 0;
        break;
    case PlainSlide:
        page = 1;
        break;
    case FramedVideo:
        page = 2;
        break;
    case FramedSlide:
        page = 3;
        break;
    case Hidden:
        // Hiding the stack also hides a visible video widget, whose hideEvent then stops a playing
        // controller linked to it. The page number stays as it was.
        m_stack->hide();
        return;
    default:
        return;
    }
    // The page is chosen before the stack appears, so the page from before it was hidden does not
    // flash up.
    m_stack->setCurrentIndex(page);
    m_stack->show();
}

int PlayerShowWidget::currentPage() const
{
    return m_stack->isHidden() ? -1 : m_stack->currentIndex();
}

void PlayerShowWidget::setZoomable(bool zoomable)
{
    m_zoomable = zoomable;
    if (zoomable)
        m_slide->displayExact();
    else
        m_slide->displayFit();
}

void PlayerShowWidget::fitInCenter()
{
    // Goes through setZoomable so that the flag and the picture change together; a second call
    // undoes the first.
    setZoomable(!m_zoomable);
}

// Works whatever page is up; the picture is seen once setMediaType(FramedSlide) shows its page.
void PlayerShowWidget::setSpokemanImage(const QString& title)
{
    m_spokesman->setSource(title);
}

QString PlayerShowWidget::spokemanImage() const
{
    return m_spokesman->getSource();
}

} // namespace Vesk::UI::Core
