#pragma once

#include "platform/os/Export.h"

#include <QMetaType>
#include <QString>

#include <memory>

namespace Vesk::Document {

class IDocument;
class IRange;
class ISection;
class IStory;

// A paragraph-like unit of a document's text.
class VESK_EXPORT IDocItem
{
public:
    virtual ~IDocItem();
    virtual QString getItemId() const = 0;
    virtual int getSerialNo() const = 0;
    virtual std::shared_ptr<IRange> getRange() const = 0;
    virtual std::shared_ptr<IStory> getStory() const = 0;
    virtual std::shared_ptr<ISection> getSection() const = 0;
    virtual std::shared_ptr<IDocItem> next() const = 0;
    virtual std::shared_ptr<IDocItem> previous() const = 0;
    virtual std::shared_ptr<const IDocument> getDocument() const = 0;
    // The item's content as book markup.
    virtual QString getContext() const = 0;
    // Length in counted offsets: the end offset of a range over the whole item.
    virtual int getLength() const = 0;
    // Same document and serial number.
    virtual bool operator==(const IDocItem& other) const;
};

} // namespace Vesk::Document

Q_DECLARE_METATYPE(std::shared_ptr<Vesk::Document::IDocItem>)
