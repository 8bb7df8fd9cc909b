/*
 * Builds a form for looking up words and their roots, with two tabs that each hold a filter field
 * over a pair of lists, and fills it from a database. The form itself knows no SQL: each list is
 * given a model and a function that refills it. Typing filters the first list of a tab, a
 * selection there refills the second, and the footer shows the choice. A double click and the
 * Select button send a choice out by the same signal, with roots wrapped in # marks.
 */
#include "Vesk/UI/Core/WordList/WordListForm.h"

#include "core/i18n/Translation.h"
#include "core/text/TextPreProcess.h"
#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"
#include "Vesk/UI/Core/Utility/Utility.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScroller>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace Vesk::UI::Core {

namespace {

// Shared by the filter fields and the queries, so that typed and looked-up texts are normalised
// alike.
const Utility::WordNormalizationSettings kNormalization(0x0200);

QFrame* line(QWidget* parent, const char* name, QFrame::Shape shape)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setProperty("veskStyleSheetType", QStringLiteral("veskHorizontalLine"));
    return frame;
}

} // namespace

WordListItemDelegate::WordListItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void WordListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    // Keeps changes that the base class makes to pen, font or clipping from reaching whatever is
    // painted next.
    painter->save();
    QStyledItemDelegate::paint(painter, option, index);
    painter->restore();
}

QSize WordListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!option.widget)
        return QStyledItemDelegate::sizeHint(option, index);
    // All rows share one height, taken from a document with a single blank in the first measured
    // row's font and kept in m_rowHeight, where 0 means not yet measured. A long list then needs
    // no text layout per row, but a later change of font or style sheet does not alter the height.
    if (m_rowHeight == 0) {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        QTextDocument document;
        document.setDefaultStyleSheet(option.widget->styleSheet());
        document.setDefaultFont(item.font);
        document.setHtml(QStringLiteral(" "));
        m_rowHeight = int(document.size().height());
    }
    return QSize(option.widget->width(), m_rowHeight);
}

QListView* WordListForm::makeList(QWidget* parent, const char* name)
{
    // The parent must already have a layout, since the list's container is added to it at the end.
    // A view does not own its delegate, so the list is made the delegate's parent.
    auto* scroll = new ScrollContainerWidget(parent);
    auto* list = new QListView(scroll);
    list->setObjectName(QLatin1String(name));
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(list->viewport(), QScroller::TouchGesture);
    list->setItemDelegate(new WordListItemDelegate(list));
    parent->layout()->addWidget(scroll);
    return list;
}

