/*
 * Runs the gallery page from loading to display. setParentNode starts load on a pool thread, which
 * collects the items and slides; initCompleted then makes the models on the GUI thread and
 * connects the handlers. A chosen category fills the tiles, and an activated tile, a category with
 * a single item or a next/previous step ends in activateItemHelper, which picks the page by media
 * type. The lists slides, slideKeys and imageItems share one index, while currentItem is a
 * position in allItems. When the page itself moves the tree selection, syncingTree keeps that from
 * being handled as a new choice of category.
 */
#include "Vesk/UI/Gallery/GalleryWidget/GalleryWidget.h"

#include "core/models/Roles.h"
#include "core/models/SqlProxyModel.h"
#include "core/models/TreeModel.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "core/settings/ThemeValues.h"
#include "core/text/TextPreProcess.h"
#include "Vesk/UI/Core/Flash/FlashWidget.h"
#include "Vesk/UI/Core/PlayerControls/PlayerControlsWidget.h"
#include "Vesk/UI/Core/PlayerShow/PlayerShowWidget.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/Core/Utility/Utility.h"
#include "Vesk/UI/Gallery/GalleryModel/GalleryModeDelegate.h"
#include "Vesk/UI/Gallery/GalleryModel/GalleryModel.h"
#include "Vesk/UI/Gallery/GalleryWidget/GalleryWidgetForm.h"
#include "Vesk/UI/SlideShow/SlideShow/SlideShowWidget.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QStackedWidget>
#include <QtConcurrent>
#include <QTreeView>
#include <QVBoxLayout>

