/*
 * Runs the dictionary page: a search line, lists of entries, roots and books, a description view
 * and tabs for cited books. onSearchClicked() turns the text into a query and search() starts it.
 * The engine answers through a queued signal to onSearchFinished(), which gathers hits in
 * m_results, and setEntries() groups them into m_rows and fills the models. A choice in a list
 * filters m_results again without a new query. m_searchMode decides whether a search replaces the
 * results or adds to them. Book names and completions come from a database read on a worker
 * thread.
 */
#include "Vesk/UI/Dictionary/Dictionary/DictionaryWidget.h"

#include "core/document/IDocument.h"
#include "core/document/Model.h"
#include "core/document/PhraseIndex.h"
#include "core/i18n/Translation.h"
#include "core/library/FieldName.h"
#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "core/search/Analyzer.h"
#include "core/search/Document.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/search/ITokenFilterFunction.h"
#include "core/search/Query.h"
#include "core/search/SearchSettings.h"
#include "core/search/SuperSearchProxyModel.h"
#include "core/settings/Settings.h"
#include "core/text/TextPreProcess.h"
#include "Vesk/UI/Core/AutoCompleter/AutoCompleter.h"
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/ItemClickEvent/ItemClickEvent.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Dictionary/Models/AutoCompleteModel.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"
#include "Vesk/UI/Library/DomainDialog/DomainDialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QEvent>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMovie>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace Vesk::UI::Dictionary {

namespace {

using Vesk::Search::Analyzer;
using Vesk::Search::AnalyzerType;
using Vesk::Search::StopWord;
using Vesk::Search::TokenFilter;
using Vesk::Search::TokenFilterFunctionType;
using Vesk::Search::TokenizerType;

// Time between building the page and reading its database, so that the page can come up first.
constexpr int kLoadDelayMs = 600;
constexpr int kPendingSearchDelayMs = 10;

// Sets a dynamic property that style sheet selectors can match. Set it before the widget is first
// shown: a later change takes effect only after the style is applied again.
void setStyleType(QWidget* widget, const char* type)
{
    widget->setProperty("veskStyleSheetType", QString::fromLatin1(type));
}

// The lists keep their width: a row is at most as wide as its list and a
// longer name is elided (its tool tip holds it whole), so no sideways
// scroll bar comes up.
class FitWidthDelegate : public QStyledItemDelegate
{
public:
    // The list is also the parent, so the delegate goes with the list and m_list does not outlive
    // it.
    explicit FitWidthDelegate(QListView* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the width is capped. A name that needs 240 pixels in a viewport of 158 reports 158,
        // while a name of 90 keeps 90. The height stays as the base class gives it.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(qMin(size.width(), m_list->viewport()->width()));
        return size;
    }

private:
    QListView* m_list;
};

// Builds a caption above a list and returns the block that owns both. The label and the list come
// back through the out pointers, which must not be null, since they are written without a test.
QWidget* captionedList(QWidget* parent, const QString& name, QLabel** label, QListView** list)
{
    auto* block = new QWidget(parent);
    block->setObjectName(name);
    auto* layout = new QVBoxLayout(block);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    *label = new QLabel(block);
    (*label)->setStyleSheet(QStringLiteral("color: rgb(0, 170, 255);"));
    (*label)->setContentsMargins(5, 3, 5, 3);
    layout->addWidget(*label);
    *list = new QListView(block);
    (*list)->setFrameShape(QFrame::NoFrame);
    (*list)->setProperty("veskSize", QStringLiteral("1"));
    (*list)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    (*list)->setResizeMode(QListView::Adjust);
    (*list)->setTextElideMode(Qt::ElideRight);
    (*list)->setItemDelegate(new FitWidthDelegate(*list));
    layout->addWidget(*list);
    return block;
}

// The width the lists of entries, roots and books start with.
constexpr int kListsWidth = 170;

// The words of the operators menu, translated when shown.
const char* const kOperatorNames[] = {QT_TRANSLATE_NOOP("vesk", "Being Word"),
                                      QT_TRANSLATE_NOOP("vesk", "Not Word"),
                                      QT_TRANSLATE_NOOP("vesk", "Every thing and every one"),
                                      QT_TRANSLATE_NOOP("vesk", "Every letter once time"),
                                      QT_TRANSLATE_NOOP("vesk", "Same phrase"),
                                      QT_TRANSLATE_NOOP("vesk", "Proximity")};

} // namespace

