/*
 * Runs the side panes of the book page and connects widgets to the page by their role. The
 * contents, settings and find panes are made late: the constructor starts recording what the page
 * signals, the event filter asks for a pane when its place is first needed, and pane() builds it
 * and hands over what it missed. Which panes are wanted is kept in one table of flags, apart from
 * what is on the screen; update() brings the stack in line with it. The zoom controls, the zoom
 * keys and the pane shortcuts work on the same flags and remembered widgets, so they do their job
 * whether or not a pane was made.
 */
#include "Vesk/UI/Document/Document/DocumentPanels.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/DocumentSetting/DocumentSettingWidget.h"
#include "Vesk/UI/Core/FindWidget/FindWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"
#include "Vesk/UI/Core/PlayerControls/PlayerControlsWidget.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/TOCWidget/TOCWidget.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include "core/document/Types.h"
#include "core/text/TextPreProcess.h"

#include "ui_DocumentWidget.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegExpValidator>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Vesk::UI::Document {

using Vesk::Utility::TextPreProcess;

namespace {
// The limits the display-settings pane gives its zoom control.
constexpr int kMinimumZoomPercent = 60;
constexpr int kMaximumZoomPercent = 200;

// The panes made late: each stands in a container of its page, named as the
// form named them.
struct LatePane
{
    DocumentPanels::Pane pane;
    // A pointer to a member of the form, so the table can be constant and is resolved against the
    // form at hand with form.*page.
    QWidget* Ui::DocumentForm::*page;
    const char* container;
    const char* layout;
    const char* name;
    // Makes the pane as a child of the container given, which then owns it.
    QWidget* (*make)(QWidget* parent);
};

// Related books have no entry here, so pane() gives null for them. A pane added to the table gets
// its event filter and its late making without further code.
const LatePane kLatePanes[] = {
    {DocumentPanels::Pane::Toc, &Ui::DocumentForm::tocPage, "container_2", "horizontalLayout_3", "TOC",
     [](QWidget* parent) -> QWidget* { return new Core::TOCWidget(parent); }},
    {DocumentPanels::Pane::Settings, &Ui::DocumentForm::settingPage, "container", "horizontalLayout",
     "DocumentSetting", [](QWidget* parent) -> QWidget* { return new Core::DocumentSettingWidget(parent); }},
    {DocumentPanels::Pane::Find, &Ui::DocumentForm::searchPage, "container_3", "horizontalLayout_4", "Find",
     [](QWidget* parent) -> QWidget* { return new Core::FindWidget(parent); }},
};
} // namespace

DocumentPanels::DocumentPanels(DocumentWidget& page, Ui::DocumentForm& form)
    : QObject(&page), m_page(page), m_form(form)
{
    // The filters on the panes' pages wait for their first showing; the one on the book page waits
    // for its polish event.
    for (const LatePane& late : kLatePanes)
        (form.*late.page)->installEventFilter(this);
    page.installEventFilter(this);
    connect(&page, &DocumentWidget::changeTocNode, this,
            [this](QAbstractItemModel* toc, QAbstractProxyModel* list, std::function<void(QString)> filter) {
                // The flag tells contents never sent from contents sent as null, which is what
                // closing a book does. A pane made later must be given the second but not the
                // first.
                m_late.tocSent = true;
                m_late.toc = toc;
                m_late.tocList = list;
                m_late.tocFilter = std::move(filter);
                // A position in the old tree means nothing in the new one, so it is dropped with
                // it.
                m_late.synced = QPersistentModelIndex();
            });
    connect(&page, &DocumentWidget::changeResearchModel, this, [this](QAbstractListModel* research) {
        m_late.researchSent = true;
        m_late.research = research;
    });
    connect(&page, &DocumentWidget::changePageMarkModel, this, [this](QAbstractItemModel* marks) {
        m_late.pageMarksSent = true;
        m_late.pageMarks = marks;
    });
    // Remembers the last position, so that a contents pane made afterwards opens at the place
    // being read.
    connect(&page, &DocumentWidget::syncTree, this,
            [this](const QModelIndex& index) { m_late.synced = index; });
}

