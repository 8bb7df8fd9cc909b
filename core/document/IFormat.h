/*
 * Models marks in the text as typed objects, each over the range it covers. The derived interfaces
 * fix their type and add what that kind of mark knows. IRange gets them by asking an
 * IFormatFactory for element filters, matching these against an item's markup and passing each
 * match to createFormat with the range it covers.
 */
#pragma once

#include "core/document/Types.h"
#include "core/xml/XmlElement.h"
#include "platform/os/Export.h"

#include <QString>

#include <memory>

namespace Vesk::Document {

class IRange;

// A marked part of an item's text.
class VESK_EXPORT IFormat
{
public:
    virtual ~IFormat();
    virtual FormatType getType() const = 0;
    virtual std::shared_ptr<IRange> getRange() const = 0;
};

class VESK_EXPORT IFootnote : public IFormat
{
public:
    FormatType getType() const override { return FormatType::Footnote; }
    virtual QString getRefId() const = 0;
    virtual std::shared_ptr<IRange> getReferenceRange() const = 0;
};

// Has the same members as IFootnote but stays a separate type, so the cast in IRange::getEndnotes
// cannot pick up a footnote.
class VESK_EXPORT IEndnote : public IFormat
{
public:
    FormatType getType() const override { return FormatType::Endnote; }
    virtual QString getRefId() const = 0;
    virtual std::shared_ptr<IRange> getReferenceRange() const = 0;
};

class VESK_EXPORT IHeadingFormat : public IFormat
{
public:
    FormatType getType() const override { return FormatType::Heading; }
    virtual QString getTitle() const = 0;
    virtual int getLevel() const = 0;
};

class VESK_EXPORT ISourceLink : public IFormat
{
public:
    FormatType getType() const override { return FormatType::SourceLink; }
    virtual QString getDestinationBookSymbol() const = 0;
    virtual int getDestinationVolume() const = 0;
    virtual int getDestinationSection() const = 0;
    virtual int getDestinationPage() const = 0;
    virtual int getDestinationLinkId() const = 0;
};

class VESK_EXPORT IDestinationLink : public IFormat
{
public:
    FormatType getType() const override { return FormatType::DestinationLink; }
    virtual int getId() const = 0;
};

// A format that is only a type over a range.
class VESK_EXPORT SimpleFormat : public IFormat
{
public:
    // Any type may be passed, but the object is still no IFootnote or IEndnote: with such a type
    // it is dropped by the casts in getFootnotes and getEndnotes.
    SimpleFormat(FormatType type, std::shared_ptr<IRange> range) : m_type(type), m_range(std::move(range)) {}
    FormatType getType() const override { return m_type; }
    std::shared_ptr<IRange> getRange() const override { return m_range; }

private:
    FormatType m_type;
    std::shared_ptr<IRange> m_range;
};

// Knows which markup elements stand for which formats of a document kind.
class VESK_EXPORT IFormatFactory
{
public:
    virtual ~IFormatFactory();
    virtual Xml::XmlElementFilter createXmlElementFilter(FormatType type) const = 0;
    // IRange::getDestinationLink uses this to find the one link with a given id.
    virtual Xml::XmlElementFilter createXmlElementFilterWithId(FormatType type, const QString& id) const = 0;
    // A null result leaves the mark out, and so does a thrown std::exception, which IRange logs
    // before it goes on with the next mark.
    virtual std::shared_ptr<IFormat> createFormat(const Xml::XmlElement& element,
                                                  const std::shared_ptr<IRange>& range) const = 0;
    virtual FormatType getFormatType(const Xml::XmlElement& element) const = 0;
};

} // namespace Vesk::Document
