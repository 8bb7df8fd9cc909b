/*
 * Checks event texts made of a word and its arguments, separated by commas. ItemClickEvent splits
 * such a text and reads its parts, make() builds one, and ItemClickDispatcher hands the arguments
 * to the handler registered under the word if the number of parts fits. That number includes the
 * word itself, so a handler for six arguments is registered with 7.
 */
#include "Vesk/UI/Core/ItemClickEvent/ItemClickEvent.h"

#include "tests/support/TestSupport.h"

using namespace Vesk::UI::Core;

class TestItemClickEvent : public QObject
{
    Q_OBJECT
private slots:
    void envelope()
    {
        const ItemClickEvent copy(QVariant(QStringLiteral("CopyToClip")));
        QCOMPARE(copy.action(), QString("CopyToClip"));
        QVERIFY(copy.arguments().isEmpty());
        const ItemClickEvent open(QVariant(QStringLiteral("openBook,00012,1,,x,40,7")));
        // Parts count the word, but argument numbers start after it: argument 0 is 00012, argument
        // 2 the empty part, argument 4 is 40. Index 9 lies past the end and reads as 0.
        QCOMPARE(open.partCount(), 7);
        QCOMPARE(open.argument(2), QString()); // an empty part keeps its place
        QCOMPARE(open.intArgument(3), 0);      // no number reads as 0
        QCOMPARE(open.intArgument(4), 40);
        QCOMPARE(open.intArgument(9), 0);
        QVERIFY(ItemClickEvent(QVariant()).isEmpty());
        QCOMPARE(ItemClickEvent::make("HoverAyah", {"2", "255", "0", "10", "20"}),
                 QString("HoverAyah,2,255,0,10,20"));
        // A comma inside an argument would be read back as two arguments, so make() gives an empty
        // text instead.
        QVERIFY(ItemClickEvent::make("search", {"a,b"}).isEmpty());
    }

    // Handlers get their events; unknown words and wrong part counts are
    // ignored without a word.
    void dispatch_data()
    {
        QTest::addColumn<QString>("event");
        // The handler's tag followed by its arguments joined with a bar. An empty text means no
        // handler ran, which is why a call without arguments still leaves "copy:".
        QTest::addColumn<QString>("handled");
        QTest::newRow("exact") << "openBook,1,2,3,4,5,6"
                               << "exact:1|2|3|4|5|6";
        QTest::newRow("exact, one short") << "openBook,1,2,3,4,5"
                                          << "";
        QTest::newRow("at least") << "search,a"
                                  << "least:a";
        QTest::newRow("at least, more") << "search,a,b"
                                        << "least:a|b";
        QTest::newRow("at least, too few") << "search"
                                           << "";
        QTest::newRow("no arguments") << "CopyToClip"
                                      << "copy:";
        QTest::newRow("unknown word") << "openBookX,1"
                                      << "";
        QTest::newRow("case matters") << "openurl,https://example.org"
                                      << "url:https://example.org";
        QTest::newRow("other case") << "OpenUrl,https://example.org"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void dispatch()
    {
        QFETCH(QString, event);
        QFETCH(QString, handled);
        QString got;
        ItemClickDispatcher d;
        d.on("openBook", 7, [&](const QStringList& a) { got = "exact:" + a.join('|'); });
        d.onAtLeast("search", 2, [&](const QStringList& a) { got = "least:" + a.join('|'); });
        d.on("CopyToClip", 1, [&](const QStringList& a) { got = "copy:" + a.join('|'); });
        d.on("openurl", 2, [&](const QStringList& a) { got = "url:" + a.join('|'); });
        // The return value has to agree with whether a handler ran.
        QCOMPARE(d.dispatch(event), !handled.isEmpty());
        QCOMPARE(got, handled);
    }

    // Both settings are needed for a match. Dropping the empty part leaves two parts instead of
    // three, which meets the exact count of 2, and ignoring case lets OpenUrl find openurl.
    void helpViewerWay()
    {
        QString got;
        ItemClickDispatcher d;
        d.setCaseSensitivity(Qt::CaseInsensitive);
        d.setKeepEmptyParts(false);
        d.on("openurl", 2, [&](const QStringList& a) { got = a.first(); });
        QVERIFY(d.dispatch(QStringLiteral("OpenUrl,,https://example.org")));
        QCOMPARE(got, QString("https://example.org"));
    }
};

VESK_TEST_MAIN(TestItemClickEvent)
#include "tst_itemclickevent.moc"
