/*
 * Lets the reader choose which related books count, and walks through the text from one source
 * link to the next. The checked relations feed both the parser settings for the links in the text
 * and the symbol list that filters where a step can land. A step runs from the timer through
 * step() to findLink(), which moves a shared cursor made of a page, its links and their groups.
 * When no link is left in the volume, findVolumeWithLinks() puts the cursor on a page of another
 * volume and a delayed findLink() finishes the step. init() must run first for each book, because
 * the model and the timer are created there.
 */
#include "Vesk/UI/Document/Document/RelatedBooks.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Document/Document/DocumentPanels.h"
#include "Vesk/UI/Document/Document/DocumentPlace.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/Document/PageGuard.h"
#include "Vesk/UI/Document/Document/RelationTreeModel.h"

#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IFormat.h"
#include "core/document/IPage.h"
#include "core/document/IParser.h"
#include "core/document/IRange.h"
#include "core/document/ISection.h"
#include "core/document/Metadata.h"
#include "core/i18n/Translation.h"

#include "ui_DocumentWidget.h"

#include <QComboBox>
#include <QTimer>

namespace Vesk::UI::Document {

namespace Doc = Vesk::Document;
using Vesk::Library::LibraryService;

namespace {

// Gives an empty id both for a null document and for one without series info, so callers need no
// null check of their own.
QString seriesIdOf(const DocumentPlace::DocumentPointer& document)
{
    const auto info = document ? document->getSeriesInfo() : nullptr;
    return info ? info->getId() : QString();
}

// Pages of two openings of a book are compared by what the reader sees.
bool samePage(const Doc::IPage* a, const Doc::IPage* b)
{
    // A missing page matches nothing, not even another missing page, so a cursor at the end of a
    // book is not taken for the page shown.
    if (!a || !b)
        return false;
    const auto sa = a->getTopmostSection();
    const auto sb = b->getTopmostSection();
    // Objects from separate openings differ as pointers, hence the comparison by values. A page
    // without a section counts as having an empty title, so two such pages match on the number
    // alone.
    return (sa ? sa->getTitle() : QString()) == (sb ? sb->getTitle() : QString()) &&
           a->getNumber() == b->getNumber();
}

} // namespace

// The page becomes the QObject parent and so deletes this object; the references kept here must
// stay valid until then.
RelatedBooks::RelatedBooks(DocumentWidget& page, DocumentPlace& place, DocumentPanels& panels,
                           Ui::DocumentForm& form, std::shared_ptr<IParser> parser)
    : QObject(&page), m_page(page), m_place(place), m_panels(panels), m_form(form), m_parser(std::move(parser))
{}

QVector<RelatedBooks::LinkPointer> RelatedBooks::sourceLinks(const Doc::IRange& range, const QStringList& symbols)
{
    // Keeps the order in which getFormats() returns the links. Formats that are not source links
    // fail the cast and are dropped, as are links to books outside the symbols.
    QVector<LinkPointer> links;
    for (const auto& format : range.getFormats({Doc::FormatType::SourceLink}, 0)) {
        auto link = std::dynamic_pointer_cast<Doc::ISourceLink>(format);
        if (link && symbols.contains(link->getDestinationBookSymbol()))
            links << link;
    }
    return links;
}

QStringList RelatedBooks::symbols() const
{
    // Several relations can name the same book; its symbol is listed once, at the place where it
    // first occurs in the selection.
    QStringList list;
    for (const RelationData& relation : m_selected)
        if (!list.contains(relation.symbol))
            list << relation.symbol;
    return list;
}

void RelatedBooks::showControls(bool shown)
{
    m_form.prevRelationBtn->setVisible(shown);
    m_form.nextRelationBtn->setVisible(shown);
}

void RelatedBooks::init(bool hasRelatedBooks)
{
    // A new book: the old tree and its pending step go.
    m_form.relatedBooksTreeView->setModel(nullptr);
    // The view was detached above, so it holds no pointer to the model when the model is deleted.
    // Setting both pointers to null matters too: retranslate() and scheduleStep() take null as the
    // sign that the book has no related books.
    delete m_model;
    m_model = nullptr;
    delete m_timer;
    m_timer = nullptr;
    m_selected.clear();
    m_linkPage.reset();
    m_groups.clear();
    m_links.clear();

    // The settings are a copy; nothing changes in the parser until they are handed back through
    // setParserSettings(). Clearing the flag and the symbols first gives both branches below the
    // same starting point.
    ParserSettings settings = m_parser->getParserSettings();
    settings.flags &= ~ParserSettings::ShowRelatedLinks;
    settings.bookSymbols.clear();
    if (!hasRelatedBooks) {
        // No links of the book shown before stay in the text.
        showControls(false);
        m_parser->setParserSettings(settings);
        return;
    }

    showControls(false);
    // init() runs again for each book on the same buttons. Without the unique connection one click
    // would call the page's slot once for each book loaded so far.
    connect(m_form.nextRelationBtn, &QPushButton::clicked, &m_page, &DocumentWidget::onNextRelationClicked,
            Qt::UniqueConnection);
    connect(m_form.prevRelationBtn, &QPushButton::clicked, &m_page, &DocumentWidget::onPreviousRelationClicked,
            Qt::UniqueConnection);
    m_model = new RelationTreeModel(&m_page);
    m_form.relatedBooksTreeView->setModel(m_model);

    // Declared outside the lambda because the selection and the tree below are built from them
    // after the guarded reading ends. If nothing was read they are empty, and so are the selection
    // and the tree.
    RelationTreeModel::RelationMap relations;
    QMultiMap<QString, QString> typeNames;
    PageGuard().run(PageGuard::Report::Log,
                    QT_TRANSLATE_NOOP("vesk", "The related books cannot be read."), [&] {
        const QString seriesId = seriesIdOf(m_place.document());
        relations = LibraryService::getInstance()->getDocumentRelationData(seriesId);
        typeNames = LibraryService::getInstance()->getDocumentRelationTypeNames(seriesId);
    });
    // Every relation of every type starts out chosen. This must come before symbols() is called
    // below, as that reads m_selected.
    for (const QString& type : relations.uniqueKeys())
        m_selected << relations.values(type);

    settings.flags |= ParserSettings::ShowRelatedLinks;
    settings.bookSymbols << symbols();
    m_parser->setParserSettings(settings);

    m_model->setRelationData(relations, m_selected, typeNames);
    m_form.relatedBooksTreeView->expandAll();
    // Connected after the tree is filled, so that from here on a dataChanged signal stands for a
    // changed check box. The direct connection updates the parser settings before setData()
    // returns.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &RelatedBooks::onChoiceChanged,
            Qt::DirectConnection);

