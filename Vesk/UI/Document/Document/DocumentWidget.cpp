#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/Count/CountWidget.h"
#include "Vesk/UI/Core/DocumentSetting/DocumentSettingWidget.h"
#include "Vesk/UI/Core/FindWidget/FindWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Core/TOCWidget/TOCWidget.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"
#include "Vesk/UI/Document/Document/BookAudio.h"
#include "Vesk/UI/Document/Document/DisplaySettings.h"
#include "Vesk/UI/Document/Document/DocumentPanels.h"
#include "Vesk/UI/Document/Document/ItemClicks.h"
#include "Vesk/UI/Document/Document/PageMarks.h"
#include "Vesk/UI/Document/Document/PdfPage.h"
#include "Vesk/UI/Document/Document/PlaceControls.h"
#include "Vesk/UI/Document/Document/PositionCounter.h"
#include "Vesk/UI/Document/Document/ReadingCommands.h"
#include "Vesk/UI/Document/Document/RelatedBooks.h"
#include "Vesk/UI/Document/Document/SeriesVolumes.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/ITocNode.h"
#include "core/document/Model.h"
#include "core/document/VBKParser.h"
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/models/ITreeNode.h"
#include "core/models/SuperTree.h"
#include "core/research/NoteManager.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "core/text/TextHighlighter.h"

#include "ui_DocumentWidget.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLineF>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QTouchEvent>
#include <QWheelEvent>

