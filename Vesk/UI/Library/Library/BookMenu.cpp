/*
 * Keeps one popup menu for the library page and adjusts it each time it opens. make() builds the
 * fixed part and must run before show(), applyTexts() or setDirection(), which use its actions
 * unchecked. show() then refills the collections, enables or moves entries to suit the selection,
 * adds temporary download entries and blocks until the menu closes. Actions parented to the page
 * survive a rebuild, while the sort action and the submenu of collections belong to the menu and
 * are replaced with it. The work behind the entries is mostly passed on to the page, its helpers
 * and the library service.
 */
#include "Vesk/UI/Library/Library/BookMenu.h"

#include "Vesk/UI/Library/Library/BookDownloads.h"
#include "Vesk/UI/Library/Library/LibraryCollections.h"
#include "Vesk/UI/Library/Library/LibraryItems.h"
#include "Vesk/UI/Library/Library/LibraryWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "ui_LibraryWidget.h"
#include "Vesk/UI/Core/List/ListWidget.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include <QMenu>
#include <QSet>

namespace Vesk::UI::Library {

using Core::ListWidget;
using Vesk::Library::DomainType;
using Vesk::Library::FieldName;
using Vesk::Library::LibraryService;

BookMenu::BookMenu(LibraryWidget& page) : QObject(&page), m_page(page) {}

// Can be called again: the former menu is deleted later, from the event loop, taking its own sort
// action along. The open, bibliography and remove actions get no text here; applyTexts() supplies
// it.
void BookMenu::make()
{
    ListWidget* list = m_page.m_form->LibraryView;
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(&m_page);
    m_sortAction = new QAction(m_menu);

    // Century is the sort field unless the edition's series order property is set.
    int sortField = int(FieldName::Century);
    const QString property = AppConfig::instance()->getPropertyValue(EditionProperty::SeriesOrder);
    if (!property.isEmpty())
        sortField = Items::fieldNumber(property, sortField);
    QList<int> fields{int(FieldName::Title),       int(FieldName::Author),
                      int(FieldName::Language),    int(FieldName::VolumeCount),
                      int(FieldName::PublishYear), int(FieldName::PublishPlace),
                      int(FieldName::Century),     int(FieldName::AuthorReligion)};
    if (Items::hasSeriesOrder())
        fields.prepend(int(FieldName::SeriesOrder));
    // The list gets its fields before its sort menu is taken below and hung under the sort action.
    list->creatContextMenu(fields, sortField);
    list->setSortColumnIndex(sortField, SortRole);
    m_sortAction->setMenu(list->sortMenu());
    m_sortAction->setText(vesk::tr("Sort by ..."));

    // The standing entries outlive the menus they are shown in.
    if (!m_bibliographyAction) {
        m_bibliographyAction = new QAction(&m_page);
        connect(m_bibliographyAction, &QAction::triggered, &m_page,
                &LibraryWidget::onShowBibliographyTriggered, Qt::UniqueConnection);
    }
    if (!m_openAction) {
        m_openAction = new QAction(&m_page);
        // The downloads helper is looked up when the action fires, not when it is connected.
        connect(m_openAction, &QAction::triggered, this, [this] { m_page.m_downloads->openSelected(); });
    }
    if (!m_removeAction) {
        m_removeAction = new QAction(&m_page);
        connect(m_removeAction, &QAction::triggered, &m_page, &LibraryWidget::onRemoveFromCurrentDomain,
                Qt::UniqueConnection);
    }
    m_menu->addAction(m_openAction);
    m_menu->addAction(m_bibliographyAction);
    m_menu->addAction(m_sortAction);
    m_menu->addSeparator();
    m_collectionsMenu = m_menu->addMenu(vesk::tr("Add To User Collection's"));

    // Without the import feature this action and the import action stay null, which show() and
    // applyTexts() check. Neither is put into the menu here; show() does that when it applies.
    if (AppConfig::instance()->hasConfig(Feature::ImportBook) && !m_deleteAction) {
        m_deleteAction = new QAction(vesk::tr("Delete Book(s)"), &m_page);
        connect(
            m_deleteAction, &QAction::triggered, m_deleteAction, [this] { deleteSelectedBooks(); },
            Qt::DirectConnection);
    }
    if (AppConfig::instance()->hasConfig(Feature::ImportBook) && !m_importAction) {
        m_importAction = new QAction(vesk::tr("Import Book"), &m_page);
        m_importAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
        m_importAction->setShortcutVisibleInContextMenu(true);
        Core::MenuSettings::setTextWithKeys(m_importAction, vesk::tr("Import Book"));
        connect(m_importAction, &QAction::triggered, m_importAction,
                [] { emit ApplicationController::instance()->addBook(); });
    }

    // Styled when first opened: the page is made at start, its menus seldom
    // open.
    const Qt::LayoutDirection direction = QLocale().textDirection();
    Core::MenuSettings::setMenuDirectionStylesheetWhenShown(m_menu, direction, Core::CheckMenu);
    Core::MenuSettings::setMenuDirectionStylesheetWhenShown(m_collectionsMenu, direction, Core::CheckMenu);
    Core::MenuSettings::setMenuDirectionStylesheetWhenShown(list->sortMenu(), direction, Core::CheckMenu);
}

// Rebuilt at each showing, so collections added, renamed or removed since the last one are right.
// Clearing deletes the old actions and, since each is the context of its own connection, their
// handlers too.
void BookMenu::fillCollections()
{
    m_collectionsMenu->clear();
    QAction* create = m_collectionsMenu->addAction(vesk::tr("New Collection ..."));
    connect(create, &QAction::triggered, create, [this] { m_page.m_collections->add(nullptr, true); });
    auto* library = LibraryService::getInstance();
    for (const auto& domain : library->getUserDomains()) {
        QAction* entry = m_collectionsMenu->addAction(vesk::tr(domain->getTitle().toUtf8().constData()));
        // The domain is captured by copy, because the loop reference is gone by the time the entry
        // is clicked.
        connect(entry, &QAction::triggered, entry,
                [this, domain] { m_page.m_collections->addSelectedBooks(domain); });
    }
}

void BookMenu::deleteSelectedBooks()
{
    // The ids are taken once, before the question, so the books deleted are those the user was
    // asked about even if the selection changes meanwhile.
    const QStringList ids = m_page.getSelectedBooksOnline();
    if (ids.isEmpty())
        return;
    // Files and records go for good, so the user is asked first, once.
    if (Core::MessageBox::question(&m_page, vesk::tr("Delete Book(s)"),
                                   vesk::tr("Delete %1 book(s) and their files from the library? Your notes, "
                                            "page marks and collections stay.")
                                       .arg(QLocale().toString(ids.size())),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    QString error;
    if (!LibraryService::getInstance()->deleteBooks(ids, &error))
        Core::MessageBox::critical(&m_page, vesk::tr("Delete Book(s)"),
                                   vesk::tr("The books could not be deleted; nothing was removed.") +
                                       QStringLiteral("\n") + error);
}

void BookMenu::showBibliography()
{
    QItemSelectionModel* selection = m_page.m_form->LibraryView->activeSelectionModel();
    if (!selection)
        return;
    const QModelIndexList indexes = selection->selectedIndexes();
    // Selected cells are reduced to rows: three cells of one row count as one and go on, while
    // cells in two rows, or none at all, end here. One row also means that the first index exists.
    QSet<int> rows;
    for (const QModelIndex& index : indexes)
        rows.insert(index.row());
    if (rows.size() != 1)
        return;
    if (const auto item = Items::itemOf(indexes.first()))
        ApplicationController::instance()->showBibliographyInfo(QString(), item->getId(),
                                                                QStringLiteral("book"));
}

// The point is in the list's own coordinates and is mapped to the screen for the popup.
void BookMenu::show(const QPoint& point)
{
    // A read-only page (a chooser) offers nothing that changes the library.
    if (m_page.m_readOnly)
        return;
    fillCollections();
    const QStringList selected = m_page.getSelectedBooksOnline();
    const auto& domain = m_page.m_collections->current();
    // Adding an action that the menu already holds moves it to the end instead of doubling it, and
    // removing one it lacks does nothing. Repeated showings therefore keep the order remove,
    // delete, import, then downloads.
    if (domain && domain->getType() == DomainType::User && !selected.isEmpty())
        m_menu->addAction(m_removeAction);
    else
        m_menu->removeAction(m_removeAction);
    m_openAction->setEnabled(!selected.isEmpty());
    m_bibliographyAction->setEnabled(!selected.isEmpty());
    // Disabling the submenu also puts "New Collection ..." out of reach while nothing is selected.
    m_collectionsMenu->setEnabled(!selected.isEmpty());
    if (m_deleteAction) {
        if (!selected.isEmpty())
            m_menu->addAction(m_deleteAction);
        else
            m_menu->removeAction(m_deleteAction);
    }
    if (m_importAction) {
        if (m_page.importOffered())
            m_menu->addAction(m_importAction);
        else
            m_menu->removeAction(m_importAction);
    }
    // Download entries for one series that is not all on disk.
    const std::function<void()> takeAway =
        selected.size() == 1 ? BookDownloads::addMenuEntries(m_menu, selected.first()) : [] {};
    // exec() returns only after the menu has closed and the chosen action has fired, so the
    // download entries can then be deleted. Left in place, they would pile up with each showing.
    m_menu->exec(m_page.m_form->LibraryView->mapToGlobal(point));
    takeAway();
}

// Sets the texts again in the current language. The submenu pointer turns null when its menu is
// destroyed, and the delete and import actions exist only with the import feature, hence the
// checks.
void BookMenu::applyTexts()
{
    m_sortAction->setText(vesk::tr("Sort by ..."));
    m_bibliographyAction->setText(vesk::tr("Bibliography"));
    m_openAction->setText(vesk::tr("Open Book(s)"));
    m_removeAction->setText(vesk::tr("Remove From Current Collection"));
    if (m_collectionsMenu)
        m_collectionsMenu->setTitle(vesk::tr("Add To User Collection's"));
    if (m_deleteAction)
        m_deleteAction->setText(vesk::tr("Delete Book(s)"));
    if (m_importAction)
        Core::MenuSettings::setTextWithKeys(m_importAction, vesk::tr("Import Book"));
}

void BookMenu::setDirection(Qt::LayoutDirection direction)
{
    Core::MenuSettings::setMenuDirectionStylesheetWhenShown(m_menu, direction, Core::CheckMenu);
    // The sort menu comes from the list and is reached through the action it was attached to in
    // make().
    if (m_sortAction->menu())
        Core::MenuSettings::setMenuDirectionStylesheetWhenShown(m_sortAction->menu(), direction,
                                                                Core::CheckMenu);
}

} // namespace Vesk::UI::Library
