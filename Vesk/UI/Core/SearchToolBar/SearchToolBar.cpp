/*
 * Shows the choices of a search as a row of menu buttons and writes what the user picks back into
 * m_query. The setters store UI and query settings and then call update(), which rebuilds the
 * menus from both. A picked entry reaches its slot through an ActionGroup; the slot changes a copy
 * of m_query and passes it to applyQuerySettings(), which stores it, updates the default button
 * and emits querySettingsChanged() if the data differ. The domain menu works otherwise: it is
 * built once, refilled when shown or when its model changes, and its entries report through a
 * callback to domainActionTriggered().
 */
#include "Vesk/UI/Core/SearchToolBar/SearchToolBar.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/models/Roles.h"
#include "core/settings/Settings.h"
#include "Vesk/UI/Core/ActionGroup/ActionGroup.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vesk::UI::Core {

namespace {

using Vesk::UI::Search::UiSettings;

struct Accuracy
{
    int value;
    quint8 tokenFilter;
    const char* text;
};

// The accuracy entries and the kind of form each needs in the index.
const Accuracy kAccuracies[] = {
    {0, 3, "Search Decorated Words"}, {1, 2, "Search Exact Words"}, {2, 1, "Search Exact Letters"}};

QString translated(const QString& text)
{
    return vesk::tr(text.toUtf8().constData());
}

// One action per (name, label, selected) entry, in a group that behaves as
// the UI settings say, with the button showing the checked entries.
struct Entry
{
    QString name;
    QString label;
    bool selected;
};

// Adds the actions in the order of the entries and adds nothing else to the menu. The slots depend
// on this: they pair action k with item k of the settings. The caller empties the menu first and
// gets the group back in groupOut to connect its own slot.
QList<QAction*> fillCheckMenu(QWidget* owner, QMenu* menu, QPushButton* button, const QList<Entry>& entries,
                              bool multiSelection, const QString& masterItem, ActionGroup** groupOut)
{
    auto* group = new ActionGroup(owner);
    group->setExclusive(!multiSelection);
    group->setOneActiveAtLeast(true);
    group->setButton(button);
    QList<QAction*> actions;
    for (const Entry& entry : entries) {
        auto* action = new QAction(translated(entry.label), owner);
        action->setCheckable(true);
        action->setData(entry.name);
        action->setChecked(entry.selected);
        if (entry.name == masterItem)
            group->addMasterAction(action);
        else
            group->addAction(action);
        menu->addAction(action);
        actions << action;
    }
    *groupOut = group;
    return actions;
}

QStringList checkedNames(QMenu* menu)
{
    QStringList names;
    // A menu not yet made gives an empty list. Call this before the menu is cleared, since its
    // checked actions are the record of the choice.
    if (menu)
        for (QAction* action : menu->actions())
            if (action->isChecked())
                names << action->data().toString();
    return names;
}

} // namespace

