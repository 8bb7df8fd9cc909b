/*
 * Builds the page on which a book is read and passes requests on to the helper objects that do the
 * work. The constructor makes those helpers in a fixed order and links their signals, so that a
 * move in the text view or the PDF viewer reaches the place, the position counter, the page marks
 * and the contents. Opening, changing, reloading and closing a book go through the loader, while
 * later calls read the shared place and the document model to find out what is shown. Many
 * operations branch on whether the place shows text or PDF, and reading the book is often wrapped
 * in a PageGuard. The stream operators save and restore the volume, section and page text.
 */
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include "Vesk/UI/Core/Count/CountWidget.h"
#include "Vesk/UI/Core/DocumentSetting/DocumentSettingWidget.h"
#include "Vesk/UI/Core/FindWidget/FindWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Core/TOCWidget/TOCWidget.h"
#include "Vesk/UI/Document/Document/BookAudio.h"
#include "Vesk/UI/Document/Document/DisplaySettings.h"
#include "Vesk/UI/Document/Document/DocumentLoader.h"
#include "Vesk/UI/Document/Document/DocumentPanels.h"
#include "Vesk/UI/Document/Document/ItemClicks.h"
#include "Vesk/UI/Document/Document/PageMarks.h"
#include "Vesk/UI/Document/Document/PdfPage.h"
#include "Vesk/UI/Document/Document/PlaceControls.h"
#include "Vesk/UI/Document/Document/PositionCounter.h"
#include "Vesk/UI/Document/Document/ReadingCommands.h"
#include "Vesk/UI/Document/Document/RelatedBooks.h"
#include "Vesk/UI/Document/Document/SelectionActions.h"
#include "Vesk/UI/Document/Document/SeriesVolumes.h"
#include "Vesk/UI/Document/Document/ZoomInput.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/ITocNode.h"
#include "core/document/Model.h"
#include "core/document/VBKParser.h"
#include "core/i18n/Translation.h"
#include "core/models/ITreeNode.h"
#include "core/research/NoteManager.h"
#include "core/serialization/Serialization.h"
#include "core/text/TextHighlighter.h"

#include "ui_DocumentWidget.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace Vesk::UI::Document {

namespace Doc = Vesk::Document;
using Pane = DocumentPanels::Pane;
using Report = PageGuard::Report;

namespace {

// The state registry learns the page's stream operators when the library is
// loaded.
const bool g_stateRegistration = [] {
    // Runs while the namespace's constants are initialised, before any page exists; the returned
    // true only gives the constant a value.
    Vesk::UI::queueSerializableObjectRegistration<DocumentWidget>();
    return true;
}();

void registerPageMetaTypes()
{
    // Qt looks these types up by the registered text when it handles signal arguments by name, so
    // the namespace is written out in full in the string although the template argument uses the
    // alias Doc.
    qRegisterMetaType<QVector<std::shared_ptr<const Doc::IRange>>>(
        "QVector<std::shared_ptr<const Vesk::Document::IRange>>");
    qRegisterMetaType<std::shared_ptr<Vesk::ITreeNode>>("std::shared_ptr<Vesk::ITreeNode>");
    qRegisterMetaType<QAbstractItemModel*>("QAbstractItemModel*");
    qRegisterMetaType<QAbstractProxyModel*>("QAbstractProxyModel*");
    qRegisterMetaType<QAbstractListModel*>("QAbstractListModel*");
    qRegisterMetaType<std::function<void(QString)>>("std::function<void(QString)>");
}

} // namespace