namespace Vesk::UI::Gallery {

namespace {
const Core::StaticInvoker registration([] { queueSerializableObjectRegistration<GalleryWidget>(); });

// Called from the loader thread as well as the GUI thread, so it must not touch widgets.
QString folder(DataProperty property)
{
    return AppConfig::instance()->getDataProperty(property);
}

// Works for tree and tile indexes alike. An invalid index, or one whose model has no such role,
// gives a null pointer, so callers test the result before using it.
std::shared_ptr<ITreeNode> nodeOf(const QModelIndex& index)
{
    return index.data(TreeNodeRole).value<std::shared_ptr<ITreeNode>>();
}

// False for a null model too, which lets the tree handlers use it as their one check before
// reading nodes.
bool declaresNodeRole(const QAbstractItemModel* model)
{
    return model && model->roleNames().contains(TreeNodeRole);
}
} // namespace

GalleryWidget::GalleryWidget(QWidget* parent) : QWidget(parent), ui(new GalleryWidgetForm)
{
    ui->setupUi(this);
    Core::grabScrollerGesture(ui->listWidgetGallery);
    // The factors favour the media pane when space is shared out, within the form's limits: the
    // tree is at most 450 wide and the media pane at least 600.
    ui->splitter->setStretchFactor(0, 4);
    ui->splitter->setStretchFactor(1, 6);
    // The page filters its own events, so eventFilter sees direction changes and key presses that
    // reach the page itself.
    installEventFilter(this);
    followDirection();
    ui->stackedWidget->setCurrentIndex(0);
    // Hidden by hand, because page 0 is already current and staying on it emits no change. From
    // then on the connection below shows the bar for index 2, the player page, and hides it for
    // other pages.
    ui->playerControlBgWidget->hide();
    ui->playerControlBgWidget->setStyleSheet(
        QStringLiteral("background-color: %1;")
            .arg(getColor(QStringLiteral("BgItemView1")), 0, QLatin1Char(' ')));
    connect(ui->stackedWidget, &QStackedWidget::currentChanged, this,
            [this](int index) { ui->playerControlBgWidget->setVisible(index == 2); });
}

GalleryWidget::~GalleryWidget()
{
    // The loader writes into the page.
    loadFuture.waitForFinished();
    // The movie's page, kept for the gallery's next movie, goes with the
    // gallery and the memory of its player with it.
    delete flashWidget;
    Core::FlashWidget::releaseKeptPage();
    // This frees just the struct of pointers; the widgets are children of the page and go with it
    // in the QWidget destructor.
    delete ui;
}

void GalleryWidget::setParentNode(std::shared_ptr<ITreeNode> node)
{
    if (!node || parentNode)
        return;
    // Set before the run starts, because load reads it on the pool thread.
    parentNode = std::move(node);
    loadFuture = QtConcurrent::run(QThreadPool::globalInstance(), [this] { return load(); });
    auto* watcher = new QFutureWatcher<void>(this);
    // Connected before setFuture, so that a load which ends at once is still reported. The slot
    // runs on the GUI thread, where the watcher lives.
    connect(watcher, &QFutureWatcher<void>::finished, this, &GalleryWidget::initCompleted);
    watcher->setFuture(QFuture<void>(loadFuture));
}

// Runs on a pool thread and fills members that the GUI side reads after the future has finished;
// it must create no widgets or models. A node that is not a GalleryTreeNode gives false with the
// lists still empty.
bool GalleryWidget::load()
{
    GallerySession session;
    try {
        auto root = std::dynamic_pointer_cast<GalleryTreeNode>(parentNode);
        if (!root)
            return false;
        allItems = root->getItems(true);
        // The tree model asks for the top level at once; load it here too.
        for (const auto& child : root->children())
            child->childCount();
        const QString images = folder(DataProperty::GalleryImages);
        for (const GalleryItem& item : qAsConst(allItems)) {
            if (item.first->type() != Image)
                continue;
            SlideShow::SlideData slide;
            slide.imagePath = GalleryModeDelegate::mediaPath(images, item.first->media());
            slides.append(slide);
            // The node id is part of the key because one picture can be filed under several
            // categories: a.png under nodes 4 and 12 gives keys ending in a.png4 and a.png12,
            // hence two slides. activateItemHelper builds its key the same way, so change both
            // together.
            slideKeys.append(slide.imagePath + QString::number(item.second->data(0, IdRole).toInt()));
            // Appended in the same pass as the slide and its key, so that one index fits all three
            // lists.
            imageItems.append(item);
        }
        return true;
    } catch (const std::exception&) {
        // All four lists are emptied together, so a failure halfway leaves no slide without its
        // key or item.
        allItems.clear();
        imageItems.clear();
        slides.clear();
        slideKeys.clear();
        return false;
    }
}

void GalleryWidget::initCompleted()
{
    // After a failed load the page stays without models and initialized stays false.
    if (!loadFuture.result())
        return;
    // Made here, so that they belong to the GUI thread.
    treeModel = new TreeModel(parentNode, this, false);
    proxyModel = sqlProxyModelHelper(treeModel, this);
    galleryModel = new GalleryModel(this);
    galleryDelegate = new GalleryModeDelegate(this);
    ui->slideShowWidget->setSlideList(slides);
    ui->galleryTreeWidget->setModels(treeModel, proxyModel,
                                     [this](const QString& text) { proxyModel->setFilter(text); });
    ui->listWidgetGallery->setItemDelegate(galleryDelegate);
    ui->listWidgetGallery->setModel(galleryModel);
    treeView = ui->galleryTreeWidget->getTreeView();

    // A view gets a new selection model when its model is set, so these connections must come
    // after setModels and setModel; made earlier, they would listen to an object no longer in use.
    connect(treeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &GalleryWidget::onTreeSelectionChanged);
    connect(treeView, &QTreeView::doubleClicked, this, &GalleryWidget::onTreeDoubleClicked);
    connect(ui->listWidgetGallery->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &GalleryWidget::onListSelectionChanged);
    connect(ui->listWidgetGallery, &QListView::doubleClicked, this, &GalleryWidget::onItemDoubleClicked);
    connect(ui->PlayerControls, &Core::PlayerControlsWidget::nextClicked, this, &GalleryWidget::onNext);
    connect(ui->PlayerControls, &Core::PlayerControlsWidget::prevClicked, this, &GalleryWidget::onPrev);
    connect(ui->slideShowWidget, &SlideShow::SlideShowWidget::changeItem, this,
            &GalleryWidget::sliderItemChange);
    // Set before the first category is selected, since onTreeSelectionChanged returns at once
    // while it is false and the page would open without tiles.
    initialized = true;

    const QModelIndex first = treeModel->index(0, 0, QModelIndex());
    if (first.isValid())
        treeView->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
}

void GalleryWidget::onTreeSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    // followInTree moves the selection with syncingTree set. Without this return, following an
    // item would refill the tiles and leave the page just opened.
    if (!initialized || syncingTree || !treeView->selectionModel())
        return;
    const QModelIndexList selected = treeView->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || !declaresNodeRole(treeModel))
        return;
    auto node = std::dynamic_pointer_cast<GalleryTreeNode>(nodeOf(selected.first()));
    if (!node)
        return;
    ui->slideShowWidget->pauseSlide();
    GalleryItems items;
    try {
        items = node->getItems(true);
    } catch (const std::exception&) {
        // A damaged category shows as empty.
    }
    galleryModel->setItems(items);
    // The line above the tiles describes the tile chosen; none is now.
    ui->listDescLabel->clear();
    // Kept for Backspace in eventFilter, which goes back to the tiles only when there is a choice
    // among them.
    hasSeveralItems = items.size() > 1;
    // A category with one item opens it directly, but with byUser false, so a video or sound is
    // loaded and not started. No items or several lead to the tile page.
    if (items.size() == 1)
        activateItem(galleryModel->index(0, 0), false);
    else
        ui->stackedWidget->setCurrentIndex(0);
}

