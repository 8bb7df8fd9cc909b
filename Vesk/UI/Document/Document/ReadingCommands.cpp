/*
 * Carries out reading commands on the book that the shared DocumentPlace holds: copying, listing
 * and making notes, finding text, asking online services and opening related books. Commands
 * typically test their preconditions and return quietly, read the book inside a PageGuard into
 * variables declared outside it, and then pass the result to the page, a pane or a service. A
 * return inside a guarded lambda leaves only the lambda, so the code after it still runs with
 * whatever was collected. PDF books take a separate path for notes, based on pages and stored note
 * ranges instead of the view's selection. The two service commands finish later, in a reply
 * handler.
 */
#include "Vesk/UI/Document/Document/ReadingCommands.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/FindWidget/FindWidget.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/Note/EditNoteWidget.h"
#include "Vesk/UI/Core/PDFWindow/PDFWindowBase.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Document/Document/DocumentPanels.h"
#include "Vesk/UI/Document/Document/DocumentPlace.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/Document/PageGuard.h"
#include "Vesk/UI/Document/Document/PdfPage.h"
#include "Vesk/UI/Document/Document/SeriesVolumes.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IFormat.h"
#include "core/document/IPage.h"
#include "core/document/IParser.h"
#include "core/document/IRange.h"
#include "core/document/ISection.h"
#include "core/document/IStory.h"
#include "core/document/Model.h"
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/research/Note.h"
#include "core/research/ResearchListModel.h"
#include "core/service/BookWebApi.h"
#include "core/service/Network.h"
#include "core/service/ReplyHandler.h"
#include "core/service/TextService.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMimeData>
#include <QNetworkReply>
#include <QStandardItemModel>

namespace Vesk::UI::Document {

namespace Doc = Vesk::Document;
using Pane = DocumentPanels::Pane;
using Report = PageGuard::Report;
using Vesk::Library::LibraryService;

// As a child of the page this object is destroyed with it. The place, panels and PDF page are kept
// as references and not owned, so they must live as long as this object is used.
ReadingCommands::ReadingCommands(DocumentWidget& page, DocumentPlace& place, DocumentPanels& panels,
                                 PdfPage& pdf, std::shared_ptr<IParser> parser)
    : QObject(&page), m_page(page), m_place(place), m_panels(panels), m_pdf(pdf),
      m_parser(std::move(parser))
{}

// --- ranges and the selection

void ReadingCommands::updateViewByRange(const RangePointer& range)
{
    // Null for a page whose model is of another class, as well as for a page with no model; either
    // way there is nothing to draw again.
    auto* model = qobject_cast<Doc::Model*>(m_page.model());
    if (!model || !range)
        return;
    const QModelIndex from = model->getDocItemIndex(range->getStartItem(), range->getStartOffset());
    const QModelIndex to = model->getDocItemIndex(range->getEndItem(), range->getEndOffset());
    // An empty role list tells the views that any role may have changed, so they redraw the rows
    // between the two indexes completely.
    emit model->dataChanged(from, to, {});
}

// Scrolling is optional because the callers differ: a click in the notes list scrolls to the
// place, while opening a note for editing only selects it.
void ReadingCommands::selectResearch(const ResearchPointer& research, bool scroll)
{
    if (!research)
        return;
    const auto range = research->getRange();
    if (scroll)
        m_page.scrollToRange(range, QAbstractItemView::EnsureVisible);
    m_page.lazyTextView()->setSelectionRange(range);
}

// Switches the parser to copy settings for the time of the read. The settings are saved before the
// guarded block and put back after it, so an early return for an empty selection restores them
// too.
QMimeData* ReadingCommands::getSelectedData()
{
    Core::ILazyTextView* view = m_page.lazyTextView();
    const ParserSettings saved = m_parser->getParserSettings();
    QMimeData* data = nullptr;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The selection of the book cannot be read."), [&] {
        const auto range = view->selectionRange();
        if (!range || range->isEmpty())
            return;
        // A copy is plain text: no page blocks, note numbers for the main
        // text, no marks.
        m_parser->resetFlags(ParserSettings::PageLayout);
        // The note-number flag is added only when the selection lies in the main text; a selection
        // in another story, or one without a story, is copied without it.
        const auto story = range->getStory();
        if (story && story->getType() == Doc::StoryType::MainText)
            m_parser->setFlags(ParserSettings::MainTextCopy);
        m_parser->setFlags(ParserSettings::NoMarks);
        data = Core::SelectedText::getSelectedText(
            Core::SelectedTextArgs(view, Core::SelectionTypes::Range, Core::SelectionTypes::Copy, QColor()));
    });
    // The parser is shared and kept between calls. Without this line later reads would run with
    // the copy flags, and the next copy would save those flags as the normal settings.
    m_parser->setParserSettings(saved);
    // Data is still null when nothing was selected or the read gave no result; the caller then
    // gets mime data made for an empty text instead of a null pointer.
    return data ? data : Core::SelectedText::getMimeDataForText(QString(QLatin1String("")));
}