SearchToolBar::SearchToolBar(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SearchToolBar"));
    resize(642, 21);
    setProperty("veskStyleSheetType", QString());
    auto* root = new QVBoxLayout(this);
    root->setObjectName(QStringLiteral("verticalLayout"));
    root->setSpacing(0);
    root->setContentsMargins(0, 0, 0, 0);
    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("toolBGWidget"));
    // The bar is 21 pixels high and its buttons need at least 20, so the layouts inside it can
    // have no vertical margins.
    background->setFixedHeight(21);
    root->addWidget(background);
    auto* row = new QHBoxLayout(background);
    row->setObjectName(QStringLiteral("horizontalLayout_7"));
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    m_inner = new QWidget(background);
    m_inner->setObjectName(QStringLiteral("toolBgWidgetInner"));
    m_inner->setStyleSheet(QStringLiteral("QPushButton{\n  padding:0 10px;\n}"));
    auto* inner = new QHBoxLayout(m_inner);
    inner->setObjectName(QStringLiteral("horizontalLayout_10"));
    inner->setSpacing(6);
    inner->setContentsMargins(inner->contentsMargins().left(), 0, inner->contentsMargins().right(), 0);
    auto makeButton = [this](QWidget* parent, const char* name) {
        auto* button = new QPushButton(parent);
        button->setObjectName(QLatin1String(name));
        button->setMinimumHeight(20);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        button->setProperty("veskStyleSheetType", QStringLiteral("veskPushButton"));
        return button;
    };
    m_defaultBtn = makeButton(m_inner, "toolDefaultBtn");
    m_sortBtn = makeButton(m_inner, "btnToolSearchOrder");
    m_accuracyBtn = makeButton(m_inner, "toolSearchAccuracyBtn");
    m_partsBtn = makeButton(m_inner, "toolSearchPartsBtn");
    m_fieldsBtn = makeButton(m_inner, "toolAllTypesBtn");
    m_domainBtn = makeButton(m_inner, "btnToolDomainFilter");
    for (QPushButton* button : {m_defaultBtn, m_sortBtn, m_accuracyBtn, m_partsBtn, m_fieldsBtn, m_domainBtn})
        inner->addWidget(button);
    row->addWidget(m_inner);
    row->addStretch();
    m_showBtn = makeButton(background, "showToolBtn");
    m_showBtn->setCheckable(true);
    m_showBtn->setProperty("veskStyleSheetType", QStringLiteral("veskShowToolBtn"));
    row->addWidget(m_showBtn);
    // clicked() comes from a click and not from setChecked(), so setToolBarExpanded() can set the
    // button without calling expandToolbar() again.
    connect(m_showBtn, &QPushButton::clicked, this, &SearchToolBar::expandToolbar);
    connect(m_defaultBtn, &QPushButton::clicked, this, &SearchToolBar::resetToDefaultSettings);
    translateForm();

    m_ui.toolBarState = 1;
    m_inner->hide();
    m_showBtn->setChecked(false);
    // Nothing to choose until settings arrive.
    for (QPushButton* button : {m_sortBtn, m_accuracyBtn, m_partsBtn, m_fieldsBtn, m_domainBtn})
        button->hide();
    m_defaultBtn->setEnabled(false);
}

SearchToolBar::~SearchToolBar() = default;

// Puts the fixed captions on the buttons, over the text of the current choice. After a change of
// language update() has to follow, as the menus then write their choices back.
void SearchToolBar::translateForm()
{
    setWindowTitle(QCoreApplication::translate("SearchToolBar", "Widget"));
    m_defaultBtn->setText(QCoreApplication::translate("SearchToolBar", "default"));
    m_sortBtn->setText(QCoreApplication::translate("SearchToolBar", "Sort"));
    m_accuracyBtn->setText(QCoreApplication::translate("SearchToolBar", "Accuracy"));
    m_partsBtn->setText(QCoreApplication::translate("SearchToolBar", "Parts"));
    m_fieldsBtn->setText(QCoreApplication::translate("SearchToolBar", "Item For Search"));
    m_domainBtn->setText(QCoreApplication::translate("SearchToolBar", "all books"));
    m_showBtn->setText(QCoreApplication::translate("SearchToolBar", "show tools"));
}

// Makes the menu at the first call and returns the same one afterwards. The QPointer falls back to
// null if the menu is deleted, and a new one is then made. The bar is its parent because setMenu()
// does not take ownership.
QMenu* SearchToolBar::menu(QPointer<QMenu>& menu, QPushButton* button)
{
    if (!menu) {
        menu = new QMenu(this);
        const Qt::LayoutDirection direction = QLocale().textDirection();
        menu->setLayoutDirection(direction);
        setMenuSheetWhenShown(menu, lineEditMenuStyleSheet(direction));
        button->setMenu(menu);
    }
    return menu;
}

bool SearchToolBar::applyQuerySettings(const QuerySettings& settings)
{
    // Compared before m_query is overwritten. The new settings are stored even when the data are
    // equal, because isDataEqual() passes over the domain's id and title and the callbacks: a new
    // id with the same filter is kept but not announced.
    const bool changed = !m_query.isDataEqual(settings);
    m_query = settings;
    m_defaultBtn->setEnabled(!m_default.isDataEqual(m_query));
    if (changed)
        emit querySettingsChanged(m_query);
    return changed;
}

void SearchToolBar::setSettings(const UiSettings& uiSettings, const QuerySettings& querySettings)
{
    m_ui = uiSettings;
    applyQuerySettings(querySettings);
    update(false);
}

void SearchToolBar::setUiSettings(const UiSettings& uiSettings)
{
    m_ui = uiSettings;
    update(false);
}

