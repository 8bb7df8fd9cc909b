#include "core/i18n/LocalText.h"
#include "tests/support/TestSupport.h"

#include <QGlyphRun>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextLayout>

#include <limits>

class TestLocalText : public QObject
{
    Q_OBJECT

private slots:
    // Digits, commas, percentages and dates per interface language: Persian
    // and Arabic never show a Latin digit, comma or percent sign, and date
    // by their own calendars.
    void perLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("yearText");
        QTest::addColumn<QString>("percent");
        // 20 March 2024 is the Persian new year 1403 and 10 Ramadan 1445.
        QTest::newRow("fa") << "fa_IR" << QStringLiteral("جلد ۱۲، صفحه ۳۰۹") << QStringLiteral("خواندن، ۱، ۲")
                            << 1403 << 1 << 1 << QStringLiteral("۱۴۰۳") << QStringLiteral("۴۵٪");
        QTest::newRow("ar") << "ar_EG" << QStringLiteral("جلد ١٢، صفحه ٣٠٩") << QStringLiteral("خواندن، ١، ٢")
                            << 1445 << 9 << 10 << QStringLiteral("١٤٤٥") << QStringLiteral("٤٥٪");
        QTest::newRow("en") << "en_US" << QStringLiteral("جلد 12، صفحه 309") << QStringLiteral("خواندن, 1, 2")
                            << 2024 << 3 << 20 << QStringLiteral("24") << QStringLiteral("45%");
    }
    void perLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, digits);
        QFETCH(QString, list);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, yearText);
        const QLocale language(locale);

        // Latin, Persian and Arabic-Indic digits all become the language's.
        QCOMPARE(Vesk::localDigits(QStringLiteral("جلد 1٢، صفحه ۳0٩"), language), digits);
        QCOMPARE(Vesk::numberText(1234567, language), Vesk::localDigits(QStringLiteral("1234567"), language));
        QTEST(Vesk::percentText(45, language), "percent");
        QCOMPARE(
            Vesk::joinedList({QStringLiteral("خواندن"), QStringLiteral("1"), QStringLiteral("2")}, language),
            list);
        // An address made in any language reads with this one's commas
        // between its numbers; other commas stay.
        QCOMPARE(
            Vesk::localNumberCommas(Vesk::localDigits(QStringLiteral("خواندن، 1, 2"), language), language),
            list);
        QCOMPARE(Vesk::localNumberCommas(QStringLiteral("الف، ب, c"), language), QStringLiteral("الف، ب, c"));

        const QDate date(2024, 3, 20);
        const QCalendar::YearMonthDay parts = Vesk::calendarOf(language).partsFromDate(date);
        QCOMPARE(parts.year, year);
        QCOMPARE(parts.month, month);
        QCOMPARE(parts.day, day);

        const QString shown = Vesk::dateTimeText(QDateTime(date, QTime(9, 5)), language);
        QVERIFY2(shown.contains(yearText), qPrintable(shown));
        if (language.language() != QLocale::English)
            QVERIFY2(!shown.contains(QRegularExpression(QStringLiteral("[0-9,]"))), qPrintable(shown));
        QVERIFY(Vesk::dateTimeText(QDateTime(), language).isEmpty());
    }

    // Decimals in the language's digits and separator, and in a text view
    // the Arabic-Indic figures with their separator in one span.
    void decimals_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        const QString digits = QStringLiteral("<span class='vesk-digits'>%1</span>");
        QTest::newRow("fa") << "fa_IR" << 0.5 << 2 << QStringLiteral("۰٫۵۰") << QStringLiteral("۰٫۵۰");
        QTest::newRow("ar") << "ar_EG" << 0.5 << 2 << QStringLiteral("٠٫٥٠") << digits.arg("٠٫٥٠");
        // Whatever Qt's locale of the country writes.
        QTest::newRow("ar, Morocco") << "ar_MA" << 12.5 << 1 << QStringLiteral("١٢٫٥") << digits.arg("١٢٫٥");
        QTest::newRow("en") << "en_US" << 1234.5 << 2 << QStringLiteral("1234.50")
                            << QStringLiteral("1234.50");
        QTest::newRow("no places") << "fa_IR" << 3.0 << 0 << QStringLiteral("۳") << QStringLiteral("۳");
    }
    void decimals()
    {
        QFETCH(QString, locale);
        QFETCH(double, number);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(Vesk::numberText(number, decimals, QLocale(locale)), text);
        QCOMPARE(Vesk::localNumbersHtml(text, QLocale(locale)), html);
    }

    // Text in a text view reads in the order it was written, in every
    // language: a number that a Latin word leads stays after that word
    // (Arabic-Indic digits would otherwise stand before it in a
    // right-to-left line), and a run set apart left to right (a file name)
    // keeps its digits.
    void numbersInWrittenOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString persian = QStringLiteral("سال ۱۴۰۲ در باغ");
        const QString mixed = QStringLiteral("سال ۱۴۰۲ و year 2023 در باغ");
        const QString latin = QStringLiteral("apricot orchard 12.5 and 2023-2024");
        const QString file = QStringLiteral("\u206600900_001.pdf\u2069، 1، 2");
        // A number bound to the word before it.
        const auto bound = [](const char* number) {
            return QChar(0x200E) + QString::fromUtf8(number) + QChar(0x200E);
        };
        QTest::newRow("fa, Persian") << "fa_IR" << persian << persian;
        QTest::newRow("fa, Latin word") << "fa_IR" << mixed << QStringLiteral("سال ۱۴۰۲ و year ۲۰۲۳ در باغ");
        QTest::newRow("fa, Latin") << "fa_IR" << latin << QStringLiteral("apricot orchard ۱۲.۵ and ۲۰۲۳-۲۰۲۴");
        QTest::newRow("fa, file name") << "fa_IR" << file << QStringLiteral("\u206600900_001.pdf\u2069، ۱، ۲");
        QTest::newRow("ar, Persian") << "ar_EG" << persian << QStringLiteral("سال ١٤٠٢ در باغ");
        QTest::newRow("ar, Latin word")
            << "ar_EG" << mixed << "سال ١٤٠٢ و year " + bound("٢٠٢٣") + " در باغ";
        QTest::newRow("ar, Latin") << "ar_EG" << latin
                                   << "apricot orchard " + bound("١٢.٥") + " and " + bound("٢٠٢٣") + "-" +
                                          bound("٢٠٢٤");
        QTest::newRow("ar, file name") << "ar_EG" << file << QStringLiteral("\u206600900_001.pdf\u2069، ١، ٢");
        // Digits of the book's that are Arabic numbers already.
        QTest::newRow("fa, Arabic-Indic after a Latin word")
            << "fa_IR" << QStringLiteral("year ٢٠٢٣ در") << QStringLiteral("year \u200F۲۰۲۳ در");
        QTest::newRow("ar, Persian after a Latin word")
            << "ar_EG" << QStringLiteral("year ۲۰۲۳") << "year " + bound("٢٠٢٣");
        QTest::newRow("en, Persian") << "en_US" << persian << QStringLiteral("سال 1402 در باغ");
        QTest::newRow("en, Latin word") << "en_US" << mixed << QStringLiteral("سال 1402 و year 2023 در باغ");
        QTest::newRow("en, Latin") << "en_US" << latin << latin;
        QTest::newRow("en, file name") << "en_US" << file << QStringLiteral("\u206600900_001.pdf\u2069, 1, 2");
    }
    void numbersInWrittenOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QTextDocument html;
        html.setHtml(Vesk::localNumbersHtml(text, QLocale(locale)));
        const QString plain = html.toPlainText();
        QCOMPARE(plain, shown);

        // Laid out right to left, the shown text puts each number where the
        // written one stands.
        const auto numberPlaces = [](const QString& line) {
            QTextLayout layout(line);
            QTextOption option;
            option.setTextDirection(Qt::RightToLeft);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine row = layout.createLine();
            row.setLineWidth(10000);
            layout.endLayout();
            // The left edge of every number and word, in reading order.
            QVector<qreal> places;
            static const QRegularExpression token(QStringLiteral("[\\w.]+"),
                                                  QRegularExpression::UseUnicodePropertiesOption);
            auto it = token.globalMatch(line);
            while (it.hasNext()) {
                const auto match = it.next();
                qreal left = std::numeric_limits<qreal>::max();
                for (const QGlyphRun& glyphs : row.glyphRuns(match.capturedStart(), match.capturedLength()))
                    left = std::min(left, glyphs.boundingRect().left());
                places << left;
            }
            return places;
        };
        const QVector<qreal> written = numberPlaces(text);
        const QVector<qreal> laidOut = numberPlaces(plain);
        QCOMPARE(laidOut.size(), written.size());
        for (int i = 0; i + 1 < written.size(); ++i)
            QVERIFY2((written.at(i) < written.at(i + 1)) == (laidOut.at(i) < laidOut.at(i + 1)),
                     qPrintable(QStringLiteral("token %1").arg(i)));
    }

    // Without a language given, the interface's is used.
    void followsTheDefaultLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QStringLiteral("fa_IR")));
        const QString shown = Vesk::numberText(405);
        const QString comma = Vesk::listComma();
        QLocale::setDefault(before);
        QCOMPARE(shown, QStringLiteral("۴۰۵"));
        QCOMPARE(comma, QStringLiteral("،"));
    }
};

VESK_TEST_MAIN(TestLocalText)
#include "tst_localtext.moc"