WordListForm::WordListForm(QWidget* parent) : FrameWidget(parent, false)
{
    setObjectName(QStringLiteral("WordListForm"));
    resize(497, 487);
    setMinimumSize(330, 300);
    // Mouse tracking is not inherited, so the containers laid over the form switch it on as well;
    // otherwise moves without a pressed button would go unreported there.
    setMouseTracking(true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bgFrame = new QWidget(this);
    bgFrame->setObjectName(QStringLiteral("bgFramWidget"));
    bgFrame->setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    bgFrame->setMouseTracking(true);
    root->addWidget(bgFrame);
    auto* bgLayout = new QVBoxLayout(bgFrame);
    bgLayout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(bgFrame);
    frame->setObjectName(QStringLiteral("frameWidget"));
    frame->setMouseTracking(true);
    bgLayout->addWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    auto* background = new QWidget(frame);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    background->setMinimumWidth(300);
    background->setProperty("veskStyleSheetType", QStringLiteral("veskBgTabWidget"));
    background->setMouseTracking(true);
    frameLayout->addWidget(background);
    auto* backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);

    m_tabs = new QTabWidget(background);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    // The direction passes on to child widgets, so the tabs and the columns within them run from
    // right to left: the list called left in the code below stands on the right.
    m_tabs->setLayoutDirection(Qt::RightToLeft);
    m_tabs->setProperty("veskStyleSheetType", QStringLiteral("veskTab"));
    backgroundLayout->addWidget(m_tabs);

    // One tab: a filter bar over two labelled lists.
    auto makeTab = [this](const char* name, const char* filterName, const char* lineName, const char* buttonName,
                          QLineEdit** filterLine, QLabel** leftLabel, QLabel** rightLabel, QListView** left,
                          QListView** right, const char* leftName, const char* rightName) {
        auto* tab = new QWidget();
        tab->setObjectName(QLatin1String(name));
        auto* tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(0, 0, 0, 0);
        tabLayout->setSpacing(0);
        auto* filterBar = new QWidget(tab);
        filterBar->setObjectName(QLatin1String(filterName));
        filterBar->setFixedHeight(36);
        filterBar->setProperty("veskStyleSheetType", QStringLiteral("veskBgTabWidget"));
        auto* filterLayout = new QHBoxLayout(filterBar);
        filterLayout->setContentsMargins(9, 5, 9, 5);
        *filterLine = new QLineEdit(filterBar);
        (*filterLine)->setObjectName(QLatin1String(lineName));
        (*filterLine)->setProperty("veskStyleSheetType", QStringLiteral("BookContextSearchEdit"));
        auto* searchButton = new QPushButton(filterBar);
        searchButton->setObjectName(QLatin1String(buttonName));
        searchButton->setProperty("veskStyleSheetType", QStringLiteral("SearchSimilarBtn"));
        filterLayout->addWidget(*filterLine);
        filterLayout->addWidget(searchButton);
        filterLayout->addStretch();
        tabLayout->addWidget(filterBar);

        auto* columns = new QWidget(tab);
        auto* columnsLayout = new QHBoxLayout(columns);
        columnsLayout->setSpacing(4);
        columnsLayout->setContentsMargins(9, 5, 9, 5);
        // Hands the new label and list back through the given pointers. The box needs its layout
        // before makeList is called, which adds to its parent's layout.
        auto makeColumn = [&](QLabel** label, QListView** list, const char* listName) {
            auto* box = new QWidget(columns);
            box->setProperty("veskStyleSheetType", QStringLiteral("veskGroupBoxBackgroundColor"));
            auto* boxLayout = new QVBoxLayout(box);
            boxLayout->setSpacing(3);
            boxLayout->setContentsMargins(0, 0, 0, 0);
            *label = new QLabel(box);
            boxLayout->addWidget(*label);
            boxLayout->addWidget(line(box, "line", QFrame::HLine));
            *list = makeList(box, listName);
            columnsLayout->addWidget(box);
        };
        makeColumn(leftLabel, left, leftName);
        columnsLayout->addWidget(line(columns, "line_2", QFrame::VLine));
        makeColumn(rightLabel, right, rightName);
        tabLayout->addWidget(columns);
        // The tab widget becomes the owner of the page. The title stays empty until setDynamicText
        // sets it.
        m_tabs->addTab(tab, QString());
        // The icon beside the filter applies the filter at once.
        return searchButton;
    };
    // The first list of a tab is the filtered one, roots here and words in the second tab; the
    // other shows what belongs to the selection. In the label arrays, index 0 is this tab and 1
    // the second.
    QPushButton* rootSearch = makeTab("tab_roots", "filterBgWidget", "lineEdit_root", "searchBtn_2", &m_rootLine,
                                      &m_rootsLabel[0], &m_wordsLabel[0], &m_roots, &m_rootWords, "listView_roots",
                                      "listView_root_words");
    QPushButton* wordSearch = makeTab("tab_words", "filterBgWidget2", "lineEdit_word", "searchBtn", &m_wordLine,
                                      &m_wordsLabel[1], &m_rootsLabel[1], &m_words, &m_wordRoots, "listView_words",
                                      "listView_words_2");
    m_roots->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    m_rootWords->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);

    m_unavailable = new QLabel(background);
    m_unavailable->setObjectName(QStringLiteral("unavailableLabel"));
    m_unavailable->setWordWrap(true);
    m_unavailable->hide();
    backgroundLayout->addWidget(m_unavailable);

    auto* footer = new QWidget(frame);
    footer->setObjectName(QStringLiteral("buttonsBgWidget"));
    footer->setFixedHeight(34);
    footer->setProperty("veskStyleSheetType", QStringLiteral("veskFooterBgWidget"));
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setSpacing(3);
    footerLayout->setContentsMargins(9, 5, 9, 9);
    m_selectedCaption = new QLabel(footer);
    m_selectedCaption->setObjectName(QStringLiteral("labelSelectedItem"));
    m_selected = new QLabel(footer);
    m_selected->setObjectName(QStringLiteral("label_root"));
    m_select = new QPushButton(footer);
    m_select->setObjectName(QStringLiteral("selectBtn_root"));
    m_select->setMinimumWidth(100);
    m_select->setProperty("veskStyleSheetType", QStringLiteral("veskPushButton"));
    m_select->setDefault(true);
    // Stays off until showRoot or showWord has a text to send.
    m_select->setEnabled(false);
    footerLayout->addWidget(m_selectedCaption);
    footerLayout->addWidget(m_selected);
    footerLayout->addStretch();
    footerLayout->addWidget(m_select);
    frameLayout->addWidget(footer);

    // The slots read the field themselves, so signals with different arguments can share them.
    connect(m_rootLine, &QLineEdit::textChanged, this, &WordListForm::onRootsLineEditTextChanged);
    connect(m_rootLine, &QLineEdit::returnPressed, this, &WordListForm::onRootsLineEditTextChanged);
    connect(rootSearch, &QPushButton::clicked, this, &WordListForm::onRootsLineEditTextChanged);
    connect(m_wordLine, &QLineEdit::textChanged, this, &WordListForm::onWordsLineEditTextChanged);
    connect(wordSearch, &QPushButton::clicked, this, &WordListForm::onWordsLineEditTextChanged);
    connect(m_words, &QListView::doubleClicked, this, &WordListForm::onWordListDoubleClicked);
    connect(m_rootWords, &QListView::doubleClicked, this, &WordListForm::onWordListDoubleClicked);
    connect(m_roots, &QListView::doubleClicked, this, &WordListForm::onRootListDoubleClicked);
    connect(m_wordRoots, &QListView::doubleClicked, this, &WordListForm::onRootListDoubleClicked);
    connect(m_select, &QPushButton::clicked, this, &WordListForm::onSelectRootBtnClicked);

    setMinimizedButtonVisibility(false);
    setMaximizedButtonVisibility(false);
    enableEscapeKey(true);
    m_wordLine->setFocus();
    m_tabs->setCurrentIndex(0);
    m_tabs->setCornerWidget(createMarginTabWidget(m_tabs), Qt::TopLeftCorner);
    // Comes last because it writes to the tabs, labels and button made above.
    setDynamicText();
}

