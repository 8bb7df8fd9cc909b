// The window itself: what it is made of at start, what the book view asks of
// it, opening files into tabs, and closing, keys and drops.

#include "pdfviewer/widget/PDFWindow.h"

#include "core/text/TextDirection.h"
#include "pdfviewer/widget/MiscellaneousWidgets.h"
#include "pdfviewer/widget/RecentlyUsedMenu.h"
#include "pdfviewer/widget/Settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDropEvent>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

// One settings object and one database serve all windows. Both stay null until the first window is
// constructed, and closing a window leaves them alive for the others.
Settings* PDFWindow::s_settings = nullptr;
Database* PDFWindow::s_database = nullptr;
// Starts as a table of empty functions, and calling an empty std::function throws, so no prompt
// may be used before the first window is constructed or resetPrompts has run.
PDFWindow::Prompts PDFWindow::s_prompts;

PDFWindow::PDFWindow(QWidget* parent) : PDFWindowBase(parent)
{
    // exec stands for the whole table: while it is empty, resetPrompts runs. Whoever sets prompts
    // before the first window must therefore set exec too.
    if (!s_prompts.exec)
        resetPrompts();

    // Has no model yet, as the host's model comes later through setModel. Being a child of the
    // window, it is deleted with it.
    m_ownItemSelectionModel = new QItemSelectionModel(nullptr, this);
    m_currentItemSelectionModel = m_ownItemSelectionModel;

    // Qt must know these types by name before a queued connection, such as one between threads,
    // can carry them as arguments.
    qRegisterMetaType<QList<QRectF>>("QList<QRectF>");
    qRegisterMetaType<Rotation>("Rotation");

    if (!s_settings)
        s_settings = Settings::instance();
    s_settings->sync();

    Settings::MainWindowSettings& mainWindow = s_settings->mainWindow();
    // The icon theme and the style sheet both act on the whole application, so they change the
    // host's windows too. Without a stored value the present one stays.
    if (mainWindow.hasIconTheme())
        QIcon::setThemeName(mainWindow.iconTheme());
    if (mainWindow.hasStyleSheet())
        qApp->setStyleSheet(mainWindow.styleSheet());

    setAcceptDrops(true);

    createWidgets();
    createActions();
    createToolBars();
    createDocks();
    createMenus();

    // restoreState matches the stored layout to tool bars and docks by object name, so all of them
    // must have been created by now.
    restoreGeometry(mainWindow.geometry());
    restoreState(mainWindow.state());

    m_matchCaseCheckBox->setChecked(s_settings->store()->value("documentView/matchCase", false).toBool());

    if (!s_database)
        s_database = Database::instance();
    connect(s_database, &Database::tabRestored, this, &PDFWindow::on_database_tabRestored);
    connect(s_database, &Database::bookmarkRestored, this, &PDFWindow::on_database_bookmarkRestored);

    // Run by hand so that the commands fit the present state before any tab signal comes; with no
    // tab open the index is -1.
    on_tabWidget_currentChanged(m_tabWidget->currentIndex());

    // Has to follow restoreState, which could otherwise show the bars again from the stored
    // layout.
    m_fileToolBar->hide();
    m_editToolBar->hide();
    m_viewToolBar->hide();
}

PDFWindow::~PDFWindow() = default;

QSize PDFWindow::sizeHint() const
{
    return QSize(600, 800);
}

// QMainWindow asks for this menu on a right click on a bar or dock, and the caller then owns it,
// hence no parent. The search dock is left out.
QMenu* PDFWindow::createPopupMenu()
{
    auto* menu = new QMenu();
    menu->addAction(m_fileToolBar->toggleViewAction());
    menu->addAction(m_editToolBar->toggleViewAction());
    menu->addAction(m_viewToolBar->toggleViewAction());
    menu->addSeparator();
    menu->addAction(m_outlineDock->toggleViewAction());
    menu->addAction(m_propertiesDock->toggleViewAction());
    menu->addAction(m_thumbnailsDock->toggleViewAction());
    return menu;
}

