/*
 * Runs the notes window: trees of notebooks, tags and sources or dates, a colour choice and a
 * search line all feed one query, whose results fill a table. A change in any of them leads to
 * searchNotes(), which reads the controls' current state and starts the search;
 * onSearchNotesFinished() picks a row, and onNoteCurrentChange() shows its note. Edits go to the
 * database, whose change signal comes back queued and makes onDBChanged() rebuild the trees and
 * search again. guarded() turns exceptions from the database into a message, and the reloading
 * flag holds back searches during a rebuild.
 */
#include "Vesk/UI/Research/VeskNote/VeskNote.h"

#include "ui_VeskNote.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/models/Roles.h"
#include "core/models/TreeModel.h"
#include "core/research/Note.h"
#include "core/research/NoteColorModel.h"
#include "core/research/NoteManager.h"
#include "core/search/Document.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/search/Query.h"
#include "core/search/SuperSearchProxyModel.h"
#include "core/text/TextPreProcess.h"
#include "search/lucene/Factory.h"
#include "Vesk/UI/Core/Color/ColorComboBox.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/MenuWidget/TextContextMenu.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/Note/EditNoteWidget.h"
#include "Vesk/UI/Core/Note/NoteWidget.h"
#include "Vesk/UI/Research/HighlightModeDelegate/HighlightModeDelegate.h"
#include "Vesk/UI/Research/SpecTree/SpecTreeNode.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QUuid>

namespace Vesk::UI::Research {

namespace Model = Vesk::Research::Model;
using Vesk::Research::NoteManager;

namespace {
// The notes table's column titles: the search index names its columns by
// their fields ("title", "text"), which the header shows in the user's
// language; the view's own model keeps the field names the search uses.
class NoteHeaderModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Reads the field name through the source model and translates it only for horizontal display
    // text; a name other than the two known ones passes unchanged.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const QVariant field = QIdentityProxyModel::headerData(section, orientation, role);
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return field;
        if (field.toString() == QLatin1String("title"))
            return vesk::tr("Title");
        if (field.toString() == QLatin1String("text"))
            return vesk::tr("Text");
        return field;
    }
};
} // namespace

// The inline name editor of the notebook and tag trees: a name the store
// refuses, or cannot take now, is told to the user.
class NameDelegate : public QStyledItemDelegate
{
public:
    NameDelegate(VeskNote* window, QObject* parent) : QStyledItemDelegate(parent), window(window) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        window->guarded([&] {
            const QString before = index.data(Qt::EditRole).toString();
            QStyledItemDelegate::setModelData(editor, model, index);
            // The index is read again after the model has answered, so the name really kept is
            // compared, not the one typed.
            const QString after = index.data(Qt::EditRole).toString();
            auto* line = qobject_cast<QLineEdit*>(editor);
            // Warns only when the typed name was not taken and the old one stayed. Renaming "Work"
            // to "Home" while another item has that name gives before "Work", after "Work" and
            // typed "Home", so it warns; leaving "Work" as it is does not.
            if (line && line->text().trimmed() != after && after == before)
                Core::MessageBox::warning(window, vesk::tr("Error"),
                                          vesk::tr("The name \"%1\" cannot be given: another item has it.")
                                              .arg(line->text().trimmed()));
        });
    }

private:
    VeskNote* window;
};

namespace {

template <class T> std::shared_ptr<T> nodeAt(const QAbstractItemModel* model, const QModelIndex& index)
{
    // There may be no model, or one that lacks the node role; a node of another class than T also
    // comes out as null, from the cast below.
    if (!model || !index.isValid() || !model->roleNames().contains(TreeNodeRole))
        return nullptr;
    return std::dynamic_pointer_cast<T>(index.data(TreeNodeRole).value<std::shared_ptr<ITreeNode>>());
}

} // namespace

template <class Work> bool VeskNote::guarded(Work&& work)
{
    // An early return inside the work counts as success. Only a std::exception gives false;
    // anything else thrown passes through.
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        reportFailure(e);
        return false;
    }
}

void VeskNote::reportFailure(const std::exception& e)
{
    // The exception's own text goes to the log; the user gets a general message.
    qWarning("The notes database failed: %s", e.what());
    Core::MessageBox::critical(
        this, vesk::tr("Message"),
        vesk::tr("Your notes cannot be read or written at the moment: another program may "
                 "be using them, or their file cannot be opened.\n"
                 "Nothing was changed. Please try again in a moment."));
}

