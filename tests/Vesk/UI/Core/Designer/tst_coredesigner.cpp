/*
 * Loads the built Designer library at run time and holds its widget plug-ins against a table of
 * expected values. Table and plug-in list are matched by position, so their order and length have
 * to agree. A plug-in binds to the first editor that initialises it; tests that need an untouched
 * one therefore call reload(), which replaces the whole collection. Factories and extensions are
 * then reached through a light form editor, and the state dialogs are driven from inside their
 * modal loop. The last tests work with container pages and build a complete form from XML.
 */
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/Designer/DesignerTestSupport.h"
#include "tools/webdouble/WebDouble.h"
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"
#include "Vesk/UI/Core/MainWindowWidget/MainWindowWidget.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtDesigner/QDesignerContainerExtension>
#include <QtDesigner/QFormBuilder>

using namespace Vesk::Testing::Designer;
using Vesk::Testing::WebDouble;
using Vesk::UI::Core::ContainerWidget;
using Vesk::UI::Core::FramedMainWindow;
using Vesk::UI::Core::TabWidget;
using Vesk::UI::Core::ZoomWidget;

namespace {

// What the collection lists, in its order. A factory, when named, is
// registered for `iid` and makes `extension` for a widget of the entry.
struct Entry
{
    // The class names in this table are fully qualified, as the meta-object reports them, and are
    // compared as text.
    const char* plugin;
    const char* widget;
    const char* header;
    // Whether the plug-in returns an icon at all; false expects a null one.
    bool icon;
    bool container;
    const char* display; // null: a form text of its own
    // The object name the form text gives to a new widget, not a class name.
    const char* object;
    // A default QSize is -1 x -1. For an entry with a display name that stands for width and
    // height elements without text; where the display name is null the size is not looked at.
    QSize size;
    // This and the two fields below go together: either all three are set or all three are null.
    const char* factory;
    const char* iid;
    const char* extension;
};

// Relies on the joining of adjacent string literals: CORE "TreePlugin" becomes
// "Vesk::UI::Core::TreePlugin". It works with literals only, not with variables.
#define CORE "Vesk::UI::Core::"
// The same text as kTaskMenu, but as a literal, so that it can initialise a const char* field.
#define MENU "org.qt-project.Qt.Designer.TaskMenu"
// Fills the last three fields of an entry at once. FAMILY("Tree") gives the TreeFactory class, the
// task menu interface and the TreeTaskMenuExtension class, the two classes with the CORE prefix.
#define FAMILY(stem) CORE stem "Factory", MENU, CORE stem "TaskMenuExtension"

// The position of an entry is its key: entry i describes plug-in i of the loaded collection, so a
// plug-in added or moved there needs the same change here. ZoomPlugin is listed twice, once for
// each orientation, which is why a lookup by name finds only the horizontal one. The login, web
// engine and user info entries spell out their names because those classes live in Vesk::UI,
// outside the CORE prefix.
const QVector<Entry> kEntries = {
    {CORE "ZoomPlugin",
     CORE "ZoomWidget",
     "Zoom/ZoomWidget.h",
     true,
     false,
     "Horizontal Zoom",
     "ZoomSlider_h",
     {127, 80},
     nullptr,
     nullptr,
     nullptr},
    {CORE "ZoomPlugin",
     CORE "ZoomWidget",
     "Zoom/ZoomWidget.h",
     true,
     false,
     "Vertical Zoom",
     "ZoomSlider_V",
     {80, 127},
     nullptr,
     nullptr,
     nullptr},
    {CORE "ContainerPlugin",
     CORE "ContainerWidget",
     "Container/ContainerWidget.h",
     true,
     true,
     "Container",
     "container",
     {127, 80},
     FAMILY("Container")},
    {CORE "TreePlugin",
     CORE "TreeWidget",
     "Tree/TreeWidget.h",
     true,
     true,
     "Tree",
     "tree",
     {127, 80},
     FAMILY("Tree")},
    {CORE "FacetPlugin",
     CORE "FacetWidget",
     "Facet/FacetWidget.h",
     true,
     false,
     "Facet",
     "facet",
     {127, 80},
     FAMILY("Facet")},
    {CORE "FacetContainerPlugin",
     CORE "FacetContainerWidget",
     "FacetContainer/FacetContainerWidget.h",
     true,
     false,
     "Facet Container",
     "facetContainer",
     {127, 80},
     FAMILY("FacetContainer")},
    {CORE "ListPlugin",
     CORE "ListWidget",
     "List/ListWidget.h",
     true,
     true,
     "List",
     "list",
     {127, 80},
     FAMILY("List")},
    {CORE "ModernImagePlugin",
     CORE "ModernImageWidget",
     "ModernImage/ModernImageWidget.h",
     true,
     false,
     "Modern Image",
     "modernImage",
     {127, 80},
     nullptr,
     nullptr,
     nullptr},
    {CORE "MaximumPlugin",
     CORE "MaximumWidget",
     "Maximum/MaximumWidget.h",
     true,
     false,
     "Maximum widget",
     "MaximumWidget",
     {127, 80},
     nullptr,
     nullptr,
     nullptr},
    {CORE "LayoutButtonPlugin",
     CORE "LayoutButtonWidget",
     "LayoutButton/LayoutButtonWidget.h",
     false,
     true,
     "LayoutButton",
     "LayoutButton_",
     {50, 30},
     FAMILY("LayoutButton")},
    {CORE "MenuWidgetPlugin",
     CORE "MenuWidget",
     "MenuWidget/MenuWidget.h",
     true,
     false,
     "MenuWidget",
     "MenuWidget",
     {127, 80},
     nullptr,
     nullptr,
     nullptr},
    {CORE "SearchLineEditPlugin",
     CORE "SearchLineEdit",
     "SearchLineEdit/SearchLineEdit.h",
     false,
     false,
     "SearchLineEdit",
     "SearchLineEdit",
     {},
     nullptr,
     nullptr,
     nullptr},
    {CORE "SearchToolBarPlugin",
     CORE "SearchToolBar",
     "SearchToolBar/SearchToolBar.h",
     false,
     false,
     "SearchToolBar",
     "SearchToolBar",
     {},
     nullptr,
     nullptr,
     nullptr},
    {CORE "SelectionWidgetPlugin",
     CORE "SelectionWidget",
     "Selection/SelectionWidget.h",
     false,
     false,
     "Selection Widget",
     "SelectionWidget",
     {127, 80},
     nullptr,
     nullptr,
     nullptr},
    {CORE "CountWidgetPlugin",
     CORE "CountWidget",
     "Count/CountWidget.h",
     false,
     false,
     "Count Widget",
     "CountWidget",
     {127, 80},
     nullptr,
     nullptr,
     nullptr},
    {CORE "MainWindowWidgetPlugin",
     CORE "FramedMainWindow",
     "MainWindowWidget/FramedMainWindow.h",
     true,
     true,
     nullptr,
     "FramedMainWindow",
     {},
     CORE "MainWindowWidgetExtensionFactory",
     "org.qt-project.Qt.Designer.Container",
     CORE "MainWindowWidgetContainerExtension"},
    {CORE "ToolButtonPlugin",
     CORE "ToolButtonWidget",
     "ToolButton/ToolButtonWidget.h",
     true,
     true,
     "ToolButton",
     "ToolButton",
     {50, 30},
     FAMILY("ToolButton")},
    {CORE "TOCPlugin",
     CORE "TOCWidget",
     "TOCWidget/TOCWidget.h",
     true,
     true,
     "Toc Widget",
     "TOC",
     {127, 80},
     FAMILY("TOC")},
    {CORE "FindPlugin",
     CORE "FindWidget",
     "FindWidget/FindWidget.h",
     true,
     true,
     "Find Widget",
     "Find",
     {127, 80},
     FAMILY("Find")},
    {CORE "LazyTextViewPlugin",
     CORE "LazyTextViewWidget",
     "LazyTextView/LazyTextViewWidget.h",
     true,
     true,
     "LazyTextView Widget",
     "LazyTextView",
     {127, 80},
     FAMILY("LazyTextView")},
    {CORE "DocumentSettingPlugin",
     CORE "DocumentSettingWidget",
     "DocumentSetting/DocumentSettingWidget.h",
     true,
     true,
     "DocumentSetting Widget",
     "DocumentSetting",
     {127, 80},
     FAMILY("DocumentSetting")},
    {CORE "ColorComboBoxPlugin",
     CORE "ColorComboBox",
     "Color/ColorComboBox.h",
     false,
     false,
     "ColorComboBox",
     "ColorComboBox",
     {69, 18},
     nullptr,
     nullptr,
     nullptr},
    {CORE "ScrollContainerPlugin",
     CORE "ScrollContainerWidget",
     "ScrollContainer/ScrollContainerWidget.h",
     true,
     true,
     "Scroll Container",
     "ScrollContainerWidget",
     {127, 80},
     nullptr,
     nullptr,
     nullptr},
    {"Vesk::UI::LoginPlugin",
     "Vesk::UI::LoginWidget",
     "Login/LoginWidget.h",
     true,
     false,
     "Login Widget",
     "Login",
     {127, 80},
     "Vesk::UI::LoginFactory",
     MENU,
     "Vesk::UI::LoginTaskMenuExtension"},
    {"Vesk::UI::WebEnginePlugin",
     "Vesk::UI::WebEngineWidget",
     "WebEngine/WebEngineWidget.h",
     true,
     false,
     "Web Engine Widget",
     "WebEngine",
     {127, 80},
     "Vesk::UI::WebEngineFactory",
     MENU,
     "Vesk::UI::WebEngineTaskMenuExtension"},
    {"Vesk::UI::UserInfoPlugin",
     "Vesk::UI::UserInfoWidget",
     "UserInfo/UserInfoWidget.h",
     true,
     false,
     "UserInfo",
     "UserInfo",
     {127, 80},
     "Vesk::UI::UserInfoFactory",
     MENU,
     "Vesk::UI::UserInfoTaskMenuExtension"},
    {CORE "PlayerShowPlugin",
     CORE "PlayerShowWidget",
     "PlayerShow/PlayerShowWidget.h",
     true,
     false,
     "PlayerShowWidget",
     "PlayerShowWidget",
     {127, 80},
     FAMILY("PlayerShow")},
    {CORE "PlayerControlsPlugin",
     CORE "PlayerControlsWidget",
     "PlayerControls/PlayerControlsWidget.h",
     false,
     true,
     "PlayerControls",
     "PlayerControls",
     {127, 80},
     FAMILY("PlayerControls")},
    {CORE "TabWidgetPlugin",
     CORE "TabWidget",
     "TabWidget/TabWidget.h",
     true,
     true,
     nullptr,
     "TabWidget",
     {},
     FAMILY("TabWidget")},
    {CORE "TreeAddressViewPlugin",
     CORE "TreeAddressView",
     "TreeAddressView/TreeAddressView.h",
     true,
     false,
     "Tree Address View",
     "TreeAddressView",
     {80, 127},
     nullptr,
     nullptr,
     nullptr},
};

// Returns the first match, or -1 for a name that is not in the table.
int indexOfPlugin(const char* plugin)
{
    for (int i = 0; i < kEntries.size(); ++i)
        if (qstrcmp(kEntries[i].plugin, plugin) == 0)
            return i;
    return -1;
}

// QIcon has no comparison of its own, so icons are drawn at a fixed 32 x 32 and compared as
// images.
QImage pictureOf(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage();
}

// A class derived from a family's widget class is served by that family.
class DerivedContainer : public ContainerWidget
{
    Q_OBJECT
public:
    using ContainerWidget::ContainerWidget;
};

} // namespace

