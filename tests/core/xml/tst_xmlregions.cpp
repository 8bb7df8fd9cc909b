// Services over markup: plain text, digits, eliding, and the regions a
// reader of book text passes through.
#include "core/xml/PlainCharReader.h"
#include "core/xml/XmlHelper.h"
#include "core/xml/XmlRegionFilter.h"
#include "tests/support/TestSupport.h"

#include <QFontMetrics>

using namespace Vesk::Xml;

namespace {

// Reads the whole markup, as the book store's page reader does, and
// returns per region the text read inside it.
QStringList readRegions(XmlRegionPlainFilter& filter, int regions)
{
    QStringList texts;
    for (int region = 0; region < regions; ++region)
        texts << QString();
    while (!filter.atEnd()) {
        if (!filter.readNext())
            continue;
        for (int region = 0; region < regions; ++region) {
            if (filter.isInRegion(region))
                texts[region] += filter.resultCharacter();
        }
    }
    return texts;
}

} // namespace

class TestXmlRegions : public QObject
{
    Q_OBJECT

private slots:
    void plainText()
    {
        QCOMPARE(
            XmlHelper::toPlainText(QStringLiteral("<p class=\"a>b\">x &amp; y</p><br/>z&#1740;<!-- c -->")),
            QStringLiteral("x & y\nzی"));
        // A '<' that starts no tag is text.
        QCOMPARE(XmlHelper::toPlainText(QStringLiteral("a < b")), QStringLiteral("a < b"));
        QCOMPARE(XmlHelper::decodeEntities(QStringLiteral("&lt;&#x41;&bogus;&#0;&")),
                 QStringLiteral("<A&bogus;&#0;&"));
    }

    void digitsOfTextOnly()
    {
        QString markup = QStringLiteral("<span id='a1'>12 &#39;3</span>4");
        XmlHelper::localizeDigitsRef(markup, QLocale(QLocale::Persian));
        QCOMPARE(markup, QStringLiteral("<span id='a1'>۱۲ &#39;۳</span>۴"));
    }

    void eliding()
    {
        const QFontMetrics metrics(QFont(QStringLiteral("Sans"), 10));
        const QString markup = QStringLiteral("<b>%1</b> tail").arg(QString(40, QLatin1Char('m')));
        QCOMPARE(XmlHelper::elidedXml(markup, metrics, 100000), markup);
        const QString elided =
            XmlHelper::elidedXml(markup, metrics, metrics.horizontalAdvance(QStringLiteral("mmmmm")));
        QVERIFY(elided.startsWith(QStringLiteral("<b>m")));
        QVERIFY(elided.endsWith(QString(QChar(0x2026)) + QStringLiteral("</b>")));
        QVERIFY(metrics.horizontalAdvance(XmlHelper::toPlainText(elided)) <=
                metrics.horizontalAdvance(QStringLiteral("mmmmm")));
    }

    void regionsOfElements()
    {
        XmlRegionPlainFilter filter(
            std::make_shared<PlainCharReader>(),
            {XmlRegionFilter(XmlElementFilter{QStringLiteral("heading"), {}}),
             XmlRegionFilter(XmlElementFilter{QStringLiteral("format"),
                                              {{QStringLiteral("class"), QStringLiteral("ayah")}}})});
        QStringList events;
        filter.setRegionOpenedCallback([&](int region, const XmlElement& element) {
            events << QStringLiteral("open %1 %2").arg(region).arg(element.name);
        });
        filter.setRegionClosedCallback(
            [&](int region, const XmlElement&) { events << QStringLiteral("close %1").arg(region); });
        filter.reset(QStringLiteral("<heading>سر</heading>متن <format class=\"ayah\">آیه</format>"));
        QCOMPARE(readRegions(filter, 2), (QStringList{QStringLiteral("سر"), QStringLiteral("آیه")}));
        // The last region closes even though it ends the markup.
        QCOMPARE(events, (QStringList{QStringLiteral("open 0 heading"), QStringLiteral("close 0"),
                                      QStringLiteral("open 1 format"), QStringLiteral("close 1")}));
        QVERIFY(filter.atEnd());
        QVERIFY(!filter.readNext());
    }

    // A region between two markers runs on into the next markup when its
    // open state is carried over.
    void beginEndRegionsCarryOver()
    {
        const XmlElementFilter begin{QStringLiteral("format"),
                                     {{QStringLiteral("type"), QStringLiteral("8")}}};
        const XmlElementFilter end{QStringLiteral("format"), {{QStringLiteral("type"), QStringLiteral("9")}}};
        XmlRegionPlainFilter filter(nullptr, {XmlRegionFilter(begin, end)});
        filter.reset(QStringLiteral("پیش<format type=\"8\"/>مقدمه"));
        QCOMPARE(readRegions(filter, 1), QStringList{QStringLiteral("مقدمه")});
        const QVector<int> state = filter.getRegionsOpenState();
        QCOMPARE(state, QVector<int>{1});

        filter.reset(QStringLiteral("ادامه<format type=\"9\"/>متن"));
        QVERIFY(!filter.isInRegion(0));
        filter.setRegionsOpenState(state);
        QCOMPARE(readRegions(filter, 1), QStringList{QStringLiteral("ادامه")});
        QCOMPARE(filter.getRegionsOpenState(), QVector<int>{0});
    }

    // Passing a character shows it and its offset before it is taken; a
    // reader that stops at an offset leaves the rest for later.
    void passingBeforeTaking()
    {
        XmlRegionPlainFilter filter(nullptr, {});
        filter.reset(QStringLiteral("ab <i>c</i>d"));
        QString taken;
        int stoppedAt = -1;
        while (!filter.atEnd()) {
            const QChar next = filter.gotoNext();
            if (next.isNull() || filter.offset() >= 3) {
                stoppedAt = filter.offset();
                break;
            }
            QVERIFY(filter.readNext());
            taken += filter.resultCharacter();
        }
        QCOMPARE(taken, QStringLiteral("ab c"));
        QCOMPARE(stoppedAt, 3);
        // The character passed is the first one taken afterwards.
        QVERIFY(filter.readNext());
        QCOMPARE(filter.resultCharacter(), QLatin1Char('d'));
        QCOMPARE(filter.resultSourceText(), QStringLiteral("d"));
    }
};

VESK_TEST_MAIN(TestXmlRegions)

#include "tst_xmlregions.moc"
