#include "core/text/CharProcess.h"
#include "core/text/IHighlighter.h"
#include "core/text/TextPreProcess.h"
#include "core/xml/MarkupText.h"
#include "core/xml/PlainCharReader.h"
#include "core/xml/SubXml.h"
#include "tests/support/TestSupport.h"

using namespace Vesk::Utility;
using namespace Vesk::Xml;

class TestMarkupText : public QObject
{
    Q_OBJECT
private slots:
    void countableCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("latin with spaces") << QStringLiteral("ab cd\t e") << 5;
        QTest::newRow("diacritics and tatweel") << QString::fromUtf8("بِسـمِ") << 3;
        QTest::newRow("zwnj and marks") << QString::fromUtf8("می\u200Cخواهم\u200F") << 7;
        QTest::newRow("controls") << QStringLiteral("a\u0002\u001Fb") << 2;
        QTest::newRow("quranic marks") << QString::fromUtf8("ا\u06D6\u06EDب\u0670") << 2;
        QTest::newRow("punctuation counts") << QString::fromUtf8("«آ»،") << 4;
        // One character each, whatever its UTF-16 length.
        QTest::newRow("beyond the BMP") << QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                             "b \xF0\x9D\x94\xB8")
                                        << 4;
    }
    void countableCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QCOMPARE(CharProcess::countableLength(text), length);
        // Control characters cannot stand in markup at all.
        if (!text.contains(QChar(0x0002)))
            QCOMPARE(MarkupText(text.toHtmlEscaped()).length(), length);
    }

    void plainTextMapsBackToTheMarkup()
    {
        const QString markup = QStringLiteral("ab <b>c&amp;d</b><br/>e<![CDATA[<f>]]>");
        const MarkupText m(markup);
        QVERIFY(m.isWellFormed());
        QCOMPARE(m.plainText(), QStringLiteral("ab c&d\ne<f>"));
        QCOMPARE(m.length(), 9); // a b c & d e < f >
        // "&amp;" is one character standing for five of markup.
        const int amp = m.plainText().indexOf(QLatin1Char('&'));
        QCOMPARE(markup.mid(m.sourceStart(amp), m.sourceEnd(amp + 1) - m.sourceStart(amp)),
                 QStringLiteral("&amp;"));
        QCOMPARE(m.elements().size(), 2);
        QCOMPARE(m.elements().at(0).name, QStringLiteral("b"));
        QCOMPARE(m.plainText().mid(m.elements().at(0).plainStart,
                                   m.elements().at(0).plainEnd - m.elements().at(0).plainStart),
                 QStringLiteral("c&d"));
    }

    // Text the XML reader reads otherwise than written (line ends, a stray
    // half of a character, CDATA) still maps character by character.
    void textReadOtherwiseStillMaps()
    {
        const QString markup = QStringLiteral("ab\r\nc") + QChar(0xD800) + QStringLiteral("<![CDATA[<\r>]]>");
        const MarkupText m(markup);
        QVERIFY(m.isWellFormed());
        QCOMPARE(m.plainText(), QStringLiteral("ab\nc?<\n>"));
        QCOMPARE(m.sourceStart(2), 2);
        QCOMPARE(m.sourceEnd(3), 4);
        QCOMPARE(m.sourceStart(4), 5);
        QCOMPARE(m.sourceStart(7), markup.indexOf(QLatin1Char('>')));
        // A stretch of CDATA text stays CDATA text, and marks stay out of it.
        const SubXml sub(markup, m.sourceStart(4), m.sourceEnd(7) - m.sourceStart(4));
        QCOMPARE(MarkupText(sub.getStructuredContent()).plainText(), QStringLiteral("?<\n"));
        const MarkupText marked(AllContentHighlighter().highlightXml(markup));
        QVERIFY(marked.isWellFormed());
        QCOMPARE(marked.plainText(), m.plainText());

        // U+0000 is passed over, also where a stretch next to it begins.
        const QString nul = QStringLiteral("x]]") + QChar(0) + QChar(0) + QStringLiteral(">y");
        const MarkupText n(nul);
        QVERIFY(n.isWellFormed());
        QCOMPARE(n.plainText(), QStringLiteral("x]]>y"));
        const SubXml tail(nul, n.sourceStart(2), nul.size() - n.sourceStart(2));
        const MarkupText back(tail.getStructuredContent());
        QVERIFY2(back.isWellFormed(), qPrintable(back.errorString()));
        QCOMPARE(back.plainText(), QStringLiteral("]>y"));
        const QString nuls = QStringLiteral("]]]M]]]") + QString(3, QChar(0)) + QStringLiteral("\" b='");
        const MarkupText nulsMarked(AllContentHighlighter().highlightXml(nuls));
        QVERIFY2(nulsMarked.isWellFormed(), qPrintable(nulsMarked.errorString()));
        QCOMPARE(nulsMarked.plainText(), MarkupText(nuls).plainText());
    }

    void rangeEndsSkipWhiteSpaceButKeepMarks()
    {
        const MarkupText m(QString::fromUtf8("ab  بِ cd"));
        // Offset 2 lies between "ab" and "بِ": a range ending there ends
        // after "b", one starting there starts at "ب".
        QCOMPARE(m.endIndex(2), 2);
        QCOMPARE(m.startIndex(2), 4);
        // A range ending after "ب" takes its kasra along.
        QCOMPARE(m.endIndex(3), 6);
        QCOMPARE(m.startIndex(0), 0);
        QCOMPARE(m.startIndex(99), m.plainText().size());
        QCOMPARE(m.offsetAt(m.startIndex(3)), 3);
    }

    // No place of a text counted by characters falls between two halves of
    // one, and a reader passing both halves stands at the same offset.
    void charactersBeyondTheBmpAreWhole()
    {
        const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
        const MarkupText m(QStringLiteral("a") + face + QStringLiteral("\u064Eb"));
        QCOMPARE(m.length(), 3);
        for (int k = 0; k <= m.length(); ++k) {
            QVERIFY(!CharProcess::splitsCharacter(m.plainText(), m.startIndex(k)));
            QVERIFY(!CharProcess::splitsCharacter(m.plainText(), m.endIndex(k)));
        }
        // The face and the fatha after it.
        QCOMPARE(m.plainText().mid(m.startIndex(1), m.endIndex(2) - m.startIndex(1)), face + QChar(0x064E));
        PlainCharReader reader;
        reader.reset(m.source());
        QVector<int> offsets;
        while (reader.gotoNext())
            offsets << reader.offset();
        QCOMPARE(offsets, (QVector<int>{0, 1, 1, 2, 2}));
    }

    // Markup beyond the reader's limits: deeper or later elements are read
    // as text alone and said so; an element with too many attributes, or
    // nesting past what is read at all, ends the reading as a fault does.
    void limits_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<bool>("wellFormed");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<int>("elements");
        const int depth = MarkupText::kMaxNestingDepth;
        auto nest = [](int n, const QString& inner) {
            return QStringLiteral("<b>").repeated(n) + inner + QStringLiteral("</b>").repeated(n);
        };
        auto attributes = [](int n) {
            QString tag = QStringLiteral("<b");
            for (int i = 0; i < n; ++i)
                tag += QStringLiteral(" a%1=\"=>\"").arg(i);
            return tag + QStringLiteral(">x</b>");
        };
        QTest::newRow("at the depth") << nest(depth, "x") << "x" << true << false << depth;
        QTest::newRow("past the depth") << nest(depth + 1, "x") << "x" << true << true << depth;
        QTest::newRow("line break past the depth")
            << nest(depth + 50, "a<br/>b") << "a\nb" << true << true << depth;
        QTest::newRow("past the count") << QStringLiteral("<i/>").repeated(MarkupText::kMaxElements + 3) + "x"
                                        << "x" << true << true << MarkupText::kMaxElements;
        QTest::newRow("attributes at the limit")
            << attributes(MarkupText::kMaxAttributes) << "x" << true << false << 1;
        QTest::newRow("attributes past the limit")
            << "y" + attributes(MarkupText::kMaxAttributes + 1) << "y" << false << false << 0;
        QTest::newRow("past the depth read")
            << "y" + nest(MarkupText::kMaxReadDepth + 1, "x") << "y" << false << true << depth;
    }
    void limits()
    {
        QFETCH(QString, markup);
        QFETCH(QString, plain);
        QFETCH(bool, wellFormed);
        QFETCH(bool, warned);
        QFETCH(int, elements);
        const MarkupText m(markup);
        QCOMPARE(m.plainText(), plain);
        QCOMPARE(m.isWellFormed(), wellFormed);
        QVERIFY2(wellFormed || !m.errorString().isEmpty(), "a fault says what it is");
        QCOMPARE(!m.warningString().isEmpty(), warned);
        QCOMPARE(m.elements().size(), elements);
        for (const XmlElement& e : m.elements())
            QVERIFY(e.depth < MarkupText::kMaxNestingDepth);
    }

    // A stretch taken out of elements read as text alone is still made well
    // formed, so its text reads back whole.
    void stretchesOfTextOnlyElements()
    {
        const QString markup = QStringLiteral("<b>").repeated(300) + QStringLiteral("x<i>y</i>") +
                               QStringLiteral("</b>").repeated(200) + QStringLiteral("z") +
                               QStringLiteral("</b>").repeated(100) + QStringLiteral("w");
        const MarkupText m(markup);
        QVERIFY(m.isWellFormed());
        QCOMPARE(m.plainText(), QStringLiteral("xyzw"));
        for (int from = 0; from < 4; ++from) {
            for (int to = from + 1; to <= 4; ++to) {
                const int start = m.sourceStart(from);
                const SubXml sub(markup, start, m.sourceEnd(to) - start);
                const MarkupText back(sub.getStructuredContent());
                QVERIFY2(back.isWellFormed(), qPrintable(back.errorString()));
                QCOMPARE(back.plainText(), m.plainText().mid(from, to - from));
            }
        }
    }

    // U+0000 left out of a stretch may join "]]" and ">": every stretch,
    // and the markup marked whole, still read back as the same text.
    void stretchesAcrossDroppedNuls_data()
    {
        QTest::addColumn<QString>("markup");
        const QChar nul(0);
        QTest::newRow("text") << QStringLiteral("ab]]") + nul + nul + QStringLiteral(">");
        QTest::newRow("element") << QStringLiteral("<b>]]") + nul + QStringLiteral("></b>]]") + nul +
                                        QStringLiteral(">");
    }
    void stretchesAcrossDroppedNuls()
    {
        QFETCH(QString, markup);
        const MarkupText m(markup);
        QVERIFY2(m.isWellFormed(), qPrintable(m.errorString()));
        const MarkupText marked(AllContentHighlighter().highlightXml(markup));
        QVERIFY2(marked.isWellFormed(), qPrintable(marked.errorString()));
        QCOMPARE(marked.plainText(), m.plainText());
        const int size = m.plainText().size();
        for (int from = 0; from < size; ++from) {
            for (int to = from + 1; to <= size; ++to) {
                const int start = m.sourceStart(from);
                const SubXml sub(markup, start, m.sourceEnd(to) - start);
                const MarkupText back(sub.getStructuredContent());
                QVERIFY2(back.isWellFormed(),
                         qPrintable(QStringLiteral("%1..%2: %3").arg(from).arg(to).arg(back.errorString())));
                QCOMPARE(back.plainText(), m.plainText().mid(from, to - from));
            }
        }
    }

    void brokenMarkupKeepsWhatWasRead()
    {
        const MarkupText m(QStringLiteral("ab<b>cd"));
        QVERIFY(!m.isWellFormed());
        QCOMPARE(m.plainText(), QStringLiteral("abcd"));
    }

    void subXmlReopensAndClosesElements()
    {
        const QString markup = QStringLiteral("x<b>ab<i>cd</i>ef</b>y");
        const int start = markup.indexOf(QLatin1Char('b'), 4); // inside <b>
        const int end = markup.indexOf(QLatin1Char('d'));      // inside <i>
        const SubXml sub(markup, start, end - start + 1);
        QCOMPARE(sub.getRawContent(), QStringLiteral("b<i>cd"));
        QCOMPARE(sub.getStructuredContent(), QStringLiteral("<b>b<i>cd</i></b>"));
        QCOMPARE(sub.getStartOffsetInStructuredContent(), 3);
    }

    void normalisation()
    {
        const WordNormalizationSettings search(0x0200);
        QCOMPARE(TextPreProcess::normalizeWord(QString::fromUtf8("كتابِ يك ۱۲ AbC"), search),
                 QString::fromUtf8("کتاب یک 12 abc"));
        QCOMPARE(TextPreProcess::normalizeLetter(QString::fromUtf8("أسامة")), QString::fromUtf8("اسامه"));
        QCOMPARE(TextPreProcess::normalizeWord(QString::fromUtf8("\u200Cمی\u200Cرود\u200C"),
                                               WordNormalizationSettings(0x0101)),
                 QString::fromUtf8("می\u200Cرود"));
        QVERIFY_EXCEPTION_THROWN(WordNormalizationSettings(0x0303), std::invalid_argument);

        // Keys for matching, at either level: marks, Quranic signs, tatweel
        // and digit scripts never tell two words apart.
        struct Case
        {
            const char* text;
            const char* key;
        };
        const Case cases[] = {
            {"ٱلرَّحْمَٰنِ", "الرحمن"},         // wasla, shadda, sukun, superscript alef
            {"لَا رَيْبَۛ فِيهِۛ", "لا ریب فیه"}, // Quranic pause signs
            {"بِهِۦ", "به"},                // small waw
            {"صَلَّىٰ ٱللَّهُ عَلَيْهِ ؐ", "صلی الله علیه "},
            {"كتــــاب", "کتاب"},
            {"۱۲۳ ١٢٣ 123", "123 123 123"},
        };
        for (const Case& c : cases) {
            for (quint16 setting : {quint16(0x0101), quint16(0x0200)})
                QCOMPARE(TextPreProcess::normalizeWord(QString::fromUtf8(c.text),
                                                       WordNormalizationSettings(setting)),
                         QString::fromUtf8(c.key));
        }
        // Shown text keeps its marks and digits.
        QCOMPARE(TextPreProcess::normalizeLetter(QString::fromUtf8("كِتاب ۱۲")), QString::fromUtf8("کِتاب ۱۲"));
        QCOMPARE(TextPreProcess::localizeDigit(QStringLiteral("p12"), QLocale(QLocale::Persian)),
                 QString::fromUtf8("p۱۲"));
        QCOMPARE(TextPreProcess::localizeDigit(QString::fromUtf8("۱۲"), QLocale(QLocale::English)),
                 QStringLiteral("12"));
    }
};

VESK_TEST_APPLESS_MAIN(TestMarkupText)
#include "tst_markuptext.moc"
