/*
 * Ties a tab widget full of DocumentViews to two drivers: a host, which calls the embedding
 * operations and reads the current tab, and the user, whose commands, keys and drops arrive in
 * slots and event handlers. Signals of the views and of the shared database come back through
 * further slots. The constructor builds widgets, actions, tool bars, docks and menus in that
 * order, and the pointers to them are null until then. Prompts, settings and database are static
 * and so common to all windows.
 */
#pragma once

#include "Vesk/UI/Core/PDFWindow/PDFWindowBase.h"
#include "pdfviewer/widget/Database.h"
#include "pdfviewer/widget/DocumentView.h"
#include "pdfviewer/widget/Global.h"
#include "platform/os/Export.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include <functional>

class QAction;
class QCheckBox;
class QDockWidget;
class QGraphicsView;
class QLabel;
class QMenu;
class QShortcut;
class QTableView;
class QToolBar;
class QWidgetAction;

class BookmarkMenu;
class ComboBox;
class RecentlyUsedMenu;
class SearchLineEdit;
class Settings;
class SpinBox;
class TabWidget;
class TreeView;

// The viewer's window: one document view per tab, with the commands, tool
// bars, docks and menus of a tabbed viewer. It is made to sit inside the
// book view, which drives it through the embedding operations; for that use
// the menu bar and the tool bars start hidden.
class VESK_EXPORT PDFWindow : public PDFWindowBase
{
    Q_OBJECT
public:
    explicit PDFWindow(QWidget* parent = nullptr);
    ~PDFWindow() override;

    // The modal parts of the window, replaceable so that a test can answer
    // them; each defaults to the Qt dialog of the same purpose.
    struct Prompts
    {
        std::function<QString(QWidget*, const QString& caption, const QString& dir, const QString& filter)>
            openFileName;
        std::function<QStringList(QWidget*, const QString& caption, const QString& dir, const QString& filter)>
            openFileNames;
        // An empty result means cancelled; saveModifications then keeps the document and its
        // changes.
        std::function<QString(QWidget*, const QString& caption, const QString& dir, const QString& filter)>
            saveFileName;
        // `ok` tells, as in QInputDialog, whether the value was accepted, so a replacement has to
        // set it and not only return a number.
        std::function<int(QWidget*, const QString& title, const QString& label, int value, int min, int max,
                          bool* ok)>
            integer;
        std::function<QString(QWidget*, const QString& title, const QString& label, const QString& text,
                              bool* ok)>
            text;
        std::function<void(QWidget*, const QString& title, const QString& text)> warning;
        // Save and Discard are the two answers that let changes go on; saveModifications takes
        // every other button as a refusal.
        std::function<QMessageBox::StandardButton(QWidget*, const QString& title, const QString& text)>
            saveQuestion;
        // Also the mark that the table is filled: the constructor calls resetPrompts while this
        // one is empty.
        std::function<int(QDialog*)> exec;
        // Returns the chosen action, or null when the menu is dismissed, as QMenu::exec does.
        std::function<QAction*(QMenu*, const QPoint&)> execMenu;
    };
    // Replacing an entry affects the windows already open as well as later ones, and lasts until
    // it is set again, so a test should end with resetPrompts.
    static Prompts s_prompts;
    static void resetPrompts();

    QSize sizeHint() const override;
    QMenu* createPopupMenu() override;

    // The model the host has set, not one made from a document; null before setModel.
    QAbstractItemModel* model() const override { return m_hostModel; }
    void setModel(QAbstractItemModel* model) override;
    // The window's own selection model until the host passes another.
    QItemSelectionModel* itemSelectionModel() const override { return m_currentItemSelectionModel; }
    void setItemSelectionModel(QItemSelectionModel* selectionModel) override;

    DocumentView* currentTab() const override;
    DocumentView* tab(int index) const;
    QList<DocumentView*> tabs() const;
    // This and the number of pages are 0 when no tab is open, so a host can ask at any time.
    int currentPage() const override;
    int currentNumberOfPages() const override;
    using QWidget::size;
    // Declaring size(int) here hides QWidget's size(), which is why the using line above brings it
    // back. The result refers to a member of the window and must not outlive it.
    const QSizeF& size(int index) const override;
    // The highlights, marked words and note marks go straight to the current tab and are not kept
    // by the window. With no tab open they are dropped, so a host has to send them after the
    // document is open.
    void setHighlights(int index, const QList<QRectF>& highlights) override;
    QList<QRectF> searchPage(int index, const QString& text) const override;
    void markWords(int index, const QStringList& words) override;
    void setNoteMarks(const QMap<int, QList<QColor>>& marks) override;

