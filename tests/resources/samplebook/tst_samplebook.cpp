/*
 * Imports the built sample book as the reader would and checks what comes out of it: its ids,
 * title, text, contents entries and the places that the sample subjects and subject trees point
 * to. The set-up loads the crypto support, points the settings at the build folder and teaches the
 * document factory to find a book's file by its id. The tests run in the order they are declared,
 * and the later ones open the book by id after the first has imported it. The last test changes
 * single bytes of the package held in memory and expects the import to refuse each copy for the
 * right reason.
 */
#include "cipher/AbstractFactoryCrypto.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IRange.h"
#include "core/document/ITocNode.h"
#include "core/document/PhraseIndex.h"
#include "core/library/LibraryService.h"
#include "core/models/TreeModel.h"
#include "core/settings/Settings.h"
#include "document/odb/DocumentFactory.h"
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"
#include "tools/subjectbuilder/SubjectBuilder.h"
#include "tools/subjecttreebuilder/SubjectTreeBuilder.h"

#include <QTemporaryDir>

using Vesk::Settings;
using Vesk::Library::LibraryService;
namespace Doc = Vesk::Document;

class SampleBookTest : public QObject
{
    Q_OBJECT
    QString m_package;
    // The whole package as built, read once. It stays unchanged; aChangedByteIsRefused works on
    // copies.
    QByteArray m_bytes;
    QTemporaryDir m_dir;

private slots:
    // A failed check here makes Qt Test skip the test functions, so none of them runs without the
    // key or the package.
    void initTestCase()
    {
        QVERIFY(LoadQCAInstance());
        // The build folder is the installation: its Bin/edition.ini holds
        // the public key, read as the reader reads it.
        const QString root = qEnvironmentVariable("VESK_BUILD_ROOT");
        Settings::setApplicationDirPath(root);
        QVERIFY(!Settings::getPackagePublicKey().isEmpty());
        // createDocument is given just an id such as 00001_001, so the factory needs this function
        // to get from the id to a file.
        Doc::ODB::DocumentFactory::instance()->setIdToDocumentMapFunc(
            [](const QString& id) { return Settings::getDocumentFilePath(id); });
        m_package = root + QStringLiteral("/samplebook/00001_001.mbk");
        QFile file(m_package);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(m_package));
        m_bytes = file.readAll();
    }

    void importsAndReads()
    {
        auto* library = LibraryService::getInstance();
        // The document id is the series id with a volume suffix: series 00001, document 00001_001.
        // The library is asked for the series by the first and for the document by the second.
        const auto result = library->importPackage(m_package);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.seriesId, QStringLiteral("00001"));
        QCOMPARE(result.documentId, QStringLiteral("00001_001"));
        QVERIFY(library->isDocumentDownloaded(QStringLiteral("00001_001")));
        const auto series = library->getSeries(QStringLiteral("00001"));
        QVERIFY(series);
        QCOMPARE(series->title, QStringLiteral("در ستایش خواندن"));
        QCOMPARE(series->language, QStringLiteral("fa"));

        const auto document = Doc::IDocumentFactory::instance()->createDocument(QStringLiteral("00001_001"),
                                                                                Doc::DocumentFormat::Mbk);
        // The pointer is tested before open(), so a factory that returns null fails the check
        // instead of crashing the run.
        QVERIFY(document && document->open());
        QCOMPARE(document->getPageCount(), 6);
        // Persian letters and the zero-width non-joiner come through as written.
        const QString text = document->getStoryRange(document->getMainStory())->getPlainText();
        QVERIFY2(
            text.contains(QStringLiteral(
                "کتابی که خوانده شود، چراغی است که خاموش نمی‌شود.")),
            qPrintable(text.left(200)));
        QVERIFY(document->getExtraData(QStringLiteral("info")).contains("گروه برنامهٔ وسک"));

        // Each contents entry spans exactly its chapter's heading.
        auto* contents = qobject_cast<Vesk::TreeModel*>(document->getTOC());
        QVERIFY(contents);
        QCOMPARE(contents->rowCount(), 6);
        for (int row = 0; row < contents->rowCount(); ++row) {
            const QModelIndex index = contents->index(row, 0);
            // The model hands out indexes; nodeOf leads from an index to the contents node, whose
            // range can then be compared with the title shown in that row.
            auto* entry = dynamic_cast<Doc::ITocNode*>(contents->nodeOf(index));
            QVERIFY(entry);
            QCOMPARE(entry->getReferenceRange()->getPlainText(), index.data().toString());
        }
    }

    // The places that the sample subjects and subject trees name in the
    // book hold what they show of them: a subject its paragraph from its
    // text on, an address of a tree its passage.
    void placesOfTheSampleData()
    {
        // Opens the book by its id, without an import of its own: it relies on importsAndReads
        // having run before.
        const auto document = Doc::IDocumentFactory::instance()->createDocument(QStringLiteral("00001_001"),
                                                                                Doc::DocumentFormat::Mbk);
        QVERIFY(document && document->open());
        for (const auto& subject : Vesk::Tools::sampleSubjects().subjects) {
            // A place is given as section, page, offset and length. A place that cannot be found
            // gives a null range, which is reported with the subject's name.
            const auto range = Doc::PhraseIndex::findRange(*document, subject.section, subject.page,
                                                           subject.offset, subject.length);
            QVERIFY2(range, qPrintable(subject.subject));
            const QString place = range->getPlainText();
            // The range may be longer than the subject's text, so just its start is compared with
            // it.
            QVERIFY2(place.startsWith(subject.text), qPrintable(subject.subject + ": " + place));
            // The item where the range starts must end with the range's text: the place runs to
            // the end of its paragraph and not beyond.
            QVERIFY2(range->getStartItem()->getRange()->getPlainText().endsWith(place),
                     qPrintable(subject.subject + ": " + place));
        }

        // The trees are built afresh into a temporary folder, so the test depends on the builder's
        // present output and leaves nothing behind.
        QTemporaryDir trees;
        QString error;
        QVERIFY2(Vesk::Tools::SubjectTreeBuilder::buildSample(trees.path(), &error), qPrintable(error));
        const auto db = Vesk::Db::Database::open(trees.filePath(QStringLiteral("SubjectTree.db")),
                                                 Vesk::Db::Database::ReadOnly);
        int places = 0;
        // The column names must be spelled as the table has them, Lenght included. BookId holds
        // the series id, not the id of the document opened above.
        for (const auto& row : db->select(QStringLiteral(
                 "SELECT Section, StartPage, StartPos, Lenght, Chekide FROM SubjectAddress WHERE BookId = '00001'"))) {
            const auto range = Doc::PhraseIndex::findRange(*document, row.value(0).toInt(), row.value(1).toInt(),
                                                           row.value(2).toInt(), row.value(3).toInt());
            QVERIFY2(range, qPrintable(row.value(4).toString()));
            // Unlike a subject, an address has to cover its passage exactly, with nothing before
            // or after.
            QCOMPARE(range->getPlainText(), row.value(4).toString());
            ++places;
        }
        // Without this, a query that returned no rows would pass with nothing compared.
        QVERIFY(places > 0);
    }

    // One changed byte: in the book database's compressed data, and in the
    // signed description (a page count that is still well formed).
    void aChangedByteIsRefused_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<char>("byte");
        QTest::addColumn<QString>("reason");
        // The exclusive or with 0x01 flips the lowest bit, so the new byte differs whatever the
        // built package holds there. m_bytes is already filled, as initTestCase runs before this
        // function.
        QTest::newRow("member data") << 100 << char(m_bytes.at(100) ^ 0x01) << QStringLiteral("damaged");
        // The tag <page-count> is 12 characters long, so adding 12 to its position lands on the
        // digit 6, which becomes 7. Were the text not found, -1 + 12 would give 11, which the
        // range check in the test turns down.
        QTest::newRow("description") << int(m_bytes.lastIndexOf("<page-count>6<") + 12) << '7'
                                     << QStringLiteral("signature");
    }

    void aChangedByteIsRefused()
    {
        QFETCH(int, offset);
        QFETCH(char, byte);
        QFETCH(QString, reason);
        QVERIFY(offset > 12 && offset < m_bytes.size());
        QByteArray changed = m_bytes;
        changed[offset] = byte;
        // The copy keeps the package's own file name, so its content is what differs from the
        // package that imports well.
        const QString path = m_dir.filePath(QStringLiteral("00001_001.mbk"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(changed);
        // Closing writes out what is still buffered; the import below opens the file by its path
        // and must see all of it.
        file.close();
        const auto result = LibraryService::getInstance()->importPackage(path);
        QVERIFY(!result.ok);
        // The wording tells the two refusals apart: changed member data must be reported as
        // damaged, a changed description as a signature that does not fit.
        QVERIFY2(result.message.contains(reason), qPrintable(result.message));
    }
};

VESK_TEST_MAIN(SampleBookTest)
#include "tst_samplebook.moc"
