// The words-and-roots list over a small encrypted database made here.
#include "core/text/TextPreProcess.h"
#include "platform/db/SqlCipher.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/WordList/WordListForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

using Vesk::UI::Core::WordListForm;

namespace {

// Qt keeps connections by name for the whole process, so a name of its own keeps this one apart
// from the default connection.
const QString kConnection = QStringLiteral("wordlist-test");

// Fills the WordNormal and RootNormal columns. Typed filter text is matched against normalised
// spellings, so the stored ones have to come from the same normaliser.
QString normal(const QString& text)
{
    return Vesk::Utility::TextPreProcess::normalizeWord(text, Vesk::Utility::WordNormalizationSettings(0x0200));
}

// Reads the rows in model order, so a comparison checks the order as well as the content.
QStringList rows(const QListView* view)
{
    QStringList out;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        out << view->model()->index(row, 0).data().toString();
    return out;
}

} // namespace

class TestWordListForm : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // A fresh random key for each run, placed in the environment before the database is
        // opened.
        qputenv("VESK_TEST_DB_KEY", QUuid::createUuid().toByteArray());
        Vesk::Db::openSqlCipherDatabase(m_db, kConnection, m_dir.filePath("wr.db"), true);
        QSqlQuery q(m_db);
        QVERIFY(q.exec("CREATE TABLE Words (Id INTEGER PRIMARY KEY, Word TEXT, WordNormal TEXT)"));
        QVERIFY(q.exec("CREATE TABLE Roots (Id INTEGER PRIMARY KEY, Root TEXT, RootNormal TEXT)"));
        QVERIFY(q.exec("CREATE TABLE WordsRoots (WordID INTEGER, RootID INTEGER)"));
        // Ids out of alphabetical order: the lists follow the ids.
        const QStringList words{"مکتوب", "کتاب", "کُتُب", "نوشتن", "کاتب"};
        const QStringList roots{"نوش", "کتب"};
        // Ids are i + 1, so the first word has id 1. The two-string arg() fills %2 and %3 in one
        // pass, so text put into one cannot be taken for the other's marker.
        for (int i = 0; i < words.size(); ++i)
            QVERIFY(q.exec(QString("INSERT INTO Words VALUES (%1, '%2', '%3')").arg(i + 1).arg(words[i], normal(words[i]))));
        for (int i = 0; i < roots.size(); ++i)
            QVERIFY(q.exec(QString("INSERT INTO Roots VALUES (%1, '%2', '%3')").arg(i + 1).arg(roots[i], normal(roots[i]))));
        // A word offered for two spellings: as written, and joined as lists
        // write it.
        QVERIFY(q.exec(QString("INSERT INTO Words VALUES (6, 'کتاب‌ها', '%1')").arg(normal("کتاب‌ها"))));
        // Rows 6 and 7 show the same word and differ only in the normalised spelling. A search for
        // either spelling finds it, and a search that matches both must still list it once.
        QVERIFY(q.exec(QString("INSERT INTO Words VALUES (7, 'کتاب‌ها', '%1')").arg(normal("کتابها"))));
        // Pairs of word id and root id: word 4 belongs to root 1, all the others to root 2.
        for (const auto& [word, root] :
             QList<QPair<int, int>>{{1, 2}, {2, 2}, {3, 2}, {4, 1}, {5, 2}, {6, 2}, {7, 2}})
            QVERIFY(q.exec(QString("INSERT INTO WordsRoots VALUES (%1, %2)").arg(word).arg(root)));
    }

    void filtersWithWildcards_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Ids 1, 2, 3, 6 and 7 contain the two letters side by side, and 6 and 7 merge into one
        // row. Id 5 has them the other way about an alef and stays out.
        QTest::newRow("contains, in id order, each word once")
            << "lineEdit_word" << "کت" << QStringList{"مکتوب", "کتاب", "کُتُب", "کتاب‌ها"};
        QTest::newRow("a spelling finds its word") << "lineEdit_word" << "کتابها" << QStringList{"کتاب‌ها"};
        // The pattern may match anywhere in the word, so the longer plural is found along with the
        // word itself.
        QTest::newRow("question mark is one letter")
            << "lineEdit_word" << "ک?اب" << QStringList{"کتاب", "کتاب‌ها"};
        QTest::newRow("Arabic question mark too")
            << "lineEdit_word" << QString("ک%1اب").arg(QChar(0x061F)) << QStringList{"کتاب", "کتاب‌ها"};
        QTest::newRow("star is any run") << "lineEdit_word" << "م*ب" << QStringList{"مکتوب"};
        QTest::newRow("Arabic kaf and marks match") << "lineEdit_word" << "كُتب" << QStringList{"کُتُب"};
        QTest::newRow("roots") << "lineEdit_root" << "ت" << QStringList{"کتب"};
        // An empty filter lists every root again.
        QTest::newRow("cleared roots") << "lineEdit_root" << "" << QStringList{"نوش", "کتب"};
        // The quote has to reach the query as text: the result is an empty list, not a broken
        // statement.
        QTest::newRow("quote is data") << "lineEdit_word" << "'" << QStringList{};
    }
    void filtersWithWildcards()
    {
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        WordListForm form;
        Vesk::UI::Core::fillWordListForm(&form, m_db);
        auto* edit = form.findChild<QLineEdit*>(line);
        // QLineEdit signals only a real change of text. Setting "x" first makes the next call a
        // change even in the row whose text is empty.
        edit->setText(QStringLiteral("x"));
        edit->setText(text);
        auto* view = form.findChild<QListView*>(line == "lineEdit_word" ? "listView_words" : "listView_roots");
        QCOMPARE(rows(view), expected);
    }

    void selectingAndSending()
    {
        WordListForm form;
        Vesk::UI::Core::fillWordListForm(&form, m_db);
        QSignalSpy sent(&form, &WordListForm::wordRootItemDbClicked);
        auto* roots = form.findChild<QListView*>("listView_roots");
        auto* rootWords = form.findChild<QListView*>("listView_root_words");
        auto* words = form.findChild<QListView*>("listView_words");
        auto* wordRoots = form.findChild<QListView*>("listView_words_2");
        auto* label = form.findChild<QLabel*>("label_root");
        auto* select = form.findChild<QPushButton*>("selectBtn_root");
        QCOMPARE(rows(roots), (QStringList{"نوش", "کتب"}));
        QVERIFY(rows(rootWords).isEmpty());
        QVERIFY(!select->isEnabled());

        roots->setCurrentIndex(roots->model()->index(1, 0));
        // Six word rows belong to this root, and the two with the same text appear as one, which
        // leaves five.
        QCOMPARE(rows(rootWords), (QStringList{"مکتوب", "کتاب", "کُتُب", "کاتب", "کتاب‌ها"}));
        // A root is written between # signs and a word without them, both in the label and in what
        // is sent.
        QCOMPARE(label->text(), QStringLiteral("#کتب#"));
        select->click();
        // Emitting the signal by hand does not move the current row. The root sent must come from
        // the index in the signal, so root 1 goes out while root 2 is still the chosen one.
        emit roots->doubleClicked(roots->model()->index(0, 0));
        rootWords->setCurrentIndex(rootWords->model()->index(1, 0));
        QCOMPARE(label->text(), QStringLiteral("کتاب"));
        emit rootWords->doubleClicked(rootWords->model()->index(1, 0));
        // One send each from the button, the double-clicked root and the double-clicked word, in
        // that order.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("#کتب#"));
        QCOMPARE(sent.at(1).at(0).toString(), QStringLiteral("#نوش#"));
        QCOMPARE(sent.at(2).at(0).toString(), QStringLiteral("کتاب"));

        // Row 3 is word id 4, the only one under root 1.
        words->setCurrentIndex(words->model()->index(3, 0));
        QCOMPARE(rows(wordRoots), QStringList{"نوش"});
        QCOMPARE(label->text(), QStringLiteral("نوشتن"));
        // The word filter keeps the choice; the root filter clears it.
        form.findChild<QLineEdit*>("lineEdit_word")->setText("ن");
        QCOMPARE(label->text(), QStringLiteral("نوشتن"));
        form.findChild<QLineEdit*>("lineEdit_root")->setText("ن");
        QVERIFY(label->text().isEmpty());
        // An invalid index means no current root, which disables the button again.
        roots->setCurrentIndex(QModelIndex());
        QVERIFY(!select->isEnabled());
    }

    void unavailableDatabase()
    {
        WordListForm form;
        form.setUnavailable(QStringLiteral("gone"));
        QVERIFY(!form.findChild<QListView*>("listView_words")->isEnabled());
        // The form is never shown, so isVisible() would be false in any case; isVisibleTo() tells
        // whether the label would appear along with the form.
        QVERIFY(form.findChild<QLabel*>("unavailableLabel")->isVisibleTo(&form));
    }

    // Every row keeps the height measured on the first.
    void rowsKeepTheFirstHeight()
    {
        QListView view;
        Vesk::UI::Core::WordListItemDelegate delegate;
        QStyleOptionViewItem option;
        option.widget = &view;
        const int first = delegate.sizeHint(option, QModelIndex()).height();
        // Rules out two zero heights passing as equal below.
        QVERIFY(first > 0);
        // A font four times as large would need a taller row, so an equal height shows that the
        // first measurement is reused.
        option.font.setPointSize(option.font.pointSize() * 4);
        QCOMPARE(delegate.sizeHint(option, QModelIndex()).height(), first);
    }
};

VESK_TEST_MAIN(TestWordListForm)
#include "tst_wordlistform.moc"
