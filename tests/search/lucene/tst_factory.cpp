/*
 * Checks what the shared search factory hands out: settings for marking hits chosen by a name,
 * index models, filters and token filter functions. The factory returns base types, so the tests
 * cast each result down to learn which class was really made. No state is kept in the test class;
 * the slots that need the factory fetch it again, and the highlight settings are also built
 * directly to test cloning and resetting.
 */
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/search/ITokenFilterFunction.h"
#include "search/lucene/Factory.h"
#include "search/lucene/IndexModel.h"
#include "search/lucene/QueryFilter.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModel>
#include <QtTest>

using namespace Vesk::Search;
using namespace Vesk::Search::LucenePlusPlus;

class TestFactory : public QObject
{
    Q_OBJECT

private slots:
    void oneFactoryPerProcess()
    {
        const std::shared_ptr<Factory> a = Factory::instance();
        QVERIFY(a);
        // The first pointer is still held here, so an equal address means the same live object and
        // not a new one built in the old place.
        QCOMPARE(Factory::instance().get(), a.get());
    }

    void highlightSettingsByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("length");
        // The name is compared with its case: this spelling gives one fragment of 2048, while the
        // same letters in lower case fall back to 3 fragments of 150, just as an empty name does.
        QTest::newRow("subject search") << QStringLiteral("RivazedaRivaz") << 1 << 2048;
        QTest::newRow("other case") << QStringLiteral("rivazedarivaz") << 3 << 150;
        QTest::newRow("empty") << QString() << 3 << 150;
    }

    void highlightSettingsByName()
    {
        QFETCH(QString, name);
        const std::unique_ptr<HighlightSettings> settings = Factory::instance()->createHighlightSettings(name);
        auto* fragments = dynamic_cast<FragmentLengthHighlightSettings*>(settings.get());
        QVERIFY(fragments);
        QTEST(fragments->fragmentCount, "count");
        QTEST(fragments->fragmentLength, "length");
        QCOMPARE(fragments->preTag, QStringLiteral("<b>"));
        QCOMPARE(fragments->postTag, QStringLiteral("</b>"));
        QCOMPARE(fragments->separator, QStringLiteral("..."));
    }

    void fragmentLengthSurvivesCloneAndBaseReset()
    {
        FragmentLengthHighlightSettings settings(QStringLiteral("<i>"), QStringLiteral("</i>"), 2,
                                                 QStringLiteral("|"), 77);
        // The clone comes back as the base type. A clone that copied only the base part would fail
        // the cast below and lose the length of 77.
        const std::unique_ptr<HighlightSettings> copy = settings.clone();
        auto* fragments = dynamic_cast<FragmentLengthHighlightSettings*>(copy.get());
        QVERIFY(fragments);
        QCOMPARE(fragments->fragmentLength, 77);
        QCOMPARE(fragments->preTag, QStringLiteral("<i>"));
        // Without a fifth argument the reset changes the count from 2 to 3 and leaves the length
        // at 77; with one, further down, the length becomes 9.
        settings.reset(QStringLiteral("<b>"), QStringLiteral("</b>"), 3, QStringLiteral("..."));
        QCOMPARE(settings.fragmentLength, 77);
        QCOMPARE(settings.fragmentCount, 3);
        settings.reset(QStringLiteral("<b>"), QStringLiteral("</b>"), 1, QStringLiteral("..."), 9);
        QCOMPARE(settings.fragmentLength, 9);
        QCOMPARE(settings.fragmentCount, 1);
    }

    void createsTheEnginesObjects()
    {
        const std::shared_ptr<Factory> factory = Factory::instance();
        const std::unique_ptr<IIndexModel> memory = factory->createIndexModel();
        QVERIFY(dynamic_cast<IndexModel*>(memory.get()));
        QCOMPARE(memory->defaultAnalyzer(), Analyzer());
        // A model without a folder still takes transactions, but the properties set on it are
        // dropped, so they read back empty.
        QVERIFY(memory->startTransaction());
        QVERIFY(memory->commitTransaction());
        memory->setIndexProperties({{IndexPropertyName::Version, QStringLiteral("1")}});
        QVERIFY(memory->getIndexProperties().isEmpty());

        QTemporaryDir dir;
        QVERIFY(dynamic_cast<IndexModel*>(factory->createIndexModel(dir.path()).get()));

        // Without a source model there is nothing to wrap, and the caller gets a null pointer it
        // has to check.
        QVERIFY(!factory->createSearchModel(nullptr));
        QVERIFY(!factory->createAutoCompleteModel(nullptr, Query()));
        QVERIFY(dynamic_cast<QueryFilter*>(
            factory->createFilter(Query(QStringLiteral("x"), Analyzer(), {QueryField(QStringLiteral("Id"), 2)}))
                .get()));
        QVERIFY(!factory->tokenFilterFunctionInstance(TokenFilterFunctionType::None));
        const auto general = factory->tokenFilterFunctionInstance(TokenFilterFunctionType::General);
        QVERIFY(general);
        QCOMPARE(general->mode(), TokenFilterFunctionMode::QUERY);
    }
};

VESK_TEST_MAIN(TestFactory)
#include "tst_factory.moc"
