#include "Vesk/UI/Core/PlayerShow/PlayerShowWidget.h"

#include "Vesk/UI/Core/ModernImage/ModernImageWidget.h"
#include "Vesk/UI/Core/PlayerShow/VideoWidget.h"

#include "core/settings/ThemeValues.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace Vesk::UI::Core {

namespace {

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
    m_stack->setStyleSheet(QStringLiteral("#stackedWidget_media{background-color: %1;}")
                               .arg(getColor(QStringLiteral("Background"))));

    // The video sits on black: its surface paints over what lies below.
    auto* videoPage = new QWidget(m_stack);
    videoPage->setObjectName(QStringLiteral("VideoPage"));
    auto* videoPageLayout = new QVBoxLayout(videoPage);
    videoPageLayout->setContentsMargins(5, 0, 5, 0);
    auto* videoBg = new QWidget(videoPage);
    videoBg->setObjectName(QStringLiteral("videoBgWidget"));
    videoBg->setMaximumHeight(520);
    videoBg->setAttribute(Qt::WA_StyledBackground, true);
    videoBg->setStyleSheet(QStringLiteral("#videoBgWidget{background-color: rgb(0, 0, 0);}"));
    auto* videoLayout = new QVBoxLayout(videoBg);
    videoLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    videoLayout->setContentsMargins(0, 0, 0, 0);
    m_video = new VideoWidget;
    videoLayout->addWidget(m_video);
    videoPageLayout->addWidget(videoBg);

    auto* slidePage = page(m_stack, "SlidePage");
    m_slide = picture(slidePage, "modern_image");
    slidePage->layout()->addWidget(m_slide);

    // No video is ever placed in the framed video page: the video widget
    // lives on the plain one.
    auto* framedVideoPage = page(m_stack, "VideoPageFramed");

    auto* framedSlidePage = page(m_stack, "SlidePageFramed");
    auto* slideFrame = page(framedSlidePage, "SlideFrame");
    slideFrame->layout()->setContentsMargins(3, 3, 3, 3);
    slideFrame->layout()->setSpacing(6);
    m_spokesman = picture(slideFrame, "SlideFrameWidget");
    slideFrame->layout()->addWidget(m_spokesman);
    framedSlidePage->layout()->addWidget(slideFrame);

    m_stack->addWidget(videoPage);
    m_stack->addWidget(slidePage);
    m_stack->addWidget(framedVideoPage);
    m_stack->addWidget(framedSlidePage);
    m_stack->setCurrentIndex(1);
    layout->addWidget(m_stack);
}

PlayerShowWidget::~PlayerShowWidget() = default;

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
        m_stack->hide();
        return;
    default:
        return;
    }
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
    setZoomable(!m_zoomable);
}

void PlayerShowWidget::setSpokemanImage(const QString& title)
{
    m_spokesman->setSource(title);
}

QString PlayerShowWidget::spokemanImage() const
{
    return m_spokesman->getSource();
}

} // namespace Vesk::UI::Core
