/*
 * Checks the notebook and tag trees, the upgrade of an older store, the notice of other programs'
 * writes and the search index of notes. Trees are changed through their nodes or through a
 * TreeModel, then a new root is read from the store and flattened by titles() to compare. Writes
 * of another program are played by a plain SQLite connection to the same file, while the program's
 * own go through the NoteManager instance. That instance is global, so a test puts a new one in
 * place before it touches a note, notebook or tag.
 */
#include "core/models/Roles.h"
#include "core/models/TreeModel.h"
#include "core/research/Note.h"
#include "core/research/NoteManager.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IIndexModel.h"
#include "platform/db/Database.h"
#include "search/lucene/Factory.h"
#include "tests/support/TestSupport.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <sqlcipher/sqlite3.h>

using namespace Vesk;
using Vesk::Research::NoteManager;
namespace Model = Vesk::Research::Model;

namespace {

// Stores a note with tags given by name; tags that do not exist yet are made by storing it. The
// returned object stays current, so a test can change it and store it again without reading it
// anew.
std::shared_ptr<Model::Note> storedNote(const QString& title, const std::shared_ptr<Model::NoteBook>& book,
                                        const QSet<QString>& tags = {})
{
    auto note = std::make_shared<Model::Note>(book);
    note->setTitle(title);
    note->resetTags(tags);
    note->persistOrUpdate();
    return note;
}

// Flattens what lies below a node, leaving out the node itself. Children follow their parent in
// brackets, so a holding b, which holds b1, beside c gives the two entries "a(b(b1))" and "c". A
// leaf gets no brackets.
QStringList titles(const std::shared_ptr<ITreeNode>& node)
{
    QStringList names;
    for (const auto& child : node->children())
        names << child->getTitle() +
                     (child->childCount() ? QStringLiteral("(%1)").arg(titles(child).join(',')) : QString());
    return names;
}

// Runs SQL on a connection the NoteManager knows nothing of, which makes it another program as far
// as the manager can tell. A failed check ends this function and marks the test as failed, but the
// caller goes on.
void execute(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    QVERIFY2(rc == SQLITE_OK, error);
    sqlite3_close(db);
}

// Another program's write, waiting as long as ours do for the file.
bool executeWaiting(const QString& path, const QString& sql)
{
    // The wait is up to 5000 ms for a lock held by another connection. Failure is returned and not
    // checked here, because under load a busy file is an expected outcome.
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK;
    sqlite3_busy_timeout(db, 5000);
    ok = ok && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Reads the titles from the table itself and not through the search index, so the two can be
// compared. Sorted, since neither side promises an order.
QStringList storedTitles()
{
    QStringList names;
    auto tm = NoteManager::getInstance()->getTransaction();
    for (const auto& row : tm.database().select(QStringLiteral("SELECT \"title\" FROM \"Note\"")))
        names << row.value(0).toString();
    tm.commitIfOwner();
    names.sort();
    return names;
}

} // namespace

class TestNoteTrees : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counted up before use, so the first store is notes1.db and no test meets the rows of
    // another.
    int m_files = 0;

