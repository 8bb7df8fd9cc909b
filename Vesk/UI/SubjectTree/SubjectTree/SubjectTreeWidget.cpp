/*
 * Runs a page of three trees and shows what the chosen node leads to: book passages, articles or
 * pictures. A node chosen in a tree or in its filter list reaches one of the three activated
 * handlers, which ask SubjectTreeService for the related data, fill the models and show the first
 * result at once. Moving to another address goes through the current-change handlers, which open
 * the book at the passage or show the passage alone. The constructor builds the models and ends
 * with initCompleted, which connects everything and sets initialised, the flag the tree handlers
 * test first.
 */
#include "Vesk/UI/SubjectTree/SubjectTree/SubjectTreeWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IRange.h"
#include "core/document/PhraseIndex.h"
#include "core/document/StringDocument.h"
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/models/ImageListModel.h"
#include "core/models/Roles.h"
#include "core/models/SqlProxyModel.h"
#include "core/models/TreeModel.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "core/settings/ThemeValues.h"
#include "core/text/TextPreProcess.h"
#include "Vesk/UI/Core/CoverView/DocumentCoverView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/Core/Utility/Utility.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Gallery/GalleryModel/GalleryModeDelegate.h"
#include "Vesk/UI/Gallery/GalleryModel/GalleryModel.h"
#include "Vesk/UI/SubjectTree/ArticleView/ArticleViewWidget.h"
#include "Vesk/UI/SubjectTree/SubjectAddressModel/SubjectAddressModel.h"
#include "Vesk/UI/SubjectTree/SubjectTree/SubjectTreeForm.h"
#include "Vesk/UI/SubjectTree/SubjectTreeService/SubjectTreeService.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QUrl>

#include <memory>

namespace Vesk::UI::SubjectTree {

namespace {

const Core::StaticInvoker registration([] { queueSerializableObjectRegistration<SubjectTreeWidget>(); });

// An article entry keeps its article id here.
constexpr int ArticleIdRole = Qt::UserRole + 1;

QString localized(const QString& text)
{
    return Vesk::Utility::TextPreProcess::localizeDigit(text, QLocale());
}

// Gives null both for an index without a node and for a node of another type, so the callers need
// just one test before they use the result.
template <class T> std::shared_ptr<T> nodeOf(const QModelIndex& index)
{
    return std::dynamic_pointer_cast<T>(index.data(TreeNodeRole).value<std::shared_ptr<ITreeNode>>());
}

QString pathLink(const char* scheme, int nodeId, const QString& path)
{
    // The link reads scheme, two semicolons, id: "pathInTree" and 42 give "pathInTree;;42", which
    // labelLinkActivated splits again. The path goes in last, so a percent sign followed by a
    // digit in it is not taken for a place marker.
    return QStringLiteral("<a href=\"%1;;%2\" style=\"text-decoration:none\">%3</a>")
        .arg(QString::fromLatin1(scheme))
        .arg(nodeId)
        .arg(path.toHtmlEscaped());
}

QString countText(int count)
{
    // The only marker carries the number 2, yet one arg call fills it, because QString::arg
    // replaces the lowest-numbered marker left. The L asks for the default locale's digits and
    // grouping, so 1234 becomes 1,234 in US English.
    return vesk::tr(" Subject Results Found: %L2").arg(count);
}

// The count a label shows, kept with it, so that a language switch writes
// it again.
const char kCountProperty[] = "veskResultCount";

void showCount(QLabel* label, int count)
{
    label->setProperty(kCountProperty, count);
    label->setText(countText(count));
}

// A file named by the data file, in the gallery's folder: names that would
// lead out of the folder are refused.
QString fileInFolder(const QString& folder, const QString& name)
{
    // Backslashes become slashes first, so that a name written with either separator is resolved
    // the same way on each platform.
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString root = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + relative);
    // The slash after the root matters: with the root /data/pics, the name ../pics2/a.png resolves
    // to /data/pics2/a.png, which begins with the root's text but lies outside it. A name such as
    // sub/../a.png resolves to /data/pics/a.png and is accepted.
    if (path != root && !path.startsWith(root + QLatin1Char('/')))
        return QString();
    return path;
}

} // namespace

