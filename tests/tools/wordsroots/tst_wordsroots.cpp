/*
 * Checks how a lexicon is derived from a word list and cut down, on lists small enough to follow
 * by hand. A test turns a string into a list with words(), passes it to deriveLexicon and looks
 * words up through indexOf. The position found in `normals` also indexes `words`, `decorate` and
 * `roots`; the numbers in `decorate` and `roots` in turn index `decorates` and `rootList`.
 * decorateOf and rootsOf follow these two steps and give back text to compare.
 */
#include "tests/support/TestSupport.h"
#include "tools/wordsroots/Derivation.h"

#include <QtTest>

using namespace Vesk::Tools;

namespace {

// Splits at plain spaces only, so a zero-width non-joiner stays inside its word.
QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The word asked for is normalised first, as the search itself is an exact match; -1 when it is
// not found.
int indexOf(const Lexicon& lexicon, const QString& word)
{
    return lexicon.normals.indexOf(normalForm(word));
}

// The decorated form of a word of the lexicon; "-" when it is not listed.
QString decorateOf(const Lexicon& lexicon, const QString& word)
{
    const int i = indexOf(lexicon, word);
    // `decorate` holds a position in `decorates`, so words of one base can share an entry.
    return i < 0 ? QStringLiteral("-") : lexicon.decorates.at(lexicon.decorate.at(i));
}

// Empty both for a word that has no root and for one that is not listed.
QStringList rootsOf(const Lexicon& lexicon, const QString& word)
{
    const int i = indexOf(lexicon, word);
    QStringList out;
    if (i >= 0) {
        for (int root : lexicon.roots.at(i))
            out.append(lexicon.rootList.at(root));
    }
    return out;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the rows for the slot of
// the same name. Each row derives a lexicon from its own list, so rows do not affect one another.
class TestWordsRoots : public QObject
{
    Q_OBJECT

private slots:
    // The base a listed word is decorated from, and the word it is asked by.
    void decorates_data()
    {
        // The column names and types must match the QFETCH lines of decorates().
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("decorate");
        const QString zwnj(QChar(0x200C));
        QTest::newRow("plural") << words("کتاب کتابها") << QString::fromUtf8("کتابها")
                                << QString::fromUtf8("کتاب");
        QTest::newRow("plural written with a non-joiner, listed without")
            << words("کتاب کتابها") << QString::fromUtf8("کتاب") + zwnj + QString::fromUtf8("ها")
            << QString::fromUtf8("کتاب");
        // The answer is کتاب although کتابها is listed too: the whole ending goes at once, not one
        // step at a time.
        QTest::newRow("longest ending wins") << words("کتاب کتابها کتابهایشان")
                                             << QString::fromUtf8("کتابهایشان") << QString::fromUtf8("کتاب");
        QTest::newRow("verb prefix") << words("روم میروم") << QString::fromUtf8("میروم")
                                     << QString::fromUtf8("روم");
        QTest::newRow("verb prefix with a non-joiner, listed without")
            << words("روم میروم") << QString::fromUtf8("می") + zwnj + QString::fromUtf8("روم")
            << QString::fromUtf8("روم");
        // The list has the Arabic kaf, the expected base the Persian one: bases come back in
        // folded letters.
        QTest::newRow("Arabic article and clitic")
            << words("كتاب والكتاب") << QString::fromUtf8("والكتاب") << QString::fromUtf8("کتاب");
        QTest::newRow("Arabic letters fold")
            << words("كتاب كتابها") << QString::fromUtf8("کتابها") << QString::fromUtf8("کتاب");
        QTest::newRow("diacritised words")
            << words("كِتَابٌ كِتَابُهُمْ") << QString::fromUtf8("كتابهم") << QString::fromUtf8("کتاب");
        // حاک is listed, but its plural حاکها is not, so the final م is not taken for an ending.
        // In the next row دستها is listed, and دستم does go back to دست.
        QTest::newRow("one-letter ending needs a plural")
            << words("حاک حاکم") << QString::fromUtf8("حاکم") << QString::fromUtf8("حاکم");
        QTest::newRow("one-letter ending of a noun")
            << words("دست دستها دستم") << QString::fromUtf8("دستم") << QString::fromUtf8("دست");
        // Without ها only من would remain, two letters, so the word stays its own base though من
        // is listed.
        QTest::newRow("remainder under three letters")
            << words("من منها") << QString::fromUtf8("منها") << QString::fromUtf8("منها");
        QTest::newRow("remainder not listed")
            << words("کتابها") << QString::fromUtf8("کتابها") << QString::fromUtf8("کتابها");
    }

    void decorates()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, word);
        QFETCH(QString, decorate);
        QCOMPARE(decorateOf(deriveLexicon(list), word), decorate);
    }

