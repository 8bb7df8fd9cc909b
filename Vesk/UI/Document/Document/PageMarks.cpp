/*
 * Keeps three pictures of the same marks in step: the checkable button, the symbols drawn in the
 * text, and a list model of one or two levels. Clicks on the button or a symbol write through the
 * library service or the document, and the list and button are then read again from what is
 * stored. m_buttonPage is the shared state: it names the page the button was last set for,
 * onPageShown skips a page it already names, and a method that knows the marks changed clears it
 * first. Books shown as PDF and as text take separate branches, since only a text has page objects
 * that know their own mark.
 */
#include "Vesk/UI/Document/Document/PageMarks.h"

#include "Vesk/UI/Core/PDFWindow/PDFWindowBase.h"
#include "Vesk/UI/Document/Document/DocumentPanels.h"
#include "Vesk/UI/Document/Document/DocumentPlace.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/Document/PageGuard.h"
#include "Vesk/UI/Document/Document/PdfPage.h"

#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/models/ProxyModels.h"
#include "core/models/Roles.h"
#include "core/text/TextPreProcess.h"

#include <QPushButton>
#include <QStandardItemModel>

namespace Vesk::UI::Document {

namespace Doc = Vesk::Document;
using Report = PageGuard::Report;
using Vesk::Library::LibraryService;

namespace {

// The range at the start of a page: enough to draw its page-mark symbol again.
std::shared_ptr<Doc::IRange> pageStart(const Doc::IPage& page)
{
    return page.getRangeBoundary(0, Doc::RangeUnit::Stored, true).toRange(Doc::RangeBoundary());
}

// Where a mark of the list leads: the start of its page, opened from its volume.
QVariant markRange(const QModelIndex& index)
{
    const QString documentId = index.data(PageMarks::DocumentIdRole).toString();
    // A volume row carries no document id, so it leads nowhere.
    if (documentId.isEmpty())
        return {};
    // Stays an invalid variant when the volume or page is not found or the guard catches an
    // exception.
    QVariant answer;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "A page mark's volume cannot be opened."), [&] {
        const auto volume = Doc::IDocumentFactory::instance()->createReusableDocument(documentId);
        const auto page = volume ? volume->getPageByNo(index.data(PageMarks::SectionTitleRole).toString(),
                                                       index.data(PageMarks::PageNumberRole).toString())
                                 : nullptr;
        if (!page)
            return;
        // The variant holds a vector of one range. A reader must ask for exactly this type, const
        // included, or it gets an empty vector.
        answer = QVariant::fromValue(QVector<std::shared_ptr<const Doc::IRange>>{pageStart(*page)});
    });
    return answer;
}

} // namespace

// The page is the QObject parent, so this object ends with it. Place, widgets and PDF page are
// held by reference and must outlive it.
PageMarks::PageMarks(DocumentWidget& page, DocumentPlace& place, const RelatedWidgets& widgets, PdfPage& pdf,
                     std::function<bool()> listShown)
    : QObject(&page), m_page(page), m_place(place), m_widgets(widgets), m_pdf(pdf),
      m_listShown(std::move(listShown))
{}

// Null until initPageMarks first gets past its listShown test; after that the same proxy is kept
// through every rebuild.
QAbstractItemModel* PageMarks::listModel() const
{
    return m_proxy;
}

