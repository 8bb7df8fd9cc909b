/*
 * Puts a book into the book page, swaps it for another volume or form, and empties the page again.
 * Opening a tab, switching the form and reloading gather the series' volumes and go through
 * joinSeries(), which passes the book and its joined contents to the page's setDocument();
 * choosing a volume goes straight to change(). change() is the core step: it records the book in
 * the page's place, builds a new model, hands that to the other parts and ends up in setFormat(),
 * which picks the text or the PDF view. The item unit has to be in the place before change() runs,
 * because the model and the layout are set up from it.
 */
#include "Vesk/UI/Document/Document/DocumentLoader.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/DocumentSetting/DocumentSettingWidget.h"
#include "Vesk/UI/Core/FindWidget/FindWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/TabWidget/ITabPage.h"
#include "Vesk/UI/Document/Document/DisplaySettings.h"
#include "Vesk/UI/Document/Document/DocumentPanels.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/Document/PdfPage.h"
#include "Vesk/UI/Document/Document/PlaceControls.h"
#include "Vesk/UI/Document/Document/PositionCounter.h"
#include "Vesk/UI/Document/Document/ReadingCommands.h"
#include "Vesk/UI/Document/Document/SeriesVolumes.h"

#include "core/base/ModuleMessage.h"
#include "core/controller/ApplicationController.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/Model.h"
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/models/SuperTree.h"
#include "core/settings/AppConfig.h"
#include "core/text/TextPreProcess.h"
#include "platform/os/Module.h"

#include "ui_DocumentWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace Vesk::UI::Document {

namespace Doc = Vesk::Document;
using Vesk::Library::LibraryService;
using Pane = DocumentPanels::Pane;
using Report = PageGuard::Report;
using Vesk::Utility::TextPreProcess;

void DocumentLoader::show(DocumentPointer newDocument, QAbstractItemModel* toc, QAbstractProxyModel* tocList,
                          const Doc::ItemUnit* unit, bool update, FilterFunction filter)
{
    // A null book leaves the page as it is; emptying the page is the work of close().
    if (!newDocument)
        return;
    // Stored before change(), which reads the unit back from the place for the model and for the
    // choice between pages and running paragraphs.
    m_page.place.setItemUnit(m_page.display->chooseItemUnit(unit));
    change(newDocument);
    if (!update) {
        // Without a tree the book's own tree and list are taken as a pair, so a list given alone
        // is replaced. A filter given by the caller still wins over the book's.
        if (!toc) {
            toc = newDocument->getTOC();
            tocList = newDocument->getTOCList();
            if (!filter)
                filter = newDocument->getTOCListFilterFunction();
        } else if (!tocList) {
            // The old list is deleted later rather than at once, since a contents pane may still
            // be using it until the signal below hands over the new one.
            if (m_page.tocListModel)
                m_page.tocListModel->deleteLater();
            m_page.tocListModel = new TreeToListProxyModel(toc, &m_page);
            tocList = m_page.tocListModel;
        }
        m_page.tocModel = toc;
        // The tree is kept in the page either way; the signal goes out just when the contents pane
        // counts as shown.
        if (m_page.panels->shows(Pane::Toc))
            emit m_page.changeTocNode(toc, tocList, filter);
    }

    // From here on an update runs the same steps as a new book, the return to the first page
    // included; the flag spares the contents alone.
    m_page.controls->showVolumes();

    m_page.resetWindowTitle();
    m_page.initialSettingsPanel();
    m_page.initialDocumentSound();
    m_page.initPageMarks();
    m_page.initRelatedBooks();

    m_page.place.startAtFirstPage();
}

