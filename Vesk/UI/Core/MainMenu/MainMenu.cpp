/*
 * Builds the application menu lazily and turns its entries into signals, tool starts or controller
 * requests. The constructor only installs the program-wide keys; makeMenu creates the entries
 * once, and execMenu lays them out afresh at each opening, from the configuration, the tools
 * present and the requests being served. Choosing a language exchanges the translators, then
 * refreshes direction, texts and check marks through updateCurrentLang. MenuHelper owns no logic
 * of its own: it forwards the menu's signals to the controller and must be connected before those
 * entries have an effect there.
 */
#include "Vesk/UI/Core/MainMenu/MainMenu.h"

#include "Vesk/UI/Core/DownloadManager/DownloadManager.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"
#include "Vesk/UI/Core/Theme/Theme.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/service/UserInfo.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "core/tools/VeskTool.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QShortcut>

#include <utility>

namespace Vesk::UI::Core {

namespace {
using Vesk::Utility::VeskTool;

bool hasConfig(Feature feature)
{
    return AppConfig::instance()->hasConfig(feature);
}

// The menu's names of the tools: the text after "::" of each literal; a
// value without exactly one name has the empty name.
QString toolName(VeskTool tool)
{
    // Built on the first call and kept. A multi-map is used so that two enumerators sharing one
    // value both stay in it and can be noticed, where a plain map would silently keep the last.
    static const QMultiMap<int, QString> names = [] {
        QMultiMap<int, QString> m;
        const QPair<VeskTool, const char*> literals[] = {{VeskTool::Pelmora, "VeskTool::Pelmora"},
                                                         {VeskTool::Quillet, "VeskTool::Quillet"},
                                                         {VeskTool::Tenvaro, "VeskTool::Tenvaro"},
                                                         {VeskTool::VeskResearch, "VeskTool::VeskResearch"}};
        // section with start 1 takes what follows the first "::", so "VeskTool::Tenvaro" is stored
        // as "Tenvaro".
        for (const auto& l : literals)
            m.insert(int(l.first), QString::fromLatin1(l.second).section(QStringLiteral("::"), 1));
        return m;
    }();
    const QList<QString> found = names.values(int(tool));
    // No entry or several entries for the value give the empty string, so a caller never gets an
    // arbitrary pick among names.
    return found.size() == 1 ? found.first() : QString();
}

// The keys of the entries that act from every window of the program.
constexpr const char* kQuranKey = "Ctrl+Q";
constexpr const char* kDictionaryKey = "Ctrl+D";
constexpr const char* kResearchKey = "Ctrl+R";
constexpr const char* kSendCommentKey = "Ctrl+M";
constexpr const char* kAboutKey = "Ctrl+T";
constexpr const char* kUpdateKey = "Ctrl+U";
constexpr const char* kHelpKey = "F1";
constexpr const char* kExitKey = "Alt+X";

// Reads the current user's picture anew at each call. Without a picture the icon is null, which
// makes layoutMenu try again at the next opening.
QIcon userIcon()
{
    return QIcon(QPixmap::fromImage(Settings::userInfo().image(0)));
}
} // namespace

// Without a parent widget no keys are installed, though the menu can still be made. In the table
// of keys the first entry spells out std::pair, which fixes the element type for the braced
// entries after it; a new entry therefore needs a slot of the same signature, without arguments.
MainMenu::MainMenu(QWidget* parent) : QObject(parent), m_parentWidget(parent)
{
    // The program's keys act from the start; the menu and its entries are
    // made when first needed: most starts never open it.
    if (!m_parentWidget)
        return;
    // An application key acts from every window of the program (the
    // dictionary's, a book's own), not only from the main one.
    for (const auto& [keys, slot] : {std::pair{kQuranKey, &MainMenu::openQuran},
                                     {kDictionaryKey, &MainMenu::openDictionary},
                                     {kResearchKey, &MainMenu::openResearch},
                                     {kSendCommentKey, &MainMenu::showSendFeedBackDialog},
                                     {kAboutKey, &MainMenu::openAbout},
                                     {kUpdateKey, &MainMenu::onUpdate},
                                     {kHelpKey, &MainMenu::openHelp},
                                     {kExitKey, &MainMenu::onClose}}) {
        // The shortcut belongs to the parent widget and goes with it. The entries made in
        // createActions use the same key constants, so the keys shown in the menu follow a change
        // made there.
        auto* key = new QShortcut(QKeySequence(QLatin1String(keys)), m_parentWidget, nullptr, nullptr,
                                  Qt::ApplicationShortcut);
        connect(key, &QShortcut::activated, this, slot);
    }
}

// Safe to call repeatedly, as m_menu marks the work as done. createActions has to come first,
// because updateCurrentLang uses the menus, the entries and the language group without checking
// them.
void MainMenu::makeMenu()
{
    if (m_menu)
        return;
    createActions();
    // The direction, its style sheet and the texts: once, here.
    updateCurrentLang();
}

// The menu returned has no entries until execMenu has laid it out once; the languages' submenu is
// filled from the start.
QMenu* MainMenu::menu()
{
    makeMenu();
    return m_menu;
}

QMenu* MainMenu::languageMenu()
{
    makeMenu();
    return m_languageMenu;
}

// Nothing is deleted by hand: entries from makeAction are children of this object, while the main
// menu, the language group and the language entries are given the parent widget as their owner.
MainMenu::~MainMenu() = default;

// Creates an entry owned by this object, without text or icon: setDynamicObjectsText and
// layoutMenu supply those. A null `shortcut` leaves the entry without a key, and `context` is then
// unused.
QAction* MainMenu::makeAction(const char* shortcut, Qt::ShortcutContext context, void (MainMenu::*slot)())
{
    auto* action = new QAction(this);
    connect(action, &QAction::triggered, this, slot);
    if (shortcut) {
        action->setShortcut(QKeySequence(QLatin1String(shortcut)));
        action->setShortcutContext(context);
        // The menu is opened as a popup, where Qt may hide keys by platform style or application
        // setting; this asks for them to be shown.
        action->setShortcutVisibleInContextMenu(true);
    }
    return action;
}

void MainMenu::createActions()
{
    m_menu = new QMenu(m_parentWidget);
    m_languageMenu = new QMenu(m_menu);

    m_loginAction = makeAction(nullptr, Qt::WindowShortcut, &MainMenu::onLogin);
    // A sign-in before the menu exists is not heard here, and need not be: the text and picture
    // are read from the settings when the menu is made and laid out.
    connect(
        ApplicationController::instance(), &ApplicationController::loggedIn, this,
        [this] {
            // Set without a null check, so that a new user's picture replaces the former one;
            // layoutMenu by itself fills in only a missing icon.
            m_loginAction->setIcon(userIcon());
            const auto info = Settings::userInfo();
            m_loginAction->setText(info.personId().isEmpty() ? vesk::tr("Log in") : info.name());
        },
        Qt::DirectConnection);

    // Ctrl+O itself goes through the shortcut manager; the menu names it.
    m_importBookAction = makeAction("Ctrl+O", Qt::WindowShortcut, &MainMenu::onAddBook);
    m_quranAction = makeAction(kQuranKey, Qt::ApplicationShortcut, &MainMenu::openQuran);
    m_dictionaryAction = makeAction(kDictionaryKey, Qt::ApplicationShortcut, &MainMenu::openDictionary);
    m_bibliographyAction = makeAction("Ctrl+B", Qt::WindowShortcut, &MainMenu::onBibliography);
    m_galleryAction = makeAction(nullptr, Qt::WindowShortcut, &MainMenu::onGallery);
    m_phraseIndicesAction = makeAction(nullptr, Qt::WindowShortcut, &MainMenu::onPhraseIndices);
    m_personalityAction = makeAction(nullptr, Qt::WindowShortcut, &MainMenu::onPersonality);
    m_memorandumAction = makeAction("Ctrl+M", Qt::ApplicationShortcut, &MainMenu::openMemorandum);
    m_researchAction = makeAction(kResearchKey, Qt::ApplicationShortcut, &MainMenu::openResearch);
    m_downloadManagerAction = makeAction(nullptr, Qt::WindowShortcut, &MainMenu::onDownloadManager);
    m_sendCommentAction =
        makeAction(kSendCommentKey, Qt::ApplicationShortcut, &MainMenu::showSendFeedBackDialog);

    // An action group is exclusive by default, so the language entries behave as one choice.
    m_languageGroup = new QActionGroup(m_parentWidget);
    const QStringList available = Vesk::translatorLangList(Settings::instance()->getTranslationsPath(true));
    // A locale's name begins with its language's code: only the locales of
    // the languages present need their names made.
    QSet<QLocale::Language> languages;
    for (const QString& name : available)
        languages.insert(QLocale(name).language());
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry)) {
        // The language test is the cheap one and runs before bcp47Name. The name must then match
        // in full: if "en" is the only English name available, British English, whose name is
        // "en-GB", gets no entry. The C locale is no language to choose and is left out.
        if (locale.language() == QLocale::C || !languages.contains(locale.language()) ||
            !available.contains(locale.bcp47Name()))
            continue;
        auto* action = new QAction(m_parentWidget);
        action->setCheckable(true);
        m_languageGroup->addAction(action);
        // The locale travels with the entry: onLanguage reads it to switch, and the texts and
        // check marks are derived from it too.
        action->setData(locale);
        connect(action, &QAction::triggered, this, &MainMenu::onLanguage);
        m_languageMenu->addAction(action);
    }

    m_aboutAction = makeAction(kAboutKey, Qt::ApplicationShortcut, &MainMenu::openAbout);
    m_updateAction = makeAction(kUpdateKey, Qt::ApplicationShortcut, &MainMenu::onUpdate);
    m_helpAction = makeAction(kHelpKey, Qt::ApplicationShortcut, &MainMenu::openHelp);
    m_exitAction = makeAction(kExitKey, Qt::ApplicationShortcut, &MainMenu::onClose);
}