// Holds the loaded collection for the whole run. The tests look plug-ins up by table index or by
// class name and call reload() first when an earlier initialize() would disturb them.
class CoreDesignerTest : public QObject
{
    Q_OBJECT
    WebDouble m_double;
    // Keeps the library loaded and gives access to the collection object.
    QPluginLoader m_loader;
    // In the order of kEntries. The pointers belong to the current collection, so one taken before
    // a reload() must not be used after it.
    QList<QDesignerCustomWidgetInterface*> m_plugins;

    // A fresh collection, with plug-ins Designer has not initialised yet.
    void reload()
    {
        // Once its root object has been deleted, the loader makes a new one on the next request.
        // On the first call no file is set yet, instance() is null and the delete does nothing.
        delete m_loader.instance();
        m_plugins = loadCollection(m_loader, QStringLiteral("Vesk.UI.Core.Designer"));
    }

    // A name missing from the table gives index -1, for which value() returns a null pointer
    // instead of asserting.
    QDesignerCustomWidgetInterface* plugin(const char* name) { return m_plugins.value(indexOfPlugin(name)); }

    // The task menu of a new widget of an entry, through the editor given.
    QDesignerTaskMenuExtension* taskMenuOf(int entry, LightEditor& editor, QWidget* host, QWidget** widget)
    {
        // Initialising comes first, because that is what registers the factory the query below
        // depends on. The new widget belongs to the host, and the result is null when no factory
        // serves it.
        m_plugins[entry]->initialize(&editor);
        *widget = m_plugins[entry]->createWidget(host);
        return qt_extension<QDesignerTaskMenuExtension*>(editor.extensionManager(), *widget);
    }

private slots:
    void initTestCase()
    {
        // The sign-in page asks the services at once; they are ours.
        m_double.useAsServiceBase();
        // Comes after the service base is set, so that widgets made from the collection already
        // find the double.
        reload();
        // Guards the later tests, which index the plug-in list with table positions. When this
        // fails, Qt Test does not run them.
        QCOMPARE(m_plugins.size(), kEntries.size());
    }

