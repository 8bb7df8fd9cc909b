/*
 * Shows a page for browsing phrase indices, where one choice narrows the next. A category leads to
 * its languages, or straight to its books, and the result ends in searchIndices(), which gathers
 * category, language, surah, books and text into one filter for the index model. Opening an index
 * row loads its places into the address proxy, and making a place current opens its book with the
 * place marked. The constructor builds and connects the form, but the category list is filled on
 * the first show, and that starts the first search. Until then currentCategory() is null and
 * searches return early.
 */
#include "Vesk/UI/PhraseIndices/PhraseIndicesWidget/PhraseIndicesWidget.h"

#include "Vesk/UI/PhraseIndices/Address/AddressModel.h"
#include "Vesk/UI/PhraseIndices/Address/ListDelegate.h"

#include "Vesk/UI/Core/AutoCompleter/AutoCompleter.h"
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/Count/CountWidget.h"
#include "Vesk/UI/Core/LayoutButton/LayoutButtonWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"
#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"
#include "Vesk/UI/Core/PushButtonMenuWidget/PushButtonMenuWidget.h"
#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Library/DomainDialog/DomainDialog.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocument.h"
#include "core/document/IRange.h"
#include "core/i18n/Translation.h"
#include "core/library/FieldName.h"
#include "core/serialization/Serialization.h"
#include "core/text/IHighlighter.h"
#include "core/text/Quran.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

namespace Vesk::UI::PhraseIndices {

namespace PI = Vesk::Document::PhraseIndex;

namespace {

// An object at namespace scope, so its constructor runs during static initialisation and gets the
// lambda without a call from elsewhere in this file.
const Core::StaticInvoker registration([] { Vesk::UI::queueSerializableObjectRegistration<PhraseIndicesWidget>(); });

// Page titles: the shared page's and the categories' names, translated when shown.
[[maybe_unused]] const char* const kPageTitles[] = {
    QT_TRANSLATE_NOOP("vesk", "PhraseIndices"), QT_TRANSLATE_NOOP("vesk", "Ayat"),
    QT_TRANSLATE_NOOP("vesk", "Hadith"), QT_TRANSLATE_NOOP("vesk", "Poem"),
    // The index table's column titles, which the store gives.
    QT_TRANSLATE_NOOP("vesk", "Title"), QT_TRANSLATE_NOOP("vesk", "Results")};

// Both roles lie above Qt::UserRole, which is 256, and so stay clear of Qt's own roles. They must
// also differ from each other: this one is 1257 and the sort role is 256 + 1043 = 1299.
constexpr int kIdRole = 1257;
// The index table is sorted by the values under this role and not by the shown text, so the index
// model has to answer it with values that can be compared.
constexpr int kSortRole = Qt::UserRole + 1043;
// Milliseconds without a keystroke before the search text is used.
constexpr int kSearchDelayMs = 300;

// Tags a widget with a dynamic property that style sheet selectors can match. Qt does not restyle
// a widget by itself when such a property changes, so the tag belongs at creation, before the
// widget is first polished.
void setStyleType(QWidget* widget, const char* type)
{
    widget->setProperty("veskStyleSheetType", QString::fromLatin1(type));
}

} // namespace

// The form comes first, because the rest of the body uses the widget pointers it sets. The title
// is kept untranslated in m_title and translated for display, so that changeEvent() can translate
// it again into another language.
PhraseIndicesWidget::PhraseIndicesWidget(QVector<Category> categories, PI::FactoryType type, const QString& title,
                                         QWidget* parent)
    : QWidget(parent), m_categories(std::move(categories)), m_title(title)
{
    buildForm();
    setWindowTitle(vesk::tr(title.toUtf8().constData()));

    // The page holds a share of the store, so the store outlives the connection to its signal. The
    // result may be null; then m_indexModel stays null too, and the methods that need it return
    // early.
    m_factory = PI::IFactory::instance(type);
    if (m_factory)
        connect(m_factory.get(), &PI::IFactory::dataChanged, this, &PhraseIndicesWidget::dataChanged);

    // The combo box is still empty here. It must be connected before showEvent() fills it, because
    // the signal for the first row is what loads the first category.
    connect(m_categoryComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PhraseIndicesWidget::categoryFilterChanged);
    // With a single category of its own the page has nothing to choose. The box is hidden but
    // still used: currentCategory() reads its current row.
    if (m_categories.size() == 1 && m_categories.first()->isExclusive())
        m_categoryComboBox->hide();
    connect(m_languageComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PhraseIndicesWidget::languageFilterChanged);
    connect(m_booksBtn, &QPushButton::clicked, this, &PhraseIndicesWidget::chooseBooks);

    // The indices table.
    if (m_factory)
        m_indexModel = m_factory->createIndexModel();
    // A view does not own its delegate, so the page is made the parent and deletes it.
    m_delegate = new ListDelegate(this);
    m_indicesTable->setItemDelegate(m_delegate);
    if (m_indexModel) {
        // Setting a model gives the view a new selection model, so the count widget must be given
        // the selection model after this line; one fetched earlier would belong to the view's
        // former state.
        m_indicesTable->setModel(m_indexModel.get());
        m_countWidget->setModel(m_indexModel.get());
        m_countWidget->setSelectionModel(m_indicesTable->selectionModel());
    }
    m_indicesTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_indicesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_indicesTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_indicesTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_indicesTable, &QTableView::doubleClicked, this, &PhraseIndicesWidget::indexDblClicked);
    // Lets eventFilter() see the table's key presses, so that Enter can open an index as a double
    // click does.
    m_indicesTable->installEventFilter(this);
    // Shares the width one to three between the indices and the places: at 800 pixels, about 200
    // and 600.
    m_splitterIndicesAndAddresses->setSizes({100, 300});
    // A table of two or more columns gets a header to sort by. With a single column there is
    // nothing to pick, and the header is hidden.
    if (m_indexModel && m_indexModel->columnCount() >= 2) {
        // Set before sorting is switched on, so that the first sort already compares the right
        // values.
        m_indexModel->setSortRole(kSortRole);
        // Switching sorting on sorts at once by whatever the header's indicator shows. The next
        // line then fixes the starting order as the first column, ascending.
        m_indicesTable->setSortingEnabled(true);
        m_indicesTable->sortByColumn(0, Qt::AscendingOrder);
    } else {
        m_indicesTable->horizontalHeader()->hide();
    }

