/*
 * Tests the library's collections of books, and what deleting books does to them, against a real
 * library file. Each test starts from a new file or a stored older one, works through
 * LibraryService, then replaces the service with a new one and asks again, which separates what
 * was saved from what was only in memory. Where a test needs a state the service would not
 * produce, it closes the service and runs SQL on the file. A pointer to the service is therefore
 * good only until the next replacement and has to be fetched again.
 */
#include "core/controller/ApplicationController.h"
#include "core/document/StringDocument.h"
#include "core/library/DomainModel.h"
#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "core/research/Note.h"
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookMetadata.h"

#include <QDir>
#include <QSignalSpy>

using namespace Vesk::Library;
using Vesk::Tools::BookMetadata;

namespace {

// Gives the XML that importBookInfo takes for a series of one volume. The volume's id is the
// series id with _001 added, so 00001 holds 00001_001, the id that the notes and page marks below
// use.
QString describe(const QString& series, const QString& title)
{
    BookMetadata m;
    m.series = series;
    m.id = series + QStringLiteral("_001");
    m.serialNo = 1;
    m.serialCount = 1;
    m.title = title;
    return QString::fromUtf8(Vesk::Tools::bookMetadataXml(m));
}

// QStringList compares element by element, so a check against this list tests the order of the
// books as well as which ones are there.
QStringList ids(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* id : list)
        result << QString::fromLatin1(id);
    return result;
}

// A volume of the library as the note manager sees it: a book with an id.
class Volume : public Vesk::Document::StringListDocument::StringDocument
{
public:
    Volume(const QString& id, const QStringList& texts) : StringDocument(texts), m_id(id) {}
    // The id ties a note to its book: deleteBooks finds the note again under this same id after
    // the book is gone.
    QString getId() const override { return m_id; }

private:
    QString m_id;
};

// Drops the current service and installs a new one, whose answers must come from the file.
// Pointers from earlier getInstance calls must not be used afterwards.
LibraryService* freshService()
{
    LibraryService::setInstance(std::make_shared<LibraryService>());
    return LibraryService::getInstance();
}

// Runs SQL on the library file with the service closed.
void onFile(const std::function<void(Vesk::Db::Database&)>& work)
{
    // The service goes first, so that it neither holds the file open nor keeps old data in memory
    // while the SQL runs. No service is left afterwards: callers have to call freshService()
    // before they go on.
    LibraryService::setInstance(nullptr);
    auto db = Vesk::Db::Database::open(LibraryService::databasePath(), Vesk::Db::Database::ReadWrite);
    work(*db);
}

} // namespace

class LibraryDomainsTest : public QObject
{
    Q_OBJECT

    LibraryService* library(const QStringList& series)
    {
        // The file goes before the new service is made, so the service starts with an empty
        // library and nothing from an earlier test shows up in the counts.
        QFile::remove(LibraryService::databasePath());
        auto* service = freshService();
        QStringList xmls;
        for (const QString& id : series)
            xmls << describe(id, QStringLiteral("book ") + id);
        // The import returns how many records it took, and all of them must go in. QCOMPARE needs
        // a function returning void, hence the lambda; a failure is recorded, but the calling test
        // continues.
        if (!xmls.isEmpty())
            [&] { QCOMPARE(service->importBookInfo(xmls), xmls.size()); }();
        return service;
    }

private slots:
    // A library written before collections existed opens with every record.
    void upgradeKeepsRecords()
    {
        // QFile::copy never overwrites, so the library of an earlier test has to go first.
        QFile::remove(LibraryService::databasePath());
        QVERIFY(QFile::copy(QFINDTESTDATA("fixtures/library-v2.db"), LibraryService::databasePath()));
        // The copy takes over the fixture's permissions, which may be read-only in a source tree,
        // while the upgrade has to write to the file.
        QFile::setPermissions(LibraryService::databasePath(), QFile::ReadOwner | QFile::WriteOwner);
        auto* service = freshService();
        QCOMPARE(service->getDomainAll()->getIds(), ids({"00101", "00102", "00103"}));
        QCOMPARE(service->getDocumentsBySeries(QStringLiteral("00101")).size(), 2);
        QCOMPARE(service->getSeriesTitleInProject(QStringLiteral("00102")), QStringLiteral("الكتاب الثاني"));
        QCOMPARE(service->getDomainFavorite()->getIds(), ids({"00102"}));
        QCOMPARE(service->getRecentSeries(), ids({"00101", "00103"}));
        const auto records = service->readLibrary();
        QCOMPARE(records.size(), 3);
        QVERIFY(!records.first().values.isEmpty());
        QVERIFY(service->getUserDomains().isEmpty());
        // Collections are what the old file lacked, so adding one shows that the upgrade made room
        // for them and not only that old records can be read.
        QVERIFY(service->addUserDomain(QStringLiteral("new"), ids({"00103"})));
        onFile([](Vesk::Db::Database& db) {
            QCOMPARE(db.select(QStringLiteral("PRAGMA user_version")).value(0).value(0).toInt(), 4);
        });
        // Opens the upgraded file a second time: the new collection must still be there.
        QCOMPARE(freshService()->getUserDomainByTitle(QStringLiteral("new"))->getIds(), ids({"00103"}));
    }