    void metadataIsReadableWithoutRunningTheLibrary()
    {
        // A loader of its own, so that m_loader is left alone. metaData() reads the data stored in
        // the library file and creates no plug-in object.
        QPluginLoader loader(pluginFile(QStringLiteral("Vesk.UI.Core.Designer")));
        const QJsonObject data = loader.metaData();
        QCOMPARE(data.value(QLatin1String("IID")).toString(),
                 QStringLiteral("org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface"));
        QCOMPARE(data.value(QLatin1String("className")).toString(), QStringLiteral("VeskUIPlugins"));
        // The plug-in declares no JSON data of its own, which leaves an empty object.
        QCOMPARE(data.value(QLatin1String("MetaData")).toObject(), QJsonObject());
        // Built as this test is, so the loader takes it wherever the test runs.
#ifdef QT_NO_DEBUG
        QCOMPARE(data.value(QLatin1String("debug")).toBool(), false);
#else
        QCOMPARE(data.value(QLatin1String("debug")).toBool(), true);
#endif
        // The loader compares major and minor only; moc leaves the patch out.
        QCOMPARE(data.value(QLatin1String("version")).toInt(), int(QT_VERSION & 0xffff00));
    }

    void theCollectionKeepsOneInstanceWhileItLives()
    {
        QObject* first = m_loader.instance();
        QCOMPARE(classOf(first), QStringLiteral("Vesk::UI::Core::VeskUIPlugins"));
        // The interface answers to its identifier string as well as to its class name; Designer's
        // casts depend on that string.
        QVERIFY(first->qt_metacast("org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface"));
        QCOMPARE(m_loader.instance(), first);
        const auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(first);
        // Two calls give the same pointers, so the collection hands out its own plug-ins and does
        // not make new ones for each request.
        QCOMPARE(collection->customWidgets(), collection->customWidgets());

        // A guarded pointer is needed here: a new instance may land at the address of the old one,
        // so comparing raw pointers would prove nothing.
        QPointer<QObject> old = first;
        reload();
        QVERIFY(old.isNull());
        QVERIFY(m_loader.instance());
        QCOMPARE(m_plugins.size(), kEntries.size());
    }

    // The two pictures the collection carries besides its entries' icons.
    void pictures()
    {
        // The paths resolve in this process because a library registers its compiled-in resources
        // when it is loaded.
        for (const char* path : {":/Facet/cancel.png", ":/ToolButton/ToolButton.png"})
            QVERIFY2(!QImage(QLatin1String(path)).isNull(), path);
    }

    void entriesDescribeTheirWidgets_data()
    {
        QTest::addColumn<int>("entry");
        // The index is part of the row name because ZoomPlugin occurs twice and would otherwise
        // give two rows the same name.
        for (int i = 0; i < kEntries.size(); ++i)
            QTest::addRow("%d %s", i, kEntries[i].plugin) << i;
    }