DocumentWidget::DocumentWidget(QWidget* parent) : QWidget(parent)
{
    // A function-local static is initialised once, when the first page is constructed, so pages
    // made later do not repeat these registrations.
    static Core::StaticInvoker registration([] {
        registerPageMetaTypes();
        const QString className = QStringLiteral("Vesk::UI::Document::DocumentWidget");
        Core::SelectedText::registerWidget(className, &DocumentWidget::documentSelectedTextProvider);
        Core::SelectedText::setProvidedActions(className, SelectionActions::provided());
    });
    Q_UNUSED(registration);

    ui = new Ui::DocumentForm;
    ui->setupUi(this);
    // The form lays the book and its side panel out for a right-to-left
    // interface; a left-to-right one has them mirrored. The book's pane
    // keeps its own direction.
    Core::followInterfaceDirection(ui->bookWidget, true);
    ui->stackedWidget->setLayoutDirection(Qt::LeftToRight);
    // The view comes out of the form, so this must follow setupUi; the place controls, the scroll
    // timer and the event filter below all need the pointer.
    textView = ui->lazyTextViewWidget->lazyTextView();
    textView->setFrameShape(QFrame::NoFrame);

    // The panes' containers below hand their contents in at once, so the
    // page's work is in place first.
    parser = std::make_shared<Doc::VBKParser>(ParserSettings::DEFAULT_SETTINGS);
    volumes = std::make_unique<SeriesVolumes>(this);
    loader = std::make_unique<DocumentLoader>(*this);
    // The panels come before the helpers that follow because most of those take the panels or
    // their widgets as an argument. The parser is shared: display, commands, clicks, related books
    // and the text view all receive the same one.
    panels = new DocumentPanels(*this, *ui);
    controls = new PlaceControls(this, place, panels->widgets(), textView);
    pdf = new PdfPage(this, ui->pdfWidget, place, panels->widgets());
    display = new DisplaySettings(*this, place, parser);
    commands = new ReadingCommands(*this, place, *panels, *pdf, parser);
    clicks = new ItemClicks(*this, place, parser);
    related = new RelatedBooks(*this, place, *panels, *ui, parser);
    audio = new BookAudio(*this, place, panels->widgets());
    // The page marks receive a function instead of a value, so each call asks the display settings
    // for the flag as it stands then. It goes through display, which therefore has to exist before
    // the function is first called.
    marks = new PageMarks(*this, place, panels->widgets(), *pdf, [this] { return getVisiblePageMark(); });
    connect(controls, &PlaceControls::pageShown, this, &DocumentWidget::onPageBookMarkChanged);
    // The contents mark the chapter being read as the reader moves.
    connect(controls, &PlaceControls::placeShown, this, [this](const RangePointer& range) {
        if (panels->shows(Pane::Toc))
            onSyncTree(range);
    });
    positions = new PositionCounter(this);
    // PDF counterpart of the two PlaceControls connections: it stores the page, moves the counter
    // and then reports the page to the page marks.
    connect(pdf, &PdfPage::pageShown, this, [this](const QString& number) {
        // The place a PDF book is kept at is the viewer's page; the counter
        // counts its pages as it counts a text's paragraphs.
        if (place.showsPdf()) {
            // The number is stored before pageShown() is called, so the place already holds the
            // new page when it is asked for it.
            place.setPageText(number);
            PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The book shown cannot be read."), [&] {
                if (const auto page = place.pageShown())
                    positions->follow(page->getRange(place.document()->getMainStory()));
            });
        }
        onPageBookMarkChanged(number);
    });
    connect(controls, &PlaceControls::placeShown, positions, &PositionCounter::follow);

    // A pane made late shows the page's state as the form's did from the
    // start.
    connect(panels, &DocumentPanels::paneMade, this, [this](Pane made) {
        // Only the settings and find panes need filling here; other panes pass through without any
        // action.
        if (made == Pane::Settings) {
            display->fillPanel(panels->widgets());
            panels->widgets().settingWidget->setPdfDocumentState(!place.showsPdf());
        } else if (made == Pane::Find) {
            panels->findPane()->setDocument(place.document());
        }
    });

    // Puts off the work of a scroll until the bar rests. Each change of value restarts the 100 ms
    // wait, so changes at 0, 40 and 80 ms lead to one viewMoved call at about 180 ms instead of
    // three.
    scrollTimer = new QTimer(this);
    scrollTimer->setSingleShot(true);
    scrollTimer->setInterval(100);
    connect(textView->verticalScrollBar(), &QScrollBar::valueChanged, scrollTimer, [this] {
        scrollTimer->stop();
        scrollTimer->start();
    });
    connect(scrollTimer, &QTimer::timeout, controls, &PlaceControls::viewMoved);

    // This connection is matched by text at run time. Renaming the signal or slot, or changing its
    // arguments, still compiles but leaves the connection unmade with just a warning in the log.
    connect(textView, SIGNAL(userEvent(QVariant)), this, SLOT(onUserEvent(QVariant)));

    ui->splitter->setStretchFactor(0, 3);
    ui->splitter->setStretchFactor(1, 1);
    // Events of the view can reach eventFilter from here on, while zoom is made only further down;
    // the filter therefore tests zoom for null.
    textView->installEventFilter(this);

    connect(
        ui->lazyTextViewWidget, &QWidget::customContextMenuRequested, ui->lazyTextViewWidget,
        [this](const QPoint& point) {
            // The point is converted to the page's coordinates, then kept off the bottom edge. In
            // a page 800 high, y = 780 leaves 20 and becomes 700; y = 660 leaves 140 and also
            // becomes 700; y = 640 leaves 160 and stays.
            QPoint p = ui->lazyTextViewWidget->mapTo(this, point);
            if (height() - p.y() < 150)
                p.setY(height() - 100);
            emit customContextMenuRequested(p);
        },
        Qt::DirectConnection);

    textView->setParser(parser);

    // The stored settings are restored first, so that the update on the next line works from them
    // and not from the defaults.
    DisplaySettings::restoreStored();
    onUpdateSettings();
    auto* controller = ApplicationController::instance();
    // UniqueConnection refuses a second identical connection, so one broadcast does not run the
    // slot twice. Qt supports this for member functions but not for lambdas.
    connect(controller, &ApplicationController::broadCastGlobalDocumentSettings, this,
            &DocumentWidget::onUpdateSettings, Qt::UniqueConnection);
    connect(controller, &ApplicationController::editResearchNote, this, &DocumentWidget::onEditResearchNote);

    initialSettingsPanel();
    ui->stackedTocWidget->setCurrentIndex(0);

    SelectionActions::addCopyKey(*this);
    zoom = new ZoomInput(*this, *panels);

    ShortcutManager::getInstance()->addWidget(this, [this](Shortcut shortcut, bool checkOnly) {
        return documentShortcutHandler(shortcut, checkOnly);
    });

    // Passing the page as context ends the connection when the page is destroyed. A change of the
    // notes while no book is shown is ignored; otherwise the model is refreshed before the view
    // redraws.
    connect(Research::NoteManager::getInstance(), &Research::NoteManager::dbChanged, this, [this] {
        if (!place.document())
            return;
        updateResearchModel();
        textView->updateView();
    });
}

