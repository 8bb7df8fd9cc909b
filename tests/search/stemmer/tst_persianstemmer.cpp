/*
 * Tests the Persian stemmer with tables of words and expected stems, run through three stemmers
 * kept as members: a plain one, one with a cache and one with the verb list. The noun rows feed
 * both the plain and the cached stemmer, so the two cannot drift apart. The verb rows are partly
 * written by hand and partly generated from stems and endings. The last test reads the word lists
 * straight from the resources and checks their encoding, compression and layout, on which the
 * stemming results rest.
 */
#include "search/stemmer/PersianStemmer.h"
#include "tests/support/TestSupport.h"

#include <QResource>

using Vesk::Search::PersianStemmer;

namespace {

// Invisible in an editor, so the row that consists of nothing else uses this constant.
const QChar zwnj(0x200C);

// "‌" in the rows below is a zero-width non-joiner, as Persian text writes
// it between a word and its suffix.
void nounRows()
{
    // The column names must match the names fetched in each test that uses these rows.
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("stem");

    // Plurals.
    QTest::newRow("ha with ZWNJ") << "کتاب‌ها"
                                  << "کتاب";
    QTest::newRow("ha joined") << "کتابها"
                               << "کتاب";
    // The blank goes together with the suffix.
    QTest::newRow("ha after a blank") << "کتاب ها"
                                      << "کتاب";
    QTest::newRow("ha after heh") << "خانه‌ها"
                                  << "خانه";
    QTest::newRow("an") << "درختان"
                        << "درخت";
    // After the vowel و the plural is written یان, so the linking yeh goes too. Compare ایرانیان
    // below, where the yeh belongs to the word and only ان is cut.
    QTest::newRow("an after a vowel") << "دانشجویان"
                                      << "دانشجو";
    // گان takes the place of a final heh: cutting it leaves پرند, and the heh has to be put back
    // to give پرنده.
    QTest::newRow("gan") << "پرندگان"
                         << "پرنده";
    QTest::newRow("ian") << "ایرانیان"
                         << "ایرانی";
    // Possessive and object clitics.
    QTest::newRow("my") << "کتابم"
                        << "کتاب";
    QTest::newRow("your") << "کتابت"
                          << "کتاب";
    QTest::newRow("his") << "کتابش"
                         << "کتاب";
    QTest::newRow("our") << "کتابمان"
                         << "کتاب";
    // Two suffixes are stacked here, the plural ها and the possessive یشان; both have to go, along
    // with the ZWNJ.
    QTest::newRow("plural and their") << "کتاب‌هایشان"
                                      << "کتاب";
    QTest::newRow("plural and our, joined") << "کتابهایمان"
                                            << "کتاب";
    // After a silent heh the clitic is written with an alef of its own, ام for م; leaving the alef
    // behind would give a wrong stem.
    QTest::newRow("am after heh") << "خانه‌ام"
                                  << "خانه";
    QTest::newRow("ash after heh") << "خانه‌اش"
                                   << "خانه";
    QTest::newRow("indefinite after heh") << "خانه‌ای"
                                          << "خانه";
    // The clitic م hides the plural ان, so cutting one suffix is not enough: دوستانم, دوستان,
    // دوست.
    QTest::newRow("friends of mine") << "دوستانم"
                                     << "دوست";
    // Without the verb list the participle keeps its heh. With it, the same perfect form gives
    // گفت, as the verb table below expects.
    QTest::newRow("copula") << "گفته است"
                            << "گفته";
    // Comparative and superlative.
    QTest::newRow("tar with ZWNJ") << "بزرگ‌تر"
                                   << "بزرگ";
    QTest::newRow("tar joined") << "بزرگتر"
                                << "بزرگ";
    QTest::newRow("tarin joined") << "بزرگترین"
                                  << "بزرگ";
    QTest::newRow("tarin with ZWNJ") << "بزرگ‌ترین"
                                     << "بزرگ";
    QTest::newRow("tar after alef") << "زیباتر"
                                    << "زیبا";
    // Broken plurals.
    QTest::newRow("ahadith") << "احادیث"
                             << "حدیث";
    QTest::newRow("abwab") << "ابواب"
                           << "باب";
    // Nothing can be cut from such a word to reach its singular; the pair has to come from the
    // broken-plural list.
    QTest::newRow("athar") << "آثار"
                           << "اثر";
    QTest::newRow("ulama") << "علما"
                           << "عالم";
    QTest::newRow("kutub") << "کتب"
                           << "کتاب";
    QTest::newRow("madaris") << "مدارس"
                             << "مدرسه";
    QTest::newRow("masail") << "مسائل"
                            << "مسئله";
    // The list has this key as ایمه, with a plain yeh, so the hamza must be normalised before the
    // lookup.
    QTest::newRow("aimma, yeh with hamza") << "ائمه"
                                           << "امام";
    QTest::newRow("ara with hamza") << "آراء"
                                    << "رأی";
    // The clitic ش has to come off first, as the list knows احادیث.
    QTest::newRow("broken plural with clitic") << "احادیثش"
                                               << "حدیث";
    // The future, by its auxiliary.
    QTest::newRow("future") << "خواهم رفت"
                            << "رفت";
    // Words that stay: short ones, and the dictionary's.
    QTest::newRow("az") << "از"
                        << "از";
    QTest::newRow("be") << "به"
                        << "به";
    // Ends in the letters of the plural ان, but must not be cut down to a single letter.
    QTest::newRow("an, that") << "آن"
                              << "آن";
    QTest::newRow("ketab") << "کتاب"
                           << "کتاب";
    // Ends in م like a word with the clitic "my", yet is a whole word; cutting would give مرد,
    // another word. The next row is the same trap with the plural ها.
    QTest::newRow("mardom") << "مردم"
                            << "مردم";
    QTest::newRow("tanha") << "تنها"
                           << "تنها";
    QTest::newRow("zendegi") << "زندگی"
                             << "زندگی";
    QTest::newRow("ketabkhane") << "کتابخانه"
                                << "کتابخانه";
    // The dictionary spells this compound with a blank, while the result keeps the ZWNJ of the
    // input.
    QTest::newRow("compound keeps its ZWNJ") << "علاقه‌مند"
                                             << "علاقه‌مند";
    // Normalising turns ؤ into و for the comparison; the stem gets its hamza back at the same
    // position once ان is cut.
    QTest::newRow("hamza kept") << "مؤمنان"
                                << "مؤمن";
    // What normalising does.
    QTest::newRow("Arabic kaf and yeh") << "كتابي"
                                        << "کتابی";
    QTest::newRow("short vowels") << "کِتابها"
                                  << "کتاب";
    QTest::newRow("blanks around") << "  کتاب‌ها \t"
                                   << "کتاب";
    QTest::newRow("Latin letters") << "Books"
                                   << "Books";
    // The Arabic kaf is still replaced, while the digit stays where it is.
    QTest::newRow("a digit among letters") << "كتاب2"
                                           << "کتاب2";
    QTest::newRow("empty") << ""
                           << "";
    // Input with nothing left after trimming gives an empty string, as does a lone ZWNJ.
    QTest::newRow("only blanks") << " \t "
                                 << "";
    QTest::newRow("only a ZWNJ") << QString(zwnj) << "";
}

} // namespace

