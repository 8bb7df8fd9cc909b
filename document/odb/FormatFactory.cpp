/*
 * Turns inline markup elements into format objects, and format types into the filters that find
 * such elements. Both directions mostly read one table, kRows: getFormatType goes from element to
 * type, createXmlElementFilter from type to element. createFormat asks getFormatType first and
 * then reads the attributes that the type needs. Footnotes and endnotes keep just the id of their
 * note; the book is searched for it when getReferenceRange is called.
 */
#include "document/odb/FormatFactory.h"

#include "document/odb/DocItem.h"
#include "document/odb/Document.h"
#include "document/odb/Mapping.h"
#include "document/odb/Range.h"
#include "document/odb/Story.h"

#include <stdexcept>

namespace Vesk::Document::ODB {

namespace {

const QString kFormat = QStringLiteral("format");
const QString kClass = QStringLiteral("class");

// One line of the table. With a null className the element name alone decides; otherwise the class
// attribute has to match as well.
struct Row
{
    FormatType type;
    const char* element;
    const char* className; // "format" rows only
};

// The element of each format type, in the order elements are tested.
const Row kRows[] = {
    {FormatType::Footnote, "lfootnote", nullptr},
    {FormatType::Endnote, "lendnote", nullptr},
    {FormatType::Heading, "heading", nullptr},
    {FormatType::Poem, "poem", nullptr},
    {FormatType::SourceLink, "format", "Link"},
    {FormatType::DestinationLink, "format", "sharh"},
    {FormatType::Ayah, "format", "ayah"},
    {FormatType::Hadith, "format", "hadith"},
    {FormatType::BeginIntroduction, "format", "BeginIntroduction"},
    {FormatType::EndIntroduction, "format", "EndIntroduction"},
    {FormatType::BeginFT, "format", "beginFT"},
    {FormatType::EndFT, "format", "endFT"},
};

[[noreturn]] void unknownType()
{
    throw std::runtime_error("Unknown format type!!!");
}

// The text has to be a decimal number that fits an int: "12" gives 12, while "12a" and
// "3000000000" give 0. A caller can't tell such text from a real 0.
int number(const Xml::XmlElement& element, const char* attribute)
{
    // Not a number reads as 0.
    return element.getAttribute(QLatin1String(attribute)).toInt(nullptr, 10);
}

// The whole item whose itemNo is `refId`, when it lies in a story of `type`.
std::shared_ptr<IRange> noteText(const std::shared_ptr<IRange>& mark, const QString& refId, StoryType type)
{
    // The mark's start item is the way to the book to search. A null mark, or a start item that is
    // not a DocItem, leaves nothing to search and ends in an empty range.
    auto start = mark ? std::dynamic_pointer_cast<const DocItem>(mark->getStartItem()) : nullptr;
    if (!start || refId.isEmpty())
        return Range::CreateEmptyRange();
    // The thread's own read of the book: a second transaction on it is refused.
    auto tm = Document::getTransaction(start.get());
    auto item = Db::queryOne<DocItem>(tm.database(), col("DocItem", "itemNo") == refId);
    // The type check keeps a footnote mark from leading to an endnote or main text whose itemNo
    // happens to equal refId.
    if (!item || !item->story() || item->story()->getType() != type)
        return Range::CreateEmptyRange();
    return item->getRange();
}

} // namespace

FormatFactory::~FormatFactory() = default;

FormatFactory* FormatFactory::instance()
{
    // Built at the first call, which C++ makes safe between threads. The function keeps ownership,
    // so callers must not delete the pointer.
    static FormatFactory factory;
    return &factory;
}

FormatType FormatFactory::getFormatType(const Xml::XmlElement& element) const
{
    const QString name = element.getName();
    const QString kind = element.getAttribute(kClass);
    for (const Row& row : kRows) {
        if (name != QLatin1String(row.element))
            continue;
        // Eight rows share the name "format", so a wrong class moves on to the next row instead of
        // failing. A "format" of class "ayah" passes over "Link" and "sharh" before it matches.
        // The comparison minds case.
        if (!row.className || kind == QLatin1String(row.className))
            return row.type;
    }
    unknownType();
}

Xml::XmlElementFilter FormatFactory::createXmlElementFilter(FormatType type) const
{
    for (const Row& row : kRows) {
        if (row.type != type)
            continue;
        Xml::XmlElementFilter filter{QLatin1String(row.element), {}};
        // Poem gives a filter for "poem" with no attributes, Ayah one for "format" with class
        // "ayah".
        if (row.className)
            filter.attributes.insert(kClass, QLatin1String(row.className));
        return filter;
    }
    unknownType();
}

Xml::XmlElementFilter FormatFactory::createXmlElementFilterWithId(FormatType type, const QString& id) const
{
    // The id means a different attribute for each type: Book for a source link, although such a
    // link has an Id too, and Id for a destination.
    if (type == FormatType::SourceLink)
        return {kFormat, {{kClass, QStringLiteral("Link")}, {QStringLiteral("Book"), id}}};
    if (type == FormatType::DestinationLink)
        return {kFormat, {{kClass, QStringLiteral("sharh")}, {QStringLiteral("Id"), id}}};
    throw std::runtime_error("Id for this format type not supported!!!");
}

std::shared_ptr<IFormat> FormatFactory::createFormat(const Xml::XmlElement& element,
                                                     const std::shared_ptr<IRange>& range) const
{
    // An element outside the table throws here, before any object is made. The new format shares
    // the range it is given.
    switch (getFormatType(element)) {
    case FormatType::Footnote:
        return std::make_shared<Footnote>(range, element.getAttribute(QStringLiteral("noteId")));
    case FormatType::Endnote:
        return std::make_shared<Endnote>(range, element.getAttribute(QStringLiteral("noteId")));
    case FormatType::Heading:
        return std::make_shared<HeadingFormat>(range, element.getAttribute(QStringLiteral("title")),
                                               number(element, "level"));
    case FormatType::SourceLink:
        return std::make_shared<SourceLink>(range, element.getAttribute(QStringLiteral("Book")),
                                            number(element, "Jeld"), number(element, "Section"),
                                            number(element, "Page"), number(element, "Id"));
    case FormatType::DestinationLink:
        return std::make_shared<DestinationLink>(range, number(element, "Id"));
    case FormatType::Ayah:
    case FormatType::Hadith:
    case FormatType::Poem:
    case FormatType::BeginIntroduction:
    case FormatType::EndIntroduction:
    case FormatType::BeginFT:
    case FormatType::EndFT:
        return std::make_shared<SimpleFormat>(getFormatType(element), range);
    }
    // Reached just by a type that the switch does not name, so a new type needs a case above as
    // well as a row in kRows.
    unknownType();
}

std::shared_ptr<IRange> Footnote::getReferenceRange() const
{
    return noteText(range, refId, StoryType::Footnote);
}

std::shared_ptr<IRange> Endnote::getReferenceRange() const
{
    return noteText(range, refId, StoryType::Endnote);
}

// The parameter hides the member and is null once moved from, so the body has to say this->range.
DestinationLink::DestinationLink(std::shared_ptr<IRange> range, qint32 id) : range(std::move(range)), id(id)
{
    if (this->range && this->range->isEmpty()) {
        // An empty range at offset 40 of an item of length 100 becomes 40 to 100.
        if (const auto end = this->range->getEndItem())
            this->range->setEndItem(end, end->getLength());
    }
}

} // namespace Vesk::Document::ODB