// Sets the texts again in the current language; all entries must exist. The sign-in entry shows
// the user's name once there is a person id, and its text is set directly because it has no key.
void MainMenu::setDynamicObjectsText()
{
    const auto info = Settings::userInfo();
    m_loginAction->setText(info.personId().isEmpty() ? vesk::tr("Log in") : info.name());
    const auto setText = [](QAction* action, const QString& text) {
        MenuSettings::setTextWithKeys(action, text);
    };
    setText(m_importBookAction, vesk::tr("Import Book"));
    setText(m_quranAction, vesk::tr("Quran"));
    setText(m_dictionaryAction, vesk::tr("Dictionary"));
    setText(m_memorandumAction, vesk::tr("Memorandum"));
    setText(m_researchAction, vesk::tr("Research"));
    setText(m_downloadManagerAction, vesk::tr("Download Manager"));
    setText(m_bibliographyAction, vesk::tr("Bibliography"));
    setText(m_galleryAction, vesk::tr("Gallery"));
    setText(m_phraseIndicesAction, vesk::tr("Phrase Indices"));
    setText(m_personalityAction, vesk::tr("Personality"));
    setText(m_sendCommentAction, vesk::tr("Send Comment"));
    setText(m_aboutAction, vesk::tr("About"));
    setText(m_updateAction, vesk::tr("Update"));
    setText(m_helpAction, vesk::tr("&Help"));
    setText(m_exitAction, vesk::tr("&Exit"));
    // Qt's English name of the language, such as "French", serves as the key for the translation.
    // The list thus appears in the interface language, and two locales of one language get the
    // same text.
    for (QAction* action : m_languageGroup->actions())
        action->setText(
            vesk::tr(QLocale::languageToString(action->data().toLocale().language()).toUtf8().constData()));
}