    // For tests and the demo: the parts the commands act on.
    TabWidget* tabWidget() const { return m_tabWidget; }
    SpinBox* currentPageSpinBox() const { return m_currentPageSpinBox; }
    ComboBox* scaleFactorComboBox() const { return m_scaleFactorComboBox; }
    SearchLineEdit* searchLineEdit() const { return m_searchLineEdit; }
    QCheckBox* matchCaseCheckBox() const { return m_matchCaseCheckBox; }
    QCheckBox* highlightAllCheckBox() const { return m_highlightAllCheckBox; }
    QDockWidget* outlineDock() const { return m_outlineDock; }
    QDockWidget* propertiesDock() const { return m_propertiesDock; }
    QDockWidget* thumbnailsDock() const { return m_thumbnailsDock; }
    QDockWidget* searchDock() const { return m_searchDock; }
    TreeView* outlineView() const { return m_outlineView; }
    QGraphicsView* thumbnailsView() const { return m_thumbnailsView; }
    QToolBar* fileToolBar() const { return m_fileToolBar; }
    QToolBar* editToolBar() const { return m_editToolBar; }
    QToolBar* viewToolBar() const { return m_viewToolBar; }
    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* tabsMenu() const { return m_tabsMenu; }
    QMenu* bookmarksMenu() const { return m_bookmarksMenu; }
    RecentlyUsedMenu* recentlyUsedMenu() const { return m_recentlyUsedMenu; }
    QList<QShortcut*> tabShortcuts() const;

public slots:
    // A null `highlight`, the default, draws none. The return value tells a caller whether the
    // document was really replaced, which matters when `quiet` holds back the warning.
    bool openWithPassword(const QString& filePath, const QString& password, int page = -1,
                          const QRectF& highlight = QRectF(), bool quiet = false) override;
    bool openInNewTabWithPassword(const QString& filePath, const QString& password, int page = -1,
                                  const QRectF& highlight = QRectF(), bool quiet = false) override;
    // Looks for a tab that already shows the file and opens a new one only when there is none.
    // `refreshBeforeJump` matters in the first case alone, as a file just opened needs no refresh.
    bool jumpToPageOrOpenInNewTab(const QString& filePath, int page = -1, bool refreshBeforeJump = false,
                                  const QRectF& highlight = QRectF(), bool quiet = false);
    void jumpToPage(int page) override;
    void startSearch(const QString& text) override;

    // This slot and the four after it serve the host's own page and zoom controls. The zoom slots
    // give the focus back to the pages, so that the keys work there right after a choice.
    void onPageZoomModeIndex(int index) override;
    void onPageZoomFactorValueChanged(float scaleFactor) override;
    void onCurrentTabCurrentPageEdited(int page) override;
    void onPreviousPageTriggered() override;
    void onNextPageTriggered() override;

protected slots:
    // Takes the index of the new current tab, or -1 with none. It is also called directly, at the
    // end of the constructor and after a drop, so it must not count on a signal's sender.
    void on_tabWidget_currentChanged(int index);
    void on_tabWidget_tabCloseRequested(int index);
    void on_tabWidget_tabContextMenuRequested(const QPoint& globalPos, int index);

    // Despite their names, the slots of this group are connected to every tab. They are connected
    // by member pointer, so a signature that no longer fits its signal stops the build and does
    // not fail silently at run time.
    void on_currentTab_documentChanged();
    void on_currentTab_filePathChanged(const QString& filePath);
    void on_currentTab_numberOfPagesChaned(int numberOfPages);
    void on_currentTab_currentPageChanged(int currentPage);
    void on_currentTab_canJumpChanged(bool backward, bool forward);
    void on_currentTab_continuousModeChanged(bool continuousMode);
    void on_currentTab_layoutModeChanged(LayoutMode layoutMode);
    void on_currentTab_scaleModeChanged(::ScaleMode scaleMode);
    void on_currentTab_scaleFactorChanged(qreal scaleFactor);
    void on_currentTab_rotationChanged(Rotation rotation);
    void on_currentTab_linkClicked(const QString& filePath, int page);
    void on_currentTab_invertColorsChanged(bool invertColors);
    void on_currentTab_highlightAllChanged(bool highlightAll);
    void on_currentTab_rubberBandModeChanged(RubberBandMode rubberBandMode);
    void on_currentTab_searchFinished();
    void on_currentTab_searchProgressChanged(int progress);
    void on_currentTab_customContextMenuRequested(const QPoint& pos);

