/*
 * Runs a search page: it turns a text and the chosen settings into a query, hands that to the
 * search model and shows hits, preview and facets. A tab id or type picks the settings, which init
 * stores before it builds the models. A text then passes through prepareToSearch, doSearch,
 * createSearchQuery and startSearch, and the model answers by signals. m_searching is set when a
 * search starts and cleared when its facets are done, which keeps prepareToSearch from starting
 * another meanwhile. Choosing facet items repeats the last text with a filter.
 */
#include "Vesk/UI/Search/SearchWidget.h"

#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/SearchLineEdit/SearchLineEdit.h"
#include "Vesk/UI/Core/SearchToolBar/SearchToolBar.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"
#include "Vesk/UI/Core/Theme/Theme.h"

#include "core/base/ModuleMessage.h"
#include "core/controller/ApplicationController.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/i18n/Translation.h"
#include "core/library/Indexer.h"
#include "core/library/LibraryService.h"
#include "core/models/LazyProxyModel.h"
#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IFilter.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/search/RowDelegate.h"
#include "core/search/SuperSearchProxyModel.h"
#include "core/search/Types.h"
#include "core/serialization/Serialization.h"
#include "core/text/TextPreProcess.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace Vesk::UI::Search {

namespace {

const bool g_stateRegistration = [] {
    Vesk::UI::queueSerializableObjectRegistration<Widget>();
    return true;
}();

// The longest title or shortened tab id before cut adds its dots.
constexpr int kTitleLength = 50;
constexpr int kFacetPaneMinimum = 142;
constexpr int kCollapsedFacetPane = 21;

// Declared ahead because the constructor registers its address, while the body needs Widget's
// methods and stands at the end.
QMimeData* selectedTextOfPage(Core::SelectedTextArgs args);

// The dots come on top of the length: a text of 60 characters cut at 50 gives 53, and one of
// exactly 50 stays whole.
QString cut(const QString& text, int length)
{
    return text.size() > length ? text.left(length) + QStringLiteral("...") : text;
}

// The widget takes ownership of the layout. Margins and spacing are zeroed here, so callers set
// their own after the call; set before, they would be lost.
QWidget* frame(QWidget* parent, const char* name, QBoxLayout* layout)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return w;
}

} // namespace

Widget::Widget(QWidget* parent) : QWidget(parent)
{
    // Comes first, since the views, splitters and scroll contents used below are made there.
    buildForm();
    m_resultView = m_firstView->lazyTextView();
    m_previewView = m_secondView->lazyTextView();
    m_resultView->installEventFilter(this);
    m_secondView->lazyTextView()->installEventFilter(this);
    m_resultView->setEnablePassiveScroll(false);
    m_secondView->lazyTextView()->setEnablePassiveScroll(true);

    m_facetContainer = new Core::FacetContainerWidget(this);
    m_facetContainer->setObjectName(QStringLiteral("facetContainer"));
    // The page is mirrored as a whole; its facets' titles and boxes read in
    // the interface's direction.
    Core::followInterfaceDirection(m_facetContainer);
    // The page is laid out for a right-to-left interface and mirrored in a
    // left-to-right one (setDirection); once, as every call adds a connection.
    Core::followInterfaceDirection(this, true);
    connect(m_facetContainer, &Core::FacetContainerWidget::selectedItemsChanged, this,
            [this](const QString& facetId, const QMap<QString, QStringList>& items, bool freezed) {
                onFilterChanged(facetId, items, freezed);
            });
    m_scrollContents->layout()->addWidget(m_facetContainer);

    // Context menus go out as the page's own, for the tab's text actions.
    const auto forwardMenu = [this](QWidget* view, bool resultList) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // The connection is queued, so the page's signal goes out from the event loop, after the
        // view has finished with its own event.
        connect(
            view, &QWidget::customContextMenuRequested, this,
            [this, view, resultList](const QPoint& point) {
                // Noted before the signal goes out, so that a handler asking for the selected text
                // gets it from the pane the menu was opened on.
                m_contextMenuFromResultView = resultList;
                emit customContextMenuRequested(view->mapTo(this, point));
            },
            Qt::QueuedConnection);
    };
    forwardMenu(m_resultView, true);
    forwardMenu(m_secondView->lazyTextView(), false);

    // Enter opens the current hit, as a click on its title does; the view's
    // own text widget has the keys, so a shortcut over the whole view.
    for (const QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* open = new QShortcut(key, m_resultView, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(open, &QShortcut::activated, this, &Widget::openCurrentHit);
    }

    // This signal of the page is raised by the result list's selection model and by eventFilter
    // when the preview appears, so both ways lead to updatePreview.
    connect(this, &Widget::currentItemChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { updatePreview(current); });

    // A static local, so the first page made registers the text provider and later pages skip it.
    static const bool providerRegistered = [] {
        Core::SelectedText::registerWidget(QStringLiteral("Vesk::UI::Search::Widget"), &selectedTextOfPage);
        return true;
    }();
    Q_UNUSED(providerRegistered)
}

// The lazy model is a child of the page and is deleted by the QObject base, after the page's
// members have given up the search model. Taking its source away first keeps it from reading a
// model that is gone; the disconnect stops late signals from reaching a half-destroyed page.
Widget::~Widget()
{
    if (m_searchModel) {
        m_searchModel->disconnect(this);
        if (m_lazyModel)
            m_lazyModel->setSourceModel(nullptr);
    }
}