WordListForm::~WordListForm() = default;

void WordListForm::setDynamicText()
{
    setWindowTitle(vesk::tr("Words/Roots List"));
    m_tabs->setTabText(0, vesk::tr("Root"));
    m_tabs->setTabText(1, vesk::tr("Word"));
    for (QLabel* label : m_rootsLabel)
        label->setText(vesk::tr("stems"));
    for (QLabel* label : m_wordsLabel)
        label->setText(vesk::tr("words"));
    m_selectedCaption->setText(vesk::tr("Selected:"));
    m_select->setText(vesk::tr("Select"));
}

void WordListForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setDynamicText();
    FrameWidget::changeEvent(event);
}

void WordListForm::setRootListModel(QAbstractItemModel* model, FilterFunction function)
{
    m_rootsFilter = std::move(function);
    // setModel gives the view a new selection model, so the connection has to follow it and be
    // made again for each model. The view does not take ownership of the model. The function may
    // be empty, in which case the handlers skip it. The other three setters follow the same order.
    m_roots->setModel(model);
    connect(m_roots->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &WordListForm::onRootsSelectionChange);
}

void WordListForm::setWordListModel(QAbstractItemModel* model, FilterFunction function)
{
    m_wordsFilter = std::move(function);
    m_words->setModel(model);
    connect(m_words->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &WordListForm::onWordsSelectionChange);
}