    // The search text waits for a pause in typing.
    m_searchTimer.setInterval(kSearchDelayMs);
    m_searchTimer.setSingleShot(true);
    // A change restarts the wait from zero. With keys at 0, 200 and 400 ms the timer fires once,
    // at 700 ms, and one search runs in place of three.
    connect(m_searchEdit, &QLineEdit::textChanged, this, [this] {
        m_searchTimer.stop();
        m_searchTimer.start();
    });
    connect(&m_searchTimer, &QTimer::timeout, this, [this] {
        m_searchTimer.stop();
        searchIndices();
    });

    // The surah filter: a surah is chosen from the completer's list.
    QStringList surahs;
    // Surah n is put in row n - 1, an order the completer's handler below relies on. The L in %L2
    // writes the number with the digits of the default locale.
    for (int n = 1; n <= 114; ++n)
        surahs << QStringLiteral("%1 %L2").arg(Vesk::getQuranSurahName(n, true)).arg(n);
    m_surahModel = new QStringListModel(surahs, this);
    m_surahCompleter = new Vesk::AutoCompleter(m_surahLineEdit);
    // A surah is found by any part of its name, as soon as typing starts.
    Vesk::AutoCompleterSettings settings;
    settings.filterMode = Vesk::AutoCompleterSettings::Contains;
    settings.wordMode = 0;
    settings.delay = 0;
    settings.minimumPrefixLength = 1;
    m_surahCompleter->setSettings(settings);
    m_surahCompleter->setModel(m_surahModel);
    Core::setLineEditClearButtonStyle(m_surahLineEdit);
    connect(m_surahCompleter, &Vesk::AutoCompleter::activated, this, [this](const QModelIndex& index) {
        // Turns the row back into the surah number: row 0 is surah 1 and row 113 is surah 114.
        // This needs an index into the full list, not a row counted within the matches.
        const int n = index.row() + 1;
        if (n != m_currentSurah) {
            m_currentSurah = n;
            searchIndices();
        }
    });
    // Emptying the box lifts the surah filter when Enter is pressed or the focus leaves, not while
    // typing. Text that is left unfinished keeps the surah chosen last, and 0 stands for no surah.
    connect(m_surahLineEdit, &QLineEdit::editingFinished, this, [this] {
        if (m_surahLineEdit->text().isEmpty() && m_currentSurah != 0) {
            m_currentSurah = 0;
            searchIndices();
        }
    });