VeskNote::VeskNote() : Core::FrameWidget(nullptr, false), ui(std::make_unique<Ui::VeskNote>())
{
    // The static makes the registration run once; queued signals look an argument's type up by the
    // name given here.
    static const int documentType =
        qRegisterMetaType<std::shared_ptr<Search::Document>>("std::shared_ptr<Vesk::Search::Document>");
    Q_UNUSED(documentType);
    // initNotes() asks for the factory, so it has to be set before.
    Search::IAbstractFactory::setInstance(Search::LucenePlusPlus::Factory::instance());

    if (objectName().isEmpty())
        setObjectName(QStringLiteral("VeskNote"));
    ui->setupUi(this);
    enableEscapeKey(false);

    // These make the menus and actions that the menu loop and retranslateMenus() below use, so
    // they run first. Their signals may already reach searchNotes(), which returns while there is
    // no search model.
    initNoteBooks();
    initTags();
    initSpecifications();
    initNotes();

    // Filled and cleared before the connect, so neither step sets off onColorCurrentChange().
    ui->colorComboBox->setModel(new Model::NoteColorModel(this));
    ui->colorComboBox->clearSelection();
    ui->colorComboBox->installEventFilter(this);
    connect(ui->colorComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VeskNote::onColorCurrentChange);

    for (QMenu* menu : {noteBookMenu, noteMenu, tagMenu})
        Core::MenuSettings::setMenuDirectionStylesheet(menu, Qt::RightToLeft, Core::CheckMenu, true);

    connect(ui->searchLineEdit, &QLineEdit::textChanged, this, &VeskNote::searchWithDelay);
    connect(&searchTimer, &QTimer::timeout, this, &VeskNote::searchWithDelayTimeout);
    // The button beside the search line searches at once, without the
    // typing delay.
    connect(ui->pushButton_2, &QPushButton::clicked, this, &VeskNote::searchWithDelayTimeout);
    connect(ui->noteWidget, &Core::NoteWidget::edited, ui->saveBgWidget, &QWidget::show);
    ui->addAttachBtn->hide();
    ui->deleteAttachBtn->hide();

    // Making the root current starts the first search. currentNoteBook() gives null for a root, so
    // the query has no filter and every note is listed.
    ui->noteBooksTreeView->setCurrentIndex(noteBookModel->index(rootNoteBook.get()));

    retranslateMenus();
    Core::setLineEditClearButtonStyle(ui->searchLineEdit);

    connect(ApplicationController::instance(), &ApplicationController::bringToFrontMainWindow, this,
            &VeskNote::raiseWindow);
    // Queued: a change is often announced from inside the trees' own editing
    // (a name stored, an unnamed item dropped), whose nodes a reload frees.
    connect(NoteManager::getInstance(), &NoteManager::dbChanged, this, &VeskNote::onDBChanged,
            Qt::QueuedConnection);
}

VeskNote::~VeskNote()
{
    // The timer stops first, so that it starts no new search; the running one is then ended and
    // waited for before its model goes.
    searchTimer.stop();
    if (auto* model = dynamic_cast<Search::SuperSearchProxyModel*>(searchModel.get())) {
        model->quit();
        model->wait();
    }
    // The views let go of their models before those are destroyed.
    ui->notesTableView->setModel(nullptr);
    searchModel.reset();
    ui->specificationTreeView->setModel(nullptr);
    delete specModel;
}

// --- trees ---------------------------------------------------------------------

void VeskNote::initNoteBooks()
{
    // If the database cannot be read, an empty root lets the window open with an empty tree until
    // a later reload succeeds.
    if (!guarded([&] { rootNoteBook = Model::NoteBook::getRoot(); }))
        rootNoteBook = std::make_shared<Model::NoteBook>();
    noteBookModel = new TreeModel(rootNoteBook, this, true);
    QTreeView* view = ui->noteBooksTreeView;
    view->setModel(noteBookModel);
    view->expandAll();
    view->setHeaderHidden(true);
    view->setLayoutDirection(Qt::RightToLeft);
    view->installEventFilter(this);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // A view does not own its delegate, so the view is given as the parent that deletes it.
    view->setItemDelegate(new NameDelegate(this, view));
    connect(view, &QWidget::customContextMenuRequested, this, &VeskNote::onNoteBookCustomMenu);
    connect(view->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
                onNoteBookEditorClosed(editor, hint);
            });
    // setModel() gave the view a new selection model, so this is connected after it.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &VeskNote::onNoteBookCurrentChange);

    noteBookMenu = new QMenu(this);
    // The actions get no text here; retranslateMenus() fills it in, at the start and on a change
    // of language.
    createNoteBookAction = noteBookMenu->addAction(QString(), this, &VeskNote::addNoteBook);
    noteBookMenu->addSeparator();
    renameNoteBookAction = noteBookMenu->addAction(QString(), this, &VeskNote::renameCurrentNoteBook);
    deleteNoteBookAction = noteBookMenu->addAction(QString(), this, &VeskNote::deleteCurrentNoteBook);
    noteBookMenu->addSeparator();
    setDefaultNoteBookAction =
        noteBookMenu->addAction(QString(), this, &VeskNote::makeDefaultCurrentNoteBook);
}

void VeskNote::initTags()
{
    if (!guarded([&] { rootTag = Model::Tag::getRoot(); }))
        rootTag = std::make_shared<Model::Tag>();
    tagModel = new TreeModel(rootTag, this, true);
    QTreeView* view = ui->tagsTreeView;
    view->setModel(tagModel);
    view->expandAll();
    view->setHeaderHidden(true);
    view->setLayoutDirection(Qt::RightToLeft);
    view->installEventFilter(this);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // A tag is dragged under another; the model and its tags decide what may go where.
    view->setDragEnabled(true);
    view->setAcceptDrops(true);
    view->setDropIndicatorShown(true);
    // Makes a plain drop a move, where the view would otherwise prefer a copy if the model
    // supports one.
    view->setDefaultDropAction(Qt::MoveAction);
    view->setItemDelegate(new NameDelegate(this, view));
    connect(view, &QWidget::customContextMenuRequested, this, &VeskNote::onTagCustomMenu);
    connect(view->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
                onTagEditorClosed(editor, hint);
            });
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &VeskNote::onTagCurrentChange);

    tagMenu = new QMenu(this);
    createTagAction = tagMenu->addAction(QString(), this, &VeskNote::addTag);
    tagMenu->addSeparator();
    renameTagAction = tagMenu->addAction(QString(), this, &VeskNote::renameCurrentTag);
    deleteTagAction = tagMenu->addAction(QString(), this, &VeskNote::deleteCurrentTag);
}