    // Checks one entry from three sides: what the plug-in says about itself, the form text it
    // offers for a dropped widget, and the widget it really creates.
    void entriesDescribeTheirWidgets()
    {
        QFETCH(int, entry);
        const Entry& e = kEntries[entry];
        QDesignerCustomWidgetInterface* p = m_plugins.at(entry);
        QObject* object = objectOf(p);
        QCOMPARE(classOf(object), QLatin1String(e.plugin));
        QVERIFY(object->qt_metacast("org.qt-project.QDesignerCustomWidgetInterface"));
        // The interface is a base beside QObject, so its address may differ from the object's. The
        // cast by name has to give the interface pointer itself.
        QCOMPARE(object->qt_metacast("QDesignerCustomWidgetInterface"), static_cast<void*>(p));
        QCOMPARE(p->name(), QLatin1String(e.widget));
        QCOMPARE(p->group(), QStringLiteral("Vesk Widgets"));
        QCOMPARE(p->includeFile(), QStringLiteral("Vesk/UI/Core/") + QLatin1String(e.header));
        // Five levels up from tests/Vesk/UI/Core/Designer is the root that the include paths start
        // from. A header that was moved or renamed fails here.
        QVERIFY(QFile::exists(Vesk::Testing::sourceDir() + QStringLiteral("/../../../../../") +
                              p->includeFile()));
        QCOMPARE(!p->icon().isNull(), e.icon);
        // An icon made from a file name is not null even when the file cannot be read, so it is
        // drawn as well.
        if (e.icon)
            QVERIFY(!pictureOf(p->icon()).isNull());
        QCOMPARE(p->isContainer(), e.container);
        // The tab widget is the only entry with help texts; for the others both are expected to be
        // empty.
        const QString tip = classOf(object).endsWith(QLatin1String("TabWidgetPlugin"))
                                ? QStringLiteral("Tab Widget")
                                : QString();
        QCOMPARE(p->toolTip(), tip);
        QCOMPARE(p->whatsThis(), tip);

        const QString xml = p->domXml();
        // A remaining "%1" would be a placeholder that never got its value.
        QVERIFY(!xml.contains(QLatin1String("%1")));
        QVERIFY(!xml.contains(QLatin1Char('\n')));
        QDomDocument document;
        QVERIFY(document.setContent(xml));
        const QDomElement ui = document.documentElement();
        QCOMPARE(ui.tagName(), QStringLiteral("ui"));
        QCOMPARE(ui.attribute(QStringLiteral("language")), QStringLiteral("c++"));
        const QDomElement widget = ui.firstChildElement(QStringLiteral("widget"));
        QCOMPARE(widget.attribute(QStringLiteral("class")), p->name());
        QCOMPARE(widget.attribute(QStringLiteral("name")), QLatin1String(e.object));
        // There are two kinds of form text. Entries with a display name use the common text with a
        // geometry; the two without one, the framed main window and the tab widget, bring their
        // own.
        if (e.display) {
            QCOMPARE(ui.attribute(QStringLiteral("displayname")), QLatin1String(e.display));
            // The first property is the geometry, and its first child is the rectangle.
            const QDomElement rect = widget.firstChildElement(QStringLiteral("property")).firstChildElement();
            // No size: both elements are there and empty.
            const auto sizeText = [](int n) { return n < 0 ? QString() : QString::number(n); };
            // text() is empty for a missing element too, so the presence of the element has to be
            // checked separately from its content.
            QVERIFY(!rect.firstChildElement(QStringLiteral("width")).isNull());
            QCOMPARE(rect.firstChildElement(QStringLiteral("width")).text(), sizeText(e.size.width()));
            QCOMPARE(rect.firstChildElement(QStringLiteral("height")).text(), sizeText(e.size.height()));
            // The text gives a size but no position.
            QVERIFY(rect.firstChildElement(QStringLiteral("x")).isNull());
        } else {
            // A custom-widget entry that names the class a second time.
            QCOMPARE(xml.count(p->name()), 2);
            const QDomElement custom =
                ui.firstChildElement(QStringLiteral("customwidgets")).firstChildElement();
            QCOMPARE(custom.firstChildElement(QStringLiteral("class")).text(), p->name());
        }

        QWidget host;
        QWidget* made = p->createWidget(&host);
        QCOMPARE(classOf(made), p->name());
        // The parent passed in is used, so the host deletes the widget at the end of the test.
        QCOMPARE(made->parentWidget(), &host);
    }

    void theStandardFormTextIsWrittenOnOneIndentedLine()
    {
        // Compares the complete text, blanks included. The literals below join into one line, in
        // which the runs of spaces are all that remains of the indentation.
        QCOMPARE(plugin(CORE "ContainerPlugin")->domXml(),
                 QStringLiteral("<ui language=\"c++\" displayname=\"Container\">"
                                "  <widget class=\"Vesk::UI::Core::ContainerWidget\" name=\"container\">"
                                "     <property name=\"geometry\">"
                                "        <rect>"
                                "           <width>127</width>"
                                "           <height>80</height>"
                                "        </rect>"
                                "     </property>"
                                "  </widget>"
                                "</ui>"));
    }

