/*
 * Builds the library page and joins its parts: the book list in two views, the facets, the
 * collections, the sync, the downloads and the book menu. Books pass from the library service's
 * model through m_filterProxy, then m_textFilter, to the list, and resets of these proxies drive
 * the facet counts, the selection and the empty-result label. Many slots just hand their call to
 * the part concerned. The constructor makes the parts before it takes the model, because
 * setModel() already uses the facets, the collections and the menu. Selection changes from either
 * view meet in onSelectionChanged(), which tells listeners and refreshes the overview.
 */
#include "Vesk/UI/Library/Library/LibraryWidget.h"

#include "Vesk/UI/Library/Library/BookDownloads.h"
#include "Vesk/UI/Library/Library/BookMenu.h"
#include "Vesk/UI/Library/Library/BookOverview.h"
#include "Vesk/UI/Library/Library/LibraryCollections.h"
#include "Vesk/UI/Library/Library/LibraryFacets.h"
#include "Vesk/UI/Library/Library/LibraryItems.h"
#include "Vesk/UI/Library/Library/LibrarySync.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/library/DomainModel.h"
#include "core/library/FieldName.h"
#include "core/library/LibraryService.h"
#include "core/models/ProxyModels.h"
#include "core/models/Roles.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "ui_LibraryWidget.h"
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"
#include "Vesk/UI/Core/Filter/WordsFilter.h"
#include "Vesk/UI/Core/HighlightDelegate/HighlightDelegate.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"
#include "Vesk/UI/Core/List/ListWidget.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/Library/DetailsModeDelegate/DetailsModeDelegate.h"
#include "Vesk/UI/Library/DomainDialog/DomainDialog.h"
#include "Vesk/UI/Library/FilterProxyModel/FilterProxyModel.h"
#include "Vesk/UI/Library/IconModeDelegate/IconModeDelegate.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>

