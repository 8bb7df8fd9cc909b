// The search line: its two modes, search and cancel, hostile input, words
// from the words-and-roots list, operators and completion.
#include "core/models/ProxyModels.h"
#include "core/settings/AppConfig.h"
#include "core/text/TextPreProcess.h"
#include "platform/db/SqlCipher.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"
#include "Vesk/UI/Core/SearchLineEdit/IndexAutoCompleter.h"
#include "Vesk/UI/Core/SearchLineEdit/SearchLineEdit.h"
#include "Vesk/UI/Core/SearchOperators/SearchOperatorsWidget.h"
#include "Vesk/UI/Core/WordList/WordListForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTimer>
#include <QTemporaryDir>
#include <QUuid>

using Vesk::UI::Core::SearchLineEdit;
using Vesk::UI::Search::UiSettings;

namespace {

// Looks a box up by object name at any depth. An unknown name gives null, which the tests use
// unchecked, so these names have to match those set in SearchLineEdit.
QLineEdit* edit(const SearchLineEdit& line, const char* name)
{
    return line.findChild<QLineEdit*>(QLatin1String(name));
}

// The same lookup for buttons, with the same need for matching names.
QPushButton* button(const SearchLineEdit& line, const char* name)
{
    return line.findChild<QPushButton*>(QLatin1String(name));
}

// One operator is enough to bring out the operators button; plain default settings leave it
// hidden, as buttonsFollowTheSettings() shows.
UiSettings withOperators()
{
    UiSettings settings;
    settings.operators = {{QStringLiteral("must"), QStringLiteral("+")}};
    return settings;
}

// The engine's completion model in miniature: an identity proxy over a
// query model whose prepared range query takes ":string".
QAbstractItemModel* vocabulary(const QStringList& words)
{
    // Each call needs a connection name of its own, since addDatabase() with a name in use
    // replaces that connection. The in-memory database belongs to its connection, so two
    // vocabularies stay apart.
    const QString name = QUuid::createUuid().toString();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE Words (Title TEXT)"));
    for (const QString& word : words) {
        q.prepare(QStringLiteral("INSERT INTO Words VALUES (?)"));
        q.addBindValue(word);
        q.exec();
    }
    auto* sql = new QSqlQueryModel();
    QSqlQuery select(db);
    // Only the lower end of the range is bound; the upper end is three U+FFFD, which sort after
    // the letters used here. With کت as the value, کتاب and کتب fall in the range, while مکتب
    // sorts before it, because م (U+0645) is below ک (U+06A9).
    select.prepare(QStringLiteral("select title,title from Words where title between :string and '%1' limit 20")
                       .arg(QString(3, QChar(0xFFFD))));
    // Handed over prepared but not executed, since ":string" has no value yet. The model has no
    // rows until the query is bound and run.
    sql->setQuery(select);
    auto* proxy = new Vesk::IdentityProxyModel();
    proxy->setSourceModel(sql);
    // Deleting the proxy then deletes the query model too, so the caller has one object to own.
    sql->setParent(proxy);
    return proxy;
}

// Types text as a user would, character by character.
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Key code 0 with a text lets any script be typed without a matching key. The events go
        // straight to the widget, so it needs no focus.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Reads the completions through the completer's current row. setCurrentRow() returns false past
// the last row, which ends the loop, so no completions give an empty list. The completer's current
// row is moved by this.
QStringList popupRows(QCompleter* completer)
{
    QStringList rows;
    for (int row = 0; completer->setCurrentRow(row); ++row)
        rows << completer->currentCompletion();
    return rows;
}

} // namespace

