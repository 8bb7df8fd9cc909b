/*
 * Runs the subject page: checkable lists of keywords, tags and subjects read from an encrypted
 * database, beside a view of search results. Going to another tab copies the chosen items into
 * that tab's hide model, and refill turns this model, the chosen books and the keyword types into
 * the statement of the list. Searches hand SQL text to the search proxy model, whose rows the
 * current row delegate renders. The constructor depends on its order: database, then list models,
 * then the containers and views that use them. The lists of the tag and subject tabs and of the
 * related pane are attached only when first needed.
 */
#include "Vesk/UI/Subject/Subject/SubjectWidget.h"

#include "core/base/QrcString.h"
#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/models/FacetModel.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/ISearchProxyModel.h"
#include "core/search/RowDelegate.h"
#include "core/search/SearchSettings.h"
#include "core/serialization/Serialization.h"
#include "core/settings/SubjectSettings.h"
#include "core/text/SqlTextFunctions.h"
#include "platform/db/SqlCipher.h"
#include "Vesk/UI/Core/Facet/FacetWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/MenuWidget/TextContextMenu.h"
#include "Vesk/UI/Core/SearchSettings/SearchSettings.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Subject/GotoDelegate/GotoDelegate.h"
#include "Vesk/UI/Subject/Search/IndexModel.h"
#include "Vesk/UI/Subject/Subject/CheckableModel.h"
#include "Vesk/UI/Subject/Subject/SubjectForm.h"
#include "Vesk/UI/Subject/Subject/SubjectQueries.h"
#include "Vesk/UI/Subject/SubjectSearchSettings/SubjectSearchSettings.h"

#include <QAction>
#include <QDebug>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QUrl>
#include <QWidgetAction>

#include <exception>

namespace Vesk::UI::Subject {

namespace Q = SubjectQueries;
using Core::FacetContainerWidget;
using Core::FacetWidget;

// Shared by all pages of the process: the first one shown clears it, and later pages skip the
// fetch in showEvent.
bool SubjectWidget::firstShow = true;

namespace {

const QString connectionName = QStringLiteral("AmpexdqSI642228848");
const QString filterIcon = QStringLiteral(":/Resources/images/filter___.png");

const Core::StaticInvoker registration([] {
    Vesk::UI::queueSerializableObjectRegistration<SubjectWidget>();
});

// Declared ahead because the constructor registers it, while its body needs the complete page and
// stands at the end.
QMimeData* subjectSelectedTextProvider(Core::SelectedTextArgs args);

// Has every layout below `root` measure again when next asked. A tab page
// or list shown while its holders are still hidden lays itself out then,
// and a widget not shown yet never tells its holders that its measures
// changed: their layouts would keep what they measured half-way through
// the making, and the splitters would split by it.
void measureAgain(QWidget* root)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        widget->updateGeometry();
        if (QLayout* layout = widget->layout())
            layout->invalidate();
    }
    // findChildren leaves out `root` itself, so its own layout is invalidated apart.
    if (QLayout* layout = root->layout())
        layout->invalidate();
}

} // namespace

