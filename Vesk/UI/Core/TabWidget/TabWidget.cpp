/*
 * Runs a tab widget whose pages are made from a template class and found by string id. The first
 * page inserted, or setTemplateMetaObject, supplies the class; addNewTab makes an instance, and
 * tabInserted and newTabInserted connect its title and start id. Restored tabs begin as empty
 * placeholders carrying id and saved state in dynamic properties, and the event filter builds the
 * page when one is first shown. When the plus button is on, the last tab is an empty one holding
 * that button, so count() is one more than the real tabs and much index arithmetic here allows for
 * it.
 */
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/TabWidget/TabLayoutGuard.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/Utility/Utility.h"

#include "core/i18n/Translation.h"
#include "core/serialization/Serialization.h"
#include "core/text/TextDirection.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace Vesk::UI::Core {

namespace {
const StaticInvoker registration([] { Vesk::UI::queueSerializableObjectRegistration<TabWidget>(); });

// These names are dynamic properties on the tab's widget. This one is the id handed to the page as
// it is inserted; TabId below is the id a tab stands for before its page can answer for itself.
constexpr const char* kInitTab = "initTab";
constexpr const char* kTabId = "TabId";
// Has three states: true for a placeholder whose page is still to be built, false for an existing
// page that is to be given its id at the next show, and unset when nothing is pending.
constexpr const char* kLazyTab = "LazyTab";
// The saved bytes of a tab not yet built. They are read into the page once it exists, and are
// written out again unchanged if the tab was never opened.
constexpr const char* kSerializeData = "SerializeData";
constexpr const char* kTabPlusButton = "TabPlusButton";

const char kPlusStyle[] =
    "QPushButton{border-image:url(:/Resources/images/"
    "libNewCollection___.png);}QPushButton:hover{border-image:url(:/"
    "Resources/images/libNewCollection__H.png);}QPushButton:pressed{border-image:url(:/Resources/images/"
    "libNewCollection__P.png);}";
// Every tab's close button has the same picture: without one of its own an
// unchosen tab's would be the base style's heavy cross.
const char kCloseShown[] = "QTabBar::close-button{image: "
                           "url(:/Resources/images/bookInnerTabClose___.png); subcontrol-position: "
                           "right;}QTabBar::close-button:hover{image: "
                           "url(:/Resources/images/bookInnerTabClose__H.png);}QTabBar::close-"
                           "button:pressed{image: url(:/Resources/images/bookInnerTabClose__P.png);}";
const char kCloseHidden[] =
    "QTabBar::close-button:selected{image: transparent; subcontrol-position: "
    "right;}QTabBar::close-button:hover{image: transparent;}QTabBar::close-button:pressed{"
    "image: transparent;}";

// Navigation menus list this many tabs before a "More..." submenu.
constexpr int kTabsPerMenu = 20;

// A tab holds a QLabel whose buddy is the real page. ITabPage is no QObject, so the page is
// reached by dynamic_cast; the result is null for a label without a buddy or with one of another
// kind.
ITabPage* pageOf(const QLabel* label)
{
    return label && label->buddy() ? dynamic_cast<ITabPage*>(label->buddy()) : nullptr;
}

QWidget* tabButtonOf(QTabBar* bar, int index)
{
    // The style decides on which side the close button sits, so both sides are tried.
    QWidget* button = bar->tabButton(index, QTabBar::LeftSide);
    return button ? button : bar->tabButton(index, QTabBar::RightSide);
}

// Saved titles carry the blanks and embedding mark of the shown text; the
// title itself is what follows them.
QString plainTitle(const QString& shown)
{
    // Undoes the prefix of setNormalizeTabText: for two blanks and "Atlas", i stops at 2 and
    // "Atlas" remains. Without this, each save and restore would add another prefix.
    int i = 0;
    while (i < shown.size() && (shown.at(i) == QLatin1Char(' ') || shown.at(i) == QChar(0x202B)))
        ++i;
    return shown.mid(i);
}
} // namespace

TabWidget::TabWidget(QWidget* parent, bool noTemplate) : QTabWidget(parent), m_noTemplate(noTemplate)
{
    guardTabLayout(this);
    // The menu actions and the middle click emit tabCloseRequested as the close buttons do, so the
    // rules in on_tabClose hold for them all and outside listeners hear of each.
    connect(this, &QTabWidget::tabCloseRequested, this, &TabWidget::on_tabClose);

    m_navigationMenu = new QMenu(this);
    m_contextMenu = new QMenu(this);
    m_closeAction = new QAction(this);
    m_closeOthersAction = new QAction(this);
    m_nextAction = new QAction(this);
    m_previousAction = new QAction(this);
    connect(m_closeAction, &QAction::triggered, this, &TabWidget::on_closeCurrentTab);
    connect(m_closeOthersAction, &QAction::triggered, this, &TabWidget::on_CloseOtherTab);
    connect(m_nextAction, &QAction::triggered, this, &TabWidget::on_GoToNextTab);
    connect(m_previousAction, &QAction::triggered, this, &TabWidget::on_GoToPrevTab);
    m_contextMenu->addAction(m_closeAction);
    m_contextMenu->addAction(m_closeOthersAction);
    m_contextMenu->addAction(m_nextAction);
    m_contextMenu->addAction(m_previousAction);

    tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A middle click closes a tab, as in other tabbed programs.
    tabBar()->installEventFilter(this);
    connect(tabBar(), &QTabBar::customContextMenuRequested, this, &TabWidget::on_TabContextMenuRequested);
    connect(tabBar(), &QTabBar::currentChanged, this, &TabWidget::on_CurrentChanged);

    addNavigationMenuButton();
    m_scrollButton = initTabScrollButtons(this);
    // This button's show and hide events tell eventFilter when the bar starts and stops scrolling.
    if (m_scrollButton)
        m_scrollButton->installEventFilter(this);
    setDynamicObjectsText();
    createCornerWidget();
    m_viewStateButton->setVisible(m_cornerCloseButtonVisibility);
    m_relationCloseButton->setVisible(m_cornerCloseButtonVisibility);
}

