/*
 * Reads and writes categories, the indices in them and the places in books that each index points
 * to. The Traits specialisations supply the SQL and build objects from rows; the entity methods
 * take a transaction from the factory, and those that write in it end with commitIfOwner. Indices
 * come in two classes told apart by the typeid column, so their rows are turned into objects in
 * IndexRows::fromRoot. Weak caches shared by the process let repeated reads of a category or index
 * return the object already in use. A book is opened only when an address needs its range.
 */
#include "document/odb/PhraseIndex/PhraseIndexEntities.h"

#include "document/odb/PhraseIndex/PhraseIndexFactory.h"

#include "core/document/Address.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/ISection.h"
#include "core/library/LibraryService.h"
#include "core/settings/AppConfig.h"
#include "core/text/Quran.h"
#include "core/text/TextPreProcess.h"

#include <QHash>
#include <QLocale>
#include <QPair>

namespace Vesk::Db {

using namespace Vesk::Document::ODB::PhraseIndex;

// The order of the columns in querySql is a contract with fromRow, which reads them by position:
// id, name, hasLanguage.
template <> struct Traits<Category>
{
    static QString querySql()
    {
        return QStringLiteral(
            "SELECT \"Category\".\"id\", \"Category\".\"name\", \"Category\".\"hasLanguage\" FROM \"Category\"");
    }
    static QString findSql() { return querySql() + QStringLiteral(" WHERE \"Category\".\"id\"=?"); }
    static QString separator() { return QStringLiteral(" "); }
    // Defined further down, because it needs the category cache.
    static std::shared_ptr<Category> fromRow(Database& db, const Row& row);
    static QString insertSql()
    {
        return QStringLiteral("INSERT INTO \"Category\" (\"id\", \"name\", \"hasLanguage\") VALUES (?, ?, ?)");
    }
    static QVariantList insertValues(const Category& c)
    {
        // The id is bound as null for the database to assign. A null name is stored as SQL NULL,
        // while an empty one stays an empty string.
        return {QVariant(), c.m_name.isNull() ? QVariant() : QVariant(c.m_name), int(c.m_hasLanguage)};
    }
    static void setId(Category& c, qint64 id) { c.m_id = int(id); }
    static QString updateSql()
    {
        return QStringLiteral("UPDATE \"Category\" SET \"name\"=?, \"hasLanguage\"=? WHERE \"id\"=?");
    }
    static QVariantList updateValues(const Category& c)
    {
        // The id comes last because its placeholder stands in the WHERE clause, after the two
        // assignments.
        return {c.m_name.isNull() ? QVariant() : QVariant(c.m_name), int(c.m_hasLanguage), c.m_id};
    }
    static QString eraseSql() { return QStringLiteral("DELETE FROM \"Category\" WHERE \"id\"=?"); }
    // Has no condition of its own; run as it stands it would empty the table.
    static QString eraseQuerySql() { return QStringLiteral("DELETE FROM \"Category\""); }
    static QVariant idOf(const Category& c) { return c.m_id; }
};

// There is no insert statement here: an index may need a second row in AyahIndex, so new ones are
// written by IndexRows::persist.
template <> struct Traits<Index>
{
    static QString columns()
    {
        // fromRoot reads these six columns by position. Other statements that feed it must select
        // the same columns in the same order, and may add more after them.
        return QStringLiteral("\"Index\".\"id\", \"Index\".\"typeid\", \"Index\".\"categoryId\", "
                              "\"Index\".\"language\", \"Index\".\"title\", \"Index\".\"normalizedTitle\"");
    }
    static QString querySql()
    {
        // The join adds no columns; it lets a condition refer to the category. Its alias equals
        // the name of a column, which is why the columns are qualified with their table.
        return QStringLiteral("SELECT ") + columns() +
               QStringLiteral(" FROM \"Index\" LEFT JOIN \"Category\" AS \"categoryId\" ON "
                              "\"categoryId\".\"id\"=\"Index\".\"categoryId\"");
    }
    static QString findSql()
    {
        return QStringLiteral("SELECT ") + columns() + QStringLiteral(" FROM \"Index\" WHERE \"Index\".\"id\"=?");
    }
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<Index> fromRow(Database& db, const Row& row);
};

template <> struct Traits<Address>
{
    // The order is shared with fromRow, where the positions 0 to 7 are hard-coded.
    static QString columns()
    {
        return QStringLiteral("\"Address\".\"id\", \"Address\".\"indexId\", \"Address\".\"bookId\", "
                              "\"Address\".\"volume\", \"Address\".\"section\", \"Address\".\"startPage\", "
                              "\"Address\".\"startOffset\", \"Address\".\"textLength\"");
    }
    static QString querySql()
    {
        return QStringLiteral("SELECT ") + columns() +
               QStringLiteral(" FROM \"Address\" LEFT JOIN \"Index\" AS \"indexId_Index\" ON "
                              "\"indexId_Index\".\"id\"=\"Address\".\"indexId\"");
    }
    static QString findSql()
    {
        return QStringLiteral("SELECT ") + columns() +
               QStringLiteral(" FROM \"Address\" WHERE \"Address\".\"id\"=?");
    }
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<Address> fromRow(Database& db, const Row& row)
    {
        std::shared_ptr<Address> a(new Address);
        a->m_id = row.value(0).toInt();
        // Just the id of the index is kept here. With indexId 7 the address can answer indexId()
        // with 7, and the index itself is fetched when index() is called. A NULL column leaves the
        // pointer empty.
        if (!row.value(1).isNull() && row.value(1).isValid())
            a->m_index = LazyPtr<Index>(db, row.value(1).toInt());
        a->m_bookId = row.value(2).toString();
        a->m_volume = row.value(3).toInt();
        a->m_section = row.value(4).toInt();
        a->m_startPage = row.value(5).toInt();
        a->m_startOffset = row.value(6).toInt();
        a->m_textLength = row.value(7).toInt();
        // The load callback comes after the fields are set, so that it sees a complete object.
        a->init(CallbackEvent::PostLoad, db);
        return a;
    }
    static QString insertSql()
    {
        return QStringLiteral("INSERT INTO \"Address\" (\"id\", \"indexId\", \"bookId\", \"volume\", \"section\", "
                              "\"startPage\", \"startOffset\", \"textLength\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    }
    static QVariantList insertValues(const Address& a)
    {
        // Works for an index already loaded as well as for one known by id alone; an invalid id is
        // stored as NULL.
        const QVariant indexId = a.indexId();
        return {QVariant(),
                indexId.isValid() ? indexId : QVariant(),
                a.m_bookId.isNull() ? QVariant() : QVariant(a.m_bookId),
                a.m_volume,
                a.m_section,
                a.m_startPage,
                a.m_startOffset,
                a.m_textLength};
    }
    static void setId(Address& a, qint64 id) { a.m_id = int(id); }
    static QString eraseQuerySql() { return QStringLiteral("DELETE FROM \"Address\""); }
};

} // namespace Vesk::Db

namespace Vesk::Document::ODB::PhraseIndex {

using Vesk::Db::col;
using Vesk::Db::Row;
using Vesk::Utility::TextPreProcess;
using Vesk::Utility::WordNormalizationSettings;

// This text is written to the typeid column and compared when rows are read. Changing it would
// make indices in existing files unreadable, since fromRoot throws on a type it does not know.
const QString Index::TypeId = QStringLiteral("Vesk::Document::ODB::PhraseIndex::Index");
// Stored in files in the same way, and it must differ from Index::TypeId, or verses would be read
// back as plain indices.
const QString AyahIndex::TypeId = QStringLiteral("Vesk::Document::ODB::PhraseIndex::AyahIndex");

namespace {

// Maps ids to live categories without owning them: when the last user lets go, the entry expires
// and the next read builds a new object. The key is the bare row id, so the entries have a meaning
// for one database at a time.
QHash<int, std::weak_ptr<Category>>& categoryCache()
{
    static QHash<int, std::weak_ptr<Category>> cache;
    return cache;
}

// Holds plain and verse indices together, which works because both take their id from the Index
// table.
QHash<int, std::weak_ptr<Index>>& indexCache()
{
    static QHash<int, std::weak_ptr<Index>> cache;
    return cache;
}

// Keeps null and empty apart in the database: a null string is bound as NULL, an empty one as an
// empty string.
QVariant nullable(const QString& text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

// Titles and surah names pass through here with one setting, so that their stored forms stay
// comparable. Changing it would leave the titles already stored in files in the former form.
QString normalized(const QString& text)
{
    return TextPreProcess::normalizeWord(text, WordNormalizationSettings(0x0200));
}

} // namespace

// Objects still held elsewhere stay alive, but later reads no longer find them and build new ones,
// so two objects for one row can then exist side by side.
void clearObjectCache()
{
    categoryCache().clear();
    indexCache().clear();
}

// Builds indices of either class from the root columns of a row.
struct IndexRows
{
    static std::shared_ptr<Index> fromRoot(Db::Database& db, const Row& row)
    {
        const int id = row.value(0).toInt();
        // A live object wins over the row: the remaining columns are not read, and the object
        // keeps the values it has in memory.
        if (auto cached = indexCache().value(id).lock())
            return cached;
        // The column decides which class is built, and a verse needs its numbers from a second
        // table. That costs one more query for each verse index not found in the cache.
        const QString type = row.value(1).toString();
        std::shared_ptr<Index> index;
        if (type == Index::TypeId) {
            index.reset(new Index);
        } else if (type == AyahIndex::TypeId) {
            auto ayah = std::shared_ptr<AyahIndex>(new AyahIndex);
            const auto verse = db.select(QStringLiteral("SELECT \"AyahIndex\".\"surahNumber\", "
                                                        "\"AyahIndex\".\"ayahNumber\" FROM \"AyahIndex\" "
                                                        "WHERE \"AyahIndex\".\"id\"=?"),
                                         {id}, 1);
            // A root row that claims to be a verse but has no row in AyahIndex cannot be
            // completed, so loading stops with an exception.
            if (verse.isEmpty())
                throw Db::ObjectNotPersistent();
            ayah->m_surahNumber = verse.first().value(0).toInt();
            ayah->m_ayahNumber = verse.first().value(1).toInt();
            index = ayah;
        } else {
            // An unknown type is refused, as there is no class to build for it.
            throw Db::NoTypeInfo();
        }
        index->m_id = id;
        const QVariant categoryId = row.value(2);
        if (categoryId.isValid() && !categoryId.isNull()) {
            // The cache is asked first, which spares a query per index when many indices of one
            // category are read. An index without a category skips this step and keeps a null
            // pointer.
            index->m_category = categoryCache().value(categoryId.toInt()).lock();
            if (!index->m_category)
                index->m_category = Db::load<Category>(db, categoryId);
        }
        index->m_language = PI::Language(row.value(3).toInt());
        index->m_title = row.value(4).toString();
        index->m_normalizedTitle = row.value(5).toString();
        index->init(Db::CallbackEvent::PostLoad, db);
        // Entered as the last step, so a load that throws leaves no half-built index in the cache.
        indexCache().insert(id, index);
        return index;
    }

    // Writes the root row and, for a verse, its second row under the same id. The ayah argument is
    // the same object as index seen through its own class, or null for a plain index.
    static void persist(Db::Database& db, Index& index, const AyahIndex* ayah)
    {
        db.execute(QStringLiteral("INSERT INTO \"Index\" (\"id\", \"typeid\", \"categoryId\", \"language\", "
                                  "\"title\", \"normalizedTitle\") VALUES (?, ?, ?, ?, ?, ?)"),
                   {QVariant(), index.typeId(), index.m_category ? QVariant(index.m_category->getId()) : QVariant(),
                    int(index.m_language), nullable(index.m_title), nullable(index.m_normalizedTitle)});
        // The id must be fetched before the next insert, which would change the last inserted id.
        // If the root row gets 40, the AyahIndex row is written with 40 too, and fromRoot finds it
        // by that number.
        index.m_id = int(db.connection().lastInsertId());
        if (ayah)
            db.execute(QStringLiteral("INSERT INTO \"AyahIndex\" (\"id\", \"surahNumber\", \"ayahNumber\") "
                                      "VALUES (?, ?, ?)"),
                       {index.m_id, ayah->m_surahNumber, ayah->m_ayahNumber});
        index.init(Db::CallbackEvent::PostPersist, db);
    }
};

} // namespace Vesk::Document::ODB::PhraseIndex

namespace Vesk::Db {

// Returns the live category of that id if there is one, unchanged by the row; otherwise builds it
// and remembers it for the next read.
std::shared_ptr<Category> Traits<Category>::fromRow(Database& db, const Row& row)
{
    const int id = row.value(0).toInt();
    if (auto cached = categoryCache().value(id).lock())
        return cached;
    std::shared_ptr<Category> c(new Category);
    c->m_id = id;
    c->m_name = row.value(1).toString();
    c->m_hasLanguage = row.value(2).toInt() != 0;
    c->init(CallbackEvent::PostLoad, db);
    categoryCache().insert(id, c);
    return c;
}

std::shared_ptr<Index> Traits<Index>::fromRow(Database& db, const Row& row)
{
    return IndexRows::fromRoot(db, row);
}

} // namespace Vesk::Db

namespace Vesk::Document::ODB::PhraseIndex {

namespace {
std::shared_ptr<Factory> factory()
{
    return Factory::instance();
}
} // namespace

// --- Category ---------------------------------------------------------------

Category::~Category() = default;

QVector<PI::Language> Category::getLanguages() const
{
    auto tm = factory()->getTransaction();
    // Each language is listed once however many indices use it, and the order is left to the
    // database.
    const auto rows = tm.database().select(
        QStringLiteral("SELECT DISTINCT \"Index\".\"language\" FROM \"Index\" WHERE \"Index\".\"categoryId\"=?"),
        {m_id});
    QVector<PI::Language> languages;
    for (const Row& row : rows)
        languages.append(PI::Language(row.value(0).toInt()));
    return languages;
}

QVector<std::shared_ptr<PI::IBook>> Category::getBooks(PI::Language language) const
{
    auto tm = factory()->getTransaction();
    Db::Query condition = col(QStringLiteral("Index"), QStringLiteral("categoryId")) == m_id;
    // The language counts only in categories that have one. Index::createIndex stores NoLanguage
    // in the others, so filtering those by a language would lose their books.
    if (m_hasLanguage)
        condition = condition && col(QStringLiteral("Index"), QStringLiteral("language")) == int(language);
    // The inner join drops indices without addresses, and DISTINCT folds repeated books: three
    // addresses in one book give one entry.
    const auto rows = tm.database().select(
        condition.statement(QStringLiteral("SELECT DISTINCT \"Address\".\"bookId\" FROM \"Index\" INNER JOIN "
                                           "\"Address\" ON \"Address\".\"indexId\"=\"Index\".\"id\""),
                            QStringLiteral(" ")),
        condition.values());
    QVector<std::shared_ptr<PI::IBook>> books;
    for (const Row& row : rows)
        books.append(std::make_shared<PI::SeriesBook>(row.value(0).toString()));
    return books;
}

QVector<std::shared_ptr<PI::IIndex>> Category::getIndices() const
{
    auto tm = factory()->getTransaction();
    // Plain and verse indices come back together, each as its own class.
    const auto indices =
        Db::query<Index>(tm.database(), col(QStringLiteral("Index"), QStringLiteral("categoryId")) == m_id);
    QVector<std::shared_ptr<PI::IIndex>> result;
    for (const auto& index : indices)
        result.append(index);
    return result;
}

void Category::setHasLanguage(bool hasLanguage)
{
    auto tm = factory()->getTransaction();
    // The field is set before the update because the statement takes its values from the object.
    m_hasLanguage = hasLanguage;
    Db::update(tm.database(), *this);
    tm.commitIfOwner();
}

// Wraps createCategoryIn in a transaction of its own, for callers that have no database at hand.
std::shared_ptr<Category> Category::createCategory(const QString& name)
{
    auto tm = factory()->getTransaction();
    auto category = createCategoryIn(tm.database(), name);
    tm.commitIfOwner();
    return category;
}

// Finds the category by name or adds it. An existing one is returned as it is. Nothing is
// committed here; that is left to the caller, so several categories can be made in one
// transaction.
std::shared_ptr<Category> Category::createCategoryIn(Db::Database& db, const QString& name)
{
    if (auto found =
            Db::queryOne<Category>(db, col(QStringLiteral("Category"), QStringLiteral("name")) == name))
        return found;
    std::shared_ptr<Category> category(new Category);
    category->m_name = name;
    Db::persist(db, *category);
    // Remembered under its new id, so that reading an index of this category later yields this
    // same object. The id exists only after persist.
    categoryCache().insert(category->m_id, category);
    return category;
}

namespace {
// The edition's category names in its order, the unnamed left out.
QVector<QPair<QString, bool>> configuredCategories()
{
    QVector<QPair<QString, bool>> result;
    for (const PhraseIndexCategory& entry : AppConfig::instance()->getPhraseIndexCategories()) {
        const QString name = PI::toQString(PI::CategoryName(entry.name));
        if (!name.isEmpty())
            result.append({name, entry.exclusive});
    }
    return result;
}
} // namespace

// Creates the missing categories in the database it is given and commits nothing itself. Running
// it again adds no rows, since names already stored are found.
void Category::createConfigured(Db::Database& db)
{
    for (const auto& entry : configuredCategories())
        createCategoryIn(db, entry.first);
}

// Returns the categories in the configured order, whatever order the database gives. Despite being
// a listing it can write, hence the commit at the end.
QVector<std::shared_ptr<PI::ICategory>> Category::getAll()
{
    const auto configured = configuredCategories();
    QVector<std::shared_ptr<PI::ICategory>> result;
    auto tm = factory()->getTransaction();
    Db::Database& db = tm.database();
    // The window lists them as it starts: one reading for all of them, and
    // a category only made where the file lacks it.
    QVariantList names;
    for (const auto& entry : configured)
        names.append(entry.first);
    QHash<QString, std::shared_ptr<Category>> stored;
    // With nothing configured the query is skipped, which avoids a condition over an empty list.
    if (!names.isEmpty()) {
        for (const auto& category :
             Db::query<Category>(db, col(QStringLiteral("Category"), QStringLiteral("name")).in(names)))
            if (!stored.contains(category->m_name))
                stored.insert(category->m_name, category);
    }
    for (const auto& [name, exclusive] : configured) {
        // With three names configured and two stored, the single query serves two and
        // createCategoryIn adds the third. A missing name configured twice is still added once,
        // because the second call finds the new row.
        auto category = stored.value(name);
        if (!category)
            category = createCategoryIn(db, name);
        // This flag has no column in the table, so it is set anew from the configuration on each
        // listing.
        category->setExclusive(exclusive);
        result.append(category);
    }
    tm.commitIfOwner();
    return result;
}

// --- Index ------------------------------------------------------------------

Index::~Index() = default;

QVariant Index::getSortData() const
{
    return m_title;
}

QString Index::getNormalizedTitle() const
{
    // Computed when the stored form is empty and then kept in the object; it is not written back
    // to the database.
    if (m_normalizedTitle.isEmpty())
        m_normalizedTitle = normalized(getTitle());
    return m_normalizedTitle;
}

// An empty set of books means no restriction, not an empty result.
QVector<std::shared_ptr<PI::IAddress>> Index::getAddresses(const QSet<QString>& bookIds) const
{
    auto tm = factory()->getTransaction();
    Db::Query condition = col(QStringLiteral("Address"), QStringLiteral("indexId")) == m_id;
    if (!bookIds.isEmpty()) {
        QVariantList ids;
        for (const QString& id : bookIds)
            ids.append(id);
        condition = condition && col(QStringLiteral("Address"), QStringLiteral("bookId")).in(ids);
    }
    QVector<std::shared_ptr<PI::IAddress>> result;
    for (const auto& address : Db::query<Address>(tm.database(), condition))
        result.append(address);
    return result;
}

// Finds an index by category and title or adds it. The category must not be null, since it is used
// without a check.
std::shared_ptr<Index> Index::createIndex(const std::shared_ptr<Category>& category, PI::Language language,
                                          const QString& title)
{
    auto tm = factory()->getTransaction();
    if (auto found = Db::queryOne<Index>(
            tm.database(), col(QStringLiteral("Index"), QStringLiteral("categoryId")) == category->getId() &&
                               col(QStringLiteral("Index"), QStringLiteral("title")) == title))
        return found;
    std::shared_ptr<Index> index(new Index);
    index->m_category = category;
    // Categories without languages store NoLanguage, whatever the caller passes;
    // Category::getBooks relies on this.
    index->m_language = category->hasLanguage() ? language : PI::NoLanguage;
    index->m_title = title;
    // Digits are brought to the English form, which matches the verse indices, whose number is
    // written with QString::number.
    index->m_normalizedTitle = TextPreProcess::localizeDigit(normalized(title), QLocale::English);
    // The insert comes before the cache entry because it assigns the id that serves as the key.
    IndexRows::persist(tm.database(), *index, nullptr);
    indexCache().insert(index->m_id, index);
    tm.commitIfOwner();
    return index;
}

// Meant for use after addresses have been deleted, as the delete methods of Address leave the
// indices standing. The left join gives a null address id just for indices that have no address;
// one with two addresses yields two rows, neither of them null, and stays.
void Index::deleteAddresslessIndices()
{
    auto tm = factory()->getTransaction();
    tm.database().execute(QStringLiteral("DELETE FROM \"Index\"\n"
                                         "      WHERE id IN(\n"
                                         "         SELECT i.id\n"
                                         "         FROM \"Index\" i\n"
                                         "         LEFT JOIN Address a ON a.indexId = i.id\n"
                                         "         WHERE a.id IS NULL\n"
                                         "      )"));
    tm.commitIfOwner();
}

// --- AyahIndex --------------------------------------------------------------

AyahIndex::~AyahIndex() = default;

QVariant AyahIndex::getSortData() const
{
    // Orders verses by surah and then by verse, as one number: 2 and 255 give 20255, which comes
    // before 30001 for 3 and 1. This holds as long as verse numbers stay below 10000.
    return m_surahNumber * 10000 + m_ayahNumber;
}

// A verse is identified by category, surah and verse number. The texts are not compared, so an
// existing index keeps its title even when other wording is passed.
std::shared_ptr<AyahIndex> AyahIndex::createIndex(const std::shared_ptr<Category>& category, const QString& verse,
                                                  const QString& searchText, int surahNumber, int ayahNumber)
{
    auto tm = factory()->getTransaction();
    // The root columns are selected in the order of Traits<Index>::columns(), because the row goes
    // straight to fromRoot.
    const auto rows = tm.database().select(
        QStringLiteral("SELECT \"Index\".\"id\", \"Index\".\"typeid\", \"Index\".\"categoryId\", "
                       "\"Index\".\"language\", \"Index\".\"title\", \"Index\".\"normalizedTitle\" FROM "
                       "\"AyahIndex\" LEFT JOIN \"Index\" ON \"Index\".\"id\"=\"AyahIndex\".\"id\" WHERE "
                       "\"Index\".\"categoryId\"=? AND \"AyahIndex\".\"surahNumber\"=? AND "
                       "\"AyahIndex\".\"ayahNumber\"=?"),
        {category->getId(), surahNumber, ayahNumber}, 1);
    if (!rows.isEmpty()) {
        if (auto found = std::dynamic_pointer_cast<AyahIndex>(IndexRows::fromRoot(tm.database(), rows.first())))
            return found;
    }
    const QString surahName = getQuranSurahName(surahNumber, true);
    // The number in the visible title uses the digits of the default locale; the normalized title
    // below uses plain ones, so searching does not depend on the locale.
    const QString ayahText = TextPreProcess::localizeDigit(QString::number(ayahNumber), QLocale());
    QString text = verse;
    // U+06DE marks the start of a section of the Quran and is no part of the verse's words, so it
    // is kept out of the title.
    text.remove(QChar(0x06DE));
    std::shared_ptr<AyahIndex> index(new AyahIndex);
    // Gives the verse followed by the surah name and number in ornate parentheses; U+FD3F opens
    // and U+FD3E closes in right-to-left text. Passing the texts in one arg call fills the places
    // together, so a percent sign in the verse is not taken for a place.
    index->m_category = category;
    index->m_title = QStringLiteral("%1 %2%3 %4%5")
                         .arg(text, QString(QChar(0xFD3F)), surahName, ayahText, QString(QChar(0xFD3E)));
    // The search text is used as passed, so the caller has to supply it in normalized form. For
    // verse 255 the result is that text, the normalized surah name and 255, parted by spaces.
    index->m_normalizedTitle = searchText + QLatin1Char(' ') + normalized(surahName) + QLatin1Char(' ') +
                               QString::number(ayahNumber);
    index->m_surahNumber = surahNumber;
    index->m_ayahNumber = ayahNumber;
    // The object is passed twice, as the root row and as the verse, so that both tables are
    // written.
    IndexRows::persist(tm.database(), *index, index.get());
    indexCache().insert(index->m_id, index);
    tm.commitIfOwner();
    return index;
}

// --- Address ----------------------------------------------------------------

Address::~Address() = default;

std::shared_ptr<Index> Address::index() const
{
    return m_index.load();
}

// Answers without loading the index: the id comes from the object if it is there, and otherwise
// from the reference.
QVariant Address::indexId() const
{
    if (m_index.get())
        return m_index.get()->getId();
    return m_index.objectId();
}

std::shared_ptr<PI::IBook> Address::getBook() const
{
    // Made on first use and shared by later calls.
    if (!m_book)
        m_book = std::make_shared<PI::SeriesBook>(m_bookId);
    return m_book;
}

std::shared_ptr<Vesk::Document::Address> Address::getStartAddress() const
{
    // Built once. If the book cannot be opened at that moment, the address is made with an empty
    // section title, and this object keeps it.
    if (!m_startAddress) {
        QString sectionTitle;
        // The readable address names the volume's top-level section; the
        // section's title needs the book, which may not be in the library.
        if (auto range = getRange()) {
            if (auto section = range->getStartSection())
                sectionTitle = section->getTitle();
        }
        m_startAddress = std::make_shared<Vesk::Document::Address>(m_bookId, sectionTitle,
                                                             QString::number(m_startPage), m_startOffset);
    }
    return m_startAddress;
}

std::shared_ptr<const IRange> Address::getRange() const
{
    // The flag, not the pointer, tells whether the work was done, since a null range is a valid
    // outcome.
    if (m_rangeTried)
        return m_range;
    // Set before the attempt, so that a book that is missing or damaged is not opened again for
    // each call on this address.
    m_rangeTried = true;
    const QString documentId = PI::documentIdOf(m_bookId, m_volume);
    if (documentId.isEmpty())
        return {};
    try {
        // Both the factory and the document may be null, and either leaves the range null.
        const auto& documentFactory = Vesk::Document::IDocumentFactory::instance();
        auto document = documentFactory ? documentFactory->createReusableDocument(documentId) : nullptr;
        if (document)
            m_range = PI::findRange(*document, m_section, m_startPage, m_startOffset, m_textLength);
    } catch (const std::exception&) {
        // A damaged or missing book: the address has no range.
    }
    return m_range;
}

// Stores one address without reporting failure: callers get no result and no exception when the
// database refuses the row.
void Address::createAddress(const std::shared_ptr<Index>& index, const QString& bookId, int volume, int section,
                            int startPage, int startOffset, int textLength)
{
    auto tm = factory()->getTransaction();
    std::shared_ptr<Address> address(new Address);
    address->m_index = {};
    address->m_bookId = bookId;
    address->m_volume = volume;
    address->m_section = section;
    address->m_startPage = startPage;
    address->m_startOffset = startOffset;
    address->m_textLength = textLength;
    try {
        // The values follow the column order of insertSql. A null index is stored as NULL, which
        // leaves the address attached to no index.
        tm.database().execute(Db::Traits<Address>::insertSql(),
                              {QVariant(), index ? QVariant(index->getId()) : QVariant(), nullable(bookId), volume,
                               section, startPage, startOffset, textLength});
        // Kept inside the try block, so a failing commit is swallowed in the same way as a failing
        // insert.
        tm.commitIfOwner();
    } catch (const Db::DatabaseException&) {
        // An address that cannot be stored is left out.
    }
}

// Removes the addresses in all volumes of the book and returns how many went. Indices left without
// addresses remain until deleteAddresslessIndices runs.
int Address::deleteByBook(const QString& bookId)
{
    auto tm = factory()->getTransaction();
    const int count =
        Db::eraseQuery<Address>(tm.database(), col(QStringLiteral("Address"), QStringLiteral("bookId")) == bookId);
    tm.commitIfOwner();
    return count;
}

int Address::deleteByBookAndVolume(const QString& bookId, int volume)
{
    auto tm = factory()->getTransaction();
    // Both conditions must hold, so the other volumes of the same book keep their addresses.
    const int count = Db::eraseQuery<Address>(
        tm.database(), col(QStringLiteral("Address"), QStringLiteral("bookId")) == bookId &&
                           col(QStringLiteral("Address"), QStringLiteral("volume")) == volume);
    tm.commitIfOwner();
    return count;
}

// --- views ------------------------------------------------------------------

QVector<IndexFilter> queryIndexFilter(Db::Database& db, const Db::Query& condition)
{
    // The count follows the six root columns, at position 6, where fromRoot does not look. The
    // inner join leaves out indices without addresses.
    const QString select = QStringLiteral(
        "SELECT \"Index\".\"id\", \"Index\".\"typeid\", \"Index\".\"categoryId\", \"Index\".\"language\", "
        "\"Index\".\"title\", \"Index\".\"normalizedTitle\", count(*) FROM \"Index\" INNER JOIN \"Address\" ON "
        "\"Address\".\"indexId\"=\"Index\".\"id\"");
    // The condition applies before the grouping, so the count covers matching addresses only: an
    // index with three addresses in one book and two in another counts 3 when the condition names
    // the first book. Ordering by id keeps the result stable between calls.
    const auto rows = db.select(condition.statement(select, QStringLiteral(" "),
                                                    QStringLiteral("GROUP BY \"Index\".\"id\" ORDER BY "
                                                                   "\"Index\".\"id\" ASC")),
                                condition.values());
    QVector<IndexFilter> result;
    result.reserve(rows.size());
    for (const Row& row : rows)
        result.append({IndexRows::fromRoot(db, row), row.value(6).toInt()});
    return result;
}

} // namespace Vesk::Document::ODB::PhraseIndex
