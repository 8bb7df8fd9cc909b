#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QLocale>
#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace Vesk {
class ApplicationController;
}

namespace Vesk::UI::Core {

// The application menu: signing in, importing, the maker's tools, the
// download manager, bibliography and personality, the interface language,
// help, about, feedback, update and exit. Most entries only emit a request;
// MenuHelper relays them to the application controller.
class VESK_EXPORT MainMenu : public QObject
{
    Q_OBJECT
public:
    explicit MainMenu(QWidget* parent);
    ~MainMenu() override;

    // Lays the entries out by the edition's switches and the tools present,
    // then runs the menu under the button.
    void execMenu(QWidget* button);
    // The menu and its languages' submenu, made on first use.
    QMenu* menu();
    QMenu* languageMenu();

signals:
    void login();
    void updateApp();
    void reinstallTranslator(QLocale loc);
    void showFeedBackDialog();
    void showPersonality();
    void showBibliography();
    void help();
    void about();
    void closeApp();
    void addBook();

private slots:
    void onLanguage();
    void onLogin();
    void openQuran();
    void openDictionary();
    void openMemorandum();
    void openResearch();
    void onDownloadManager();
    void onBibliography();
    void onGallery();
    void onPhraseIndices();
    void onPersonality();
    void openAbout();
    void onUpdate();
    void openHelp();
    void onClose();
    void onAddBook();
    void showSendFeedBackDialog();

private:
    static bool hasDictionaryView();
    void makeMenu();
    void createActions();
    void setDynamicObjectsText();
    void setDirection(Qt::LayoutDirection direction);
    void updateCurrentLang();
    void onLanguageHelper(QLocale locale);
    void layoutMenu();
    QAction* makeAction(const char* shortcut, Qt::ShortcutContext context, void (MainMenu::*slot)());

    QWidget* m_parentWidget;
    QMenu* m_menu = nullptr;
    QMenu* m_languageMenu = nullptr;
    QAction* m_loginAction = nullptr;
    QAction* m_importBookAction = nullptr;
    QAction* m_quranAction = nullptr;
    QAction* m_dictionaryAction = nullptr;
    QAction* m_memorandumAction = nullptr;
    QAction* m_researchAction = nullptr;
    QAction* m_downloadManagerAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_updateAction = nullptr;
    QAction* m_helpAction = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_bibliographyAction = nullptr;
    QAction* m_galleryAction = nullptr;
    QAction* m_phraseIndicesAction = nullptr;
    QAction* m_personalityAction = nullptr;
    QAction* m_sendCommentAction = nullptr;
    QActionGroup* m_languageGroup = nullptr;
};

// Holds the application menu of a window and relays its requests to the
// application controller.
class VESK_EXPORT MenuHelper : public QObject
{
    Q_OBJECT
public:
    explicit MenuHelper(QWidget* parent);
    MainMenu* mainMenu() const { return m_menu; }
    void connectToController(Vesk::ApplicationController* controller);

public slots:
    void execMenu(QWidget* button);

private:
    MainMenu* m_menu;
};

} // namespace Vesk::UI::Core