std::shared_ptr<Model::NoteBook> VeskNote::currentNoteBook() const
{
    auto book = nodeAt<Model::NoteBook>(noteBookModel, ui->noteBooksTreeView->currentIndex());
    // The root counts as no choice, so searchQueryText() adds no notebook clause for it.
    return book && !book->isRoot() ? book : nullptr;
}

std::shared_ptr<Model::Tag> VeskNote::currentTag() const
{
    auto tag = nodeAt<Model::Tag>(tagModel, ui->tagsTreeView->currentIndex());
    return tag && !tag->isRoot() ? tag : nullptr;
}

void VeskNote::editNoteBookAt(const QModelIndex& index)
{
    // Comes before edit(), because a view opens no editor on an item whose flags lack
    // ItemIsEditable. The reload reads the same flag to tell that a name is being given.
    if (auto book = nodeAt<Model::NoteBook>(noteBookModel, index))
        book->enableEdit(true);
    ui->noteBooksTreeView->edit(index);
}

void VeskNote::editTagAt(const QModelIndex& index)
{
    if (auto tag = nodeAt<Model::Tag>(tagModel, index))
        tag->enableEdit(true);
    ui->tagsTreeView->edit(index);
}

QModelIndex VeskNote::indexOfId(const TreeModel* model, int id, const QModelIndex& parent)
{
    // Searches depth first in column 0 and returns the first match. A reload makes new nodes, so
    // an item is found again by its id rather than its pointer.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(IdRole).toInt() == id)
            return index;
        const QModelIndex below = indexOfId(model, id, index);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

void VeskNote::setNoteBookMenuRules()
{
    // Null on the root, where only creating stays enabled.
    const auto book = currentNoteBook();
    createNoteBookAction->setEnabled(true);
    renameNoteBookAction->setEnabled(book != nullptr);
    // With a single notebook left under the root this stays off, so the menu cannot delete the
    // last one.
    deleteNoteBookAction->setEnabled(book && rootNoteBook->childCount() > 1);
    setDefaultNoteBookAction->setEnabled(book && book->getId() > 0 && !book->isDefault());
}

void VeskNote::setTagMenuRules()
{
    const auto tag = currentTag();
    createTagAction->setEnabled(true);
    renameTagAction->setEnabled(tag != nullptr);
    deleteTagAction->setEnabled(tag && tag->childCount() == 0);
}

void VeskNote::onNoteBookCustomMenu(const QPoint&)
{
    const QModelIndexList selected = ui->noteBooksTreeView->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || !nodeAt<Model::NoteBook>(noteBookModel, selected.first()))
        return;
    setNoteBookMenuRules();
    noteBookMenu->exec(QCursor::pos());
}

void VeskNote::onTagCustomMenu(const QPoint&)
{
    setTagMenuRules();
    tagMenu->exec(QCursor::pos());
}

void VeskNote::addNoteBook()
{
    guarded([&] {
        QModelIndex index;
        // An unnamed notebook left over from before is taken up again, so choosing create twice
        // does not make two.
        if (auto unnamed = Model::NoteBook::getNoteBook(QString()))
            index = indexOfId(noteBookModel, unnamed->getId());
        if (!index.isValid()) {
            // New notebooks go under the root, which is row 0 of the model, at the end: with three
            // there, the new row is 3.
            const QModelIndex parent = noteBookModel->index(0, 0);
            if (!parent.isValid())
                return;
            const int row = noteBookModel->rowCount(parent);
            if (!noteBookModel->insertRows(row, 1, parent))
                return;
            index = noteBookModel->index(row, 0, parent);
        }
        if (!index.isValid())
            return;
        // Made current before the editor opens, since onNoteBookEditorClosed() looks at the
        // current notebook to drop an unnamed one.
        ui->noteBooksTreeView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        editNoteBookAt(index);
    });
}

void VeskNote::addTag()
{
    guarded([&] {
        QModelIndex index;
        if (auto unnamed = Model::Tag::getTag(QString()))
            index = indexOfId(tagModel, unnamed->getId());
        if (!index.isValid()) {
            // A new tag goes under the current item, which may be the root; with nothing current
            // none is made.
            const QModelIndex parent = ui->tagsTreeView->currentIndex();
            if (!parent.isValid())
                return;
            const int row = tagModel->rowCount(parent);
            if (!tagModel->insertRows(row, 1, parent))
                return;
            // The parent may be collapsed, which would hide the new row and its editor.
            ui->tagsTreeView->expand(parent);
            index = tagModel->index(row, 0, parent);
        }
        if (!index.isValid())
            return;
        ui->tagsTreeView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        editTagAt(index);
    });
}

void VeskNote::renameCurrentNoteBook()
{
    const QModelIndex index = ui->noteBooksTreeView->selectionModel()->currentIndex();
    if (index.isValid())
        editNoteBookAt(index);
}

void VeskNote::renameCurrentTag()
{
    const QModelIndex index = ui->tagsTreeView->selectionModel()->currentIndex();
    if (index.isValid())
        editTagAt(index);
}

void VeskNote::onNoteBookEditorClosed(QWidget*, int hint)
{
    // RevertModelCache comes from a cancelled edit, as with Escape. An item never named is then
    // dropped, while a cancelled rename keeps its title and stays.
    if (hint != QAbstractItemDelegate::RevertModelCache)
        return;
    const auto book = currentNoteBook();
    if (book && book->getTitle().isEmpty())
        deleteCurrentNoteBook();
}

