#include "Vesk/UI/Library/Library/LibraryWidget.h"

#include "core/base/CommandLine.h"
#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/library/DownloadQueue.h"
#include "core/library/FieldName.h"
#include "core/library/DomainModel.h"
#include "core/library/LibraryService.h"
#include "core/library/StoreSync.h"
#include "core/service/BookList.h"
#include "core/service/Network.h"
#include "core/service/Requests.h"
#include "core/settings/Settings.h"
#include "core/models/IAbstractItem.h"
#include "core/models/ProxyModels.h"
#include "core/models/Roles.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "core/settings/ThemeValues.h"
#include "core/text/TextDirection.h"
#include "core/text/TextPreProcess.h"
#include "ui_LibraryWidget.h"
#include "core/models/FacetModel.h"
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"
#include "Vesk/UI/Core/Filter/WordsFilter.h"
#include "Vesk/UI/Core/FlowLayout/FlowLayout.h"
#include "Vesk/UI/Core/HighlightDelegate/HighlightDelegate.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"
#include "Vesk/UI/Core/List/ListWidget.h"
#include "Vesk/UI/Core/Login/LoginWidget.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/Library/DetailsModeDelegate/DetailsModeDelegate.h"
#include "Vesk/UI/Library/DomainDialog/DomainDialog.h"
#include "Vesk/UI/Library/FilterProxyModel/FilterProxyModel.h"
#include "Vesk/UI/Library/IconModeDelegate/IconModeDelegate.h"
#include "Vesk/UI/Library/SyncChoice/SyncChoiceDialog.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMovie>
#include <QNetworkReply>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QShowEvent>
#include <QTimer>
#include <QTreeView>

namespace Vesk::UI::Library {

using Core::ListWidget;
using Vesk::Library::Document;
using Vesk::Library::DomainType;
using Vesk::Library::FieldName;
using Vesk::Library::LibraryService;
using Vesk::Library::toString;
using Format = Vesk::Document::DocumentFormat;

// How many key and value pairs the overview panel puts in a row.
int g_overviewPairsPerRow = 4;

namespace {

const QString kDefaultColumns = QStringLiteral(
    "Favorite,Title,Author,Language,Volume Count,Century,Publish Place,Publish Year,Publisher");

// The application list id, read once per process.
const QString& appListId()
{
    static const QString id = AppConfig::instance()->getPropertyValue(EditionProperty::AppListId);
    return id;
}

// The page's field-name table: names (with or without "FieldName::"),
// compared without regard to case.
int fieldNumber(const QString& name, int fallback)
{
    return Vesk::Library::fieldFromName(name.section(QStringLiteral("::"), -1), fallback);
}

bool hasSeriesOrder()
{
    return AppConfig::instance()
               ->getPropertyValue(EditionProperty::SeriesOrder)
               .compare(QLatin1String("SeriesOrder"), Qt::CaseInsensitive) == 0;
}

std::shared_ptr<IAbstractItem> itemOf(const QModelIndex& index)
{
    return index.data(SeriesItemRole).value<std::shared_ptr<IAbstractItem>>();
}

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
        action->setData(QVariant::fromValue(QModelIndex(index)));
        action->setCheckable(true);
        action->setChecked(index.data(Vesk::IdRole).toInt() == currentId);
        QObject::connect(action, &QAction::triggered, action, [action, triggered] { triggered(action); });
    }
}

// A page out of sight makes its facet lists on its own this long after they
// were asked for, once its window is shown, so that the first look at it
// finds them made; at start, as soon as the book shown has its first text
// drawn, if that is sooner.
constexpr int kIdleFacetDelayMs = 2000;
// A sync runs a while after the page is made, then every five minutes.
constexpr int kFirstSyncDelayMs = 5000;
constexpr int kSyncIntervalMs = 5 * 60 * 1000;

const Core::StaticInvoker registration([] { Vesk::UI::queueSerializableObjectRegistration<LibraryWidget>(); });

// Whether one range of the selection takes in every row. A selection model
// takes a layout change of a wholly selected large table for a new table, and
// drops the rows, so such a selection is filtered run by run.
bool selectsEveryRow(const QItemSelectionModel* selection)
{
    if (!selection || !selection->model())
        return false;
    const QItemSelection ranges = selection->selection();
    return ranges.size() == 1 && ranges.first().top() == 0 &&
           ranges.first().bottom() == selection->model()->rowCount() - 1;
}

} // namespace