    void on_open_triggered();
    void on_openInNewTab_triggered();
    void on_openContainingFolder_triggered();
    void on_refresh_triggered();
    void on_saveCopy_triggered();
    void on_saveAs_triggered();
    void on_print_triggered();
    void on_recentlyUsed_openTriggered(const QString& filePath);

    void on_previousPage_triggered();
    void on_nextPage_triggered();
    void on_firstPage_triggered();
    void on_lastPage_triggered();
    void on_jumpToPage_triggered();
    void on_jumpBackward_triggered();
    void on_jumpForward_triggered();

    void on_currentPage_editingFinished();
    void on_currentPage_returnPressed();
    void on_scaleFactor_activated(int index);
    void on_scaleFactor_editingFinished();
    void on_scaleFactor_returnPressed();
    void on_focusCurrentPage_activated();
    void on_focusScaleFactor_activated();

    void on_search_triggered();
    void on_findPrevious_triggered();
    void on_findNext_triggered();
    void on_cancelSearch_triggered();
    void on_searchInitiated(const QString& text, bool allTabs);
    void on_highlightAll_clicked(bool checked);

    void on_copyToClipboardMode_triggered(bool checked);
    void on_addAnnotationMode_triggered(bool checked);
    void on_settings_triggered();
    void on_continuousMode_triggered(bool checked);
    void on_twoPagesMode_triggered(bool checked);
    void on_twoPagesWithCoverPageMode_triggered(bool checked);
    void on_multiplePagesMode_triggered(bool checked);
    void on_zoomIn_triggered();
    void on_zoomOut_triggered();
    void on_originalSize_triggered();
    void on_fitToPageWidthMode_triggered(bool checked);
    void on_fitToPageSizeMode_triggered(bool checked);
    void on_rotateLeft_triggered();
    void on_rotateRight_triggered();
    void on_invertColors_triggered(bool checked);
    void on_fonts_triggered();
    void on_fullscreen_triggered(bool checked);
    void on_presentation_triggered();

    void on_previousTab_triggered();
    void on_nextTab_triggered();
    void on_closeTab_triggered();
    void on_closeAllTabs_triggered();
    void on_closeAllTabsButCurrentTab_triggered();
    void on_tabAction_triggered();
    void on_tabShortcut_activated();

    void on_previousBookmark_triggered();
    void on_nextBookmark_triggered();
    void on_addBookmark_triggered();
    void on_removeBookmark_triggered();
    void on_removeAllBookmarks_triggered();
    void on_bookmark_openTriggered(const QString& filePath);
    void on_bookmark_openInNewTabTriggered(const QString& filePath);
    void on_bookmark_jumpToPageTriggered(const QString& filePath, int page);

    void on_contents_triggered();
    void on_about_triggered();

    void on_outline_clicked(const QModelIndex& index);
    // Runs also without a move of the dock: openInNewTabWithPassword calls it with the present
    // area for each new tab.
    void on_thumbnails_dockLocationChanged(Qt::DockWidgetArea area);
    void on_thumbnails_verticalScrollBar_valueChanged(int value);

    // Each window connects this and the next slot to the one shared database in its constructor.
    void on_database_tabRestored(const QString& filePath, bool continousMode, LayoutMode layoutMode,
                                 ::ScaleMode scaleMode, qreal scaleFactor, Rotation rotation, int currentPage);
    void on_database_bookmarkRestored(const QString& filePath, const JumpList& pages);

protected:
    // A key inside a host comes here first as a ShortcutOverride. If the window has a target for
    // it, the override is accepted and the key comes again to keyPressEvent, which triggers the
    // target.
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Q_DISABLE_COPY(PDFWindow)

