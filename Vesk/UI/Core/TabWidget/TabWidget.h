#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/TabWidget/ITabPage.h"

#include <QByteArray>
#include <QDataStream>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;

namespace Vesk::UI::Core {

class ContainerWidget;

// The tab container of the system. Every tab shows a page named by a string
// id; tabs are found, reused, opened and closed by id. The first page
// inserted is the template: every new tab is a fresh instance of its class.
// Tabs may be lazy (built when first shown) and the whole state can be saved
// and restored. The tab bar carries an optional plus tab, a navigation menu,
// a corner container, a context menu and close-button rules.
class VESK_EXPORT TabWidget : public QTabWidget
{
    Q_OBJECT
    Q_PROPERTY(bool plusButtonVisibility READ getPlusButtonVisibility WRITE setVisiblePlusButton)
    Q_PROPERTY(bool remainLastTab READ getRemainLastTab WRITE setRemainLastTab)
    Q_PROPERTY(bool remainFirstTab READ getRemainFirstTab WRITE setRemainFirstTab)
    Q_PROPERTY(bool cornerCloseButtonVisibility READ getCornerCloseButtonVisibility WRITE
                   setCornerCloseButtonVisibility)
public:
    Q_INVOKABLE explicit TabWidget(QWidget* parent = nullptr, bool noTemplate = false);
    ~TabWidget() override;

    bool getPlusButtonVisibility() const { return m_plusButtonVisibility; }
    bool getRemainLastTab() const { return m_remainLastTab; }
    bool getRemainFirstTab() const { return m_remainFirstTab; }
    bool getCornerCloseButtonVisibility() const { return m_cornerCloseButtonVisibility; }

    // The widget of the tab that answers for the id, or null; `index`
    // receives its index or -1.
    QWidget* findTabById(QString id, int* index = nullptr);
    QString getTabId(int i) const;
    QString getTabText(int i) const;
    // The tab's label (the page's holder), also inside a built lazy tab.
    QLabel* getWidget(int i) const;
    int indexOf(QWidget* w) const;
    QTabBar* getTabBar() const;
    // Ignores the default captions of forms on the first tab.
    void setTabText(int index, const QString& text);

    void setPlusButtonToolTip(const QString& tip);
    void setfirstTabCloseButtonVisible(bool visible);
    void checkTabToolTip();
    QMenu* getContextMenu() const { return m_contextMenu; }
    QMenu* getNavigateMenu() const { return m_navigationMenu; }
    // The template page's class; null until the first page was inserted.
    const QMetaObject* templateMetaObject() const { return m_templateMeta; }
    // Gives the template's class without a template page, for a widget
    // whose first page would only be taken out again: such a page costs a
    // whole tab to build. A class set before the first insert keeps that
    // insert an ordinary tab.
    void setTemplateMetaObject(const QMetaObject* meta, const QString& initTab = QString());

signals:
    void plusButtonClick();
    void widgetVisibilityChanged(bool visible);

public slots:
    void setCornerCloseButtonVisibility(bool visible);
    void setRemainLastTab(bool remain);
    void setRemainFirstTab(bool remain);
    void setVisiblePlusButton(bool on);
    void on_closeCurrentTab();
    void on_CloseOtherTab();
    void on_CloseAllTab();
    void on_GoToNextTab();
    void on_GoToPrevTab();
    void on_TabContextMenuRequested(QPoint pos);
    void on_ShowTabMenu();
    void on_TabMenuTrigger();
    void on_CurrentChanged(int index);
    void on_plusButtonClick();
    int addNewTab();
    Vesk::UI::Core::ITabPage* addNewTabById(const QString& id);
    int addNewLazyTab(const QString& id, const QString& title, const QByteArray& streamData = QByteArray());
    void addNewLazyTabById(const QString& id, const QString& title,
                           const QByteArray& streamData = QByteArray());
    bool closeTabById(const QString& id);
    void on_tabClose(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    virtual void setDynamicObjectsText();

private:
    // Where `menu`, opened from `button`, goes: below it, inside the window.
    QPoint menuPlace(const QWidget* button, QMenu* menu) const;
    void styleMenus();

    void newTabInserted(int index, QWidget* w);
    ITabPage* initNewTab(QLabel* label, const QString& id, int index);
    void setNormalizeTabText(int index, const QString& title);
    void initCurrentIndex(int index);
    void addPlusButton();
    void addNavigationMenuButton();
    void createCornerWidget();
    void updateCloseButtonStyle();
    bool isPlusTab(int index) const;
    int realTabCount() const;
    // Made under `where`, its place (see tabPageParent).
    QLabel* makeTemplateInstance(QWidget* where) const;
    void destroyTab(int index);

    friend VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const TabWidget& tabs);
    friend VESK_EXPORT QDataStream& operator>>(QDataStream& stream, TabWidget& tabs);

    QAction* m_closeAction = nullptr;
    QAction* m_closeOthersAction = nullptr;
    QAction* m_nextAction = nullptr;
    QAction* m_previousAction = nullptr;
    QMenu* m_contextMenu = nullptr;
    QMenu* m_navigationMenu = nullptr;
    // Deleted by the tab bar with the plus tab.
    QPointer<QPushButton> m_inTabPlusButton;
    QPushButton* m_cornerPlusButton = nullptr;
    QWidget* m_plusCorner = nullptr;
    QHBoxLayout* m_plusCornerLayout = nullptr;
    bool m_plusButtonVisibility = false;
    bool m_remainLastTab = false;
    bool m_remainFirstTab = false;
    QString m_plusToolTip;
    QToolButton* m_scrollButton = nullptr;
    const QMetaObject* m_templateMeta = nullptr;
    QString m_templateInitTab;
    bool m_cornerCloseButtonVisibility = false;
    ContainerWidget* m_relationCorner = nullptr;
    QPushButton* m_viewStateButton = nullptr;
    QPushButton* m_relationCloseButton = nullptr;
    bool m_noTemplate;
    bool m_firstTabCloseButtonShown = true;
    bool m_menusStyled = false;
    QPushButton* m_navigationButton = nullptr;
};

// Where a tab widget keeps its pages. A page made there is not moved when
// it is added: each move has the style sheets go over the page's whole tree.
VESK_EXPORT QWidget* tabPageParent(QTabWidget* tabs);

// To be called on a tree made in its place, before it is first laid out.
// While it is made, its layouts keep sizes measured before the widgets in
// it were styled, and styling a widget the first time does not tell them;
// a splitter or stack would take its first sizes from those. Each widget is
// measured again. (A tree made elsewhere and moved in gets this from the
// move, which restyles every widget in it.)
VESK_EXPORT void measureAfresh(QWidget* root);

// The saved state: the number of records, then per tab with an id its id,
// its title as shown and its page's state, then the current index.
VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const TabWidget& tabs);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, TabWidget& tabs);

} // namespace Vesk::UI::Core
