/*
 * Lays out a subject tree, a sorted address list and a document area, and keeps them in step.
 * Opening a tree entry makes the source fill its address model, which reaches the text view
 * through a sort proxy; the row that becomes current then sets the path bar, the document and the
 * format button. Menus, path links, related lists and text events lead back to the same tree
 * lookup, mostly through revealAndOpen. The source and a restored entry id have to be in place
 * before the first show, because that is when the entry to start with is picked.
 */
#include "Vesk/UI/Core/TreeAddressView/TreeAddressView.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/ItemClickEvent/ItemClickEvent.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"
#include "Vesk/UI/Core/PushButtonMenuWidget/PushButtonMenuWidget.h"
#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/Core/Utility/Utility.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/models/Roles.h"
#include "core/models/SqlProxyModel.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "core/text/TextPreProcess.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpacerItem>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace Vesk::UI::Core {

using namespace Vesk::TreeAddressModel;

namespace {
// An object at namespace scope, so the registration is set up during static initialisation and
// needs no call from elsewhere.
const StaticInvoker registration([] { Vesk::UI::queueSerializableObjectRegistration<TreeAddressView>(); });

constexpr int kFormatSwitchFeature = 26;
// The property's value has the form "entryId,row"; showEvent takes it apart.
constexpr int kStartEntryProperty = 11;
// Applies to the label of the result line; its tooltip carries the uncut title.
constexpr int kMessageTitleLength = 70;
// Keeps the untranslated title on each tab page. The tab text itself is already translated, so
// changeEvent could not use it as a key for another language.
const char* const kTabTitleProperty = "veskTabTitle";

// The tab titles; translated where they are shown.
const char* relationName(RelationType type)
{
    // Indexed by the enum value, so the order here has to match RelationType from None to Tag. A
    // new relation needs its name at the same position.
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("vesk", "None"),    QT_TRANSLATE_NOOP("vesk", "Reference"),
        QT_TRANSLATE_NOOP("vesk", "Related"), QT_TRANSLATE_NOOP("vesk", "Synonym"),
        QT_TRANSLATE_NOOP("vesk", "Persian"), QT_TRANSLATE_NOOP("vesk", "Arabic"),
        QT_TRANSLATE_NOOP("vesk", "English"), QT_TRANSLATE_NOOP("vesk", "Tag")};
    // The range test guards the array access: a value outside None to Tag gives an empty title
    // instead of reading past the table.
    return type >= None && type <= Tag ? names[type] : "";
}

