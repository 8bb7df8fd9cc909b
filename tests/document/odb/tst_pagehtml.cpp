/*
 * Tests the C-style call that renders a stored book, or one page of a section, to HTML in a UTF-16
 * buffer that the caller frees. A book built once in a temporary folder serves the tests. The
 * render helper makes the call, copies the text and frees the buffer; its Result lets a test tell
 * an output pointer left alone from one that was set. The last test makes the calls directly, with
 * nulls that render does not pass.
 */
#include "BookFixtures.h"

#include "document/odb/PageHtml.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

namespace {

struct Result
{
    QString html;
    int length = -1;
    bool touched = false;
};

Result render(const QString& document, const QString& section, const QString& page)
{
    // A non-null start for the output pointer: when the call leaves it alone it still equals
    // &sentinel, which a null start could not tell from a pointer set to null.
    char16_t sentinel = 0;
    char16_t* out = &sentinel;
    Result r;
    // A null document goes in as nullptr, but utf16() of a null QString points at an empty string,
    // so an absent section or page arrives as empty text.
    getDocumentPageHtml(0, nullptr, document.isNull() ? nullptr : reinterpret_cast<const char16_t*>(document.utf16()),
                        reinterpret_cast<const char16_t*>(section.utf16()),
                        reinterpret_cast<const char16_t*>(page.utf16()), &out, &r.length);
    r.touched = out != &sentinel;
    if (r.touched) {
        // Copied before the buffer is freed; without a size, fromUtf16 reads up to the terminating
        // zero.
        r.html = QString::fromUtf16(out);
        deleteStringBuf(&out);
        if (out)
            r.length = -2; // the pointer must come back null
    }
    return r;
}

} // namespace

class TestPageHtml : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_book;

private slots:
    void initTestCase()
    {
        m_book = Fixtures::build(m_dir.path(), "pages.db",
                                 Fixtures::formatsBook().replace("متن پانوشت", "متن 𝕏 پانوشت")
                                     .replace("پس از آن", "پس 𝕏 از آن"));
    }

    void wholeMainTextAndOnePage()
    {
        const Result all = render(m_book, QString(), QString());
        QVERIFY(all.touched);
        QCOMPARE(all.length, all.html.size());
        QVERIFY(all.html.contains(QString("آغاز")));
        QVERIFY(all.html.contains(QString("پیش گفتار")));
        QVERIFY(!all.html.contains(QString("متن پانوشت")));

        const Result second = render(m_book, QString("بخش"), QString("2"));
        QVERIFY(second.touched);
        QVERIFY(second.html.contains(QString("پیوند")));
        QVERIFY(!second.html.contains(QString("آغاز")));
        QVERIFY(!second.html.contains(QString("پیش گفتار")));
    }

    // The length counts UTF-16 units: a character outside the BMP counts 2.
    void lengthInUtf16Units()
    {
        const Result third = render(m_book, QString("بخش"), QString("3"));
        QVERIFY(third.html.contains(QString("𝕏")));
        QCOMPARE(third.length, third.html.size());
        // 𝕏 takes a surrogate pair, two units for one code point, so a single one on the page
        // makes toUcs4 shorter by 1.
        QCOMPARE(third.html.toUcs4().size(), third.html.size() - 1);
    }

    void failuresGiveNothing_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("page");
        QTest::newRow("no document") << QString() << QString() << QString();
        QTest::newRow("empty document") << QString("") << QString() << QString();
        QTest::newRow("no such file") << QString("/nonexistent/book.db") << QString() << QString();
        QTest::newRow("not a book") << QString("__self__") << QString() << QString();
        QTest::newRow("no such page") << QString("__book__") << QString("بخش") << QString("99");
        QTest::newRow("no such section") << QString("__book__") << QString("دیگر") << QString("1");
    }

    void failuresGiveNothing()
    {
        QFETCH(QString, document);
        QFETCH(QString, section);
        QFETCH(QString, page);
        if (document == "__book__")
            document = m_book;
        // The test's own executable exists and can be read, but holds no book.
        if (document == "__self__")
            document = QCoreApplication::applicationFilePath();
        const Result r = render(document, section, page);
        // Result starts with length -1, so 0 shows that the call wrote it although it failed.
        QCOMPARE(r.length, 0);
        QVERIFY(!r.touched);
    }

    // Null section and page must still yield text, and a null output pointer a length of 0.
    // Freeing is tried on a pointer already null and on a null address.
    void nullArguments()
    {
        int length = -1;
        getDocumentPageHtml(0, nullptr, reinterpret_cast<const char16_t*>(m_book.utf16()), nullptr, nullptr,
                            nullptr, &length);
        QCOMPARE(length, 0);
        getDocumentPageHtml(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        char16_t* out = nullptr;
        getDocumentPageHtml(0, nullptr, reinterpret_cast<const char16_t*>(m_book.utf16()), nullptr, nullptr, &out,
                            &length);
        QVERIFY(out);
        QVERIFY(length > 0);
        deleteStringBuf(&out);
        QVERIFY(!out);
        deleteStringBuf(&out);
        deleteStringBuf(nullptr);
    }
};

VESK_TEST_MAIN(TestPageHtml)
#include "tst_pagehtml.moc"