LibraryWidget::LibraryWidget(QWidget* parent, bool designer) : QWidget(parent), m_form(new Ui::Library)
{
    m_form->setupUi(this);
    ListWidget* list = m_form->LibraryView;
    AppConfig* config = AppConfig::instance();

    if (config->hasConfig(Feature::SideBySideOverview)) {
        m_form->splitter_2->setOrientation(Qt::Horizontal);
        m_form->splitter_2->setLayoutDirection(Qt::RightToLeft);
        m_form->splitter_2->setStretchFactor(0, 1);
        m_form->splitter_2->setStretchFactor(1, 4);
        m_form->bookInfoBgWidget->setProperty("veskStyleSheetType", QString());
        m_form->bookInfoBgWidget->setProperty("veskBackground", QStringLiteral("0"));
        m_form->lblOverViewInfo->setProperty("veskBackground", QStringLiteral("0"));
    }
    if (m_form->splitter_2->orientation() == Qt::Horizontal)
        g_overviewPairsPerRow = 1;

    if (!config->hasConfig(Feature::Downloads) || CommandLine::isArgAppear(CommandLine::Import)) {
        m_form->pushButtonSyncBooks->hide();
        m_form->pushButtonHideIncompleteBooks->hide();
    } else {
        m_syncMovie = new QMovie(QStringLiteral(":/Resources/images/sync.gif"));
        connect(m_syncMovie, &QMovie::frameChanged, this,
                [this] { m_form->pushButtonSyncBooks->setIcon(QIcon(m_syncMovie->currentPixmap())); });
        m_syncMovie->jumpToFrame(0);
        if (m_syncMovie->loopCount() != -1)
            connect(m_syncMovie, &QMovie::finished, m_syncMovie, &QMovie::start);
        Vesk::Library::LibraryService::importSyncedBooks();
        // The user is asked which books to download once the library has
        // recorded them.
        connect(Vesk::Library::LibraryService::getInstance(),
                &Vesk::Library::LibraryService::syncedBooksRecorded, this,
                &LibraryWidget::offerSyncedDownloads);
        connect(ApplicationController::instance(), &ApplicationController::loggedIn, this,
                &LibraryWidget::silentSync);
        QTimer::singleShot(kFirstSyncDelayMs, this, &LibraryWidget::silentSync);
        if (!CommandLine::isArgAppear(CommandLine::TestDownloadAllBooks)) {
            auto* timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this, &LibraryWidget::silentSync);
            timer->start(kSyncIntervalMs);
        }
    }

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

    m_idleFacetUpdate = new QTimer(this);
    m_idleFacetUpdate->setSingleShot(true);
    m_idleFacetUpdate->setInterval(kIdleFacetDelayMs);
    connect(m_idleFacetUpdate, &QTimer::timeout, this, &LibraryWidget::runPendingFacetUpdateWhileHidden);
    // The window is up (its splash goes): once the book it shows has its
    // first text drawn, start-up is over and the lists need not wait longer.
    // A page made after its window is up (a program may make it late) does
    // so from now.
    const auto prepareWhileHidden = [this] {
        Core::whenPreparedTextShown(this, [this] {
            runPendingFacetUpdateWhileHidden();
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
    m_textFilter->setSourceModel(m_filterProxy);
    list->setHighlightColumns({int(FieldName::Title), int(FieldName::Author)});
    list->setModel(m_textFilter, [this, list](const QString& text) {
        if (selectsEveryRow(list->selectionModel(ListWidget::DetailsView)) ||
            selectsEveryRow(list->selectionModel(ListWidget::LargeIconView)))
            m_textFilter->setFilterExpression(filterPattern(text));
        else
            m_textFilter->setFilterRegExpAtOnce(filterPattern(text));
        resetSelection();
    });

    connect(m_textFilter, &QAbstractItemModel::modelReset, this, &LibraryWidget::resetSelection);
    connect(list->selectionModel(ListWidget::DetailsView), &QItemSelectionModel::selectionChanged, this,
            &LibraryWidget::onSelectionChanged);
    connect(list->selectionModel(ListWidget::LargeIconView), &QItemSelectionModel::selectionChanged, this,
            &LibraryWidget::onSelectionChanged);
    connect(m_filterProxy, &QAbstractItemModel::modelReset, this, &LibraryWidget::updateFacetWidgets);
    ApplicationController* controller = ApplicationController::instance();
    connect(controller, &ApplicationController::libraryServiceUpdated, this,
            &LibraryWidget::libraryServiceUpdated);
    connect(
        this, &LibraryWidget::updateFacets, this,
        [this](const QStringList& names) { requestFacetUpdate(names); }, Qt::QueuedConnection);

    m_statusKeyFont = getFont(QStringLiteral("FontLibraryStatusKeys"));
    m_statusValueFont = getFont(QStringLiteral("FontLibraryStatusValues"));
    m_statusKeyColor = getColor(QStringLiteral("FontLibraryStatusKeys"));
    m_statusValueColor = getColor(QStringLiteral("FontLibraryStatusValues"));

    Core::TreeWidget* tree = m_form->collectionTree;
    tree->setFilterWidgetsVisibility(false);
    if (!designer) {
        const auto domains = LibraryService::getInstance()->getDomainModel();
        tree->setModels(domains.get(), nullptr, {});
        // A collection renamed in the tree gets its new title in the title line too.
        connect(domains.get(), &QAbstractItemModel::dataChanged, this, [this] {
            if (m_titleEditing || !m_currentDomain || m_currentDomain->getType() != DomainType::User)
                return;
            if (auto fresh = LibraryService::getInstance()->getDomainById(m_currentDomain->getId())) {
                m_currentDomain = fresh;
                m_form->collectionLineEdit->setText(fresh->getTitle());
                m_form->collectionLineEdit->setToolTip(fresh->getTitle());
            }
        });
    }
    QTreeView* treeView = tree->getTreeView();
    connect(treeView, &QTreeView::clicked, this, &LibraryWidget::onCollectionCurrentItemClicked);
    connect(treeView, &QTreeView::customContextMenuRequested, this, &LibraryWidget::onDomainContextMenuRequest);
    connect(treeView, &QTreeView::activated, this, &LibraryWidget::onTreeDomainItemActivated);
    treeView->setContextMenuPolicy(Qt::CustomContextMenu);
    treeView->setProperty("veskStyleSheetType", QString());
    treeView->setStyleSheet(QStringLiteral("QTreeView::branch:open:has-children:has-siblings {border-image: none;}"));
    treeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    treeView->header()->setResizeContentsPrecision(1000);

    connect(list, &ListWidget::itemDblClicked, this, &LibraryWidget::onBookDblClicked);
    m_form->collectionLineEdit->installEventFilter(this);
    list->installEventFilter(this);

    m_form->splitter_First->setSizes({100, 100});
    if (m_form->splitter->layout())
        m_form->splitter->layout()->update();

    connect(list, &ListWidget::requestItemContextMenu, list,
            [this](const QPoint& point) { showBookContextMenu(point); });

    m_direction = Qt::RightToLeft;
    emit changeUIDirection(Qt::RightToLeft);
    // The list and its search line read in the interface's direction, and so
    // does the collection and filter panel; the page keeps its panes where
    // they are in every language.
    list->setDirection(QLocale().textDirection());
    m_form->CollectionWidget->setLayoutDirection(QLocale().textDirection());
    // Taking the model builds the book menu, which takes its texts then; a
    // page without a model builds them here.
    if (designer) {
        creatContextMenu();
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
    connect(m_form->lblOverViewInfo, &QLabel::linkActivated, m_form->lblOverViewInfo,
            [this](const QString& link) { onOverviewLink(link); });

    m_form->widget_3->hide();
    m_form->libDeleteCollectionBtn->hide();
    Core::setLineEditClearButtonStyle(m_form->Search_Filter);

    // Chosen facet values are shown in rows above the list.
    Core::FacetContainerWidget* facets = m_form->facetContainer;
    new FlowLayout(m_form->layout_widget, 2, 2, 2, nullptr);
    facets->addRelatedWidget(m_form->layout_widget, Core::WidgetRole::Layout);
    facets->setResetItemVisibility(false);
    facets->setEmptyItemVisibility(false);
    facets->setSortRole(FacetCountRole, 0, Qt::DescendingOrder, {});
    facets->setSortRole(SortRole, 0, Qt::AscendingOrder, {toString(FieldName::Century)});
    connect(facets, &Core::FacetContainerWidget::selectedItemsChanged, this, &LibraryWidget::onFacetChange);
    m_form->bookInfoBgWidget->hide();

    // The page shows the library as soon as it is made.
    if (!designer) {
        setModel(LibraryService::getInstance()->getLibraryModel().get());
        // The menus were styled for the language as they were built.
        if (!m_bookMenu)
            creatContextMenu();
        applyTexts();
        // Ctrl+B shows the bibliography of the book selected, or the
        // bibliography page while not one book is.
        ShortcutManager::getInstance()->addWidget(this, [this](Shortcut shortcut, bool askOnly) {
            if (shortcut != Shortcut::NewCollection && shortcut != Shortcut::Bibliography)
                return false;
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
    delete m_domainsMenu;
    delete m_syncMovie;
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
    m_readOnly = readOnly;
}

void LibraryWidget::setShowSyncBooks(bool show)
{
    m_showSyncBooks = show;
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
    if (m_filterProxy->sourceModel() == model)
        return;
    if (QAbstractItemModel* old = m_filterProxy->sourceModel())
        disconnect(old, nullptr, this, nullptr);
    m_changedFacetField.clear();
    m_resetFacetSelections = true;
    changeDomain(LibraryService::getInstance()->getDomainAll(), false);
    m_filterProxy->setSourceModel(model);

    ListWidget* list = m_form->LibraryView;
    if (QHeaderView* header = list->getHeaderView(ListWidget::DetailsView)) {
        const QList<QPair<int, int>> widths{{0, 60}, {2, 350}, {3, 220}, {9, 150},
                                            {4, 70}, {5, 60},  {7, 100}};
        for (const auto& w : widths)
            header->resizeSection(w.first, w.second);
    }
    if (model)
        connect(model, &QAbstractItemModel::dataChanged, this, &LibraryWidget::onDataChanged);

    for (int column = 0; column < Vesk::Library::FieldCount; ++column)
        list->setColumnHidden(column, true);
    AppConfig* config = AppConfig::instance();
    QString columns = config->getPropertyValue(EditionProperty::LibraryColumns);
    if (columns.isEmpty())
        columns = kDefaultColumns;
    if (hasSeriesOrder())
        columns += QStringLiteral(",SeriesOrder");
    for (const QString& name : columns.split(QLatin1Char(','))) {
        const int column = name.isEmpty() ? -1 : fieldNumber(name, -1);
        if (column >= 0)
            list->setColumnHidden(column, false);
    }
    if (!config->hasConfig(Feature::AuthorReligion))
        list->setColumnHidden(int(FieldName::AuthorReligion), true);
    creatContextMenu();
}

QRegExp LibraryWidget::filterPattern(const QString& text)
{
    return Vesk::UI::Core::wordsFilter(text);
}

void LibraryWidget::resetSelection()
{
    QItemSelectionModel* selection = m_form->LibraryView->activeSelectionModel();
    // The first row of the selection model's own model (the details view's
    // is the list's proxy over the text filter), selected as a click selects.
    if (selection && !selection->hasSelection() && selection->model()) {
        QItemSelectionModel::SelectionFlags flags =
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current;
        if (selection == m_form->LibraryView->selectionModel(ListWidget::DetailsView))
            flags |= QItemSelectionModel::Rows;
        selection->setCurrentIndex(selection->model()->index(0, 0), flags);
    }
    onSelectionChanged(QItemSelection(), QItemSelection());
}

// --- collections

void LibraryWidget::changeDomain(std::shared_ptr<Vesk::Library::Domain> domain, bool reset)
{
    if (!domain)
        return;
    m_form->LibraryView->clearSelection();
    m_currentDomain = domain;
    const QString title = vesk::tr(domain->getTitle().toUtf8().constData());
    m_form->collectionLineEdit->setText(title);
    m_form->collectionLineEdit->setToolTip(title);
    m_form->collectionLineEdit->setReadOnly(true);
    m_form->libDeleteCollectionBtn->setEnabled(domain->getType() == DomainType::User);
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
    m_filterProxy->setSeriesIds(ids, reset);
}

void LibraryWidget::libraryServiceUpdated()
{
    auto* library = LibraryService::getInstance();
    library->reloadDomains();
    // The collection held may be stale or gone: it is read again by its id,
    // and one that went away leaves all books shown.
    auto domain = m_currentDomain ? library->getDomainById(m_currentDomain->getId()) : nullptr;
    changeDomain(domain ? domain : library->getDomainAll(), true);
}

void LibraryWidget::onDataChanged(const QModelIndex&, const QModelIndex&, const QVector<int>& roles)
{
    if (!roles.contains(Vesk::FavoriteRole))
        return;
    auto* library = LibraryService::getInstance();
    const auto favorites = library->getDomainFavorite();
    if (m_currentDomainId == favorites->getId())
        changeDomain(favorites, true);
    const QModelIndex entry = library->getDomainIndex(favorites);
    if (entry.isValid())
        emit library->getDomainModel()->dataChanged(entry, entry, {});
}

void LibraryWidget::onCollectionCurrentItemClicked(const QModelIndex& index)
{
    if (!index.isValid() || index.data(Vesk::DomainTypeRole).value<DomainType>() == DomainType::Node)
        return;
    m_currentDomainId = index.data(Vesk::IdRole).toInt();
    changeDomain(LibraryService::getInstance()->getDomainById(m_currentDomainId), true);
}

void LibraryWidget::onTreeDomainItemActivated(const QModelIndex&)
{
    onCollectionCurrentItemClicked(m_form->collectionTree->getTreeView()->currentIndex());
}

void LibraryWidget::onDomainContextMenuRequest(const QPoint& pos)
{
    QTreeView* treeView = m_form->collectionTree->getTreeView();
    const QModelIndex index = treeView->currentIndex();
    const DomainType kind = kindOf(index);
    if (kind == DomainType::Node)
        return;
    onCollectionCurrentItemClicked(index);

    QMenu menu(this);
    Core::MenuSettings::setMenuDirectionStylesheet(&menu, m_direction, Core::CheckMenu, true);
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
        connect(action, &QAction::triggered, action, [this] { onDeleteDomain(); });
    };
    auto search = [&menu, treeView] {
        // Offered only where a view runs library searches.
        if (!ApplicationController::instance()->isServed(&ApplicationController::searchTextInLibrary))
            return;
        QAction* action = menu.addAction(vesk::tr("Search In Books"));
        connect(action, &QAction::triggered, action, [treeView] {
            const QString id = treeView->currentIndex().data(Vesk::IdRole).toString();
            ApplicationController::instance()->searchTextInLibrary(QStringLiteral(" domain:[%1] ").arg(id));
        });
    };
    if (treeView->model() && treeView->model()->rowCount(index) < 1) {
        if (kind == DomainType::User) {
            rename();
            remove();
            search();
        } else if (kind != DomainType::Related && int(kind) != 2) {
            search();
        }
    }
    if (!menu.actions().isEmpty())
        menu.exec(m_form->collectionTree->mapToGlobal(pos));
}

void LibraryWidget::onAddDomain(std::shared_ptr<DomainDialog> dialog)
{
    QStringList preselected;
    if (m_addSelectionToNewCollection) {
        preselected = getSelectedBooksOnline();
        m_addSelectionToNewCollection = false;
    }
    if (!dialog)
        dialog = std::make_shared<DomainDialog>(
            preselected, QStringList(), true, this,
            QList<FieldName>{FieldName::Title, FieldName::Author, FieldName::Language});
    if (dialog->exec() != 1)
        return;
    const QStringList books = dialog->getSelectedBooks();
    const QString name = dialog->domainTitle();
    auto* library = LibraryService::getInstance();
    std::shared_ptr<Vesk::Library::Domain> target = library->getUserDomainByTitle(name);
    if (target) {
        const QString text = QStringLiteral(" ") + vesk::tr("There is collection with this name!") +
                             QStringLiteral("\r\n") + vesk::tr("Do you want to navigate to to existed collection?");
        if (Core::MessageBox::warning(this, vesk::tr("Warning"), text, QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::NoButton) != QMessageBox::Yes) {
            // The dialog still holds the user's choices; only the name needs changing.
            onAddDomain(dialog);
            return;
        }
    } else {
        target = library->addUserDomain(name, books);
    }
    if (!target)
        return;
    if (!books.isEmpty())
        library->addBookToDomain(target->getId(), books);
    if (QItemSelectionModel* selection = m_form->collectionTree->getTreeView()->selectionModel())
        selection->setCurrentIndex(library->getDomainIndex(target), QItemSelectionModel::ClearAndSelect |
                                                                        QItemSelectionModel::Current);
    m_currentDomainId = target->getId();
    changeDomain(library->getDomainById(target->getId()), true);
}

void LibraryWidget::onAddDomain()
{
    onAddDomain(nullptr);
}
void LibraryWidget::onDeleteDomain()
{
    QTreeView* treeView = m_form->collectionTree->getTreeView();
    const QModelIndex current = treeView->currentIndex();
    if (current.data(Vesk::DomainTypeRole).value<DomainType>() != DomainType::User)
        return;
    if (Core::MessageBox::question(this, vesk::tr("Remove Collection"), vesk::tr("Do you want to remove collection?"),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    auto* library = LibraryService::getInstance();
    if (!library->deleteDomain(current.data(Qt::EditRole).toString()))
        return;
    const QModelIndex next = treeView->currentIndex();
    if (next.data(Vesk::DomainTypeRole).value<DomainType>() == DomainType::User) {
        changeDomain(library->getDomainById(next.data(Vesk::IdRole).toInt()), true);
        return;
    }
    const auto all = library->getDomainAll();
    treeView->setCurrentIndex(library->getDomainIndex(all));
    changeDomain(all, true);
}
void LibraryWidget::onShowDomains()
{
    delete m_domainsMenu;
    m_domainsMenu = new QMenu();
    auto* library = LibraryService::getInstance();
    const auto model = library->getDomainModel();
    fillDomainMenu(m_domainsMenu, model.get(), QModelIndex(),
                   [this](QAction* action) { onDomainActionTriggered(action); },
                   m_currentDomain ? m_currentDomain->getId() : -1);
    Core::MenuSettings::setMenuDirectionStylesheet(m_domainsMenu, m_direction, Core::CheckMenu, true);
    QLineEdit* line = m_form->collectionLineEdit;
    m_domainsMenu->exec(line->mapToGlobal(QPoint(0, line->height())));
}

void LibraryWidget::onDomainActionTriggered(QAction* action)
{
    if (!action)
        return;
    const QModelIndex index = action->data().value<QModelIndex>();
    m_currentDomainId = index.data(Vesk::IdRole).toInt();
    changeDomain(LibraryService::getInstance()->getDomainById(m_currentDomainId), true);
}

void LibraryWidget::onRemoveFromCurrentDomain()
{
    // Books leave only collections of the user's own.
    if (!m_currentDomain || m_currentDomain->getType() != DomainType::User || getSelectedBooksOnline().isEmpty())
        return;
    if (Core::MessageBox::question(this, vesk::tr("Remove From Current Collection"),
                             vesk::tr("Do you want to remove book(s) from current collection?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    auto* library = LibraryService::getInstance();
    const int id = m_currentDomain->getId();
    const QModelIndex entry = library->getDomainIndex(m_currentDomain);
    for (const QString& seriesId : getSelectedBooksOnline()) {
        library->deleteBookFromDomain(id, seriesId);
        if (entry.isValid())
            emit library->getDomainModel()->dataChanged(entry, entry, {});
    }
    m_currentDomain = library->getDomainById(id);
    changeDomain(m_currentDomain, true);
}

// --- facets and the overview

void LibraryWidget::updateFacetWidgets()
{
    QStringList names{toString(FieldName::Authors), toString(FieldName::Language)};
    AppConfig* config = AppConfig::instance();
    if (config->hasConfig(Feature::SubjectFacet))
        names << toString(FieldName::Subject);
    if (config->hasConfig(Feature::CenturyFacet))
        names << toString(FieldName::Century);
    if (config->hasConfig(Feature::AuthorReligion))
        names << toString(FieldName::AuthorReligion);
    emit updateFacets(names);
}

void LibraryWidget::requestFacetUpdate(const QStringList& fieldNames)
{
    // A page out of sight in its window (a tab not chosen) counts when it
    // comes into sight: at start the reader shows a book, not the library.
    if (parentWidget() && !isVisible()) {
        m_pendingFacetFields = fieldNames;
        m_facetUpdatePending = true;
        m_idleFacetUpdate->start();
        return;
    }
    onUpdateFacetWidgets(fieldNames);
}

void LibraryWidget::runPendingFacetUpdate()
{
    if (!m_facetUpdatePending)
        return;
    m_facetUpdatePending = false;
    onUpdateFacetWidgets(m_pendingFacetFields);
}

void LibraryWidget::runPendingFacetUpdateWhileHidden()
{
    if (!m_facetUpdatePending || isVisible())
        return;
    // Still starting: the window's first paint comes first.
    if (!window()->isVisible()) {
        m_idleFacetUpdate->start();
        return;
    }
    runPendingFacetUpdate();
}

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
        runPendingFacetUpdate();
    QWidget::setVisible(visible);
}

void LibraryWidget::showEvent(QShowEvent* event)
{
    // The window serves the command once it is built, after the page.
    m_importButton->setVisible(importOffered());
    // Shown with its window rather than by itself.
    runPendingFacetUpdate();
    QWidget::showEvent(event);
}

void LibraryWidget::onUpdateFacetWidgets(const QStringList& fieldNames)
{
    if (m_facetUpdateRunning)
        return;
    m_facetUpdateRunning = true;
    const auto done = qScopeGuard([this] { m_facetUpdateRunning = false; });

    for (FacetModel* created : FacetModel::updateFacetModels(this, m_facetModels, fieldNames))
        m_createdFacetModels << created;
    // The facet the user changed last keeps its items and counts, so that
    // further values can still be checked there.
    const QVector<FacetModel*> refresh =
        FacetModel::fromAbstractItemModel(FacetModel::removeFacetModels(m_facetModels, m_changedFacetField));
    // Cleared selections narrow nothing any more; counted over what then shows.
    if (m_resetFacetSelections && !m_filterProxy->facetFilter().isEmpty())
        m_filterProxy->setFacetFilter({});
    const int rows = m_filterProxy->rowCount();
    QMap<QString, FacetModel*> byName;
    for (FacetModel* model : refresh) {
        byName.insert(model->data(QModelIndex(), Qt::DisplayRole).toString(), model);
        model->beginResetModel();
        if (m_resetFacetSelections)
            model->resetSelectedItems();
        model->resetItems();
        model->setAllFacetItemsCount(rows);
    }
    m_changedFacetField.clear();

    static const QString languageField = toString(FieldName::Language);
    static const QString centuryField = toString(FieldName::Century);
    // The rows are counted in one pass without giving way to other events:
    // a reset of the proxy in the middle would leave rows that no longer
    // exist (the reset queues a refresh of its own instead). Items come in
    // the order their values first show. All fields are counted in one
    // walk over the rows.
    QVector<FacetModel*> counted;
    QVector<FilterProxyModel::CountedField> fields;
    for (const QString& name : fieldNames) {
        if (FacetModel* model = byName.value(name)) {
            counted << model;
            fields.append({name, name == languageField});
        }
    }
    const QVector<QVector<FilterProxyModel::ValueCount>> counts = m_filterProxy->countValues(fields);
    for (int f = 0; f < counted.size(); ++f) {
        FacetModel* model = counted.at(f);
        const QString& name = fields.at(f).field;
        const bool language = fields.at(f).joined;
        for (const FilterProxyModel::ValueCount& value : counts.at(f)) {
            if (language) {
                // The item's text is its first row's language column.
                const QString text =
                    m_filterProxy->index(value.firstRow, int(FieldName::Language)).data().toString();
                model->addItem(text, value.value, value.count);
                continue;
            }
            const QModelIndex added = model->addItem(value.value, QString(), value.count);
            if (name == centuryField && added.isValid())
                model->setData(added, value.value.toInt(nullptr, 10), SortRole);
        }
    }
    if (FacetModel* religion = byName.value(toString(FieldName::AuthorReligion)))
        religion->setEmptyFacetItem(QStringLiteral("others"));
    if (FacetModel* century = byName.value(centuryField))
        century->setTranslationContext(QStringLiteral("century_facet"));
    for (FacetModel* model : qAsConst(byName))
        model->endResetModel();

    Core::FacetContainerWidget* container = m_form->facetContainer;
    container->setFacetModels(m_facetModels);
    AppConfig* config = AppConfig::instance();
    const auto fixHeight = [&](FieldName field, int item, int fallback) {
        const int size = config->getItemSize(item);
        if (size != 0 || fallback != 0)
            container->setFacetWidgetFixHeight(toString(field), size != 0 ? size : fallback);
    };
    // The edition's first size is meant for the authors' list, the one
    // list of creators the page has.
    fixHeight(FieldName::Authors, 0, 0);
    fixHeight(FieldName::Language, 1, 130);
    if (config->hasConfig(Feature::SubjectFacet))
        fixHeight(FieldName::Subject, 2, 130);
    if (config->hasConfig(Feature::CenturyFacet))
        fixHeight(FieldName::Century, 3, 130);
    if (config->hasConfig(Feature::AuthorReligion))
        fixHeight(FieldName::AuthorReligion, 4, 130);
    if (const int treeHeight = config->getItemSize(5))
        m_form->collectionTree->setMaximumHeight(treeHeight);
}

void LibraryWidget::onFacetChange(const QString& facetId, const QMap<QString, QStringList>& selection,
                                  bool freezed)
{
    m_changedFacetField = freezed ? facetId : QString();
    m_resetFacetSelections = false;
    // The proxy's reset rebuilds the facets (through updateFacets) and the
    // list's selection.
    m_filterProxy->setFacetFilter(selection);
    AnalyticsUtil::instance()->trackLibraryFacet(facetId);
}

void LibraryWidget::onFacetSelectionChange(const QStringList&)
{
    // Nothing connects here: the facet container reports every change with
    // the whole selection through onFacetChange, which filters the list.
}

namespace {

// Gathers key and value pairs into table rows of `perRow` pairs.
class OverviewRows
{
public:
    OverviewRows(int perRow, bool rightToLeft) : m_perRow(qMax(1, perRow)), m_rightToLeft(rightToLeft) {}

    QString add(const QString& pair, bool last = false)
    {
        if (!pair.isEmpty())
            m_pending << pair;
        if (m_pending.size() < m_perRow && !(last && !m_pending.isEmpty()))
            return QString();
        while (last && m_pending.size() < m_perRow)
            m_pending << QStringLiteral("<td></td><td></td>");
        QString row;
        // Right to left, the first pair stands at the right edge.
        if (m_rightToLeft)
            for (int i = m_pending.size() - 1; i >= 0; --i)
                row += m_pending.at(i);
        else
            row = m_pending.join(QString());
        row += last ? QStringLiteral("</tr>") : QStringLiteral("</tr><tr>");
        m_pending.clear();
        return row;
    }

private:
    int m_perRow;
    bool m_rightToLeft;
    QStringList m_pending;
};

QString fieldTitle(FieldName field)
{
    return vesk::tr(Vesk::Library::toStdString(field).c_str());
}

} // namespace

void LibraryWidget::onSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    emit selectionChanged();
    if (!m_showOverview)
        return;
    QItemSelectionModel* selection = m_form->LibraryView->activeSelectionModel();
    const QModelIndexList selected = selection ? selection->selectedIndexes() : QModelIndexList();
    QSet<int> rows;
    for (const QModelIndex& index : selected)
        rows.insert(index.row());
    QWidget* panel = m_form->bookInfoBgWidget;
    QLabel* label = m_form->lblOverViewInfo;
    if (rows.isEmpty()) {
        panel->hide();
        return;
    }
    if (rows.size() > 1) {
        panel->show();
        label->setText(vesk::tr("%L1 Book Selected").arg(rows.size()));
        return;
    }
    const auto item = itemOf(selected.first());
    auto* library = LibraryService::getInstance();
    const auto series = item ? library->getSeries(item->getId()) : nullptr;
    const QVector<Vesk::Library::SeriesCreator> creators =
        series ? library->getSeriesCreators(series->getId()) : QVector<Vesk::Library::SeriesCreator>();
    if (!series || creators.isEmpty()) {
        panel->hide();
        return;
    }
    label->setWordWrap(true);
    label->setText(overviewHtml(*item, creators));
    panel->show();
}

QString LibraryWidget::overviewHtml(const IAbstractItem& item,
                                    const QVector<Vesk::Library::SeriesCreator>& creators) const
{
    const QLocale locale;
    const bool rtl = locale.textDirection() == Qt::RightToLeft;
    const QString seriesId = item.getId().toHtmlEscaped();
    // Values come from the books' metadata: they are shown as text, never as markup.
    const auto values = [&item](FieldName field) {
        QStringList list = item.getFieldValues(toString(field));
        for (QString& v : list)
            v = v.toHtmlEscaped();
        return list;
    };
    const auto pair = [rtl](const QString& key, const QString& value) {
        return rtl ? QStringLiteral("<td class='values' align='right'>%1&nbsp;</td>"
                                    "<td class='keys' align='right'>%2:&nbsp;</td>")
                         .arg(value, key)
                   : QStringLiteral("<td class='keys' align='left'>%1:&nbsp;</td>"
                                    "<td class='values' align='left'>%2&nbsp;</td>")
                         .arg(key, value);
    };
    const auto creatorLink = [&seriesId](const QString& creatorId, const QString& text) {
        return QStringLiteral("<a class='values' style='text-decoration:none;' "
                              "href='sery,%1,author,%2,author'>%3</a>")
            .arg(seriesId, QString::fromLatin1(QUrl::toPercentEncoding(creatorId)), text);
    };
    OverviewRows rows(g_overviewPairsPerRow, rtl);
    QString html = QStringLiteral("<tr>");

    QString authorId;
    for (const auto& c : creators)
        if (c.main) {
            authorId = c.id;
            break;
        }
    if (authorId.isEmpty())
        for (const auto& c : creators)
            if (c.isAuthor()) {
                authorId = c.id;
                break;
            }
    const QString titleLink =
        QStringLiteral("<a class='values' style='text-decoration:none;' href='sery,%1,author,%2,book'><p>%3</p></a>")
            .arg(seriesId, QString::fromLatin1(QUrl::toPercentEncoding(authorId)), values(FieldName::Title).value(0));
    html += rows.add(pair(vesk::tr(Vesk::Library::toStdString(FieldName::Title).c_str()), titleLink));
    const QString subject = values(FieldName::Subject).value(0);
    html += rows.add(pair(fieldTitle(FieldName::Subject), subject.isEmpty() ? QStringLiteral("...") : subject));
    QStringList languages;
    for (const QString& language : values(FieldName::Language))
        languages << vesk::tr(language.toUtf8().constData());
    if (!languages.join(QString()).isEmpty())
        html += rows.add(pair(fieldTitle(FieldName::Language), languages.join(QLatin1Char('-'))));
    const QString volumes = item.getFieldValues(toString(FieldName::VolumeCount)).value(0);
    if (!volumes.isEmpty())
        html += rows.add(pair(fieldTitle(FieldName::VolumeCount), locale.toString(volumes.toInt(nullptr, 10))));
    html += QLatin1Char(' ');

    QString authors, others;
    int authorCount = 0, otherCount = 0;
    const bool english = locale.language() == QLocale::English || locale.language() == QLocale::C;
    for (const auto& c : creators) {
        QString role = english && !c.englishRole.isEmpty() ? c.englishRole : c.role;
        role = Utility::localizeComma(role);
        if (!role.isEmpty()) {
            if (c.isAuthor() && c.englishRole.contains(QLatin1String("Author")))
                role.clear();
            else
                role = QStringLiteral("(") + role + QStringLiteral(")");
        }
        const QString text = (c.name + role).toHtmlEscaped();
        int& count = c.isAuthor() ? authorCount : otherCount;
        QString& target = c.isAuthor() ? authors : others;
        if (count == 0)
            target += creatorLink(c.id, text);
        else if (count == 1)
            target += creatorLink(c.id, QStringLiteral("..."));
        ++count;
    }
    QString creatorRows;
    if (!authors.isEmpty())
        creatorRows += rows.add(pair(vesk::tr("Author"), authors));
    if (!others.isEmpty())
        creatorRows += rows.add(pair(vesk::tr("Other creators"), others));
    html += creatorRows;

    QString rest;
    const auto joined = [&](FieldName field) { return values(field).join(QLatin1Char(' ')); };
    if (const QString publishers = joined(FieldName::Publisher); !publishers.isEmpty())
        rest += rows.add(pair(fieldTitle(FieldName::Publisher), publishers));
    if (const QString place = joined(FieldName::PublishPlace); !place.isEmpty())
        rest += rows.add(pair(fieldTitle(FieldName::PublishPlace), place));
    if (const QString year = joined(FieldName::PublishYear); !year.isEmpty())
        rest += rows.add(pair(fieldTitle(FieldName::PublishYear), Utility::TextPreProcess::localizeDigit(year, locale)));
    const Vesk::Library::SeriesCreator* main = nullptr;
    for (const auto& c : creators)
        if (c.main) {
            main = &c;
            break;
        }
    QString century = main ? main->century.toHtmlEscaped() : QString();
    bool isNumber = false;
    const int centuryNumber = century.toInt(&isNumber, 10);
    if (isNumber)
        century = locale.toString(centuryNumber);
    if (!century.isEmpty())
        rest += rows.add(pair(fieldTitle(FieldName::Century), century));
    if (AppConfig::instance()->hasConfig(Feature::AuthorReligionInfo) && main && !main->religion.isEmpty())
        rest += rows.add(pair(fieldTitle(FieldName::AuthorReligion), main->religion.toHtmlEscaped()));
    html += rest;
    if (AppConfig::instance()->hasConfig(Feature::CatalogueNumber))
        html += rows.add(pair(QString::fromUtf8("اتوماسیون"), seriesId));
    html += rows.add(QString(), true);

    return QStringLiteral("<html><head><style type=\"text/css\">%1.keys {font:%2;color:%3;}.values{font:%4;"
                          "color:%5;padding-%9:5px;}a{text-decoration:none;}</style></head><body dir='%6'>"
                          "<table align=\"%8\">%7</table></body></html>")
        .arg(QString(), Core::interfaceFont(m_statusKeyFont), m_statusKeyColor,
             Core::interfaceFont(m_statusValueFont), m_statusValueColor,
             rtl ? QStringLiteral("rtl") : QStringLiteral("ltr"), html,
             rtl ? QStringLiteral("right") : QStringLiteral("left"),
             rtl ? QStringLiteral("left") : QStringLiteral("right"));
}

void LibraryWidget::onOverviewLink(const QString& link)
{
    if (!link.startsWith(QLatin1String("sery")))
        return;
    const QStringList parts = link.split(QLatin1Char(','), Qt::SkipEmptyParts);
    ApplicationController::instance()->showBibliographyInfo(
        parts.size() > 3 ? parts.at(3) : QString(), parts.size() > 1 ? parts.at(1) : QString(),
        parts.size() > 4 ? parts.at(4) : QStringLiteral("book"));
}

void LibraryWidget::onOverViewClicked()
{
    emit overViewClicked();
}

// --- sync with the store

namespace {
// One sync at a time in the whole program: pages embedded in forms sync too.
std::atomic<bool> g_syncRunning{false};
} // namespace

void LibraryWidget::silentSync()
{
    syncHelper(true, appListId());
}

void LibraryWidget::onSync()
{
    syncHelper(false, appListId());
}

bool LibraryWidget::isSyncRunning() const
{
    return m_syncRunning;
}

void LibraryWidget::syncHelper(bool silent, const QString& listId)
{
    bool idle = false;
    if (!g_syncRunning.compare_exchange_strong(idle, true))
        return;
    m_syncRunning = true;
    m_interactiveSync = !silent;
    const auto stop = [this] {
        m_syncRunning = false;
        g_syncRunning = false;
    };
    if (listId.isEmpty()) {
        if (Settings::iVeskPersonId().isEmpty()) {
            if (silent || Vesk::UI::LoginWidget::execLoginDialog(this) == QDialog::Rejected ||
                Settings::visitorId().isEmpty())
                return stop();
        }
        if (!silent) {
            const QString error = Settings::visitorErrorMessage(false);
            if (!error.isEmpty())
                Core::MessageBox::critical(this, vesk::tr("Sync"), error, QMessageBox::Ok);
        }
        if (Settings::visitorId().isEmpty())
            return stop();
        Service::IReplyHandler::handle(Service::send(Service::Content::Request::notifyOnline(), true),
                                       [](QNetworkReply*) {});
    }
    QObject* context = newThreadContext();
    if (!context)
        return stop();
    // The program's flag is freed even when the page has gone meanwhile.
    connect(context, &QObject::destroyed, [] { g_syncRunning = false; });
    connect(context, &QObject::destroyed, this, [this] {
        m_syncRunning = false;
        if (m_syncMovie) {
            m_syncMovie->stop();
            m_syncMovie->jumpToFrame(0);
        }
    });
    if (m_syncMovie)
        m_syncMovie->start();

    const auto snapshot = Vesk::Library::SyncSnapshot::take(silent, listId);
    const QPointer<LibraryWidget> page(this);
    static const bool catalogue = CommandLine::isArgAppear(CommandLine::TestDownloadAllBooks);
    const bool catalogueRun = catalogue && listId.isEmpty();
    // A refused answer changed nothing; the user hears of it unless nobody
    // asked for the sync (a catalogue run the tester asked for always tells).
    auto refused = [page, tell = !silent || catalogueRun](const QString& reason) {
        QMetaObject::invokeMethod(
            qApp,
            [page, tell, reason] {
                if (page && tell)
                    Core::MessageBox::critical(
                        page, vesk::tr("Sync"),
                        vesk::tr("The store's answer could not be used; the library was not changed.") +
                            QStringLiteral("\n") + reason,
                        QMessageBox::Ok);
            },
            Qt::QueuedConnection);
    };
    if (catalogueRun) {
        static const QString filter = CommandLine::getArgValue(CommandLine::TestDownloadAllBooks).trimmed();
        const QString exportPath = CommandLine::isArgAppear(CommandLine::ImportLog)
                                       ? QDir::current().filePath(QStringLiteral("allbooks.csv"))
                                       : QString();
        Vesk::Library::StoreSync::startCatalogue(context, snapshot, filter, exportPath, refused);
        return;
    }
    Vesk::Library::StoreSync::start(context, snapshot, refused);
}

void LibraryWidget::offerSyncedDownloads(std::shared_ptr<QAbstractItemModel> model)
{
    // Only the page whose sync the user asked for offers the books; its
    // sync is still running, as the hand-over comes before its end.
    if (!m_syncRunning || !m_interactiveSync || !model || model->rowCount() == 0)
        return;
    m_interactiveSync = false;
    // The page may go while the user chooses, and the dialog with it.
    QPointer<SyncChoiceDialog> dialog = new SyncChoiceDialog(model, this);
    const int answer = dialog->exec();
    if (!dialog)
        return;
    const auto chosen = dialog->checkedVolumes();
    delete dialog;
    if (answer != QDialog::Accepted || chosen.isEmpty())
        return;
    Vesk::Library::IDownloadQueue* queue = Vesk::Library::IDownloadQueue::instance();
    const std::optional<int> extra = appListId().isEmpty() ? std::nullopt : std::optional<int>(1);
    for (const auto& volume : chosen)
        queue->addItem(volume.title, Document::toDownloadItemType(static_cast<Format>(volume.format)),
                       volume.volumeId, QStringLiteral("1.0"), extra);
    queue->exec();
}

void LibraryWidget::onHideIncompleteBooks(bool hide)
{
    m_filterProxy->setHideIncompleteBooks(hide);
}

// --- the book context menu

void LibraryWidget::creatContextMenu()
{
    ListWidget* list = m_form->LibraryView;
    if (m_bookMenu)
        m_bookMenu->deleteLater();
    m_bookMenu = new QMenu(this);
    m_sortAction = new QAction(m_bookMenu);

    int sortField = int(FieldName::Century);
    const QString property = AppConfig::instance()->getPropertyValue(EditionProperty::SeriesOrder);
    if (!property.isEmpty())
        sortField = fieldNumber(property, sortField);
    QList<int> fields{int(FieldName::Title),       int(FieldName::Author),
                      int(FieldName::Language),    int(FieldName::VolumeCount),
                      int(FieldName::PublishYear), int(FieldName::PublishPlace),
                      int(FieldName::Century),     int(FieldName::AuthorReligion)};
    if (hasSeriesOrder())
        fields.prepend(int(FieldName::SeriesOrder));
    list->creatContextMenu(fields, sortField);
    list->setSortColumnIndex(sortField, SortRole);
    m_sortAction->setMenu(list->sortMenu());
    m_sortAction->setText(vesk::tr("Sort by ..."));

    // The standing entries outlive the menus they are shown in.
    if (!m_bibliographyAction) {
        m_bibliographyAction = new QAction(this);
        connect(m_bibliographyAction, &QAction::triggered, this, &LibraryWidget::onShowBibliographyTriggered,
                Qt::UniqueConnection);
    }
    if (!m_openAction) {
        m_openAction = new QAction(this);
        connect(m_openAction, &QAction::triggered, this, [this] { openSelectedBooks(); });
    }
    if (!m_removeAction) {
        m_removeAction = new QAction(this);
        connect(m_removeAction, &QAction::triggered, this, &LibraryWidget::onRemoveFromCurrentDomain,
                Qt::UniqueConnection);
    }
    m_bookMenu->addAction(m_openAction);
    m_bookMenu->addAction(m_bibliographyAction);
    m_bookMenu->addAction(m_sortAction);
    m_bookMenu->addSeparator();
    m_collectionsMenu = m_bookMenu->addMenu(vesk::tr("Add To User Collection's"));

    if (AppConfig::instance()->hasConfig(Feature::ImportBook) && !m_deleteAction) {
        m_deleteAction = new QAction(vesk::tr("Delete Book(s)"), this);
        connect(m_deleteAction, &QAction::triggered, m_deleteAction, [this] { deleteSelectedBooks(); },
                Qt::DirectConnection);
    }
    if (AppConfig::instance()->hasConfig(Feature::ImportBook) && !m_importAction) {
        m_importAction = new QAction(vesk::tr("Import Book"), this);
        m_importAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
        m_importAction->setShortcutVisibleInContextMenu(true);
        connect(m_importAction, &QAction::triggered, m_importAction,
                [] { emit ApplicationController::instance()->addBook(); });
    }

    // Styled when first opened: the page is made at start, its menus seldom
    // open.
    const Qt::LayoutDirection direction = QLocale().textDirection();
    Core::MenuSettings::setMenuDirectionStylesheetWhenShown(m_bookMenu, direction, Core::CheckMenu);
    Core::MenuSettings::setMenuDirectionStylesheetWhenShown(m_collectionsMenu, direction, Core::CheckMenu);
    Core::MenuSettings::setMenuDirectionStylesheetWhenShown(list->sortMenu(), direction, Core::CheckMenu);
}

void LibraryWidget::updateContextMenu()
{
    m_collectionsMenu->clear();
    QAction* create = m_collectionsMenu->addAction(vesk::tr("New Collection ..."));
    connect(create, &QAction::triggered, create, [this] {
        m_addSelectionToNewCollection = true;
        onAddDomain(nullptr);
    });
    auto* library = LibraryService::getInstance();
    for (const auto& domain : library->getUserDomains()) {
        QAction* entry = m_collectionsMenu->addAction(vesk::tr(domain->getTitle().toUtf8().constData()));
        connect(entry, &QAction::triggered, entry, [this, domain] {
            auto* service = LibraryService::getInstance();
            service->addBookToDomain(domain->getId(), getSelectedBooksOnline());
            const QModelIndex index = service->getDomainIndex(domain);
            if (index.isValid())
                emit service->getDomainModel()->dataChanged(index, index, {});
            // The books join the list at once when this collection is shown.
            if (m_currentDomain && m_currentDomain->getId() == domain->getId())
                changeDomain(service->getDomainById(domain->getId()), true);
        });
    }
}

bool LibraryWidget::importOffered() const
{
    return !m_readOnly && AppConfig::instance()->hasConfig(Feature::ImportBook) &&
           ApplicationController::instance()->isServed(&ApplicationController::addBook);
}

void LibraryWidget::deleteSelectedBooks()
{
    const QStringList ids = getSelectedBooksOnline();
    if (ids.isEmpty())
        return;
    // Files and records go for good, so the user is asked first, once.
    if (Core::MessageBox::question(this, vesk::tr("Delete Book(s)"),
                                   vesk::tr("Delete %1 book(s) and their files from the library? Your notes, "
                                            "page marks and collections stay.")
                                       .arg(QLocale().toString(ids.size())),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    QString error;
    if (!LibraryService::getInstance()->deleteBooks(ids, &error))
        Core::MessageBox::critical(this, vesk::tr("Delete Book(s)"),
                                   vesk::tr("The books could not be deleted; nothing was removed.") +
                                       QStringLiteral("\n") + error);
}

QStringList LibraryWidget::getSelectedBooksOnline() const
{
    QItemSelectionModel* selection = m_form->LibraryView->activeSelectionModel();
    if (!selection)
        return {};
    QSet<QString> ids;
    for (const QModelIndex& index : selection->selectedIndexes())
        if (const auto item = itemOf(index))
            ids.insert(item->getId());
    return QStringList(ids.begin(), ids.end());
}

void LibraryWidget::onShowBibliographyTriggered(bool)
{
    QItemSelectionModel* selection = m_form->LibraryView->activeSelectionModel();
    if (!selection)
        return;
    const QModelIndexList indexes = selection->selectedIndexes();
    QSet<int> rows;
    for (const QModelIndex& index : indexes)
        rows.insert(index.row());
    if (rows.size() != 1)
        return;
    if (const auto item = itemOf(indexes.first()))
        ApplicationController::instance()->showBibliographyInfo(QString(), item->getId(),
                                                                QStringLiteral("book"));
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

void LibraryWidget::showBookContextMenu(const QPoint& point)
{
    // A read-only page (a chooser) offers nothing that changes the library.
    if (m_readOnly)
        return;
    updateContextMenu();
    const QStringList selected = getSelectedBooksOnline();
    if (m_currentDomain && m_currentDomain->getType() == DomainType::User && !selected.isEmpty())
        m_bookMenu->addAction(m_removeAction);
    else
        m_bookMenu->removeAction(m_removeAction);
    m_openAction->setEnabled(!selected.isEmpty());
    m_bibliographyAction->setEnabled(!selected.isEmpty());
    m_collectionsMenu->setEnabled(!selected.isEmpty());
    if (m_deleteAction) {
        if (!selected.isEmpty())
            m_bookMenu->addAction(m_deleteAction);
        else
            m_bookMenu->removeAction(m_deleteAction);
    }
    if (m_importAction) {
        if (importOffered())
            m_bookMenu->addAction(m_importAction);
        else
            m_bookMenu->removeAction(m_importAction);
    }

    // Download entries for one series that is not all on disk.
    QList<QAction*> added;
    QMenu* downloadMenu = nullptr;
    if (selected.size() == 1 && AppConfig::instance()->hasConfig(Feature::Downloads)) {
        LibraryService* library = LibraryService::getInstance();
        const auto volumes = library->getDocumentsBySeries(selected.first());
        int downloaded = library->getNumberOfDownloadedVolumesBySeriesId(selected.first(), Format::Mbk);
        if (downloaded == 0)
            downloaded = library->getNumberOfDownloadedVolumesBySeriesId(selected.first(), Format::Pbk);
        if (downloaded < volumes.size()) {
            // Only what is missing is queued, so "All" never fetches a
            // volume again.
            QVector<std::shared_ptr<Document>> missing;
            for (const auto& v : volumes)
                if (v && !v->isDownloaded(Format::Mbk) && !v->isDownloaded(Format::Pbk))
                    missing << v;
            if (volumes.size() == 1) {
                auto* action = m_bookMenu->addAction(vesk::tr("Download"));
                connect(action, &QAction::triggered, action, [missing] { addToDownloadManager(missing); });
                added << action;
            } else {
                downloadMenu = m_bookMenu->addMenu(vesk::tr("Download"));
                if (downloaded < volumes.size() - 1) {
                    auto* all = downloadMenu->addAction(vesk::tr("All"));
                    connect(all, &QAction::triggered, all, [missing] { addToDownloadManager(missing); });
                }
                int number = 0;
                for (const auto& v : volumes) {
                    if (!v)
                        continue;
                    ++number;
                    if (v->isDownloaded(Format::Mbk) || v->isDownloaded(Format::Pbk))
                        continue;
                    auto* one = downloadMenu->addAction(vesk::tr("Volume %L1").arg(number));
                    QVector<std::shared_ptr<Document>> single{v};
                    connect(one, &QAction::triggered, one, [single] { addToDownloadManager(single); });
                }
            }
        }
    }
    m_bookMenu->exec(m_form->LibraryView->mapToGlobal(point));
    qDeleteAll(added);
    if (downloadMenu)
        downloadMenu->deleteLater();
}

// --- downloads

bool LibraryWidget::confirmDownloadBook(QWidget* parent, const QString& title)
{
    const QString text = title.isEmpty()
                             ? vesk::tr("Some of books aren't downloaded. Do you want to download them?")
                             : vesk::tr("Do you want to download the book '%1'?").arg(title);
    return Core::MessageBox::question(parent, vesk::tr("Download Book"), text,
                                      QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::Yes) == QMessageBox::Yes;
}

void LibraryWidget::addSeriesToDownloadManager(QWidget* parent, const QStringList& seriesIds, bool confirm)
{
    if (seriesIds.isEmpty())
        return;
    LibraryService* library = LibraryService::getInstance();
    QString title;
    if (seriesIds.size() == 1) {
        const auto series = library->getSeries(seriesIds.first());
        title = series ? series->getTitle() : QStringLiteral("-");
    }
    if (!confirm || !confirmDownloadBook(parent, title))
        return;
    QVector<std::shared_ptr<Document>> volumes;
    for (const QString& id : seriesIds)
        volumes += library->getDocumentsBySeries(id);
    addToDownloadManager(volumes);
}

void LibraryWidget::addToDownloadManager(const QVector<std::shared_ptr<Document>>& volumes)
{
    if (volumes.isEmpty())
        return;
    Vesk::Library::IDownloadQueue* queue = Vesk::Library::IDownloadQueue::instance();
    const std::optional<int> extra = appListId().isEmpty() ? std::nullopt : std::optional<int>(1);
    for (const auto& volume : volumes) {
        if (!volume)
            continue;
        for (const Format format : volume->getFormats())
            queue->addItem(volume->getTitle(), Document::toDownloadItemType(format), volume->getId(),
                           QStringLiteral("1.0"), extra);
    }
    queue->exec();
}

// --- opening books

void LibraryWidget::onBookDblClicked(QModelIndex index)
{
    if (!m_readOnly)
        openBooksHelper({index});
}

void LibraryWidget::openSelectedBooks()
{
    if (QItemSelectionModel* selection = m_form->LibraryView->activeSelectionModel())
        openBooksHelper(selection->selectedIndexes());
}

void LibraryWidget::openBooksHelper(const QList<QModelIndex>& indexes)
{
    static const QString downloadedField = toString(FieldName::NumberOfDownloadedVolumes);
    static const QString titleField = toString(FieldName::Title);
    QSet<QString> toOpen, toDownload;
    for (const QModelIndex& index : indexes) {
        const auto item = itemOf(index);
        if (!item)
            continue;
        const QStringList downloaded = item->getFieldValues(downloadedField);
        if (downloaded.isEmpty())
            continue;
        if (downloaded.first().toInt(nullptr, 10) != 0)
            toOpen.insert(item->getId());
        else if (!item->getFieldValues(titleField).isEmpty())
            toDownload.insert(item->getId());
    }
    addSeriesToDownloadManager(this, QStringList(toDownload.begin(), toDownload.end()), true);
    if (!toOpen.isEmpty())
        emit openBooks(QStringList(toOpen.begin(), toOpen.end()));
}

bool LibraryWidget::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* titleLine = m_form->collectionLineEdit;
    if (watched == titleLine) {
        const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
        if (event->type() == QEvent::MouseButtonDblClick && m_currentDomain &&
            m_currentDomain->getType() == DomainType::User) {
            titleLine->setReadOnly(false);
            titleLine->setFocus();
            titleLine->selectAll();
            m_titleEditing = true;
        } else if (m_titleEditing &&
                   (event->type() == QEvent::FocusOut || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            m_titleEditing = false;
            const QString name = titleLine->text().trimmed();
            auto* library = LibraryService::getInstance();
            if (!name.isEmpty() && m_currentDomain && library->renameDomain(m_currentDomain->getId(), name)) {
                m_currentDomain = library->getDomainById(m_currentDomain->getId());
                titleLine->setText(name);
                titleLine->setToolTip(name);
            } else {
                const QString title = m_currentDomain ? vesk::tr(m_currentDomain->getTitle().toUtf8().constData())
                                                      : QString();
                titleLine->setText(title);
                titleLine->setToolTip(title);
            }
            titleLine->setReadOnly(true);
            // The key that ended the renaming was meant for the title alone.
            return QWidget::eventFilter(watched, event);
        }
        if (m_titleEditing)
            return QWidget::eventFilter(watched, event);
    }
    if (watched == m_form->LibraryView || watched == titleLine) {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
            onRemoveFromCurrentDomain();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_readOnly &&
                m_form->LibraryView->activeSelectionModel())
                openSelectedBooks();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- texts

void LibraryWidget::setDynamicObjectsText()
{
    applyTexts();
    const Qt::LayoutDirection direction = QLocale().textDirection();
    Core::MenuSettings::setMenuDirectionStylesheetWhenShown(m_bookMenu, direction, Core::CheckMenu);
    if (m_sortAction->menu())
        Core::MenuSettings::setMenuDirectionStylesheetWhenShown(m_sortAction->menu(), direction,
                                                                Core::CheckMenu);
    onSelectionChanged(QItemSelection(), QItemSelection());
}

void LibraryWidget::applyTexts()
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
        m_importAction->setText(vesk::tr("Import Book"));
    if (m_importButton) {
        m_importButton->setText(vesk::tr("Import Book"));
        m_importButton->setToolTip(vesk::tr("Import book or PDF-book files into the library (Ctrl+O)"));
    }
    const Qt::Alignment alignment =
        Qt::AlignAbsolute | (QLocale().textDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    m_form->Search_Filter->setAlignment(alignment);
    m_form->collectionLineEdit->setAlignment(alignment);
    // Column titles stand over their cells, at the language's start.
    if (QHeaderView* header = m_form->LibraryView->getHeaderView(ListWidget::DetailsView))
        header->setDefaultAlignment(alignment | Qt::AlignVCenter);
}

void LibraryWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_bookMenu) {
        m_form->facetContainer->resetSelectedItems({});
        m_form->retranslateUi(this);
        setDynamicObjectsText();
        if (auto* domains = qobject_cast<Vesk::Library::DomainModel*>(
                LibraryService::getInstance()->getDomainModel().get()))
            domains->retranslate();
        updateFacetWidgets();
        const Qt::LayoutDirection direction = QLocale().textDirection();
        m_form->LibraryView->setDirection(direction);
        m_form->CollectionWidget->setLayoutDirection(direction);
        Core::MenuSettings::setMenuDirectionStylesheetWhenShown(m_bookMenu, direction, Core::CheckMenu);
        Core::MenuSettings::setMenuDirectionStylesheetWhenShown(m_form->LibraryView->sortMenu(), direction,
                                                                Core::CheckMenu);
    }
    QWidget::changeEvent(event);
}

QDataStream& operator<<(QDataStream& stream, const LibraryWidget& page)
{
    return stream << *page.findChild<Core::ListWidget*>(QStringLiteral("LibraryView"));
}

QDataStream& operator>>(QDataStream& stream, LibraryWidget& page)
{
    return stream >> *page.findChild<Core::ListWidget*>(QStringLiteral("LibraryView"));
}

} // namespace Vesk::UI::Library
