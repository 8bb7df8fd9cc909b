#include "Vesk/UI/Core/ModernImage/ModernImageWidget.h"

#include "ui_ModernImage.h"

#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPixmap>

namespace Vesk::UI::Core {

ModernImageWidget::ModernImageWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ModernImageWidget>()), m_scene(nullptr)
{
    ui->setupUi(this);
    m_scene = new QGraphicsScene(this);
    ui->graphicsView->setScene(m_scene);
}

ModernImageWidget::~ModernImageWidget() = default;

void ModernImageWidget::setSource(const QString& path)
{
    if (!QFile::exists(path))
        return;
    m_source = path;
    const QPixmap pixmap = QPixmap::fromImage(QImage(path));
    m_scene->clear();
    // The scene is as large as this picture, at once: the view can scroll
    // to its corner now, and a smaller picture after a larger one does not
    // keep the larger one's room.
    m_scene->setSceneRect(m_scene->addPixmap(pixmap)->boundingRect());
    m_cornerPending = true;
    openAtCorner();
    // The style engine scales the file into the label keeping its aspect;
    // the label's own scaling would stretch it. Quoted, so that a name with
    // spaces or brackets still names the file.
    QString quoted = path;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    ui->lbl_slide_image->setStyleSheet(QStringLiteral("image:url(\"") + quoted + QStringLiteral("\")"));
}

// The exact page opens on the picture's top right corner: the start of a
// right-to-left page.
void ModernImageWidget::openAtCorner()
{
    if (!m_cornerPending || !ui->graphicsView->isVisible())
        return;
    m_cornerPending = false;
    const qreal w = m_scene->sceneRect().width();
    ui->graphicsView->ensureVisible(QRectF(w - 100, 0, w, 0), 50, 50);
}

void ModernImageWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    openAtCorner();
}

QString ModernImageWidget::getSource() const
{
    return m_source;
}

void ModernImageWidget::displayFit()
{
    ui->stackedWidgetSlideGraphic->setCurrentIndex(0);
}

void ModernImageWidget::displayExact()
{
    ui->stackedWidgetSlideGraphic->setCurrentIndex(1);
    openAtCorner();
}

} // namespace Vesk::UI::Core