// Setting a new model also makes the window's own selection model current again, so a host with a
// selection model of its own must pass it after the model. Setting the same model twice changes
// nothing and keeps the host's selection model.
void PDFWindow::setModel(QAbstractItemModel* model)
{
    if (model == m_hostModel)
        return;
    m_hostModel = model;
    m_ownItemSelectionModel->setModel(model);
    setItemSelectionModel(m_ownItemSelectionModel);
}

void PDFWindow::setItemSelectionModel(QItemSelectionModel* selectionModel)
{
    m_currentItemSelectionModel = selectionModel;
}

DocumentView* PDFWindow::currentTab() const
{
    return qobject_cast<DocumentView*>(m_tabWidget->currentWidget());
}

// Null for an index out of range or a page of another type. jumpToPageOrOpenInNewTab and
// closeEvent use the result unchecked, so only DocumentViews may be added as tabs.
DocumentView* PDFWindow::tab(int index) const
{
    return qobject_cast<DocumentView*>(m_tabWidget->widget(index));
}

// A copy in tab order, so that a caller can close or move tabs while walking through it.
QList<DocumentView*> PDFWindow::tabs() const
{
    QList<DocumentView*> views;
    for (int index = 0; index < m_tabWidget->count(); ++index)
        views << tab(index);
    return views;
}

int PDFWindow::currentPage() const
{
    const DocumentView* view = currentTab();
    return view ? view->currentPage() : 0;
}

int PDFWindow::currentNumberOfPages() const
{
    const DocumentView* view = currentTab();
    return view ? view->numberOfPages() : 0;
}

// Each call overwrites the one stored size: references kept from size(1) and size(2) both show
// page 2 afterwards. Copy the value to compare pages. With no tab the size is invalid, -1 by -1.
const QSizeF& PDFWindow::size(int index) const
{
    const DocumentView* view = currentTab();
    m_pageSize = view ? view->pageSize(index) : QSizeF();
    return m_pageSize;
}

void PDFWindow::setHighlights(int index, const QList<QRectF>& highlights)
{
    if (DocumentView* view = currentTab())
        view->setHighlights(index, highlights);
}

void PDFWindow::setNoteMarks(const QMap<int, QList<QColor>>& marks)
{
    if (DocumentView* view = currentTab())
        view->setNoteMarks(marks);
}

QList<QRectF> PDFWindow::searchPage(int index, const QString& text) const
{
    DocumentView* view = currentTab();
    return view ? view->searchPage(index, text) : QList<QRectF>();
}

void PDFWindow::markWords(int index, const QStringList& words)
{
    if (DocumentView* view = currentTab())
        view->markWords(index, words);
}

QList<QShortcut*> PDFWindow::tabShortcuts() const
{
    QList<QShortcut*> shortcuts;
    for (QShortcut* shortcut : m_tabShortcuts)
        shortcuts << shortcut;
    return shortcuts;
}

void PDFWindow::warn(const QString& text)
{
    s_prompts.warning(this, tr("Warning"), text);
}

// Replaces the document of the current tab. False means that there is no tab, that the user kept
// the old document, or that the file did not open. `quiet` silences the warning about opening
// only; the question about unsaved changes still comes.
bool PDFWindow::openWithPassword(const QString& filePath, const QString& password, int page,
                                 const QRectF& highlight, bool quiet)
{
    DocumentView* view = currentTab();
    if (!view)
        return false;
    // A refused save question keeps the document and its changes.
    if (!saveModifications(view))
        return false;

    if (!view->openWithPassword(filePath, password)) {
        if (!quiet)
            warn(tr("Could not open '%1'.").arg(Vesk::Utility::isolateLeftToRight(filePath)));
        return false;
    }

    // Reached only after a successful open, so a bad path enters neither the settings nor the
    // recent files. The tab title drops just the last suffix: "report.v2.pdf" becomes "report.v2".
    const QFileInfo fileInfo(filePath);
    s_settings->mainWindow().setOpenPath(fileInfo.absolutePath());
    m_recentlyUsedMenu->addOpenAction(filePath);
    const int index = m_tabWidget->currentIndex();
    m_tabWidget->setTabText(index, fileInfo.completeBaseName());
    m_tabWidget->setTabToolTip(index, fileInfo.absoluteFilePath());

    view->jumpToPage(page, false, 0.0, 0.0);
    view->setFocus();
    if (!highlight.isNull())
        view->temporaryHighlight(page, highlight);
    return true;
}