namespace Vesk::UI::Library {

using Core::ListWidget;
using Vesk::Library::FieldName;
using Vesk::Library::LibraryService;
using Vesk::Library::toString;

namespace {

// Used when the edition names no columns. setModel() splits the text at commas and looks each name
// up as a field, so a name must be one that Items::fieldNumber() knows; others are skipped.
const QString kDefaultColumns = QStringLiteral(
    "Favorite,Title,Author,Language,Volume Count,Century,Publish Place,Publish Year,Publisher");

constexpr int kSyncIntervalMs = 5 * 60 * 1000;

const Core::StaticInvoker registration([] {
    Vesk::UI::queueSerializableObjectRegistration<LibraryWidget>();
});

// Whether one range of the selection takes in every row. A selection model
// takes a layout change of a wholly selected large table for a new table, and
// drops the rows, so such a selection is filtered run by run.
bool selectsEveryRow(const QItemSelectionModel* selection)
{
    if (!selection || !selection->model())
        return false;
    // With 40 rows, a single range from 0 to 39 gives true. The same rows held as 0 to 19 and 20
    // to 39 are two ranges and give false, and so does an empty selection.
    const QItemSelection ranges = selection->selection();
    return ranges.size() == 1 && ranges.first().top() == 0 &&
           ranges.first().bottom() == selection->model()->rowCount() - 1;
}

} // namespace

LibraryWidget::LibraryWidget(QWidget* parent, bool designer) : QWidget(parent), m_form(new Ui::Library)
{
    // The widgets have to exist before the parts are made: LibrarySync reads the form's sync
    // buttons in its constructor.
    m_form->setupUi(this);
    ListWidget* list = m_form->LibraryView;
    m_overview = new BookOverview(*this);
    m_sync = new LibrarySync(*this);

    // Book files come in through the window's "Import Book" command; the
    // button shows while that is offered (see showEvent).
    m_importButton = new QPushButton(m_form->container);
    m_importButton->setObjectName(QStringLiteral("importBookBtn"));
    m_importButton->setProperty("veskStyleSheetType", QStringLiteral("veskPushButton"));
    m_importButton->hide();
    m_form->horizontalLayout_3->insertWidget(0, m_importButton);
    connect(m_importButton, &QPushButton::clicked, this,
            [] { emit ApplicationController::instance()->addBook(); });

    if (QAbstractItemView* tiles = list->getView(ListWidget::LargeIconView)) {
        Core::HighlightDelegate::setBaseSize(tiles, QSize(130, 210));
        tiles->setItemDelegate(new IconModeDelegate(tiles));
    }
    if (QAbstractItemView* details = list->getView(ListWidget::DetailsView))
        details->setItemDelegate(new DetailsModeDelegate(details));

    m_facets = new LibraryFacets(*this);
    // The window is up (its splash goes): once the book it shows has its
    // first text drawn, start-up is over and the lists need not wait longer.
    // A page made after its window is up (a program may make it late) does
    // so from now.
    const auto prepareWhileHidden = [this] {
        Core::whenPreparedTextShown(this, [this] {
            m_facets->runPendingWhileHidden();
            prepareTilesWhileHidden();
        });
    };
    connect(ApplicationController::instance(), &ApplicationController::closeSplash, this, prepareWhileHidden);
    if (window()->isVisible())
        prepareWhileHidden();
    m_filterProxy = new FilterProxyModel(this);
    m_filterProxy->setSortLocaleAware(true);
    m_textFilter =
        new AbstractItemFilterProxyModel({toString(FieldName::Title), toString(FieldName::Author)}, this);
    // The text filter sees only the rows m_filterProxy lets through. The library's own model goes
    // in at the bottom later, in setModel(), so these links and the list's can stand from the
    // start.
    m_textFilter->setSourceModel(m_filterProxy);
    list->setHighlightColumns({int(FieldName::Title), int(FieldName::Author)});
    list->setModel(m_textFilter, [this, list](const QString& text) {
        if (selectsEveryRow(list->selectionModel(ListWidget::DetailsView)) ||
            selectsEveryRow(list->selectionModel(ListWidget::LargeIconView)))
            m_textFilter->setFilterExpression(filterPattern(text));
        else
            m_textFilter->setFilterRegExpAtOnce(filterPattern(text));
        // The filter may have taken away the selected row; this picks the first remaining one and
        // tells the listeners.
        resetSelection();
    });

    connect(m_textFilter, &QAbstractItemModel::modelReset, this, &LibraryWidget::resetSelection);
    // A filter that leaves nothing says so, rather than leaving the list
    // blank.
    m_noMatchLabel = new QLabel(m_form->widget_4);
    m_noMatchLabel->setObjectName(QStringLiteral("noMatchLabel"));
    m_noMatchLabel->setAlignment(Qt::AlignCenter);
    m_noMatchLabel->setWordWrap(true);
    m_noMatchLabel->setContentsMargins(8, 12, 8, 12);
    m_noMatchLabel->hide();
    m_form->verticalLayout_4->insertWidget(0, m_noMatchLabel);
    // Filtering can reach the label as a reset, a layout change or runs of rows coming and going,
    // so it follows all of these signals. The label has to exist before they are connected.
    connect(m_textFilter, &QAbstractItemModel::modelReset, this, &LibraryWidget::updateNoMatchLabel);
    connect(m_textFilter, &QAbstractItemModel::layoutChanged, this, &LibraryWidget::updateNoMatchLabel);
    connect(m_textFilter, &QAbstractItemModel::rowsInserted, this, &LibraryWidget::updateNoMatchLabel);
    connect(m_textFilter, &QAbstractItemModel::rowsRemoved, this, &LibraryWidget::updateNoMatchLabel);
    connect(list->selectionModel(ListWidget::DetailsView), &QItemSelectionModel::selectionChanged, this,
            &LibraryWidget::onSelectionChanged);
    connect(list->selectionModel(ListWidget::LargeIconView), &QItemSelectionModel::selectionChanged, this,
            &LibraryWidget::onSelectionChanged);
    // Hung on the inner proxy: a reset of the text filter alone asks for no new count here.
    connect(m_filterProxy, &QAbstractItemModel::modelReset, this, &LibraryWidget::updateFacetWidgets);
    ApplicationController* controller = ApplicationController::instance();
    connect(controller, &ApplicationController::libraryServiceUpdated, this,
            &LibraryWidget::libraryServiceUpdated);
    // Queued, so the count runs once the code that emitted the signal has returned to the event
    // loop, not in the middle of a model reset.
    connect(
        this, &LibraryWidget::updateFacets, this,
        [this](const QStringList& names) { m_facets->request(names); }, Qt::QueuedConnection);

    m_collections = new LibraryCollections(*this, designer);
    m_downloads = new BookDownloads(*this);
    m_menu = new BookMenu(*this);

    connect(list, &ListWidget::itemDblClicked, this, &LibraryWidget::onBookDblClicked);
    m_form->collectionLineEdit->installEventFilter(this);
    list->installEventFilter(this);

    m_form->splitter_First->setSizes({100, 100});
    if (m_form->splitter->layout())
        m_form->splitter->layout()->update();

    connect(list, &ListWidget::requestItemContextMenu, list,
            [this](const QPoint& point) { m_menu->show(point); });

    m_direction = Qt::RightToLeft;
    emit changeUIDirection(Qt::RightToLeft);
    // The list and its search line read in the interface's direction, and so
    // does the collection and filter panel.
    list->setDirection(QLocale().textDirection());
    m_form->CollectionWidget->setLayoutDirection(QLocale().textDirection());
    // The panes stand in the interface's reading order, the collection and
    // filter panel first: the form lays them out for a right-to-left
    // interface in left-to-right order, so the splitter takes the opposite
    // direction. The list's side reads in the interface's own, and the
    // chosen facet values' labels flow from its start.
    Core::followInterfaceDirection(m_form->splitter, true);
    Core::followInterfaceDirection(m_form->widget);
    // The collections' list is as high as it needs; the facets follow right
    // under it rather than at the panel's foot.
    m_form->collectionTree->getTreeView()->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_form->collectionTree->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Taking the model builds the book menu, which takes its texts then; a
    // page without a model builds them here.
    if (designer) {
        m_menu->make();
        setDynamicObjectsText();
    }

    connect(m_form->libAddCollectionBtn, &QPushButton::clicked, m_form->libAddCollectionBtn,
            [this] { onAddDomain(nullptr); });
    connect(m_form->libShowCollectionBtn, &QPushButton::clicked, this, &LibraryWidget::onShowDomains);
    connect(m_form->libDeleteCollectionBtn, &QPushButton::clicked, this, &LibraryWidget::onDeleteDomain);
    connect(this, &LibraryWidget::openBooks, controller, &ApplicationController::openSeries);
    connect(this, &LibraryWidget::bookDblClicked, controller, &ApplicationController::bookDblClicked);
    // The library service records the series opened as recent.
    LibraryService::importSyncedBooks();

    m_form->widget_3->hide();
    m_form->libDeleteCollectionBtn->hide();
    Core::setLineEditClearButtonStyle(m_form->Search_Filter);
    m_form->bookInfoBgWidget->hide();

    // The page shows the library as soon as it is made.
    if (!designer) {
        // setModel() builds the menu at its end, but returns early if the model is the one the
        // proxy already has, as a null one would be here. The test that follows covers that case.
        setModel(LibraryService::getInstance()->getLibraryModel().get());
        // The menus were styled for the language as they were built.
        if (!m_menu->isMade())
            m_menu->make();
        applyTexts();
        // Ctrl+B shows the bibliography of the book selected, or the
        // bibliography page while not one book is.
        ShortcutManager::getInstance()->addWidget(this, [this](Shortcut shortcut, bool askOnly) {
            if (shortcut != Shortcut::NewCollection && shortcut != Shortcut::Bibliography)
                return false;
            // With askOnly the caller only wants to know whether the page takes the shortcut, so
            // the answer comes before anything is done.
            if (askOnly)
                return true;
            if (shortcut == Shortcut::NewCollection)
                onAddDomain(nullptr);
            else if (getSelectedBooksOnline().size() == 1)
                onShowBibliographyTriggered(false);
            else
                emit ApplicationController::instance()->showBibliography();
            return true;
        });
    }
}

LibraryWidget::~LibraryWidget()
{
    // The form object only holds pointers. The widgets themselves are children of the page and are
    // destroyed later by the QWidget destructor, so no child's destructor may go through m_form.
    delete m_form;
}

void LibraryWidget::setShowHeaderWidget(bool) {}

void LibraryWidget::setShowCollectionWidget(bool show)
{
    m_showCollections = show;
    m_form->CollectionWidget->setVisible(show);
}

void LibraryWidget::setShowOverViewWidget(bool show)
{
    m_showOverview = show;
    m_form->bookInfoBgWidget->setVisible(show);
}

void LibraryWidget::setReadOnlyLibrary(bool readOnly)
{
    // The flag is looked at when a book is double-clicked, opened with Enter or asked for its
    // menu. The import button follows at the next showEvent(), not at once.
    m_readOnly = readOnly;
}

void LibraryWidget::setShowSyncBooks(bool show)
{
    m_showSyncBooks = show;
    // An edition without downloads overrides the caller: with show true and the feature off, the
    // buttons stay hidden and incomplete books are filtered out. With the buttons shown,
    // incomplete books are let through until onHideIncompleteBooks() says otherwise.
    const bool visible = show && AppConfig::instance()->hasConfig(Feature::Downloads);
    m_form->pushButtonSyncBooks->setVisible(visible);
    m_form->pushButtonHideIncompleteBooks->setVisible(visible);
    m_filterProxy->setHideIncompleteBooks(!visible);
}

void LibraryWidget::setDirection(Qt::LayoutDirection direction)
{
    m_direction = direction;
    emit changeUIDirection(direction);
}

// --- the model, its columns and the filter line

void LibraryWidget::setModel(QAbstractItemModel* model)
{
    // Taking the same model again would clear the facet selections and set the columns back, so it
    // is left alone.
    if (m_filterProxy->sourceModel() == model)
        return;
    // Only the links from the old model to this page are cut; the proxy looks after its own when
    // its source changes.
    if (QAbstractItemModel* old = m_filterProxy->sourceModel())
        disconnect(old, nullptr, this, nullptr);
    // Before the new source goes in: setSourceModel() resets the proxy, which asks for new facet
    // counts, and choices made for the old model must not narrow the new one.
    m_facets->reset();
    m_collections->show(LibraryService::getInstance()->getDomainAll(), false);
    m_filterProxy->setSourceModel(model);

    ListWidget* list = m_form->LibraryView;
    if (QHeaderView* header = list->getHeaderView(ListWidget::DetailsView)) {
        // Pairs of section number and width in pixels: column 2 gets 350, for instance. The header
        // remembers the width of a hidden section until it is shown again, so the hiding below
        // does not lose these values.
        const QList<QPair<int, int>> widths{{0, 60}, {2, 350}, {3, 220}, {9, 150},
                                            {4, 70}, {5, 60},  {7, 100}};
        for (const auto& w : widths)
            header->resizeSection(w.first, w.second);
    }
    if (model)
        connect(model, &QAbstractItemModel::dataChanged, this, &LibraryWidget::onDataChanged);

    // Every field starts hidden and the named ones are shown after, so columns left over from an
    // earlier model do not stay.
    for (int column = 0; column < Vesk::Library::FieldCount; ++column)
        list->setColumnHidden(column, true);
    AppConfig* config = AppConfig::instance();
    QString columns = config->getPropertyValue(EditionProperty::LibraryColumns);
    if (columns.isEmpty())
        columns = kDefaultColumns;
    // The leading comma keeps the names apart: "Title,Author" becomes "Title,Author,SeriesOrder".
    if (Items::hasSeriesOrder())
        columns += QStringLiteral(",SeriesOrder");
    for (const QString& name : columns.split(QLatin1Char(','))) {
        // An empty name, as between the commas of "Title,,Author", and an unknown one both give -1
        // and are passed over.
        const int column = name.isEmpty() ? -1 : Items::fieldNumber(name, -1);
        if (column >= 0)
            list->setColumnHidden(column, false);
    }
    // Comes after the loop, so the feature wins even if the edition's column list names the field.
    if (!config->hasConfig(Feature::AuthorReligion))
        list->setColumnHidden(int(FieldName::AuthorReligion), true);
    m_menu->make();
}

QRegExp LibraryWidget::filterPattern(const QString& text)
{
    return Vesk::UI::Core::wordsFilter(text);
}

void LibraryWidget::resetSelection()
{
    // Makes sure something is selected in the active view after a reset or a filter. A selection
    // still there is kept; an empty model has no valid index at 0, 0, so nothing gets selected.
    QItemSelectionModel* selection = m_form->LibraryView->activeSelectionModel();
    // The first row of the selection model's own model (the details view's
    // is the list's proxy over the text filter), selected as a click selects.
    if (selection && !selection->hasSelection() && selection->model()) {
        QItemSelectionModel::SelectionFlags flags =
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current;
        // The details view is a table, where one cell is not enough: Rows extends the selection
        // over the whole line. The tiles have a single item for each row.
        if (selection == m_form->LibraryView->selectionModel(ListWidget::DetailsView))
            flags |= QItemSelectionModel::Rows;
        selection->setCurrentIndex(selection->model()->index(0, 0), flags);
    }
    // A selection model that loses its rows in a model reset emits nothing, so the listeners are
    // told here by hand. After a selection made above they may hear twice, so handlers have to
    // bear a repeat.
    onSelectionChanged(QItemSelection(), QItemSelection());
}

// --- what the page hands to the part of its concern

void LibraryWidget::libraryServiceUpdated()
{
    m_collections->reload();
}

void LibraryWidget::onDataChanged(const QModelIndex&, const QModelIndex&, const QVector<int>& roles)
{
    if (roles.contains(Vesk::FavoriteRole))
        m_collections->favoritesChanged();
}

void LibraryWidget::onCollectionCurrentItemClicked(const QModelIndex& index)
{
    m_collections->showEntry(index);
}

void LibraryWidget::onTreeDomainItemActivated(const QModelIndex&)
{
    m_collections->showEntry(m_form->collectionTree->getTreeView()->currentIndex());
}

void LibraryWidget::onDomainContextMenuRequest(const QPoint& pos)
{
    m_collections->showTreeMenu(pos);
}

void LibraryWidget::onAddDomain(std::shared_ptr<DomainDialog> dialog)
{
    m_collections->add(std::move(dialog));
}

void LibraryWidget::onAddDomain()
{
    m_collections->add(nullptr);
}

void LibraryWidget::onDeleteDomain()
{
    m_collections->removeCurrent();
}

void LibraryWidget::onShowDomains()
{
    m_collections->showMenu();
}

void LibraryWidget::onRemoveFromCurrentDomain()
{
    m_collections->removeSelectedBooks();
}

void LibraryWidget::updateFacetWidgets()
{
    // Goes round by the page's updateFacets signal and its queued connection to
    // LibraryFacets::request(), so a page out of sight puts the count off.
    m_facets->updateAll();
}

void LibraryWidget::onUpdateFacetWidgets(const QStringList& fieldNames)
{
    m_facets->count(fieldNames);
}

void LibraryWidget::onSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    emit selectionChanged();
    if (m_showOverview)
        m_overview->update();
}

