/*
 * Loads the Designer plugin library for the subject page and checks what it hands to Qt Designer.
 * The first test reads one plugin's names, icon and domXml(), parsed as XML, through a loader of
 * its own. The second goes through the m_loader member and leaves the checking to the shared
 * checkStateFamily().
 */
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/Designer/DesignerTestSupport.h"

using namespace Vesk::Testing::Designer;

class SubjectDesignerTest : public QObject
{
    Q_OBJECT
    QPluginLoader m_loader;

private slots:
    void offersTheSubjectPage()
    {
        QPluginLoader loader;
        const auto plugins = loadCollection(loader, QStringLiteral("Vesk.UI.Subject.Designer"));
        QCOMPARE(plugins.size(), 1);
        QCOMPARE(loader.metaData().value(QLatin1String("className")).toString(),
                 QStringLiteral("VeskUISubjectPlugins"));
        QDesignerCustomWidgetInterface* p = plugins.first();
        QCOMPARE(p->name(), QStringLiteral("Vesk::UI::Subject::SubjectWidget"));
        QCOMPARE(p->group(), QStringLiteral("Vesk Widgets"));
        QCOMPARE(p->includeFile(), QStringLiteral("Vesk/UI/Subject/Subject/SubjectWidget.h"));
        QVERIFY(p->toolTip().isEmpty());
        QVERIFY(!p->icon().pixmap(32, 32).isNull());
        QVERIFY(p->isContainer());
        QDomDocument document;
        QVERIFY(document.setContent(p->domXml()));
        const QDomElement ui = document.documentElement();
        QCOMPARE(ui.attribute(QStringLiteral("displayname")), QStringLiteral("Subject Widget"));
        const QDomElement widget = ui.firstChildElement(QStringLiteral("widget"));
        QCOMPARE(widget.attribute(QStringLiteral("class")), p->name());
        QCOMPARE(widget.attribute(QStringLiteral("name")), QStringLiteral("Subject"));
        // Goes down by position, not by tag name, to the width; a null QDomElement on the way
        // gives empty text, so a changed layout fails the compare.
        QCOMPARE(
            widget.firstChildElement().firstChildElement().firstChildElement(QStringLiteral("width")).text(),
            QStringLiteral("127"));
        // Destroys the library's root object, so it comes after the last use of p and plugins.
        delete loader.instance();
    }

    void hasTheStateFamily()
    {
        const auto plugins = loadCollection(m_loader, QStringLiteral("Vesk.UI.Subject.Designer"));
        QWidget stranger;
        checkStateFamily(plugins.first(), &stranger);
    }
};

VESK_TEST_MAIN(SubjectDesignerTest)
#include "tst_subjectdesigner.moc"