// Builds the page once, without failing when the database cannot be opened: the models are still
// made and the reason goes to the message line. Slots called from here use members set earlier in
// the body, so check what onCurrentTabChanged and updateDelegateTemplates read before moving a
// step.
SubjectWidget::SubjectWidget(QWidget* parent) : QWidget(parent), ui(new Ui_SubjectForm)
{
    // The first argument is the tab number: 0 keyword, 1 tag, 2 subject.
    keywordGotoDelegate = new GotoDelegate(0, this);
    tagGotoDelegate = new GotoDelegate(1, this);
    subjectGotoDelegate = new GotoDelegate(2, this);
    keywordGotoMenu = new GotoDelegateMenu(0, this);
    tagGotoMenu = new GotoDelegateMenu(1, this);
    subjectGotoMenu = new GotoDelegateMenu(2, this);

    // A function-local static runs its initializer once, so further pages do not register the
    // provider again.
    static const bool registered = [] {
        Core::SelectedText::registerWidget(QStringLiteral("Vesk::UI::Subject::SubjectWidget"),
                                           &subjectSelectedTextProvider);
        return true;
    }();
    Q_UNUSED(registered)

    ui->setupUi(this);
    Core::TextContextMenu::ShowSubjectSearchMenu = true;

    messageLabel = new QLabel(this);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    messageLabel->setWordWrap(true);
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setContentsMargins(8, 6, 8, 6);
    messageLabel->setStyleSheet(QStringLiteral("color: rgb(160, 40, 30);"));
    // One line above the panes, not a share of the page's height.
    messageLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    messageLabel->hide();
    // Placed at index 0 to stand above the form's own content; this works only while the form's
    // top layout is a box layout.
    if (auto* top = qobject_cast<QBoxLayout*>(layout()))
        top->insertWidget(0, messageLabel);

    // The book and keyword-type menus: a facet list with an Apply button,
    // made as the menu first opens.
    booksMenu = new QMenu(this);
    booksMenu->setObjectName(QStringLiteral("BooksMenu"));
    connect(
        booksMenu, &QMenu::aboutToShow, booksMenu,
        [this] {
            // The connection to the button is made inside this branch, so it exists once. Made at
            // every opening, one click would apply several times.
            if (!bookFacetWidget) {
                bookFacetWidget = addMenuPanel(booksMenu, QStringLiteral("fwBgWidget"),
                                               QStringLiteral("pbuttonBgWidget"), QStringLiteral("applyBtn"),
                                               &applyButton, &bookFacetAction);
                bookFacetAction->setObjectName(QStringLiteral("BookFacetWidgetAction"));
                connect(
                    applyButton, &QPushButton::clicked, applyButton, [this] { applyBooks(); },
                    Qt::DirectConnection);
            }
            // Set at every opening rather than once, so the button follows a change of language.
            applyButton->setText(vesk::tr("Apply"));
            // The menu edits a clone of the applied model, so ticks left without Apply are gone at
            // the next opening. The old clone is deleted only after the widget has the new one,
            // which keeps the widget from holding a deleted model.
            Vesk::FacetModel* previous = bookWorkingCopy;
            bookWorkingCopy = bookModel->clone(this);
            bookFacetWidget->setModel(bookWorkingCopy);
            delete previous;
        },
        Qt::DirectConnection);
    // One menu serves the three buttons, so the choice of books is common to all tabs.
    ui->KeyBookIds_button->setMenu(booksMenu);
    ui->TagBookIds_button->setMenu(booksMenu);
    ui->SubBookIds_button->setMenu(booksMenu);

    keywordTypeMenu = new QMenu(this);
    connect(
        keywordTypeMenu, &QMenu::aboutToShow, keywordTypeMenu,
        [this] {
            if (!keywordTypeFacetWidget) {
                keywordTypeFacetWidget = addMenuPanel(
                    keywordTypeMenu, QStringLiteral("fwBgWidget2"), QStringLiteral("pbuttonBgWidget2"),
                    QStringLiteral("applyBtnKeyword"), &applyKeywordButton, &keywordTypeFacetAction);
                connect(
                    applyKeywordButton, &QPushButton::clicked, applyKeywordButton,
                    [this] { applyKeywordTypes(); }, Qt::DirectConnection);
            }
            applyKeywordButton->setText(vesk::tr("Apply"));
            // The same exchange as for the books: new clone in, old one deleted last.
            Vesk::FacetModel* previous = keywordTypeWorkingCopy;
            keywordTypeWorkingCopy = keywordTypeModel->clone(this);
            keywordTypeFacetWidget->setModel(keywordTypeWorkingCopy);
            delete previous;
        },
        Qt::DirectConnection);
    ui->KeywordType_button->setMenu(keywordTypeMenu);

    filterMenu = new QMenu(this);
    // The form's own View Options button offers the menu too; it is shown.
    ui->filterButton->setMenu(filterMenu);

    // Encryption is tried only for an existing file that is still plain. If it fails, a warning is
    // logged and opening is attempted all the same, so the catch below decides what the user is
    // told.
    const QString databasePath = SubjectSettings::getSubjectIndicesDB();
    // A subject database found unencrypted is encrypted in place first: with
    // the program's key SQLCipher reads nothing of a plain file.
    if (QFileInfo(databasePath).isFile() && !Vesk::Db::isDbEncrypted(databasePath) &&
        !Vesk::Db::encryptDB(databasePath))
        qWarning().noquote() << "The subject database" << databasePath << "cannot be encrypted.";
    try {
        Vesk::openSqlCipherDatabase(database, connectionName, databasePath, false);
    } catch (const std::exception& error) {
        // Without the database the lists stay empty; the page says why on a
        // line of its own rather than in a box before anything is asked.
        qWarning().noquote() << "The subject page cannot open its database:" << error.what();
        // The order of the tests matters: a missing file is named first even when the key is
        // missing too, and what is left, a file that exists and a key that is set, counts as
        // unreadable.
        databaseProblem = !QFileInfo::exists(databasePath)         ? MissingDatabase
                          : Vesk::Db::KeyProvider::key().isEmpty() ? NoDatabaseKey
                                                                   : UnreadableDatabase;
    }

    // Each model starts with the whole list of its tab; refill later replaces the statement on the
    // same model, so the views and proxies attached to it stay valid.
    keywordModel = new CheckableModel(QStringLiteral("Keyword"), this);
    keywordModel->setStatement({Q::initQuery(KeywordTab, QString()), {}}, database);
    tagModel = new CheckableModel(QStringLiteral("Tag"), this);
    tagModel->setStatement({Q::initQuery(TagTab, QString()), {}}, database);
    subjectModel = new CheckableModel(QStringLiteral("Subject"), this);
    subjectModel->setStatement({Q::initQuery(SubjectTab, QString()), {}}, database);

    {
        // The two query models live only in this block. Their rows are copied into facet models,
        // and their queries are released when it ends.
        QSqlQueryModel books;
        books.setQuery(QStringLiteral("SELECT id, title FROM book"), database);
        // QSqlQueryModel loads SQLite rows in batches, so rowCount is complete only once
        // everything has been fetched; the test and loops below depend on it.
        fetchAllRows(&books);
        bookModel = new Vesk::FacetModel(QStringLiteral("BookID"), this);
        bookModel->setShowFacetItemCount(false);
        // With no book or a single one there is nothing to choose between.
        if (books.rowCount() <= 1) {
            ui->KeyBookIds_button->hide();
            ui->SubBookIds_button->hide();
            ui->TagBookIds_button->hide();
        }
        // The title comes first and the id second. refill passes this model's selectedItems on as
        // book_id values.
        for (int row = 0; row < books.rowCount(); ++row)
            bookModel->addItem(books.index(row, 1).data().toString(), books.index(row, 0).data().toString(),
                               1);
        // The marks follow the applied model and not the menu's working copy, so ticking a book
        // changes no button before Apply.
        connect(
            bookModel, &QAbstractItemModel::dataChanged, bookModel, [this] { markBooks(); },
            Qt::DirectConnection);

        QSqlQueryModel types;
        // Keywords without a type are left out so that the menu gets no blank entry.
        types.setQuery(
            QStringLiteral("SELECT DISTINCT Keyword.type as keywordType FROM Keyword WHERE type IS NOT "
                           "NULL  and type!=''"),
            database);
        fetchAllRows(&types);
        keywordTypeModel = new Vesk::FacetModel(QStringLiteral("KeywordType"), this);
        keywordTypeModel->setShowFacetItemCount(false);
        for (int row = 0; row < types.rowCount(); ++row)
            keywordTypeModel->addItem(types.index(row, 0).data().toString(), QString(), 1);
        connect(
            keywordTypeModel, &QAbstractItemModel::dataChanged, keywordTypeModel,
            [this] { markKeywordTypes(); }, Qt::DirectConnection);
    }

    // These start without a field name, which buildQuery treats as nothing carried over.
    // gotoTabIndex later gives each the field of the tab its items came from.
    keywordHideModel = new Vesk::FacetModel(QString(), this);
    tagHideModel = new Vesk::FacetModel(QString(), this);
    subjectHideModel = new Vesk::FacetModel(QString(), this);

    const QList<FacetContainerWidget*> columns{ui->keyFacetContainer, ui->tagFacetContainer,
                                               ui->subFacetContainer};
    const QList<GotoDelegate*> delegates{keywordGotoDelegate, tagGotoDelegate, subjectGotoDelegate};
    // `columns` and `delegates` are indexed by tab, so both lists must keep the order keyword,
    // tag, subject.
    for (int tab = 0; tab < 3; ++tab) {
        const QStringList id{Q::fieldOf(tab)};
        FacetContainerWidget* column = columns.at(tab);
        column->setResetItemVisibility(false);
        column->setDefaultFacetVisibility(false);
        column->setVisibleFacets(id);
        column->setInvisibleFacetsFilterItems(id);
        column->setDefaultFacetsViewItemDelegate(delegates.at(tab));
        column->setVisibileHorizontalHeaders(id);
        column->setSortRole(0, 0, Qt::AscendingOrder, {});
    }
    for (FacetContainerWidget* column : columns) {
        connect(column, &FacetContainerWidget::selectedItemsChanged, this,
                &SubjectWidget::onSelectedItemsChanged);
        connect(column, &FacetContainerWidget::facetContextMenuRequested, this,
                &SubjectWidget::onFacetContextMenuRequested);
    }
    // The keyword column shows its model through a proxy, so indexes from its view need
    // mapToSource before they are used on keywordModel. The hide model goes in as a second facet,
    // holding the items carried over from another tab.
    auto* keywordFacet = new KeywordFacetProxyModel(this);
    keywordFacet->setSourceModel(keywordModel);
    ui->keyFacetContainer->setFacetModels({keywordFacet, keywordHideModel});
    ui->keyFacetContainer->setSectionResizeFactor({0.55f, 0.2f, 0.25f});
    // The other tabs' lists are made when their tab is first shown.
    ui->tagFacetContainer->setSectionResizeFactor({0.8f, 0.2f});

    // Has to run before the result view is set up below, which takes searchProxyModel only if it
    // already exists.
    createSubjectIndexDocuments();

    ui->keywordNavBtn->setMenu(keywordGotoMenu->menu());
    ui->tagNavBtn->setMenu(tagGotoMenu->menu());
    ui->subjectNavBtn->setMenu(subjectGotoMenu->menu());
    ui->keywordNavBtn->hide();
    ui->tagNavBtn->hide();
    ui->subjectNavBtn->hide();

    // The request is passed on as the page's own signal, with the position translated into the
    // page's coordinates. The queued connection lets the view finish handling the event before a
    // menu opens.
    ui->detailedSubResultsWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        ui->detailedSubResultsWidget, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) {
            emit customContextMenuRequested(ui->detailedSubResultsWidget->mapTo(this, pos));
        },
        Qt::QueuedConnection);
    // May be null; the methods that use the view test the pointer first.
    lazyTextView = ui->detailedSubResultsWidget->lazyTextView();
    if (lazyTextView) {
        if (searchProxyModel)
            lazyTextView->setModel(searchProxyModel);
        lazyTextView->setItemSelectionMode(QAbstractItemView::SingleSelection);
        // The function reads rowDelegate through the page at each call, so updateDelegateTemplates
        // can replace the delegate without setting the function again. Without a delegate a row is
        // empty.
        lazyTextView->setDisplayRoleFunction(
            [this](const QAbstractItemModel* model, const QModelIndex& index, auto&&...) {
                return rowDelegate ? rowDelegate->render(model, index.row(), 0) : QString();
            });
        connect(lazyTextView, &Core::ILazyTextView::userEvent, this, &SubjectWidget::onUserEvent);
    }

    updateMessage();
    // Hides the same two parts that createFilterMenu leaves unchecked, so that menu and rows agree
    // at the start; change both together.
    updateDelegateTemplates({filterItemsToString(TagItem), filterItemsToString(KeywordItem)});
    createFilterMenu();
    setDynamicObjectsText();
    // Called by hand so that the starting tab gets its lists and rows even when no change of tab
    // is signalled.
    onCurrentTabChanged(currentTabIndex());

    ui->contextMenuBtn->hide();
    // Extra room is shared 5 to 2 between the two panes when the page grows.
    ui->splitter->setStretchFactor(0, 5);
    ui->splitter->setStretchFactor(1, 2);
    initTabWidget();
    // The pane and its check box have to agree at the start, as onRelatedKeywordsState keeps them
    // afterwards.
    ui->relatedTabBgWidget->hide();
    ui->relatedCheckBox->setChecked(false);
    ui->keySplitter->setStretchFactor(0, 1);
    ui->keySplitter->setStretchFactor(1, 3);

    // Two separate filters over the same keyword model, one for each list of the pane.
    // loadKeywordList refills them whenever the current keyword changes.
    relatedKeywordModel = new KeywordFacetSortFilterProxyModel(this);
    relatedKeywordModel->setSourceModel(keywordModel);
    derivedKeywordModel = new KeywordFacetSortFilterProxyModel(this);
    derivedKeywordModel->setSourceModel(keywordModel);
    // The pane's lists are made when it is first shown (makeRelatedLists),
    // with these settings.
    for (FacetContainerWidget* column : {ui->keyRelatedFacetContainer, ui->keyDerivedFacetContainer}) {
        const QStringList id{QStringLiteral("Keyword")};
        column->setResetItemVisibility(false);
        column->setDefaultFacetVisibility(false);
        column->setVisibleFacets(id);
        column->setInvisibleFacetsFilterItems(id);
        column->setDefaultFacetsViewItemDelegate(keywordGotoDelegate);
        column->setVisibileHorizontalHeaders(id);
    }

    // The selection model can be asked for only now that the keyword column has its models.
    if (QItemSelectionModel* current = ui->keyFacetContainer->selectionModel(QStringLiteral("Keyword"))) {
        connect(current, &QItemSelectionModel::currentChanged, this,
                &SubjectWidget::onRelatedItemCurrentChanged);
        connect(current, &QItemSelectionModel::currentChanged, this,
                &SubjectWidget::onDerivedtemCurrentChanged);
        // Making the first row current after the connections sends it through both slots, so the
        // two filters match the keyword that is current from the start.
        if (current->model())
            current->setCurrentIndex(current->model()->index(0, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Current);
    }
    ui->keyFacetContainer->setStretchFirstColumn(true);
    // Last, so that the measures are taken with every widget and model in place.
    measureAgain(this);
}