bool DocumentPanels::eventFilter(QObject* watched, QEvent* event)
{
    // A pane the page shows as it is first shown is made as the page is
    // polished, before the splitter first shares its width out by what its
    // sides ask for: the side panel is as wide as with the pane made at
    // once. The others are made when first shown.
    if (watched == &m_page && event->type() == QEvent::Polish) {
        // Taken off before the panes are made, as the page needs this just once.
        m_page.removeEventFilter(this);
        // Nothing is on the screen yet at this point, so isVisible() would be false for every
        // page. isVisibleTo() asks whether the page would be seen once the book page is shown.
        for (const LatePane& late : kLatePanes)
            if ((m_form.*late.page)->isVisibleTo(&m_page))
                pane(late.pane);
    } else if (event->type() == QEvent::Show) {
        // pane() takes the filter off the page it fills, so one page comes through here once.
        for (const LatePane& late : kLatePanes)
            if (watched == m_form.*late.page)
                pane(late.pane);
    }
    // The event is only watched and goes on to its receiver.
    return QObject::eventFilter(watched, event);
}

// Gives the pane, making it on the first call. Making builds the container and the pane, puts them
// in the pane's page, replays the recorded signals, announces the pane and, on a visible page,
// shows it at once.
QWidget* DocumentPanels::pane(Pane which)
{
    // A reference to the stored pointer, so the assignment further down fills the table. Being a
    // QPointer, it turns null if the pane is destroyed, and a later call then makes a new one.
    QPointer<QWidget>& made = m_made[int(which)];
    if (made)
        return made;
    const auto late = std::find_if(std::begin(kLatePanes), std::end(kLatePanes),
                                   [which](const LatePane& l) { return l.pane == which; });
    if (late == std::end(kLatePanes))
        return nullptr;
    QWidget* page = m_form.*late->page;
    // The page's showing has no more work to do, whether the pane was made by it or asked for
    // earlier by a shortcut.
    page->removeEventFilter(this);
    auto* container = new Core::ContainerWidget(page);
    container->setObjectName(QLatin1String(late->container));
    auto* layout = new QHBoxLayout(container);
    layout->setObjectName(QLatin1String(late->layout));
    // Stored before paneMade is sent, so that a listener asking for this pane gets this one and
    // not a second.
    made = late->make(container);
    made->setObjectName(QLatin1String(late->name));
    layout->addWidget(made);
    // Relies on the page having a layout from the form; it is used without a check here and below.
    page->layout()->addWidget(container);
    // The container hands the pane to the book page by its role, as the
    // form's containers do.
    container->setBuddy(&m_page);
    // Catches the new contents pane up with what was signalled before it existed. What was not
    // sent is not passed on, so the pane keeps its own initial state there.
    if (auto* toc = qobject_cast<Core::TOCWidget*>(made)) {
        toc->setVisibleTocBar(m_late.tocBar);
        if (m_late.researchSent)
            toc->onChangeResearchModel(m_late.research);
        if (m_late.tocSent)
            toc->onChangeTocNode(m_late.toc, m_late.tocList, m_late.tocFilter);
        if (m_late.pageMarksSent)
            toc->onChangePageMarkModel(m_late.pageMarks);
        // Comes after the tree is handed over, since the position points into it. The model is
        // compared because a position from any other tree would be foreign to this pane.
        if (m_late.synced.isValid() && m_late.synced.model() == m_late.toc)
            toc->onSyncTree(m_late.synced);
    }
    emit paneMade(which);
    // Styled before it is measured; made as its page is shown, it is on the
    // screen in the same paint.
    container->ensurePolished();
    // A child added to a parent already on the screen stays hidden until it is shown itself, and
    // its layout would otherwise wait for a later event.
    if (page->isVisible()) {
        container->show();
        page->layout()->activate();
    }
    return made;
}

