/*
 * Loads one Designer plugin library and checks what it tells Qt Designer about its single custom
 * widget. initTestCase fills the plugin list that the later tests read; Qt Test runs it first and
 * skips the others if it fails.
 */
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/Designer/DesignerTestSupport.h"

using namespace Vesk::Testing::Designer;

class SimpleTextViewDesignerTest : public QObject
{
    Q_OBJECT
    QPluginLoader m_loader;
    QList<QDesignerCustomWidgetInterface*> m_plugins;

private slots:
    void initTestCase()
    {
        m_plugins = loadCollection(m_loader, QStringLiteral("Vesk.UI.SimpleTextView.Designer"));
        // Later tests call first(), which needs a non-empty list, so a wrong count has to stop the
        // run here.
        QCOMPARE(m_plugins.size(), 1);
        // The metadata holds the class name without its namespace, while the instance's class name
        // below is fully qualified.
        QCOMPARE(m_loader.metaData().value(QLatin1String("className")).toString(),
                 QStringLiteral("VeskUISimpleTextViewPlugins"));
        QCOMPARE(classOf(m_loader.instance()),
                 QStringLiteral("Vesk::UI::SimpleTextView::VeskUISimpleTextViewPlugins"));
    }

    void theTextViewEntry()
    {
        QDesignerCustomWidgetInterface* p = m_plugins.first();
        QCOMPARE(classOf(objectOf(p)), QStringLiteral("Vesk::UI::SimpleTextView::SimpleTextViewPlugin"));
        QCOMPARE(p->name(), QStringLiteral("Vesk::UI::SimpleTextView::SimpleTextViewWidget"));
        QCOMPARE(p->group(), QStringLiteral("Vesk Widgets"));
        QCOMPARE(p->includeFile(),
                 QStringLiteral("Vesk/UI/SimpleTextView/SimpleTextView/SimpleTextViewWidget.h"));
        // The include path is relative to the source root, five levels above
        // tests/Vesk/UI/SimpleTextView/Designer; moving this test to another depth changes the
        // count.
        QVERIFY(QFile::exists(Vesk::Testing::sourceDir() + QStringLiteral("/../../../../../") +
                              p->includeFile()));
        QVERIFY(p->toolTip().isEmpty());
        QVERIFY(p->whatsThis().isEmpty());
        QVERIFY(!p->icon().isNull());
        // An icon made from a missing file can still be non-null, so a pixmap is rendered to prove
        // there is an image.
        QVERIFY(!p->icon().pixmap(32, 32).isNull());
        QVERIFY(p->isContainer());
        // The literals join without line breaks and are compared exactly, so even a changed indent
        // in the plugin's XML fails.
        QCOMPARE(p->domXml(),
                 QStringLiteral("<ui language=\"c++\" displayname=\"[Template Widget]\">"
                                "  <widget class=\"Vesk::UI::SimpleTextView::SimpleTextViewWidget\" "
                                "name=\"SimpleTextView\">"
                                "     <property name=\"geometry\">"
                                "        <rect>"
                                "           <width>127</width>"
                                "           <height>80</height>"
                                "        </rect>"
                                "     </property>"
                                "  </widget>"
                                "</ui>"));
    }

    void theStateFamily()
    {
        QWidget stranger;
        checkStateFamily(m_plugins.first(), &stranger);
    }
};

VESK_TEST_MAIN(SimpleTextViewDesignerTest)
#include "tst_simpletextviewdesigner.moc"