void Widget::buildForm()
{
    setObjectName(QStringLiteral("SearchTabForm"));
    setWindowTitle(QStringLiteral("SearchTabForm"));
    resize(1042, 571);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    QWidget* background = frame(this, "searchBGWidget", new QVBoxLayout);
    background->setProperty("veskBackground", 1);
    top->addWidget(background);
    background->installEventFilter(this);
    auto* filterLayout = new QVBoxLayout;
    QWidget* filterBg = frame(background, "searchFilterBGWidget", filterLayout);
    filterLayout->setSpacing(6);
    filterBg->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    background->layout()->addWidget(filterBg);

    m_resultFacetSplitter = new QSplitter(Qt::Horizontal, filterBg);
    m_resultFacetSplitter->setObjectName(QStringLiteral("searchResultFacetSplitter"));
    m_resultFacetSplitter->setHandleWidth(1);
    // The reader cannot drag a pane shut; folding the facets is done by code, which sets the sizes
    // itself.
    m_resultFacetSplitter->setChildrenCollapsible(false);
    m_resultFacetSplitter->setProperty("veskStyleSheetType", QStringLiteral("veskSearchSplitter"));
    filterLayout->addWidget(m_resultFacetSplitter);

    m_searchViewsBg = frame(m_resultFacetSplitter, "searchViewsBgWidget", new QVBoxLayout);
    m_searchViewsBg->setMinimumWidth(100);
    m_searchViewsBg->setProperty("veskBackground", 1);
    m_resultFacetSplitter->addWidget(m_searchViewsBg);
    auto* topBarLayout = new QHBoxLayout;
    QWidget* resultTop = frame(m_searchViewsBg, "searchResultTopBGWidget", topBarLayout);
    topBarLayout->setSpacing(6);
    topBarLayout->setContentsMargins(9, 0, 9, 0);
    m_resultMessage = new QLabel(resultTop);
    m_resultMessage->setObjectName(QStringLiteral("lblResultMessage"));
    // Its text reads in the interface's direction in the mirrored page.
    Core::followInterfaceDirection(m_resultMessage);
    m_resultMessage->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_resultMessage->setMargin(1);
    m_resultMessage->setWordWrap(true);
    m_resultMessage->setTextFormat(Qt::RichText);
    m_resultMessage->setProperty("veskStyleSheetType", QStringLiteral("ResultMessage"));
    topBarLayout->addWidget(m_resultMessage);
    m_searchViewsBg->layout()->addWidget(resultTop);
    QWidget* views = frame(m_searchViewsBg, "searchViewsWidget", new QVBoxLayout);
    m_searchViewsBg->layout()->addWidget(views);
    m_resultSplitter = new QSplitter(Qt::Horizontal, views);
    m_resultSplitter->setObjectName(QStringLiteral("resultVerticalSplitter"));
    m_resultSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_resultSplitter->setHandleWidth(3);
    m_resultSplitter->setChildrenCollapsible(false);
    m_resultSplitter->setProperty("veskHelp", QStringLiteral("SearchView"));
    m_resultSplitter->setProperty("veskStyleSheetType", QStringLiteral("veskSplitter"));
    views->layout()->addWidget(m_resultSplitter);
    m_firstView = new Core::LazyTextViewWidget(m_resultSplitter);
    m_firstView->setObjectName(QStringLiteral("webViewResultVFirst"));
    m_secondView = new Core::LazyTextViewWidget(m_resultSplitter);
    m_secondView->setObjectName(QStringLiteral("webViewResultVSecond"));
    // The order of this list is the order of the panes, result list first and preview second.
    for (Core::LazyTextViewWidget* view : {m_firstView, m_secondView}) {
        view->setMinimumSize(120, 120);
        view->setAcceptDrops(false);
        m_resultSplitter->addWidget(view);
    }

    auto* optionsLayout = new QVBoxLayout;
    m_filterOptionsBg = frame(m_resultFacetSplitter, "filterOptionsBGWidget", optionsLayout);
    optionsLayout->setContentsMargins(0, 2, 0, 0);
    // Holds until onResultFacetSplitterMoved, which init calls, lowers it to the folded width. The
    // maximum stays in force.
    m_filterOptionsBg->setMinimumWidth(150);
    m_filterOptionsBg->setMaximumWidth(350);
    m_filterOptionsBg->setProperty("veskHelp", QStringLiteral("SearchFasetes"));
    m_resultFacetSplitter->addWidget(m_filterOptionsBg);
    auto* filterTopLayout = new QHBoxLayout;
    m_filterTop = frame(m_filterOptionsBg, "filterTopBGwidget", filterTopLayout);
    filterTopLayout->setSpacing(6);
    filterTopLayout->setContentsMargins(0, 0, 9, 0);
    m_filterTop->setProperty("veskStyleSheetType", QStringLiteral("facetsTopBgWidget"));
    m_hideFiltersButton = new QPushButton(m_filterTop);
    m_hideFiltersButton->setObjectName(QStringLiteral("hideFiltersBtn"));
    m_hideFiltersButton->setFixedSize(16, 16);
    m_hideFiltersButton->setCheckable(true);
    // Checked means that the facets are open; the code below reads the button as that flag.
    m_hideFiltersButton->setChecked(true);
    m_hideFiltersButton->setProperty("veskBorder", QStringLiteral("hideSideBarPanelBtn"));
    filterTopLayout->addWidget(m_hideFiltersButton);
    filterTopLayout->addStretch();
    optionsLayout->addWidget(m_filterTop);
    m_scrollArea = new QScrollArea(m_filterOptionsBg);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    auto* contentsLayout = new QVBoxLayout;
    m_scrollContents = frame(m_scrollArea, "scrollAreaWidgetContents", contentsLayout);
    contentsLayout->setSpacing(10);
    m_scrollContents->setProperty("veskStyleSheetType", QStringLiteral("veskScrollAreaWidgetContents"));
    m_scrollArea->setWidget(m_scrollContents);
    optionsLayout->addWidget(m_scrollArea);

    connect(m_resultFacetSplitter, &QSplitter::splitterMoved, this, &Widget::onResultFacetSplitterMoved);
    // Bound to clicked and not to toggled: setChecked does not emit clicked, so code can correct
    // the button without folding or opening the pane a second time.
    connect(m_hideFiltersButton, &QPushButton::clicked, this, &Widget::onFacetPanelVisible);
}

// --- tab ids and settings

QString Widget::makeTabId(const QString& text) const
{
    // The prefix is what analyzeInitTabId reads back: the text "light" gives "search:light" in a
    // book search and "subject:light" in a subject search. Other types keep the bare text.
    switch (m_settingsType) {
    case SearchSettingsTypes::Document:
        return QStringLiteral("search:") + text;
    case SearchSettingsTypes::Subject:
        return QStringLiteral("subject:") + text;
    default:
        return text;
    }
}

QString Widget::tabTitle(SearchSettingsTypes::EnumType type) const
{
    switch (type) {
    case SearchSettingsTypes::Document:
        return vesk::tr("new books search");
    case SearchSettingsTypes::Subject:
        return vesk::tr("new subject search");
    case SearchSettingsTypes::SubjectTree:
        return vesk::tr("New Tree Search");
    default:
        return QString();
    }
}

// Compares with the id as initTab or prepareToSearch last left it, so without any domain parts.
bool Widget::isEqualTabId(const QString& id) const
{
    return id == m_tabId;
}

// Gives an empty id for a tab that has no search text yet, such as "search" or "search:" followed
// by blanks. The const_cast changes nothing, because analyzeInitTabId leaves the page alone when
// init is false.
QString Widget::getTabId() const
{
    QString tabId = m_tabId;
    return const_cast<Widget*>(this)->analyzeInitTabId(tabId, false).isEmpty() ? QString() : m_tabId;
}

// Returns the text after the prefix, trimmed: "search: light " gives "light", and an id without a
// prefix gives an empty string. With init set, a matching prefix also switches the tab to that
// type, even if the text after it is empty.
QString Widget::analyzeInitTabId(const QString& id, bool init)
{
    static const QRegularExpression search(QStringLiteral("search:(.*)"));
    static const QRegularExpression subject(QStringLiteral("subject:(.*)"));
    auto match = search.match(id);
    if (match.hasMatch()) {
        if (init)
            initTabAs(SearchSettingsTypes::Document, vesk::tr("new books search"));
        return match.captured(1).trimmed();
    }
    match = subject.match(id);
    if (match.hasMatch()) {
        if (init)
            initTabAs(SearchSettingsTypes::Subject, vesk::tr("new subject search"));
        return match.captured(1).trimmed();
    }
    return QString();
}

