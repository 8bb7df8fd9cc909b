/*
 * Keeps the library page on one collection at a time and carries out what the user does to
 * collections. The tree, the title line's menu, and adding or removing all lead to show(), which
 * stores the collection, writes its title and gives its book ids to the page's filter. The domain
 * objects come from LibraryService and are read again by id after a change, since the one held may
 * be out of date. Entries whose books changed are announced by emitting the domain model's
 * dataChanged, which also reaches the handler set up in the constructor. m_currentId is set where
 * an entry is chosen or a collection is added, and favoritesChanged() compares against it.
 */
#include "Vesk/UI/Library/Library/LibraryCollections.h"

#include "Vesk/UI/Library/Library/LibraryWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/library/DomainModel.h"
#include "core/library/FieldName.h"
#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "ui_LibraryWidget.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/Library/DomainDialog/DomainDialog.h"
#include "Vesk/UI/Library/FilterProxyModel/FilterProxyModel.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

#include <functional>

namespace Vesk::UI::Library {

using Vesk::Library::DomainType;
using Vesk::Library::FieldName;
using Vesk::Library::LibraryService;

namespace {

// An index that is not valid yields the type with the value 0, because an empty variant converts
// to a default value.
DomainType kindOf(const QModelIndex& index)
{
    return index.data(Vesk::DomainTypeRole).value<DomainType>();
}

// The collections under `parent` as menu entries (nodes as submenus); each
// entry carries its collection's index and the current one is checked.
void fillDomainMenu(QMenu* menu, const QAbstractItemModel* model, const QModelIndex& parent,
                    const std::function<void(QAction*)>& triggered, int currentId)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (kindOf(index) == DomainType::Node) {
            // An empty node offers nothing to choose.
            if (model->rowCount(index) > 0)
                fillDomainMenu(menu->addMenu(index.data().toString()), model, index, triggered, currentId);
            continue;
        }
        QAction* action = menu->addAction(index.data().toString());
        // A plain index, not a persistent one: it holds only while the model keeps its rows, so it
        // must be used before the model changes.
        action->setData(QVariant::fromValue(QModelIndex(index)));
        action->setCheckable(true);
        action->setChecked(index.data(Vesk::IdRole).toInt() == currentId);
        // The callback is copied into the connection because the menu opens after this function
        // has returned, when the caller's temporary function object is gone.
        QObject::connect(action, &QAction::triggered, action, [action, triggered] { triggered(action); });
    }
}

} // namespace

LibraryCollections::LibraryCollections(LibraryWidget& page, bool designer) : QObject(&page), m_page(page)
{
    Ui::Library* form = page.m_form;
    Core::TreeWidget* tree = form->collectionTree;
    tree->setFilterWidgetsVisibility(false);
    // In designer mode the library service is not touched and the tree stays without a model.
    if (!designer) {
        const auto domains = LibraryService::getInstance()->getDomainModel();
        tree->setModels(domains.get(), nullptr, {});
        // A collection renamed in the tree gets its new title in the title line too.
        connect(domains.get(), &QAbstractItemModel::dataChanged, this, [this, form] {
            // While the user is typing a new title, a refresh would overwrite the text, so it
            // waits for titleEvent() to finish. Only User collections can be renamed, so other
            // types have nothing to follow.
            if (m_titleEditing || !m_current || m_current->getType() != DomainType::User)
                return;
            if (auto fresh = LibraryService::getInstance()->getDomainById(m_current->getId())) {
                m_current = fresh;
                form->collectionLineEdit->setText(fresh->getTitle());
                form->collectionLineEdit->setToolTip(fresh->getTitle());
            }
        });
    }
    QTreeView* treeView = tree->getTreeView();
    connect(treeView, &QTreeView::clicked, &page, &LibraryWidget::onCollectionCurrentItemClicked);
    connect(treeView, &QTreeView::customContextMenuRequested, &page,
            &LibraryWidget::onDomainContextMenuRequest);
    connect(treeView, &QTreeView::activated, &page, &LibraryWidget::onTreeDomainItemActivated);
    // The customContextMenuRequested signal connected above is sent only under this policy.
    treeView->setContextMenuPolicy(Qt::CustomContextMenu);
    treeView->setProperty("veskStyleSheetType", QString());
    treeView->setStyleSheet(
        QStringLiteral("QTreeView::branch:open:has-children:has-siblings {border-image: none;}"));
    treeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    treeView->header()->setResizeContentsPrecision(1000);
}