bool PDFWindow::openInNewTabWithPassword(const QString& filePath, const QString& password, int page,
                                         const QRectF& highlight, bool quiet)
{
    // The file is opened before the view becomes a tab, so a failure leaves no empty tab behind.
    // The failed view must be deleted here, or it would live on as a child of the window.
    auto* view = new DocumentView(this);
    if (!view->openWithPassword(filePath, password)) {
        delete view;
        if (!quiet)
            warn(tr("Could not open '%1'.").arg(Vesk::Utility::isolateLeftToRight(filePath)));
        return false;
    }

    // The stored view settings go in before the view's signals are connected below, so these
    // changes do not run the window's slots.
    const QSettings* store = s_settings->store();
    view->setContinuousMode(store->value("documentView/continuousMode", true).toBool());
    view->setLayoutMode(store->value("documentView/layoutMode", 0).toUInt());
    view->setScaleMode(store->value("documentView/scaleMode", 0).toUInt());
    view->setScaleFactor(store->value("documentView/scaleFactor", 1.0).toReal());
    view->setRotation(store->value("documentView/rotation", 0).toUInt());
    view->setInvertColors(store->value("documentView/invertColors", false).toBool());
    view->setHighlightAll(store->value("documentView/highlightAll", false).toBool());

    const QFileInfo fileInfo(filePath);
    s_settings->mainWindow().setOpenPath(fileInfo.absolutePath());
    m_recentlyUsedMenu->addOpenAction(filePath);

    // With tab 2 current the new tab goes to 3. With no tab currentIndex() is -1, which gives 0,
    // the first place.
    int index;
    if (s_settings->mainWindow().newTabNextToCurrentTab())
        index = m_tabWidget->insertTab(m_tabWidget->currentIndex() + 1, view, fileInfo.completeBaseName());
    else
        index = m_tabWidget->addTab(view, fileInfo.completeBaseName());
    m_tabWidget->setTabToolTip(index, fileInfo.absoluteFilePath());
    m_tabWidget->setCurrentIndex(index);

    // The action is a child of the view: when the view is deleted the action goes too, and Qt
    // takes it out of the menu.
    auto* tabAction = new QAction(m_tabWidget->tabText(index), view);
    connect(tabAction, &QAction::triggered, this, &PDFWindow::on_tabAction_triggered);
    m_tabsMenu->addAction(tabAction);

    // Called by hand with the area the dock is in now, since adding a tab moves no dock.
    on_thumbnails_dockLocationChanged(dockWidgetArea(m_thumbnailsDock));

    // These connections are made for each view and stay while it is in the background, so the
    // slots can be run by a tab that is not the current one.
    connect(view, &DocumentView::documentChanged, this, &PDFWindow::on_currentTab_documentChanged);
    connect(view, &DocumentView::filePathChanged, this, &PDFWindow::on_currentTab_filePathChanged);
    connect(view, &DocumentView::numberOfPagesChanged, this, &PDFWindow::on_currentTab_numberOfPagesChaned);
    connect(view, &DocumentView::currentPageChanged, this, &PDFWindow::on_currentTab_currentPageChanged);
    connect(view, &DocumentView::canJumpChanged, this, &PDFWindow::on_currentTab_canJumpChanged);
    connect(view, &DocumentView::continousModeChanged, this, &PDFWindow::on_currentTab_continuousModeChanged);
    connect(view, &DocumentView::layoutModeChanged, this, &PDFWindow::on_currentTab_layoutModeChanged);
    connect(view, &DocumentView::scaleModeChanged, this, &PDFWindow::on_currentTab_scaleModeChanged);
    connect(view, &DocumentView::scaleFactorChanged, this, &PDFWindow::on_currentTab_scaleFactorChanged);
    connect(view, &DocumentView::rotationChanged, this, &PDFWindow::on_currentTab_rotationChanged);
    connect(view, &DocumentView::linkClicked, this, &PDFWindow::on_currentTab_linkClicked);
    connect(view, &DocumentView::invertColorsChanged, this, &PDFWindow::on_currentTab_invertColorsChanged);
    connect(view, &DocumentView::highlightAllChanged, this, &PDFWindow::on_currentTab_highlightAllChanged);
    connect(view, &DocumentView::rubberBandModeChanged, this, &PDFWindow::on_currentTab_rubberBandModeChanged);
    connect(view, &DocumentView::searchFinished, this, &PDFWindow::on_currentTab_searchFinished);
    connect(view, &DocumentView::searchProgressChanged, this, &PDFWindow::on_currentTab_searchProgressChanged);
    connect(view, &QWidget::customContextMenuRequested, this,
            &PDFWindow::on_currentTab_customContextMenuRequested);

    view->show();
    view->jumpToPage(page, false, 0.0, 0.0);
    view->setFocus();
    if (!highlight.isNull())
        view->temporaryHighlight(page, highlight);
    return true;
}

