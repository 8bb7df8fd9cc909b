/*
 * Checks that a Persian stemmer is made from a module under the application folder and that none
 * comes when the module is absent. The absent case runs this program again with a flag and an
 * empty root, and the child's exit code carries the answer back.
 */
#include "core/settings/Settings.h"
#include "core/text/PersianStemmerModule.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

namespace {

// In a fresh process: an installation without the stemmer module.
int missingModule(const QString& root)
{
    Vesk::Settings::setApplicationDirPath(root);
    return Vesk::Utility::createPersianStemmer() ? 1 : 0;
}

} // namespace

class TestPersianStemmerModule : public QObject
{
    Q_OBJECT

private slots:
    void stemsThroughTheModule()
    {
        Vesk::Settings::setApplicationDirPath(Vesk::Testing::buildRoot());
        auto stem = Vesk::Utility::createPersianStemmer();
        QVERIFY(stem);
        QCOMPARE(stem(QStringLiteral("کتاب‌ها")), QStringLiteral("کتاب"));
        // Each call makes a stemmer of its own; the verb list is asked for.
        auto verbs = Vesk::Utility::createPersianStemmer(true, true);
        QVERIFY(verbs);
        QCOMPARE(verbs(QStringLiteral("می‌روم")), QStringLiteral("رو"));
        QCOMPARE(verbs(QStringLiteral("می‌روم")), QStringLiteral("رو"));
        // The first stemmer still leaves the verb form whole, so the options given to the second
        // did not reach it.
        QCOMPARE(stem(QStringLiteral("می‌روم")), QStringLiteral("می‌روم"));
    }

    void missingModuleGivesNoStemmer()
    {
        QTemporaryDir root;
        // The folder exists but is empty, so only the module is lacking.
        QVERIFY(QDir(root.path()).mkpath("Bin/Vesk"));
        QString output;
        QCOMPARE(Vesk::Testing::runSelf({"--missing-module", root.path()}, &output), 0);
        QVERIFY2(output.contains("could not be loaded"), qPrintable(output));
    }
};

int main(int argc, char** argv)
{
    // This comes before QtTest, which would reject the unknown flag.
    if (argc == 3 && QByteArray(argv[1]) == "--missing-module")
        return missingModule(QString::fromLocal8Bit(argv[2]));
    Vesk::Testing::isolateUserFolders();
    TestPersianStemmerModule test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_persianstemmermodule.moc"