    // Asks whether unsaved changes of a tab may go; false keeps the tab.
    bool saveModifications(DocumentView* tab);
    // What a key pressed inside a host triggers when the window has an
    // enabled action or shortcut on it: that one, or the host's when the key
    // is one of the whole program's; null otherwise.
    QObject* ownKeyTarget(const QKeyEvent* event) const;
    // The target found when a key's shortcut override came, kept for the
    // key press that follows it, so that the windows are searched once.
    struct KeyTarget
    {
        // Tells "looked up, nothing found" from "not looked up". Both have a null target, but only
        // the second needs a new search.
        bool found = false;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        // Parts two presses of the same key with the same modifiers, so that a target left over
        // from one is not used for the other.
        ulong timestamp = 0;
        // Turns null by itself if the action or shortcut is destroyed between the override and the
        // key press.
        QPointer<QObject> target;
    };
    // Written at every ShortcutOverride that reaches the window and emptied by the next key press,
    // so it serves one press at most.
    KeyTarget m_keyTarget;
    // Uses the bookmark, closing and exit actions unchecked, so it may run only after
    // createActions.
    void updateWindowOnlyActions();
    bool senderIsCurrentTab() const;
    void setWindowTitleForCurrentTab();
    // closeEvent calls this and saveBookmarks first, while the tabs are still there. A refused
    // close can be tried again, so both may run several times in the life of a window.
    void saveTabs();
    void saveBookmarks();
    BookmarkMenu* bookmarkForCurrentTab() const;
    // The current file's bookmarked pages, in ascending order.
    QList<int> bookmarkedPages() const;
    BookmarkMenu* addBookmarkMenu(const QString& filePath);
    // Goes through s_prompts, so the dialog is modal by default and code after the call waits for
    // the user.
    void warn(const QString& text);
    void closeTabs(const QList<DocumentView*>& tabs);
    // Use in pairs, false and then true, around work that switches tabs many times. Afterwards
    // call on_tabWidget_currentChanged by hand, since the changes in between did not reach it.
    void connectCurrentChanged(bool connected);

    // The five steps depend on their order: the tool bars, for one, are given finished actions. A
    // new step that uses a widget or an action belongs after the one that creates it.
    void createWidgets();
    void createActions();
    void createToolBars();
    void createDocks();
    void createMenus();

    template <typename Handler>
    QAction* createAction(const char* text, const QString& objectName, const QIcon& icon,
                          const QKeySequence& shortcut, Handler handler, bool checkable = false);
    template <typename Handler>
    QAction* createAction(const char* text, const QString& objectName, const QString& iconName,
                          const QKeySequence& shortcut, Handler handler, bool checkable = false);
    // The object name is the key under which saveState stores a bar or a dock. It has to be unique
    // in the window and stay the same from run to run, or the user's layout is not found again.
    QToolBar* createToolBar(const char* text, const QString& objectName, const QStringList& names,
                            const QList<QAction*>& actions);
    QDockWidget* createDock(const char* text, const QString& objectName, const QKeySequence& shortcut);
    // Shows the translation of `source` through `show`, now and after every
    // change of language.
    void keepTranslated(const char* source, std::function<void(const QString&)> show);
    void retranslate();
    // Tells the pages the current tab's last search skipped for their weight.
    void showSkippedPages();

    // The window's lasting texts: each source with the way it is shown.
    QVector<QPair<const char*, std::function<void(const QString&)>>> m_translatedTexts;

    // Its pages must be DocumentViews: tab() casts them, and some callers use the result without a
    // check.
    TabWidget* m_tabWidget = nullptr;

    SpinBox* m_currentPageSpinBox = nullptr;
    QWidgetAction* m_currentPageAction = nullptr;

    ComboBox* m_scaleFactorComboBox = nullptr;
    QWidgetAction* m_scaleFactorAction = nullptr;

    SearchLineEdit* m_searchLineEdit = nullptr;
    // Its state is read from the settings under "documentView/matchCase" at start and written back
    // by closeEvent.
    QCheckBox* m_matchCaseCheckBox = nullptr;
    QLabel* m_searchNote = nullptr;
    QCheckBox* m_highlightAllCheckBox = nullptr;

    QAction* m_openAction = nullptr;
    QAction* m_openInNewTabAction = nullptr;
    QAction* m_openContainingFolderAction = nullptr;
    QAction* m_refreshAction = nullptr;
    QAction* m_saveCopyAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QAction* m_printAction = nullptr;
    // Enabled whenever this is a window of its own, with or without a tab, unlike the closing and
    // bookmark commands, which also need a tab.
    QAction* m_exitAction = nullptr;

    QAction* m_previousPageAction = nullptr;
    QAction* m_nextPageAction = nullptr;
    QAction* m_firstPageAction = nullptr;
    QAction* m_lastPageAction = nullptr;
    QAction* m_jumpToPageAction = nullptr;
    QAction* m_jumpBackwardAction = nullptr;
    QAction* m_jumpForwardAction = nullptr;