    // A root stands when it is a listed word and at least three other bases
    // fit a measure of it; of several, the best supported.
    void roots()
    {
        // Besides کتب itself, four bases support it: کاتب, مکتوب, کتاب and مکتب. کتابها adds none,
        // being decorated from کتاب, but it shares that base's root.
        const Lexicon enough = deriveLexicon(words("کتب کاتب مکتوب کتاب کتابها مکتب عالم"));
        for (const char* word : {"کتب", "کاتب", "مکتوب", "کتاب", "کتابها", "مکتب"})
            QCOMPARE(rootsOf(enough, QString::fromUtf8(word)), QStringList{QString::fromUtf8("کتب")});
        // Its root would be علم, which the list does not hold.
        QVERIFY(rootsOf(enough, QString::fromUtf8("عالم")).isEmpty());

        // Two other bases are a chance match.
        QVERIFY(rootsOf(deriveLexicon(words("کتب کاتب مکتوب")), QString::fromUtf8("کاتب")).isEmpty());
        // A root that is not listed is none.
        QVERIFY(rootsOf(deriveLexicon(words("کاتب مکتوب کتاب مکتب")), QString::fromUtf8("کاتب")).isEmpty());
    }

    // The Persian list's words as they are offered, from the spelling a list
    // gives them; every spelling, the offered, the listed and the offered
    // one without its non-joiner, finds the same forms and offers the same.
    void persianSpellings_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("offered");
        const struct
        {
            const char* name;
            const char* list;
            // The word as the list spells it.
            const char* listed;
            // The spelling expected in `words`, whichever way the word is asked for.
            const char* offered;
        } rows[] = {
            {"plural after a silent heh", "خانه خانه‌ای خانهها", "خانهها", "خانه‌ها"},
            {"plural and pronoun after a silent heh", "کتابخانه کتابخانه‌ای کتابخانههایم", "کتابخانههایم",
             "کتابخانه‌هایم"},
            {"pronoun t after a silent heh", "کتابخانه کتابخانه‌ای کتابخانهت", "کتابخانهت", "کتابخانه‌ات"},
            {"pronoun m after a silent heh", "نامه نامه‌ها نامهم", "نامهم", "نامه‌ام"},
            {"pronoun sh after a silent heh", "نامه نامه‌ها نامهش", "نامهش", "نامه‌اش"},
            {"pronoun man after a silent heh", "نامه نامه‌ها نامهمان", "نامهمان", "نامه‌مان"},
            {"pronoun shan after a silent heh", "نامه نامه‌ها نامهشان", "نامهشان", "نامه‌شان"},
            {"plural after a joining letter", "کتاب کتابها", "کتابها", "کتاب‌ها"},
            {"plural and pronoun after a joining letter", "کتاب کتابهایمان", "کتابهایمان", "کتاب‌هایمان"},
            {"plural after a letter that joins nothing", "دیوار دیوارها", "دیوارها", "دیوارها"},
            {"plural after a sounded heh", "راه راهها", "راهها", "راه‌ها"},
            {"pronoun after a sounded heh", "راه راهها راهت", "راهت", "راهت"},
            {"heh after alef is sounded", "گاه گاه‌ای گاهت", "گاهت", "گاهت"},
            {"a word of two letters keeps its ending", "تن تنها", "تنها", "تنها"},
            {"a word whose ending is its own", "منت منتها", "منتها", "منتها"},
            {"written with the non-joiner", "کتابخانه کتابخانه‌ها", "کتابخانه‌ها", "کتابخانه‌ها"},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << words(row.list) << QString::fromUtf8(row.listed)
                                    << QString::fromUtf8(row.offered);
    }