    showControls(true);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(500);
    // The direction is read when the timer fires, not when it is started, so the last value stored
    // by scheduleStep() applies.
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_timer->stop();
        step(m_forward);
    });
}

void RelatedBooks::retranslate()
{
    if (!m_model)
        return;
    const QString seriesId = seriesIdOf(m_place.document());
    PageGuard().run(PageGuard::Report::Log,
                    QT_TRANSLATE_NOOP("vesk", "The related books cannot be read."), [&] {
        auto* library = LibraryService::getInstance();
        // Passing m_selected back in keeps the reader's check marks while the titles are built
        // anew. The model announces a reset rather than dataChanged, so onChoiceChanged() does not
        // run and the link cursor stays where it is.
        m_model->setRelationData(library->getDocumentRelationData(seriesId), m_selected,
                                 library->getDocumentRelationTypeNames(seriesId));
    });
    m_form.relatedBooksTreeView->expandAll();
}

void RelatedBooks::onChoiceChanged()
{
    m_selected = m_model->getCheckedRelationData();
    // The loaded links were filtered by the old choice. Without a cursor page the next step()
    // drops them and starts again from the page shown.
    m_linkPage.reset();
    ParserSettings settings = m_parser->getParserSettings();
    const RelatedWidgets& widgets = m_panels.widgets();
    if (m_selected.isEmpty()) {
        settings.bookSymbols.clear();
        settings.flags &= ~ParserSettings::ShowRelatedLinks;
        if (widgets.relationContainer)
            widgets.relationContainer->hide();
        showControls(false);
    } else {
        settings.flags |= ParserSettings::ShowRelatedLinks;
        if (widgets.relationContainer)
            widgets.relationContainer->show();
        showControls(true);
        // The symbols are replaced, not added to, or a book just unchecked would keep its links in
        // the text.
        settings.bookSymbols.clear();
        for (const RelationData& relation : m_selected)
            settings.bookSymbols << relation.symbol;
    }
    m_parser->setParserSettings(settings);
    // The settings only take effect on text parsed afterwards, so a view that exists is asked to
    // update itself.
    if (Core::ILazyTextView* view = m_page.lazyTextView())
        view->updateView();
}

