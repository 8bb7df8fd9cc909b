/*
 * Checks the rows of the book information card as plain data, without a widget. A fixed sample
 * book goes through configuredBookInfoRows and bookInfoRows, and the tests look at the keys, at
 * the HTML of single rows or at the paragraphs bookInfoParagraphs makes of them. The locale is
 * passed in by each test, so the results do not hang on the default one. The role of a creator in
 * each language is tested on its own.
 */
#include "tests/support/TestSupport.h"

#include "Vesk/UI/Bibliography/BibliographyWidget/BookInfo.h"

#include <QTranslator>

using namespace Vesk::UI::Bibliography;
using Vesk::Library::SeriesCreator;

namespace {

// The century and the religion are set for every creator, the translator too, so a test can tell
// that details are left out on purpose and not for want of data.
SeriesCreator creator(const QString& id, const QString& name, const QString& role, const QString& englishRole,
                      bool main = false)
{
    SeriesCreator c;
    c.id = id;
    c.name = name;
    c.role = role;
    c.englishRole = englishRole;
    c.century = QStringLiteral("8");
    c.religion = QStringLiteral("شیعه");
    c.main = main;
    return c;
}

// The translator stands first to show that the rows are regrouped, the publisher holds markup to
// show that it is escaped, and no language is given.
BookInfoData sample()
{
    BookInfoData d;
    d.found = true;
    d.title = QStringLiteral("کتاب نمونه");
    d.subjects = QStringList{QStringLiteral("فقه"), QStringLiteral("اصول")};
    // A translator listed before the three authors.
    d.creators = {creator("9", "مترجم", "مترجم", "Translator"),
                  creator("1", "نویسنده یک", "مؤلف", "Author", true),
                  creator("2", "نویسنده دو", "مؤلف", "Author"), creator("3", "نویسنده سه", "مؤلف", "Author")};
    d.publisher = QStringLiteral("<b>نشر</b>");
    d.publishYear = QStringLiteral("1390");
    d.volumeCount = 3;
    d.description = QStringLiteral("توضیح کوتاه");
    return d;
}

// Gives the keys in row order and skips rows that are not shown. A key comes once for each row, so
// three authors give "Author" three times.
QStringList keys(const QVector<BookInfoRow>& rows)
{
    QStringList k;
    for (const BookInfoRow& row : rows)
        if (row.shown)
            k << row.key;
    return k;
}

} // namespace

class BookInfoTest : public QObject
{
    Q_OBJECT

private slots:
    // A creator's role as each interface names it: Persian the book's own,
    // English the book's English name, Arabic its translation where there is
    // one, else the book's own.
    void creatorRoleByLanguage()
    {
        const SeriesCreator c = creator("9", "name", QStringLiteral("مترجم"), "Translator");
        QCOMPARE(c.roleIn(QLocale(QLocale::Persian)), QStringLiteral("مترجم"));
        QCOMPARE(c.roleIn(QLocale(QLocale::English)), QStringLiteral("Translator"));
        QCOMPARE(c.roleIn(QLocale(QLocale::Arabic)), QStringLiteral("مترجم"));
        // Knows one source text and ignores the context. A null string tells Qt that there is no
        // translation here.
        struct Arabic : QTranslator
        {
            QString translate(const char*, const char* source, const char*, int) const override
            {
                return qstrcmp(source, "Translator") == 0 ? QStringLiteral("المترجم") : QString();
            }
            // A QTranslator with no file loaded counts as empty, and installTranslator would then
            // report failure.
            bool isEmpty() const override { return false; }
        } arabic;
        QCoreApplication::installTranslator(&arabic);
        QCOMPARE(c.roleIn(QLocale(QLocale::Arabic)), QStringLiteral("المترجم"));
        // The translator is a local object and the application holds only a pointer to it, so it
        // is taken out again before later tests run.
        QCoreApplication::removeTranslator(&arabic);
    }