void SearchToolBar::setQuerySettings(const QuerySettings& settings)
{
    if (applyQuerySettings(settings))
        update(false);
}

void SearchToolBar::resetToDefaultSettings()
{
    if (applyQuerySettings(m_default))
        update(false);
}

// The defaults serve more than the default button: offeredAccuracies() reads their analyzer, so
// the menus are rebuilt here too.
void SearchToolBar::setDefaultQuerySettings(const QuerySettings& settings)
{
    m_default = settings;
    m_defaultBtn->setEnabled(!m_default.isDataEqual(m_query));
    update(false);
}

void SearchToolBar::setToolBarExpanded(bool expanded)
{
    m_inner->setVisible(expanded);
    m_showBtn->setChecked(expanded);
}

void SearchToolBar::expandToolbar(bool checked)
{
    // Opening gives 2, closing gives 1. The state is kept in m_ui so that the next update() does
    // not undo the click.
    m_ui.toolBarState = 1 + (checked ? 1 : 0);
    setToolBarExpanded(checked);
}

// With keep set, the field and filter menus tick again what was ticked before the rebuild, and the
// accuracy menu takes its old choice; otherwise m_query decides. This method hides
// QWidget::update(), so a repaint from inside the class needs the qualified name.
void SearchToolBar::update(bool keep)
{
    switch (m_ui.toolBarState) {
    case 0:
        m_ui.toolBarState = 1;
        setToolBarExpanded(false);
        m_showBtn->hide();
        break;
    case 1:
        setToolBarExpanded(false);
        break;
    case 2:
        setToolBarExpanded(true);
        break;
    default:
        break;
    }
    createQueryFieldMenu(keep);
    createSortMenu(keep);
    createDomainMenu(keep);
    createFilterFieldMenu(keep);
    createAccuracyMenu(keep);
    // Comes last, because the menus it turns are made by the calls above.
    setDirection(QLocale().textDirection());
}

void SearchToolBar::createQueryFieldMenu(bool keep)
{
    const QStringList remembered = keep ? checkedNames(m_queryFieldMenu) : QStringList();
    const auto& items = m_query.queryField.items;
    m_fieldsBtn->setVisible(!items.isEmpty() && m_ui.queryField.visible);
    QMenu* fieldMenu = menu(m_queryFieldMenu, m_fieldsBtn);
    fieldMenu->clear();
    QList<Entry> entries;
    for (const auto& item : items)
        entries << Entry{item.name, item.label, item.selected};
    ActionGroup* group = nullptr;
    const QList<QAction*> actions =
        fillCheckMenu(this, fieldMenu, m_fieldsBtn, entries, m_ui.queryField.multiSelection,
                      m_ui.queryField.masterItem, &group);
    connect(group, &ActionGroup::triggered, this, &SearchToolBar::onQueryFieldActionTriggered);
    if (keep)
        for (QAction* action : actions)
            if (remembered.contains(action->data().toString())) {
                // setChecked() does not emit triggered(), so the signal is sent by hand for those
                // who listen to it.
                action->setChecked(true);
                emit action->triggered(false);
            }
    m_fieldsBtn->setText(group->checkedText());
}

void SearchToolBar::onQueryFieldActionTriggered()
{
    QuerySettings copy = m_query;
    const QList<QAction*> actions = m_queryFieldMenu->actions();
    // Reads back each action and not just the one picked, because in an exclusive group a click
    // also unticks another entry. Positions match as fillCheckMenu() laid them out, and the double
    // bound covers lists of different length.
    for (int k = 0; k < actions.size() && k < copy.queryField.items.size(); ++k)
        copy.queryField.items[k].selected = actions.at(k)->isChecked();
    applyQuerySettings(copy);
}

