/*
 * Checks that page marks, set through the library service or through a document, are announced by
 * signals, written to a file and found again by a new service. Calling restart() replaces the
 * shared service, so what the next one answers has to come from the file at pageMarksPath().
 * Before each test that file is deleted and a new service is made, so the tests do not see each
 * other's marks. Damage to the file is reported through a handler that collects into m_reports.
 */
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/ISection.h"
#include "core/library/LibraryService.h"
#include "document/odb/DocumentFactory.h"
#include "platform/db/UserDatabase.h"
#include "tests/document/odb/BookFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Vesk;
using Vesk::Library::LibraryService;

namespace {

// A service as the program makes it at start, over the files of the last run.
LibraryService* restart()
{
    // The old service lives only as long as some shared_ptr holds it, so a plain pointer fetched
    // before this call must not be used after it.
    LibraryService::setInstance(std::make_shared<LibraryService>());
    return LibraryService::getInstance();
}

// Writes each mark as document/section/title/page, such as 00001_002/2/فصل/10, so one list
// comparison covers all four values and their order.
QStringList describe(const QVector<Library::PageMark>& marks)
{
    QStringList list;
    for (const auto& m : marks)
        list << QStringLiteral("%1/%2/%3/%4")
                    .arg(m.getDocumentId())
                    .arg(m.getSectionNumber())
                    .arg(m.getSectionTitle(), m.getPageNumber());
    return list;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPageMarks : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled by the handler set in initTestCase and cleared before each test, so a count here
    // belongs to the running test.
    QList<Db::SetAside> m_reports;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString dir = m_dir.path();
        auto factory = Vesk::Document::ODB::DocumentFactory::instance();
        // The folder is captured by value because the factory keeps the function after this slot
        // has returned. The id 00030_001 leads to 00030_001.db in the temporary folder.
        factory->setIdToDocumentMapFunc(
            [dir](const QString& id) { return dir + QLatin1Char('/') + id + ".db"; });
        factory->setIdToResearchMapFunc([](const QString&) { return QString(); });
        Db::UserDatabase::setReportHandler([this](const Db::SetAside& aside) { m_reports << aside; });
    }

    void init()
    {
        // The file is removed before the restart, so that the new service starts without marks.
        QFile::remove(LibraryService::pageMarksPath());
        m_reports.clear();
        restart();
    }

    void marksOutliveTheProgram()
    {
        auto* service = restart();
        QSignalSpy added(service, &LibraryService::addedPageMark);
        QSignalSpy removed(service, &LibraryService::removedPageMark);
        service->addPageMark(QStringLiteral("00001_002"), 2, QStringLiteral("فصل"), QStringLiteral("10"), {});
        service->addPageMark(QStringLiteral("00001_002"), 2, QStringLiteral("فصل"), QStringLiteral("9"), {});
        service->addPageMark(QStringLiteral("00001_001"), 1, QString(), QStringLiteral("3"), {});
        // Marking a marked page again is no change, and announced as none.
        service->addPageMark(QStringLiteral("00001_002"), 2, QStringLiteral("فصل"), QStringLiteral("9"), {});
        // Four calls give three signals, as the repeated mark of page 9 is not announced.
        QCOMPARE(added.count(), 3);
        QCOMPARE(added.first().first().toString(), QStringLiteral("00001_002"));

        service = restart();
        // Page numbers are text: 10 before 9 is both the order of adding and the order of plain
        // text comparison, but not that of the numbers.
        QCOMPARE(describe(service->getPageMarks(QStringLiteral("00001_002"))),
                 QStringList({QStringLiteral("00001_002/2/فصل/10"), QStringLiteral("00001_002/2/فصل/9")}));
        QVERIFY(service->isPageMarked(QStringLiteral("00001_001"), 1, QStringLiteral("3")));
        // The section number belongs to a mark's identity: page 3 is marked in section 1 and not
        // in section 2.
        QVERIFY(!service->isPageMarked(QStringLiteral("00001_001"), 2, QStringLiteral("3")));

        QSignalSpy removedAfter(service, &LibraryService::removedPageMark);
        // The last argument asks for the signal. Page 10 is removed silently, page 9 with a
        // signal, and page 77 was never marked and so gives none. The one signal carries the
        // fourth argument of its call, here false.
        service->removePageMark(QStringLiteral("00001_002"), 2, QStringLiteral("10"), true, false);
        service->removePageMark(QStringLiteral("00001_002"), 2, QStringLiteral("9"), false, true);
        service->removePageMark(QStringLiteral("00001_002"), 2, QStringLiteral("77"), true, true);
        QCOMPARE(removedAfter.count(), 1);
        QCOMPARE(removedAfter.first(), QVariantList({QStringLiteral("00001_002"), false}));
        // Both removals have reached the file, the silent one too.
        QVERIFY(restart()->getPageMarks(QStringLiteral("00001_002")).isEmpty());
        // This spy watches the first service, which was replaced before the removals, so it has
        // seen none of them.
        QCOMPARE(removed.count(), 0);
    }