class TestPersianStemmer : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a data slot with its test by the suffix _data, so the two names have to change
    // together.
    void nouns_data() { nounRows(); }

    void nouns()
    {
        QFETCH(QString, word);
        QFETCH(QString, stem);
        QCOMPARE(m_plain.stemmer(word), stem);
    }

    // The cache returns what the first call returned, also where the word
    // had letters that normalising changes and the stem puts back.
    void cached_data() { nounRows(); }

    void cached()
    {
        QFETCH(QString, word);
        QFETCH(QString, stem);
        // The first call fills the cache and the second is answered with the entry made. The
        // member lives across rows, so entries of earlier words are present as well.
        QCOMPARE(m_cached.stemmer(word), stem);
        QCOMPARE(m_cached.stemmer(word), stem);
        // A copy taken from a stemmer already in use must give the same answer.
        QCOMPARE(PersianStemmer(m_cached).stemmer(word), stem);
    }

    void verbs_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("stem");
        // A conjugated form gives the stem its own tense is made of.
        QTest::newRow("mi with ZWNJ") << "می‌روم"
                                      << "رو";
        QTest::newRow("mi joined") << "میروم"
                                   << "رو";
        QTest::newRow("mi after a blank") << "می روم"
                                          << "رو";
        QTest::newRow("nemi") << "نمی‌روم"
                              << "رو";
        // Already a stem, with neither prefix nor ending, so it has to come back unchanged.
        QTest::newRow("bare past stem") << "رفت"
                                        << "رفت";
        QTest::newRow("simple past") << "رفتم"
                                     << "رفت";
        QTest::newRow("past, they") << "رفتند"
                                    << "رفت";
        QTest::newRow("past, we") << "رفتیم"
                                  << "رفت";
        QTest::newRow("negative past") << "نرفتم"
                                       << "رفت";
        QTest::newRow("be subjunctive") << "بروم"
                                        << "رو";
        QTest::newRow("imperative") << "برو"
                                    << "رو";
        // The prefix می does not decide the stem: with رفتیم it gives the past stem, with روم the
        // present one.
        QTest::newRow("past continuous") << "می‌رفتیم"
                                         << "رفت";
        // Both the ending and the participle's heh go, leaving نوشت and not نوشته.
        QTest::newRow("perfect") << "نوشته‌اند"
                                 << "نوشت";
        // As a main verb this gives its own stem, although the same verb serves as the auxiliary
        // of the future, where it is dropped.
        QTest::newRow("want") << "می‌خواهم"
                              << "خواه";
        // The yeh is written between the stem and the ending, گو + ی + ند, and is not part of the
        // expected stem.
        QTest::newRow("present stem with its yeh") << "می‌گویند"
                                                   << "گو";
        // After ب the initial آ is written یا, so taking the prefix off is not enough: the alef
        // madda has to be restored to give آور.
        QTest::newRow("be before alef madda") << "بیاورید"
                                              << "آور";
        QTest::newRow("preverb, past") << "برگشتم"
                                       << "برگشت";
        // می stands between the preverb and the verb; it is taken out of the middle and the rest
        // is joined again, بر + گرد.
        QTest::newRow("mi after a preverb") << "برمی‌گردیم"
                                            << "برگرد";
        QTest::newRow("to be") << "هستند"
                               << "هست";
        // Nouns are still found the same way.
        QTest::newRow("noun") << "کتاب‌هایشان"
                              << "کتاب";
        QTest::newRow("broken plural") << "احادیث"
                                       << "حدیث";
        QTest::newRow("plural ha") << "کتاب‌ها"
                                   << "کتاب";
        // Ends in یم, which is also the ending for "we" on verbs, but must still be read as a noun
        // with plural and clitic.
        QTest::newRow("plural and my, joined") << "کتابهایم"
                                               << "کتاب";
        QTest::newRow("an after a vowel") << "دانشجویان"
                                          << "دانشجو";
        QTest::newRow("an") << "درختان"
                            << "درخت";
        QTest::newRow("indefinite after heh") << "خانه‌ای"
                                              << "خانه";
        QTest::newRow("masail") << "مسائل"
                                << "مسئله";
    }

    // Every person of both tenses, with می, نمی, ب and ن, written with a
    // ZWNJ, joined or apart: past forms give the past stem, present forms
    // the present stem.
    void verbTable_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("stem");
        // A QString that hides the QChar of the same name above, so it can be joined to the
        // literals and searched for in the row names.
        const QString zwnj(QChar(0x200C));
        // The three lists of endings run in the same order of persons, because one index picks
        // from each of them. The third person singular differs: nothing in the past, د in the
        // present, and است after a blank in the perfect.
        const QStringList pastEndings{"م", "ی", "", "یم", "ید", "ند"};
        const QStringList presentEndings{"م", "ی", "د", "یم", "ید", "ند"};
        const QStringList perfectEndings{zwnj + "ام",  zwnj + "ای",  " است",
                                         zwnj + "ایم", zwnj + "اید", zwnj + "اند"};
        const QStringList imperfective{"می" + zwnj, "می", "می "};
        // Two spellings here against three above: the one with a blank after نمی is not generated.
        const QStringList negativeImperfective{"نمی" + zwnj, "نمی"};
        struct Verb
        {
            // present is the form that endings are attached to, presentStem the expected result;
            // they differ for گوی and گو, or آی and آ. The subjunctive and both negatives are
            // written out whole, preverb included, since the prefix can sit inside the word, as in
            // برنگشت, or change its first letter, as in نیامد.
            QString preverb, past, present, presentStem, subjunctive, negativePast, negativePresent;
        };
        // The stems, and as they are written after ب and ن. Verbs whose past
        // stem is their present one with د (آورد، خورد) are left out: some
        // of their forms are both tenses.
        const Verb verbs[] = {
            {"", "رفت", "رو", "رو", "برو", "نرفت", "نرو"},
            {"", "گفت", "گوی", "گو", "بگوی", "نگفت", "نگوی"},
            {"", "کرد", "کن", "کن", "بکن", "نکرد", "نکن"},
            {"", "نوشت", "نویس", "نویس", "بنویس", "ننوشت", "ننویس"},
            {"", "آمد", "آی", "آ", "بیای", "نیامد", "نیای"},
            {"بر", "گشت", "گرد", "برگرد", "برگرد", "برنگشت", "برنگرد"},
        };
        for (const Verb& v : verbs) {
            const QString pastStem = v.preverb + v.past;
            // Each person yields 15 forms: 5 from the first list, 6 with می and 4 with نمی. Six
            // verbs in six persons make 540 rows.
            for (int p = 0; p < 6; ++p) {
                const QString past = v.past + pastEndings[p];
                const QString present = v.present + presentEndings[p];
                QList<QPair<QString, QString>> forms;
                forms << qMakePair(v.preverb + past, pastStem)
                      << qMakePair(v.negativePast + pastEndings[p], pastStem)
                      << qMakePair(v.preverb + v.past + "ه" + perfectEndings[p], pastStem)
                      << qMakePair(v.subjunctive + presentEndings[p], v.presentStem)
                      << qMakePair(v.negativePresent + presentEndings[p], v.presentStem);
                for (const QString& mi : imperfective) {
                    forms << qMakePair(v.preverb + mi + past, pastStem)
                          << qMakePair(v.preverb + mi + present, v.presentStem);
                }
                for (const QString& nemi : negativeImperfective) {
                    forms << qMakePair(v.preverb + nemi + past, pastStem)
                          << qMakePair(v.preverb + nemi + present, v.presentStem);
                }
                for (const auto& form : forms) {
                    // A ZWNJ does not show in test output; with a plus in its place, می+روم and
                    // میروم can be told apart.
                    const QString name = QString(form.first).replace(zwnj, "+");
                    QTest::newRow(qPrintable(name)) << form.first << form.second;
                }
            }
        }
    }

    void verbTable()
    {
        QFETCH(QString, word);
        QFETCH(QString, stem);
        QCOMPARE(m_verbs.stemmer(word), stem);
    }

    void verbs()
    {
        QFETCH(QString, word);
        QFETCH(QString, stem);
        QCOMPARE(m_verbs.stemmer(word), stem);
    }

    // Without the verb list the rules know no verb prefix.
    void verbsNeedTheVerbList() { QCOMPARE(m_plain.stemmer("می‌روم"), QString("می‌روم")); }

    // Putting hamza forms back goes by position; after dropped marks the
    // positions no longer match, and no hamza may land on another letter.
    void marksBeforeAHamza()
    {
        // In the marked spelling ؤ is the third character, but once the marks are dropped its و is
        // second and the third is م. The hamza is therefore left off. In the unmarked word below,
        // both positions are the second and the hamza returns.
        QCOMPARE(m_plain.stemmer("مُؤمِن"), QString("مومن"));
        QCOMPARE(m_cached.stemmer("مُؤمِن"), QString("مومن"));
        QCOMPARE(m_plain.stemmer("مؤمن"), QString("مؤمن"));
    }

    // The lists as the library carries them: UTF-8 lines separated by CR LF,
    // a byte-order mark on all but the dictionary, the large ones compressed.
    void resources()
    {
        const QStringList names = {"Patterns.fa",    "Dictionary.fa",     "VerbList.fa", "Mokassar.fa",
                                   "VerbAffix.fa",   "Suffix.fa",         "Prefix.fa",   "PrefixException.fa",
                                   "SuffixZamir.fa", "SuffixException.fa"};
        QMap<QString, QStringList> lines;
        for (const QString& name : names) {
            QResource resource(":/Resources/" + name);
            QVERIFY2(resource.isValid(), qPrintable(name));
            // These names must follow the compression settings of the resource build; a list moved
            // to or from compression has to be changed here as well.
            const bool large = name == "Patterns.fa" || name == "Dictionary.fa" || name == "VerbList.fa";
            QCOMPARE(resource.compressionAlgorithm(),
                     large ? QResource::ZlibCompression : QResource::NoCompression);
            // QFile unpacks compressed resources while reading, so the checks below see the plain
            // bytes in both cases.
            QFile file(resource.absoluteFilePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray data = file.readAll();
            QCOMPARE(data.startsWith("\xEF\xBB\xBF"), name != "Dictionary.fa");
            // A list of a single line has no line break at all and passes.
            QVERIFY2(!data.contains("\n") || data.contains("\r\n"), qPrintable(name));
            QCOMPARE(data.endsWith("\r\n"), name == "Patterns.fa");
            // A byte-order mark left in the text would stick to the first entry and make
            // comparisons such as the one with غیر fail.
            QString text = QString::fromUtf8(data);
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            // Empty parts are skipped because Patterns.fa ends in a line break, which would
            // otherwise add an empty rule and spoil its count.
            lines[name] = text.split("\r\n", Qt::SkipEmptyParts);
        }
        QCOMPARE(lines["Patterns.fa"].size(), 27);
        for (const QString& rule : lines["Patterns.fa"])
            QCOMPARE(rule.split(',').size(), 6);
        QCOMPARE(lines["VerbAffix.fa"].size(), 12);
        QCOMPARE(lines["Suffix.fa"].size(), 19);
        QCOMPARE(lines["Suffix.fa"].first(), QString("كار")); // with the Arabic kaf
        QCOMPARE(lines["Prefix.fa"].size(), 8);
        QCOMPARE(lines["PrefixException.fa"], QStringList{"غیر"});
        // The three clitics that the noun rows try on کتاب: کتابم, کتابت and کتابش.
        QCOMPARE(lines["SuffixZamir.fa"], (QStringList{"م", "ت", "ش"}));
        QCOMPARE(lines["SuffixException.fa"].size(), 6);

        // Being a set, it counts distinct words, so repeated lines cannot help to reach the size
        // asked for.
        const QSet<QString> dictionary(lines["Dictionary.fa"].begin(), lines["Dictionary.fa"].end());
        QVERIFY(dictionary.size() > 20000);
        for (const char* stem : {"کتاب", "آبادان", "خانه", "رفت", "علاقه مند"})
            QVERIFY2(dictionary.contains(stem), stem);
        // Inflected and conjugated forms of the spelling list are not stems,
        // and the broken plurals must reach their table.
        for (const char* form :
             {"کتابها", "کتابم", "بزرگترین", "رفتند", "می روم", "خواهم رفت", "رفته ام", "احادیث"})
            QVERIFY2(!dictionary.contains(form), form);

        for (const QString& line : lines["Mokassar.fa"])
            QCOMPARE(line.split('\t').size(), 2);
        QVERIFY(lines["Mokassar.fa"].contains("احادیث\tحدیث"));
        // Keys are spelled as normalised words are.
        QVERIFY(lines["Mokassar.fa"].contains("ایمه\tامام"));

        // The fields are the conjugated form, the past stem, the present stem and the tense. Forms
        // with می are spelled with a blank here, while the stemmer is also expected to handle them
        // with a ZWNJ or joined.
        for (const QString& line : lines["VerbList.fa"])
            QCOMPARE(line.split('\t').size(), 4);
        // Both rows carry the same two stems, though the tests above expect رو for the first form
        // and رفت for the second; the tense field is what sets them apart.
        QVERIFY(lines["VerbList.fa"].contains("می روم\tرفت\tرو\tHAAL_SAADEH_EKHBARI"));
        QVERIFY(lines["VerbList.fa"].contains("رفتم\tرفت\tرو\tGOZASHTEH_SADEH"));
    }

private:
    // Made without arguments, this stemmer must leave verb prefixes alone, which one of the tests
    // relies on.
    PersianStemmer m_plain;
    // The first flag turns on the verb list, the second the cache; the two are never combined in
    // these tests.
    PersianStemmer m_cached{false, true};
    PersianStemmer m_verbs{true, false};
};

VESK_TEST_APPLESS_MAIN(TestPersianStemmer)
#include "tst_persianstemmer.moc"