    // Every test starts with a notes database of its own.
    QString freshStore()
    {
        const QString path = m_dir.filePath(QStringLiteral("notes%1.db").arg(++m_files));
        // Swaps the global manager. Fetch getInstance() after this call; a pointer or signal spy
        // taken earlier belongs to the former manager.
        NoteManager::setInstance(std::make_shared<NoteManager>(path));
        return path;
    }

private slots:
    void notebooksAreATreeUnderOneRoot()
    {
        freshStore();
        // A new store already holds one notebook, so the tree is not empty from the start.
        auto root = Model::NoteBook::getRoot();
        QVERIFY(root->isRoot());
        QCOMPARE(titles(root), QStringList{QStringLiteral("My Notes")});
        const int firstId = root->getChildAt(0)->data(0, IdRole).toInt();

        // A new notebook is made by the model without a name, then named in place.
        TreeModel model(root, nullptr, true);
        // With the last argument true the model shows the root as a row of its own. The notebooks
        // are therefore children of index(0, 0), not top rows.
        const QModelIndex top = model.index(0, 0);
        QVERIFY(model.insertRows(1, 1, top));
        QCOMPARE(model.rowCount(top), 2);
        // The row just inserted is found by its empty title, the only mark it has until it is
        // named.
        auto unnamed = Model::NoteBook::getNoteBook(QString());
        QVERIFY(unnamed);
        const QModelIndex made = model.index(1, 0, top);
        QCOMPARE(made.data(IdRole).toInt(), unnamed->getId());
        // Spaces around the typed name are dropped before it is stored.
        QVERIFY(model.setData(made, QStringLiteral("  فقه  ")));
        QCOMPARE(Model::NoteBook::getNoteBook(unnamed->getId())->getTitle(), QStringLiteral("فقه"));
        // Once renamed, no notebook with an empty name is left behind.
        QVERIFY(!Model::NoteBook::getNoteBook(QString()));
        QVERIFY(!model.setData(top, QStringLiteral("root"))); // the root stands for no row

        // The default notebook moves; it cannot be removed.
        auto fiqh = Model::NoteBook::getNoteBook(unnamed->getId());
        // Only one notebook is the default at a time: setting this one takes the mark from the
        // first. The checks read each notebook anew, because objects read before the change may
        // still hold the old mark.
        QVERIFY(!fiqh->isDefault());
        fiqh->setDefault();
        QCOMPARE(Model::NoteBook::getDefault()->getId(), fiqh->getId());
        QVERIFY(!Model::NoteBook::getNoteBook(firstId)->isDefault());
        QVERIFY(!Model::NoteBook::getNoteBook(fiqh->getId())->removeFromDB());
        // The default is listed first, although it was made second.
        QCOMPARE(Model::NoteBook::getNoteBooks().first()->getId(), fiqh->getId());

        // A note without notebook counts to the default one.
        auto loose = std::make_shared<Model::Note>();
        loose->persistOrUpdate();
        // The note was stored without naming a notebook, yet the count of the default one includes
        // it.
        QCOMPARE(Model::NoteBook::getNoteBook(fiqh->getId())->getNotesCount(), 1);
    }