    // A page of a book database answers from the marks the service keeps,
    // under the section its text starts in or its topmost section.
    void pagesOfABookKnowTheirMarks()
    {
        const QString id = QStringLiteral("00030_001");
        Fixtures::build(m_dir.path(), id + QStringLiteral(".db"), Fixtures::notesBook(id));
        auto document = Vesk::Document::IDocumentFactory::instance()->createReusableDocument(id);
        QVERIFY(document);
        const auto pages = document->getPages();
        QCOMPARE(pages.size(), 3);
        auto page = pages.at(2);
        QVERIFY(!page->isMarked());

        auto* service = LibraryService::getInstance();
        QSignalSpy added(service, &LibraryService::addedPageMark);
        // The mark is set through the document, and the signal comes from the shared service,
        // which shows that both use the same marks.
        document->setPageMark(page.get(), true);
        QCOMPARE(added.count(), 1);
        QVERIFY(page->isMarked());
        QVERIFY(!pages.at(1)->isMarked());
        const auto marks = restart()->getPageMarks(id);
        QCOMPARE(marks.size(), 1);
        // The expected section is the one in which the page's part of the main story starts;
        // number and title are both stored with the mark.
        const auto section = page->getRange(document->getMainStory())->getStartSection();
        QCOMPARE(marks.first().getSectionNumber(), section->getSectionNumber());
        QCOMPARE(marks.first().getSectionTitle(), section->getTitle());
        QCOMPARE(document->getPageMarks(id).size(), 1);

        // The service was replaced since the mark was set, so the document has to reach the
        // current one and not the one it first used.
        document->setPageMark(page.get(), false);
        QVERIFY(!page->isMarked());
        QVERIFY(LibraryService::getInstance()->getPageMarks(id).isEmpty());
    }

    // A damaged file is kept aside as it was and reported; the reader goes
    // on with a fresh one.
    void damagedStoreIsKeptAside()
    {
        // The file starts with the text of an SQLite header and goes on with 4096 equal bytes, so
        // it cannot be opened as a database.
        const QByteArray damage = QByteArray("SQLite format 3") + QByteArray(4096, '\x5a');
        QVERIFY(Testing::writeTestFile(LibraryService::pageMarksPath(), damage));
        auto* service = restart();
        // The marks are asked for before the reports are counted, so the report may come when the
        // service starts or when it first reads.
        QVERIFY(service->getPageMarks(QStringLiteral("00001_001")).isEmpty());
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports.first().what, QStringLiteral("Your page marks"));
        QCOMPARE(readAll(m_reports.first().keptAs), damage);
        service->addPageMark(QStringLiteral("00001_001"), 1, QString(), QStringLiteral("1"), {});
        // The fresh file takes new marks and is read again after a restart like an ordinary one.
        QCOMPARE(restart()->getPageMarks(QStringLiteral("00001_001")).size(), 1);
    }
};

VESK_TEST_MAIN(TestPageMarks)
#include "tst_pagemarks.moc"
