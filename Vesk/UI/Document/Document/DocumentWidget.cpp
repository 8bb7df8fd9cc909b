#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/DocumentSetting/DocumentSettingWidget.h"
#include "Vesk/UI/Core/FindWidget/FindWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/PDFWindow/PDFWindow.h"
#include "Vesk/UI/Core/PlayerControls/PlayerControlsWidget.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/TOCWidget/TOCWidget.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IFormat.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/ISection.h"
#include "core/document/IStory.h"
#include "core/document/ITocNode.h"
#include "core/document/Model.h"
#include "core/document/VBKParser.h"
#include "core/i18n/Translation.h"
#include "core/library/BookTocNode.h"
#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "core/models/SuperTree.h"
#include "core/research/Note.h"
#include "core/research/NoteManager.h"
#include "core/research/ResearchListModel.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "core/text/TextPreProcess.h"
#include "platform/db/Exceptions.h"

#include "ui_DocumentWidget.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegExpValidator>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

namespace Vesk::UI::Document {

namespace Doc = Vesk::Document;
using Vesk::Library::LibraryService;
using Vesk::Utility::TextPreProcess;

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

QString text(const char* source)
{
    return vesk::tr(source);
}

bool isText(int format)
{
    return format == int(Doc::DocumentFormat::Vbk) || format == int(Doc::DocumentFormat::Mbk);
}

} // namespace

DocumentWidget::DocumentWidget(QWidget* parent) : QWidget(parent)
{
    static Core::StaticInvoker registration([] {
        registerPageMetaTypes();
        Core::SelectedText::registerWidget(QStringLiteral("Vesk::UI::Document::DocumentWidget"),
                                           &DocumentWidget::documentSelectedTextProvider);
    });
    Q_UNUSED(registration);

    ui = new Ui::DocumentForm;
    ui->setupUi(this);
    textView = ui->lazyTextViewWidget->lazyTextView();
    textView->setFrameShape(QFrame::NoFrame);
    // The panes' containers hand their contents to the page.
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

    parser = std::make_shared<Doc::VBKParser>(ParserSettings::DEFAULT_SETTINGS);
    textView->setParser(parser);

    onUpdateSettings();
    auto* controller = ApplicationController::instance();
    connect(controller, &ApplicationController::broadCastGlobalDocumentSettings, this,
            &DocumentWidget::onUpdateSettings, Qt::UniqueConnection);
    connect(controller, &ApplicationController::editResearchNote, this, &DocumentWidget::onEditResearchNote);

    initialSettingsPanel();
    ui->stackedTocWidget->setCurrentIndex(0);

    ShortcutManager::getInstance()->addWidget(this, [this](Shortcut shortcut, bool checkOnly) {
        return documentShortcutHandler(shortcut, checkOnly);
    });

    connect(Research::NoteManager::getInstance(), &Research::NoteManager::dbChanged, this, [this] {
        if (!document)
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

// --- properties

void DocumentWidget::setVirtualLoadItems(bool virtualLoading)
{
    loadItemsVirtual = virtualLoading;
    textView->setVirtualLoading(virtualLoading);
}

void DocumentWidget::setVisiblePageMark(bool visible)
{
    showPageMark = visible;
    if (!parser)
        return;
    if (visible)
        parser->resetFlags(ParserSettings::HidePageMarkSymbols);
    else
        parser->setFlags(ParserSettings::HidePageMarkSymbols);
}

bool DocumentWidget::visibleTocBar() const
{
    return ui->TOC->visibleTocBar();
}

void DocumentWidget::setVisibleTocBar(bool visible)
{
    ui->TOC->setVisibleTocBar(visible);
}

void DocumentWidget::setVisibleSettingPane(bool visible)
{
    showSettingPane = visible;
    checkTocStackPanelVisibelity();
}

void DocumentWidget::setVisibleFindPane(bool visible)
{
    showFindPane = visible;
    checkTocStackPanelVisibelity();
}

void DocumentWidget::setVisibleTocPane(bool visible)
{
    showTocPane = visible;
    checkTocStackPanelVisibelity();
}

void DocumentWidget::setVisibleRelatedBooksPane(bool visible)
{
    showRelatedBooksPane = visible;
    checkTocStackPanelVisibelity();
}

// --- panel wiring

void DocumentWidget::addRelatedWidget(QObject* widget, Core::WidgetRole role)
{
    using Core::WidgetRole;
    if (!widget || widget == this || int(role) < 0 || int(role) > int(WidgetRole::SwitchDocFormat))
        return;
    switch (role) {
    case WidgetRole::None:
        if (auto* toc = qobject_cast<Core::TOCWidget*>(widget)) {
            connect(this, &DocumentWidget::syncTree, toc, &Core::TOCWidget::onSyncTree);
            connect(this, &DocumentWidget::changeTocNode, toc, &Core::TOCWidget::onChangeTocNode);
            connect(this, &DocumentWidget::changePageMarkModel, toc, &Core::TOCWidget::onChangePageMarkModel);
            connect(this, &DocumentWidget::changeResearchModel, toc, &Core::TOCWidget::onChangeResearchModel);
            connect(toc, &Core::TOCWidget::researchItemActivated, this,
                    &DocumentWidget::onResearchItemActivated);
            connect(toc, &Core::TOCWidget::documentScrollToRange, this,
                    &DocumentWidget::onDocumentScrollToRange);
            connect(toc, &Core::TOCWidget::syncTreeBtn, this, [this] { onSyncTree(); });
            connect(toc, &Core::TOCWidget::treeActivated, this, &DocumentWidget::tocNodeActivated);
            toc->multiColorTreeLevel(true);
        } else if (auto* find = qobject_cast<Core::FindWidget*>(widget)) {
            connect(
                find, &Core::FindWidget::foundItemIndexChange, find,
                [this](RangePointer range) {
                    scrollToRange(range, QAbstractItemView::EnsureVisible);
                    setSelectionRange(range);
                },
                Qt::DirectConnection);
        } else if (auto* panel = qobject_cast<Core::DocumentSettingWidget*>(widget)) {
            settingWidget = panel;
            zoomWidget = panel->getZoomWidget();
            if (zoomWidget)
                zoomWiring();
            using P = Core::DocumentSettingWidget;
            connect(panel, &P::changeBackColor, this, &DocumentWidget::onBackColor);
            connect(panel, &P::changeFootnoteStatus, this, &DocumentWidget::onShowFootnote);
            connect(panel, &P::showEndOfLine, this, &DocumentWidget::onShowEndofLine);
            connect(panel, &P::showDiacritics, this, &DocumentWidget::onShowDiacritics);
            connect(panel, &P::showPageBreak, this, &DocumentWidget::onShowPageBreak);
            connect(panel, &P::showCaret, this, &DocumentWidget::onShowCaret);
            connect(panel, &P::styleIndexChanged, this, &DocumentWidget::onStyleIndexChanged);
        } else {
            if (auto* page = qobject_cast<DocumentWidget*>(widget))
                linkedPage = page;
            if (auto* tabs = qobject_cast<Core::TabWidget*>(widget))
                tabWidget = tabs;
        }
        break;
    case WidgetRole::SectionBox:
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            sectionBox = box;
            initialSectionBox();
            connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    &DocumentWidget::onSectionChanged);
        }
        break;
    case WidgetRole::PageCount:
        if (auto* button = qobject_cast<QPushButton*>(widget))
            pageCountButton = button;
        break;
    case WidgetRole::PageEdit:
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            pageEdit = edit;
            edit->setValidator(
                new QRegExpValidator(QRegExp(QStringLiteral("\\d+"), Qt::CaseSensitive), edit));
            connect(edit, &QLineEdit::returnPressed, this, &DocumentWidget::onPageReturnPressed);
            connect(
                edit, &QLineEdit::textChanged, edit,
                [edit](const QString& typed) {
                    QString digits = TextPreProcess::normalizeDigit(typed);
                    TextPreProcess::localizeDigitRef(digits, QLocale());
                    // Setting the same text again would only move the cursor.
                    if (digits != typed)
                        edit->setText(digits);
                },
                Qt::DirectConnection);
            Core::setLineEditMenuStyle(edit);
        }
        break;
    case WidgetRole::NextPage:
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            nextPageButton = button;
            connect(button, &QPushButton::clicked, this, &DocumentWidget::onPageUp);
        }
        break;
    case WidgetRole::PreviousPage:
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            previousPageButton = button;
            connect(button, &QPushButton::clicked, this, &DocumentWidget::onPageDown);
        }
        break;
    case WidgetRole::VolumeBox:
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            volumeBox = box;
            initialVolumBox(0);
            connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    &DocumentWidget::onVolumeChanged, Qt::UniqueConnection);
        }
        break;
    case WidgetRole::ZoomSlider:
        if (auto* zoom = qobject_cast<Core::ZoomWidget*>(widget)) {
            zoomWidget = zoom;
            zoomWiring();
        }
        break;
    case WidgetRole::GoToBibliography:
        if (auto* button = qobject_cast<QPushButton*>(widget))
            connect(button, &QPushButton::clicked, this, &DocumentWidget::onShowBibliography,
                    Qt::UniqueConnection);
        break;
    case WidgetRole::AddNote:
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            connect(button, &QAbstractButton::clicked, this, &DocumentWidget::onAddNoteClicked,
                    Qt::UniqueConnection);
        break;
    case WidgetRole::HideSplitter:
        if (auto* container = qobject_cast<Core::ContainerWidget*>(widget))
            container->setSplitter(ui->splitter);
        break;
    case WidgetRole::ChangeStackWidgetIndex:
        if (auto* container = qobject_cast<Core::ContainerWidget*>(widget)) {
            stackContainer = container;
            container->setStackedWidget(ui->stackedTocWidget);
        }
        break;
    case WidgetRole::RelationBook:
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            relationBookButton = button;
        break;
    case WidgetRole::RelationContainer:
        if (auto* container = qobject_cast<Core::ContainerWidget*>(widget)) {
            if (auto* outer = qobject_cast<Core::ContainerWidget*>(container->parentWidget())) {
                relationContainer = outer;
                outer->hide();
            }
        }
        break;
    case WidgetRole::DocumentContainer:
        if (auto* container = qobject_cast<Core::ContainerWidget*>(widget)) {
            if (auto* outer = qobject_cast<Core::ContainerWidget*>(container->parentWidget()))
                documentContainer = outer;
        }
        break;
    case WidgetRole::RelationViewState:
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            relationViewStateButton = button;
            connect(button, &QAbstractButton::clicked, this, &DocumentWidget::onRelationViewState,
                    Qt::UniqueConnection);
        }
        break;
    case WidgetRole::RelationClose:
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            connect(button, &QAbstractButton::clicked, this, &DocumentWidget::onRelationClose,
                    Qt::UniqueConnection);
        break;
    case WidgetRole::PlayerControls:
        if (auto* controls = qobject_cast<Core::PlayerControlsWidget*>(widget)) {
            using C = Core::PlayerControlsWidget;
            playerControls = controls;
            connect(controls, &C::playClicked, this, &DocumentWidget::onPlayClicked);
            connect(controls, &C::positionChange, this, &DocumentWidget::onPlayerPositionChanged,
                    Qt::QueuedConnection);
            connect(controls, &C::nextClicked, this, &DocumentWidget::onPlayerNextClicked);
            connect(controls, &C::prevClicked, this, &DocumentWidget::onPlayerPrevClicked);
        }
        break;
    case WidgetRole::BookMark:
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            bookMarkButton = button;
            connect(button, &QPushButton::clicked, this, &DocumentWidget::onBookMarkClicked);
        }
        break;
    case WidgetRole::SwitchDocFormat:
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            connect(button, &QPushButton::clicked, this, &DocumentWidget::switchDocumentFormat,
                    Qt::UniqueConnection);
            switchFormatButton = button;
        }
        break;
    default:
        break;
    }
}

