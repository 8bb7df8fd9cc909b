// The window's controls, made once: the tab widget and boxes, the actions
// and their keys, the tool bars, the docks and the menus.

#include "pdfviewer/widget/PDFWindow.h"

#include "pdfviewer/widget/MiscellaneousWidgets.h"
#include "pdfviewer/widget/RecentlyUsedMenu.h"
#include "pdfviewer/widget/Settings.h"
#include "pdfviewer/widget/ShortcutHandler.h"

#include "Vesk/UI/Core/Theme/Theme.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QGraphicsView>
#include <QGridLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <functional>

namespace {

// The desktop's icon theme comes first, with the built-in picture as fallback: "go-next" falls
// back to ":/icons/go-next.svg".
QIcon themeIcon(const QString& name)
{
    return QIcon::fromTheme(name, QIcon(QStringLiteral(":/icons/%1.svg").arg(name)));
}

// How a control shows its text, for PDFWindow::keepTranslated.
template <typename Control>
std::function<void(const QString&)> textOf(Control* control)
{
    // The function keeps a bare pointer, and keepTranslated stores it to be called again on each
    // retranslation. The control must therefore live as long as the window can be retranslated.
    return [control](const QString& text) { control->setText(text); };
}

std::function<void(const QString&)> titleOf(QMenu* menu)
{
    return [menu](const QString& title) { menu->setTitle(title); };
}

// Title bars show an ampersand as it is; the mnemonic is for the menus.
std::function<void(const QString&)> titleOf(QDockWidget* dock)
{
    // "&Outline" becomes the title "Outline" while the toggle action keeps "&Outline". The order
    // matters: a dock widget copies a changed window title to its toggle action, so the text with
    // the ampersand has to be set last.
    return [dock](const QString& title) {
        // remove() edits in place, so it works on a copy and leaves the text for the next line
        // whole.
        dock->setWindowTitle(QString(title).remove(QLatin1Char('&')));
        dock->toggleViewAction()->setText(title);
    };
}

} // namespace

// Makes the tab widget and the boxes that later steps place. It has to run before createToolBars,
// which offers the page and scale boxes by name, and before createDocks, which lays out the search
// controls. createActions must also come before both of those, and createMenus last, because it
// uses the toggle actions of the bars and docks.
void PDFWindow::createWidgets()
{
    Settings::MainWindowSettings& settings = s_settings->mainWindow();

    m_tabWidget = new TabWidget(this);
    m_tabWidget->setDocumentMode(true);
    m_tabWidget->setMovable(true);
    m_tabWidget->setTabsClosable(true);
    m_tabWidget->setElideMode(Qt::ElideRight);
    // Both settings are cast straight to their enums, so renumbering TabBarPolicy would change
    // what a given setting means.
    m_tabWidget->setTabPosition(static_cast<QTabWidget::TabPosition>(settings.tabPosition()));
    m_tabWidget->setTabBarPolicy(static_cast<TabBarPolicy>(settings.tabVisibility()));
    setCentralWidget(m_tabWidget);
    // Connected here through the same helper that on_openInNewTab_triggered uses to silence the
    // signal while it opens several files.
    connectCurrentChanged(true);
    connect(m_tabWidget, &QTabWidget::tabCloseRequested, this, &PDFWindow::on_tabWidget_tabCloseRequested);
    connect(m_tabWidget, &TabWidget::tabContextMenuRequested, this,
            &PDFWindow::on_tabWidget_tabContextMenuRequested);

    m_currentPageSpinBox = new SpinBox(this);
    m_currentPageSpinBox->setAlignment(Qt::AlignCenter);
    m_currentPageSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Without keyboard tracking, typing 125 reports one change of value when the edit ends, not 1,
    // 12 and 125 in turn.
    m_currentPageSpinBox->setKeyboardTracking(false);
    connect(m_currentPageSpinBox, &QAbstractSpinBox::editingFinished, this,
            &PDFWindow::on_currentPage_editingFinished);
    connect(m_currentPageSpinBox, &SpinBox::returnPressed, this, &PDFWindow::on_currentPage_returnPressed);
    // The widget action wraps the box so that a tool bar can hold it like any other action. It
    // does not go through createAction, so its object name, which the tool bar settings refer to,
    // is set by hand. The action takes ownership of the box.
    m_currentPageAction = new QWidgetAction(this);
    m_currentPageAction->setObjectName(QStringLiteral("currentPage"));
    m_currentPageAction->setDefaultWidget(m_currentPageSpinBox);

    // Only the factors the document view takes (0.6 to 2.0) are offered.
    m_scaleFactorComboBox = new ComboBox(this);
    // This must come before the line edit is used further down: a combo box that is not editable
    // has no line edit, and lineEdit() would return null.
    m_scaleFactorComboBox->setEditable(true);
    // Typed factors are not added to the list. New entries would carry no factor as data and could
    // shift the indexes that on_scaleFactor_activated tests.
    m_scaleFactorComboBox->setInsertPolicy(QComboBox::NoInsert);
    // Two blank entries hold places 0 and 1 for the fit modes. They must exist before
    // keepTranslated runs, since it sets their texts at once and setItemText ignores an index that
    // is not there.
    m_scaleFactorComboBox->addItem(QString());
    m_scaleFactorComboBox->addItem(QString());
    ComboBox* scaleBox = m_scaleFactorComboBox;
    keepTranslated(QT_TR_NOOP("Page width"), [scaleBox](const QString& text) { scaleBox->setItemText(0, text); });
    keepTranslated(QT_TR_NOOP("Page size"), [scaleBox](const QString& text) { scaleBox->setItemText(1, text); });
    // The label is for the reader and the item data is for the code: on_scaleFactor_activated
    // takes the factor from the data and never parses the "%" text.
    m_scaleFactorComboBox->addItem(QStringLiteral("75 %"), 0.75);
    m_scaleFactorComboBox->addItem(QStringLiteral("100 %"), 1.0);
    m_scaleFactorComboBox->addItem(QStringLiteral("125 %"), 1.25);
    m_scaleFactorComboBox->addItem(QStringLiteral("150 %"), 1.5);
    m_scaleFactorComboBox->addItem(QStringLiteral("200 %"), 2.0);
    // activated comes only from a choice by the user, so setting the current entry from code does
    // not run the slot. QOverload picks the variant that passes the index.
    connect(m_scaleFactorComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &PDFWindow::on_scaleFactor_activated);
    // Typed text takes a separate path from chosen entries: this slot parses it as a percentage,
    // and returnPressed then moves the focus to the page.
    connect(m_scaleFactorComboBox->lineEdit(), &QLineEdit::editingFinished, this,
            &PDFWindow::on_scaleFactor_editingFinished);
    connect(m_scaleFactorComboBox->lineEdit(), &QLineEdit::returnPressed, this,
            &PDFWindow::on_scaleFactor_returnPressed);
    // Wrapped and named like the page box above, so that the view tool bar can find it as
    // "scaleFactor".
    m_scaleFactorAction = new QWidgetAction(this);
    m_scaleFactorAction->setObjectName(QStringLiteral("scaleFactor"));
    m_scaleFactorAction->setDefaultWidget(m_scaleFactorComboBox);

    m_searchLineEdit = new SearchLineEdit(this);
    m_matchCaseCheckBox = new QCheckBox(this);
    m_highlightAllCheckBox = new QCheckBox(this);
    keepTranslated(QT_TR_NOOP("Match &case"), textOf(m_matchCaseCheckBox));
    keepTranslated(QT_TR_NOOP("Highlight &all"), textOf(m_highlightAllCheckBox));
    connect(m_searchLineEdit, &SearchLineEdit::searchInitiated, this, &PDFWindow::on_searchInitiated);
    // clicked, unlike toggled, is not sent when code sets the box, so showing a tab's state in it
    // does not write that state back to the view.
    connect(m_highlightAllCheckBox, &QCheckBox::clicked, this, &PDFWindow::on_highlightAll_clicked);
}