void LibraryWidget::onOverViewClicked()
{
    emit overViewClicked();
}

void LibraryWidget::silentSync()
{
    m_sync->run(true);
}

void LibraryWidget::onSync()
{
    m_sync->run(false);
}

bool LibraryWidget::isSyncRunning() const
{
    return m_sync->isRunning();
}

void LibraryWidget::onHideIncompleteBooks(bool hide)
{
    m_filterProxy->setHideIncompleteBooks(hide);
}

void LibraryWidget::onShowBibliographyTriggered(bool)
{
    m_menu->showBibliography();
}

void LibraryWidget::onBookDblClicked(QModelIndex index)
{
    if (!m_readOnly)
        m_downloads->open({index});
}

bool LibraryWidget::confirmDownloadBook(QWidget* parent, const QString& title)
{
    return BookDownloads::confirm(parent, title);
}

void LibraryWidget::addSeriesToDownloadManager(QWidget* parent, const QStringList& seriesIds, bool confirm)
{
    BookDownloads::addSeries(parent, seriesIds, confirm);
}

void LibraryWidget::addToDownloadManager(const QVector<std::shared_ptr<Vesk::Library::Document>>& volumes)
{
    BookDownloads::add(volumes);
}

// --- showing the page

void LibraryWidget::prepareTilesWhileHidden()
{
    // Shown already, the tiles have had their first paint; with the
    // details shown, they have none to come.
    if (isVisible() || m_form->LibraryView->viewMode() != ListWidget::LargeIconView)
        return;
    if (QAbstractItemView* tiles = m_form->LibraryView->getView(ListWidget::LargeIconView))
        if (auto* delegate = qobject_cast<IconModeDelegate*>(tiles->itemDelegate()))
            delegate->prepare(tiles);
}