DocumentWidget::~DocumentWidget()
{
    // Frees only the struct of pointers to the form's widgets. The widgets themselves are children
    // of the page and are deleted by Qt with it.
    delete ui;
}

// --- thin operations on the text view

void DocumentWidget::setHighlighter(std::shared_ptr<Vesk::Utility::IHighlighter> highlighter)
{
    textView->setHighlighter(std::move(highlighter));
}

void DocumentWidget::setHighlightText(const QString& text)
{
    // Stays null for an empty text, and that null is still passed to the view, so an earlier
    // highlighter is replaced and not left in force.
    std::shared_ptr<Utility::IHighlighter> highlighter;
    if (!text.isEmpty())
        highlighter = std::make_shared<Utility::TextHighlighter>(
            text,
            Utility::TextHighlighterSettings(false, true, QStringLiteral("<span class='vesk-searchresult'>"),
                                             QStringLiteral("</span>")));
    textView->setHighlighter(std::move(highlighter), Core::ILazyTextView::HighlightScope::EveryRow);
}

void DocumentWidget::setHighlightedModelIndexList(const QList<QModelIndex>& indexes)
{
    textView->setHighlightedModelIndexList(indexes);
}

void DocumentWidget::setHighlightedRangeList(const Vesk::IParser::RangeList& ranges)
{
    textView->setHighlightedRangeList(ranges);
}

std::shared_ptr<Vesk::Utility::IHighlighter> DocumentWidget::highlighter() const
{
    return textView->highlighter();
}

QList<QModelIndex> DocumentWidget::highlightedModelIndexList() const
{
    return textView->highlightedModelIndexList();
}

Vesk::IParser::RangeList DocumentWidget::highlightedRangeList() const
{
    return textView->highlightedRangeList();
}

QString DocumentWidget::getSelectedText() const
{
    return QString();
}

QString DocumentWidget::getDocumentTitle() const
{
    return QString();
}

QPair<int, int> DocumentWidget::getCurrentItemPosition() const
{
    return qMakePair(0, 0);
}

