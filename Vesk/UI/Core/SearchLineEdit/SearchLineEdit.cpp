/*
 * Turns what the user types, in one line or in four boxes, into a single query text and hands it
 * out through search(). Typing in any box runs onSimpleSearchTextChange, which updates the
 * buttons, while a click or Return goes through requestSearch, where searchTextProblem can stop
 * the text and put a message under the line instead. The two modes share no text: it is joined or
 * split each time the user switches panels. The owner reports back through setProgressValue, and
 * m_progress below 100 is what makes the same buttons cancel instead of search. Settings come in
 * through reset, which has to store them before it refreshes captions and button states, because
 * those are worked out from m_settings.
 */
#include "Vesk/UI/Core/SearchLineEdit/SearchLineEdit.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "platform/db/SqlCipher.h"
#include "Vesk/UI/Core/AutoCompleter/AutoCompleter.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"
#include "Vesk/UI/Core/SearchLineEdit/AdvanceText.h"
#include "Vesk/UI/Core/SearchOperators/SearchOperatorsWidget.h"
#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"
#include "Vesk/UI/Core/WordList/WordListForm.h"

#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <exception>

namespace Vesk::UI::Core {

namespace {

// The question mark typed on an Arabic keyboard. The query syntax uses the ASCII "?" as a
// wildcard, so this one is converted wherever text enters a box.
const QChar kArabicQuestionMark(0x061F);
const QString kWordsRootsConnection = QStringLiteral("SearchLineEdit RootsWords DB");

// Translates a text that arrives at run time from the settings, which hold it untranslated so that
// it can be translated again after a language change. The temporary UTF-8 buffer lives until the
// end of the full expression, so the pointer stays valid during the call.
QString translated(const QString& text)
{
    return vesk::tr(text.toUtf8().constData());
}

} // namespace

QString searchTextProblem(const QString& text)
{
    // The length is counted in UTF-16 units: 1000 pass, 1001 do not, and a character outside the
    // basic plane counts as two. Testing it first spares the scan below on a huge paste.
    if (text.size() > kMaxSearchTextLength)
        return vesk::tr("The search text is too long: at most %L1 characters are searched.")
            .arg(kMaxSearchTextLength);
    bool inPhrase = false;
    bool hasWord = false;
    int depth = 0;
    // A final depth of 0 does not prove that the brackets match: ")a(" goes to -1 and back to 0.
    // This flag remembers that the depth once fell below zero.
    bool unbalanced = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            // Skipping the next character keeps an escaped quotation mark or bracket from changing
            // the state, and makes it count as a word. A backslash at the very end moves i to the
            // size, so it escapes nothing and adds no word.
            ++i; // an escaped character is text
            hasWord = hasWord || i < text.size();
            continue;
        }
        // Brackets inside a phrase are plain text and leave the depth alone, so "(" between two
        // quotation marks needs no partner. Letters and digits count as a word inside a phrase as
        // well as outside.
        if (c == QLatin1Char('"'))
            inPhrase = !inPhrase;
        else if (c.isLetterOrNumber())
            hasWord = true;
        else if (!inPhrase && c == QLatin1Char('('))
            ++depth;
        else if (!inPhrase && c == QLatin1Char(')') && --depth < 0)
            unbalanced = true;
    }
    if (inPhrase)
        return vesk::tr("A quotation mark is not closed: write a phrase between two quotation marks.");
    if (unbalanced || depth != 0)
        return vesk::tr("The brackets do not match: every \"(\" needs a \")\" after it.");
    // Blank text gives no problem here; whether an empty search may start is decided by
    // isSearchEnabled. "+ -" is refused, since it holds neither a letter or digit nor an escaped
    // character.
    const QString trimmed = text.trimmed();
    // A lone "*" asks for every result.
    if (!hasWord && !trimmed.isEmpty() && trimmed != QLatin1String("*"))
        return vesk::tr("The search text holds only operators: type at least one word.");
    return QString();
}