// Builds the form, then the models, then calls initCompleted. If the service lacks one of the
// three roots, the constructor returns early: the form exists, but nothing is connected and
// initialised is not set.
SubjectTreeWidget::SubjectTreeWidget(QWidget* parent) : QWidget(parent), ui(new Ui::SubjectTree)
{
    ui->setupUi(this);
    Core::grabScrollerGesture(ui->articleListView);
    Core::grabScrollerGesture(ui->listWidgetGallery);
    Core::grabScrollerGesture(ui->textEdit_3);
    for (Document::DocumentWidget* page :
         {ui->documentWidget, ui->documentWidget_2, ui->mashahirDocumentWidget}) {
        page->setVisibleTocPane(false);
        page->setVisibleFindPane(false);
        page->setVisiblePageMark(false);
        page->setVisibleSettingPane(false);
    }
    ui->baseTabWidget->setCornerWidget(Core::createMarginTabWidget(ui->baseTabWidget), Qt::TopLeftCorner);
    for (QSplitter* splitter : {ui->subjectSplitter, ui->mashahirSplitter, ui->articleSplitter}) {
        splitter->setStretchFactor(0, 3);
        splitter->setStretchFactor(1, 8);
        // The same share from the start, not only for space added later.
        splitter->setSizes({3000, 8000});
    }
    // The colour is read once, while the page is built. Each rule names its widget by object name,
    // so the background does not spread to the child widgets; a renamed widget would lose its
    // colour.
    const QString item = getColor(QStringLiteral("BgItemView1"));
    ui->pathBgWidget->setStyleSheet(QStringLiteral("#pathBgWidget{background-color: %1;}").arg(item));
    ui->pathBgWidget_2->setStyleSheet(QStringLiteral("#pathBgWidget_2{background-color: %1;}").arg(item));
    ui->pathBgWidget_3->setStyleSheet(QStringLiteral("#pathBgWidget_3{background-color: %1;}").arg(item));
    ui->label_3->setStyleSheet(QStringLiteral("#label_3{background-color: %1;}").arg(item));
    ui->label_3->setText(vesk::tr("No Permission for display book"));
    // Both stay hidden until a subject node is chosen: onSubjectTreeActivated then shows the
    // result area, and the path bar only if there are addresses.
    ui->othersBgWidget->hide();
    ui->pathBgWidget->hide();

    auto& service = SubjectTreeService::getInstance();
    auto subjectRoot = service.getTreeRoot();
    if (!subjectRoot)
        return;
    subjectTreeModel = new TreeModel(subjectRoot, this, false);
    auto mashahirRoot = service.getMashahirRoot();
    if (!mashahirRoot)
        return;
    mashahirTreeModel = new TreeModel(mashahirRoot, this, false);
    auto articleRoot = service.getArticleRoot();
    if (!articleRoot)
        return;
    articleTreeModel = new TreeModel(articleRoot, this, false);
    subjectProxyModel = sqlProxyModelHelper(subjectTreeModel, this);
    mashahirProxyModel = sqlProxyModelHelper(mashahirTreeModel, this);
    articleProxyModel = sqlProxyModelHelper(articleTreeModel, this);
    subjectAddressModel = new SubjectAddressModel(this);
    mashahirAddressModel = new SubjectAddressModel(this);
    galleryModel = new Gallery::GalleryModel(this);
    galleryDelegate = new Gallery::GalleryModeDelegate(this);
    galleryDelegate->setShowIcon(false);
    galleryDelegate->setItemSize(300, 300);
    initCompleted();
}

SubjectTreeWidget::~SubjectTreeWidget()
{
    // The cover window has no parent.
    delete coverView;
    delete ui;
}

