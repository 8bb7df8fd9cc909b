// The phrase-index store: its file, the import of a volume's sources, removal
// of books, and the index table the pages show.

#include "document/odb/PhraseIndex/PhraseIndexEntities.h"
#include "document/odb/PhraseIndex/PhraseIndexFactory.h"
#include "document/odb/PhraseIndex/PhraseIndexModel.h"
#include "tests/support/TestSupport.h"
#include "tools/phraseindexbuilder/PhraseIndexBuilder.h"

#include "core/base/NativeMessage.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "core/text/Quran.h"
#include "core/text/TextPreProcess.h"
#include "platform/db/Database.h"
#include "platform/db/SchemaCatalog.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Vesk::Document::ODB::PhraseIndex;
using Vesk::Tools::PhraseAddress;
using Vesk::Tools::PhraseEntry;

namespace {

// Every row of the store, ids left out, so that two imports compare.
QStringList contents()
{
    // "Index" is quoted because it is an SQL keyword. The LEFT JOIN keeps indices that have no
    // verse row, such as poems, with empty surah and ayah fields. The fixed sort order lets two
    // snapshots be compared as plain lists.
    auto db = Factory::instance()->getDB();
    QStringList rows;
    for (const auto& r : db->select(QStringLiteral(
             "SELECT c.name, c.hasLanguage, i.typeid, i.language, i.title, i.normalizedTitle, "
             "a.surahNumber, a.ayahNumber FROM \"Index\" i JOIN Category c ON c.id = i.categoryId "
             "LEFT JOIN AyahIndex a ON a.id = i.id ORDER BY c.name, i.title")))
        rows << QStringLiteral("index|") + QVariant(r.toList()).toStringList().join(QLatin1Char('|'));
    // The numbers in ORDER BY are column positions: title, book, volume, section, page and offset.
    // The tables' own row order may change when rows are deleted and written again, so it cannot
    // be relied on.
    for (const auto& r : db->select(QStringLiteral(
             "SELECT i.title, d.bookId, d.volume, d.section, d.startPage, d.startOffset, d.textLength "
             "FROM Address d JOIN \"Index\" i ON i.id = d.indexId ORDER BY 1, 2, 3, 4, 5, 6")))
        rows << QStringLiteral("address|") + QVariant(r.toList()).toStringList().join(QLatin1Char('|'));
    for (const auto& r : db->select(QStringLiteral("SELECT name, hasLanguage FROM Category ORDER BY name")))
        rows << QStringLiteral("category|") + QVariant(r.toList()).toStringList().join(QLatin1Char('|'));
    return rows;
}

// Fixtures that cannot be written leave nothing to test.
void require(bool ok)
{
    // qFatal ends the whole run. QVERIFY would not do in writeSoundFolder, because it leaves the
    // function with a bare return and that one returns a QString.
    if (!ok)
        qFatal("a fixture could not be written");
}

// Reads the first column of the first row as a number, which suits count(*): such a query yields
// one row even for an empty table.
int scalar(const QString& sql)
{
    return Factory::instance()->getDB()->select(sql).value(0).value(0).toInt();
}

} // namespace