// `ui` is only the form's struct of pointers. The widgets are children of the page and are deleted
// by the QWidget destructor after this body, as are the models, menus and delegates parented to
// the page.
SubjectWidget::~SubjectWidget()
{
    bookIdToTitle = nullptr;
    rowDelegate.reset();
    highlightSettings.reset();
    delete ui;
}

// Returns the facet list and hands the button and the action back through `apply` and `action`,
// which must not be null. The action belongs to the menu and takes over the panel, so everything
// made here goes with the menu. The button gets no text; the caller sets it at each opening.
FacetWidget* SubjectWidget::addMenuPanel(QMenu* menu, const QString& panelName, const QString& footerName,
                                         const QString& buttonName, QPushButton** apply, QWidgetAction** action)
{
    // Nothing in it is shown or measured before it is in the menu: it is
    // styled once, there.
    auto* panel = new QWidget(menu);
    panel->setObjectName(panelName);
    panel->setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* facet = new FacetWidget(panel);
    facet->setHideFilertBox(true);
    facet->setFacetTitle(QString());
    layout->addWidget(facet);
    auto* footer = new QWidget(panel);
    footer->setObjectName(footerName);
    footer->setProperty("veskStyleSheetType", QStringLiteral("veskFooterBgWidget"));
    layout->addWidget(footer);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    // Expanding spacers on both sides keep the button in the middle.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    *apply = new QPushButton(footer);
    (*apply)->setObjectName(buttonName);
    (*apply)->setMinimumWidth(60);
    (*apply)->setProperty("veskStyleSheetType", QStringLiteral("veskPushButton"));
    row->addWidget(*apply);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    *action = new QWidgetAction(menu);
    (*action)->setDefaultWidget(panel);
    menu->addAction(*action);
    return facet;
}