PDFWindowBase* DocumentWidget::pdfView() const
{
    return pdf->window();
}

DocumentWidget* DocumentWidget::linkedDocumentWidget() const
{
    return panels->widgets().linkedPage;
}

// --- properties

void DocumentWidget::setVirtualLoadItems(bool virtualLoading)
{
    // The flag is kept here as well because the LoadItemsVirtual property reads it from the page,
    // not from the view.
    loadItemsVirtual = virtualLoading;
    textView->setVirtualLoading(virtualLoading);
}

bool DocumentWidget::getVisiblePageMark() const
{
    return display->visiblePageMark();
}

void DocumentWidget::setVisiblePageMark(bool visible)
{
    display->setVisiblePageMark(visible);
}

bool DocumentWidget::visibleTocBar() const
{
    return panels->tocBarShown();
}

void DocumentWidget::setVisibleTocBar(bool visible)
{
    panels->showTocBar(visible);
}

bool DocumentWidget::visibleSettingPane() const
{
    return panels->shows(Pane::Settings);
}

void DocumentWidget::setVisibleSettingPane(bool visible)
{
    panels->show(Pane::Settings, visible);
}

bool DocumentWidget::visibleFindPane() const
{
    return panels->shows(Pane::Find);
}

void DocumentWidget::setVisibleFindPane(bool visible)
{
    // The pane is shown before it is looked up, and the lookup may still give null. Comparing the
    // documents spares a pane that already holds this book from being given it again.
    panels->show(Pane::Find, visible);
    // A hidden pane does not follow the book: it takes the book it missed.
    Core::FindWidget* find = panels->madeFindPane();
    if (visible && find && find->document() != place.document())
        find->setDocument(place.document());
}

bool DocumentWidget::visibleTocPane() const
{
    return panels->shows(Pane::Toc);
}

void DocumentWidget::setVisibleTocPane(bool visible)
{
    panels->show(Pane::Toc, visible);
}

bool DocumentWidget::visibleRelatedBooksPane() const
{
    return panels->shows(Pane::RelatedBooks);
}

void DocumentWidget::setVisibleRelatedBooksPane(bool visible)
{
    panels->show(Pane::RelatedBooks, visible);
}

// --- panel wiring

void DocumentWidget::addRelatedWidget(QObject* widget, Core::WidgetRole role)
{
    // A counter without a role is bound to the position counter and then handed to the panels as
    // well, like any other widget.
    if (auto* counter = qobject_cast<Core::CountWidget*>(widget); counter && role == Core::WidgetRole::None)
        positions->bind(counter);
    panels->addRelatedWidget(widget, role);
}

// The model belongs to whichever form is shown, so callers should ask again after a change of book
// or format. The result is null when nothing is shown or the PDF viewer has no window.
QItemSelectionModel* DocumentWidget::selectionModel() const
{
    if (place.showsText())
        return textView->itemSelectionModel();
    if (place.showsPdf())
        return pdf->window() ? pdf->window()->itemSelectionModel() : nullptr;
    return nullptr;
}

void DocumentWidget::triggered(QAction* action)
{
    // The action is recognised by its text, ignoring case, so "find" and "FIND" both pass while a
    // translated caption would not. A hidden page does not react, and the words to look for travel
    // in the action's data.
    if (!action || action->text().compare(QLatin1String("Find"), Qt::CaseInsensitive) != 0 || !isVisible())
        return;
    const QString text = action->data().toString();
    if (text.isEmpty())
        return;
    panels->findPane()->doFind(text);
    panels->show(Pane::Find, true);
    checkTocStackPanelVisibelity();
    // Selected last, after the panels have been brought up to date, so the search page is the one
    // in front when the method ends.
    ui->stackedTocWidget->setCurrentWidget(ui->searchPage);
}

void DocumentWidget::checkTocStackPanelVisibelity()
{
    panels->update();
}

bool DocumentWidget::documentShortcutHandler(Vesk::Shortcut shortcut, bool checkOnly)
{
    return panels->shortcut(shortcut, checkOnly);
}

QMimeData* DocumentWidget::documentSelectedTextProvider(Core::SelectedTextArgs args)
{
    return SelectionActions::carryOut(args);
}

// --- showing a document