// Tests the phrase-index store through the shared Factory. Each test, and each row of a
// data-driven one, starts from init(): no store file, no collected messages and a fresh edition
// configuration. The Quran database and the source folders last for the whole run, so a test that
// moves the Quran database must put it back, and each test names its source folders differently.
class PhraseIndexTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Filled by the handler that initTestCase installs and emptied by init(), so a test sees just
    // the messages of its own run.
    QStringList m_messages;

    QString sources(const QString& name) const { return m_root.filePath(QStringLiteral("sources/") + name); }

    // A verse file and a poem file, as a volume of a book brings them.
    QString writeSoundFolder(const QString& name)
    {
        // The first number of an address is the id of the entry it belongs to. Ayat.db thus has
        // two addresses for 112:1 and one each for 1:2 and 2:255; Poem.db has one for each of its
        // three entries. The verse entries carry no title, as the import takes their text from the
        // Quran database. Many counts below rest on these figures.
        const QString folder = sources(name);
        require(Vesk::Tools::writePhraseSource(folder + QStringLiteral("/Ayat.db"),
                                                      {{1, {}, {}, 112, 1}, {2, {}, {}, 1, 2}, {3, {}, {}, 2, 255}},
                                                      {{1, 1, 3, 10, 14}, {1, 2, 7, 0, 14}, {2, 1, 4, 5, 20},
                                                       {3, 1, 1, 0, 5}}));
        require(Vesk::Tools::writePhraseSource(
            folder + QStringLiteral("/Poem.db"),
            {{1, QStringLiteral("بی‌نام"), QString()}, {2, QStringLiteral("بیت یکم"), QStringLiteral("fa")},
             {3, QStringLiteral("First line"), QStringLiteral("en")}},
            {{1, 1, 2, 0, 6}, {2, 1, 2, 10, 7}, {3, 3, 9, 1, 10}}));
        return folder;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        Vesk::Settings::setApplicationDirPath(m_root.path());
        QVERIFY(Vesk::Tools::writeQuranDatabase(Vesk::Settings::getQuranDataBaseFileFullPath(),
                                                Vesk::Tools::sampleVerses()));
        // Collects messages instead of showing them, so that a test can count them and read their
        // text. The handler captures this and is set once for the whole run.
        Vesk::NativeMessage::setHandler(
            [this](const QString& caption, const QString& text) { m_messages << caption + QLatin1Char(':') + text; });
    }

    void init()
    {
        // The connection is shared by the tests and must be closed before its file is removed; an
        // open one would go on using the old file, or on Windows keep it from being deleted.
        Factory::instance()->closeDB();
        QFile::remove(Vesk::Settings::getPhraseIndicesDbPath());
        m_messages.clear();
        auto config = std::make_shared<Vesk::AppConfig>(QStringLiteral("/nonexistent/edition.ini"));
        // The list sets the order of the categories, not their numbers: 0, 2, 1 comes out below as
        // Ayat, Poem, Hadith. The flag is what isExclusive() reports, here true for Ayat alone.
        config->setPhraseIndexCategories({{0, true}, {2, false}, {1, false}});
        Vesk::AppConfig::setInstance(config);
    }

    void newFileHasTheSchema()
    {
        QCOMPARE(Vesk::Db::SchemaCatalog::entries(QStringLiteral("PhraseIndices")),
                 (QStringList{"Address", "Category", "Index"}));
        // This must be asked before getDB(), since getDB() is what creates the file.
        QVERIFY(!Factory::instance()->dataExists());
        QVERIFY(Factory::instance()->getDB());
        QVERIFY(Factory::instance()->dataExists());
        // Names that begin with sqlite_ belong to SQLite itself, such as its automatic indexes,
        // and are left out of the comparison.
        const auto rows = Factory::instance()->getDB()->select(
            QStringLiteral("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name"));
        QStringList names;
        for (const auto& r : rows)
            names << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
        QCOMPARE(names, QStringList({"table Address", "index Address_bookId_i", "index Address_indexId_i",
                                     "table AyahIndex", "table Category", "index Category_name_i", "table Index",
                                     "index Index_categoryId_i", "index Index_language_i",
                                     "index Index_normalizedTitle_i"}));
        // Deleting a category takes its indices, their verse rows and addresses.
        Factory::instance()->importVolume(writeSoundFolder(QStringLiteral("cascade")), QStringLiteral("B1"), 1);
        auto db = Factory::instance()->getDB();
        auto tm = Factory::instance()->getTransaction();
        // Before this the store has six addresses: three of verses, as 2:255 was not imported, and
        // three of poems. The verse rows must go with their category, which leaves the poems'
        // three.
        db->execute(QStringLiteral("DELETE FROM Category WHERE name = 'Ayat'"));
        tm.commitIfOwner();
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM AyahIndex")), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Address")), 3);
    }

    // A new file is made with the edition's categories in the same commit,
    // so that the first reading of them (as the reader's window does) finds
    // them and writes nothing.
    void newFileHoldsItsCategories()
    {
        // Reads the change counter in the SQLite file header, four big-endian bytes at offset 24,
        // which goes up when a transaction that wrote to the file commits. A file that cannot be
        // read gives an empty array, which matches no expected value.
        const auto changeCounter = [] {
            QFile file(Vesk::Settings::getPhraseIndicesDbPath());
            return file.open(QIODevice::ReadOnly) && file.seek(24) ? file.read(4).toHex() : QByteArray();
        };
        QVERIFY(Factory::instance()->getDB());
        // A count of 1 means one writing commit so far, so the tables and the categories went in
        // together. Creating them in two transactions would give 2 here.
        QCOMPARE(changeCounter(), QByteArray("00000001"));
        const auto rows = Factory::instance()->getDB()->select(
            QStringLiteral("SELECT name, hasLanguage FROM Category ORDER BY id"));
        QStringList names;
        for (const auto& r : rows)
            names << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
        // Sorting by id shows that the rows were written in the edition's order. The 0 is
        // hasLanguage, which stays off until an entry with a language is imported.
        QCOMPARE(names, QStringList({"Ayat 0", "Poem 0", "Hadith 0"}));

        const auto categories = Factory::instance()->getCategories();
        QCOMPARE(categories.size(), 3);
        QCOMPARE(categories[0]->getName(), QStringLiteral("Ayat"));
        QVERIFY(categories[0]->isExclusive() && !categories[2]->isExclusive());
        // The counter has not moved, so getCategories() found its rows and committed no write.
        QCOMPARE(changeCounter(), QByteArray("00000001"));
    }

    // Listing makes again a category the file lost, in the edition's order,
    // and leaves the stored ones as they are.
    void listingMakesOnlyMissingCategories()
    {
        auto factory = Factory::instance();
        QVERIFY(factory->getDB());
        // Kept to show later that Poem is still the same row and was not deleted and made again.
        const int poem = scalar(QStringLiteral("SELECT id FROM Category WHERE name = 'Poem'"));
        {
            // The inner block ends the transaction object before getCategories() runs, because the
            // listing has to write the missing category itself.
            auto tm = factory->getTransaction();
            factory->getDB()->execute(QStringLiteral("DELETE FROM Category WHERE name = 'Ayat'"));
            tm.commitIfOwner();
        }
        const auto categories = factory->getCategories();
        QStringList names;
        for (const auto& c : categories)
            names << c->getName();
        // Ayat is now the row written last, yet it is listed first: the order comes from the
        // configuration and not from the order of insertion.
        QCOMPARE(names, QStringList({"Ayat", "Poem", "Hadith"}));
        QVERIFY(categories[0]->isExclusive() && !categories[1]->isExclusive());
        QCOMPARE(categories[1]->getId(), poem);
        // The object handed out must carry the id of the row just stored. Together with the count
        // of 3 this also rules out a second Ayat row.
        QCOMPARE(scalar(QStringLiteral("SELECT id FROM Category WHERE name = 'Ayat'")),
                 categories[0]->getId());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Category")), 3);
    }

    // A file whose making failed at its first commit is not left to pass as
    // the store: nothing stays, and the next opening makes it whole.
    void failedCreationLeavesNoStore()
    {
        const QString path = Vesk::Settings::getPhraseIndicesDbPath();
        // The commit cannot write its journal where a folder stands.
        QVERIFY(QDir().mkpath(path + QStringLiteral("-journal")));
        QVERIFY(!Factory::instance()->getDB());
        QVERIFY(!Factory::instance()->dataExists());
        QVERIFY(!QFile::exists(path));
        // Nothing but the obstacle changes between the two openings. There is no closeDB() here,
        // so the factory must not hold on to the failed attempt.
        QVERIFY(QDir(path + QStringLiteral("-journal")).removeRecursively());
        QVERIFY(Factory::instance()->getDB());
        QVERIFY(Factory::instance()->dataExists());
        // The second attempt must bring the categories as well as the tables.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Category")), 3);
    }

    // Files that an earlier failed making left, and a store in use, as the
    // next start finds them: only a file without tables gets them made, and
    // until then it is no store, so that the start takes the library's
    // books into it.
    void openingMakesTheTablesOfABareFileOnly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("exists"); // as the start sees it before opening
        QTest::newRow("empty file") << "empty" << false;
        QTest::newRow("file without tables") << "bare" << false;
        QTest::newRow("store with indices") << "store" << true;
    }
    void openingMakesTheTablesOfABareFileOnly()
    {
        QFETCH(QString, kind);
        QFETCH(bool, exists);
        const QString path = Vesk::Settings::getPhraseIndicesDbPath();
        QStringList before;
        if (kind == QLatin1String("store")) {
            Factory::instance()->importVolume(writeSoundFolder(QStringLiteral("kept")), QStringLiteral("B1"),
                                              1);
            before = contents();
            // Closing makes the getDB() below open the file anew, as a program start would,
            // instead of handing back the connection in use.
            Factory::instance()->closeDB();
        } else {
            QFile file(path);
            // Opening for writing and closing again leaves a file of zero bytes, which SQLite
            // accepts as an empty database.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            // Setting user_version makes SQLite write its header, so this file has a size and is a
            // valid database but still has no tables. Neither the file's presence nor its size can
            // therefore tell a store from a bare file.
            if (kind == QLatin1String("bare"))
                Vesk::Db::Database::open(path, Vesk::Db::Database::ReadWrite)
                    ->execute(QStringLiteral("PRAGMA user_version = 7"));
        }
        QCOMPARE(Factory::instance()->dataExists(), exists);
        QVERIFY(Factory::instance()->getDB());
        QVERIFY(Factory::instance()->dataExists());
        // An existing store must keep its rows through the opening; a bare file must come out like
        // a new one, with the three configured categories.
        if (kind == QLatin1String("store"))
            QCOMPARE(contents(), before);
        else
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Category")), 3);
    }

    void importsCategoriesIndicesAndAddresses()
    {
        auto factory = Factory::instance();
        QSignalSpy changed(factory.get(), &Vesk::Document::PhraseIndex::IFactory::dataChanged);
        factory->importVolume(writeSoundFolder(QStringLiteral("sound")), QStringLiteral("B1"), 1);
        // One signal for the whole volume, although the folder holds two source files.
        QCOMPARE(changed.count(), 1);
        QVERIFY(m_messages.isEmpty());

        const auto categories = factory->getCategories();
        QCOMPARE(categories.size(), 3);
        QCOMPARE(categories[0]->getName(), QStringLiteral("Ayat"));
        QVERIFY(categories[0]->isAyah() && categories[0]->isExclusive() && !categories[0]->hasLanguage());
        QCOMPARE(categories[1]->getName(), QStringLiteral("Poem"));
        // The first entry with a language turns the category's language on.
        QVERIFY(categories[1]->hasLanguage() && !categories[1]->isExclusive());
        QCOMPARE(categories[2]->getName(), QStringLiteral("Hadith")); // configured, made on demand

        // Surah 2 has no verse in our Quran database: the join skips it.
        const auto verses = categories[0]->getIndices();
        QCOMPARE(verses.size(), 2);
        // getIndices() gives 112:1 before 1:2, as the source has them. The Quran's order comes
        // from sorting the table model, which indexTableFiltersAndSorts checks.
        auto ikhlas = std::dynamic_pointer_cast<AyahIndex>(verses[0]);
        QVERIFY(ikhlas);
        QCOMPARE(ikhlas->getSurahNumber(), 112);
        // The key is surah times 10000 plus ayah: 112 × 10000 + 1 = 1120001. The same rule gives
        // 10002 for 1:2, which therefore sorts first.
        QCOMPARE(ikhlas->getSortData(), QVariant(1120001));
        // The title is the verse's text followed by the surah name and ayah number between ornate
        // brackets, U+FD3F and U+FD3E, with the number in the digits of the default locale.
        QCOMPARE(ikhlas->getTitle(),
                 QStringLiteral("قل هو الله أحد %1%2 %3%4")
                     .arg(QChar(0xFD3F), Vesk::getQuranSurahName(112, true),
                          Vesk::Utility::TextPreProcess::localizeDigit(QStringLiteral("1"), QLocale()),
                          QChar(0xFD3E)));
        // The normalised form ends with the plain number, without the bracket that closes the
        // title.
        QVERIFY(ikhlas->getNormalizedTitle().endsWith(QStringLiteral(" 1")));
        // With no books given both addresses of 112:1 come back; a set naming a book that does not
        // cite the verse gives none.
        QCOMPARE(ikhlas->getAddresses({}).size(), 2);
        QCOMPARE(ikhlas->getAddresses({QStringLiteral("other")}).size(), 0);

        // Indices made before the language was switched on keep language 0.
        QMap<QString, int> languages;
        for (const auto& index : categories[1]->getIndices())
            languages[index->getTitle()] = index->getLanguage();
        QCOMPARE(languages.value(QStringLiteral("بی‌نام")), 0);
        QCOMPARE(languages.value(QStringLiteral("بیت یکم")), int(Vesk::Document::PhraseIndex::Persian));
        QCOMPARE(languages.value(QStringLiteral("First line")), int(Vesk::Document::PhraseIndex::English));
        QCOMPARE(categories[1]->getBooks(Vesk::Document::PhraseIndex::English).size(), 1);

        // The same volume again replaces its rows; another volume adds to them.
        const QStringList once = contents();
        factory->importVolume(sources(QStringLiteral("sound")), QStringLiteral("B1"), 1);
        QCOMPARE(contents(), once);
        factory->importVolume(sources(QStringLiteral("sound")), QStringLiteral("B1"), 2);
        // Six for each volume: two for 112:1, one for 1:2 and three for the poems. The address of
        // 2:255 was dropped with its verse.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Address WHERE volume = 1")), 6);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Address WHERE volume = 2")), 6);
        // Still two verses and three poem lines: the second volume adds addresses to the indices
        // that are there and makes no new ones.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM \"Index\"")), 5);
    }

    // A file the import cannot read, one without its tables, or a verse file
    // without the Quran database: a message, an exception, and the store as
    // it was.
    void failedImportChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged file") << "damaged" << "Phrase index source cannot be read";
        QTest::newRow("missing table") << "partial" << "Phrase index source cannot be read";
        QTest::newRow("no Quran database") << "noquran" << "Quran DB Not Found in path: ";
    }

    void failedImportChangesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        auto factory = Factory::instance();
        // The store is filled first, so that comparing it before and after the failure says more
        // than that it stayed empty.
        factory->importVolume(writeSoundFolder(QStringLiteral("before")), QStringLiteral("B1"), 1);
        const QStringList before = contents();

        const QString folder = writeSoundFolder(fault);
        // "Zeta" sorts last, so that the folder's good files are read first.
        if (fault == QLatin1String("damaged"))
            QVERIFY(Vesk::Testing::writeTestFile(folder + QStringLiteral("/Zeta.db"),
                                                 QByteArray(4096, '\x5a')));
        if (fault == QLatin1String("partial")) {
            QVERIFY(Vesk::Tools::writePhraseSource(folder + QStringLiteral("/Zeta.db"),
                                                   {{1, QStringLiteral("t"), QString()}}, {}));
            auto db = Vesk::Db::Database::open(folder + QStringLiteral("/Zeta.db"), Vesk::Db::Database::ReadWrite);
            // The file stays a valid database that opens normally, so this fault shows up later
            // than that of the damaged file, when the missing table is read.
            db->execute(QStringLiteral("DROP TABLE IndexAddress"));
        }
        const QString quran = Vesk::Settings::getQuranDataBaseFileFullPath();
        if (fault == QLatin1String("noquran"))
            QVERIFY(QFile::rename(quran, quran + QStringLiteral(".away")));

        // Created after the first import, so that the signal of that one is not counted.
        QSignalSpy changed(factory.get(), &Vesk::Document::PhraseIndex::IFactory::dataChanged);
        bool thrown = false;
        try {
            factory->importVolume(folder, QStringLiteral("B1"), 1);
        } catch (const std::exception& e) {
            // Just the start is compared, as details may follow; the Quran message, for one, ends
            // where a path is to come. An exception with another text leaves thrown false and
            // fails the test too.
            thrown = QString::fromUtf8(e.what()).startsWith(message);
        }
        // Put back before the checks below: a failing QVERIFY returns at once, and the tests that
        // follow would then run without their Quran database.
        if (fault == QLatin1String("noquran"))
            QVERIFY(QFile::rename(quran + QStringLiteral(".away"), quran));
        QVERIFY(thrown);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().contains(message), qPrintable(m_messages.first()));
        QCOMPARE(contents(), before);
        // The store works on after the failure.
        factory->importVolume(sources(QStringLiteral("before")), QStringLiteral("B2"), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT count(DISTINCT bookId) FROM Address")), 2);
    }

    // A source named for a category the edition does not offer is stored but
    // not listed.
    void unconfiguredCategoryIsNotListed()
    {
        const QString folder = sources(QStringLiteral("other"));
        // The category takes its name from the file, so Proverb.db makes a category Proverb that
        // init() did not configure.
        QVERIFY(Vesk::Tools::writePhraseSource(folder + QStringLiteral("/Proverb.db"),
                                               {{1, QStringLiteral("مثل"), QString()}}, {{1, 1, 1, 0, 3}}));
        Factory::instance()->importVolume(folder, QStringLiteral("B1"), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Category WHERE name = 'Proverb'")), 1);
        QStringList names;
        for (const auto& c : Factory::instance()->getCategories())
            names << c->getName();
        QCOMPARE(names, QStringList({"Ayat", "Poem", "Hadith"}));
    }

    void removeBooksDeletesAddressesAndBareIndices()
    {
        auto factory = Factory::instance();
        factory->importVolume(writeSoundFolder(QStringLiteral("remove")), QStringLiteral("B1"), 1);
        // The same folder under a second book, so both books have addresses on the same indices.
        factory->importVolume(sources(QStringLiteral("remove")), QStringLiteral("B2"), 1);
        // An index that never had an address goes too.
        Index::createIndex(Category::createCategory(QStringLiteral("Hadith")), {}, QStringLiteral("bare"));
        QSignalSpy changed(factory.get(), &Vesk::Document::PhraseIndex::IFactory::dataChanged);
        // Removing a book the store does not know must do nothing at all: no signal, and the bare
        // index made above stays. That index goes when a removal really deletes addresses.
        factory->removeBooks({QStringLiteral("nothing")});
        QCOMPARE(changed.count(), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM \"Index\" WHERE title = 'bare'")), 1);
        factory->removeBooks({QStringLiteral("B1"), QStringLiteral("B2")});
        // Both books are removed in one call, so there is one signal and not one for each book.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Address")), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM \"Index\"")), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM AyahIndex")), 0);
    }

    // The import writes a verse's reference in the digits of the language
    // it ran in; the table shows it in the interface's, whatever that was.
    void verseReferenceInTheInterfaceDigits_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("reference");
        QTest::newRow("Persian") << int(QLocale::Persian) << QStringLiteral("الفاتحة ۲");
        QTest::newRow("Arabic") << int(QLocale::Arabic) << QStringLiteral("الفاتحة ٢");
        QTest::newRow("English") << int(QLocale::English) << QStringLiteral("الفاتحة 2");
    }

    void verseReferenceInTheInterfaceDigits()
    {
        QFETCH(int, language);
        QFETCH(QString, reference);
        // The import runs in Persian whatever the row's language, so the Arabic and English rows
        // need digits other than those stored.
        QLocale::setDefault(QLocale(QLocale::Persian));
        // Runs however the test ends, also when a check returns early. Without it the next tests
        // would build their titles in this test's language.
        auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        auto factory = Factory::instance();
        factory->importVolume(writeSoundFolder(QStringLiteral("digits")), QStringLiteral("B1"), 1);
        // A poem's title is the book's own text, with the digits it has.
        QVERIFY(Vesk::Tools::writePhraseSource(
            sources(QStringLiteral("digits-poem")) + QStringLiteral("/Poem.db"),
            {{1, QStringLiteral("بیت 12"), QStringLiteral("fa")}}, {{1, 1, 2, 0, 3}}));
        factory->importVolume(sources(QStringLiteral("digits-poem")), QStringLiteral("B2"), 1);

        // Switched after both imports, so that a change of digits can come only from the model and
        // not from the stored titles.
        QLocale::setDefault(QLocale(QLocale::Language(language)));
        const auto categories = factory->getCategories();
        auto model = factory->createIndexModel();
        // Sorting by SortRole puts 1:2 in row 0, and the expected reference, verse 2 of الفاتحة,
        // belongs to that row.
        model->setSortRole(IndexModel::SortRole);
        model->sort(0);
        Vesk::Document::PhraseIndex::FilterFields fields;
        fields.category = categories[0];
        model->filter(fields);
        QCOMPARE(model->rowCount(), 2);
        const QString shown = model->index(0, 0).data().toString();
        const QString ending = reference + QChar(0xFD3E);
        QVERIFY2(shown.endsWith(ending), qPrintable(shown));
        // The tooltip is HTML, so the same reference is followed there by the closing tag.
        QVERIFY2(
            model->index(0, 0).data(Qt::ToolTipRole).toString().endsWith(ending + QStringLiteral("</div>")),
            qPrintable(model->index(0, 0).data(Qt::ToolTipRole).toString()));

        Vesk::Document::PhraseIndex::FilterFields poems;
        poems.category = categories[1];
        poems.language = Vesk::Document::PhraseIndex::Persian;
        model->filter(poems);
        QStringList titles;
        for (int row = 0; row < model->rowCount(); ++row)
            titles << model->index(row, 0).data().toString();
        // The digits stay as the book has them, even when the interface is Persian. The list also
        // holds the Persian poem of the first folder, hence a search and not a comparison.
        QVERIFY2(titles.contains(QStringLiteral("بیت 12")), qPrintable(titles.join(QLatin1Char('|'))));
    }

    void indexTableFiltersAndSorts()
    {
        auto factory = Factory::instance();
        factory->importVolume(writeSoundFolder(QStringLiteral("model")), QStringLiteral("B1"), 1);
        // Book B2 cites only the first verse, once.
        const QString b2 = sources(QStringLiteral("model-b2"));
        QVERIFY(Vesk::Tools::writePhraseSource(b2 + QStringLiteral("/Ayat.db"), {{1, {}, {}, 1, 2}},
                                               {{1, 1, 1, 0, 3}}));
        factory->importVolume(b2, QStringLiteral("B2"), 1);
        const auto categories = factory->getCategories();

        auto model = factory->createIndexModel();
        model->setSortRole(IndexModel::SortRole);
        model->sort(0);
        // Counts how often the model reads its rows from the database. A filter worked out on rows
        // already loaded must change rowCount() without a reset.
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        Vesk::Document::PhraseIndex::FilterFields fields;
        fields.category = categories[0];
        model->filter(fields);
        QCOMPARE(model->rowCount(), 2);
        // Verses in the Quran's order: 1:2 before 112:1.
        QCOMPARE(model->getPhraseIndex(model->index(0, 0))->getTitle().left(5), QStringLiteral("الحمد"));
        // Column 1 is the number of addresses. 1:2 has one in B1 and one in B2; 112:1 has two,
        // both in B1.
        QCOMPARE(model->index(0, 1).data().toInt(), 2);
        QCOMPARE(model->index(1, 1).data().toInt(), 2);

        // Only B2's addresses count.
        fields.books = QSet<QString>{QStringLiteral("B2")};
        model->filter(fields);
        QCOMPARE(model->rowCount(), 1);
        // The book filter narrows the count as well as the rows: 1:2 falls from 2 to 1, and 112:1
        // drops out because B2 does not cite it.
        QCOMPARE(model->index(0, 1).data().toInt(), 1);
        // The base for the reset counts below, taken after the reads for the category and for the
        // books.
        const int reads = resets.count();

        // Surah, text and (for a category without language) language stay
        // out of the database.
        fields.books.reset();
        model->filter(fields);
        QCOMPARE(resets.count(), reads + 1);
        fields.surahNumber = 112;
        model->filter(fields);
        QCOMPARE(model->rowCount(), 1);
        // 0 stands for any surah; left at 112 it would hide 1:2, which the text below looks for.
        fields.surahNumber = 0;
        fields.text = QStringLiteral("الحمد");
        // Ayat has no languages, so this choice must be ignored: the verse is still found and
        // nothing is read again.
        fields.language = Vesk::Document::PhraseIndex::Arabic;
        model->filter(fields);
        QCOMPARE(model->rowCount(), 1);
        // Letter forms that normalisation unifies still match.
        fields.text = QStringLiteral("قل هو الله احد");
        model->filter(fields);
        QCOMPARE(model->rowCount(), 1);
        // The surah, text and language filters since the last count have caused no reset.
        QCOMPARE(resets.count(), reads + 1);

        // A category with languages reads again when the language changes.
        Vesk::Document::PhraseIndex::FilterFields poems;
        poems.category = categories[1];
        poems.language = Vesk::Document::PhraseIndex::English;
        model->filter(poems);
        QCOMPARE(model->rowCount(), 1);
        poems.language = Vesk::Document::PhraseIndex::Persian;
        model->filter(poems);
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("بیت یکم"));
        // Two more reads: one for moving to the Poem category with English, one for changing to
        // Persian.
        QCOMPARE(resets.count(), reads + 3);

        // Column 1 is the last with a header; a column beyond it, the vertical header and a role
        // other than the display role must give an invalid value.
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Results"));
        QVERIFY(!model->headerData(2, Qt::Horizontal).isValid());
        QVERIFY(!model->headerData(0, Qt::Vertical).isValid());
        QVERIFY(!model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    }
};

VESK_TEST_MAIN(PhraseIndexTest)
#include "tst_phraseindex.moc"