// Shows a text now and again after each change of language. Only the pointer to the source text is
// stored, so it must outlive the window, as string literals do; QT_TR_NOOP at the calls marks them
// for translation without translating them there.
void PDFWindow::keepTranslated(const char* source, std::function<void(const QString&)> show)
{
    // The call has to come before the append, because std::move below empties the function.
    show(tr(source));
    m_translatedTexts.append({source, std::move(show)});
}

// Replays the stored pairs with the texts of the language now installed. It reads m_searchNote, so
// it must not run before createDocks has made that label.
void PDFWindow::retranslate()
{
    for (const auto& [source, show] : m_translatedTexts)
        show(tr(source));
    // The note is not among the stored texts, so it is written anew. isHidden() asks about the
    // label itself: a note left open inside a closed dock counts as not hidden and is rewritten
    // too.
    if (!m_searchNote->isHidden())
        showSkippedPages();
}

// Makes an action owned by the window, with its text kept translated, its default key set and its
// handler connected. The handler is a member function of this class or of a base, as with
// QWidget::close for the exit action. The template is defined in this source file, so a call from
// another one would not link without an explicit instantiation.
template <typename Handler>
QAction* PDFWindow::createAction(const char* text, const QString& objectName, const QIcon& icon,
                                 const QKeySequence& shortcut, Handler handler, bool checkable)
{
    auto* action = new QAction(this);
    keepTranslated(text, textOf(action));
    action->setObjectName(objectName);
    action->setIcon(icon);
    action->setShortcut(shortcut);
    // The keys act while the focus is inside the window, menu bar hidden or
    // not, and leave the widgets of the window's host alone.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut works only through a widget its action belongs to. Adding the action to the
    // window itself keeps the key alive when no tool bar shows the action and the menu bar is
    // hidden.
    addAction(action);
    // The object name is what tells actions apart, so those made without one are not registered.
    // The default key is already set at this point.
    if (!objectName.isEmpty())
        ShortcutHandler::instance()->registerAction(action);
    // A plain action shows its icon in menus even where the style would leave it out. A checkable
    // one keeps the style's default, and its menu entry has a check mark to show.
    if (checkable)
        action->setCheckable(true);
    else
        action->setIconVisibleInMenu(true);
    // triggered passes the check state; handlers that take a bool receive it and the others drop
    // it. Calling setChecked() from code does not send triggered, so actions can be brought in
    // line with a tab without running their commands.
    connect(action, &QAction::triggered, this, handler);
    return action;
}

