/*
 * Shows one row of a list model at a time as a zoomable picture with a title, and lets two buttons
 * walk the rows. Form builds the widget tree by hand and the constructor wires it up. A step
 * changes m_row, then checkNavigationState() sets the buttons and loadItemInformation() fills the
 * scene and the window title. A zoom request from the view goes to the zoom control first, and the
 * control's valueChange signal makes applyZoom() scale the view. The model is held by a guarded
 * pointer that turns null when the model is deleted, so the methods test it before use.
 */
#include "Vesk/UI/Core/CoverView/DocumentCoverView.h"

#include "Vesk/UI/Core/GraphicView/ExtGraphicView.h"
#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Vesk::UI::Core {

namespace {
// Dynamic property through which the widgets below carry their style names, such as
// veskPushButtonNext on a button.
constexpr const char* kStyleType = "veskStyleSheetType";

// Passing the owner to the constructor installs the layout on it at once, so call this once per
// widget. Spacing and margins are set explicitly because Qt would otherwise take them from the
// current style.
template <class Layout> Layout* bareLayout(QWidget* owner, const char* name, int spacing = 0)
{
    auto* layout = new Layout(owner);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// The parent owns the new widget; the object name lets style sheets and findChild() address it.
template <class W> W* named(QWidget* parent, const char* name)
{
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

// Holds plain pointers into the widget tree. Qt's parent-child ownership deletes the widgets, so
// Form needs no destructor.
struct DocumentCoverView::Form
{
    ExtGraphicView* coverBookGraphicsView = nullptr;
    QWidget* descriptionBgWidget = nullptr;
    QLabel* label = nullptr;
    QWidget* zoomBarContainer = nullptr;
    QPushButton* btnNext2 = nullptr;
    QPushButton* btnPrev2 = nullptr;

    void setupUi(FrameWidget* dialog)
    {
        // A name given before the set-up is kept.
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("DocumentCoverView"));
        dialog->resize(700, 501);
        // Child widgets inherit this direction, so horizontal rows fill from the right: in the
        // footer btnNext2, added first, stands to the right of btnPrev2.
        dialog->setLayoutDirection(Qt::RightToLeft);

        auto* verticalLayout_2 = bareLayout<QVBoxLayout>(dialog, "verticalLayout_2");
        auto* fram = named<QWidget>(dialog, "FramWidget");
        fram->setMinimumSize(700, 500);
        verticalLayout_2->addWidget(fram);

        auto* verticalLayout = bareLayout<QVBoxLayout>(fram, "verticalLayout");
        auto* widget = named<QWidget>(fram, "widget");
        widget->setMinimumWidth(300);
        widget->setProperty(kStyleType, QStringLiteral("veskBackgroundColor"));
        verticalLayout->addWidget(widget);

        auto* verticalLayout_3 = bareLayout<QVBoxLayout>(widget, "verticalLayout_3");
        auto* bookInfoBg = named<QWidget>(widget, "BookInfoBgWidget");
        bookInfoBg->setMinimumSize(0, 0);
        auto* horizontalLayout = bareLayout<QHBoxLayout>(bookInfoBg, "horizontalLayout");
        // Left empty here; the constructor gives it a layout and puts the zoom control inside.
        zoomBarContainer = named<QWidget>(bookInfoBg, "zoomBarContainer");
        zoomBarContainer->setMaximumWidth(200);
        horizontalLayout->addWidget(zoomBarContainer);
        verticalLayout_3->addWidget(bookInfoBg, 0, Qt::AlignHCenter);

        auto* widget_3 = named<QWidget>(widget, "widget_3");
        auto* verticalLayout_4 = bareLayout<QVBoxLayout>(widget_3, "verticalLayout_4");
        verticalLayout_4->setContentsMargins(5, 0, 5, 5);
        auto* scroll = named<ScrollContainerWidget>(widget_3, "ScrollContainerWidget");
        coverBookGraphicsView = named<ExtGraphicView>(scroll, "coverBookGraphicsView");
        QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
        expanding.setVerticalStretch(1);
        coverBookGraphicsView->setSizePolicy(expanding);
        coverBookGraphicsView->setMinimumSize(0, 0);
        // Set explicitly so that the view does not inherit the dialog's right-to-left direction.
        coverBookGraphicsView->setLayoutDirection(Qt::LeftToRight);
        coverBookGraphicsView->setFrameShape(QFrame::NoFrame);
        verticalLayout_4->addWidget(scroll);
        verticalLayout_3->addWidget(widget_3);

        descriptionBgWidget = named<QWidget>(widget, "descriptionBgWidget");
        auto* horizontalLayout_3 = bareLayout<QHBoxLayout>(descriptionBgWidget, "horizontalLayout_3");
        label = named<QLabel>(descriptionBgWidget, "label");
        horizontalLayout_3->addWidget(label, 0, Qt::AlignHCenter | Qt::AlignVCenter);
        verticalLayout_3->addWidget(descriptionBgWidget);

        auto* widget_2 = named<QWidget>(widget, "widget_2");
        // Equal minimum and maximum fix the footer's height at 34, so extra height goes to the
        // rows above.
        widget_2->setMinimumHeight(34);
        widget_2->setMaximumHeight(34);
        widget_2->setProperty(kStyleType, QStringLiteral("veskFooterBgWidget"));
        auto* horizontalLayout_2 = bareLayout<QHBoxLayout>(widget_2, "horizontalLayout_2", 6);
        horizontalLayout_2->addItem(new QSpacerItem(306, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnNext2 = named<QPushButton>(widget_2, "btnNext2");
        btnNext2->setProperty(kStyleType, QStringLiteral("veskPushButtonNext"));
        horizontalLayout_2->addWidget(btnNext2);
        btnPrev2 = named<QPushButton>(widget_2, "btnPrev2");
        btnPrev2->setProperty(kStyleType, QStringLiteral("veskPushButtonPrev"));
        horizontalLayout_2->addWidget(btnPrev2);
        horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_3->addWidget(widget_2);

        retranslateUi(dialog);
    }

    // Sets the texts only, and needs the buttons to exist, so setupUi() calls it last.
    void retranslateUi(QWidget* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("DocumentCoverView", "DocumentCoverView"));
        // The buttons carry no text: the theme draws them.
        btnNext2->setToolTip(QCoreApplication::translate("DocumentCoverView", "Next Book"));
        btnPrev2->setToolTip(QCoreApplication::translate("DocumentCoverView", "Previous Book"));
    }
};

DocumentCoverView::DocumentCoverView(QWidget* parent)
    : FrameWidget(parent, false), ui(std::make_unique<Form>())
{
    ui->setupUi(this);
    setMinimizedButtonVisibility(false);
    enableEscapeKey(true);
    // The strip stays hidden until setDescription() brings a text that is not empty.
    ui->descriptionBgWidget->hide();

    m_zoom = new ZoomWidget(this, ZoomWidget::Horizontal);
    auto* zoomLayout = new QVBoxLayout(ui->zoomBarContainer);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    // The control was made as a child of the dialog; adding it to this layout moves it into
    // zoomBarContainer.
    zoomLayout->addWidget(m_zoom);
    connect(m_zoom, &ZoomWidget::valueChange, this, &DocumentCoverView::applyZoom);

    ExtGraphicView* view = ui->coverBookGraphicsView;
    view->setInteractive(true);
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    // The view only asks for a step. Going through the zoom control keeps the control's value in
    // line with the scale it causes.
    connect(view, &ExtGraphicView::zoomIn, this, [this] { zoomStep(true); });
    connect(view, &ExtGraphicView::zoomOut, this, [this] { zoomStep(false); });
    connect(ui->btnNext2, &QPushButton::clicked, this, &DocumentCoverView::onNextItem);
    connect(ui->btnPrev2, &QPushButton::clicked, this, &DocumentCoverView::onPreviousItem);
}

// Defined here, where Form is complete; the unique_ptr could not delete the type that the header
// only declares.
DocumentCoverView::~DocumentCoverView() = default;

QLabel* DocumentCoverView::descriptionLabel() const
{
    return ui->label;
}

void DocumentCoverView::setModel(QAbstractListModel* model, int row)
{
    if (!model) {
        m_model = nullptr;
        m_row = -1;
        // With the model gone, this leaves both buttons disabled. The last picture and title stay
        // on display.
        checkNavigationState(m_row);
        return;
    }
    m_zoom->setZoomValue(100);
    m_model = model;
    // Taken as it is, even when the model has no such row: with 3 rows and row 5, currentRow()
    // gives 5, both buttons are off and nothing is loaded.
    m_row = row;
    checkNavigationState(m_row);
    loadItemInformation(row);
}

void DocumentCoverView::showBookInfo(int row)
{
    if (row >= 0)
        m_row = row;
    // The content must be ready first, because exec() returns only after the dialog is closed.
    if (m_model) {
        checkNavigationState(m_row);
        loadItemInformation(m_row);
    }
    exec();
}

// Returning false lets each watched event go on to its target.
bool DocumentCoverView::eventFilter(QObject*, QEvent*)
{
    return false;
}

void DocumentCoverView::setDescription(const QString& desc)
{
    ui->label->setText(desc);
    ui->descriptionBgWidget->setVisible(!desc.isEmpty());
}

void DocumentCoverView::loadItemInformation(int index)
{
    if (!m_model)
        return;
    // index() gives an invalid index for a row outside the model, so the return below leaves the
    // picture, the title and m_row as they were.
    const QModelIndex item = m_model->index(index, 0);
    if (!item.isValid())
        return;
    m_row = index;
    ExtGraphicView* view = ui->coverBookGraphicsView;
    const QVariant picture = item.data(Qt::DecorationRole);
    // A row without a picture keeps the previous one in the scene, and likewise a row without a
    // title keeps the window title.
    if (picture.isValid()) {
        if (m_scene) {
            // Deletes the previous pixmap item, which the scene owns. The scene itself is made
            // once, on the first picture, and reused.
            m_scene->clear();
        } else {
            m_scene = new QGraphicsScene(this);
            view->setScene(m_scene);
        }
        view->resetTransform();
        // A value that is no picture shows as an empty one.
        const QPixmap pixmap = picture.value<QPixmap>();
        QGraphicsPixmapItem* shown = m_scene->addPixmap(pixmap);
        // Fits the scrollable area to this picture; a smaller one would otherwise keep the area of
        // a larger one before it.
        m_scene->setSceneRect(shown->boundingRect());
    }
    const QVariant title = item.data(Qt::DisplayRole);
    if (title.isValid())
        setWindowTitle(title.toString());
}

void DocumentCoverView::onNextItem()
{
    if (!m_model)
        return;
    // No bound is tested here; the limit is kept by checkNavigationState(), which disables the
    // button on the last row.
    ++m_row;
    checkNavigationState(m_row);
    loadItemInformation(m_row);
}

void DocumentCoverView::onPreviousItem()
{
    if (!m_model)
        return;
    --m_row;
    checkNavigationState(m_row);
    loadItemInformation(m_row);
}

// Both buttons start disabled, so a missing model leaves them off. With 3 rows, row 0 enables only
// next, row 1 both and row 2 only previous; row 3, one past the end, still allows previous, and
// row -1 allows neither.
void DocumentCoverView::checkNavigationState(int row)
{
    ui->btnNext2->setEnabled(false);
    ui->btnPrev2->setEnabled(false);
    if (!m_model)
        return;
    const int count = m_model->rowCount();
    ui->btnPrev2->setEnabled(row > 0 && row <= count);
    ui->btnNext2->setEnabled(row >= 0 && row + 1 < count);
}

void DocumentCoverView::zoomStep(bool in)
{
    // applyZoom() runs inside the call below when the control emits valueChange, because a
    // connection within one thread is direct. The flag therefore has to be set before the call and
    // cleared right after it, or a later use of the control would zoom about the mouse.
    m_wheelStep = true;
    if (in)
        m_zoom->onZoomIn();
    else
        m_zoom->onZoomOut();
    m_wheelStep = false;
}

void DocumentCoverView::applyZoom(float factor)
{
    ExtGraphicView* view = ui->coverBookGraphicsView;
    const QRect viewport = view->viewport()->rect();
    // The scale is absolute; the point under the mouse (or the middle, for
    // the zoom control) stays where it is on the screen.
    const QPoint at = m_wheelStep ? view->zoomPoint() : viewport.center();
    // Must be read before the transform changes, since it depends on the old scale.
    const QPointF scenePoint = view->mapToScene(at);
    // scale() multiplies the current transform; without the reset, factors 1.1 and then 1.2 would
    // give 1.32 instead of 1.2.
    view->resetTransform();
    view->scale(factor, factor);
    view->centerOn(scenePoint);
    // centerOn() has brought the anchor to the middle, and this is how far from there it belongs.
    // In a 400 by 300 viewport with the mouse at (300, 150) the offset is (100, 0). The anchor now
    // lies near (200, 150), so centring on what is at (100, 150) moves it right by 100, back under
    // the mouse. The scroll range can limit this near the picture's edges.
    const QPointF offset = QPointF(at) - QPointF(viewport.width() / 2.0, viewport.height() / 2.0);
    view->centerOn(view->mapToScene((QPointF(view->mapFromScene(scenePoint)) - offset).toPoint()));
}

} // namespace Vesk::UI::Core