void PageMarks::onBookMarkClicked(bool checked)
{
    const auto& document = m_place.document();
    if (!document)
        return;
    PageGuard guard(&m_page);
    if (m_place.showsPdf()) {
        PDFWindowBase* window = m_pdf.window();
        if (!window)
            return;
        // Plain digits without group separators, the same form that PdfPage::pageShown sends and
        // refreshButton compares.
        const QString number = QString::number(window->currentPage());
        const QString id = document->getId();
        // Both calls name section 1, so a removal uses the section the mark was stored under.
        guard.run(Report::Warn, QT_TRANSLATE_NOOP("vesk", "The page mark cannot be stored."), [&] {
            if (checked)
                LibraryService::getInstance()->addPageMark(id, 1, QString(), number, QString());
            else
                LibraryService::getInstance()->removePageMark(id, 1, number, true, true);
        });
        return;
    }
    // The page the controls show: the view may still be on its way there
    // from the page before.
    const auto page = m_place.followedPage();
    // False both when no page is followed and when storing throws; in the first case the button
    // goes back without a message.
    const bool stored =
        page && guard.run(Report::Warn, QT_TRANSLATE_NOOP("vesk", "The page mark cannot be stored."), [&] {
            // The place hands the book out as const while setPageMark changes it, hence the cast.
            std::const_pointer_cast<Doc::IDocument>(document)->setPageMark(page.get(), checked);
        });
    // The button shows what is stored, not what was asked for.
    if (!stored && m_widgets.bookMarkButton)
        m_widgets.bookMarkButton->setChecked(!checked);
}

void PageMarks::onPageShown(const QString& pageNumber)
{
    // A text's page numbers start again in each section and volume: the
    // page is known by its volume and place in it.
    QString key = pageNumber;
    // Page 12 of a PDF keeps the key "12", which refreshButton needs as a bare number. In a text,
    // the page with serial number 12 in volume "abc" gets "abc/12". Without a followed page the
    // number passed in stays the key.
    if (!m_place.showsPdf())
        if (const auto page = m_place.followedPage(); page && m_place.document())
            key = QStringLiteral("%1/%2").arg(m_place.document()->getId()).arg(page->getSerialNo());
    // The same page reported again costs no reading of marks. It also means that a changed mark
    // shows only after the key has been cleared.
    if (key == m_buttonPage)
        return;
    // Set before the refresh, because the PDF branch of refreshButton reads the page number from
    // it.
    m_buttonPage = key;
    refreshButton();
}

void PageMarks::refreshButton()
{
    const auto& document = m_place.document();
    QPushButton* button = m_widgets.bookMarkButton;
    if (!document || !button)
        return;
    if (m_place.showsPdf()) {
        if (!m_pdf.window())
            return;
        const QString number = m_buttonPage;
        // Stays false when the marks cannot be read, so the button is then unchecked. In the text
        // branch below, a failure of isMarked leaves the button as it was.
        bool marked = false;
        PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The page marks cannot be read."), [&] {
            for (const auto& mark : LibraryService::getInstance()->getPageMarks(document->getId()))
                marked = marked || mark.getPageNumber() == number;
        });
        button->setChecked(marked);
        return;
    }
    const auto page = m_place.followedPage();
    if (!page)
        return;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The page's mark cannot be shown."), [&] {
        button->setChecked(page->isMarked());
        // Button and symbol are brought up to date together, so that they cannot disagree about
        // this page.
        m_page.updateViewByRange(pageStart(*page));
    });
}

