#pragma once

#include "core/document/PhraseIndex.h"
#include "platform/db/Object.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace Vesk::Document::ODB::PhraseIndex {

namespace PI = Vesk::Document::PhraseIndex;

class Index;

class VESK_EXPORT Category : public PI::ICategory, public Vesk::BaseDaoEnabled
{
public:
    Category(const Category&) = default;
    Category(Category&&) = default;
    Category& operator=(const Category&) = default;
    Category& operator=(Category&&) = default;
    ~Category() override;

    int getId() const override { return m_id; }
    QString getName() const override { return m_name; }
    bool hasLanguage() const override { return m_hasLanguage; }
    bool isExclusive() const override { return m_exclusive; }
    QVector<PI::Language> getLanguages() const override;
    QVector<std::shared_ptr<PI::IBook>> getBooks(PI::Language language) const override;
    QVector<std::shared_ptr<PI::IIndex>> getIndices() const override;

    void setHasLanguage(bool hasLanguage);
    void setExclusive(bool exclusive) { m_exclusive = exclusive; }

    // The category of that name, made when missing.
    static std::shared_ptr<Category> createCategory(const QString& name);
    // The edition's categories in its order, each made when missing.
    static QVector<std::shared_ptr<PI::ICategory>> getAll();
    // Makes the edition's categories that `db` lacks, in the caller's
    // transaction (a new file's, so that reading them writes nothing).
    static void createConfigured(Vesk::Db::Database& db);

private:
    Category() = default;
    friend struct Vesk::Db::Traits<Category>;
    static std::shared_ptr<Category> createCategoryIn(Vesk::Db::Database& db, const QString& name);

    int m_id = 0;
    QString m_name;
    bool m_hasLanguage = false;
    bool m_exclusive = false;
};

class VESK_EXPORT Index : public virtual PI::IIndex, public Vesk::BaseDaoEnabled
{
public:
    static const QString TypeId;

    Index(const Index&) = default;
    Index(Index&&) = default;
    Index& operator=(const Index&) = default;
    Index& operator=(Index&&) = default;
    ~Index() override;

    // What the index table sorts by: the title.
    virtual QVariant getSortData() const;
    virtual QString typeId() const { return TypeId; }

    int getId() const override { return m_id; }
    QString getTitle() const override { return m_title; }
    std::shared_ptr<PI::ICategory> getCategory() const override { return m_category; }
    PI::Language getLanguage() const override { return m_language; }
    QVector<std::shared_ptr<PI::IAddress>> getAddresses(const QSet<QString>& bookIds) const override;

    // The stored normalised title, else one made from the title (kept in
    // the object only).
    QString getNormalizedTitle() const;
    const std::shared_ptr<Category>& category() const { return m_category; }

    static std::shared_ptr<Index> createIndex(const std::shared_ptr<Category>& category, PI::Language language,
                                              const QString& title);
    // Removes every index that no address points to.
    static void deleteAddresslessIndices();

protected:
    Index() = default;
    friend struct Vesk::Db::Traits<Index>;
    friend struct IndexRows;

    int m_id = 0;
    std::shared_ptr<Category> m_category;
    PI::Language m_language = PI::NoLanguage;
    QString m_title;
    mutable QString m_normalizedTitle;
};

class VESK_EXPORT AyahIndex : public Index, public PI::IAyahIndex
{
public:
    static const QString TypeId;

    AyahIndex(const AyahIndex&) = default;
    AyahIndex(AyahIndex&&) = default;
    AyahIndex& operator=(const AyahIndex&) = default;
    AyahIndex& operator=(AyahIndex&&) = default;
    ~AyahIndex() override;

    // Surah × 10000 + ayah, so that verses sort in the Quran's order.
    QVariant getSortData() const override;
    QString typeId() const override { return TypeId; }
    int getSurahNumber() const override { return m_surahNumber; }
    int getAyahNumber() const override { return m_ayahNumber; }

    static std::shared_ptr<AyahIndex> createIndex(const std::shared_ptr<Category>& category, const QString& verse,
                                                  const QString& searchText, int surahNumber, int ayahNumber);

protected:
    AyahIndex() = default;
    friend struct IndexRows;

    int m_surahNumber = 0;
    int m_ayahNumber = 0;
};

class VESK_EXPORT Address : public PI::IAddress, public Vesk::BaseDaoEnabled
{
public:
    Address(const Address&) = default;
    Address(Address&&) = default;
    Address& operator=(const Address&) = default;
    Address& operator=(Address&&) = default;
    ~Address() override;

    int getId() const override { return m_id; }
    QString getBookId() const override { return m_bookId; }
    std::shared_ptr<PI::IBook> getBook() const override;
    int getVolume() const override { return m_volume; }
    int getSectionNo() const override { return m_section; }
    int getStartPageNumber() const override { return m_startPage; }
    int getStartOffset() const override { return m_startOffset; }
    int getTextLength() const override { return m_textLength; }
    std::shared_ptr<const IRange> getRange() const override;
    std::shared_ptr<Vesk::Document::Address> getStartAddress() const override;

    // The index, loaded on first use.
    std::shared_ptr<Index> index() const;
    QVariant indexId() const;

    static void createAddress(const std::shared_ptr<Index>& index, const QString& bookId, int volume, int section,
                              int startPage, int startOffset, int textLength);
    static int deleteByBook(const QString& bookId);
    static int deleteByBookAndVolume(const QString& bookId, int volume);

private:
    Address() = default;
    friend struct Vesk::Db::Traits<Address>;

    int m_id = 0;
    mutable Vesk::Db::LazyPtr<Index> m_index;
    QString m_bookId;
    int m_volume = 0;
    int m_section = 0;
    int m_startPage = 0;
    int m_startOffset = 0;
    int m_textLength = 0;
    mutable std::shared_ptr<PI::IBook> m_book;
    mutable std::shared_ptr<const IRange> m_range;
    mutable std::shared_ptr<Vesk::Document::Address> m_startAddress;
    mutable bool m_rangeTried = false;
};

// A row of the index table: an index with the number of its addresses
// that matched.
struct IndexFilter
{
    std::shared_ptr<Index> index;
    int count = 0;
};

// The store's indices with at least one address that meets the condition.
VESK_EXPORT QVector<IndexFilter> queryIndexFilter(Vesk::Db::Database& db, const Vesk::Db::Query& condition);

// Objects loaded while the store is open are shared: the same row gives the
// same object (a category keeps its edition flag, an index its category).
VESK_EXPORT void clearObjectCache();

} // namespace Vesk::Document::ODB::PhraseIndex