bool PDFWindow::jumpToPageOrOpenInNewTab(const QString& filePath, int page, bool refreshBeforeJump,
                                         const QRectF& highlight, bool quiet)
{
    // Both sides are made absolute, so a relative path finds a file opened by its full one.
    // Symbolic links are not resolved: a link to an open file counts as another file.
    const QString absolutePath = QFileInfo(filePath).absoluteFilePath();
    for (int index = 0; index < m_tabWidget->count(); ++index) {
        DocumentView* view = tab(index);
        if (QFileInfo(view->filePath()).absoluteFilePath() != absolutePath)
            continue;
        m_tabWidget->setCurrentIndex(index);
        // A failed refresh returns without a warning, whatever `quiet` says, and its tab has
        // already come to the front.
        if (refreshBeforeJump && !view->refresh())
            return false;
        view->jumpToPage(page, true, 0.0, 0.0);
        view->setFocus();
        if (!highlight.isNull())
            view->temporaryHighlight(page, highlight);
        return true;
    }
    return openInNewTab(filePath, page, highlight, quiet);
}

void PDFWindow::jumpToPage(int page)
{
    if (DocumentView* view = currentTab())
        view->jumpToPage(page, true, 0.0, 0.0);
}

void PDFWindow::startSearch(const QString& text)
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    m_searchDock->show();
    m_searchLineEdit->setText(text);
    // Waits for the next pass of the event loop, so the search starts after the dock is shown and
    // the focus is back on the pages. Qt drops the call if the line edit is gone by then.
    QTimer::singleShot(0, m_searchLineEdit, &SearchLineEdit::startSearch);
    view->setFocus();
}

void PDFWindow::onPageZoomModeIndex(int index)
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    // 0 fits the width and 1 the whole page; another index leaves the mode alone and only returns
    // the focus to the pages.
    if (index == 0)
        view->setScaleMode(FitToPageWidthMode);
    else if (index == 1)
        view->setScaleMode(FitToPageSizeMode);
    view->setFocus();
}

void PDFWindow::onPageZoomFactorValueChanged(float scaleFactor)
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    // The factor goes in before the mode, so that the mode never takes effect with the previous
    // factor. Widening keeps the float's rounding: 1.1f arrives as about 1.10000002, so do not
    // compare it with 1.1 for equality.
    view->setScaleFactor(static_cast<double>(scaleFactor));
    view->setScaleMode(::ScaleFactorMode);
    view->setFocus();
}

void PDFWindow::onCurrentTabCurrentPageEdited(int page)
{
    jumpToPage(page);
}

void PDFWindow::onPreviousPageTriggered()
{
    if (DocumentView* view = currentTab())
        view->previousPage();
}

void PDFWindow::onNextPageTriggered()
{
    if (DocumentView* view = currentTab())
        view->nextPage();
}

