#pragma once

#include "core/document/IFormat.h"
#include "platform/os/Export.h"

#include <memory>

namespace Vesk::Document::ODB {

// The inline formats of book markup: which element stands for which format
// type, the filters the core's readers find them by, and the format objects.
// Stateless; every document hands out the one instance.
class VESK_EXPORT FormatFactory : public IFormatFactory
{
public:
    ~FormatFactory() override;
    // std::runtime_error "Unknown format type!!!" for a type outside the table.
    Xml::XmlElementFilter createXmlElementFilter(FormatType type) const override;
    // A link (2) by its book symbol or a link destination (3) by its id;
    // std::runtime_error "Id for this format type not supported!!!" otherwise.
    Xml::XmlElementFilter createXmlElementFilterWithId(FormatType type, const QString& id) const override;
    // std::runtime_error "Unknown format type!!!" for an element outside the table.
    std::shared_ptr<IFormat> createFormat(const Xml::XmlElement& element,
                                          const std::shared_ptr<IRange>& range) const override;
    FormatType getFormatType(const Xml::XmlElement& element) const override;

    static FormatFactory* instance();
};

// A footnote or endnote mark: refId names the item (its itemNo) holding the
// note's text.
class VESK_EXPORT Footnote : public IFootnote
{
public:
    Footnote(std::shared_ptr<IRange> range, QString refId) : range(std::move(range)), refId(std::move(refId)) {}
    std::shared_ptr<IRange> getRange() const override { return range; }
    QString getRefId() const override { return refId; }
    // The whole item of the note's text; empty when refId names no item of
    // a footnote story.
    std::shared_ptr<IRange> getReferenceRange() const override;

private:
    std::shared_ptr<IRange> range;
    QString refId;
};

class VESK_EXPORT Endnote : public IEndnote
{
public:
    Endnote(std::shared_ptr<IRange> range, QString refId) : range(std::move(range)), refId(std::move(refId)) {}
    std::shared_ptr<IRange> getRange() const override { return range; }
    QString getRefId() const override { return refId; }
    // As a footnote's, in an endnote story.
    std::shared_ptr<IRange> getReferenceRange() const override;

private:
    std::shared_ptr<IRange> range;
    QString refId;
};

class VESK_EXPORT HeadingFormat : public IHeadingFormat
{
public:
    HeadingFormat(std::shared_ptr<IRange> range, QString title, qint32 level)
        : range(std::move(range)), title(std::move(title)), level(level)
    {}
    std::shared_ptr<IRange> getRange() const override { return range; }
    QString getTitle() const override { return title; }
    int getLevel() const override { return level; }

private:
    std::shared_ptr<IRange> range;
    QString title;
    qint32 level;
};

// A link to a place in another book, named by the book's symbol.
class VESK_EXPORT SourceLink : public ISourceLink
{
public:
    SourceLink(std::shared_ptr<IRange> range, QString book, qint32 volume, qint32 section, qint32 page,
               qint32 linkId)
        : range(std::move(range)), destinationBookSymbol(std::move(book)), destinationVolume(volume),
          destinationSection(section), destinationPage(page), destinationLinkId(linkId)
    {}
    std::shared_ptr<IRange> getRange() const override { return range; }
    QString getDestinationBookSymbol() const override { return destinationBookSymbol; }
    int getDestinationVolume() const override { return destinationVolume; }
    int getDestinationSection() const override { return destinationSection; }
    int getDestinationPage() const override { return destinationPage; }
    int getDestinationLinkId() const override { return destinationLinkId; }

private:
    std::shared_ptr<IRange> range;
    QString destinationBookSymbol;
    qint32 destinationVolume;
    qint32 destinationSection;
    qint32 destinationPage;
    qint32 destinationLinkId;
};

// Where a link of another book leads. An anchor written as an empty element
// covers the rest of its item: the (shared) range is stretched to its end.
class VESK_EXPORT DestinationLink : public IDestinationLink
{
public:
    DestinationLink(std::shared_ptr<IRange> range, qint32 id);
    std::shared_ptr<IRange> getRange() const override { return range; }
    int getId() const override { return id; }

private:
    std::shared_ptr<IRange> range;
    qint32 id;
};

} // namespace Vesk::Document::ODB