    void persianSpellings()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, listed);
        QFETCH(QString, offered);
        // The second argument names the words to be offered in Persian spelling, here the whole
        // list.
        const Lexicon lexicon = deriveLexicon(list, QSet<QString>(list.begin(), list.end()));
        const int word = indexOf(lexicon, listed);
        QVERIFY(word >= 0);
        QCOMPARE(lexicon.words.at(word), offered);
        for (QString spelling : {listed, offered, QString(offered).remove(QChar(0x200C))}) {
            const int i = indexOf(lexicon, spelling);
            QVERIFY2(i >= 0, qPrintable(spelling));
            QCOMPARE(lexicon.words.at(i), offered);
            // Equal positions, not just equal text: the spellings belong to one group.
            QCOMPARE(lexicon.decorate.at(i), lexicon.decorate.at(word));
        }
    }

    // A word's forms, offered as Persian writes them and each once; a word
    // of another list as it is listed.
    void offeredForms()
    {
        const QStringList persian = words("کتابخانه کتابخانه‌ای کتابخانه‌ها کتابخانهت کتابخانه‌هایم "
                                          "کتابخانهم کتابخانهش کتابخانهمان کتابخانهتان");
        QStringList offered = deriveLexicon(persian, QSet<QString>(persian.begin(), persian.end())).words;
        // Several entries may offer the same word, as each spelling can be looked up. The first of
        // each is kept, so the comparison also checks that the list's order survives.
        offered.removeDuplicates();
        QCOMPARE(offered, words("کتابخانه کتابخانه‌ای کتابخانه‌ها کتابخانه‌ات کتابخانه‌هایم "
                                "کتابخانه‌ام کتابخانه‌اش کتابخانه‌مان کتابخانه‌تان"));
        // With no Persian words named, كتابها keeps its Arabic kaf and gains no non-joiner.
        QStringList arabic = deriveLexicon(words("كتاب كتابها")).words;
        arabic.removeDuplicates();
        QCOMPARE(arabic, words("كتاب كتابها"));
    }

    // A small lexicon keeps the wanted words with their groups, and nothing
    // else.
    void restricted()
    {
        const Lexicon all = deriveLexicon(words("کتب کاتب مکتوب کتاب کتابها مکتب دست دستها دفتر"));
        // Wanted words are given in their normal form. کتابها brings in its base کتاب, the root
        // کتب and, through the root, words such as مکتوب; دستها and دفتر share neither and are
        // dropped.
        const Lexicon small = restrictLexicon(all, {normalForm(QString::fromUtf8("کتابها"))});
        QCOMPARE(decorateOf(small, QString::fromUtf8("کتابها")), QString::fromUtf8("کتاب"));
        QCOMPARE(rootsOf(small, QString::fromUtf8("مکتوب")), QStringList{QString::fromUtf8("کتب")});
        QCOMPARE(decorateOf(small, QString::fromUtf8("دستها")), QStringLiteral("-"));
        QCOMPARE(decorateOf(small, QString::fromUtf8("دفتر")), QStringLiteral("-"));
        // Indexes stay consistent after the cut.
        for (int i = 0; i < small.words.size(); ++i) {
            // A position carried over from `all` without renumbering could lie past the end of the
            // shorter lists.
            QVERIFY(small.decorate.at(i) < small.decorates.size());
            for (int root : small.roots.at(i))
                QVERIFY(root < small.rootList.size());
        }
    }
};

// The moc output is included after the class because a class with Q_OBJECT defined in a .cpp file
// needs its meta-object code in the same unit.
VESK_TEST_MAIN(TestWordsRoots)
#include "tst_wordsroots.moc"