// The names stand at the positions of the enum values, so a value added to the enum needs its name
// at the same place here. Values past Address give an empty string instead of reading beyond the
// table.
QString SubjectWidget::toString(FieldName field)
{
    static const char* const names[] = {"",
                                        "Keyword",
                                        "Tag",
                                        "Subject",
                                        "BookID",
                                        "KeywordType",
                                        "RelatedKeyword",
                                        "DerivedKeyword",
                                        "PageNumber",
                                        "StartOffset",
                                        "TextLength",
                                        "Section",
                                        "Text",
                                        "Volume",
                                        "Address"};
    if (field < 0 || field > Address)
        return QString();
    return QString::fromLatin1(names[field]);
}

// These names are also the keys of the template maps in updateDelegateTemplates and the data of
// the filter menu's actions. They must stay equal in all three places and untranslated.
QString SubjectWidget::filterItemsToString(FilterItems item)
{
    static const char* const names[] = {"", "Subject", "Text", "Tag", "Keyword", "Address"};
    if (item < 0 || item > AddressItem)
        return QString();
    return QString::fromLatin1(names[item]);
}

int SubjectWidget::toTabIndex(const QString& text)
{
    return Q::toTabIndex(text);
}

// Together with toString this gives the same names as SubjectQueries::fieldOf, for example tab 1,
// Tag, "Tag"; the facet ids compared in onSelectedItemsChanged rely on that.
SubjectWidget::FieldName SubjectWidget::toFieldName(int tab)
{
    switch (tab) {
    case KeywordTab:
        return Keyword;
    case TagTab:
        return Tag;
    case SubjectTab:
        return Subject;
    }
    return NoField;
}

int SubjectWidget::currentTabIndex() const
{
    return ui->tabWidget->currentIndex();
}

void SubjectWidget::setCurrentTabIndex(int tab)
{
    ui->tabWidget->setCurrentIndex(tab);
}

// Null for an index outside the three tabs, such as the -1 of a tab widget without pages; refill
// and search then do nothing.
CheckableModel* SubjectWidget::currentTabSearchModel(int tab) const
{
    switch (tab) {
    case KeywordTab:
        return keywordModel;
    case TagTab:
        return tagModel;
    case SubjectTab:
        return subjectModel;
    }
    return nullptr;
}

// The hide model of a tab holds the items carried to that tab, not those chosen in it.
Vesk::FacetModel* SubjectWidget::currentTabHideModel(int tab) const
{
    switch (tab) {
    case KeywordTab:
        return keywordHideModel;
    case TagTab:
        return tagHideModel;
    case SubjectTab:
        return subjectHideModel;
    }
    return nullptr;
}

FacetContainerWidget* SubjectWidget::currentTabFacetContainerWidget(int tab) const
{
    switch (tab) {
    case KeywordTab:
        return ui->keyFacetContainer;
    case TagTab:
        return ui->tagFacetContainer;
    case SubjectTab:
        return ui->subFacetContainer;
    }
    return nullptr;
}

GotoDelegateMenu* SubjectWidget::gotoMenuOf(int tab) const
{
    switch (tab) {
    case KeywordTab:
        return keywordGotoMenu;
    case TagTab:
        return tagGotoMenu;
    case SubjectTab:
        return subjectGotoMenu;
    }
    return nullptr;
}

QAbstractItemView::SelectionMode SubjectWidget::selectionMode() const
{
    return lazyTextView ? lazyTextView->itemSelectionMode() : QAbstractItemView::NoSelection;
}

void SubjectWidget::setSelectionMode(QAbstractItemView::SelectionMode mode)
{
    if (lazyTextView)
        lazyTextView->setItemSelectionMode(mode);
}

// The function is captured by value, so the index model keeps its own copy and is not touched when
// the destructor clears bookIdToTitle. An empty function is wrapped too and gives empty titles.
void SubjectWidget::setFuncBookIdToTitle(std::function<QString(const QString&)> function)
{
    bookIdToTitle = function;
    if (auto* model = qobject_cast<Search::IndexModel*>(SubjectSearchSettings::indexModel()))
        model->setFuncBookIdToTitle([function](QString id) { return function ? function(id) : QString(); });
}

// An object that is null or no push button stores null for its role, which is why the stored
// buttons are tested before each use.
void SubjectWidget::addRelatedWidget(QObject* object, Core::WidgetRole role)
{
    auto* button = qobject_cast<QPushButton*>(object);
    switch (role) {
    case Core::WidgetRole::HidePanel:
        hidePanelButton = button;
        if (button) {
            // Only a checkable button toggles, and onHideFacetPanel takes the checked state sent
            // by clicked as its order to shut or reopen the pane.
            button->setCheckable(true);
            connect(button, &QPushButton::clicked, this, &SubjectWidget::onHideFacetPanel);
        }
        break;
    case Core::WidgetRole::KeywordType:
        keywordTypeButton = button;
        if (button)
            button->setMenu(keywordTypeMenu);
        break;
    case Core::WidgetRole::BookIds:
        bookIdsButton = button;
        if (button)
            button->setMenu(booksMenu);
        break;
    case Core::WidgetRole::FilterButton:
        filterMenuButton = button;
        if (button)
            button->setMenu(filterMenu);
        break;
    default:
        break;
    }
}

