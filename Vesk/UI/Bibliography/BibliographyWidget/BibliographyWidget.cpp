/*
 * Lists the library's books in a filtered table and in a tree of authors, and fills three tabs for
 * the one picked: book information, book introduction and author introduction. A pick in the table
 * goes through onRowDbClick, one in the tree through onTreeNodeActivated; both fill the tabs with
 * the same three check methods and then choose the tab to show. currentSeriesId and
 * currentAuthorId carry the pick on to the open, cover and biography buttons. setupForm has to run
 * first, as the models and signals are attached to the widgets it makes.
 */
#include "Vesk/UI/Bibliography/BibliographyWidget/BibliographyWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/document/StringDocument.h"
#include "core/i18n/Translation.h"
#include "core/library/FieldName.h"
#include "core/library/LibraryService.h"
#include "core/models/IAbstractItem.h"
#include "core/models/ImageListModel.h"
#include "core/models/ProxyModels.h"
#include "core/models/Roles.h"
#include "core/models/TreeModel.h"
#include "core/settings/AppConfig.h"
#include "Vesk/UI/Bibliography/AboutDocument/AboutDocument.h"
#include "Vesk/UI/Bibliography/BibliographyTree/BibliographyTreeNode.h"
#include "Vesk/UI/Bibliography/BibliographyWidget/BookInfo.h"
#include "Vesk/UI/Bibliography/PersonalScientific/PersonalScientific.h"
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/CoverView/DocumentCoverView.h"
#include "Vesk/UI/Core/Filter/WordsFilter.h"
#include "Vesk/UI/Core/HighlightDelegate/HighlightDelegate.h"
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTableView>
#include <QTabWidget>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace Vesk::UI::Bibliography {

using Library::FieldName;

namespace {

// Widgets of a container are named once inside it: the container learns
// their roles from their names.
QPushButton* paneButton(QWidget* parent, const char* name, const char* style)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(26, 26);
    button->setCheckable(true);
    button->setProperty("veskStyleSheetType", QLatin1String(style));
    return button;
}

// The text menu of a tab: it stands unseen in a container whose buddy is
// the tab's text, and opens on a right-click on that text.
Core::MenuWidget* textMenu(QWidget* parent, const char* containerName, const char* menuName)
{
    auto* container = new Core::ContainerWidget(parent);
    container->setObjectName(QLatin1String(containerName));
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menu = new Core::MenuWidget(container);
    menu->setObjectName(QLatin1String(menuName));
    menu->setVisibleSearchInCurrentText(false);
    menu->setVisibleNote(false);
    menu->setProperty("veskStyleSheetType", QString());
    layout->addWidget(menu);
    return menu;
}

// A book view for an introduction: contents and find panes, no display
// settings and no page marks.
Document::DocumentWidget* introductionView(QWidget* parent, const char* name)
{
    auto* view = new Document::DocumentWidget(parent);
    view->setObjectName(QLatin1String(name));
    view->setVisibleSettingPane(false);
    view->setVisiblePageMark(false);
    view->setVirtualLoadItems(false);
    view->setVisibleFindPane(true);
    view->setVisibleTocPane(true);
    view->setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    return view;
}

// The book view of "Book Info": its paragraphs alone, without panes.
Document::DocumentWidget* bookInfoView(QWidget* parent)
{
    auto* view = new Document::DocumentWidget(parent);
    view->setObjectName(QStringLiteral("BookInfoDocument"));
    view->setVisibleSettingPane(false);
    view->setVisiblePageMark(false);
    view->setVisibleFindPane(false);
    view->setVisibleTocPane(false);
    view->setVirtualLoadItems(false);
    view->setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    return view;
}

// The contents and find buttons of a book view: they switch its side pane.
Core::ContainerWidget* paneButtons(QWidget* bar, const char* tocName, const char* findName, QPushButton** toc,
                                   QPushButton** find)
{
    auto* container = new Core::ContainerWidget(bar);
    container->setObjectName(QStringLiteral("ChangeStackWidgetIndex_container"));
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    *toc = paneButton(container, tocName, "bookTocTreeBtn");
    (*toc)->setChecked(true);
    *find = paneButton(container, findName, "bookTocSearchBtn");
    row->addWidget(*toc);
    row->addWidget(*find);
    // Takes the two buttons: with neither checked the side pane goes.
    auto* splitterSwitch = new Core::ContainerWidget(container);
    splitterSwitch->setObjectName(QStringLiteral("HideSplitter_container"));
    splitterSwitch->setLineWidth(1);
    row->addWidget(splitterSwitch);
    return container;
}