TabWidget::~TabWidget() = default;

// --- pages, template and ids

bool TabWidget::isPlusTab(int index) const
{
    // The plus tab is known by its property, not its place. An index out of range has no widget
    // and gives false.
    const QWidget* w = widget(index);
    return w && w->property(kTabPlusButton).toBool();
}

// Makes a page through the meta object, so the class needs an invokable constructor. Anything but
// a QLabel is deleted and null returned, since the rest of the class works through labels. The
// caller has to insert the label or put it in a layout.
QLabel* TabWidget::makeTemplateInstance(QWidget* where) const
{
    if (!m_templateMeta)
        return nullptr;
    // A class without a constructor taking its parent is made without one.
    QObject* object = m_templateMeta->newInstance(Q_ARG(QWidget*, where));
    if (!object)
        object = m_templateMeta->newInstance();
    auto* label = qobject_cast<QLabel*>(object);
    if (!label) {
        delete object;
        return nullptr;
    }
    if (label->parentWidget() == where)
        measureAfresh(label);
    return label;
}

void TabWidget::setTemplateMetaObject(const QMetaObject* meta, const QString& initTab)
{
    if (m_noTemplate)
        return;
    // With the class set here, tabInserted no longer takes the first inserted page as the
    // template.
    m_templateMeta = meta;
    m_templateInitTab = initTab;
}

// QTabWidget keeps its pages in an inner stacked widget with this object name. A page made under
// it already has the parent that insertTab would give it; without the stack the tab widget itself
// serves.
QWidget* tabPageParent(QTabWidget* tabs)
{
    if (!tabs)
        return nullptr;
    auto* stack = tabs->findChild<QStackedWidget*>(QStringLiteral("qt_tabwidget_stackedwidget"),
                                                   Qt::FindDirectChildrenOnly);
    return stack ? static_cast<QWidget*>(stack) : tabs;
}

void measureAfresh(QWidget* root)
{
    if (!root)
        return;
    // A widget not shown yet tells no layout that its size changed: each
    // layout is told itself.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        widget->updateGeometry();
        if (QLayout* layout = widget->layout())
            layout->invalidate();
    }
    root->updateGeometry();
    if (QLayout* layout = root->layout())
        layout->invalidate();
}

void TabWidget::destroyTab(int index)
{
    // Fetched first, because after removeTab the index means another tab. removeTab does not
    // delete the page, and deleteLater is used since the call can come from an event of that same
    // page. tabRemoved runs inside removeTab, so a replacement tab may exist before this returns.
    QWidget* w = widget(index);
    removeTab(index);
    if (w)
        w->deleteLater();
}

void TabWidget::tabInserted(int index)
{
    QWidget* w = widget(index);
    if (!w)
        return;
    // The first ordinary page inserted becomes the template. If the last tab need not remain, it
    // is taken out of the bar again and the widget starts empty; otherwise it stays as the first
    // tab.
    if (!m_noTemplate && !m_templateMeta && !w->property(kTabPlusButton).toBool()) {
        m_templateMeta = w->metaObject();
        m_templateInitTab = w->property(kInitTab).toString();
        if (!m_remainLastTab) {
            // The form that inserted the template goes on using it.
            removeTab(index);
            return;
        }
    }
    if (m_plusButtonVisibility) {
        if (index == count() - 1 && count() >= 2 && !w->property(kTabPlusButton).toBool()) {
            // It went in behind the plus tab: move it in front.
            const QString text = tabText(index);
            const QIcon icon = tabIcon(index);
            // With the plus tab at 1 and the new page at 2, count() is 3 and target is 1; after
            // the removal the page goes in at 1 and pushes the plus tab to 2. m_remainLastTab is
            // off meanwhile, or tabRemoved would add a tab when just the plus tab is left. The
            // insertTab call comes back through this method and does the remaining steps, hence
            // the return.
            const int target = count() - 2;
            const bool remain = m_remainLastTab;
            m_remainLastTab = false;
            removeTab(index);
            insertTab(target, w, icon, text);
            m_remainLastTab = remain;
            return;
        }
        // The plus tab must not be the current one, so the choice moves to the tab before it.
        if (currentIndex() == count() - 1 && count() >= 2)
            setCurrentIndex(count() - 2);
    }
    newTabInserted(index, w);
    QTabWidget::tabInserted(index);
    updateCloseButtonStyle();
    checkTabToolTip();
}

