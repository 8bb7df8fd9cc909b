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
        QTest::newRow("long") << "abcdef" << 4 << "abcd...";
        QTest::newRow("persian") << QStringLiteral("فصل اول کتاب") << 3 << QStringLiteral("فصل...");
        // An emoji is two UTF-16 units: cutting between them would leave half a character.
        QTest::newRow("pair") << QStringLiteral("ab\U0001F600cd") << 3 << "ab...";
        QTest::newRow("zero") << "abc" << 0 << "...";
    }
    void textCutter()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, cut);
        QCOMPARE(Vesk::Utility::TextPreProcess::textCutter(text, length), cut);
    }

    void sampleText()
    {
        QCOMPARE(Vesk::Utility::TextPreProcess::getSampleText(QStringLiteral(" one \t two\n ")),
                 QStringLiteral("one two"));
    }

    void replace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("expected");

        QTest::newRow("named group") << "کتابها"
                                     << "^(?<stem>.+?)(ها| ها)$"
                                     << "\\{stem}"
                                     << "کتاب";
        QTest::newRow("group and letters") << "کتابخانهجات"
                                           << "^(?<stem>.+)ه(جات)$"
                                           << "\\{stem}ه"
                                           << "کتابخانه";
        // Anchored at the start only: what follows the match stays.
        QTest::newRow("rest stays") << "خواهم رفت"
                                    << "^(خواه(یم|ید|ند|ی|د|م))(?<stem>.+?)"
                                    << "\\{stem}"
                                    << " رفت";
        QTest::newRow("no match") << "کتاب"
                                  << "^(?<stem>.+)ها$"
                                  << "\\{stem}"
                                  << "کتاب";
        QTest::newRow("every match") << "a1b22c"
                                     << "(?<d>\\d+)"
                                     << "<\\{d}>"
                                     << "a<1>b<22>c";
        QTest::newRow("unknown group") << "abc"
                                       << "(?<x>b)"
                                       << "[\\{y}]"
                                       << "a[]c";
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
        QVERIFY(re.isValid());
        QCOMPARE(TextPreProcess::replace(text, re, templ), expected);
    }

    void resourceText()
    {
        QTemporaryDir dir;
        const QString withMark = dir.filePath("mark.txt");
        QFile f(withMark);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF"
                "first\r\nدوم\xEF\xBB\xBF");
        f.close();
        // Only the leading mark goes; the text is UTF-8.
        QCOMPARE(Vesk::qrcToString(withMark), QString("first\r\nدوم") + QChar(0xFEFF));
        QCOMPARE(Vesk::qrcToString(dir.filePath("missing.txt")), QString());
        QCOMPARE(Vesk::qrcToString(":/no/such/resource"), QString());
    }
};

VESK_TEST_APPLESS_MAIN(TestTextPreProcess)
#include "tst_textpreprocess.moc"
