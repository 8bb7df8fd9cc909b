#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/SearchSettings/SearchSettings.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class QPushButton;

namespace Vesk::UI::Core {

// The option buttons of a search page: searched parts, field filter, sort,
// accuracy and domain, each a menu over the query settings, a button that
// restores the defaults and a toggle that shows or hides the row. Every
// change of the settings' data is announced with querySettingsChanged().
class VESK_EXPORT SearchToolBar : public QWidget
{
    Q_OBJECT
public:
    using QuerySettings = Vesk::UI::Search::QuerySettings;
    using UiSettings = Vesk::UI::Search::UiSettings;

    explicit SearchToolBar(QWidget* parent = nullptr);
    ~SearchToolBar() override;

    void setSettings(const UiSettings& uiSettings, const QuerySettings& querySettings);
    void setUiSettings(const UiSettings& uiSettings);
    UiSettings uiSettings() const { return m_ui; }
    QuerySettings querySettings() const { return m_query; }
    void setCurrentDomain(const QString& id);

    // The accuracy entries the default analyzer offers: (value, text).
    QList<QPair<int, QString>> offeredAccuracies() const;

public slots:
    void setQuerySettings(const QuerySettings& settings);
    void expandToolbar(bool checked);
    void resetToDefaultSettings();
    void setDefaultQuerySettings(const QuerySettings& settings);

signals:
    void querySettingsChanged(const QuerySettings& settings);
    void domainHintChanged(const QString& hint);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onSortActionTriggered(QAction* action);
    void onDomainActionTriggered(QAction* action);
    void onQueryFieldActionTriggered();
    void onFilterFieldActionTriggered();
    void onSearchAccuracyActionTriggered(QAction* action);

private:
    bool applyQuerySettings(const QuerySettings& settings);
    void update(bool keep);
    void setToolBarExpanded(bool expanded);
    void translateForm();
    void createQueryFieldMenu(bool keep);
    void createFilterFieldMenu(bool keep);
    void createSortMenu(bool keep);
    void createAccuracyMenu(bool keep);
    void createDomainMenu(bool keep);
    void refillDomainMenu();
    void domainActionTriggered(QAction* action, bool reuse);
    void setDirection(Qt::LayoutDirection direction);
    QMenu* menu(QPointer<QMenu>& menu, QPushButton* button);

    QPushButton* m_defaultBtn;
    QPushButton* m_sortBtn;
    QPushButton* m_accuracyBtn;
    QPushButton* m_partsBtn;
    QPushButton* m_fieldsBtn;
    QPushButton* m_domainBtn;
    QPushButton* m_showBtn;
    QWidget* m_inner;

    QPointer<QMenu> m_sortMenu;
    QPointer<QMenu> m_queryFieldMenu;
    QPointer<QMenu> m_domainMenu;
    QPointer<QMenu> m_filterFieldMenu;
    QPointer<QMenu> m_accuracyMenu;
    QuerySettings m_default;
    QuerySettings m_query;
    UiSettings m_ui;
};

} // namespace Vesk::UI::Core