namespace Vesk::UI::Document {

namespace Doc = Vesk::Document;
using Vesk::Library::LibraryService;
using Pane = DocumentPanels::Pane;
using Report = PageGuard::Report;

namespace {

// The state registry learns the page's stream operators when the library is
// loaded.
const bool g_stateRegistration = [] {
    Vesk::UI::queueSerializableObjectRegistration<DocumentWidget>();
    return true;
}();

void registerPageMetaTypes()
{
    qRegisterMetaType<QVector<std::shared_ptr<const Doc::IRange>>>(
        "QVector<std::shared_ptr<const Vesk::Document::IRange>>");
    qRegisterMetaType<std::shared_ptr<Vesk::ITreeNode>>("std::shared_ptr<Vesk::ITreeNode>");
    qRegisterMetaType<QAbstractItemModel*>("QAbstractItemModel*");
    qRegisterMetaType<QAbstractProxyModel*>("QAbstractProxyModel*");
    qRegisterMetaType<QAbstractListModel*>("QAbstractListModel*");
    qRegisterMetaType<std::function<void(QString)>>("std::function<void(QString)>");
}

// The commands on the selection that the page carries out, and so the ones
// the text menu offers on it. The dictionary look-up hands the selection to
// whatever view serves the controller's showDictionary.
QSet<Core::SelectionTypes::EnumAction> providedTextActions()
{
    using A = Core::SelectionTypes;
    return {A::Copy,          A::CopyCheck,       A::AddNote, A::AddColorTag, A::FindSimilarText,
            A::GetShelvraUrl, A::SearchDictionary};
}

} // namespace

DocumentWidget::DocumentWidget(QWidget* parent) : QWidget(parent)
{
    static Core::StaticInvoker registration([] {
        registerPageMetaTypes();
        const QString className = QStringLiteral("Vesk::UI::Document::DocumentWidget");
        Core::SelectedText::registerWidget(className, &DocumentWidget::documentSelectedTextProvider);
        Core::SelectedText::setProvidedActions(className, providedTextActions());
    });
    Q_UNUSED(registration);

    ui = new Ui::DocumentForm;
    ui->setupUi(this);
    // The form lays the book and its side panel out for a right-to-left
    // interface; a left-to-right one has them mirrored. The book's pane
    // keeps its own direction.
    Core::followInterfaceDirection(ui->bookWidget, true);
    ui->stackedWidget->setLayoutDirection(Qt::LeftToRight);
    textView = ui->lazyTextViewWidget->lazyTextView();
    textView->setFrameShape(QFrame::NoFrame);

    // The panes' containers below hand their contents in at once, so the
    // page's work is in place first.
    parser = std::make_shared<Doc::VBKParser>(ParserSettings::DEFAULT_SETTINGS);
    volumes = std::make_unique<SeriesVolumes>(this);
    panels = new DocumentPanels(*this, *ui);
    controls = new PlaceControls(this, place, panels->widgets(), textView);
    pdf = new PdfPage(this, ui->pdfWidget, place, panels->widgets());
    display = new DisplaySettings(*this, place, parser);
    commands = new ReadingCommands(*this, place, *panels, *pdf, ui->Find, parser);
    clicks = new ItemClicks(*this, place, parser);
    related = new RelatedBooks(*this, place, *panels, *ui, parser);
    audio = new BookAudio(*this, place, panels->widgets());
    marks = new PageMarks(*this, place, panels->widgets(), *pdf, [this] { return getVisiblePageMark(); });
    connect(controls, &PlaceControls::pageShown, this, &DocumentWidget::onPageBookMarkChanged);
    // The contents mark the chapter being read as the reader moves.
    connect(controls, &PlaceControls::placeShown, this, [this](const RangePointer& range) {
        if (panels->shows(Pane::Toc))
            onSyncTree(range);
    });
    positions = new PositionCounter(this);
    connect(pdf, &PdfPage::pageShown, this, [this](const QString& number) {
        // The place a PDF book is kept at is the viewer's page; the counter
        // counts its pages as it counts a text's paragraphs.
        if (place.showsPdf()) {
            place.setPageText(number);
            PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The book shown cannot be read."), [&] {
                if (const auto page = place.pageShown())
                    positions->follow(page->getRange(place.document()->getMainStory()));
            });
        }
        onPageBookMarkChanged(number);
    });
    connect(controls, &PlaceControls::placeShown, positions, &PositionCounter::follow);

    ui->container_2->setBuddy(this);
    ui->container->setBuddy(this);
    ui->container_3->setBuddy(this);

    scrollTimer = new QTimer(this);
    scrollTimer->setSingleShot(true);
    scrollTimer->setInterval(100);
    connect(textView->verticalScrollBar(), &QScrollBar::valueChanged, scrollTimer, [this] {
        scrollTimer->stop();
        scrollTimer->start();
    });
    connect(scrollTimer, &QTimer::timeout, this, [this] { updateControls(0); });

    connect(textView, SIGNAL(userEvent(QVariant)), this, SLOT(onUserEvent(QVariant)));

    ui->splitter->setStretchFactor(0, 3);
    ui->splitter->setStretchFactor(1, 1);
    textView->installEventFilter(this);

    connect(
        ui->lazyTextViewWidget, &QWidget::customContextMenuRequested, ui->lazyTextViewWidget,
        [this](const QPoint& point) {
            QPoint p = ui->lazyTextViewWidget->mapTo(this, point);
            if (height() - p.y() < 150)
                p.setY(height() - 100);
            emit customContextMenuRequested(p);
        },
        Qt::DirectConnection);

    textView->setParser(parser);

    DisplaySettings::restoreStored();
    onUpdateSettings();
    auto* controller = ApplicationController::instance();
    connect(controller, &ApplicationController::broadCastGlobalDocumentSettings, this,
            &DocumentWidget::onUpdateSettings, Qt::UniqueConnection);
    connect(controller, &ApplicationController::editResearchNote, this, &DocumentWidget::onEditResearchNote);

    initialSettingsPanel();
    ui->stackedTocWidget->setCurrentIndex(0);

    // The book's copy command: the text view keeps the copy keys from its
    // engine, so that the copy carries the book's own text of the selection.
    auto* copy = new QShortcut(QKeySequence::Copy, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(copy, &QShortcut::activated, this, [this] {
        std::unique_ptr<QMimeData> data(getSelectedData());
        if (data && data->hasText() && !data->text().isEmpty())
            QGuiApplication::clipboard()->setMimeData(data.release());
    });

    // Ctrl+0 takes the text back to its own size. The zoom control's keys
    // live in the settings pane, which is mostly hidden; this one is the page's.
    auto* resetZoom = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this, nullptr, nullptr,
                                    Qt::WidgetWithChildrenShortcut);
    connect(resetZoom, &QShortcut::activated, this, [this] {
        if (Core::ZoomWidget* zoom = panels->widgets().zoomWidget)
            zoom->setZoomValue(100);
        onZoomFactorChange(1.0);
    });

    ShortcutManager::getInstance()->addWidget(this, [this](Shortcut shortcut, bool checkOnly) {
        return documentShortcutHandler(shortcut, checkOnly);
    });

    connect(Research::NoteManager::getInstance(), &Research::NoteManager::dbChanged, this, [this] {
        if (!place.document())
            return;
        updateResearchModel();
        textView->updateView();
    });
}

DocumentWidget::~DocumentWidget()
{
    delete ui;
}

// --- thin operations on the text view

void DocumentWidget::setHighlighter(std::shared_ptr<Vesk::Utility::IHighlighter> highlighter)
{
    textView->setHighlighter(std::move(highlighter));
}

void DocumentWidget::setHighlightText(const QString& text)
{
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
    return ui->TOC->visibleTocBar();
}