void MainMenu::setDirection(Qt::LayoutDirection direction)
{
    MenuSettings::setMenuDirectionStylesheet(m_menu, direction, LargeIconMenu, true);
    MenuSettings::setMenuDirectionStylesheet(m_languageMenu, direction, IconMenu, true);
}

// Takes direction and language from the default QLocale, so a language switch must be complete
// before this runs. Entries are compared by language alone: with fr_CA as the default, an entry
// for French is checked whatever its country.
void MainMenu::updateCurrentLang()
{
    setDirection(QLocale().textDirection());
    setDynamicObjectsText();
    const QLocale::Language current = QLocale().language();
    for (QAction* action : m_languageGroup->actions())
        action->setChecked(action->data().toLocale().language() == current);
}

void MainMenu::onLanguage()
{
    // sender() is set only while a signal is being delivered; a direct call of this slot finds no
    // entry and changes nothing.
    if (auto* action = qobject_cast<QAction*>(sender()))
        onLanguageHelper(action->data().toLocale());
}

// The order matters: the translators are exchanged before updateCurrentLang fetches the texts
// through vesk::tr, otherwise the menu would keep the old language. The locale is taken by value,
// so it does not depend on the entry it came from.
void MainMenu::onLanguageHelper(QLocale locale)
{
    emit reinstallTranslator(locale);
    Vesk::reinstallTranslatorFiles(Settings::instance()->getApplicationTranslatorList(), locale, this,
                                   Settings::instance()->getTranslationsPath(false));
    applyLanguageLook(locale);
    // The next start, its splash included, speaks the language chosen.
    Settings::writeSplashLocal(locale);
    // An empty title leaves the present one in place, and an equal one sends no signal, so
    // listeners hear only of real changes.
    const QString title = AppConfig::instance()->getAppTitle(locale);
    if (!title.isEmpty() && title != QGuiApplication::applicationDisplayName()) {
        QGuiApplication::setApplicationDisplayName(title);
        emit ApplicationController::instance()->applicationDisplayNameChanged(title);
    }
    updateCurrentLang();
}