// Connects the page's title to its tab, then gives the page its start id. The connection comes
// first so that a title set during initTab already reaches the tab. The page is the connection's
// context, so it ends with the page, while the two guarded pointers cover a tab widget or label
// that goes earlier.
void TabWidget::newTabInserted(int, QWidget* w)
{
    auto* label = qobject_cast<QLabel*>(w);
    if (!label || !label->buddy())
        return;
    QWidget* buddy = label->buddy();
    QPointer<TabWidget> self(this);
    QPointer<QLabel> holder(label);
    connect(
        buddy, &QWidget::windowTitleChanged, buddy,
        [self, holder](const QString& title) {
            if (!self || !holder)
                return;
            // Looked up at each change, since tabs move. A label built inside a placeholder is not
            // itself a tab, so its parent is tried next.
            int i = self->QTabWidget::indexOf(holder);
            if (i < 0 && holder->parentWidget())
                i = self->QTabWidget::indexOf(holder->parentWidget());
            if (i >= 0)
                self->setNormalizeTabText(i, title);
        },
        Qt::DirectConnection);
    const QString initTab = w->property(kInitTab).toString();
    if (ITabPage* page = dynamic_cast<ITabPage*>(buddy); page && !initTab.isEmpty())
        page->initTab(initTab);
}

int TabWidget::addNewTab()
{
    QLabel* label = makeTemplateInstance(tabPageParent(this));
    if (!label)
        return -1;
    // Must be set before insertTab, which runs tabInserted and newTabInserted, where it is read.
    // With a plus tab at 3 in a count of 4 the page goes in at 3 and the plus tab moves to 4.
    // Returns -1 when no page could be made.
    label->setProperty(kInitTab, m_templateInitTab);
    insertTab(m_plusButtonVisibility ? count() - 1 : count(), label, QString());
    checkTabToolTip();
    return indexOf(label);
}

// Shows the id in one of three ways: in the tab findTabById gives, in a placeholder built here on
// the spot, or in a new tab. The result is null when there is no template or the page refuses the
// id.
ITabPage* TabWidget::addNewTabById(const QString& id)
{
    int index = -1;
    QWidget* found = findTabById(id, &index);
    auto* label = qobject_cast<QLabel*>(found);
    if (!label && found) {
        // A placeholder built earlier holds its label in its layout and is found this way; one not
        // built yet gives null and goes on to initCurrentIndex.
        label = getWidget(index);
        if (!label && found->property(kLazyTab).isValid()) {
            // Building can end with the tab destroyed if its page refuses the id, so the
            // placeholder is watched and its index looked up again.
            QPointer<QWidget> guard(found);
            initCurrentIndex(index);
            index = guard ? QTabWidget::indexOf(guard) : -1;
            label = index >= 0 ? getWidget(index) : nullptr;
        }
    }
    if (!label) {
        // A page made for this id and refusing it loses its tab.
        index = addNewTab();
        label = index >= 0 ? getWidget(index) : nullptr;
    }
    if (!label)
        return nullptr;
    return initNewTab(label, id, index);
}

// Asks the page to show the id and makes its tab current if it can. On refusal the tab is
// destroyed, but a negative index leaves it in place. The position is looked up afresh because
// initTab may have changed the tabs.
ITabPage* TabWidget::initNewTab(QLabel* label, const QString& id, int index)
{
    if (ITabPage* page = pageOf(label)) {
        if (page->initTab(id)) {
            setCurrentIndex(indexOf(label));
            return page;
        }
        const int at = indexOf(label);
        if (index >= 0 && at >= 0)
            destroyTab(at);
    }
    checkTabToolTip();
    return nullptr;
}

// Goes through the tabs in order and returns the first match, with its index or -1 in index. A
// built tab matches by its page's own test, by its stored TabId, or by having neither id, which
// makes it a free tab to be reused. A tab without a page matches by TabId alone.
QWidget* TabWidget::findTabById(QString id, int* index)
{
    for (int i = 0; i < count(); ++i) {
        QWidget* w = widget(i);
        QLabel* label = getWidget(i);
        if (label && label->buddy()) {
            ITabPage* page = pageOf(label);
            if (!page)
                continue;
            const QString tabId = w->property(kTabId).toString();
            const QString pageId = page->getTabId();
            if (page->isEqualTabId(id) || tabId == id || (pageId.isEmpty() && tabId.isEmpty())) {
                // The search also claims: a page showing nothing yet is marked with the id, so it
                // no longer counts as free for another one, and its start id is dropped.
                if (pageId.isEmpty()) {
                    w->setProperty(kInitTab, QVariant());
                    w->setProperty(kTabId, id);
                }
                if (index)
                    *index = i;
                return w;
            }
        } else if (w && w->property(kTabId).toString() == id) {
            if (index)
                *index = i;
            return w;
        }
    }
    if (index)
        *index = -1;
    return nullptr;
}

// Finds a tab's label in its two shapes: the label is the tab's widget, or it is the first item in
// the layout of a built placeholder. The plus tab and placeholders still to be built give null,
// which callers use to tell them apart.
QLabel* TabWidget::getWidget(int i) const
{
    QWidget* w = widget(i);
    if (!w)
        return nullptr;
    if (auto* label = qobject_cast<QLabel*>(w))
        return label;
    if (w->layout() && w->layout()->count() > 0)
        return qobject_cast<QLabel*>(w->layout()->itemAt(0)->widget());
    return nullptr;
}

QString TabWidget::getTabId(int i) const
{
    QLabel* label = getWidget(i);
    // A built page is the authority on its id, even when it answers with an empty one; the stored
    // property speaks for a tab that has no page yet.
    if (label && label->buddy()) {
        ITabPage* page = pageOf(label);
        return page ? page->getTabId() : QString();
    }
    if (const QWidget* w = widget(i))
        return w->property(kTabId).toString();
    return {};
}

QString TabWidget::getTabText(int i) const
{
    return tabText(i);
}