void SubjectWidget::initTabWidget()
{
    auto* corner = new QWidget(this);
    corner->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    auto* layout = new QHBoxLayout(corner);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 9, 0);
    ui->tabWidget->setCornerWidget(corner, Qt::TopLeftCorner);
    ui->keyRelatedTabWidget->setCornerWidget(corner, Qt::TopLeftCorner);
}

void SubjectWidget::setDynamicObjectsText()
{
    // Rebuilt rather than renamed, because the entries take their translated texts when they are
    // added.
    createFilterMenu();
    const Qt::LayoutDirection direction = QLocale().textDirection();
    // The view options take their sheet as they open; the book and keyword
    // type menus take theirs at once, before their panels are put in.
    Core::MenuSettings::setMenuDirectionStylesheetWhenShown(filterMenu, direction, Core::CheckMenu);
    for (QMenu* menu : {booksMenu, keywordTypeMenu})
        Core::MenuSettings::setMenuDirectionStylesheet(menu, direction, Core::CheckMenu, true);
}

// The page stores the kind of problem and makes the sentence on demand, so the message can be
// translated again after a change of language.
QString SubjectWidget::databaseProblemText() const
{
    switch (databaseProblem) {
    case MissingDatabase:
        return vesk::tr("The subject index cannot be opened: its database is missing.");
    case NoDatabaseKey:
        return vesk::tr(
            "The subject index cannot be opened: its database is locked and no database key is set.");
    case UnreadableDatabase:
        return vesk::tr(
            "The subject index cannot be opened: its database is locked with another key or damaged.");
    case NoDatabaseProblem:
        break;
    }
    return QString();
}

void SubjectWidget::updateMessage()
{
    const QString message = databaseProblemText();
    messageLabel->setText(message);
    messageLabel->setVisible(!message.isEmpty());
}

void SubjectWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi puts the form's own texts back, so every text set in code has to be
        // written after it, the result count included.
        ui->retranslateUi(this);
        setDynamicObjectsText();
        updateMessage();
        // The single argument fills %L2 because it is the lowest marker present; the L writes the
        // number in the default locale's way, such as 1,234 for English.
        if (m_resultCount > 0)
            ui->subjectWidgetCountlabel->setText(vesk::tr(" Subject Results Found: %L2").arg(m_resultCount));
        // The rows shown are made again in the new language.
        if (lazyTextView && lazyTextView->model() && lazyTextView->model()->rowCount() > 0)
            lazyTextView->updateView();
    }
    QWidget::changeEvent(event);
}

void SubjectWidget::showEvent(QShowEvent* event)
{
    // The flag is cleared after the fetch and belongs to the class, so the rows are fetched here
    // once per process.
    if (firstShow) {
        fetchAllRows(keywordModel);
        firstShow = false;
    }
    QWidget::showEvent(event);
}

// Lists and navigation.

void SubjectWidget::refill(int tab, bool uncheck, bool fetch)
{
    // Gathers everything that narrows the tab and gives the list a new statement. `uncheck` drops
    // the ticks first, for when the old choice no longer fits the new rows; `fetch` loads all rows
    // at once instead of leaving them until the tab is shown.
    CheckableModel* list = currentTabSearchModel(tab);
    if (!list)
        return;
    Q::Filters filters;
    // With tags a and b carried to the keyword tab, the field is "Tag" and the items are a and b,
    // and buildQuery then limits the keywords to those of the two tags.
    if (Vesk::FacetModel* hide = currentTabHideModel(tab)) {
        filters.carriedField = hide->fieldName();
        filters.carriedItems = hide->selectedItems();
    }
    filters.books = bookModel->selectedItems();
    filters.keywordTypes = keywordTypeModel->selectedItems();
    if (uncheck)
        list->uncheckAll();
    list->setStatement(Q::buildQuery(tab, filters), database);
    if (fetch)
        fetchAllRows(list);
}

void SubjectWidget::onCurrentTabChanged(int tabIndex)
{
    // The lists must be attached before their rows are needed. The fetch also completes a list
    // that onBookFilterChanged refilled without fetching while its tab was out of sight.
    makeLists(tabIndex);
    fetchAllRows(currentTabSearchModel(tabIndex));
    if (keywordTypeButton)
        keywordTypeButton->setVisible(tabIndex == KeywordTab);
}

void SubjectWidget::onGoToKeywords()
{
    // An empty item means that the checked items of the current tab are carried over.
    gotoTabIndex(QString(), KeywordTab, true);
}

void SubjectWidget::onGoToTags()
{
    gotoTabIndex(QString(), TagTab, true);
}

void SubjectWidget::onGoToSubjects()
{
    gotoTabIndex(QString(), SubjectTab, true);
}

void SubjectWidget::onShowResults()
{
    gotoTabIndex(QString(), SubjectTab, false);
}

void SubjectWidget::onGoToKeywordsSingle(QString selectedItem)
{
    // Carries this one item instead of the checked ones; an empty item falls back to the checked
    // ones.
    gotoTabIndex(selectedItem, KeywordTab, true);
}

void SubjectWidget::onGoToTagsSingle(QString selectedItem)
{
    gotoTabIndex(selectedItem, TagTab, true);
}

void SubjectWidget::onGoToSubjectsSingle(QString selectedItem)
{
    gotoTabIndex(selectedItem, SubjectTab, true);
}

// Carries items from the current tab to `tab`. With tags a and b checked, going to the keywords
// names the keyword hide model "Tag", fills it with a and b, and shows the keywords of those tags.
// With nothing checked the list is not narrowed by another tab. An unknown `tab` changes nothing.
void SubjectWidget::gotoTabIndex(const QString& item, int tab, bool apply)
{
    // Read before anything changes: both the source of the items and the field name depend on the
    // tab being left.
    const int from = currentTabIndex();
    Vesk::FacetModel* hide = currentTabHideModel(tab);
    CheckableModel* fromList = currentTabSearchModel(from);
    if (!hide)
        return;
    const QStringList carried = (!item.isEmpty() && apply)
                                    ? QStringList{item}
                                    : (fromList ? fromList->checkedItems() : QStringList());
    // Naming the model after the source tab tells buildQuery which column the carried items belong
    // to; the old items have to go before the new ones are added.
    hide->resetModel(toString(toFieldName(from)));
    for (const QString& text : carried)
        hide->addItem(text, QString(), -1);
    // Without `apply` only the hide model is filled; the list and the current tab stay as they
    // are.
    if (!apply)
        return;
    if (keywordTypeButton)
        keywordTypeButton->setVisible(tab == KeywordTab);
    // refill reads selectedItems and not merely the items present, so they must be selected before
    // it runs.
    hide->setSelectedItems(carried);
    // Refilled before the switch, so that the tab opens with its new rows.
    refill(tab, true, true);
    setCurrentTabIndex(tab);
}