void DocumentWidget::setVisibleTocBar(bool visible)
{
    ui->TOC->setVisibleTocBar(visible);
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
    panels->show(Pane::Find, visible);
    // A hidden pane does not follow the book: it takes the book it missed.
    if (visible && ui->Find->document() != place.document())
        ui->Find->setDocument(place.document());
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
    if (auto* counter = qobject_cast<Core::CountWidget*>(widget); counter && role == Core::WidgetRole::None)
        positions->bind(counter);
    panels->addRelatedWidget(widget, role);
}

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
    if (!action || action->text().compare(QLatin1String("Find"), Qt::CaseInsensitive) != 0 || !isVisible())
        return;
    const QString text = action->data().toString();
    if (text.isEmpty())
        return;
    ui->Find->doFind(text);
    panels->show(Pane::Find, true);
    checkTocStackPanelVisibelity();
    ui->stackedTocWidget->setCurrentWidget(ui->searchPage);
}

void DocumentWidget::checkTocStackPanelVisibelity()
{
    panels->update();
}

void DocumentWidget::onSearchTextInCurrentDocument(QString text)
{
    commands->onSearchTextInCurrentDocument(text);
}

void DocumentWidget::onShowBibliography()
{
    commands->onShowBibliography();
}

QMimeData* DocumentWidget::getSelectedData()
{
    return commands->getSelectedData();
}

bool DocumentWidget::documentShortcutHandler(Vesk::Shortcut shortcut, bool checkOnly)
{
    return panels->shortcut(shortcut, checkOnly);
}

QMimeData* DocumentWidget::documentSelectedTextProvider(Core::SelectedTextArgs args)
{
    using A = Core::SelectionTypes;
    auto* page = qobject_cast<DocumentWidget*>(args.widget);
    QMimeData* answer = nullptr;
    PageGuard().run(
        Report::Log, QT_TRANSLATE_NOOP("vesk", "The selection of a book page cannot be read."), [&] {
            switch (args.action) {
            case A::Copy:
                answer = page ? page->getSelectedData()
                              : Core::SelectedText::getMimeDataForText(QString(QLatin1String("")));
                break;
            case A::CopyCheck:
                if (page) {
                    const auto range = page->textView->selectionRange();
                    if (range && !range->isEmpty()) {
                        answer = Core::SelectedText::getMimeDataForText(QString(QLatin1String("")));
                        answer->setText(QStringLiteral("Not Empty"));
                    }
                }
                break;
            case A::AddNote:
                if (page)
                    page->onAddNoteClicked();
                break;
            case A::AddColorTag:
                if (page)
                    page->addColorTag(args.color);
                break;
            case A::SearchDictionary: {
                QString selected;
                if (page) {
                    std::unique_ptr<QMimeData> data(page->getSelectedData());
                    if (data)
                        selected = data->text().simplified().left(200);
                }
                emit ApplicationController::instance()->showDictionary(selected);
                break;
            }
            case A::FindSimilarText:
                if (page)
                    page->onFindSimilarTextClicked();
                break;
            case A::GetShelvraUrl:
                if (page)
                    page->onGoToShelvraClicked();
                break;
            }
        });
    return answer;
}

// --- showing a document

void DocumentWidget::setDocument(DocumentPointer document, Doc::ItemUnit unit, FilterFunction filter)
{
    setDocument(std::move(document), nullptr, nullptr, unit, std::move(filter));
}

void DocumentWidget::setDocument(DocumentPointer document, QAbstractItemModel* toc,
                                 QAbstractProxyModel* tocList, Doc::ItemUnit unit, FilterFunction filter)
{
    setDocumentHelper(std::move(document), toc, tocList, &unit, false, std::move(filter));
}

void DocumentWidget::setDocument(DocumentPointer document, QAbstractItemModel* toc,
                                 QAbstractProxyModel* tocList, FilterFunction filter)
{
    setDocumentHelper(std::move(document), toc, tocList, nullptr, false, std::move(filter));
}

void DocumentWidget::updateDocument(DocumentPointer document, Doc::ItemUnit unit, FilterFunction filter)
{
    setDocumentHelper(std::move(document), nullptr, nullptr, &unit, true, std::move(filter));
}

void DocumentWidget::setDocumentHelper(DocumentPointer newDocument, QAbstractItemModel* toc,
                                       QAbstractProxyModel* tocList, const Doc::ItemUnit* unit, bool update,
                                       FilterFunction filter)
{
    if (!newDocument)
        return;
    place.setItemUnit(display->chooseItemUnit(unit));
    changeDocument(newDocument);
    if (!update) {
        if (!toc) {
            toc = newDocument->getTOC();
            tocList = newDocument->getTOCList();
            if (!filter)
                filter = newDocument->getTOCListFilterFunction();
        } else if (!tocList) {
            if (tocListModel)
                tocListModel->deleteLater();
            tocListModel = new TreeToListProxyModel(toc, this);
            tocList = tocListModel;
        }
        tocModel = toc;
        if (panels->shows(Pane::Toc))
            emit changeTocNode(toc, tocList, filter);
    }

    controls->showVolumes();

    resetWindowTitle();
    initialSettingsPanel();
    initialDocumentSound();
    initPageMarks();
    initRelatedBooks();

    place.startAtFirstPage();
}