// Connects the models, views and handlers. It relies on the models the constructor has made, and
// sets initialised as its last step, so that a handler which sees the flag can use all of them.
void SubjectTreeWidget::initCompleted()
{
    // The article tree model is the last of the three to be made, so having it means that the
    // other two exist as well.
    if (!SubjectTreeService::getInstance().getTreeRoot() || !articleTreeModel)
        return;
    // Makes one callback for each panel, bound to that panel's own proxy, so that text typed in
    // one filter leaves the other two trees alone.
    auto filterOf = [](SqlProxyModel* proxy) { return [proxy](QString text) { proxy->setFilter(text); }; };
    ui->subjectTree->setModels(subjectTreeModel, subjectProxyModel, filterOf(subjectProxyModel));
    ui->mashahirTree->setModels(mashahirTreeModel, mashahirProxyModel, filterOf(mashahirProxyModel));
    ui->articleTree->setModels(articleTreeModel, articleProxyModel, filterOf(articleProxyModel));
    ui->listWidgetGallery->setItemDelegate(galleryDelegate);
    ui->listWidgetGallery->setModel(galleryModel);

    connect(ui->listWidgetGallery, &QListView::doubleClicked, this,
            &SubjectTreeWidget::onGalleryItemDoubleClicked);
    // A single click shows a node, as Enter and a double click do; the
    // double click's own activation does not load the node shown again.
    auto showOnClick = [this](QAbstractItemView* view, auto slot) {
        // Both lambdas share this index, one for each view, which is why it lives on the heap
        // after the function returns. A persistent index follows its row when rows move and turns
        // invalid when the row goes.
        auto shown = std::make_shared<QPersistentModelIndex>();
        connect(view, &QAbstractItemView::clicked, this, [this, shown, slot](const QModelIndex& index) {
            *shown = index;
            (this->*slot)(index);
        });
        // A double click sends clicked first and activated later. The first has already stored the
        // index, so the second finds it equal and returns; Enter on another node finds a different
        // index and loads it.
        connect(view, &QAbstractItemView::activated, this, [this, shown, slot](const QModelIndex& index) {
            if (index.isValid() && QModelIndex(*shown) == index)
                return;
            *shown = index;
            (this->*slot)(index);
        });
    };
    showOnClick(ui->subjectTree->getTreeView(), &SubjectTreeWidget::onSubjectTreeActivated);
    showOnClick(ui->mashahirTree->getTreeView(), &SubjectTreeWidget::onMashahirTreeActivated);
    showOnClick(ui->articleTree->getTreeView(), &SubjectTreeWidget::onArticleTreeActivated);
    // The filter lists show rows of the same trees: a row chosen there is the node itself.
    auto fromList = [](Core::TreeWidget* panel, SqlProxyModel* proxy, auto slot, SubjectTreeWidget* page) {
        auto shown = std::make_shared<QPersistentModelIndex>();
        // The stored index belongs to the proxy, as does the one compared with it. Only the
        // handler gets the source index, because it expects a row of the tree model. A click
        // passes true and reloads even the same row.
        auto show = [page, proxy, slot, shown](const QModelIndex& index, bool again) {
            if (!again && index.isValid() && QModelIndex(*shown) == index)
                return;
            *shown = index;
            (page->*slot)(proxy->mapToSource(index));
        };
        connect(panel->getListView(), &QListView::clicked, page,
                [show](const QModelIndex& index) { show(index, true); });
        connect(panel->getListView(), &QListView::activated, page,
                [show](const QModelIndex& index) { show(index, false); });
    };
    fromList(ui->subjectTree, subjectProxyModel, &SubjectTreeWidget::onSubjectTreeActivated, this);
    fromList(ui->mashahirTree, mashahirProxyModel, &SubjectTreeWidget::onMashahirTreeActivated, this);
    fromList(ui->articleTree, articleProxyModel, &SubjectTreeWidget::onArticleTreeActivated, this);

    // The first two calls pass the same model, so a single setData fills the lists of both result
    // pages. The model is set before the selection model is asked for, so that the connection is
    // made to the one in use with that model.
    auto wire = [this](Core::LazyTextViewWidget* holder, SubjectAddressModel* model, auto currentSlot) {
        Core::ILazyTextView* view = holder->lazyTextView();
        view->setModel(model);
        view->setItemSelectionMode(QAbstractItemView::SingleSelection);
        connect(view, &Core::ILazyTextView::userEvent, this, &SubjectTreeWidget::onUserEvent,
                Qt::UniqueConnection);
        if (QItemSelectionModel* selection = view->itemSelectionModel())
            connect(selection, &QItemSelectionModel::currentChanged, this, currentSlot);
    };
    wire(ui->addressLazyTextView, subjectAddressModel, &SubjectTreeWidget::subjectAddressCurrentChange);
    wire(ui->addressLazyTextView_2, subjectAddressModel, &SubjectTreeWidget::subjectAddressCurrentChange);
    wire(ui->mashahirLazyTextView, mashahirAddressModel, &SubjectTreeWidget::mashahirAddressCurrentChange);

    for (QLabel* label : {ui->subjectPathLabel, ui->subjectPathLabel_2, ui->mashahirPathLabel})
        connect(label, &QLabel::linkActivated, this, &SubjectTreeWidget::labelLinkActivated);

    articleModel = new QStandardItemModel(this);
    ui->articleListView->setModel(articleModel);
    // Must follow setModel, because a Qt item view gets a new selection model with each model, and
    // a connection made earlier would stay on the old one.
    connect(ui->articleListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SubjectTreeWidget::articleCurrentChanged);
    initialised = true;
}