// Creates a child that Qt's parent ownership deletes, so callers keep plain pointers. The object
// name lets style sheets and findChild reach the widget.
template <class W> W* make(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// Passing the widget to the constructor installs the layout on it, so this can be used once per
// widget. Spacing and margins start at 0; callers that want others set them afterwards.
template <class L> L* makeLayout(QWidget* on, const char* name)
{
    auto* l = new L(on);
    l->setObjectName(QLatin1String(name));
    l->setSpacing(0);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

// Style sheets can select on this dynamic property. Qt evaluates such selectors when it polishes a
// widget, so a change made after that needs a repolish to show.
void styleType(QWidget* w, const char* type)
{
    w->setProperty("veskStyleSheetType", QString::fromLatin1(type));
}
} // namespace

TreeAddressView::TreeAddressView(QWidget* parent) : QWidget(parent)
{
    // Has to come first: the rest of the constructor uses the widgets created here without testing
    // them.
    buildForm();
    // The function-local static makes the registration run once per process, with the first view,
    // however many views are created later.
    static const bool registered = SelectedText::registerWidget(
        QString::fromLatin1(staticMetaObject.className()), &TreeAddressView::treeAddressSelectedTextProvider);
    Q_UNUSED(registered)
    m_splitter->setStretchFactor(0, 2);
    // Splitter indices follow the order in which buildForm creates the children: 0 is the tree
    // side, 1 the address side.
    m_splitter->setStretchFactor(1, 6);
    setWarningText();
    m_warningLabel->hide();
    // The click handler is connected just when the feature is configured; otherwise the whole bar
    // with the button and the warning stays hidden.
    if (Vesk::AppConfig::instance()->hasConfig(kFormatSwitchFeature)) {
        m_switchPdfWidget->show();
        connect(m_switchButton, &QPushButton::clicked, m_switchButton, [this] { switchFormat(); });
    } else {
        m_switchPdfWidget->hide();
    }
    // Stays disabled until addressCurrentChange meets an address whose document can change format.
    m_switchButton->setEnabled(false);
    initTabScrollButtons(m_tabWidget);
    m_pathBar->hide();
}

TreeAddressView::~TreeAddressView() = default;

// Creates the widget tree once, from the constructor. A widget whose parent is a QSplitter is
// inserted into that splitter by Qt without an addWidget call, so the order of the make calls
// decides the order of the panels.
void TreeAddressView::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TreeAddressView"));
    resize(776, 436);
    auto* outer = makeLayout<QHBoxLayout>(this, "horizontalLayout");
    auto* background = make<QWidget>(this, "subjectTreeBgWidget");
    // Children inherit this direction unless they set their own, so the horizontal splitter starts
    // from the right and its first child, the tree side, appears there.
    background->setLayoutDirection(Qt::RightToLeft);
    outer->addWidget(background);
    auto* column = makeLayout<QVBoxLayout>(background, "verticalLayout");
    m_splitter = make<QSplitter>(background, "splitter");
    m_splitter->setOrientation(Qt::Horizontal);
    m_splitter->setHandleWidth(1);
    // Keeps either side from being dragged down to nothing, which QSplitter allows by default.
    m_splitter->setChildrenCollapsible(false);
    column->addWidget(m_splitter);

    auto* right = make<QWidget>(m_splitter, "rightPanelWidget");
    auto* rightLayout = makeLayout<QVBoxLayout>(right, "verticalLayout_4");
    m_splitter3 = make<QSplitter>(right, "splitter_3");
    m_splitter3->setOrientation(Qt::Vertical);
    m_splitter3->setHandleWidth(1);
    rightLayout->addWidget(m_splitter3);
    auto* treeBg = make<QWidget>(m_splitter3, "treeBgWidget");
    m_tree = make<TreeWidget>(treeBg, "tree");
    makeLayout<QVBoxLayout>(treeBg, "verticalLayout_6")->addWidget(m_tree);
    m_listBgWidget = make<QWidget>(m_splitter3, "listBgWidget");
    m_listBgWidget->setProperty("veskBackground", 0);
    auto* tabHolder = make<QWidget>(m_listBgWidget, "widget_3");
    styleType(tabHolder, "veskBgTabWidget");
    makeLayout<QVBoxLayout>(m_listBgWidget, "verticalLayout_5")->addWidget(tabHolder);
    m_tabWidget = make<QTabWidget>(tabHolder, "tabWidget");
    styleType(m_tabWidget, "veskTabLessTab");
    makeLayout<QVBoxLayout>(tabHolder, "verticalLayout_7")->addWidget(m_tabWidget);

    auto* viewBg = make<QWidget>(m_splitter, "viewBgWidget");
    auto* viewLayout = makeLayout<QVBoxLayout>(viewBg, "verticalLayout_2");
    m_header = make<QWidget>(viewBg, "widget");
    m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Equal minimum and maximum heights pin the bar at 36 pixels; showEvent subtracts this height
    // when it lines up the splitters.
    m_header->setMinimumSize(0, 36);
    m_header->setMaximumSize(16777215, 36);
    styleType(m_header, "veskBgTabWidget");
    auto* headerLayout = makeLayout<QHBoxLayout>(m_header, "horizontalLayout_4");
    headerLayout->setSpacing(6);
    // The -1 makes QLayout use the style's default margin on the right side instead of a fixed
    // width.
    headerLayout->setContentsMargins(0, 0, -1, 0);
    m_resultLabel = make<QLabel>(m_header, "lblResultMessage");
    m_resultLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_resultLabel->setMinimumSize(0, 36);
    m_resultLabel->setMaximumSize(16777215, 36);
    m_resultLabel->setMargin(0);
    m_resultLabel->setProperty("veskStyleSheetType", QString());
    headerLayout->addWidget(m_resultLabel);
    headerLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_sortButton = make<QPushButton>(m_header, "sortAddressesBtn");
    m_sortButton->setLayoutDirection(Qt::RightToLeft);
    // The same wording as the menu entry for column 2, which is the value m_sortColumn starts
    // with.
    m_sortButton->setText(QStringLiteral("Results Order By Century"));
    styleType(m_sortButton, "veskPushButton");
    headerLayout->addWidget(m_sortButton);
    m_domainButton = make<QPushButton>(m_header, "domainBtn");
    styleType(m_domainButton, "veskPushButton");
    headerLayout->addWidget(m_domainButton);
    auto* container = make<ContainerWidget>(m_header, "container");
    auto* menu = make<MenuWidget>(container, "MenuWidget");
    menu->setVisibleSearchInCurrentText(false);
    menu->setVisibleNote(false);
    makeLayout<QHBoxLayout>(container, "horizontalLayout_7")->addWidget(menu);
    container->setBuddy(this);
    headerLayout->addWidget(container);
    viewLayout->addWidget(m_header);

    m_pathBar = make<QWidget>(viewBg, "widget_2");
    styleType(m_pathBar, "PathInfoLabel");
    auto* pathHolder = make<QWidget>(m_pathBar, "widget_6");
    makeLayout<QHBoxLayout>(m_pathBar, "horizontalLayout_5")->addWidget(pathHolder);
    auto* pathLayout = makeLayout<QHBoxLayout>(pathHolder, "horizontalLayout_6");
    pathLayout->setSpacing(6);
    pathLayout->setContentsMargins(25, 4, 25, 4);
    m_pathLabel = make<QLabel>(pathHolder, "pathLabel");
    m_pathLabel->setWordWrap(true);
    pathLayout->addWidget(m_pathLabel);
    viewLayout->addWidget(m_pathBar);

    auto* listArea = make<QWidget>(viewBg, "widget_4");
    viewLayout->addWidget(listArea);
    m_splitter2 = make<QSplitter>(listArea, "splitter_2");
    m_splitter2->setOrientation(Qt::Vertical);
    m_splitter2->setHandleWidth(1);
    makeLayout<QVBoxLayout>(listArea, "verticalLayout_3")->addWidget(m_splitter2);
    // First child of splitter_2, with the document part below it; showEvent passes its two sizes
    // in this order.
    m_textHolder = make<LazyTextViewWidget>(m_splitter2, "LazyTextView");
    auto* documentPart = make<QWidget>(m_splitter2, "widget_5");
    auto* documentLayout = makeLayout<QVBoxLayout>(documentPart, "verticalLayout_8");
    m_switchPdfWidget = make<QWidget>(documentPart, "switchPdfWidget");
    m_switchPdfWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_switchPdfWidget->setMinimumSize(0, 36);
    m_switchPdfWidget->setMaximumSize(16777215, 36);
    styleType(m_switchPdfWidget, "veskBgTabWidget");
    auto* switchLayout = makeLayout<QHBoxLayout>(m_switchPdfWidget, "horizontalLayout_2");
    switchLayout->setContentsMargins(5, 1, 15, 1);
    m_switchButton = make<QPushButton>(m_switchPdfWidget, "switchDocFormatBtn");
    m_switchButton->setCheckable(true);
    styleType(m_switchButton, "SwitchDocFormat");
    switchLayout->addWidget(m_switchButton);
    m_warningLabel = make<QLabel>(m_switchPdfWidget, "warningLabel");
    switchLayout->addWidget(m_warningLabel);
    switchLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    documentLayout->addWidget(m_switchPdfWidget);
    m_documentBgWidget = make<QWidget>(documentPart, "documentBgWidget");
    // Left empty on purpose: setModel fetches this layout through layout() and adds the source's
    // document widget to it.
    makeLayout<QHBoxLayout>(m_documentBgWidget, "horizontalLayout_3");
    documentLayout->addWidget(m_documentBgWidget);

    // Connected by hand. The slot's name also fits Qt's automatic on_<object>_<signal> pattern, so
    // adding a connectSlotsByName call here would make each click run it twice.
    connect(m_domainButton, &QPushButton::clicked, this, &TreeAddressView::on_domainBtn_clicked);
    // These three texts are set again in changeEvent; a new translated text needs a line in both
    // places.
    setWindowTitle(vesk::tr("TreeAddressView"));
    m_domainButton->setText(vesk::tr("Domain"));
    m_switchButton->setToolTip(vesk::tr("Switch Text/PDF "));
}