void DocumentWidget::changeDocument(DocumentPointer newDocument)
{
    if (!newDocument || newDocument == place.document())
        return;
    const RelatedWidgets& widgets = panels->widgets();
    if (widgets.switchFormatButton) {
        const auto formats = Doc::IDocumentFactory::instance()->getAvailableFormats(newDocument->getId());
        widgets.switchFormatButton->setVisible(!AppConfig::instance()->hasConfig(Feature::NoFormatSwitch) &&
                                               formats.size() > 1);
    }
    place.setDocument(newDocument);

    delete docModel;
    docModel = new Doc::Model(std::const_pointer_cast<Doc::IDocument>(newDocument), this);
    docModel->setItemUnit(place.itemUnit(), Doc::StoryType::MainText, QString());
    positions->setModel(docModel);
    display->layOutPages(place.itemUnit() == Doc::ItemUnit::Page);
    docModel->showFootnote(display->showsFootnotes());
    if (widgets.settingWidget)
        widgets.settingWidget->setPdfDocumentState(true);
    setFormat(newDocument->getFormat());
    initialSectionBox();
    if (panels->shows(Pane::Find))
        ui->Find->setDocument(newDocument);
    commands->lookUpRelatedBooks();
    updateResearchModel();
}

void DocumentWidget::setFormat(Doc::DocumentFormat format)
{
    place.setFormat(format);
    const bool pdfBook = place.showsPdf();
    if (Core::ContainerWidget* container = panels->widgets().stackContainer) {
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
            ++position;
            if (position == FindButton || (position == RelatedBooksButton && commands->hasRelatedBooks()))
                button->setVisible(!pdfBook);
        }
    }
    if (place.showsText()) {
        ui->stackedWidget->setCurrentIndex(0);
        textView->setModel(docModel);
    } else if (pdfBook) {
        // The first PDF book makes the viewer, which has no find pane.
        if (!pdf->window() && pdf->makeWindow())
            panels->record(Pane::Find, false);
        if (const auto& panel = panels->widgets().settingWidget)
            panel->setPdfDocumentState(false);
        ui->stackedWidget->setCurrentIndex(1);
        pdf->open(docModel, place.document()->getUrl());
    }
}

void DocumentWidget::closeDocument()
{
    const RelatedWidgets& widgets = panels->widgets();
    place.clear();
    positions->setModel(nullptr);
    delete docModel;
    docModel = nullptr;
    ui->stackedWidget->setCurrentIndex(0);
    textView->setModel(nullptr);
    if (widgets.sectionBox) {
        widgets.sectionBox->clear();
        widgets.sectionBox->hide();
    }
    if (panels->shows(Pane::Find))
        ui->Find->setDocument(nullptr);
    if (widgets.relationBookButton)
        widgets.relationBookButton->hide();
    tocModel = nullptr;
    if (panels->shows(Pane::Toc))
        emit changeTocNode(nullptr, nullptr, {});
    volumes->clear();
    if (widgets.volumeBox) {
        widgets.volumeBox->clear();
        widgets.volumeBox->hide();
    }
    setWindowTitle(QString());
    initialSettingsPanel();
    initialDocumentSound();
    initPageMarks();
}

void DocumentWidget::switchDocumentFormat()
{
    const DocumentPointer shown = place.document();
    if (!shown)
        return;
    guard.run(Report::Warn, QT_TRANSLATE_NOOP("vesk", "The book cannot be shown in its other form."), [&] {
        const auto series = LibraryService::getInstance()->getDocumentsBySeries(getTabId());
        const bool fromDatabase = shown->getFormat() == Doc::DocumentFormat::Mbk;
        const DocumentPointer other =
            Doc::IDocumentFactory::instance()->createReusableDocument(shown->getId(), place.otherFormat());
        if (!other)
            return;
        initDocumentTocs(other, series);
        // From the PDF book the text opens at the page the viewer showed.
        if (pdf->window() && !fromDatabase) {
            const QString page = QString::number(pdf->window()->currentPage());
            if (QLineEdit* edit = panels->widgets().pageEdit)
                edit->setText(page);
            place.setPageText(page);
            controls->enterPage(false);
        }
    });
}

void DocumentWidget::showDocumentInFormat(Doc::DocumentFormat format)
{
    if (place.format() != int(format))
        switchDocumentFormat();
}

QList<int> DocumentWidget::getSplitterSizes() const
{
    return ui->splitter->sizes();
}

void DocumentWidget::setSplitterSizes(const QList<int>& sizes)
{
    ui->splitter->setSizes(sizes);
}

void DocumentWidget::updateResearchModel()
{
    commands->updateResearchModel();
}

void DocumentWidget::onResearchItemActivated(int row)
{
    commands->onResearchItemActivated(row);
}