void GalleryWidget::onTreeDoubleClicked(const QModelIndex& index)
{
    if (!declaresNodeRole(treeModel))
        return;
    auto node = std::dynamic_pointer_cast<GalleryTreeNode>(nodeOf(index));
    if (!node)
        return;
    GalleryItems items;
    try {
        items = node->getItems(true);
    } catch (const std::exception&) {
        return;
    }
    // Only starts playback; the source was set when the item was activated, which selecting a
    // category with a single item does. With two or more items the double click has nothing
    // definite to play.
    if (items.size() == 1 && (items.first().first->type() == Video || items.first().first->type() == Sound))
        ui->PlayerControls->play();
}

void GalleryWidget::onListSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    const QModelIndexList selected = ui->listWidgetGallery->selectionModel()->selectedIndexes();
    // An emptied selection leaves the text alone; onTreeSelectionChanged clears it when the tiles
    // are replaced.
    if (!selected.isEmpty())
        ui->listDescLabel->setText(selected.first().data(DescriptionRole).toString());
}

void GalleryWidget::onItemDoubleClicked(const QModelIndex& index)
{
    activateItem(index, true);
}

// Opens the item behind a tile. With byUser true it also moves the tree to the item's category and
// starts a sound or video; an index without a node changes nothing on the page.
void GalleryWidget::activateItem(const QModelIndex& index, bool byUser)
{
    // Starts out true, so slide changes reported before the first activation move neither the
    // title nor the tree.
    slideSyncBlocked = false;
    const auto node = nodeOf(index);
    if (!node)
        return;
    const int nodeId = node->data(0, IdRole).toInt();
    const auto type = GalleryType(index.data(TypeRole).toInt());
    // Comes before play() below, because this call gives the player its source.
    activateItemHelper(nodeId, type, index.data(MediaRole).toString(), index.data(DescriptionRole).toString(),
                       index.data(BackgroundFileRole).toString());
    showTitle(node);
    if (byUser) {
        followInTree(node);
        if (type == Sound || type == Video)
            ui->PlayerControls->play();
    }
    // The index is still usable here because syncingTree stopped followInTree from refilling the
    // tile model, which would have made it stale.
    updateCurrentItem(index);
}

