#include "Vesk/UI/Core/PlayerShow/PlayerShowWidget.h"

#include "Vesk/UI/Core/PlayerShow/VideoWidget.h"

#include "core/settings/ThemeValues.h"

#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Vesk::UI::Core {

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

    m_picture = new QLabel(m_stack);
    m_picture->setObjectName(QStringLiteral("SlidePage"));
    m_slide = new QLabel(m_stack);
    m_slide->setObjectName(QStringLiteral("VideoPageFramed"));
    m_spokesman = new QLabel(m_stack);
    m_spokesman->setObjectName(QStringLiteral("SlideFrameWidget"));
    for (QLabel* label : {m_picture, m_slide, m_spokesman})
        label->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(videoPage);
    m_stack->addWidget(m_picture);
    m_stack->addWidget(m_slide);
    m_stack->addWidget(m_spokesman);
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

void PlayerShowWidget::setSpokemanImage(const QString& title)
{
    m_spokesmanPath = title;
    updatePicture();
}

void PlayerShowWidget::updatePicture()
{
    const QPixmap picture(m_spokesmanPath);
    if (picture.isNull()) {
        m_spokesman->clear();
        return;
    }
    const QSize box = m_stack->size().boundedTo(picture.size());
    m_spokesman->setPixmap(picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PlayerShowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updatePicture();
}

} // namespace Vesk::UI::Core