void RelatedBooks::scheduleStep(bool forward)
{
    if (!m_timer)
        return;
    // Restarting the interval is what merges clicks: with clicks at 0 and 300 ms, the one step
    // happens at 800 ms.
    m_timer->stop();
    m_forward = forward;
    m_timer->start();
}

void RelatedBooks::step(bool forward)
{
    const auto& document = m_place.document();
    if (!document)
        return;
    PageGuard(&m_page).run(PageGuard::Report::Warn,
                           QT_TRANSLATE_NOOP("vesk", "The related book cannot be opened."), [&] {
        // A book just shown, before the view reported a place, is at its
        // first page.
        auto current = m_place.pageShown();
        if (!current && m_place.sectionTitle().isEmpty())
            current = document->getPageByPosition(0);
        bool keep = false;
        if (m_linkPage) {
            if (!current) {
                m_page.updateControls(0);
                return;
            }
            // Selecting a link scrolls the text, and the page then reported may be a neighbour of
            // the link's page. With the cursor on page 12, a view showing 11, 12 or 13 continues
            // from the current link; at page 20 the reader has moved away and the search starts
            // afresh there.
            keep = samePage(current.get(), m_linkPage.get()) ||
                   samePage(current.get(), m_linkPage->next().get()) ||
                   samePage(current.get(), m_linkPage->previous().get());
        }
        if (!keep) {
            // With the links cleared, findLink() loads those of the shown page itself first: going
            // forward it takes the first link there, going backward the last.
            m_linkPage = std::const_pointer_cast<Doc::IPage>(current);
            m_links.clear();
            m_groups.clear();
        }
        if (findLink(forward))
            return;
        // Reached only when findLink() ran off the end of the volume and left m_linkPage null. A
        // result of 0 or more means that the cursor page has been set anew, in the volume at that
        // index.
        const int volume = findVolumeWithLinks(forward);
        const RelatedWidgets& widgets = m_panels.widgets();
        if (volume >= 0 && volume < m_place.volumeIds().size() && widgets.volumeBox) {
            widgets.volumeBox->setCurrentIndex(volume);
            // The volume opens first; its links are looked for a second later.
            QTimer::singleShot(1000, &m_page, [this, forward] { findLink(forward); });
            return;
        }
        Core::MessageBox::information(&m_page, vesk::tr("Message"),
                                      forward ? vesk::tr("No forward relation") : vesk::tr("No backward relation"));
    });
}

QVector<RelatedBooks::LinkPointer> RelatedBooks::linksOf(const PagePointer& page) const
{
    const auto& document = m_place.document();
    const auto range = page && document ? page->getRange(document->getMainStory()) : nullptr;
    // A missing page, document or range gives an empty list, which findLink() treats like a page
    // without links and passes over.
    return range ? sourceLinks(*range, symbols()) : QVector<LinkPointer>();
}

bool RelatedBooks::findLink(bool forward)
{
    if (!m_links.isEmpty()) {
        // The index counts groups, not single links. With three groups, going forward from 2 gives
        // 3, which is out of range, so the search goes on at the next page; going backward from 0
        // gives -1 and leads to the previous page.
        m_linkIndex += forward ? 1 : -1;
        if (m_linkIndex >= 0 && m_linkIndex < m_links.size()) {
            selectLink();
            openTarget();
            return true;
        }
        m_linkPage = forward ? m_linkPage->next() : m_linkPage->previous();
        m_links.clear();
        m_groups.clear();
        // The links are empty now, so this call goes straight to the page loop and cannot recurse
        // a second time.
        return findLink(forward);
    }
    while (m_linkPage) {
        const auto links = linksOf(m_linkPage);
        if (!links.isEmpty()) {
            // Links over the same words (two books on one passage) are one
            // step.
            for (const auto& link : links) {
                // Only the last group is compared, so links are joined when they follow each other
                // in the list. Links A, A, B over two passages give two groups, [A, A] and [B].
                const auto range = link->getRange();
                const auto previous = m_groups.isEmpty() ? nullptr : m_groups.last().last()->getRange();
                if (previous && range && range->isEqual(*previous, Doc::RangeUnit::PlainText))
                    m_groups.last() << link;
                else
                    m_groups.append({link});
            }
            // m_links and m_groups stay parallel: m_linkIndex addresses a group in one and its
            // first link in the other.
            for (const auto& group : m_groups)
                m_links << group.first();
            break;
        }
        m_linkPage = forward ? m_linkPage->next() : m_linkPage->previous();
    }
    if (m_links.isEmpty())
        return false;
    // A page entered going backward is read from its end, so that the steps keep to the order of
    // the text.
    m_linkIndex = forward ? 0 : int(m_links.size()) - 1;
    selectLink();
    openTarget();
    return true;
}