// Shows one item on the page for its type: 1 for pictures, 2 for video and sound, 3 for flash. It
// takes plain values instead of an index, so stepTo can show items that are not among the current
// tiles.
void GalleryWidget::activateItemHelper(int nodeId, GalleryType type, const QString& media,
                                       const QString& description, const QString& backgroundFile)
{
    switch (type) {
    case Image: {
        const QString key = GalleryModeDelegate::mediaPath(folder(DataProperty::GalleryImages), media) +
                            QString::number(nodeId);
        // Finds the slide made by load for this picture in this category; without a match the
        // slide show keeps its present slide.
        const int i = slideKeys.indexOf(key);
        if (i >= 0)
            ui->slideShowWidget->showSlide(i);
        ui->slideShowWidget->setDescription(description);
        ui->stackedWidget->setCurrentIndex(1);
        break;
    }
    case Video:
        ui->PlayerShow->setMediaType(Core::PlainVideo);
        ui->PlayerControls->setSource(
            GalleryModeDelegate::mediaPath(folder(DataProperty::GalleryVideos), media));
        ui->stackedWidget->setCurrentIndex(2);
        break;
    case Sound: {
        ui->PlayerShow->setMediaType(Core::FramedSlide);
        ui->PlayerControls->setSource(
            GalleryModeDelegate::mediaPath(folder(DataProperty::GallerySounds), media));
        // A speaker picture named but not on disk shows the default one, not
        // the picture of the sound shown before (the show keeps its picture
        // when a file is missing).
        QString picture =
            backgroundFile.isEmpty()
                ? QString()
                : GalleryModeDelegate::mediaPath(folder(DataProperty::GalleryImages), backgroundFile);
        if (picture.isEmpty() || !QFileInfo::exists(picture))
            picture = QStringLiteral(":/Resources/images/DefaultSoundBg.png");
        ui->PlayerShow->setSpokemanImage(picture);
        ui->stackedWidget->setCurrentIndex(2);
        break;
    }
    case Flash: {
        QString file = GalleryModeDelegate::mediaPath(folder(DataProperty::GalleryFlash), media);
        // A movie not found in the flash folder is looked for under the videos; that second path
        // is used without another check.
        if (!QFileInfo::exists(file))
            file = GalleryModeDelegate::mediaPath(folder(DataProperty::GalleryVideos), media);
        // The old movie widget is taken out of the layout and deleted first, so flashBgWidget
        // holds one movie at a time.
        if (flashWidget) {
            ui->horizontalLayout_7->removeWidget(flashWidget);
            delete flashWidget;
        }
        flashWidget = new Core::FlashWidget(ui->flashBgWidget);
        ui->horizontalLayout_7->addWidget(flashWidget);
        flashWidget->setFlashFilePath(file, true);
        ui->stackedWidget->setCurrentIndex(3);
        break;
    }
    default:
        break;
    }
}

// Translates a tile into a position in allItems by media id. With ids 7, 9 and 12, a tile with id
// 9 sets currentItem to 1, and the next step shows 12. The first match wins, and without a match
// the position stays.
void GalleryWidget::updateCurrentItem(const QModelIndex& index)
{
    const int id = index.data(IdRole).toInt();
    for (int i = 0; i < allItems.size(); ++i) {
        if (allItems.at(i).first->id() == id) {
            currentItem = i;
            return;
        }
    }
}

void GalleryWidget::followInTree(const std::shared_ptr<ITreeNode>& node)
{
    if (!treeView || !treeModel || !node)
        return;
    // setCurrentIndex emits the selection change before it returns, so the flag needs to cover
    // just this stretch.
    syncingTree = true;
    // Walks down from the root, so that a category not shown yet is found too.
    const QModelIndex index = node->index(treeModel);
    if (index.isValid()) {
        treeView->scrollTo(index, QAbstractItemView::EnsureVisible);
        treeView->setCurrentIndex(index);
    }
    syncingTree = false;
}

void GalleryWidget::onNext()
{
    // There is no wrapping: with 5 items, position 4 is the last and the step is ignored. An empty
    // list returns here too, as 0 + 1 >= 0.
    if (currentItem < 0 || currentItem + 1 >= allItems.size())
        return;
    stepTo(currentItem + 1);
}

void GalleryWidget::onPrev()
{
    if (currentItem <= 0 || currentItem > allItems.size())
        return;
    stepTo(currentItem - 1);
}

// Expects a position within allItems, which onNext and onPrev check. It does not call play(), so a
// video or sound reached this way gets its source without being started here.
void GalleryWidget::stepTo(int position)
{
    currentItem = position;
    const GalleryItem& item = allItems.at(currentItem);
    activateItemHelper(item.second->data(0, IdRole).toInt(), item.first->type(), item.first->media(),
                       item.first->description(), item.first->backgroundFile());
    // The bar names what is now shown, not what was shown before the step.
    showTitle(item.second);
    followInTree(item.second);
}

