#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QDataStream>
#include <QLocale>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>

class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMovie;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace Ui {
class MainWindowWidget;
}

namespace Vesk {
class Progress;
}

namespace Vesk::Extras::Windows {
class WinTaskbarProgress;
}

namespace Vesk::UI::Core {

class ElidedLabel;
class HelpWidget;
class MenuHelper;
class Page1;

// A styled main tab: a widget shown with margins in a tab page of its own.
class VESK_EXPORT MainTabWidget
{
public:
    MainTabWidget() = default;
    MainTabWidget(QWidget* widget, QMargins margins) : contentWidget(widget), margins(margins) {}

    QWidget* contentWidget = nullptr;
    QMargins margins;
    QWidget* tabPage = nullptr;
};

// The content of every main window: a stack of a centring page (0), the start
// page (1) and the main tabs (2). The window's caption lies in the row of the
// main tabs: window buttons, title and menu button stand in the tab widget's
// corners. It tells the frame which screen points are caption, shows whether
// the window is active, opens the application menu, shows the log-in picture
// and import progress, and offers context help.
class VESK_EXPORT MainWindowWidget : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(QString page1ResourceFilePath READ page1ResourceFilePath WRITE setPage1ResourceFilePath
                   DESIGNABLE true SCRIPTABLE true STORED true)
public:
    explicit MainWindowWidget(QWidget* parent);
    ~MainWindowWidget() override;

    bool isInCaption(long x, long y) const;
    void setCaptionFocused(bool focused) const;
    void setCaptionTitle(QString title) const;
    QPushButton* getGlobalVeskButton() const;
    QLineEdit* getGlobalSearchlineEdit() const { return nullptr; }
    QPushButton* getGlobalSearchButton() const { return nullptr; }
    static void showApp() {}
    void initMainWindow();

    // --- the page stack
    void setCurrentPage(int index) const;
    int stackWidgetIndex() const;
    QStackedWidget* getMainPageStack();
    void addWidgetToPage0(QWidget* widget) const;
    void addWidgetToPage1(QWidget* widget);
    QString page1ResourceFilePath() const;
    void setPage1ResourceFilePath(const QString& path);
    void setPage1TitleRect(QRect rect) const;
    Page1* startPage() const { return m_page1; }

    // --- the main tabs
    QTabWidget* getTabWidget() const;
    // The parent to build a page in before it is added (tabPageParent).
    QWidget* pageParent() const;
    int count() const;
    int currentIndex() const;
    int indexOf(QWidget* page) const;
    QWidget* widget(int index) const;
    void setTabTitle(int index, QString title);
    void addWidgetToTabPage2(MainTabWidget& tab) const;
    bool isMainTabWidgetButtonsHidden() const { return m_mainTabButtonsHidden; }
    void setHiddenMainTabWidgetButtons(bool hidden);

    // The help window, made when it is first asked for.
    HelpWidget* helpWidget();
    MenuHelper* menuHelper() const { return m_menuHelper; }
    QLabel* loginLabel() const { return m_loginLabel; }
    Vesk::Extras::Windows::WinTaskbarProgress* taskbarProgress() const { return m_taskbarProgress; }

signals:
    void minBtnClicked();
    void maxNormBtnClicked(bool checked);
    void closeBtnClicked();
    void splashFinished();
    void translateDynamicObjectsText(QLocale::Language language);
    void captionSearchBtnClicked(QString text);
    void captionSearchReturnPressed(QString text);
    void currentIndexChanged(int index);
    void pageTitleChanged(const QString& title);

public slots:
    void addPage(QWidget* page) const;
    void insertPage(int index, QWidget* page) const;
    void removePage(int index) const;
    void setCurrentIndex(int index);
    void onHelp();
    void onAbout();
    void onVeskBtnClicked();
    void onFindBtnClicked();
    void onfindTextChanged(const QString& text);
    void onMinBtnClicked();
    void onMaxNorBtnClicked(bool checked);
    void onCloseBtnClicked();
    void gotoLibraryPage() const;
    void onCaptionSearchReturnPressed();
    void onMaxNormChanged(bool checked);
    void showImportProgress(Vesk::Progress* progress, bool searchMode);

private slots:
    void tabWindowTitleChanged();
    void onHelpAction();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initLableVeskLogin();
    void setLableVeskLoginTooltip();
    void setDynamicObjectsText();
    void reportScreen(int index) const;
    void importFinished(bool searchMode);

    Ui::MainWindowWidget* m_form;
    QWidget* m_winButtonStrip = nullptr;
    QHBoxLayout* m_winButtonLayout = nullptr;
    QPushButton* m_minButton = nullptr;
    QPushButton* m_maxNormButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    QWidget* m_menuStrip = nullptr;
    QHBoxLayout* m_menuStripLayout = nullptr;
    QPushButton* m_menuButton = nullptr;
    QLabel* m_loginLabel = nullptr;
    ElidedLabel* m_captionLabel = nullptr;
    Page1* m_page1 = nullptr;
    bool m_page1Present = false;
    int m_blinkTimerId = -1;
    MenuHelper* m_menuHelper = nullptr;
    HelpWidget* m_helpWidget = nullptr;
    QAction* m_helpAction = nullptr;
    // Per import mode: [0] search mode false, [1] search mode true.
    bool m_importBusy[2] = {false, false};
    QMovie* m_movies[2] = {nullptr, nullptr};
    Vesk::Extras::Windows::WinTaskbarProgress* m_taskbarProgress = nullptr;
    bool m_mainTabButtonsHidden = false;
};

// The window's state is its main tab widget's, written through the registry.
VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const MainWindowWidget& window);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, MainWindowWidget& window);

} // namespace Vesk::UI::Core