// --- notes

void ReadingCommands::updateResearchModel()
{
    // This test comes before the one for the contents pane because a PDF book also needs its page
    // marks when that pane is hidden.
    if (m_place.showsPdf()) {
        updatePdfNotes();
        return;
    }
    if (!m_panels.shows(Pane::Toc))
        return;
    // Filled inside the guard and handed to the model after it. When the book or its main text is
    // missing the list stays empty, and that clears the notes of the book shown before.
    QList<std::shared_ptr<ResearchListItem>> notes;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The notes of the book cannot be read."), [&] {
        const auto& document = m_place.document();
        const auto story = document ? document->getStory(Doc::StoryType::MainText, QString()) : nullptr;
        const auto range = story ? document->getStoryRange(story) : nullptr;
        if (!story || !range)
            return;
        // The notes form a chain: the document gives the first and each gives the next of the same
        // type, until null ends the loop. The research data holds the number under which the note
        // itself is looked up.
        for (auto research = document->getFirstResearch(Doc::IResearch::Note); research;
             research = research->getNext(Doc::IResearch::Note)) {
            notes << std::make_shared<ResearchListItem>(
                Research::Model::Note::getNote(research->getData().toInt()), research);
        }
    });
    // The list model is made on first need and announced once; later calls only replace its data,
    // so receivers of the signal can keep the pointer. The PDF path shares the same model.
    if (!m_researchModel) {
        m_researchModel = new ResearchListModel(&m_page);
        emit m_page.changeResearchModel(m_researchModel);
    }
    m_researchModel->setData(notes);
}

// Builds two results in one pass over the notes: the colours to draw on each page, and the rows of
// the notes list. The marks go to the viewer in any case, the rows only when the contents pane
// shows.
void ReadingCommands::updatePdfNotes()
{
    // A PDF book keeps no anchors of its own: its notes are the note
    // manager's, each over the pages of its stored range.
    QList<std::shared_ptr<ResearchListItem>> notes;
    // Keyed by page serial number. A page under several notes collects one colour for each of
    // them, in the order the notes are read.
    QMap<int, QList<QColor>> marks;
    PageGuard().run(Report::Log, "The notes of the book cannot be read.", [&] {
        const auto& document = m_place.document();
        const auto book = document ? Research::Model::Document::getInstance(document->getId()) : nullptr;
        if (!book)
            return;
        for (const auto& note : book->getNotes()) {
            const auto range = note->getRange();
            const auto start = range ? range->getStartPage() : nullptr;
            const auto end = range ? range->getEndPage() : nullptr;
            // A note whose range lacks a start or end page is left out of both the marks and the
            // list.
            if (!start || !end)
                continue;
            const int first = start->getSerialNo();
            // For example, a range from page 4 to offset 0 of page 6 marks pages 4 and 5. A range
            // that starts and ends on page 4 keeps that page even with end offset 0, because last
            // is lowered only while it is greater than first.
            int last = end->getSerialNo();
            // An end at the very start of a page does not take that page in.
            if (last > first && range->getEndOffset() == 0)
                --last;
            for (int index = first; index <= last; ++index)
                marks[index] << note->getColor();
            // PDF rows carry a note but no research; onResearchItemActivated relies on this to
            // choose between the two.
            notes << std::make_shared<ResearchListItem>(note, nullptr);
        }
    });
    // An empty map is passed on as well, so a book without notes does not keep marks set earlier.
    m_pdf.setNoteMarks(marks);
    if (!m_panels.shows(Pane::Toc))
        return;
    if (!m_researchModel) {
        m_researchModel = new ResearchListModel(&m_page);
        emit m_page.changeResearchModel(m_researchModel);
    }
    m_researchModel->setData(notes);
}