int SubjectTreeWidget::resultPage() const
{
    return ui->stackedWidget->currentIndex();
}

// Switches the page and the four current pointers together. The address handlers work through
// these pointers, so a page changed directly on stackedWidget would leave them writing to the
// hidden widgets.
void SubjectTreeWidget::setResultPage(int page)
{
    ui->stackedWidget->setCurrentIndex(page);
    if (page == 0) {
        currentDocumentWidget = ui->documentWidget;
        currentPathLabel = ui->subjectPathLabel;
        currentCountLabel = ui->subjectWidgetCountlabel;
        currentAddressView = ui->addressLazyTextView->lazyTextView();
    } else {
        currentDocumentWidget = ui->documentWidget_2;
        currentPathLabel = ui->subjectPathLabel_2;
        currentCountLabel = ui->subjectWidgetCountlabel_2;
        currentAddressView = ui->addressLazyTextView_2->lazyTextView();
    }
}

// Turns a node into the span of ids covering its whole subtree, which relies on ids being numbered
// in tree order. A node with id 12, with children and a next sibling 20, gives 12 to 19. A node
// without children gives its own id, with exact set.
SubjectTreeWidget::Range SubjectTreeWidget::subtreeRange(const std::shared_ptr<ITreeNode>& node)
{
    const int first = node->data(0, IdRole).toInt();
    if (node->childCount() == 0)
        return {first, -1, true};
    std::shared_ptr<ITreeNode> following = node->getNextSibling();
    // A last child has no next sibling, so the search climbs until an ancestor has one: the
    // subtree ends just before that ancestor's sibling.
    for (auto up = node->getParent(); !following && up; up = up->getParent())
        following = up->getNextSibling();
    // When nothing follows the node anywhere in the tree there is no id to stop at, and last is
    // -1.
    return {first, following ? following->data(0, IdRole).toInt() - 1 : -1, false};
}

void SubjectTreeWidget::onSubjectTreeActivated(const QModelIndex& index)
{
    if (!initialised)
        return;
    const auto node = nodeOf<SubjectTreeNode>(index);
    if (!node)
        return;
    auto& service = SubjectTreeService::getInstance();
    const Range range = subtreeRange(node);
    const auto addresses = service.getSubjectAddressRelations(range.first, range.last, range.exact);
    // Articles and pictures are asked for by the node's own id alone, while the addresses above
    // cover the whole subtree.
    const auto articleRelations = service.getArticleRelations(node->getId(), 0, true);
    const auto mediaRelations = service.getMediaRelations(node->getId(), 0, true);

    // Comes before anything is shown, because it decides which label, list and document widget the
    // current pointers name. Either an article or a picture is enough for page 1.
    setResultPage(!mediaRelations.isEmpty() || !articleRelations.isEmpty() ? 1 : 0);
    subjectAddressModel->setData(addresses);
    showCount(currentCountLabel, addresses.size());
    ui->pathBgWidget->setVisible(!addresses.isEmpty());
    if (!addresses.isEmpty()) {
        const QModelIndex first = subjectAddressModel->index(0, 0);
        currentPathLabel->setText(
            pathLink("pathInTree", first.data(IdRole).toInt(), first.data(TreePathRole).toString()));
        // Selecting a row does not make it the current one, so currentChanged is not sent. The
        // handler is therefore called by hand below to show the first address.
        if (QItemSelectionModel* selection = currentAddressView->itemSelectionModel())
            selection->select(first, QItemSelectionModel::ClearAndSelect);
        subjectAddressCurrentChange(first, QModelIndex());
    }

    articleModel->clear();
    for (const auto& relation : articleRelations) {
        const auto article = service.getArticleMedia(relation->ArticleId);
        if (!article)
            continue; // a relation to an article the file does not have
        // The model takes ownership of the entry in appendRow, and the clear call above deletes
        // the entries of the node shown before.
        auto* entry = new QStandardItem(article->ArticleName);
        entry->setData(relation->ArticleId, ArticleIdRole);
        articleModel->appendRow(entry);
    }
    if (articleModel->rowCount() > 0) {
        const QModelIndex first = articleModel->index(0, 0);
        ui->articleListView->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
        articleCurrentChanged(first, QModelIndex());
    }

    QVector<int> media;
    for (const auto& relation : mediaRelations)
        media << relation->MediaId;
    galleryModel->setItemsId(media);

    // Take the pages out and put them back in order; then drop the empty ones.
    QTabWidget* tabs = ui->resultTabWidget;
    // removeTab takes a page out without deleting it, so the same widgets can be added again for
    // every node. A page dropped the last time gives -1 and is skipped.
    for (QWidget* page : {ui->ArticleResultTab, ui->imageResultTab}) {
        const int at = tabs->indexOf(page);
        if (at >= 0)
            tabs->removeTab(at);
    }
    tabs->addTab(ui->ArticleResultTab, QCoreApplication::translate("SubjectTree", "Articles"));
    tabs->addTab(ui->imageResultTab, QCoreApplication::translate("SubjectTree", "images"));
    ui->othersBgWidget->show();
    // Index 2 goes before index 1, because removing a tab shifts those after it. With pictures but
    // no articles, only index 1 is removed and the pictures move from 2 to 1.
    if (mediaRelations.isEmpty())
        tabs->removeTab(2);
    if (articleRelations.isEmpty())
        tabs->removeTab(1);
}