void SearchToolBar::createFilterFieldMenu(bool keep)
{
    const QStringList remembered = keep ? checkedNames(m_filterFieldMenu) : QStringList();
    bool anyVisible = false;
    for (const auto& entry : m_ui.fieldFilters)
        anyVisible = anyVisible || entry.visible;
    // first() needs a list that is not empty, so the method stops here when either side has no
    // filter. Below, just the first filter gets a menu in this bar.
    if (m_query.fieldFilters.isEmpty() || m_ui.fieldFilters.isEmpty() || !anyVisible) {
        m_partsBtn->hide();
        return;
    }
    const auto& uiFilter = m_ui.fieldFilters.first();
    m_partsBtn->setVisible(uiFilter.visible);
    QMenu* filterMenu = menu(m_filterFieldMenu, m_partsBtn);
    filterMenu->clear();
    QList<Entry> entries;
    for (const auto& value : m_query.fieldFilters.first().values)
        entries << Entry{value.name, value.label, value.selected};
    ActionGroup* group = nullptr;
    const QList<QAction*> actions = fillCheckMenu(this, filterMenu, m_partsBtn, entries,
                                                  uiFilter.multiSelection, uiFilter.masterItem, &group);
    connect(group, &ActionGroup::triggered, this, &SearchToolBar::onFilterFieldActionTriggered);
    if (keep)
        for (QAction* action : actions)
            if (remembered.contains(action->data().toString())) {
                action->setChecked(true);
                emit action->triggered(false);
            }
    m_partsBtn->setText(group->checkedText());
}

void SearchToolBar::onFilterFieldActionTriggered()
{
    QuerySettings copy = m_query;
    if (copy.fieldFilters.isEmpty())
        return;
    auto& values = copy.fieldFilters.first().values;
    const QList<QAction*> actions = m_filterFieldMenu->actions();
    for (int k = 0; k < actions.size() && k < values.size(); ++k)
        values[k].selected = actions.at(k)->isChecked();
    applyQuerySettings(copy);
}

// The choice is the index in m_query, so there is nothing to remember from the old menu.
void SearchToolBar::createSortMenu(bool)
{
    const auto& items = m_query.sort.items;
    m_sortBtn->setVisible(!items.isEmpty() && m_ui.sort.visible);
    m_sortBtn->setText(translated(m_ui.sort.title));
    QMenu* sortMenu = menu(m_sortMenu, m_sortBtn);
    sortMenu->clear();
    auto* group = new ActionGroup(this);
    group->setExclusive(true);
    group->setButton(m_sortBtn);
    for (int i = 0; i < items.size(); ++i) {
        auto* action = new QAction(translated(items.at(i).label), this);
        action->setCheckable(true);
        action->setData(items.at(i).name);
        group->addAction(action);
        sortMenu->addAction(action);
        // DEFAULT_SORT is -1 and matches no position, so nothing is ticked and the button keeps
        // the title. With index 1 the second item is ticked and its label replaces the title.
        if (i == m_query.sort.index) {
            action->setChecked(true);
            m_sortBtn->setText(action->text());
        }
    }
    connect(group, &ActionGroup::triggered, this, &SearchToolBar::onSortActionTriggered);
}

void SearchToolBar::onSortActionTriggered(QAction* action)
{
    QuerySettings copy = m_query;
    for (int i = 0; i < copy.sort.items.size(); ++i) {
        if (copy.sort.items.at(i).name == action->data().toString()) {
            copy.sort.index = i;
            break;
        }
    }
    applyQuerySettings(copy);
}

// Reads the default analyzer, so the offer does not change with the user's query. Value 0 also
// needs the file at getDecoratedWords_RootsDbPath(). With token filters 1, 2 and 3 but no such
// file, the result is the values 1 and 2.
QList<QPair<int, QString>> SearchToolBar::offeredAccuracies() const
{
    const auto& filters = m_default.analyzer.defaultAnalyzerType.tokenFilters;
    const bool wordsRoots = QFile::exists(Settings::getDecoratedWords_RootsDbPath());
    QList<QPair<int, QString>> offered;
    for (const Accuracy& accuracy : kAccuracies)
        if (filters.contains(Vesk::Search::TokenFilter(accuracy.tokenFilter)) &&
            (accuracy.value != 0 || wordsRoots))
            offered << qMakePair(accuracy.value, QString::fromLatin1(accuracy.text));
    return offered;
}