    // The places of the chosen index.
    m_addressProxy = new AddressProxyModel(this);
    Core::ILazyTextView* view = m_addressesView->lazyTextView();
    view->setModel(m_addressProxy);
    view->setItemSelectionMode(QAbstractItemView::SingleSelection);
    connect(view, &Core::ILazyTextView::userEvent, this, &PhraseIndicesWidget::onUserEvent, Qt::UniqueConnection);
    // This connection makes the book pane follow the current place. The view may have no selection
    // model, hence the check.
    if (QItemSelectionModel* selection = view->itemSelectionModel())
        connect(selection, &QItemSelectionModel::currentChanged, this, &PhraseIndicesWidget::addressCurrentChanged);
    // The text menu of container_3 opens on a right-click.
    m_addressesView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_layoutButton, &Core::LayoutButtonWidget::layoutChanged, this,
            [this](Vesk::UI::Search::LayoutSearchResultState layout) {
                // Remembered because addressCurrentChanged() would otherwise show the book pane
                // again at the next place, against the chosen layout.
                m_addressesOnly = layout == Vesk::UI::Search::DetailView;
            });

    // The order of the places: by century, or by the book's title.
    new Core::PushButtonMenuWidget(
        m_sortAddressesBtn,
        {QT_TRANSLATE_NOOP("vesk", "Results Order By Century"), QT_TRANSLATE_NOOP("vesk", "Results Order By Title")},
        [this](QList<int> items) {
            if (items.isEmpty())
                return;
            // The menu's positions are not the proxy's columns: item 0, by century, sorts column
            // 2, and item 1, by title, sorts column 1. Reordering the labels above means changing
            // this mapping too.
            m_addressProxy->sort(items.first() == 0 ? 2 : 1, Qt::AscendingOrder);
        },
        {0}, true);

    Core::setLineEditClearButtonStyle(m_searchEdit);
    m_splitter->setSizes({1, 1});
    m_documentWidget->setVisibleTocPane(false);
    m_documentWidget->setVisibleFindPane(false);
    m_documentWidget->setVisiblePageMark(false);
    m_documentWidget->setVisibleSettingPane(false);
    // Nothing to show until a place is chosen.
    m_documentWidget->hide();
}