// Hides the base method so that a label inside a placeholder finds its tab: if the widget is no
// tab itself, its parent is tried, one level up and no further.
int TabWidget::indexOf(QWidget* w) const
{
    if (!w)
        return -1;
    const int i = QTabWidget::indexOf(w);
    if (i < 0 && w->parentWidget())
        return QTabWidget::indexOf(w->parentWidget());
    return i;
}

QTabBar* TabWidget::getTabBar() const
{
    return tabBar();
}

// Pads the shown text and keeps the bare title as the tool tip, from which initCurrentIndex reads
// it back. In a left-to-right locale "Atlas (2)" gets three blanks, and a right-to-left title with
// a bracket also gets the embedding mark 0x202B; plain titles get two blanks. Both values go into
// one arg call, so a "%1" within a title is not replaced.
void TabWidget::setNormalizeTabText(int index, const QString& title)
{
    QString text;
    if (QLocale().textDirection() != Qt::RightToLeft && title.contains(QLatin1Char('(')))
        text =
            QStringLiteral("   %1%2").arg(title.isRightToLeft() ? QString(QChar(0x202B)) : QString(), title);
    else if (QLocale().textDirection() == Qt::RightToLeft && !title.isEmpty() && !title.isRightToLeft())
        // A title without right-to-left letters (a PDF book named by its
        // file) would have its parts reordered in a right-to-left tab.
        text = QStringLiteral("  ") + Vesk::Utility::isolateLeftToRight(title);
    else
        text = QStringLiteral("  ") + title;
    // The base method is named outright because this class's setTabText drops some captions for
    // the first tab.
    QTabWidget::setTabText(index, text);
    setTabToolTip(index, title);
}

void TabWidget::setTabText(int index, const QString& text)
{
    if (index <= 0) {
        // The default captions of forms ("Tab 1", "Page") are not titles.
        static const QRegularExpression defaults(QStringLiteral("Tab\\s*\\d*|Page\\s*\\d*"));
        if (text.contains(defaults))
            return;
    }
    QTabWidget::setTabText(index, text);
}

// --- closing

void TabWidget::on_tabClose(int index)
{
    // The last tab stays only where a new one would take its place; a
    // widget that may be empty lets the reader close it.
    if (!m_plusButtonVisibility && count() < 2 && m_remainLastTab)
        return;
    // Together with the checks around it, this applies to each close request, wherever it was
    // emitted. A refused request simply leaves the tab.
    if (index == 0 && m_remainFirstTab)
        return;
    if (isPlusTab(index))
        return;
    destroyTab(index);
}

// Removes the tab directly, without the checks of on_tabClose. tabRemoved still runs, so a new tab
// can take its place. False means no tab matched.
bool TabWidget::closeTabById(const QString& id)
{
    int index = -1;
    QWidget* w = findTabById(id, &index);
    if (!w)
        return false;
    if (index >= 0)
        removeTab(index);
    w->deleteLater();
    return true;
}

void TabWidget::tabRemoved(int index)
{
    // Without a template no replacement can be made, so the upkeep below is left out.
    if (m_noTemplate) {
        QTabWidget::tabRemoved(index);
        return;
    }
    if (m_plusButtonVisibility) {
        // Puts the plus tab back if it was the one removed, then keeps the choice off it.
        if (count() == 0 || !isPlusTab(count() - 1))
            addPlusButton();
        if (currentIndex() == count() - 1 && count() >= 2)
            setCurrentIndex(count() - 2);
    }
    // With the plus tab present, a count of 1 means that no real tab is left; without it, a count
    // of 0 does. A fresh page then takes the place.
    if (m_remainLastTab && (m_plusButtonVisibility ? count() < 2 : count() == 0))
        addNewTab();
    updateCloseButtonStyle();
    QTabWidget::tabRemoved(index);
}

// --- lazy tabs and saved state

int TabWidget::addNewLazyTab(const QString& id, const QString& title, const QByteArray& streamData)
{
    // Without a template the page could never be built, so no placeholder is made.
    if (!m_templateMeta)
        return -1;
    auto* placeholder = new QWidget(this);
    // The properties and the event filter are in place before insertTab, because inserting the
    // first tab can show the placeholder at once, and the filter then builds from these values.
    placeholder->setProperty(kLazyTab, true);
    placeholder->setProperty(kTabId, id);
    placeholder->setProperty(kSerializeData, streamData);
    placeholder->installEventFilter(this);
    insertTab(m_plusButtonVisibility ? count() - 1 : count(), placeholder, QString());
    const int index = indexOf(placeholder);
    if (index >= 0)
        setNormalizeTabText(index, title);
    checkTabToolTip();
    return index;
}

// Brings up the tab for the id without building a page here, though making it current can show it
// and so build it through the event filter.
void TabWidget::addNewLazyTabById(const QString& id, const QString& title, const QByteArray& streamData)
{
    int index = -1;
    QWidget* w = findTabById(id, &index);
    if (!w) {
        const int added = addNewLazyTab(id, title, streamData);
        if (added >= 0)
            setCurrentIndex(added);
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A label that is already a tab needs no building; false in LazyTab makes its next show
        // event hand it the id. A placeholder found by its id still has its own filter and flag.
        label->installEventFilter(this);
        label->setProperty(kLazyTab, false);
    }
    w->setProperty(kTabId, id);
    setNormalizeTabText(index, title);
    setCurrentIndex(index);
}