// Chosen when the icon is given as a name. The name goes through themeIcon and so gets the
// built-in fallback, while a ready QIcon goes straight to the overload above.
template <typename Handler>
QAction* PDFWindow::createAction(const char* text, const QString& objectName, const QString& iconName,
                                 const QKeySequence& shortcut, Handler handler, bool checkable)
{
    return createAction(text, objectName, themeIcon(iconName), shortcut, handler, checkable);
}

// Makes the commands with their default keys, then the tab number shortcuts. A standard key such
// as QKeySequence::Open follows the platform, while a written-out combination is the same
// everywhere apart from Qt's own mapping of Ctrl. The tool bars, search buttons and menus made
// later only place these actions.
void PDFWindow::createActions()
{
    // Of these two helpers, the first takes the built-in picture only and the second the desktop
    // theme only. The second has no fallback, so an icon missing from the theme stays blank.
    const auto resource = [](const char* name) { return QIcon(QStringLiteral(":/icons/%1.svg").arg(name)); };
    const auto theme = [](const char* name) { return QIcon::fromTheme(QLatin1String(name)); };
    // An action given this name is left out of ShortcutHandler, and no tool bar offers it.
    const QString none;
    const QIcon noIcon;

    m_openAction = createAction(QT_TR_NOOP("&Open..."), QStringLiteral("open"), QStringLiteral("document-open"),
                                QKeySequence::Open, &PDFWindow::on_open_triggered);
    // Named and wired, so the file tool bar's default "openInNewTab" finds it.
    m_openInNewTabAction =
        createAction(QT_TR_NOOP("Open in new &tab..."), QStringLiteral("openInNewTab"), QStringLiteral("tab-new"),
                     QKeySequence(), &PDFWindow::on_openInNewTab_triggered);
    m_openContainingFolderAction = createAction(QT_TR_NOOP("Open containing folder"), none, noIcon, QKeySequence(),
                                                &PDFWindow::on_openContainingFolder_triggered);
    m_refreshAction = createAction(QT_TR_NOOP("&Refresh"), QStringLiteral("refresh"), QStringLiteral("view-refresh"),
                                   QKeySequence::Refresh, &PDFWindow::on_refresh_triggered);
    m_saveCopyAction = createAction(QT_TR_NOOP("&Save copy..."), QStringLiteral("saveCopy"),
                                    QStringLiteral("document-save"), QKeySequence::Save,
                                    &PDFWindow::on_saveCopy_triggered);
    m_saveAsAction = createAction(QT_TR_NOOP("Save &as..."), QStringLiteral("saveAs"), QStringLiteral("document-save-as"),
                                  QKeySequence::SaveAs, &PDFWindow::on_saveAs_triggered);
    m_printAction = createAction(QT_TR_NOOP("&Print..."), QStringLiteral("print"), QStringLiteral("document-print"),
                                 QKeySequence::Print, &PDFWindow::on_print_triggered);
    // Exit closes the window through QWidget::close, so it passes through the same close event as
    // the window's own close button.
    m_exitAction = createAction(QT_TR_NOOP("E&xit"), QStringLiteral("exit"), theme("application-exit"),
                                QKeySequence::Quit, &QWidget::close);

    // Backspace, Space, Home and End work here without a modifier. A focused line edit claims such
    // keys for editing through Qt's shortcut override, so typing in the search box does not turn
    // pages.
    m_previousPageAction = createAction(QT_TR_NOOP("&Previous page"), QStringLiteral("previousPage"),
                                        QStringLiteral("go-previous"), QKeySequence(Qt::Key_Backspace),
                                        &PDFWindow::on_previousPage_triggered);
    m_nextPageAction = createAction(QT_TR_NOOP("&Next page"), QStringLiteral("nextPage"), QStringLiteral("go-next"),
                                    QKeySequence(Qt::Key_Space), &PDFWindow::on_nextPage_triggered);
    m_firstPageAction = createAction(QT_TR_NOOP("&First page"), QStringLiteral("firstPage"), QStringLiteral("go-first"),
                                     QKeySequence(Qt::Key_Home), &PDFWindow::on_firstPage_triggered);
    m_lastPageAction = createAction(QT_TR_NOOP("&Last page"), QStringLiteral("lastPage"), QStringLiteral("go-last"),
                                    QKeySequence(Qt::Key_End), &PDFWindow::on_lastPage_triggered);
    m_jumpToPageAction = createAction(QT_TR_NOOP("&Jump to page..."), QStringLiteral("jumpToPage"),
                                      QStringLiteral("go-jump"), QKeySequence(Qt::CTRL + Qt::Key_J),
                                      &PDFWindow::on_jumpToPage_triggered);
    m_jumpBackwardAction = createAction(QT_TR_NOOP("Jump &backward"), QStringLiteral("jumpBackward"),
                                        QStringLiteral("media-seek-backward"),
                                        QKeySequence(Qt::CTRL + Qt::Key_Return),
                                        &PDFWindow::on_jumpBackward_triggered);
    m_jumpForwardAction = createAction(QT_TR_NOOP("Jump for&ward"), QStringLiteral("jumpForward"),
                                       QStringLiteral("media-seek-forward"),
                                       QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Return),
                                       &PDFWindow::on_jumpForward_triggered);

    m_searchAction = createAction(QT_TR_NOOP("&Search..."), QStringLiteral("search"), QStringLiteral("edit-find"),
                                  QKeySequence::Find, &PDFWindow::on_search_triggered);
    m_findPreviousAction = createAction(QT_TR_NOOP("Find previous"), QStringLiteral("findPrevious"),
                                        QStringLiteral("go-up"), QKeySequence::FindPrevious,
                                        &PDFWindow::on_findPrevious_triggered);
    m_findNextAction = createAction(QT_TR_NOOP("Find next"), QStringLiteral("findNext"), QStringLiteral("go-down"),
                                    QKeySequence::FindNext, &PDFWindow::on_findNext_triggered);
    // Escape is taken only while the search dock shows: createDocks disables this action, and with
    // it the key, whenever the dock is hidden.
    m_cancelSearchAction = createAction(QT_TR_NOOP("Cancel search"), QStringLiteral("cancelSearch"),
                                        QStringLiteral("process-stop"), QKeySequence(Qt::Key_Escape),
                                        &PDFWindow::on_cancelSearch_triggered);

    // Checkable, because it switches a mode on and off: Ctrl+C does not copy by itself but changes
    // what the rubber band does in the current tab.
    m_copyToClipboardModeAction = createAction(QT_TR_NOOP("&Copy to clipboard"), QStringLiteral("copyToClipboardMode"),
                                               QStringLiteral("edit-copy"), QKeySequence(Qt::CTRL + Qt::Key_C),
                                               &PDFWindow::on_copyToClipboardMode_triggered, true);
    m_addAnnotationModeAction = createAction(QT_TR_NOOP("&Add annotation"), QStringLiteral("addAnnotationMode"),
                                             QStringLiteral("mail-attachment"),
                                             QKeySequence(Qt::CTRL + Qt::Key_A),
                                             &PDFWindow::on_addAnnotationMode_triggered, true);
    m_settingsAction = createAction(QT_TR_NOOP("Settings..."), none, noIcon, QKeySequence(),
                                    &PDFWindow::on_settings_triggered);

    // The layout actions are not put in an exclusive group here. Each can therefore be unchecked
    // again, which its slot needs to go back to the plain layout.
    m_continuousModeAction = createAction(QT_TR_NOOP("&Continuous"), QStringLiteral("continuousMode"),
                                          resource("continuous"), QKeySequence(Qt::CTRL + Qt::Key_7),
                                          &PDFWindow::on_continuousMode_triggered, true);
    m_twoPagesModeAction = createAction(QT_TR_NOOP("&Two pages"), QStringLiteral("twoPagesMode"), resource("two-pages"),
                                        QKeySequence(Qt::CTRL + Qt::Key_6), &PDFWindow::on_twoPagesMode_triggered,
                                        true);
    m_twoPagesWithCoverPageModeAction =
        createAction(QT_TR_NOOP("Two pages &with cover page"), QStringLiteral("twoPagesWithCoverPageMode"),
                     resource("two-pages-with-cover-page"), QKeySequence(Qt::CTRL + Qt::Key_5),
                     &PDFWindow::on_twoPagesWithCoverPageMode_triggered, true);
    m_multiplePagesModeAction = createAction(QT_TR_NOOP("&Multiple pages"), QStringLiteral("multiplePagesMode"),
                                             resource("multiple-pages"), QKeySequence(Qt::CTRL + Qt::Key_4),
                                             &PDFWindow::on_multiplePagesMode_triggered, true);

    m_zoomInAction = createAction(QT_TR_NOOP("Zoom &in"), QStringLiteral("zoomIn"), QStringLiteral("zoom-in"),
                                  QKeySequence(Qt::CTRL + Qt::Key_Up), &PDFWindow::on_zoomIn_triggered);
    m_zoomOutAction = createAction(QT_TR_NOOP("Zoom &out"), QStringLiteral("zoomOut"), QStringLiteral("zoom-out"),
                                   QKeySequence(Qt::CTRL + Qt::Key_Down), &PDFWindow::on_zoomOut_triggered);
    m_originalSizeAction = createAction(QT_TR_NOOP("Original &size"), QStringLiteral("originalSize"),
                                        QStringLiteral("zoom-original"), QKeySequence(Qt::CTRL + Qt::Key_0),
                                        &PDFWindow::on_originalSize_triggered);
    m_fitToPageWidthModeAction = createAction(QT_TR_NOOP("Fit to page width"), QStringLiteral("fitToPageWidthMode"),
                                              resource("fit-to-page-width"), QKeySequence(Qt::CTRL + Qt::Key_9),
                                              &PDFWindow::on_fitToPageWidthMode_triggered, true);
    m_fitToPageSizeModeAction = createAction(QT_TR_NOOP("Fit to page size"), QStringLiteral("fitToPageSizeMode"),
                                             resource("fit-to-page-size"), QKeySequence(Qt::CTRL + Qt::Key_8),
                                             &PDFWindow::on_fitToPageSizeMode_triggered, true);

    m_rotateLeftAction = createAction(QT_TR_NOOP("Rotate &left"), QStringLiteral("rotateLeft"),
                                      QStringLiteral("object-rotate-left"), QKeySequence(Qt::CTRL + Qt::Key_Left),
                                      &PDFWindow::on_rotateLeft_triggered);
    m_rotateRightAction = createAction(QT_TR_NOOP("Rotate &right"), QStringLiteral("rotateRight"),
                                       QStringLiteral("object-rotate-right"),
                                       QKeySequence(Qt::CTRL + Qt::Key_Right), &PDFWindow::on_rotateRight_triggered);
    // Has a name but no icon: the name registers its key, and the View menu shows it as text.
    m_invertColorsAction = createAction(QT_TR_NOOP("Invert colors"), QStringLiteral("invertColors"), noIcon,
                                        QKeySequence(Qt::CTRL + Qt::Key_I), &PDFWindow::on_invertColors_triggered,
                                        true);
    m_fontsAction = createAction(QT_TR_NOOP("Fonts..."), none, noIcon, QKeySequence(), &PDFWindow::on_fonts_triggered);
    // Besides its check state, this action carries the window geometry saved by
    // on_fullscreen_triggered.
    m_fullscreenAction = createAction(QT_TR_NOOP("&Fullscreen"), QStringLiteral("fullscreen"),
                                      QStringLiteral("view-fullscreen"), QKeySequence(Qt::Key_F11),
                                      &PDFWindow::on_fullscreen_triggered, true);
    m_presentationAction = createAction(QT_TR_NOOP("&Presentation..."), QStringLiteral("presentation"),
                                        QStringLiteral("x-office-presentation"), QKeySequence(Qt::Key_F12),
                                        &PDFWindow::on_presentation_triggered);

    m_previousTabAction = createAction(QT_TR_NOOP("&Previous tab"), QStringLiteral("previousTab"), noIcon,
                                       QKeySequence::PreviousChild, &PDFWindow::on_previousTab_triggered);
    m_nextTabAction = createAction(QT_TR_NOOP("&Next tab"), QStringLiteral("nextTab"), noIcon, QKeySequence::NextChild,
                                   &PDFWindow::on_nextTab_triggered);
    m_closeTabAction = createAction(QT_TR_NOOP("&Close tab"), QStringLiteral("closeTab"), theme("window-close"),
                                    QKeySequence(Qt::CTRL + Qt::Key_W), &PDFWindow::on_closeTab_triggered);
    m_closeAllTabsAction = createAction(QT_TR_NOOP("Close &all tabs"), QStringLiteral("closeAllTabs"), noIcon,
                                        QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_W),
                                        &PDFWindow::on_closeAllTabs_triggered);
    m_closeAllTabsButCurrentTabAction =
        createAction(QT_TR_NOOP("Close all tabs &but current tab"), QStringLiteral("closeAllTabsButCurrent"), noIcon,
                     QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_W), &PDFWindow::on_closeAllTabsButCurrentTab_triggered);

    // The digit keys have consecutive codes, so Key_1 + i runs from Alt+1 at i = 0 to Alt+9 at i =
    // 8, and m_tabShortcuts[i] holds the shortcut for digit i + 1. All nine share one slot. They
    // are bare QShortcut objects, so ShortcutHandler is not told of them.
    for (int i = 0; i < 9; ++i) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT + Qt::Key_1 + i), this);
        // The same context as the actions have, so these keys also act only while the focus is
        // inside this window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &PDFWindow::on_tabShortcut_activated);
        m_tabShortcuts[i] = shortcut;
    }

    m_previousBookmarkAction = createAction(QT_TR_NOOP("&Previous bookmark"), QStringLiteral("previousBookmarkAction"),
                                            noIcon, QKeySequence(Qt::CTRL + Qt::Key_PageUp),
                                            &PDFWindow::on_previousBookmark_triggered);
    m_nextBookmarkAction = createAction(QT_TR_NOOP("&Next bookmark"), QStringLiteral("nextBookmarkAction"), noIcon,
                                        QKeySequence(Qt::CTRL + Qt::Key_PageDown),
                                        &PDFWindow::on_nextBookmark_triggered);
    m_addBookmarkAction = createAction(QT_TR_NOOP("&Add bookmark"), QStringLiteral("addBookmark"), noIcon,
                                       QKeySequence(Qt::CTRL + Qt::Key_B), &PDFWindow::on_addBookmark_triggered);
    m_removeBookmarkAction = createAction(QT_TR_NOOP("&Remove bookmark"), QStringLiteral("removeBookmark"), noIcon,
                                          QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_B),
                                          &PDFWindow::on_removeBookmark_triggered);
    m_removeAllBookmarksAction = createAction(QT_TR_NOOP("Remove all bookmarks"), QStringLiteral("removeAllBookmark"),
                                              noIcon, QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_B),
                                              &PDFWindow::on_removeAllBookmarks_triggered);

    m_contentsAction = createAction(QT_TR_NOOP("&Contents"), QStringLiteral("contents"), theme("help-contents"),
                                    QKeySequence::HelpContents, &PDFWindow::on_contents_triggered);
    m_aboutAction = createAction(QT_TR_NOOP("&About"), none, theme("help-about"), QKeySequence(),
                                 &PDFWindow::on_about_triggered);
}