void VeskNote::onTagEditorClosed(QWidget*, int hint)
{
    if (hint != QAbstractItemDelegate::RevertModelCache)
        return;
    const auto tag = currentTag();
    if (tag && tag->getTitle().isEmpty())
        deleteCurrentTag();
}

void VeskNote::deleteCurrentNoteBook()
{
    const QModelIndex index = ui->noteBooksTreeView->currentIndex();
    if (!index.isValid())
        return;
    const auto book = nodeAt<Model::NoteBook>(noteBookModel, index);
    if (!book || book->isRoot())
        return;
    guarded([&] {
        // The default notebook is refused here, with a message, since the menu entry is not
        // switched off for it.
        if (book->getId() == Model::NoteBook::getDefault()->getId()) {
            QMessageBox::warning(this, vesk::tr("Error"), vesk::tr("Cant delete default notebook"),
                                 QMessageBox::Ok);
            return;
        }
        // Only a named notebook with notes is asked about, so one dropped by a cancelled edit goes
        // silently. Cancel is the default button, so Enter does not delete.
        if (!book->getTitle().isEmpty() && book->getNotesCount() > 0 &&
            QMessageBox::warning(this, vesk::tr("Confirm Action"),
                                 vesk::tr("Are you sure you want to delete the notebook.\n"
                                          "this action will remove all of the notes in the notebook."),
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Cancel)
            return;
        // Only the store is changed; the tree follows when dbChanged leads to reloadNoteBooks().
        book->removeFromDB();
    });
}

void VeskNote::deleteCurrentTag()
{
    const QModelIndex index = ui->tagsTreeView->currentIndex();
    const auto tag = nodeAt<Model::Tag>(tagModel, index);
    if (!index.isValid() || !tag || tag->isRoot())
        return;
    guarded([&] { tag->removeFromDB(); });
}

void VeskNote::makeDefaultCurrentNoteBook()
{
    const auto book = currentNoteBook();
    if (!book)
        return;
    guarded([&] {
        // If setDefault() throws, the commit is not reached and guarded() reports the failure.
        auto tm = NoteManager::getInstance()->getTransaction();
        book->setDefault();
        tm.commitIfOwner();
    });
}

void VeskNote::reloadNoteBooks()
{
    // This pointer keeps the old node alive after the root is replaced, so its id, title and flags
    // can still be read below.
    const auto current = currentNoteBook();
    std::shared_ptr<ITreeNode> fallback;
    if (current) {
        // Found while the old tree still links its nodes: the previous sibling takes over if the
        // current notebook is gone, otherwise the parent.
        auto previous = current->getPrevSibling();
        auto parent = current->getParent();
        if (std::dynamic_pointer_cast<Model::NoteBook>(previous))
            fallback = previous;
        else if (std::dynamic_pointer_cast<Model::NoteBook>(parent))
            fallback = parent;
    }
    rootNoteBook = Model::NoteBook::getRoot();
    noteBookModel->setRoot(rootNoteBook);
    ui->noteBooksTreeView->expandAll();
    if (!current)
        return;
    // Editable and still untitled means that the user was naming it when the change arrived; the
    // editor is opened again below.
    const bool naming = (current->flags(0) & Qt::ItemIsEditable) && current->getTitle().isEmpty();
    QModelIndex index;
    // Deleting the second of three notebooks thus makes the first current; deleting the first
    // makes the root current, which is row 0.
    if (Model::NoteBook::getNoteBook(current->getId()))
        index = indexOfId(noteBookModel, current->getId());
    else if (auto book = std::dynamic_pointer_cast<Model::NoteBook>(fallback))
        index = book->isRoot() ? noteBookModel->index(0, 0) : indexOfId(noteBookModel, book->getId());
    if (!index.isValid())
        return;
    ui->noteBooksTreeView->setCurrentIndex(index);
    if (naming)
        editNoteBookAt(index);
}

void VeskNote::reloadTags()
{
    // Works as reloadNoteBooks() does, but tags nest: deleting the first tag under another makes
    // that parent tag current.
    const auto current = currentTag();
    std::shared_ptr<ITreeNode> fallback;
    if (current) {
        auto previous = current->getPrevSibling();
        auto parent = current->getParent();
        if (std::dynamic_pointer_cast<Model::Tag>(previous))
            fallback = previous;
        else if (std::dynamic_pointer_cast<Model::Tag>(parent))
            fallback = parent;
    }
    rootTag = Model::Tag::getRoot();
    tagModel->setRoot(rootTag);
    ui->tagsTreeView->expandAll();
    if (!current)
        return;
    const bool naming = (current->flags(0) & Qt::ItemIsEditable) && current->getTitle().isEmpty();
    QModelIndex index;
    if (Model::Tag::getTag(current->getId()))
        index = indexOfId(tagModel, current->getId());
    else if (auto tag = std::dynamic_pointer_cast<Model::Tag>(fallback))
        index = tag->isRoot() ? tagModel->index(0, 0) : indexOfId(tagModel, tag->getId());
    if (!index.isValid())
        return;
    ui->tagsTreeView->setCurrentIndex(index);
    if (naming)
        editTagAt(index);
}

// --- the sources-and-dates tree ("Specifications") ------------------------------

void VeskNote::initSpecifications()
{
    auto root = SpecTreeNode::create(vesk::tr("Specifications"), SpecTreeNode::Group);
    // create() sets only the link to the parent; each node is also appended, or the tree would not
    // show it.
    sourcesNode = SpecTreeNode::create(vesk::tr("Sources"), SpecTreeNode::Group, QString(), root);
    // A failed read leaves the list empty, and the date filters still work.
    guarded([&] { sourceDocuments = Model::Document::getAllReferenced(); });
    for (const auto& document : qAsConst(sourceDocuments))
        sourcesNode->appendChild(
            SpecTreeNode::create(document->getTitle(), SpecTreeNode::Book, document->getId(), sourcesNode));
    auto date = SpecTreeNode::create(vesk::tr("Date"), SpecTreeNode::Group, QString(), root);
    date->appendChild(SpecTreeNode::create(vesk::tr("Yesterday"), SpecTreeNode::Yesterday, QString(), date));
    date->appendChild(SpecTreeNode::create(vesk::tr("Last Month"), SpecTreeNode::LastMonth, QString(), date));
    date->appendChild(SpecTreeNode::create(vesk::tr("Last Year"), SpecTreeNode::LastYear, QString(), date));
    root->appendChild(sourcesNode);
    root->appendChild(date);

    delete specModel;
    specModel = new TreeModel(root, this, true);
    QTreeView* view = ui->specificationTreeView;
    view->setModel(specModel);
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &VeskNote::onSpecCurrentChange);
    view->expandAll();
    view->setHeaderHidden(true);
    view->setLayoutDirection(Qt::RightToLeft);
    view->installEventFilter(this);
}