// Returns null when there is no book, no PDF tab is open or the page cannot be found; callers
// treat that as nothing to tag or annotate.
ReadingCommands::RangePointer ReadingCommands::noteRange()
{
    const auto& document = m_place.document();
    if (!document)
        return nullptr;
    if (!m_place.showsPdf())
        return m_page.selectionRange();
    PDFWindowBase* window = m_pdf.window();
    if (!window || !window->currentTab())
        return nullptr;
    RangePointer range;
    PageGuard().run(Report::Log, "The page shown cannot be read.", [&] {
        // The window counts pages from 1 and the lookup takes positions from 0, so page 1 in the
        // window is position 0 in the book.
        const auto page = document->getPageByPosition(window->currentPage() - 1);
        range = page ? page->getRange(document->getMainStory()) : nullptr;
    });
    return range;
}

// A row may be out of date or have no model yet, so a missing item does nothing. PDF rows are
// followed through the note's stored range, other rows through their research, which is also
// selected.
void ReadingCommands::onResearchItemActivated(int row)
{
    const auto item = m_researchModel ? m_researchModel->getItem(row) : nullptr;
    if (item && m_place.showsPdf() && item->getNote()) {
        PageGuard().run(Report::Log, "A note's place in the book cannot be read.",
                        [&] { m_page.onDocumentScrollToRange(item->getNote()->getRange()); });
        return;
    }
    if (!item || !item->getResearch())
        return;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "A note's place in the book cannot be read."),
                    [&] { selectResearch(item->getResearch(), true); });
}

void ReadingCommands::clearSelection()
{
    const auto& document = m_place.document();
    if (!document)
        return;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The selection cannot be cleared."), [&] {
        const auto context = document->getMainContext();
        if (!context || !context->getStartItem())
            return;
        // Both ends are set to offset 0 of the same item, which makes a range with no text in it.
        // The view then takes it as its selection, replacing the old one.
        context->setRange(context->getStartItem(), 0, context->getStartItem(), 0);
        m_page.lazyTextView()->setSelectionRange(context);
    });
}

// Does nothing without a range. Colour and range are set before the note is stored, so the stored
// note is complete from the start; it goes into the default notebook.
void ReadingCommands::addColorTag(const QColor& color)
{
    const auto range = noteRange();
    if (!range)
        return;
    // The page draws the note when the note manager announces it.
    PageGuard(&m_page).run(Report::Warn, QT_TRANSLATE_NOOP("vesk", "The colour tag cannot be stored."), [&] {
        auto note = std::make_shared<Research::Model::Note>(Research::Model::NoteBook::getDefault());
        note->setColor(color);
        note->setRange(range);
        note->persistOrUpdate();
    });
}

void ReadingCommands::addNote()
{
    const auto range = m_place.showsPdf() ? noteRange() : m_page.lazyTextView()->selectionRange();
    if (!range)
        return;
    Core::EditNoteWidget::createNote(&m_page, range, nullptr, {});
}

void ReadingCommands::editResearchNote(const QString& documentId, const QString& researchId)
{
    const auto& document = m_place.document();
    // The ids are compared because the request names its own document; a note of any other book is
    // ignored here.
    if (!document || document->getId() != documentId)
        return;
    PageGuard(&m_page).run(Report::Warn, QT_TRANSLATE_NOOP("vesk", "The note cannot be opened."), [&] {
        const auto research = document->getResearch(researchId);
        if (!research)
            return;
        // Selected without scrolling, so the reader's place does not move when the editor opens.
        selectResearch(research, false);
        const auto note = Research::Model::Note::getNote(research->getData().toInt());
        Core::EditNoteWidget::editNote(&m_page, note, {});
    });
}