void SearchToolBar::createAccuracyMenu(bool keep)
{
    int remembered = 0;
    if (m_accuracyMenu)
        for (QAction* action : m_accuracyMenu->actions())
            if (action->isChecked())
                remembered = action->data().toInt();
    QMenu* accuracyMenu = menu(m_accuracyMenu, m_accuracyBtn);
    accuracyMenu->clear();
    auto* group = new ActionGroup(this);
    group->setExclusive(true);
    group->setButton(m_accuracyBtn);
    connect(group, &ActionGroup::triggered, this, &SearchToolBar::onSearchAccuracyActionTriggered);
    QAction* chosen = nullptr;
    const int wanted = keep ? remembered : m_query.accuracy;
    for (const auto& entry : offeredAccuracies()) {
        auto* action = new QAction(vesk::tr(entry.second.toUtf8().constData()), this);
        action->setCheckable(true);
        action->setData(entry.first);
        group->addAction(action);
        accuracyMenu->addAction(action);
        if (entry.first == wanted && !chosen)
            chosen = action;
    }
    // The wanted value may not be on offer. If 0 is wanted and 1 and 2 are offered, 1 is taken.
    if (!chosen && !accuracyMenu->actions().isEmpty())
        chosen = accuracyMenu->actions().first();
    m_accuracyBtn->setVisible(accuracyMenu->actions().size() > 1);
    if (chosen) {
        chosen->setChecked(true);
        m_accuracyBtn->setText(chosen->text());
        // Sent by hand, as setChecked() does not emit it: the accuracy taken can differ from the
        // one in m_query, and onSearchAccuracyActionTriggered() is what stores it. That slot must
        // therefore be connected before this point.
        emit chosen->triggered(true);
    }
}

void SearchToolBar::onSearchAccuracyActionTriggered(QAction* action)
{
    QuerySettings copy = m_query;
    copy.accuracy = action->data().toInt();
    applyQuerySettings(copy);
}

void SearchToolBar::createDomainMenu(bool)
{
    const auto& domain = m_query.domainFilter;
    if (!domain.model || !domain.fillMenu) {
        m_domainBtn->hide();
        return;
    }
    m_domainBtn->setVisible(m_ui.domainFilter.visible);
    if (m_query.domainFilter.id.isEmpty())
        m_query.domainFilter.id = UiSettings::DomainFilter::allId();
    // The connections are made along with the menu. Making them at each update() would run refresh
    // several times for one change of the model.
    if (!m_domainMenu) {
        QMenu* domainMenu = menu(m_domainMenu, m_domainBtn);
        connect(domainMenu, &QMenu::aboutToShow, this, &SearchToolBar::refillDomainMenu);
        QAbstractItemModel* model = domain.model;
        // Refills first, because setCurrentDomain() searches the actions of the menu. The id is
        // read when the model changes, not when the lambda is made.
        auto refresh = [this] {
            refillDomainMenu();
            setCurrentDomain(m_query.domainFilter.id);
        };
        connect(model, &QAbstractItemModel::dataChanged, this, refresh);
        connect(model, &QAbstractItemModel::rowsRemoved, this, refresh);
        connect(model, &QAbstractItemModel::modelReset, this, refresh);
        connect(model, &QAbstractItemModel::rowsInserted, this, refresh);
        if (ApplicationController* controller = ApplicationController::instance())
            connect(controller, &ApplicationController::searchIndexUpdated, this,
                    [this] { setCurrentDomain(m_query.domainFilter.id); });
        refillDomainMenu();
    }
    setCurrentDomain(m_query.domainFilter.id);
}

void SearchToolBar::refillDomainMenu()
{
    const auto& domain = m_query.domainFilter;
    // Calling an empty std::function throws, and this also runs as a slot, when the settings may
    // have changed since it was connected.
    if (!m_domainMenu || !domain.fillMenu || !domain.model)
        return;
    domain.fillMenu(
        m_domainMenu, domain.model, [this](QAction* action) { domainActionTriggered(action, true); },
        domain.id);
}

void SearchToolBar::onDomainActionTriggered(QAction* action)
{
    domainActionTriggered(action, true);
}