void DocumentWidget::setDocument(DocumentPointer document, Doc::ItemUnit unit, FilterFunction filter)
{
    // Leads to the longer overload with no contents models supplied.
    setDocument(std::move(document), nullptr, nullptr, unit, std::move(filter));
}

void DocumentWidget::setDocument(DocumentPointer document, QAbstractItemModel* toc,
                                 QAbstractProxyModel* tocList, Doc::ItemUnit unit, FilterFunction filter)
{
    // The unit goes as a pointer so that the overload without one can pass null. It points at this
    // call's parameter and is valid only until show returns.
    loader->show(std::move(document), toc, tocList, &unit, false, std::move(filter));
}

void DocumentWidget::setDocument(DocumentPointer document, QAbstractItemModel* toc,
                                 QAbstractProxyModel* tocList, FilterFunction filter)
{
    loader->show(std::move(document), toc, tocList, nullptr, false, std::move(filter));
}

void DocumentWidget::updateDocument(DocumentPointer document, Doc::ItemUnit unit, FilterFunction filter)
{
    // The one caller here that passes true for the flag; the setDocument overloads pass false.
    loader->show(std::move(document), nullptr, nullptr, &unit, true, std::move(filter));
}

void DocumentWidget::closeDocument()
{
    loader->close();
}

void DocumentWidget::switchDocumentFormat()
{
    loader->switchFormat();
}

void DocumentWidget::showDocumentInFormat(Doc::DocumentFormat format)
{
    // A switch goes to the other form, so asking for the form already shown must do nothing or the
    // book would flip away from it.
    if (place.format() != int(format))
        switchDocumentFormat();
}

void DocumentWidget::reloadDocument()
{
    loader->reload();
}

void DocumentWidget::onVolumeChanged(int index)
{
    loader->openVolume(index);
}

QList<int> DocumentWidget::getSplitterSizes() const
{
    return ui->splitter->sizes();
}

void DocumentWidget::setSplitterSizes(const QList<int>& sizes)
{
    ui->splitter->setSizes(sizes);
}

void DocumentWidget::resetWindowTitle()
{
    // The title is taken in the language of the application's default locale. Without a book the
    // window keeps the title it has.
    if (place.document())
        setWindowTitle(place.title(QLocale().language()));
}

// --- tab page

QString DocumentWidget::getTabId() const
{
    // Declared outside the guarded call so that it can be returned afterwards; if the id is not
    // set inside, the caller gets an empty string.
    QString id;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The book shown cannot be read."),
                    [&] { id = place.tabId(); });
    return id;
}

bool DocumentWidget::isEqualTabId(const QString& id) const
{
    // Starts as false, so a comparison that does not finish counts as a different tab.
    bool equal = false;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The library cannot be read."),
                    [&] { equal = SeriesVolumes::namesSeries(id, getTabId()); });
    return equal;
}

bool DocumentWidget::initTab(const QString& id)
{
    return loader->openTab(id);
}

QAbstractItemModel* DocumentWidget::model() const
{
    return docModel;
}

void DocumentWidget::scrollTo(const QModelIndex& index, int offset, QAbstractItemView::ScrollHint hint)
{
    textView->scrollTo(index, offset, hint);
}

QDataStream& operator<<(QDataStream& stream, const DocumentWidget& page)
{
    // The two numbers are cast to qint32 to fix their width in the stream. The order volume,
    // section, page text is the saved format, and operator>> must read it in the same order.
    return stream << qint32(page.place.volumeIndex()) << qint32(page.place.sectionIndex())
                  << page.place.pageText();
}

QDataStream& operator>>(QDataStream& stream, DocumentWidget& page)
{
    // The values are all read before the page is touched. QDataStream gives zeros and an empty
    // string when the data runs out, so a short stream restores volume 0, section 0 and no page
    // text.
    qint32 volume = 0;
    qint32 section = 0;
    QString pageText;
    stream >> volume >> section >> pageText;
    page.controls->restore(volume, section, pageText);
    // A PDF needs its viewer moved too: the saved text "12" jumps to page 12. An empty text leaves
    // the viewer where it is, as does a viewer without a window.
    if (page.place.showsPdf() && !pageText.isEmpty())
        if (PDFWindowBase* window = page.pdf->window())
            window->jumpToPage(pageText.toInt());
    return stream;
}

// --- places in the book