void DocumentWidget::resetWindowTitle()
{
    if (place.document())
        setWindowTitle(place.title(QLocale().language()));
}

void DocumentWidget::updateLazyTextViewCss()
{
    display->updateLazyTextViewCss();
}

// --- tab page

QString DocumentWidget::getTabId() const
{
    QString id;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The book shown cannot be read."),
                    [&] { id = place.tabId(); });
    return id;
}

bool DocumentWidget::isEqualTabId(const QString& id) const
{
    bool equal = false;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The library cannot be read."),
                    [&] { equal = SeriesVolumes::namesSeries(id, getTabId()); });
    return equal;
}

bool DocumentWidget::initTab(const QString& id)
{
    SeriesVolumes::Opening opening;
    if (!guard.run(Report::Refuse, QT_TRANSLATE_NOOP("vesk", "The library cannot be read."),
                   [&] { opening = SeriesVolumes::resolve(id); }))
        return false;
    if (opening.volumes.isEmpty()) {
        guard.refuse(vesk::tr("The book \"%1\" is not in the library.").arg(id));
        return false;
    }
    if (opening.documentId.isEmpty()) {
        guard.refuse(vesk::tr("\"%1\" has not been downloaded yet.").arg(opening.name));
        return false;
    }
    bool found = false;
    const bool opened = guard.run(
        Report::Refuse, QT_TRANSLATE_NOOP("vesk", "The book \"%1\" cannot be opened."),
        [&] {
            const DocumentPointer book =
                Doc::IDocumentFactory::instance()->createReusableDocument(opening.documentId);
            found = book != nullptr;
            if (!found)
                return;
            setEnabled(true);
            const auto info = book->getSeriesInfo();
            const QString shownId = getTabId();
            if (info && !shownId.isEmpty() && info->getId() == shownId) {
                if (opening.byDocumentId || !place.document())
                    changeDocument(book);
            } else {
                connect(ApplicationController::instance(), &ApplicationController::libraryDataUpdated, this,
                        &DocumentWidget::reloadDocument, Qt::UniqueConnection);
                initDocumentTocs(book, opening.volumes);
            }
            AnalyticsUtil::instance()->trackBookOpenFromLibrary(QStringLiteral("id"),
                                                                book->getTitle(Doc::TitleType::Short));
        },
        opening.name);
    if (!opened)
        return false;
    if (!found) {
        guard.refuse(vesk::tr("The book \"%1\" cannot be found on this computer.").arg(opening.name));
        return false;
    }
    return true;
}

void DocumentWidget::initDocumentTocs(DocumentPointer shown,
                                      QVector<std::shared_ptr<Library::Document>> series)
{
    const SeriesVolumes::Contents contents = volumes->join(shown, std::move(series));
    setDocument(shown, contents.tree, contents.list, contents.filter);
}

QAbstractItemModel* DocumentWidget::model() const
{
    return docModel;
}

void DocumentWidget::scrollTo(const QModelIndex& index, int offset, QAbstractItemView::ScrollHint hint)
{
    textView->scrollTo(index, offset, hint);
}

DocumentWidget* DocumentWidget::openRelatedDocument(const QString& seriesId, int volume)
{
    return commands->openRelatedDocument(seriesId, volume);
}

void DocumentWidget::navigateRelatedDocument(const QString& seriesId, int volume, int section, int page,
                                             QString linkId)
{
    commands->navigateRelatedDocument(seriesId, volume, section, page, linkId);
}

QDataStream& operator<<(QDataStream& stream, const DocumentWidget& page)
{
    return stream << qint32(page.place.volumeIndex()) << qint32(page.place.sectionIndex())
                  << page.place.pageText();
}

QDataStream& operator>>(QDataStream& stream, DocumentWidget& page)
{
    qint32 volume = 0;
    qint32 section = 0;
    QString pageText;
    stream >> volume >> section >> pageText;
    page.controls->restore(volume, section, pageText);
    if (page.place.showsPdf() && !pageText.isEmpty())
        if (PDFWindowBase* window = page.pdf->window())
            window->jumpToPage(pageText.toInt());
    return stream;
}

// --- volumes, sections and pages

void DocumentWidget::initialVolumBox(int currentIndex)
{
    controls->initialVolumBox(currentIndex);
}

void DocumentWidget::initialVolumBox()
{
    initialVolumBox(0);
}

void DocumentWidget::initialSectionBox()
{
    controls->initialSectionBox();
}

void DocumentWidget::onSectionChanged(int index)
{
    controls->onSectionChanged(index);
}

void DocumentWidget::onPageReturnPressed()
{
    QLineEdit* edit = panels->widgets().pageEdit;
    controls->enterPage(edit && sender() == edit);
}