void TreeAddressView::setWarningText()
{
    m_warningLabel->setText(
        QStringLiteral("<span style=\"color:red\">%1").arg(vesk::tr("The selected piece of text ...")));
}

// Null until setModel has bound a source that supplies a tree model.
QAbstractItemModel* TreeAddressView::addressProxy() const
{
    return m_addressProxy;
}

// Binds the source and wires the signals. The pointer is stored but not owned, so the source has
// to live as long as the view uses it. Tree, proxy and text view are set up in that order because
// each later step uses the earlier ones. A null source skips the binding and still gets the sort
// menu.
void TreeAddressView::setModel(IAbstractTreeAddressModel* model)
{
    m_model = model;
    if (model) {
        m_treeItemModel = model->treeModel(this);
        // Without a tree model the binding ends here: m_model is set, but m_addressProxy and
        // m_textView stay null. That is why the slots test these pointers separately from m_model.
        if (!m_treeItemModel)
            return;
        if (!m_treeFilterModel)
            m_treeFilterModel = Vesk::sqlProxyModelHelper(m_treeItemModel, this);
        Vesk::SqlProxyModel* filter = m_treeFilterModel;
        m_tree->setModels(m_treeItemModel, m_treeFilterModel,
                          [filter](QString text) { filter->setFilter(text); });
        m_treeView = m_tree->getTreeView();

        m_addressProxy = new QSortFilterProxyModel(this);
        m_addressProxy->setSortLocaleAware(true);
        m_addressItemModel = model->addressModel(this);
        m_addressProxy->setSourceModel(m_addressItemModel);
        // QSortFilterProxyModel sorts dynamically by default, so the order chosen here also
        // applies to rows that are loaded later.
        m_addressProxy->sort(m_sortColumn, Qt::AscendingOrder);

        // The proxy passes on a reset of its source model, so listening to the proxy covers
        // reloads, and its row count is up to date when the slot runs.
        connect(m_addressProxy, &QAbstractItemModel::modelReset, this, &TreeAddressView::onAddressModelReset);
        connect(m_treeView, &QTreeView::activated, this, &TreeAddressView::onTreeActivated);
        // Fetched after setModels because a Qt item view gets a new selection model whenever its
        // model is set; an earlier connection would be to the replaced one.
        if (QItemSelectionModel* selection = m_treeView->selectionModel())
            connect(selection, &QItemSelectionModel::selectionChanged, this,
                    &TreeAddressView::onTreeSelectionChanged);

        m_textView = m_textHolder->lazyTextView();
        setupContextMenu(m_textView, true);
        m_textView->setModel(m_addressProxy);
        m_textView->setItemSelectionMode(QAbstractItemView::SingleSelection);
        connect(m_textView, &ILazyTextView::userEvent, this, &TreeAddressView::onUserEvent,
                Qt::UniqueConnection);
        if (QItemSelectionModel* addresses = m_textView->itemSelectionModel())
            connect(addresses, &QItemSelectionModel::currentChanged, this,
                    &TreeAddressView::addressCurrentChange);

        connect(m_pathLabel, &QLabel::linkActivated, this, &TreeAddressView::labelLinkActivated);

        m_documentArea = model->documentWidget(this);
        // A source may have no document widget. m_documentArea then stays null, and the selected
        // text provider tests for that.
        if (m_documentArea) {
            m_documentBgWidget->layout()->addWidget(m_documentArea);
            setupContextMenu(m_documentArea, false);
        }

        const QList<RelationType> types = model->relationTypes();
        for (RelationType type : types) {
            // One tab per relation, in the order the source lists them, each with its own model
            // but a shared activation slot that reads the relation from the activated row.
            QListView* list = addNewListWidget(type);
            list->setModel(model->relatedModel(type, this));
            connect(list, &QListView::activated, this, &TreeAddressView::onListRelatedActivated);
        }
        if (!types.isEmpty()) {
            m_listBgWidget->show();
            m_tabWidget->setCurrentIndex(0);
        } else {
            m_listBgWidget->hide();
            // With no tabs there is no lower panel to divide off, so showEvent is told to leave
            // the splitter sizes alone.
            m_sizesInitialized = true;
        }
    }
    initSortAddressesMenu();
}

