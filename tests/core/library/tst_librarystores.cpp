#include "core/base/Progress.h"
#include "core/document/Metadata.h"
#include "core/library/CollectionStore.h"
#include "core/library/FieldName.h"
#include "core/library/ImportQueue.h"
#include "core/library/IndexStateStore.h"
#include "core/library/LibrarySchema.h"
#include "core/library/SeriesStore.h"
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookMetadata.h"

#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <stdexcept>

using namespace Vesk::Library;
using Vesk::Document::DocumentFormat;
using Vesk::Tools::BookMetadata;

namespace {

QString describe(const QString& series, int serialNo, const QString& title, const QString& id = {})
{
    BookMetadata m;
    m.series = series;
    m.id = id.isEmpty() ? QStringLiteral("%1_%2").arg(series).arg(serialNo, 3, 10, QLatin1Char('0')) : id;
    m.serialNo = serialNo;
    m.serialCount = 2;
    m.title = title;
    m.subjects = QStringList{QStringLiteral("fiqh")};
    return QString::fromUtf8(Vesk::Tools::bookMetadataXml(m));
}

// Records a volume as on disk in one format, as an import does.
void recordOnDisk(SeriesStore& store, const QString& series, int serialNo, DocumentFormat format)
{
    const QString xml = describe(series, serialNo, QStringLiteral("title ") + series);
    const auto info = Vesk::Document::Metadata::MetaDataParser::parseDocument(xml, QByteArray(), {});
    store.recordVolume(*info, xml, series, QString(),
                       QStringLiteral("/books/%1.%2").arg(info->getId()).arg(int(format)), format);
}

QStringList ids(const QVector<std::shared_ptr<Series>>& series)
{
    QStringList result;
    for (const auto& s : series)
        result << s->id;
    return result;
}

} // namespace

// The stores over a database of their own, without the library service.
class LibraryStoresTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_count = 0;
    QStringList m_log;

    std::shared_ptr<Vesk::Db::Database> freshDatabase()
    {
        auto db = Vesk::Db::Database::open(m_dir.filePath(QStringLiteral("library%1.db").arg(++m_count)),
                                           Vesk::Db::Database::ReadWrite | Vesk::Db::Database::Create);
        [&] { QVERIFY(prepareLibrarySchema(*db)); }();
        return db;
    }

    std::function<void(const QString&)> logger()
    {
        return [this](const QString& line) { m_log << line; };
    }

