#pragma once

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
    virtual std::shared_ptr<IRange> getRange() const = 0;
    virtual std::shared_ptr<const IDocument> getDocument() const = 0;
};

} // namespace Vesk::Document

Q_DECLARE_OPERATORS_FOR_FLAGS(Vesk::Document::IResearch::Types)