// Sends the selected text and returns at once; the result window opens only when the reply
// arrives. Only books of the Mbk format with a non-empty selection are looked up.
void ReadingCommands::findSimilarText()
{
    const auto& document = m_place.document();
    if (!document || m_place.format() != int(Doc::DocumentFormat::Mbk))
        return;
    const auto range = m_page.lazyTextView()->selectionRange();
    if (!range || range->isEmpty())
        return;
    QString text;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The selection of the book cannot be read."),
                    [&] { text = range->getPlainText(); });
    if (text.isEmpty())
        return;
    QNetworkReply* reply = Service::send(Service::Text::Request::text(text), true);
    Service::IReplyHandler::handle(reply, &m_page, [this](QNetworkReply* finished) {
        // A service that cannot be reached shows nothing.
        if (finished->error() != QNetworkReply::NoError)
            return;
        const auto results = Service::Text::Reply::ResultList::read(finished->readAll());
        auto* widget = new Core::LazyTextViewWidget;
        // The widget is the model's parent, so the model is destroyed together with the view that
        // shows it.
        auto* model = new QStandardItemModel(0, 1, widget);
        model->setHorizontalHeaderItem(0, new QStandardItem);
        model->horizontalHeaderItem(0)->setData(vesk::tr("Text"), Qt::EditRole);
        for (const auto& item : results.data) {
            // What the service sends is text, never markup of its own.
            const QString title = item.linkText.toHtmlEscaped();
            // Both values go into one arg call, which fills the markers in a single pass. An
            // encoded address contains percent signs, such as %20 for a blank, and these must not
            // be taken for markers. The row text below is built the same way for the same reason.
            const QString link = item.url.isValid()
                                     ? QStringLiteral("<a href=\"%1\">%2</a>")
                                           .arg(item.url.toString(QUrl::FullyEncoded).toHtmlEscaped(), title)
                                     : title;
            model->appendRow(
                new QStandardItem(QStringLiteral("%1<br>%2<hr>").arg(link, item.text.toHtmlEscaped())));
        }
        widget->lazyTextView()->setModel(model);
        widget->lazyTextView()->setItemSelectionMode(QAbstractItemView::SingleSelection);
        Core::Frame* frame = Core::Frame::create(widget, &m_page);
        frame->resize(700, 500);
        // Runs its own event loop until the reader closes the window; only then is the frame
        // handed over for deletion.
        frame->exec();
        frame->deleteLater();
    });
}

void ReadingCommands::goToOnlineLibrary()
{
    const auto& document = m_place.document();
    if (!document || m_place.format() != int(Doc::DocumentFormat::Mbk))
        return;
    // Both stay empty when the book gives no value, and the request is sent with them empty.
    QString seriesId;
    QString section;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The book's series cannot be read."), [&] {
        if (const auto info = document->getSeriesInfo())
            seriesId = info->getId();
        const auto sections = document->getSections();
        const int index = m_place.sectionIndex();
        // The index may be out of range, such as -1 when no section is chosen; with three sections
        // only 0 to 2 pass. What is sent is the section's own number, not its index in the box.
        if (index >= 0 && index < sections.size())
            section = QString::number(sections.at(index)->getSectionNumber());
    });
    const QNetworkRequest request = Service::BookWebApi::Request::bookShelvraViewUrl(
        seriesId, QString::number(document->getSerialNo()), section, m_place.pageText(),
        QStringLiteral("image"), QLocale().bcp47Name());
    Service::IReplyHandler::handle(Service::send(request, true), &m_page, [this](QNetworkReply* finished) {
        if (finished->error() != QNetworkReply::NoError)
            return;
        const Service::BookWebApi::Reply::ShelvraUrl answer(finished->readAll());
        const QUrl url(answer.data(), QUrl::TolerantMode);
        // Only a web page is opened: an answer cannot start a program or open a file.
        const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
        // The address is opened only when all three conditions hold; in every other case the
        // reader sees the message that came with the answer. A failed connection shows nothing, as
        // it returned earlier.
        if (answer.status() == 1 && !answer.data().isEmpty() && web) {
            QDesktopServices::openUrl(url);
            return;
        }
        Core::MessageBox::warning(&m_page, QString(), answer.message(), QMessageBox::Ok);
    });
}

// --- bibliography and find

void ReadingCommands::onShowBibliography()
{
    const auto& document = m_place.document();
    if (!document)
        return;
    // Stays empty for a book without series information; the signal is sent all the same, with an
    // empty id.
    QString seriesId;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The book's series cannot be read."), [&] {
        if (const auto info = document->getSeriesInfo())
            seriesId = info->getId();
    });
    emit ApplicationController::instance()->showBibliographyById(seriesId);
}

void ReadingCommands::onSearchTextInCurrentDocument(const QString& text)
{
    // A page that is not visible ignores the request, so a search sent to several open pages runs
    // only where the reader is looking.
    if (!m_page.isVisible() || text.isEmpty())
        return;
    // A hidden pane does not follow the book: it takes the book it missed.
    Core::FindWidget* find = m_panels.findPane();
    if (find->document() != m_place.document())
        find->setDocument(m_place.document());
    // The book must be set before this call, since the pane searches the document it holds. The
    // pane is then shown and brought to the front.
    find->doFind(text);
    m_panels.show(Pane::Find, true);
    m_panels.makeCurrent(Pane::Find);
}