// The proxy and the item model are made once and reused; only the rows are built anew at each
// call.
void PageMarks::initPageMarks()
{
    // An empty callback counts as a list that is shown.
    if (m_listShown && !m_listShown())
        return;
    if (!m_proxy) {
        m_proxy = new Vesk::IdentityProxyModel(&m_page);
        // Rows store only the volume id, section and page number. The range is worked out when it
        // is asked for, so building the list opens no volume.
        m_proxy->setDataFunction([this](const QModelIndex& source, int role) -> QVariant {
            if (!source.isValid())
                return {};
            if (role == IRangeRole)
                return markRange(source);
            return m_items->data(source, role);
        });
        // This signal comes while the rows still exist, which onBeforeRemove needs to read their
        // ids and numbers.
        connect(m_proxy, &QAbstractItemModel::rowsAboutToBeRemoved, this, &PageMarks::onBeforeRemove);
        m_items = new QStandardItemModel(&m_page);
        m_items->setSortRole(SortKeyRole);
        // The contents pane goes to a mark by the range its model names.
        auto roles = m_items->roleNames();
        // Added to the names the model already has, since setItemRoleNames replaces the whole set.
        roles.insert(IRangeRole, QByteArrayLiteral("range"));
        m_items->setItemRoleNames(roles);
        m_proxy->setSourceModel(m_items);
    }
    // clear() resets the item model and does not announce removed rows. Taking the rows out one by
    // one here would reach onBeforeRemove and delete the stored marks.
    m_items->clear();
    const auto& document = m_place.document();
    if (!document)
        return;
    // If reading throws part of the way, the rows already appended stay and are still sorted and
    // handed over below.
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The page marks cannot be read."), [&] {
        auto* service = LibraryService::getInstance();
        const auto info = document->getSeriesInfo();
        QVector<std::pair<QString, int>> volumes; // id, serial number
        // Decides the shape of the list: above 1 the marks stand under volume rows, otherwise they
        // are top-level rows themselves.
        int volumeCount = 1;
        if (info) {
            volumeCount = info->getSerialCount();
            for (const auto& volume : service->getDocumentsBySeries(info->getId()))
                volumes.append({volume->getId(), volume->getSerialNo()});
        }
        // A book the library does not list still has its own marks.
        if (volumes.isEmpty())
            volumes.append({document->getId(), 1});
        const QLocale locale;
        for (const auto& [id, serialNo] : volumes) {
            const auto marks = service->getPageMarks(id);
            // A volume without marks gets no row.
            if (marks.isEmpty())
                continue;
            QStandardItem* volumeRow = nullptr;
            if (volumeCount > 1) {
                volumeRow = new QStandardItem(QStringLiteral("%1 %L2").arg(vesk::tr("Volume")).arg(serialNo));
                volumeRow->setEditable(false);
                volumeRow->setData(serialNo * 1000000, SortKeyRole);
            }
            for (const auto& mark : marks) {
                auto* row = new QStandardItem(vesk::tr("Page %1").arg(
                    Utility::TextPreProcess::localizeDigit(mark.getPageNumber(), locale)));
                row->setEditable(false);
                row->setData(mark.getPageNumber(), PageNumberRole);
                row->setData(mark.getSectionTitle(), SectionTitleRole);
                row->setData(mark.getSectionNumber(), SectionNumberRole);
                row->setData(id, DocumentIdRole);
                // One number orders by volume, then section, then page: volume 2, section 3, page
                // 45 gives 2030045, which sorts after the key 2000000 of volume 2. The order holds
                // while sections stay below 100 and pages below 10000. A page number that is not a
                // plain integer counts as 0.
                row->setData(qint32(serialNo * 1000000 + mark.getSectionNumber() * 10000 +
                                    mark.getPageNumber().toInt()),
                             SortKeyRole);
                if (volumeRow)
                    volumeRow->appendRow(row);
                else
                    m_items->appendRow(row);
            }
            if (volumeRow)
                m_items->appendRow(volumeRow);
        }
    });
    // Sorts both levels by SortKeyRole, the volume rows and the marks under each.
    m_items->sort(0, Qt::AscendingOrder);
    emit m_page.changePageMarkModel(m_proxy, nullptr);
    auto* service = LibraryService::getInstance();
    // This runs at every rebuild; without UniqueConnection each one would add a further call of
    // the slot per signal. The flag works here because the slot is a member function, not a
    // lambda.
    connect(service, &LibraryService::removedPageMark, &m_page, &DocumentWidget::onRemovedPageMark,
            Qt::UniqueConnection);
    connect(service, &LibraryService::addedPageMark, &m_page, &DocumentWidget::onAddedPageMark,
            Qt::UniqueConnection);
}

