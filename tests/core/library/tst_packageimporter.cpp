/*
 * Builds signed packages in a temporary folder, imports them, and compares the library's files
 * with what each package held. The zip comment carries the signed description of the entries, and
 * initTestCase sets the public half of the signing key that the importer checks against. The slots
 * share one library folder and build on each other in the order declared: the first import places
 * the volume that the refusals must leave untouched and that a later import replaces. A marker
 * word goes into the database, cover and picture, so a file shows which package it came from.
 */
#include "cipher/AbstractFactoryCrypto.h"
#include "core/library/BookPackage.h"
#include "core/library/PackageImporter.h"
#include "core/settings/Settings.h"
#include "PackageFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookBuilder.h"

#include <QTemporaryDir>

using Vesk::Settings;
using Vesk::Library::BookPackage;
using Vesk::Library::ImportResult;
using Vesk::Library::PackageDescription;
using Vesk::Library::PackageImporter;

namespace {

// A file that cannot be opened reads as empty, so a comparison with the expected content fails
// instead of the read.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PackageImporterTest : public QObject
{
    Q_OBJECT
    QCA::Initializer m_qca;
    // Members are made in the order declared and destroyed in reverse, so QCA is initialized
    // before this key exists and until it is gone.
    Fixture::TestKey m_key;
    QTemporaryDir m_dir;

    // A small book database whose extra value "marker" is `marker`.
    QByteArray database(const QByteArray& marker)
    {
        // The marker is part of the file name, so databases with different markers do not
        // overwrite each other, while the same marker is built at the same path again.
        const QString path = m_dir.filePath(QStringLiteral("book-%1.db").arg(QString::fromLatin1(marker)));
        Vesk::Tools::buildBook(QStringLiteral("info id=00001_001 series=00001 : کتاب\n"
                                              "story 1 MainText\n"
                                              "section 1 Part 1 : بخش\n"
                                              "item 1 story=1 section=1 : متن\n"
                                              "page 1\n"
                                              "break page=1 item=1 offset=0\n"
                                              "extra marker : %1\n")
                                   .arg(QString::fromLatin1(marker)),
                               path);
        return readFile(path);
    }

    // A signed package of volume 00001_001 whose database holds `marker`,
    // or is `databaseBytes` when they are given.
    QString package(const QString& name, const QByteArray& marker, bool withImage = true,
                    const QByteArray& databaseBytes = QByteArray())
    {
        // The test is for null, not for empty: only a default-constructed array asks for a built
        // database, and other bytes go into the package as given.
        QVector<Fixture::Entry> entries{
            {QStringLiteral("00001_001.db"), databaseBytes.isNull() ? database(marker) : databaseBytes},
            {QStringLiteral("00001.jpg"), "cover " + marker}};
        if (withImage)
            entries << Fixture::Entry{QStringLiteral("p1.jpg"), "picture " + marker};
        // The description lists the entries, so it is built after the last one is added; a picture
        // added later would be in the zip but not in the signed list.
        const QByteArray comment =
            PackageDescription::build(Fixture::documentXml(), Fixture::listOf(entries), m_key.signer());
        // QVERIFY leaves its function with a bare return, which a function returning QString does
        // not allow, hence the lambda. If the zip cannot be written the test is marked as failed,
        // but the path is still returned.
        [&] { QVERIFY(Fixture::makeZip(m_dir.filePath(name), comment, entries)); }();
        return m_dir.filePath(name);
    }

    // Accepts the book without writing a record, for tests that look only at the files or at a
    // refusal.
    static bool recordNothing(const BookPackage&, const QString&, QString*) { return true; }

private slots:
    void initTestCase()
    {
        QVERIFY(LoadQCAInstance());
        // Packages signed with m_key pass the signature check from here on;
        // withoutAKeyNothingIsImported takes this key away and puts it back.
        Settings::setPackagePublicKey(m_key.publicKeyDer());
    }

    void importPlacesTheFiles()
    {
        QString recordedPath, recordedId;
        // The callback's answer decides the import: it returns whether the database is at its
        // final path, so result.ok below also proves that the files were placed before the
        // recording.
        const ImportResult result =
            PackageImporter::import(package(QStringLiteral("a.mbk"), "one"),
                                    [&](const BookPackage& p, const QString& databasePath, QString*) {
                                        recordedId = p.description().documentId;
                                        recordedPath = databasePath;
                                        // The files are in place when the book is recorded.
                                        return QFileInfo::exists(databasePath);
                                    });
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.documentId, QStringLiteral("00001_001"));
        QCOMPARE(result.seriesId, QStringLiteral("00001"));
        QCOMPARE(recordedId, QStringLiteral("00001_001"));
        QCOMPARE(recordedPath, Settings::getDocumentFilePath(QStringLiteral("00001_001")));
        // The expected bytes are built anew from the same marker, so this holds only while the
        // builder gives identical bytes for identical input.
        QCOMPARE(readFile(recordedPath), database("one"));
        QCOMPARE(readFile(Settings::getBookCoverImage(QStringLiteral("00001"), false)),
                 QByteArray("cover one"));
        // The entry p1.jpg keeps its base name and its bytes, but takes the extension that the
        // settings give for images.
        QCOMPARE(readFile(Settings::getBookImagesFolder(QStringLiteral("00001")) + QStringLiteral("/p1") +
                          Settings::getImagesFormat()),
                 QByteArray("picture one"));
        // No staging or set-aside folder is left behind, in the books
        // folder or beside it.
        QCOMPARE(
            QDir(Settings::getBooksPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("00001_001.db")});
        QCOMPARE(
            QDir(PackageImporter::stagingRoot()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }

    // Whatever goes wrong, the library's files stay as they were: the
    // volume imported above is neither lost nor half replaced.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("recorder"); // 0 accepts, 1 refuses, 2 throws
        QTest::addColumn<QString>("message");
        // The packages of this table carry other content than the imported "one", so a file
        // replaced by mistake shows up when the snapshots are compared.
        QTest::newRow("recorder refuses") << package(QStringLiteral("b.mbk"), "two") << 1 << "no room";
        QTest::newRow("recorder throws") << package(QStringLiteral("c.mbk"), "two") << 2 << "disk I/O error";
        // These bytes lack the SQLite header, so the file is refused as no database at all, unlike
        // the next row, whose header is right.
        QTest::newRow("not a database") << package(QStringLiteral("d.mbk"), "two", true, "PK not sqlite") << 0
                                        << "holds no book database";
        // The length 16 keeps the zero byte that ends the SQLite header; without it the array
        // would stop before that byte. The header is then complete and only what follows it is no
        // database.
        QTest::newRow("damaged database")
            << package(QStringLiteral("d2.mbk"), "two", true, QByteArray("SQLite format 3\0", 16) + "two")
            << 0 << "is damaged";
        {
            QVector<Fixture::Entry> entries{{QStringLiteral("00001_001.db"), "SQLite format 3\0two"}};
            // A new TestKey signs this description, so the signature does not match the public key
            // in the settings although the listing fits the entries.
            const QByteArray comment = PackageDescription::build(
                Fixture::documentXml(), Fixture::listOf(entries), Fixture::TestKey().signer());
            Fixture::makeZip(m_dir.filePath(QStringLiteral("e.mbk")), comment, entries);
            QTest::newRow("foreign signature") << m_dir.filePath(QStringLiteral("e.mbk")) << 0 << "signature";
        }
        {
            QVector<Fixture::Entry> entries{{QStringLiteral("00001_001.db"), "SQLite format 3\0two"},
                                            {QStringLiteral("00001.jpg"), "cover two"}};
            QVector<Vesk::Library::PackageFile> listing = Fixture::listOf(entries);
            // The cover's CRC is changed before signing, so the signature is valid and only the
            // comparison of the file with its listing can refuse the package.
            listing[1].crc += 1;
            const QByteArray comment =
                PackageDescription::build(Fixture::documentXml(), listing, m_key.signer());
            Fixture::makeZip(m_dir.filePath(QStringLiteral("f.mbk")), comment, entries);
            QTest::newRow("wrong CRC") << m_dir.filePath(QStringLiteral("f.mbk")) << 0 << "wrong CRC";
        }
    }

    void refusalsChangeNothing()
    {
        QFETCH(QString, file);
        QFETCH(int, recorder);
        QFETCH(QString, message);
        const QMap<QString, QByteArray> before = Fixture::snapshot();
        // Without the volume placed by importPlacesTheFiles, two snapshots of an empty library
        // would be equal and prove nothing. For that reason this slot fails here when it is run
        // alone.
        QVERIFY(before.contains(QStringLiteral("Books/00001_001.db")));
        const ImportResult result =
            PackageImporter::import(file, [&](const BookPackage&, const QString&, QString* error) -> bool {
                // Nothing here catches the exception, so the importer has to turn it into a failed
                // result.
                if (recorder == 2)
                    throw std::runtime_error("disk I/O error");
                // The text set here has to come back in the result's message or detail.
                if (recorder == 1)
                    *error = QStringLiteral("no room");
                return recorder == 0;
            });
        QVERIFY(!result.ok);
        // What the user reads says what is wrong; the log gets the rest.
        QVERIFY2(result.message.contains(message) || result.detail.contains(message),
                 qPrintable(result.message + QLatin1String(" / ") + result.detail));
        // Even when the recorder or the database fails, no query text may reach the message shown
        // to the user.
        QVERIFY2(!result.message.contains(QLatin1String("SELECT")), qPrintable(result.message));
        QCOMPARE(Fixture::snapshot(), before);
    }

    void aSecondImportReplacesTheVolume()
    {
        // The volume id is the same as in the first import, so the database and cover are replaced
        // in place, "one" giving way to "three".
        QVERIFY(PackageImporter::import(package(QStringLiteral("g.mbk"), "three", false), recordNothing).ok);
        QCOMPARE(readFile(Settings::getDocumentFilePath(QStringLiteral("00001_001"))), database("three"));
        QCOMPARE(readFile(Settings::getBookCoverImage(QStringLiteral("00001"), false)),
                 QByteArray("cover three"));
    }

    void withoutAKeyNothingIsImported()
    {
        // The build folder's edition file holds the key of the build's own
        // packages: an installation without one is a folder of its own.
        const QString root = Settings::getApplicationDirPath();
        Settings::setApplicationDirPath(m_dir.path());
        Settings::setPackagePublicKey(QByteArray());
        const QMap<QString, QByteArray> before = Fixture::snapshot();
        // The package is signed with m_key and otherwise complete, so the missing key is the only
        // reason left to refuse it.
        const ImportResult result =
            PackageImporter::import(package(QStringLiteral("h.mbk"), "four"), recordNothing);
        // The key and folder are put back before the first check, because a failing QVERIFY
        // returns at once and would leave the changed settings behind.
        Settings::setPackagePublicKey(m_key.publicKeyDer());
        Settings::setApplicationDirPath(root);
        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(QStringLiteral("no public key")), qPrintable(result.message));
        QCOMPARE(Fixture::snapshot(), before);
    }
};

} // namespace

VESK_TEST_APPLESS_MAIN(PackageImporterTest)
#include "tst_packageimporter.moc"
