/*
 * Declares a section as an object filled from a database row, with plain getters for the stored
 * fields and queries for whatever concerns its children. A section holds an owning pointer to its
 * parent, if it has one, and none to its children, so a subsection keeps its ancestors alive
 * without a cycle.
 */
#pragma once

#include "core/document/ISection.h"
#include "platform/db/Object.h"
#include "platform/os/Export.h"

#include <memory>

namespace Vesk::Document::ODB {

// A section of a book database (table Section); it comes with its parents.
class VESK_EXPORT Section : public ISection,
                            public BaseDaoEnabled,
                            public std::enable_shared_from_this<Section>
{
public:
    // A copy does not share ownership with its source: getTopmostParent on a copy that no
    // shared_ptr owns throws std::bad_weak_ptr.
    Section(const Section&) = default;
    Section(Section&&) = default;
    Section& operator=(const Section&) = default;
    Section& operator=(Section&&) = default;

    QString getTitle() const override { return title; }
    std::shared_ptr<const ISection> getTopmostParent() const override;
    std::shared_ptr<ISection> getParent() const override { return parent; }
    SectionType getType() const override { return type; }
    std::shared_ptr<IRange> getRange(const std::shared_ptr<const IStory>& story) const override;
    int getSectionNumber() const override { return sectionNumber; }
    QVector<std::shared_ptr<ISection>> subSections() const override;
    int subSectionCount() const override;
    std::shared_ptr<ISection> getSubSectionAt(int index) const override;
    std::shared_ptr<ISection> getSubSectionByTitle(const QString& title) const override;
    std::shared_ptr<ISection> getSubSectionByType(SectionType type) const override;
    int indexOf(const ISection& section) const override;
    int getIndexInParent() const override;

    int getId() const { return id; }
    // A Section of this store with the same database and id.
    bool operator==(const ISection& other) const;
    bool operator!=(const Section& other) const { return !(*this == other); }

private:
    // Sections are built through Db::Traits, the only friend; other code can merely copy or move
    // them.
    Section() = default;
    friend struct Db::Traits<Section>;
    int id = 0;
    SectionType type = SectionType::Volume;
    QString title;
    int sectionNumber = 0;
    // Null for a top section, which ends the walk in getTopmostParent.
    std::shared_ptr<Section> parent;
};

} // namespace Vesk::Document::ODB
