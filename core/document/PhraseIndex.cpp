/*
 * Serves the store-independent side of phrase indices: names for categories and languages, the
 * library id of a book's volume, and the range that a numeric address denotes in an open document.
 * Book titles and centuries are asked of the library service on every call, so nothing here goes
 * stale. Stores live in one map keyed by factory type and guarded by a mutex; a store has to be
 * registered through setInstance before instance can hand it out.
 */
#include "core/document/PhraseIndex.h"

#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/ISection.h"
#include "core/i18n/Translation.h"
#include "core/library/FieldName.h"
#include "core/library/LibraryService.h"
#include "core/library/SeriesFields.h"

#include <QMap>
#include <QMutex>

namespace Vesk::Document::PhraseIndex {

QString toQString(CategoryName name)
{
    switch (name) {
    case CategoryName::Ayat:
        return QStringLiteral("Ayat");
    case CategoryName::Hadith:
        return QStringLiteral("Hadith");
    case CategoryName::Poem:
        return QStringLiteral("Poem");
    }
    return QString();
}

Language toLanguage(const QString& code)
{
    const QString c = code.trimmed().toLower();
    if (c == QLatin1String("fa"))
        return Persian;
    if (c == QLatin1String("ar"))
        return Arabic;
    if (c == QLatin1String("en"))
        return English;
    if (c == QLatin1String("ur"))
        return Urdu;
    return NoLanguage;
}

QString toDisplayString(Language language)
{
    switch (language) {
    case Persian:
        return vesk::tr("Persian");
    case Arabic:
        return vesk::tr("Arabic");
    case English:
        return vesk::tr("English");
    case Urdu:
        return vesk::tr("Urdu");
    case NoLanguage:
        break;
    }
    return vesk::tr("Other");
}

QString documentIdOf(const QString& bookId, int volume)
{
    // The first match wins. Volumes that are listed but not downloaded, or held in another format,
    // are passed over, so a known volume can still give an empty id.
    for (const auto& document : Library::LibraryService::getInstance()->getDocumentsBySeries(bookId)) {
        if (document && document->serialNo == volume && document->downloaded &&
            document->format == int(DocumentFormat::Mbk))
            return document->id;
    }
    return QString();
}

std::shared_ptr<IRange> findRange(const IDocument& document, int section, int page, int offset, int length)
{
    const auto found = document.getSectionByNo(section);
    if (!found)
        return {};
    // Pages are numbered within their top-level section.
    const auto top = found->getTopmostParent();
    const auto start = document.getPageByNo(top ? top->getTitle() : found->getTitle(), QString::number(page));
    if (!start)
        return {};
    // Offset and length are both in countable units. A place that yields no range leaves the
    // result null, so callers must test it.
    auto range = start->getRangeBoundary(offset, RangeUnit::Countable, true).toRange({});
    if (range) {
        range->resize(length, RangeUnit::Countable);
        // A place at the start of a paragraph is counted to the end of the
        // one before: it starts the paragraph.
        range->normalize();
    }
    return range;
}

ICategory::~ICategory() = default;

bool ICategory::isAyah() const
{
    // Compared by exact name, so a store has to return "Ayat" in this letter case.
    return getName() == toQString(CategoryName::Ayat);
}

QString ICategory::getTitle() const
{
    const QString name = getName();
    if (name == toQString(CategoryName::Ayat))
        return vesk::tr("Quran Verses");
    if (name == toQString(CategoryName::Hadith))
        return vesk::tr("Hadiths");
    if (name == toQString(CategoryName::Poem))
        return vesk::tr("Poems");
    // A category outside the three known kinds shows its own name, untranslated.
    return name;
}

IIndex::~IIndex() = default;
IBook::~IBook() = default;
IAddress::~IAddress() = default;

SeriesBook::SeriesBook(const QString& bookId) : m_id(bookId) {}

QString SeriesBook::getTitle() const
{
    const auto series = Library::LibraryService::getInstance()->getSeries(m_id);
    return series ? series->getTitle() : m_id;
}

std::optional<int> SeriesBook::getCentury() const
{
    // Only the first volume is consulted; it speaks for the whole series.
    const auto volumes = Library::LibraryService::getInstance()->getDocumentsBySeries(m_id);
    if (volumes.isEmpty() || !volumes.first())
        return std::nullopt;
    const QMap<int, QStringList> fields = Library::seriesFieldsFromMetadata(volumes.first()->info);
    bool ok = false;
    // A missing field gives an empty list, value(0) then gives an empty string, and toInt rejects
    // that, so the result is nullopt and not century 0.
    const int century = fields.value(int(Library::FieldName::Century)).value(0).toInt(&ok);
    return ok ? std::optional<int>(century) : std::nullopt;
}

bool FilterFields::operator==(const FilterFields& other) const
{
    // Categories are compared by pointer, so two objects for the same category differ. Unset books
    // also differ from an empty set.
    return category == other.category && books == other.books && text == other.text &&
           language == other.language && surahNumber == other.surahNumber;
}

namespace {
QMutex g_factoriesMutex;
QMap<FactoryType, std::shared_ptr<IFactory>>& factories()
{
    // Built on first use. Both callers hold g_factoriesMutex, and the reference must not be used
    // outside that lock.
    static QMap<FactoryType, std::shared_ptr<IFactory>> map;
    return map;
}
} // namespace

IFactory::~IFactory() = default;

void IFactory::setInstance(FactoryType type, std::shared_ptr<IFactory> factory)
{
    QMutexLocker lock(&g_factoriesMutex);
    // A second store for the same type replaces the first; callers that already hold the old one
    // keep it alive.
    factories().insert(type, std::move(factory));
}

std::shared_ptr<IFactory> IFactory::instance(FactoryType type)
{
    QMutexLocker lock(&g_factoriesMutex);
    return factories().value(type);
}

} // namespace Vesk::Document::PhraseIndex