// The form comes first, because the later steps use its widgets, and the engine comes last.
// Without an engine the constructor returns early: m_searchModel stays null, so onSearchClicked()
// does nothing, and the database load is not scheduled.
DictionaryWidget::DictionaryWidget(QWidget* parent) : QWidget(parent)
{
    buildForm();
    m_analyzer.reset(getAnalyzer());
    m_withoutRootText = vesk::tr("Without Root");
    m_withoutSourceText = vesk::tr("Without Source");

    // The lists and the description exist even without an engine, empty.
    m_descriptionModel = new EntryDescriptionModel(nullptr, this);
    m_entriesModel = new ItemModel(this);
    m_rootsModel = new ItemModel(this);
    // Roots have no number, so their key is the name itself; rootCurrentChanged() reads it back as
    // a string.
    m_rootsModel->setNameKeys(true);
    m_booksModel = new ItemModel(this);
    // setModel() gives a view a new selection model, so the models must be set before the
    // connections below are made. Setting another model on a list later would lose its connection.
    m_entryListView->setModel(m_entriesModel);
    m_rootListView->setModel(m_rootsModel);
    m_bookListView->setModel(m_booksModel);
    connect(m_entryListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DictionaryWidget::entryCurrentChanged);
    connect(m_rootListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DictionaryWidget::rootCurrentChanged);
    connect(m_bookListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DictionaryWidget::bookCurrentChanged);

    m_completionModel = new AutoCompleteModel(this);
    m_completer = new Vesk::AutoCompleter(m_searchLineEdit);
    m_completer->setModel(m_completionModel);
    connect(m_completer, &Vesk::AutoCompleter::activated, this,
            [this](const QModelIndex& index) { m_completionIndex = index; });
    // Enter runs one search, whether a completion was chosen or not.
    connect(m_searchLineEdit, &QLineEdit::returnPressed, this, &DictionaryWidget::itemReturned);
    // The mode is set back here because an earlier "searchInText" leaves it at TextMode, and the
    // next search would then add to the old results.
    connect(m_searchBtn, &QPushButton::clicked, this, [this] {
        m_searchMode = DictionaryMode;
        onSearchClicked();
    });

    m_loadingMovie = new QMovie(QStringLiteral(":/Resources/images/loading.gif"), QByteArray(), this);
    // Belongs to the frame of the roots but to no layout, so showLoadingLabel() sizes and places
    // it by hand.
    m_loadingLabel = new QLabel(m_rootFrame);
    m_loadingLabel->setObjectName(QStringLiteral("loadingLabel"));
    connect(m_loadingMovie, &QMovie::frameChanged, this,
            [this] { m_loadingLabel->setPixmap(m_loadingMovie->currentPixmap()); });
    // A loop count of -1 repeats without end. With another count the picture would come to rest
    // during a long search, so it is started again.
    connect(m_loadingMovie, &QMovie::finished, this, [this] {
        if (m_loadingMovie->loopCount() != -1)
            m_loadingMovie->start();
    });
    hideLoadingLabel();

    createOperatorsMenu();
    connect(m_btnDomain, &QPushButton::clicked, this, &DictionaryWidget::chooseCollection);

    Core::ILazyTextView* view = m_lazyTextView->lazyTextView();
    view->setModel(m_descriptionModel);
    view->setItemSelectionMode(QAbstractItemView::SingleSelection);
    connect(view, &Core::ILazyTextView::userEvent, this, &DictionaryWidget::onUserEvent,
            Qt::UniqueConnection);

    m_splitterView->setChildrenCollapsible(true);
    // A size of 0 hides the book tabs, which works only while the children may collapse.
    // openBook() gives the tabs their height when a passage is opened.
    m_splitterView->setSizes({500, 0});
    // Wide enough for the lists' captions and a book's name with its count.
    m_splitter->setSizes({kListsWidth, qMax(100, width() - kListsWidth)});
    retranslate();

    const auto factory = Vesk::Search::IAbstractFactory::instance();
    if (!factory) {
        // problemMessage() names the missing engine before it looks at the status, so this value
        // only keeps a database problem from being claimed.
        m_status = DictionaryData::Loaded;
        m_indexMissing = true;
        updateMessage();
        return;
    }
    const QString indexPath = Vesk::Settings::getApplicationDirDataPath() + QStringLiteral("DictIndices");
    // An empty folder counts as missing too. The test runs before the index model is made, so it
    // describes the folder as it was found.
    m_indexMissing = !QDir(indexPath).exists() || QDir(indexPath).isEmpty();
    m_indexModel = factory->createIndexModel(indexPath);
    if (m_indexModel) {
        // The index model gets the same analyzer that search() gives to its queries, so both split
        // text by the same rules.
        m_indexModel->setDefaultAnalyzer(*m_analyzer);
        m_searchModel = factory->createSearchModel(m_indexModel.get());
    }
    if (m_searchModel) {
        // The smart pointer alone owns the search model. With a QObject parent as well, it would
        // be deleted twice.
        m_searchModel->setParent(nullptr);
        // Queued, so the slot runs later from the page's event loop and not inside search(), where
        // the count of pending searches is still being settled.
        connect(m_searchModel.get(), &Vesk::Search::ISearchProxyModel::searchResultsFinished, this,
                &DictionaryWidget::onSearchFinished, Qt::QueuedConnection);
        // The description reads the hit documents from an index model of its own.
        auto* description = new EntryDescriptionModel(m_searchModel.get(), this);
        description->setIndexModel(factory->createIndexModel(indexPath));
        view->setModel(description);
        // The empty placeholder goes only after the view has its successor. The member must then
        // follow, as onLoaded() and setEntries() write to it.
        delete m_descriptionModel;
        m_descriptionModel = description;
    }
    m_searchSettings = std::make_unique<Vesk::Search::SearchSettings>();
    m_searchSettings->highlightSettings = std::make_shared<Vesk::Search::HighlightSettings>();
    m_searchSettings->highlightSettings->reset(QStringLiteral("<span class='vesk-searchresult'>"),
                                               QStringLiteral("</span>"), 3, QStringLiteral("..."));
    m_searchSettings->highlightSettings->highlightFields << QStringLiteral("description")
                                                         << QStringLiteral("title");
    updateMessage();
    // The timer is bound to the page, so a page closed within the delay starts no load.
    QTimer::singleShot(kLoadDelayMs, this, &DictionaryWidget::initFromDB);
}

// The order matters: stop the search, cut its signals, then delete the child widgets.
DictionaryWidget::~DictionaryWidget()
{
    // A search still running ends before the models it reports to.
    if (auto* proxy = dynamic_cast<Vesk::Search::SuperSearchProxyModel*>(m_searchModel.get()))
        proxy->quit();
    if (m_searchModel)
        disconnect(m_searchModel.get(), nullptr, this, nullptr);
    // Members are destroyed before QWidget deletes its children. The child widgets, with the views
    // among them, therefore go here, while the search model still exists.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// The caller takes ownership; the constructor puts the result into m_analyzer. The first type is
// the general one, and the entries in fieldAnalyzerTypes give single fields rules of their own.
Analyzer* DictionaryWidget::getAnalyzer()
{
    auto* analyzer = new Analyzer(AnalyzerType(TokenizerType::StandardClean, StopWord::Keep, {TokenFilter(2)},
                                               TokenFilterFunctionType::Default));
    // Ids and page references are one term each. The engine knows no
    // tokenizer 0, and a query over every field would fail on it.
    const AnalyzerType term(TokenizerType::Keyword, StopWord::Default, AnalyzerType::defaultTokenFilters(),
                            TokenFilterFunctionType::Default);
    analyzer->fieldAnalyzerTypes.insert(QStringLiteral("id"), term);
    analyzer->fieldAnalyzerTypes.insert(QStringLiteral("bookID"), term);
    analyzer->fieldAnalyzerTypes.insert(QStringLiteral("descriptionPage"), term);
    // Head words under their normal form and their roots: a query word is
    // looked for in its normal form (forms of kind 4 come from no lexicon,
    // and a query of such forms alone finds nothing).
    analyzer->fieldAnalyzerTypes.insert(QStringLiteral("parentEntry"),
                                        AnalyzerType(TokenizerType::StandardClean, StopWord::Keep,
                                                     {TokenFilter(2), TokenFilter(5)},
                                                     TokenFilterFunctionType::Default));
    return analyzer;
}

// Tells whether the text uses query syntax itself. "light" does not, "light*" does, and so does
// "well-known", because a hyphen counts wherever it stands.
bool DictionaryWidget::hasQueryOperator(const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
            c == QLatin1Char('?') || c == QLatin1Char('~') || c == QLatin1Char('"'))
            return true;
    }
    return false;
}