// Turns a pending tab into a live one: builds the page if needed, gives it its id, then reads its
// saved state. A tab with nothing pending, an index out of range or a missing template ends it at
// once.
void TabWidget::initCurrentIndex(int index)
{
    if (index < 0 || index >= count() || !m_templateMeta)
        return;
    QPointer<QWidget> w = widget(index);
    if (!w)
        return;
    const QVariant lazy = w->property(kLazyTab);
    if (!lazy.isValid())
        return;
    // Read now, since the steps below can change the properties or destroy the tab.
    const QString initTab = w->property(kInitTab).toString();
    const QString tabId = w->property(kTabId).toString();
    const QByteArray saved = w->property(kSerializeData).toByteArray();
    // Cleared before any work, so that a show event arriving while the page is built does not
    // start a second one.
    w->setProperty(kLazyTab, QVariant());

    QLabel* label = nullptr;
    if (lazy.toBool()) {
        label = makeTemplateInstance(w);
        if (label) {
            label->setProperty(kInitTab, initTab);
            auto* layout = new QHBoxLayout(w);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(label);
            // A child put into a parent already on the screen is not shown at once by itself.
            if (w->isVisible())
                label->show();
            // tabInserted runs for tabs, not for a label put into a layout, so the title
            // connection is made by hand.
            newTabInserted(index, label);
        }
    } else {
        label = getWidget(index);
    }
    if (label) {
        QPointer<QLabel> built(label);
        // The title has to be there before initNewTab, since the page may need it while taking its
        // id.
        if (QWidget* page = label->buddy())
            page->setProperty(kSavedTabTitle, tabToolTip(index));
        initNewTab(label, tabId, index);
        checkTabToolTip();
        // The state is read only into a page that accepted its id. After a refusal the label may
        // still exist, waiting for deleteLater, but it is in no tab and indexOf gives -1.
        if (!saved.isEmpty() && built && indexOf(built) >= 0) {
            QDataStream in(saved);
            Vesk::Serialization::deserialize(in, *built);
        }
    }
    // From now on operator<< takes the state from the live page, so the old bytes are let go.
    if (w)
        w->setProperty(kSerializeData, QVariant());
}

// Writes the number of records, then id, shown title and state for each, then the current index;
// operator>> reads in this same order.
QDataStream& operator<<(QDataStream& stream, const TabWidget& tabs)
{
    struct Record
    {
        QString id;
        QString title;
        QByteArray state;
    };
    QList<Record> records;
    for (int i = 0; i < tabs.count(); ++i) {
        const QString id = tabs.getTabId(i);
        const QWidget* w = tabs.widget(i);
        // The plus tab and pages showing nothing have no id and are not saved.
        if (id.isEmpty() || !w)
            continue;
        QByteArray state;
        if (const QLabel* label = tabs.getWidget(i)) {
            QDataStream out(&state, QIODevice::WriteOnly);
            Vesk::Serialization::serialize(out, *label);
        } else {
            // A tab never opened passes on the bytes it was restored with, so saving does not
            // force its page to be built.
            state = w->property(kSerializeData).toByteArray();
        }
        records.append({id, tabs.tabText(i), state});
    }
    stream << qint32(records.size());
    for (const Record& r : qAsConst(records))
        stream << r.id << r.title << r.state;
    stream << qint32(tabs.currentIndex());
    return stream;
}

// Collects all the records before touching the tabs, so damaged data never leaves half a list
// behind. Each record then becomes a lazy tab, with the shown title reduced to the plain one.
QDataStream& operator>>(QDataStream& stream, TabWidget& tabs)
{
    struct Record
    {
        QString id;
        QString title;
        QByteArray state;
    };
    QList<Record> records;
    {
        // Read as Qt reads a list: a damaged list yields no records.
        const QDataStream::Status before = stream.status();
        // An error left by an earlier read would make all reads here fail, so it is put aside,
        // except inside a transaction, whose status must be kept.
        if (!stream.device() || !stream.device()->isTransactionStarted())
            stream.resetStatus();
        qint32 n = 0;
        stream >> n;
        // The loop ends at the first failed read, so a wrong, huge count stops at the end of the
        // data, and a negative one reads nothing.
        for (qint32 i = 0; i < n && stream.status() == QDataStream::Ok; ++i) {
            Record r;
            stream >> r.id >> r.title >> r.state;
            if (stream.status() != QDataStream::Ok) {
                records.clear();
                break;
            }
            records.append(r);
        }
        if (stream.status() != QDataStream::Ok)
            records.clear();
        if (before != QDataStream::Ok) {
            // setStatus does not replace an error already set, so the status is reset before the
            // earlier one is put back.
            stream.resetStatus();
            stream.setStatus(before);
        }
    }
    for (const Record& r : qAsConst(records))
        tabs.addNewLazyTabById(r.id, plainTitle(r.title), r.state);
    qint32 current = 0;
    stream >> current;
    // Set last, because each added tab made itself current in turn. A failed read gives 0, the
    // first tab.
    tabs.setCurrentIndex(current);
    return stream;
}