QListView* TreeAddressView::addNewListWidget(RelationType type)
{
    // The view is the parent just for the moment: addTab moves the page into the tab widget, which
    // owns it from then on. The caller still has to give the returned list a model.
    auto* page = new QWidget(this);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(10, 10, 10, 10);
    auto* scroller = new ScrollContainerWidget(page);
    auto* list = new QListView(scroller);
    list->setFrameShape(QFrame::NoFrame);
    pageLayout->addWidget(scroller);
    page->setProperty(kTabTitleProperty, QString::fromLatin1(relationName(type)));
    m_tabWidget->addTab(page, vesk::tr(relationName(type)));
    return list;
}

void TreeAddressView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done on the first show rather than in the constructor, because the splitter has its real
    // height by then. For a height of 400 the tree side is asked to split into 280 and 120.
    if (!m_sizesInitialized) {
        const int height = m_splitter->height();
        m_splitter3->setSizes({int(height * 0.7), int(height * 0.3)});
        const QList<int> sizes = m_splitter3->sizes();
        // The sizes are read back because QSplitter adjusts what it is given. The address side has
        // the header and path bar above its splitter, so their heights come off the upper part to
        // line up the two dividers: 280 with a 36 pixel header and a 30 pixel path bar leaves 214.
        if (sizes.size() == 2)
            m_splitter2->setSizes({sizes.at(0) - m_pathBar->height() - m_header->height(), sizes.at(1)});
        m_sizesInitialized = true;
    }
    if (!m_firstShow)
        return;
    m_firstShow = false;
    const QString start = Vesk::AppConfig::instance()->getPropertyValue(kStartEntryProperty);
    // Nothing to open before a source is bound.
    if (!m_model || !m_treeItemModel)
        return;
    // The configured start entry takes precedence over the saved one.
    if (!start.isEmpty()) {
        // "12,3" opens entry 12 and makes address row 3 current; "12" alone, or more than two
        // parts, gives row 0. The row counts in the sorted order of the proxy.
        const QStringList parts = start.split(QLatin1Char(','));
        const int row = parts.size() == 2 ? parts.at(1).toInt() : 0;
        // Has to precede the row selection, since opening the entry is what loads the address
        // rows.
        revealAndOpen(m_model->treeIndexOf(parts.at(0).toInt()));
        if (m_textView && m_textView->itemSelectionModel() && m_addressProxy)
            m_textView->itemSelectionModel()->setCurrentIndex(
                m_addressProxy->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Current);
        return;
    }
    QModelIndex entry = m_treeItemModel->index(0, 0);
    if (m_currentEntryId >= 0)
        entry = m_model->treeIndexOf(m_currentEntryId);
    // With no saved id, or one the tree no longer knows, the walk follows first children down to a
    // leaf: in a tree A > A1 > A1a it opens A1a. An empty tree leaves the index invalid.
    if (!entry.isValid() || m_currentEntryId < 0) {
        entry = m_treeItemModel->index(0, 0);
        while (entry.isValid() && m_treeItemModel->index(0, 0, entry).isValid())
            entry = m_treeItemModel->index(0, 0, entry);
    }
    revealAndOpen(entry);
}

