// The search tool bar: its menus over the query settings, the default
// button, the accuracy entries, and the domain choice.
#include "core/models/Roles.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/ActionGroup/ActionGroup.h"
#include "Vesk/UI/Core/SearchToolBar/SearchToolBar.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>

using Vesk::UI::Core::SearchToolBar;
using Vesk::UI::Search::QuerySettings;
using Vesk::UI::Search::UiSettings;


namespace {

// Works the search tool bar through its child buttons and their menus, then reads the outcome from
// querySettings(), uiSettings(), the button texts and the signals. Settings go in through the
// setters, which rebuild or hide the buttons; triggering a menu action changes the bar's own copy
// and reports it. Spies are attached after the first setup, so that they count only what a test
// does later. One test exercises the action group on its own, and the domain test supplies its own
// menu filler and filter function.
QPushButton* button(const SearchToolBar& bar, const char* name)
{
    return bar.findChild<QPushButton*>(QLatin1String(name));
}

// One accuracy entry (exact words) is offered and chosen, so that the
// accuracy menu changes nothing by itself.
QuerySettings withFields(const QStringList& names)
{
    QuerySettings settings;
    settings.analyzer.defaultAnalyzerType.tokenFilters = {Vesk::Search::TokenFilter(2)};
    // The single filter offered above stands for accuracy 1, as singleAccuracyIsAppliedHidden
    // shows. With any other value here the bar would replace it, and the settings would differ
    // from those passed in.
    settings.accuracy = 1;
    for (const QString& name : names) {
        QuerySettings::QueryField::QueryFieldItem item;
        item.name = name;
        item.label = name;
        // The first name becomes the selected one. With an empty list the loop body does not run,
        // so first() is not called on it.
        item.selected = name == names.first();
        settings.queryField.items << item;
    }
    return settings;
}

// Reads the data of the checked actions and not their visible text, in menu order.
QStringList checked(QMenu* menu)
{
    QStringList names;
    for (QAction* action : menu->actions())
        if (action->isChecked())
            names << action->data().toString();
    return names;
}

} // namespace

class TestSearchToolBar : public QObject
{
    Q_OBJECT
private slots:
    // A QSignalSpy keeps signal arguments as QVariant, which needs the type to be known to the
    // meta-object system.
    void initTestCase() { qRegisterMetaType<QuerySettings>(); }

    void actionGroupRules()
    {
        Vesk::UI::Core::ActionGroup group;
        QPushButton shown;
        group.setButton(&shown);
        QList<QAction*> actions;
        for (const char* text : {"all", "a", "b"}) {
            auto* action = new QAction(QString::fromLatin1(text), &group);
            action->setCheckable(true);
            actions << action;
        }
        // The master stands for "everything": choosing it clears the others, and choosing another
        // clears it.
        group.addMasterAction(actions[0]);
        group.addAction(actions[1]);
        group.addAction(actions[2]);
        group.setExclusive(false);
        // Several actions may be checked together, but the last checked one cannot be cleared.
        group.setOneActiveAtLeast(true);
        QSignalSpy triggered(&group, &Vesk::UI::Core::ActionGroup::triggered);
        actions[0]->trigger();
        actions[1]->trigger();
        QVERIFY(!actions[0]->isChecked());
        actions[2]->trigger();
        QCOMPARE(shown.text(), QStringLiteral("a, b"));
        // Unchecks "a", which is allowed because "b" is still checked; the next trigger would
        // leave none and is turned back.
        actions[1]->trigger();
        actions[2]->trigger(); // the last one stays
        QVERIFY(actions[2]->isChecked());
        // Five triggers have run and four were reported: an uncheck that is turned back raises no
        // signal.
        QCOMPARE(triggered.size(), 4);
        actions[0]->trigger();
        QVERIFY(actions[0]->isChecked() && !actions[2]->isChecked());
        actions[0]->trigger(); // the master cannot be unchecked
        QVERIFY(actions[0]->isChecked());
    }

    void fieldsButtonFollowsItems()
    {
        SearchToolBar bar;
        UiSettings ui;
        bar.setSettings(ui, withFields({"One"}));
        // isHidden() is used because the bar itself is not shown; isVisible() would be false for
        // its children in any case.
        QVERIFY(!button(bar, "toolAllTypesBtn")->isHidden());
        bar.setSettings(ui, QuerySettings());
        QVERIFY(button(bar, "toolAllTypesBtn")->isHidden());
        // The ui switch wins over the items: the button stays hidden although there is one to
        // offer.
        ui.queryField.visible = false;
        bar.setSettings(ui, withFields({"One"}));
        QVERIFY(button(bar, "toolAllTypesBtn")->isHidden());
    }

