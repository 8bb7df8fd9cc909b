// Search at start-up: without an engine the slot stays empty and the
// program says search is unavailable; an engine installed first is kept.
#include "core/search/IAbstractFactory.h"
#include "core/settings/Settings.h"
#include "tests/core/search/StubFactory.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/AppBase/AppRunner.h"
#include "Vesk/UI/Core/SearchSettings/SearchSettings.h"

using namespace Vesk::Search;

class TestSearchStartup : public QObject
{
    Q_OBJECT

private slots:
    void withoutAnEngine()
    {
        // Set up before the call, since Qt Test matches messages as they arrive. It also fails the
        // test when the warning never comes, so the exact wording is checked as well as silenced.
        QTest::ignoreMessage(QtWarningMsg, "No search engine is installed: full-text search is unavailable.");
        QVERIFY(!AppBase::AppRunner::installSearch());
        QVERIFY(!IAbstractFactory::instance());
        // No kind of search settings is registered: pages get defaults.
        QVERIFY(!Vesk::UI::Search::SearchSettings::hasFactoryMethod(
            Vesk::UI::Search::SearchSettingsTypes::Document));
        // Asking for an unregistered kind still yields settings, whose query simply carries no
        // factory.
        QVERIFY(!Vesk::UI::Search::SearchSettings::create(Vesk::UI::Search::SearchSettingsTypes::Document)
                     .query.searchFactory);
    }

    void withAnEngine()
    {
        auto engine = std::make_shared<Vesk::Testing::StubFactory>();
        QVERIFY(IAbstractFactory::setInstance(engine));
        QVERIFY(AppBase::AppRunner::installSearch());
        // Compares the pointers, so installSearch must have left this very object in the slot and
        // not put another engine in its place.
        QCOMPARE(IAbstractFactory::instance(), std::shared_ptr<IAbstractFactory>(engine));
        // The slot is shared by the whole process and outlives this function, so it is emptied for
        // whatever runs next.
        IAbstractFactory::setInstance(nullptr);
    }

    void searchPaths()
    {
        const QString root = Vesk::Settings::getApplicationDirPath();
        QCOMPARE(Vesk::Settings::getApplicationDirDataPath(), root + QStringLiteral("/Data/"));
        QCOMPARE(Vesk::Settings::getDecoratedWords_RootsDbPath(),
                 root + QStringLiteral("/Data/DecoratedWords_Roots.db"));
        const QString indices = Vesk::Settings::getFTSIndicesPath();
        QVERIFY(indices.startsWith(Vesk::Settings::getUserDataPath()));
        QVERIFY(indices.endsWith(QStringLiteral("/Indices/")));
        // The getter's path must already exist as a folder, as nothing here creates it.
        QVERIFY(QFileInfo(indices).isDir());
    }
};

VESK_TEST_MAIN(TestSearchStartup)

#include "tst_searchstartup.moc"