void TreeAddressView::revealAndOpen(const QModelIndex& entry)
{
    if (m_treeView) {
        m_treeView->scrollTo(entry, QAbstractItemView::EnsureVisible);
        m_treeView->setCurrentIndex(entry);
    }
    // Called directly because setCurrentIndex moves the selection without emitting activated, so
    // the addresses would otherwise not be loaded.
    onTreeActivated(entry);
}

void TreeAddressView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(vesk::tr("TreeAddressView"));
        m_domainButton->setText(vesk::tr("Domain"));
        m_switchButton->setToolTip(vesk::tr("Switch Text/PDF "));
        if (m_treeView) {
            const QModelIndex current = m_treeView->currentIndex();
            // Setting the same index again would change nothing. Dropping it first turns the
            // restore into a real selection change, which onTreeSelectionChanged reports to the
            // source again.
            m_treeView->setCurrentIndex(QModelIndex());
            m_treeView->setCurrentIndex(current);
            // Loads the entry again, so that the address list and result line are rebuilt in the
            // new language.
            onTreeActivated(current);
        }
        if (m_textView)
            m_textView->updateView();
        for (int i = 0; i < m_tabWidget->count(); ++i) {
            const QVariant title = m_tabWidget->widget(i)->property(kTabTitleProperty);
            // Pages that did not come from addNewListWidget carry no stored title and keep their
            // text.
            if (!title.isValid())
                continue;
            const QString text = vesk::tr(title.toString().toUtf8().constData());
            m_tabWidget->setTabText(i, text);
            m_tabWidget->setTabToolTip(i, text);
        }
        setWarningText();
    }
    QWidget::changeEvent(event);
}

QStringList TreeAddressView::domainRestriction() const
{
    // Compares counts, so the list and the total have to be updated together, as
    // on_domainBtn_clicked does. With 5 domains, choosing 5 gives an empty list and choosing 2
    // gives those two; before the first choice both counts are 0, which also means no restriction.
    return m_selectedDomains.size() == m_domainTotal ? QStringList() : m_selectedDomains;
}

// Either loads the entry's addresses and makes the first one current, or, for an entry that refers
// to another, offers a menu leading there.
void TreeAddressView::onTreeActivated(const QModelIndex& index)
{
    if (m_treeItemModel) {
        m_currentEntryId = index.data(Vesk::IdRole).toInt();
        bool isNumber = false;
        // An entry without this role yields an empty QVariant, for which toInt reports failure;
        // the flag therefore tells "no reference" apart from a reference to id 0.
        const int referred = index.data(ReferenceIdRole).toInt(&isNumber);
        if (isNumber && referred >= 0) {
            const QRect rect = m_treeView->visualRect(index);
            // An item scrolled out to the left has a negative left edge; clamping it to 0 keeps
            // the menu from opening outside the view.
            const QPoint at = m_treeView->mapToGlobal(QPoint(qMax(rect.left(), 0), rect.top()));
            showRefMenu(m_model ? m_model->treeIndexOf(referred) : QModelIndex(), at);
            // A reference loads no addresses of its own; the list keeps its content unless the
            // menu action opens the target.
            return;
        }
    }
    if (!m_model || !m_addressProxy)
        return;
    m_model->loadEntryAddresses(index, domainRestriction());
    // Read straight after the load, so loadEntryAddresses has to have filled the model by the time
    // it returns.
    if (m_addressProxy->rowCount() > 0) {
        showItemPath(QModelIndex());
        m_model->showAddress(QModelIndex());
        if (QItemSelectionModel* addresses = m_textView ? m_textView->itemSelectionModel() : nullptr) {
            const QModelIndex first = m_addressProxy->index(0, 0);
            addresses->select(first, QItemSelectionModel::Select | QItemSelectionModel::Current);
            // QItemSelectionModel::select changes the selection but not the current index, so
            // currentChanged is not emitted and the slot has to be called by hand.
            addressCurrentChange(first, first);
        }
    }
    // Outside the row test, so that an entry without addresses gets its "no item found!" message.
    showResultMessage(m_addressProxy->rowCount(), index.data().toString());
    m_otherFormatShown = false;
    m_warningLabel->hide();
    // setChecked does not emit clicked, so resetting the button does not run switchFormat.
    m_switchButton->setChecked(false);
}

void TreeAddressView::execRefMenu(QMenu* menu, const QPoint& globalPos)
{
    menu->exec(globalPos);
}