SearchLineEdit::SearchLineEdit(QWidget* parent) : QWidget(parent)
{
    // Comes first: everything after it uses the edits, buttons and message label made there.
    // onSimpleSearch then hides the advanced panel, so the widget starts in simple mode.
    buildForm();
    onSimpleSearch();
    // The edits take their sheets below, once their style is set: a style
    // set under a sheet has a polished edit parse it again. Laid out for a
    // right-to-left interface, mirrored in a left-to-right one.
    const Qt::LayoutDirection direction = QLocale().textDirection();
    const Qt::Alignment side = direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    setLayoutDirection(direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
    if (m_operatorsMenu)
        m_operatorsMenu->setLayoutDirection(direction);
    // AlignAbsolute keeps Qt from swapping left and right by the layout direction. The label needs
    // it because this widget runs opposite to the interface, so a relative side would end up at
    // the wrong edge.
    m_messageLabel->setAlignment(Qt::AlignAbsolute | side);
    for (QLineEdit* edit : m_edits) {
        edit->setLayoutDirection(direction);
        edit->setAlignment(Qt::AlignAbsolute | side);
    }

    // Qt calls slots in the order they were connected, so this one runs before those that the
    // owner connects later. An owner that calls setProgressValue from its own slot therefore has
    // the last word: it can turn the button on again as a cancel button after it was disabled
    // here.
    connect(this, &SearchLineEdit::search, this, [this] {
        m_cancelRequested = false;
        setSearchButtonsEnabled(false);
    });
    // The flag outlasts the disabling: later progress reports recompute the button states, and
    // without it the cancel button would come back while the search is still winding down. It is
    // cleared by the next search() or by reset().
    connect(this, &SearchLineEdit::cancelSearch, this, [this] {
        m_cancelRequested = true;
        setSearchButtonsEnabled(false);
    });

    // Looked up once, at construction. A list file that appears later does not bring the
    // words-and-roots buttons back through reset().
    m_wordsRootsDbExists = QFile::exists(Settings::getDecoratedWords_RootsDbPath());
    for (QLineEdit* edit : m_edits)
        setLineEditClearButtonStyle(edit);
    setDirectionSheets(Qt::RightToLeft);

    if (ShortcutManager* shortcuts = ShortcutManager::getInstance()) {
        // Acts only while the simple line has the focus, and then asks the controller for a
        // library search with an empty text.
        shortcuts->addWidget(this, [this](Vesk::Shortcut shortcut, bool) {
            if (shortcut == Vesk::Shortcut::SyncContents && m_edits[Simple]->hasFocus())
                if (ApplicationController* controller = ApplicationController::instance())
                    controller->searchTextInLibrary(QString());
            return false;
        });
    }
    setDynamicText();
}

SearchLineEdit::~SearchLineEdit()
{
    // The menu goes before its line edit, whose style its panel still uses
    // when the menu releases it.
    delete m_operatorsMenu;
}

// Builds both panels and the message label and connects the controls. The handlers reach into
// m_edits for all boxes, so no text may be set until the last box exists; the captions are
// therefore set at the end, and the edits stay empty throughout.
void SearchLineEdit::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SearchLineEdit"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("searchBarBgWidget"));
    background->setProperty("veskStyleSheetType", QStringLiteral("veskSearchBgWidget1"));
    root->addWidget(background);
    auto* panels = new QVBoxLayout(background);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);

    auto makeButton = [](QWidget* parent, const char* name, const char* style) {
        auto* button = new QPushButton(parent);
        button->setObjectName(QLatin1String(name));
        button->setProperty("veskStyleSheetType", QLatin1String(style));
        button->setFixedHeight(20);
        return button;
    };
    // A words-and-roots button and its line edit in one box.
    auto makeBox = [&](QWidget* parent, Box box, const char* boxName, const char* buttonName,
                       const char* editName) {
        auto* boxWidget = new QWidget(parent);
        boxWidget->setObjectName(QLatin1String(boxName));
        boxWidget->setProperty("veskStyleSheetType", QStringLiteral("veskSearchBgWidget"));
        auto* layout = new QHBoxLayout(boxWidget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* button = makeButton(boxWidget, buttonName, "veskWordAndRootButton");
        button->setFixedSize(21, 20);
        auto* edit = new QLineEdit(boxWidget);
        edit->setObjectName(QLatin1String(editName));
        edit->setFixedHeight(20);
        edit->setLayoutDirection(Qt::RightToLeft);
        edit->setClearButtonEnabled(false);
        edit->setProperty("HasToolButton", true);
        edit->setProperty("veskStyleSheetType", QStringLiteral("veskLineEdit"));
        layout->addWidget(button);
        layout->addWidget(edit);
        m_wordRootButtons[box] = button;
        m_edits[box] = edit;
        connect(button, &QPushButton::clicked, this, &SearchLineEdit::onRootDerivedSimple);
        connect(edit, &QLineEdit::textChanged, this, &SearchLineEdit::onSimpleSearchTextChange);
        return boxWidget;
    };

    m_simplePanel = new QWidget(background);
    m_simplePanel->setObjectName(QStringLiteral("simpleSearchBGWidget"));
    m_simplePanel->setMinimumSize(350, 27);
    auto* simple = new QHBoxLayout(m_simplePanel);
    simple->setSpacing(6);
    simple->setContentsMargins(9, 3, 9, 3);
    m_advanceGoTo = makeButton(m_simplePanel, "advanceSearchGoToBtn", "veskAdvanceSearchBtn");
    m_advanceGoTo->setMinimumWidth(120);
    m_simpleSearchBtn = makeButton(m_simplePanel, "simpleSearchBtn", "veskSearchButton");
    m_simpleSearchBtn->setMinimumWidth(60);
    m_simpleSearchBtn->setMaximumWidth(200);
    // The line is still empty. The state is worked out when text changes or progress is set.
    m_simpleSearchBtn->setEnabled(false);
    m_operatorsBtn = makeButton(m_simplePanel, "btnOperators", "veskPushButton");
    m_operatorsBtn->setFixedWidth(21);
    QWidget* simpleBox = makeBox(m_simplePanel, Simple, "simpleSearchLineEditBGWidget",
                                 "searchRootDerivedBtn", "simpleSearchLineEdit");
    m_simpleLabel = new QLabel(m_simplePanel);
    m_simpleLabel->setObjectName(QStringLiteral("simpleSearchLabel"));
    simple->addWidget(m_advanceGoTo);
    simple->addStretch();
    simple->addWidget(m_simpleSearchBtn);
    simple->addWidget(m_operatorsBtn);
    simple->addWidget(simpleBox, 1);
    simple->addWidget(m_simpleLabel);
    panels->addWidget(m_simplePanel);

    m_advancedPanel = new QWidget(background);
    m_advancedPanel->setObjectName(QStringLiteral("advanceSearchWidget"));
    m_advancedPanel->setFixedHeight(112);
    auto* advancedLayout = new QVBoxLayout(m_advancedPanel);
    advancedLayout->setContentsMargins(0, 0, 0, 0);
    auto* gridBackground = new QWidget(m_advancedPanel);
    gridBackground->setObjectName(QStringLiteral("advanceSearchGridBGWidget"));
    gridBackground->setProperty("veskStyleSheetType", QStringLiteral("veskSearchBgWidget"));
    advancedLayout->addWidget(gridBackground);
    auto* grid = new QGridLayout(gridBackground);
    grid->setSpacing(6);
    grid->setContentsMargins(9, 3, 9, 3);
    m_simpleGoTo = makeButton(gridBackground, "simpleSearchGoToBtn", "veskSimpleSearchBtn");
    m_advanceSearchBtn = makeButton(gridBackground, "advanceSearchBtn", "veskSearchButton");
    m_advanceSearchBtn->setMinimumWidth(60);
    m_advanceSearchBtn->setMaximumWidth(200);
    m_advanceSearchBtn->setEnabled(false);
    grid->addWidget(m_simpleGoTo, 0, 0);
    grid->setColumnStretch(1, 1);
    grid->addWidget(m_advanceSearchBtn, 0, 3);
    // The order of these entries is the order of the grid rows, from 0 to 3, with the box in
    // column 5 and its label in column 6. The Box value in each entry, not the row, decides the
    // array slot, so rows can be moved without mixing up the boxes.
    const struct
    {
        Box box;
        const char* boxName;
        const char* button;
        const char* edit;
    } rows[] = {
        {AllWords, "allWordsBGWidget", "searchRootDerivedAllWordsBtn", "advanceSearchAllWordsLineEdit"},
        {AnyWords, "anyWordsBGWidget", "searchRootDerivedAnyWordsBtn", "advanceSearchAnyWordsLineEdit"},
        {ExactWords, "exactWordsBGWidget", "searchRootDerivedExactWordsBtn",
         "advanceSearchExactWordsLineEdit"},
        {NoneWords, "noneWordsBGWidget", "searchRootDerivedNoneWordsBtn", "advanceSearchNoneWordsLineEdit"}};
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(makeBox(gridBackground, r.box, r.boxName, r.button, r.edit), row, 5);
        auto* label = new QLabel(gridBackground);
        label->setLayoutDirection(Qt::LeftToRight);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(label, row, 6);
        m_boxLabels[r.box] = label;
        ++row;
    }
    grid->setColumnStretch(5, 2);
    panels->addWidget(m_advancedPanel);

    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("searchMessageLabel"));
    m_messageLabel->setProperty("veskStyleSheetType", QStringLiteral("veskSearchMessage"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setContentsMargins(9, 0, 9, 3);
    m_messageLabel->hide();
    root->addWidget(m_messageLabel);

    // Each call places the second widget right after the first, so the chain has to be built from
    // front to back. It runs through the simple line, its list button, operators, search and the
    // mode switch, then through each advanced box followed by its own list button.
    setTabOrder(m_edits[Simple], m_wordRootButtons[Simple]);
    setTabOrder(m_wordRootButtons[Simple], m_operatorsBtn);
    setTabOrder(m_operatorsBtn, m_simpleSearchBtn);
    setTabOrder(m_simpleSearchBtn, m_advanceGoTo);
    QWidget* previous = m_advanceGoTo;
    for (Box box : {AllWords, AnyWords, ExactWords, NoneWords}) {
        setTabOrder(previous, m_edits[box]);
        setTabOrder(m_edits[box], m_wordRootButtons[box]);
        previous = m_wordRootButtons[box];
    }
    setTabOrder(previous, m_advanceSearchBtn);
    setTabOrder(m_advanceSearchBtn, m_simpleGoTo);

    connect(m_advanceGoTo, &QPushButton::clicked, this, &SearchLineEdit::onAdvanceSearch);
    connect(m_simpleGoTo, &QPushButton::clicked, this, &SearchLineEdit::onSimpleSearch);
    connect(m_simpleSearchBtn, &QPushButton::clicked, this, &SearchLineEdit::onSimpleSearchBtnClick);
    connect(m_advanceSearchBtn, &QPushButton::clicked, this, &SearchLineEdit::onAdvanceSearchBtnClick);
    connect(m_edits[Simple], &QLineEdit::returnPressed, this, &SearchLineEdit::onSimpleSearchReturnPressed);
    for (Box box : {AllWords, AnyWords, ExactWords, NoneWords})
        connect(m_edits[box], &QLineEdit::returnPressed, this, &SearchLineEdit::onAdvanceSearchReturnPressed);
    translateForm();
}

// Sets the texts that do not depend on the settings. On a language change the search buttons get
// the plain caption here first, and setProgressValue must follow to put the configured one back.
void SearchLineEdit::translateForm()
{
    m_advanceGoTo->setText(vesk::tr("advance search"));
    m_simpleGoTo->setText(vesk::tr("simple search"));
    m_operatorsBtn->setToolTip(vesk::tr("Operators"));
    m_simpleLabel->setText(vesk::tr("search"));
    m_boxLabels[AllWords]->setText(vesk::tr("all these words"));
    m_boxLabels[AnyWords]->setText(vesk::tr("any of these words"));
    m_boxLabels[ExactWords]->setText(vesk::tr("this exact word or phrase"));
    m_boxLabels[NoneWords]->setText(vesk::tr("none of these words"));
    for (QPushButton* button : m_wordRootButtons)
        button->setToolTip(vesk::tr("Words and roots list"));
    // The captions follow the settings once a search page has given them.
    const QString caption = vesk::tr("search");
    m_simpleSearchBtn->setText(caption);
    m_advanceSearchBtn->setText(caption);
}

// Applies new settings and returns the widget to its idle state. m_settings is stored before
// anything else because the progress, button and placeholder code reads it.
void SearchLineEdit::reset(const Vesk::UI::Search::UiSettings& settings)
{
    m_settings = settings;
    m_cancelRequested = false;
    setProgressValue(100);
    // Puts back the text last given to setSearchText, dropping what the user typed since. setText
    // emits nothing when the text is unchanged, so the handler is also called directly to bring
    // the buttons and the message up to date.
    if (!m_searchText.isEmpty()) {
        m_edits[Simple]->setText(m_searchText);
        onSimpleSearchTextChange(m_searchText);
    }
    m_advanceGoTo->setVisible(settings.advancedSearchVisible);
    // The list buttons need three things at once: the setting, the database file, and no
    // configuration that turns the feature off. The property is kept in step with the visibility
    // so that the style can tell whether a button stands beside the edit.
    const bool show = settings.wordsAndRootsVisible && m_wordsRootsDbExists &&
                      !AppConfig::instance()->hasConfig(Feature::NoWordsAndRoots);
    for (int box = 0; box < BoxCount; ++box) {
        m_edits[box]->setProperty("HasToolButton", show);
        m_wordRootButtons[box]->setVisible(show);
    }
    setDynamicText();
}

void SearchLineEdit::setProgressValue(int value)
{
    // A search started from anywhere (this line, a click in the results, a
    // tab opened for a text) leaves the results in sight.
    if (value < 100 && m_progress >= 100)
        closeCompletions();
    m_progress = value;
    // A null cancel caption means that the search cannot be cancelled. At a progress of 40 the
    // button then keeps its search caption, and isSearchEnabled keeps it disabled. With a null
    // search caption as well, the present text stays.
    const QString caption = value >= 100 || m_settings.cancelButtonText.isNull()
                                ? m_settings.searchButtonText
                                : m_settings.cancelButtonText;
    if (!caption.isNull()) {
        m_simpleSearchBtn->setText(translated(caption));
        m_advanceSearchBtn->setText(m_simpleSearchBtn->text());
    }
    // Recomputed on every report, since the slot connected to search() has disabled both buttons.
    // Without this they would stay off after the search ends.
    m_simpleSearchBtn->setEnabled(isSearchEnabled(m_edits[Simple]->text()));
    m_advanceSearchBtn->setEnabled(isSearchEnabled(getAdvanceText()));
}

bool SearchLineEdit::isSearchInProgress() const
{
    return m_progress < 100;
}

bool SearchLineEdit::isSearchEnabled(const QString& text) const
{
    // While a search runs the button means cancel, so the text does not matter: it is enabled if
    // cancelling is offered and has not been asked for yet. When idle, "   " counts as empty and
    // needs emptySearchAllowed.
    if (isSearchInProgress())
        return !m_cancelRequested && !m_settings.cancelButtonText.isNull();
    return !text.trimmed().isEmpty() || m_settings.emptySearchAllowed;
}

void SearchLineEdit::setSearchButtonsEnabled(bool enabled)
{
    m_simpleSearchBtn->setEnabled(enabled);
    m_advanceSearchBtn->setEnabled(enabled);
}

void SearchLineEdit::setSearchHistoryModel(QAbstractItemModel* model)
{
    // Kept for the search page; no box completes from the history.
    m_historyModel = model;
}

// Updates the completers made by initAutoComplete. The entries are guarded pointers, so a box
// whose factory returned null, or whose completer has since been destroyed, is skipped.
void SearchLineEdit::setAutoCompleteModel(QAbstractItemModel* model, Vesk::AutoCompleterSettings settings)
{
    for (const QPointer<Vesk::AutoCompleter>& completer : m_completers) {
        if (!completer)
            continue;
        completer->setSettings(settings);
        completer->setModel(model);
    }
}

// Calls the factory once per box, the simple line included, and keeps only guarded pointers to the
// results; nothing here deletes them. A second call replaces the pointers without removing the
// earlier completers. The factory must hold a callable, as calling an empty std::function throws.
void SearchLineEdit::initAutoComplete(QAbstractItemModel* model, Vesk::AutoCompleterSettings settings,
                                      CompleterFactory factory)
{
    for (int box = 0; box < BoxCount; ++box) {
        m_completers[box] = factory(m_edits[box]);
        if (m_completers[box]) {
            m_completers[box]->setSettings(settings);
            m_completers[box]->setModel(model);
        }
    }
}

void SearchLineEdit::initAutoComplete(QAbstractItemModel* model, CompleterFactory factory)
{
    for (int box = 0; box < BoxCount; ++box) {
        m_completers[box] = factory(m_edits[box]);
        if (m_completers[box])
            m_completers[box]->setModel(model);
    }
}

QString SearchLineEdit::getAdvanceText() const
{
    AdvanceTextParts parts;
    parts.exactPhrase = m_edits[ExactWords]->text();
    parts.mustWords = m_edits[AllWords]->text();
    parts.optionalWords = m_edits[AnyWords]->text();
    parts.excludedWords = m_edits[NoneWords]->text();
    return joinAdvanceText(parts);
}

// The text is split before any box is written, and each box whose text really changes runs the
// change handler.
void SearchLineEdit::setAdvanceText(const QString& text)
{
    const AdvanceTextParts parts = splitAdvanceText(text);
    m_edits[ExactWords]->setText(parts.exactPhrase);
    m_edits[NoneWords]->setText(parts.excludedWords);
    m_edits[AllWords]->setText(parts.mustWords);
    m_edits[AnyWords]->setText(parts.optionalWords);
}

void SearchLineEdit::setSearchText(const QString& text)
{
    // The simple line is written last because changes in the advanced boxes switch its clear
    // button off; its own change then sets the clear button and the search buttons from the full
    // text. The text is remembered for reset().
    setAdvanceText(text);
    m_edits[Simple]->setText(text);
    m_searchText = text;
}

QString SearchLineEdit::getSimpleSearchLineEditText() const
{
    return m_edits[Simple]->text();
}

QString SearchLineEdit::getAdvanceSearchAllWordsLineEditText() const
{
    return m_edits[AllWords]->text();
}

QString SearchLineEdit::getAdvanceSearchAnyWordsLineEditText() const
{
    return m_edits[AnyWords]->text();
}

QString SearchLineEdit::getAdvanceSearchExactWordsLineEditText() const
{
    return m_edits[ExactWords]->text();
}

QString SearchLineEdit::getAdvanceSearchNoneWordsLineEditText() const
{
    return m_edits[NoneWords]->text();
}

WordListForm* SearchLineEdit::wordListForm() const
{
    return m_wordListForm;
}

QString SearchLineEdit::message() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the window is not on screen, and a message set then would be lost to the caller.
    return m_messageLabel->isHidden() ? QString() : m_messageLabel->text();
}