// Members such as m_indexModel are destroyed after this body but before the QWidget base deletes
// its children, so waiting for the base would leave the table with a model already gone. Direct
// children alone are listed, since they delete their own descendants; a deeper list would delete
// those twice. The address proxy and the delegate are not widgets and are left to the base.
PhraseIndicesWidget::~PhraseIndicesWidget()
{
    // The form goes first, while the models it shows still exist.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// Creates the widgets and their layouts and stores those used later. The models and most
// connections are added by the constructor afterwards. Widgets that refer to others made further
// down are joined near the end.
void PhraseIndicesWidget::buildForm()
{
    // A name given before this call is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PhraseIndices"));
    resize(854, 454);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_filterBar = new QWidget(this);
    m_filterBar->setObjectName(QStringLiteral("filterBar"));
    m_filterBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_filterBar->setFixedHeight(36);
    // The bar's items are added from its far end.
    Core::followInterfaceDirection(m_filterBar, true);
    setStyleType(m_filterBar, "veskBgTabWidget");
    verticalLayout->addWidget(m_filterBar);

    auto* horizontalLayout_3 = new QHBoxLayout(m_filterBar);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(-1, 0, 9, 0);

    // The layout of addresses and book, and the order of the addresses.
    auto* container_2 = new Core::ContainerWidget(m_filterBar);
    container_2->setObjectName(QStringLiteral("container_2"));
    container_2->setMinimumWidth(75);
    auto* horizontalLayout_4 = new QHBoxLayout(container_2);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    m_layoutButton = new Core::LayoutButtonWidget(container_2);
    m_layoutButton->setObjectName(QStringLiteral("LayoutButton_"));
    m_layoutButton->setMinimumWidth(75);
    Core::followInterfaceDirection(m_layoutButton);
    m_layoutButton->setHorizontalStretchFactor(0.25);
    m_layoutButton->setVerticalStretchFactor(0.6);
    setStyleType(m_layoutButton, "veskPushButton");
    horizontalLayout_4->addWidget(m_layoutButton);
    m_sortAddressesBtn = new QPushButton(container_2);
    m_sortAddressesBtn->setObjectName(QStringLiteral("sortAddressesBtn"));
    Core::followInterfaceDirection(m_sortAddressesBtn);
    setStyleType(m_sortAddressesBtn, "veskPushButton");
    horizontalLayout_4->addWidget(m_sortAddressesBtn);
    horizontalLayout_3->addWidget(container_2);
    // Takes up the spare width, so the layout and order buttons stay at one end of the bar and the
    // filters at the other.
    horizontalLayout_3->addItem(new QSpacerItem(177, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_booksBtn = new QPushButton(m_filterBar);
    m_booksBtn->setObjectName(QStringLiteral("booksBtn"));
    m_booksBtn->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_booksBtn->setFixedHeight(23);
    setStyleType(m_booksBtn, "veskPushButton");
    horizontalLayout_3->addWidget(m_booksBtn);

    // The text menu of the addresses: unseen, it opens on a right-click there.
    auto* container_3 = new Core::ContainerWidget(m_filterBar);
    container_3->setObjectName(QStringLiteral("container_3"));
    auto* menuLayout = new QHBoxLayout(container_3);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    m_addressesMenu = new Core::MenuWidget(container_3);
    m_addressesMenu->setObjectName(QStringLiteral("MenuWidget"));
    m_addressesMenu->setGeometry(0, 0, 94, 30);
    m_addressesMenu->setVisibleSearchInCurrentText(false);
    m_addressesMenu->setVisibleSendToQuillet(false);
    m_addressesMenu->setVisibleNote(false);
    menuLayout->addWidget(m_addressesMenu);
    horizontalLayout_3->addWidget(container_3);

    m_languageComboBox = new QComboBox(m_filterBar);
    m_languageComboBox->setObjectName(QStringLiteral("languageComboBox"));
    Core::followInterfaceDirection(m_languageComboBox);
    setStyleType(m_languageComboBox, "veskComboBox");
    horizontalLayout_3->addWidget(m_languageComboBox);

    m_surahContainer = new QWidget(m_filterBar);
    m_surahContainer->setObjectName(QStringLiteral("surahContainer"));
    auto* horizontalLayout_6 = new QHBoxLayout(m_surahContainer);
    horizontalLayout_6->setObjectName(QStringLiteral("horizontalLayout_6"));
    horizontalLayout_6->setSpacing(0);
    horizontalLayout_6->setContentsMargins(1, 1, 1, 1);
    auto* surahBtn = new QPushButton(m_surahContainer);
    surahBtn->setObjectName(QStringLiteral("surahBtn"));
    setStyleType(surahBtn, "veskComboBtn");
    horizontalLayout_6->addWidget(surahBtn);
    m_surahLineEdit = new QLineEdit(m_surahContainer);
    m_surahLineEdit->setObjectName(QStringLiteral("surahLineEdit"));
    m_surahLineEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_surahLineEdit->setFixedSize(120, 20);
    m_surahLineEdit->setClearButtonEnabled(false);
    setStyleType(m_surahLineEdit, "BookContextSearchEdit");
    horizontalLayout_6->addWidget(m_surahLineEdit);
    m_surahLabel = new QLabel(m_surahContainer);
    m_surahLabel->setObjectName(QStringLiteral("surahLabel"));
    m_surahLabel->setMargin(5);
    horizontalLayout_6->addWidget(m_surahLabel);
    horizontalLayout_3->addWidget(m_surahContainer);

    auto* searchContainer = new QHBoxLayout();
    searchContainer->setObjectName(QStringLiteral("searchContainer"));
    searchContainer->setSpacing(0);
    auto* searchBtn = new QPushButton(m_filterBar);
    searchBtn->setObjectName(QStringLiteral("searchBtn"));
    setStyleType(searchBtn, "SearchSimilarBtn");
    searchContainer->addWidget(searchBtn);
    m_searchEdit = new QLineEdit(m_filterBar);
    m_searchEdit->setObjectName(QStringLiteral("searchEdit"));
    m_searchEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_searchEdit->setFixedWidth(200);
    setStyleType(m_searchEdit, "BookContextSearchEdit");
    searchContainer->addWidget(m_searchEdit);
    horizontalLayout_3->addLayout(searchContainer);
    // The two buttons only mark their edits: a click on one goes to its
    // edit, as a click beside a text box's text does.
    for (auto [button, edit] : {std::pair<QPushButton*, QLineEdit*>{surahBtn, m_surahLineEdit},
                                std::pair<QPushButton*, QLineEdit*>{searchBtn, m_searchEdit}}) {
        // The policy is set before the proxy on purpose. Qt passes a policy set on a widget with a
        // focus proxy on to that proxy, so in the reverse order the edit would become click-only
        // and could no longer be reached with Tab.
        button->setFocusPolicy(Qt::ClickFocus);
        button->setFocusProxy(edit);
    }

    m_categoryComboBox = new QComboBox(m_filterBar);
    m_categoryComboBox->setObjectName(QStringLiteral("categoryComboBox"));
    Core::followInterfaceDirection(m_categoryComboBox);
    setStyleType(m_categoryComboBox, "veskComboBox");
    horizontalLayout_3->addWidget(m_categoryComboBox);

    auto* mainRegion = new QWidget(this);
    mainRegion->setObjectName(QStringLiteral("mainRegion"));
    verticalLayout->addWidget(mainRegion);
    auto* horizontalLayout = new QHBoxLayout(mainRegion);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    m_splitterIndicesAndAddresses = new QSplitter(Qt::Horizontal, mainRegion);
    m_splitterIndicesAndAddresses->setObjectName(QStringLiteral("splitterIndicesAndAddresses"));
    m_splitterIndicesAndAddresses->setHandleWidth(1);
    // Dragging a handle can shrink a pane to its minimum size but not make it vanish.
    m_splitterIndicesAndAddresses->setChildrenCollapsible(false);
    setStyleType(m_splitterIndicesAndAddresses, "veskSplitter");
    horizontalLayout->addWidget(m_splitterIndicesAndAddresses);

    // A widget made with a splitter as its parent becomes a pane of it, in order of creation. The
    // indices therefore come first and the places second, which the sizes set in the constructor
    // count on.
    auto* indicesContainer = new QWidget(m_splitterIndicesAndAddresses);
    indicesContainer->setObjectName(QStringLiteral("indicesContainer"));
    auto* verticalLayout_3 = new QVBoxLayout(indicesContainer);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    auto* widget = new QWidget(indicesContainer);
    widget->setObjectName(QStringLiteral("widget"));
    auto* horizontalLayout_5 = new QHBoxLayout(widget);
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    horizontalLayout_5->setContentsMargins(-1, -1, -1, 0);
    auto* scroll = new Core::ScrollContainerWidget(widget);
    scroll->setObjectName(QStringLiteral("ScrollContainerWidget"));
    horizontalLayout_5->addWidget(scroll);
    verticalLayout_3->addWidget(widget);
    // The table is added to no layout here. It is handed to the scroll container as a child, and
    // its placement is left to that widget.
    m_indicesTable = new QTableView(scroll);
    m_indicesTable->setObjectName(QStringLiteral("indicesTable"));
    m_indicesTable->setFrameShape(QFrame::NoFrame);
    m_indicesTable->setShowGrid(false);
    m_indicesTable->horizontalHeader()->setDefaultSectionSize(50);
    m_indicesTable->horizontalHeader()->setMinimumSectionSize(20);
    m_indicesTable->horizontalHeader()->setStretchLastSection(false);
    m_indicesTable->verticalHeader()->hide();
    auto* footer = new QWidget(indicesContainer);
    footer->setObjectName(QStringLiteral("container"));
    setStyleType(footer, "veskFooterBgWidget2");
    auto* horizontalLayout_2 = new QHBoxLayout(footer);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_countWidget = new Core::CountWidget(footer);
    m_countWidget->setObjectName(QStringLiteral("CountWidget"));
    // The same text as the table's object name above; keep the two alike when renaming.
    m_countWidget->setViewName(QStringLiteral("indicesTable"));
    horizontalLayout_2->addWidget(m_countWidget, 0, Qt::AlignHCenter);
    verticalLayout_3->addWidget(footer);

    auto* addressesContainer = new QWidget(m_splitterIndicesAndAddresses);
    addressesContainer->setObjectName(QStringLiteral("addressesContainer"));
    auto* verticalLayout_2 = new QVBoxLayout(addressesContainer);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical, addressesContainer);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setHandleWidth(1);
    m_splitter->setChildrenCollapsible(false);
    verticalLayout_2->addWidget(m_splitter);
    // Made before the book widget so that the places are the upper pane and the book the lower
    // one.
    m_addressesView = new Core::LazyTextViewWidget(m_splitter);
    m_addressesView->setObjectName(QStringLiteral("addressesView"));
    m_addressesView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_documentWidget = new Document::DocumentWidget(m_splitter);
    m_documentWidget->setObjectName(QStringLiteral("documentWidget"));
    m_documentWidget->setProperty("ShowSettingPane", false);
    m_documentWidget->setProperty("ShowFindPane", false);
    m_documentWidget->setProperty("ShowTocPane", false);
    m_documentWidget->setProperty("ShowTocBar", false);
    m_documentWidget->setProperty("ShowPageMark", false);
    setStyleType(m_documentWidget, "veskBackgroundColor");
    // The text menu and the layout button were made with the filter bar, before their targets
    // existed, so they are tied to the view and the splitter here.
    container_3->setBuddy(m_addressesView);
    m_layoutButton->setSplitter(m_splitter);

    // Comes last because it writes to widgets made throughout this method.
    retranslate();
}

// Sets the form's fixed texts, at the end of buildForm() and again when the language changes. The
// window title and the category names are renewed in changeEvent().
void PhraseIndicesWidget::retranslate()
{
    m_booksBtn->setText(vesk::tr("Books"));
    m_surahLabel->setText(vesk::tr("Surah"));
    m_searchEdit->setPlaceholderText(vesk::tr("Search"));
}

// Walks the store's categories once. An exclusive category becomes a page at once, and the others
// are collected for a last page. With X and Y exclusive, the order X, a, Y, b gives the pages X, Y
// and then PhraseIndices with a and b. A missing store gives no pages, and without shared
// categories the last page is left out.
QVector<PhraseIndicesWidget::PageCategories> PhraseIndicesWidget::pagesOf(PI::FactoryType type)
{
    QVector<PageCategories> pages;
    const auto factory = PI::IFactory::instance(type);
    if (!factory)
        return pages;
    QVector<Category> shared;
    for (const Category& category : factory->getCategories()) {
        if (category->isExclusive())
            pages.append({category->getName(), {category}});
        else
            shared << category;
    }
    if (!shared.isEmpty())
        pages.append({QStringLiteral("PhraseIndices"), shared});
    return pages;
}

// The window is the parent of the pages, so the returned pointers do not own them.
QList<PhraseIndicesWidget*> PhraseIndicesWidget::addPagesToMainWindow(Core::FramedMainWindow* window,
                                                                       PI::FactoryType type)
{
    QList<PhraseIndicesWidget*> pages;
    for (const PageCategories& page : pagesOf(type)) {
        auto* widget = new PhraseIndicesWidget(page.categories, type, page.title, window);
        window->addPage(widget);
        pages << widget;
    }
    return pages;
}

// Uses the combo box row as an index into m_categories, which works because buildCategoryModel()
// adds the rows in that order. Gives null while the box has no current row, as before the first
// show.
PhraseIndicesWidget::Category PhraseIndicesWidget::currentCategory() const
{
    const int i = m_categoryComboBox->currentIndex();
    return i >= 0 && i < m_categories.size() ? m_categories.at(i) : nullptr;
}

void PhraseIndicesWidget::categoryFilterChanged(int currentIndex)
{
    // The box reports -1 when it has no current row, and that is passed over.
    if (currentIndex >= 0 && currentIndex < m_categories.size())
        filterCategory(m_categories.at(currentIndex));
}

// Starts the chain that ends in a search. With languages, loadLanguages() picks one and its books
// follow; without, the category's books are taken directly. Both ways reach updateBooks().
void PhraseIndicesWidget::filterCategory(const Category& category)
{
    if (!category)
        return;
    if (category->hasLanguage()) {
        m_languages = category->getLanguages();
        loadLanguages();
        m_languageComboBox->show();
    } else {
        m_languageComboBox->hide();
        updateBooks(category->getBooks(PI::NoLanguage));
    }
    // Hiding the box does not reset m_currentSurah. searchIndices() leaves it out for other
    // categories, and it applies again on return to an ayah category.
    m_surahContainer->setVisible(category->isAyah());
}

// Replaces the language list, keeps the former choice if the new list has it, and makes sure that
// the books are loaded once for the language that ends up chosen.
void PhraseIndicesWidget::loadLanguages()
{
    // Read before the model is replaced, because the box then shows the first row of the new list.
    // Languages are matched by their display text.
    const QString previous = m_languageComboBox->currentText();
    auto* model = new QStandardItemModel(this);
    int position = -1;
    for (PI::Language language : m_languages) {
        auto* item = new QStandardItem(PI::toDisplayString(language));
        if (item->text() == previous && position < 0)
            position = model->rowCount();
        model->appendRow(item);
    }
    // Setting a model makes the box select its first row and signal it. The flag holds that signal
    // back, or a search for the first language would run before the former one is restored.
    m_languageLoading = true;
    m_languageComboBox->setModel(model);
    m_languageLoading = false;
    // The old model is deleted after the box has let go of it. On the first call the pointer is
    // null, and deleting null does nothing.
    delete m_languageModel;
    m_languageModel = model;
    // The box already stands on row 0, so selecting that row again would send no signal and the
    // filter is called directly. If the former language is in row 2, the other branch moves the
    // box from 0 to 2 and the signal brings languageFilterChanged() to the same step. Position -1,
    // not found, falls back to the first language.
    if (position <= 0) {
        // A category without languages in its list keeps the filter as no language.
        languageFilter(m_languages.isEmpty() ? PI::NoLanguage : m_languages.first());
    } else {
        m_languageComboBox->setCurrentIndex(position);
    }
}

void PhraseIndicesWidget::languageFilterChanged(int currentIndex)
{
    if (m_languageLoading || currentIndex < 0 || currentIndex >= m_languages.size())
        return;
    languageFilter(m_languages.at(currentIndex));
}

void PhraseIndicesWidget::languageFilter(PI::Language language)
{
    // Goes by the category shown in the combo box, and does nothing while there is none.
    if (const Category category = currentCategory())
        updateBooks(category->getBooks(language));
}

// Takes over a new list of books and selects them all. A selection made for the former list is
// dropped, since its ids need not occur in the new one.
void PhraseIndicesWidget::updateBooks(const QVector<std::shared_ptr<PI::IBook>>& books)
{
    m_availableBooks.clear();
    for (const auto& book : books)
        m_availableBooks << book->getId();
    m_selectedBooks = m_availableBooks;
    searchIndices();
}

// The meeting point of the filters: it reads their current state afresh, so a caller changes its
// own part and then calls this.
void PhraseIndicesWidget::searchIndices()
{
    const Category category = currentCategory();
    if (!category || !m_indexModel)
        return;
    PI::FilterFields fields;
    fields.category = category;
    if (category->hasLanguage()) {
        // The row is checked against m_languages, and without a valid one the language field keeps
        // its default.
        const int i = m_languageComboBox->currentIndex();
        if (i >= 0 && i < m_languages.size())
            fields.language = m_languages.at(i);
    }
    if (category->isAyah())
        fields.surahNumber = m_currentSurah;
    // The books are named when the selection is smaller than the list. With 3 of 10 chosen the
    // filter gets 3 ids; with all 10 the field keeps its default.
    if (m_selectedBooks.size() < m_availableBooks.size())
        fields.books = QSet<QString>(m_selectedBooks.begin(), m_selectedBooks.end());
    fields.text = m_searchEdit->text();
    m_indexModel->filter(fields);
}

// The indices are filtered first, so that the places are then loaded from the table as the new
// books leave it.
void PhraseIndicesWidget::bookFilterChanged()
{
    searchIndices();
    loadCurrentAddresses();
}

// Lets the reader choose among the available books in a modal dialog. The selection changes when
// the dialog is accepted; cancelling leaves it and the tables as they were.
void PhraseIndicesWidget::chooseBooks()
{
    using Vesk::Library::FieldName;
    auto* dialog = new Library::DomainDialog(
        m_selectedBooks, m_availableBooks, false, this,
        {FieldName(2), FieldName(3), FieldName(4), FieldName(6), FieldName(7), FieldName(12)});
    dialog->setAllwayseFilterEnabled(true);
    // 1 is QDialog::Accepted.
    if (dialog->exec() == 1) {
        m_selectedBooks = dialog->getSelectedBooks();
        bookFilterChanged();
    }
    updateBooksButton();
    // The page is the dialog's parent and lives on, so without this a dialog would be left behind
    // after each use.
    delete dialog;
}

void PhraseIndicesWidget::updateBooksButton()
{
    // The icon marks a narrowed selection by comparing the two counts. Both branches give the icon
    // a value, because a property set through qproperty keeps it after the rule is taken away.
    m_booksBtn->setStyleSheet(m_selectedBooks.size() != m_availableBooks.size()
                                  ? QStringLiteral("QPushButton { qproperty-icon: "
                                                   "url(':/Resources/images/filter___.png'); };")
                                  : QStringLiteral("QPushButton { qproperty-icon: url(''); };"));
}

// Loads the places of one index. Besides double clicks it serves loadCurrentAddresses(), so the
// Enter key and a change of books come through here as well.
void PhraseIndicesWidget::indexDblClicked(const QModelIndex& index)
{
    if (!index.isValid() || !m_indexModel)
        return;
    const auto phraseIndex = m_indexModel->getPhraseIndex(index);
    if (!phraseIndex)
        return;
    // Here the set of books is given in full even if nothing is narrowed, unlike in
    // searchIndices(). Both operands are members of the same type, so the reference binds to one
    // of them without a copy.
    const QStringList& books = m_selectedBooks.size() < m_availableBooks.size() ? m_selectedBooks : m_availableBooks;
    m_addressProxy->setData(phraseIndex->getAddresses(QSet<QString>(books.begin(), books.end())));
}

// Reloads the places for the selected index, or for the first row if nothing is selected, for
// example when filtering has removed the selected row. With an empty table the places already
// shown stay.
void PhraseIndicesWidget::loadCurrentAddresses()
{
    if (!m_indexModel)
        return;
    QModelIndex index;
    const QModelIndexList selected = m_indicesTable->selectionModel()
                                         ? m_indicesTable->selectionModel()->selectedIndexes()
                                         : QModelIndexList();
    // Selecting a row selects a cell in each column. A single row can be selected at a time, so
    // the first cell is enough to name it.
    if (!selected.isEmpty())
        index = selected.first();
    else if (m_indexModel->rowCount() > 0)
        index = m_indexModel->index(0, 0);
    if (index.isValid())
        indexDblClicked(index);
}

bool PhraseIndicesWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_indicesTable && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the number pad. The event is passed on
        // afterwards, so the table still handles it in its own way.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            loadCurrentAddresses();
    }
    return QWidget::eventFilter(watched, event);
}