void DocumentWidget::zoomWiring()
{
    Core::ZoomWidget* zoom = zoomWidget;
    connect(zoom, &Core::ZoomWidget::valueChange, this, [this](float factor) { onZoomFactorChange(factor); });
    connect(textView, &Core::ILazyTextView::zoomChanged, zoom,
            [zoom](double factor) { zoom->setZoomValue(float(factor)); });
}

QItemSelectionModel* DocumentWidget::selectionModel() const
{
    if (isText(documentFormat))
        return textView->itemSelectionModel();
    if (documentFormat == int(Doc::DocumentFormat::Pbk))
        return pdfWindow ? pdfWindow->itemSelectionModel() : nullptr;
    return nullptr;
}

void DocumentWidget::triggered(QAction*) {}

void DocumentWidget::checkTocStackPanelVisibelity()
{
    QStackedWidget* stack = ui->stackedTocWidget;
    QWidget* current = stack->currentWidget();
    // The panes in their fixed order in the stack.
    QWidget* const order[] = {ui->tocPage, ui->settingPage, ui->searchPage, ui->relatedBooksPage};
    const struct
    {
        QWidget* page;
        bool shown;
    } panes[] = {{ui->tocPage, showTocPane},
                 {ui->searchPage, showFindPane},
                 {ui->settingPage, showSettingPane},
                 {ui->relatedBooksPage, showRelatedBooksPane}};
    for (const auto& pane : panes) {
        const bool inStack = stack->indexOf(pane.page) >= 0;
        if (pane.shown) {
            pane.page->setVisible(true);
            if (!inStack) {
                int at = 0;
                for (QWidget* before : order) {
                    if (before == pane.page)
                        break;
                    if (stack->indexOf(before) >= 0)
                        ++at;
                }
                stack->insertWidget(at, pane.page);
            }
        } else {
            if (inStack)
                stack->removeWidget(pane.page);
            pane.page->hide();
        }
    }
    if (current && stack->indexOf(current) >= 0)
        stack->setCurrentWidget(current);
    ui->tocWidget->setVisible(showTocPane || showFindPane || showSettingPane || showRelatedBooksPane);
}

