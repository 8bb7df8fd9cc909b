/*
 * Checks the text steps applied to words and passages before they are compared or shown: cutting,
 * normalising, sampling, replacing by pattern, and reading a text file or resource. Cutting and
 * replacing run once for each row of a data method, whose column names must match the names
 * fetched in the test. The other tests build their inputs in place.
 */
#include "core/base/QrcString.h"
#include "core/text/TextPreProcess.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

using Vesk::Utility::TextPreProcess;

class TestTextPreProcess : public QObject
{
    Q_OBJECT

private slots:
    void textCutter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("cut");
        QTest::newRow("short") << "abc" << 70 << "abc";
        QTest::newRow("exact") << "abc" << 3 << "abc";
        // The length counts only the text kept and the dots come on top, so six letters cut at 4
        // give seven characters.
        QTest::newRow("long") << "abcdef" << 4 << "abcd...";
        QTest::newRow("persian") << QStringLiteral("فصل اول کتاب") << 3 << QStringLiteral("فصل...");
        // An emoji is two UTF-16 units: cutting between them would leave half a character.
        QTest::newRow("pair") << QStringLiteral("ab\U0001F600cd") << 3 << "ab...";
        // Nothing is kept at length zero, but the dots still show that text was left out.
        QTest::newRow("zero") << "abc" << 0 << "...";
    }
    void textCutter()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, cut);
        QCOMPARE(Vesk::Utility::TextPreProcess::textCutter(text, length), cut);
    }

    // The copy-free check must agree with normalising and comparing, for
    // every setting and every kind of character the steps treat apart.
    void isNormalWord()
    {
        // The joiner is invisible in an editor, so it is built from its code and joined on where a
        // word needs it.
        const QChar zwnj(0x200C);
        const QStringList words{
            QString(),
            QStringLiteral("کتاب"),
            QStringLiteral("كتاب"),  // Arabic kaf
            QStringLiteral("علي"),   // Arabic yeh
            QStringLiteral("مَدرسه"), // a vowel mark
            QStringLiteral("ٱللَّه"),  // wasla and shadda
            QStringLiteral("book"),
            QStringLiteral("Book"),
            QStringLiteral("x1"),
            QStringLiteral("x۱"), // Persian digit
            QStringLiteral("x١"), // Arabic-Indic digit
            QStringLiteral("می") + zwnj + QStringLiteral("روم"),
            zwnj + QStringLiteral("روم"),
            QStringLiteral("می") + zwnj,
            QStringLiteral("می") + zwnj + zwnj + QStringLiteral("روم"),
            QStringLiteral("می") + zwnj + QStringLiteral(" روم"),
            QStringLiteral("می") + zwnj + QStringLiteral("َروم"), // the mark goes, the joiner stays inside
            QStringLiteral("می") + zwnj + QStringLiteral("َ"),    // the mark goes, the joiner ends the word
            QStringLiteral("a") + QChar(0x200D) + QStringLiteral("b"),
            QStringLiteral("a") + QChar(0x200F),
            QStringLiteral("\U0001F600"),
        };
        // No row states which words are normal under a setting. The test only asks that both
        // functions agree, so a step changed in one of them has to be changed in the other.
        for (const quint16 value : {0x0200, 0x0201, 0x0100, 0x0101, 0x0102}) {
            const Vesk::Utility::WordNormalizationSettings settings(value);
            for (const QString& word : words)
                QVERIFY2(TextPreProcess::isNormalWord(word, settings) ==
                             (TextPreProcess::normalizeWord(word, settings) == word),
                         qPrintable(QStringLiteral("%1 %2").arg(value, 0, 16).arg(word)));
        }
    }

    void sampleText()
    {
        // Blanks at both ends go, and the run of space, tab and space between the words becomes
        // one space.
        QCOMPARE(Vesk::Utility::TextPreProcess::getSampleText(QStringLiteral(" one \t two\n ")),
                 QStringLiteral("one two"));
    }

    void replace_data()
    {
        // The template names a group as \{name}, with the backslash doubled in the C++ literal.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("expected");

        // The stem group is lazy but the end anchor makes it stretch until a suffix fits, which
        // leaves the first four letters.
        QTest::newRow("named group") << "کتابها"
                                     << "^(?<stem>.+?)(ها| ها)$"
                                     << "\\{stem}"
                                     << "کتاب";
        // The letter before the suffix is matched outside the group, so the template has to put it
        // back.
        QTest::newRow("group and letters") << "کتابخانهجات"
                                           << "^(?<stem>.+)ه(جات)$"
                                           << "\\{stem}ه"
                                           << "کتابخانه";
        // Anchored at the start only: what follows the match stays.
        QTest::newRow("rest stays") << "خواهم رفت"
                                    << "^(خواه(یم|ید|ند|ی|د|م))(?<stem>.+?)"
                                    << "\\{stem}"
                                    << " رفت";
        // Without a match the text comes back unchanged.
        QTest::newRow("no match") << "کتاب"
                                  << "^(?<stem>.+)ها$"
                                  << "\\{stem}"
                                  << "کتاب";
        // Each match fills the template from its own groups, first with 1 and then with 22.
        QTest::newRow("every match") << "a1b22c"
                                     << "(?<d>\\d+)"
                                     << "<\\{d}>"
                                     << "a<1>b<22>c";
        // A group the pattern does not have gives empty text, while the rest of the template
        // stays.
        QTest::newRow("unknown group") << "abc"
                                       << "(?<x>b)"
                                       << "[\\{y}]"
                                       << "a[]c";
        // Without the closing brace the template is taken literally, so b is replaced by the three
        // characters as written.
        QTest::newRow("unclosed name") << "abc"
                                       << "(?<x>b)"
                                       << "\\{x"
                                       << "a\\{xc";
    }

    void replace()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, templ);
        QFETCH(QString, expected);
        const QRegularExpression re(pattern);
        // An invalid pattern matches nothing, so the row that expects unchanged text could pass
        // for the wrong reason.
        QVERIFY(re.isValid());
        QCOMPARE(TextPreProcess::replace(text, re, templ), expected);
    }

    void resourceText()
    {
        QTemporaryDir dir;
        const QString withMark = dir.filePath("mark.txt");
        QFile f(withMark);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The literal is split after the mark because the f of "first" is a hex digit and would be
        // read as part of the last escape.
        f.write("\xEF\xBB\xBF"
                "first\r\nدوم\xEF\xBB\xBF");
        f.close();
        // Only the leading mark goes; the text is UTF-8.
        QCOMPARE(Vesk::qrcToString(withMark), QString("first\r\nدوم") + QChar(0xFEFF));
        // A missing file and a missing resource both give an empty string, so a caller cannot tell
        // them from an empty file by the result.
        QCOMPARE(Vesk::qrcToString(dir.filePath("missing.txt")), QString());
        QCOMPARE(Vesk::qrcToString(":/no/such/resource"), QString());
    }
};

VESK_TEST_APPLESS_MAIN(TestTextPreProcess)
#include "tst_textpreprocess.moc"
