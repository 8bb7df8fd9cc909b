#pragma once

#include "Vesk/UI/Gallery/GalleryTree/GalleryTreeNode.h"
#include "Vesk/UI/SlideShow/SlideShow/SlideData.h"

#include <QFuture>
#include <QItemSelection>
#include <QWidget>

class QDataStream;
class QTreeView;

namespace Vesk {
class SqlProxyModel;
class TreeModel;
} // namespace Vesk

namespace Vesk::UI::Core {
class FlashWidget;
}

namespace Vesk::UI::Gallery {

struct GalleryWidgetForm;
class GalleryModel;
class GalleryModeDelegate;

// The gallery page: the tree of categories beside the media of the chosen
// category as tiles, a picture in the slide show, a video or sound in the
// player and a flash item on its own page.
class VESK_EXPORT GalleryWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int treeTopMargin READ treeTopMargin WRITE setTreeTopMargin)
public:
    explicit GalleryWidget(QWidget* parent = nullptr);
    ~GalleryWidget() override;

    // Reads every media below the node in the background, then shows the
    // tree. The page takes one node; later calls are ignored.
    void setParentNode(std::shared_ptr<ITreeNode> node);
    QList<int> getSplitterSizes() const;
    void setSplitterSizes(const QList<int>& sizes);
    int treeTopMargin() const;
    void setTreeTopMargin(int margin);
    void setDescriptionBgColor();

    // What is shown, for the page's host and tests.
    const GalleryWidgetForm& form() const { return *ui; }
    bool isInitialized() const { return initialized; }
    int currentItemPosition() const { return currentItem; }
    Core::FlashWidget* currentFlashWidget() const { return flashWidget; }
    // Finished loading (a failed load included).
    QFuture<bool> loading() const { return loadFuture; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onTreeSelectionChanged(const QItemSelection& newSelection, const QItemSelection& oldSelection);
    void onListSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onItemDoubleClicked(const QModelIndex& index);
    void onTreeDoubleClicked(const QModelIndex& index);
    void initCompleted();
    void sliderItemChange(int index);
    void onNext();
    void onPrev();

private:
    bool load();
    void activateItem(const QModelIndex& index, bool byUser);
    void activateItemHelper(int nodeId, GalleryType type, const QString& media, const QString& description,
                            const QString& backgroundFile);
    void updateCurrentItem(const QModelIndex& index);
    void showTitle(const std::shared_ptr<ITreeNode>& node);
    void followDirection();
    void followInTree(const std::shared_ptr<ITreeNode>& node);
    // Shows the item at that position of allItems; the list stays as it is.
    void stepTo(int position);
    static std::shared_ptr<GalleryTreeNode> getRootNode(std::shared_ptr<GalleryTreeNode> node);

    GalleryWidgetForm* ui;
    TreeModel* treeModel = nullptr;
    Core::FlashWidget* flashWidget = nullptr;
    QTreeView* treeView = nullptr;
    GalleryModel* galleryModel = nullptr;
    GalleryModeDelegate* galleryDelegate = nullptr;
    QVector<SlideShow::SlideData> slides;
    QStringList slideKeys;
    bool initialized = false;
    bool syncingTree = false;
    bool slideSyncBlocked = true;
    SqlProxyModel* proxyModel = nullptr;
    std::shared_ptr<ITreeNode> parentNode;
    bool hasSeveralItems = false;
    int m_treeTopMargin = 36;
    int currentItem = 0;
    int lastSlideIndex = -1;
    GalleryItems allItems;
    GalleryItems imageItems;
    QFuture<bool> loadFuture;
};

VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const GalleryWidget& page);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, GalleryWidget& page);

} // namespace Vesk::UI::Gallery