// A tab page: a row of buttons above the text, made by `makeButtons` in
// the row, then the text's menu by `makeMenu` and the text by `makeView`.
// The row's containers reach the text by their roles. All is made where it
// stays: a widget moved in has the style sheets go over all of it again.
QWidget* tabPage(QTabWidget* tabs, const char* name,
                 const std::function<QList<QWidget*>(QWidget* bar)>& makeButtons,
                 const std::function<Core::MenuWidget*(QWidget* bar)>& makeMenu,
                 const std::function<QWidget*(QWidget* page)>& makeView)
{
    auto* page = new QWidget(Core::tabPageParent(tabs));
    page->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new Core::ContainerWidget(page);
    bar->setFixedHeight(36);
    bar->setProperty("veskStyleSheetType", QStringLiteral("veskBgTabWidget"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(9, 0, 9, 0);
    row->setSpacing(6);
    // The buttons are made and laid out before the menu, so they stand at the leading end of the
    // row; the stretch after the menu keeps both there.
    for (QWidget* button : makeButtons(bar))
        row->addWidget(button);
    Core::MenuWidget* menu = makeMenu(bar);
    // The cast holds because textMenu makes the menu a direct child of its ContainerWidget. A
    // makeMenu that gives the menu another parent would break it.
    auto* menuContainer = static_cast<Core::ContainerWidget*>(menu->parentWidget());
    row->addWidget(menuContainer);
    row->addStretch(1);
    layout->addWidget(bar);
    QWidget* view = makeView(page);
    layout->addWidget(view, 1);
    // The buddies can be set only here: the bar and the menu's container are made before the view
    // they belong to.
    bar->setBuddy(view);
    menuContainer->setBuddy(view);
    menu->onShowMenu();
    return page;
}

} // namespace

BibliographyWidget::BibliographyWidget(QWidget* parent, const QString& seriesId)
    : QWidget(parent), currentSeriesId(seriesId)
{
    setupForm();

    auto* library = Library::LibraryService::getInstance();
    // The filter, the table and the tree are connected only when the library opens, so
    // onFilterTextChanged and onLibraryUpdated use bookProxyModel without a check. showBiblioInfo
    // is also reached through selectNode and checks it itself.
    if (library && library->open()) {
        bookProxyModel = new AbstractItemFilterProxyModel(
            {Library::toString(FieldName::Title), Library::toString(FieldName::Author)}, this);
        bookProxyModel->setSourceModel(library->getLibraryModel().get());
        bookProxyModel->setSortLocaleAware(true);
        tableView->setModel(bookProxyModel);
        tableView->setItemDelegate(new Core::HighlightDelegate(tableView));
        connect(lineEdit, &QLineEdit::textChanged, this, &BibliographyWidget::onFilterTextChanged);
        // Hides each column first and shows the title and the author again below, so a field added
        // to the library stays out of this table until it is shown here. The two visible columns
        // share the width by stretching.
        for (int column = 0; column < Library::FieldCount; ++column) {
            tableView->setColumnHidden(column, true);
            tableView->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
        }
        tableView->setColumnHidden(int(FieldName::Title), false);
        tableView->setColumnHidden(int(FieldName::Author), false);
        tableView->setAlternatingRowColors(true);
        // A single click is enough to show a book.
        connect(tableView, &QTableView::activated, this, &BibliographyWidget::onRowDbClick);
        connect(tableView, &QTableView::clicked, this, &BibliographyWidget::onRowDbClick);
        // Turning sorting on sorts at once by the header's current section, so that section is set
        // first: the list starts by title, ascending.
        tableView->sortByColumn(int(FieldName::Title), Qt::AscendingOrder);
        tableView->setSortingEnabled(true);

        // Builds the authors' tree for the first time and shows a book: the series given to the
        // constructor when the list has it, else the first row. It comes after the sort, so that
        // the first row is the first title.
        onLibraryUpdated();
        // Imports change the books and their authors.
        connect(ApplicationController::instance(), &ApplicationController::libraryServiceUpdated, this,
                &BibliographyWidget::onLibraryUpdated);
        connect(tree->getTreeView(), &QTreeView::activated, this, &BibliographyWidget::onTreeNodeActivated);
        connect(tree->getTreeView(), &QTreeView::clicked, this, &BibliographyWidget::onTreeNodeActivated);
    } else {
        lineEdit->setEnabled(false);
        statusLabel->setText(
            vesk::tr("The library cannot be opened; the bibliography has no books to show."));
        statusLabel->show();
    }

    connect(imgBook, &QPushButton::clicked, this, &BibliographyWidget::onBookImageclicked);
    tabWidget->setCurrentIndex(0);
    splitter_2->setStretchFactor(0, 3);
    splitter_2->setStretchFactor(1, 5);
    initTabWidget();
    connect(openBookBtn, &QPushButton::clicked, this, &BibliographyWidget::onOpenBook);
    connect(openBookBtn1, &QPushButton::clicked, this, &BibliographyWidget::onOpenBook);
    // The page filters its own events as well as those of the cover button; eventFilter tells the
    // two apart by the watched object.
    installEventFilter(this);
    // The cover follows its button whatever resizes it: the window, either
    // splitter, a language with longer tab titles.
    imgBook->installEventFilter(this);
    connect(splitter, &QSplitter::splitterMoved, this, &BibliographyWidget::onResizeIconSplitter);
    connect(biographyBtn, &QPushButton::clicked, this, &BibliographyWidget::onShowBiography);
    // The page used to be moved in once made, which had every list lay out
    // its items while still hidden: a list that overflowed its first small
    // size kept its scroll bar, and the splitters split by those measures.
    // Made where it stays, it is laid out and measured the same way.
    for (QAbstractItemView* list : findChildren<QAbstractItemView*>())
        list->doItemsLayout();
    Core::measureAfresh(this);
}

BibliographyWidget::~BibliographyWidget()
{
    // The cover viewer is made without a parent, so nothing else would delete it along with the
    // page.
    delete coverView;
}

void BibliographyWidget::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Bibliography"));
    resize(836, 559);
    setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    splitter_2 = new QSplitter(Qt::Horizontal, this);
    splitter_2->setObjectName(QStringLiteral("splitter_2"));
    splitter_2->setHandleWidth(1);
    splitter_2->setChildrenCollapsible(false);
    splitter_2->setProperty("veskStyleSheetType", QStringLiteral("veskSplitter2"));

    splitter = new QSplitter(Qt::Vertical, splitter_2);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setHandleWidth(1);
    splitter->setChildrenCollapsible(false);

    // The list side: the books with their filter, and the authors' tree.
    listTabs = new QTabWidget(splitter);
    listTabs->setObjectName(QStringLiteral("listTabs"));
    auto* books = new QWidget(Core::tabPageParent(listTabs));
    books->setObjectName(QStringLiteral("widget_3"));
    auto* booksLayout = new QVBoxLayout(books);
    booksLayout->setContentsMargins(5, 5, 5, 0);
    booksLayout->setSpacing(6);
    lineEdit = new QLineEdit(books);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setClearButtonEnabled(true);
    lineEdit->setProperty("veskStyleSheetType", QStringLiteral("BookContextSearchEdit"));
    booksLayout->addWidget(lineEdit);
    statusLabel = new QLabel(books);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setWordWrap(true);
    // Shown only by the constructor, when the library cannot be opened.
    statusLabel->hide();
    booksLayout->addWidget(statusLabel);
    tableView = new QTableView(books);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setFrameShape(QFrame::NoFrame);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setShowGrid(false);
    tableView->verticalHeader()->hide();
    booksLayout->addWidget(tableView, 1);
    listTabs->addTab(books, QString());
    tree = new Core::TreeWidget(Core::tabPageParent(listTabs));
    tree->setObjectName(QStringLiteral("tree"));
    listTabs->addTab(tree, QString());

    auto* coverSide = new QWidget(splitter);
    coverSide->setObjectName(QStringLiteral("widget"));
    auto* coverLayout = new QVBoxLayout(coverSide);
    coverLayout->setContentsMargins(0, 5, 0, 5);
    imgBook = new QPushButton(coverSide);
    imgBook->setObjectName(QStringLiteral("imgBook"));
    // Preferred both ways, so that the cover grows with its pane.
    imgBook->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    imgBook->setMinimumHeight(96);
    imgBook->setCursor(Qt::PointingHandCursor);
    // A starting size only: onResizeIconSplitter replaces it with a square that fits the button
    // once the button is resized or a book is shown.
    imgBook->setIconSize(QSize(96, 128));
    imgBook->setFlat(true);
    coverLayout->addWidget(imgBook);
    // Both panes already have the splitter as their parent; adding them again settles their order,
    // lists above cover, which the stretch factors below go by.
    splitter->addWidget(listTabs);
    splitter->addWidget(coverSide);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    auto* tabSide = new QWidget(splitter_2);
    tabSide->setObjectName(QStringLiteral("widget_2"));
    tabSide->setMinimumWidth(350);
    tabSide->setProperty("veskStyleSheetType", QStringLiteral("veskBgTabWidget"));
    auto* tabLayout = new QVBoxLayout(tabSide);
    tabLayout->setContentsMargins(0, 11, 0, 0);
    tabWidget = new QTabWidget(tabSide);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabLayout->addWidget(tabWidget);

    // tabPage calls the three functions before it returns and does not keep them. They store the
    // widgets they make in members, so openBookBtn, MenuWidget and BookInfoDocument are set once
    // this statement is done.
    tab_BookInfo = tabPage(
        tabWidget, "tab_BookInfo",
        [this](QWidget* bar) {
            openBookBtn = new QPushButton(bar);
            openBookBtn->setObjectName(QStringLiteral("openBookBtn"));
            return QList<QWidget*>{openBookBtn};
        },
        [this](QWidget* bar) { return MenuWidget = textMenu(bar, "container_MenuWidgetBookInfo", "MenuWidget"); },
        [this](QWidget* page) { return BookInfoDocument = bookInfoView(page); });

    tab_AboutBook = tabPage(
        tabWidget, "tab_AboutBook",
        [this](QWidget* bar) {
            auto* panes =
                paneButtons(bar, "bookTocTreeBtn", "bookTocSearchBtn", &bookTocTreeBtn, &bookTocSearchBtn);
            openBookBtn1 = new QPushButton(bar);
            openBookBtn1->setObjectName(QStringLiteral("openBookBtn1"));
            return QList<QWidget*>{panes, openBookBtn1};
        },
        [this](QWidget* bar) { return MenuWidget3 = textMenu(bar, "container_23", "MenuWidget3"); },
        [this](QWidget* page) { return AboutBookDocument = introductionView(page, "AboutBookDocument"); });

    tab_AboutAuthor = tabPage(
        tabWidget, "tab_AboutAuthor",
        [this](QWidget* bar) {
            auto* panes = paneButtons(bar, "bookTocTreeBtn_2", "bookTocSearchBtn_2", &bookTocTreeBtn_2,
                                      &bookTocSearchBtn_2);
            biographyBtn = new QPushButton(bar);
            biographyBtn->setObjectName(QStringLiteral("biographyBtn"));
            // Hidden until checkAuthorTab finds a biography for the author shown.
            biographyBtn->hide();
            return QList<QWidget*>{panes, biographyBtn};
        },
        [this](QWidget* bar) { return MenuWidget4 = textMenu(bar, "container_24", "MenuWidget4"); },
        [this](QWidget* page) { return AboutAuthorDocument = introductionView(page, "AboutAuthorDocument"); });

    // The order of these calls fixes the tab numbers used throughout the class: 0 for the book
    // information, 1 for the book introduction, 2 for the author introduction. A tab put between
    // them would need each of those numbers changed.
    tabWidget->addTab(tab_BookInfo, QString());
    tabWidget->addTab(tab_AboutBook, QString());
    tabWidget->addTab(tab_AboutAuthor, QString());

    splitter_2->addWidget(splitter);
    splitter_2->addWidget(tabSide);
    layout->addWidget(splitter_2);
    // Last, because it sets texts on nearly every widget made above, and the tabs were added with
    // empty titles.
    retranslate();
}