// Text without operators is quoted and so searched as a phrase; text with operators goes in as
// typed. In DictionaryMode "light" with the root "lgt" gives parentEntry:("light")^10 root:(lgt),
// and "red light" gives parentEntry:("red light")^10 title:("red light")^5. In TextMode "light"
// gives title:("light")^10 description:("light"), while several words search the description
// alone. The ^ factors weigh a match in a head word or title above the rest.
QString DictionaryWidget::buildQuery(const QString& text, int mode, const QStringList& roots)
{
    // Counts the pieces between single spaces. Two spaces in a row add an empty piece, but only
    // "one" or "more than one" matters below.
    const int parts = text.split(QLatin1Char(' ')).size();
    const QString phrase = hasQueryOperator(text) ? text : QLatin1Char('"') + text + QLatin1Char('"');
    if (mode == DictionaryMode) {
        QString query = QStringLiteral("parentEntry:(%1)^10").arg(phrase);
        if (parts > 1)
            query += QStringLiteral(" title:(%1)^5").arg(phrase);
        else if (!roots.isEmpty())
            query += QStringLiteral(" root:(%1)").arg(roots.join(QLatin1Char(' ')));
        return query;
    }
    return parts > 1 ? QStringLiteral("description:(%1)").arg(phrase)
                     : QStringLiteral("title:(%1)^10 description:(%1)").arg(phrase);
}