// --- related books

void ReadingCommands::lookUpRelatedBooks()
{
    // A book without series information has no relations either.
    const auto info = m_place.document()->getSeriesInfo();
    // Reset before the lookup, so that one which ends early leaves "none" and not the answer for
    // the previous book.
    m_hasRelatedBooks = false;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The related books cannot be read."), [&] {
        m_hasRelatedBooks = info && LibraryService::getInstance()->hasDocumentRelation(info->getId());
    });
    QAbstractButton* button = m_panels.widgets().relationBookButton;
    if (!button)
        return;
    button->setVisible(m_hasRelatedBooks);
    m_panels.show(Pane::RelatedBooks, m_hasRelatedBooks);
}

// Returns null when there is no related-book pane, the volume has no id or the new tab is not a
// book page; callers must check the result.
DocumentWidget* ReadingCommands::openRelatedDocument(const QString& seriesId, int volume)
{
    const RelatedWidgets& widgets = m_panels.widgets();
    // The view that embeds the page makes its related-book pane on request.
    if (!widgets.tabWidget)
        emit m_page.initRelatedWidget();
    // Tested again because a receiver of the signal may have made the pane. This needs the signal
    // to be handled during the emit; a queued connection would be too late, and the method would
    // return null.
    if (!widgets.tabWidget)
        return nullptr;
    const QString documentId = SeriesVolumes::volumeId(seriesId, volume);
    if (documentId.isEmpty())
        return nullptr;
    return dynamic_cast<DocumentWidget*>(widgets.tabWidget->addNewTabById(documentId));
}

// Opens the other book first and then looks for the place. If a later lookup fails, the book stays
// open in its tab without being moved, and the maximized state is left alone.
void ReadingCommands::navigateRelatedDocument(const QString& seriesId, int volume, int section, int page,
                                              const QString& linkId)
{
    DocumentWidget* other = openRelatedDocument(seriesId, volume);
    if (!other)
        return;
    const RelatedWidgets& widgets = m_panels.widgets();
    if (widgets.documentContainer && widgets.relationContainer) {
        // The pane gets the full width and half the height of this page: a page of 800 by 600
        // gives 800 by 300.
        const QSize half(m_page.width(), m_page.height() / 2);
        widgets.relationContainer->resize(half);
        widgets.relationContainer->show();
        widgets.relationContainer->resize(half);
    }
    auto* otherModel = qobject_cast<Doc::Model*>(other->model());
    const auto otherDocument = otherModel ? otherModel->getDocument() : nullptr;
    if (!otherDocument)
        return;
    // The page is looked up by section title together with page number. An unknown section gives
    // an empty title, and the page lookup is still tried with that.
    const auto sectionFound = otherDocument->getSectionByNo(section);
    const auto pageFound = otherDocument->getPageByNo(sectionFound ? sectionFound->getTitle() : QString(),
                                                      QString::number(page));
    if (!pageFound)
        return;
    // A page may have several ranges, and the loop does not stop at the first match: if more than
    // one holds the link, the last one stays selected.
    for (const auto& range : pageFound->getRanges()) {
        if (const auto link = range->getDestinationLink(linkId)) {
            other->scrollToRange(link->getRange(), QAbstractItemView::EnsureVisible);
            other->setSelectionRange(link->getRange());
        }
    }
    emit ApplicationController::instance()->escapeDocumentMaximized();
}

// True hides the container of the book itself, leaving the space to the related books; false
// brings it back.
void ReadingCommands::onRelationViewState(bool state)
{
    if (Core::ContainerWidget* container = m_panels.widgets().documentContainer)
        container->setVisible(!state);
}

void ReadingCommands::onRelationClose()
{
    const RelatedWidgets& widgets = m_panels.widgets();
    if (widgets.relationViewStateButton)
        widgets.relationViewStateButton->setChecked(false);
    // The related pane is hidden only when there is a book container to return to. That container
    // is shown again here because onRelationViewState may have hidden it, and closing the pane
    // would otherwise leave neither visible.
    if (widgets.documentContainer) {
        if (widgets.relationContainer)
            widgets.relationContainer->hide();
        if (widgets.documentContainer->isHidden())
            widgets.documentContainer->show();
    }
}

} // namespace Vesk::UI::Document