    void theContainersOwnFormTexts()
    {
        QDomDocument tab;
        const QString tabXml = plugin(CORE "TabWidgetPlugin")->domXml();
        // Unlike the common form text, this one starts with twelve blanks, which are part of the
        // expected value.
        QVERIFY(tabXml.startsWith(QString(12, QLatin1Char(' ')) + QStringLiteral("<ui ")));
        QVERIFY(tab.setContent(tabXml));
        QCOMPARE(tab.documentElement().attribute(QStringLiteral("displayname")),
                 QStringLiteral("Tab Widget"));
        // A new tab widget starts without pages: its element has no children at all.
        QVERIFY(!tab.documentElement().firstChildElement(QStringLiteral("widget")).hasChildNodes());
        const QDomElement tabEntry = tab.elementsByTagName(QStringLiteral("customwidget")).at(0).toElement();
        // Tells Designer which known class to treat the widget as.
        QCOMPARE(tabEntry.firstChildElement(QStringLiteral("extends")).text(), QStringLiteral("QTabWidget"));
        QCOMPARE(tabEntry.firstChildElement(QStringLiteral("header")).text(),
                 QStringLiteral("Vesk/UI/Core/TabWidget/TabWidget.h"));

        QDomDocument window;
        QVERIFY(window.setContent(plugin(CORE "MainWindowWidgetPlugin")->domXml()));
        QCOMPARE(window.documentElement().attribute(QStringLiteral("displayname")),
                 QStringLiteral("Framed MainWindow Widget"));
        // The only child of the window's element is a plain, empty page, so a new window starts
        // with one page where the tab widget has none.
        const QDomElement page =
            window.documentElement().firstChildElement(QStringLiteral("widget")).firstChildElement();
        QCOMPARE(page.tagName(), QStringLiteral("widget"));
        QCOMPARE(page.attribute(QStringLiteral("class")), QStringLiteral("QWidget"));
        QCOMPARE(page.attribute(QStringLiteral("name")), QStringLiteral("page"));
        QVERIFY(!page.hasChildNodes());
        QVERIFY(page.nextSiblingElement().isNull());
        const QDomElement windowEntry =
            window.elementsByTagName(QStringLiteral("customwidget")).at(0).toElement();
        QCOMPARE(windowEntry.firstChildElement(QStringLiteral("extends")).text(), QStringLiteral("QDialog"));
        // Names the method by which a form loader puts pages into the window. The form at the end
        // of these tests relies on the same entry.
        QCOMPARE(windowEntry.firstChildElement(QStringLiteral("addpagemethod")).text(),
                 QStringLiteral("addPage"));
        // The window's text sets no size, neither for itself nor for its page.
        QVERIFY(window.elementsByTagName(QStringLiteral("geometry")).isEmpty());
    }

    void theTwoZoomEntriesDifferByOrientation()
    {
        // Taken by position, because a lookup by class name would return the first one twice.
        QDesignerCustomWidgetInterface* horizontal = m_plugins.at(0);
        QDesignerCustomWidgetInterface* vertical = m_plugins.at(1);
        QVERIFY(objectOf(horizontal) != objectOf(vertical));
        QCOMPARE(horizontal->name(), vertical->name());
        QVERIFY(horizontal->domXml() != vertical->domXml());
        // The icons are compared by their pixels, since two separate icon objects say nothing
        // about what they show.
        QVERIFY(pictureOf(horizontal->icon()) != pictureOf(vertical->icon()));
        // Both make the zoom control, which lays itself out horizontally
        // whatever orientation it is given.
        QWidget host;
        QVERIFY(qobject_cast<ZoomWidget*>(horizontal->createWidget(&host)));
        QVERIFY(qobject_cast<ZoomWidget*>(vertical->createWidget(&host)));
    }

    void initializeRegistersItsFactoryOnce_data()
    {
        // Called from here, the function fills the table of the running test, so both tests go
        // through the same rows.
        entriesDescribeTheirWidgets_data();
    }

    void initializeRegistersItsFactoryOnce()
    {
        QFETCH(int, entry);
        // Earlier rows and tests may have initialised this plug-in already, and it would then
        // ignore the editor below.
        reload();
        const Entry& e = kEntries[entry];
        QDesignerCustomWidgetInterface* p = m_plugins.at(entry);
        LightEditor editor;

        // A null editor must not use up the one initialisation; the next call still has to take
        // effect.
        p->initialize(nullptr);
        QVERIFY(!p->isInitialized());
        p->initialize(&editor);
        QVERIFY(p->isInitialized());
        // A repeated call must not register a second factory; the count of one further down would
        // show it.
        p->initialize(&editor);
        // The plug-in stays with its first editor, so a second editor receives no factory.
        LightEditor another;
        p->initialize(&another);
        QVERIFY(another.factories().isEmpty());

        const QList<QExtensionFactory*> factories = editor.factories();
        // Entries without a factory still count as initialised but leave the extension manager
        // empty.
        if (!e.factory) {
            QVERIFY(factories.isEmpty());
            return;
        }
        QCOMPARE(factories.size(), 1);
        QCOMPARE(classOf(factories.first()), QLatin1String(e.factory));

        // Registered for its interface only.
        QWidget host;
        QWidget* widget = p->createWidget(&host);
        // Picks whichever of the two interfaces the entry is not registered for; asking for it has
        // to fail.
        const QString other = QLatin1String(e.iid) == kTaskMenu ? kContainer : kTaskMenu;
        QCOMPARE(classOf(editor.extensionManager()->extension(widget, QLatin1String(e.iid))),
                 QLatin1String(e.extension));
        QVERIFY(!editor.extensionManager()->extension(widget, other));
    }