// Builds a bar from the names in the settings, in their order, choosing only among the given
// actions. The names "open", "separator", "print" give two actions with a line between them. A
// name that matches none of the actions is passed over without a message, so an old or mistyped
// setting costs one button and not the whole bar.
QToolBar* PDFWindow::createToolBar(const char* text, const QString& objectName, const QStringList& names,
                                   const QList<QAction*>& actions)
{
    QToolBar* toolBar = addToolBar(QString());
    // The title keeps its ampersand: a tool bar copies its window title to its toggle action, and
    // createMenus puts that action in a menu, where the ampersand marks the mnemonic.
    keepTranslated(text, [toolBar](const QString& title) { toolBar->setWindowTitle(title); });
    // QMainWindow's saveState() and restoreState() know a bar by its object name, so changing the
    // name would cut it off from any state saved before.
    toolBar->setObjectName(objectName);
    for (const QString& name : names) {
        // "separator" is a reserved word in the settings, so an action with that object name could
        // never be placed.
        if (name == QLatin1String("separator")) {
            toolBar->addSeparator();
            continue;
        }
        for (QAction* action : actions) {
            if (action->objectName() == name) {
                toolBar->addAction(action);
                break;
            }
        }
    }
    return toolBar;
}

// Each bar gets its own set of actions to choose from, so a name works only in the settings of the
// bar that offers it: "print" in the view bar's list finds nothing. An action meant for a bar must
// be in its set here and have an object name.
void PDFWindow::createToolBars()
{
    Settings::MainWindowSettings& settings = s_settings->mainWindow();
    m_fileToolBar = createToolBar(QT_TR_NOOP("&File"), QStringLiteral("fileToolBar"), settings.fileToolBar(),
                                  {m_openAction, m_openInNewTabAction, m_refreshAction, m_saveCopyAction,
                                   m_saveAsAction, m_printAction});
    m_editToolBar = createToolBar(QT_TR_NOOP("&Edit"), QStringLiteral("editToolBar"), settings.editToolBar(),
                                  {m_currentPageAction, m_previousPageAction, m_nextPageAction, m_firstPageAction,
                                   m_lastPageAction, m_jumpToPageAction, m_searchAction, m_jumpBackwardAction,
                                   m_jumpForwardAction, m_copyToClipboardModeAction, m_addAnnotationModeAction});
    m_viewToolBar = createToolBar(
        QT_TR_NOOP("&View"), QStringLiteral("viewToolBar"), settings.viewToolBar(),
        {m_scaleFactorAction, m_continuousModeAction, m_twoPagesModeAction, m_twoPagesWithCoverPageModeAction,
         m_multiplePagesModeAction, m_zoomInAction, m_zoomOutAction, m_originalSizeAction,
         m_fitToPageWidthModeAction, m_fitToPageSizeModeAction, m_rotateLeftAction, m_rotateRightAction,
         m_fullscreenAction, m_presentationAction});

    // Ctrl+K and Ctrl+L only move the focus to a box, so they are bare shortcuts. With no QAction
    // behind them they appear in no menu and are not registered with ShortcutHandler.
    m_focusCurrentPageShortcut = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_K), this);
    m_focusCurrentPageShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_focusCurrentPageShortcut, &QShortcut::activated, this, &PDFWindow::on_focusCurrentPage_activated);
    m_focusScaleFactorShortcut = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_L), this);
    m_focusScaleFactorShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_focusScaleFactorShortcut, &QShortcut::activated, this, &PDFWindow::on_focusScaleFactor_activated);
}