    void userDomains()
    {
        auto* service = library(ids({"00001", "00002", "00003"}));
        // The title is given with a space at each end and must come back without them, so the
        // check for a taken title below compares trimmed titles.
        const auto first = service->addUserDomain(QStringLiteral(" مطالعه "), ids({"00002"}));
        QVERIFY(first);
        QCOMPARE(first->getTitle(), QStringLiteral("مطالعه"));
        QCOMPARE(first->getType(), DomainType::User);
        // User ids start at a fixed number, which keeps them apart from the ids of the library's
        // own entries, such as AllDomainId.
        QVERIFY(first->getId() >= LibraryService::FirstUserDomainId);
        // Titles are unique and not blank.
        QVERIFY(!service->addUserDomain(QStringLiteral("مطالعه")));
        QVERIFY(!service->addUserDomain(QStringLiteral("  ")));
        const auto second = service->addUserDomain(QStringLiteral("two"));
        QVERIFY(second && second->getId() != first->getId());

        // Books keep the order they came in; one already there stays put.
        QVERIFY(service->addBookToDomain(first->getId(), ids({"00003", "00002", "00001"})));
        // The library's own entries cannot be filled by hand, and an unknown id is refused instead
        // of making a new collection.
        QVERIFY(!service->addBookToDomain(LibraryService::AllDomainId, ids({"00001"})));
        QVERIFY(!service->addBookToDomain(9999, ids({"00001"})));
        // The collection began as 00002; adding 00003, 00002, 00001 made it 00002, 00003, 00001.
        // Taking out 00003 leaves 00002, 00001, the order expected after the reload below.
        QVERIFY(service->deleteBookFromDomain(first->getId(), QStringLiteral("00003")));
        QVERIFY(!service->deleteBookFromDomain(first->getId(), QStringLiteral("00003")));

        // Renaming follows the same rules as adding: a taken title and an empty one are both
        // refused and leave the old title.
        QVERIFY(!service->renameDomain(first->getId(), QStringLiteral("two")));
        QVERIFY(!service->renameDomain(first->getId(), QString()));
        QVERIFY(service->renameDomain(first->getId(), QStringLiteral("one")));

        // All of it is in the library's file.
        service = freshService();
        const auto domains = service->getUserDomains();
        QCOMPARE(domains.size(), 2);
        QCOMPARE(domains.at(0)->getTitle(), QStringLiteral("one"));
        QCOMPARE(domains.at(0)->getIds(), ids({"00002", "00001"}));
        // The id handed out by the previous service still finds the collection, so ids are stored
        // and not given anew at each start.
        QCOMPARE(service->getDomainById(first->getId())->getIds(), ids({"00002", "00001"}));
        QVERIFY(!service->getDomainById(9999));

        QVERIFY(!service->deleteDomain(QStringLiteral("All Books")));
        QVERIFY(service->deleteDomain(QStringLiteral("one")));
        QVERIFY(!service->getDomainById(first->getId()));
        // Deleting a collection removes only the grouping; its books stay in the library.
        QCOMPARE(service->getDomainAll()->getIds().size(), 3);
        QCOMPARE(freshService()->getUserDomains().size(), 1);
    }

