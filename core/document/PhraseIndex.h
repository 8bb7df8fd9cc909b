#pragma once

#include "platform/os/Export.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

namespace Vesk::Document {
class Address;
class IDocument;
class IRange;
} // namespace Vesk::Document

namespace Vesk::Document::Metadata {
class IDocumentInfo;
}

namespace Vesk::Document::PhraseIndex {

// The language of an index's title; stored by its number.
enum Language : qint16
{
    NoLanguage = 0,
    Persian = 1,
    Arabic = 2,
    English = 3,
    Urdu = 4,
};

// The kinds of phrase index the editions know; a source database is named
// after its kind (toQString).
enum class CategoryName : int
{
    Ayat = 0,   // Quran verses
    Hadith = 1, // sayings
    Poem = 2,   // verses of poetry
};

// Which store serves the indices; the book store serves type 0.
using FactoryType = int;

// The file name of a kind of index ("Ayat", "Hadith", "Poem"); empty for an
// unknown value.
VESK_EXPORT QString toQString(CategoryName name);
// A language from a source database's code ("fa", "ar", "en", "ur", in any
// letter case); NoLanguage for anything else.
VESK_EXPORT Language toLanguage(const QString& code);
// A language's name in the user's language.
VESK_EXPORT QString toDisplayString(Language language);

// The id of a volume of a book in the library, when it is there as a book
// database; empty otherwise.
VESK_EXPORT QString documentIdOf(const QString& bookId, int volume);
// The text of an address in an open volume: `length` counted units from
// `offset` into the page numbered `page` of the section numbered `section`.
// Empty when the volume has no such place.
VESK_EXPORT std::shared_ptr<IRange> findRange(const IDocument& document, int section, int page, int offset,
                                              int length);

class IAddress;
class IBook;
class IIndex;

class VESK_EXPORT ICategory
{
public:
    virtual ~ICategory();
    virtual int getId() const = 0;
    virtual QString getName() const = 0;
    virtual bool hasLanguage() const = 0;
    virtual bool isExclusive() const = 0;
    virtual QVector<Language> getLanguages() const = 0;
    virtual QVector<std::shared_ptr<IBook>> getBooks(Language language) const = 0;
    virtual QVector<std::shared_ptr<IIndex>> getIndices() const = 0;

    // The category of Quran verses, whose indices carry surah and ayah.
    bool isAyah() const;
    // The name as the user reads it, translated.
    QString getTitle() const;
};

class VESK_EXPORT IIndex
{
public:
    virtual ~IIndex();
    virtual int getId() const = 0;
    virtual QString getTitle() const = 0;
    virtual std::shared_ptr<ICategory> getCategory() const = 0;
    virtual Language getLanguage() const = 0;
    // Every address of the index when `bookIds` is empty, else those in the books.
    virtual QVector<std::shared_ptr<IAddress>> getAddresses(const QSet<QString>& bookIds) const = 0;
};

class VESK_EXPORT IAyahIndex : public virtual IIndex
{
public:
    virtual int getSurahNumber() const = 0;
    virtual int getAyahNumber() const = 0;
};

// A book (series) as the index lists it.
class VESK_EXPORT IBook
{
public:
    virtual ~IBook();
    virtual QString getId() const = 0;
    virtual QString getTitle() const = 0;
    virtual std::optional<int> getCentury() const = 0;
};

// A book known by its series id; title from the library when it has one.
class VESK_EXPORT SeriesBook : public IBook
{
public:
    explicit SeriesBook(const QString& bookId);
    QString getId() const override { return m_id; }
    QString getTitle() const override;
    std::optional<int> getCentury() const override;

private:
    QString m_id;
};

class VESK_EXPORT IAddress
{
public:
    virtual ~IAddress();
    virtual int getId() const = 0;
    virtual QString getBookId() const = 0;
    virtual std::shared_ptr<IBook> getBook() const = 0;
    virtual int getVolume() const = 0;
    virtual int getSectionNo() const = 0;
    virtual int getStartPageNumber() const = 0;
    virtual int getStartOffset() const = 0;
    virtual int getTextLength() const = 0;
    // The occurrence in the book; empty when the volume is not in the
    // library or the place is not in it.
    virtual std::shared_ptr<const IRange> getRange() const = 0;
    virtual std::shared_ptr<Document::Address> getStartAddress() const = 0;
};

// What a phrase-indices page filters by.
struct VESK_EXPORT FilterFields
{
    std::shared_ptr<ICategory> category;
    // Unset (std::nullopt) means every book.
    std::optional<QSet<QString>> books;
    QString text;
    Language language = NoLanguage;
    int surahNumber = 0; // 0: no surah filter

    bool isSetBooks() const { return books.has_value(); }
    bool isSetSurahNumber() const { return surahNumber > 0; }
    bool operator==(const FilterFields& other) const;
    bool operator!=(const FilterFields& other) const { return !(*this == other); }
};

// A sorted, filtered table of the indices of one category.
class VESK_EXPORT IIndexModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit IIndexModel(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}
    virtual void filter(const FilterFields& fields) = 0;
    virtual std::shared_ptr<IIndex> getPhraseIndex(const QModelIndex& index) const = 0;
};

// The store of phrase indices; one per factory type, set by the store
// when it loads.
class VESK_EXPORT IFactory : public QObject
{
    Q_OBJECT
public:
    ~IFactory() override;

    static void setInstance(FactoryType type, std::shared_ptr<IFactory> factory);
    // Empty when no store registered for the type.
    static std::shared_ptr<IFactory> instance(FactoryType type);

    virtual QVector<std::shared_ptr<ICategory>> getCategories() const = 0;
    virtual std::unique_ptr<IIndexModel> createIndexModel() const = 0;
    // Replaces the indices of the volume with those of the source
    // databases in `folder`; throws on a source it cannot read, leaving
    // the store as it was.
    virtual void importBook(const QString& folder, const Metadata::IDocumentInfo& info) const = 0;
    virtual void removeBooks(const QStringList& bookIds) const = 0;
    virtual bool dataExists() const = 0;

signals:
    void dataChanged();
};

} // namespace Vesk::Document::PhraseIndex