void DocumentLoader::change(DocumentPointer newDocument)
{
    // Pointers are compared, not ids: the same object again is no change, while a second object
    // made for the same book is loaded as a new one.
    if (!newDocument || newDocument == m_page.place.document())
        return;
    const RelatedWidgets& widgets = m_page.panels->widgets();
    if (widgets.switchFormatButton) {
        const auto formats = Doc::IDocumentFactory::instance()->getAvailableFormats(newDocument->getId());
        // A book in one format has nothing to switch to, so the button needs at least two, and the
        // configuration can still hide it.
        widgets.switchFormatButton->setVisible(!AppConfig::instance()->hasConfig(Feature::NoFormatSwitch) &&
                                               formats.size() > 1);
    }
    m_page.place.setDocument(newDocument);

    delete m_page.docModel;
    // The model is a child of the page, so the last one goes with the page. It takes a book that
    // is not const, hence the cast.
    m_page.docModel = new Doc::Model(std::const_pointer_cast<Doc::IDocument>(newDocument), &m_page);
    m_page.docModel->setItemUnit(m_page.place.itemUnit(), Doc::StoryType::MainText, QString());
    m_page.positions->setModel(m_page.docModel);
    m_page.display->layOutPages(m_page.place.itemUnit() == Doc::ItemUnit::Page);
    m_page.docModel->showFootnote(m_page.display->showsFootnotes());
    // Set for text first; setFormat() below turns it off again for a PDF book, so the two calls
    // must keep this order.
    if (widgets.settingWidget)
        widgets.settingWidget->setPdfDocumentState(true);
    setFormat(newDocument->getFormat());
    m_page.initialSectionBox();
    // Asks for the find pane without making it: a pane that was not needed so far is not built
    // just to be told of a book.
    if (Core::FindWidget* find = m_page.panels->madeFindPane(); find && m_page.panels->shows(Pane::Find))
        find->setDocument(newDocument);
    m_page.commands->lookUpRelatedBooks();
    m_page.updateResearchModel();
}

void DocumentLoader::setFormat(Doc::DocumentFormat format)
{
    // Recorded first, because showsPdf(), showsText() and the zoom controls are asked about the
    // new form right after.
    m_page.place.setFormat(format);
    const bool pdfBook = m_page.place.showsPdf();
    m_page.panels->showZoomControls();
    if (Core::ContainerWidget* container = m_page.panels->widgets().stackContainer) {
        // The pane switcher's third and fourth buttons, find and related
        // books, are hidden for a PDF book; the related-books button of a
        // book without related books is left as it is.
        // Buttons are counted from 1 in the container's child order.
        constexpr int FindButton = 3;
        constexpr int RelatedBooksButton = 4;
        int position = 0;
        for (QObject* child : container->children()) {
            auto* button = qobject_cast<QPushButton*>(child);
            if (!button)
                continue;
            // Children that are not buttons are passed over uncounted: with a layout followed by
            // four buttons, the find button is the fourth child but has position 3.
            ++position;
            if (position == FindButton ||
                (position == RelatedBooksButton && m_page.commands->hasRelatedBooks()))
                button->setVisible(!pdfBook);
        }
    }
    // Index 0 of the stack is the text view and index 1 the PDF page. A form that is neither
    // leaves the stack and its views untouched.
    if (m_page.place.showsText()) {
        m_page.ui->stackedWidget->setCurrentIndex(0);
        m_page.textView->setModel(m_page.docModel);
    } else if (pdfBook) {
        // The first PDF book makes the viewer, which has no find pane.
        if (!m_page.pdf->window() && m_page.pdf->makeWindow())
            m_page.panels->record(Pane::Find, false);
        // Takes back the state change() set for a text book.
        if (const auto& panel = m_page.panels->widgets().settingWidget)
            panel->setPdfDocumentState(false);
        m_page.ui->stackedWidget->setCurrentIndex(1);
        m_page.pdf->open(m_page.docModel, m_page.place.document()->getUrl());
    }
}