    // The collections tree: the library's own entries, then the user's under
    // a node; only the user's can be renamed, and through the library.
    void domainModel()
    {
        auto* service = library(ids({"00001", "00002"}));
        QVERIFY(service->setFavorite(QStringLiteral("00002"), true));
        const auto mine = service->addUserDomain(QStringLiteral("mine"), ids({"00001"}));
        service->addUserDomain(QStringLiteral("other"));
        auto model = service->getDomainModel();
        QCOMPARE(model->rowCount(), 4);
        const QVector<DomainType> kinds{DomainType::All, DomainType::Favorite, DomainType::Related,
                                        DomainType::Node};
        for (int row = 0; row < kinds.size(); ++row) {
            const QModelIndex index = model->index(row, 0);
            QCOMPARE(index.data(Vesk::DomainTypeRole).value<DomainType>(), kinds.at(row));
            // Every row of the tree, the node included, carries an id that the service can resolve
            // to an entry of the same kind.
            QCOMPARE(service->getDomainById(index.data(Vesk::IdRole).toInt())->getType(), kinds.at(row));
            QVERIFY(!(model->flags(index) & Qt::ItemIsEditable));
        }
        // Rows are added and removed below this node later on, and a plain QModelIndex is not
        // meant to be kept across such changes; a persistent one is kept up to date by the model.
        const QPersistentModelIndex node = model->index(3, 0);
        QCOMPARE(model->rowCount(node), 2);
        QModelIndex entry = service->getDomainIndex(mine);
        QCOMPARE(entry.parent(), node);
        QCOMPARE(entry.data(Qt::EditRole).toString(), QStringLiteral("mine"));
        QVERIFY(model->flags(entry) & Qt::ItemIsEditable);
        QCOMPARE(service->getDomainIndex(service->getDomainFavorite()).row(), 1);

        // Editing in the tree goes through the library's rename, so a title that another
        // collection has is refused here too.
        QVERIFY(!model->setData(entry, QStringLiteral("other")));
        QVERIFY(model->setData(entry, QStringLiteral("renamed")));
        QCOMPARE(entry.data().toString(), QStringLiteral("renamed"));
        QCOMPARE(service->getDomainById(mine->getId())->getTitle(), QStringLiteral("renamed"));
        QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("x")));
        // The other direction: a rename made on the service shows in the tree at once, with no
        // reload.
        QVERIFY(service->renameDomain(mine->getId(), QStringLiteral("again")));
        QCOMPARE(entry.data(Qt::EditRole).toString(), QStringLiteral("again"));
        QVERIFY(service->renameDomain(mine->getId(), QStringLiteral("renamed")));

        QVERIFY(service->deleteDomain(QStringLiteral("renamed")));
        QCOMPARE(model->rowCount(node), 1);
        QVERIFY(!service->getDomainIndex(mine).isValid());
        service->addUserDomain(QStringLiteral("third"));
        // The node began with "mine" and "other", fell to one entry with the deletion and is back
        // at two. The new entry comes last, in row 1.
        QCOMPARE(model->rowCount(node), 2);
        QCOMPARE(model->index(1, 0, node).data().toString(), QStringLiteral("third"));
        service->reloadDomains();
        // Asks the model for the node again, so the check does not depend on the old index
        // outliving the reload.
        QCOMPARE(model->rowCount(model->index(3, 0)), 2);
    }

    // Books leave the library with their files and every record naming
    // them; when the records cannot be written, the files come back. The
    // user's notes and page marks on them stay, for a book brought back.
    void deleteBooks()
    {
        library(ids({"00001", "00002", "00003"}));
        auto* service = LibraryService::getInstance();
        const auto volume =
            std::make_shared<Volume>(QStringLiteral("00001_001"), QStringList{QStringLiteral("متن")});
        auto note = std::make_shared<Vesk::Research::Model::Note>();
        // The range comes from the volume's own text item, which links the note to that volume. It
        // is set before the note is stored.
        QVERIFY(note->setRange(volume->itemAt(0)->getRange()));
        note->setAnnotate(QStringLiteral("یادداشت"));
        note->persistOrUpdate();
        service->addPageMark(QStringLiteral("00001_001"), 1, QString(), QStringLiteral("7"),
                             QStringLiteral("متن"));
        const auto domain = service->addUserDomain(QStringLiteral("c"), ids({"00001", "00002"}));
        service->setFavorite(QStringLiteral("00001"), true);
        service->addToRecent(ids({"00001", "00002"}));
        // The process id in the name keeps test runs at the same time from sharing the folder.
        const QString dir = QDir::tempPath() + QStringLiteral("/books-") + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(dir);
        QStringList files;
        for (const QString& id : ids({"00001", "00002", "00003"})) {
            QFile file(dir + QLatin1Char('/') + id + QStringLiteral(".mbk"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("book");
            files << file.fileName();
        }
        // Gives each series a real file, as if it had been downloaded: index 0 goes to 00001,
        // index 1 to 00002 and index 2 to 00003.
        onFile([&](Vesk::Db::Database& db) {
            for (int i = 0; i < files.size(); ++i)
                db.execute(QStringLiteral("UPDATE \"Document\" SET \"filePath\" = ?, \"downloaded\" = 1 "
                                          "WHERE \"seriesId\" = ?"),
                           {files.at(i), QStringLiteral("0000%1").arg(i + 1)});
            // Stands in for a write that fails after the files went aside.
            db.execute(QStringLiteral("CREATE TRIGGER \"refuse\" BEFORE DELETE ON \"Series\" "
                                      "WHEN old.\"id\" = '00003' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        });
        service = freshService();

        QString error;
        // 00002 could be deleted alone, but the trigger refuses 00003 and the call has to fail as
        // a whole: both files return to their places and the records of both stay.
        QVERIFY(!service->deleteBooks(ids({"00002", "00003"}), &error));
        QVERIFY(!error.isEmpty());
        for (const QString& file : files)
            QVERIFY2(QFile::exists(file), qPrintable(file));
        // Asks the same service object that failed, so its data in memory must be as unchanged as
        // the file.
        QCOMPARE(service->getDomainAll()->getIds().size(), 3);
        QCOMPARE(service->getDomainById(domain->getId())->getIds(), ids({"00001", "00002"}));
        QCOMPARE(service->getDocumentsBySeries(QStringLiteral("00002")).size(), 1);

        // Set up only after the failed call, so it counts the signals of the successful one. Two
        // books deleted together must give a single update.
        QSignalSpy updated(Vesk::ApplicationController::instance(),
                           &Vesk::ApplicationController::libraryDataUpdated);
        QVERIFY(service->deleteBooks(ids({"00001", "00002"}), &error));
        QCOMPARE(updated.count(), 1);
        QVERIFY(!QFile::exists(files.at(0)) && !QFile::exists(files.at(1)));
        // No file may be left under the name it was set aside by once the records are gone.
        QVERIFY(!QFile::exists(files.at(0) + QStringLiteral(".deleting")));
        QVERIFY(QFile::exists(files.at(2)));
        service = freshService();
        QCOMPARE(service->getDomainAll()->getIds(), ids({"00003"}));
        QVERIFY(service->getDocumentsBySeries(QStringLiteral("00001")).isEmpty());
        // The collection outlives its books: it is still found by its id and is merely empty.
        QVERIFY(service->getDomainById(domain->getId())->getIds().isEmpty());
        QVERIFY(service->getDomainFavorite()->getIds().isEmpty());
        QVERIFY(service->getRecentSeries().isEmpty());
        const auto noted = Vesk::Research::Model::Document::getInstance(QStringLiteral("00001_001"));
        QVERIFY(noted);
        const auto notes = noted->getNotes();
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first()->getAnnotate(), QStringLiteral("یادداشت"));
        const auto marks = service->getPageMarks(QStringLiteral("00001_001"));
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.first().getPageNumber(), QStringLiteral("7"));
        QDir(dir).removeRecursively();
    }
};

VESK_TEST_MAIN(LibraryDomainsTest)
#include "tst_librarydomains.moc"
