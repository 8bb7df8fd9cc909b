/*
 * Loads the Qt Designer plugin collection of the lazy web view and compares what its single entry
 * tells Designer with fixed values. The first slot fills the loader and the plugin list that the
 * others read; Qt Test runs it before them and skips them if it fails.
 */
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/Designer/DesignerTestSupport.h"

using namespace Vesk::Testing::Designer;

class LazyWebEngineDesignerTest : public QObject
{
    Q_OBJECT
    QPluginLoader m_loader;
    // The other slots call first() on it, which needs the size check in initTestCase to have
    // passed.
    QList<QDesignerCustomWidgetInterface*> m_plugins;

private slots:
    void initTestCase()
    {
        m_plugins = loadCollection(m_loader, QStringLiteral("Vesk.UI.LazyWebEngine.Designer"));
        QCOMPARE(m_plugins.size(), 1);
        // The plugin's metadata holds the bare class name, while the loaded instance reports it
        // with its namespaces.
        QCOMPARE(m_loader.metaData().value(QLatin1String("className")).toString(),
                 QStringLiteral("VeskUILazyWebEnginePlugins"));
        QCOMPARE(classOf(m_loader.instance()),
                 QStringLiteral("Vesk::UI::LazyWebEngine::VeskUILazyWebEnginePlugins"));
    }

    void theTextViewEntry()
    {
        QDesignerCustomWidgetInterface* p = m_plugins.first();
        QCOMPARE(classOf(objectOf(p)), QStringLiteral("Vesk::UI::LazyWebEngine::LazyWebEnginePlugin"));
        QCOMPARE(p->name(), QStringLiteral("Vesk::UI::LazyWebEngine::LazyWebEngineWidget"));
        QCOMPARE(p->group(), QStringLiteral("Vesk Widgets"));
        QCOMPARE(p->includeFile(),
                 QStringLiteral("Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h"));
        QVERIFY(p->toolTip().isEmpty());
        QVERIFY(p->whatsThis().isEmpty());
        QVERIFY(p->icon().isNull());
        QVERIFY(!p->isContainer());
        // The literals join into one string without line breaks, so the comparison covers the
        // indenting spaces too.
        QCOMPARE(p->domXml(),
                 QStringLiteral("<ui language=\"c++\">"
                                "  <widget class=\"Vesk::UI::LazyWebEngine::LazyWebEngineWidget\" "
                                "name=\"VeskLazyWebEngine\">"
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
        // A plain QWidget, not the class this entry stands for.
        QWidget stranger;
        checkStateFamily(m_plugins.first(), &stranger);
    }
};

VESK_TEST_MAIN(LazyWebEngineDesignerTest)
#include "tst_lazywebenginedesigner.moc"