    QAction* m_searchAction = nullptr;
    QAction* m_findPreviousAction = nullptr;
    QAction* m_findNextAction = nullptr;
    QAction* m_cancelSearchAction = nullptr;

    QAction* m_copyToClipboardModeAction = nullptr;
    QAction* m_addAnnotationModeAction = nullptr;
    QAction* m_settingsAction = nullptr;

    QAction* m_continuousModeAction = nullptr;
    QAction* m_twoPagesModeAction = nullptr;
    QAction* m_twoPagesWithCoverPageModeAction = nullptr;
    QAction* m_multiplePagesModeAction = nullptr;

    QAction* m_zoomInAction = nullptr;
    QAction* m_zoomOutAction = nullptr;
    QAction* m_originalSizeAction = nullptr;
    QAction* m_fitToPageWidthModeAction = nullptr;
    QAction* m_fitToPageSizeModeAction = nullptr;

    QAction* m_rotateLeftAction = nullptr;
    QAction* m_rotateRightAction = nullptr;
    QAction* m_invertColorsAction = nullptr;
    QAction* m_fontsAction = nullptr;
    // While it is checked, its data() must hold the geometry of the normal window as bytes, since
    // closeEvent stores that in place of the present geometry.
    QAction* m_fullscreenAction = nullptr;
    QAction* m_presentationAction = nullptr;

    QAction* m_previousTabAction = nullptr;
    QAction* m_nextTabAction = nullptr;
    QAction* m_closeTabAction = nullptr;
    QAction* m_closeAllTabsAction = nullptr;
    QAction* m_closeAllTabsButCurrentTabAction = nullptr;

    // tabShortcuts() hands out all nine entries as they are, so each must be set before anyone
    // asks for them.
    QShortcut* m_tabShortcuts[9] = {};

    QAction* m_previousBookmarkAction = nullptr;
    QAction* m_nextBookmarkAction = nullptr;
    QAction* m_addBookmarkAction = nullptr;
    QAction* m_removeBookmarkAction = nullptr;
    QAction* m_removeAllBookmarksAction = nullptr;

    QAction* m_contentsAction = nullptr;
    QAction* m_aboutAction = nullptr;

    // The three bars are hidden at the end of the constructor whatever the stored layout says. The
    // menu from createPopupMenu can show them again.
    QToolBar* m_fileToolBar = nullptr;
    QToolBar* m_editToolBar = nullptr;
    QToolBar* m_viewToolBar = nullptr;

    // Both shortcuts are switched on or off at each ShortcutOverride, by whether the box they
    // would focus is visible, so enabling them elsewhere does not last.
    QShortcut* m_focusCurrentPageShortcut = nullptr;
    QShortcut* m_focusScaleFactorShortcut = nullptr;

    QDockWidget* m_outlineDock = nullptr;
    TreeView* m_outlineView = nullptr;
    QDockWidget* m_propertiesDock = nullptr;
    QTableView* m_propertiesView = nullptr;
    QDockWidget* m_thumbnailsDock = nullptr;
    QGraphicsView* m_thumbnailsView = nullptr;
    // startSearch shows it, and closeEvent hides it once no tab has refused to close.
    QDockWidget* m_searchDock = nullptr;
    QWidget* m_searchWidget = nullptr;

    QMenu* m_fileMenu = nullptr;
    // Each successful open adds its file here. The list reaches the settings only in closeEvent,
    // and only while tracking is on.
    RecentlyUsedMenu* m_recentlyUsedMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_viewMenu = nullptr;
    // Holds an action for each tab. The action belongs to its view, so no code has to remove it
    // when the tab is deleted.
    QMenu* m_tabsMenu = nullptr;
    QMenu* m_bookmarksMenu = nullptr;
    QMenu* m_helpMenu = nullptr;

    // May point to the host's selection model, which the window does not own; the host must keep
    // it alive or set another before deleting it.
    QItemSelectionModel* m_currentItemSelectionModel = nullptr;
    QItemSelectionModel* m_ownItemSelectionModel = nullptr;
    // Not owned either. It is compared by address in setModel, so a model changed in place does
    // not count as a new one.
    QAbstractItemModel* m_hostModel = nullptr;
    // What size() hands out by reference.
    mutable QSizeF m_pageSize;

    static Settings* s_settings;
    static Database* s_database;
};
