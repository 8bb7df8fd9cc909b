#include "cipher/AbstractFactoryCrypto.h"
#include "core/library/BookPackage.h"
#include "PackageFixture.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

using Vesk::Library::BookPackage;
using Vesk::Library::PackageDescription;
using Vesk::Library::PackageFile;

namespace {

const QByteArray databaseBytes = QByteArray("SQLite format 3").append(4000, '\x07');
const QByteArray coverBytes = QByteArray("\xff\xd8\xff\xe0 a cover").append(300, 'c');

class BookPackageTest : public QObject
{
    Q_OBJECT
    QCA::Initializer m_qca;
    Fixture::TestKey m_key;
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A signed package with the given entries and listing.
    QString package(const QString& name, const QVector<Fixture::Entry>& entries,
                    const QVector<PackageFile>& listing, const QString& xml = Fixture::documentXml())
    {
        const QByteArray comment = PackageDescription::build(xml, listing, m_key.signer());
        [&] { QVERIFY(Fixture::makeZip(path(name), comment, entries)); }();
        return path(name);
    }

    QVector<Fixture::Entry> goodEntries() const
    {
        return {{QStringLiteral("00001_001.db"), databaseBytes}, {QStringLiteral("00001.jpg"), coverBytes}};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!m_key.isNull());
        Vesk::IAbstractFactoryCrypto::setInstance(nullptr);
        QVERIFY(LoadQCAInstance());
    }

    void writeAndRead()
    {
        QFile db(path(QStringLiteral("source.db"))), cover(path(QStringLiteral("source.jpg")));
        QVERIFY(db.open(QIODevice::WriteOnly) && db.write(databaseBytes) == databaseBytes.size());
        QVERIFY(cover.open(QIODevice::WriteOnly) && cover.write(coverBytes) == coverBytes.size());
        db.close();
        cover.close();
        QString error;
        const QString file = path(QStringLiteral("00001_001.mbk"));
        QVERIFY2(BookPackage::write(file, Fixture::documentXml(),
                                    {{QStringLiteral("00001_001.db"), db.fileName()},
                                     {QStringLiteral("00001.jpg"), cover.fileName()}},
                                    m_key.signer(), &error),
                 qPrintable(error));
        QVERIFY(!QFile::exists(file + QStringLiteral(".part")));

        const auto package = BookPackage::open(file, m_key.publicKeyDer(), &error);
        QVERIFY2(package, qPrintable(error));
        const PackageDescription& d = package->description();
        QCOMPARE(d.documentId, QStringLiteral("00001_001"));
        QCOMPARE(d.seriesId, QStringLiteral("00001"));
        QCOMPARE(package->databaseName(), QStringLiteral("00001_001.db"));
        QVERIFY(package->hasCover());

        // The description's CRCs are those of the ZIP entries, in member
        // order, as eight upper-case digits; the comment is one line of XML
        // without a declaration; the metadata survives the compaction.
        QuaZip zip(file);
        zip.setCommentCodec("UTF-8");
        QVERIFY(zip.open(QuaZip::mdUnzip));
        const QByteArray comment = zip.getComment().toUtf8();
        QVERIFY(comment.startsWith("<kavlo-archive><archive-data><document kavlo-id=\"00001_001\""));
        QVERIFY(!comment.contains('\n') && !comment.contains("<?xml"));
        QVERIFY(comment.contains(d.archiveData));
        QVERIFY(d.archiveData.startsWith("<archive-data>") && d.archiveData.endsWith("</archive-data>"));
        QVERIFY(d.documentXml.contains(QStringLiteral("<title>کتاب نمونه 📖</title>")));
        QVERIFY(d.documentXml.contains(QStringLiteral("<title lang=\"en\">A &amp; B</title>")));
        int i = 0;
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++i) {
            QuaZipFileInfo64 info;
            QVERIFY(zip.getCurrentFileInfo(&info));
            QCOMPARE(d.files.at(i).name, info.name);
            QCOMPARE(d.files.at(i).crc, info.crc);
            const QByteArray crc = QByteArray::number(info.crc, 16).rightJustified(8, '0').toUpper();
            QVERIFY(comment.contains("name=\"" + info.name.toUtf8() + "\" crc=\"" + crc + '"'));
        }
        QCOMPARE(i, 2);