void DocumentPanels::showTocBar(bool shown)
{
    // Kept for a pane made later, which pane() sets up from this value. The cast gives null while
    // there is no pane, and the call is then skipped.
    m_late.tocBar = shown;
    if (auto* toc = qobject_cast<Core::TOCWidget*>(m_made[int(Pane::Toc)].data()))
        toc->setVisibleTocBar(shown);
}

// Makes the pane when needed. The static cast holds because the table's entry for find makes a
// FindWidget.
Core::FindWidget* DocumentPanels::findPane()
{
    return static_cast<Core::FindWidget*>(pane(Pane::Find));
}

// Null until the pane is made: for callers that have something to tell an existing pane but no
// reason to build one.
Core::FindWidget* DocumentPanels::madeFindPane() const
{
    return static_cast<Core::FindWidget*>(m_made[int(Pane::Find)].data());
}

// Takes a widget in by its role: remembers it, connects it to the page, or both. A widget whose
// class does not fit its role is ignored without a message. Connections marked unique stand up to
// the same widget being handed in twice.
void DocumentPanels::addRelatedWidget(QObject* widget, Core::WidgetRole role)
{
    using Core::WidgetRole;
    DocumentWidget* page = &m_page;
    // SwitchDocFormat has to stay the highest role: a greater number is turned away here before
    // the switch sees it.
    if (!widget || widget == page || int(role) < 0 || int(role) > int(WidgetRole::SwitchDocFormat))
        return;
    switch (role) {
    // Widgets without a role are told apart by their class. The panes made by pane() are among
    // those recognised here.
    case WidgetRole::None:
        if (auto* toc = qobject_cast<Core::TOCWidget*>(widget)) {
            connect(page, &DocumentWidget::syncTree, toc, &Core::TOCWidget::onSyncTree);
            connect(page, &DocumentWidget::changeTocNode, toc, &Core::TOCWidget::onChangeTocNode);
            connect(page, &DocumentWidget::changePageMarkModel, toc, &Core::TOCWidget::onChangePageMarkModel);
            connect(page, &DocumentWidget::changeResearchModel, toc, &Core::TOCWidget::onChangeResearchModel);
            connect(toc, &Core::TOCWidget::researchItemActivated, page,
                    &DocumentWidget::onResearchItemActivated);
            connect(toc, &Core::TOCWidget::documentScrollToRange, page,
                    &DocumentWidget::onDocumentScrollToRange);
            connect(toc, &Core::TOCWidget::syncTreeBtn, page, [page] { page->onSyncTree(); });
            connect(toc, &Core::TOCWidget::treeActivated, page, &DocumentWidget::tocNodeActivated);
            toc->multiColorTreeLevel(true);
        } else if (auto* find = qobject_cast<Core::FindWidget*>(widget)) {
            // The find pane is the context object, so the connection ends with it. The direct call
            // scrolls to the match and selects it before the pane's signal returns.
            connect(
                find, &Core::FindWidget::foundItemIndexChange, find,
                [page](DocumentWidget::RangePointer range) {
                    page->scrollToRange(range, QAbstractItemView::EnsureVisible);
                    page->setSelectionRange(range);
                },
                Qt::DirectConnection);
        } else if (auto* panel = qobject_cast<Core::DocumentSettingWidget*>(widget)) {
            m_widgets.settingWidget = panel;
            // A zoom control the embedding view handed in stays the page's;
            // the pane's, made later, follows the text too.
            if (Core::ZoomWidget* zoom = panel->getZoomWidget()) {
                if (!m_widgets.zoomWidget)
                    m_widgets.zoomWidget = zoom;
                wireZoom(zoom);
            }
            showZoomControls();
            using P = Core::DocumentSettingWidget;
            connect(panel, &P::changeBackColor, page, &DocumentWidget::onBackColor);
            connect(panel, &P::changeFootnoteStatus, page, &DocumentWidget::onShowFootnote);
            connect(panel, &P::showEndOfLine, page, &DocumentWidget::onShowEndofLine);
            connect(panel, &P::showDiacritics, page, &DocumentWidget::onShowDiacritics);
            connect(panel, &P::showPageBreak, page, &DocumentWidget::onShowPageBreak);
            connect(panel, &P::showCaret, page, &DocumentWidget::onShowCaret);
            connect(panel, &P::styleIndexChanged, page, &DocumentWidget::onStyleIndexChanged);
        } else {
            // Another book page or a tab widget is just remembered; nothing is connected to it
            // here.
            if (auto* other = qobject_cast<DocumentWidget*>(widget))
                m_widgets.linkedPage = other;
            if (auto* tabs = qobject_cast<Core::TabWidget*>(widget))
                m_widgets.tabWidget = tabs;
        }
        break;
    case WidgetRole::SectionBox:
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            m_widgets.sectionBox = box;
            // A tab restored at start-up is shown before its book fills the
            // box: the box follows its titles, not its first showing.
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            // Runs before the connection below, so that index changes made while setting the box
            // up are not taken for the reader choosing a section.
            page->initialSectionBox();
            connect(box, qOverload<int>(&QComboBox::currentIndexChanged), page,
                    &DocumentWidget::onSectionChanged);
        }
        break;
    case WidgetRole::PageCount:
        if (auto* button = qobject_cast<QPushButton*>(widget))
            m_widgets.pageCountButton = button;
        break;
    case WidgetRole::PageEdit:
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            m_widgets.pageEdit = edit;
            // In QRegExp \d matches any Unicode digit, so page numbers typed in the interface's
            // own digits pass as well as 0 to 9.
            edit->setValidator(
                new QRegExpValidator(QRegExp(QStringLiteral("\\d+"), Qt::CaseSensitive), edit));
            connect(edit, &QLineEdit::returnPressed, page, &DocumentWidget::onPageReturnPressed);
            connect(
                edit, &QLineEdit::textChanged, edit,
                [edit](const QString& typed) {
                    // Brings whatever digits were typed to one form and then to the locale's.
                    // Setting the text sends textChanged again; that second pass finds the text
                    // already in its final form and stops.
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
    // The page buttons run right to left as the book does, whatever the
    // interface language: the next-page button stands at the left and turns
    // forward.
    case WidgetRole::NextPage:
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            m_widgets.nextPageButton = button;
            connect(button, &QPushButton::clicked, page, &DocumentWidget::onPageDown);
        }
        break;
    case WidgetRole::PreviousPage:
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            m_widgets.previousPageButton = button;
            connect(button, &QPushButton::clicked, page, &DocumentWidget::onPageUp);
        }
        break;
    case WidgetRole::VolumeBox:
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            m_widgets.volumeBox = box;
            // As with the section box, the volumes are set up before the box is connected, so this
            // does not open a volume.
            page->initialVolumBox(0);
            connect(box, qOverload<int>(&QComboBox::currentIndexChanged), page,
                    &DocumentWidget::onVolumeChanged, Qt::UniqueConnection);
        }
        break;
    case WidgetRole::ZoomSlider:
        if (auto* zoom = qobject_cast<Core::ZoomWidget*>(widget)) {
            // A control handed in by role replaces the one remembered, while the settings pane's
            // own control is taken only when there is none yet.
            m_widgets.zoomWidget = zoom;
            wireZoom(zoom);
            showZoomControls();
        }
        break;
    case WidgetRole::GoToBibliography:
        if (auto* button = qobject_cast<QPushButton*>(widget))
            connect(button, &QPushButton::clicked, page, &DocumentWidget::onShowBibliography,
                    Qt::UniqueConnection);
        break;
    case WidgetRole::AddNote:
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            connect(button, &QAbstractButton::clicked, page, &DocumentWidget::onAddNoteClicked,
                    Qt::UniqueConnection);
        break;
    case WidgetRole::HideSplitter:
        if (auto* container = qobject_cast<Core::ContainerWidget*>(widget))
            container->setSplitter(m_form.splitter);
        break;
    case WidgetRole::ChangeStackWidgetIndex:
        if (auto* container = qobject_cast<Core::ContainerWidget*>(widget)) {
            // Remembered for DocumentLoader::setFormat(), which goes through this container's
            // buttons to hide those a PDF book has no use for.
            m_widgets.stackContainer = container;
            container->setStackedWidget(m_form.stackedTocWidget);
        }
        break;
    case WidgetRole::RelationBook:
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            m_widgets.relationBookButton = button;
        break;
    case WidgetRole::RelationContainer:
        if (auto* container = qobject_cast<Core::ContainerWidget*>(widget)) {
            // The role sits on an inner container, but the one to show and hide is the container
            // around it. Without such a parent nothing is remembered. It starts hidden.
            if (auto* outer = qobject_cast<Core::ContainerWidget*>(container->parentWidget())) {
                m_widgets.relationContainer = outer;
                outer->hide();
            }
        }
        break;
    case WidgetRole::DocumentContainer:
        if (auto* container = qobject_cast<Core::ContainerWidget*>(widget)) {
            // Here too the outer container is the one remembered, but it stays visible.
            if (auto* outer = qobject_cast<Core::ContainerWidget*>(container->parentWidget()))
                m_widgets.documentContainer = outer;
        }
        break;
    case WidgetRole::RelationViewState:
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            m_widgets.relationViewStateButton = button;
            connect(button, &QAbstractButton::clicked, page, &DocumentWidget::onRelationViewState,
                    Qt::UniqueConnection);
        }
        break;
    case WidgetRole::RelationClose:
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            connect(button, &QAbstractButton::clicked, page, &DocumentWidget::onRelationClose,
                    Qt::UniqueConnection);
        break;
    case WidgetRole::PlayerControls:
        if (auto* controls = qobject_cast<Core::PlayerControlsWidget*>(widget)) {
            using C = Core::PlayerControlsWidget;
            m_widgets.playerControls = controls;
            connect(controls, &C::playClicked, page, &DocumentWidget::onPlayClicked);
            // Queued, so the page acts on the new position after the control has finished sending
            // it.
            connect(controls, &C::positionChange, page, &DocumentWidget::onPlayerPositionChanged,
                    Qt::QueuedConnection);
            connect(controls, &C::nextClicked, page, &DocumentWidget::onPlayerNextClicked);
            connect(controls, &C::prevClicked, page, &DocumentWidget::onPlayerPrevClicked);
        }
        break;
    case WidgetRole::BookMark:
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            m_widgets.bookMarkButton = button;
            // A checkable button changes its state before it sends clicked, so the page's handler
            // meets the new state.
            button->setCheckable(true);
            connect(button, &QPushButton::clicked, page, &DocumentWidget::onBookMarkClicked);
        }
        break;
    case WidgetRole::SwitchDocFormat:
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            connect(button, &QPushButton::clicked, page, &DocumentWidget::switchDocumentFormat,
                    Qt::UniqueConnection);
            m_widgets.switchFormatButton = button;
        }
        break;
    default:
        break;
    }
}

