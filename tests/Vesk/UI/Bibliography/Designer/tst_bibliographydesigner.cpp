/*
 * Loads a Qt Designer plugin collection and checks the one custom widget it offers: its class
 * name, group, header, icon and container flag, then the XML Designer inserts on a drop, and last
 * the widgets it really creates. The loader is a member, so it outlives the plugin pointers taken
 * from it inside the test.
 */
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/Designer/DesignerTestSupport.h"

using namespace Vesk::Testing::Designer;

class BibliographyDesignerTest : public QObject
{
    Q_OBJECT
    QPluginLoader m_loader;

private slots:
    void theCollectionOffersThePage()
    {
        const auto plugins = loadCollection(m_loader, QStringLiteral("Vesk.UI.Bibliography.Designer"));
        QCOMPARE(plugins.size(), 1);
        QCOMPARE(m_loader.metaData().value(QLatin1String("className")).toString(),
                 QStringLiteral("VeskUIBibliographyPlugins"));
        // The size check above returns on failure, so the list is not empty here.
        QDesignerCustomWidgetInterface* p = plugins.first();
        QCOMPARE(p->name(), QStringLiteral("Vesk::UI::Bibliography::BibliographyWidget"));
        QCOMPARE(p->group(), QStringLiteral("Vesk Widgets"));
        QCOMPARE(p->includeFile(),
                 QStringLiteral("Vesk/UI/Bibliography/BibliographyWidget/BibliographyWidget.h"));
        QVERIFY(!p->icon().pixmap(32, 32).isNull());
        QVERIFY(p->isContainer());
        QDomDocument document;
        QVERIFY(document.setContent(p->domXml()));
        const QDomElement ui = document.documentElement();
        QCOMPARE(ui.attribute(QStringLiteral("displayname")), QStringLiteral("Bibliography"));
        const QDomElement widget = ui.firstChildElement(QStringLiteral("widget"));
        QCOMPARE(widget.attribute(QStringLiteral("name")), QStringLiteral("BibliographyWidget"));
        // Steps down by position: the first child of the widget element, then that one's first
        // child, must hold the width. Another property placed first in the XML would break this.
        QCOMPARE(
            widget.firstChildElement().firstChildElement().firstChildElement(QStringLiteral("width")).text(),
            QStringLiteral("127"));
        // A parent on the stack deletes its child widgets when the test function ends.
        QWidget host;
        QCOMPARE(classOf(p->createWidget(&host)),
                 QStringLiteral("Vesk::UI::Bibliography::BibliographyWidget"));
        QWidget stranger;
        checkStateFamily(p, &stranger);
    }
};

VESK_TEST_MAIN(BibliographyDesignerTest)
#include "tst_bibliographydesigner.moc"
