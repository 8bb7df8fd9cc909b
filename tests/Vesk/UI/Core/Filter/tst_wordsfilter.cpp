// The filter lines' pattern: typed words in order, letters folded, and the
// characters a wildcard would treat as special taken as typed.
#include "Vesk/UI/Core/Filter/WordsFilter.h"
#include "tests/support/TestSupport.h"

class TestWordsFilter : public QObject
{
    Q_OBJECT

private slots:
    void matches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        // Other words may stand between the typed ones, as alpha does here.
        QTest::newRow("words in order") << "two beta" << "one two alpha beta" << true;
        QTest::newRow("words out of order") << "beta two" << "one two alpha beta" << false;
        QTest::newRow("blanks around") << "   two    beta " << "two beta" << true;
        QTest::newRow("case") << "TWO" << "two" << true;
        QTest::newRow("Arabic yeh finds Persian yeh") << QString::fromUtf8("علي") << QString::fromUtf8("علی") << true;
        // As a wildcard, the question mark would match any one character, and "why?" would find
        // "why " in this text.
        QTest::newRow("question mark is itself") << "why?" << "why not" << false;
        QTest::newRow("question mark found") << "why?" << "and why?" << true;
        // Read as a wildcard set, [1] would match the bare 1.
        QTest::newRow("bracket is itself") << "[1]" << "note 1" << false;
        QTest::newRow("bracket found") << "[1]" << "note [1] here" << true;
        // An unclosed bracket could make a broken pattern, which the isValid check in matches
        // would catch.
        QTest::newRow("lone bracket") << "[" << "a [ b" << true;
    }
    void matches()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, found);
        const QRegExp pattern = Vesk::UI::Core::wordsFilter(typed);
        QVERIFY(pattern.isValid());
        // indexIn gives the position or -1, so a match at the very start, position 0, counts as
        // found.
        QCOMPARE(pattern.indexIn(text) >= 0, found);
    }
};

VESK_TEST_MAIN(TestWordsFilter)
#include "tst_wordsfilter.moc"
