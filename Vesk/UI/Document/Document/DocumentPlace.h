#pragma once

#include "core/document/Types.h"
#include "platform/os/Export.h"

#include <QLocale>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

namespace Vesk::Document {
class IDocument;
class IPage;
class IRange;
} // namespace Vesk::Document

namespace Vesk::UI::Document {

// Where the book page is: the book shown, the form it is shown in, and the
// place in it (volume, section, page) that the position controls show and
// the tab saves. It answers the page's questions about the book (which
// volumes are downloaded, which page a typed number leads to, where a range
// the view reports lies) and knows no widget, so that this bookkeeping can
// be used and tested without one. Lookups may throw the data layer's
// exceptions; the page reports them.
class VESK_EXPORT DocumentPlace
{
public:
    using DocumentPointer = std::shared_ptr<const Vesk::Document::IDocument>;
    using PagePointer = std::shared_ptr<const Vesk::Document::IPage>;
    using RangePointer = std::shared_ptr<const Vesk::Document::IRange>;

    // A downloaded volume of the series, as the volume box lists it.
    struct Volume
    {
        QString id;
        int serialNo = 0;
    };
    // The downloaded volumes in series order, and the position of the one
    // shown among them (-1 when it is not one of them).
    struct Volumes
    {
        QVector<Volume> list;
        int shown = -1;
    };
    // A section chosen by its index: its range in the main text and the
    // number of its last page, when it has them.
    struct Section
    {
        RangePointer range;
        std::optional<int> lastPage;
    };

    // --- the book shown

    const DocumentPointer& document() const { return m_document; }
    void setDocument(DocumentPointer document)
    {
        m_document = std::move(document);
        m_followed.reset();
    }
    // No book; an empty page shows the text page.
    void clear();
    int format() const { return m_format; }
    void setFormat(Vesk::Document::DocumentFormat format) { m_format = int(format); }
    bool showsText() const;
    bool showsPdf() const;
    // The form a switch opens the book in: PDF for a book database, the
    // book database for anything else.
    Vesk::Document::DocumentFormat otherFormat() const;
    Vesk::Document::ItemUnit itemUnit() const { return m_itemUnit; }
    void setItemUnit(Vesk::Document::ItemUnit unit) { m_itemUnit = unit; }
    // The series id of the book, or its own id when it belongs to no
    // series; empty without a book.
    QString tabId() const;
    // The book's title for a reader of the language: Persian and Arabic
    // readers see the library's title of the series first.
    QString title(QLocale::Language language) const;

    // --- the place in it

    QString pageText() const { return m_pageText; }
    void setPageText(const QString& text) { m_pageText = text; }
    QString sectionTitle() const { return m_sectionTitle; }
    int sectionIndex() const { return m_sectionIndex; }
    void setSectionIndex(int index) { m_sectionIndex = index; }
    int volumeIndex() const { return m_volumeIndex; }
    void setVolumeIndex(int index) { m_volumeIndex = index; }
    // Ids of the series' downloaded volumes, in the order of the volume box.
    QStringList volumeIds() const { return m_volumeIds; }

    // The point at which a text view of this size is asked for the place
    // it shows: near its top (the view has room after the book's end, so
    // any place can stand there), or (-2, -2), the view's first visible
    // paragraph, while the text is not laid out in pages.
    QPoint referencePoint(const QSize& viewSize) const;

    // --- volumes

    // The series' downloaded volumes, which also become volumeIds; none
    // without a book or when it belongs to no series.
    std::optional<Volumes> readVolumes();
    // Makes the position of the book among volumeIds the volume index
    // (-1 when it is not there) and answers it.
    int followVolume();
    // The id at a position of volumeIds; empty outside them.
    QString volumeId(int index) const;

    // --- sections and pages

    QStringList sectionTitles() const;
    // Makes the section at the index the chosen one; none for an index
    // outside the book's sections.
    std::optional<Section> chooseSection(int index);
    // The page that the page text leads to: the page of that number in the
    // chosen section, else in another section, or, for a number no section
    // has, the chosen section's first or last page when the number lies
    // outside it; none for a number inside it that no page carries.
    // `found` tells whether a page of that number was found.
    PagePointer pageToEnter(bool* found = nullptr) const;
    // Makes the page the place and answers its range in the main text,
    // when the view can move there.
    RangePointer enterPage(const PagePointer& page);
    // The page of the stored section title and page text.
    PagePointer pageShown() const;
    // A book shown without a page text starts at its first page.
    void startAtFirstPage();
    // Takes the place from a range the view reports: the number of its
    // start page, and the section of its start item with that section's
    // index. False, changing nothing, when the range has no start page.
    bool follow(const RangePointer& range);
    // The start page of the range last followed: the page the controls
    // show, even while the view is still on its way there. None before
    // the book's first place is followed.
    PagePointer followedPage() const { return m_followed; }

private:
    DocumentPointer m_document;
    int m_format = 0;
    Vesk::Document::ItemUnit m_itemUnit = Vesk::Document::ItemUnit::Page;
    QString m_pageText;
    QString m_sectionTitle;
    int m_sectionIndex = 0;
    int m_volumeIndex = 0;
    QStringList m_volumeIds;
    PagePointer m_followed;
};

} // namespace Vesk::UI::Document