// The search and its rows.

void SubjectWidget::createSubjectIndexDocuments()
{
    // The search engine of the subject search settings, asked for directly:
    // making those settings here would report their database problems in a
    // box before the user has asked for a subject search.
    const auto factory = Vesk::Search::IAbstractFactory::instance();
    // Returning here or at the missing model below leaves a member null, which search and
    // searchText test before they start.
    if (!factory)
        return;
    highlightSettings = std::shared_ptr<Vesk::Search::HighlightSettings>(
        factory->createHighlightSettings(QStringLiteral("RivazedaRivaz")).release());
    if (!highlightSettings)
        highlightSettings = std::make_shared<Vesk::Search::HighlightSettings>();
    highlightSettings->preTag = QStringLiteral("<span class='vesk-searchresult'>");
    highlightSettings->postTag = QStringLiteral("</span>");
    highlightSettings->highlightFields << QStringLiteral("Tag") << QStringLiteral("Keyword");

    auto model = SubjectSearchSettings::factory()->createSearchModel(SubjectSearchSettings::indexModel());
    if (!model)
        return;
    // Ownership passes from the smart pointer to the page, which deletes the model as its child.
    searchProxyModel = model.release();
    searchProxyModel->setParent(this);
    connect(searchProxyModel, &Vesk::Search::ISearchProxyModel::searchFinished, this, [this](int count) {
        if (count > 0) {
            m_resultCount = count;
            ui->subjectWidgetCountlabel->setText(vesk::tr(" Subject Results Found: %L2").arg(count));
        }
    });
}

// Searches for `item`, or for the checked items of the tab when it is empty, within the applied
// books. The result count arrives later through searchFinished.
void SubjectWidget::search(int tab, const QString& item)
{
    if (!searchProxyModel || !highlightSettings)
        return;
    CheckableModel* list = currentTabSearchModel(tab);
    if (!list)
        return;
    Vesk::Search::SearchSettings settings;
    // The settings object is shared and changed in place, so each search must set its own fields:
    // the tag tab highlights "Tag" only.
    highlightSettings->highlightFields = QStringList{toString(toFieldName(tab))};
    settings.highlightSettings = highlightSettings;
    const QStringList items = item.isEmpty() ? list->checkedItems() : QStringList{item};
    searchProxyModel->search(Q::searchQuery(tab, items, bookModel->selectedItems()), settings);
}

void SubjectWidget::searchText(const QString& text)
{
    // simplified trims the ends and turns inner runs of white space into single spaces; the second
    // call does the same inside the quotes, so "  old   house " in quotes becomes old house.
    QString words = text.simplified();
    // A lone quote mark both starts and ends with one; the size test keeps it as text to look for.
    if (words.size() >= 2 && words.startsWith(QLatin1Char('"')) && words.endsWith(QLatin1Char('"')))
        words = words.mid(1, words.size() - 2).simplified();
    // Tested after the quotes are off, so an empty pair of quotes starts no search.
    if (words.isEmpty() || !searchProxyModel || !highlightSettings)
        return;
    Vesk::Search::SearchSettings settings;
    // The two fields that textQuery looks in: the title of a subject and its keywords.
    highlightSettings->highlightFields = QStringList{toString(Subject), toString(Keyword)};
    settings.highlightSettings = highlightSettings;
    searchProxyModel->search(Q::textQuery(words, bookModel->selectedItems()), settings);
}

void SubjectWidget::onShowResultsSingle(QString selectedItem)
{
    search(currentTabIndex(), selectedItem);
}

void SubjectWidget::onUserEvent(QVariant eventData)
{
    // Events are comma-separated: "openBook" with six arguments, or "subject", a tab name and an
    // item. The item is decoded only after the split, so "subject,Tag,a%2Cb" searches the tag tab
    // for "a,b" and not for a cut-off "a".
    const QStringList parts = eventData.toString().split(QLatin1Char(','));
    // The exact count guards the fixed positions read below; a number that cannot be parsed
    // becomes 0 through toInt.
    if (parts.value(0) == QLatin1String("openBook") && parts.size() == 7) {
        if (auto* controller = Vesk::ApplicationController::instance())
            controller->openDocumentBySeriesId(parts.at(1), parts.at(2).toInt(), parts.at(3).toInt(),
                                               parts.at(4), parts.at(5).toInt(), parts.at(6).toInt());
    }
    if (parts.value(0) == QLatin1String("subject") && parts.size() == 3 && !parts.at(2).isEmpty()) {
        const int tab = toTabIndex(parts.at(1));
        // Row templates percent-encode "," and "%" in the item.
        if (tab >= 0)
            search(tab, QUrl::fromPercentEncoding(parts.at(2).toUtf8()));
    }
}

void SubjectWidget::updateDelegateTemplates(const QSet<QString>& hidden)
{
    // A fresh delegate for every change, so no template of the former choice of parts remains. The
    // view picks it up through the display function set in the constructor.
    rowDelegate = std::make_shared<Vesk::RowDelegate>();
    const QString body0 = qrcToString(QStringLiteral(":/Resources/subjectResultBody0.htm"));
    const QString body1 = qrcToString(QStringLiteral(":/Resources/subjectResultBody1.htm"));
    const QString body2 = qrcToString(QStringLiteral(":/Resources/subjectResultBody2.htm"));
    const QString subject = qrcToString(QStringLiteral(":/Resources/subjectResultSubject.htm"));
    const QString tag = qrcToString(QStringLiteral(":/Resources/subjectResultTag.htm"));
    const QString keyword = qrcToString(QStringLiteral(":/Resources/subjectResultKeyword.htm"));
    const QString address = qrcToString(QStringLiteral(":/Resources/subjectResultAddress.htm"));
    const QString text = qrcToString(QStringLiteral(":/Resources/subjectResultText.htm"));
    const QString separator;
    // The keys have to match the names in `hidden`, which come from filterItemsToString and from
    // the data of the menu's actions.
    const QMap<QString, QString> all{
        {QStringLiteral("Subject"), subject}, {QStringLiteral("Text"), text},
        {QStringLiteral("Tag"), tag},         {QStringLiteral("Keyword"), keyword},
        {QStringLiteral("Address"), address}, {QStringLiteral("Separator"), separator}};
    const QMap<QString, QString> titled{{QStringLiteral("Subject"), subject},
                                        {QStringLiteral("Address"), address},
                                        {QStringLiteral("Separator"), separator}};
    const QMap<QString, QString> texts{{QStringLiteral("Text"), text},
                                       {QStringLiteral("Tag"), tag},
                                       {QStringLiteral("Keyword"), keyword},
                                       {QStringLiteral("Separator"), separator}};
    // Template 0 gets every part. Templates 1 and 3 are alike and take the title and address; 2
    // and 4 are alike and take the text, tags and keywords. A part missing from a map is not on
    // offer for that template.
    rowDelegate->setTemplate(0, Vesk::RowDelegate::templateHelper(body0, all, hidden));
    rowDelegate->setTemplate(1, Vesk::RowDelegate::templateHelper(body1, titled, hidden));
    rowDelegate->setTemplate(3, Vesk::RowDelegate::templateHelper(body1, titled, hidden));
    rowDelegate->setTemplate(2, Vesk::RowDelegate::templateHelper(body2, texts, hidden));
    rowDelegate->setTemplate(4, Vesk::RowDelegate::templateHelper(body2, texts, hidden));
    if (lazyTextView)
        lazyTextView->updateView();
}