void BibliographyWidget::retranslate()
{
    setWindowTitle(vesk::tr("Bibliography"));
    lineEdit->setPlaceholderText(vesk::tr("Filter by title or author"));
    listTabs->setTabText(0, vesk::tr("Books"));
    listTabs->setTabText(1, vesk::tr("Authors"));
    openBookBtn->setText(vesk::tr("Open Book"));
    openBookBtn->setToolTip(vesk::tr("Open Book"));
    openBookBtn1->setText(vesk::tr("Open Book"));
    openBookBtn1->setToolTip(vesk::tr("Open Book"));
    bookTocTreeBtn->setToolTip(vesk::tr("Table of Content"));
    bookTocTreeBtn_2->setToolTip(vesk::tr("Table of Content"));
    bookTocSearchBtn->setToolTip(vesk::tr("find"));
    bookTocSearchBtn_2->setToolTip(vesk::tr("find"));
    biographyBtn->setText(vesk::tr("Biography"));
    // Plain titles, without the book's or the author's name. checkBookTab and checkAuthorTab put
    // the names back when a book is shown again, which is why changeEvent shows the selected one
    // after this.
    tabWidget->setTabText(0, vesk::tr("Book Info"));
    tabWidget->setTabText(1, vesk::tr("Book Introduction"));
    tabWidget->setTabText(2, vesk::tr("Author Introduction"));
}