// Makes a closable dock on the left that starts hidden, together with the key that shows and hides
// it. The caller puts the content in. The search dock is not made here, because it has other
// features, another place and no toggle key.
QDockWidget* PDFWindow::createDock(const char* text, const QString& objectName, const QKeySequence& shortcut)
{
    auto* dock = new QDockWidget(this);
    dock->setObjectName(objectName);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::LeftDockWidgetArea, dock);

    QAction* toggle = dock->toggleViewAction();
    keepTranslated(text, titleOf(dock));
    // The toggle action needs a name of its own, for it is registered beside the others:
    // "outlineDock" gives "outlineDockToggleView".
    toggle->setObjectName(objectName + QStringLiteral("ToggleView"));
    toggle->setShortcut(shortcut);
    toggle->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // As in createAction, belonging to the window lets the key work while the menu bar is hidden.
    addAction(toggle);
    ShortcutHandler::instance()->registerAction(toggle);

    dock->hide();
    return dock;
}

// Makes the three side docks and the search panel. It places the search controls from
// createWidgets and the find and cancel actions from createActions, so both must have run.
void PDFWindow::createDocks()
{
    m_outlineDock = createDock(QT_TR_NOOP("&Outline"), QStringLiteral("outlineDock"), QKeySequence(Qt::Key_F6));
    m_outlineView = new TreeView(Qt::UserRole, this);
    m_outlineView->setAlternatingRowColors(true);
    // The outline is for reading: with editing off, a click only selects the row and sends its
    // page to on_outline_clicked.
    m_outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outlineView->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_outlineView, &QAbstractItemView::clicked, this, &PDFWindow::on_outline_clicked);
    m_outlineDock->setWidget(m_outlineView);

    m_propertiesDock = createDock(QT_TR_NOOP("&Properties"), QStringLiteral("propertiesDock"), QKeySequence(Qt::Key_F7));
    m_propertiesView = new QTableView(this);
    m_propertiesView->setAlternatingRowColors(true);
    m_propertiesView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_propertiesDock->setWidget(m_propertiesView);

    m_thumbnailsDock = createDock(QT_TR_NOOP("&Thumbnails"), QStringLiteral("thumbnailsDock"), QKeySequence(Qt::Key_F8));
    // Connected after createDock has placed the dock, so the slot hears only of later moves.
    connect(m_thumbnailsDock, &QDockWidget::dockLocationChanged, this,
            &PDFWindow::on_thumbnails_dockLocationChanged);
    m_thumbnailsView = new QGraphicsView(this);
    // Scrolling is watched on the view's own scroll bar, which sends valueChanged whether the user
    // or the code moves it.
    connect(m_thumbnailsView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PDFWindow::on_thumbnails_verticalScrollBar_valueChanged);
    m_thumbnailsDock->setWidget(m_thumbnailsView);

    // Built by hand, at the bottom and without a close button in its title bar. It is left through
    // the cancel action, which hides it and also cancels the searches in all tabs.
    m_searchDock = new QDockWidget(this);
    QDockWidget* searchDock = m_searchDock;
    // Only the title is set, without the ampersand. No menu lists this dock's toggle action, so it
    // needs no text with a mnemonic.
    keepTranslated(QT_TR_NOOP("&Search"), [searchDock](const QString& title) {
        searchDock->setWindowTitle(QString(title).remove(QLatin1Char('&')));
    });
    m_searchDock->setObjectName(QStringLiteral("searchDock"));
    m_searchDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                              QDockWidget::DockWidgetVerticalTitleBar);
    // The window may sit in a pane laid out as a book is; the find panel's
    // labels and buttons read as the interface does.
    Vesk::UI::Core::followInterfaceDirection(m_searchDock);
    addDockWidget(Qt::BottomDockWidgetArea, m_searchDock);

    m_searchWidget = new QWidget(this);
    m_searchWidget->setObjectName(QStringLiteral("searchWidget"));
    // The button takes its icon, text and enabled state from the action, so enabling or disabling
    // the action also does so for the button. Buttons are made as children of m_searchWidget,
    // which must exist before the first call.
    const auto toolButton = [this](const char* name, QAction* action) {
        auto* button = new QToolButton(m_searchWidget);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setDefaultAction(action);
        return button;
    };
    auto* layout = new QGridLayout(m_searchWidget);
    // The search box spans all six columns. Below it the check boxes take columns 0 and 1 and the
    // buttons columns 3 to 5; column 2 stays empty for the stretch set further down.
    layout->addWidget(m_searchLineEdit, 0, 0, 1, 6);
    layout->addWidget(m_matchCaseCheckBox, 1, 0);
    layout->addWidget(m_highlightAllCheckBox, 1, 1);
    layout->addWidget(toolButton("findPreviousButton", m_findPreviousAction), 1, 3);
    layout->addWidget(toolButton("findNextButton", m_findNextAction), 1, 4);
    layout->addWidget(toolButton("cancelSearchButton", m_cancelSearchAction), 1, 5);
    m_searchNote = new QLabel(m_searchWidget);
    m_searchNote->setObjectName(QStringLiteral("searchNote"));
    m_searchNote->setWordWrap(true);
    // Hidden until there is something to say. on_searchInitiated hides it again when a new search
    // starts, and retranslate rewrites it only while it is not hidden.
    m_searchNote->hide();
    layout->addWidget(m_searchNote, 2, 0, 1, 6);
    // The stretch goes to places that hold nothing: row 3 keeps the controls at the top, and
    // column 2 pushes the check boxes and the buttons to opposite sides.
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(2, 1);
    m_searchDock->setWidget(m_searchWidget);

    // The find and cancel actions follow the dock. The signal also reports false when the dock
    // lies behind another one in a tabbed area, and the keys are off then too.
    connect(m_searchDock, &QDockWidget::visibilityChanged, m_findPreviousAction, &QAction::setEnabled);
    connect(m_searchDock, &QDockWidget::visibilityChanged, m_findNextAction, &QAction::setEnabled);
    connect(m_searchDock, &QDockWidget::visibilityChanged, m_cancelSearchAction, &QAction::setEnabled);

    m_searchDock->hide();
    // Disabled by hand, because hiding a dock that has not been shown yet may bring no
    // visibilityChanged to do it.
    m_findPreviousAction->setEnabled(false);
    m_findNextAction->setEnabled(false);
    m_cancelSearchAction->setEnabled(false);
}

