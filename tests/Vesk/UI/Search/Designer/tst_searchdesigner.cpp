/*
 * Loads the Designer plugin library of the search widgets and checks how each entry describes its
 * widget: names, header, texts, icon and the XML that Designer starts from. The library is loaded
 * once, before the tests, and the entries are then addressed by position, so their order is itself
 * part of what is checked. The data rows hold the expected values, and a flag in them chooses
 * between the two forms of XML.
 */
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/Designer/DesignerTestSupport.h"

#include <QDomDocument>

using namespace Vesk::Testing::Designer;

class SearchDesignerTest : public QObject
{
    Q_OBJECT
    QPluginLoader m_loader;
    // Filled once in initTestCase() and only read afterwards. If loading fails, Qt Test runs none
    // of the tests, so they can rely on two entries.
    QList<QDesignerCustomWidgetInterface*> m_plugins;

private slots:
    void initTestCase()
    {
        m_plugins = loadCollection(m_loader, QStringLiteral("Vesk.UI.Search.Designer"));
        QCOMPARE(m_loader.metaData().value(QLatin1String("className")).toString(),
                 QStringLiteral("VeskUISearchPlugins"));
        // The library carries no metadata of its own, so the object must be empty and not merely
        // present.
        QCOMPARE(m_loader.metaData().value(QLatin1String("MetaData")).toObject(), QJsonObject());
        QCOMPARE(classOf(m_loader.instance()), QStringLiteral("Vesk::UI::Search::VeskUISearchPlugins"));
        // The search tab first, then the search page.
        QCOMPARE(m_plugins.size(), 2);
        QCOMPARE(classOf(objectOf(m_plugins[0])), QStringLiteral("Vesk::UI::Search::SearchTabPlugin"));
        QCOMPARE(classOf(objectOf(m_plugins[1])), QStringLiteral("Vesk::UI::Search::SearchPlugin"));
    }

    void entries_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("object");
        // True where the XML must describe the class in a customwidgets section, false where it
        // must give a size instead.
        QTest::addColumn<bool>("custom");
        QTest::newRow("tab") << 0 << "Vesk::UI::Search::SearchTabWidget"
                             << "Vesk/UI/Search/SearchTabWidget.h"
                             << "Search Tab Widget"
                             << "Search Tab Widget"
                             << "SearchTabWidget" << true;
        QTest::newRow("page") << 1 << "Vesk::UI::Search::Widget"
                              << "Vesk/UI/Search/SearchWidget.h"
                              << ""
                              << "Search Widget"
                              << "Widget" << false;
    }

    void entries()
    {
        QFETCH(int, entry);
        QFETCH(QString, widget);
        QFETCH(QString, header);
        QFETCH(QString, tip);
        QFETCH(QString, display);
        QFETCH(QString, object);
        QFETCH(bool, custom);
        QDesignerCustomWidgetInterface* p = m_plugins.at(entry);
        QCOMPARE(p->name(), widget);
        QCOMPARE(p->group(), QStringLiteral("Vesk Widgets"));
        QCOMPARE(p->includeFile(), header);
        // The five steps up lead from this test's directory to the top of the source tree, so
        // their number must change if the test moves to another depth.
        QVERIFY(QFile::exists(Vesk::Testing::sourceDir() + QStringLiteral("/../../../../../") + header));
        QCOMPARE(p->toolTip(), tip);
        QCOMPARE(p->whatsThis(), tip);
        QVERIFY(!p->icon().pixmap(32, 32).isNull());
        QVERIFY(!p->isContainer());

        const QString xml = p->domXml();
        // A leftover placeholder would mean that the XML template was not filled in.
        QVERIFY(!xml.contains(QLatin1String("%1")));
        QDomDocument document;
        QVERIFY(document.setContent(xml));
        const QDomElement ui = document.documentElement();
        QCOMPARE(ui.attribute(QStringLiteral("language")), QStringLiteral("c++"));
        QCOMPARE(ui.attribute(QStringLiteral("displayname")), display);
        const QDomElement made = ui.firstChildElement(QStringLiteral("widget"));
        QCOMPARE(made.attribute(QStringLiteral("class")), widget);
        QCOMPARE(made.attribute(QStringLiteral("name")), object);
        if (custom) {
            const QDomElement entryElement =
                ui.firstChildElement(QStringLiteral("customwidgets")).firstChildElement();
            QCOMPARE(entryElement.firstChildElement(QStringLiteral("class")).text(), widget);
            QCOMPARE(entryElement.firstChildElement(QStringLiteral("extends")).text(),
                     QStringLiteral("Vesk::UI::Core::ContainerWidget"));
            QCOMPARE(entryElement.firstChildElement(QStringLiteral("header")).text(), header);
        } else {
            // Looking up a missing element gives a null element with empty text, so absent XML
            // fails the comparison and does not crash.
            const QDomElement rect = made.firstChildElement(QStringLiteral("property")).firstChildElement();
            QCOMPARE(rect.firstChildElement(QStringLiteral("width")).text(), QStringLiteral("127"));
            QCOMPARE(rect.firstChildElement(QStringLiteral("height")).text(), QStringLiteral("80"));
        }
    }

    void stateFamilies_data()
    {
        QTest::addColumn<int>("entry");
        QTest::newRow("tab") << 0;
        QTest::newRow("page") << 1;
    }

    // Each family serves its own widget only.
    void stateFamilies()
    {
        QFETCH(int, entry);
        // 1 - entry picks the other plugin: 1 for the tab, 0 for the page. The widget has no
        // parent, so it is deleted here.
        QWidget* stranger = m_plugins.at(1 - entry)->createWidget(nullptr);
        checkStateFamily(m_plugins.at(entry), stranger);
        delete stranger;
    }
};

VESK_TEST_MAIN(SearchDesignerTest)
#include "tst_searchdesigner.moc"