// Applies one entry of the domain menu. With reuse true, the title and hint come fresh from
// filterFromDomain. With false, which setCurrentDomain() passes for a custom domain, the callback
// is handed the old filter through hint and the old title is kept.
void SearchToolBar::domainActionTriggered(QAction* action, bool reuse)
{
    QuerySettings copy = m_query;
    const QVariant data = action->data();
    // An entry carries either a model index, whose id is read from the model, or a plain string
    // that is the id itself.
    const QModelIndex index = data.value<QModelIndex>();
    const QString id = data.canConvert<QModelIndex>() && index.isValid() && copy.domainFilter.model
                           ? index.data(IdRole).toString()
                           : data.toString();
    const QString previousFilter = copy.domainFilter.filter;
    const QString previousTitle = copy.domainFilter.title;
    copy.domainFilter.id = id;
    QString title;
    QString hint = reuse ? QString() : previousFilter;
    QString filter;
    if (copy.domainFilter.filterFromDomain)
        filter = copy.domainFilter.filterFromDomain(copy.domainFilter.model, data, this, &title, &hint);
    if (!reuse)
        title = previousTitle;
    // A custom choice the user cancelled changes nothing.
    if (id == UiSettings::DomainFilter::customId() && title.isEmpty())
        return;
    // Comes after the return above, so a cancelled choice sends no hint, and before
    // querySettingsChanged().
    emit domainHintChanged(hint);
    copy.domainFilter.filter = filter;
    if (id == UiSettings::DomainFilter::customId()) {
        copy.domainFilter.title = title;
        m_domainBtn->setText(title);
    } else {
        m_domainBtn->setText(action->text());
    }
    applyQuerySettings(copy);
}

// Finds the entry with this id and applies it as if it were picked. If the id is gone, for example
// after its row was removed, "All" is tried instead; that second call cannot recurse further,
// because the last test fails for "All".
void SearchToolBar::setCurrentDomain(const QString& id)
{
    if (!m_domainMenu)
        return;
    m_query.domainFilter.id = id;
    QList<QAction*> actions;
    // Looks one level into submenus: an action that opens one is replaced by the actions inside
    // it.
    for (QAction* action : m_domainMenu->actions()) {
        if (action->menu())
            actions << action->menu()->actions();
        else
            actions << action;
    }
    for (QAction* action : actions) {
        const QVariant data = action->data();
        const QModelIndex index = data.value<QModelIndex>();
        const bool isIndex = data.canConvert<QModelIndex>() && index.isValid();
        const QString key = isIndex ? index.data(IdRole).toString() : data.toString();
        if (!isIndex && key != UiSettings::DomainFilter::allId() &&
            key != UiSettings::DomainFilter::customId())
            continue;
        if (key == id) {
            action->setChecked(true);
            // m_query already holds the id, so the second argument is false for a custom domain
            // and true for another one.
            domainActionTriggered(action, m_query.domainFilter.id != UiSettings::DomainFilter::customId());
            m_ui.toolBarState = 2;
            setToolBarExpanded(true);
            return;
        }
    }
    if (id != UiSettings::DomainFilter::allId())
        setCurrentDomain(UiSettings::DomainFilter::allId());
}

void SearchToolBar::setDirection(Qt::LayoutDirection direction)
{
    // The bar's order is laid out for a right-to-left interface and mirrored
    // in a left-to-right one; its menu buttons put their arrows on the
    // language's side.
    setLayoutDirection(direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
    // Each button gets its own direction, or it would inherit the mirrored one of the bar. For a
    // left-to-right language the bar is right-to-left and its buttons are left-to-right.
    for (QPushButton* button : {m_sortBtn, m_accuracyBtn, m_partsBtn, m_fieldsBtn, m_domainBtn})
        button->setLayoutDirection(direction);
    for (QMenu* each : {m_sortMenu.data(), m_queryFieldMenu.data(), m_domainMenu.data(),
                        m_filterFieldMenu.data(), m_accuracyMenu.data()}) {
        if (!each)
            continue;
        each->setLayoutDirection(direction);
        // Each change of settings comes here; a menu parses the sheet again
        // when it is set, so it is set only when changed.
        setMenuSheetWhenShown(each, lineEditMenuStyleSheet(direction));
    }
}

void SearchToolBar::changeEvent(QEvent* event)
{
    // The order matters: the fixed captions go on first, then the domain entries are refilled, and
    // update(true) writes the current choices over the captions while keeping what was ticked.
    if (event->type() == QEvent::LanguageChange) {
        translateForm();
        if (m_domainMenu && m_query.domainFilter.fillMenu)
            refillDomainMenu();
        update(true);
        setDirection(QLocale().textDirection());
    }
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