bool PDFWindow::saveModifications(DocumentView* tab)
{
    if (!tab->wasModified())
        return true;

    const QMessageBox::StandardButton button =
        s_prompts.saveQuestion(this, tr("Warning"),
                               tr("The document '%1' has been modified. Do you want to save your changes?")
                                   .arg(Vesk::Utility::isolateLeftToRight(tab->filePath())));
    if (button == QMessageBox::Discard)
        return true;
    // Any other answer, such as Cancel, counts as a refusal.
    if (button != QMessageBox::Save)
        return false;

    // Qt file dialogs expect their filters in one string, parted by two semicolons.
    const QString filePath = s_prompts.saveFileName(this, tr("Save as"), tab->filePath(),
                                                    tab->saveFilter().join(QStringLiteral(";;")));
    // An empty name is a cancelled dialog. It counts as a refusal, so that the changes are not
    // lost by backing out of the second question.
    if (filePath.isEmpty())
        return false;
    if (tab->save(filePath, true))
        return true;
    warn(tr("Could not save as '%1'.").arg(Vesk::Utility::isolateLeftToRight(filePath)));
    return false;
}

// Tabs, bookmarks and settings are stored before the save questions, so they are written even when
// the user then refuses to close.
void PDFWindow::closeEvent(QCloseEvent* event)
{
    saveTabs();
    saveBookmarks();

    Settings::MainWindowSettings& settings = s_settings->mainWindow();
    // With tracking off an empty list is written, which also clears the files stored earlier.
    settings.setRecentlyUsed(settings.trackRecentlyUsed() ? m_recentlyUsedMenu->filePaths() : QStringList());
    s_settings->store()->setValue("documentView/matchCase", m_matchCaseCheckBox->isChecked());
    // In full screen the geometry held in the action's data is stored, so that the next start does
    // not take the full screen for the window's normal size.
    settings.setGeometry(m_fullscreenAction->isChecked() ? m_fullscreenAction->data().toByteArray()
                                                         : saveGeometry());
    // Taken before the search dock is hidden below, so a search dock that is open now is stored as
    // open.
    settings.setState(saveState());

    // The first refusal stops the closing and brings its tab to the front. Tabs before it have
    // been answered already but stay open; those after it are not asked.
    for (int index = 0; index < m_tabWidget->count(); ++index) {
        if (!saveModifications(tab(index))) {
            m_tabWidget->setCurrentIndex(index);
            event->ignore();
            return;
        }
    }

    m_searchDock->hide();
    PDFWindowBase::closeEvent(event);
}

namespace {

// The host's action or shortcut for a key the program gives all its windows
// (an application shortcut: the reader's Ctrl+R, F1); null when it has none.
QObject* programKeyTarget(const QKeySequence& pressed)
{
    // Covers hidden windows too. The comparison is with a single key, so a sequence of two keys,
    // such as Ctrl+K, Ctrl+C, does not match here.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        const QList<QShortcut*> shortcuts = window->findChildren<QShortcut*>();
        for (QShortcut* shortcut : shortcuts)
            if (shortcut->context() == Qt::ApplicationShortcut && shortcut->isEnabled() &&
                shortcut->key() == pressed)
                return shortcut;
        const QList<QAction*> actions = window->findChildren<QAction*>();
        for (QAction* action : actions)
            if (action->shortcutContext() == Qt::ApplicationShortcut && action->isEnabled() &&
                action->shortcuts().contains(pressed))
                return action;
    }
    return nullptr;
}

} // namespace

// Inside a host the window's keys win while the focus is in it: a host key on
// the same sequence (the reader's Ctrl+F, Ctrl+O...) would make both
// ambiguous, and Qt then runs neither. A key of the whole program stays the
// program's, as in its other windows.
QObject* PDFWindow::ownKeyTarget(const QKeyEvent* event) const
{
    // As a window of its own it leaves its keys to Qt's usual shortcut handling.
    if (isWindow() || event->key() == Qt::Key_unknown || event->key() == 0)
        return nullptr;
    // Leaves out the keypad flag, so that both plus keys count as one: Ctrl with the keypad's
    // plus, 0x04000000 | 0x20000000 | 0x2b, becomes 0x0400002b, the same as Ctrl++.
    const QKeySequence pressed(int(event->modifiers() & ~Qt::KeypadModifier) | event->key());
    QObject* own = nullptr;
    // Looks at the actions added to the window itself, then at the shortcuts that are its direct
    // children; those of nested widgets stay out. The first enabled match wins, so an action goes
    // before a shortcut.
    const QList<QAction*> actions = this->actions();
    for (QAction* action : actions)
        if (!own && action->isEnabled() && action->shortcuts().contains(pressed))
            own = action;
    const QList<QShortcut*> shortcuts = findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly);
    for (QShortcut* shortcut : shortcuts)
        if (!own && shortcut->isEnabled() && shortcut->key() == pressed)
            own = shortcut;
    if (!own)
        return nullptr;
    // The search through all windows is made only for a key this window would take; other keys
    // return above and go their usual way.
    QObject* program = programKeyTarget(pressed);
    return program ? program : own;
}