void LibraryWidget::setVisible(bool visible)
{
    // Counted while still hidden, so the lists are shown with the page.
    if (visible)
        m_facets->runPending();
    QWidget::setVisible(visible);
}

// A page made visible earlier under a hidden window hears of the window's showing only through
// this event, not through setVisible().
void LibraryWidget::showEvent(QShowEvent* event)
{
    // The window serves the command once it is built, after the page.
    m_importButton->setVisible(importOffered());
    // Shown with its window rather than by itself.
    m_facets->runPending();
    QWidget::showEvent(event);
}

bool LibraryWidget::importOffered() const
{
    return !m_readOnly && AppConfig::instance()->hasConfig(Feature::ImportBook) &&
           ApplicationController::instance()->isServed(&ApplicationController::addBook);
}

QStringList LibraryWidget::getSelectedBooksOnline() const
{
    QItemSelectionModel* selection = m_form->LibraryView->activeSelectionModel();
    if (!selection)
        return {};
    // In the details view a selected row gives one index per column, so the ids go through a set:
    // two rows over three columns make six indexes but two ids. Rows without a series are passed
    // over, and the order of the result is not fixed.
    QSet<QString> ids;
    for (const QModelIndex& index : selection->selectedIndexes())
        if (const auto item = Items::itemOf(index))
            ids.insert(item->getId());
    return QStringList(ids.begin(), ids.end());
}