void BibliographyWidget::onFilterTextChanged(const QString& text)
{
    // Outer spaces go and inner runs become one space, so "  old   maps " filters as "old maps".
    // The delegate gets the same text as the filter, which keeps the marked words in line with the
    // rows that remain.
    const QString simplified = text.simplified();
    Core::HighlightDelegate::setFilterText(tableView, simplified);
    bookProxyModel->setFilterRegExp(Core::wordsFilter(simplified));
}

void BibliographyWidget::onLibraryUpdated()
{
    QAbstractItemModel* old = seriesTreeModel;
    // A node keeps its children once loaded, so an update needs a fresh root rather than a refresh
    // of the old one. The new tree loads again on demand.
    seriesTreeModel = new TreeModel(std::make_shared<BibliographyTreeNode>(nullptr, QString(), QString(),
                                                                           BibliographyTreeNode::AuthorsRoot),
                                    this, false);
    tree->setModels(seriesTreeModel, nullptr, {});
    // The old model goes only after the tree has been given the new one, and then through the
    // event loop. On the first call there is none.
    if (old)
        old->deleteLater();
    // With a row selected only the tree is renewed: the tabs stay as they are, and so does the tab
    // the user is on, which onRowDbClick would set back to the first.
    const QItemSelectionModel* selection = tableView->selectionModel();
    if (selection && selection->hasSelection())
        return;
    // The book shown stays when the library still has it.
    QModelIndex shown = bookProxyModel->index(0, int(FieldName::Title));
    // Searches the rows that pass the filter, so a book the filter hides is not found and the
    // first row is shown in its place. Without a current series the loop does not run.
    for (int row = 0; row < bookProxyModel->rowCount() && !currentSeriesId.isEmpty(); ++row) {
        const QModelIndex index = bookProxyModel->index(row, int(FieldName::Title));
        const auto item = index.data(SeriesItemRole).value<std::shared_ptr<IAbstractItem>>();
        if (item && item->getId() == currentSeriesId) {
            shown = index;
            break;
        }
    }
    if (shown.isValid())
        selectRow(shown);
    // With no rows at all the index is invalid; it is not selected, and this call returns without
    // touching the tabs.
    onRowDbClick(shown);
}

