/*
 * Loads the library's Qt Designer plug-in collection as Designer would, through a plug-in loader,
 * and checks its single entry: the texts and XML it offers, and the pages it creates before and
 * after it is initialised. The loader and the list of entries are shared by the test slots, which
 * Qt runs in the order of their declaration after initTestCase has filled both. An initialised
 * entry stays so, therefore the slots that depend on a fresh one delete the plug-in instance and
 * load the collection again.
 */
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/Designer/DesignerTestSupport.h"
#include "Vesk/UI/Library/FilterProxyModel/FilterProxyModel.h"

using namespace Vesk::Testing::Designer;
using Vesk::UI::Library::FilterProxyModel;

class LibraryDesignerTest : public QObject
{
    Q_OBJECT
    QPluginLoader m_loader;
    QList<QDesignerCustomWidgetInterface*> m_plugins;

    // Whether a library page shows the library service's books.
    static bool showsTheLibrary(QWidget* page) { return page->findChild<FilterProxyModel*>()->sourceModel(); }

private slots:
    void initTestCase()
    {
        m_plugins = loadCollection(m_loader, QStringLiteral("Vesk.UI.Library.Designer"));
        // The later slots take first() without a check, so they rely on this one entry.
        QCOMPARE(m_plugins.size(), 1);
        QCOMPARE(m_loader.metaData().value(QLatin1String("className")).toString(),
                 QStringLiteral("VeskUILibraryPlugins"));
        QCOMPARE(classOf(m_loader.instance()), QStringLiteral("Vesk::UI::Library::VeskUILibraryPlugins"));
    }

    void theLibraryPageEntry()
    {
        QDesignerCustomWidgetInterface* p = m_plugins.first();
        QCOMPARE(classOf(objectOf(p)), QStringLiteral("Vesk::UI::Library::LibraryPlugin"));
        QCOMPARE(p->name(), QStringLiteral("Vesk::UI::Library::LibraryWidget"));
        QCOMPARE(p->group(), QStringLiteral("Vesk Widgets"));
        QCOMPARE(p->includeFile(), QStringLiteral("Vesk/UI/Library/Library/LibraryWidget.h"));
        QCOMPARE(p->toolTip(), QStringLiteral("Library Widget"));
        QCOMPARE(p->whatsThis(), QStringLiteral("Library Widget"));
        QVERIFY(!p->icon().pixmap(32, 32).isNull());
        QVERIFY(!p->isContainer());

        QDomDocument document;
        QVERIFY(document.setContent(p->domXml()));
        const QDomElement ui = document.documentElement();
        QCOMPARE(ui.attribute(QStringLiteral("displayname")), QStringLiteral("Library Widget"));
        const QDomElement widget = ui.firstChildElement(QStringLiteral("widget"));
        QCOMPARE(widget.attribute(QStringLiteral("class")), p->name());
        QCOMPARE(widget.attribute(QStringLiteral("name")), QStringLiteral("LibraryWidget"));
        const QDomElement custom = ui.firstChildElement(QStringLiteral("customwidgets")).firstChildElement();
        QCOMPARE(custom.firstChildElement(QStringLiteral("class")).text(), p->name());
        QCOMPARE(custom.firstChildElement(QStringLiteral("extends")).text(), QStringLiteral("QWidget"));
        // The description must carry no header element; the include path is available from
        // includeFile() alone.
        QVERIFY(custom.firstChildElement(QStringLiteral("header")).isNull());
    }

    // Inside Designer the page takes no models of the library service.
    void pagesMadeAfterInitialiseLeaveTheLibraryAlone()
    {
        // Once the root object is deleted, the loader makes a new one on the next instance(). The
        // old entries came from the deleted object, so m_plugins must be refilled before it is
        // used.
        delete m_loader.instance();
        m_plugins = loadCollection(m_loader, QStringLiteral("Vesk.UI.Library.Designer"));
        QDesignerCustomWidgetInterface* p = m_plugins.first();
        QWidget host;
        // The control case: before initialize() the page does have a source model, so its absence
        // below is due to the call and not to an empty page.
        QVERIFY(showsTheLibrary(p->createWidget(&host)));
        LightEditor editor;
        p->initialize(&editor);
        QVERIFY(!showsTheLibrary(p->createWidget(&host)));
    }

    void theStateFamily()
    {
        // The slot before this one left its entry initialised, so the state checks start from a
        // new instance.
        delete m_loader.instance();
        m_plugins = loadCollection(m_loader, QStringLiteral("Vesk.UI.Library.Designer"));
        QWidget stranger;
        checkStateFamily(m_plugins.first(), &stranger);
    }
};

VESK_TEST_MAIN(LibraryDesignerTest)
#include "tst_librarydesigner.moc"