void LibraryWidget::onBookContextMenu(const QPoint& point)
{
    if (!m_readOnly)
        emit requestBookContextMenu(point);
}

void LibraryWidget::onCollectionListContextMenu(const QPoint& point)
{
    emit requestCollectionListContextMenu(point);
}

void LibraryWidget::setHeaderDetailViewSizeMode(const QMap<int, QHeaderView::ResizeMode>& modes)
{
    for (auto it = modes.constBegin(); it != modes.constEnd(); ++it)
        m_headerResizeModes.insert(it.key(), it.value());
}

void LibraryWidget::setHeaderDetailViewSizeMode(int idx, QHeaderView::ResizeMode resizeMode)
{
    m_headerResizeModes.insert(idx, resizeMode);
}

void LibraryWidget::onClearSelectBooks()
{
    m_selectedBooks.clear();
}

void LibraryWidget::onUpdateRelatedBooks(QStringList) {}

// Watches the book list and the collection's title line. Keys are acted on without being
// swallowed: the base class's answer is returned, which is false, so the watched widget still
// handles the event itself.
bool LibraryWidget::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* titleLine = m_form->collectionLineEdit;
    // The collections look first. When they take the event, the Delete and Enter handling below is
    // skipped, so a key meant for the title does not touch the books.
    if (watched == titleLine && m_collections->titleEvent(event))
        return QWidget::eventFilter(watched, event);
    if (watched == m_form->LibraryView || watched == titleLine) {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
            m_collections->removeSelectedBooks();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_readOnly &&
                m_form->LibraryView->activeSelectionModel())
                m_downloads->openSelected();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- texts