// Builds the widget tree: the search bar on top, the message label under it, then a horizontal
// splitter with the lists on the left and, on the right, a vertical splitter with the description
// above the book tabs. Visible texts are left to retranslate(), so a change of language needs no
// new form.
void DictionaryWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Dictionary"));
    resize(741, 359);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("widget"));
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleType(bar, "veskBackgroundColor");
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setObjectName(QStringLiteral("horizontalLayout"));
    barLayout->setSpacing(5);
    barLayout->setContentsMargins(5, 5, 5, 5);
    auto* searchBox = new QWidget(bar);
    searchBox->setObjectName(QStringLiteral("widget_7"));
    // Laid out from right to left: the search line, added first, stands at the right, and the
    // buttons follow to its left.
    searchBox->setLayoutDirection(Qt::RightToLeft);
    auto* searchLayout = new QHBoxLayout(searchBox);
    searchLayout->setObjectName(QStringLiteral("horizontalLayout_6"));
    searchLayout->setSpacing(0);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    m_searchLineEdit = new QLineEdit(searchBox);
    m_searchLineEdit->setObjectName(QStringLiteral("searchLineEdit"));
    m_searchLineEdit->setFixedHeight(20);
    m_searchLineEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    setStyleType(m_searchLineEdit, "BookContextSearchEdit");
    searchLayout->addWidget(m_searchLineEdit);
    m_searchBtn = new QPushButton(searchBox);
    m_searchBtn->setObjectName(QStringLiteral("searchBtn"));
    m_searchBtn->setFixedSize(21, 20);
    m_searchBtn->setAutoDefault(true);
    setStyleType(m_searchBtn, "SearchSimilarBtn");
    searchLayout->addWidget(m_searchBtn);
    auto* buttons = new QWidget(searchBox);
    buttons->setObjectName(QStringLiteral("widget_12"));
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setObjectName(QStringLiteral("horizontalLayout_9"));
    buttonsLayout->setSpacing(5);
    buttonsLayout->setContentsMargins(5, 0, 0, 0);
    m_btnOperators = new QPushButton(buttons);
    m_btnOperators->setObjectName(QStringLiteral("btnOperators"));
    m_btnOperators->setMaximumSize(21, 20);
    setStyleType(m_btnOperators, "veskPushButton");
    buttonsLayout->addWidget(m_btnOperators);
    m_btnDomain = new QPushButton(buttons);
    m_btnDomain->setObjectName(QStringLiteral("btnDomain"));
    setStyleType(m_btnDomain, "veskPushButton");
    buttonsLayout->addWidget(m_btnDomain);
    searchLayout->addWidget(buttons);
    barLayout->addWidget(searchBox);
    verticalLayout->addWidget(bar);

    // What keeps the dictionary from working, when anything does.
    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setContentsMargins(8, 6, 8, 6);
    m_messageLabel->setStyleSheet(QStringLiteral("color: rgb(160, 40, 30);"));
    // A hidden label takes no room in the layout. updateMessage() shows it when there is something
    // to tell.
    m_messageLabel->hide();
    verticalLayout->addWidget(m_messageLabel);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget_2"));
    setStyleType(body, "veskBackgroundColor");
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, body);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setHandleWidth(1);
    bodyLayout->addWidget(m_splitter);

    // A widget made with a splitter as its parent becomes a pane at once, so the order of
    // construction sets the index. The lists are pane 0 and the right side is pane 1, as the
    // stretch factors below expect.
    auto* lists = new QWidget(m_splitter);
    lists->setObjectName(QStringLiteral("widget_3"));
    auto* listsLayout = new QVBoxLayout(lists);
    listsLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    listsLayout->setSpacing(0);
    // Clear of the window's edge, which the frame's border covers.
    listsLayout->setContentsMargins(6, 0, 6, 0);
    listsLayout->addWidget(
        captionedList(lists, QStringLiteral("widget_13"), &m_entryLabel, &m_entryListView));
    // The frame is kept in a member because the loading label is centred on it.
    m_rootFrame = captionedList(lists, QStringLiteral("widget_5"), &m_rootLabel, &m_rootListView);
    listsLayout->addWidget(m_rootFrame);
    listsLayout->addWidget(captionedList(lists, QStringLiteral("widget_6"), &m_bookLabel, &m_bookListView));
    m_entryLabel->setObjectName(QStringLiteral("entryLabel"));
    m_rootLabel->setObjectName(QStringLiteral("rootLabel"));
    m_bookLabel->setObjectName(QStringLiteral("bookLabel"));
    m_entryListView->setObjectName(QStringLiteral("entryListView"));
    m_rootListView->setObjectName(QStringLiteral("rootListView"));
    m_bookListView->setObjectName(QStringLiteral("bookListView"));

    auto* right = new QWidget(m_splitter);
    right->setObjectName(QStringLiteral("widget_4"));
    auto* rightLayout = new QHBoxLayout(right);
    rightLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_splitterView = new QSplitter(Qt::Vertical, right);
    m_splitterView->setObjectName(QStringLiteral("splitterView"));
    m_splitterView->setHandleWidth(1);
    rightLayout->addWidget(m_splitterView);
    // Made before the book tabs, so the description is pane 0 and the tabs are pane 1. openBook()
    // and the corner button slots give their sizes in this order.
    m_lazyTextView = new Core::LazyTextViewWidget(m_splitterView);
    m_lazyTextView->setObjectName(QStringLiteral("LazyTextView"));
    // A larger window widens the entries; the lists keep their width, as
    // their rows are short.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);

    // The book tabs: every cited passage opens in a tab of its own.
    m_relationContainer = new Core::ContainerWidget(m_splitterView);
    m_relationContainer->setObjectName(QStringLiteral("RelationContainer_container"));
    m_relationContainer->setLayoutDirection(Qt::RightToLeft);
    m_relationContainer->setAcceptParentBuddy(false);
    setStyleType(m_relationContainer, "veskBgTabWidget");
    auto* tabsLayout = new QVBoxLayout(m_relationContainer);
    tabsLayout->setObjectName(QStringLiteral("verticalLayout_222"));
    tabsLayout->setSpacing(6);
    tabsLayout->setContentsMargins(0, 11, 0, 0);
    m_tabWidget = new Core::TabWidget(m_relationContainer, false);
    m_tabWidget->setObjectName(QStringLiteral("tabWidget"));
    m_tabWidget->setElideMode(Qt::ElideRight);
    m_tabWidget->setUsesScrollButtons(false);
    m_tabWidget->setTabsClosable(true);
    m_tabWidget->setMovable(true);
    m_tabWidget->setProperty("plusButtonVisibility", false);
    m_tabWidget->setRemainLastTab(false);
    m_tabWidget->setCornerCloseButtonVisibility(true);
    auto* templatePage = new Document::DocumentTabWidget;
    templatePage->setObjectName(QStringLiteral("tab"));
    m_tabWidget->addTab(templatePage, QString());
    tabsLayout->addWidget(m_tabWidget);
    verticalLayout->addWidget(body);
    m_relationContainer->setBuddy(this);
    // The corner buttons of the tabs close them or give them the height.
    for (const char* name : {"RelationViewState_Btn", "RelationClose_Btn"}) {
        // findChild() returns null for a name the tab widget does not have; that button is passed
        // over.
        if (auto* button = m_tabWidget->findChild<QAbstractButton*>(QLatin1String(name)))
            addRelatedWidget(button, qstrcmp(name, "RelationClose_Btn") == 0
                                         ? Core::WidgetRole::RelationClose
                                         : Core::WidgetRole::RelationViewState);
    }
}

// Sets the fixed texts, at construction and again on a change of language. The names for results
// without a root or source are not touched here, as setEntries() reads them anew. The message is
// translated text too, so it is refreshed at the end.
void DictionaryWidget::retranslate()
{
    setWindowTitle(vesk::tr("Dictionary"));
    m_entryLabel->setText(vesk::tr("Entries"));
    m_rootLabel->setText(vesk::tr("Roots"));
    m_bookLabel->setText(vesk::tr("Resources"));
    m_btnOperators->setToolTip(vesk::tr("Operators"));
    m_btnOperators->setText(QStringLiteral("\u2731"));
    m_btnDomain->setText(vesk::tr("Domain"));
    m_btnDomain->setToolTip(vesk::tr("Domain"));
    m_searchBtn->setToolTip(vesk::tr("Search"));
    m_searchLineEdit->setPlaceholderText(vesk::tr("A word to look up"));
    Core::setLineEditClearButtonStyle(m_searchLineEdit);
    updateMessage();
}

void DictionaryWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The menu's actions carry translated text from the moment they are made, so they have to
        // be built again.
        createOperatorsMenu();
    }
    QWidget::changeEvent(event);
}

// Returns the first problem that applies, or an empty string when there is none. The order is
// engine, database, index: a page with both a damaged database and a missing index reports the
// database. Only Loaded goes on to the test of the index.
QString DictionaryWidget::problemMessage() const
{
    if (!Vesk::Search::IAbstractFactory::instance())
        return vesk::tr("The dictionary cannot search: no search engine is installed.");
    switch (m_status) {
    case DictionaryData::Missing:
        return vesk::tr("The dictionary cannot be opened: its database is missing.");
    case DictionaryData::NoKey:
        return vesk::tr(
            "The dictionary cannot be opened: its database is locked and no database key is set.");
    case DictionaryData::Unreadable:
        return vesk::tr(
            "The dictionary cannot be opened: its database is locked with another key or damaged.");
    case DictionaryData::Damaged:
        return vesk::tr("The dictionary cannot be read: its database is damaged.");
    case DictionaryData::Loaded:
        break;
    }
    if (m_indexMissing)
        return vesk::tr("The dictionary cannot search: its index is missing.");
    return QString();
}