void BibliographyWidget::selectRow(const QModelIndex& index)
{
    // The table has no selection model until a model is set on it, which happens only with an open
    // library.
    if (QItemSelectionModel* selection = tableView->selectionModel())
        selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows |
                                     QItemSelectionModel::Current);
    tableView->setCurrentIndex(index);
}

bool BibliographyWidget::selectNode(const QString& key)
{
    lineEdit->clear();
    // The id is all of the key from its first digit on: "book42" gives "42", and "book4a2" gives
    // "4a2". A key without digits is taken whole.
    const int digits = key.indexOf(QRegularExpression(QStringLiteral("\\d+")));
    const QString id = digits < 0 ? key : key.mid(digits);
    if (key.startsWith(QLatin1String("author")))
        return showBiblioInfo(id, QString(), QStringLiteral("author"));
    // Set before the search, so a series the list does not hold yet is the one onLibraryUpdated
    // looks for later, as long as no row is selected.
    currentSeriesId = id;
    return showBiblioInfo(QString(), id, QStringLiteral("book"));
}

bool BibliographyWidget::showBiblioInfo(const QString& authorId, const QString& seriesId, const QString& kind)
{
    // The search below sees only rows that pass the filter. Clearing the line emits textChanged,
    // which resets the filter before the loop starts.
    lineEdit->clear();
    if (!bookProxyModel || seriesId.isEmpty())
        return false;
    const bool authorKnown = !authorName(authorId).isEmpty();
    for (int row = 0; row < bookProxyModel->rowCount(); ++row) {
        const QModelIndex index = bookProxyModel->index(row, int(FieldName::Title));
        const auto item = index.data(SeriesItemRole).value<std::shared_ptr<IAbstractItem>>();
        if (!item || item->getId() != seriesId)
            continue;
        selectRow(index);
        onRowDbClick(index);
        tableView->scrollTo(index, QAbstractItemView::EnsureVisible);
        // Has to follow onRowDbClick, which ends by choosing the first tab.
        if (authorKnown && kind.toLower() == QLatin1String("author"))
            tabWidget->setCurrentIndex(2);
        return true;
    }
    return false;
}