// Facets, menus and panels.

void SubjectWidget::createFilterMenu()
{
    // Clears first because the method runs again on a change of language; the menu owns its
    // actions, so clear deletes them.
    filterMenu->clear();
    // The row parts, with the ones shown at first.
    const QList<QPair<const char*, bool>> entries{{QT_TRANSLATE_NOOP("vesk", "Subject"), true},
                                                  {QT_TRANSLATE_NOOP("vesk", "Text"), true},
                                                  {QT_TRANSLATE_NOOP("vesk", "Tag"), false},
                                                  {QT_TRANSLATE_NOOP("vesk", "Keyword"), false},
                                                  {QT_TRANSLATE_NOOP("vesk", "Address"), true}};
    for (const auto& entry : entries) {
        QAction* action = filterMenu->addAction(vesk::tr(entry.first));
        // The visible text is translated, so the plain name is kept as data for onFilterMenu and
        // the templates.
        action->setData(QString::fromLatin1(entry.first));
        action->setCheckable(true);
        action->setChecked(entry.second);
        // `triggered` comes only from the user, while setChecked does not send it, so checking an
        // entry in code does not start onFilterMenu.
        connect(action, &QAction::triggered, this, &SubjectWidget::onFilterMenu);
    }
}

void SubjectWidget::onFilterMenu()
{
    const QList<QAction*> actions = filterMenu->actions();
    // sender() is null when this is called as a plain function; the rule about the last part is
    // then skipped.
    auto* triggered = qobject_cast<QAction*>(sender());
    QSet<QString> hidden;
    for (QAction* action : actions) {
        if (!action->isChecked())
            hidden.insert(action->data().toString());
    }
    // One part always shows: unchecking the last one checks it again.
    if (hidden.size() >= actions.size() && triggered) {
        // With five entries and only Text checked, unchecking Text makes all five hidden; it is
        // checked again and taken out, which leaves four hidden.
        triggered->setChecked(true);
        hidden.remove(triggered->data().toString());
    }
    updateDelegateTemplates(hidden);
}

void SubjectWidget::onSelectedItemsChanged(QString facetId, QMap<QString, QStringList> selectedItems, bool)
{
    const int current = currentTabIndex();
    // A change in the tab's own list only shows or hides its navigation button, which has a use
    // only while something is selected.
    if (toTabIndex(facetId) == current) {
        if (QPushButton* nav = current == KeywordTab ? ui->keywordNavBtn
                               : current == TagTab   ? ui->tagNavBtn
                                                     : ui->subjectNavBtn)
            nav->setVisible(!selectedItems.value(facetId).isEmpty());
    }
    // A change in another facet, such as the carried tags on the keyword tab, narrows the list
    // anew and keeps its ticks. The list's own changes must not come here, or every tick would
    // reload the list.
    if (facetId != toString(toFieldName(current)))
        refill(current, false, true);
}

void SubjectWidget::applyBooks()
{
    booksMenu->hide();
    // An unchanged choice ends here, because going on would clear the ticks in all three lists for
    // nothing.
    if (!bookWorkingCopy || bookWorkingCopy->selectedItems() == bookModel->selectedItems())
        return;
    // Must precede the call below, since refill reads the applied model and not the working copy.
    bookModel->setSelectedItems(bookWorkingCopy->selectedItems());
    onBookFilterChanged(QString(), false);
}

void SubjectWidget::onBookFilterChanged(QString, bool)
{
    // Books narrow every tab, so all three lists get new statements, but only the visible one
    // loads its rows now; the others do so in onCurrentTabChanged.
    for (int tab : {KeywordTab, TagTab, SubjectTab})
        refill(tab, true, tab == currentTabIndex());
}

void SubjectWidget::markBooks()
{
    const bool chosen = !bookModel->selectedItems().isEmpty();
    for (QPushButton* button : {ui->TagBookIds_button, ui->SubBookIds_button, ui->KeyBookIds_button}) {
        if (!chosen) {
            button->setIcon(QIcon());
            continue;
        }
        button->setIcon(QIcon(filterIcon));
        // Trimming before the two spaces are added keeps the text from growing each time the books
        // change.
        button->setText(QStringLiteral("%1  ").arg(button->text().trimmed()));
    }
}

void SubjectWidget::applyKeywordTypes()
{
    keywordTypeMenu->hide();
    // As with the books, an unchanged choice leaves the list and its ticks alone.
    if (!keywordTypeWorkingCopy ||
        keywordTypeWorkingCopy->selectedItems() == keywordTypeModel->selectedItems())
        return;
    keywordTypeModel->setSelectedItems(keywordTypeWorkingCopy->selectedItems());
    onKeywordFilterChanged(QString(), false);
}

void SubjectWidget::onKeywordFilterChanged(QString, bool)
{
    // Types narrow the keyword list alone, so it is refilled and fetched even when another tab is
    // current.
    refill(KeywordTab, true, true);
}

void SubjectWidget::markKeywordTypes()
{
    QPushButton* button = ui->KeywordType_button;
    if (!keywordTypeModel->selectedItemsData().isEmpty()) {
        button->setStyleSheet(
            QStringLiteral("QPushButton { qproperty-icon: url(':/Resources/images/filter___.png'); };"));
        button->setText(QStringLiteral(" %1 ").arg(button->text().trimmed()));
    } else {
        button->setStyleSheet(QStringLiteral("QPushButton { qproperty-icon: url(''); };"));
    }
}