void LibraryWidget::setDynamicObjectsText()
{
    applyTexts();
    m_menu->setDirection(QLocale().textDirection());
    // No selection has changed; the call has the listeners and the overview take their texts
    // again.
    onSelectionChanged(QItemSelection(), QItemSelection());
}

void LibraryWidget::applyTexts()
{
    m_menu->applyTexts();
    if (m_noMatchLabel) {
        m_noMatchLabel->setText(vesk::tr("No book matches the filter."));
        updateNoMatchLabel();
    }
    if (m_importButton) {
        m_importButton->setText(vesk::tr("Import Book"));
        m_importButton->setToolTip(vesk::tr("Import book or PDF-book files into the library (Ctrl+O)"));
    }
    // AlignAbsolute stops Qt from mirroring left and right in a right-to-left widget. Without it,
    // AlignRight chosen for a right-to-left language would be turned back to the left.
    const Qt::Alignment alignment =
        Qt::AlignAbsolute | (QLocale().textDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    m_form->Search_Filter->setAlignment(alignment);
    m_form->collectionLineEdit->setAlignment(alignment);
    // Column titles stand over their cells, at the language's start.
    if (QHeaderView* header = m_form->LibraryView->getHeaderView(ListWidget::DetailsView))
        header->setDefaultAlignment(alignment | Qt::AlignVCenter);
}

void LibraryWidget::updateNoMatchLabel()
{
    const QAbstractItemModel* books = m_filterProxy->sourceModel();
    // True if the library has books and none gets through both proxies: 120 books with 0 rows left
    // show the label, while an empty library does not, nor does a page without a model.
    const bool none = books && books->rowCount() > 0 && m_textFilter->rowCount() == 0;
    m_noMatchLabel->setVisible(none);
}

void LibraryWidget::changeEvent(QEvent* event)
{
    // A change that comes before the menu is built needs no work here, as the texts are taken at
    // that time.
    if (event->type() == QEvent::LanguageChange && m_menu && m_menu->isMade()) {
        m_form->facetContainer->resetSelectedItems({});
        // Sets the texts written in the form; those set by code, such as the import button's,
        // follow in setDynamicObjectsText().
        m_form->retranslateUi(this);
        setDynamicObjectsText();
        if (auto* domains = qobject_cast<Vesk::Library::DomainModel*>(
                LibraryService::getInstance()->getDomainModel().get()))
            domains->retranslate();
        updateFacetWidgets();
        const Qt::LayoutDirection direction = QLocale().textDirection();
        m_form->LibraryView->setDirection(direction);
        m_form->CollectionWidget->setLayoutDirection(direction);
        m_menu->setDirection(direction);
    }
    QWidget::changeEvent(event);
}

// Saves the state of the book list alone. The list is found by its object name and used without a
// test, so the name in the form has to stay "LibraryView".
QDataStream& operator<<(QDataStream& stream, const LibraryWidget& page)
{
    return stream << *page.findChild<Core::ListWidget*>(QStringLiteral("LibraryView"));
}

// Reads what the operator above wrote, so the two have to change together.
QDataStream& operator>>(QDataStream& stream, LibraryWidget& page)
{
    return stream >> *page.findChild<Core::ListWidget*>(QStringLiteral("LibraryView"));
}

} // namespace Vesk::UI::Library