// Inside a host nothing shows the bookmarks menu, and the host keeps the
// window and the one file it shows: the bookmark commands would keep
// bookmarks no one can see, closing a tab would leave the host's page empty
// and exit would close the window itself; their keys would take the host's
// own (Ctrl+B, Ctrl+W, Ctrl+Q). So they are off there.
void PDFWindow::updateWindowOnlyActions()
{
    const bool on = isWindow() && currentTab();
    for (QAction* action : {m_previousBookmarkAction, m_nextBookmarkAction, m_addBookmarkAction,
                            m_removeBookmarkAction, m_closeTabAction, m_closeAllTabsAction,
                            m_closeAllTabsButCurrentTabAction})
        action->setEnabled(on);
    m_exitAction->setEnabled(isWindow());
}

bool PDFWindow::event(QEvent* event)
{
    // A change of parent can turn the window into an embedded widget or back, which changes
    // isWindow(). The null check covers the time before createActions.
    if (event->type() == QEvent::ParentChange && m_addBookmarkAction)
        updateWindowOnlyActions();
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys that would focus a box of a hidden tool bar give way to the
        // host's keys on the same sequence.
        m_focusCurrentPageShortcut->setEnabled(m_currentPageSpinBox->isVisible());
        m_focusScaleFactorShortcut->setEnabled(m_scaleFactorComboBox->isVisible());
        const auto* key = static_cast<QKeyEvent*>(event);
        // Stored even when no target was found, so that the key press does not repeat the search.
        m_keyTarget = {true, key->key(), key->modifiers(), key->timestamp(), ownKeyTarget(key)};
        // Accepting the override keeps Qt from matching the key against shortcuts, so the host's
        // action on the same sequence neither runs nor makes it ambiguous.
        if (m_keyTarget.target) {
            // The key comes as a key press, which keyPressEvent below serves.
            event->accept();
            return true;
        }
    }
    return PDFWindowBase::event(event);
}

void PDFWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    PDFWindowBase::changeEvent(event);
}

void PDFWindow::keyPressEvent(QKeyEvent* event)
{
    // The kept target counts only for the very press it was found for. A press that came without
    // an override, or after a different one, is looked up afresh.
    const bool overridden = m_keyTarget.found && m_keyTarget.key == event->key() &&
                            m_keyTarget.modifiers == event->modifiers() &&
                            m_keyTarget.timestamp == event->timestamp();
    QObject* target = overridden ? m_keyTarget.target.data() : ownKeyTarget(event);
    // Cleared before triggering, because an action may open a dialog whose event loop brings new
    // keys while this call is still running.
    m_keyTarget = {};
    if (auto* action = qobject_cast<QAction*>(target)) {
        action->trigger();
    } else if (auto* shortcut = qobject_cast<QShortcut*>(target)) {
        // QShortcut has no call to trigger it, so its signal is emitted directly.
        emit shortcut->activated();
    } else {
        PDFWindowBase::keyPressEvent(event);
        return;
    }
    // Keeps the key from travelling on to the host's widgets.
    event->accept();
}

void PDFWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PDFWindow::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    // Each opened file changes the current tab. With the slot detached, dropping five files
    // updates the window once, at the end, and not five times.
    connectCurrentChanged(false);
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            openInNewTabWithPassword(url.toLocalFile(), QString());
    }
    // Changes made while detached sent nothing to the slot, so it is called by hand once for the
    // tab that is current now.
    connectCurrentChanged(true);
    on_tabWidget_currentChanged(m_tabWidget->currentIndex());
}
