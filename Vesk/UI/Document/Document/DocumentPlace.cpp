/*
 * Keeps the current book together with the page text, section and volume that locate a reader in
 * it, and turns these into pages and ranges by asking the book and the library afresh. The place
 * moves both ways: typed text goes through pageToEnter and enterPage to a range for the view,
 * while a range the view reports comes back through follow, which rewrites page text, section
 * title and section index together. Page lookups combine the section title with the page text, so
 * the two have to belong together. Volume positions refer to the id list that readVolumes last
 * filled, so it has to run before followVolume or volumeId can find anything.
 */
#include "Vesk/UI/Document/Document/DocumentPlace.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/ISection.h"
#include "core/library/LibraryService.h"

namespace Vesk::UI::Document {

namespace Doc = Vesk::Document;
using Vesk::Library::LibraryService;

// The page text, section and volume list outlive the book here; methods that need a book test
// m_document before using them.
void DocumentPlace::clear()
{
    m_document.reset();
    m_followed.reset();
    m_format = int(Doc::DocumentFormat::Mbk);
}

bool DocumentPlace::showsText() const
{
    return m_format == int(Doc::DocumentFormat::Vbk) || m_format == int(Doc::DocumentFormat::Mbk);
}

bool DocumentPlace::showsPdf() const
{
    return m_format == int(Doc::DocumentFormat::Pbk);
}

// Goes by the format the book itself reports, not by m_format. Without a book the answer is Mbk.
Doc::DocumentFormat DocumentPlace::otherFormat() const
{
    const bool database = m_document && m_document->getFormat() == Doc::DocumentFormat::Mbk;
    return database ? Doc::DocumentFormat::Pbk : Doc::DocumentFormat::Mbk;
}

QString DocumentPlace::tabId() const
{
    if (!m_document)
        return QString();
    // Volumes of one series share this id, so it cannot tell which of them is shown.
    if (const auto info = m_document->getSeriesInfo())
        return info->getId();
    return m_document->getId();
}

QString DocumentPlace::title(QLocale::Language language) const
{
    if (!m_document)
        return QString();
    QString title;
    if (const auto info = m_document->getSeriesInfo()) {
        auto* library = LibraryService::getInstance();
        if (language == QLocale::Persian || language == QLocale::Arabic)
            title = library->getSeriesTitleInProject(info->getId());
        if (title.isEmpty())
            title = info->getTitle(Doc::TitleType::Main, language);
        // A book without a title in the reader's language keeps the one the
        // library knows rather than an empty tab.
        if (title.isEmpty())
            title = library->getSeriesTitleInProject(info->getId());
    } else {
        title = m_document->getTitle(Doc::TitleType::Main, language);
        if (title.isEmpty())
            title = m_document->getTitle(Doc::TitleType::Main);
    }
    return title;
}

// For a 800 by 600 view the page-wise answer is (400, 60).
QPoint DocumentPlace::referencePoint(const QSize& viewSize) const
{
    if (m_itemUnit == Doc::ItemUnit::Parag)
        return QPoint(-2, -2);
    // The page read is the one at the top of the view, where a turned page
    // is put; the centre would name the next page below a short one.
    return QPoint(viewSize.width() / 2, viewSize.height() / 10);
}

std::optional<DocumentPlace::Volumes> DocumentPlace::readVolumes()
{
    if (!m_document)
        return std::nullopt;
    const auto info = m_document->getSeriesInfo();
    if (!info)
        return std::nullopt;
    const auto all = LibraryService::getInstance()->getDocumentsBySeries(info->getId());
    // The early returns above leave the previous ids in place; only a book with a series replaces
    // them.
    m_volumeIds.clear();
    Volumes volumes;
    const int shownSerialNo = m_document->getSerialNo();
    // The shown position is the list size just before the volume is appended, so skipped volumes
    // do not count: with volumes 1, 2 and 3, where 2 is not downloaded and 3 is shown, it is 1.
    for (const auto& volume : all) {
        if (!volume->isDownloaded(Doc::DocumentFormat::Mbk) &&
            !volume->isDownloaded(Doc::DocumentFormat::Pbk))
            continue;
        // Of two volumes with the same number, the later one is taken.
        if (volume->getSerialNo() == shownSerialNo)
            volumes.shown = volumes.list.size();
        // Both lists grow together, so an index into one is valid in the other.
        m_volumeIds << volume->getId();
        volumes.list << Volume{volume->getId(), volume->getSerialNo()};
    }
    return volumes;
}

// Matches by id, whereas readVolumes matches by serial number. Without a book the earlier index
// stays.
int DocumentPlace::followVolume()
{
    if (m_document)
        m_volumeIndex = m_volumeIds.indexOf(m_document->getId());
    return m_volumeIndex;
}

QString DocumentPlace::volumeId(int index) const
{
    return index >= 0 && index < m_volumeIds.size() ? m_volumeIds.at(index) : QString();
}

QStringList DocumentPlace::sectionTitles() const
{
    QStringList titles;
    if (m_document)
        for (const auto& section : m_document->getSections())
            titles << section->getTitle();
    return titles;
}

std::optional<DocumentPlace::Section> DocumentPlace::chooseSection(int index)
{
    if (index < 0 || !m_document)
        return std::nullopt;
    const auto sections = m_document->getSections();
    if (index >= sections.size())
        return std::nullopt;
    const auto& section = sections.at(index);
    // Title and index are taken before the range is read, so the section stays chosen even when it
    // has no range and the result carries neither range nor last page.
    m_sectionTitle = section->getTitle();
    m_sectionIndex = index;
    Section chosen;
    chosen.range = section->getRange(m_document->getMainStory());
    if (const auto last = chosen.range ? chosen.range->getEndPage() : nullptr)
        chosen.lastPage = last->getNumber().toInt();
    return chosen;
}

DocumentPlace::PagePointer DocumentPlace::pageToEnter(bool* found) const
{
    if (found)
        *found = false;
    if (!m_document || m_pageText.isEmpty())
        return nullptr;
    // Set before the lookups so that both returns below report a hit; it is turned back once the
    // other sections have failed too.
    if (found)
        *found = true;
    if (const auto page = m_document->getPageByNo(m_sectionTitle, m_pageText))
        return page;
    // A number the chosen section lacks may be another section's: where
    // each chapter holds a page or two, the reader types the book's number.
    const auto sections = m_document->getSections();
    for (const auto& section : sections) {
        if (section->getTitle() == m_sectionTitle)
            continue;
        if (const auto page = m_document->getPageByNo(section->getTitle(), m_pageText))
            return page;
    }
    if (found)
        *found = false;
    // The index can lie outside the list: follow stores the section count when it finds no
    // matching title.
    if (m_sectionIndex < 0 || m_sectionIndex >= sections.size())
        return nullptr;
    const auto range = sections.at(m_sectionIndex)->getRange(m_document->getMainStory());
    if (!range)
        return nullptr;
    // With a section of pages 10 to 20, typing 25 gives page 20, 5 gives page 10, and a missing 15
    // gives none. Text that is no number converts to 0 and so counts as lying below page 10.
    const int wanted = m_pageText.toInt();
    const auto last = range->getEndPage();
    const auto first = range->getStartPage();
    if (last && last->getNumber().toInt() < wanted)
        return last;
    if (first && wanted < first->getNumber().toInt())
        return first;
    return nullptr;
}

DocumentPlace::RangePointer DocumentPlace::enterPage(const PagePointer& page)
{
    if (!page || !m_document)
        return nullptr;
    // The page text changes even when null is returned because the range lacks a start item. The
    // section is left alone.
    m_pageText = page->getNumber();
    const auto range = page->getRange(m_document->getMainStory());
    return range && range->getStartItem() ? range : nullptr;
}

// An exact lookup in the stored section, without pageToEnter's search of other sections or its
// move to the nearest end.
DocumentPlace::PagePointer DocumentPlace::pageShown() const
{
    return m_document ? m_document->getPageByNo(m_sectionTitle, m_pageText) : nullptr;
}

void DocumentPlace::startAtFirstPage()
{
    // A page text already set wins over the first page.
    if (!m_document || !m_pageText.isEmpty())
        return;
    std::shared_ptr<Doc::IPage> first;
    if (m_sectionTitle.isEmpty()) {
        first = m_document->getPageByPosition(0);
    } else {
        const auto sections = m_document->getSections();
        if (!sections.isEmpty())
            if (const auto range = sections.first()->getRange(m_document->getMainStory()))
                first = range->getStartPage();
    }
    if (first)
        m_pageText = first->getNumber();
}

bool DocumentPlace::follow(const RangePointer& range)
{
    if (!range || !m_document)
        return false;
    // Checked before anything is stored, so a failed call leaves the old place whole.
    const auto page = range->getStartPage();
    if (!page)
        return false;
    m_pageText = page->getNumber();
    m_followed = page;
    const auto start = range->getStartItem();
    const auto section = start ? start->getSection() : nullptr;
    int index = 0;
    if (section) {
        m_sectionTitle = section->getTitle();
        const auto sections = m_document->getSections();
        // One past the end stands for a title not found: with three sections it is 3, which
        // chooseSection refuses. A start item without a section gives index 0 and keeps the
        // earlier title.
        index = sections.size();
        for (int i = 0; i < sections.size(); ++i) {
            if (sections.at(i)->getTitle() == m_sectionTitle) {
                index = i;
                break;
            }
        }
    }
    m_sectionIndex = index;
    return true;
}

} // namespace Vesk::UI::Document