void DocumentWidget::onSearchTextInCurrentDocument(QString text)
{
    if (!isVisible() || text.isEmpty())
        return;
    ui->Find->doFind(text);
    showFindPane = true;
    checkTocStackPanelVisibelity();
    ui->stackedTocWidget->setCurrentWidget(ui->searchPage);
}

void DocumentWidget::onShowBibliography()
{
    if (!document)
        return;
    QString seriesId;
    try {
        if (auto info = document->getSeriesInfo())
            seriesId = info->getId();
    } catch (const std::exception&) {
    }
    emit ApplicationController::instance()->showBibliographyById(seriesId);
}

QMimeData* DocumentWidget::getSelectedData()
{
    const ParserSettings saved = parser->getParserSettings();
    try {
        const auto range = textView->selectionRange();
        if (range && !range->isEmpty()) {
            // A copy is plain text: no page blocks, note numbers for the
            // main text, no marks.
            parser->resetFlags(ParserSettings::PageLayout);
            const auto story = range->getStory();
            if (story && story->getType() == Doc::StoryType::MainText)
                parser->setFlags(ParserSettings::MainTextCopy);
            parser->setFlags(ParserSettings::NoMarks);
            QMimeData* data = Core::SelectedText::getSelectedText(Core::SelectedTextArgs(
                textView, Core::SelectionTypes::Range, Core::SelectionTypes::Copy, QColor()));
            parser->setParserSettings(saved);
            return data;
        }
    } catch (const std::exception& e) {
        parser->setParserSettings(saved);
        qWarning("The selection of the book cannot be read: %s", e.what());
    }
    return Core::SelectedText::getMimeDataForText(QString(QLatin1String("")));
}

bool DocumentWidget::documentShortcutHandler(Vesk::Shortcut shortcut, bool checkOnly)
{
    using S = Vesk::Shortcut;
    const bool handled = shortcut == S::FindSelection || shortcut == S::SyncContents ||
                         shortcut == S::Bibliography || shortcut == S::SettingsPane ||
                         shortcut == S::ContentsPane;
    if (checkOnly || !handled)
        return handled;
    switch (shortcut) {
    case S::FindSelection:
        if (showFindPane) {
            ui->stackedTocWidget->setCurrentIndex((showTocPane ? 1 : 0) + (showSettingPane ? 1 : 0));
            std::unique_ptr<QMimeData> data(getSelectedData());
            if (data && data->hasText()) {
                const QString selected = data->text().simplified().left(100);
                if (!selected.isEmpty())
                    onSearchTextInCurrentDocument(selected);
            }
        }
        break;
    case S::SyncContents:
        onSyncTree();
        break;
    case S::Bibliography:
        onShowBibliography();
        break;
    case S::SettingsPane:
        if (showSettingPane)
            ui->stackedTocWidget->setCurrentIndex(showTocPane ? 1 : 0);
        break;
    case S::ContentsPane:
        if (showTocPane)
            ui->stackedTocWidget->setCurrentIndex(0);
        break;
    default:
        break;
    }
    // A pane that is not shown still takes its key, so it goes nowhere else.
    return true;
}

QMimeData* DocumentWidget::documentSelectedTextProvider(Core::SelectedTextArgs args)
{
    using A = Core::SelectionTypes;
    auto* page = qobject_cast<DocumentWidget*>(args.widget);
    try {
        switch (args.action) {
        case A::Copy:
            return page ? page->getSelectedData()
                        : Core::SelectedText::getMimeDataForText(QString(QLatin1String("")));
        case A::CopyCheck:
            if (page) {
                const auto range = page->textView->selectionRange();
                if (range && !range->isEmpty()) {
                    QMimeData* data = Core::SelectedText::getMimeDataForText(QString(QLatin1String("")));
                    data->setText(QStringLiteral("Not Empty"));
                    return data;
                }
            }
            return nullptr;
        case A::AddNote:
            if (page)
                page->onAddNoteClicked();
            return nullptr;
        case A::AddColorTag:
            if (page)
                page->addColorTag(args.color);
            return nullptr;
        case A::SearchDictionary: {
            QString selected;
            if (page) {
                std::unique_ptr<QMimeData> data(page->getSelectedData());
                if (data)
                    selected = data->text().simplified().left(200);
            }
            emit ApplicationController::instance()->showDictionary(selected);
            return nullptr;
        }
        case A::FindSimilarText:
            if (page)
                page->onFindSimilarTextClicked();
            return nullptr;
        case A::GetShelvraUrl:
            if (page)
                page->onGoToShelvraClicked();
            return nullptr;
        }
    } catch (const std::exception& e) {
        qWarning("The selection of a book page cannot be read: %s", e.what());
    }
    return nullptr;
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
    pageBreakFollowsSettings = unit == nullptr;
    itemUnit = unit ? *unit : (settings.showPageBreak ? Doc::ItemUnit::Page : Doc::ItemUnit::Parag);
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
        if (showTocPane)
            emit changeTocNode(toc, tocList, filter);
    }

    fillingVolumeBox = true;
    initialVolumBox(0);
    fillingVolumeBox = false;

    resetWindowTitle();
    initialSettingsPanel();
    initialDocumentSound();
    initPageMarks();
    initRelatedBooks();

    if (document && pageText.isEmpty()) {
        std::shared_ptr<Doc::IPage> first;
        if (sectionTitle.isEmpty()) {
            first = document->getPageByPosition(0);
        } else {
            const auto sections = document->getSections();
            if (!sections.isEmpty())
                if (auto range = sections.first()->getRange(document->getMainStory()))
                    first = range->getStartPage();
        }
        if (first)
            pageText = first->getNumber();
    }
}

void DocumentWidget::changeDocument(DocumentPointer newDocument)
{
    if (!newDocument || newDocument == document)
        return;
    if (switchFormatButton) {
        const auto formats = Doc::IDocumentFactory::instance()->getAvailableFormats(newDocument->getId());
        switchFormatButton->setVisible(!AppConfig::instance()->hasConfig(Feature::NoFormatSwitch) &&
                                       formats.size() > 1);
    }
    document = newDocument;

    delete docModel;
    docModel = new Doc::Model(std::const_pointer_cast<Doc::IDocument>(document), this);
    docModel->setItemUnit(itemUnit, Doc::StoryType::MainText, QString());
    if (itemUnit == Doc::ItemUnit::Page)
        parser->setFlags(ParserSettings::PageLayout);
    else
        parser->resetFlags(ParserSettings::PageLayout);
    docModel->showFootnote(settings.showFootnote || forceShowFootnote);
    if (settingWidget)
        settingWidget->setPdfDocumentState(true);
    setFormat(document->getFormat());
    initialSectionBox();
    if (showFindPane)
        ui->Find->setDocument(document);
    if (relationBookButton) {
        // A book without series information has no relations either.
        const auto info = document->getSeriesInfo();
        hasRelatedBooks = info && LibraryService::getInstance()->hasDocumentRelation(info->getId());
        relationBookButton->setVisible(hasRelatedBooks);
        showRelatedBooksPane = hasRelatedBooks;
        checkTocStackPanelVisibelity();
    }
    updateResearchModel();
}