void DocumentLoader::close()
{
    const RelatedWidgets& widgets = m_page.panels->widgets();
    // The place is emptied before the rest, so that the zoom controls and the set-up calls at the
    // end already meet a page without a book.
    m_page.place.clear();
    m_page.panels->showZoomControls();
    m_page.positions->setModel(nullptr);
    delete m_page.docModel;
    // Cleared because change() deletes whatever this points to; a stale pointer would be deleted
    // twice when the next book comes.
    m_page.docModel = nullptr;
    m_page.ui->stackedWidget->setCurrentIndex(0);
    m_page.textView->setModel(nullptr);
    if (widgets.sectionBox) {
        widgets.sectionBox->clear();
        widgets.sectionBox->hide();
    }
    if (Core::FindWidget* find = m_page.panels->madeFindPane(); find && m_page.panels->shows(Pane::Find))
        find->setDocument(nullptr);
    if (widgets.relationBookButton)
        widgets.relationBookButton->hide();
    m_page.tocModel = nullptr;
    // Null models are sent on purpose, so that a shown contents pane lets go of the closed book's
    // tree.
    if (m_page.panels->shows(Pane::Toc))
        emit m_page.changeTocNode(nullptr, nullptr, {});
    m_page.volumes->clear();
    if (widgets.volumeBox) {
        widgets.volumeBox->clear();
        widgets.volumeBox->hide();
    }
    m_page.setWindowTitle(QString());
    // The same set-up calls as in show(), run now to bring the settings, sound and page marks in
    // line with the empty page.
    m_page.initialSettingsPanel();
    m_page.initialDocumentSound();
    m_page.initPageMarks();
}

void DocumentLoader::switchFormat()
{
    // A copy of the shared pointer: it keeps the old book alive and readable while joinSeries()
    // puts the other form in its place.
    const DocumentPointer shown = m_page.place.document();
    if (!shown)
        return;
    m_page.guard.run(
        Report::Warn, QT_TRANSLATE_NOOP("vesk", "The book cannot be shown in its other form."), [&] {
            // The volumes are looked up by the tab's id, so the other form is joined with the same
            // series the tab stands for.
            const auto series = LibraryService::getInstance()->getDocumentsBySeries(m_page.getTabId());
            const bool fromDatabase = shown->getFormat() == Doc::DocumentFormat::Mbk;
            const DocumentPointer other = Doc::IDocumentFactory::instance()->createReusableDocument(
                shown->getId(), m_page.place.otherFormat());
            // When the other form cannot be had, the book shown stays.
            if (!other)
                return;
            joinSeries(other, series);
            // From the PDF book the text opens at the page the viewer showed.
            if (m_page.pdf->window() && !fromDatabase) {
                const QString page = QString::number(m_page.pdf->window()->currentPage());
                if (QLineEdit* edit = m_page.panels->widgets().pageEdit)
                    edit->setText(page);
                // The number goes to the place as well as to the edit field, because the field may
                // not exist; enterPage() then takes the reader there.
                m_page.place.setPageText(page);
                m_page.controls->enterPage(false);
            }
        });
}