void WordListForm::setRootofWordListModel(QAbstractItemModel* model, FilterFunction function)
{
    m_rootsOfWord = std::move(function);
    m_wordRoots->setModel(model);
    connect(m_wordRoots->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &WordListForm::onWordRootsSelectionChange);
}

void WordListForm::setWordofRootListModel(QAbstractItemModel* model, FilterFunction function)
{
    m_wordsOfRoot = std::move(function);
    m_rootWords->setModel(model);
    connect(m_rootWords->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &WordListForm::onRootWordsSelectionChange);
}

void WordListForm::setUnavailable(const QString& message)
{
    m_unavailable->setText(message);
    // An empty message means that the lists can be used: it hides the label and enables the tabs.
    // Other texts do the opposite.
    m_unavailable->setVisible(!message.isEmpty());
    m_tabs->setEnabled(message.isEmpty());
}

QString& WordListForm::toSqliteWildCard(QString& text)
{
    // In LIKE, _ stands for exactly one character and % for a run of any length, even none. The
    // Arabic question mark U+061F counts as ?. So "ab?d*" becomes "ab_d%". The text is changed in
    // place and returned for convenience.
    text.replace(QLatin1Char('?'), QLatin1Char('_'));
    text.replace(QChar(0x061F), QLatin1Char('_'));
    text.replace(QLatin1Char('*'), QLatin1Char('%'));
    return text;
}

QString WordListForm::getSelectedWord() const
{
    // The footer label itself holds the choice, so what showRoot or showWord put there is just
    // what the Select button sends, # marks included.
    return m_selected->text();
}

void WordListForm::showRoot(const QString& root)
{
    // The marks tell a root from a word: root "abc" is shown and sent as "#abc#", whereas showWord
    // leaves its text bare. An empty root clears the label instead of leaving "##", and disables
    // the button.
    m_selected->setText(root.isEmpty() ? QString() : QStringLiteral("#%1#").arg(root));
    m_select->setEnabled(!root.isEmpty());
}

void WordListForm::showWord(const QString& word)
{
    m_selected->setText(word);
    m_select->setEnabled(!word.isEmpty());
}

void WordListForm::onRootsLineEditTextChanged()
{
    // The % at both ends lets the typed text match anywhere; an empty field gives "%%", which as a
    // LIKE pattern matches every text. Normalising comes before toSqliteWildCard, so it sees ? and
    // * as they were typed.
    QString text = QLatin1Char('%') + m_rootLine->text() + QLatin1Char('%');
    Utility::TextPreProcess::normalizeWordRef(text, kNormalization);
    toSqliteWildCard(text);
    // The function refills the model. A model reset drops the selection without a currentChanged
    // signal, so the footer has to be cleared by hand afterwards.
    if (m_rootsFilter)
        m_rootsFilter(text);
    m_roots->scrollToTop();
    // Nothing chosen is left to send.
    showRoot(QString());
}

void WordListForm::onWordsLineEditTextChanged()
{
    QString text = QLatin1Char('%') + m_wordLine->text() + QLatin1Char('%');
    Utility::TextPreProcess::normalizeWordRef(text, kNormalization);
    toSqliteWildCard(text);
    if (m_wordsFilter)
        m_wordsFilter(text);
    m_words->scrollToTop();
}

void WordListForm::onRootsSelectionChange(const QModelIndex& current, const QModelIndex&)
{
    // An invalid current index yields an empty text, which clears the footer and runs the lookup
    // with that empty text.
    const QString root = current.data(Qt::DisplayRole).toString();
    showRoot(root);
    if (m_wordsOfRoot)
        m_wordsOfRoot(root);
    m_rootWords->scrollToTop();
}

void WordListForm::onWordsSelectionChange(const QModelIndex& current, const QModelIndex&)
{
    const QString word = current.data(Qt::DisplayRole).toString();
    showWord(word);
    if (m_rootsOfWord)
        m_rootsOfWord(word);
}