void MainMenu::layoutMenu()
{
    // The pictures are read when the menu is first opened: most starts never
    // open it. A sign-in sets the user's own.
    if (m_loginAction->icon().isNull())
        m_loginAction->setIcon(userIcon());
    // The bibliography icon stands for all four pictures set here: they are loaded together, so
    // one check is enough. A picture added to this block is loaded under the same condition.
    if (m_bibliographyAction->icon().isNull()) {
        m_bibliographyAction->setIcon(
            QIcon(QStringLiteral(":/Resources/images/veskMenuKetabShanasi___.png")));
        m_personalityAction->setIcon(
            QIcon(QStringLiteral(":/Resources/images/veskMenuShakhsiatShanasi___.png")));
        m_memorandumAction->setIcon(QIcon(QStringLiteral(":/Resources/images/veskMenuNotepad___.png")));
        m_researchAction->setIcon(QIcon(QStringLiteral(":/Resources/images/veskMenuResearch___.png")));
    }
    // clear() deletes only actions the menu itself owns, here the separators. The entries belong
    // to this object and survive, so they can be added again in the order below.
    m_menu->clear();
    // Features named No... take an entry away when set, while the others, such as ImportBook, add
    // one when set. An empty configuration thus still shows the sign-in entry but not the import
    // entry.
    if (!hasConfig(Feature::NoSignIn)) {
        m_menu->addAction(m_loginAction);
        m_menu->addSeparator();
    }
    if (hasConfig(Feature::ImportBook)) {
        m_menu->addAction(m_importBookAction);
        m_menu->addSeparator();
    }
    m_quranAction->setEnabled(true);
    m_memorandumAction->setEnabled(true);
    m_dictionaryAction->setEnabled(true);
    // Without its tool the research entry is greyed out. The Quran and dictionary entries stay
    // enabled and show the download picture instead.
    m_researchAction->setEnabled(Utility::VeskToolExist(VeskTool::VeskResearch));
    m_quranAction->setIcon(QIcon(Utility::VeskToolExist(VeskTool::Pelmora)
                                     ? QStringLiteral(":/Resources/images/veskMenuQuran___.png")
                                     : QStringLiteral(":/Resources/images/download.png")));
    // The dictionary has no picture of its own: an empty icon means that a view or the tool is
    // there. The test mirrors the choice in openDictionary, so the two need to stay in step.
    m_dictionaryAction->setIcon(hasDictionaryView() || Utility::VeskToolExist(VeskTool::Tenvaro)
                                    ? QIcon()
                                    : QIcon(QStringLiteral(":/Resources/images/download.png")));
    if (!hasConfig(Feature::NoQuran))
        m_menu->addAction(m_quranAction);
    if (!hasConfig(Feature::NoResearch))
        m_menu->addAction(m_researchAction);
    if (!hasConfig(Feature::NoDictionary))
        m_menu->addAction(m_dictionaryAction);
    if (!(hasConfig(Feature::NoQuran) && hasConfig(Feature::NoMemorandum) && hasConfig(Feature::NoResearch) &&
          hasConfig(Feature::NoDictionary)))
        m_menu->addSeparator();
    if (hasConfig(Feature::Downloads)) {
        m_menu->addAction(m_downloadManagerAction);
        m_menu->addSeparator();
    }
    // Requests that no view of this program serves are not offered.
    auto* controller = ApplicationController::instance();
    // Asked again at each opening, so an entry follows views that start or stop serving a request
    // while the program runs.
    m_bibliographyAction->setEnabled(controller->isServed(&ApplicationController::showBibliography));
    m_updateAction->setEnabled(controller->isServed(&ApplicationController::updateApp));
    m_sendCommentAction->setEnabled(controller->isServed(&ApplicationController::showFeedBackDialog));
    m_importBookAction->setEnabled(controller->isServed(&ApplicationController::addBook));
    m_menu->addAction(m_bibliographyAction);
    // Offered only by a program that shows the gallery.
    if (controller->isServed(&ApplicationController::showGallery))
        m_menu->addAction(m_galleryAction);
    // Offered only by a program that shows the phrase indices.
    if (controller->isServed(&ApplicationController::showPhraseIndices))
        m_menu->addAction(m_phraseIndicesAction);
    if (hasConfig(Feature::Personality))
        m_menu->addAction(m_personalityAction);
    m_menu->addSeparator();
    // A single language leaves nothing to choose, so the submenu appears from two entries on. Its
    // title is set here because setDynamicObjectsText does not cover it.
    if (m_languageMenu->actions().size() > 1) {
        m_languageMenu->menuAction()->setText(vesk::tr("Languages"));
        m_menu->addMenu(m_languageMenu);
    }
    m_menu->addAction(m_helpAction);
    m_menu->addAction(m_aboutAction);
    m_menu->addAction(m_sendCommentAction);
    m_menu->addAction(m_updateAction);
    m_menu->addAction(m_exitAction);
}