void DictionaryWidget::updateMessage()
{
    if (!m_messageLabel)
        return;
    const QString message = problemMessage();
    m_messageLabel->setText(message);
    m_messageLabel->setVisible(!message.isEmpty());
}

void DictionaryWidget::initFromDB()
{
    const QString path = Vesk::Settings::getApplicationDirDataPath() + QStringLiteral("Dictionary.db");
    // The task touches nothing of the page; the watcher dies with the page,
    // so a page gone before the task ends hears nothing.
    auto* watcher = new QFutureWatcher<DictionaryData>(this);
    // Connected before setFuture(), so that a load which ends at once is still heard. The slot
    // runs on the page's thread.
    connect(watcher, &QFutureWatcher<DictionaryData>::finished, this, [this, watcher] {
        onLoaded(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run([path] { return DictionaryData::load(path); }));
}

// Takes the data by value, because it fills in the book names before storing them. What was read
// is stored whatever the status: a missing file brings empty tables, a damaged database perhaps
// part of them.
void DictionaryWidget::onLoaded(DictionaryData data)
{
    // The catalogue is asked here, on the GUI thread, as the rest of the
    // program does.
    for (auto it = data.bookTable.begin(); it != data.bookTable.end(); ++it) {
        try {
            auto* library = Vesk::Library::LibraryService::getInstance();
            if (const auto series = library->getSeries(it->seriesId)) {
                // A series without a short title goes by its title.
                it->name = series->shortTitle.isEmpty() ? library->getSeriesTitleInProject(it->seriesId)
                                                        : series->shortTitle;
                if (it->name.isEmpty())
                    it->name = QStringLiteral("???");
            }
        } catch (const std::exception&) {
            // An unreadable catalogue leaves "???".
        }
    }
    m_status = data.status;
    m_bookTable = data.bookTable;
    m_seriesBooks = data.seriesBooks;
    m_allSeries = data.allSeries;
    // The names must be complete by now, as the table is handed on here and onSearchFinished()
    // copies names out of m_bookTable.
    m_descriptionModel->setBooks(m_bookTable);
    m_completionModel->setItems(data.completions);
    m_loaded = true;
    updateMessage();
}

void DictionaryWidget::setSearchText(QString text)
{
    if (text.isEmpty())
        return;
    m_searchLineEdit->setText(text);
    // A hidden page only notes that a search is due, and showEvent() starts it. As setText()
    // replaces the line, the last of several texts set while hidden is the one looked up.
    if (isVisible())
        onSearchClicked();
    else
        m_pendingSearch = true;
}

void DictionaryWidget::showEvent(QShowEvent* event)
{
    if (m_pendingSearch) {
        // Cleared before the timer is set, so showing the page again does not repeat the search.
        // The text is read when the timer fires, after the show event is done.
        m_pendingSearch = false;
        QTimer::singleShot(kPendingSearchDelayMs, this, &DictionaryWidget::onSearchClicked);
    }
    QWidget::showEvent(event);
}

bool DictionaryWidget::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

// Drops the remembered completion and goes back to DictionaryMode, so Enter starts a fresh result
// list even after a search in the text.
void DictionaryWidget::itemReturned()
{
    m_completionIndex = QModelIndex();
    m_searchMode = DictionaryMode;
    onSearchClicked();
}

// Takes the text from the search line, normalizes it, asks for its roots when it is a single word,
// and starts the search in the current mode. Callers that want a certain mode must set
// m_searchMode first.
void DictionaryWidget::onSearchClicked()
{
    if (!m_searchModel)
        return;
    QString text = m_searchLineEdit->text().trimmed();
    // Changes `text` in place. The test for an empty text comes after it, because normalizing may
    // leave nothing of the input.
    Vesk::Utility::TextPreProcess::normalizeWordRef(text, Vesk::Utility::WordNormalizationSettings(0x0200));
    // An empty text would never end as a search.
    if (text.isEmpty())
        return;
    QStringList roots;
    // buildQuery() uses roots for a single word only, so they are not looked up for a phrase.
    if (!text.contains(QLatin1Char(' '))) {
        if (const auto factory = Vesk::Search::IAbstractFactory::instance()) {
            if (const auto function =
                    factory->tokenFilterFunctionInstance(TokenFilterFunctionType::Default)) {
                // The named string keeps the buffer behind c_str() alive during the call.
                const std::wstring word = text.toStdWString();
                roots = function->roots(word.c_str());
            }
        }
    }
    // Shown before the search starts, because search() hides it again when the start fails.
    showLoadingLabel();
    search(buildQuery(text, m_searchMode, roots));
}

// Starts a query, after ending one that still runs. It uses m_searchModel and m_searchSettings
// without a test, so it may be called only when the engine is there; onSearchClicked() checks the
// model.
void DictionaryWidget::search(const QString& queryText)
{
    m_lastQuery = queryText;
    Vesk::Search::Query query(queryText, *m_analyzer);
    const Vesk::Search::SearchQuery searchQuery(query, {});
    if (auto* proxy = dynamic_cast<Vesk::Search::SuperSearchProxyModel*>(m_searchModel.get())) {
        if (proxy->isRunning()) {
            // quit() asks the running search to end and wait() blocks until it has, so the model
            // does not work on two queries at once. A search model of another type gives a null
            // cast and skips this.
            proxy->quit();
            proxy->wait();
        }
    }
    // Counted before the start. When search() returns false the count is taken back, and the
    // loading label goes only if no other search is pending.
    ++m_pendingSearches;
    if (!m_searchModel->search(searchQuery, *m_searchSettings)) {
        --m_pendingSearches;
        if (m_pendingSearches == 0)
            hideLoadingLabel();
    }
}

// Turns the rows of the search model into m_results and refreshes the page. Rows without a
// document, and documents already taken, are left out.
void DictionaryWidget::onSearchFinished()
{
    // Only the last search started is read.
    m_pendingSearches = qMax(0, m_pendingSearches - 1);
    if (m_pendingSearches > 0)
        return;
    // A search in the text keeps the earlier results and adds to them. The kept ids stop a
    // document found by both searches from being listed twice.
    if (m_searchMode == DictionaryMode) {
        m_seenDocuments.clear();
        m_results.clear();
    }
    const int rows = m_searchModel->rowCount();
    for (int r = 0; r < rows; ++r) {
        const QModelIndex proxyIndex = m_searchModel->index(r, 0);
        const QModelIndex source = m_searchModel->mapToSource(proxyIndex);
        // The document is asked for at the source row first, and at the proxy row when the source
        // gives none.
        auto document = source.data(Vesk::DocumentRole).value<std::shared_ptr<Vesk::Search::Document>>();
        if (!document)
            document = proxyIndex.data(Vesk::DocumentRole).value<std::shared_ptr<Vesk::Search::Document>>();
        if (!document || m_seenDocuments.contains(document->getId()))
            continue;
        m_seenDocuments.insert(document->getId());
        EntryStruct e;
        e.proxyIndex = proxyIndex;
        e.group.id = document->getFieldValue(QStringLiteral("id"), QString()).toInt();
        // The number kept is that of the series, not of the book: "00042" becomes 42. Volumes of
        // one series therefore share one line in the book list. A book id missing from the table
        // leaves e.book as it was made.
        const auto book = m_bookTable.constFind(document->getFieldValue(QStringLiteral("bookID"), QString()));
        if (book != m_bookTable.constEnd()) {
            e.book.id = book->seriesId.toInt();
            e.book.name = book->name;
        }
        e.entry.id = document->getFieldValue(QStringLiteral("parentId"), QString()).toInt();
        e.entry.name = document->getFieldValue(QStringLiteral("parentEntry"), QString());
        e.roots = document->getFieldValues(QStringLiteral("root"));
        e.sourceRow = document->getId();
        m_results << e;
    }
    setEntries();
    hideLoadingLabel();
    // Shown first, since an earlier search may have hidden them. With exactly two rows, the second
    // being the group without a root, the list offers no real choice and is hidden again.
    m_rootLabel->show();
    m_rootListView->show();
    if (m_rootsModel->rowCount() <= 2 && m_rootsModel->rowCount() > 1 &&
        m_rootsModel->index(1, 0).data(ItemModel::KeyRole).toString() == m_withoutRootText) {
        m_rootLabel->hide();
        m_rootListView->hide();
    }
}

// Groups hits into rows by entry id, then into groups by group id, in the order of their first
// appearance. Out pointers may be null, and what they stand for is then not counted; `groups` is
// counted only together with `entryItems`. Example: three hits of entry 7, two in group 1 and one
// in group 2, give one row with two groups, *hits grows by 3, *groups by 2, and the entry's count
// is 2.
QVector<EntryRow> DictionaryWidget::groupRows(const QVector<EntryStruct>& structs, bool filtered, int* hits,
                                              int* groups, QVector<ItemModel::Item>* entryItems,
                                              QVector<ItemModel::Item>* rootItems,
                                              QMap<int, ItemModel::Item>* bookItems) const
{
    QVector<EntryRow> rows;
    QHash<int, int> rowOfEntry;
    // Runs once for each new group, not for each hit, so the counts of the books add up to the
    // number of groups. A group counts for the book of its first hit.
    const auto countBook = [&](const EntryStruct& e) {
        if (!bookItems)
            return;
        auto it = bookItems->find(e.book.id);
        if (it == bookItems->end()) {
            ItemModel::Item item = e.book;
            // A hit that cites no book counts under a name of its own.
            if (item.id == 0 && item.name.isEmpty())
                item.name = m_withoutSourceText;
            it = bookItems->insert(e.book.id, item);
        }
        ++it->count;
    };
    // Counts per hit and root: a hit with two roots raises both, so the counts may add up to more
    // than the number of hits. It writes through `rootItems` and is called only when that is set.
    const auto countRoot = [&](const QString& name) {
        for (ItemModel::Item& item : *rootItems) {
            if (item.name == name) {
                ++item.count;
                return;
            }
        }
        ItemModel::Item item;
        item.name = name;
        item.count = 1;
        rootItems->append(item);
    };
    for (const EntryStruct& e : structs) {
        // With no series selected nothing is filtered out. Skipped hits are left out of all
        // counts, as this comes before any counting.
        if (filtered && !m_selectedSeriesNumbers.isEmpty() && !m_selectedSeriesNumbers.contains(e.book.id))
            continue;
        if (hits)
            ++*hits;
        const EntryHit hit{e.book.id, QString(), e.proxyIndex, e.sourceRow};
        const auto found = rowOfEntry.constFind(e.entry.id);
        if (found == rowOfEntry.constEnd()) {
            if (entryItems)
                entryItems->append(e.entry);
            // The size before the append is the index of the row about to be added, so the insert
            // has to come first.
            rowOfEntry.insert(e.entry.id, rows.size());
            rows.append(EntryRow{e.entry.id, QString(), {EntryGroup{e.group.id, QString(), {hit}}}});
            countBook(e);
        } else {
            EntryRow& row = rows[*found];
            bool grouped = false;
            for (EntryGroup& group : row.groups) {
                if (group.id == e.group.id) {
                    group.hits.append(hit);
                    grouped = true;
                    break;
                }
            }
            if (!grouped) {
                row.groups.append(EntryGroup{e.group.id, QString(), {hit}});
                countBook(e);
            }
        }
        if (rootItems) {
            if (e.roots.isEmpty())
                countRoot(m_withoutRootText);
            for (const QString& root : e.roots)
                countRoot(root);
        }
    }
    if (entryItems) {
        // An entry item is appended together with its row, so both share an index when
        // `entryItems` starts empty. The counts wait until here because later hits can still add
        // groups to an earlier row.
        for (int i = 0; i < rows.size() && i < entryItems->size(); ++i) {
            (*entryItems)[i].count = rows.at(i).groups.size();
            if (groups)
                *groups += rows.at(i).groups.size();
        }
    }
    return rows;
}

// Groups m_results again under the current collection and shows them. In TextMode the rows go to
// appendEntries() and the lists keep their contents; otherwise the description and the three lists
// are filled anew.
void DictionaryWidget::setEntries()
{
    m_withoutRootText = vesk::tr("Without Root");
    m_withoutSourceText = vesk::tr("Without Source");
    int hits = 0;
    int groups = 0;
    QVector<ItemModel::Item> entryItems;
    QVector<ItemModel::Item> rootItems;
    QMap<int, ItemModel::Item> bookItems;
    m_rows = groupRows(m_results, true, &hits, &groups, &entryItems, &rootItems, &bookItems);
    if (m_searchMode == TextMode) {
        m_descriptionModel->appendEntries(m_rows);
        return;
    }
    // Added after grouping, so the row for searching in the text is in no list and no count. It
    // stays in m_rows and comes back when a list shows all results.
    m_rows.append(EntryRow{EntryRow::SearchInTextId, QString(), {}});
    m_descriptionModel->setEntries(m_rows);
    // New items can move a list's current row. The guard keeps the three slots from taking that
    // for a choice by the user.
    m_listGuard = true;
    m_entriesModel->setItems(entryItems);
    m_entriesModel->setTotal(groups);
    // The root list has hits as its total because roots are counted per hit, while entries and
    // books are counted per group.
    m_rootsModel->setItems(rootItems);
    m_rootsModel->setTotal(hits);
    // QMap yields the books in ascending order of their series number.
    m_booksModel->setItems(bookItems.values().toVector());
    m_booksModel->setTotal(groups);
    m_listGuard = false;
}

void DictionaryWidget::updateEntries(const QVector<EntryStruct>& subset)
{
    // Only the rows are wanted: all out pointers are null, so the lists keep the counts of the
    // whole search.
    m_descriptionModel->setEntries(groupRows(subset, false, nullptr, nullptr, nullptr, nullptr, nullptr));
}

void DictionaryWidget::clearOtherSelections(QListView* keep)
{
    // clear() drops the current row as well and so fires currentChanged, which the guard silences.
    // As no current row is left, a click on the same item later counts as a change again.
    m_listGuard = true;
    for (QListView* list : {m_entryListView, m_rootListView, m_bookListView}) {
        if (list != keep && list->selectionModel())
            list->selectionModel()->clear();
    }
    m_listGuard = false;
}

// Shows what was picked in one list and clears the choice in the others. `match` is called only
// before this method returns, so a caller may capture its own locals by reference.
void DictionaryWidget::showListChoice(QListView* list, bool all,
                                      const std::function<bool(const EntryStruct&)>& match)
{
    if (all) {
        // m_rows was grouped under the chosen collection and ends with the row for searching in
        // the text; a subset has neither.
        m_descriptionModel->setEntries(m_rows);
    } else {
        // A choice shows all results of the item: the collection does not
        // narrow it.
        QVector<EntryStruct> subset;
        for (const EntryStruct& e : qAsConst(m_results))
            if (match(e))
                subset << e;
        updateEntries(subset);
    }
    clearOtherSelections(list);
}

void DictionaryWidget::entryCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (m_listGuard || !current.isValid())
        return;
    // The key is the entry's id; -1 stands for all entries.
    const int key = current.data(ItemModel::KeyRole).toInt();
    showListChoice(m_entryListView, key == -1, [key](const EntryStruct& e) { return e.entry.id == key; });
}

void DictionaryWidget::rootCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (m_listGuard || !current.isValid())
        return;
    // An empty key stands for all roots. Results without a root have none to compare, so they are
    // known by the translated name their item was given.
    const QString key = current.data(ItemModel::KeyRole).toString();
    const bool withoutRoot = key == m_withoutRootText;
    showListChoice(m_rootListView, key.isEmpty(), [&](const EntryStruct& e) {
        return withoutRoot ? e.roots.isEmpty() : e.roots.contains(key);
    });
}