    void exclusiveFieldsAndSignals()
    {
        SearchToolBar bar;
        bar.setSettings(UiSettings(), withFields({"All Context", "Titles", "Text"}));
        QSignalSpy changed(&bar, &SearchToolBar::querySettingsChanged);
        QMenu* menu = button(bar, "toolAllTypesBtn")->menu();
        // The menu keeps the order of the items, so action 2 is "Text". Choosing it must also
        // clear "All Context", which withFields had selected, with one signal for both changes.
        menu->actions().at(2)->trigger();
        QCOMPARE(checked(menu), QStringList{"Text"});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(button(bar, "toolAllTypesBtn")->text(), QStringLiteral("Text"));
        QCOMPARE(bar.querySettings().queryField.items.at(2).selected, true);
        QCOMPARE(bar.querySettings().queryField.items.at(0).selected, false);
        // Unchecking the last checked entry checks it again, silently.
        menu->actions().at(2)->trigger();
        QCOMPARE(checked(menu), QStringList{"Text"});
        QCOMPARE(changed.size(), 1);
    }

    void equalDataRaisesNothing()
    {
        SearchToolBar bar;
        QuerySettings settings = withFields({"A", "B"});
        bar.setDefaultQuerySettings(settings);
        bar.setSettings(UiSettings(), settings);
        QSignalSpy changed(&bar, &SearchToolBar::querySettingsChanged);
        // The title is not compared by isDataEqual, so this change must pass without a signal,
        // while the sort index going from -1 to 0 below must raise one.
        settings.domainFilter.title = QStringLiteral("another title");
        bar.setQuerySettings(settings);
        QCOMPARE(changed.size(), 0);
        settings.sort.index = 0;
        bar.setQuerySettings(settings);
        QCOMPARE(changed.size(), 1);
    }

    void defaultButton()
    {
        SearchToolBar bar;
        const QuerySettings defaults = withFields({"A", "B"});
        bar.setDefaultQuerySettings(defaults);
        bar.setSettings(UiSettings(), defaults);
        // The button is enabled only while the current settings differ from the defaults: off at
        // first, on after "B" is chosen, and off again once the click has brought "A" back.
        QVERIFY(!button(bar, "toolDefaultBtn")->isEnabled());
        button(bar, "toolAllTypesBtn")->menu()->actions().at(1)->trigger();
        QVERIFY(button(bar, "toolDefaultBtn")->isEnabled());
        button(bar, "toolDefaultBtn")->click();
        QVERIFY(!button(bar, "toolDefaultBtn")->isEnabled());
        QCOMPARE(checked(button(bar, "toolAllTypesBtn")->menu()), QStringList{"A"});
    }

    void sortMenu()
    {
        SearchToolBar bar;
        QuerySettings settings;
        for (const char* name : {"Rank", "Title"}) {
            QuerySettings::Sort::SortItem item;
            item.name = QString::fromLatin1(name);
            item.label = item.name;
            settings.sort.items << item;
        }
        // The index alone marks the current sort entry, so 1 shows "Title"; triggering action 0
        // moves it to "Rank".
        settings.sort.index = 1;
        bar.setSettings(UiSettings(), settings);
        QCOMPARE(button(bar, "btnToolSearchOrder")->text(), QStringLiteral("Title"));
        button(bar, "btnToolSearchOrder")->menu()->actions().at(0)->trigger();
        QCOMPARE(bar.querySettings().sort.index, 0);
    }

    // One offered accuracy: no button, but its value is applied.
    void singleAccuracyIsAppliedHidden()
    {
        SearchToolBar bar;
        QuerySettings defaults;
        defaults.analyzer.defaultAnalyzerType.tokenFilters = {Vesk::Search::TokenFilter(2)};
        bar.setDefaultQuerySettings(defaults);
        QuerySettings settings = defaults;
        // Deliberately not the value of the single filter on offer, so that the bar has something
        // to correct: 2 goes in and 1 comes out.
        settings.accuracy = 2;
        bar.setSettings(UiSettings(), settings);
        QVERIFY(button(bar, "toolSearchAccuracyBtn")->isHidden());
        QCOMPARE(bar.querySettings().accuracy, 1);
        defaults.analyzer.defaultAnalyzerType.tokenFilters = {Vesk::Search::TokenFilter(1), Vesk::Search::TokenFilter(2)};
        // Setting the defaults alone is enough to rebuild the accuracy menu. Two filters give two
        // entries, and then the button is shown.
        bar.setDefaultQuerySettings(defaults);
        QVERIFY(!button(bar, "toolSearchAccuracyBtn")->isHidden());
        QCOMPARE(button(bar, "toolSearchAccuracyBtn")->menu()->actions().size(), 2);
    }