// Watches three kinds of object: the tab bar for middle clicks, the scroll button, and pending
// tabs for their first show event. Apart from a middle click that closes a tab, the events go on
// to their target.
bool TabWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched && watched == tabBar()) {
        if (event->type() == QEvent::MouseButtonRelease && tabsClosable()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Other buttons give -1, and so does a click beside the tabs; both fall through.
            const int index = mouse->button() == Qt::MiddleButton ? tabBar()->tabAt(mouse->pos()) : -1;
            if (index >= 0 && !isPlusTab(index)) {
                emit tabCloseRequested(index);
                return true;
            }
        }
        return false;
    }
    if (watched && watched == m_scrollButton) {
        // While the bar scrolls, the plus button sits in the corner.
        if (m_plusButtonVisibility && m_cornerPlusButton && m_inTabPlusButton) {
            if (event->type() == QEvent::Show) {
                m_cornerPlusButton->show();
                m_inTabPlusButton->hide();
            } else if (event->type() == QEvent::Hide) {
                m_cornerPlusButton->hide();
                m_inTabPlusButton->show();
            }
        }
        return false;
    }
    if (watched && event->type() == QEvent::Show) {
        // Tests whether the flag is set at all, so true and false both count as pending. The
        // filter is then removed, as a tab is initialised on one show only.
        if (watched->property(kLazyTab).isValid())
            initCurrentIndex(indexOf(qobject_cast<QWidget*>(watched)));
        watched->removeEventFilter(this);
    }
    return false;
}

// --- decorations, menus and close buttons

void TabWidget::setVisiblePlusButton(bool on)
{
    // Switching on twice adds no second plus tab: one is added only if the flag was off or the
    // last tab is not a plus tab.
    if (on) {
        if (!m_plusButtonVisibility || count() == 0 || !isPlusTab(count() - 1))
            addPlusButton();
        m_plusButtonVisibility = true;
        return;
    }
    const bool was = m_plusButtonVisibility;
    // Cleared before the plus tab is destroyed, or tabRemoved would find it missing and add it
    // again.
    m_plusButtonVisibility = false;
    if (was && count() > 0 && isPlusTab(count() - 1))
        destroyTab(count() - 1);
}

void TabWidget::setPlusButtonToolTip(const QString& tip)
{
    m_plusToolTip = tip;
    if (m_inTabPlusButton)
        m_inTabPlusButton->setToolTip(tip);
    if (m_cornerPlusButton)
        m_cornerPlusButton->setToolTip(tip);
}

// Sets up two plus buttons, of which one is meant to show at a time: one inside the last tab and
// one in the corner for a scrolling bar. The corner is made once and kept; the button in the tab
// is made anew with each plus tab.
void TabWidget::addPlusButton()
{
    if (!m_plusCorner) {
        m_plusCorner = new QWidget(this);
        m_plusCorner->setObjectName(QStringLiteral("AddWidget"));
        m_plusCorner->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
        m_plusCornerLayout = new QHBoxLayout();
        m_plusCornerLayout->setSpacing(0);
        m_plusCornerLayout->setContentsMargins(10, 0, 10, 2);
        m_cornerPlusButton = new QPushButton(this);
        m_cornerPlusButton->setObjectName(QStringLiteral("AddTab"));
        m_cornerPlusButton->setFixedSize(22, 20);
        m_cornerPlusButton->setStyleSheet(QLatin1String(kPlusStyle));
        m_plusCornerLayout->addWidget(m_cornerPlusButton);
        m_plusCorner->setLayout(m_plusCornerLayout);
        connect(m_cornerPlusButton, &QPushButton::clicked, this, &TabWidget::on_plusButtonClick);
    }
    // Qt holds one widget per corner, so this takes the place of the container that
    // createCornerWidget put there.
    setCornerWidget(m_plusCorner, Qt::TopRightCorner);
    m_cornerPlusButton->hide();

    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("AddTabBgWidget"));
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(10, 0, 5, 5);
    m_inTabPlusButton = new QPushButton(holder);
    m_inTabPlusButton->setObjectName(QStringLiteral("AddTabPlusButton"));
    m_inTabPlusButton->setFixedSize(22, 20);
    m_inTabPlusButton->setStyleSheet(QLatin1String(kPlusStyle));
    holderLayout->addWidget(m_inTabPlusButton);

    auto* plus = new QWidget();
    plus->setObjectName(QStringLiteral("AddTabPlusButton"));
    // Marked before addTab, because tabInserted would otherwise take this empty page for the
    // template or for a page to be moved.
    plus->setProperty(kTabPlusButton, true);
    const bool was = m_plusButtonVisibility;
    // Switched on for the insertion even when the caller has not set it yet, so that tabInserted
    // moves the choice off the new plus tab.
    m_plusButtonVisibility = true;
    addTab(plus, QString());
    m_plusButtonVisibility = was;

    const int last = count() > 0 ? count() - 1 : 0;
    QTabWidget::setTabText(last, QString());
    // A disabled tab cannot be chosen by a click, so only the button in it acts.
    setTabEnabled(last, false);
    // Set after disabling, so that the disabled tab leaves its button usable.
    tabBar()->setTabButton(last, QTabBar::RightSide, holder);
    connect(m_inTabPlusButton, &QPushButton::clicked, this, &TabWidget::on_plusButtonClick);
}

void TabWidget::on_plusButtonClick()
{
    const int index = addNewTab();
    setCurrentIndex(index);
    // Sent after the new tab is current, and also when no page could be made.
    emit plusButtonClick();
}

void TabWidget::on_CurrentChanged(int index)
{
    // With a count of 4 the plus tab is at 3; 3 is greater than 2, so tab 2 is chosen instead.
    // That choice calls this slot again with 2, which passes.
    if (m_plusButtonVisibility && count() > 1 && index > count() - 2)
        setCurrentIndex(count() - 2);
}