void DictionaryWidget::bookCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (m_listGuard || !current.isValid())
        return;
    // The key is the series number that onSearchFinished() stored; -1 stands for all books.
    const int key = current.data(ItemModel::KeyRole).toInt();
    showListChoice(m_bookListView, key == -1, [key](const EntryStruct& e) { return e.book.id == key; });
}

// Narrows the page to the given series without a new search: m_results keeps all hits, and
// setEntries() leaves out those outside the choice. Ids are compared as numbers, so "00042"
// matches a book id of 42. An empty list lifts the filter.
void DictionaryWidget::setSelectedSeries(const QStringList& series)
{
    m_selectedSeries = series;
    m_selectedSeriesNumbers.clear();
    for (const QString& id : series)
        m_selectedSeriesNumbers.insert(id.toInt(), id);
    setEntries();
}

void DictionaryWidget::chooseCollection()
{
    // No selection means no filter, so the dialog opens with all series chosen. The filter itself
    // reads m_selectedSeriesNumbers, which changes only when the dialog is accepted.
    if (m_selectedSeries.isEmpty())
        m_selectedSeries = m_allSeries;
    using Vesk::Library::FieldName;
    Library::DomainDialog dialog(
        m_selectedSeries, m_allSeries, false, this,
        {FieldName(2), FieldName(3), FieldName(4), FieldName(6), FieldName(7), FieldName(12)});
    dialog.setAllwayseFilterEnabled(true);
    if (dialog.exec() == 1)
        setSelectedSeries(dialog.getSelectedBooks());
}

