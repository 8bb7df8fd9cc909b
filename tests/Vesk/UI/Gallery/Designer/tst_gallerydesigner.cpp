/*
 * Loads the gallery and slide show Designer plugin libraries and checks what they offer to
 * Designer. A table-driven test runs the same checks on both: one custom widget, its names, icon
 * and DOM XML, and the class of the widget it creates. Two further tests cover where the libraries
 * differ, in the state family and the task menu.
 */
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/Designer/DesignerTestSupport.h"

using namespace Vesk::Testing::Designer;

class GalleryDesignerTest : public QObject
{
    Q_OBJECT
    QPluginLoader m_gallery;
    QPluginLoader m_slideShow;

private slots:
    void eachCollectionOffersOneWidget_data()
    {
        // QFETCH looks columns up by name and type, so these must match the fetches in the test.
        // Each row streams its values in this column order.
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<bool>("container");
        QTest::newRow("gallery") << "Vesk.UI.Gallery.Designer"
                                 << "VeskUIGalleryPlugins"
                                 << "Vesk::UI::Gallery::GalleryWidget"
                                 << "Gallery Widget"
                                 << "GalleryWidget" << true;
        QTest::newRow("slide show") << "Vesk.UI.SlideShow.Designer"
                                    << "VeskUISlideShowPlugins"
                                    << "Vesk::UI::SlideShow::SlideShowWidget"
                                    << "Slide Show"
                                    << "SlideShow" << false;
    }

    void eachCollectionOffersOneWidget()
    {
        QFETCH(QString, library);
        QFETCH(QString, collection);
        QFETCH(QString, widget);
        QFETCH(QString, display);
        QFETCH(QString, objectName);
        QFETCH(bool, container);
        QPluginLoader loader;
        const auto plugins = loadCollection(loader, library);
        // A failed QCOMPARE returns from the test, so first() below is reached only with one
        // plugin in the list.
        QCOMPARE(plugins.size(), 1);
        QCOMPARE(loader.metaData().value(QLatin1String("className")).toString(), collection);
        QDesignerCustomWidgetInterface* p = plugins.first();
        QCOMPARE(p->name(), widget);
        QCOMPARE(p->group(), QStringLiteral("Vesk Widgets"));
        QVERIFY(p->toolTip().isEmpty());
        QVERIFY(p->whatsThis().isEmpty());
        // An icon without an image yields a null pixmap.
        QVERIFY(!p->icon().pixmap(32, 32).isNull());
        QCOMPARE(p->isContainer(), container);
        QDomDocument document;
        QVERIFY(document.setContent(p->domXml()));
        const QDomElement ui = document.documentElement();
        QCOMPARE(ui.attribute(QStringLiteral("displayname")), display);
        // The name in the XML is the object name, for example GalleryWidget, while name() is the
        // fully qualified class.
        QCOMPARE(ui.firstChildElement(QStringLiteral("widget")).attribute(QStringLiteral("name")),
                 objectName);
        QWidget host;
        QCOMPARE(classOf(p->createWidget(&host)), widget);
        // Loaders of the same library share one root object. Deleting it makes the next instance()
        // call create a new one, so later tests don't get this one.
        delete loader.instance();
    }

    void theGalleryHasTheStateFamily()
    {
        const auto plugins = loadCollection(m_gallery, QStringLiteral("Vesk.UI.Gallery.Designer"));
        QWidget stranger;
        checkStateFamily(plugins.first(), &stranger);
    }

    // The slide show registers nothing, so Designer offers no "Edit State...".
    void theSlideShowHasNoTaskMenu()
    {
        const auto plugins = loadCollection(m_slideShow, QStringLiteral("Vesk.UI.SlideShow.Designer"));
        QDesignerCustomWidgetInterface* p = plugins.first();
        LightEditor editor;
        // The null call comes first because it must leave the plugin uninitialized, ready for the
        // real editor.
        p->initialize(nullptr);
        QVERIFY(!p->isInitialized());
        p->initialize(&editor);
        QVERIFY(p->isInitialized());
        QVERIFY(editor.factories().isEmpty());
    }
};

VESK_TEST_MAIN(GalleryDesignerTest)
#include "tst_gallerydesigner.moc"