LibraryCollections::~LibraryCollections()
{
    // Made without a parent, to stand on its own over the title line.
    delete m_menu;
}

// A null domain is ignored and the collection shown stays, so callers can pass on a lookup by id
// without checking it.
void LibraryCollections::show(std::shared_ptr<Vesk::Library::Domain> domain, bool reset)
{
    if (!domain)
        return;
    // The selection belongs to the old list. Callers that work on the selected books must read
    // them before they call this, as addSelectedBooks() and removeSelectedBooks() do.
    m_page.m_form->LibraryView->clearSelection();
    m_current = domain;
    const QString title = vesk::tr(domain->getTitle().toUtf8().constData());
    m_page.m_form->collectionLineEdit->setText(title);
    m_page.m_form->collectionLineEdit->setToolTip(title);
    // The title can be edited only after titleEvent() has unlocked it with a double click.
    m_page.m_form->collectionLineEdit->setReadOnly(true);
    m_page.m_form->libDeleteCollectionBtn->setEnabled(domain->getType() == DomainType::User);
    // All and Related do not use the domain's own ids: the first takes the series in Recorded
    // order, the second asks the service for its list.
    QStringList ids;
    if (domain->getType() == DomainType::All) {
        for (const auto& series : LibraryService::getInstance()->getSeries(Vesk::Library::OrderBy::Recorded))
            ids << series->getId();
    } else if (domain->getType() == DomainType::Related) {
        ids = LibraryService::getInstance()->getRelatedBookIds();
    } else {
        ids = domain->getIds();
    }
    // With reset the views hear of it even when the ids are the same.
    m_page.m_filterProxy->setSeriesIds(ids, reset);
}

void LibraryCollections::reload()
{
    auto* library = LibraryService::getInstance();
    // The reload has to come before the lookup, so that the id is resolved against the new
    // domains.
    library->reloadDomains();
    // The collection held may be stale or gone: it is read again by its id,
    // and one that went away leaves all books shown.
    auto domain = m_current ? library->getDomainById(m_current->getId()) : nullptr;
    show(domain ? domain : library->getDomainAll(), true);
}

void LibraryCollections::favoritesChanged()
{
    auto* library = LibraryService::getInstance();
    const auto favorites = library->getDomainFavorite();
    if (m_currentId == favorites->getId())
        show(favorites, true);
    // The entry is announced as changed even when another collection is shown, so that the views
    // on the tree read it again.
    const QModelIndex entry = library->getDomainIndex(favorites);
    if (entry.isValid())
        emit library->getDomainModel()->dataChanged(entry, entry, {});
}

// Nodes only group collections and have no books to show, so choosing one leaves the list as it
// was.
void LibraryCollections::showEntry(const QModelIndex& index)
{
    if (!index.isValid() || index.data(Vesk::DomainTypeRole).value<DomainType>() == DomainType::Node)
        return;
    m_currentId = index.data(Vesk::IdRole).toInt();
    show(LibraryService::getInstance()->getDomainById(m_currentId), true);
}

// Acts on the tree's current entry; `pos` only says where the menu opens. The entry is shown
// before the menu appears, so it stays shown even if the menu is dismissed.
void LibraryCollections::showTreeMenu(const QPoint& pos)
{
    QTreeView* treeView = m_page.m_form->collectionTree->getTreeView();
    const QModelIndex index = treeView->currentIndex();
    const DomainType kind = kindOf(index);
    if (kind == DomainType::Node)
        return;
    showEntry(index);

    // Lives on the stack, which suits the lambdas below that hold it by reference: they run before
    // exec(), and exec() returns only once the menu is closed.
    QMenu menu(&m_page);
    Core::MenuSettings::setMenuDirectionStylesheet(&menu, m_page.m_direction, Core::CheckMenu, true);
    // The model may change while the menu is open. A persistent index follows its row or becomes
    // invalid, and renaming checks for that.
    const QPersistentModelIndex target(index);
    auto rename = [&menu, treeView, target] {
        QAction* action = menu.addAction(vesk::tr("Rename Collection"));
        connect(action, &QAction::triggered, action, [treeView, target] {
            if (target.isValid())
                treeView->edit(target);
        });
    };
    auto remove = [this, &menu] {
        QAction* action = menu.addAction(vesk::tr("Remove Collection"));
        connect(action, &QAction::triggered, action, [this] { removeCurrent(); });
    };
    auto search = [&menu, treeView] {
        // Offered only where a view runs library searches.
        if (!ApplicationController::instance()->isServed(&ApplicationController::searchTextInLibrary))
            return;
        QAction* action = menu.addAction(vesk::tr("Search In Books"));
        connect(action, &QAction::triggered, action, [treeView] {
            const QString id = treeView->currentIndex().data(Vesk::IdRole).toString();
            // The search text is a domain filter for the query: id 12 gives ' domain:[12] '.
            ApplicationController::instance()->searchTextInLibrary(QStringLiteral(" domain:[%1] ").arg(id));
        });
    };
    // An entry with children gets no actions. Of the rest, only the user's own collections can be
    // renamed or removed.
    if (treeView->model() && treeView->model()->rowCount(index) < 1) {
        if (kind == DomainType::User) {
            rename();
            remove();
            search();
        } else if (kind != DomainType::Related && int(kind) != 2) {
            search();
        }
    }
    // search() may add nothing, so the menu can still be empty here and is then not opened.
    if (!menu.actions().isEmpty())
        menu.exec(m_page.m_form->collectionTree->mapToGlobal(pos));
}

