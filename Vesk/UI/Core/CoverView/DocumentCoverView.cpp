#include "Vesk/UI/Core/CoverView/DocumentCoverView.h"

#include "core/i18n/Translation.h"
#include "Vesk/UI/Core/GraphicView/ExtGraphicView.h"
#include "Vesk/UI/Core/GraphicView/GraphicsViewZoom.h"

#include <QAbstractListModel>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace Vesk::UI::Core {

DocumentCoverView::DocumentCoverView(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DocumentCoverView"));
    resize(800, 600);
    auto* layout = new QVBoxLayout(this);
    m_view = new ExtGraphicView(this);
    m_view->setFrameStyle(QFrame::NoFrame);
    m_view->setDragMode(QGraphicsView::ScrollHandDrag);
    // Ctrl and the wheel zoom about the point under the mouse.
    auto* wheelZoom = new GraphicsViewZoom(m_view);
    connect(wheelZoom, &GraphicsViewZoom::zoomed, this, [this](double factor) { m_zoom *= factor; });
    m_scene = new QGraphicsScene(this);
    m_view->setScene(m_scene);
    layout->addWidget(m_view, 1);
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    m_description->hide();
    layout->addWidget(m_description);
    auto* buttons = new QHBoxLayout;
    m_previous = new QToolButton(this);
    m_previous->setText(vesk::tr("Previous"));
    m_next = new QToolButton(this);
    m_next->setText(vesk::tr("Next"));
    buttons->addStretch();
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_previous, &QToolButton::clicked, this, [this] { load(m_item - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { load(m_item + 1); });
    connect(m_view, &ExtGraphicView::zoomIn, this, [this] { setZoom(m_zoom * 1.25); });
    connect(m_view, &ExtGraphicView::zoomOut, this, [this] { setZoom(m_zoom / 1.25); });
    updateNavigation();
}

DocumentCoverView::~DocumentCoverView() = default;

void DocumentCoverView::setModel(QAbstractListModel* model, int item)
{
    m_model = model;
    if (!model) {
        m_item = -1;
        m_scene->clear();
        updateNavigation();
        return;
    }
    setZoom(1.0);
    load(item);
}

void DocumentCoverView::setDescription(const QString& text)
{
    m_description->setText(text);
    m_description->setVisible(!text.isEmpty());
}

void DocumentCoverView::showBookInfo(int item)
{
    if (item >= 0 && m_model)
        load(item);
    exec();
}

void DocumentCoverView::load(int item)
{
    if (!m_model || item < 0 || item >= m_model->rowCount())
        return;
    m_item = item;
    m_scene->clear();
    const QString file = m_model->data(m_model->index(item, 0), Qt::DisplayRole).toString();
    auto* picture = m_scene->addPixmap(QPixmap::fromImage(QImage(file)));
    m_scene->setSceneRect(picture->boundingRect());
    updateNavigation();
}

void DocumentCoverView::updateNavigation()
{
    const int count = m_model ? m_model->rowCount() : 0;
    m_previous->setEnabled(m_model && m_item > 0);
    m_next->setEnabled(m_model && m_item >= 0 && m_item < count - 1);
    // A single picture needs no buttons.
    m_previous->setVisible(count > 1);
    m_next->setVisible(count > 1);
}

void DocumentCoverView::setZoom(double zoom)
{
    m_zoom = qBound(0.1, zoom, 10.0);
    m_view->resetTransform();
    m_view->scale(m_zoom, m_zoom);
}

} // namespace Vesk::UI::Core
