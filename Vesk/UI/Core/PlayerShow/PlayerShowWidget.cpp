#include "Vesk/UI/Core/PlayerShow/PlayerShowWidget.h"

#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace Vesk::UI::Core {

PlayerShowWidget::PlayerShowWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("mediaStack"));
    m_video = new QVideoWidget(m_stack);
    m_video->setObjectName(QStringLiteral("videoWidget"));
    m_picture = new QLabel(m_stack);
    m_slide = new QLabel(m_stack);
    m_spokesman = new QLabel(m_stack);
    m_spokesman->setObjectName(QStringLiteral("spokesmanLabel"));
    for (QLabel* label : {m_picture, m_slide, m_spokesman})
        label->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_video);
    m_stack->addWidget(m_picture);
    m_stack->addWidget(m_slide);
    m_stack->addWidget(m_spokesman);
    layout->addWidget(m_stack);
}

PlayerShowWidget::~PlayerShowWidget() = default;

void PlayerShowWidget::setMediaType(MediaType type)
{
    m_type = type;
    switch (type) {
    case VideoMedia:
        m_stack->setCurrentIndex(0);
        m_stack->show();
        break;
    case NoMedia:
        m_stack->hide();
        break;
    case PictureMedia:
        m_stack->setCurrentIndex(1);
        m_stack->show();
        break;
    case SlideMedia:
        m_stack->setCurrentIndex(2);
        m_stack->show();
        break;
    case SpokesmanMedia:
        m_stack->setCurrentIndex(3);
        m_stack->show();
        break;
    }
}

int PlayerShowWidget::currentPage() const
{
    return m_stack->isHidden() ? -1 : m_stack->currentIndex();
}

void PlayerShowWidget::setSpokemanImage(const QString& path)
{
    m_spokesmanPath = path;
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
