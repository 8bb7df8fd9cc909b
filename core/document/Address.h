#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk::Document {

class RangeBoundary;

// A place in a book as a reader names it: the title of the top-level
// section, the printed page number and the offset into the page's text.
// It can be shown without reading the book.
class VESK_EXPORT Address
{
public:
    Address() = default;
    // The place of a boundary: the page the boundary lies on, that page's
    // top-level section, and how many counted offsets into the page's text
    // of the boundary's story it lies. A boundary on no page gives a null
    // section title and page number and offset 0.
    explicit Address(const RangeBoundary& boundary);
    Address(const QString& documentId, const QString& sectionTitle, const QString& pageNumber, int offset);

    const QString& getDocumentId() const { return m_documentId; }
    const QString& getSectionTitle() const { return m_sectionTitle; }
    const QString& getPageNumber() const { return m_pageNumber; }
    int getOffset() const { return m_offset; }

    bool operator==(const Address& other) const;
    bool operator!=(const Address& other) const { return !(*this == other); }

private:
    QString m_documentId;
    QString m_sectionTitle;
    QString m_pageNumber;
    int m_offset = 0;
};

} // namespace Vesk::Document