        QTemporaryDir out;
        QVERIFY2(package->extractAll(out.path(), &error), qPrintable(error));
        QFile extracted(out.filePath(QStringLiteral("00001_001.db")));
        QVERIFY(extracted.open(QIODevice::ReadOnly));
        QCOMPARE(extracted.readAll(), databaseBytes);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 2);
        // Nothing is overwritten.
        QVERIFY(!package->extractAll(out.path(), &error));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("message");
        const QVector<Fixture::Entry> good = goodEntries();
        const QByteArray key = m_key.publicKeyDer();

        QTest::newRow("other key") << package("otherkey.mbk", good, Fixture::listOf(good))
                                   << Fixture::TestKey().publicKeyDer() << "signature of the book package";
        QTest::newRow("no key") << package("nokey.mbk", good, Fixture::listOf(good)) << QByteArray()
                                << "no public key";

        // The metadata changed after signing.
        {
            QByteArray comment =
                PackageDescription::build(Fixture::documentXml(), Fixture::listOf(good), m_key.signer());
            comment.replace("<serial-no>1</serial-no>", "<serial-no>2</serial-no>");
            Fixture::makeZip(path("tampered.mbk"), comment, good);
            QTest::newRow("tampered metadata")
                << path("tampered.mbk") << key << "signature of the book package";
        }
        // A CRC in the listing changed after signing.
        {
            QByteArray comment =
                PackageDescription::build(Fixture::documentXml(), Fixture::listOf(good), m_key.signer());
            const QByteArray crc =
                QByteArray::number(Fixture::crcOf(coverBytes), 16).rightJustified(8, '0').toUpper();
            comment.replace(crc, "00000000");
            Fixture::makeZip(path("tamperedcrc.mbk"), comment, good);
            QTest::newRow("tampered listing")
                << path("tamperedcrc.mbk") << key << "signature of the book package";
        }
        {
            QVector<PackageFile> listing = Fixture::listOf(good);
            listing[1].crc ^= 1;
            QTest::newRow("wrong CRC") << package("wrongcrc.mbk", good, listing) << key << "wrong CRC";
        }
        QTest::newRow("missing file")
            << package("missing.mbk", {good[0]}, Fixture::listOf(good))
            << key
            // The names read left to right in any text.
            << "\u206600001.jpg\u2069 listed in the book package \u2066missing.mbk\u2069 "
               "is missing";
        QTest::newRow("unlisted file")
            << package("unlisted.mbk", good, Fixture::listOf({good[0]})) << key << "does not list: \u206600001.jpg\u2069";
        QTest::newRow("no database") << package("nodb.mbk", {good[1]}, Fixture::listOf({good[1]})) << key
                                     << "holds no book database";
        QTest::newRow("database of another id") << package("otherid.mbk", good, Fixture::listOf(good),
                                                           Fixture::documentXml(QStringLiteral("00002_001")))
                                                << key << "holds no book database";

        for (const char* evil :
             {"../00001_001.db", "/tmp/00001_001.db", "sub/00001_001.db", "..", "a\\b.db"}) {
            const QVector<Fixture::Entry> entries{good[0], {QString::fromUtf8(evil), coverBytes}};
            QTest::newRow(qPrintable(QStringLiteral("listed name %1").arg(evil)))
                << package(QStringLiteral("listed%1.mbk").arg(qHash(QString(evil))), entries,
                           Fixture::listOf(entries))
                << key << "is not allowed";
            QTest::newRow(qPrintable(QStringLiteral("entry name %1").arg(evil)))
                << package(QStringLiteral("entry%1.mbk").arg(qHash(QString(evil))), entries,
                           Fixture::listOf(good))
                << key << "whose name is not allowed";
        }
        QTest::newRow("twice") << package("twice.mbk", {good[0], good[1], good[1]}, Fixture::listOf(good))
                               << key << "00001.jpg\u2069 twice";
        QTest::newRow("bad id") << package("badid.mbk", good, Fixture::listOf(good),
                                           Fixture::documentXml(QStringLiteral("../x")))
                                << key << "letters, digits";

        {
            Fixture::makeZip(path("nocomment.mbk"), QByteArray(), good);
            QTest::newRow("no description") << path("nocomment.mbk") << key << "no valid description";
        }
        {
            const QByteArray signedComment =
                PackageDescription::build(Fixture::documentXml(), Fixture::listOf(good), m_key.signer());
            Fixture::makeZip(path("dtd.mbk"), "<!DOCTYPE kavlo-archive [<!ENTITY e \"x\">]>" + signedComment,
                             good);
            QTest::newRow("document type") << path("dtd.mbk") << key << "document type";
            Fixture::makeZip(path("trailing.mbk"), signedComment + "<kavlo-archive/>", good);
            QTest::newRow("second root") << path("trailing.mbk") << key << "no valid description";
        }
        {
            QFile notZip(path("notzip.mbk"));
            notZip.open(QIODevice::WriteOnly);
            notZip.write("this is no archive");
            QTest::newRow("not a zip") << notZip.fileName() << key << "is not a book package";
        }
        QTest::newRow("no file") << path("nowhere.mbk") << key << "cannot be found";
    }

    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, key);
        QFETCH(QString, message);
        QString error, detail;
        QVERIFY(!BookPackage::open(file, key, &error, &detail));
        // The reason in the description's terms goes to the log only.
        QVERIFY2(error.contains(message) || detail.contains(message),
                 qPrintable(error + QLatin1String(" / ") + detail));
    }

    // A member whose bytes were damaged after its CRC was written is found
    // while it is unpacked.
    void damagedDataIsFoundOnExtraction()
    {
        QVector<Fixture::Entry> entries = goodEntries();
        entries[0].method = 0; // stored, so its bytes can be found in the archive
        const QString file = package("damaged.mbk", entries, Fixture::listOf(entries));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const int at = bytes.indexOf(databaseBytes);
        QVERIFY(at > 0);
        bytes[at + 100] = 'X';
        f.seek(0);
        f.write(bytes);
        f.close();

        QString error;
        const auto package = BookPackage::open(file, m_key.publicKeyDer(), &error);
        QVERIFY2(package, qPrintable(error));
        QTemporaryDir out;
        QVERIFY(!package->extractAll(out.path(), &error));
        QVERIFY2(error.contains(QStringLiteral("wrong CRC")), qPrintable(error));
    }
};

} // namespace

VESK_TEST_APPLESS_MAIN(BookPackageTest)
#include "tst_bookpackage.moc"
