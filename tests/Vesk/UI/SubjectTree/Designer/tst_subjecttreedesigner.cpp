/*
 * Loads the Designer collection of the subject tree as a plugin and checks what Qt Designer would
 * learn about its one widget. The first slot compares metadata, XML description and a created
 * widget with each other, using a loader of its own. The second loads the collection again through
 * the member loader and passes its page, with a foreign gallery widget, to the shared state check.
 */
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/Designer/DesignerTestSupport.h"
#include "Vesk/UI/Gallery/GalleryWidget/GalleryWidget.h"

using namespace Vesk::Testing::Designer;

class SubjectTreeDesignerTest : public QObject
{
    Q_OBJECT
    QPluginLoader m_loader;

private slots:
    void theCollectionOffersThePage()
    {
        QPluginLoader loader;
        const auto plugins = loadCollection(loader, QStringLiteral("Vesk.UI.SubjectTree.Designer"));
        QCOMPARE(plugins.size(), 1);
        QCOMPARE(loader.metaData().value(QLatin1String("className")).toString(),
                 QString("VeskUISubjectTreePlugins"));
        QDesignerCustomWidgetInterface* p = plugins.first();
        QCOMPARE(p->name(), QString("Vesk::UI::SubjectTree::SubjectTreeWidget"));
        QCOMPARE(p->group(), QStringLiteral("Vesk Widgets"));
        QCOMPARE(p->includeFile(), QString("Vesk/UI/SubjectTree/SubjectTree/SubjectTreeWidget.h"));
        QVERIFY(p->toolTip().isEmpty());
        QVERIFY(p->whatsThis().isEmpty());
        QVERIFY(!p->icon().pixmap(32, 32).isNull());
        QVERIFY(p->isContainer());
        QDomDocument document;
        QVERIFY(document.setContent(p->domXml()));
        const QDomElement ui = document.documentElement();
        QCOMPARE(ui.attribute(QStringLiteral("displayname")), QString("Subject Tree"));
        const QDomElement widget = ui.firstChildElement(QStringLiteral("widget"));
        QCOMPARE(widget.attribute(QStringLiteral("class")), p->name());
        QCOMPARE(widget.attribute(QStringLiteral("name")), QString("SubjectTree"));
        QWidget host;
        // The interface name, the class in the XML and the class really created have to agree.
        QCOMPARE(classOf(p->createWidget(&host)), p->name());
        // QPluginLoader does not delete the root object in its destructor; once it is deleted, a
        // later loader creates a fresh one.
        delete loader.instance();
    }

    // Another library's page gets no "Edit State..." of this collection.
    void theStateFamily()
    {
        const auto plugins = loadCollection(m_loader, QStringLiteral("Vesk.UI.SubjectTree.Designer"));
        Vesk::UI::Gallery::GalleryWidget stranger;
        checkStateFamily(plugins.first(), &stranger);
    }
};

VESK_TEST_MAIN(SubjectTreeDesignerTest)
#include "tst_subjecttreedesigner.moc"