void SubjectWidget::onRelatedItemCurrentChanged(QModelIndex current, QModelIndex)
{
    // `current` belongs to the view's model, so it is mapped back to keywordModel first. `true`
    // asks for the related list and `false`, in the next slot, for the derived one.
    relatedKeywordModel->loadKeywordList(
        true, ui->keyFacetContainer->mapToSource(QStringLiteral("Keyword"), current), database);
}

void SubjectWidget::onDerivedtemCurrentChanged(QModelIndex current, QModelIndex)
{
    derivedKeywordModel->loadKeywordList(
        false, ui->keyFacetContainer->mapToSource(QStringLiteral("Keyword"), current), database);
}

void SubjectWidget::makeLists(int tab)
{
    // Each container gets its models once. The flag is set before the container is filled, so a
    // call that arrives meanwhile does not fill it again. The keyword tab needs no branch, as the
    // constructor fills it.
    if (tab == TagTab && !tagListsMade) {
        tagListsMade = true;
        ui->tagFacetContainer->setFacetModels({tagModel, tagHideModel});
        ui->tagFacetContainer->setStretchFirstColumn(true);
    } else if (tab == SubjectTab && !subjectListsMade) {
        subjectListsMade = true;
        ui->subFacetContainer->setFacetModels({subjectModel, subjectHideModel});
        ui->subFacetContainer->setStretchFirstColumn(true);
    }
}

void SubjectWidget::makeRelatedLists()
{
    if (relatedListsMade)
        return;
    relatedListsMade = true;
    // The chain runs from keywordModel through the filter for the current keyword to this facet
    // proxy. The filters follow the current keyword even before the pane is made, so the lists are
    // right when it first opens.
    auto* relatedFacet = new KeywordFacetProxyModel(this);
    relatedFacet->setSourceModel(relatedKeywordModel);
    auto* derivedFacet = new KeywordFacetProxyModel(this);
    derivedFacet->setSourceModel(derivedKeywordModel);
    ui->keyRelatedFacetContainer->setFacetModels({relatedFacet});
    ui->keyDerivedFacetContainer->setFacetModels({derivedFacet});
}

void SubjectWidget::onRelatedKeywordsState(int state)
{
    // The lists are made before the pane becomes visible. A partly checked state counts as
    // unchecked.
    if (state == Qt::Checked)
        makeRelatedLists();
    ui->relatedTabBgWidget->setVisible(state == Qt::Checked);
}

void SubjectWidget::onHideFacetPanel(bool checked)
{
    // Gives the restoring branch something to use even if the pane has not been shut or dragged
    // before.
    if (facetPanelSizes.isEmpty())
        facetPanelSizes = ui->splitter->sizes();
    if (checked) {
        // Taken again just before shutting, so the pane returns to its latest width.
        facetPanelSizes = ui->splitter->sizes();
        // The form keeps the panes from being dragged shut; this one the
        // button shuts.
        ui->splitter->setCollapsible(ui->splitter->indexOf(ui->tabBgWidget), true);
        // QSplitter fits the sizes to the room it has, so any large first number beside 0 gives
        // the first pane everything.
        ui->splitter->setSizes({12800, 0});
    } else {
        ui->splitter->setSizes(facetPanelSizes);
    }
}

// Keeps the button and the stored sizes in step with dragging. setChecked does not send clicked,
// so updating the button does not call onHideFacetPanel in turn.
void SubjectWidget::onFacetPanelMoved(int, int)
{
    const QList<int> sizes = ui->splitter->sizes();
    // A few pixels still count as shut: a pane of width 3 keeps the former sizes, while one of
    // width 200 has its sizes stored.
    const bool shut = sizes.value(ui->splitter->indexOf(ui->tabBgWidget)) <= 5;
    // Sizes of a shut pane would not bring it back.
    if (!shut)
        facetPanelSizes = sizes;
    // Checked means shut, as a click leaves it, so that the next click shuts
    // a pane dragged open and opens one dragged shut.
    if (hidePanelButton)
        hidePanelButton->setChecked(shut);
}

void SubjectWidget::onFacetContextMenuRequested(QString FacetId, QModelIndex index, QPoint pos)
{
    const int current = currentTabIndex();
    if (toTabIndex(FacetId) != current)
        return;
    CheckableModel* list = currentTabSearchModel(current);
    if (!list)
        return;
    // The menu acts on the checked items. Asking for it on an unchecked item makes that item the
    // only checked one, while on a checked item the whole choice stays. The tick goes to column 0
    // whichever column was clicked.
    const QString text = list->data(index, Qt::DisplayRole).toString();
    if (!list->checkedItems().contains(text)) {
        list->uncheckAll();
        list->setData(list->index(index.row(), 0, index.parent()), text, Qt::CheckStateRole);
    }
    if (GotoDelegateMenu* menu = gotoMenuOf(current))
        menu->menu()->exec(pos);
}

// The page stores nothing in the stream, so the reading operator must take nothing either, or
// whatever follows in the stream would be read out of step.
QDataStream& operator<<(QDataStream& out, const SubjectWidget&)
{
    return out;
}

QDataStream& operator>>(QDataStream& in, SubjectWidget&)
{
    return in;
}

namespace {

QMimeData* subjectSelectedTextProvider(Core::SelectedTextArgs args)
{
    auto* page = dynamic_cast<SubjectWidget*>(args.widget);
    if (!page)
        return Core::SelectedText::getMimeDataForText(QString());
    // Found by its object name, which must stay the one the form gives the result view.
    auto* results = page->findChild<Core::LazyTextViewWidget*>(QStringLiteral("detailedSubResultsWidget"));
    // ILazyTextView is an interface, so the widget behind it is reached by a cross-cast, which
    // gives null if the view is no widget.
    QWidget* view = results ? dynamic_cast<QWidget*>(results->lazyTextView()) : nullptr;
    if (!view)
        return Core::SelectedText::getMimeDataForText(QString());
    // Only the widget and type of the request are used: the text comes from the inner view in
    // place of the page, always as a copy. The earlier exits return data for an empty text rather
    // than null.
    return Core::SelectedText::getSelectedText(
        Core::SelectedTextArgs(view, args.type, Core::SelectionTypes::Copy, QColor()));
}

} // namespace

} // namespace Vesk::UI::Subject