// Handles the events of the places' text, which arrive as a name and its values joined by commas.
// Text that fits neither form is ignored.
void PhraseIndicesWidget::onUserEvent(QVariant eventData)
{
    const QStringList parts = eventData.toString().split(QLatin1Char(','));
    // The count must be exactly 7, so a value that itself holds a comma is not taken. For example,
    // openBook,abc,2,0,15,120,30 opens series abc at volume 2, section 0, page 15, offset 120,
    // length 30. The page stays text, and a number that cannot be read becomes 0.
    if (parts.size() == 7 && parts.at(0) == QLatin1String("openBook")) {
        const QString seriesId = parts.at(1);
        const int volume = parts.at(2).toInt();
        const int section = parts.at(3).toInt();
        const QString page = parts.at(4);
        const int offset = parts.at(5).toInt();
        const int length = parts.at(6).toInt();
        // The window opens the series and goes to the place in the volume
        // named, as every place in a book is shown.
        emit Vesk::ApplicationController::instance()->openDocumentBySeriesId(seriesId, volume, section, page,
                                                                             offset, length);
        return;
    }
    // The values are the surah, the first ayah, the last ayah or 0 for a single one, and then the
    // x and y of the tip within the places' view.
    if (parts.size() >= 6 && parts.at(0) == QLatin1String("HoverAyah")) {
        const int surah = parts.at(1).toInt();
        const int from = parts.at(2).toInt();
        // With surah 2, the values 255 and 0 give the surah's name followed by (2)-255, while 255
        // and 257 give (2)-(255-257).
        QString text = parts.at(3) != QLatin1String("0")
                           ? QStringLiteral("%1(%L2)-(%L3-%L4)")
                                 .arg(Vesk::getQuranSurahName(surah, true))
                                 .arg(surah)
                                 .arg(from)
                                 .arg(parts.at(3).toInt())
                           : QStringLiteral("%1(%L2)-%L3").arg(Vesk::getQuranSurahName(surah, true)).arg(surah).arg(from);
        // Qt leaves a visible tip where it is when the text is unchanged. The added space makes
        // the text differ, so the tip moves to the new ayah. On the next call the bare text
        // differs from the spaced one, so one space is enough.
        if (QToolTip::isVisible() && QToolTip::text() == text)
            text += QLatin1Char(' ');
        QToolTip::showText(m_addressesView->mapToGlobal(QPoint(parts.at(4).toInt(), parts.at(5).toInt())), text,
                           this);
    }
}

