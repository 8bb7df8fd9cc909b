// The search engine in a module of its own: nothing of it is loaded until a
// call needs it; a missing module makes nothing, and the program goes on.
#include "core/search/EngineModule.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/search/SearchSettings.h"
#include "tests/support/TestSupport.h"

#include <QFile>

using Vesk::Search::EngineModule;

namespace {
bool mapped(const QByteArray& library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}
} // namespace

class EngineModuleTest : public QObject
{
    Q_OBJECT
private slots:
    void loadedOnFirstUse()
    {
        const EngineModule engine(QStringLiteral("Vesk.Search.Lucene++"));
        QVERIFY(!mapped("liblucene++"));
        const auto model = engine.createIndexModel();
        QVERIFY(model);
        QVERIFY(mapped("liblucene++"));
        QCOMPARE(model->rowCount(), 0);
        QVERIFY(engine.createSearchModel(model.get()));
        QVERIFY(engine.engine());
    }

    void missingModule()
    {
        const EngineModule engine(QStringLiteral("Vesk.Search.Absent"));
        QVERIFY(!engine.engine());
        QVERIFY(!engine.createIndexModel());
        QVERIFY(!engine.createIndexModel(QStringLiteral("/nowhere")));
        // Highlighting falls back on the defaults.
        QVERIFY(engine.createHighlightSettings(QStringLiteral("any")));
    }
};

VESK_TEST_MAIN(EngineModuleTest)
#include "tst_enginemodule.moc"