void SearchLineEdit::showMessage(const QString& message)
{
    m_messageLabel->setText(message);
    m_messageLabel->setVisible(!message.isEmpty());
}

// Both modes start their search here. Showing an empty problem also hides the message of an
// earlier refused attempt.
void SearchLineEdit::requestSearch(const QString& text)
{
    const QString problem = searchTextProblem(text);
    showMessage(problem);
    if (!problem.isEmpty())
        return;
    closeCompletions();
    emit search(text);
}

void SearchLineEdit::closeCompletions()
{
    for (const QPointer<Vesk::AutoCompleter>& completer : m_completers)
        if (completer)
            completer->dismiss();
}

void SearchLineEdit::onSimpleSearchBtnClick()
{
    if (isSearchInProgress())
        emit cancelSearch();
    else
        onSimpleSearchReturnPressed();
}

void SearchLineEdit::onAdvanceSearchBtnClick()
{
    if (isSearchInProgress())
        emit cancelSearch();
    else
        onAdvanceSearchReturnPressed();
}

void SearchLineEdit::onSimpleSearchReturnPressed()
{
    const QString text = m_edits[Simple]->text();
    // The second test is needed because isSearchEnabled is also true when a running search can be
    // cancelled. Without it, Return would start another search during the first; cancelling is
    // left to the button.
    if (isSearchEnabled(text) && !isSearchInProgress())
        requestSearch(text);
}