    void factoriesServeTheirOwnClassOnly()
    {
        reload();
        LightEditor editor;
        plugin(CORE "ContainerPlugin")->initialize(&editor);
        plugin(CORE "MainWindowWidgetPlugin")->initialize(&editor);
        plugin(CORE "TabWidgetPlugin")->initialize(&editor);
        // The factories are fetched to be asked directly. Going through the manager would hide
        // refusals, since it forwards a request only to factories registered for that interface.
        QExtensionFactory* containers = editor.factory(QStringLiteral(CORE "ContainerFactory"));
        QExtensionFactory* windows = editor.factory(QStringLiteral(CORE "MainWindowWidgetExtensionFactory"));
        QExtensionFactory* tabs = editor.factory(QStringLiteral(CORE "TabWidgetFactory"));

        DerivedContainer derived;
        Vesk::UI::Core::TreeWidget tree;
        QVERIFY(containers->extension(&derived, kTaskMenu));
        // A tree widget is refused here although it has a factory of the same kind: each family
        // checks the class of the widget.
        QVERIFY(!containers->extension(&tree, kTaskMenu));
        QVERIFY(!containers->extension(&derived, kContainer));
        // An interface outside the family is refused even for a widget it serves.
        QVERIFY(!containers->extension(&derived, QStringLiteral("org.qt-project.Qt.Designer.PropertySheet")));

        FramedMainWindow window;
        QVERIFY(windows->extension(&window, kContainer));
        QVERIFY(!windows->extension(&window, kTaskMenu));
        // The window factory tests the widget's class as well as the interface.
        QVERIFY(!windows->extension(&derived, kContainer));

        // The tab widget's factory also makes a container, though it is
        // registered for the task menu only.
        TabWidget tabWidget;
        QCOMPARE(classOf(tabs->extension(&tabWidget, kTaskMenu)),
                 QStringLiteral(CORE "TabWidgetTaskMenuExtension"));
        QCOMPARE(classOf(tabs->extension(&tabWidget, kContainer)),
                 QStringLiteral(CORE "TabWidgetContainerExtension"));
        QVERIFY(!tabs->extension(&tabWidget, QStringLiteral("org.qt-project.Qt.Designer.PropertySheet")));
        QVERIFY(!tabs->extension(&derived, kTaskMenu));
    }

    void taskMenusOfferEditState_data()
    {
        // Only entries with a task menu get a row, which leaves out the framed main window, whose
        // extension is a container. The null test on the extension comes first, because the
        // interface name is null for the same entries.
        QTest::addColumn<int>("entry");
        for (int i = 0; i < kEntries.size(); ++i)
            if (kEntries[i].extension && QLatin1String(kEntries[i].iid) == kTaskMenu)
                QTest::addRow("%s", kEntries[i].plugin) << i;
    }

    void taskMenusOfferEditState()
    {
        QFETCH(int, entry);
        reload();
        LightEditor editor;
        QWidget host;
        QWidget* widget = nullptr;
        QDesignerTaskMenuExtension* menu = taskMenuOf(entry, editor, &host, &widget);
        QVERIFY(menu);
        // The menu interface is not a QObject, so the object behind it is reached with a dynamic
        // cast.
        auto* object = dynamic_cast<QObject*>(menu);
        // Both the class name and the identifier string must lead to the menu interface, not to
        // the start of the object.
        QCOMPARE(object->qt_metacast("QDesignerTaskMenuExtension"), static_cast<void*>(menu));
        QCOMPARE(object->qt_metacast("org.qt-project.Qt.Designer.TaskMenu"), static_cast<void*>(menu));
        // methodOffset() is the index of the first method a class declares itself. Equality means
        // that editState() is declared by this very class, ahead of its other methods, and not
        // inherited.
        QCOMPARE(object->metaObject()->indexOfSlot("editState()"), object->metaObject()->methodOffset());
        QVERIFY(!menu->preferredEditAction());
        // The player controls and the player show offer nothing.
        const bool player = QByteArray(kEntries[entry].plugin).contains("Player");
        QCOMPARE(actionTexts(menu), player ? QStringList() : QStringList{QStringLiteral("Edit State...")});
    }

    void theStateDialogPreviewsTheWidget_data()
    {
        taskMenusOfferEditState_data();
    }