// For a button 40 pixels high the menu's corner is at y = 35 in the button, overlapping it by 5
// pixels; without a button the menu opens at the cursor. The entries must be made before they are
// laid out, and exec returns when the menu has closed.
void MainMenu::execMenu(QWidget* button)
{
    // Just below the button; a button's position is already its parent's.
    const QPoint position = button ? button->mapToGlobal(QPoint(0, button->height() - 5)) : QCursor::pos();
    makeMenu();
    layoutMenu();
    m_menu->exec(position);
}

void MainMenu::onLogin()
{
    emit login();
}

void MainMenu::onAddBook()
{
    emit addBook();
}

void MainMenu::onBibliography()
{
    emit showBibliography();
}

// This request and the one for the phrase indices are emitted on the controller directly, so they
// do not depend on MenuHelper::connectToController.
void MainMenu::onGallery()
{
    emit ApplicationController::instance()->showGallery();
}

void MainMenu::onPhraseIndices()
{
    emit ApplicationController::instance()->showPhraseIndices();
}

void MainMenu::onPersonality()
{
    emit showPersonality();
}

void MainMenu::showSendFeedBackDialog()
{
    emit showFeedBackDialog();
}

void MainMenu::openAbout()
{
    emit about();
}

void MainMenu::onUpdate()
{
    emit updateApp();
}

void MainMenu::openHelp()
{
    emit help();
}

void MainMenu::onClose()
{
    emit closeApp();
}

// Presence of the tool is not tested here; it only decides the picture that layoutMenu gives the
// entry.
void MainMenu::openQuran()
{
    Utility::RunVeskTool(VeskTool::Pelmora, QStringList());
}

void MainMenu::openMemorandum()
{
    Utility::RunVeskTool(VeskTool::Quillet, QStringList());
}