void SearchLineEdit::onAdvanceSearchReturnPressed()
{
    const QString text = getAdvanceText();
    if (isSearchEnabled(text) && !isSearchInProgress())
        requestSearch(text);
}

// Setting the text moves the cursor to the end, so its position is saved and put back. One
// character replaces one character, so the position still fits. The early return also ends the
// recursion: setText runs the change handler again, which finds nothing left to replace.
void SearchLineEdit::replaceQuestionMark(QLineEdit* lineEdit)
{
    if (!lineEdit->text().contains(kArabicQuestionMark))
        return;
    const int cursor = lineEdit->cursorPosition();
    QString text = lineEdit->text();
    text.replace(kArabicQuestionMark, QLatin1Char('?'));
    lineEdit->setText(text);
    lineEdit->setCursorPosition(cursor);
}

// Handles changes from all five boxes, and direct calls from reset(), where sender() is null. It
// works on its own converted copy of the text, because the parameter still holds what was typed
// before replaceQuestionMark changed the edit.
void SearchLineEdit::onSimpleSearchTextChange(QString text)
{
    text.replace(kArabicQuestionMark, QLatin1Char('?'));
    for (Box box : {Simple, AnyWords, AllWords, ExactWords, NoneWords})
        replaceQuestionMark(m_edits[box]);
    setSearchButtonsEnabled(isSearchEnabled(text));
    // Any edit makes an earlier message about the query out of date.
    showMessage(QString());
    QObject* origin = sender();
    // A change in an advanced box stops here: textChanged() reports the simple line alone. A null
    // sender is treated as the simple line. The reported text has its blanks reduced, so "  a   b
    // " goes out as "a b", while the edit keeps what was typed.
    if (origin && origin != m_edits[Simple]) {
        m_edits[Simple]->setClearButtonEnabled(false);
        return;
    }
    m_edits[Simple]->setClearButtonEnabled(!text.isEmpty());
    emit textChanged(text.simplified());
}