void DictionaryWidget::createOperatorsMenu()
{
    m_operators.clear();
    const QString symbols[] = {QStringLiteral("+"), QStringLiteral("-"),    QStringLiteral("*"),
                               QStringLiteral("?"), QStringLiteral("\"\""), QStringLiteral("\" \"~")};
    // Names and symbols are paired by index. A new operator needs an entry in both arrays, at the
    // same place, and a higher bound here.
    for (int i = 0; i < 6; ++i)
        m_operators.append({QString::fromLatin1(kOperatorNames[i]), symbols[i]});
    // The menu and its connection are made once, and later calls only replace the actions. A
    // second connection would insert a symbol twice.
    if (!m_operatorsMenu) {
        m_operatorsMenu = new QMenu(this);
        m_operatorsMenu->setObjectName(QStringLiteral("operatorsMenu"));
        Core::MenuSettings::setMenuDirectionStylesheet(m_operatorsMenu, QLocale().textDirection(),
                                                       Core::CheckMenu, true);
        connect(m_operatorsMenu, &QMenu::triggered, this,
                [this](QAction* action) { m_searchLineEdit->insert(action->data().toString()); });
    }
    m_operatorsMenu->clear();
    for (const auto& op : qAsConst(m_operators)) {
        // The label joins the translated name and the symbol, as in "Being Word : +". The data
        // holds the symbol alone, which is what goes in at the cursor.
        QAction* action = m_operatorsMenu->addAction(vesk::tr(op.first.toUtf8().constData()) +
                                                     QStringLiteral(" : ") + op.second);
        action->setData(op.second);
    }
    m_btnOperators->setMenu(m_operatorsMenu);
}