void WordListForm::onWordRootsSelectionChange(const QModelIndex& current, const QModelIndex&)
{
    // Selections in the second list of a tab change only the footer. Refilling the first list from
    // here would drop the selection that the second one depends on.
    showRoot(current.data(Qt::DisplayRole).toString());
}

void WordListForm::onRootWordsSelectionChange(const QModelIndex& current, const QModelIndex&)
{
    showWord(current.data(Qt::DisplayRole).toString());
}

void WordListForm::onWordListDoubleClicked(const QModelIndex& index)
{
    emit wordRootItemDbClicked(index.data(Qt::DisplayRole).toString());
}

void WordListForm::onRootListDoubleClicked(const QModelIndex& index)
{
    // Builds the same form as showRoot, so a double click sends a root just as the Select button
    // would.
    emit wordRootItemDbClicked(QStringLiteral("#%1#").arg(index.data(Qt::DisplayRole).toString()));
}

void WordListForm::onSelectRootBtnClicked()
{
    emit wordRootItemDbClicked(getSelectedWord());
}

void fillWordListForm(WordListForm* form, const QSqlDatabase& db)
{
    // The functions keep the connection's name and look it up at each call, so the connection must
    // stay registered under that name for as long as the form is used.
    const QString connection = db.connectionName();
    // Each call runs its statement afresh with the normalised text bound.
    auto filter = [connection](QSqlQueryModel* model, const QString& statement) {
        return [connection, model, statement](const QString& text) {
            // With false, a closed connection is not opened here; the query then fails and the
            // list ends up empty.
            QSqlQuery query(QSqlDatabase::database(connection, false));
            query.prepare(statement);
            // Filter patterns arrive normalised already, but the selection handlers pass the text
            // as displayed, which must be normalised to equal a value in WordNormal or RootNormal.
            query.addBindValue(Utility::TextPreProcess::normalizeWord(text, kNormalization));
            query.exec();
            model->setQuery(query);
        };
    };
    // The form is the parent of the models and also holds the functions that point to them. The
    // first two models start with all rows, since a filter runs only once the user types or
    // clicks; the other two stay empty until something is selected.
    auto* words = new QSqlQueryModel(form);
    auto* roots = new QSqlQueryModel(form);
    auto* rootsOfWord = new QSqlQueryModel(form);
    auto* wordsOfRoot = new QSqlQueryModel(form);
    // The spellings of a word are keys of their own, all offering the word
    // once.
    words->setQuery(QStringLiteral("SELECT Word FROM Words GROUP BY Word ORDER BY MIN(Id) ASC"), db);
    roots->setQuery(QStringLiteral("SELECT Root FROM Roots ORDER BY Id ASC"), db);
    form->setRootListModel(roots,
                           filter(roots, QStringLiteral("SELECT root FROM Roots WHERE RootNormal LIKE ? ORDER BY Id ASC")));
    // Grouping lists a word once, at the place of its lowest Id: with x under Ids 4 and 9 and y
    // under 7, x comes before y.
    form->setWordListModel(
        words, filter(words, QStringLiteral("SELECT Word FROM Words WHERE WordNormal LIKE ? GROUP BY Word "
                                            "ORDER BY MIN(Id) ASC")));
    // WordsRoots links the Ids of words and roots. The match is exact here and in the reverse
    // lookup below, because the text is a whole selected entry and not a pattern.
    form->setRootofWordListModel(
        rootsOfWord, filter(rootsOfWord, QStringLiteral("SELECT Root FROM Words JOIN WordsRoots ON WordId = Words.Id "
                                                        "JOIN Roots ON RootId = Roots.Id WHERE WordNormal = ? "
                                                        "ORDER BY Roots.Id ASC")));
    form->setWordofRootListModel(
        wordsOfRoot,
        filter(wordsOfRoot, QStringLiteral("SELECT Word FROM Roots JOIN WordsRoots ON RootId = Roots.Id "
                                           "JOIN Words ON WordId = Words.Id WHERE RootNormal = ? "
                                           "GROUP BY Word ORDER BY MIN(Words.Id) ASC")));
}

} // namespace Vesk::UI::Core