    void domains()
    {
        QStandardItemModel model;
        for (const char* id : {"d1", "d2"}) {
            auto* item = new QStandardItem(QString::fromLatin1(id));
            // The display text and the id are the same here. The id under IdRole is what the bar
            // reports as the domain id.
            item->setData(QString::fromLatin1(id), Vesk::IdRole);
            model.appendRow(item);
        }
        bool cancelCustom = true;
        QuerySettings settings;
        settings.domainFilter.model = &model;
        settings.domainFilter.fillMenu = [](QMenu* menu, QAbstractItemModel* m, std::function<void(QAction*)> on,
                                            QString) {
            // The filler may run again on the same menu, and without the clearing its entries
            // would pile up.
            menu->clear();
            auto add = [&](const QString& text, const QVariant& data) {
                QAction* action = menu->addAction(text);
                action->setData(data);
                // The callback and the action are captured by value because the connection
                // outlives this call; the menu as context ends it when the menu is deleted.
                QObject::connect(action, &QAction::triggered, menu, [on, action] { on(action); });
            };
            // The resulting order is All, d1, d2, Select..., so the tests below use 2 for d2 and 3
            // for the custom choice.
            add(QStringLiteral("All"), UiSettings::DomainFilter::allId());
            for (int row = 0; row < m->rowCount(); ++row)
                add(m->index(row, 0).data().toString(), QVariant::fromValue(m->index(row, 0)));
            add(QStringLiteral("Select..."), UiSettings::DomainFilter::customId());
        };
        // The flag is captured by reference so that the test can change it later. The custom
        // choice returns "custom" even when cancelled; the title left unset is the only sign of
        // the cancel. An index gives "in:" plus its text, while the id of "All" holds no index and
        // gives a null string.
        settings.domainFilter.filterFromDomain = [&cancelCustom](QAbstractItemModel*, QVariant data, QWidget*,
                                                                 QString* title, QString* hint) {
            if (data.toString() == UiSettings::DomainFilter::customId()) {
                if (!cancelCustom)
                    *title = QStringLiteral("My books");
                return QStringLiteral("custom");
            }
            *hint = QStringLiteral("hint");
            const QModelIndex index = data.value<QModelIndex>();
            return index.isValid() ? QStringLiteral("in:") + index.data().toString() : QString();
        };
        SearchToolBar bar;
        bar.setSettings(UiSettings(), settings);
        QPushButton* domainButton = button(bar, "btnToolDomainFilter");
        QVERIFY(!domainButton->isHidden());
        // No id was set beforehand, so the bar starts with all books.
        QCOMPARE(bar.querySettings().domainFilter.id, UiSettings::DomainFilter::allId());

        QSignalSpy changed(&bar, &SearchToolBar::querySettingsChanged);
        QSignalSpy hints(&bar, &SearchToolBar::domainHintChanged);
        QMenu* menu = domainButton->menu();
        menu->actions().at(2)->trigger();
        QCOMPARE(bar.querySettings().domainFilter.id, QStringLiteral("d2"));
        QCOMPARE(bar.querySettings().domainFilter.filter, QStringLiteral("in:d2"));
        QCOMPARE(domainButton->text(), QStringLiteral("d2"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(hints.last().at(0).toString(), QStringLiteral("hint"));

        // Cancelling the custom choice changes nothing.
        changed.clear();
        hints.clear();
        menu->actions().at(3)->trigger();
        QCOMPARE(bar.querySettings().domainFilter.filter, QStringLiteral("in:d2"));
        QCOMPARE(domainButton->text(), QStringLiteral("d2"));
        // Neither count can be negative, so a sum of 0 means that both signals stayed silent.
        QCOMPARE(changed.size() + hints.size(), 0);
        cancelCustom = false;
        menu->actions().at(3)->trigger();
        // The button takes the title given by the filter function, not the text "Select..." of the
        // menu entry.
        QCOMPARE(domainButton->text(), QStringLiteral("My books"));
        QCOMPARE(bar.querySettings().domainFilter.filter, QStringLiteral("custom"));

        // An unknown id falls back to all books.
        bar.setCurrentDomain(QStringLiteral("nothing"));
        QCOMPARE(bar.querySettings().domainFilter.id, UiSettings::DomainFilter::allId());
        QCOMPARE(domainButton->text(), QStringLiteral("All"));

        // Without a model and a menu filler there is nothing to choose from, and the button goes
        // away.
        bar.setSettings(UiSettings(), QuerySettings());
        QVERIFY(domainButton->isHidden());
    }

    void showToolsToggles()
    {
        SearchToolBar bar;
        QWidget* inner = bar.findChild<QWidget*>(QStringLiteral("toolBgWidgetInner"));
        QVERIFY(inner->isHidden());
        button(bar, "showToolBtn")->click();
        QVERIFY(!inner->isHidden());
        // The state follows the inner widget: 2 while the tools are shown and 1 while they are
        // hidden.
        QCOMPARE(bar.uiSettings().toolBarState, 2);
        UiSettings noToggle;
        // State 0 hides both the tools and the button that toggles them. It is not read back as 0:
        // uiSettings() reports the hidden tools as 1.
        noToggle.toolBarState = 0;
        bar.setUiSettings(noToggle);
        QVERIFY(inner->isHidden());
        QVERIFY(button(bar, "showToolBtn")->isHidden());
        QCOMPARE(bar.uiSettings().toolBarState, 1);
    }
};

VESK_TEST_MAIN(TestSearchToolBar)
#include "tst_searchtoolbar.moc"
