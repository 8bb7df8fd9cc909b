/*
 * Builds 7z archives in memory, unpacks them into temporary folders and checks what reaches the
 * disk, then checks the signatures of patches. Well-formed archives must give the right tree,
 * while hostile or broken ones must end with an error and leave nothing outside the output folder.
 * extract() does the unpacking for the tests and filesBelow() lists the outcome. The signature
 * test works through the public key in the global settings, which it sets and clears itself.
 */
#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"
#include "tools/webdouble/UpdatePackages.h"
#include "update/PatchArchive.h"
#include "update/PatchSignature.h"

#include <QtCrypto>
#include <QtTest>

using namespace Vesk::Update;
using Vesk::Testing::ArchiveMember;
using Vesk::Testing::make7z;

namespace {

// Gives sorted relative paths, as the iteration order is not fixed. Hidden and System are included
// so that dot files and dangling links are listed too, and links to folders are not followed.
QStringList filesBelow(const QString& folder)
{
    QStringList result;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        result << QDir(folder).relativeFilePath(it.next());
    result.sort();
    return result;
}

// Passes the archive's own length as the size. A caller that gives no limits tests the default
// ones.
int extract(const QByteArray& archive, const QString& folder, const PatchArchiveLimits& limits = {})
{
    return extractPatchArchive(archive.constData(), folder, archive.size(), limits);
}

} // namespace

class TestPatchArchive : public QObject
{
    Q_OBJECT
private slots:
    void unpacksFoldersFilesAndModes()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out/"));
        QDir().mkpath(out);
        // The old file has 47 bytes and the new one 8. If extraction did not truncate it, the last
        // 39 old bytes would remain and the comparison below would fail.
        QFile old(out + QStringLiteral("file_list.xml"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older script that is longer than the new one");
        old.close();

        // No member is given for "a" or "a/b", so these parent folders must be made on the way to
        // "c.txt". The empty folder exists only through its own member.
        const QByteArray archive = make7z({{"updater", "#!/bin/sh\n", ArchiveMember::File, 04755},
                                           {"file_list.xml", "<files/>"},
                                           {"a/b/c.txt", "deep"},
                                           {"empty", {}, ArchiveMember::Folder, 0755}});
        QCOMPARE(extract(archive, out), 0);
        QCOMPARE(filesBelow(out),
                 QStringList({"a", "a/b", "a/b/c.txt", "empty", "file_list.xml", "updater"}));
        QFile list(out + QStringLiteral("file_list.xml"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), QByteArray("<files/>"));
        const QFileInfo updater(out + QStringLiteral("updater"));
        QVERIFY(updater.isExecutable());
        // No set-id bit survives.
        QVERIFY(!(QFile::permissions(updater.filePath()) & QFileDevice::WriteOther));
        QVERIFY(QFileInfo(out + QStringLiteral("empty")).isDir());
    }

    void refusesHostileArchives_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<int>("expected");
        const auto row = [](const char* name, const QList<ArchiveMember>& members, int expected) {
            QTest::newRow(name) << make7z(members) << expected;
        };
        row("parent step", {{"ok.txt", "x"}, {"../escaped.txt", "x"}}, PatchArchiveFailure);
        row("parent step inside", {{"a/../../escaped.txt", "x"}}, PatchArchiveFailure);
        row("absolute name", {{"/tmp/escaped.txt", "x"}}, PatchArchiveFailure);
        row("backslash parent step", {{"..\\escaped.txt", "x"}}, PatchArchiveFailure);
        row("symbolic link out", {{"link", {}, ArchiveMember::SymLink, 0777, "../.."}}, PatchArchiveFailure);
        // The order matters: the link comes first, so that a name without any parent step would
        // still be written outside the output folder if the link were followed.
        row("link then file through it",
            {{"link", {}, ArchiveMember::SymLink, 0777, ".."}, {"link/escaped.txt", "x"}},
            PatchArchiveFailure);
        // Asks for 16 << 20 = 16777216 zero bytes, which compress to very little. The row must
        // fail under the default limits.
        ArchiveMember bomb{"zeros.bin", {}};
        bomb.zeroBytes = qint64(16) << 20;
        row("bomb", {bomb}, PatchArchiveFailure);
        QTest::newRow("not an archive")
            << QByteArray("PK\x03\x04 this is no 7z archive") << int(PatchArchiveNotAnArchive);
        // Half an archive still begins like a valid one, so the row does not fix which error comes
        // back: -1 means any result other than 0.
        const QByteArray whole = make7z({{"updater", QByteArray(200000, 'u')}, {"file_list.xml", "x"}});
        QTest::newRow("truncated") << whole.left(whole.size() / 2) << -1;
        QTest::newRow("empty") << QByteArray() << int(PatchArchiveNotAnArchive);
    }
    void refusesHostileArchives()
    {
        QFETCH(QByteArray, archive);
        QFETCH(int, expected);
        QTemporaryDir dir;
        // The output folder lies two levels down and is not made beforehand. A member that climbs
        // one or two levels therefore still lands inside the temporary folder, where filesBelow()
        // can find it.
        const QString out = dir.filePath(QStringLiteral("pkg/out/"));
        const int result = extract(archive, out);
        if (expected < 0)
            QVERIFY(result != 0);
        else
            QCOMPARE(result, expected);
        // Nothing beside the output folder, and no link inside it.
        QCOMPARE(filesBelow(dir.path()).filter(QRegularExpression(QStringLiteral("^(?!pkg$|pkg/out)"))),
                 QStringList());
        for (const QString& f : filesBelow(out))
            QVERIFY2(!QFileInfo(out + f).isSymLink(), qPrintable(f));
        // The row with an absolute name would write here, outside the temporary folder that the
        // checks above look at.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/escaped.txt")));
    }

    void totalSizeLimit()
    {
        QTemporaryDir dir;
        PatchArchiveLimits limits;
        // Each member of 600 bytes fits by itself, but 600 + 600 = 1200 exceeds 1000, so the sizes
        // have to be added up across members.
        limits.maxTotalSize = 1000;
        QCOMPARE(
            extract(make7z({{"a", QByteArray(600, 'a')}, {"b", QByteArray(600, 'b')}}), dir.path(), limits),
            int(PatchArchiveFailure));
    }

    void signatures()
    {
        // QCA must be initialized before the keys are made and has to outlive them, so it is
        // declared first.
        QCA::Initializer qca;
        const Vesk::Testing::PackageKey key;
        const Vesk::Testing::PackageKey otherKey;
        const QByteArray patch = make7z({{"updater", "x"}});
        const QByteArray signature = Vesk::Testing::signPatch(patch, key);

        Vesk::Settings::setUpdatePublicKey(QByteArray());
        QVERIFY(!isSignedPatch(patch, signature)); // no key configured
        Vesk::Settings::setUpdatePublicKey(key.publicKeyDer());
        QVERIFY(isSignedPatch(patch, signature));
        QVERIFY(!isSignedPatch(patch, QByteArray()));
        // A well-formed signature over the same bytes, but made with a key other than the
        // configured one.
        QVERIFY(!isSignedPatch(patch, Vesk::Testing::signPatch(patch, otherKey)));
        // One byte more after signing makes the signature invalid.
        QVERIFY(!isSignedPatch(patch + "x", signature));
        QVERIFY(!isSignedPatch(patch, "bm90IGEgc2lnbmF0dXJl"));
        // The key is a global setting, so it is cleared again for whatever runs later in this
        // process.
        Vesk::Settings::setUpdatePublicKey(QByteArray());
    }
};

VESK_TEST_MAIN(TestPatchArchive)
#include "tst_patcharchive.moc"