void TreeAddressView::showRefMenu(const QModelIndex& target, const QPoint& globalPos)
{
    QMenu menu;
    auto* action = new QAction(&menu);
    // The target travels with the action, where an override of execRefMenu can read it.
    action->setData(QVariant::fromValue(QPersistentModelIndex(target)));
    action->setText(vesk::tr("Reference To : ") + target.data().toString());
    menu.addAction(action);
    // A persistent index, because the menu runs a nested event loop in which the tree model may
    // change; a plain QModelIndex could be stale by the time the action fires.
    const QPersistentModelIndex entry(target);
    // The direct connection runs the handler inside exec, while the menu still exists on the
    // stack. If the target is itself a reference, its menu opens nested in this one.
    connect(
        action, &QAction::triggered, this, [this, entry] { revealAndOpen(entry); }, Qt::DirectConnection);
    // Follows the default locale, not the right-to-left direction set on the form.
    const Qt::LayoutDirection direction = QLocale().textDirection();
    menu.setLayoutDirection(direction);
    QString style =
        qApp->property("MenuSeparatorStyle").toString() +
        QStringLiteral("QMenu::indicator:checked { image: url(:/Resources/images/menuCheckBox___.png);}"
                       "QMenu::item:disabled{color: rgb(145, 145, 145);}QMenu::item{padding:0px 5px 0px 5px;}"
                       "QMenu::separator {height: 1px; margin-left: 0px; margin-right: 0px;}");
    // Appended last because the later of two equally specific rules wins: the common 5px item
    // padding becomes 20px on the left for right-to-left menus and on the right for the others.
    // The icon strip changes sides in the same way.
    if (direction == Qt::RightToLeft)
        style += QStringLiteral(
            "QMenu::item{border-image: url(:/Resources/images/menuIconBg___.png) 0 37 0 0; border-top: 0px "
            "transparent; border-bottom: 0px transparent; border-right: 17px transparent; border-left: 0px "
            "transparent;}QMenu::indicator {margin-right:-15px; width: 13px;height: "
            "13px;}QMenu::item:selected{border: 1px solid rgb(255,255,255);border-image: "
            "url(:/Resources/images/menuSelectItemBg___.png) 0 37 0 0;border-top: 0px transparent; "
            "border-bottom: 0px transparent; border-right: 17px transparent; border-left: 0px "
            "transparent;}QMenu::item{padding-right: 5px;padding-left: 20px;}");
    else
        style += QStringLiteral(
            "QMenu::item{border-image: url(:/Resources/images/menuIconBgLTR___.png) 0 0 0 37; border-top: "
            "0px "
            "transparent; border-bottom: 0px transparent; border-right: 0px transparent; border-left: 17px "
            "transparent;}QMenu::indicator {margin-left:-17px; width: 13px;height: "
            "13px;}QMenu::item:selected{border: 1px solid rgb(255,255,255);border-image: "
            "url(:/Resources/images/menuSelectItemBgLTR___.png) 0 0 0 37;border-top: 0px transparent; "
            "border-bottom: 0px transparent; border-right: 0px transparent; border-left: 17px "
            "transparent;}QMenu::item{padding-right: 20px;padding-left: 5px;}");
    menu.setStyleSheet(style);
    execRefMenu(&menu, globalPos);
}

void TreeAddressView::onListRelatedActivated(const QModelIndex& index)
{
    // An invalid index has no model, so this also filters out activations without a row.
    if (!index.model() || !m_model)
        return;
    const auto type = RelationType(index.data(RelationTypeRole).toInt());
    // A tag has no entry in the tree to open: its addresses are loaded directly, and the tree
    // selection and m_currentEntryId stay as they were.
    if (type == Tag) {
        m_model->loadTagAddresses(index, domainRestriction());
        showResultMessage(m_addressProxy ? m_addressProxy->rowCount() : 0, index.data().toString());
        return;
    }
    // Activating a synonym has no effect; the remaining relations are looked up in the tree by id.
    if (type == Synonym)
        return;
    revealAndOpen(m_model->treeIndexOf(index.data(Vesk::IdRole).toInt()));
}

void TreeAddressView::onTreeSelectionChanged(QItemSelection newSelection, QItemSelection)
{
    // Tells the source which entry is selected without loading its addresses; that waits for
    // activation. A cleared selection is not passed on.
    if (m_model && !newSelection.indexes().isEmpty())
        m_model->setSelectedEntry(newSelection.indexes().first());
}

void TreeAddressView::addressCurrentChange(const QModelIndex& current, const QModelIndex&)
{
    showItemPath(current);
    if (!m_model || !m_addressProxy)
        return;
    // The source knows its own row order, not the sorted one: the row shown first may be row 4 in
    // its model, so the proxy index has to be translated before it is handed over.
    const QModelIndex address = m_addressProxy->mapToSource(current);
    m_model->showAddress(address);
    const bool canSwitch = m_model->canSwitchDocumentFormat(address);
    if (!canSwitch)
        m_switchButton->setChecked(false);
    m_switchButton->setEnabled(canSwitch);
}

