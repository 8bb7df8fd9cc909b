// Converting a query between one line and the four advanced boxes.
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/SearchLineEdit/AdvanceText.h"

#include <QElapsedTimer>

using Vesk::UI::Core::AdvanceTextParts;

// The data columns and QFETCH carry values by meta type, so the struct has to be declared as one.
// The macro must stand outside any namespace.
Q_DECLARE_METATYPE(AdvanceTextParts)

namespace {

// The order is phrase, must, optional, excluded. All four are strings, so the compiler would not
// notice two of them swapped in a row below.
AdvanceTextParts parts(const QString& exact, const QString& must, const QString& optional, const QString& excluded)
{
    return AdvanceTextParts{exact, must, optional, excluded};
}

// U+200C has no visible shape, so it is built from its number and put into the row by arg().
const QString kZwnj = QString(QChar(0x200C));

} // namespace

class TestAdvanceText : public QObject
{
    Q_OBJECT
private slots:
    // The joined order is must words, optional words, quoted phrase, excluded words. An empty
    // field in the middle keeps its separators: with no phrase, "c" and "-f" end up two blanks
    // apart, as in "+a +b c  -f". The whole has no blanks at its ends.
    void join_data()
    {
        QTest::addColumn<AdvanceTextParts>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << parts({}, {}, {}, {}) << QString();
        QTest::newRow("empty phrase leaves two blanks") << parts({}, "a b", "c", "f") << "+a +b c  -f";
        QTest::newRow("phrase alone") << parts("d e", {}, {}, {}) << "\"d e\"";
        QTest::newRow("inner quote is not escaped") << parts("d\"e", {}, {}, {}) << "\"d\"e\"";
        QTest::newRow("tab is no separator") << parts({}, {}, "x\ty", {}) << "x\ty";
        QTest::newRow("fields are trimmed") << parts("  p q ", " m ", "  o  ", " n ") << "+m o \"p q\" -n";
        QTest::newRow("runs of blanks") << parts({}, "a   b", {}, {}) << "+a +b";
    }
    void join()
    {
        QFETCH(AdvanceTextParts, input);
        QFETCH(QString, expected);
        QCOMPARE(Vesk::UI::Core::joinAdvanceText(input), expected);
    }

    // Each row: the text, the four fields it splits into, and the text the
    // fields join back to.
    void split_data()
    {
        // The fields keep the blanks that splitting leaves, so the must field is " " where the
        // text has no plus, and "+a b -c" gives "a " and " b". Joining trims them. The third
        // column is not always the first text again: the "~3" is dropped, and "a + +b c" comes
        // back as "+b +a".
        QTest::addColumn<QString>("text");
        QTest::addColumn<AdvanceTextParts>("expected");
        QTest::addColumn<QString>("joined");
        QTest::newRow("empty") << QString() << parts({}, " ", {}, {}) << QString();
        QTest::newRow("must, word, minus") << "+a b -c" << parts({}, "a ", " b", "c") << "+a b  -c";
        QTest::newRow("proximity suffix is lost") << "\"x y\"~3" << parts("x y", " ", {}, {}) << "\"x y\"";
        QTest::newRow("two phrases merge") << "\"a b\" \"c d\"" << parts("a b c d", " ", {}, {}) << "\"a b c d\"";
        QTest::newRow("plus leaves the phrase") << "\"a +b c\"" << parts("a c", "b ", {}, {}) << "+b  \"a c\"";
        QTest::newRow("minus stays in the phrase") << "\"a -b\"" << parts("a -b", " ", {}, {}) << "\"a -b\"";
        // A minus inside a word counts as the exclusion mark, so foo is optional and bar excluded.
        QTest::newRow("hyphenated word") << "foo-bar" << parts({}, " ", " foo", "bar") << "foo  -bar";
        QTest::newRow("bars") << "|a |b c" << parts({}, " ", "a b c", {}) << "a b c";
        QTest::newRow("infix plus") << "a + +b c" << parts({}, "b a", {}, {}) << "+b +a";
        QTest::newRow("non-joiner splits a word")
            << QString("می%1روم").arg(kZwnj) << parts({}, " ", " می روم", {}) << "می روم";
        QTest::newRow("root between hashes") << "#کتب#" << parts({}, " ", " کتب", {}) << "کتب";
        QTest::newRow("wildcards, apostrophe, digits, marks")
            << "met?odolog* it's a1 كَتَبَ" << parts({}, " ", " met?odolog* it's a1 كَتَبَ", {})
            << "met?odolog* it's a1 كَتَبَ";
        QTest::newRow("Arabic question mark is no word character")
            << QString("ab%1c").arg(QChar(0x061F)) << parts({}, " ", " ab c", {}) << "ab c";
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(AdvanceTextParts, expected);
        QFETCH(QString, joined);
        const AdvanceTextParts got = Vesk::UI::Core::splitAdvanceText(text);
        // Compared field by field, so a failure names the field. The join at the end runs on the
        // fields just split, stray blanks included, and not on the expected ones.
        QCOMPARE(got.exactPhrase, expected.exactPhrase);
        QCOMPARE(got.mustWords, expected.mustWords);
        QCOMPARE(got.optionalWords, expected.optionalWords);
        QCOMPARE(got.excludedWords, expected.excludedWords);
        QCOMPARE(Vesk::UI::Core::joinAdvanceText(got), joined);
    }

    void extractMatchesRemovesInOnePass()
    {
        // The text is passed by reference and changed. The matches x1 and x3 are cut out whole,
        // while the result holds only their digits, joined by a blank: "1 3". The blanks around y2
        // stay.
        QString text = QStringLiteral("x1 y2 x3");
        QCOMPARE(Vesk::UI::Core::extractMatches(text, QStringLiteral("x(?<txt>\\d)")), QStringLiteral("1 3"));
        QCOMPARE(text, QStringLiteral(" y2 "));
    }

    // Hostile texts end, and what they leave still joins to a query.
    void hostileTextsEnd()
    {
        // Long runs of one character, marks before a long word, an unclosed quote with open
        // brackets, operators alone, and 3334 short words making 10002 characters.
        const QStringList texts{QString(10000, QLatin1Char('a')), QString(10000, QLatin1Char('"')),
                                QString(5000, QLatin1Char('+')) + QString(5000, QLatin1Char('b')),
                                QStringLiteral("\"a b ((( -"), QStringLiteral("+-|~^()\"*?"),
                                QStringLiteral("ab ").repeated(3334)};
        for (const QString& text : texts) {
            const AdvanceTextParts got = Vesk::UI::Core::splitAdvanceText(text);
            const QString joined = Vesk::UI::Core::joinAdvanceText(got);
            // Joining may add marks and separators, but only a fixed amount, whatever the length:
            // the ten operator characters may become at most 30. Reaching the end of the loop
            // shows that splitting ends.
            QVERIFY(joined.size() <= text.size() + 20);
        }
    }
};

VESK_TEST_MAIN(TestAdvanceText)
#include "tst_advancetext.moc"