void VeskNote::reloadSources()
{
    // Stays null unless a book is current, which the loop below tests.
    QString remembered;
    const QModelIndex current = ui->specificationTreeView->currentIndex();
    if (current.isValid() && current.data(TypeRole).toInt() == SpecTreeNode::Book)
        remembered = current.data(IdRole).toString();
    const QModelIndex sources = specModel->index(sourcesNode.get());
    // The old rows go before the list is read again; their count comes from the node, not from the
    // new list.
    if (!sourceDocuments.isEmpty())
        specModel->removeRows(0, sourcesNode->childCount(), sources);
    sourceDocuments = Model::Document::getAllReferenced();
    // The rows come in blank and in the list's order, so row i belongs to document i when the loop
    // fills in title and id.
    if (!sourceDocuments.isEmpty())
        specModel->insertRows(0, sourceDocuments.size(), sources);
    QModelIndex chosen;
    for (int row = 0; row < sourceDocuments.size(); ++row) {
        auto node = std::static_pointer_cast<SpecTreeNode>(sourcesNode->getChildAt(row));
        node->setTitle(sourceDocuments.at(row)->getTitle());
        node->setBookId(sourceDocuments.at(row)->getId());
        if (!remembered.isNull() && node->getBookId() == remembered)
            chosen = specModel->index(row, 0, sources);
    }
    ui->specificationTreeView->expand(sources);
    // If the remembered book is no longer referenced, chosen is invalid and the tree has no
    // current item, so the filter is lifted.
    ui->specificationTreeView->setCurrentIndex(chosen);
}

// --- search ------------------------------------------------------------------------

void VeskNote::initNotes()
{
    auto* manager = NoteManager::getInstance();
    // Runs before the search model is made over the indexer, so that there is an index to search.
    guarded([&] { manager->createSearchIndicesForFirstTime(); });
    // Without a factory or an indexer there is no search model; the methods that use it test for
    // that.
    if (auto factory = Search::IAbstractFactory::instance())
        if (auto* indexer = manager->getSearchIndexer())
            searchModel = factory->createSearchModel(indexer);
    if (searchModel) {
        ui->notesTableView->setModel(searchModel.get());
        auto* titles = new NoteHeaderModel(this);
        titles->setSourceModel(searchModel.get());
        // Has to follow the table's setModel(), which also sets the header's model and would put
        // the untranslated names back.
        ui->notesTableView->horizontalHeader()->setModel(titles);
        connect(searchModel.get(), &Search::ISearchProxyModel::searchResultsFinished, this,
                &VeskNote::onSearchNotesFinished);
        // A search that failed makes no rows, and says so only here.
        connect(searchModel.get(), &Search::ISearchProxyModel::searchFinished, this, [this](int count) {
            if (count < 0)
                onSearchNotesFinished();
        });
    }
    searchSettings.highlightSettings = std::make_shared<Search::HighlightSettings>();
    searchSettings.highlightSettings->reset(QStringLiteral("<span class='vesk-searchresult'>"),
                                            QStringLiteral("</span>"), 3, QStringLiteral("..."));
    searchSettings.highlightSettings->highlightFields =
        QStringList{QStringLiteral("title"), QStringLiteral("tag")};

    highlightDelegate = new HighlightModeDelegate(this);
    highlightDelegate->setStyleSheet(qApp->styleSheet());
    QTableView* table = ui->notesTableView;
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    table->setItemDelegate(highlightDelegate);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Column 1 must exist before its resize mode is set; without a search model the table has no
    // columns to ask about.
    if (table->model() && table->model()->columnCount() > 1)
        table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->installEventFilter(this);
    // A table without a model has no selection model to connect to.
    if (table->selectionModel())
        connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &VeskNote::onNoteCurrentChange);
    connect(table, &QWidget::customContextMenuRequested, this, &VeskNote::onNoteCustomMenu);

    noteMenu = new QMenu(this);
    // The callback gathers the notes when it is called, not when the menu is built.
    textContextMenu = new Core::TextContextMenu(this, [this] { return noteMimeData(); });
    noteMenu->addMenu(textContextMenu->getSendToMenu());
    editNoteAction = noteMenu->addAction(QString(), this, &VeskNote::editCurrentNote);
    deleteNoteAction = noteMenu->addAction(QString(), this, &VeskNote::deleteCurrentNote);
}

