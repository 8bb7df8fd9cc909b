#include "Vesk/UI/Core/Flash/FlashWidget.h"

#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "core/i18n/Translation.h"
#include "core/serialization/Serialization.h"

#include <QDataStream>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

namespace Vesk::UI::Core {

namespace {
const StaticInvoker registration([] { Vesk::UI::queueSerializableObjectRegistration<FlashWidget>(); });
} // namespace

FlashWidget::FlashWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lbl_message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
}

FlashWidget::~FlashWidget() = default;

void FlashWidget::setFlashFilePath(const QString& path, bool autoplay)
{
    m_path = path;
    m_autoplay = autoplay;
    retranslate();
}

QString FlashWidget::message() const
{
    return m_message->text();
}

void FlashWidget::retranslate()
{
    if (m_path.isEmpty())
        m_message->clear();
    else if (!QFileInfo(m_path).isFile())
        m_message->setText(vesk::tr("The file %1 does not exist.").arg(QFileInfo(m_path).fileName()));
    else
        m_message->setText(
            vesk::tr("%1 is a Flash movie, which cannot be played here.").arg(QFileInfo(m_path).fileName()));
}

void FlashWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

QDataStream& operator<<(QDataStream& stream, const FlashWidget&)
{
    return stream;
}

QDataStream& operator>>(QDataStream& stream, FlashWidget&)
{
    return stream;
}

} // namespace Vesk::UI::Core
