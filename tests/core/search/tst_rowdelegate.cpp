// Result rows rendered from HTML templates: every form of the template
// language, what a value may and may not bring into the HTML, and the
// expansion of nested templates.
#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/RowDelegate.h"
#include "tests/support/TestSupport.h"

#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTranslator>

using Vesk::RowDelegate;
using Vesk::Search::Document;
using Vesk::Search::HighlightedDocument;

namespace {

// Rows whose documents come under DocumentRole.
class DocumentRows : public QStandardItemModel
{
public:
    // Indexed by row, and may be shorter than the model: data() reads it with value(), which
    // yields a null pointer past the end. The fixture below has two rows but one document, so its
    // row 1 has none.
    QVector<std::shared_ptr<Document>> documents;

    explicit DocumentRows(int rows) : QStandardItemModel(rows, 1) {}
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The variant takes the static type shared_ptr<Document> even when the object is a
        // HighlightedDocument. A reader asking for the base pointer would not find it if the
        // variant were made from the derived one.
        if (role == Vesk::DocumentRole)
            return QVariant::fromValue(documents.value(index.row()));
        // Row 0 scores 0.5 and row 1 scores 1.5. With a single decimal here, the expected 0.50
        // shows that the template writes two.
        if (role == Vesk::ScoreRole)
            return 0.5 + index.row();
        return QStandardItemModel::data(index, role);
    }
};

// A new delegate for each call keeps a template set by one test from reaching the next. The text
// is stored and rendered under the same row kind, so both calls must name the same one.
QString render(const QAbstractItemModel& model, const QString& text, int row = 0)
{
    RowDelegate delegate;
    delegate.setTemplate(Vesk::OnePaneRow, text);
    return delegate.render(&model, row, Vesk::OnePaneRow);
}

} // namespace

// The default QLocale is process-wide state that these tests share. initTestCase() sets Persian,
// valueForms() counts on it, and a test that switches the language puts Persian back through a
// scope guard. A new test that changes the locale must do the same, or later ones render other
// digits.
class TestRowDelegate : public QObject
{
    Q_OBJECT