// Switching modes carries the query across: here the simple text is split into the four boxes, and
// onSimpleSearch joins them again. What the panel being opened held before is overwritten.
void SearchLineEdit::onAdvanceSearch()
{
    m_simplePanel->hide();
    m_advancedPanel->show();
    setAdvanceText(m_edits[Simple]->text());
}

void SearchLineEdit::onSimpleSearch()
{
    m_advancedPanel->hide();
    m_simplePanel->show();
    m_edits[Simple]->setText(getAdvanceText());
}

void SearchLineEdit::setDynamicText()
{
    m_edits[Simple]->setPlaceholderText(translated(m_settings.placeholderText));
    // Without operators the button is only hidden; a menu made earlier is kept and used again if
    // later settings bring operators back.
    if (m_settings.operators.isEmpty()) {
        m_operatorsBtn->hide();
    } else {
        m_operatorsBtn->show();
        createOperatorsMenu();
    }
}

// Creates the menu once and reuses it on later calls. It belongs to the simple line, which is also
// where the panel writes its operators.
void SearchLineEdit::createOperatorsMenu()
{
    if (!m_operatorsMenu) {
        m_operatorsMenu = new QMenu(m_edits[Simple]);
        m_operatorsMenu->setObjectName(QStringLiteral("operatorsMenu"));
        const Qt::LayoutDirection direction = QLocale().textDirection();
        m_operatorsMenu->setLayoutDirection(direction);
        // Before the panel is put in at its showing.
        setMenuSheetWhenShown(m_operatorsMenu, lineEditMenuStyleSheet(direction));
        QMenu* menu = m_operatorsMenu;
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            // The panel is made anew at each showing, so its texts are in the current language.
            // clear() deletes the action of the last showing, and the action takes its panel with
            // it, so panels do not pile up.
            menu->clear();
            auto* action = new QWidgetAction(menu);
            auto* panel = new SearchOperatorsWidget(menu);
            panel->setTarget(m_edits[Simple]);
            action->setDefaultWidget(panel);
            menu->addAction(action);
        });
    }
    m_operatorsBtn->setMenu(m_operatorsMenu);
}