// Handles an event from the description view, given as text: an action, then its arguments,
// separated by commas. Opening a book passes the arguments on. "searchInText" runs the current
// text of the search line again in TextMode. Other actions are ignored.
void DictionaryWidget::onUserEvent(QVariant eventData)
{
    QStringList parts = eventData.toString().split(QLatin1Char(','));
    if (parts.isEmpty())
        return;
    const QString action = parts.takeFirst();
    if (action == Core::kOpenBookAction) {
        openBook(parts);
    } else if (action == QLatin1String("searchInText")) {
        m_searchMode = TextMode;
        onSearchClicked();
    }
}

// Opens a cited passage in a tab and selects it. The arguments are series, volume, section, page,
// start and end: 42,3,1,17,5,12 means series "00042", volume 3, section 1, page 17, and 12 - 5 = 7
// as the length from 5. A missing volume becomes -1, a missing section 1, and a missing end equals
// the start.
void DictionaryWidget::openBook(const QStringList& p)
{
    const auto part = [&](int i) { return i < p.size() ? p.at(i) : QString(); };
    const QString series = DictionaryData::paddedSeriesId(part(0));
    const int volume = p.size() > 1 ? p.at(1).toInt() : -1;
    const int section = p.size() > 2 ? p.at(2).toInt() : 1;
    const int page = part(3).trimmed().toInt();
    QString bookId;
    try {
        bookId = Vesk::Document::PhraseIndex::documentIdOf(series, volume);
    } catch (const std::exception&) {
    }
    // Also reached when the lookup threw, as the id is then still empty. No tab is opened.
    if (bookId.isEmpty())
        return;
    const int start = part(4).toInt();
    const int end = p.size() > 5 ? p.at(5).toInt() : start;
    auto* view = dynamic_cast<Document::DocumentWidget*>(m_tabWidget->addNewTabById(bookId));
    if (!view)
        return;
    auto* model = qobject_cast<Vesk::Document::Model*>(view->model());
    const auto document = model ? model->getDocument() : nullptr;
    if (!document)
        return;
    // Done only once the document is there, so a failed opening does not uncover the tabs. A tab
    // area of more than 50 pixels keeps its height; a smaller or hidden one gets half.
    const QList<int> sizes = m_splitterView->sizes();
    if (sizes.size() < 2 || sizes.at(1) <= 50)
        m_splitterView->setSizes({m_splitterView->height() / 2, m_splitterView->height() / 2});
    // A passage that ends before it starts is an empty one.
    const auto range =
        Vesk::Document::PhraseIndex::findRange(*document, section, page, start, qMax(0, end - start));
    // When the passage is not found, the tab stays open without a selection.
    if (!range)
        return;
    view->scrollToRange(range, QAbstractItemView::EnsureVisible);
    view->setSelectionRange(range);
}

// Connects a corner button to the slot for its role. Objects that are no buttons, and other roles,
// are ignored. The unique connection makes a repeated call harmless, where a second one would run
// the slot twice per click.
void DictionaryWidget::addRelatedWidget(QObject* widget, Core::WidgetRole role)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button)
        return;
    if (role == Core::WidgetRole::RelationViewState)
        connect(button, &QAbstractButton::clicked, this, &DictionaryWidget::onRelationViewState,
                Qt::UniqueConnection);
    else if (role == Core::WidgetRole::RelationClose)
        connect(button, &QAbstractButton::clicked, this, &DictionaryWidget::onRelationClose,
                Qt::UniqueConnection);
}

// `on` is the button's checked state: checked gives the tabs the height, unchecked shares it
// evenly. While the children may not collapse, the size of 0 leaves the description at its
// smallest height instead of hiding it.
void DictionaryWidget::onRelationViewState(bool on)
{
    const int height = m_splitterView->height();
    m_splitterView->setChildrenCollapsible(!on);
    if (on)
        m_splitterView->setSizes({0, height});
    else
        m_splitterView->setSizes({height / 2, height / 2});
}

void DictionaryWidget::onRelationClose()
{
    // onRelationViewState() may have switched collapsing off, and the tabs would then stop at
    // their smallest height instead of vanishing. The tabs themselves are not closed, only hidden.
    m_splitterView->setChildrenCollapsible(true);
    m_splitterView->setSizes({m_splitterView->height(), 0});
}

void DictionaryWidget::showLoadingLabel()
{
    m_loadingLabel->show();
    m_loadingLabel->raise();
    // The label's size comes from the movie's picture, so the movie starts before the label is
    // sized, and the label is sized before it is centred.
    m_loadingMovie->start();
    m_loadingLabel->adjustSize();
    // In a frame of 160 by 100 a label of 32 by 32 goes to (79, 49) - (15, 15) = (64, 34).
    m_loadingLabel->move(m_rootFrame->rect().center() - m_loadingLabel->rect().center());
}

void DictionaryWidget::hideLoadingLabel()
{
    m_loadingLabel->hide();
    // Stopped as well as hidden, since a running movie would go on decoding frames and setting
    // them on the unseen label.
    m_loadingMovie->stop();
}

} // namespace Vesk::UI::Dictionary
