// The operators panel inserts symbols and examples into its line edit.
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/SearchOperators/SearchOperatorsWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>

using Vesk::UI::Core::SearchOperatorsWidget;

// Drives the panel through its labels and checks what lands in the target line edit. The rows are
// read in order, and each one is found again as four labels named by a column prefix plus the
// row's key. Clicks are imitated by emitting linkActivated with an href, so the link handling runs
// without mouse events. Both editing tests set the target before they activate a link.
class TestSearchOperators : public QObject
{
    Q_OBJECT
private slots:
    void rowsInOrder()
    {
        SearchOperatorsWidget panel;
        const QStringList keys{"exactPhrase", "must",       "mustNot", "sloppyPhrase", "zeroOrMore",
                               "zeroOrOne",   "fuzzy",      "allResults", "boost",      "group"};
        QCOMPARE(panel.operators().size(), keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(panel.operators().at(i).key, keys.at(i));
            for (const char* column : {"labelSymbol-", "labelTitle-", "labelExample-", "labelDesc-"})
                QVERIFY2(panel.findChild<QLabel*>(QLatin1String(column) + keys.at(i)), qPrintable(keys.at(i)));
        }
    }

    // A symbol goes in at the cursor, an example replaces the text; either
    // closes the menu.
    void linksEditTheTargetAndClose_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        // The cursor stands at 2 in "abc", so the symbol lands between b and c: ab, then ""~, then
        // c.
        QTest::newRow("sloppy phrase symbol") << "labelSymbol-sloppyPhrase" << "ab\"\"~c";
        QTest::newRow("group symbol") << "labelSymbol-group" << "ab()c";
        QTest::newRow("boost example") << "labelExample-boost" << "agile^2.0 methodology^0.5";
        QTest::newRow("all results example") << "labelExample-allResults" << "*";
    }
    void linksEditTheTargetAndClose()
    {
        QFETCH(QString, label);
        QFETCH(QString, expected);
        QMenu menu;
        QLineEdit edit(QStringLiteral("abc"));
        edit.setCursorPosition(2);
        // The menu is the panel's parent: it deletes the panel and is also the window that a link
        // has to close.
        auto* panel = new SearchOperatorsWidget(&menu);
        panel->setTarget(&edit);
        menu.show();
        QVERIFY(menu.isVisible());
        auto* link = panel->findChild<QLabel*>(label);
        QVERIFY(link);
        // Takes what follows the first href=" up to the next quote, so the real link of the label
        // is sent and not a copy kept here.
        const QString href = link->text().section(QLatin1String("href=\""), 1).section(QLatin1Char('"'), 0, 0);
        emit link->linkActivated(href);
        QCOMPARE(edit.text(), expected);
        QVERIFY(!menu.isVisible());
    }

    void badLinkChangesNothing()
    {
        QLineEdit edit(QStringLiteral("abc"));
        SearchOperatorsWidget panel;
        panel.setTarget(&edit);
        auto* link = panel.findChild<QLabel*>(QStringLiteral("labelExample-must"));
        // With ten rows the indexes run from 0 to 9: 10 is one past the end, -1 lies before the
        // start, and x is no number.
        for (const QString& href : {QStringLiteral("10"), QStringLiteral("-1"), QStringLiteral("x")})
            emit link->linkActivated(href);
        QCOMPARE(edit.text(), QStringLiteral("abc"));
    }
};

VESK_TEST_MAIN(TestSearchOperators)
#include "tst_searchoperators.moc"