// Shows the book at the place that has become current. A place without a range, or a range without
// a document, hides the book pane, so that no earlier book stays beside it.
void PhraseIndicesWidget::addressCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    const auto ranges = m_addressProxy->data(current, AddressModel::IRangeRole).value<Vesk::Document::RangeList>();
    if (ranges.isEmpty() || !ranges.first()) {
        m_documentWidget->hide();
        return;
    }
    // The first range is the one scrolled to, while the whole list is marked below. The copy has
    // its own owner and does not depend on the list.
    const auto range = std::shared_ptr<const Vesk::Document::IRange>(ranges.first()->clone());
    const auto document = range->getDocument();
    if (!document) {
        m_documentWidget->hide();
        return;
    }
    // With the addresses alone chosen, the pane is not shown but the lines below still load the
    // book, so it matches the current place when the layout brings it back.
    if (!m_addressesOnly)
        m_documentWidget->show();
    m_documentWidget->setHighlighter(std::make_shared<Vesk::Utility::AllContentHighlighter>());
    m_documentWidget->setHighlightedRangeList(ranges);
    m_documentWidget->setDocument(document, nullptr, nullptr, {});
    // Needs the document set just before, since the range is a position within it.
    m_documentWidget->scrollToRange(range, QAbstractItemView::EnsureVisible);
    m_documentWidget->updateViewByRange(range);
}