// Connects a zoom control both ways: its value goes to the page, and the text view's zoom comes
// back to it. More than one control may be connected, the embedding view's and the pane's, and
// both then follow the text.
void DocumentPanels::wireZoom(Core::ZoomWidget* zoom)
{
    DocumentWidget* page = &m_page;
    connect(zoom, &Core::ZoomWidget::valueChange, page,
            [page](float factor) { page->onZoomFactorChange(factor); });
    // The control only shows the view's zoom: were it to report it back,
    // its rounding to whole tens would zoom the view again.
    connect(page->lazyTextView(), &Core::ILazyTextView::zoomChanged, zoom, [zoom](double factor) {
        const QSignalBlocker quiet(zoom);
        zoom->setZoomValue(float(factor));
    });
}

// Tells whether the pane is wanted, not whether it is on the screen: a pane behind the stack's
// current page counts as shown.
bool DocumentPanels::shows(Pane pane) const
{
    return m_shown[int(pane)];
}

void DocumentPanels::show(Pane pane, bool shown)
{
    record(pane, shown);
    update();
}

// Changes the flag alone; the stack and the side panel follow at the next update().
void DocumentPanels::record(Pane pane, bool shown)
{
    m_shown[int(pane)] = shown;
}

void DocumentPanels::update()
{
    QStackedWidget* stack = m_form.stackedTocWidget;
    // Remembered because inserting and removing pages can make the stack change its current page
    // by itself.
    QWidget* current = stack->currentWidget();
    // The order of the pages in the stack, whatever order they are turned on in. shortcut() works
    // out its stack indexes from this same order, so the two must be changed together.
    QWidget* const order[] = {m_form.tocPage, m_form.settingPage, m_form.searchPage, m_form.relatedBooksPage};
    const struct
    {
        QWidget* page;
        bool shown;
    } panes[] = {{m_form.tocPage, shows(Pane::Toc)},
                 {m_form.searchPage, shows(Pane::Find)},
                 {m_form.settingPage, shows(Pane::Settings)},
                 {m_form.relatedBooksPage, shows(Pane::RelatedBooks)}};
    for (const auto& pane : panes) {
        const bool inStack = stack->indexOf(pane.page) >= 0;
        if (pane.shown) {
            // The stack shows only its current page; showing the others here
            // left them laid out and painted under it.
            if (!inStack) {
                // Counts the pages already in the stack that belong before this one. With contents
                // and find in the stack, settings finds one page before it, goes in at 1 and moves
                // find to 2.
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
            // removeWidget() takes the page out of the stack without deleting it, so it can be put
            // back later with its pane intact.
            if (inStack)
                stack->removeWidget(pane.page);
            pane.page->hide();
        }
    }
    // The reader keeps the pane he was looking at, unless that is the one just removed; then the
    // stack's own choice stands.
    if (current && stack->indexOf(current) >= 0)
        stack->setCurrentWidget(current);
    // With no pane wanted the whole side panel goes, not just its pages.
    m_form.tocWidget->setVisible(std::find(std::begin(m_shown), std::end(m_shown), true) !=
                                 std::end(m_shown));
}

void DocumentPanels::makeCurrent(Pane pane)
{
    // Indexed by the pane's number, so this list must follow the order of Pane's values. The page
    // has to be in the stack already, which update() sees to.
    QWidget* const pages[] = {m_form.tocPage, m_form.settingPage, m_form.searchPage, m_form.relatedBooksPage};
    m_form.stackedTocWidget->setCurrentWidget(pages[int(pane)]);
}

// One step in or out, or back to full size for step 0. Returns false when the book shown has no
// text zoom; with checkOnly it answers that question and changes nothing.
bool DocumentPanels::zoom(int step, bool checkOnly)
{
    // The text's size; a PDF book has its own zoom.
    const auto format = Vesk::Document::DocumentFormat(m_page.currentFormat());
    if (format != Vesk::Document::DocumentFormat::Vbk && format != Vesk::Document::DocumentFormat::Mbk)
        return false;
    if (!m_page.lazyTextView()->hasZoom())
        return false;
    if (checkOnly)
        return true;
    if (step == 0) {
        m_page.onZoomFactorChange(1.0);
        return true;
    }
    // The steps and limits of the settings pane's control, whether or not
    // the pane was ever made.
    const Core::ZoomWidget* zoom = m_widgets.zoomWidget;
    // The pane's control may not exist yet; the constants then stand in for its limits.
    const int low = zoom ? zoom->getMinZoomPercent() : kMinimumZoomPercent;
    const int high = zoom ? zoom->getMaxZoomPercent() : kMaximumZoomPercent;
    // Goes down to a whole ten before the step: 1.25 gives 125, then 120, so one step in leads to
    // 130 and one out to 110. Rounding first keeps 109.9999 from being cut to 100.
    const int percent = int(std::lround(m_page.lazyTextView()->zoomFactor() * 100.0)) / 10 * 10;
    // At the default limits a step in from 200 gives 210 and is held at 200; a step out from 60
    // stays at 60. The upper limit is raised to the lower when needed, since std::clamp is
    // undefined for limits in the wrong order.
    const int next = std::clamp(percent + (step > 0 ? 10 : -10), low, std::max(low, high));
    m_page.onZoomFactorChange(next / 100.0);
    return true;
}

void DocumentPanels::showZoomControls()
{
    // A Pbk book keeps the controls whatever the text view can do; for other books the text view
    // decides.
    const bool shown =
        Vesk::Document::DocumentFormat(m_page.currentFormat()) == Vesk::Document::DocumentFormat::Pbk ||
        m_page.lazyTextView()->hasZoom();
    Core::DocumentSettingWidget* panel = m_widgets.settingWidget;
    if (panel)
        panel->setZoomShown(shown);
    // A control the embedding view handed in goes with the pane's.
    if (Core::ZoomWidget* zoom = m_widgets.zoomWidget; zoom && !(panel && zoom == panel->getZoomWidget()))
        zoom->setVisible(shown);
}

// Returns whether the page takes the key. With checkOnly it answers without acting, so a caller
// can ask first.
bool DocumentPanels::shortcut(Vesk::Shortcut shortcut, bool checkOnly)
{
    using S = Vesk::Shortcut;
    // Zoom keys are answered by zoom() itself, which can turn them down for the book shown; the
    // keys below are taken whatever the book.
    if (shortcut == S::ZoomIn || shortcut == S::ZoomOut || shortcut == S::ZoomReset)
        return zoom(shortcut == S::ZoomIn ? 1 : shortcut == S::ZoomOut ? -1 : 0, checkOnly);
    const bool handled = shortcut == S::FindSelection || shortcut == S::SyncContents ||
                         shortcut == S::Bibliography || shortcut == S::SettingsPane ||
                         shortcut == S::ContentsPane;
    if (checkOnly || !handled)
        return handled;
    QStackedWidget* stack = m_form.stackedTocWidget;
    switch (shortcut) {
    case S::FindSelection:
        if (shows(Pane::Find)) {
            // The find page stands after those of contents and settings that are shown: index 2
            // with both, 1 with one of them, 0 with neither.
            stack->setCurrentIndex((shows(Pane::Toc) ? 1 : 0) + (shows(Pane::Settings) ? 1 : 0));
            // The selection's data belongs to the caller, so the pointer deletes it at the end of
            // the block.
            std::unique_ptr<QMimeData> data(m_page.getSelectedData());
            // Line breaks and runs of spaces become single spaces, and a long selection is cut: of
            // 250 characters the first 100 are searched for.
            const QString selected = data && data->hasText() ? data->text().simplified().left(100) : QString();
            if (!selected.isEmpty())
                m_page.onSearchTextInCurrentDocument(selected);
            else
                // Nothing selected: the reader types what to find.
                findPane()->setFocus(Qt::ShortcutFocusReason);
        }
        break;
    case S::SyncContents:
        m_page.onSyncTree();
        break;
    case S::Bibliography:
        m_page.onShowBibliography();
        break;
    case S::SettingsPane:
        // Settings come right after contents, so the index is 1 when contents are shown and 0 when
        // not.
        if (shows(Pane::Settings))
            stack->setCurrentIndex(shows(Pane::Toc) ? 1 : 0);
        break;
    case S::ContentsPane:
        // Contents are the first page of the stack whenever they are in it.
        if (shows(Pane::Toc))
            stack->setCurrentIndex(0);
        break;
    default:
        break;
    }
    // A pane that is not shown still takes its key, so it goes nowhere else.
    return true;
}

} // namespace Vesk::UI::Document