// Works as the subject handler does, but with one fixed set of widgets, so no page has to be
// picked first.
void SubjectTreeWidget::onMashahirTreeActivated(const QModelIndex& index)
{
    if (!initialised)
        return;
    const auto node = nodeOf<MashahirTreeNode>(index);
    if (!node)
        return;
    const Range range = subtreeRange(node);
    const auto addresses =
        SubjectTreeService::getInstance().getMashahirAddressRelations(range.first, range.last, range.exact);
    // Written before the test for an empty list, so that a node without addresses shows a count of
    // 0.
    showCount(ui->mashahirWidgetCountlabel, addresses.size());
    mashahirAddressModel->setData(addresses);
    if (addresses.isEmpty())
        return;
    const QModelIndex first = mashahirAddressModel->index(0, 0);
    ui->mashahirPathLabel->setText(
        pathLink("pathInTreeMashahir", first.data(IdRole).toInt(), first.data(TreePathRole).toString()));
    if (QItemSelectionModel* selection = ui->mashahirLazyTextView->lazyTextView()->itemSelectionModel())
        selection->select(first, QItemSelectionModel::ClearAndSelect);
    mashahirAddressCurrentChange(first, QModelIndex());
}

void SubjectTreeWidget::onArticleTreeActivated(const QModelIndex& index)
{
    if (!initialised)
        return;
    const auto node = nodeOf<ArticleTreeNode>(index);
    if (!node)
        return;
    const auto article = SubjectTreeService::getInstance().getArticleMedia(node->getArticleId());
    if (article) {
        showArticle(*article, ui->articleViewWidget);
    } else {
        // Empties the view, so that the article of the node chosen before does not stay beside a
        // node that has none.
        ui->articleViewWidget->setDescription(QString());
        ui->articleViewWidget->setLink(QString());
        ui->articleViewWidget->setImage(QString());
    }
}

// Finds the book by series and volume, shows it in the given page and scrolls to the passage. The
// result is false only when there is no book to show.
bool SubjectTreeWidget::openAddress(const SubjectAddress& address, Document::DocumentWidget* page) const
{
    const QString documentId = Vesk::Library::LibraryService::getInstance()->getDocumentIdBySeriesAndVolume(
        address.BookId, address.VolId);
    if (documentId.isEmpty())
        return false;
    const auto document = Vesk::Document::IDocumentFactory::instance()->createReusableDocument(documentId);
    if (!document)
        return false;
    page->setDocument(document, nullptr, nullptr, Document::DocumentWidget::FilterFunction());
    const auto range = Vesk::Document::PhraseIndex::findRange(*document, address.Section, address.StartPage,
                                                              address.StartPos, address.Lenght);
    // The book is already open at this point, so a passage that cannot be found in it still counts
    // as opened, without a scroll.
    if (!range)
        return true;
    page->scrollToRange(range, QAbstractItemView::EnsureVisible);
    page->updateViewByRange(range);
    return true;
}