QStringList VeskNote::searchTerms() const
{
    const QString text = Utility::TextPreProcess::normalizeDigit(ui->searchLineEdit->text().trimmed());
    if (text.isEmpty())
        return {};
    // What the user types is made literal for the query language; only the
    // quotes of a phrase and the trailing "*" of a word are ours.
    const auto literal = [this](const QString& part) {
        return searchModel ? searchModel->escape(part) : part;
    };
    QStringList terms;
    const QStringList parts = text.split(QLatin1Char('"'));
    // Splitting at quotes puts the text outside them at even places and phrases at odd ones. The
    // input red "big car" blue gives red*, "big car" and blue*. A quote left open makes the rest a
    // phrase.
    for (int i = 0; i < parts.size(); ++i) {
        if (i % 2 == 0) {
            for (const QString& word : parts.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                terms << literal(word) + QLatin1Char('*');
        } else if (!parts.at(i).isEmpty()) {
            terms << QLatin1Char('"') + literal(parts.at(i)) + QLatin1Char('"');
        }
    }
    return terms;
}

QString VeskNote::searchQueryText() const
{
    QString query;
    // Each clause starts with "+", so all must match; a word has to be in at least one of the four
    // fields.
    for (const QString& term : searchTerms())
        query += QStringLiteral(" +(title:(%1) text:(%1) annotate:(%1) tag:(%1))").arg(term);
    if (const auto book = currentNoteBook())
        query += QStringLiteral(" +noteBookId:%1").arg(book->getId());
    if (const auto tag = currentTag())
        query += QStringLiteral(" +tagId:%1").arg(tag->getId());
    const QModelIndex narrowing = ui->specificationTreeView->currentIndex();
    if (narrowing.isValid()) {
        const int kind = narrowing.data(TypeRole).toInt();
        const QDate today = QDate::currentDate();
        QDate start;
        if (kind == SpecTreeNode::Book)
            query += QStringLiteral(" +documentId:%1").arg(narrowing.data(IdRole).toString());
        else if (kind == SpecTreeNode::Yesterday)
            start = today.addDays(-1);
        else if (kind == SpecTreeNode::LastMonth)
            start = today.addMonths(-1);
        else if (kind == SpecTreeNode::LastYear)
            start = today.addYears(-1);
        // Set only for the three date kinds, and the range includes today: "Yesterday" covers two
        // days, and on the 15th "Last Month" starts at the 15th of the month before.
        if (start.isValid())
            query += QStringLiteral(" +createDate:[%1 TO %2]")
                         .arg(NoteManager::dateToNumericDay(start), NoteManager::dateToNumericDay(today));
    }
    if (ui->colorComboBox->hasSelection()) {
        const QColor color = ui->colorComboBox->getSelectedColor();
        // A selection without a valid colour is searched as the word NULL. A valid one is searched
        // by its ARGB number, so opaque red gives 4294901760.
        query += QStringLiteral(" +color:%1")
                     .arg(color.isValid() ? QString::number(color.rgb()) : QStringLiteral("NULL"));
    }
    return query;
}

void VeskNote::searchNotes()
{
    // A reload changes current items and so may call this several times; the flag holds these
    // back, and onDBChanged() searches once at the end.
    if (reloading || !searchModel)
        return;
    QString text = searchQueryText();
    // Without words or filters every note is listed.
    if (text.trimmed().isEmpty())
        text = QStringLiteral("*:*");
    Search::SearchQuery query(Search::Query(text, NoteManager::getInstance()->getSearchAnalyzer()));
    query.addSort(Search::Sort::relevance);
    // The id settles the order of notes with equal relevance, as when every note is listed.
    query.addSort(Search::Sort(QStringLiteral("id"), true, Search::SortType::Integer));
    if (auto* model = dynamic_cast<Search::SuperSearchProxyModel*>(searchModel.get());
        model && model->isRunning()) {
        // The earlier search is ended and waited for, so that the two do not overlap on one model.
        model->quit();
        model->wait();
    }
    searchModel->search(query, searchSettings);
}

void VeskNote::searchWithDelay()
{
    // Each key restarts the 300 ms: with keys at 0, 100 and 200 ms one search starts, at 500 ms.
    searchTimer.stop();
    searchTimer.start(300);
}

void VeskNote::searchWithDelayTimeout()
{
    // Keeps a repeating timer from firing again and, when the button was pressed, drops the search
    // still waiting.
    searchTimer.stop();
    searchNotes();
}

void VeskNote::onNoteBookCurrentChange(const QModelIndex&, const QModelIndex&)
{
    searchNotes();
}

void VeskNote::onSpecCurrentChange(const QModelIndex&, const QModelIndex&)
{
    searchNotes();
}

void VeskNote::onTagCurrentChange(const QModelIndex&, const QModelIndex&)
{
    // A tag replaces the notebook and the source or date as filter. These calls may start searches
    // of their own; the last one below reads the final state.
    ui->noteBooksTreeView->setCurrentIndex(QModelIndex());
    ui->specificationTreeView->setCurrentIndex(QModelIndex());
    searchNotes();
}

void VeskNote::onColorCurrentChange(int)
{
    // clear() drops the current item as well as the selection, and the current item is what
    // searchQueryText() reads.
    ui->tagsTreeView->selectionModel()->clear();
    ui->specificationTreeView->selectionModel()->clear();
    searchNotes();
}

int VeskNote::getNoteIdFromResultIndex(const QModelIndex& current) const
{
    // 0 stands for no note. The id is a field of the search document, which the source model
    // holds, so the view's index is mapped first.
    if (!searchModel || !current.isValid())
        return 0;
    const QModelIndex source = searchModel->mapToSource(current);
    const QVariant value = source.isValid() ? source.model()->data(source, DocumentRole) : QVariant();
    if (!value.isValid())
        return 0;
    const auto document = value.value<std::shared_ptr<Search::Document>>();
    return document ? document->getFieldValue(QStringLiteral("id"), QString()).toInt() : 0;
}

QModelIndex VeskNote::getResultIndexFromNoteId(int noteId) const
{
    if (!searchModel)
        return QModelIndex();
    // A search may place a note in another row, so the rows are searched for its id.
    for (int row = 0; row < searchModel->rowCount(); ++row) {
        const QModelIndex index = searchModel->index(row, 0);
        if (getNoteIdFromResultIndex(index) == noteId)
            return index;
    }
    return QModelIndex();
}

void VeskNote::onSearchNotesFinished()
{
    QTableView* table = ui->notesTableView;
    if (table->currentIndex().isValid() || !searchModel || searchModel->rowCount() == 0) {
        ui->noteWidget->hide();
        ui->saveBgWidget->hide();
    } else {
        // A note shown before the search stays chosen if it is among the results; otherwise the
        // first row is taken. Setting the current index leads to onNoteCurrentChange(), which
        // shows it.
        QModelIndex index;
        if (ui->noteWidget->hasNote())
            index = getResultIndexFromNoteId(ui->noteWidget->getNote()->getId());
        table->setCurrentIndex(index.isValid() ? index : searchModel->index(0, 0));
    }
    emit notesShown();
}

// --- notes ---------------------------------------------------------------------------

VeskNote::NotePointer VeskNote::currentNote() const
{
    const QModelIndex index = ui->notesTableView->currentIndex();
    if (!index.isValid())
        return nullptr;
    // Reading the database may throw, so editCurrentNote() and onNoteCustomMenu() call this inside
    // guarded().
    return Model::Note::getNote(getNoteIdFromResultIndex(index));
}

QList<VeskNote::NotePointer> VeskNote::selectedNotes() const
{
    QList<NotePointer> notes;
    if (!ui->notesTableView->selectionModel())
        return notes;
    // One index per row, not per cell; rows for which no note is found are left out.
    for (const QModelIndex& index : ui->notesTableView->selectionModel()->selectedRows(0))
        if (auto note = Model::Note::getNote(getNoteIdFromResultIndex(index)))
            notes << note;
    return notes;
}

void VeskNote::onNoteCurrentChange(const QModelIndex& current, const QModelIndex&)
{
    NotePointer note;
    // After a failed read the note stays null and the widget is hidden, so no earlier note stands
    // beside the new row.
    if (current.isValid())
        guarded([&] { note = Model::Note::getNote(getNoteIdFromResultIndex(current)); });
    if (note) {
        ui->noteWidget->show();
        ui->noteWidget->setNote(note);
    } else {
        ui->noteWidget->hide();
    }
    // A note just shown has no changes; the edited signal brings the bar back.
    ui->saveBgWidget->hide();
}

void VeskNote::saveNoteChanges()
{
    if (ui->noteWidget->isVisible() && ui->noteWidget->hasNote())
        ui->noteWidget->storeNote();
}

void VeskNote::addNote()
{
    Core::EditNoteWidget::createNote(this, nullptr, currentNoteBook(), {});
}

void VeskNote::editCurrentNote()
{
    NotePointer note;
    guarded([&] { note = currentNote(); });
    if (note)
        Core::EditNoteWidget::editNote(this, note, {});
}

void VeskNote::deleteCurrentNote()
{
    guarded([&] {
        const QList<NotePointer> notes = selectedNotes();
        if (notes.isEmpty())
            return;
        // One transaction covers all the notes: if a removal throws, the commit is not reached.
        auto tm = NoteManager::getInstance()->getTransaction();
        for (const auto& note : notes)
            note->remove();
        tm.commitIfOwner();
    });
}

void VeskNote::onNoteCustomMenu(const QPoint&)
{
    NotePointer note;
    guarded([&] { note = currentNote(); });
    if (!note)
        return;
    textContextMenu->prepareBeforeSendToShow();
    noteMenu->exec(QCursor::pos());
}

QMimeData* VeskNote::noteMimeData() const
{
    QString html;
    QString plain;
    QList<NotePointer> notes;
    // A failed read is only logged and gives content without notes. guarded() is not const and
    // could not be called here.
    try {
        notes = selectedNotes();
    } catch (const std::exception& e) {
        qWarning("The notes database failed: %s", e.what());
    }
    for (const auto& note : qAsConst(notes)) {
        // Only between notes: the first finds html still empty, so two notes get one rule.
        if (!html.isEmpty()) {
            html += QStringLiteral("<hr/>");
            plain += QStringLiteral("\r\n");
        }
        // Titles and places are the user's text, not markup.
        html += QStringLiteral(
                    "<h2>%1</h2><div class=\"text\" style=\"%2\">%3</div><div class=\"address\">%4</div>")
                    .arg(note->getTitle().toHtmlEscaped(), note->getStyleSheet().toHtmlEscaped(),
                         note->getText().toHtmlEscaped(), note->getAddressDisplay().toHtmlEscaped());
        // arg() with several arguments fills all places in one pass, so a "%2" inside a title
        // stays as typed.
        plain +=
            QStringLiteral("%1   %2\r\n%3").arg(note->getTitle(), note->getText(), note->getAddressDisplay());
    }
    const QString page =
        QStringLiteral("<!DOCTYPE><html><head><style>       body {text-align: right; direction: rtl; "
                       "font-family: Vesk_Mitra, "
                       "Mitra, \"B Mitra\";}       h2 {font-family: \"B Titr\"; font-size:18px;}      .text "
                       "{font-size:16px;}  "
                       "     .address {font-size:12px;}       </style></head><body>%1</body></html>");
    auto* data = new QMimeData;
    data->setHtml(page.arg(html));
    data->setText(plain);
    return data;
}

void VeskNote::addAttach()
{
    if (!currentNote())
        return;
    const QString path = QFileDialog::getOpenFileName(nullptr, QString(), QString(), QString());
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        folder.clear();
    // Each file gets a folder of its own, so files of equal name do not collide.
    const QString target = folder + QLatin1Char('/') + QUuid::createUuid().toString();
    QDir().mkpath(target);
    QFile::copy(path, target + QLatin1Char('/') + file.fileName());
}

void VeskNote::deleteAttach()
{
    // Its button stays hidden (as the add button does): notes keep no list
    // of attachments from which one could be chosen and removed.
}

// --- the window ------------------------------------------------------------------------

void VeskNote::retranslateMenus()
{
    // Runs in the constructor and on a language change, so the action texts are set in one place.
    createNoteBookAction->setText(vesk::tr("create notebook"));
    renameNoteBookAction->setText(vesk::tr("rename"));
    deleteNoteBookAction->setText(vesk::tr("delete..."));
    setDefaultNoteBookAction->setText(vesk::tr("set default notebook"));
    createTagAction->setText(vesk::tr("create tag"));
    renameTagAction->setText(vesk::tr("rename"));
    deleteTagAction->setText(vesk::tr("delete..."));
    editNoteAction->setText(vesk::tr("edit note"));
    deleteNoteAction->setText(vesk::tr("delete note"));
}

bool VeskNote::eventFilter(QObject* watched, QEvent* event)
{
    // Focus on one filter clears others, so that their clauses do not add to its own. From the
    // tags the notebook is left alone here and dropped by onTagCurrentChange() once a tag is
    // chosen.
    if (event->type() == QEvent::FocusIn) {
        if (watched == ui->noteBooksTreeView) {
            ui->tagsTreeView->selectionModel()->clear();
            ui->specificationTreeView->selectionModel()->clear();
            ui->colorComboBox->clearSelection();
        } else if (watched == ui->tagsTreeView) {
            ui->specificationTreeView->selectionModel()->clear();
            ui->colorComboBox->clearSelection();
        } else if (watched == ui->specificationTreeView) {
            ui->tagsTreeView->selectionModel()->clear();
            ui->colorComboBox->clearSelection();
        } else if (watched == ui->notesTableView) {
            // A finished search may have hidden the note; entering the table shows the current
            // row's again.
            onNoteCurrentChange(ui->notesTableView->currentIndex(), QModelIndex());
        }
    }
    return Core::FrameWidget::eventFilter(watched, event);
}

void VeskNote::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslateMenus();
        // The cells hold the notes' own words, which no language changes:
        // only the column titles are translated.
        QAbstractItemModel* titles = ui->notesTableView->horizontalHeader()->model();
        // Sections run from 0 to the count less one; with no columns that would end at -1, hence
        // the test.
        if (titles && titles->columnCount() > 0)
            emit titles->headerDataChanged(Qt::Horizontal, 0, titles->columnCount() - 1);
    }
    Core::FrameWidget::changeEvent(event);
}

