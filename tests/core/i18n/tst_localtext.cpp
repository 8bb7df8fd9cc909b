#include "core/i18n/LocalText.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>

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