// Sets the tab up from its id and returns true in every case. For example, "search:light
// domain:[12] domainTitle:[Optics]" makes a book search for "light" in domain 12 titled Optics. An
// id without text keeps the present type, or else picks one from the bare words "search",
// "subject" and "SubjectTree".
bool Widget::initTab(const QString& id)
{
    // Lets the next showEvent start the waiting search and lay out the panes.
    m_firstShowDone = false;
    static const QRegularExpression domainPart(QStringLiteral("domain\\:\\[([^\\]]+)\\]"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression filterPart(QStringLiteral("filter\\:\\[([^\\]]+)\\]"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression titlePart(QStringLiteral("domainTitle\\:\\[([^\\]]+)\\]"),
                                              QRegularExpression::CaseInsensitiveOption);
    m_tabId = id;
    QString domain;
    if (const auto match = domainPart.match(id); match.hasMatch()) {
        domain = match.captured(1);
        // The title and filter are read later from the untouched id. All bracketed parts go before
        // the cut, so they do not use up the permitted length.
        m_tabId.remove(titlePart);
        m_tabId.remove(filterPart);
        m_tabId.remove(domainPart);
        m_tabId = cut(m_tabId, kTitleLength);
    }
    // This may load the settings of the type through init, so it has to run before the domain is
    // written into m_querySettings; init would overwrite it.
    const QString text = analyzeInitTabId(m_tabId, true);
    if (text.isEmpty()) {
        if (m_settingsType != SearchSettingsTypes::None)
            initTabAs(m_settingsType, tabTitle(m_settingsType));
        else if (m_tabId == QLatin1String("search"))
            initTabAs(SearchSettingsTypes::Document, vesk::tr("new books search"));
        else if (m_tabId == QLatin1String("subject"))
            initTabAs(SearchSettingsTypes::Subject, vesk::tr("new subject search"));
        else if (m_tabId == QLatin1String("SubjectTree"))
            initTabAs(SearchSettingsTypes::SubjectTree, vesk::tr("New Tree Search"));
    }
    // The domain takes effect through the tool bar, so the bar must already have been given to
    // addRelatedWidget; without it the domain parts are passed over.
    if (m_searchToolBar && !domain.isEmpty()) {
        // The panes are laid out right here, so the first show has nothing left to do. A filter in
        // the id takes this back, and the next show then runs the waiting text.
        m_firstShowDone = true;
        Core::LayoutButtonWidget::setSplitterLayout(
            m_resultSplitter, static_cast<LayoutSearchResultState>(m_uiSettings.resultLayout), 0.5, 0.5);
        m_querySettings.domainFilter.id = domain;
        if (const auto match = titlePart.match(id, 1); match.hasMatch())
            m_querySettings.domainFilter.title = match.captured(1);
        if (const auto match = filterPart.match(id, 1); match.hasMatch()) {
            m_querySettings.domainFilter.filter = match.captured(1);
            m_firstShowDone = false;
        }
        m_searchToolBar->setQuerySettings(m_querySettings);
    }
    if (!text.isEmpty()) {
        emit setSearchLineEditText(text);
        prepareToSearch(text);
    }
    return true;
}

// Loads settings only when the type changes; the same type again just refreshes the title. A type
// without a registered factory method is remembered but gets neither settings nor title. The title
// is set only while the id holds no text, as a text names the tab itself.
void Widget::initTabAs(SearchSettingsTypes::EnumType type, const QString& title)
{
    if (type != m_settingsType) {
        m_settingsType = type;
        if (!SearchSettings::hasFactoryMethod(type))
            return;
        init(SearchSettings::create(type));
    }
    QString tabId = m_tabId;
    if (analyzeInitTabId(tabId, false).isEmpty())
        setWindowTitle(title);
}

// May run again when the tab changes its type. The query settings go in before initSearcher, which
// takes the search factory from them, and the preview's place is settled before the splitter's
// second pane is shown.
void Widget::init(const SearchSettings& settings)
{
    m_engineSettings = settings.engine;
    m_uiSettings = settings.ui;
    emit uiSettingsChanged(m_uiSettings);
    setQuerySettings(settings.query);
    emit defaultQuerySettingsChanged(settings.query);

    // A preview made for the former settings goes; deleting null does nothing.
    delete m_madePreview;
    if (m_uiSettings.resultViewFactory) {
        m_secondView->hide();
        m_previewView = nullptr;
        // The preview is a whole book page, made when first needed (the page
        // shown, or the preview asked for): most starts never show the page.
        // Till then a bare widget holds its place, visibility and size.
        if (!m_previewStandIn) {
            m_previewStandIn = new QWidget(m_resultSplitter);
            m_previewStandIn->setObjectName(QStringLiteral("previewStandIn"));
            m_previewStandIn->setMinimumSize(120, 120);
            // Index 1 moves the hidden second view one place on, so widget(1) stays the preview's
            // pane.
            m_resultSplitter->insertWidget(1, m_previewStandIn);
        }
    } else {
        delete m_previewStandIn;
        m_previewView = m_secondView->lazyTextView();
        if (m_uiSettings.resultViewReady)
            m_uiSettings.resultViewReady(qobject_cast<QWidget*>(m_previewView.data()));
    }

    initSearcher(settings.indexModel);

    setDirection(Qt::LeftToRight);
    // The labels are made once and kept when init runs again. Each movie belongs to its label.
    if (!m_loadingFacet) {
        const auto loading = [](QWidget* parent, const char* name) {
            auto* label = new QLabel(parent);
            label->setObjectName(QLatin1String(name));
            auto* movie = new QMovie(QStringLiteral(":/Resources/images/loading.gif"), QByteArray(), label);
            label->setMovie(movie);
            label->hide();
            return label;
        };
        m_loadingFacet = loading(m_filterOptionsBg, "loadingFacetLabel");
        m_loadingResult = loading(m_searchViewsBg, "loadingResultLabel");
    }

    // Lowers the facet pane's minimum width, without which the next call could not fold it. The
    // pane then stays folded until a search opens it.
    onResultFacetSplitterMoved(16, 0);
    onFacetPanelVisible(false);
    m_hideFiltersButton->setChecked(false);
    if (m_resultSplitter->count() > 1)
        m_resultSplitter->widget(1)->show();
    // A hidden page leaves the preview to showEvent or to the first caller of previewWidget.
    if (isVisible())
        makePreview();

    // Serves a search line that was attached before the index model was known; one attached later
    // gets its completion in addRelatedWidget.
    if (m_searchLineEdit && m_indexModel) {
        m_searchLineEdit->setSearchHistoryModel(nullptr);
        m_searchLineEdit->initAutoComplete(m_indexModel->wordListModel(),
                                           m_indexModel->autoCompleterFactory());
    }
}

void Widget::setUiSetting(const UiSettings& settings)
{
    m_uiSettings = settings;
    emit uiSettingsChanged(m_uiSettings);
}

// Makes an outstanding preview first, so callers should come here rather than read m_previewView.
// The result is null if the factory returned no widget.
QWidget* Widget::previewWidget()
{
    makePreview();
    return qobject_cast<QWidget*>(m_previewView.data());
}

void Widget::makePreview()
{
    QWidget* standIn = m_previewStandIn;
    if (!standIn)
        return;
    // Cleared before the factory runs, so a call that comes back here meanwhile does not make a
    // second preview.
    m_previewStandIn = nullptr;
    QWidget* preview =
        m_uiSettings.resultViewFactory ? m_uiSettings.resultViewFactory(m_resultSplitter) : nullptr;
    // Without a widget the pane disappears, and m_previewView stays null as init left it.
    if (!preview) {
        delete standIn;
        return;
    }
    preview->setMinimumSize(120, 120);
    preview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        preview, &QWidget::customContextMenuRequested, this,
        [this, preview](const QPoint& point) {
            m_contextMenuFromResultView = false;
            emit customContextMenuRequested(preview->mapTo(this, point));
        },
        Qt::QueuedConnection);
    preview->installEventFilter(this);
    m_madePreview = preview;
    // Set, with the event filter installed, before the splitter takes the widget in: eventFilter
    // compares the shown widget with this pointer, and a later assignment would miss the first
    // show.
    m_previewView = preview;
    if (m_uiSettings.resultViewReady)
        m_uiSettings.resultViewReady(preview);
    connectPreview();
    // In the stand-in's place, with its size and visibility: a layout or a
    // splitter state set before stays as it was. Shown now, the preview
    // shows the current result (eventFilter).
    const QList<int> sizes = m_resultSplitter->sizes();
    if (standIn->isHidden())
        preview->hide();
    m_resultSplitter->insertWidget(m_resultSplitter->indexOf(standIn), preview);
    delete standIn;
    m_resultSplitter->setSizes(sizes);
}

// Ties the tab's controls to the page; the type of the object decides how. A control first gets
// the present settings, then follows the page's signals, so the order in which controls are
// attached does not matter. Connections marked unique are not doubled when the same control is
// given again.
void Widget::addRelatedWidget(QObject* object, Core::WidgetRole role)
{
    if (role != Core::WidgetRole::None)
        return;
    if (auto* line = qobject_cast<Core::SearchLineEdit*>(object)) {
        m_searchLineEdit = line;
        line->reset(m_uiSettings);
        connect(this, &Widget::setSearchLineEditText, line, &Core::SearchLineEdit::setSearchText,
                Qt::UniqueConnection);
        connect(this, &Widget::uiSettingsChanged, line, &Core::SearchLineEdit::reset, Qt::UniqueConnection);
        connect(this, &Widget::progressValueChanged, line, &Core::SearchLineEdit::setProgressValue,
                Qt::UniqueConnection);
        connect(this, &Widget::autoCompleteModelChanged, line, &Core::SearchLineEdit::setAutoCompleteModel,
                Qt::UniqueConnection);
        connect(line, &Core::SearchLineEdit::search, this, &Widget::prepareToSearch, Qt::UniqueConnection);
        connect(line, &Core::SearchLineEdit::textChanged, this, &Widget::onSearchTextChange,
                Qt::UniqueConnection);
        connect(line, &Core::SearchLineEdit::cancelSearch, this, &Widget::cancelSearch, Qt::UniqueConnection);
        if (m_indexModel) {
            line->setSearchHistoryModel(nullptr);
            line->initAutoComplete(m_indexModel->wordListModel(), m_indexModel->autoCompleterFactory());
        }
    } else if (auto* bar = qobject_cast<Core::SearchToolBar*>(object)) {
        m_searchToolBar = bar;
        bar->setSettings(m_uiSettings, m_querySettings);
        connect(this, &Widget::uiSettingsChanged, bar, &Core::SearchToolBar::setUiSettings,
                Qt::UniqueConnection);
        connect(this, &Widget::querySettingsChanged, bar, &Core::SearchToolBar::setQuerySettings,
                Qt::UniqueConnection);
        connect(this, &Widget::defaultQuerySettingsChanged, bar,
                &Core::SearchToolBar::setDefaultQuerySettings, Qt::UniqueConnection);
        connect(bar, &Core::SearchToolBar::querySettingsChanged, this, &Widget::setQuerySettings,
                Qt::UniqueConnection);
        // The hint is just kept here; countText reads it when the next count line is written.
        connect(bar, &Core::SearchToolBar::domainHintChanged, this,
                [this](const QString& hint) { m_domainHint = hint; });
    } else if (auto* button = qobject_cast<Core::LayoutButtonWidget*>(object)) {
        m_layoutButton = button;
        button->setSplitter(m_resultSplitter);
        connect(button, &Core::LayoutButtonWidget::layoutChanged, this, &Widget::onLayoutChanged,
                Qt::UniqueConnection);
    }
}

// The new layout is not needed as an argument, because getResultItemHtml asks the splitter for it.
// The rows must be drawn again, as each layout has its own row kinds.
void Widget::onLayoutChanged(LayoutSearchResultState)
{
    if (m_resultView)
        m_resultView->updateView();
    // A preview that has just appeared shows the current result.
    if (m_resultView && m_resultView->itemSelectionModel())
        updatePreview(m_resultView->itemSelectionModel()->currentIndex());
}

QAbstractItemView::SelectionMode Widget::itemSelectionMode() const
{
    return m_resultView ? m_resultView->itemSelectionMode() : QAbstractItemView::NoSelection;
}

void Widget::setDirection(Qt::LayoutDirection)
{
    // The panes keep their order whatever the text's direction: only the
    // interface's language mirrors the page.
    setLayoutDirection(QGuiApplication::layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft
                                                                             : Qt::LeftToRight);
}

void Widget::setItemSelectionMode(QAbstractItemView::SelectionMode mode)
{
    if (m_resultView)
        m_resultView->setItemSelectionMode(mode);
}

// --- searching

void Widget::initSearcher(Vesk::Search::IIndexModel* indexModel)
{
    // Stored even if no search model can be made below, since the tests for an empty index read
    // it.
    m_indexModel = indexModel;
    // Later calls only exchange the index. The search model, its lazy proxy and all connections
    // stay, so nothing is connected twice.
    if (m_searchModel) {
        m_searchModel->setSourceModel(indexModel);
        return;
    }
    if (!indexModel || !m_querySettings.searchFactory)
        return;
    m_searchModel = m_querySettings.searchFactory->createSearchModel(indexModel);
    if (!m_searchModel)
        return;
    m_lazyModel = new Vesk::LazyProxyModel(this, 20);
    m_lazyModel->setSourceModel(m_searchModel.get());
    m_resultView->setModel(m_lazyModel);
    // Rows of the result list are drawn as pane 0, one row per call. The highlighter and ranges
    // offered by the view are not used; the row delegate makes the whole HTML.
    m_resultView->setDisplayRoleFunction(
        [this](QAbstractItemModel* model, const QModelIndex& index,
               std::shared_ptr<Vesk::Utility::IHighlighter>,
               const Vesk::IParser::RangeList&) { return getResultItemHtml(model, index, 0, 1); });
    m_resultView->setItemSelectionMode(QAbstractItemView::SingleSelection);
    // Reaches a preview that already exists. One made later is connected by makePreview.
    connectPreview();
    Vesk::Search::ISearchProxyModel* model = m_searchModel.get();
    connect(model, &Vesk::Search::ISearchProxyModel::facetResultsFinished, this,
            &Widget::onFacetResultsFinished);
    connect(model, &Vesk::Search::ISearchProxyModel::searchFinished, this, &Widget::searchFinished);
    connect(model, &Vesk::Search::ISearchProxyModel::searchResultsFinished, this,
            &Widget::searchResultsFinished);
    if (QItemSelectionModel* selection = m_resultView->itemSelectionModel()) {
        connect(selection, &QItemSelectionModel::currentChanged, this, &Widget::currentItemChanged,
                Qt::UniqueConnection);
        connect(selection, &QItemSelectionModel::selectionChanged, this, &Widget::itemSelectionChanged,
                Qt::UniqueConnection);
    }
    connect(m_resultView, &Core::ILazyTextView::userEvent, this, &Widget::onUserEvent, Qt::UniqueConnection);
}

// Handles two kinds of preview: an item view reads the search model directly, a lazy text view
// reads the lazy model. Any other widget, such as a book page, gets no model here and is served
// through the settings' highlight function.
void Widget::connectPreview()
{
    if (!m_searchModel)
        return;
    if (auto* view = qobject_cast<QAbstractItemView*>(m_previewView.data())) {
        view->setModel(m_searchModel.get());
        view->setSelectionMode(QAbstractItemView::SingleSelection);
    } else if (auto* text = qobject_cast<Core::ILazyTextView*>(m_previewView.data())) {
        text->setModel(m_lazyModel);
        text->setItemSelectionMode(QAbstractItemView::SingleSelection);
        // Sharing the selection makes both panes follow the same current hit. It works because
        // both views are on the lazy model; a selection model belongs to one model.
        text->setItemSelectionModel(m_resultView->itemSelectionModel());
        text->setDisplayRoleFunction(
            [this](QAbstractItemModel* model, const QModelIndex& index,
                   std::shared_ptr<Vesk::Utility::IHighlighter>,
                   const Vesk::IParser::RangeList&) { return getResultItemHtml(model, index, 1, 1); });
        connect(text, &Core::ILazyTextView::userEvent, this, &Widget::onUserEvent, Qt::UniqueConnection);
    }
}

QString Widget::getResultItemHtml(const QAbstractItemModel* model, const QModelIndex& index, int pane,
                                  int count) const
{
    if (!m_uiSettings.rowDelegate || !model || !index.isValid())
        return QString();
    // Rows stand for the splitter's layout, columns for the pane: layout 1 with pane 1 gives
    // VerticalSecondRow. With one pane both columns are the same, and values outside the table are
    // clamped to its edge.
    static const int kinds[3][2] = {{Vesk::OnePaneRow, Vesk::OnePaneRow},
                                    {Vesk::VerticalFirstRow, Vesk::VerticalSecondRow},
                                    {Vesk::HorizontalFirstRow, Vesk::HorizontalSecondRow}};
    const int layout = Core::LayoutButtonWidget::getSplitterLayout(m_resultSplitter);
    const int kind = kinds[qBound(0, layout, 2)][qBound(0, pane, 1)];
    QString html;
    for (int row = index.row(); row < index.row() + count; ++row)
        html += m_uiSettings.rowDelegate->render(model, row, kind);
    return html;
}

// The entry for a text from the search line, a link or a tab id. The text and the new tab id are
// kept in any case, but an empty text or a running search goes no further. A hidden page just
// takes the text as its title, and showEvent searches for it later.
void Widget::prepareToSearch(QString text)
{
    m_pendingSearchText = text;
    m_tabId = makeTabId(text);
    if (text.isEmpty() || m_searching)
        return;
    if (isVisible()) {
        m_firstShowDone = true;
        doSearchAndSet(text, QString());
    } else {
        setWindowTitle(text);
    }
}

// Builds the query from the settings as they are now, notes which fields to highlight and starts
// the search. The filter comes from the facets and is empty for a fresh search; the facet id names
// a facet to be kept frozen.
void Widget::doSearch(QString inputTextForSearch, QString strFilter, QString freezFacetId)
{
    if (inputTextForSearch.isEmpty() && !m_uiSettings.emptySearchAllowed)
        return;
    m_lastSearchText = inputTextForSearch;
    Vesk::Search::SearchQuery query;
    try {
        query = createSearchQuery(m_querySettings, inputTextForSearch, strFilter);
    } catch (const std::exception& e) {
        // A filter the engine cannot read (too many books, say) is told,
        // not thrown out of the event loop; the last search's results go,
        // as they answer another search.
        setMessage(
            vesk::tr("The search could not be made: %1").arg(QString::fromUtf8(e.what()).toHtmlEscaped()));
        if (m_searchModel && !m_searching) {
            m_searchModel->reset();
            m_facetContainer->setFacetModels({});
        }
        return;
    }
    if (m_engineSettings.highlightSettings) {
        // The list is emptied first, so a field that was highlighted by the last query but is not
        // selected now drops out.
        m_engineSettings.highlightSettings->highlightFields.clear();
        for (const Vesk::Search::QueryField& field : query.query().queryFields())
            if (field.highlight)
                m_engineSettings.highlightSettings->highlightFields << field.name;
    }
    m_engineSettings.frozenFacetId = freezFacetId;
    startSearch(query);
    // onFilterChanged clears the flag just before it calls; set again here, the flag marks the
    // next search as new unless facets ask for it.
    m_engineSettings.newSearch = true;
}

// Starts a fresh search without a facet filter and opens the facet pane at once, before its models
// have arrived.
void Widget::doSearchAndSet(const QString& text, const QString& filter)
{
    m_engineSettings.newSearch = true;
    doSearch(text, filter, QString());
    onFacetPanelVisible(true);
}

// Builds two queries from the same selected fields: one for the typed text, and one whose text
// becomes the filter. Keeping them apart lets accuracy change how the text is analysed while the
// filter keeps the analyzer of the settings.
Vesk::Search::SearchQuery Widget::createSearchQuery(const QuerySettings& settings, const QString& text,
                                                    const QString& filter)
{
    using Vesk::Utility::TextPreProcess;
    // The text keeps its digits as typed: the analysis folds them into the
    // normal forms, and the plain form lets the spelling as typed rank first.
    const QString& normalText = text;
    const QString normalFilter = TextPreProcess::normalizeDigit(filter);
    Vesk::Search::SearchQuery result;
    Vesk::Search::Query filterQuery;
    for (const auto& item : settings.queryField.items) {
        if (!item.selected)
            continue;
        for (const auto& field : item.fields) {
            result.query().addQueryField(field);
            filterQuery.addQueryField(field);
        }
    }
    QString filterText = normalFilter;
    // Values selected in one field share a pair of brackets, and a field without a selected value
    // adds nothing. With the facet filter (a:"1"), one selected value x and the domain filter b:2,
    // the text grows to (a:"1") AND( x) AND b:2.
    for (const auto& fieldFilter : settings.fieldFilters) {
        QString part;
        for (const auto& value : fieldFilter.values)
            if (value.selected)
                part += QLatin1Char(' ') + value.filter;
        if (part.isEmpty())
            continue;
        if (!filterText.isEmpty())
            filterText += QStringLiteral(" AND");
        filterText += QLatin1Char('(') + part + QLatin1Char(')');
    }
    // The domain's text counts only while filterFromDomain is set as well.
    if (settings.domainFilter.filterFromDomain && !settings.domainFilter.filter.isEmpty()) {
        if (!filterText.isEmpty())
            filterText += QStringLiteral(" AND ");
        filterText += settings.domainFilter.filter;
    }
    filterQuery.setText(filterText);

    // A copy, as the settings must keep their full set of token filters. The filter query is given
    // it before the accuracy is applied, the text's query after.
    Vesk::Search::Analyzer analyzer = settings.analyzer;
    filterQuery.setAnalyzer(analyzer);
    adjustTokenFilters(settings, analyzer.defaultAnalyzerType.tokenFilters);
    for (auto& type : analyzer.fieldAnalyzerTypes)
        adjustTokenFilters(settings, type.tokenFilters);
    result.query().setAnalyzer(analyzer);

    // An index outside the list, such as -1, adds no sort.
    if (settings.sort.index >= 0 && settings.sort.index < settings.sort.items.size())
        for (const auto& sort : settings.sort.items.at(settings.sort.index).sorts)
            result.addSort(sort);
    // A blank filter text makes no filter at all. An exception thrown while the filter is made
    // passes through to doSearch, which reports it.
    if (settings.searchFactory && !filterText.trimmed().isEmpty()) {
        std::unique_ptr<Vesk::Search::IFilter> made = settings.searchFactory->createFilter(filterQuery);
        // Shared ownership lets copies of the query, such as m_currentQuery and the one held for a
        // retry, use the same filter.
        result.setFilter(std::shared_ptr<const Vesk::Search::IFilter>(std::move(made)));
    }
    result.query().setText(settings.searchTextTransform ? settings.searchTextTransform(normalText)
                                                        : normalText);
    return result;
}

// Changes the given set in place; createSearchQuery calls it for the default analyzer and then for
// each field's own. From Plain, Normal, Decorated and KindFour, accuracy 1 leaves Plain and
// Normal, and accuracy 2 leaves Plain. Filters of other kinds stay in both cases.
void Widget::adjustTokenFilters(const QuerySettings& settings, QSet<Vesk::Search::TokenFilter>& filters)
{
    using Kind = Vesk::Search::TokenFilterType;
    // Accuracy 0 keeps every form, 1 drops the lexicon's decorated forms,
    // 2 keeps only the word as written and its roots; any other keeps the
    // word's own forms.
    switch (settings.accuracy) {
    case 0:
        return;
    case 1:
        filters.remove(Kind::Decorated);
        filters.remove(Kind::KindFour);
        return;
    case 2:
        filters.remove(Kind::Normal);
        filters.remove(Kind::Decorated);
        filters.remove(Kind::KindFour);
        return;
    default: {
        QSet<Vesk::Search::TokenFilter> kept;
        for (Kind kind : {Kind::Plain, Kind::Normal, Kind::Decorated, Kind::KindFour})
            if (filters.contains(kind))
                kept.insert(kind);
        // A set that held none of the four kinds would end up empty; this leaves it with one
        // filter to work with.
        if (kept.isEmpty())
            kept.insert(Kind::KindFour);
        filters = kept;
    }
    }
}

// An empty note means that there is nothing to tell. The case of no indexed book is tested first,
// because the second message speaks of books already searched. Searches of other types get no
// note.
QString Widget::indexStateNote() const
{
    auto* service = Vesk::Library::LibraryService::getInstance();
    if (m_settingsType != SearchSettingsTypes::Document || !service)
        return QString();
    if (m_indexModel && m_indexModel->rowCount() == 0 && !service->hasIndexedDocuments())
        return vesk::tr("The books are not indexed yet: search needs the library to be indexed first.");
    auto* indexer = Vesk::Library::Indexer::searchIndexerInstance();
    if ((indexer && indexer->isRunning()) || !service->notIndexedDocuments().isEmpty())
        return vesk::tr("Indexing is under way: only the books indexed so far were searched.");
    return QString();
}

void Widget::startSearch(Vesk::Search::SearchQuery searchQuery)
{
    if (!m_searchModel) {
        // Without the engine's module there is no index to read: that is
        // what the reader is to mend.
        const auto& factory = m_querySettings.searchFactory;
        // Without a factory an empty failure stands in, and the general message is shown.
        const Vesk::Os::ModuleFailure engine = factory ? factory->engineFailure() : Vesk::Os::ModuleFailure();
        setMessage(engine ? Vesk::moduleFailureMessage(engine)
                          : vesk::tr("The search index cannot be read."));
        return;
    }
    // Without any indexed book there is nothing to search.
    auto* service = Vesk::Library::LibraryService::getInstance();
    if (m_settingsType == SearchSettingsTypes::Document && service && !service->hasIndexedDocuments() &&
        m_indexModel && m_indexModel->rowCount() == 0) {
        setMessage(indexStateNote());
        return;
    }
    // Read before the flag is set, as it tells two busy cases apart below: a search of this page
    // still running, or a finished one whose worker has not ended.
    const bool wasSearching = m_searching;
    m_searching = true;
    emit progressValueChanged(0);
    showLoading(m_loadingResult, true);
    showLoading(m_loadingFacet, true);
    // Stored before the model starts, so that the handlers of its signals highlight with the query
    // the hits belong to.
    m_currentQuery = searchQuery;
    if (!m_searchModel->search(searchQuery, m_engineSettings)) {
        showLoading(m_loadingResult, false);
        if (m_searchModel->lastError() == Vesk::Search::Busy && !wasSearching) {
            // The last search has told all it found, but its worker is still
            // ending: the new one starts as soon as it has.
            m_searching = false;
            showLoading(m_loadingFacet, false);
            // Tries again every 20 milliseconds for as long as the model says it is busy. With the
            // page as context object, the timer's call is dropped if the page is destroyed.
            // m_searching is false meanwhile, or the retry would be taken for the other busy case.
            QTimer::singleShot(20, this, [this, searchQuery] { startSearch(searchQuery); });
            return;
        }
        // Here the earlier search goes on. The flag and the facets' loading label are left set,
        // and onFacetResultsFinished clears them when that search ends.
        if (m_searchModel->lastError() == Vesk::Search::Busy) {
            setMessage(vesk::tr("Search operation is in progress. Press Cancel button to stop operation and "
                                "try again"));
            return;
        }
        // Nothing runs: the page must take the next search.
        m_searching = false;
        showLoading(m_loadingFacet, false);
        // No facet signal will follow a search that did not start, so the progress is brought to
        // its end here.
        emit progressValueChanged(100);
        const QString reason = m_searchModel->errorMessage();
        setMessage(reason.isEmpty()
                       ? vesk::tr("Error accord in search")
                       : vesk::tr("Error accord in search") + QStringLiteral(": ") + reason.toHtmlEscaped());
        return;
    }
    QString title = m_lastSearchText;
    // A pasted text may span lines; the tab's title has to be a single one.
    static const QRegularExpression lineBreaks(QStringLiteral("\n|\r"));
    title.replace(lineBreaks, QStringLiteral(" "));
    setWindowTitle(cut(title, kTitleLength));
}

// Merely asks the running search to stop. m_searching is not touched, so the page takes the next
// search only after the model has reported its end. A missing model, or one of another class,
// makes the cast null and the call does nothing.
void Widget::cancelSearch()
{
    if (auto* runner = dynamic_cast<Vesk::Search::SuperSearchProxyModel*>(m_searchModel.get()))
        runner->requestInterruption();
}

void Widget::setMessage(const QString& text)
{
    m_resultMessage->setText(text);
}

void Widget::searchFinished(int searchResultCount)
{
    // The number is kept beside its text, so that changeEvent can write the line again in another
    // language.
    m_lastCount = searchResultCount;
    m_lastCountText = countText(searchResultCount);
    setMessage(m_lastCountText);
}

// Turns a search's result into the line over the hits. NoIndex is tested before the other negative
// values, so that it gets its own message. Engine messages, hints and notes are escaped because
// the label shows rich text. %L1 writes the number in the locale's way, so 12345 reads 12,345 in
// English.
QString Widget::countText(int searchResultCount) const
{
    if (searchResultCount == Vesk::Search::NoIndex)
        return vesk::tr("The books are not indexed yet: search needs the library to be indexed first.");
    if (searchResultCount < 0) {
        const QString reason = m_searchModel ? m_searchModel->errorMessage() : QString();
        return reason.isEmpty()
                   ? vesk::tr("Error accord in search")
                   : vesk::tr("Error accord in search") + QStringLiteral(": ") + reason.toHtmlEscaped();
    }
    QString text = vesk::tr("results count : <b>%L1</b>").arg(searchResultCount);
    // The hint is translated here and not when it is stored, so it follows a change of language.
    const QString hint = vesk::tr(m_domainHint.toUtf8().constData());
    if (!hint.isEmpty())
        text += QStringLiteral("<br>") + hint.toHtmlEscaped();
    const QString note = indexStateNote();
    if (!note.isEmpty())
        text += QStringLiteral("<br>") + note.toHtmlEscaped();
    return text;
}

void Widget::searchResultsFinished(int errorCode)
{
    // The highlighter goes to the preview before the first hit is selected: that selection leads
    // to updatePreview, which would otherwise mark the hit with the last search's highlighter.
    if (m_uiSettings.previewHighlighter && m_searchModel)
        m_uiSettings.previewHighlighter(previewWidget(), m_searchModel->highlighter());
    if (QItemSelectionModel* selection = m_resultView->itemSelectionModel()) {
        const QModelIndex first = selection->model() ? selection->model()->index(0, 0) : QModelIndex();
        // With no hit, or after an error, nothing may stay selected. clear() drops the current
        // index too, and if there was one, updatePreview is then called without a document.
        if (!first.isValid() || errorCode != 0) {
            selection->clear();
        } else {
            selection->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            selection->setCurrentIndex(first,
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    showLoading(m_loadingResult, false);
}

void Widget::onFacetResultsFinished()
{
    // The facets' signal ends a search for the page: from here on prepareToSearch accepts a new
    // text.
    showLoading(m_loadingFacet, false);
    m_searching = false;
    emit progressValueChanged(100);
    if (!m_hideFiltersButton->isChecked()) {
        // The state saved when init folded the pane holds the folded width. Cleared, it makes
        // onFacetPanelVisible start from its default sizes instead of restoring that.
        m_facetSplitterState.clear();
        onFacetPanelVisible(true);
        m_hideFiltersButton->setChecked(true);
    }
    if (m_searchModel) {
        // The models go in first; the height of one facet and the order by count, largest first,
        // are set on what they created.
        m_facetContainer->setFacetModels(m_searchModel->facetResults());
        m_facetContainer->setFacetWidgetFixHeight(QStringLiteral("Language"), 130);
        m_facetContainer->setSortRole(Vesk::FacetCountRole, 0, Qt::DescendingOrder, QStringList());
        // Without hits no row becomes current, so the preview is told directly. The model is asked
        // with an invalid index, and the document it gives may be null.
        if (m_searchModel->rowCount() == 0 && m_uiSettings.highlight) {
            const auto document = m_searchModel->data(QModelIndex(), Vesk::DocumentRole)
                                      .value<std::shared_ptr<Vesk::Search::Document>>();
            m_uiSettings.highlight(m_currentQuery, previewWidget(), true, document.get());
        }
    }
}

// Passes the current hit to the settings' highlight function, or null if no row is current. The
// function must therefore cope with null.
void Widget::updatePreview(const QModelIndex& current)
{
    if (!m_uiSettings.highlight || !m_searchModel)
        return;
    const auto document =
        current.isValid() ? current.data(Vesk::DocumentRole).value<std::shared_ptr<Vesk::Search::Document>>()
                          : nullptr;
    m_uiSettings.highlight(m_currentQuery, previewWidget(), true, document.get());
}

// Turns the selected facet items into filter text. Facets that share a key field are intersected:
// if one yields 1, 2, 3 and another 2, 3, 4 for the field id, the clause holds id:"2" and id:"3",
// in no fixed order. Clauses of different fields are joined with AND.
QString Widget::facetFilter(const QMap<QString, QStringList>& selectedItems)
{
    QMap<QString, QSet<QString>> byField;
    for (auto it = selectedItems.begin(); it != selectedItems.end(); ++it) {
        // A facet without a key field of its own is filtered by its id.
        QString field = m_querySettings.facet.keyFields.value(it.key());
        if (field.isEmpty())
            field = it.key();
        QSet<QString>& set = byField[field];
        QStringList values;
        // The function turns a facet item into the values stored in the index, and may give
        // several for one item. The auxiliary data is passed by reference, so it can be kept from
        // one call to the next.
        if (m_querySettings.facet.facetValue) {
            for (const QString& item : it.value())
                values << m_querySettings.facet.facetValue(it.key(), item, m_auxiliaryData);
        } else {
            values = it.value();
        }
        // A facet without values sets no limit; a field left with an empty set is passed over
        // below.
        if (values.isEmpty())
            continue;
        const QSet<QString> found(values.begin(), values.end());
        if (set.isEmpty())
            set = found;
        else
            set.intersect(found);
    }
    QStringList clauses;
    for (auto it = byField.begin(); it != byField.end(); ++it) {
        if (it.value().isEmpty())
            continue;
        QStringList terms;
        for (const QString& value : it.value()) {
            // A value is one quoted term: its quotes and backslashes cannot
            // end it early.
            QString quoted = value;
            // Backslashes are doubled first. In the other order, those added for the quotes would
            // be doubled as well. The value a"b\c becomes a\"b\\c.
            quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                .replace(QLatin1Char('"'), QStringLiteral("\\\""));
            // Both arguments go in with one call, so a "%2" inside the field's name is not taken
            // for a place to fill.
            terms << QStringLiteral("%1:\"%2\"").arg(it.key(), quoted);
        }
        clauses << QStringLiteral(" (") + terms.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return clauses.join(QStringLiteral(" AND "));
}

// Refines the last search rather than starting a new one: the text stays and only the filter
// changes. With nothing selected the filter is empty, which brings back all hits of the text.
void Widget::onFilterChanged(QString facetId, QMap<QString, QStringList> selectedItems, bool freezed)
{
    const QString filter = facetFilter(selectedItems);
    m_engineSettings.newSearch = false;
    doSearch(m_lastSearchText, filter, freezed ? facetId : QString());
}

void Widget::setQuerySettings(const QuerySettings& settings)
{
    // Compared before the settings are replaced. The first settings start no search, as no text
    // has been searched yet, and of later changes only another sort repeats the search.
    const bool resort = settings.sort.index != m_querySettings.sort.index && !m_lastSearchText.isEmpty();
    // Stored before the signal goes out: a tool bar that answers with the same settings then finds
    // the same sort index and causes no second search.
    m_querySettings = settings;
    m_facetContainer->setFacetSettings(settings.facet.settingsById, settings.facet.defaultSettings);
    emit querySettingsChanged(m_querySettings);
    if (resort)
        doSearch(m_currentQuery.query().text(), QString(), QString());
}

// --- loading labels, facet panel and shows

void Widget::showLoading(QLabel* label, bool show)
{
    if (!label)
        return;
    if (!show) {
        label->hide();
        if (label->movie())
            label->movie()->stop();
        return;
    }
    // The movie starts before the label is sized, so that a frame is there to measure. The label
    // is centred once, on being shown: 32 pixels wide in a pane of 400, it is placed at 199 - 15 =
    // 184.
    if (label->movie())
        label->movie()->start();
    label->adjustSize();
    if (QWidget* parent = label->parentWidget())
        label->move(parent->rect().center() - label->rect().center());
    label->show();
    label->raise();
}

// Opens or folds the facet pane. m_facetSplitterState carries the splitter's sizes from one
// folding to the next opening, so the pane comes back as wide as the reader left it. An empty
// state makes opening use the default sizes.
void Widget::onFacetPanelVisible(bool checked)
{
    const int viewsMinimum = m_searchViewsBg->minimumWidth();
    if (checked) {
        m_facetContainer->show();
        // Shows through only while no state is saved; otherwise restoreState replaces these sizes.
        m_resultFacetSplitter->setSizes({viewsMinimum, 150});
        if (m_facetSplitterState.isEmpty())
            m_facetSplitterState = m_resultFacetSplitter->saveState();
        m_resultFacetSplitter->restoreState(m_facetSplitterState);
        m_filterTop->layout()->setContentsMargins(9, 0, 0, 0);
        return;
    }
    m_facetContainer->hide();
    // Saved before the sizes change below, or the open width would be lost.
    if (!m_facetSplitterState.isEmpty()) {
        m_facetSplitterState = m_resultFacetSplitter->saveState();
    } else {
        m_resultFacetSplitter->setSizes({m_searchViewsBg->width(), kCollapsedFacetPane});
        m_facetSplitterState = m_resultFacetSplitter->saveState();
    }
    // The views' maximum width is far more than there is, so the splitter cuts it down and the
    // facets keep only the folded width.
    m_resultFacetSplitter->setSizes({m_searchViewsBg->maximumWidth(), kCollapsedFacetPane});
    m_filterTop->layout()->setContentsMargins(0, 0, 0, 0);
}

void Widget::onResultFacetSplitterMoved(int pos, int)
{
    m_filterOptionsBg->setMinimumWidth(kCollapsedFacetPane);
    // The splitter's width less the handle's position is what remains for the facets. In a
    // splitter 800 wide, a handle at 660 leaves 140 and folds the pane, while one at 650 leaves
    // 150 and opens it.
    if (m_resultFacetSplitter->width() - pos < kFacetPaneMinimum) {
        // The button tells whether the pane was open before this move, so showing and hiding
        // happen only when the limit is crossed.
        if (m_hideFiltersButton->isChecked()) {
            m_hideFiltersButton->setChecked(false);
            m_facetContainer->hide();
        }
        m_resultFacetSplitter->setSizes({m_searchViewsBg->maximumWidth(), kCollapsedFacetPane});
        m_filterTop->layout()->setContentsMargins(0, 0, 0, 0);
    } else if (!m_hideFiltersButton->isChecked()) {
        m_hideFiltersButton->setChecked(true);
        m_facetContainer->show();
        m_filterTop->layout()->setContentsMargins(9, 0, 0, 0);
    }
}

// Makes the preview on each show if one is still to be made; the rest runs once after each
// initTab. The waiting text is searched now, because prepareToSearch finds the page visible.
void Widget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    makePreview();
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    if (!m_pendingSearchText.isEmpty())
        prepareToSearch(m_pendingSearchText);
    Core::LayoutButtonWidget::setSplitterLayout(
        m_resultSplitter, static_cast<LayoutSearchResultState>(m_uiSettings.resultLayout), 0.5, 0.5);
}

void Widget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The count line in the new language and its digits, while it shows.
        if (m_lastCount && m_resultMessage->text() == m_lastCountText) {
            m_lastCountText = countText(*m_lastCount);
            setMessage(m_lastCountText);
        }
        // The hits' headings too, with their digits.
        if (m_resultView && m_searchModel && m_searchModel->rowCount() > 0)
            m_resultView->updateView();
        QString tabId = m_tabId;
        // A tab with a search text keeps that as its title; only default titles are translated
        // again.
        if (analyzeInitTabId(tabId, false).isEmpty()) {
            if (m_tabId.startsWith(QLatin1String("search")))
                setWindowTitle(vesk::tr("new books search"));
            else if (m_tabId.startsWith(QLatin1String("subject")))
                setWindowTitle(vesk::tr("new subject search"));
            else
                setWindowTitle(QString());
        }
    }
    QWidget::changeEvent(event);
}

// Raises currentItemChanged when the preview appears, so a preview that was hidden while the
// selection moved catches up. Events are passed on, not consumed.
bool Widget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == m_previewView.data() && m_resultView &&
        m_resultView->itemSelectionModel())
        emit currentItemChanged(m_resultView->itemSelectionModel()->currentIndex(), QModelIndex());
    return QWidget::eventFilter(watched, event);
}

// --- clicks in rows

void Widget::onUserEvent(QVariant eventData)
{
    // The settings' own handler comes first and can claim the event by returning true.
    if (m_querySettings.userEventFilter && m_querySettings.userEventFilter(eventData))
        return;
    // A row's link arrives as text with commas between its parts. "openBookInExternalWidget,a|b,3"
    // tries the ids a and b and marks the hit of row 3; without the third part the book opens
    // unmarked. Links with too few parts are ignored.
    const QStringList fields = eventData.toString().split(QLatin1Char(','));
    const QString action = fields.value(0);
    if (action == QLatin1String("openBookInExternalWidget") && fields.size() >= 2 &&
        !fields.at(1).isEmpty()) {
        const bool highlight = fields.size() >= 3 && !fields.at(2).isEmpty();
        openHitInBook(fields.at(1).split(QLatin1Char('|')), fields.value(2).toInt(), highlight);
    } else if (action == QLatin1String("openBook") && fields.size() >= 6) {
        // The series number is padded to five digits, so 42 becomes "00042"; a part that is no
        // number counts as 0.
        const QString series = QStringLiteral("%1").arg(fields.at(1).toInt(), 5, 10, QLatin1Char('0'));
        emit Vesk::ApplicationController::instance()->openDocumentBySeriesId(
            series, fields.at(2).toInt(), fields.at(3).toInt(), fields.at(4), 0, 0);
    } else if (action == QLatin1String("search") && fields.size() >= 2) {
        // The line is filled first, so it shows the text that is then searched.
        emit setSearchLineEditText(fields.at(1));
        prepareToSearch(fields.at(1));
    }
}

void Widget::openCurrentHit()
{
    QItemSelectionModel* selection = m_resultView ? m_resultView->itemSelectionModel() : nullptr;
    const QModelIndex current = selection ? selection->currentIndex() : QModelIndex();
    if (!current.isValid() || !m_searchModel)
        return;
    const auto hit = current.data(Vesk::DocumentRole).value<std::shared_ptr<Vesk::Search::Document>>();
    const QStringList ids =
        hit ? hit->getFieldValues(Vesk::Library::DocumentIndexFieldNames::DocumentId) : QStringList();
    // The row comes from the lazy model but is looked up in the search model by openHitInBook, so
    // both have to number their rows alike.
    if (!ids.isEmpty())
        openHitInBook(ids, current.row(), true);
}

// Opens the first of the ids for which a book can be made, and nothing if there is none. Marking
// happens in the callback, since the book's widget exists only once the application has opened it.
void Widget::openHitInBook(const QStringList& ids, int row, bool highlight)
{
    const auto& factory = Vesk::Document::IDocumentFactory::instance();
    auto* service = Vesk::Library::LibraryService::getInstance();
    std::shared_ptr<Vesk::Document::IDocument> book;
    for (const QString& raw : ids) {
        // Ids from a row's link may be percent-encoded, which keeps a comma or bar within an id
        // from splitting it.
        const QString id = QUrl::fromPercentEncoding(raw.toUtf8());
        // Booklets are opened from their own volume.
        if (service && !service->getBookletsOfDocument(id).isEmpty() && !service->getDocument(id))
            continue;
        book = factory ? factory->createReusableDocument(id) : nullptr;
        if (book)
            break;
    }
    if (!book)
        return;
    // The callback may run after this page is closed; the guarded pointer is then null and the
    // callback returns.
    QPointer<Widget> self(this);
    // Copied, since another search may replace m_currentQuery before the book is open.
    const Vesk::Search::SearchQuery query = m_currentQuery;
    emit Vesk::ApplicationController::instance()->openDocumentById(
        book->getId(), [self, row, highlight, query](QWidget* opened) {
            if (!self || !highlight || !self->m_searchModel || !opened)
                return;
            const auto document =
                self->m_searchModel->data(self->m_searchModel->index(row, 0), Vesk::DocumentRole)
                    .value<std::shared_ptr<Vesk::Search::Document>>();
            // The book tab holds the book page.
            QWidget* page = opened;
            if (!qobject_cast<QWidget*>(page))
                return;
            // Found by class name, so this code does not depend on the book page's header. If no
            // child matches, the opened widget itself is used.
            for (QWidget* child : opened->findChildren<QWidget*>())
                if (child->inherits("Vesk::UI::Document::DocumentWidget")) {
                    page = child;
                    break;
                }
            // As for the preview, the highlighter has to be in place before the hit is marked.
            if (self->m_uiSettings.previewHighlighter)
                self->m_uiSettings.previewHighlighter(page, self->m_searchModel->highlighter());
            if (self->m_uiSettings.highlight)
                self->m_uiSettings.highlight(query, page, false, document.get());
        });
}

// --- saved state and selected text

QDataStream& operator<<(QDataStream& stream, const Widget& widget)
{
    // The query settings are the whole saved state; text, hits and layout are not written.
    return stream << widget.getQuerySettings();
}

QDataStream& operator>>(QDataStream& stream, Widget& widget)
{
    // Reads into a copy and applies it only if the stream is still in order, so damaged or short
    // data leaves the page as it was. Applying goes through setQuerySettings, which also informs
    // the tool bar.
    QuerySettings settings = widget.getQuerySettings();
    stream >> settings;
    if (stream.status() == QDataStream::Ok)
        widget.setQuerySettings(settings);
    return stream;
}

namespace {

QMimeData* selectedTextOfPage(Core::SelectedTextArgs args)
{
    // A widget that is not a search page yields data made from an empty text.
    auto* page = qobject_cast<Widget*>(args.widget);
    if (!page)
        return Core::SelectedText::getMimeDataForText(QString());
    // Takes the pane the last context menu was opened on, and the result list if there is no
    // preview. Asking for the preview here may make it.
    QWidget* view = page->contextMenuFromResultView() || !page->previewWidget()
                        ? static_cast<QWidget*>(page->resultView())
                        : page->previewWidget();
    // The caller's text type is kept, while the selection type is fixed to a copy and the colour
    // is left invalid.
    return Core::SelectedText::getSelectedText(
        Core::SelectedTextArgs(view, args.type, Core::SelectionTypes::Copy, QColor()));
}

} // namespace

} // namespace Vesk::UI::Search