void DocumentWidget::setFormat(Doc::DocumentFormat format)
{
    documentFormat = int(format);
    const bool pdf = format == Doc::DocumentFormat::Pbk;
    if (stackContainer) {
        int pushButtons = 0;
        for (QObject* child : stackContainer->children()) {
            auto* button = qobject_cast<QPushButton*>(child);
            if (!button)
                continue;
            ++pushButtons;
            if (pushButtons == 3 || (pushButtons == 4 && hasRelatedBooks))
                button->setVisible(!pdf);
        }
    }
    if (isText(documentFormat)) {
        ui->stackedWidget->setCurrentIndex(0);
        textView->setModel(docModel);
    } else if (pdf) {
        if (!pdfWindow)
            makePdfWindow();
        if (settingWidget)
            settingWidget->setPdfDocumentState(false);
        ui->stackedWidget->setCurrentIndex(1);
        if (pdfWindow) {
            pdfWindow->setModel(docModel);
            const QUrl url = document->getUrl();
            const QString file = url.isLocalFile() ? url.toLocalFile() : url.toString();
            if (pdfWindow->currentTab())
                pdfWindow->open(file, -1, QRectF(), false);
            else
                pdfWindow->openInNewTab(file, -1, QRectF(), false);
            pdfWindow->jumpToPage(pageText.toInt());
        }
    }
}