void PageMarks::onBeforeRemove(const QModelIndex& parent, int first, int last)
{
    if (!m_proxy)
        return;
    // All indexes are gathered before the first mark is removed from the service.
    QModelIndexList marks;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m_proxy->index(row, 0, parent);
        // Rows under a valid parent are marks and have no children; only top-level rows can be
        // volumes.
        const int children = parent.isValid() ? 0 : m_proxy->rowCount(index);
        if (children == 0)
            marks << index;
        // A volume row stands for all its marks.
        for (int child = 0; child < children; ++child)
            marks << m_proxy->index(child, 0, index);
    }
    QString lastPage;
    PageGuard(&m_page).run(Report::Warn, QT_TRANSLATE_NOOP("vesk", "The page mark cannot be removed."), [&] {
        for (const QModelIndex& index : qAsConst(marks)) {
            const QModelIndex source = m_proxy->mapToSource(index);
            if (!source.isValid())
                continue;
            // Kept beyond the loop as the page to report below when the button has not been set
            // for any page yet.
            lastPage = source.data(PageNumberRole).toString();
            LibraryService::getInstance()->removePageMark(source.data(DocumentIdRole).toString(),
                                                          source.data(SectionNumberRole).toInt(), lastPage,
                                                          true, false);
            // The symbol of a removed mark in the text shows it at once.
            if (const auto& document = m_place.document();
                document && document->getId() == source.data(DocumentIdRole).toString())
                redrawPage(source.data(SectionTitleRole).toString(), lastPage);
        }
    });
    const QString shown = m_buttonPage.isEmpty() ? lastPage : m_buttonPage;
    // With the key empty, onPageShown takes the page as new and reads its mark again. In a text it
    // works the key out afresh from the followed page; in a PDF the number passed on is the key.
    m_buttonPage.clear();
    onPageShown(shown);
}

bool PageMarks::listsVolume(const QString& documentId) const
{
    const auto& document = m_place.document();
    // The list holds the marks of every volume of the series shown.
    return document && (document->getId() == documentId || m_place.volumeIds().contains(documentId));
}

void PageMarks::onAdded(const QString& documentId)
{
    // Marks of a book outside the series shown change neither the list nor the button.
    if (!listsVolume(documentId))
        return;
    initPageMarks();
    const QString shown = m_buttonPage;
    m_buttonPage.clear();
    onPageShown(shown);
}

void PageMarks::onRemoved(const QString& documentId, bool init)
{
    if (!listsVolume(documentId))
        return;
    // With init false the rows are left as they are and only the button is read again.
    if (init)
        initPageMarks();
    const QString shown = m_buttonPage;
    m_buttonPage.clear();
    onPageShown(shown);
}

// The arguments are taken off the front in order, so their order is fixed: "1", "12", "3", "Title"
// adds a mark on page 12 of section 3. Fewer than four are ignored, and a flag that is zero or not
// a number removes the mark. The list is a copy, so the caller's stays whole.
void PageMarks::onMarkClicked(QStringList arguments)
{
    const auto& document = m_place.document();
    if (!document || arguments.size() < 4)
        return;
    const bool add = arguments.takeFirst().toInt() > 0;
    const QString pageNumber = arguments.takeFirst().trimmed();
    const int sectionNumber = arguments.takeFirst().toInt();
    const QString sectionTitle = arguments.takeFirst().trimmed();
    const QString id = document->getId();
    PageGuard(&m_page).run(Report::Warn, QT_TRANSLATE_NOOP("vesk", "The page mark cannot be stored."), [&] {
        if (add)
            LibraryService::getInstance()->addPageMark(id, sectionNumber, sectionTitle, pageNumber,
                                                       QString());
        else
            LibraryService::getInstance()->removePageMark(id, sectionNumber, pageNumber, true, true);
    });
    // Runs after a failure too, so the symbol is drawn again from the page and not left as the
    // click made it.
    redrawPage(sectionTitle, pageNumber);
}

void PageMarks::redrawPage(const QString& sectionTitle, const QString& pageNumber)
{
    const auto& document = m_place.document();
    if (!document || !m_place.showsText())
        return;
    // The section title goes into the lookup because page numbers start again in each section.
    // When no such page is found, nothing is drawn.
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The page cannot be drawn again."), [&] {
        if (const auto page = document->getPageByNo(sectionTitle, pageNumber))
            m_page.updateViewByRange(pageStart(*page));
    });
}

} // namespace Vesk::UI::Document