void BibliographyWidget::onRowDbClick(const QModelIndex& index)
{
    // An invalid index is a normal case here: an empty list and a language change without a
    // selection both pass one, and the tabs then keep what they show.
    if (!index.isValid())
        return;
    const auto item = index.data(SeriesItemRole).value<std::shared_ptr<IAbstractItem>>();
    if (!item)
        return;
    const QString seriesId = item->getId();
    checkBookTab(seriesId);
    // A row names no author of its own, so the tab takes the one seriesAuthor gives for the
    // series. In the tree the author is the node the series was picked under.
    checkAuthorTab(seriesAuthor(seriesId).id);
    checkBookInfoTab(seriesId);
    // Chosen after the three checks, so the page is filled before it comes to the front.
    tabWidget->setCurrentIndex(0);
}

void BibliographyWidget::onTreeNodeActivated(const QModelIndex& index)
{
    if (!index.isValid() || !index.data(TypeRole).isValid())
        return;
    switch (index.data(TypeRole).toInt()) {
    case BibliographyTreeNode::Series: {
        const QString seriesId = index.data(IdRole).toString();
        checkBookTab(seriesId);
        // A series with two authors stands under each of them; taking the parent's id shows the
        // author it was picked under, which need not be the one onRowDbClick would show.
        checkAuthorTab(index.parent().data(IdRole).toString());
        checkBookInfoTab(seriesId);
        tabWidget->setCurrentIndex(0);
        break;
    }
    case BibliographyTreeNode::Author: {
        // An author brings its first series along for the book tabs. The tree lists authors found
        // through their series, so there normally is one; with an invalid index the id is empty
        // and the checks run with that.
        const QString seriesId = index.model()->index(0, 0, index).data(IdRole).toString();
        checkBookTab(seriesId);
        checkBookInfoTab(seriesId);
        checkAuthorTab(index.data(IdRole).toString());
        // The author was picked, so its introduction comes to the front and not the book
        // information.
        tabWidget->setCurrentIndex(2);
        break;
    }
    default:
        break;
    }
}