    void theStateDialogPreviewsTheWidget()
    {
        QFETCH(int, entry);
        // The menu must come from a factory registered with this test's editor, which takes a
        // plug-in that has not been initialised.
        reload();
        LightEditor editor;
        QWidget host;
        QWidget* target = nullptr;
        QDesignerTaskMenuExtension* menu = taskMenuOf(entry, editor, &host, &target);
        // Cutting the ending leaves the qualified stem: "Vesk::UI::LoginTaskMenuExtension" becomes
        // "Vesk::UI::Login", and the dialog is expected to be "Vesk::UI::LoginDialog".
        const QString family =
            classOf(dynamic_cast<QObject*>(menu)).remove(QLatin1String("TaskMenuExtension"));

        // A failed check inside the step returns only from that lambda. This flag, tested after
        // the dialog has closed, shows that the step got as far as Ok.
        bool accepted = false;
        const bool opened = withModalDialog(
            // The player families have no action; their slot still opens it.
            [&] { QMetaObject::invokeMethod(dynamic_cast<QObject*>(menu), "editState"); },
            [&](QDialog* dialog) {
                QCOMPARE(classOf(dialog), family + QStringLiteral("Dialog"));
                // The dialog is a window of its own and is not tied to the widget or its host.
                QVERIFY(!dialog->parent());
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit State"));
                QCOMPARE(dialog->sizeHint(), QSize(250, 250));
                const QMetaObject* meta = dialog->metaObject();
                // The two slots are the first methods the dialog class declares, in this order.
                QCOMPARE(meta->indexOfSlot("resetState()"), meta->methodOffset());
                QCOMPARE(meta->indexOfSlot("saveState()"), meta->methodOffset() + 1);
                // A new widget of the same class, not the one on the form.
                auto previews = [&] {
                    // Looks at direct children only, so a widget of the same class nested inside
                    // the preview is not counted.
                    QList<QWidget*> found;
                    for (QWidget* child :
                         dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                        if (classOf(child) == classOf(target))
                            found << child;
                    return found;
                };
                QCOMPARE(previews().size(), 1);
                // A guarded pointer turns null when the widget is deleted, which is how the
                // replacement is noticed below.
                const QPointer<QWidget> preview = previews().first();
                QVERIFY(preview != target);
                QVERIFY(buttonOf(dialog, QDialogButtonBox::Ok));
                QVERIFY(buttonOf(dialog, QDialogButtonBox::Cancel));
                // Reset starts the preview over: another new widget in its place.
                buttonOf(dialog, QDialogButtonBox::Reset)->click();
                QVERIFY(dialog->isVisible());
                // The old preview is gone as soon as the click returns, so it is deleted directly
                // and not left to the event loop.
                QVERIFY(!preview);
                QCOMPARE(previews().size(), 1);
                QVERIFY(previews().first() != target);
                // The new preview takes the first place in the layout again instead of being
                // appended behind the buttons.
                QCOMPARE(dialog->layout()->indexOf(previews().first()), 0);
                // Connected only after Reset, and before the click on Ok that has to raise it.
                connect(dialog, &QDialog::accepted, [&] { accepted = true; });
                // Outside a form Ok writes nothing and closes the dialog.
                buttonOf(dialog, QDialogButtonBox::Ok)->click();
                QVERIFY(!dialog->isVisible());
            });
        QVERIFY(opened);
        QVERIFY(accepted);
        // The widget on the form must be untouched: an invalid variant means that no "state"
        // property was set on it.
        QVERIFY(!target->property("state").isValid());
    }

    // Drives the window's pages through the container extension, as Designer does, and compares
    // with the tab widget inside the window.
    void framedMainWindowPages()
    {
        FramedMainWindow window;
        Vesk::UI::Core::MainWindowWidget* content = window.getMainWindow();
        QTabWidget* tabs = content->getTabWidget();
        LightEditor editor;
        reload();
        plugin(CORE "MainWindowWidgetPlugin")->initialize(&editor);
        auto* pages = qt_extension<QDesignerContainerExtension*>(editor.extensionManager(), &window);
        QVERIFY(pages);
        QVERIFY(pages->canAddWidget());

        QList<QWidget*> three;
        for (int i = 0; i < 3; ++i) {
            three << new QWidget;
            // A page without a title is named after the number of pages already there plus one, so
            // the third becomes "Page 3". The name is set on the page itself and appears on its
            // tab.
            pages->addWidget(three.last());
        }
        QCOMPARE(pages->count(), 3);
        QCOMPARE(three[2]->windowTitle(), QStringLiteral("Page 3"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Page 3"));
        // Runs past both ends on purpose: the answer is yes even for -1 and for 3, one beyond the
        // last page.
        for (int i = -1; i <= 3; ++i)
            QVERIFY(pages->canRemove(i));

        // The number follows the count before the insertion, wherever it goes.
        auto* first = new QWidget;
        // Three pages exist at this point, so the new one is "Page 4" although it lands at index
        // 0.
        pages->insertWidget(0, first);
        QCOMPARE(pages->widget(0), first);
        QCOMPARE(first->windowTitle(), QStringLiteral("Page 4"));
        auto* titled = new QWidget;
        // A title that is already set is kept. The page ends up at index 4, behind "Page 4" and
        // the first three.
        titled->setWindowTitle(QStringLiteral("Library"));
        pages->addWidget(titled);
        QCOMPARE(pages->widget(4), titled);
        QCOMPARE(tabs->tabText(4), QStringLiteral("Library"));

        // An index outside the pages gives a null pointer at both ends.
        QVERIFY(!pages->widget(-1));
        QVERIFY(!pages->widget(pages->count()));

        // Takes the page out of the tabs without deleting it, so ownership passes to the caller.
        pages->remove(0);
        QCOMPARE(pages->count(), 4);
        QCOMPARE(tabs->indexOf(first), -1);
        delete first; // still alive until the caller lets it go
    }

    void framedMainWindowCurrentPageSignals()
    {
        FramedMainWindow window;
        Vesk::UI::Core::MainWindowWidget* content = window.getMainWindow();
        LightEditor editor;
        reload();
        plugin(CORE "MainWindowWidgetPlugin")->initialize(&editor);
        auto* pages = qt_extension<QDesignerContainerExtension*>(editor.extensionManager(), &window);
        for (int i = 0; i < 3; ++i)
            pages->addWidget(new QWidget);
        // Puts the window in a known state before the spy is attached, so that the signals of the
        // setup are not counted.
        pages->setCurrentIndex(0);
        QSignalSpy changed(content, &Vesk::UI::Core::MainWindowWidget::currentIndexChanged);

        pages->setCurrentIndex(0);
        // Choosing the page that is already current still sends the signal once.
        QCOMPARE(changed.size(), 1);
        changed.clear();
        pages->setCurrentIndex(2);
        // A real change sends it twice, both times with the new index, so a receiver has to cope
        // with the repetition.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0).at(0).toInt(), 2);
        QCOMPARE(changed.at(1).at(0).toInt(), 2);
        QCOMPARE(pages->currentIndex(), 2);
        changed.clear();
        // Out of range: the tab widget keeps its page, the signal still goes.
        pages->setCurrentIndex(5);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 5);
        // The signal carried 5, yet the current page is still 2: the argument is the index asked
        // for and not necessarily the one reached.
        QCOMPARE(pages->currentIndex(), 2);
    }

    void tabWidgetsMadeAfterInitialiseHaveNoTemplate()
    {
        reload();
        QDesignerCustomWidgetInterface* p = plugin(CORE "TabWidgetPlugin");
        QWidget host;
        // Made while the plug-in is still uninitialised; its twin below comes after. The order of
        // these calls is the whole point, since the same createWidget() behaves differently on
        // either side of initialize().
        auto* before = qobject_cast<TabWidget*>(p->createWidget(&host));
        LightEditor editor;
        p->initialize(&editor);
        auto* after = qobject_cast<TabWidget*>(p->createWidget(&host));
        // Both receive the same kind of first page, so that the only difference left is when they
        // were made.
        before->addTab(new QLabel, QStringLiteral("one"));
        after->addTab(new QLabel, QStringLiteral("one"));
        QVERIFY(before->templateMetaObject());
        QVERIFY(!after->templateMetaObject());
    }

    void tabWidgetContainerPages()
    {
        reload();
        LightEditor editor;
        plugin(CORE "TabWidgetPlugin")->initialize(&editor);
        TabWidget tabs(nullptr, true);
        // Asks the factory itself, because the manager knows it for the task menu alone and would
        // not find the container.
        QObject* made = editor.factory(QStringLiteral(CORE "TabWidgetFactory"))->extension(&tabs, kContainer);
        auto* pages = qobject_cast<QDesignerContainerExtension*>(made);
        QVERIFY(pages);
        auto* a = new QWidget;
        auto* b = new QWidget;
        pages->addWidget(a);
        // Inserted in front, so the order becomes b, a.
        pages->insertWidget(0, b);
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->widget(0), b);
        // Untitled pages are all called "tab" here, without the numbering the framed main window
        // uses.
        QCOMPARE(tabs.tabText(0), QStringLiteral("tab"));
        QCOMPARE(tabs.tabText(1), QStringLiteral("tab"));
        pages->setCurrentIndex(1);
        QCOMPARE(pages->currentIndex(), 1);
        QVERIFY(pages->canAddWidget());
        QVERIFY(pages->canRemove(0));
        // Removes b, which leaves a as the only page. The removed widget is not deleted, and the
        // test does that itself at the end.
        pages->remove(0);
        QCOMPARE(pages->count(), 1);
        QCOMPARE(pages->widget(0), a);
        QPointer<QWidget> removed = b;
        QVERIFY(removed);
        delete b;
    }

    void formBuilderBuildsAFormOfTheCollection()
    {
        // A form with the three kinds of nesting: a child placed directly in a container, tab
        // pages titled by an attribute, and a window page titled by its own windowTitle. The
        // window has a custom-widget entry naming addPage, which tells the loader how to add the
        // page.
        const QByteArray form = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Panel</class>
 <widget class="QWidget" name="Panel">
  <layout class="QVBoxLayout" name="layout">
   <item>
    <widget class="Vesk::UI::Core::ContainerWidget" name="container">
     <property name="acceptParentBuddy">
      <bool>false</bool>
     </property>
     <widget class="Vesk::UI::Core::ZoomWidget" name="ZoomSlider_h"/>
    </widget>
   </item>
   <item>
    <widget class="Vesk::UI::Core::TabWidget" name="tabs">
     <widget class="QWidget" name="first">
      <attribute name="title">
       <string>First</string>
      </attribute>
     </widget>
     <widget class="QWidget" name="second">
      <attribute name="title">
       <string>Second</string>
      </attribute>
     </widget>
    </widget>
   </item>
   <item>
    <widget class="Vesk::UI::Core::FramedMainWindow" name="window">
     <widget class="QWidget" name="page">
      <property name="windowTitle">
       <string>Library</string>
      </property>
     </widget>
    </widget>
   </item>
  </layout>
 </widget>
 <customwidgets>
  <customwidget>
   <class>Vesk::UI::Core::FramedMainWindow</class>
   <extends>QDialog</extends>
   <header>Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h</header>
   <addpagemethod>addPage</addpagemethod>
  </customwidget>
 </customwidgets>
</ui>
)";
        QFormBuilder builder;
        // The builder finds and loads the plug-ins from this directory itself, independently of
        // m_loader, and needs the path before load().
        builder.setPluginPath({pluginDir()});
        QBuffer buffer;
        // The data has to be set while the buffer is still closed; QBuffer ignores setData() once
        // it is open.
        buffer.setData(form);
        buffer.open(QIODevice::ReadOnly);
        // load() returns null on failure, and the next line then reports the builder's message.
        // The panel owns the widgets looked up below.
        QScopedPointer<QWidget> panel(builder.load(&buffer));
        QVERIFY2(panel, qPrintable(builder.errorString()));

        auto* container = panel->findChild<ContainerWidget*>(QStringLiteral("container"));
        QVERIFY(container);
        QVERIFY(!container->getAcceptParentBuddy());
        QVERIFY(container->findChild<ZoomWidget*>(QStringLiteral("ZoomSlider_h")));
        auto* tabs = panel->findChild<TabWidget*>(QStringLiteral("tabs"));
        QVERIFY(tabs);
        // The titles are read from the "title" attributes of the pages, in the order of the form.
        QCOMPARE(tabs->getTabText(0), QStringLiteral("First"));
        QCOMPARE(tabs->getTabText(1), QStringLiteral("Second"));
        auto* window = panel->findChild<FramedMainWindow*>(QStringLiteral("window"));
        QVERIFY(window);
        QCOMPARE(window->count(), 1);
        // Here the tab text comes from the page's windowTitle, as for titled pages added through
        // the container extension.
        QCOMPARE(window->getMainWindow()->getTabWidget()->tabText(0), QStringLiteral("Library"));
    }
};

VESK_TEST_MAIN(CoreDesignerTest)
#include "tst_coredesigner.moc"