// The slots share the temporary directory and the variable set in initTestCase(). The
// application-wide config and style sheet are changed by one slot each, which puts them back
// before it ends.
class TestSearchLineEdit : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // QtTest runs this once before the other slots, so the variable is set before the encrypted
    // words database is opened. The value is new in each run.
    void initTestCase() { qputenv("VESK_TEST_DB_KEY", QUuid::createUuid().toByteArray()); }

    // The mark is typed between the first and second letter, so both the replacement and its place
    // are checked. The cursor must end at 2, right behind the new mark; a plain setText() would
    // have put it at the end, at 4.
    void arabicQuestionMarkBecomesLatin()
    {
        SearchLineEdit line;
        for (const char* name : {"simpleSearchLineEdit", "advanceSearchAllWordsLineEdit",
                                 "advanceSearchAnyWordsLineEdit", "advanceSearchExactWordsLineEdit",
                                 "advanceSearchNoneWordsLineEdit"}) {
            QLineEdit* box = edit(line, name);
            box->setText(QStringLiteral("کتب"));
            box->setCursorPosition(1);
            type(box, QString(QChar(0x061F)));
            QCOMPARE(box->text(), QStringLiteral("ک?تب"));
            QCOMPARE(box->cursorPosition(), 2);
        }
    }

    // The text is three blanks throughout, and only the setting differs. Return is tried as well
    // as the button state, because the key could start a search even while the button is disabled.
    void blankTextSearchesOnlyWhenAllowed()
    {
        SearchLineEdit line;
        line.reset(UiSettings());
        QSignalSpy search(&line, &SearchLineEdit::search);
        QLineEdit* simple = edit(line, "simpleSearchLineEdit");
        simple->setText(QStringLiteral("   "));
        QVERIFY(!button(line, "simpleSearchBtn")->isEnabled());
        QTest::keyClick(simple, Qt::Key_Return);
        QCOMPARE(search.size(), 0);

        UiSettings allowed;
        // reset() must bring the button up to date with the new setting by itself, since the text
        // is not touched again.
        allowed.emptySearchAllowed = true;
        line.reset(allowed);
        QVERIFY(button(line, "simpleSearchBtn")->isEnabled());
        QTest::keyClick(simple, Qt::Key_Return);
        QCOMPARE(search.size(), 1);
    }

    // Follows the one button through a whole run: search, disabled, cancel, disabled again,
    // search.
    void searchThenCancel()
    {
        SearchLineEdit line;
        line.reset(UiSettings());
        QSignalSpy search(&line, &SearchLineEdit::search);
        QSignalSpy cancel(&line, &SearchLineEdit::cancelSearch);
        QPushButton* searchButton = button(line, "simpleSearchBtn");
        edit(line, "simpleSearchLineEdit")->setText(QStringLiteral("کتاب"));
        searchButton->click();
        QCOMPARE(search.size(), 1);
        QCOMPARE(search.at(0).at(0).toString(), QStringLiteral("کتاب"));
        // Disabled from the click until the first progress value, so a second click cannot start
        // another search.
        QVERIFY(!searchButton->isEnabled());

        // Progress below 100 turns the same button into the cancel button.
        line.setProgressValue(10);
        QCOMPARE(searchButton->text(), QStringLiteral("Cancel"));
        QVERIFY(searchButton->isEnabled());
        // Return must neither start a second search nor cancel the running one, and the click then
        // cancels: one search and one cancel signal in all.
        QTest::keyClick(edit(line, "simpleSearchLineEdit"), Qt::Key_Return);
        searchButton->click();
        QCOMPARE(search.size(), 1);
        QCOMPARE(cancel.size(), 1);
        // Progress that still arrives after the cancel must not enable the button again; only 100
        // ends the run and restores the caption.
        line.setProgressValue(50);
        QVERIFY(!searchButton->isEnabled());
        line.setProgressValue(100);
        QCOMPARE(searchButton->text(), QStringLiteral("Search"));
        QVERIFY(searchButton->isEnabled());

        // Without a cancel caption a running search cannot be stopped.
        UiSettings noCancel;
        noCancel.cancelButtonText = QString();
        line.reset(noCancel);
        // The same value that brought up "Cancel" above now leaves the button disabled under its
        // search caption.
        line.setProgressValue(10);
        QVERIFY(!searchButton->isEnabled());
        QCOMPARE(searchButton->text(), QStringLiteral("Search"));
    }

    // Goes from the simple box to the four boxes, searches from there and goes back. The boxes
    // show the split fields with their blanks, while the emitted query is trimmed and reordered:
    // the phrase now stands before "-c", and "~3" is gone.
    void modesConvertTheQuery()
    {
        SearchLineEdit line;
        line.reset(UiSettings());
        edit(line, "simpleSearchLineEdit")->setText(QStringLiteral("+a b -c \"x y\"~3"));
        button(line, "advanceSearchGoToBtn")->click();
        QCOMPARE(line.getAdvanceSearchAllWordsLineEditText(), QStringLiteral("a "));
        QCOMPARE(line.getAdvanceSearchAnyWordsLineEditText(), QStringLiteral(" b"));
        QCOMPARE(line.getAdvanceSearchExactWordsLineEditText(), QStringLiteral("x y"));
        QCOMPARE(line.getAdvanceSearchNoneWordsLineEditText(), QStringLiteral("c"));
        QSignalSpy search(&line, &SearchLineEdit::search);
        button(line, "advanceSearchBtn")->click();
        QCOMPARE(search.at(0).at(0).toString(), QStringLiteral("+a b \"x y\" -c"));
        // Ends the search started by the click above before the mode is changed back.
        line.setProgressValue(100);
        button(line, "simpleSearchGoToBtn")->click();
        QCOMPARE(line.getSimpleSearchLineEditText(), QStringLiteral("+a b \"x y\" -c"));
    }

    // The signal carries the text with outer blanks removed and inner runs reduced to one, so "  a
    // b " arrives as "a b", once for one setText().
    void textChangedOnlyFromTheSimpleBox()
    {
        SearchLineEdit line;
        QSignalSpy changed(&line, &SearchLineEdit::textChanged);
        edit(line, "advanceSearchAnyWordsLineEdit")->setText(QStringLiteral("a"));
        QCOMPARE(changed.size(), 0);
        edit(line, "simpleSearchLineEdit")->setText(QStringLiteral("  a   b "));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("a b"));
    }

    // Hostile texts are refused with a message and never reach search().
    void hostileInputGetsAMessage_data()
    {
        // Quotes must pair up, brackets must balance in order, the length is limited and something
        // must be left to search for. Counting alone would not do for ")a(", which has one bracket
        // of each kind. Brackets inside a phrase and an escaped quote are not counted, and a lone
        // star passes although it is an operator.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("open quote") << "\"کتاب خوب" << true;
        QTest::newRow("three quotes") << "\"a\" \"b" << true;
        QTest::newRow("open bracket") << "+(a b" << true;
        QTest::newRow("close before open") << ")a(" << true;
        QTest::newRow("10,000 characters") << QString(10000, QChar(0x0628)) << true;
        QTest::newRow("only operators") << "+ - \"\" ~ ^ ( ) ? *" << true;
        QTest::newRow("lone star asks for all") << "*" << false;
        QTest::newRow("bracket inside a phrase") << "\"a (b\"" << false;
        QTest::newRow("escaped quote") << "a\\\"b" << false;
        QTest::newRow("group") << "+(agile extreme) +methodology" << false;
    }
    void hostileInputGetsAMessage()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        SearchLineEdit line;
        line.reset(UiSettings());
        QSignalSpy search(&line, &SearchLineEdit::search);
        edit(line, "simpleSearchLineEdit")->setText(text);
        QTest::keyClick(edit(line, "simpleSearchLineEdit"), Qt::Key_Return);
        // An accepted text gives exactly one search. The message must be there for refused texts
        // and empty for the others, so no text is dropped silently.
        QCOMPARE(search.size(), refused ? 0 : 1);
        QCOMPARE(line.message().isEmpty(), !refused);
        // The same through the advanced boxes; the text splits and joins
        // without hanging.
        button(line, "advanceSearchGoToBtn")->click();
        // The line is never shown here, so isVisible() would be false for any child. isVisibleTo()
        // tells whether the button would appear if the line were shown.
        QVERIFY(button(line, "simpleSearchGoToBtn")->isVisibleTo(&line));
        // Typing again clears the message.
        edit(line, "simpleSearchLineEdit")->setText(QStringLiteral("کتاب"));
        QVERIFY(line.message().isEmpty());
    }

    void wordsFromTheListGoBesideTheCursor_data()
    {
        // The word with its hashes is 5 characters and takes one blank after it. Inserted at 0, it
        // leaves the cursor at 6. At the end of "ab" it also needs a blank before it, so the
        // cursor lands at 2 + 1 + 5 + 1 = 9. After "ab " that blank is already there and is not
        // doubled, which gives 9 again.
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursorAfter");
        QTest::newRow("at the start") << "ab" << 0 << "#کتب# ab" << 6;
        QTest::newRow("after a letter") << "ab" << 2 << "ab #کتب# " << 9;
        QTest::newRow("after a blank") << "ab " << 3 << "ab #کتب# " << 9;
    }
    void wordsFromTheListGoBesideTheCursor()
    {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, after);
        QFETCH(int, cursorAfter);
        SearchLineEdit line;
        QLineEdit* any = edit(line, "advanceSearchAnyWordsLineEdit");
        any->setText(before);
        any->setCursorPosition(cursor);
        // The click further down does not return until the form is closed, so the choice has to be
        // queued before it. The timer fires while the form is open, picks the word through the
        // form's signal and closes it.
        QTimer::singleShot(0, &line, [&line] {
            Vesk::UI::Core::WordListForm* form = line.wordListForm();
            QVERIFY(form);
            emit form->wordRootItemDbClicked(QStringLiteral("#کتب#"));
            form->reject();
        });
        button(line, "searchRootDerivedAnyWordsBtn")->click();
        // The form is gone once the click returns, so a later opening starts with a new one.
        QVERIFY(!line.wordListForm());
        QCOMPARE(any->text(), after);
        QCOMPARE(any->cursorPosition(), cursorAfter);
        // Only the box beside the pressed button takes the word.
        QCOMPARE(edit(line, "simpleSearchLineEdit")->text(), QString());
    }

    // Checks isHidden(), because the line is never shown and isVisible() would be false either
    // way. Each reset() must apply the whole settings afresh, showing as well as hiding.
    void buttonsFollowTheSettings()
    {
        SearchLineEdit line;
        line.reset(UiSettings());
        QVERIFY(button(line, "btnOperators")->isHidden());
        line.reset(withOperators());
        QVERIFY(!button(line, "btnOperators")->isHidden());

        UiSettings noList;
        noList.wordsAndRootsVisible = false;
        noList.advancedSearchVisible = false;
        line.reset(noList);
        QVERIFY(button(line, "advanceSearchGoToBtn")->isHidden());
        for (const char* name : {"searchRootDerivedBtn", "searchRootDerivedAllWordsBtn", "searchRootDerivedNoneWordsBtn"})
            QVERIFY(button(line, name)->isHidden());
        // The box's mark for an embedded button must go along with the button. An unset property
        // also reads as false.
        QCOMPARE(edit(line, "simpleSearchLineEdit")->property("HasToolButton").toBool(), false);

        auto config = std::make_shared<Vesk::AppConfig>();
        // The application config can take the words-and-roots button away even with the line's own
        // settings at their defaults. The instance is set before reset(), so that the reset works
        // with it.
        config->setConfig(Vesk::Feature::NoWordsAndRoots, true);
        Vesk::AppConfig::setInstance(config);
        line.reset(UiSettings());
        QVERIFY(button(line, "searchRootDerivedBtn")->isHidden());
        // The instance is shared by the whole process, so later slots must not find this one.
        Vesk::AppConfig::setInstance(nullptr);
    }

    // Emits aboutToShow() by hand, so no menu has to pop up and block the test.
    void operatorsMenuInsertsIntoTheSimpleBox()
    {
        SearchLineEdit line;
        line.reset(withOperators());
        QMenu* menu = button(line, "btnOperators")->menu();
        QVERIFY(menu);
        // Every opening makes a fresh panel in place of the last one.
        emit menu->aboutToShow();
        emit menu->aboutToShow();
        QCOMPARE(menu->actions().size(), 1);
        // A panel only queued for deletion would still be a child of the menu and make this 2, so
        // the old one has to be gone by the time the second opening is handled.
        QCOMPARE(menu->findChildren<Vesk::UI::Core::SearchOperatorsWidget*>().size(), 1);
        auto* panel = menu->findChild<Vesk::UI::Core::SearchOperatorsWidget*>();
        QCOMPARE(panel->target(), edit(line, "simpleSearchLineEdit"));
    }

    // Persian typed into a box is completed from the vocabulary and from the
    // words-and-roots database.
    void completesFromVocabularyAndWordsRoots()
    {
        const QString path = m_dir.filePath(QStringLiteral("words.db"));
        {
            // The inner block drops the query and the local database handle before a completer is
            // given the same file.
            QSqlDatabase db;
            Vesk::Db::openSqlCipherDatabase(db, QStringLiteral("words-fixture"), path, true);
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Words (Id INTEGER PRIMARY KEY, Word TEXT, WordNormal TEXT)")));
            int id = 0;
            for (const QString& word : {QStringLiteral("کتابخانه"), QStringLiteral("کتیبه"), QStringLiteral("نامه")}) {
                q.prepare(QStringLiteral("INSERT INTO Words VALUES (?, ?, ?)"));
                q.addBindValue(++id);
                q.addBindValue(word);
                // The third column holds the normalized form of the word, made with default
                // settings, so the fixture has both spellings.
                q.addBindValue(Vesk::Utility::TextPreProcess::normalizeWord(word, Vesk::Utility::WordNormalizationSettings()));
                QVERIFY(q.exec());
            }
        }
        SearchLineEdit line;
        // مکتب contains the typed letters but does not start with them, like نامه in the database,
        // so neither may be offered.
        QAbstractItemModel* words = vocabulary({QStringLiteral("کتاب"), QStringLiteral("کتب"), QStringLiteral("مکتب")});
        std::unique_ptr<QAbstractItemModel> owner(words);
        // The function builds the completer for the line edit it is given. The completer becomes a
        // child of that box, which is how findChild() gets at it below. The path is captured by
        // value.
        line.initAutoComplete(words, [path](QLineEdit* lineEdit) {
            auto* completer = new Vesk::UI::Core::IndexAutoCompleter(lineEdit, path);
            Vesk::AutoCompleterSettings settings;
            settings.wordMode = 1;
            settings.delay = 0;
            completer->setSettings(settings);
            return completer;
        });
        line.show();
        QLineEdit* simple = edit(line, "simpleSearchLineEdit");
        auto* completer = simple->findChild<Vesk::UI::Core::IndexAutoCompleter*>();
        QVERIFY(completer);
        // The plus is an operator and not part of the word, so completion has to look for کت
        // alone.
        type(simple, QStringLiteral("+کت"));
        QTRY_VERIFY(completer->completer()->popup()->isVisible());
        // The order matters: the two vocabulary words come first, then the two from the database.
        QCOMPARE(popupRows(completer->completer()),
                 (QStringList{"کتاب", "کتب", "کتابخانه", "کتیبه"}));
        // A prefix nothing starts with offers nothing.
        type(simple, QStringLiteral("ززز"));
        QTRY_VERIFY(!completer->completer()->popup()->isVisible());
    }

    // A started search closes the word forms over the results: Enter before
    // the list has come, Enter while it is open, or a search the page starts.
    void startedSearchClosesTheWordForms()
    {
        SearchLineEdit line;
        line.reset(UiSettings());
        QAbstractItemModel* words = vocabulary({QStringLiteral("کتاب"), QStringLiteral("کتابخانه")});
        std::unique_ptr<QAbstractItemModel> owner(words);
        line.initAutoComplete(words, [](QLineEdit* lineEdit) {
            auto* completer = new Vesk::UI::Core::IndexAutoCompleter(lineEdit, QString());
            Vesk::AutoCompleterSettings settings;
            settings.wordMode = 1;
            // The delay leaves a gap between typing and the list, in which the first Return below
            // arrives.
            settings.delay = 200;
            completer->setSettings(settings);
            return completer;
        });
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&line));
        QSignalSpy search(&line, &SearchLineEdit::search);
        QLineEdit* simple = edit(line, "simpleSearchLineEdit");
        // Fetched once and used to the end, so the three cases watch the same popup.
        QWidget* list = simple->findChild<Vesk::UI::Core::IndexAutoCompleter*>()->completer()->popup();

        type(simple, QStringLiteral("کت"));
        QTest::keyClick(simple, Qt::Key_Return);
        QCOMPARE(search.size(), 1);
        // The wait is longer than the delay of 200, so a lookup still pending from the typing
        // would have opened the list by now.
        QTest::qWait(500);
        QVERIFY(!list->isVisible());
        // Ends the run, since Return starts no new search while one is going.
        line.setProgressValue(100);

        simple->clear();
        // Both vocabulary words start with کتا, so the list opens, and Return then has to reach
        // the search although the list is up.
        type(simple, QStringLiteral("کتا"));
        QTRY_VERIFY(list->isVisible());
        QTest::keyClick(simple, Qt::Key_Return);
        QCOMPARE(search.size(), 2);
        QVERIFY(!list->isVisible());
        line.setProgressValue(100);

        // The box now holds کتاب, which is still the start of both words, so the list opens once
        // more.
        type(simple, QStringLiteral("ب"));
        QTRY_VERIFY(list->isVisible());
        // Progress without a search from this line stands for one started by the page, so closing
        // the list cannot depend on Return or the button.
        line.setProgressValue(0);
        QVERIFY(!list->isVisible());
    }

    void completerWithoutWordsDatabase()
    {
        QLineEdit lineEdit;
        // A missing file only takes away the words and roots; the vocabulary must still complete,
        // with the one word found for کت.
        Vesk::UI::Core::IndexAutoCompleter completer(&lineEdit, QStringLiteral("/nonexistent/words.db"));
        QVERIFY(!completer.hasWordsRoots());
        QAbstractItemModel* words = vocabulary({QStringLiteral("کتاب")});
        std::unique_ptr<QAbstractItemModel> owner(words);
        completer.setModel(words);
        QVERIFY(completer.setCompletionPrefix(QStringLiteral("کت")));
        QCOMPARE(completer.completer()->completionCount(), 1);
        // A model of another shape is not queried.
        QStandardItemModel other;
        // A standard item model has no prepared query to bind the prefix to, so the call must
        // return false.
        completer.setModel(&other);
        QVERIFY(!completer.setCompletionPrefix(QStringLiteral("کت")));
    }

    // The boxes take their sheet after their clear-button style; they look as
    // boxes given the sheet first and the style over it.
    void boxesLookAsStyledSheetFirst()
    {
        const QString appSheet =
            QStringLiteral("QLineEdit{border: 2px solid rgb(10, 120, 200); padding: 1px 7px;"
                           " font-size: 15px; background: rgb(250, 245, 230);}");
        // The application sheet gives the boxes borders, padding and colours that the box styles
        // must combine with. The property holds the same text, and both are set before the lines
        // are built.
        qApp->setStyleSheet(appSheet);
        qApp->setProperty("MenuSeparatorStyle", appSheet);
        SearchLineEdit line;
        SearchLineEdit old;
        const auto boxes = old.findChildren<QLineEdit*>();
        QVERIFY(!boxes.isEmpty());
        // Rebuilds the reference order on the second line: the sheet is cleared, set again, and
        // the clear-button style goes on last.
        for (QLineEdit* box : boxes) {
            box->setStyleSheet(QString());
            box->setStyleSheet(Vesk::UI::Core::lineEditStyleSheet(Qt::RightToLeft));
            Vesk::UI::Core::setLineEditClearButtonStyle(box);
        }
        // Both lines get the same text and width, each with its own height hint, so a differing
        // height also makes the images differ.
        for (SearchLineEdit* each : {&line, &old}) {
            edit(*each, "simpleSearchLineEdit")->setText(QStringLiteral("کتاب ۱۲"));
            each->resize(420, each->sizeHint().height());
        }
        // Both images are taken while the application sheet is in force. It is removed before the
        // comparison, because a failing QCOMPARE leaves the slot at once and the sheet would stay
        // for whatever runs next.
        const QImage expected = old.grab().toImage();
        const QImage actual = line.grab().toImage();
        qApp->setStyleSheet(QString());
        qApp->setProperty("MenuSeparatorStyle", QVariant());
        QCOMPARE(actual, expected);
        // Equal pixels could hide different sheets, so the sheet texts of one simple and one
        // advanced box are compared as well.
        for (const char* name : {"simpleSearchLineEdit", "advanceSearchAllWordsLineEdit"})
            QCOMPARE(edit(line, name)->styleSheet(), edit(old, name)->styleSheet());
    }
};

VESK_TEST_MAIN(TestSearchLineEdit)
#include "tst_searchlineedit.moc"