void BibliographyWidget::checkBookInfoTab(const QString& seriesId)
{
    // Both settings are read on each call, so a change to them shows with the next book picked.
    const QStringList configured =
        configuredBookInfoRows(AppConfig::instance()->getPropertyValue(EditionProperty::BookInfoRows));
    const bool religion = AppConfig::instance()->hasConfig(Feature::AuthorReligionInfo);
    const QStringList paragraphs =
        bookInfoParagraphs(bookInfoRows(BookInfoData::fromLibrary(seriesId), configured, religion));
    // Each string of the list is one paragraph of the document, and the view takes it paragraph by
    // paragraph.
    BookInfoDocument->setDocument(
        std::make_shared<Vesk::Document::StringListDocument::StringDocument>(paragraphs, QLocale()),
        Vesk::Document::ItemUnit::Parag, {});
    tabWidget->setTabText(0, vesk::tr("Book Info"));
}

namespace {

// Fills an about tab; false when there is no text to show.
bool showAbout(Document::DocumentWidget* view, const QString& path, QPointer<TreeModel>& model,
               QObject* owner)
{
    const AboutText text = readAboutText(path);
    // Asked before hasText, so that a damaged or locked database gets its own message and is not
    // reported as a book without an introduction.
    if (text.status == AboutText::Unreadable) {
        showAboutNotice(view, vesk::tr("The introduction cannot be read: its database is damaged or locked."),
                        model);
        return false;
    }
    if (!text.hasText()) {
        showAboutNotice(view, vesk::tr("No Data Exist This Time"), model);
        return false;
    }
    // The caller passes its own model pointer, bookTocModel or authorTocModel, so the contents of
    // the two introductions are kept apart.
    showAboutText(view, text, model, owner);
    return true;
}

} // namespace

void BibliographyWidget::checkBookTab(const QString& seriesId)
{
    auto* library = Library::LibraryService::getInstance();
    const QString cover = library ? library->getSeriesCoverImage(seriesId) : QString();
    // A missing or unreadable picture gives a null image and so an empty icon, which clears the
    // cover of the book shown before.
    imgBook->setIcon(QIcon(QPixmap::fromImage(QImageReader(cover).read())));
    onResizeIconSplitter(0, 0);
    // Set whether or not there is an introduction: the open buttons and the cover viewer work on
    // this id alone.
    currentSeriesId = seriesId;

    const bool shown =
        showAbout(AboutBookDocument, aboutDatabasePath(AboutFolder::Book, seriesId), bookTocModel, this);
    tab_AboutBook->setEnabled(shown);
    // The series is looked up only when its introduction is shown. In the other cases, and when
    // the library does not know the id, the tab keeps its plain title.
    const auto series = shown && library ? library->getSeries(seriesId) : nullptr;
    tabWidget->setTabText(1, series ? vesk::tr("Book Introduction") + QLatin1Char(' ') +
                                          series->shortTitle.trimmed()
                                    : vesk::tr("Book Introduction"));
    tabWidget->setTabEnabled(1, shown);
}

void BibliographyWidget::checkAuthorTab(const QString& authorId)
{
    currentAuthorId = authorId;
    const QString biography = aboutDatabasePath(AboutFolder::Biography, authorId);
    // Looks only for a file at the path and does not open it; a folder of that name does not
    // count. The result does not depend on the introduction, which is looked up under another
    // folder.
    biographyBtn->setVisible(!biography.isEmpty() && QFileInfo(biography).isFile());
    const bool shown = showAbout(AboutAuthorDocument, aboutDatabasePath(AboutFolder::Author, authorId),
                                 authorTocModel, this);
    // Stays empty without an introduction, and both the tab title here and the window title in
    // onShowBiography then go without a name.
    currentAuthorName = shown ? authorName(authorId) : QString();
    tabWidget->setTabText(2, currentAuthorName.isEmpty()
                                 ? vesk::tr("Author Introduction")
                                 : vesk::tr("Introduction") + QLatin1Char(' ') + currentAuthorName);
    tab_AboutAuthor->setEnabled(shown);
    tabWidget->setTabEnabled(2, shown);
}