bool DocumentWidget::setPage(std::shared_ptr<const Doc::IPage> page)
{
    return controls->setPage(page);
}

void DocumentWidget::onPageChanged(int page)
{
    if (docModel)
        setPage(docModel->getPage(page));
}

// Gives false only when the item or the model is absent; the index found is not checked before
// true is returned.
bool DocumentWidget::setItemOffset(std::shared_ptr<const Doc::IDocItem> item, int offset, int)
{
    if (!item || !docModel)
        return false;
    // The offset is used once, in one of two places. With pages as the unit, offset 40 helps to
    // find the index and the scroll gets 0; with another unit, the index is found with 0 and the
    // scroll gets 40.
    const bool byOffset = place.itemUnit() == Doc::ItemUnit::Page;
    const QModelIndex index = docModel->getDocItemIndex(item, byOffset ? offset : 0, nullptr);
    textView->scrollTo(index, byOffset ? 0 : offset, QAbstractItemView::PositionAtTop);
    return true;
}

void DocumentWidget::documentScrollTo(std::shared_ptr<const Doc::IDocument> other, const QModelIndex& index)
{
    // The other book is handed to the loader before the scroll, so the view is not moved within
    // the old one.
    loader->change(std::move(other));
    scrollTo(index, 0, QAbstractItemView::EnsureVisible);
}

void DocumentWidget::onDocumentScrollToRange(std::shared_ptr<const Doc::IRange> range)
{
    if (!range || !(place.showsText() || place.showsPdf()))
        return;
    guard.run(Report::Log, QT_TRANSLATE_NOOP("vesk", "A place of the book cannot be read."), [&] {
        const auto start = range->getStartItem();
        if (!start)
            return;
        const auto owner = start->getDocument();
        // Volumes are compared by pointer. A place without an owner is taken to lie in the book
        // already shown.
        if (owner && owner != place.document()) {
            loader->change(owner);
            // The volume box follows a place in another volume.
            updateVolumeControl();
        }
        // Tested after a possible change of volume, so the form shown now decides how to go to the
        // place.
        if (place.showsPdf()) {
            const auto itemRange = start->getRange();
            const auto page = itemRange ? itemRange->getStartPage() : nullptr;
            if (page) {
                // Serial numbers of pages start at 0 and the viewer's pages at 1, so serial 0
                // jumps to page 1.
                if (PDFWindowBase* window = pdf->window())
                    window->jumpToPage(page->getSerialNo() + 1);
                updateVolumeControl();
            }
            // Leaves only the guarded function. It keeps a PDF book away from the text scroll
            // below, even when no page was found for the place.
            return;
        }
        // A place to go to (an entry of the contents, a page mark, a
        // subject's place) stands at the top, where its heading is read.
        scrollToRange(range, QAbstractItemView::PositionAtTop);
    });
}

// Goes to a paragraph of the main story by its serial number and returns the part of the offset
// left over within the row found. Without a book or model it returns 0, which is also a valid
// remainder.
int DocumentWidget::scrollToMainItem(int mainItem, int offset)
{
    const auto& document = place.document();
    if (!document || !docModel)
        return 0;
    const auto item = document->getItemBySerialNo(document->getMainStory(), mainItem);
    int rest = 0;
    // The model turns item and offset into a row and writes what remains into rest; the scroll
    // then uses that remainder, not the full offset.
    const QModelIndex index = docModel->getDocItemIndex(item, offset, &rest);
    textView->scrollTo(index, rest, QAbstractItemView::PositionAtTop);
    return rest;
}

int DocumentWidget::scrollToMainItem(int mainItem)
{
    return scrollToMainItem(mainItem, 0);
}

// Follows the node to its item and the item to its document. A null node, or a node without an
// item, gives null.
std::shared_ptr<const Doc::IDocument> DocumentWidget::getDocument(const Doc::ITocNode* node)
{
    if (!node)
        return nullptr;
    const auto item = node->getDocItem();
    return item ? item->getDocument() : nullptr;
}

std::shared_ptr<const Doc::IDocument> DocumentWidget::getDocument()
{
    return place.document();
}