// Turns each segment into a link that holds the entry id and how many levels to climb from it. For
// "A/B/C" and id 7, A gets 7;;2, B 7;;1 and C 7;;0. This relies on one segment per tree level. The
// title is the last arg, so a %1 inside it is not taken for a placeholder.
QString TreeAddressView::pathLinks(const QString& path, int entryId)
{
    const QStringList segments = path.split(QLatin1Char('/'));
    QString text;
    for (int i = 0; i < segments.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('/');
        // Titles are data: escaped so that they stay text in the label.
        text += QStringLiteral("<a href=\"pathInTree;;%1;;%2\" style=\"text-decoration:none\">%3</a>")
                    .arg(entryId)
                    .arg(segments.size() - 1 - i)
                    .arg(segments.at(i).toHtmlEscaped());
    }
    return text;
}

void TreeAddressView::showItemPath(QModelIndex index) const
{
    // An invalid index stands for the first row. In an empty list it stays invalid, its path reads
    // as empty, and the bar is hidden.
    if (!index.isValid() && m_addressProxy)
        index = m_addressProxy->index(0, 0);
    QString path;
    int id = -1;
    bool hide = true;
    if (m_addressProxy) {
        path = index.data(PathRole).toString();
        id = index.data(Vesk::IdRole).toInt();
        hide = index.data(HidePathRole).toBool();
    }
    if (path.isEmpty() || hide) {
        // isHidden reflects the bar's own state. isVisible would also be false while the view
        // itself is not on screen, and the bar would then look hidden when it is not.
        if (!m_pathBar->isHidden())
            m_pathBar->hide();
        return;
    }
    if (m_pathBar->isHidden())
        m_pathBar->show();
    m_pathLabel->setText(pathLinks(path, id));
}

void TreeAddressView::labelLinkActivated(const QString& link)
{
    const QStringList parts = link.split(QStringLiteral(";;"));
    // Accepts exactly the form that pathLinks writes; the two have to change together.
    if (parts.size() != 3 || parts.at(0) != QLatin1String("pathInTree") || !m_model)
        return;
    bool idOk = false;
    bool levelsOk = false;
    const int id = parts.at(1).toInt(&idOk, 10);
    const int levels = parts.at(2).toInt(&levelsOk, 10);
    if (!idOk || !levelsOk)
        return;
    QModelIndex entry = m_model->treeIndexOf(id);
    // Climbs the requested number of levels but stops at a top-level entry: 7;;2 goes from C
    // through B to A, and a larger number also ends at A.
    for (int i = 0; i < levels && entry.parent().isValid(); ++i)
        entry = entry.parent();
    m_model->showAddress(QModelIndex());
    if (m_treeView) {
        m_treeView->scrollTo(entry, QAbstractItemView::EnsureVisible);
        m_treeView->setCurrentIndex(entry);
    }
    // Level 0 is the entry named in the link: it is revealed in the tree and the address list is
    // kept. An ancestor is opened with its own addresses.
    if (levels > 0)
        onTreeActivated(entry);
}

void TreeAddressView::onAddressModelReset()
{
    if (m_addressProxy->rowCount() == 0) {
        m_pathLabel->setText(QString());
        if (!m_pathBar->isHidden())
            m_pathBar->hide();
    } else {
        showItemPath(QModelIndex());
    }
    // The reset brings no title, so the last one is reused with the new count. When the reset
    // comes from opening an entry, showResultMessage runs again afterwards with the right title.
    showResultMessage(m_addressProxy->rowCount(), m_resultText);
}

void TreeAddressView::showResultMessage(int count, const QString& text)
{
    // Stored before the early return, so a later reset that does bring rows still has a title to
    // show.
    m_resultText = text;
    if (count == 0) {
        m_resultLabel->setText(vesk::tr("no item found!"));
        return;
    }
    // %L1 writes the count with the locale's digits and grouping, for example 1,234 in English.
    const QString message = vesk::tr("<b>%L1</b> item found for : <b>%2</b>");
    // Cut first and escaped afterwards; the other way round the cut could fall inside an entity
    // such as &amp; and leave broken markup.
    m_resultLabel->setText(message.arg(count).arg(Vesk::Utility::TextPreProcess::textCutter(text, kMessageTitleLength).toHtmlEscaped()));
    m_resultLabel->setToolTip(message.arg(count).arg(text.toHtmlEscaped()));
}

void TreeAddressView::onUserEvent(QVariant eventData)
{
    // The number of parts and the first part together select the action. A comma inside a field
    // would change the count, and the event would then be ignored.
    const QStringList parts = eventData.toString().split(QLatin1Char(','));
    if (parts.size() == 7 && parts.at(0) == kOpenBookAction) {
        Vesk::ApplicationController::instance()->openDocumentBySeriesId(
            parts.at(1), parts.at(2).toInt(), parts.at(3).toInt(), parts.at(4), parts.at(5).toInt(),
            parts.at(6).toInt());
    } else if (parts.size() == 2 && parts.at(0) == kScrollToTreeNodeAction && m_model &&
               m_treeView) {
        // Moves the tree to the entry without opening it, so the text being read stays in place.
        const QModelIndex entry = m_model->treeIndexOf(parts.at(1).toInt());
        m_treeView->scrollTo(entry, QAbstractItemView::EnsureVisible);
        m_treeView->setCurrentIndex(entry);
    }
}