// Runs until the dialog is cancelled, a free name is given, or the user agrees to go to the
// existing collection. A dialog passed in is used with the choices it holds; the preselected books
// matter only when one is made here.
void LibraryCollections::add(std::shared_ptr<DomainDialog> dialog, bool withSelection)
{
    const QStringList preselected = withSelection ? m_page.getSelectedBooksOnline() : QStringList();
    if (!dialog)
        dialog = std::make_shared<DomainDialog>(
            preselected, QStringList(), true, &m_page,
            QList<FieldName>{FieldName::Title, FieldName::Author, FieldName::Language});
    if (dialog->exec() != 1)
        return;
    const QStringList books = dialog->getSelectedBooks();
    const QString name = dialog->domainTitle();
    auto* library = LibraryService::getInstance();
    std::shared_ptr<Vesk::Library::Domain> target = library->getUserDomainByTitle(name);
    if (target) {
        const QString text = QStringLiteral(" ") + vesk::tr("There is collection with this name!") +
                             QStringLiteral("\r\n") +
                             vesk::tr("Do you want to navigate to to existed collection?");
        if (Core::MessageBox::warning(&m_page, vesk::tr("Warning"), text, QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::NoButton) != QMessageBox::Yes) {
            // The dialog still holds the user's choices; only the name needs changing.
            add(dialog);
            return;
        }
    } else {
        target = library->addUserDomain(name, books);
    }
    if (!target)
        return;
    // Reached for an existing collection too: agreeing to navigate there also adds the books
    // chosen in the dialog.
    if (!books.isEmpty())
        library->addBookToDomain(target->getId(), books);
    if (QItemSelectionModel* selection = m_page.m_form->collectionTree->getTreeView()->selectionModel())
        selection->setCurrentIndex(library->getDomainIndex(target),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current);
    // Moving the tree's current entry from code does not send its clicked signal, so the id and
    // the list are set here. The domain is read again to include the books just added.
    m_currentId = target->getId();
    show(library->getDomainById(target->getId()), true);
}