bool DocumentWidget::setPage(std::shared_ptr<const Doc::IPage> page)
{
    return controls->setPage(page);
}

void DocumentWidget::onPageChanged(int page)
{
    if (docModel)
        setPage(docModel->getPage(page));
}

void DocumentWidget::getCurrentPage(std::function<void(std::shared_ptr<Doc::IPage>)> callback)
{
    controls->getCurrentPage(std::move(callback));
}

bool DocumentWidget::setItemOffset(std::shared_ptr<const Doc::IDocItem> item, int offset, int)
{
    if (!item || !docModel)
        return false;
    const bool byOffset = place.itemUnit() == Doc::ItemUnit::Page;
    const QModelIndex index = docModel->getDocItemIndex(item, byOffset ? offset : 0, nullptr);
    textView->scrollTo(index, byOffset ? 0 : offset, QAbstractItemView::PositionAtTop);
    return true;
}

void DocumentWidget::documentScrollTo(std::shared_ptr<const Doc::IDocument> other, const QModelIndex& index)
{
    changeDocument(std::move(other));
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
        if (owner && owner != place.document()) {
            changeDocument(owner);
            // The volume box follows a place in another volume.
            updateVolumeControl();
        }
        if (place.showsPdf()) {
            const auto itemRange = start->getRange();
            const auto page = itemRange ? itemRange->getStartPage() : nullptr;
            if (page) {
                if (PDFWindowBase* window = pdf->window())
                    window->jumpToPage(page->getSerialNo() + 1);
                updateVolumeControl();
            }
            return;
        }
        scrollToRange(range, QAbstractItemView::EnsureVisible);
    });
}

int DocumentWidget::scrollToMainItem(int mainItem, int offset)
{
    const auto& document = place.document();
    if (!document || !docModel)
        return 0;
    const auto item = document->getItemBySerialNo(document->getMainStory(), mainItem);
    int rest = 0;
    const QModelIndex index = docModel->getDocItemIndex(item, offset, &rest);
    textView->scrollTo(index, rest, QAbstractItemView::PositionAtTop);
    return rest;
}

int DocumentWidget::scrollToMainItem(int mainItem)
{
    return scrollToMainItem(mainItem, 0);
}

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

void DocumentWidget::onVolumeChanged(int index)
{
    const QString id = place.volumeId(index);
    if (controls->fillingVolumeBox() || id.isEmpty())
        return;
    guard.run(Report::Warn, QT_TRANSLATE_NOOP("vesk", "The volume cannot be opened."),
              [&] { changeDocument(Doc::IDocumentFactory::instance()->createReusableDocument(id)); });
}

void DocumentWidget::updateControls(int)
{
    controls->updateControls();
}

void DocumentWidget::updateVolumeControl()
{
    controls->updateVolumeControl();
}

void DocumentWidget::onDocumentChanged(const Doc::IDocument*) {}

void DocumentWidget::onUserEvent(QVariant data)
{
    clicks->dispatch(data);
}

void DocumentWidget::onSyncTree(std::shared_ptr<const Doc::IRange> range)
{
    if (place.document() && range && tocModel)
        emit syncTree(range->getStartToc(tocModel));
}

void DocumentWidget::showHighlightPdfDocument(const QMap<int, QList<QRect>>& hits, const QSize& size)
{
    PDFWindowBase* window = pdf->window();
    if (!window || hits.isEmpty())
        return;
    for (auto it = hits.cbegin(); it != hits.cend(); ++it) {
        const int index = it.key() - 1;
        if (index < 0 || index >= window->currentNumberOfPages())
            continue;
        const QSizeF page = window->size(index);
        const qreal x = size.width() > 0 ? page.width() / size.width() : 1.0;
        const qreal y = size.height() > 0 ? page.height() / size.height() : 1.0;
        QList<QRectF> marks;
        // QRect's width and height count both edge pixels.
        for (const QRect& r : it.value())
            marks << QRectF(r.left() * x, r.top() * y, (r.right() - r.left() + 1) * x,
                            (r.bottom() - r.top() + 1) * y);
        window->setHighlights(index, marks);
    }
}

void DocumentWidget::showPdfWordHits(int pageNumber, const QStringList& words)
{
    PDFWindowBase* window = pdf->window();
    if (!window || !place.showsPdf())
        return;
    window->markWords(pageNumber - 1, words);
}

void DocumentWidget::onSyncTree()
{
    if (!place.document())
        return;
    if (place.showsText()) {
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
        if (const auto page = document->getPageByPosition(window->currentPage() - 1))
            onSyncTree(page->getRange(document->getMainStory()));
    });
}

// --- display settings

void DocumentWidget::onShowFootnote(bool show)
{
    display->onShowFootnote(show);
}

void DocumentWidget::setShowFootnote(bool show)
{
    display->setShowFootnote(show);
}