// Fills the menu bar from actions that exist already, so it runs after the actions, the tool bars
// and the docks. Each menu starts without a title and gets it from keepTranslated, so its title
// changes with the language like the other texts.
void PDFWindow::createMenus()
{
    Settings::MainWindowSettings& settings = s_settings->mainWindow();

    m_fileMenu = menuBar()->addMenu(QString());
    keepTranslated(QT_TR_NOOP("&File"), titleOf(m_fileMenu));
    m_fileMenu->addAction(m_openAction);
    m_fileMenu->addAction(m_openInNewTabAction);

    // The recent files menu is made even when tracking is off, so m_recentlyUsedMenu always points
    // to a menu after this. Only with tracking on is it filled, connected and shown.
    m_recentlyUsedMenu = new RecentlyUsedMenu(settings.recentlyUsedCount(), this);
    if (settings.trackRecentlyUsed()) {
        for (const QString& filePath : settings.recentlyUsed())
            m_recentlyUsedMenu->addOpenAction(filePath);
        connect(m_recentlyUsedMenu, &RecentlyUsedMenu::openTriggered, this,
                &PDFWindow::on_recentlyUsed_openTriggered);
        m_fileMenu->addMenu(m_recentlyUsedMenu);
        for (QAction* action : {m_openAction, m_openInNewTabAction}) {
            // widgetForAction gives null when the settings left the action off the file bar, and
            // the cast passes the null on, so that action is skipped.
            if (auto* button = qobject_cast<QToolButton*>(m_fileToolBar->widgetForAction(action))) {
                button->setMenu(m_recentlyUsedMenu);
                // The button still runs its own action on a click; only the arrow beside it opens
                // the recent files.
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
    }
    m_fileMenu->addAction(m_refreshAction);
    m_fileMenu->addAction(m_saveCopyAction);
    m_fileMenu->addAction(m_saveAsAction);
    m_fileMenu->addAction(m_printAction);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_exitAction);

    m_editMenu = menuBar()->addMenu(QString());
    keepTranslated(QT_TR_NOOP("&Edit"), titleOf(m_editMenu));
    m_editMenu->addActions({m_previousPageAction, m_nextPageAction, m_firstPageAction, m_lastPageAction,
                            m_jumpToPageAction});
    m_editMenu->addSeparator();
    m_editMenu->addActions({m_jumpBackwardAction, m_jumpForwardAction});
    m_editMenu->addSeparator();
    // The find and cancel entries are grey while the search dock is hidden, since createDocks ties
    // the same actions to its visibility.
    m_editMenu->addActions({m_searchAction, m_findPreviousAction, m_findNextAction, m_cancelSearchAction});
    m_editMenu->addSeparator();
    m_editMenu->addActions({m_copyToClipboardModeAction, m_addAnnotationModeAction});
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_settingsAction);

    m_viewMenu = menuBar()->addMenu(QString());
    keepTranslated(QT_TR_NOOP("&View"), titleOf(m_viewMenu));
    m_viewMenu->addActions({m_continuousModeAction, m_twoPagesModeAction, m_twoPagesWithCoverPageModeAction,
                            m_multiplePagesModeAction});
    m_viewMenu->addSeparator();
    m_viewMenu->addActions({m_zoomInAction, m_zoomOutAction, m_originalSizeAction, m_fitToPageWidthModeAction,
                            m_fitToPageSizeModeAction});
    m_viewMenu->addSeparator();
    m_viewMenu->addActions({m_rotateLeftAction, m_rotateRightAction});
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(m_invertColorsAction);
    m_viewMenu->addSeparator();
    QMenu* toolBarsMenu = m_viewMenu->addMenu(QString());
    keepTranslated(QT_TR_NOOP("&Tool bars"), titleOf(toolBarsMenu));
    // These are the bars' own toggle actions, so a check mark here follows a bar however it was
    // shown or hidden.
    toolBarsMenu->addActions({m_fileToolBar->toggleViewAction(), m_editToolBar->toggleViewAction(),
                              m_viewToolBar->toggleViewAction()});
    QMenu* docksMenu = m_viewMenu->addMenu(QString());
    keepTranslated(QT_TR_NOOP("&Docks"), titleOf(docksMenu));
    // The search dock is left out on purpose of its different handling: it is opened by the search
    // command and closed by the cancel command, which do more than toggle it.
    docksMenu->addActions({m_outlineDock->toggleViewAction(), m_propertiesDock->toggleViewAction(),
                           m_thumbnailsDock->toggleViewAction()});
    m_viewMenu->addAction(m_fontsAction);
    m_viewMenu->addSeparator();
    m_viewMenu->addActions({m_fullscreenAction, m_presentationAction});

    m_tabsMenu = menuBar()->addMenu(QString());
    keepTranslated(QT_TR_NOOP("&Tabs"), titleOf(m_tabsMenu));
    m_tabsMenu->addActions({m_previousTabAction, m_nextTabAction});
    m_tabsMenu->addSeparator();
    m_tabsMenu->addActions({m_closeTabAction, m_closeAllTabsAction, m_closeAllTabsButCurrentTabAction});
    m_tabsMenu->addSeparator();

    m_bookmarksMenu = menuBar()->addMenu(QString());
    keepTranslated(QT_TR_NOOP("&Bookmarks"), titleOf(m_bookmarksMenu));
    m_bookmarksMenu->addActions({m_previousBookmarkAction, m_nextBookmarkAction});
    m_bookmarksMenu->addSeparator();
    m_bookmarksMenu->addActions({m_addBookmarkAction, m_removeBookmarkAction, m_removeAllBookmarksAction});
    // addBookmarkMenu appends the submenus of the files after this line. The commands above it
    // share the menu with them, which is why the bookmark code tests each action's menu by cast.
    m_bookmarksMenu->addSeparator();

    m_helpMenu = menuBar()->addMenu(QString());
    keepTranslated(QT_TR_NOOP("&Help"), titleOf(m_helpMenu));
    m_helpMenu->addActions({m_contentsAction, m_aboutAction});

    // The bar starts hidden. The commands keep their keys all the same, because createAction and
    // createDock added the actions to the window itself.
    menuBar()->hide();
}