void PhraseIndicesWidget::dataChanged()
{
    if (!m_categories.isEmpty())
        filterCategory(m_categories.first());
}

// Adds one row for each category in the order of m_categories, which lets the other methods use
// the row as an index. Giving the filled model to the box selects its first row, and the signal
// for that loads the first category.
void PhraseIndicesWidget::buildCategoryModel()
{
    auto* model = new QStandardItemModel(this);
    for (const Category& category : m_categories) {
        auto* item = new QStandardItem(category->getTitle());
        item->setData(category->getId(), kIdRole);
        model->appendRow(item);
    }
    m_categoryComboBox->setModel(model);
    // As with the languages, the old model goes after the box has the new one.
    delete m_categoryModel;
    m_categoryModel = model;
}

void PhraseIndicesWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows, such as coming back to the page, must not rebuild the list, or the chosen
    // category would jump back to the first.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The second pane takes the remainder, so an odd height loses no pixel: 401 is split into 200
    // and 201.
    m_splitter->setSizes({m_splitter->height() / 2, m_splitter->height() - m_splitter->height() / 2});
    buildCategoryModel();
}

void PhraseIndicesWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        if (m_categoryModel) {
            // The names are changed in the existing items, so the chosen row stays and the list
            // need not be rebuilt. Before the first show there is no model, and the names are read
            // when it is made.
            for (int row = 0; row < m_categoryModel->rowCount() && row < m_categories.size(); ++row)
                m_categoryModel->item(row)->setText(m_categories.at(row)->getTitle());
        }
        setWindowTitle(vesk::tr(m_title.toUtf8().constData()));
    }
    QWidget::changeEvent(event);
}

// Writes the ids of the selected books alone. The reading operator expects exactly this, so a
// change here needs the same change there.
QDataStream& operator<<(QDataStream& stream, const PhraseIndicesWidget& page)
{
    return stream << page.m_selectedBooks;
}

QDataStream& operator>>(QDataStream& stream, PhraseIndicesWidget& page)
{
    QStringList books;
    stream >> books;
    // A failed read counts as an empty list, so a partly read one is not used. The stream keeps
    // its error status for the caller.
    if (stream.status() != QDataStream::Ok)
        books.clear();
    // An unchanged selection causes no new search and leaves the loaded places alone.
    if (books != page.m_selectedBooks) {
        page.m_selectedBooks = books;
        page.bookFilterChanged();
    }
    return stream;
}

} // namespace Vesk::UI::PhraseIndices