void BibliographyWidget::onShowBiography()
{
    // The page is the parent, so a biography still open goes when the page is destroyed; closing
    // the window deletes it earlier. Each click makes a new window.
    auto* page = new PersonalScientific(this, currentAuthorId);
    page->setWindowFlag(Qt::Window);
    page->setAttribute(Qt::WA_DeleteOnClose);
    // Qt does not hand the layout direction down to a child that is a window, so it is passed on
    // by hand.
    page->setLayoutDirection(layoutDirection());
    if (!currentAuthorName.isEmpty())
        page->setWindowTitle(vesk::tr("Biography") + QStringLiteral(": ") + currentAuthorName);
    page->resize(640, 480);
    page->show();
}

void BibliographyWidget::onOpenBook()
{
    // Before any book has been shown there is nothing to open, and the click does nothing. The
    // signal belongs to the application controller, and whoever listens there opens the book.
    if (!currentSeriesId.isEmpty())
        emit ApplicationController::instance()->openSeries({currentSeriesId});
}

void BibliographyWidget::onBookImageclicked(bool)
{
    // Made on the first click and kept for later ones. It has no parent, so the destructor deletes
    // it.
    if (!coverView)
        coverView = new Core::DocumentCoverView(nullptr);
    auto* library = Library::LibraryService::getInstance();
    const auto series = library ? library->getSeries(currentSeriesId) : nullptr;
    const QVector<QUrl> pictures = library ? library->getSeriesCoverImages(currentSeriesId) : QVector<QUrl>();
    // The viewer keeps one model: the previous one goes with it.
    QAbstractListModel* old = coverView->model();
    auto* model = new ImageListModel(this, pictures.toList(), series ? series->getTitle() : QString());
    coverView->setModel(model, 0);
    // Deleted after the new model is in place, so the viewer does not point at a deleted one. On
    // the first click there may be none, and deleting null does nothing.
    delete old;
    coverView->showBookInfo(0);
}

void BibliographyWidget::onResizeIconSplitter(int, int)
{
    // The largest square that fits the button: at 300 by 180 the icon gets 180 by 180. A cover
    // keeps its proportions inside it. The two arguments come from splitterMoved and are not used,
    // so other callers pass zeros.
    const int side = qMin(imgBook->width(), imgBook->height());
    imgBook->setIconSize(QSize(side, side));
}

// The tab bar keeps a little room at its leading corner.
void BibliographyWidget::initTabWidget()
{
    auto* corner = new QWidget(this);
    corner->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    auto* layout = new QHBoxLayout(corner);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 9, 0);
    tabWidget->setCornerWidget(corner, Qt::TopLeftCorner);
}

bool BibliographyWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgBook && event->type() == QEvent::Resize) {
        onResizeIconSplitter(0, 0);
    } else if (watched == this && event->type() == QEvent::KeyRelease) {
        // A web view in a tab keeps the press of Esc to itself; the page
        // still gets it, to close what Esc closes.
        auto* key = static_cast<QKeyEvent*>(event);
        // The focus is recognised by its class name as text, which needs no header of the web
        // engine's inner classes. Without a focus widget nothing is sent.
        QWidget* focus = focusWidget();
        if (key->key() == Qt::Key_Escape && focus &&
            focus->inherits("QtWebEngineCore::RenderWidgetHostViewQtDelegateWidget")) {
            // The press is rebuilt from the release, with the same key, modifiers and text. The
            // event queue owns the new event and deletes it. It is a KeyPress and this branch
            // takes only a KeyRelease, so it does not set off another one.
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key->key(), key->modifiers(),
                                                            key->text(), key->isAutoRepeat(), 1));
        }
    }
    // The filter only watches: the button still gets its resize and the page its key release.
    return false;
}

void BibliographyWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Resets the tab titles, so it comes before the book is shown again, which adds the names
        // and writes the paragraphs and notices anew in the new language.
        retranslate();
        if (QItemSelectionModel* selection = tableView->selectionModel()) {
            const QModelIndexList selected = selection->selectedIndexes();
            // Rows are selected whole, so the first selected cell stands for the book. Showing it
            // again also returns to the first tab.
            onRowDbClick(selected.isEmpty() ? QModelIndex() : selected.first());
        }
    }
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Bibliography