void DocumentWidget::onShowDiacritics(bool show)
{
    display->setShowDiacritics(show);
    display->publish();
}

void DocumentWidget::setShowDiacritics(bool show)
{
    display->setShowDiacritics(show);
}

void DocumentWidget::onShowEndofLine(bool show)
{
    display->setShowEndOfLine(show);
    display->publish();
}

void DocumentWidget::setShowEndofLine(bool show)
{
    display->setShowEndOfLine(show);
}

void DocumentWidget::onShowCaret(bool show)
{
    display->setShowCaret(show);
    display->publish();
}

void DocumentWidget::setShowCaret(bool show)
{
    display->setShowCaret(show);
}

void DocumentWidget::onZoomFactorChange(double factor)
{
    display->setZoomFactor(factor);
    display->publish();
}

void DocumentWidget::setZoomFactor(double factor)
{
    display->setZoomFactor(factor);
}

void DocumentWidget::onBackColor(QString color)
{
    display->setBackColor(color);
    display->publish();
}

void DocumentWidget::setBackColor(QString color)
{
    display->setBackColor(color);
}

void DocumentWidget::onStyleChanged(QString style)
{
    display->setStyle(style);
    display->publish();
}

void DocumentWidget::setStyleChanged(QString style)
{
    display->setStyle(style);
}

void DocumentWidget::onStyleIndexChanged(int index)
{
    display->onStyleIndexChanged(index);
}

void DocumentWidget::onUpdateSettings()
{
    if (display->takeOver())
        initialSettingsPanel();
}

void DocumentWidget::initialSettingsPanel()
{
    Core::DocumentSettingWidget* panel = panels->widgets().settingWidget;
    if (!panel)
        return;
    const Core::DocumentSettingData& settings = display->settings();
    const ParserSettings& flags = parser->getParserSettings();
    panel->setFootnoteCheckState(settings.showFootnote);
    panel->setDiacriticsCheckState(flags.has(ParserSettings::ShowDiacritics));
    panel->setEndOfLineCheckState(flags.has(ParserSettings::ShowEndOfLine));
    panel->setShowCaretCheckState(textView->caretBrowsingMode());
    panel->setStyleIndex(settings.styleIndex);
    if (Core::ZoomWidget* zoom = panels->widgets().zoomWidget)
        zoom->setZoomValue(float(settings.zoomFactor));
    panel->setPageBreakesCheckState(display->pageBreakFollowsSettings()
                                        ? settings.showPageBreak
                                        : place.itemUnit() == Doc::ItemUnit::Page);
    panel->setDefaultColor(settings.backColor);
    if (place.document())
        panel->setDocumentLanguage(place.document()->getLanguage());
}

void DocumentWidget::reloadDocument()
{
    if (!place.document() || !panels->widgets().volumeBox)
        return;
    guard.run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The book cannot be read again."), [&] {
        const auto info = place.document()->getSeriesInfo();
        if (info && SeriesVolumes::downloadedCount(info->getId()) != panels->widgets().volumeBox->count())
            initDocumentTocs(place.document(), {});
    });
}

void DocumentWidget::fitSidePaneWidth()
{
    // The side pane is at least as wide as the contents pane's switches:
    // their words are longer in some languages, and the form's own minimum
    // alone let the splitter squeeze and clip them.
    constexpr int kFormMinimum = 240;
    auto* bar = ui->TOC->findChild<QWidget*>(QStringLiteral("TocBar"));
    if (!bar || !bar->isVisible() || !ui->tocWidget->isVisible())
        return;
    const int around = ui->tocWidget->width() - bar->width();
    ui->tocWidget->setMinimumWidth(qMax(kFormMinimum, bar->minimumSizeHint().width() + qMax(0, around)));
}

void DocumentWidget::setDynamicText()
{
    guard.run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The book's texts cannot be read again."), [&] {
        controls->retranslate();
        initPageMarks();
        resetWindowTitle();
        related->retranslate();
    });
}

// --- ranges

std::shared_ptr<Doc::IRange> DocumentWidget::selectionRange()
{
    return place.document() ? textView->selectionRange() : nullptr;
}

void DocumentWidget::scrollToRange(std::shared_ptr<const Doc::IRange> range,
                                   QAbstractItemView::ScrollHint hint)
{
    textView->scrollToRange(std::move(range), hint);
}

void DocumentWidget::scrollToRange(std::shared_ptr<const Doc::IRange> range)
{
    scrollToRange(std::move(range), QAbstractItemView::EnsureVisible);
}

void DocumentWidget::setSelectionRange(std::shared_ptr<const Doc::IRange> range)
{
    textView->setSelectionRange(std::move(range));
}

void DocumentWidget::updateViewByRange(std::shared_ptr<const Doc::IRange> range)
{
    commands->updateViewByRange(range);
}