    void removingANotebookRemovesItsNotesAlone()
    {
        freshStore();
        auto root = Model::NoteBook::getRoot();
        // Tree children come as plain tree nodes; below this root they are notebooks, which is
        // what the cast relies on.
        auto kept = std::static_pointer_cast<Model::NoteBook>(root->getChildAt(0));
        auto gone = std::static_pointer_cast<Model::NoteBook>(root->insertChild(1, QStringLiteral("b")));
        QVERIFY(gone);
        // Both notebooks hold a note with tag "t", so removing one shows whether the shared tag
        // survives on the other's note.
        const auto a = storedNote(QStringLiteral("a1"), kept, {QStringLiteral("t")});
        const auto b1 = storedNote(QStringLiteral("b1"), gone, {QStringLiteral("t")});
        const auto b2 = storedNote(QStringLiteral("b2"), gone);
        QCOMPARE(Model::NoteBook::getNoteBook(gone->getId())->getNotesCount(), 2);

        // The spy starts after the set-up, so it counts the removal alone. A notebook going with
        // two notes is one change, not three.
        QSignalSpy changed(NoteManager::getInstance(), &NoteManager::dbChanged);
        TreeModel model(root, nullptr, true);
        // Row 1 is "b": the notebook of the new store keeps row 0.
        QVERIFY(model.removeRows(1, 1, model.index(0, 0)));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!Model::NoteBook::getNoteBook(gone->getId()));
        QVERIFY(!Model::Note::getNote(b1->getId()));
        QVERIFY(!Model::Note::getNote(b2->getId()));
        QCOMPARE(Model::Note::getNote(a->getId())->getTagsStrList(), QSet<QString>{QStringLiteral("t")});
        // The open model and a root read anew must agree, so the row went from the view as well as
        // from the store.
        QCOMPARE(model.rowCount(model.index(0, 0)), 1);
        QCOMPARE(titles(Model::NoteBook::getRoot()), QStringList{QStringLiteral("My Notes")});
    }

    void tagsAreATreeTheUserKeeps()
    {
        freshStore();
        auto book = Model::NoteBook::getDefault();
        auto note = storedNote(QStringLiteral("n"), book, {QStringLiteral("اصول"), QStringLiteral("فقه")});
        auto root = Model::Tag::getRoot();
        // The names come from a set, which has no order, so the order checked here is the tree's
        // own.
        QCOMPARE(titles(root), (QStringList{QStringLiteral("اصول"), QStringLiteral("فقه")}));

        auto fiqh = std::static_pointer_cast<Model::Tag>(root->getChildAt(1));
        auto sub = std::static_pointer_cast<Model::Tag>(fiqh->insertChild(0, QStringLiteral("عبادات")));
        QVERIFY(sub);
        // The name is taken at the top level, and that bars it under another parent too:
        // uniqueness holds for the whole tree, not for each branch.
        QVERIFY(!fiqh->insertChild(0, QStringLiteral("اصول"))); // names are unique
        QCOMPARE(titles(Model::Tag::getRoot()),
                 (QStringList{QStringLiteral("اصول"), QStringLiteral("فقه(عبادات)")}));
        // Renaming is held to the same uniqueness as inserting, and a refused name leaves the tag
        // as it was.
        QVERIFY(!sub->setData(QStringLiteral("اصول"), 0, Qt::EditRole));
        QVERIFY(sub->setData(QStringLiteral("نماز"), 0, Qt::EditRole));
        QCOMPARE(Model::Tag::getTag(sub->getId())->getTitle(), QStringLiteral("نماز"));

        // A tag no note carries any more stays in the tree.
        note->resetTags({QStringLiteral("اصول")});
        note->persistOrUpdate();
        QCOMPARE(titles(Model::Tag::getRoot()),
                 (QStringList{QStringLiteral("اصول"), QStringLiteral("فقه(نماز)")}));

        // Removing a tag takes its sub-tags and leaves the notes with their other tags.
        note->resetTags({QStringLiteral("اصول"), QStringLiteral("نماز")});
        // The second name belongs to an existing sub-tag. The note is tied to that one by name,
        // and no new tag appears at the top.
        note->persistOrUpdate();
        QVERIFY(Model::Tag::getTag(fiqh->getId())->removeFromDB());
        QCOMPARE(titles(Model::Tag::getRoot()), QStringList{QStringLiteral("اصول")});
        // The sub-tag went with its parent, so the note loses it too, though it never carried the
        // parent at this point.
        QCOMPARE(Model::Note::getNote(note->getId())->getTagsStrList(),
                 QSet<QString>{QStringLiteral("اصول")});
        // The root stands for the whole tree and not for a stored tag, so it cannot be removed.
        QVERIFY(!Model::Tag::getRoot()->removeFromDB());
    }

    // A tag dragged onto another goes under it, as the tree view drives the
    // model: the drop stores the move, then the view removes the dragged
    // row, which must not delete the tag it moved. A tag cannot go into its
    // own subtree or where it already is.
    void tagsAreMovedByDragAndDrop()
    {
        freshStore();
        const auto note = storedNote(QStringLiteral("n"), Model::NoteBook::getDefault(),
                                     {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        auto b = Model::Tag::getTag(QStringLiteral("b"));
        QVERIFY(b->insertChild(0, QStringLiteral("b1")));
        TreeModel model(Model::Tag::getRoot(), nullptr, true);
        QVERIFY(model.supportedDragActions() & Qt::MoveAction);
        const QModelIndex top = model.index(0, 0);
        // The rows are a, b and c in that order, which is why b is taken from row 1 below.
        QCOMPARE(model.rowCount(top), 3);
        const QModelIndex a = model.index(0, 0, top);
        const QModelIndex bRow = model.index(1, 0, top);
        const QModelIndex b1 = model.index(0, 0, bRow);
        QCOMPARE(b1.data().toString(), QStringLiteral("b1"));
        QVERIFY(model.flags(a) & Qt::ItemIsDragEnabled);
        QVERIFY(!(model.flags(top) & Qt::ItemIsDragEnabled));
        QVERIFY(model.flags(top) & Qt::ItemIsDropEnabled);

        // The caller owns the mime data that mimeData() makes, hence the unique pointer.
        std::unique_ptr<QMimeData> dragB(model.mimeData({bRow}));
        QVERIFY(dragB);
        // Row -1 means dropped on the item given as parent and not between its children. Here that
        // parent is b1, which lies inside the dragged b.
        QVERIFY(!model.canDropMimeData(dragB.get(), Qt::MoveAction, -1, 0, b1)); // into itself
        QVERIFY(!model.canDropMimeData(dragB.get(), Qt::MoveAction, -1, 0, top)); // already there
        // Target a would do for a move, but a tag cannot be copied.
        QVERIFY(!model.canDropMimeData(dragB.get(), Qt::CopyAction, -1, 0, a));
        // An invalid index is the empty space outside the root row; going to the top level needs a
        // drop on the root itself.
        QVERIFY(!model.canDropMimeData(dragB.get(), Qt::MoveAction, -1, 0, QModelIndex()));

        QSignalSpy changed(NoteManager::getInstance(), &NoteManager::dbChanged);
        QVERIFY(model.canDropMimeData(dragB.get(), Qt::MoveAction, -1, 0, a));
        QVERIFY(model.dropMimeData(dragB.get(), Qt::MoveAction, -1, 0, a));
        QCOMPARE(changed.count(), 1);
        // The old row of b is still in the model after the drop, at row 1, and is removed here as
        // a view would do. The store already has b under a, so only the row may go.
        QVERIFY(model.removeRows(bRow.row(), 1, top));
        QCOMPARE(titles(Model::Tag::getRoot()), (QStringList{QStringLiteral("a(b(b1))"), QStringLiteral("c")}));
        QCOMPARE(Model::Note::getNote(note->getId())->getTagsStrList(),
                 (QSet<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

        // Back to the top: dropped on the root.
        model.setRoot(Model::Tag::getRoot());
        // The new root makes the earlier indexes useless, so b is looked up again from the outside
        // in: root row, then a, then b.
        const QModelIndex bUnderA = model.index(0, 0, model.index(0, 0, model.index(0, 0)));
        QCOMPARE(bUnderA.data().toString(), QStringLiteral("b"));
        std::unique_ptr<QMimeData> again(model.mimeData({bUnderA}));
        // Dropped at row 0, yet b comes back between a and c: the tree keeps its own order,
        // whatever the place of the drop.
        QVERIFY(model.dropMimeData(again.get(), Qt::MoveAction, 0, 0, model.index(0, 0)));
        QCOMPARE(titles(Model::Tag::getRoot()),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b(b1)"), QStringLiteral("c")}));

        // Other data is refused.
        QMimeData text;
        // The text is the name of a real tag, which shows that a matching name is not enough; the
        // data must be the model's own.
        text.setText(QStringLiteral("b"));
        QVERIFY(!model.canDropMimeData(&text, Qt::MoveAction, -1, 0, model.index(0, 0)));
    }

    void upgradesAVersionTwoStore()
    {
        // A store as the reader kept it before notebooks had a default and
        // tags a parent; nothing of it may be lost.
        const QString path = m_dir.filePath(QStringLiteral("old.db"));
        // The notebook table has no default mark and the tag table no parent. The user_version of
        // 2 at the end is what marks the store as the older layout.
        execute(
            path,
            "CREATE TABLE \"Document\" (\"id\" TEXT NOT NULL PRIMARY KEY, \"lastRemoveTime\" INTEGER NULL);"
            "CREATE TABLE \"Note\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"version\" INTEGER "
            "NOT NULL,"
            " \"createTime\" INTEGER NOT NULL, \"documentId\" TEXT NULL, \"storyType\" INTEGER NULL,"
            " \"storyName\" TEXT NULL, \"startItemSerialNo\" INTEGER NULL, \"startOffset\" INTEGER NULL,"
            " \"endItemSerialNo\" INTEGER NULL, \"endOffset\" INTEGER NULL, \"title\" TEXT NOT NULL DEFAULT "
            "'',"
            " \"text\" TEXT NOT NULL DEFAULT '', \"annotate\" TEXT NOT NULL DEFAULT '', \"color\" TEXT NULL,"
            " \"noteBookId\" INTEGER NOT NULL DEFAULT 0);"
            "CREATE TABLE \"NoteBook\" (\"id\" INTEGER NOT NULL PRIMARY KEY, \"title\" TEXT NOT NULL);"
            "CREATE TABLE \"Tag\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"name\" TEXT NOT NULL "
            "UNIQUE);"
            "CREATE TABLE \"NoteTag\" (\"noteId\" INTEGER NOT NULL, \"tagId\" INTEGER NOT NULL,"
            " PRIMARY KEY (\"noteId\", \"tagId\"));"
            "INSERT INTO \"Document\" VALUES ('00020_001', NULL);"
            "INSERT INTO \"NoteBook\" VALUES (3, 'first'), (5, 'second');"
            "INSERT INTO \"Tag\" VALUES (7, 'tag');"
            "INSERT INTO \"Note\" (\"id\", \"version\", \"createTime\", \"documentId\", \"title\", "
            "\"noteBookId\")"
            " VALUES (11, 1, 0, '00020_001', 'kept', 5);"
            "INSERT INTO \"NoteTag\" VALUES (11, 7);"
            "PRAGMA user_version = 2;");
        NoteManager::setInstance(std::make_shared<NoteManager>(path));
        // No default was stored, so the first notebook gets the mark, even though the only note
        // lies in notebook 5.
        QCOMPARE(Model::NoteBook::getDefault()->getId(), 3);
        QCOMPARE(titles(Model::NoteBook::getRoot()),
                 (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        QCOMPARE(titles(Model::Tag::getRoot()), QStringList{QStringLiteral("tag")});
        // Ids survive the upgrade: note 11 still points to notebook 5 and carries tag 7.
        const auto note = Model::Note::getNote(11);
        QVERIFY(note);
        QCOMPARE(note->getTitle(), QStringLiteral("kept"));
        QCOMPARE(note->getNoteBook()->getId(), 5);
        QCOMPARE(note->getTagsStrList(), QSet<QString>{QStringLiteral("tag")});
        const auto books = Model::Document::getAllReferenced();
        QCOMPARE(books.size(), 1);
        QCOMPARE(books.first()->getTitle(), QStringLiteral("00020_001")); // no title known yet
    }

    void changesOfOtherProgramsAreAnnounced()
    {
        const QString path = freshStore();
        auto* manager = NoteManager::getInstance();
        Model::NoteBook::getDefault(); // this program has read the notes
        QSignalSpy changed(manager, &NoteManager::dbChanged);
        // Nothing has been written since the notes were read, so there is nothing to announce.
        QVERIFY(!manager->checkOtherPrograms());

        // Another program's connection to the same file.
        execute(path, "INSERT INTO \"NoteBook\" (\"title\", \"isDefault\") VALUES ('elsewhere', 0);");
        QVERIFY(manager->checkOtherPrograms());
        QCOMPARE(changed.count(), 1);
        QVERIFY(Model::NoteBook::getNoteBook(QStringLiteral("elsewhere")));
        // A change is reported once; the check before this one has already taken note of it.
        QVERIFY(!manager->checkOtherPrograms());

        // This program's own writes are announced where they are made, once.
        Model::NoteBook::getRoot()->insertChild(0, QStringLiteral("here"));
        // The count goes from 1 to 2 through the insert itself. The check after it must not
        // announce the same write a second time.
        QCOMPARE(changed.count(), 2);
        QVERIFY(!manager->checkOtherPrograms());
    }

    // The manager's connections on other threads are this program too: only
    // what another program commits is announced, also when both wrote.
    void onlyOtherProgramsCommitsAreAnnounced_data()
    {
        // Each row lists writes in order, as "own", "other", "none" for a commit that touches no
        // row, or "undone" for a write rolled back. One "other" anywhere makes the outcome true,
        // whatever stands around it.
        QTest::addColumn<QStringList>("writes"); // in order
        QTest::addColumn<bool>("announced");
        QTest::newRow("own, on a thread") << QStringList{"own"} << false;
        QTest::newRow("own, twice") << QStringList{"own", "own"} << false;
        QTest::newRow("own, changing nothing") << QStringList{"none"} << false;
        QTest::newRow("another program") << QStringList{"other"} << true;
        QTest::newRow("own, then another") << QStringList{"own", "other"} << true;
        QTest::newRow("another, then own") << QStringList{"other", "own", "own"} << true;
        QTest::newRow("own changing nothing, then another") << QStringList{"none", "other"} << true;
        QTest::newRow("own rolled back, then another") << QStringList{"undone", "other"} << true;
    }
    void onlyOtherProgramsCommitsAreAnnounced()
    {
        QFETCH(QStringList, writes);
        QFETCH(bool, announced);
        const QString path = freshStore();
        auto* manager = NoteManager::getInstance();
        Model::NoteBook::getDefault(); // this program has read the notes
        QVERIFY(!manager->checkOtherPrograms());

        // Written through the manager on a thread of its own, as workers do.
        const auto write = [manager](const QString& sql, bool commit = true) {
            // With commit false the transaction object goes out of scope uncommitted, which rolls
            // the write back.
            auto tm = manager->getTransaction();
            tm.database().execute(sql);
            if (commit)
                tm.commitIfOwner();
        };
        const auto writeOnThread = [&write](const QString& sql) {
            bool written = false;
            // The thread is joined before the function returns, so writes keep the order of the
            // data row and the result can be read without a lock. Exceptions are caught inside,
            // because one leaving a thread would end the program.
            std::thread([&] {
                try {
                    write(sql);
                    written = true;
                } catch (const std::exception&) {
                }
            }).join();
            return written;
        };
        for (const QString& kind : qAsConst(writes)) {
            if (kind == QLatin1String("other"))
                execute(path, "INSERT INTO \"NoteBook\" (\"title\", \"isDefault\") VALUES ('other', 0);");
            else if (kind == QLatin1String("own"))
                QVERIFY(writeOnThread(
                    QStringLiteral("INSERT INTO \"NoteBook\" (\"title\", \"isDefault\") VALUES ('own', 0)")));
            else if (kind == QLatin1String("undone")) {
                // Then a commit on the same connection that changes nothing.
                write(
                    QStringLiteral("INSERT INTO \"NoteBook\" (\"title\", \"isDefault\") VALUES ('gone', 0)"),
                    false);
                // No row has the id -1, so this commits without changing anything. Both writes run
                // on the test's own thread, unlike the others, so that they share a connection.
                write(QStringLiteral("DELETE FROM \"NoteBook\" WHERE \"id\" = -1"));
            } else
                QVERIFY(writeOnThread(QStringLiteral("DELETE FROM \"NoteBook\" WHERE \"id\" = -1")));
        }
        QCOMPARE(manager->checkOtherPrograms(), announced);
        // Asked again at once, the answer is no in every row: the first check has moved the mark
        // forward.
        QVERIFY(!manager->checkOtherPrograms());
        // A real change by this program after the check, to see that earlier foreign commits do
        // not make it look foreign as well.
        QVERIFY(writeOnThread(
            QStringLiteral("UPDATE \"NoteBook\" SET \"title\" = 'later' WHERE \"isDefault\" = 1")));
        QVERIFY(!manager->checkOtherPrograms());
    }

    // Notes written on worker threads while the check for other programs'
    // changes syncs on this one: the index ends holding the stored notes.
    void searchIndexKeepsUpWithWritesOnEveryThread()
    {
        const QString path = freshStore();
        // The engine has to be in place before the indexer is asked for. The slot is global and is
        // emptied again at the end of the test.
        Search::IAbstractFactory::setInstance(Search::LucenePlusPlus::Factory::instance());
        auto* manager = NoteManager::getInstance();
        const auto book = Model::NoteBook::getDefault();
        Search::IIndexModel* index = manager->getSearchIndexer();
        QVERIFY(index);
        QCOMPARE(index->rowCount(), 0);

        // At most 4 x 15 = 60 notes come from the writers and 15 from the other program; any that
        // find the file busy are left out.
        constexpr int kWriters = 4;
        constexpr int kNotes = 15;
        std::atomic<int> running{kWriters};
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) {
            // The number w is copied, because the loop changes it while the thread runs. The rest
            // is taken by reference and outlives the threads, which are joined below.
            writers.emplace_back([&, w] {
                for (int n = 0; n < kNotes; ++n) {
                    try {
                        storedNote(QStringLiteral("w%1n%2").arg(w).arg(n), book);
                    } catch (const std::exception&) {
                        // Busy: the note is not stored, and need not be indexed.
                    }
                }
                // Reached even when notes failed, since each failure is caught inside the loop.
                // Otherwise the loop on the main thread would never end.
                --running;
            });
        }
        // Runs until the last writer is done: the first 15 rounds also write as another program,
        // later ones only check. The result of a write is ignored, as a busy one is simply not
        // stored.
        for (int n = 0; running > 0; ++n) {
            if (n < kNotes)
                executeWaiting(path, QStringLiteral("INSERT INTO \"Note\" (\"version\", \"createTime\", "
                                                    "\"title\") VALUES (1, 0, 'other%1')")
                                         .arg(n));
            manager->checkOtherPrograms();
        }
        for (std::thread& writer : writers)
            writer.join();
        // One more check after the writers have ended, to bring in what was committed after the
        // last round.
        manager->checkOtherPrograms();

        const QStringList stored = storedTitles();
        // The other program stores 15 notes at most, so more than 15 proves that writers got
        // through too and the comparison is not an empty one.
        QVERIFY(stored.size() > kNotes);
        QStringList indexed;
        for (int row = 0; row < index->rowCount(); ++row)
            indexed << index->index(row, 0).data().toString();
        indexed.sort();
        QCOMPARE(indexed, stored);
        Search::IAbstractFactory::setInstance(nullptr);
    }
};

VESK_TEST_MAIN(TestNoteTrees)
#include "tst_notetrees.moc"
