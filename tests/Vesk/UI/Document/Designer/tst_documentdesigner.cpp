/*
 * Loads the Designer plugin collection once and compares what each plugin tells Designer with a
 * table of expected values. Both data-driven tests take a row number that indexes the table and
 * the loaded plugin list alike, so the two must keep the same order. The loading step runs first,
 * and Qt Test skips the other tests if it fails.
 */
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/Designer/DesignerTestSupport.h"
#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"
#include "Vesk/UI/Document/DocumentTab/RelationDocumentTabWidget.h"

using namespace Vesk::Testing::Designer;

namespace {

struct Entry
{
    const char* plugin;
    const char* widget;
    const char* include;
    const char* text; // tool tip, what's-this and display name
    const char* object;
    // True expects the XML to name ContainerWidget as the base and repeat the include path as
    // header; false expects both texts to be empty.
    bool extendsContainer;
};

// Order matters: row i describes plugin i, and stateFamilies() picks out the last row by its
// number, 2.
const QVector<Entry> kEntries = {
    {"Vesk::UI::Document::DocumentPlugin", "Vesk::UI::Document::DocumentWidget",
     "Vesk/UI/Document/Document/DocumentWidget.h", "Document Widget", "DocumentWidget", false},
    {"Vesk::UI::Document::DocumentTabPlugin", "Vesk::UI::Document::DocumentTabWidget",
     "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h", "Document Tab Widget", "DocumentTabWidget", true},
    {"Vesk::UI::Document::RelationDocumentTabPlugin", "Vesk::UI::Document::RelationDocumentTabWidget",
     "Vesk/UI/Document/DocumentTab/RelationDocumentTabWidget.h", "Relation Document Tab Widget",
     "RelationDocumentTabWidget", true},
};

} // namespace

class DocumentDesignerTest : public QObject
{
    Q_OBJECT
    QPluginLoader m_loader;
    QList<QDesignerCustomWidgetInterface*> m_plugins;

private slots:
    void initTestCase()
    {
        m_plugins = loadCollection(m_loader, QStringLiteral("Vesk.UI.Document.Designer"));
        // Equal sizes keep the at(entry) calls of the later tests in range.
        QCOMPARE(m_plugins.size(), kEntries.size());
        QCOMPARE(m_loader.metaData().value(QLatin1String("className")).toString(),
                 QStringLiteral("VeskUIDocumentPlugins"));
        QCOMPARE(classOf(m_loader.instance()), QStringLiteral("Vesk::UI::Document::VeskUIDocumentPlugins"));
    }

    void entries_data()
    {
        QTest::addColumn<int>("entry");
        // The object name labels the row in the test output; the test itself receives only the
        // index.
        for (int i = 0; i < kEntries.size(); ++i)
            QTest::addRow("%s", kEntries[i].object) << i;
    }

    void entries()
    {
        QFETCH(int, entry);
        const Entry& e = kEntries[entry];
        QDesignerCustomWidgetInterface* p = m_plugins.at(entry);
        QCOMPARE(classOf(objectOf(p)), QLatin1String(e.plugin));
        QCOMPARE(p->name(), QLatin1String(e.widget));
        QCOMPARE(p->group(), QStringLiteral("Vesk Widgets"));
        QCOMPARE(p->includeFile(), QLatin1String(e.include));
        QCOMPARE(p->toolTip(), QLatin1String(e.text));
        QCOMPARE(p->whatsThis(), QLatin1String(e.text));
        QVERIFY(!p->icon().pixmap(32, 32).isNull());
        // Holds for the two tabs as well: their base class is declared in the XML checked below,
        // apart from this flag.
        QVERIFY(!p->isContainer());

        QDomDocument document;
        QVERIFY(document.setContent(p->domXml()));
        const QDomElement ui = document.documentElement();
        QCOMPARE(ui.attribute(QStringLiteral("language")), QStringLiteral("c++"));
        QCOMPARE(ui.attribute(QStringLiteral("displayname")), QLatin1String(e.text));
        const QDomElement widget = ui.firstChildElement(QStringLiteral("widget"));
        QCOMPARE(widget.attribute(QStringLiteral("class")), p->name());
        QCOMPARE(widget.attribute(QStringLiteral("name")), QLatin1String(e.object));
        QVERIFY(!widget.hasChildNodes());
        // The tabs are container labels to the forms that place them.
        const QDomElement custom = ui.firstChildElement(QStringLiteral("customwidgets")).firstChildElement();
        // A missing element reads as empty text in QDomDocument, so an absent customwidgets block
        // fails here instead of crashing.
        QCOMPARE(custom.firstChildElement(QStringLiteral("class")).text(), p->name());
        // For row 0 an absent element and an empty one both pass, since a null QString equals an
        // empty one.
        QCOMPARE(custom.firstChildElement(QStringLiteral("extends")).text(),
                 e.extendsContainer ? QStringLiteral("Vesk::UI::Core::ContainerWidget") : QString());
        QCOMPARE(custom.firstChildElement(QStringLiteral("header")).text(),
                 e.extendsContainer ? p->includeFile() : QString());
    }

    // Qt Test finds a test's data by the _data suffix, so this forwards to the same rows.
    void stateFamilies_data() { entries_data(); }

    void stateFamilies()
    {
        QFETCH(int, entry);
        // The two tabs are container labels of sibling classes: neither
        // family serves the other's tab.
        Vesk::UI::Document::RelationDocumentTabWidget relation;
        Vesk::UI::Document::DocumentTabWidget tab;
        // Row 2, the relation tab's plugin, is given the plain tab; rows 0 and 1 are given the
        // relation tab. The cast gives both branches of the conditional a common pointer type,
        // which sibling classes lack.
        checkStateFamily(m_plugins.at(entry), entry == 2 ? static_cast<QObject*>(&tab) : &relation);
    }
};

VESK_TEST_MAIN(DocumentDesignerTest)
#include "tst_documentdesigner.moc"