void GalleryWidget::sliderItemChange(int index)
{
    // Drops repeats of the same slide and indexes outside imageItems, whose order is that of the
    // slides.
    if (slideSyncBlocked || index == lastSlideIndex || index < 0 || index >= imageItems.size())
        return;
    lastSlideIndex = index;
    // The show moved on by itself: the title names the picture now shown.
    showTitle(imageItems.at(index).second);
    followInTree(imageItems.at(index).second);
}

void GalleryWidget::showTitle(const std::shared_ptr<ITreeNode>& node)
{
    const QString title =
        node ? Vesk::Utility::TextPreProcess::localizeDigit(node->getTitle(), QLocale()) : QString();
    // Titles up to 22 characters stay whole. One of 23 becomes 19 characters and three dots, 22
    // again, and the tooltip keeps the full text. A null node clears both.
    ui->titleLabel->setText(title.size() > 22 ? title.left(19) + QStringLiteral("...") : title);
    ui->titleLabel->setToolTip(title);
}

void GalleryWidget::followDirection()
{
    // The tiles' pane is laid out left to right for its scroll bars; the
    // tiles themselves run as the interface reads, the first at its start.
    ui->listWidgetGallery->setLayoutDirection(layoutDirection());
}

bool GalleryWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::LayoutDirectionChange)
        followDirection();
    // Key presses arrive here when the page has the focus or a child widget passed them on.
    // Backspace leaves the opened item for the tiles.
    if (watched == this && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace && hasSeveralItems) {
        ui->slideShowWidget->pauseSlide();
        ui->stackedWidget->setCurrentIndex(0);
    }
    // The base class returns false, so the events handled above still go on to their normal
    // handlers.
    return QWidget::eventFilter(watched, event);
}

// Returns the ancestor directly below the topmost node, or the node itself if it is there already.
// For a chain R, A, B, starting at B gives result B, p A, g R; one round makes them A, R and null,
// and A is returned. A null node or one without a parent comes back unchanged.
std::shared_ptr<GalleryTreeNode> GalleryWidget::getRootNode(std::shared_ptr<GalleryTreeNode> node)
{
    if (!node || !node->getParent())
        return node;
    std::shared_ptr<ITreeNode> result = node;
    std::shared_ptr<ITreeNode> p = node->getParent();
    std::shared_ptr<ITreeNode> g = p->getParent();
    while (g) {
        result = p;
        p = g;
        g = g->getParent();
    }
    return std::dynamic_pointer_cast<GalleryTreeNode>(result);
}

QList<int> GalleryWidget::getSplitterSizes() const
{
    return ui->splitter->sizes();
}

void GalleryWidget::setSplitterSizes(const QList<int>& sizes)
{
    ui->splitter->setSizes(sizes);
}

int GalleryWidget::treeTopMargin() const
{
    return m_treeTopMargin;
}

void GalleryWidget::setTreeTopMargin(int margin)
{
    m_treeTopMargin = margin;
    // The form starts this layout with a top margin of 36, the same as the initial
    // m_treeTopMargin; keep the two equal, or the getter is wrong until the first call.
    ui->verticalLayout->setContentsMargins(0, margin, 0, 0);
}

void GalleryWidget::setDescriptionBgColor()
{
    const QString colour = getColor(QStringLiteral("BgItemView1"));
    // The id selector keeps the colour on the bar itself and off the label inside it; it must
    // match the object name given in the form.
    ui->listDescBgWidget->setStyleSheet(
        QStringLiteral("#listDescBgWidget{background-color: %1;}").arg(colour, 0, QLatin1Char(' ')));
    ui->listDescBgWidget_2->setStyleSheet(
        QStringLiteral("#listDescBgWidget_2{background-color: %1;}").arg(colour, 0, QLatin1Char(' ')));
}

// Writes nothing, and its counterpart reads nothing. A field added to one must be added to the
// other in the same order, or the values that follow in the stream are misread.
QDataStream& operator<<(QDataStream& stream, const GalleryWidget&)
{
    return stream;
}

QDataStream& operator>>(QDataStream& stream, GalleryWidget&)
{
    return stream;
}

} // namespace Vesk::UI::Gallery