void SubjectTreeWidget::showRefusal(const QString& passage)
{
    // The message and the passage as a small book of their own: the book
    // itself is never shown.
    const QString message = QStringLiteral("<p class=\"%1\">%2</p>")
                                .arg(QStringLiteral("HtmlMessage"),
                                     vesk::tr("No Permission for display book").toHtmlEscaped());
    // Goes to the widget of the result page in use, in place of a book. The message and the
    // passage are two entries of one list, in that order.
    currentDocumentWidget->setDocument(
        std::make_shared<Vesk::Document::StringListDocument::StringDocument>(QStringList{message, passage},
                                                                              QLocale()),
        Vesk::Document::ItemUnit::Parag);
}

// Reached in two ways: from the selection models of both subject lists when the user moves, and
// directly for the first address of a newly chosen node. The previous index is not needed.
void SubjectTreeWidget::subjectAddressCurrentChange(const QModelIndex& current, const QModelIndex&)
{
    // The pointer is set by setResultPage, so before the first subject is chosen there is nowhere
    // to show a book.
    if (!currentDocumentWidget)
        return;
    const auto address = subjectAddressModel->getAddress(current);
    if (!address)
        return;
    currentPathLabel->setText(
        pathLink("pathInTree", current.data(IdRole).toInt(), current.data(TreePathRole).toString()));
    if (current.data(AllowedRole).toBool())
        openAddress(*address, currentDocumentWidget);
    else
        showRefusal(localized(address->Chekide));
}

void SubjectTreeWidget::mashahirAddressCurrentChange(const QModelIndex& current, const QModelIndex&)
{
    const auto address = mashahirAddressModel->getAddress(current);
    if (!address)
        return;
    ui->mashahirPathLabel->setText(
        pathLink("pathInTreeMashahir", current.data(IdRole).toInt(), current.data(TreePathRole).toString()));
    const bool allowed = current.data(AllowedRole).toBool();
    // The page is switched along with the permission, so that the book opened for an earlier
    // address is not left in view when only the passage may be shown.
    ui->textStackedWidget_3->setCurrentIndex(allowed ? 0 : 1);
    if (allowed)
        openAddress(*address, ui->mashahirDocumentWidget);
    else
        ui->textEdit_3->setPlainText(localized(address->Chekide));
}

// Takes a comma-separated command with exactly seven fields, the first being openBook, and ignores
// anything else. A comma inside a field would make an eighth and the event would be dropped.
void SubjectTreeWidget::onUserEvent(QVariant data)
{
    const QStringList fields = data.toString().split(QLatin1Char(','));
    if (fields.size() != 7 || fields.at(0) != QLatin1String("openBook"))
        return;
    // The series is padded with zeros to five digits, so 27 is passed on as 00027. Text that is
    // not a number becomes 0.
    const QString series = QStringLiteral("%1").arg(fields.at(1).toInt(), 5, 10, QLatin1Char('0'));
    ApplicationController::instance()->openDocumentBySeriesId(series, fields.at(2).toInt(),
                                                              fields.at(3).toInt(), fields.at(4),
                                                              fields.at(5).toInt(), fields.at(6).toInt());
}

// Reads the links made by pathLink and leads back to the node in its tree. The scheme tells which
// tree to search; an unknown scheme or an id that is not a number does nothing.
void SubjectTreeWidget::labelLinkActivated(const QString& link)
{
    const QStringList fields = link.split(QStringLiteral(";;"));
    if (fields.size() != 2)
        return;
    bool ok = false;
    const int id = fields.at(1).toInt(&ok);
    if (!ok)
        return;
    std::shared_ptr<ITreeNode> node;
    TreeModel* model = nullptr;
    Core::TreeWidget* panel = nullptr;
    if (fields.at(0) == QLatin1String("pathInTree")) {
        node = SubjectTreeService::getInstance().getTreeNode(id);
        model = subjectTreeModel;
        panel = ui->subjectTree;
    } else if (fields.at(0) == QLatin1String("pathInTreeMashahir")) {
        node = SubjectTreeService::getInstance().getMashahirTreeNode(id);
        model = mashahirTreeModel;
        panel = ui->mashahirTree;
    }
    if (!node || !model)
        return;
    // The node named is another object for the same row: found by its ancestors.
    bool found = false;
    const QModelIndex index = node->index(model, &found);
    if (!found)
        return;
    // QTreeView expands collapsed parents when it scrolls to a row, so a node deep in a closed
    // branch comes into view as well.
    panel->getTreeView()->scrollTo(index, QAbstractItemView::EnsureVisible);
    // Changing the current row sends neither clicked nor activated, so following the link marks
    // the node but does not load its results over the ones being read.
    panel->getTreeView()->setCurrentIndex(index);
}