void MainMenu::openResearch()
{
    // The tool gets the interface language as a locale name of the form "en_US". The command after
    // it is sent without looking at the outcome of the start.
    Utility::RunVeskTool(VeskTool::VeskResearch, {QStringLiteral("-AppLanguage"), QLocale().name()});
    Utility::SendCommandToTool(QStringLiteral("VeskResearch"),
                               QStringLiteral("VeskApp.SingleInstance.VeskResearch"),
                               QStringLiteral("GoOnTop"));
}

// The program's own dictionary view, when one serves the controller's
// request, takes the selected text; otherwise the dictionary program does.
bool MainMenu::hasDictionaryView()
{
    // Both are needed: the feature alone, with nothing connected to showDictionary, would send the
    // request nowhere.
    return hasConfig(Feature::DictionaryView) &&
           ApplicationController::instance()->isServed(&ApplicationController::showDictionary);
}

// Tries three ways in order: the program's own view, a request to download the missing tool, or
// the selected text sent to the dictionary program. The first works without the tool, so it must
// be tested before the tool's presence.
void MainMenu::openDictionary()
{
    if (hasDictionaryView()) {
        QWidget* focus = m_parentWidget ? m_parentWidget->focusWidget() : nullptr;
        // The selection comes back as an object this function has to delete, and may be null; the
        // unique_ptr covers both.
        std::unique_ptr<QMimeData> data(SelectedText::getSelectedText(
            SelectedTextArgs(focus, SelectionTypes::Range, SelectionTypes::Copy, QColor())));
        // simplified() trims the text and joins runs of white space, so a selection of "two", a
        // line break and "words" becomes "two words"; the result is cut at 200 characters. Without
        // a selection the view still opens, with an empty string.
        emit ApplicationController::instance()->showDictionary(
            data && data->hasText() ? data->text().simplified().left(200) : QString());
        return;
    }
    if (!Utility::VeskToolExist(VeskTool::Tenvaro)) {
        emit ApplicationController::instance()->downloadVeskTool(toolName(VeskTool::Tenvaro));
        return;
    }
    QWidget* focus = m_parentWidget ? m_parentWidget->focusWidget() : nullptr;
    std::unique_ptr<QMimeData> data(SelectedText::getSelectedText(
        SelectedTextArgs(focus, SelectionTypes::Range, SelectionTypes::Copy, QColor())));
    // The text goes out as selected, neither simplified nor cut. With no text selected nothing
    // happens on this path.
    if (data && data->hasText())
        Utility::SendToDic(data->text());
}

void MainMenu::onDownloadManager()
{
    // The manager may be unavailable, in which case the user is told instead of the entry doing
    // nothing.
    if (auto* manager = Vesk::UI::DownloadManager::instance())
        manager->exec();
    else
        Vesk::UI::Core::MessageBox::critical(m_parentWidget, vesk::tr("Download Manager"),
                                             vesk::tr("The list of downloads cannot be opened."));
}

// The menu's parent is the widget, not this helper, so it lives as long as the window does.
MenuHelper::MenuHelper(QWidget* parent) : QObject(parent), m_menu(new MainMenu(parent)) {}

void MenuHelper::execMenu(QWidget* button)
{
    m_menu->execMenu(button);
}

// Call once for a controller: a second call would double the connections and send each request
// twice. Most links join signal to signal; login needs a lambda because the controller's signal
// takes an argument the menu's lacks. The menu's reinstallTranslator is not relayed.
void MenuHelper::connectToController(ApplicationController* controller)
{
    connect(m_menu, &MainMenu::login, controller, [controller] { emit controller->login(false); });
    connect(m_menu, &MainMenu::updateApp, controller, &ApplicationController::updateApp);
    connect(m_menu, &MainMenu::showFeedBackDialog, controller, &ApplicationController::showFeedBackDialog);
    connect(m_menu, &MainMenu::showPersonality, controller, &ApplicationController::showPersonality);
    connect(m_menu, &MainMenu::showBibliography, controller, &ApplicationController::showBibliography);
    connect(m_menu, &MainMenu::help, controller, &ApplicationController::showHelp);
    connect(m_menu, &MainMenu::closeApp, controller, &ApplicationController::closeApp);
    connect(m_menu, &MainMenu::about, controller, &ApplicationController::showAbout);
    connect(m_menu, &MainMenu::addBook, controller, &ApplicationController::addBook);
}

} // namespace Vesk::UI::Core