bool DocumentLoader::openTab(const QString& id)
{
    const PageGuard& guard = m_page.guard;
    SeriesVolumes::Opening opening;
    if (!guard.run(Report::Refuse, QT_TRANSLATE_NOOP("vesk", "The library cannot be read."),
                   [&] { opening = SeriesVolumes::resolve(id); }))
        return false;
    // The reader knows a book by its title, in the interface's digits, never
    // by its id; a tab of the last run keeps the title it was saved with.
    QString name = opening.name;
    if (name.isEmpty())
        name = m_page.property(Core::kSavedTabTitle).toString().trimmed();
    name = TextPreProcess::localizeDigit(name, QLocale());
    // No volumes means the library does not know the id. Volumes without a document id, handled
    // further down, mean a known book that is still to be downloaded.
    if (opening.volumes.isEmpty()) {
        guard.refuse(name.isEmpty() ? vesk::tr("This book is not in the library.")
                                    : vesk::tr("The book \"%1\" is not in the library.").arg(name));
        return false;
    }
    // A record without a title has only its id to go by.
    if (name.isEmpty())
        name = TextPreProcess::localizeDigit(id, QLocale());
    if (opening.documentId.isEmpty()) {
        guard.refuse(vesk::tr("\"%1\" has not been downloaded yet.").arg(name));
        return false;
    }
    // Kept apart from the guard's result: a factory that returns null has not failed as far as the
    // guard can tell, and gets its own message below.
    bool found = false;
    DocumentPointer book;
    const bool opened = guard.run(
        Report::Refuse, QT_TRANSLATE_NOOP("vesk", "The book \"%1\" cannot be opened."),
        [&] {
            book = Doc::IDocumentFactory::instance()->createReusableDocument(opening.documentId);
            found = book != nullptr;
            if (!found)
                return;
            m_page.setEnabled(true);
            const auto info = book->getSeriesInfo();
            const QString shownId = m_page.getTabId();
            // The tab already stands for this series, so its joined contents can stay. The volume
            // being read is replaced when the id named one document or the page has no book;
            // asking for the series again leaves the reader where he is.
            if (info && !shownId.isEmpty() && info->getId() == shownId) {
                if (opening.byDocumentId || !m_page.place.document())
                    change(book);
            } else {
                // The connection is unique because this can run many times for one page; otherwise
                // each library update would reload the book once per opening.
                QObject::connect(ApplicationController::instance(),
                                 &ApplicationController::libraryDataUpdated, &m_page,
                                 &DocumentWidget::reloadDocument, Qt::UniqueConnection);
                joinSeries(book, opening.volumes);
            }
            AnalyticsUtil::instance()->trackBookOpenFromLibrary(QStringLiteral("id"),
                                                                book->getTitle(Doc::TitleType::Short));
        },
        name);
    if (!opened)
        return false;
    if (!found) {
        guard.refuse(vesk::tr("The book \"%1\" cannot be found on this computer.").arg(name));
        return false;
    }
    // A book that cannot be opened because the module that reads it (the
    // PDF viewer) is missing or damaged would leave an empty tab: the reader
    // is told what is missing and how to put it back instead.
    if (!book->isOpen()) {
        // Made before open() is called, so that a module failing during the call is noticed. The
        // page is refused when both the opening and a module failed.
        Os::ModuleFailureWatch modules;
        if (!std::const_pointer_cast<Doc::IDocument>(book)->open() && modules.failure()) {
            guard.refuse(moduleFailureMessage(modules.failure()));
            return false;
        }
    }
    return true;
}

// Has the volumes build one tree, list and filter for the whole series and gives them to the page
// together with the book to show.
void DocumentLoader::joinSeries(DocumentPointer shown, QVector<std::shared_ptr<Library::Document>> series)
{
    const SeriesVolumes::Contents contents = m_page.volumes->join(shown, std::move(series));
    m_page.setDocument(shown, contents.tree, contents.list, contents.filter);
}

void DocumentLoader::reload()
{
    if (!m_page.place.document() || !m_page.panels->widgets().volumeBox)
        return;
    m_page.guard.run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The book cannot be read again."), [&] {
        const auto info = m_page.place.document()->getSeriesInfo();
        // The volume box's count stands for the volumes joined last: with 3 in the box and 4
        // downloaded the series is joined again, with 4 and 4 nothing happens. That is why a page
        // without the box is not reloaded.
        if (info &&
            SeriesVolumes::downloadedCount(info->getId()) != m_page.panels->widgets().volumeBox->count())
            joinSeries(m_page.place.document(), {});
    });
}

void DocumentLoader::openVolume(int index)
{
    const QString id = m_page.place.volumeId(index);
    // Filling the box changes its index too, and that must not open a volume; an index without an
    // id is passed over as well.
    if (m_page.controls->fillingVolumeBox() || id.isEmpty())
        return;
    m_page.guard.run(Report::Warn, QT_TRANSLATE_NOOP("vesk", "The volume cannot be opened."),
                     [&] { change(Doc::IDocumentFactory::instance()->createReusableDocument(id)); });
}

} // namespace Vesk::UI::Document