// Removes the tree's current entry, which need not be the collection held in m_current. No is the
// default answer.
void LibraryCollections::removeCurrent()
{
    QTreeView* treeView = m_page.m_form->collectionTree->getTreeView();
    const QModelIndex current = treeView->currentIndex();
    if (current.data(Vesk::DomainTypeRole).value<DomainType>() != DomainType::User)
        return;
    if (Core::MessageBox::question(&m_page, vesk::tr("Remove Collection"),
                                   vesk::tr("Do you want to remove collection?"),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    auto* library = LibraryService::getInstance();
    if (!library->deleteDomain(current.data(Qt::EditRole).toString()))
        return;
    // The removal can move the tree's current entry, so it is asked for again. If that is another
    // User collection it is shown, otherwise all books are.
    const QModelIndex next = treeView->currentIndex();
    if (next.data(Vesk::DomainTypeRole).value<DomainType>() == DomainType::User) {
        show(library->getDomainById(next.data(Vesk::IdRole).toInt()), true);
        return;
    }
    const auto all = library->getDomainAll();
    treeView->setCurrentIndex(library->getDomainIndex(all));
    show(all, true);
}

void LibraryCollections::showMenu()
{
    // The previous menu is deleted on the next opening, not after exec(), so the action chosen
    // outlives its handler. Deleting a null pointer the first time does nothing.
    delete m_menu;
    m_menu = new QMenu();
    auto* library = LibraryService::getInstance();
    const auto model = library->getDomainModel();
    // With no collection held, -1 is passed as the current id for the check marks.
    fillDomainMenu(
        m_menu, model.get(), QModelIndex(), [this](QAction* action) { chooseFromMenu(action); },
        m_current ? m_current->getId() : -1);
    Core::MenuSettings::setMenuDirectionStylesheet(m_menu, m_page.m_direction, Core::CheckMenu, true);
    QLineEdit* line = m_page.m_form->collectionLineEdit;
    // The point at x 0 and y equal to the line's height is its lower left corner, so the menu
    // opens just below the title.
    m_menu->exec(line->mapToGlobal(QPoint(0, line->height())));
}

void LibraryCollections::chooseFromMenu(QAction* action)
{
    if (!action)
        return;
    // No check for nodes is needed: they become submenus, and only the actions of collections
    // carry an index.
    const QModelIndex index = action->data().value<QModelIndex>();
    m_currentId = index.data(Vesk::IdRole).toInt();
    show(LibraryService::getInstance()->getDomainById(m_currentId), true);
}

void LibraryCollections::removeSelectedBooks()
{
    // Books leave only collections of the user's own.
    if (!m_current || m_current->getType() != DomainType::User || m_page.getSelectedBooksOnline().isEmpty())
        return;
    if (Core::MessageBox::question(&m_page, vesk::tr("Remove From Current Collection"),
                                   vesk::tr("Do you want to remove book(s) from current collection?"),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    auto* library = LibraryService::getInstance();
    // The id is copied because each dataChanged below can make the constructor's handler replace
    // m_current during the loop.
    const int id = m_current->getId();
    const QModelIndex entry = library->getDomainIndex(m_current);
    // The selection is read once, when the loop starts, so changes to it during the loop do not
    // affect which books are taken out.
    for (const QString& seriesId : m_page.getSelectedBooksOnline()) {
        library->deleteBookFromDomain(id, seriesId);
        if (entry.isValid())
            emit library->getDomainModel()->dataChanged(entry, entry, {});
    }
    m_current = library->getDomainById(id);
    show(m_current, true);
}

// `domain` must not be null. Its entry is announced whether or not it is the collection shown.
void LibraryCollections::addSelectedBooks(const std::shared_ptr<Vesk::Library::Domain>& domain)
{
    auto* library = LibraryService::getInstance();
    library->addBookToDomain(domain->getId(), m_page.getSelectedBooksOnline());
    const QModelIndex index = library->getDomainIndex(domain);
    if (index.isValid())
        emit library->getDomainModel()->dataChanged(index, index, {});
    // The books join the list at once when this collection is shown.
    if (m_current && m_current->getId() == domain->getId())
        show(library->getDomainById(domain->getId()), true);
}

// A double click on a User collection's title starts the renaming; Return, Enter or loss of focus
// ends it. In between, each event is reported as belonging to the renaming.
bool LibraryCollections::titleEvent(QEvent* event)
{
    QLineEdit* titleLine = m_page.m_form->collectionLineEdit;
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    if (event->type() == QEvent::MouseButtonDblClick && m_current &&
        m_current->getType() == DomainType::User) {
        titleLine->setReadOnly(false);
        titleLine->setFocus();
        titleLine->selectAll();
        m_titleEditing = true;
    } else if (m_titleEditing &&
               (event->type() == QEvent::FocusOut || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Cleared before the rename, so that the loss of focus that may follow Enter does not
        // rename a second time.
        m_titleEditing = false;
        const QString name = titleLine->text().trimmed();
        auto* library = LibraryService::getInstance();
        // A blank name, or one the library refuses, leaves the collection as it was, and the line
        // goes back to the old title. Spaces around the name are trimmed first, so ' Poetry ' is
        // saved as 'Poetry'.
        if (!name.isEmpty() && m_current && library->renameDomain(m_current->getId(), name)) {
            m_current = library->getDomainById(m_current->getId());
            titleLine->setText(name);
            titleLine->setToolTip(name);
        } else {
            const QString title =
                m_current ? vesk::tr(m_current->getTitle().toUtf8().constData()) : QString();
            titleLine->setText(title);
            titleLine->setToolTip(title);
        }
        titleLine->setReadOnly(true);
        // The key that ended the renaming was meant for the title alone.
        return true;
    }
    return m_titleEditing;
}

} // namespace Vesk::UI::Library
