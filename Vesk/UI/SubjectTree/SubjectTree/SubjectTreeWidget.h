#pragma once

#include "platform/os/Export.h"

#include <QDataStream>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include <memory>

class ArticleViewWidget;
class QLabel;
class QStandardItemModel;

namespace Ui {
struct SubjectTree;
}

namespace Vesk {
class ITreeNode;
class SqlProxyModel;
class TreeModel;
} // namespace Vesk

namespace Vesk::UI::Core {
class DocumentCoverView;
class ILazyTextView;
} // namespace Vesk::UI::Core

namespace Vesk::UI::Document {
class DocumentWidget;
}

namespace Vesk::UI::Gallery {
class GalleryModeDelegate;
class GalleryModel;
} // namespace Vesk::UI::Gallery

namespace Vesk::UI::SubjectTree {

struct SubjectAddress;
class SubjectAddressModel;
class ArticleMedia;

// The subject-tree page: the subject tree, the tree of well-known people
// and the article tree of SubjectTree.db, each beside what its chosen node
// leads to (places in books, articles, gallery pictures). Without the file
// or one of its roots the page stays empty.
class VESK_EXPORT SubjectTreeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SubjectTreeWidget(QWidget* parent = nullptr);
    ~SubjectTreeWidget() override;

    const Ui::SubjectTree* form() const { return ui; }
    bool isInitialised() const { return initialised; }
    SubjectAddressModel* subjectAddresses() const { return subjectAddressModel; }
    SubjectAddressModel* mashahirAddresses() const { return mashahirAddressModel; }
    QStandardItemModel* articles() const { return articleModel; }
    Gallery::GalleryModel* gallery() const { return galleryModel; }
    TreeModel* subjectTree() const { return subjectTreeModel; }
    TreeModel* mashahirTree() const { return mashahirTreeModel; }
    TreeModel* articleTree() const { return articleTreeModel; }
    // The page of the subject tab now shown, and its book page.
    int resultPage() const;
    Document::DocumentWidget* currentDocument() const { return currentDocumentWidget; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onSubjectTreeActivated(const QModelIndex& index);
    void onMashahirTreeActivated(const QModelIndex& index);
    void onArticleTreeActivated(const QModelIndex& index);
    void onUserEvent(QVariant data);
    void onGalleryItemDoubleClicked(const QModelIndex& index);
    void subjectAddressCurrentChange(const QModelIndex& current, const QModelIndex& previous);
    void mashahirAddressCurrentChange(const QModelIndex& current, const QModelIndex& previous);
    void articleCurrentChanged(const QModelIndex& current, const QModelIndex& previous) const;
    void initCompleted();
    void labelLinkActivated(const QString& link);

private:
    void setResultPage(int page);
    // First node id, last node id and whether only the first counts.
    struct Range
    {
        int first;
        int last;
        bool exact;
    };
    static Range subtreeRange(const std::shared_ptr<ITreeNode>& node);
    bool openAddress(const SubjectAddress& address, Document::DocumentWidget* page) const;
    void showRefusal(const QString& passage);
    static void showArticle(const ArticleMedia& article, ArticleViewWidget* view);

    Ui::SubjectTree* ui = nullptr;
    TreeModel* subjectTreeModel = nullptr;
    TreeModel* mashahirTreeModel = nullptr;
    TreeModel* articleTreeModel = nullptr;
    SubjectAddressModel* subjectAddressModel = nullptr;
    SubjectAddressModel* mashahirAddressModel = nullptr;
    Gallery::GalleryModel* galleryModel = nullptr;
    Gallery::GalleryModeDelegate* galleryDelegate = nullptr;
    SqlProxyModel* subjectProxyModel = nullptr;
    SqlProxyModel* articleProxyModel = nullptr;
    SqlProxyModel* mashahirProxyModel = nullptr;
    QPointer<Core::DocumentCoverView> coverView;
    bool initialised = false;
    Document::DocumentWidget* currentDocumentWidget = nullptr;
    QLabel* currentPathLabel = nullptr;
    QLabel* currentCountLabel = nullptr;
    Core::ILazyTextView* currentAddressView = nullptr;
    QStandardItemModel* articleModel = nullptr;
};

// The page keeps no state of its own in a saved layout: both write and read nothing.
VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const SubjectTreeWidget& page);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, SubjectTreeWidget& page);

} // namespace Vesk::UI::SubjectTree