void DocumentWidget::selectResearch(std::shared_ptr<const Doc::IResearch> research, bool scroll)
{
    commands->selectResearch(research, scroll);
}

void DocumentWidget::selectResearch(std::shared_ptr<const Doc::IResearch> research)
{
    selectResearch(std::move(research), false);
}

// --- display settings

void DocumentWidget::setHideFootnoteLink(bool)
{
    display->setHideFootnoteLink();
}

void DocumentWidget::setShowPageBreak(bool show)
{
    display->setShowPageBreak(show);
}

void DocumentWidget::onShowPageBreak(bool pageBreak)
{
    display->onShowPageBreak(pageBreak);
}

// --- events

bool DocumentWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The book's own tool tips (notes, verses) come from the page; the
    // view's are left out.
    if (event->type() == QEvent::ToolTip)
        return true;
    if (watched == textView) {
        Core::ZoomWidget* zoom = panels->widgets().zoomWidget;
        switch (event->type()) {
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() != Qt::ControlModifier)
                break;
            if (zoom) {
                if (wheel->angleDelta().y() > 0)
                    zoom->onZoomIn();
                else
                    zoom->onZoomOut();
            }
            return true;
        }
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate: {
            const auto points = static_cast<QTouchEvent*>(event)->touchPoints();
            if (points.size() != 2)
                break;
            const double distance = QLineF(points.at(0).pos(), points.at(1).pos()).length();
            if (event->type() == QEvent::TouchBegin)
                pinchStartDistance = distance;
            else if (zoom && distance - pinchStartDistance > 10)
                zoom->onZoomIn();
            else if (zoom && pinchStartDistance - distance > 10)
                zoom->onZoomOut();
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentWidget::closeEvent(QCloseEvent* event)
{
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
        QTimer::singleShot(0, this, &DocumentWidget::fitSidePaneWidth);
        if (display)
            display->followInterfaceFace();
    }
    QWidget::changeEvent(event);
}

// --- turning pages

void DocumentWidget::onPageDown()
{
    controls->turnPage(true);
}

void DocumentWidget::onPageUp()
{
    controls->turnPage(false);
}

// --- the related-book pane

void DocumentWidget::onRelationViewState(bool state)
{
    commands->onRelationViewState(state);
}

void DocumentWidget::onRelationClose()
{
    commands->onRelationClose();
}

void DocumentWidget::initRelatedBooks()
{
    // Every related book starts chosen: its links show in the text.
    related->init(commands->hasRelatedBooks());
}

void DocumentWidget::onNextRelationClicked()
{
    related->scheduleStep(true);
}

void DocumentWidget::onPreviousRelationClicked()
{
    related->scheduleStep(false);
}

// --- the book read aloud

void DocumentWidget::initialDocumentSound()
{
    if (audio)
        audio->prepare();
}

void DocumentWidget::onPlayClicked()
{
    audio->play();
}

void DocumentWidget::onPlayerPositionChanged(qint64 position)
{
    audio->followPosition(position);
}

void DocumentWidget::onPlayerNextClicked()
{
    audio->stepSound(true);
}

void DocumentWidget::onPlayerPrevClicked()
{
    audio->stepSound(false);
}

// --- notes on the selection

void DocumentWidget::clearSelection()
{
    commands->clearSelection();
}

void DocumentWidget::addColorTag(const QColor& color)
{
    commands->addColorTag(color);
}

void DocumentWidget::onAddNoteClicked()
{
    commands->addNote();
}

void DocumentWidget::onEditResearchNote(QString docId, QString noteResearchId)
{
    commands->editResearchNote(docId, noteResearchId);
}

void DocumentWidget::onFindSimilarTextClicked()
{
    commands->findSimilarText();
}

void DocumentWidget::onGoToShelvraClicked()
{
    commands->goToOnlineLibrary();
}

// --- page marks

void DocumentWidget::onBookMarkClicked(bool checked)
{
    marks->onBookMarkClicked(checked);
}

void DocumentWidget::onPageBookMarkChanged(QString page)
{
    if (marks)
        marks->onPageShown(page);
}

void DocumentWidget::onBeforeREmovePageMark(const QModelIndex& parent, int first, int last)
{
    marks->onBeforeRemove(parent, first, last);
}

void DocumentWidget::initPageMarks()
{
    if (marks)
        marks->initPageMarks();
}

void DocumentWidget::onAddedPageMark(QString documentId)
{
    marks->onAdded(documentId);
}

void DocumentWidget::onRemovedPageMark(QString documentId, bool init)
{
    marks->onRemoved(documentId, init);
}

// --- commands that do nothing yet. Their work belongs with the display
// settings (DisplaySettings) and the place (PlaceControls: following the
// contents).

void DocumentWidget::onZoomValueChanged(float) {}

} // namespace Vesk::UI::Document