void DocumentWidget::makePdfWindow()
{
    PDFWindow* window = PDFWindow::make();
    if (!window) {
        // No viewer is bound: the page says so instead of showing the book.
        if (!pdfUnavailableLabel) {
            auto* layout = new QHBoxLayout(ui->pdfWidget);
            layout->setContentsMargins(0, 0, 0, 0);
            pdfUnavailableLabel = new QLabel(ui->pdfWidget);
            pdfUnavailableLabel->setObjectName(QStringLiteral("pdfUnavailableLabel"));
            pdfUnavailableLabel->setAlignment(Qt::AlignCenter);
            pdfUnavailableLabel->setWordWrap(true);
            layout->addWidget(pdfUnavailableLabel);
        }
        pdfUnavailableLabel->setText(text("This book is a PDF book. PDF books cannot be shown yet."));
        pdfUnavailableLabel->show();
        return;
    }
    showFindPane = false;
    pdfWindow = window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setContentsMargins(9, 9, 9, 9);
    auto* layout = qobject_cast<QHBoxLayout*>(ui->pdfWidget->layout());
    if (!layout) {
        layout = new QHBoxLayout(ui->pdfWidget);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    if (pdfUnavailableLabel)
        pdfUnavailableLabel->hide();
    layout->addWidget(window);

    if (Core::ZoomWidget* zoom = zoomWidget) {
        zoom->setPageSizeEffect(true);
        // One guard for the four ways: a value the window reports back
        // while it takes one from the zoom control goes nowhere.
        auto guarded = [this](const std::function<void()>& step) {
            if (zoomSyncGuard)
                return;
            zoomSyncGuard = true;
            step();
            zoomSyncGuard = false;
        };
        connect(
            zoom, &Core::ZoomWidget::valueChange, zoom,
            [this, guarded](float factor) {
                guarded([&] {
                    if (pdfWindow)
                        pdfWindow->onPageZoomFactorValueChanged(factor);
                });
            },
            Qt::DirectConnection);
        connect(
            zoom, &Core::ZoomWidget::zoomPageModeIndex, zoom,
            [this, guarded](int index) {
                guarded([&] {
                    if (pdfWindow)
                        pdfWindow->onPageZoomModeIndex(index);
                });
            },
            Qt::DirectConnection);
        connect(
            window, &PDFWindow::scaleModeChanged, window,
            [this, guarded](PDFWindow::ScaleMode mode) {
                guarded([&] {
                    if (zoomWidget)
                        zoomWidget->onComboCurrentIndexChanged(int(mode));
                });
            },
            Qt::DirectConnection);
        connect(
            window, &PDFWindow::scaleFactorChanged, window,
            [this, guarded](double factor) {
                guarded([&] {
                    if (zoomWidget)
                        zoomWidget->setZoomValue(float(factor));
                });
            },
            Qt::DirectConnection);
        connect(window, &PDFWindow::currentTabDocumentChanged, zoom, &Core::ZoomWidget::onUpdateZoomValue);
    }
    if (QLineEdit* edit = pageEdit) {
        connect(
            window, &PDFWindow::currentTabCurrentPageChanged, window,
            [this](int page) {
                if (pageEdit)
                    pageEdit->setText(QStringLiteral("%L1").arg(page));
                onPageBookMarkChanged(QString::number(page));
            },
            Qt::DirectConnection);
        connect(
            edit, &QLineEdit::textEdited, edit,
            [this](const QString& typed) {
                const int page = TextPreProcess::normalizeDigit(typed).toInt();
                if (pdfWindow && page >= 0 && page <= pdfWindow->currentNumberOfPages())
                    pdfWindow->onCurrentTabCurrentPageEdited(page);
            },
            Qt::DirectConnection);
    }
    if (pageCountButton) {
        connect(
            window, &PDFWindow::currentTabNumberOfPagesChanged, window,
            [this](int count) {
                if (pageCountButton)
                    pageCountButton->setText(QStringLiteral("%L1").arg(count));
            },
            Qt::DirectConnection);
    }
    if (nextPageButton)
        connect(nextPageButton, &QPushButton::clicked, window, &PDFWindow::onPreviousPageTriggered);
    if (previousPageButton)
        connect(previousPageButton, &QPushButton::clicked, window, &PDFWindow::onNextPageTriggered);
}

void DocumentWidget::closeDocument()
{
    document.reset();
    delete docModel;
    docModel = nullptr;
    documentFormat = int(Doc::DocumentFormat::Mbk);
    ui->stackedWidget->setCurrentIndex(0);
    textView->setModel(nullptr);
    if (sectionBox) {
        sectionBox->clear();
        sectionBox->hide();
    }
    if (showFindPane)
        ui->Find->setDocument(nullptr);
    if (relationBookButton)
        relationBookButton->hide();
    tocModel = nullptr;
    if (showTocPane)
        emit changeTocNode(nullptr, nullptr, {});
    volumeDocuments.clear();
    if (volumeBox) {
        volumeBox->clear();
        volumeBox->hide();
    }
    setWindowTitle(QString());
    initialSettingsPanel();
    initialDocumentSound();
    initPageMarks();
}

void DocumentWidget::switchDocumentFormat()
{
    if (!document)
        return;
    try {
        const auto volumes = LibraryService::getInstance()->getDocumentsBySeries(getTabId());
        const Doc::DocumentFormat oldFormat = document->getFormat();
        const Doc::DocumentFormat target =
            oldFormat == Doc::DocumentFormat::Mbk ? Doc::DocumentFormat::Pbk : Doc::DocumentFormat::Mbk;
        const DocumentPointer other =
            Doc::IDocumentFactory::instance()->createReusableDocument(document->getId(), target);
        if (!other)
            return;
        initDocumentTocs(other, volumes);
        if (pdfWindow && oldFormat != Doc::DocumentFormat::Mbk) {
            const QString page = QString::number(pdfWindow->currentPage());
            if (pageEdit)
                pageEdit->setText(page);
            pageText = page;
            onPageReturnPressed();
        }
    } catch (const std::exception& e) {
        Core::MessageBox::warning(
            this, text("Message"),
            text("The book cannot be shown in its other form: %1").arg(QString::fromUtf8(e.what())));
    }
}

void DocumentWidget::updateResearchModel()
{
    if (!showTocPane)
        return;
    QList<std::shared_ptr<ResearchListItem>> notes;
    try {
        const auto story = document ? document->getStory(Doc::StoryType::MainText, QString()) : nullptr;
        const auto range = story ? document->getStoryRange(story) : nullptr;
        if (story && range) {
            for (auto research = document->getFirstResearch(Doc::IResearch::Note); research;
                 research = research->getNext(Doc::IResearch::Note)) {
                notes << std::make_shared<ResearchListItem>(
                    Research::Model::Note::getNote(research->getData().toInt()), research);
            }
        }
    } catch (const std::exception& e) {
        qWarning("The notes of the book cannot be read: %s", e.what());
    }
    if (!researchModel) {
        researchModel = new ResearchListModel(this);
        emit changeResearchModel(researchModel);
    }
    researchModel->setData(notes);
}

void DocumentWidget::onResearchItemActivated(int row)
{
    const auto item = researchModel ? researchModel->getItem(row) : nullptr;
    if (!item || !item->getResearch())
        return;
    try {
        selectResearch(item->getResearch(), true);
    } catch (const std::exception& e) {
        qWarning("A note's place in the book cannot be read: %s", e.what());
    }
}

void DocumentWidget::resetWindowTitle()
{
    if (!document)
        return;
    QString title;
    const QLocale::Language language = QLocale().language();
    if (const auto info = document->getSeriesInfo()) {
        if (language == QLocale::Persian || language == QLocale::Arabic)
            title = LibraryService::getInstance()->getSeriesTitleInProject(info->getId());
        if (title.isEmpty())
            title = info->getTitle(Doc::TitleType::Main, language);
        // A book without a title in the reader's language keeps the one the
        // library knows rather than an empty tab.
        if (title.isEmpty())
            title = LibraryService::getInstance()->getSeriesTitleInProject(info->getId());
    } else {
        title = document->getTitle(Doc::TitleType::Main, language);
        if (title.isEmpty())
            title = document->getTitle(Doc::TitleType::Main);
    }
    setWindowTitle(title);
}

void DocumentWidget::updateLazyTextViewCss()
{
    Core::DocumentSettingData::setGlobalDocumentSettingData(settings);
    textView->setWidgetCSS(QStringList{settings.style + backgroundCss});
}

// --- tab page

QString DocumentWidget::getTabId() const
{
    if (!document)
        return QString();
    try {
        if (const auto info = document->getSeriesInfo())
            return info->getId();
        return document->getId();
    } catch (const std::exception&) {
        return QString();
    }
}

bool DocumentWidget::isEqualTabId(const QString& id) const
{
    try {
        auto* library = LibraryService::getInstance();
        if (!library->getDocumentsBySeries(id).isEmpty())
            return getTabId() == id;
        const auto volume = library->getDocument(id);
        return volume && volume->getSeries() == getTabId();
    } catch (const std::exception&) {
        return false;
    }
}

bool DocumentWidget::initTab(const QString& id)
{
    QVector<std::shared_ptr<Library::Document>> volumes;
    QString documentId;
    QString name = id;
    bool byDocumentId = false;
    try {
        auto* library = LibraryService::getInstance();
        volumes = library->getDocumentsBySeries(id);
        if (!volumes.isEmpty()) {
            if (const auto first = library->getFirstDownloadedDocument(id))
                documentId = first->getId();
            const QString title = library->getSeriesTitleInProject(id);
            if (!title.isEmpty())
                name = title;
        } else if (const auto volume = library->getDocument(id)) {
            byDocumentId = true;
            volumes = library->getDocumentsBySeries(volume->getSeries());
            if (volume->isDownloaded(Doc::DocumentFormat::Mbk) ||
                volume->isDownloaded(Doc::DocumentFormat::Pbk))
                documentId = volume->getId();
            const QString title = library->getSeriesTitleInProject(volume->getSeries());
            if (!title.isEmpty())
                name = title;
        }
    } catch (const std::exception& e) {
        reportFailure(text("The library cannot be read: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    if (volumes.isEmpty()) {
        reportFailure(text("The book \"%1\" is not in the library.").arg(id));
        return false;
    }
    if (documentId.isEmpty()) {
        reportFailure(text("\"%1\" has not been downloaded yet.").arg(name));
        return false;
    }
    try {
        const DocumentPointer opened = Doc::IDocumentFactory::instance()->createReusableDocument(documentId);
        if (!opened) {
            reportFailure(text("The book \"%1\" cannot be found on this computer.").arg(name));
            return false;
        }
        setEnabled(true);
        const auto info = opened->getSeriesInfo();
        const QString shownId = getTabId();
        if (info && !shownId.isEmpty() && info->getId() == shownId) {
            if (byDocumentId || !document)
                changeDocument(opened);
        } else {
            connect(ApplicationController::instance(), &ApplicationController::libraryDataUpdated, this,
                    &DocumentWidget::reloadDocument, Qt::UniqueConnection);
            initDocumentTocs(opened, volumes);
        }
        AnalyticsUtil::instance()->trackBookOpenFromLibrary(QStringLiteral("id"),
                                                            opened->getTitle(Doc::TitleType::Short));
    } catch (const std::exception& e) {
        reportFailure(text("The book \"%1\" cannot be opened: %2").arg(name, QString::fromUtf8(e.what())));
        return false;
    }
    return true;
}

void DocumentWidget::reportFailure(const QString& message)
{
    setEnabled(false);
    // The tab that asked is closed once the page refuses: the box waits
    // until then and belongs to the window that is left.
    QPointer<QWidget> owner = window() != this ? window() : nullptr;
    QTimer::singleShot(0, qApp,
                       [owner, message] { Core::MessageBox::warning(owner, text("Message"), message); });
}

void DocumentWidget::initDocumentTocs(DocumentPointer shown,
                                      QVector<std::shared_ptr<Library::Document>> volumes)
{
    if (volumes.isEmpty()) {
        if (const auto info = shown->getSeriesInfo())
            volumes = LibraryService::getInstance()->getDocumentsBySeries(info->getId());
    }
    QVector<QAbstractItemModel*> tocs;
    QVector<QAbstractProxyModel*> lists;
    QVector<FilterFunction> filters;
    std::vector<DocumentPointer> opened;
    const Doc::DocumentFormat format = shown->getFormat();
    for (const auto& volume : qAsConst(volumes)) {
        try {
            const DocumentPointer each =
                Doc::IDocumentFactory::instance()->createReusableDocument(volume->getId(), format);
            if (!each)
                continue;
            opened.push_back(each);
            tocs << each->getTOC();
            lists << each->getTOCList();
            filters << each->getTOCListFilterFunction();
        } catch (const Db::DatabaseException& e) {
            // A volume that cannot be read leaves no entry of its own.
            qWarning("A volume of the book cannot be read: %s", e.what());
            const int n = qMin(tocs.size(), qMin(lists.size(), filters.size()));
            tocs.resize(n);
            lists.resize(n);
            filters.resize(n);
        }
    }
    volumeDocuments = opened;

    if (!superTree)
        superTree = new SuperTree(this);
    const bool rootsVisible = format != Doc::DocumentFormat::Mbk;
    if (superTree->subTreeRootVisibility() != rootsVisible)
        superTree->setSubTreeRootVisibility(rootsVisible);
    superTree->setSubTrees(tocs, lists);

    try {
        if (!tocs.isEmpty() && tocs.first() && tocs.first()->roleNames().contains(TreeNodeRole)) {
            for (int attempt = 0; attempt < 3; ++attempt) {
                try {
                    auto root = std::make_shared<Library::BookTocNode>(tocs);
                    superTree->setRootDataFunction([root](int role) {
                        if (role == TreeNodeRole)
                            return QVariant::fromValue(std::static_pointer_cast<ITreeNode>(root));
                        return QVariant();
                    });
                    break;
                } catch (const Db::DatabaseException&) {
                    QThread::yieldCurrentThread();
                }
            }
        } else {
            superTree->setRootDataFunction({});
        }
    } catch (const Db::DatabaseException&) {
        superTree->setRootDataFunction({});
    }

    FilterFunction filter = [filters](QString filterText) {
        for (const FilterFunction& each : filters)
            if (each)
                each(filterText);
    };
    setDocument(shown, superTree, superTree->listModel(), filter);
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
    if (!tabWidget)
        emit initRelatedWidget();
    if (!tabWidget)
        return nullptr;
    const auto volumes = LibraryService::getInstance()->getDocumentsBySeries(seriesId);
    QString documentId;
    for (const auto& each : volumes)
        if (each->getSerialNo() == volume)
            documentId = each->getId();
    if (documentId.isEmpty() && !volumes.isEmpty())
        documentId = volumes.first()->getId();
    if (documentId.isEmpty())
        return nullptr;
    return dynamic_cast<DocumentWidget*>(tabWidget->addNewTabById(documentId));
}

void DocumentWidget::navigateRelatedDocument(const QString& seriesId, int volume, int section, int page,
                                             QString linkId)
{
    DocumentWidget* other = openRelatedDocument(seriesId, volume);
    if (!other)
        return;
    if (documentContainer && relationContainer) {
        const QSize half(width(), height() / 2);
        relationContainer->resize(half);
        relationContainer->show();
        relationContainer->resize(half);
    }
    auto* otherModel = qobject_cast<Doc::Model*>(other->model());
    const auto otherDocument = otherModel ? otherModel->getDocument() : nullptr;
    if (!otherDocument)
        return;
    const auto sectionFound = otherDocument->getSectionByNo(section);
    const auto pageFound = otherDocument->getPageByNo(sectionFound ? sectionFound->getTitle() : QString(),
                                                      QString::number(page));
    if (!pageFound)
        return;
    for (const auto& range : pageFound->getRanges()) {
        if (const auto link = range->getDestinationLink(linkId)) {
            other->scrollToRange(link->getRange(), QAbstractItemView::EnsureVisible);
            other->setSelectionRange(link->getRange());
        }
    }
    emit ApplicationController::instance()->escapeDocumentMaximized();
}

QDataStream& operator<<(QDataStream& stream, const DocumentWidget& page)
{
    return stream << qint32(page.volumeIndex) << qint32(page.sectionIndex) << page.pageText;
}

QDataStream& operator>>(QDataStream& stream, DocumentWidget& page)
{
    qint32 volume = 0;
    qint32 section = 0;
    QString pageText;
    stream >> volume;
    page.volumeIndex = volume;
    if (page.volumeBox && volume > 0)
        page.volumeBox->setCurrentIndex(volume);
    stream >> section;
    page.sectionIndex = section;
    if (page.sectionBox && section > 0)
        page.sectionBox->setCurrentIndex(section);
    stream >> pageText;
    page.pageText = pageText;
    if (page.pageEdit && !pageText.isEmpty()) {
        page.pageEdit->setText(pageText);
        page.onPageReturnPressed();
    }
    return stream;
}

// --- volumes, sections and pages

void DocumentWidget::initialVolumBox(int currentIndex)
{
    if (!document)
        return;
    const auto info = document->getSeriesInfo();
    if (!info)
        return;
    const auto volumes = LibraryService::getInstance()->getDocumentsBySeries(info->getId());
    QVector<std::shared_ptr<Library::Document>> downloaded;
    volumeIds.clear();
    for (const auto& volume : volumes) {
        if (volume->isDownloaded(Doc::DocumentFormat::Mbk) ||
            volume->isDownloaded(Doc::DocumentFormat::Pbk)) {
            volumeIds << volume->getId();
            downloaded << volume;
        }
    }
    if (!volumeBox)
        return;
    int select = currentIndex;
    {
        // Emptying and filling the box must not open its first volume on
        // the way; choosing the index at the end may.
        const bool filling = fillingVolumeBox;
        fillingVolumeBox = true;
        volumeBox->clear();
        volumeBox->setVisible(volumeIds.size() > 1);
        const int serialNo = document->getSerialNo();
        for (const auto& volume : qAsConst(downloaded)) {
            if (volume->getSerialNo() == serialNo)
                select = volumeBox->count();
            volumeBox->addItem(text("Volume %L1").arg(volume->getSerialNo()), volume->getId());
        }
        fillingVolumeBox = filling;
    }
    volumeBox->setCurrentIndex(select);
}

void DocumentWidget::initialVolumBox()
{
    initialVolumBox(0);
}

void DocumentWidget::initialSectionBox()
{
    if (!sectionBox || !document)
        return;
    sectionBox->clear();
    const auto sections = document->getSections();
    sectionBox->setVisible(sections.size() > 1);
    for (const auto& section : sections)
        sectionBox->addItem(TextPreProcess::localizeDigit(section->getTitle(), QLocale()));
}

void DocumentWidget::onSectionChanged(int index)
{
    if (index < 0 || !document)
        return;
    try {
        const auto sections = document->getSections();
        if (index >= sections.size())
            return;
        sectionTitle = sections.at(index)->getTitle();
        sectionIndex = index;
        const auto range = sections.at(index)->getRange(document->getMainStory());
        if (pageCountButton) {
            QString count;
            if (const auto last = range ? range->getEndPage() : nullptr) {
                sectionLastPage = last->getNumber().toInt();
                count = QStringLiteral("%L1").arg(sectionLastPage);
            }
            pageCountButton->setText(count);
        }
        if (!fillingVolumeBox && range)
            scrollToRange(range, QAbstractItemView::EnsureVisible);
    } catch (const std::exception& e) {
        qWarning("A section of the book cannot be read: %s", e.what());
    }
}

void DocumentWidget::onPageReturnPressed()
{
    if (!document)
        return;
    if (pageEdit && sender() == pageEdit)
        pageText = TextPreProcess::normalizeDigit(pageEdit->text());
    if (pageText.isEmpty())
        return;
    try {
        if (const auto page = document->getPageByNo(sectionTitle, pageText)) {
            setPage(page);
            return;
        }
        // A number outside the chosen section goes to the section's first
        // or last page.
        const auto sections = document->getSections();
        if (sectionIndex < 0 || sectionIndex >= sections.size())
            return;
        const auto range = sections.at(sectionIndex)->getRange(document->getMainStory());
        if (!range)
            return;
        const int wanted = pageText.toInt();
        const auto last = range->getEndPage();
        const auto first = range->getStartPage();
        if (last && last->getNumber().toInt() < wanted)
            setPage(last);
        else if (first && wanted < first->getNumber().toInt())
            setPage(first);
    } catch (const std::exception& e) {
        qWarning("A page of the book cannot be read: %s", e.what());
    }
}

bool DocumentWidget::setPage(std::shared_ptr<const Doc::IPage> page)
{
    if (!page || !document)
        return false;
    pageText = page->getNumber();
    const auto range = page->getRange(document->getMainStory());
    if (range && range->getStartItem()) {
        scrollToRange(range, QAbstractItemView::EnsureVisible);
        return true;
    }
    return false;
}

void DocumentWidget::onPageChanged(int page)
{
    if (docModel)
        setPage(docModel->getPage(page));
}

void DocumentWidget::getCurrentPage(std::function<void(std::shared_ptr<Doc::IPage>)> callback)
{
    const QPoint point = itemUnit == Doc::ItemUnit::Parag
                             ? QPoint(-2, -2)
                             : QPoint(textView->width() / 2, textView->height() / 2);
    QPointer<DocumentWidget> self(this);
    textView->rangeAt(point, [self, callback](RangePointer range) {
        if (!self || !range)
            return;
        try {
            callback(range->getStartPage());
        } catch (const std::exception& e) {
            qWarning("The page shown cannot be read: %s", e.what());
        }
    });
}

bool DocumentWidget::setItemOffset(std::shared_ptr<const Doc::IDocItem> item, int offset, int)
{
    if (!item || !docModel)
        return false;
    const bool byOffset = itemUnit == Doc::ItemUnit::Page;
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
    if (!range || !(isText(documentFormat) || documentFormat == int(Doc::DocumentFormat::Pbk)))
        return;
    try {
        const auto start = range->getStartItem();
        if (!start)
            return;
        const auto owner = start->getDocument();
        if (owner && owner != document)
            changeDocument(owner);
        if (documentFormat == int(Doc::DocumentFormat::Pbk)) {
            const auto itemRange = start->getRange();
            const auto page = itemRange ? itemRange->getStartPage() : nullptr;
            if (page) {
                if (pdfWindow)
                    pdfWindow->jumpToPage(page->getSerialNo() + 1);
                updateVolumeControl();
            }
            return;
        }
        scrollToRange(range, QAbstractItemView::EnsureVisible);
    } catch (const std::exception& e) {
        qWarning("A place of the book cannot be read: %s", e.what());
    }
}

int DocumentWidget::scrollToMainItem(int mainItem, int offset)
{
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
    return document;
}

void DocumentWidget::onVolumeChanged(int index)
{
    if (fillingVolumeBox || index < 0 || index >= volumeIds.size())
        return;
    try {
        changeDocument(Doc::IDocumentFactory::instance()->createReusableDocument(volumeIds.at(index)));
    } catch (const std::exception& e) {
        Core::MessageBox::warning(this, text("Message"),
                                  text("The volume cannot be opened: %1").arg(QString::fromUtf8(e.what())));
    }
}

void DocumentWidget::updateControls(int)
{
    if (!document)
        return;
    const QPoint centre = itemUnit == Doc::ItemUnit::Parag
                              ? QPoint(-2, -2)
                              : QPoint(textView->width() / 2, textView->height() / 2);
    QPointer<DocumentWidget> self(this);
    textView->rangeAt(centre, [self](RangePointer range) {
        if (!self || !range || !self->document)
            return;
        // The controls follow the view; none of them moves it.
        self->fillingVolumeBox = true;
        try {
            if (const auto page = range->getStartPage()) {
                self->pageText = page->getNumber();
                if (self->pageEdit)
                    self->pageEdit->setText(QStringLiteral("%L1").arg(self->pageText.toInt()));
                self->onPageBookMarkChanged(self->pageText);
                const auto start = range->getStartItem();
                const auto section = start ? start->getSection() : nullptr;
                int index = 0;
                if (section) {
                    self->sectionTitle = section->getTitle();
                    const auto sections = self->document->getSections();
                    index = sections.size();
                    for (int i = 0; i < sections.size(); ++i) {
                        if (sections.at(i)->getTitle() == self->sectionTitle) {
                            index = i;
                            break;
                        }
                    }
                }
                self->sectionIndex = index;
                if (self->sectionBox)
                    self->sectionBox->setCurrentIndex(index);
                self->updateVolumeControl();
            }
        } catch (const std::exception& e) {
            qWarning("The place shown cannot be read: %s", e.what());
        }
        self->fillingVolumeBox = false;
    });
}

void DocumentWidget::updateVolumeControl()
{
    if (!document)
        return;
    const bool filling = fillingVolumeBox;
    fillingVolumeBox = true;
    const int i = volumeIds.indexOf(document->getId());
    volumeIndex = i;
    if (volumeBox && volumeBox->currentIndex() != i)
        volumeBox->setCurrentIndex(i);
    fillingVolumeBox = filling;
}

void DocumentWidget::onDocumentChanged(const Doc::IDocument*) {}

void DocumentWidget::onSyncTree(std::shared_ptr<const Doc::IRange> range)
{
    if (document && range)
        emit syncTree(range->getStartToc(tocModel));
}

void DocumentWidget::reloadDocument()
{
    if (!document || !volumeBox)
        return;
    try {
        const auto info = document->getSeriesInfo();
        if (!info)
            return;
        auto* library = LibraryService::getInstance();
        int count = library->getNumberOfDownloadedVolumesBySeriesId(info->getId(), Doc::DocumentFormat::Mbk);
        if (count == 0)
            count = library->getNumberOfDownloadedVolumesBySeriesId(info->getId(), Doc::DocumentFormat::Pbk);
        if (count != volumeBox->count())
            initDocumentTocs(document, {});
    } catch (const std::exception& e) {
        qWarning("The book cannot be read again: %s", e.what());
    }
}

void DocumentWidget::setDynamicText()
{
    try {
        initialVolumBox(volumeBox ? volumeBox->currentIndex() : 0);
        if (pageCountButton)
            pageCountButton->setText(QStringLiteral("%L1").arg(sectionLastPage));
        if (pageEdit)
            pageEdit->setText(
                QStringLiteral("%L1").arg(TextPreProcess::localizeDigit(pageEdit->text(), QLocale())));
        initPageMarks();
        resetWindowTitle();
    } catch (const std::exception& e) {
        qWarning("The book's texts cannot be read again: %s", e.what());
    }
}

// --- ranges

std::shared_ptr<Doc::IRange> DocumentWidget::selectionRange()
{
    return document ? textView->selectionRange() : nullptr;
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
    if (!docModel || !range)
        return;
    const QModelIndex from = docModel->getDocItemIndex(range->getStartItem(), range->getStartOffset());
    const QModelIndex to = docModel->getDocItemIndex(range->getEndItem(), range->getEndOffset());
    emit docModel->dataChanged(from, to, {});
}

void DocumentWidget::selectResearch(std::shared_ptr<const Doc::IResearch> research, bool scroll)
{
    if (!research)
        return;
    const auto range = research->getRange();
    if (scroll)
        scrollToRange(range, QAbstractItemView::EnsureVisible);
    setSelectionRange(range);
}

void DocumentWidget::selectResearch(std::shared_ptr<const Doc::IResearch> research)
{
    selectResearch(std::move(research), false);
}

void DocumentWidget::setHideFootnoteLink(bool)
{
    if (parser)
        parser->setFlags(ParserSettings::HideFootnoteLinks);
}

// --- events

bool DocumentWidget::eventFilter(QObject* watched, QEvent* event)
{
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
}

void DocumentWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->label_3->setText(text("Related Books"));
        setDynamicText();
        ui->retranslateUi(this);
    }
    QWidget::changeEvent(event);
}

// --- turning pages

void DocumentWidget::onPageDown()
{
    getCurrentPage([this](std::shared_ptr<Doc::IPage> page) {
        if (page)
            setPage(page->next());
    });
}

void DocumentWidget::onPageUp()
{
    getCurrentPage([this](std::shared_ptr<Doc::IPage> page) {
        if (page)
            setPage(page->previous());
    });
}

void DocumentWidget::setShowPageBreak(bool show)
{
    if (pageBreakFollowsSettings)
        settings.showPageBreak = show;
    if (show)
        parser->setFlags(ParserSettings::PageLayout);
    else
        parser->resetFlags(ParserSettings::PageLayout);
    if (docModel) {
        itemUnit = show ? Doc::ItemUnit::Page : Doc::ItemUnit::Parag;
        docModel->setItemUnit(itemUnit, Doc::StoryType::MainText, QString());
    }
}

void DocumentWidget::onShowPageBreak(bool pageBreak)
{
    setShowPageBreak(pageBreak);
    Core::DocumentSettingData::setGlobalDocumentSettingData(settings);
    // Once the view has laid its text out again, the page shown before
    // comes back; the range it reports is not needed.
    QPointer<DocumentWidget> self(this);
    textView->rangeAt(QPoint(textView->width() / 2, textView->height() / 2), [self](RangePointer) {
        if (!self || !self->document)
            return;
        try {
            if (const auto page = self->document->getPageByNo(self->sectionTitle, self->pageText))
                self->setPage(page);
        } catch (const std::exception& e) {
            qWarning("The page shown cannot be read: %s", e.what());
        }
    });
}

// --- the related-book pane

void DocumentWidget::onRelationViewState(bool state)
{
    if (documentContainer)
        documentContainer->setVisible(!state);
}

void DocumentWidget::onRelationClose()
{
    if (relationViewStateButton)
        relationViewStateButton->setChecked(false);
    if (documentContainer) {
        if (relationContainer)
            relationContainer->hide();
        if (documentContainer->isHidden())
            documentContainer->show();
    }
}

// --- what the page's other commands do comes with their own work: paging,
// display settings, audio, page marks, related books, notes and the text's
// item clicks.

void DocumentWidget::onSyncTree() {}
void DocumentWidget::onUserEvent(QVariant) {}
void DocumentWidget::onZoomValueChanged(float) {}
void DocumentWidget::onAddNoteClicked() {}
void DocumentWidget::onFindSimilarTextClicked() {}
void DocumentWidget::onGoToShelvraClicked() {}
void DocumentWidget::addColorTag(const QColor&) {}
void DocumentWidget::onEditResearchNote(QString, QString) {}
void DocumentWidget::onShowFootnote(bool) {}
void DocumentWidget::onShowDiacritics(bool) {}
void DocumentWidget::onShowCaret(bool) {}
void DocumentWidget::onShowEndofLine(bool) {}
void DocumentWidget::onZoomFactorChange(double) {}
void DocumentWidget::onBackColor(QString) {}
void DocumentWidget::onStyleChanged(QString) {}
void DocumentWidget::onStyleIndexChanged(int) {}
void DocumentWidget::onUpdateSettings() {}
void DocumentWidget::setShowFootnote(bool) {}
void DocumentWidget::setShowDiacritics(bool) {}
void DocumentWidget::setShowCaret(bool) {}
void DocumentWidget::setShowEndofLine(bool) {}
void DocumentWidget::setStyleChanged(QString) {}
void DocumentWidget::setZoomFactor(double) {}
void DocumentWidget::setBackColor(QString) {}
void DocumentWidget::initialSettingsPanel() {}
void DocumentWidget::initialDocumentSound() {}
void DocumentWidget::onPlayClicked() {}
void DocumentWidget::onPlayerPositionChanged(qint64) {}
void DocumentWidget::onPlayerNextClicked() {}
void DocumentWidget::onPlayerPrevClicked() {}
void DocumentWidget::onBookMarkClicked(bool) {}
void DocumentWidget::onPageBookMarkChanged(QString) {}
void DocumentWidget::onBeforeREmovePageMark(const QModelIndex&, int, int) {}
void DocumentWidget::initPageMarks() {}
void DocumentWidget::onAddedPageMark(QString) {}
void DocumentWidget::onRemovedPageMark(QString, bool) {}
void DocumentWidget::initRelatedBooks() {}
void DocumentWidget::onNextRelationClicked() {}
void DocumentWidget::onPreviousRelationClicked() {}

} // namespace Vesk::UI::Document