void VeskNote::onPersian()
{
    reinstallTranslatorFiles(translators, QStringLiteral("fa"), this, QStringList());
}

void VeskNote::raiseWindow()
{
    QWidget* top = window();
    // setWindowFlags() hides the window and may move it, so the geometry is kept and the window is
    // shown again after each change of flags.
    const QRect geometry = top->geometry();
    const Qt::WindowFlags flags = top->windowFlags();
    // Staying on top for a moment brings the window over others where a plain raise() may not; the
    // flags are then restored.
    top->setWindowFlags(flags | Qt::WindowStaysOnTopHint);
    top->raise();
    top->show();
    top->setWindowFlags(flags);
    top->raise();
    top->setGeometry(geometry);
    if (top->isMinimized())
        top->showNormal();
    else
        top->show();
    top->activateWindow();
    ui->searchLineEdit->setFocus();
}

void VeskNote::onDBChanged()
{
    reloading = true;
    // The trees are reloaded in one guarded step: if a read fails, the rest is skipped and no
    // search runs.
    const bool read = guarded([&] {
        reloadNoteBooks();
        reloadTags();
        reloadSources();
    });
    // guarded() catches the exception, so the flag is reset after a failed read too.
    reloading = false;
    // The rows shown may have changed even when the filters did not: the
    // search runs again either way.
    if (read)
        searchNotes();
}

} // namespace Vesk::UI::Research
