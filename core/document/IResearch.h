#pragma once

#include "core/document/Address.h"
#include "platform/os/Export.h"

#include <QFlags>
#include <QString>

#include <memory>

namespace Vesk::Document {

class IDocument;
class IRange;

// A note or other research anchored to a stretch of a document.
class VESK_EXPORT IResearch
{
public:
    enum Type
    {
        Note = 1
    };
    Q_DECLARE_FLAGS(Types, Type)

    virtual ~IResearch();
    virtual QString getId() const = 0;
    virtual Type getType() const = 0;
    virtual QString getData() const = 0;
    // Where the research starts and ends, as kept with it: no book is read.
    virtual Address getStartAddress() const = 0;
    virtual Address getEndAddress() const = 0;
    virtual std::shared_ptr<IRange> getRange() const = 0;
    virtual std::shared_ptr<const IDocument> getDocument() const = 0;
    // The nearest research of the given types (any type when none is given)
    // that starts after, or before, this one in the book.
    virtual std::shared_ptr<IResearch> getNext(Types types) const = 0;
    virtual std::shared_ptr<IResearch> getPrevious(Types types) const = 0;
    virtual void remove() = 0;
};

} // namespace Vesk::Document

Q_DECLARE_OPERATORS_FOR_FLAGS(Vesk::Document::IResearch::Types)