void TabWidget::addNavigationMenuButton()
{
    auto* corner = new QWidget(this);
    corner->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    auto* layout = new QHBoxLayout();
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 9, 0);
    m_navigationButton = new QPushButton(this);
    connect(m_navigationButton, &QPushButton::clicked, this, &TabWidget::on_ShowTabMenu);
    m_navigationButton->setFixedSize(22, 25);
    m_navigationButton->setProperty("veskStyleSheetType", QStringLiteral("TabMenuBtn"));
    layout->addWidget(m_navigationButton);
    corner->setLayout(layout);
    setCornerWidget(corner, Qt::TopLeftCorner);
}

int TabWidget::realTabCount() const
{
    return count() - (m_plusButtonVisibility ? 1 : 0);
}

void TabWidget::on_ShowTabMenu()
{
    // Styled before menuPlace asks for the size, which depends on the style sheet.
    styleMenus();
    // Submenus of the last opening go with their entries.
    for (QMenu* old : m_navigationMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    m_navigationMenu->clear();
    QMenu* target = m_navigationMenu;
    for (int i = 0; i < realTabCount(); ++i) {
        // Each further group of twenty hangs in the menu before it: of 45 tabs, 0 to 19 are in the
        // menu, 20 to 39 in its "More..." and 40 to 44 in a "More..." within that. All these
        // submenus are direct children of the navigation menu, which is what lets the cleaning
        // above find the nested ones.
        if (i > 0 && i % kTabsPerMenu == 0) {
            auto* more = new QMenu(vesk::tr("More..."), m_navigationMenu);
            target->addMenu(more);
            target = more;
        }
        auto* action = new QAction(tabText(i), m_navigationMenu);
        action->setData(i);
        connect(action, &QAction::triggered, this, &TabWidget::on_TabMenuTrigger);
        target->addAction(action);
    }
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        button = m_navigationButton;
    m_navigationMenu->exec(menuPlace(button, m_navigationMenu));
}

// Lines the menu up with the button's left edge, or with its right edge in a right-to-left layout,
// then pushes it inside the window. In a window from 0 to 999 a menu 200 wide under a button at
// 900 starts at 800. A menu wider than the window keeps to the window's left edge, as that limit
// is applied last.
QPoint TabWidget::menuPlace(const QWidget* button, QMenu* menu) const
{
    // Below the button and inside the window: a button at the window's end
    // opens its menu towards the middle, not past the edge.
    const QSize size = menu->sizeHint();
    const QRect frame = window()->geometry();
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    int left = isRightToLeft() ? below.x() + button->width() - size.width() : below.x();
    left = std::max(frame.left(), std::min(left, frame.right() + 1 - size.width()));
    return QPoint(left, below.y());
}

void TabWidget::on_TabMenuTrigger()
{
    // The number stored is the tab's index when the menu was opened; the entries are made again at
    // each opening.
    if (auto* action = qobject_cast<QAction*>(sender()))
        setCurrentIndex(action->data().toInt());
}

void TabWidget::on_TabContextMenuRequested(QPoint pos)
{
    styleMenus();
    const int i = tabBar()->tabAt(pos);
    // The tab clicked becomes the current one, since the menu's actions work on the current tab.
    // The plus tab is left out.
    if (!m_plusButtonVisibility || i < count() - 1)
        setCurrentIndex(i);
    // With a single real tab there is nothing to move to and no other to close, so the menu
    // normally stays away.
    if (count() <= 1 || (m_plusButtonVisibility && count() <= 2)) {
        // The one tab of a widget that may be left without tabs can still
        // be closed from its menu.
        if (count() == 1 && !m_plusButtonVisibility && !m_remainLastTab && i == 0 && tabsClosable()) {
            m_closeAction->setEnabled(m_firstTabCloseButtonShown);
            m_closeOthersAction->setEnabled(false);
            m_nextAction->setEnabled(false);
            m_previousAction->setEnabled(false);
            m_contextMenu->exec(tabBar()->mapToGlobal(pos));
        }
        return;
    }
    m_closeOthersAction->setEnabled(true);
    if (m_plusButtonVisibility) {
        // With a count of 4 and the plus tab at 3, the real tabs are 0 to 2: next is offered for 0
        // and 1, previous for 1 and 2.
        m_previousAction->setEnabled(i != 0 && i != count() - 1);
        m_nextAction->setEnabled(i < count() - 2);
    } else {
        m_previousAction->setEnabled(i != 0);
        m_nextAction->setEnabled(i != count() - 1);
        m_closeAction->setEnabled(i != 0 ? true : m_firstTabCloseButtonShown);
    }
    m_contextMenu->exec(tabBar()->mapToGlobal(pos));
}

void TabWidget::on_closeCurrentTab()
{
    emit tabCloseRequested(currentIndex());
}

// Moves the current tab to the front, or behind a first tab that must remain, and closes the
// others from the end, so that the indices still to come stay right. With a count of 5, the plus
// tab at 4 and tab 2 current, it moves to 0 and then 3, 2 and 1 are closed.
void TabWidget::on_CloseOtherTab()
{
    const int current = currentIndex();
    const int keep = m_remainFirstTab && current >= 1 ? 1 : 0;
    const int last = m_plusButtonVisibility ? count() - 2 : count() - 1;
    if (count() - 1 - (m_plusButtonVisibility || keep == 1 ? 1 : 0) <= 0)
        return;
    tabBar()->moveTab(current, keep);
    for (int i = last; i >= keep + 1; --i)
        emit tabCloseRequested(i);
}

void TabWidget::on_CloseAllTab()
{
    // Counts down so that a removal does not shift the tabs still to be closed. Each request
    // passes on_tabClose, which may refuse it.
    for (int i = m_plusButtonVisibility ? count() - 2 : count() - 1; i >= 0; --i)
        emit tabCloseRequested(i);
}

void TabWidget::on_GoToNextTab()
{
    // Stops at the last real tab; without a plus tab the bar itself ignores an index past the end.
    if (m_plusButtonVisibility && currentIndex() == count() - 2)
        return;
    tabBar()->setCurrentIndex(tabBar()->currentIndex() + 1);
}

void TabWidget::on_GoToPrevTab()
{
    tabBar()->setCurrentIndex(tabBar()->currentIndex() - 1);
}

void TabWidget::createCornerWidget()
{
    // Built once, by the constructor. The corner plus button uses the same top right corner and
    // takes it over when it is added.
    if (m_relationCorner)
        return;
    m_relationCorner = new ContainerWidget(this);
    m_relationCorner->setObjectName(QStringLiteral("container"));
    m_relationCorner->setAcceptParentBuddy(false);
    auto* layout = new QHBoxLayout(m_relationCorner);
    layout->setObjectName(QStringLiteral("horizontalLayout_12"));
    layout->setSpacing(6);
    layout->setContentsMargins(5, 0, 5, 8);
    m_viewStateButton = new QPushButton(m_relationCorner);
    m_viewStateButton->setObjectName(QStringLiteral("RelationViewState_Btn"));
    m_viewStateButton->setCheckable(true);
    m_viewStateButton->setChecked(false);
    m_viewStateButton->setProperty("veskBorder", QStringLiteral("upDownArrow"));
    m_relationCloseButton = new QPushButton(m_relationCorner);
    m_relationCloseButton->setObjectName(QStringLiteral("RelationClose_Btn"));
    m_relationCloseButton->setProperty("veskBorder", QStringLiteral("relatedClose"));
    layout->addWidget(m_viewStateButton);
    layout->addWidget(m_relationCloseButton);
    setCornerWidget(m_relationCorner, Qt::TopRightCorner);
}

void TabWidget::setCornerCloseButtonVisibility(bool visible)
{
    m_cornerCloseButtonVisibility = visible;
    if (!m_relationCorner)
        createCornerWidget();
    m_viewStateButton->setVisible(visible);
    m_relationCloseButton->setVisible(visible);
}

void TabWidget::setRemainLastTab(bool remain)
{
    m_remainLastTab = remain;
}

void TabWidget::setRemainFirstTab(bool remain)
{
    m_remainFirstTab = remain;
}

void TabWidget::updateCloseButtonStyle()
{
    // Skipped while hidden; showEvent makes up for it.
    if (!isVisible())
        return;
    // A lone tab shows its close button only where closing it leaves the
    // widget without tabs rather than putting a new one in its place.
    const bool shown = count() >= 2 || m_plusButtonVisibility || !m_remainLastTab;
    const QString style = QLatin1String(shown ? kCloseShown : kCloseHidden);
    // Setting a style sheet polishes the bar again even if the text is the same, so it is compared
    // first.
    if (tabBar()->styleSheet() != style)
        tabBar()->setStyleSheet(style);
}

void TabWidget::checkTabToolTip()
{
    for (int i = 0; i < count(); ++i) {
        QWidget* button = tabButtonOf(tabBar(), i);
        // The test by class name picks out Qt's own close buttons and leaves the holder of the
        // plus button without this tip.
        if (button && button->inherits("CloseButton"))
            button->setToolTip(vesk::tr("Close Tab"));
    }
}

void TabWidget::setfirstTabCloseButtonVisible(bool visible)
{
    if (count() == 0 || !tabBar())
        return;
    QWidget* button = tabButtonOf(tabBar(), 0);
    if (!button || !button->inherits("CloseButton"))
        return;
    button->setVisible(visible);
    // Remembered for the context menu, which offers Close on the first tab only while its button
    // is shown. It changes only when there is such a button.
    m_firstTabCloseButtonShown = visible;
}

void TabWidget::setDynamicObjectsText()
{
    m_closeAction->setText(vesk::tr("Close"));
    m_closeOthersAction->setText(vesk::tr("Close All But This"));
    m_nextAction->setText(vesk::tr("Go To Next"));
    m_previousAction->setText(vesk::tr("Go To Previous"));
    const Qt::LayoutDirection direction = QLocale().textDirection();
    m_navigationMenu->setLayoutDirection(direction);
    m_contextMenu->setLayoutDirection(direction);
    // Menus styled before are styled again for the new direction; those never opened wait for
    // their first opening.
    if (m_menusStyled) {
        m_menusStyled = false;
        styleMenus();
    }
    checkTabToolTip();
}

void TabWidget::styleMenus()
{
    // The menus' sheets hold the application's whole sheet, parsed again at
    // each polish of the tab widget's children: they are set when a menu is
    // first opened, before it is measured.
    if (m_menusStyled)
        return;
    m_menusStyled = true;
    const Qt::LayoutDirection direction = QLocale().textDirection();
    MenuSettings::setMenuDirectionStylesheet(m_navigationMenu, direction, CheckMenu, true);
    MenuSettings::setMenuDirectionStylesheet(m_contextMenu, direction, CheckMenu, true);
}

void TabWidget::showEvent(QShowEvent* event)
{
    QTabWidget::showEvent(event);
    updateCloseButtonStyle();
    emit widgetVisibilityChanged(true);
}

void TabWidget::hideEvent(QHideEvent* event)
{
    QTabWidget::hideEvent(event);
    emit widgetVisibilityChanged(false);
}

void TabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setDynamicObjectsText();
    QTabWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
