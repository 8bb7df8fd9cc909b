/*
 * Lets callers walk a document's sections upwards through parents and downwards through
 * subsections, and ask which text a section covers within one story. Everything here is pure
 * virtual and const, so each document kind supplies its own tree.
 */
#pragma once

#include "core/document/Types.h"
#include "platform/os/Export.h"

#include <QString>
#include <QVector>

#include <memory>

namespace Vesk::Document {

class IRange;
class IStory;

// A division of a document; sections form a tree.
class VESK_EXPORT ISection
{
public:
    virtual ~ISection();
    virtual QString getTitle() const = 0;
    virtual std::shared_ptr<const ISection> getTopmostParent() const = 0;
    virtual std::shared_ptr<ISection> getParent() const = 0;
    virtual SectionType getType() const = 0;
    virtual std::shared_ptr<IRange> getRange(const std::shared_ptr<const IStory>& story) const = 0;
    // IDocument looks page marks up by this number together with the document id and page number,
    // so it must stay the same between runs.
    virtual int getSectionNumber() const = 0;
    virtual QVector<std::shared_ptr<ISection>> subSections() const = 0;
    virtual int subSectionCount() const = 0;
    virtual std::shared_ptr<ISection> getSubSectionAt(int index) const = 0;
    virtual std::shared_ptr<ISection> getSubSectionByTitle(const QString& title) const = 0;
    virtual std::shared_ptr<ISection> getSubSectionByType(SectionType type) const = 0;
    virtual int indexOf(const ISection& section) const = 0;
    virtual int getIndexInParent() const = 0;
};

} // namespace Vesk::Document