int RelatedBooks::findVolumeWithLinks(bool forward)
{
    const RelatedWidgets& widgets = m_panels.widgets();
    const QStringList ids = m_place.volumeIds();
    // Without a volume box, or with fewer than two volumes, there is no other volume to go to.
    if (!widgets.volumeBox || ids.size() < 2)
        return -1;
    const QStringList wanted = symbols();
    // Starts beside the current volume and does not wrap around: from index 1 of 4, forward tries
    // 2 and 3, backward tries 0. The index is used for both the box and the id list, so the two
    // must have the same order.
    for (int index = widgets.volumeBox->currentIndex() + (forward ? 1 : -1); index >= 0 && index < ids.size();
         index += forward ? 1 : -1) {
        const auto volume = Doc::IDocumentFactory::instance()->createReusableDocument(ids.at(index));
        if (!volume)
            return -1;
        const auto pages = volume->getPages();
        if (pages.isEmpty())
            continue;
        // Pages are walked in the direction of the step, so the first hit is the link page nearest
        // to the volume just left.
        for (auto page = forward ? pages.first() : pages.last(); page; page = forward ? page->next() : page->previous()) {
            const auto range = page->getRange(volume->getMainStory());
            if (range && !sourceLinks(*range, wanted).isEmpty()) {
                // The page belongs to the document opened here. Once the volume is on screen,
                // samePage() matches it with the page shown by title and number.
                m_linkPage = page;
                m_links.clear();
                m_groups.clear();
                return index;
            }
        }
    }
    return -1;
}

void RelatedBooks::selectLink()
{
    const auto range = m_links.at(m_linkIndex)->getRange();
    if (!range)
        return;
    // The selection is widened on a clone, which leaves the link's own range as it was for the
    // comparison and for later steps.
    auto selection = range->clone();
    selection->moveEnd(1, Doc::RangeUnit::Countable);
    selection->normalizeToWordBoundary();
    m_page.scrollToRange(selection, QAbstractItemView::EnsureVisible);
    m_page.setSelectionRange(selection);
}

void RelatedBooks::openTarget()
{
    const RelatedWidgets& widgets = m_panels.widgets();
    if (!widgets.tabWidget)
        emit m_page.initRelatedWidget();
    // Asked again because a directly connected receiver may have built the pane during the signal.
    // If there is still none, the link stays selected in the text and nothing is opened.
    if (!widgets.tabWidget)
        return;
    Core::TabWidget* tabs = widgets.tabWidget;
    const QString shown = tabs->getTabId(tabs->currentIndex());
    const QString seriesId = seriesIdOf(m_place.document());
    const auto& group = m_groups.at(m_linkIndex);
    LinkPointer chosen;
    QString chosenSeries;
    for (const auto& link : group) {
        const QString related = LibraryService::getInstance()->getRelationSeriesId(seriesId,
                                                                                  link->getDestinationBookSymbol());
        // If a passage links to books A and B and the tab of B is in front, B is chosen although A
        // comes first. With an empty tab id the first link is taken at once.
        if (shown.isEmpty() || related == shown) {
            chosen = link;
            chosenSeries = related;
            break;
        }
    }
    // The book already open in the pane wins; else the group's first.
    if (!chosen) {
        chosen = group.first();
        chosenSeries = LibraryService::getInstance()->getRelationSeriesId(seriesId,
                                                                          chosen->getDestinationBookSymbol());
    }
    m_page.navigateRelatedDocument(chosenSeries, chosen->getDestinationVolume(), chosen->getDestinationSection(),
                                   chosen->getDestinationPage(), QString::number(chosen->getDestinationLinkId()));
}

} // namespace Vesk::UI::Document
