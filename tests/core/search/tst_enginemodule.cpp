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
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <QTranslator>

#include <cstdio>

using Vesk::Search::EngineModule;

namespace {
// Tells whether a library is loaded into this process by searching the kernel's list of mapped
// files, so part of a file name is enough. If the list cannot be read the answer is false.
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
    // Asking for a model is what makes the module try to load, so it comes before the failure is
    // read. Exit code 1 means that the engine worked after all and the broken installation was not
    // broken.
    if (engine.createIndexModel() || engine.engine())
        return 1;
    // The parent process looks for this prefix and the message after it in the output.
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
        // Making the object loads nothing. This test has to stay the first to use the engine in
        // this process, since a library mapped earlier would already show here.
        QVERIFY(!mapped("liblucene++"));
        const auto model = engine.createIndexModel();
        QVERIFY(model);
        QVERIFY(mapped("liblucene++"));
        QCOMPARE(model->rowCount(), 0);
        // The search model works on the index model made above, so that one must outlive it.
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
        // The failure is known only after a call has tried to load the module. The last check
        // shows the reverse: a module object not yet asked for anything reports none.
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
        // The module name with "lib" before it and ".so" after it is the file the message must
        // name.
        const QString file = QStringLiteral("libVesk.Search.Lucene++.so");
        // Named as a run of its own, left to right.
        const QString named = QStringLiteral("\u2066") + file + QStringLiteral("\u2069");
        // The space in the menu entry is a no-break one, U+00A0, so an ordinary space in the
        // message would not match.
        const QString repair = QStringLiteral(
            " Repair the installation from the menu entry \"Vesk\u00A0Reader\" to put it back.");
        QTest::newRow("missing") << QStringList{file} << QStringList() << QString()
                                 << QStringLiteral("The search engine is missing: the file %1 is not in the "
                                                   "installation.")
                                            .arg(named) +
                                        repair;
        QTest::newRow("damaged") << QStringList() << QStringList{file} << QString()
                                 << QStringLiteral("The search engine is damaged: the file %1 cannot be "
                                                   "loaded.")
                                            .arg(named) +
                                        repair;
        QTest::newRow("not the engine")
            << QStringList() << QStringList() << QStringLiteral("libVesk.Update.Archive.so")
            << QStringLiteral("The search engine is damaged: the file %1 lacks what the program needs of it.")
                       .arg(named) +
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
        // The check runs in a new process started with the flag that main() handles, as this one
        // may already have the working engine loaded.
        QCOMPARE(Vesk::Testing::runSelfOn(installation.path(), {QStringLiteral("--broken-engine")}, &output),
                 0);
        // Looks for the message within the output, so other lines printed by the child do no harm.
        QVERIFY2(output.contains(QStringLiteral("message: ") + message), qPrintable(output));
    }

    // The menu entry a message names for the repair is never split where
    // the message wraps, in any language, however narrow the window.
    void repairEntryStaysWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("translated");
        QTest::newRow("fa") << "fa" << QStringLiteral("ترمیم");
        QTest::newRow("ar") << "ar" << QStringLiteral("أصلِح");
        QTest::newRow("en") << "en" << QStringLiteral("Repair");
    }
    void repairEntryStaysWhole()
    {
        QFETCH(QString, language);
        QFETCH(QString, translated);
        QTranslator translator;
        QVERIFY(translator.load(Vesk::Testing::buildRoot() + "/Translations/Vesk_" + language + ".qm"));
        QCoreApplication::installTranslator(&translator);
        // A failed check returns from the function early. The guard is declared after the
        // translator and so runs before its destruction, which keeps the application from holding
        // a dead one.
        const auto restore = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        for (const auto reason : {Vesk::Os::ModuleFailure::Missing, Vesk::Os::ModuleFailure::CannotLoad,
                                  Vesk::Os::ModuleFailure::SymbolMissing}) {
            Vesk::Os::ModuleFailure failure;
            failure.reason = reason;
            failure.name = QStringLiteral("Vesk.Search.Lucene++");
            failure.path = QStringLiteral("/opt/vesk/Bin/Vesk/libVesk.Search.Lucene++.so");
            const QString message = Vesk::moduleFailureMessage(failure);
            // The word differs by language, so finding it shows that the translation was used and
            // not the English text.
            QVERIFY2(message.contains(translated), qPrintable(message));
            // The position just past the 6 letters of "Reader". If the word is missing, indexOf
            // gives -1 and end becomes 5, which the check for end > 6 below catches.
            const int end = message.indexOf(QLatin1String("Reader")) + 6;
            const int start = message.lastIndexOf(QLatin1String("Vesk"), end - 6);
            QVERIFY2(end > 6 && start >= 0, qPrintable(message));
            QTextBoundaryFinder lines(QTextBoundaryFinder::Line, message);
            // Tests the places inside the entry only. With "Vesk" at 40 and "Reader" at 45, end is
            // 51 and positions 41 to 50 are tried; a break just before or after the entry is
            // allowed.
            for (int at = start + 1; at < end; ++at) {
                lines.setPosition(at);
                QVERIFY2(!lines.isAtBoundary(), qPrintable(message));
            }
        }
    }
};

// Written out in place of the usual test macro, because the program also serves as its own child
// process. With the flag it prints the message and leaves before any test or graphical application
// is set up.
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