void SearchLineEdit::setDirection(Qt::LayoutDirection direction)
{
    // Laid out for a right-to-left interface, mirrored in a left-to-right one.
    setLayoutDirection(direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
    if (m_operatorsMenu)
        m_operatorsMenu->setLayoutDirection(direction);
    m_messageLabel->setAlignment(Qt::AlignAbsolute |
                                 (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    for (QLineEdit* edit : m_edits)
        edit->setLayoutDirection(direction);
    setDirectionSheets(direction);
    for (QLineEdit* edit : m_edits)
        edit->setAlignment(Qt::AlignAbsolute |
                           (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
}

void SearchLineEdit::setDirectionSheets(Qt::LayoutDirection direction)
{
    // The sheets hold the whole application's, which a polished widget
    // parses again when one is set: only a changed one is set.
    if (m_operatorsMenu)
        setMenuSheetWhenShown(m_operatorsMenu, lineEditMenuStyleSheet(direction));
    const QString editSheet = lineEditStyleSheet(direction);
    for (QLineEdit* edit : m_edits)
        if (edit->styleSheet() != editSheet)
            edit->setStyleSheet(editSheet);
}

void SearchLineEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The order matters: translateForm writes the default captions and setProgressValue then
        // replaces them with the configured ones. Passing the present progress cannot close the
        // completions, since one value is not both below 100 and at least 100. The direction comes
        // from the default QLocale, which must already be switched by now.
        translateForm();
        setProgressValue(m_progress);
        setDynamicText();
        setDirection(QLocale().textDirection());
    }
    QWidget::changeEvent(event);
}

// Shows the list as a modal form for the box whose button was clicked. The button is remembered
// because the choice arrives later, in onWordItemDbClicked, while exec() is still running.
void SearchLineEdit::onRootDerivedSimple()
{
    m_wordRootButton = sender();
    QSqlDatabase db;
    QString problem;
    try {
        Db::openSqlCipherDatabase(db, kWordsRootsConnection, Settings::getDecoratedWords_RootsDbPath(),
                                  false);
    } catch (const std::exception&) {
        // A failed opening does not stop the form: it is shown with this text in place of the
        // list, so the user learns why it is empty.
        problem = vesk::tr("The words-and-roots list cannot be opened.");
    }
    auto* form = new WordListForm(this);
    m_wordListForm = form;
    connect(form, &WordListForm::wordRootItemDbClicked, this, &SearchLineEdit::onWordItemDbClicked);
    if (problem.isEmpty())
        fillWordListForm(form, db);
    else
        form->setUnavailable(problem);
    // Blocks until the form closes, with db in scope all the while. Deleting the form then clears
    // the guarded m_wordListForm, so wordListForm() returns null again.
    form->exec();
    delete form;
}

void SearchLineEdit::onWordItemDbClicked(const QString& text)
{
    // Works only as a slot of the form: a direct call has no such sender and is ignored, as is a
    // choice whose button is gone.
    if (!m_wordRootButton || !qobject_cast<WordListForm*>(sender()))
        return;
    QLineEdit* target = nullptr;
    for (int box = 0; box < BoxCount; ++box)
        if (m_wordRootButtons[box] == m_wordRootButton)
            target = m_edits[box];
    if (!target)
        return;
    const int pos = target->cursorPosition();
    const QString old = target->text();
    // Puts a blank before the word unless it starts the line or already follows one, and always
    // one after it. With "abc" and the cursor at 3, "word" goes in as " word ", giving "abc word "
    // and the cursor at 3 + 6 = 9, ready for the next word.
    const bool leadingBlank = pos > 0 && pos <= old.size() && old.at(pos - 1) != QLatin1Char(' ');
    const QString inserted = (leadingBlank ? QStringLiteral(" ") : QString()) + text + QLatin1Char(' ');
    target->setText(QString(old).insert(pos, inserted));
    target->setCursorPosition(pos + inserted.size());
}

} // namespace Vesk::UI::Core