    void rowsFollowTheConfiguredList_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QStringList>("expected");
        // An empty setting gives all rows. "Creators" is the translator, moved behind the three
        // authors although first in the sample.
        QTest::newRow("natural order, authors before the translator")
            << QString()
            << QStringList{"Title",     "Subject",      "Author",       "Author",   "Author",     "Creators",
                           "Publisher", "Publish Year", "Volume Count", "Language", "Description"};
        QTest::newRow("title,subject") << "title,subject" << QStringList{"Title", "Subject"};
        // Upper and lower case do not matter, and the rows follow the order of the setting.
        QTest::newRow("subject,title") << "Subject,Title" << QStringList{"Subject", "Title"};
        // Entries are not trimmed: " author" names no row.
        QTest::newRow("a blank after the comma") << "title, author" << QStringList{"Title"};
        // "author" makes every creator an author.
        QTest::newRow("author") << "author" << QStringList{"Author", "Author", "Author", "Author"};
        // A creator's Persian role names its row.
        QTest::newRow("by role") << "مترجم,title" << QStringList{"مترجم", "Title"};
    }
    void rowsFollowTheConfiguredList()
    {
        QFETCH(QString, property);
        QFETCH(QStringList, expected);
        const auto rows =
            bookInfoRows(sample(), configuredBookInfoRows(property), false, QLocale(QLocale::Persian));
        QCOMPARE(keys(rows), expected);
    }

    // The year and the count of volumes in the interface's digits; an
    // Arabic reader's in the span whose face draws their own shapes (the
    // card's Persian face draws ١٤٠٥ as ۱۴۰۵).
    void numbersPerLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("volumes");
        // Used for Arabic only; the other two languages show bare digits.
        const QString digits = QStringLiteral("<span class='vesk-digits'>%1</span>");
        QTest::newRow("fa") << "fa" << QStringLiteral("۱۴۰۵") << QStringLiteral("۱۲");
        QTest::newRow("ar") << "ar" << digits.arg(QStringLiteral("١٤٠٥")) << digits.arg(QStringLiteral("١٢"));
        QTest::newRow("en") << "en" << QStringLiteral("1405") << QStringLiteral("12");
    }
    void numbersPerLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, year);
        QFETCH(QString, volumes);
        BookInfoData data = sample();
        // The stored year has Persian digits, so the English case must turn them into 1405, not
        // just pass them on.
        data.publishYear = QStringLiteral("۱۴۰۵");
        data.volumeCount = 12;
        const auto rows = bookInfoRows(data, {}, false, QLocale(language));
        // The value's span, as the row ends.
        const auto valueOf = [&rows](const QString& key) {
            // Takes all that follows the first border between label and value. A missing row gives
            // an empty string, which fails the comparison.
            for (const BookInfoRow& row : rows)
                if (row.key == key)
                    return row.html.section(QStringLiteral("</span><span>"), 1);
            return QString();
        };
        // U+2068 and U+2069 isolate the value, so its direction does not disturb the text around
        // it.
        const QString shown = QStringLiteral("\u2068%1\u2069 </span>");
        QCOMPARE(valueOf(QStringLiteral("Publish Year")), shown.arg(year));
        QCOMPARE(valueOf(QStringLiteral("Volume Count")), shown.arg(volumes));
    }

    void detailsAndValues()
    {
        const QLocale fa(QLocale::Persian);
        QString text = bookInfoParagraphs(bookInfoRows(sample(), {}, false, fa)).join(QLatin1Char('\n'));
        // The authors' group heading comes first, then the other creators'.
        QVERIFY(text.indexOf(QStringLiteral("Author")) < text.indexOf(QStringLiteral("Other creators")));
        QVERIFY(text.indexOf(QStringLiteral("نویسنده یک")) < text.indexOf(QStringLiteral("نویسنده سه")));
        // The break between subjects is real markup and stays, while tags inside a value, as in
        // the publisher below, come out escaped.
        QVERIFY(text.contains(QStringLiteral("فقه<br/>اصول")));
        QVERIFY(text.contains(QStringLiteral("&lt;b&gt;نشر&lt;/b&gt;")));
        QVERIFY(text.contains(fa.toString(3)));
        // A series without languages names the language C.
        QVERIFY(text.contains(QStringLiteral(">\u2068C\u2069 <")));
        // The third argument of bookInfoRows turns the details on. Without it the religion must
        // not appear, though all four creators have one.
        QVERIFY(!text.contains(QStringLiteral("شیعه")));
        text = bookInfoParagraphs(bookInfoRows(sample(), {}, true, fa)).join(QLatin1Char('\n'));
        QCOMPARE(text.count(QStringLiteral("شیعه")), 3); // only authors carry details

        // One author: the row names the role, with no heading of its own above it.
        BookInfoData single = sample();
        // With the translator gone too, neither group heading has a reason to appear.
        single.creators = {creator("1", "نویسنده یک", "مؤلف", "Author", true)};
        text = bookInfoParagraphs(bookInfoRows(single, {}, false, fa)).join(QLatin1Char('\n'));
        QVERIFY(text.contains(QStringLiteral("نویسنده یک")));
        QVERIFY(!text.contains(QStringLiteral("vesk-bookinfo-heading")));
        QVERIFY2(!text.contains(QStringLiteral(
                     "vesk-bookinfo-indent\"></span><span class=\"vesk-bookinfo-label\">مؤلف")),
                 qPrintable(text));

        // Unlike sample(), this one is not marked as found, so there are no rows at all, even with
        // details asked for.
        BookInfoData none;
        QVERIFY(bookInfoRows(none, {}, true).isEmpty());
    }
};

VESK_TEST_MAIN(BookInfoTest)
#include "tst_bookinfo.moc"