void TreeAddressView::openTreeNode(QString nodeId, QString nodeTitle)
{
    if (!m_model)
        return;
    QModelIndex entry = m_model->treeIndexOf(nodeId.toInt());
    // Climbs from the node to the nearest entry with the given title, itself included: for C in
    // A/B/C, the title "B" opens B. An empty title opens the node itself; if no title matches, the
    // index ends up invalid.
    while (!nodeTitle.isEmpty() && entry.isValid() && entry.data().toString() != nodeTitle)
        entry = entry.parent();
    revealAndOpen(entry);
}

void TreeAddressView::on_domainBtn_clicked()
{
    // Nothing to choose from before a source is bound.
    if (!m_model)
        return;
    // The choice is stored for domainRestriction and is passed to the source with the next entry
    // or tag; this method does not reload the current list.
    m_selectedDomains = m_model->chooseDomains(0, 0);
    m_domainTotal = m_model->domainCount();
    // The filter icon marks a restricted search and disappears once the full number of domains is
    // chosen.
    m_domainButton->setStyleSheet(m_selectedDomains.size() == m_domainTotal
                                      ? QStringLiteral("QPushButton { qproperty-icon: url(''); };")
                                      : QStringLiteral("QPushButton { qproperty-icon: "
                                                       "url(':/Resources/images/filter___.png'); };"));
}

void TreeAddressView::initSortAddressesMenu()
{
    new PushButtonMenuWidget(
        m_sortButton, {QStringLiteral("Results Order By Century"), QStringLiteral("Results Order By Title")},
        [this](QList<int> chosen) {
            if (chosen.isEmpty() || !m_addressProxy)
                return;
            // Menu position 0 sorts by column 2, position 1 by column 1. The initial check mark
            // below uses the reverse mapping, so both have to change together.
            m_sortColumn = chosen.first() == 0 ? 2 : 1;
            m_addressProxy->sort(m_sortColumn, Qt::AscendingOrder);
        },
        {m_sortColumn == 2 ? 0 : 1}, true);
}

void TreeAddressView::switchFormat()
{
    // Tracks the format apart from the button's checked state; onTreeActivated sets both back for
    // a new entry. The warning is shown while the other format is on.
    m_otherFormatShown = !m_otherFormatShown;
    m_warningLabel->setVisible(m_otherFormatShown);
    if (m_model)
        m_model->switchDocumentFormat();
}

void TreeAddressView::setupContextMenu(QWidget* widget, bool fromTextView)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // The queued slot runs after the event that asked for the menu, when the widget may already be
    // deleted; QPointer turns null in that case.
    QPointer<QWidget> source(widget);
    connect(
        widget, &QWidget::customContextMenuRequested, this,
        [this, source, fromTextView](const QPoint& pos) {
            if (!source)
                return;
            // Set before the signal goes out, so that a copy started from the menu reads the
            // widget it was opened on.
            m_contextFromTextView = fromTextView;
            // Repeats the request as the view's own signal in the view's coordinates; mapTo needs
            // the source to be a descendant of this view.
            emit customContextMenuRequested(source->mapTo(this, pos));
        },
        Qt::QueuedConnection);
}

// Registered under the class name in the constructor. Hands the request on to the text view or the
// document area, whichever had the last context menu, and asks for a copy whatever action was
// requested. Other widgets, or a part that does not exist, lead to a request with no widget.
QMimeData* TreeAddressView::treeAddressSelectedTextProvider(SelectedTextArgs args)
{
    if (auto* view = qobject_cast<TreeAddressView*>(args.widget)) {
        QWidget* from =
            view->m_contextFromTextView ? static_cast<QWidget*>(view->m_textView) : view->m_documentArea;
        if (from)
            return SelectedText::getSelectedText(
                SelectedTextArgs(from, args.type, SelectionTypes::Copy, QColor()));
    }
    return SelectedText::getSelectedText(SelectedTextArgs(nullptr, args.type, args.action, QColor()));
}

QDataStream& operator<<(QDataStream& stream, const TreeAddressView& view)
{
    // A fixed-width integer keeps the stored form the same on each platform; operator>> has to
    // read the same type.
    return stream << qint32(view.m_currentEntryId);
}

QDataStream& operator>>(QDataStream& stream, TreeAddressView& view)
{
    qint32 id = -1;
    stream >> id;
    // Opens nothing by itself; the id waits for showEvent to look it up in the tree.
    view.m_currentEntryId = id;
    return stream;
}

} // namespace Vesk::UI::Core