private slots:
    void init() { m_log.clear(); }

    // Descriptions record series and volumes not on disk; a volume on disk
    // keeps what its own import said, and ids that could not name a file
    // are refused and logged.
    void descriptionsAndVolumesOnDisk()
    {
        SeriesStore store(freshDatabase());
        QCOMPARE(store.recordDescriptions({describe("00010", 1, "first"), describe("00010", 2, "first"),
                                           describe("00020", 1, "second", "../00020_001")},
                                          logger()),
                 2);
        QCOMPARE(m_log.size(), 1);
        QVERIFY(m_log.first().contains(QLatin1String("../00020_001")));
        QCOMPARE(ids(store.series(OrderBy::Recorded)), QStringList{"00010"});
        QCOMPARE(store.volumesOf("00010").size(), 2);
        QCOMPARE(store.downloadedVolumes("00010"), 0);
        QCOMPARE(store.values("00010", int(FieldName::Subject)), QStringList{"fiqh"});

        recordOnDisk(store, "00010", 2, DocumentFormat::Pbk);
        QCOMPARE(store.recordDescriptions({describe("00010", 2, "renamed")}, logger()), 0);
        const auto volume = store.volume("00010_002");
        QVERIFY(volume->downloaded);
        QCOMPARE(volume->format, int(DocumentFormat::Pbk));
        QCOMPARE(store.firstDownloadedVolume("00010")->id, QStringLiteral("00010_002"));
        QCOMPARE(store.downloadedVolumeId("00010", 1), QString());
        QCOMPARE(store.downloadedVolumes("00010", DocumentFormat::Pbk), 1);
        QCOMPARE(store.downloadedVolumes("00010", DocumentFormat::Mbk), 0);
        QCOMPARE(store.downloadedSeries(), QStringList{"00010"});

        // A series with a volume on disk is not described anew; a
        // description of another series is refused.
        QCOMPARE(store.recordSeriesDescriptions(
                     {{"00010", describe("00010", 1, "again")}, {"00030", describe("00031", 1, "other")}},
                     logger()),
                 0);
        QCOMPARE(store.series("00010")->title, QStringLiteral("title 00010"));
        QVERIFY(!store.series("00030") && !store.series("00031"));
        QCOMPARE(m_log.size(), 2);
    }

    // The values of many series at once are, series by series, what one
    // asks for each gives: in their order, past the size of one query,
    // and without the series that have none.
    void valuesOfManySeries()
    {
        auto db = freshDatabase();
        const int subject = int(FieldName::Subject);
        QStringList wanted;
        db->execute(QStringLiteral("BEGIN"));
        for (int i = 0; i < 900; ++i) {
            const QString id = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
            wanted << id;
            // Numbered against the alphabet: the order is the recorded one.
            for (int no = 0; no < i % 4; ++no)
                db->execute(QStringLiteral("INSERT INTO \"SeriesValue\" VALUES (?, ?, ?, ?)"),
                            {id, subject, no, QStringLiteral("موضوع %1").arg(9 - no)});
            db->execute(QStringLiteral("INSERT INTO \"SeriesValue\" VALUES (?, ?, 0, 'other field')"),
                        {id, int(FieldName::Authors)});
        }
        db->execute(QStringLiteral("COMMIT"));
        wanted << QStringLiteral("99999");
        std::reverse(wanted.begin(), wanted.end());
        SeriesStore store(db);
        const QHash<QString, QStringList> values = store.values(wanted, subject);
        QCOMPARE(values.size(), 675);
        for (const QString& id : qAsConst(wanted))
            QCOMPARE(values.value(id), store.values(id, subject));
        QCOMPARE(
            values.value(QStringLiteral("00003")),
            (QStringList{QStringLiteral("موضوع 9"), QStringLiteral("موضوع 8"), QStringLiteral("موضوع 7")}));
        QVERIFY(store.values(QStringList(), subject).isEmpty());
    }

    // Removing a series takes its volumes, values, recent entry and
    // collection memberships with it and leaves the other series alone;
    // its index record stays for the indexer to drop as stale.
    void removalLeavesNothingOfTheSeries()
    {
        auto db = freshDatabase();
        SeriesStore series(db);
        CollectionStore collections(db);
        IndexStateStore index(db);
        recordOnDisk(series, "00010", 1, DocumentFormat::Mbk);
        recordOnDisk(series, "00020", 1, DocumentFormat::Mbk);
        QVERIFY(series.setFavorite("00010", true));
        QVERIFY(!series.setFavorite("00099", true));
        series.addToRecent({"00020"});
        series.addToRecent({"00010"});
        QCOMPARE(series.recent(), (QStringList{"00010", "00020"}));
        const int mine = collections.add(QStringLiteral("mine"), {"00010", "00020"});
        index.setIndexed("00010_001", false);

        series.remove({"00010"});
        QVERIFY(!series.series("00010"));
        QVERIFY(series.volumesOf("00010").isEmpty());
        QVERIFY(series.values("00010", int(FieldName::Subject)).isEmpty());
        QVERIFY(series.volumeFiles("00010").isEmpty());
        QCOMPARE(series.recent(), QStringList{"00020"});
        QVERIFY(series.favorites().isEmpty());
        QCOMPARE(collections.byId(mine)->getIds(), QStringList{"00020"});
        QCOMPARE(collections.all()->getIds(), QStringList{"00020"});
        QCOMPARE(index.stale(), QStringList{"00010_001"});
        QCOMPARE(series.volumeFiles("00020").size(), 1);
    }

    // The user's collections: titles are trimmed and unique, ids start
    // after the library's own, and changes to unknown ones are refused.
    void userCollections()
    {
        CollectionStore store(freshDatabase());
        QCOMPARE(store.add(QStringLiteral("  "), {}), 0);
        const int first = store.add(QStringLiteral(" fiqh "), {"b", "a"});
        QCOMPARE(first, CollectionStore::FirstUserId);
        QCOMPARE(store.add(QStringLiteral("fiqh"), {}), 0);
        const int second = store.add(QStringLiteral("usul"), {});
        QCOMPARE(second, first + 1);
        QVERIFY(store.addSeries(first, {"a", "c"}));
        QCOMPARE(store.userCollection(QStringLiteral("fiqh"))->getIds(), (QStringList{"b", "a", "c"}));
        QVERIFY(!store.addSeries(999, {"a"}));
        QVERIFY(!store.rename(second, QStringLiteral("fiqh")));
        QVERIFY(!store.rename(999, QStringLiteral("new")));
        QVERIFY(store.rename(second, QStringLiteral("kalam")));
        QVERIFY(store.removeSeries(first, "b"));
        QVERIFY(!store.removeSeries(first, "b"));
        store.remove(first);
        QVERIFY(!store.byId(first));
        QCOMPARE(store.userCollections().size(), 1);
        QCOMPARE(store.userCollections().first()->getTitle(), QStringLiteral("kalam"));
        QCOMPARE(store.byId(CollectionStore::UserNodeId)->getType(), DomainType::Node);
    }

    // A volume is indexed as it was imported: a second file that changes
    // the file the volume reports brings it back to the indexer, even
    // within the same second.
    void indexStateFollowsTheReportedFile()
    {
        auto db = freshDatabase();
        SeriesStore series(db);
        IndexStateStore index(db);
        recordOnDisk(series, "00010", 1, DocumentFormat::Pbk);
        QCOMPARE(index.notIndexed(), QStringList{"00010_001"});
        QVERIFY(!index.hasIndexed());
        index.setIndexed("00010_001", true);
        QVERIFY(index.notIndexed().isEmpty());
        QVERIFY(!index.isIndexed("00010_001") && !index.hasIndexed());
        index.setIndexed("00010_001", false);
        QVERIFY(index.isIndexed("00010_001") && index.hasIndexed());

        recordOnDisk(series, "00010", 1, DocumentFormat::Mbk);
        QCOMPARE(series.volume("00010_001")->format, int(DocumentFormat::Mbk));
        QCOMPARE(index.notIndexed(), QStringList{"00010_001"});
        index.setIndexed("00010_001", false);
        index.setNotIndexed(QString());
        QVERIFY(!index.hasIndexed());
    }

    // Jobs and imports run one after another, in the order queued; an
    // import that throws counts as refused, and the outcomes come back on
    // the receiver's thread with the progress finished.
    void importQueueRunsInOrder()
    {
        ImportQueue queue;
        QMutex mutex;
        QStringList order;
        queue.add([&] {
            QThread::yieldCurrentThread();
            QMutexLocker lock(&mutex);
            order << QStringLiteral("job");
        });
        Vesk::Progress progress;
        QSignalSpy finished(&progress, &Vesk::Progress::finished);
        QVector<ImportResult> results;
        QThread* doneOn = nullptr;
        queue.addFiles(
            {"a.vbk", "b.vbk", "c.vbk"},
            [&](const QString& file) {
                {
                    QMutexLocker lock(&mutex);
                    order << file;
                }
                if (file == QLatin1String("b.vbk"))
                    throw std::runtime_error("unreadable");
                ImportResult result;
                result.ok = true;
                result.documentId = file;
                return result;
            },
            &progress, this,
            [&](const QVector<ImportResult>& r) {
                results = r;
                doneOn = QThread::currentThread();
            });
        QTRY_COMPARE(results.size(), 3);
        QCOMPARE(doneOn, thread());
        QCOMPARE(order, (QStringList{"job", "a.vbk", "b.vbk", "c.vbk"}));
        QVERIFY(results.at(0).ok && results.at(2).ok);
        QVERIFY(!results.at(1).ok);
        QVERIFY(!results.at(1).message.isEmpty());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(progress.value(), 3);
        QVERIFY(queue.waitForDone(0));
    }
};

VESK_TEST_MAIN(LibraryStoresTest)
#include "tst_librarystores.moc"