void SubjectTreeWidget::articleCurrentChanged(const QModelIndex& current, const QModelIndex&) const
{
    // An invalid index means that no entry is current, and the article on show is left as it is.
    if (!current.isValid())
        return;
    const auto article =
        SubjectTreeService::getInstance().getArticleMedia(current.data(ArticleIdRole).toInt());
    if (article)
        showArticle(*article, ui->articleViewWidget_2);
}

void SubjectTreeWidget::showArticle(const ArticleMedia& article, ArticleViewWidget* view)
{
    QString description;
    // Fields without text are left out together with their separator. A magazine M, an article A
    // and pages 3 to 9 give "M; A; Page 3-9" in English.
    for (const QString* field : {&article.MagazineName, &article.ArticleName, &article.writer,
                                 &article.Translator, &article.Publication})
        if (!field->isEmpty())
            description += *field + QStringLiteral("; ");
    if (!article.FromPage.isEmpty())
        description +=
            vesk::tr("Page") + QLatin1Char(' ') + article.FromPage + QLatin1Char('-') + article.ToPage;
    view->setDescription(description.toHtmlEscaped());
    // Both values go into one arg call, which fills the markers in a single pass. With chained
    // calls, a %20 inside the address would be read as a place marker.
    view->setLink(QStringLiteral("<a href=\"%1\" style=\"text-decoration:none\">%2</a>")
                      .arg(article.link.toHtmlEscaped(), vesk::tr("click here to see article")));
    // The picture is looked up in the same configured folder as the gallery's files. A name that
    // leads out of it gives an empty string, which is also what the article handler passes when
    // there is no article.
    const QString folder = AppConfig::instance()->getDataProperty(0);
    view->setImage(article.Chekideh.isEmpty() ? folder : fileInFolder(folder, article.Chekideh));
}

void SubjectTreeWidget::onGalleryItemDoubleClicked(const QModelIndex& index)
{
    if (!initialised || !index.isValid())
        return;
    const QString path =
        fileInFolder(AppConfig::instance()->getDataProperty(0), index.data(Gallery::MediaRole).toString());
    if (path.isEmpty())
        return;
    // The window is made at the first double click and used again for later pictures; the
    // destructor deletes it.
    if (!coverView)
        coverView = new Core::DocumentCoverView(nullptr);
    // One picture at a time: the list of the last one goes.
    if (QAbstractListModel* previous = coverView->model())
        previous->deleteLater();
    auto* pictures = new ImageListModel(coverView, {QUrl::fromUserInput(path)}, QString());
    coverView->setModel(pictures, 0);
    coverView->setDescription(index.data(Gallery::DescriptionRole).toString());
    coverView->showBookInfo(0);
}

void SubjectTreeWidget::changeEvent(QEvent* event)
{
    if (event && event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The sentence around each count is translated too, so it is built again from the number
        // kept with the label. A label that has shown no count yet has no such property and is
        // skipped.
        for (QLabel* label :
             {ui->subjectWidgetCountlabel, ui->subjectWidgetCountlabel_2, ui->mashahirWidgetCountlabel})
            if (const QVariant count = label->property(kCountProperty); count.isValid())
                label->setText(countText(count.toInt()));
        // The places shown speak the new language.
        if (initialised) {
            subjectAddressModel->retranslate();
            mashahirAddressModel->retranslate();
            // Only lists that have rows are drawn again; the check on the model comes first
            // because rowCount is called through it.
            for (Core::LazyTextViewWidget* holder :
                 {ui->addressLazyTextView, ui->addressLazyTextView_2, ui->mashahirLazyTextView})
                if (holder->lazyTextView()->model() && holder->lazyTextView()->model()->rowCount() > 0)
                    holder->lazyTextView()->updateView();
        }
    }
    QWidget::changeEvent(event);
}

// The page stores no state: nothing is written here and nothing is read below. The two must change
// together, or the reader would take the bytes of whatever follows in the stream.
QDataStream& operator<<(QDataStream& stream, const SubjectTreeWidget&)
{
    return stream;
}

QDataStream& operator>>(QDataStream& stream, SubjectTreeWidget&)
{
    return stream;
}

} // namespace Vesk::UI::SubjectTree