void DocumentWidget::onSyncTree()
{
    if (!place.document())
        return;
    if (place.showsText()) {
        // The view answers through a callback, which may come after the page is gone; QPointer
        // turns null then and the answer is dropped. The point asked about is the middle of the
        // view, (400, 300) in one of 800 by 600.
        QPointer<DocumentWidget> self(this);
        textView->rangeAt(QPoint(textView->width() / 2, textView->height() / 2), [self](RangePointer range) {
            if (self && range)
                self->onSyncTree(range);
        });
        return;
    }
    PDFWindowBase* window = pdf->window();
    if (!window || !window->currentTab())
        return;
    guard.run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The page shown cannot be read."), [&] {
        const auto document = place.document();
        // The viewer counts pages from 1 and the document's positions from 0, so page 1 is looked
        // up at position 0.
        if (const auto page = document->getPageByPosition(window->currentPage() - 1))
            onSyncTree(page->getRange(document->getMainStory()));
    });
}

// The contents entry is worked out against this page's own contents model, so nothing is emitted
// until a book, a range and that model are all present.
void DocumentWidget::onSyncTree(std::shared_ptr<const Doc::IRange> range)
{
    if (place.document() && range && tocModel)
        emit syncTree(range->getStartToc(tocModel));
}

std::shared_ptr<Doc::IRange> DocumentWidget::selectionRange()
{
    return place.document() ? textView->selectionRange() : nullptr;
}

void DocumentWidget::scrollToRange(std::shared_ptr<const Doc::IRange> range,
                                   QAbstractItemView::ScrollHint hint)
{
    controls->showPlace(range, hint);
}

void DocumentWidget::scrollToRange(std::shared_ptr<const Doc::IRange> range)
{
    scrollToRange(std::move(range), QAbstractItemView::EnsureVisible);
}

void DocumentWidget::setSelectionRange(std::shared_ptr<const Doc::IRange> range)
{
    textView->setSelectionRange(std::move(range));
}

// --- events

bool DocumentWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The book's own tool tips (notes, verses) come from the page; the
    // view's are left out.
    if (event->type() == QEvent::ToolTip)
        return true;
    // Only the text view's events are offered to the zoom input; those it handles go no further,
    // and the rest take the normal path.
    if (watched == textView && zoom && zoom->filter(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void DocumentWidget::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the page open; a request to close is turned into a signal to leave
    // the maximised state.
    event->ignore();
    emit ApplicationController::instance()->escapeDocumentMaximized();
}

void DocumentWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once the panes' bars are shown and styled.
    QTimer::singleShot(0, this, &DocumentWidget::fitSidePaneWidth);
}

void DocumentWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->label_3->setText(vesk::tr("Related Books"));
        setDynamicText();
        ui->retranslateUi(this);
        // Waits for the event loop, so the width is measured after the new words have reached the
        // switches and their layout.
        QTimer::singleShot(0, this, &DocumentWidget::fitSidePaneWidth);
        if (display)
            display->followInterfaceFace();
    }
    QWidget::changeEvent(event);
}

void DocumentWidget::fitSidePaneWidth()
{
    // The side pane is at least as wide as the contents pane's switches:
    // their words are longer in some languages, and the form's own minimum
    // alone let the splitter squeeze and clip them.
    constexpr int kFormMinimum = 240;
    // The bar is found by its object name, so renaming it would silently end the fitting. A hidden
    // bar or pane is skipped, as its size may not have been laid out yet.
    auto* bar = ui->tocPage->findChild<QWidget*>(QStringLiteral("TocBar"));
    if (!bar || !bar->isVisible() || !ui->tocWidget->isVisible())
        return;
    // The space around the bar is added to the width it needs. With a pane of 300 and a bar of 280
    // this is 20: a bar needing 330 gives a minimum of 350, while one needing 150 gives 170, and
    // the form's 240 wins. A bar wider than the pane counts as no space, not as a negative one.
    const int around = ui->tocWidget->width() - bar->width();
    ui->tocWidget->setMinimumWidth(qMax(kFormMinimum, bar->minimumSizeHint().width() + qMax(0, around)));
}

void DocumentWidget::setDynamicText()
{
    guard.run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The book's texts cannot be read again."), [&] {
        // The steps share one guarded call, so an exception in one of them skips those after it.
        controls->retranslate();
        pdf->retranslate();
        initPageMarks();
        resetWindowTitle();
        related->retranslate();
    });
}

} // namespace Vesk::UI::Document
