#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/Designer/DesignerTestSupport.h"

using namespace Vesk::Testing::Designer;

class DictionaryDesignerTest : public QObject
{
    Q_OBJECT
    QPluginLoader m_loader;

private slots:
    void theCollectionOffersThePage()
    {
        const auto plugins = loadCollection(m_loader, QStringLiteral("Vesk.UI.Dictionary.Designer"));
        QCOMPARE(plugins.size(), 1);
        QCOMPARE(m_loader.metaData().value(QLatin1String("className")).toString(),
                 QStringLiteral("VeskUIDictionaryPlugins"));
        QDesignerCustomWidgetInterface* p = plugins.first();
        QCOMPARE(p->name(), QStringLiteral("Vesk::UI::Dictionary::DictionaryWidget"));
        QCOMPARE(p->group(), QStringLiteral("Vesk Widgets"));
        QCOMPARE(p->includeFile(), QStringLiteral("Vesk/UI/Dictionary/Dictionary/DictionaryWidget.h"));
        QVERIFY(!p->icon().pixmap(32, 32).isNull());
        QVERIFY(p->isContainer());
        QDomDocument document;
        QVERIFY(document.setContent(p->domXml()));
        const QDomElement ui = document.documentElement();
        QCOMPARE(ui.attribute(QStringLiteral("displayname")), QStringLiteral("Dictionary Widget"));
        const QDomElement widget = ui.firstChildElement(QStringLiteral("widget"));
        QCOMPARE(widget.attribute(QStringLiteral("name")), QStringLiteral("Dictionary"));
        QCOMPARE(
            widget.firstChildElement().firstChildElement().firstChildElement(QStringLiteral("width")).text(),
            QStringLiteral("127"));
        QWidget host;
        QCOMPARE(classOf(p->createWidget(&host)), QStringLiteral("Vesk::UI::Dictionary::DictionaryWidget"));
        QWidget stranger;
        checkStateFamily(p, &stranger);
    }
};

VESK_TEST_MAIN(DictionaryDesignerTest)
#include "tst_dictionarydesigner.moc"
