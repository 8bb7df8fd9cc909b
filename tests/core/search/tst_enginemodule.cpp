// The search engine in a module of its own: nothing of it is loaded until a
// call needs it; a missing or damaged module makes nothing, the program goes
// on, and it can say what is wrong.
#include "core/base/ModuleMessage.h"
#include "core/search/EngineModule.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/search/SearchSettings.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using Vesk::Search::EngineModule;

namespace {
bool mapped(const QByteArray& library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Run on an installation with a broken engine module: prints what the
// reader would be told.
int brokenEngine()
{
    const EngineModule engine(QStringLiteral("Vesk.Search.Lucene++"));
    if (engine.createIndexModel() || engine.engine())
        return 1;
    std::printf("message: %s\n", qUtf8Printable(Vesk::moduleFailureMessage(engine.engineFailure())));
    return 0;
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
        QCOMPARE(engine.engineFailure().reason, Vesk::Os::ModuleFailure::Missing);
        QCOMPARE(engine.engineFailure().name, QStringLiteral("Vesk.Search.Absent"));
        QVERIFY(!EngineModule(QStringLiteral("Vesk.Search.Lucene++")).engineFailure());
    }

    // The installation's engine module gone, damaged, or another library in
    // its place: each is told as what it is, with the way to mend it.
    void brokenModuleIsNamed_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("damaged");
        QTest::addColumn<QString>("standIn");
        QTest::addColumn<QString>("message");
        const QString file = QStringLiteral("libVesk.Search.Lucene++.so");
        const QString repair =
            QStringLiteral(" Repair the installation from the menu entry \"Vesk Reader\" to put it back.");
        QTest::newRow("missing") << QStringList{file} << QStringList() << QString()
                                 << QStringLiteral("The search engine is missing: the file %1 is not in the "
                                                   "installation.")
                                            .arg(file) +
                                        repair;
        QTest::newRow("damaged") << QStringList() << QStringList{file} << QString()
                                 << QStringLiteral("The search engine is damaged: the file %1 cannot be "
                                                   "loaded.")
                                            .arg(file) +
                                        repair;
        QTest::newRow("not the engine")
            << QStringList() << QStringList() << QStringLiteral("libVesk.Update.Archive.so")
            << QStringLiteral("The search engine is damaged: the file %1 lacks what the program needs of it.")
                       .arg(file) +
                   repair;
    }
    void brokenModuleIsNamed()
    {
        QFETCH(QStringList, missing);
        QFETCH(QStringList, damaged);
        QFETCH(QString, standIn);
        QFETCH(QString, message);
        QTemporaryDir installation;
        QMap<QString, QString> standIns;
        if (!standIn.isEmpty())
            standIns.insert(QStringLiteral("libVesk.Search.Lucene++.so"), standIn);
        QVERIFY(Vesk::Testing::makeInstallation(installation.path(), missing, damaged, standIns));
        QString output;
        QCOMPARE(Vesk::Testing::runSelfOn(installation.path(), {QStringLiteral("--broken-engine")}, &output),
                 0);
        QVERIFY2(output.contains(QStringLiteral("message: ") + message), qPrintable(output));
    }
};

int main(int argc, char** argv)
{
    if (argc == 2 && QByteArray(argv[1]) == "--broken-engine") {
        QCoreApplication app(argc, argv);
        return brokenEngine();
    }
    Vesk::Testing::isolateUserFolders();
    QApplication app(argc, argv);
    EngineModuleTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_enginemodule.moc"