    DocumentRows rows{2};

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        auto first = std::make_shared<HighlightedDocument>(0);
        first->addFieldValue(QStringLiteral("Text"), QStringLiteral("متن 12 <script>"));
        // Sets a marked form beside the raw value. The rows that render Text expect this form,
        // span included, so it wins over the raw one.
        first->setFieldHighlightedValue(
            QStringLiteral("Text"),
            QStringLiteral("<span class='vesk-searchresult'>متن</span> 12 &lt;script&gt;"));
        // Two values under one field feed the repeat forms. Their apostrophe and comma show the
        // two escapes apart: plainText writes them as \x27 and %2C, while the HTML form writes
        // &#39; and leaves the comma.
        first->addFieldValue(QStringLiteral("DocumentId"), QStringLiteral("a'1"));
        first->addFieldValue(QStringLiteral("DocumentId"), QStringLiteral("b,2"));
        // This field gets no marked form, so its markup must come out wholly as text. Its quotes
        // matter too, because the template places the value inside an attribute.
        first->addFieldValue(QStringLiteral("TOCTitle"),
                             QStringLiteral("<img src=x onerror=alert(1)> & \"q\""));
        rows.documents << first;
    }

    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void valueForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Marks survive, everything else is text; a value a highlighter
        // escaped already is not escaped twice.
        QTest::newRow("value") << "%@Text$"
                               << "<span class='vesk-searchresult'>متن</span> 12 &lt;script&gt;";
        // With L, the digits 12 turn into ۱۲ while the tags and entities around them must stay
        // untouched.
        QTest::newRow("localised") << "%L@Text$"
                                   << "<span class='vesk-searchresult'>متن</span> ۱۲ &lt;script&gt;";
        QTest::newRow("hostile value")
            << "<p title='%@TOCTitle$'>"
            << "<p title='&lt;img src=x onerror=alert(1)&gt; &amp; &quot;q&quot;'>";
        // Row 0 scores 0.5, which becomes ۰٫۵۰: two decimals, Persian digits and the Persian
        // decimal separator.
        QTest::newRow("number") << "%L@@SearchResultScore$"
                                << "۰٫۵۰";
        // Outside a repeat the first of the two values is taken. In the result, \x27 is the
        // apostrophe and the final 1 belongs to the value; a script reads a\x271 back as a'1,
        // since \x takes exactly two hex digits.
        QTest::newRow("script text") << "f('%plainText@DocumentId$')"
                                     << "f('a\\x271')";
        // The body between %{$ and %} is written once per value. What stands between %} and the
        // closing $ is the joint, here a bar, which goes between the values and not after the
        // last.
        QTest::newRow("repeat") << "[%{$%@DocumentId$%}|$]"
                                << "[a&#39;1|b,2]";
        QTest::newRow("repeat without joint") << "%{$(%plainText@DocumentId$)%}$"
                                              << "(a\\x271)(b%2C2)";
        // For row 0, DisplayRowNo counts from one in the locale's digits, and rowNumber counts
        // from zero in plain digits.
        QTest::newRow("row numbers") << "%#DisplayRowNo$/%#rowNumber$"
                                     << "۱/0";
        // No translator is installed during this test, so the source text itself comes back.
        QTest::newRow("translation") << "%#tr(Score)$"
                                     << "Score";
        QTest::newRow("unknown forms stay") << "%#nothing$ %x 100% %@"
                                            << "%#nothing$ %x 100% %@";
        // Unlike the unknown forms above, a known form with nothing behind it leaves no trace, so
        // both pairs of brackets end up empty.
        QTest::newRow("missing field and span") << "[%@None$][%&Span$]"
                                                << "[][]";
    }

    void valueForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(render(rows, text), expected);
    }

    // An Arabic reader's digits come in the span whose face draws their own
    // shapes, in every form that writes the locale's digits; a Persian
    // reader's need none. A score has the language's decimal separator.
    void arabicDigitsMarked_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString digits = QStringLiteral("<span class='vesk-digits'>%1</span>");
        // The span goes round the digits alone; the highlighter's own span and the entities keep
        // their places.
        QTest::newRow("value") << "ar" << "%L@Text$"
                               << "<span class='vesk-searchresult'>متن</span> " + digits.arg("١٢")
                                      + " &lt;script&gt;";
        QTest::newRow("number") << "ar" << "%L@@SearchResultScore$"
                                << digits.arg("٠٫٥٠");
        QTest::newRow("English number") << "en" << "%L@@SearchResultScore$"
                                        << "0.50";
        QTest::newRow("row number") << "ar" << "%#DisplayRowNo$." << digits.arg("١") + ".";
        // Without L the digits stay as stored, so no span is added even for Arabic.
        QTest::newRow("plain value") << "ar" << "%@Text$"
                                     << "<span class='vesk-searchresult'>متن</span> 12 &lt;script&gt;";
        QTest::newRow("Persian") << "fa" << "%#DisplayRowNo$ %L@Text$"
                                 << "۱ <span class='vesk-searchresult'>متن</span> ۱۲ &lt;script&gt;";
    }

    void arabicDigitsMarked()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(language));
        // A failing QCOMPARE returns from the function at once, so the reset has to sit in a guard
        // made before it.
        const auto persian = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran)); });
        QCOMPARE(render(rows, text), expected);
    }

    // A hit's score, as the search page shows it, in each language: the
    // label from the translation files, the number in the language's digits
    // and decimal separator.
    void scorePerLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Persian") << "fa" << "امتیاز: ۰٫۵۰";
        QTest::newRow("Arabic") << "ar" << "الدرجة: <span class='vesk-digits'>٠٫٥٠</span>";
        QTest::newRow("English") << "en" << "Score: 0.50";
    }
    void scorePerLanguage()
    {
        QFETCH(QString, language);
        QTranslator translator;
        // Reads the compiled translation from the build tree, so those files must be built before
        // this test runs. Loading comes before installing, so a failed load returns with nothing
        // to undo.
        QVERIFY(translator.load(Vesk::Testing::buildRoot() + "/Translations/Vesk_" + language + ".qm"));
        QCoreApplication::installTranslator(&translator);
        QLocale::setDefault(QLocale(language));
        // Declared after the translator and therefore destroyed before it, so the application lets
        // go of the translator while it still exists.
        const auto restore = qScopeGuard([&translator] {
            QCoreApplication::removeTranslator(&translator);
            QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        });
        QTEST(render(rows, "%#tr(Score)$: %L@@SearchResultScore$"), "expected");
    }

    // A hit's heading, its number and its address (book, volume, page), in
    // the interface's digits and with its commas between the numbers.
    void headingPerLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        const QString digits = QStringLiteral("<span class='vesk-digits'>%1</span>");
        QTest::newRow("fa") << "fa" << QStringLiteral("۲. در ستایش خواندن، ۱، ۳");
        // Row 1 is shown as 2. Each of the three numbers gets a span of its own, and the commas
        // stay outside.
        QTest::newRow("ar") << "ar"
                            << digits.arg("٢") + QStringLiteral(". در ستایش خواندن، ") + digits.arg("١") +
                                   QStringLiteral("، ") + digits.arg("٣");
        // English also replaces the stored ، with a Latin comma, and ۳ with 3.
        QTest::newRow("en") << "en" << QStringLiteral("2. در ستایش خواندن, 1, 3");
    }
    void headingPerLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(language));
        const auto persian =
            qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran)); });
        // As the book's search index writes it, whatever the interface.
        DocumentRows hits(2);
        auto hit = std::make_shared<Document>();
        // The stored address mixes a Latin 1 with a Persian ۳; both must end up in the interface's
        // digits.
        hit->addFieldValue(QStringLiteral("Address"), QStringLiteral("در ستایش خواندن، 1، ۳"));
        hits.documents << hit << hit;
        QCOMPARE(render(hits, QStringLiteral("%#DisplayRowNo$. %L@Address$"), 1), expected);
    }

    // A hit's number stays after the Latin word that leads it, in the order
    // of the book, also where the hit's mark stands between them.
    void hitNumberKeepsToItsWord_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        // The left-to-right mark is expected for Arabic alone. Arabic-Indic digits do not join the
        // direction of a Latin word before them, as European and Persian digits do, so without the
        // marks 2023 could be drawn on the wrong side of "year".
        const QString lrm(QChar(0x200E));
        QTest::newRow("fa") << "fa" << "و <span class='vesk-searchresult'>year</span> ۲۰۲۳ در";
        QTest::newRow("ar") << "ar"
                            << "و <span class='vesk-searchresult'>year</span> " + lrm +
                                   "<span class='vesk-digits'>٢٠٢٣</span>" + lrm + " در";
        QTest::newRow("en") << "en" << "و <span class='vesk-searchresult'>year</span> 2023 در";
    }
    void hitNumberKeepsToItsWord()
    {
        QFETCH(QString, language);
        QLocale::setDefault(QLocale(language));
        const auto persian =
            qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran)); });
        DocumentRows hits(1);
        auto hit = std::make_shared<HighlightedDocument>(0);
        hit->addFieldValue(QStringLiteral("Text"), QStringLiteral("و year 2023 در"));
        hit->setFieldHighlightedValue(QStringLiteral("Text"),
                                      QStringLiteral("و <span class='vesk-searchresult'>year</span> 2023 در"));
        hits.documents << hit;
        QTEST(render(hits, QStringLiteral("%L@Text$")), "expected");
    }

    // Without a document, a field's values come from the column that the
    // header names.
    void valuesFromColumns()
    {
        QStandardItemModel table(1, 2);
        // The column is found by the name its header holds under IdRole. Here that is column 1, so
        // a lookup that simply took the first column would come back empty.
        table.setHeaderData(1, Qt::Horizontal, QStringLiteral("Title"), Vesk::IdRole);
        table.setData(table.index(0, 1), QStringLiteral("عنوان <b>"));
        QCOMPARE(render(table, QStringLiteral("%@Title$")), QStringLiteral("عنوان <b>"));
        // The list sits in the same cell under its own role, and the repeat form takes its values
        // from there: x and y, joined by the comma.
        table.setData(table.index(0, 1), QStringList{QStringLiteral("x"), QStringLiteral("y")},
                      Vesk::MultiValueRole);
        QCOMPARE(render(table, QStringLiteral("%{$%@Title$%},$")), QStringLiteral("x,y"));
        // Called directly, since the helper above would set a template first. Row 5 lies outside
        // the one-row table, and no template was given for the second row kind; both yield an
        // empty string.
        RowDelegate delegate;
        QCOMPARE(delegate.render(&table, 5, Vesk::OnePaneRow), QString());
        QCOMPARE(delegate.render(&table, 0, Vesk::VerticalSecondRow), QString());
    }

    void nestedTemplates()
    {
        // A holds B, B holds a field, and Loop holds itself, which covers nesting, leftovers and
        // recursion.
        const QMap<QString, QString> spans{{QStringLiteral("A"), QStringLiteral("<a>%&B$</a>")},
                                           {QStringLiteral("B"), QStringLiteral("b%@F$")},
                                           {QStringLiteral("Loop"), QStringLiteral("%&Loop$")}};
        // Only the %& forms are expanded here: %@F$ is left as text for the step that fills in
        // values, and the unknown C becomes empty.
        QCOMPARE(RowDelegate::templateHelper(QStringLiteral("%&A$|%&B$|%&C$"), spans, {}),
                 QStringLiteral("<a>b%@F$</a>|b%@F$|"));
        // The third argument names templates that must not be expanded. B is blank both at the top
        // level and inside A, which leaves <a></a> and nothing after the bar.
        QCOMPARE(RowDelegate::templateHelper(QStringLiteral("%&A$|%&B$"), spans, {QStringLiteral("B")}),
                 QStringLiteral("<a></a>|"));
        // A template that names itself ends.
        QCOMPARE(RowDelegate::templateHelper(QStringLiteral("[%&Loop$]"), spans, {}), QStringLiteral("[]"));
    }
};

VESK_TEST_MAIN(TestRowDelegate)

#include "tst_rowdelegate.moc"
