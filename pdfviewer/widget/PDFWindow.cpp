#include "pdfviewer/widget/PDFWindow.h"

#include "pdfviewer/widget/BookmarkMenu.h"
#include "pdfviewer/widget/HelpDialog.h"
#include "pdfviewer/widget/MiscellaneousWidgets.h"
#include "pdfviewer/widget/PrintDialog.h"
#include "pdfviewer/widget/RecentlyUsedMenu.h"
#include "pdfviewer/widget/Settings.h"
#include "pdfviewer/widget/SettingsDialog.h"
#include "pdfviewer/widget/ShortcutHandler.h"
#include "pdfviewer/widget/ThumbnailItem.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidgetAction>

Settings* PDFWindow::s_settings = nullptr;
Database* PDFWindow::s_database = nullptr;
PDFWindow::Prompts PDFWindow::s_prompts;

namespace {

// The viewer binds itself to the pages that show PDF books when loaded.
const bool bound = [] {
    PDFWindowBase::setMaker([] { return new PDFWindow; });
    return true;
}();

QIcon themeIcon(const QString& name)
{
    return QIcon::fromTheme(name, QIcon(QStringLiteral(":/icons/%1.svg").arg(name)));
}

// The outline entry that points at the page: the rows of a level first,
// then below each of them.
QModelIndex outlineEntry(const QAbstractItemModel* model, const QModelIndex& parent, int page)
{
    const int rows = model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        bool ok = false;
        const int target = index.data(Model::OutlinePageRole).toInt(&ok);
        if (ok && target == page)
            return index;
    }
    for (int row = 0; row < rows; ++row) {
        const QModelIndex match = outlineEntry(model, model->index(row, 0, parent), page);
        if (match.isValid())
            return match;
    }
    return QModelIndex();
}

} // namespace

void PDFWindow::resetPrompts()
{
    s_prompts.openFileName = [](QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    };
    s_prompts.openFileNames = [](QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) {
        return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
    };
    s_prompts.saveFileName = [](QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    };
    s_prompts.integer = [](QWidget* parent, const QString& title, const QString& label, int value, int min,
                           int max, bool* ok) {
        return QInputDialog::getInt(parent, title, label, value, min, max, 1, ok);
    };
    s_prompts.text = [](QWidget* parent, const QString& title, const QString& label, const QString& text,
                        bool* ok) {
        return QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, ok);
    };
    s_prompts.warning = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::warning(parent, title, text);
    };
    s_prompts.saveQuestion = [](QWidget* parent, const QString& title, const QString& text) {
        return QMessageBox::warning(parent, title, text,
                                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                    QMessageBox::Save);
    };
    s_prompts.exec = [](QDialog* dialog) { return dialog->exec(); };
    s_prompts.execMenu = [](QMenu* menu, const QPoint& pos) { return menu->exec(pos); };
}

PDFWindow::PDFWindow(QWidget* parent) : PDFWindowBase(parent)
{
    if (!s_prompts.exec)
        resetPrompts();

    m_ownItemSelectionModel = new QItemSelectionModel(nullptr, this);
    m_currentItemSelectionModel = m_ownItemSelectionModel;

    qRegisterMetaType<QList<QRectF>>("QList<QRectF>");
    qRegisterMetaType<Rotation>("Rotation");

    if (!s_settings)
        s_settings = Settings::instance();
    s_settings->sync();

    Settings::MainWindowSettings& mainWindow = s_settings->mainWindow();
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

    restoreGeometry(mainWindow.geometry());
    restoreState(mainWindow.state());

    m_matchCaseCheckBox->setChecked(s_settings->store()->value("documentView/matchCase", false).toBool());

    if (!s_database)
        s_database = Database::instance();
    connect(s_database, &Database::tabRestored, this, &PDFWindow::on_database_tabRestored);
    connect(s_database, &Database::bookmarkRestored, this, &PDFWindow::on_database_bookmarkRestored);

    on_tabWidget_currentChanged(m_tabWidget->currentIndex());

    m_fileToolBar->hide();
    m_editToolBar->hide();
    m_viewToolBar->hide();
}

PDFWindow::~PDFWindow() = default;

QSize PDFWindow::sizeHint() const
{
    return QSize(600, 800);
}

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

// Embedding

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

DocumentView* PDFWindow::tab(int index) const
{
    return qobject_cast<DocumentView*>(m_tabWidget->widget(index));
}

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
            warn(tr("Could not open '%1'.").arg(filePath));
        return false;
    }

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
    auto* view = new DocumentView(this);
    if (!view->openWithPassword(filePath, password)) {
        delete view;
        if (!quiet)
            warn(tr("Could not open '%1'.").arg(filePath));
        return false;
    }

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

    int index;
    if (s_settings->mainWindow().newTabNextToCurrentTab())
        index = m_tabWidget->insertTab(m_tabWidget->currentIndex() + 1, view, fileInfo.completeBaseName());
    else
        index = m_tabWidget->addTab(view, fileInfo.completeBaseName());
    m_tabWidget->setTabToolTip(index, fileInfo.absoluteFilePath());
    m_tabWidget->setCurrentIndex(index);

    auto* tabAction = new QAction(m_tabWidget->tabText(index), view);
    connect(tabAction, &QAction::triggered, this, &PDFWindow::on_tabAction_triggered);
    m_tabsMenu->addAction(tabAction);

    on_thumbnails_dockLocationChanged(dockWidgetArea(m_thumbnailsDock));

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
    const QString absolutePath = QFileInfo(filePath).absoluteFilePath();
    for (int index = 0; index < m_tabWidget->count(); ++index) {
        DocumentView* view = tab(index);
        if (QFileInfo(view->filePath()).absoluteFilePath() != absolutePath)
            continue;
        m_tabWidget->setCurrentIndex(index);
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
    QTimer::singleShot(0, m_searchLineEdit, &SearchLineEdit::startSearch);
    view->setFocus();
}

void PDFWindow::onPageZoomModeIndex(int index)
{
    DocumentView* view = currentTab();
    if (!view)
        return;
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

    const QMessageBox::StandardButton button = s_prompts.saveQuestion(
        this, tr("Warning"),
        tr("The document '%1' has been modified. Do you want to save your changes?").arg(tab->filePath()));
    if (button == QMessageBox::Discard)
        return true;
    if (button != QMessageBox::Save)
        return false;

    const QString filePath = s_prompts.saveFileName(this, tr("Save as"), tab->filePath(),
                                                    tab->saveFilter().join(QStringLiteral(";;")));
    if (filePath.isEmpty())
        return false;
    if (tab->save(filePath, true))
        return true;
    warn(tr("Could not save as '%1'.").arg(filePath));
    return false;
}

// Tabs and the current tab

bool PDFWindow::senderIsCurrentTab() const
{
    const auto* view = qobject_cast<const DocumentView*>(sender());
    return !view || view == currentTab();
}

void PDFWindow::connectCurrentChanged(bool connected)
{
    if (connected)
        connect(m_tabWidget, &QTabWidget::currentChanged, this, &PDFWindow::on_tabWidget_currentChanged);
    else
        disconnect(m_tabWidget, &QTabWidget::currentChanged, this, &PDFWindow::on_tabWidget_currentChanged);
}

void PDFWindow::on_tabWidget_currentChanged(int index)
{
    DocumentView* view = index >= 0 ? tab(index) : nullptr;
    const bool hasTab = view != nullptr;

    m_openContainingFolderAction->setEnabled(false);
    m_refreshAction->setEnabled(hasTab);
    m_saveCopyAction->setEnabled(hasTab && view->canSave());
    m_saveAsAction->setEnabled(hasTab && view->canSave());
    for (QAction* action :
         {m_printAction, m_previousPageAction, m_nextPageAction, m_firstPageAction, m_lastPageAction,
          m_jumpToPageAction, m_searchAction, m_copyToClipboardModeAction, m_addAnnotationModeAction,
          m_continuousModeAction, m_twoPagesModeAction, m_twoPagesWithCoverPageModeAction,
          m_multiplePagesModeAction, m_zoomInAction, m_zoomOutAction, m_originalSizeAction,
          m_fitToPageWidthModeAction, m_fitToPageSizeModeAction, m_rotateLeftAction, m_rotateRightAction,
          m_invertColorsAction, m_fontsAction, m_presentationAction, m_previousTabAction, m_nextTabAction,
          m_closeTabAction, m_closeAllTabsAction, m_closeAllTabsButCurrentTabAction})
        action->setEnabled(hasTab);
    // The bookmark commands also depend on where the window sits.
    updateBookmarkActions();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_currentPageSpinBox, m_scaleFactorComboBox,
                                                           m_searchLineEdit, m_matchCaseCheckBox,
                                                           m_highlightAllCheckBox})
        widget->setEnabled(hasTab);

    if (!hasTab) {
        m_jumpBackwardAction->setEnabled(false);
        m_jumpForwardAction->setEnabled(false);

        if (m_searchDock->isVisible()) {
            m_searchLineEdit->stopTimer();
            m_searchLineEdit->setProgress(0);
        }
        m_searchDock->hide();

        m_outlineView->setModel(nullptr);
        m_propertiesView->setModel(nullptr);
        m_thumbnailsView->setScene(nullptr);

        setWindowTitleForCurrentTab();

        m_currentPageSpinBox->setRange(1, 1);
        m_currentPageSpinBox->setValue(1);
        m_currentPageSpinBox->setSuffix(QStringLiteral(" / 1"));
        m_scaleFactorComboBox->setCurrentIndex(m_scaleFactorComboBox->findData(1.0));

        for (QAction* action : {m_copyToClipboardModeAction, m_addAnnotationModeAction, m_continuousModeAction,
                                m_twoPagesModeAction, m_twoPagesWithCoverPageModeAction,
                                m_multiplePagesModeAction, m_fitToPageSizeModeAction,
                                m_fitToPageWidthModeAction, m_invertColorsAction})
            action->setChecked(false);
        return;
    }

    if (m_searchDock->isVisible()) {
        m_searchLineEdit->stopTimer();
        m_searchLineEdit->setProgress(view->searchProgress());
    }

    m_outlineView->setModel(view->outlineModel());
    m_propertiesView->setModel(view->propertiesModel());
    m_thumbnailsView->setScene(view->thumbnailsScene());

    on_currentTab_documentChanged();
    on_currentTab_filePathChanged(view->filePath());
    on_currentTab_numberOfPagesChaned(view->numberOfPages());
    on_currentTab_currentPageChanged(view->currentPage());
    m_jumpBackwardAction->setEnabled(view->canJumpBackward());
    m_jumpForwardAction->setEnabled(view->canJumpForward());
    on_currentTab_continuousModeChanged(view->continuousMode());
    on_currentTab_layoutModeChanged(view->layoutMode());
    on_currentTab_scaleModeChanged(view->scaleMode());
    on_currentTab_scaleFactorChanged(view->scaleFactor());
    s_settings->store()->setValue("documentView/rotation", static_cast<uint>(view->rotation()));
    on_currentTab_invertColorsChanged(view->invertColors());
    on_currentTab_highlightAllChanged(view->highlightAll());
    on_currentTab_rubberBandModeChanged(view->rubberBandMode());

    m_outlineView->restoreExpansion();
}

void PDFWindow::on_tabWidget_tabCloseRequested(int index)
{
    DocumentView* view = tab(index);
    if (view && saveModifications(view))
        delete view;
}

void PDFWindow::closeTabs(const QList<DocumentView*>& views)
{
    connectCurrentChanged(false);
    for (DocumentView* view : views) {
        if (saveModifications(view))
            delete view;
    }
    connectCurrentChanged(true);
    on_tabWidget_currentChanged(m_tabWidget->currentIndex());
}

void PDFWindow::on_tabWidget_tabContextMenuRequested(const QPoint& globalPos, int index)
{
    QMenu menu;
    QAction* allButThis = menu.addAction(tr("Close all tabs but this one"));
    QAction* toTheLeft = menu.addAction(tr("Close all tabs to the left"));
    QAction* toTheRight = menu.addAction(tr("Close all tabs to the right"));
    QAction* chosen = s_prompts.execMenu(&menu, globalPos);

    QList<DocumentView*> views;
    if (chosen == allButThis) {
        for (int i = 0; i < m_tabWidget->count(); ++i) {
            if (i != index)
                views << tab(i);
        }
    } else if (chosen == toTheLeft) {
        for (int i = 0; i < index; ++i)
            views << tab(i);
    } else if (chosen == toTheRight) {
        for (int i = m_tabWidget->count() - 1; i > index; --i)
            views << tab(i);
    }
    closeTabs(views);
}

void PDFWindow::on_currentTab_documentChanged()
{
    QHeaderView* header = m_outlineView->header();
    if (header->count() > 0)
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    if (header->count() > 1)
        header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
    header->setVisible(false);

    m_propertiesView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_propertiesView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_propertiesView->horizontalHeader()->setVisible(false);
    m_propertiesView->verticalHeader()->setVisible(false);

    emit currentTabDocumentChanged();
}

void PDFWindow::on_currentTab_filePathChanged(const QString& filePath)
{
    for (int index = 0; index < m_tabWidget->count(); ++index) {
        DocumentView* view = tab(index);
        if (view != sender())
            continue;
        const QFileInfo fileInfo(filePath);
        m_tabWidget->setTabText(index, fileInfo.completeBaseName());
        m_tabWidget->setTabToolTip(index, fileInfo.absoluteFilePath());
        for (QAction* action : m_tabsMenu->actions()) {
            if (action->parent() == view) {
                action->setText(m_tabWidget->tabText(index));
                break;
            }
        }
        break;
    }
    if (senderIsCurrentTab())
        setWindowTitleForCurrentTab();
}

void PDFWindow::on_currentTab_numberOfPagesChaned(int numberOfPages)
{
    if (!senderIsCurrentTab())
        return;
    m_currentPageSpinBox->setRange(1, numberOfPages);
    m_currentPageSpinBox->setSuffix(QStringLiteral(" / %1").arg(numberOfPages));
    setWindowTitleForCurrentTab();
    emit currentTabNumberOfPagesChanged(numberOfPages);
}

void PDFWindow::on_currentTab_currentPageChanged(int currentPage)
{
    if (!senderIsCurrentTab())
        return;
    m_currentPageSpinBox->setValue(currentPage);

    if (s_settings->mainWindow().synchronizeOutlineView() && m_outlineView->model()) {
        const QModelIndex entry = outlineEntry(m_outlineView->model(), QModelIndex(), currentPage);
        if (entry.isValid()) {
            m_outlineView->collapseAll();
            m_outlineView->expandAbove(entry);
            m_outlineView->setCurrentIndex(entry);
        }
    }

    if (DocumentView* view = currentTab()) {
        const auto& thumbnails = view->thumbnailItems();
        if (currentPage >= 1 && currentPage <= static_cast<int>(thumbnails.size()))
            m_thumbnailsView->ensureVisible(thumbnails.at(currentPage - 1), 50, 50);
    }

    setWindowTitleForCurrentTab();
    emit currentTabCurrentPageChanged(currentPage);
}

void PDFWindow::on_currentTab_canJumpChanged(bool backward, bool forward)
{
    if (!senderIsCurrentTab())
        return;
    m_jumpBackwardAction->setEnabled(backward);
    m_jumpForwardAction->setEnabled(forward);
}

void PDFWindow::on_currentTab_continuousModeChanged(bool continuousMode)
{
    if (!senderIsCurrentTab())
        return;
    m_continuousModeAction->setChecked(continuousMode);
    s_settings->store()->setValue("documentView/continuousMode", continuousMode);
}

void PDFWindow::on_currentTab_layoutModeChanged(LayoutMode layoutMode)
{
    if (!senderIsCurrentTab())
        return;
    m_twoPagesModeAction->setChecked(layoutMode == TwoPagesMode);
    m_twoPagesWithCoverPageModeAction->setChecked(layoutMode == TwoPagesWithCoverPageMode);
    m_multiplePagesModeAction->setChecked(layoutMode == MultiplePagesMode);
    s_settings->store()->setValue("documentView/layoutMode", static_cast<uint>(layoutMode));
}

void PDFWindow::on_currentTab_scaleModeChanged(::ScaleMode scaleMode)
{
    if (!senderIsCurrentTab())
        return;
    if (scaleMode == ::FitToPageWidthMode) {
        m_fitToPageWidthModeAction->setChecked(true);
        m_fitToPageSizeModeAction->setChecked(false);
        m_scaleFactorComboBox->setCurrentIndex(0);
        m_zoomInAction->setEnabled(true);
        m_zoomOutAction->setEnabled(true);
    } else if (scaleMode == ::FitToPageSizeMode) {
        m_fitToPageWidthModeAction->setChecked(false);
        m_fitToPageSizeModeAction->setChecked(true);
        m_scaleFactorComboBox->setCurrentIndex(1);
        m_zoomInAction->setEnabled(true);
        m_zoomOutAction->setEnabled(true);
    } else {
        m_fitToPageWidthModeAction->setChecked(false);
        m_fitToPageSizeModeAction->setChecked(false);
        if (DocumentView* view = currentTab())
            on_currentTab_scaleFactorChanged(view->scaleFactor());
    }
    emit scaleModeChanged(static_cast<PDFWindowBase::ScaleMode>(scaleMode));
    s_settings->store()->setValue("documentView/scaleMode", static_cast<uint>(scaleMode));
}

void PDFWindow::on_currentTab_scaleFactorChanged(qreal scaleFactor)
{
    if (!senderIsCurrentTab())
        return;
    DocumentView* view = currentTab();
    if (view && view->scaleMode() == ::ScaleFactorMode) {
        m_scaleFactorComboBox->setCurrentIndex(m_scaleFactorComboBox->findData(scaleFactor));
        m_scaleFactorComboBox->lineEdit()->setText(QStringLiteral("%1 %").arg(qRound(scaleFactor * 100.0)));
        m_zoomInAction->setEnabled(!qFuzzyCompare(scaleFactor, 2.0));
        m_zoomOutAction->setEnabled(!qFuzzyCompare(scaleFactor, 0.6));
        emit scaleFactorChanged(scaleFactor);
    }
    s_settings->store()->setValue("documentView/scaleFactor", scaleFactor);
}

void PDFWindow::on_currentTab_rotationChanged(Rotation rotation)
{
    if (!senderIsCurrentTab())
        return;
    s_settings->store()->setValue("documentView/rotation", static_cast<uint>(rotation));
}

void PDFWindow::on_currentTab_linkClicked(const QString& filePath, int page)
{
    jumpToPageOrOpenInNewTab(filePath, page, true);
}

void PDFWindow::on_currentTab_invertColorsChanged(bool invertColors)
{
    if (!senderIsCurrentTab())
        return;
    m_invertColorsAction->setChecked(invertColors);
    s_settings->store()->setValue("documentView/invertColors", invertColors);
}

void PDFWindow::on_currentTab_highlightAllChanged(bool highlightAll)
{
    if (!senderIsCurrentTab())
        return;
    m_highlightAllCheckBox->setChecked(highlightAll);
    s_settings->store()->setValue("documentView/highlightAll", highlightAll);
}

void PDFWindow::on_currentTab_rubberBandModeChanged(RubberBandMode rubberBandMode)
{
    if (!senderIsCurrentTab())
        return;
    m_copyToClipboardModeAction->setChecked(rubberBandMode == CopyToClipboardMode);
    m_addAnnotationModeAction->setChecked(rubberBandMode == AddAnnotationMode);
}

void PDFWindow::on_currentTab_searchFinished()
{
    if (!senderIsCurrentTab())
        return;
    m_searchLineEdit->setProgress(0);
}

void PDFWindow::on_currentTab_searchProgressChanged(int progress)
{
    if (!senderIsCurrentTab())
        return;
    m_searchLineEdit->setProgress(progress);
}

void PDFWindow::on_currentTab_customContextMenuRequested(const QPoint&)
{
    // Right clicks belong to the page items.
}

void PDFWindow::setWindowTitleForCurrentTab()
{
    QString title;
    if (DocumentView* view = currentTab()) {
        title = m_tabWidget->tabText(m_tabWidget->currentIndex());
        if (s_settings->mainWindow().currentPageInWindowTitle())
            title += QStringLiteral(" (%1 / %2)").arg(view->currentPage()).arg(view->numberOfPages());
        title += QStringLiteral(" - folvoview");
    } else {
        title = QStringLiteral("folvoview");
    }
    if (s_settings->mainWindow().instanceNameInWindowTitle() && !qApp->objectName().isEmpty())
        title += QStringLiteral(" (%1)").arg(qApp->objectName());
    setWindowTitle(title);
}

void PDFWindow::on_previousTab_triggered()
{
    const int count = m_tabWidget->count();
    if (count == 0)
        return;
    const int index = m_tabWidget->currentIndex();
    m_tabWidget->setCurrentIndex(index > 0 ? index - 1 : count - 1);
}

void PDFWindow::on_nextTab_triggered()
{
    const int count = m_tabWidget->count();
    if (count == 0)
        return;
    const int index = m_tabWidget->currentIndex();
    m_tabWidget->setCurrentIndex(index < count - 1 ? index + 1 : 0);
}

void PDFWindow::on_closeTab_triggered()
{
    DocumentView* view = currentTab();
    if (view && saveModifications(view))
        delete view;
}

void PDFWindow::on_closeAllTabs_triggered()
{
    closeTabs(tabs());
}

void PDFWindow::on_closeAllTabsButCurrentTab_triggered()
{
    DocumentView* current = currentTab();
    if (!current)
        return;
    connectCurrentChanged(false);
    const int index = m_tabWidget->currentIndex();
    const QString text = m_tabWidget->tabText(index);
    const QString toolTip = m_tabWidget->tabToolTip(index);
    m_tabWidget->removeTab(index);
    for (DocumentView* view : tabs()) {
        if (saveModifications(view))
            delete view;
    }
    const int newIndex = m_tabWidget->addTab(current, text);
    m_tabWidget->setTabToolTip(newIndex, toolTip);
    m_tabWidget->setCurrentIndex(newIndex);
    connectCurrentChanged(true);
    on_tabWidget_currentChanged(m_tabWidget->currentIndex());
}

void PDFWindow::on_tabAction_triggered()
{
    const auto* action = qobject_cast<const QAction*>(sender());
    if (!action)
        return;
    for (int index = 0; index < m_tabWidget->count(); ++index) {
        if (tab(index) == action->parent()) {
            m_tabWidget->setCurrentIndex(index);
            return;
        }
    }
}

void PDFWindow::on_tabShortcut_activated()
{
    for (int i = 0; i < 9; ++i) {
        if (m_tabShortcuts[i] == sender()) {
            if (i < m_tabWidget->count())
                m_tabWidget->setCurrentIndex(i);
            return;
        }
    }
}

void PDFWindow::on_thumbnails_dockLocationChanged(Qt::DockWidgetArea area)
{
    const Qt::Orientation orientation =
        area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea ? Qt::Horizontal : Qt::Vertical;
    for (DocumentView* view : tabs())
        view->setThumbnailsOrientation(orientation);
}

void PDFWindow::on_thumbnails_verticalScrollBar_valueChanged(int)
{
    DocumentView* view = currentTab();
    if (!m_thumbnailsView->scene() || !view)
        return;
    const QRectF visible = m_thumbnailsView->mapToScene(m_thumbnailsView->viewport()->rect()).boundingRect();
    for (ThumbnailItem* item : view->thumbnailItems()) {
        if (!item->boundingRect().translated(item->pos()).intersects(visible))
            item->cancelRender();
    }
}

void PDFWindow::saveTabs()
{
    s_database->saveTabs(tabs());
}

void PDFWindow::on_database_tabRestored(const QString& filePath, bool continousMode, LayoutMode layoutMode,
                                        ::ScaleMode scaleMode, qreal scaleFactor, Rotation rotation,
                                        int currentPage)
{
    if (!openInNewTabWithPassword(filePath, QString()))
        return;
    DocumentView* view = currentTab();
    view->setContinuousMode(continousMode);
    view->setLayoutMode(layoutMode);
    view->setScaleMode(scaleMode);
    view->setScaleFactor(scaleFactor);
    if (rotation >= RotateBy0 && rotation <= RotateBy270)
        view->setRotation(rotation);
    view->jumpToPage(currentPage, true);
}

// File, navigation and search commands

void PDFWindow::on_open_triggered()
{
    DocumentView* view = currentTab();
    if (!view) {
        on_openInNewTab_triggered();
        return;
    }
    const QString filePath = s_prompts.openFileName(this, tr("Open"), s_settings->mainWindow().openPath(),
                                                    DocumentView::openFilter().join(QStringLiteral(";;")));
    if (!filePath.isEmpty())
        openWithPassword(filePath, QString());
}

void PDFWindow::on_openInNewTab_triggered()
{
    const QStringList filePaths =
        s_prompts.openFileNames(this, tr("Open in new tab"), s_settings->mainWindow().openPath(),
                                DocumentView::openFilter().join(QStringLiteral(";;")));
    if (filePaths.isEmpty())
        return;
    connectCurrentChanged(false);
    for (const QString& filePath : filePaths)
        openInNewTabWithPassword(filePath, QString());
    connectCurrentChanged(true);
    on_tabWidget_currentChanged(m_tabWidget->currentIndex());
}

void PDFWindow::on_openContainingFolder_triggered()
{
    if (DocumentView* view = currentTab())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(view->filePath()).absolutePath()));
}

void PDFWindow::on_refresh_triggered()
{
    DocumentView* view = currentTab();
    if (view && !view->refresh())
        warn(tr("Could not refresh '%1'.").arg(view->filePath()));
}

void PDFWindow::on_saveCopy_triggered()
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    const QString proposal =
        QDir(s_settings->mainWindow().savePath()).filePath(QFileInfo(view->filePath()).fileName());
    const QString filePath = s_prompts.saveFileName(this, tr("Save copy"), proposal,
                                                    view->saveFilter().join(QStringLiteral(";;")));
    if (filePath.isEmpty())
        return;
    if (view->save(filePath, false))
        s_settings->mainWindow().setSavePath(QFileInfo(filePath).absolutePath());
    else
        warn(tr("Could not save copy at '%1'.").arg(filePath));
}

void PDFWindow::on_saveAs_triggered()
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    const QString filePath = s_prompts.saveFileName(this, tr("Save as"), view->filePath(),
                                                    view->saveFilter().join(QStringLiteral(";;")));
    if (filePath.isEmpty())
        return;
    if (view->save(filePath, true))
        openWithPassword(filePath, QString(), view->currentPage());
    else
        warn(tr("Could not save as '%1'.").arg(filePath));
}

void PDFWindow::on_print_triggered()
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    QPrinter* printer = PrintDialog::createPrinter();
    auto* dialog = new PrintDialog(printer, this);

    printer->setDocName(QFileInfo(view->filePath()).completeBaseName());
    printer->setFullPage(true);

    dialog->setMinMax(1, view->numberOfPages());
    // Without a printer set up, printing to a PDF file is what is left.
    dialog->setOption(QPrintDialog::PrintToFile, QPrinterInfo::availablePrinters().isEmpty());
    dialog->setOption(QPrintDialog::PrintCurrentPage, true);

    if (s_prompts.exec(dialog) == QDialog::Accepted) {
        if (printer->printRange() == QPrinter::CurrentPage)
            printer->setFromTo(view->currentPage(), view->currentPage());
        if (!view->print(printer, dialog->printOptions()))
            warn(tr("Could not print '%1'.").arg(view->filePath()));
    }

    delete dialog;
    delete printer;
}

void PDFWindow::on_recentlyUsed_openTriggered(const QString& filePath)
{
    if (!jumpToPageOrOpenInNewTab(filePath, -1, true))
        m_recentlyUsedMenu->removeOpenAction(filePath);
}

void PDFWindow::on_previousPage_triggered()
{
    onPreviousPageTriggered();
}

void PDFWindow::on_nextPage_triggered()
{
    onNextPageTriggered();
}

void PDFWindow::on_firstPage_triggered()
{
    if (DocumentView* view = currentTab())
        view->firstPage();
}

void PDFWindow::on_lastPage_triggered()
{
    if (DocumentView* view = currentTab())
        view->lastPage();
}

void PDFWindow::on_jumpToPage_triggered()
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    bool ok = false;
    const int page = s_prompts.integer(this, tr("Jump to page"), tr("Page:"), view->currentPage(), 1,
                                       view->numberOfPages(), &ok);
    if (ok)
        view->jumpToPage(page, true, 0.0, 0.0);
}

void PDFWindow::on_jumpBackward_triggered()
{
    if (DocumentView* view = currentTab())
        view->jumpBackward();
}

void PDFWindow::on_jumpForward_triggered()
{
    if (DocumentView* view = currentTab())
        view->jumpForward();
}

void PDFWindow::on_currentPage_editingFinished()
{
    if (DocumentView* view = currentTab())
        view->jumpToPage(m_currentPageSpinBox->value(), true, 0.0, 0.0);
}

void PDFWindow::on_currentPage_returnPressed()
{
    if (DocumentView* view = currentTab())
        view->setFocus();
}

void PDFWindow::on_scaleFactor_activated(int index)
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    if (index == 0) {
        view->setScaleMode(::FitToPageWidthMode);
    } else if (index == 1) {
        view->setScaleMode(::FitToPageSizeMode);
    } else {
        bool ok = false;
        const qreal scaleFactor = m_scaleFactorComboBox->itemData(index).toReal(&ok);
        if (ok) {
            view->setScaleFactor(scaleFactor);
            view->setScaleMode(::ScaleFactorMode);
        }
    }
    view->setFocus();
}

void PDFWindow::on_scaleFactor_editingFinished()
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    bool ok = false;
    const qreal scaleFactor =
        qBound(0.6, m_scaleFactorComboBox->lineEdit()->text().toInt(&ok, 10) / 100.0, 2.0);
    if (ok) {
        view->setScaleFactor(scaleFactor);
        view->setScaleMode(::ScaleFactorMode);
    }
    on_currentTab_scaleFactorChanged(view->scaleFactor());
    on_currentTab_scaleModeChanged(view->scaleMode());
}

void PDFWindow::on_scaleFactor_returnPressed()
{
    if (DocumentView* view = currentTab())
        view->setFocus();
}

void PDFWindow::on_focusCurrentPage_activated()
{
    m_currentPageSpinBox->setFocus();
    m_currentPageSpinBox->selectAll();
}

void PDFWindow::on_focusScaleFactor_activated()
{
    m_scaleFactorComboBox->setFocus();
    m_scaleFactorComboBox->lineEdit()->selectAll();
}

void PDFWindow::on_search_triggered()
{
    m_searchDock->show();
    m_searchLineEdit->selectAll();
    m_searchLineEdit->setFocus();
}

void PDFWindow::on_findPrevious_triggered()
{
    DocumentView* view = currentTab();
    if (view && !m_searchLineEdit->text().isEmpty())
        view->findPrevious();
}

void PDFWindow::on_findNext_triggered()
{
    DocumentView* view = currentTab();
    if (view && !m_searchLineEdit->text().isEmpty())
        view->findNext();
}

void PDFWindow::on_cancelSearch_triggered()
{
    m_searchLineEdit->stopTimer();
    m_searchLineEdit->setProgress(0);
    m_searchDock->hide();
    for (DocumentView* view : tabs())
        view->cancelSearch();
    if (DocumentView* view = currentTab())
        view->setFocus();
}

void PDFWindow::on_searchInitiated(const QString& text, bool allTabs)
{
    if (text.isEmpty())
        return;
    const bool matchCase = m_matchCaseCheckBox->isChecked();
    if (allTabs) {
        for (DocumentView* view : tabs())
            view->startSearch(text, matchCase);
    } else if (DocumentView* view = currentTab()) {
        view->startSearch(text, matchCase);
    }
}

void PDFWindow::on_highlightAll_clicked(bool checked)
{
    if (DocumentView* view = currentTab())
        view->setHighlightAll(checked);
}

void PDFWindow::on_outline_clicked(const QModelIndex& index)
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    bool ok = false;
    const int page = index.data(Model::OutlinePageRole).toInt(&ok);
    if (!ok)
        return;
    view->jumpToPage(page, true, index.data(Model::OutlineLeftRole).toReal(),
                     index.data(Model::OutlineTopRole).toReal());
}

// View commands and dialogs

void PDFWindow::on_copyToClipboardMode_triggered(bool checked)
{
    if (DocumentView* view = currentTab())
        view->setRubberBandMode(checked ? CopyToClipboardMode : ModifiersMode);
}

void PDFWindow::on_addAnnotationMode_triggered(bool checked)
{
    if (DocumentView* view = currentTab())
        view->setRubberBandMode(checked ? AddAnnotationMode : ModifiersMode);
}

void PDFWindow::on_continuousMode_triggered(bool checked)
{
    if (DocumentView* view = currentTab())
        view->setContinuousMode(checked);
}

void PDFWindow::on_twoPagesMode_triggered(bool checked)
{
    if (DocumentView* view = currentTab())
        view->setLayoutMode(checked ? TwoPagesMode : SinglePageMode);
}

void PDFWindow::on_twoPagesWithCoverPageMode_triggered(bool checked)
{
    if (DocumentView* view = currentTab())
        view->setLayoutMode(checked ? TwoPagesWithCoverPageMode : SinglePageMode);
}

void PDFWindow::on_multiplePagesMode_triggered(bool checked)
{
    if (DocumentView* view = currentTab())
        view->setLayoutMode(checked ? MultiplePagesMode : SinglePageMode);
}

void PDFWindow::on_zoomIn_triggered()
{
    if (DocumentView* view = currentTab())
        view->zoomIn();
}

void PDFWindow::on_zoomOut_triggered()
{
    if (DocumentView* view = currentTab())
        view->zoomOut();
}

void PDFWindow::on_originalSize_triggered()
{
    if (DocumentView* view = currentTab())
        view->originalSize();
}

void PDFWindow::on_fitToPageWidthMode_triggered(bool checked)
{
    if (DocumentView* view = currentTab())
        view->setScaleMode(checked ? ::FitToPageWidthMode : ::ScaleFactorMode);
}

void PDFWindow::on_fitToPageSizeMode_triggered(bool checked)
{
    if (DocumentView* view = currentTab())
        view->setScaleMode(checked ? ::FitToPageSizeMode : ::ScaleFactorMode);
}

void PDFWindow::on_rotateLeft_triggered()
{
    if (DocumentView* view = currentTab())
        view->rotateLeft();
}

void PDFWindow::on_rotateRight_triggered()
{
    if (DocumentView* view = currentTab())
        view->rotateRight();
}

void PDFWindow::on_invertColors_triggered(bool checked)
{
    if (DocumentView* view = currentTab())
        view->setInvertColors(checked);
}

void PDFWindow::on_presentation_triggered()
{
    if (DocumentView* view = currentTab())
        view->startPresentation();
}

void PDFWindow::on_fullscreen_triggered(bool checked)
{
    if (checked) {
        m_fullscreenAction->setData(saveGeometry());
        showFullScreen();
    } else {
        restoreGeometry(m_fullscreenAction->data().toByteArray());
        showNormal();
        restoreGeometry(m_fullscreenAction->data().toByteArray());
    }
}

void PDFWindow::on_fonts_triggered()
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    QStandardItemModel* model = view->fontsModel();

    auto* dialog = new QDialog(this);
    auto* table = new QTableView(dialog);
    table->setModel(model);
    table->setAlternatingRowColors(true);
    table->setSortingEnabled(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->verticalHeader()->setVisible(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, dialog);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);

    Settings::MainWindowSettings& settings = s_settings->mainWindow();
    dialog->resize(settings.fontsDialogSize(dialog->sizeHint()));
    s_prompts.exec(dialog);
    settings.setFontsDialogSize(dialog->size());

    delete dialog;
    delete model;
}

void PDFWindow::on_settings_triggered()
{
    auto* dialog = new SettingsDialog(this);
    Settings::MainWindowSettings& settings = s_settings->mainWindow();
    dialog->resize(settings.settingsDialogSize(dialog->sizeHint()));

    if (s_prompts.exec(dialog) == QDialog::Accepted) {
        s_settings->sync();
        m_tabWidget->setTabPosition(static_cast<QTabWidget::TabPosition>(settings.tabPosition()));
        m_tabWidget->setTabBarPolicy(static_cast<TabBarPolicy>(settings.tabVisibility()));
        for (DocumentView* view : tabs()) {
            if (!view->refresh())
                warn(tr("Could not refresh '%1'.").arg(view->filePath()));
        }
    }

    settings.setSettingsDialogSize(dialog->size());
    delete dialog;
}

void PDFWindow::on_contents_triggered()
{
    auto* dialog = new HelpDialog(this);
    Settings::MainWindowSettings& settings = s_settings->mainWindow();
    dialog->resize(settings.contentsDialogSize(dialog->sizeHint()));
    s_prompts.exec(dialog);
    settings.setContentsDialogSize(dialog->size());
    delete dialog;
}

void PDFWindow::on_about_triggered()
{
    QMessageBox box(this);
    box.setWindowTitle(tr("About folvoview"));
    box.setTextFormat(Qt::RichText);
    box.setText(tr("<p><b>folvoview %1</b></p><p>folvoview is a tabbed document viewer using Qt.</p>"
                   "<p>This version includes:<ul>")
                    .arg(QCoreApplication::applicationVersion()) +
                tr("<li>PDF support using Poppler</li>") +
                tr("</ul></p><p>It is the PDF viewer of this reader; its help pages tell more.</p>"));
    box.setIconPixmap(windowIcon().pixmap(64, 64));
    s_prompts.exec(&box);
}

// Bookmarks, closing and dropping

BookmarkMenu* PDFWindow::bookmarkForCurrentTab() const
{
    DocumentView* view = currentTab();
    if (!view)
        return nullptr;
    const QString absolutePath = QFileInfo(view->filePath()).absoluteFilePath();
    for (QAction* action : m_bookmarksMenu->actions()) {
        auto* menu = qobject_cast<BookmarkMenu*>(action->menu());
        if (menu && QFileInfo(menu->filePath()).absoluteFilePath() == absolutePath)
            return menu;
    }
    return nullptr;
}

BookmarkMenu* PDFWindow::addBookmarkMenu(const QString& filePath)
{
    auto* menu = new BookmarkMenu(filePath, this);
    connect(menu, &BookmarkMenu::openTriggered, this, &PDFWindow::on_bookmark_openTriggered);
    connect(menu, &BookmarkMenu::openInNewTabTriggered, this, &PDFWindow::on_bookmark_openInNewTabTriggered);
    connect(menu, &BookmarkMenu::jumpToPageTriggered, this, &PDFWindow::on_bookmark_jumpToPageTriggered);
    m_bookmarksMenu->addMenu(menu);
    return menu;
}

QList<int> PDFWindow::bookmarkedPages() const
{
    QList<int> pages;
    if (const BookmarkMenu* bookmark = bookmarkForCurrentTab()) {
        for (const auto& jump : bookmark->jumps())
            pages << jump.first;
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

// Inside a host nothing shows the bookmarks menu (the menu bar stays hidden):
// the commands there would keep bookmarks no one can see, and their keys
// would take the host's own (Ctrl+B), so they are off.
void PDFWindow::updateBookmarkActions()
{
    const bool on = isWindow() && currentTab();
    for (QAction* action :
         {m_previousBookmarkAction, m_nextBookmarkAction, m_addBookmarkAction, m_removeBookmarkAction})
        action->setEnabled(on);
}

void PDFWindow::on_previousBookmark_triggered()
{
    const QList<int> pages = bookmarkedPages();
    if (pages.isEmpty())
        return;
    DocumentView* view = currentTab();
    // The nearest page before the current one, else round to the last.
    int target = pages.last();
    for (int page : pages) {
        if (page < view->currentPage())
            target = page;
    }
    view->jumpToPage(target, true, 0.0, 0.0);
}

void PDFWindow::on_nextBookmark_triggered()
{
    const QList<int> pages = bookmarkedPages();
    if (pages.isEmpty())
        return;
    DocumentView* view = currentTab();
    int target = pages.first();
    for (int page : pages) {
        if (page > view->currentPage()) {
            target = page;
            break;
        }
    }
    view->jumpToPage(target, true, 0.0, 0.0);
}

void PDFWindow::on_addBookmark_triggered()
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    const int page = view->currentPage();
    bool ok = false;
    const QString label =
        s_prompts.text(this, tr("Add bookmark"), tr("Label"), tr("Jump to page %1").arg(page), &ok);
    if (!ok)
        return;
    BookmarkMenu* bookmark = bookmarkForCurrentTab();
    if (!bookmark)
        bookmark = addBookmarkMenu(view->filePath());
    bookmark->addJumpToPageAction(page, label);
}

void PDFWindow::on_removeBookmark_triggered()
{
    if (BookmarkMenu* bookmark = bookmarkForCurrentTab())
        bookmark->removeJumpToPageAction(currentTab()->currentPage());
}

void PDFWindow::on_removeAllBookmarks_triggered()
{
    for (QAction* action : m_bookmarksMenu->actions()) {
        if (auto* menu = qobject_cast<BookmarkMenu*>(action->menu()))
            delete menu;
    }
}

void PDFWindow::on_bookmark_openTriggered(const QString& filePath)
{
    if (!currentTab())
        openInNewTabWithPassword(filePath, QString());
    else
        openWithPassword(filePath, QString());
}

void PDFWindow::on_bookmark_openInNewTabTriggered(const QString& filePath)
{
    openInNewTabWithPassword(filePath, QString());
}

void PDFWindow::on_bookmark_jumpToPageTriggered(const QString& filePath, int page)
{
    jumpToPageOrOpenInNewTab(filePath, page);
}

void PDFWindow::on_database_bookmarkRestored(const QString& filePath, const JumpList& pages)
{
    BookmarkMenu* bookmark = addBookmarkMenu(filePath);
    for (const auto& jump : pages)
        bookmark->addJumpToPageAction(jump.first, jump.second);
}

void PDFWindow::saveBookmarks()
{
    QList<QPair<QString, JumpList>> bookmarks;
    for (QAction* action : m_bookmarksMenu->actions()) {
        if (const auto* menu = qobject_cast<BookmarkMenu*>(action->menu()))
            bookmarks << qMakePair(menu->filePath(), menu->jumps());
    }
    s_database->saveBookmarks(bookmarks);
}

void PDFWindow::closeEvent(QCloseEvent* event)
{
    saveTabs();
    saveBookmarks();

    Settings::MainWindowSettings& settings = s_settings->mainWindow();
    settings.setRecentlyUsed(settings.trackRecentlyUsed() ? m_recentlyUsedMenu->filePaths() : QStringList());
    s_settings->store()->setValue("documentView/matchCase", m_matchCaseCheckBox->isChecked());
    settings.setGeometry(m_fullscreenAction->isChecked() ? m_fullscreenAction->data().toByteArray()
                                                         : saveGeometry());
    settings.setState(saveState());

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

// Inside a host the window's keys win while the focus is in it: a host key on
// the same sequence (the reader's Ctrl+F, Ctrl+O...) would make both
// ambiguous, and Qt then runs neither.
QObject* PDFWindow::ownKeyTarget(const QKeyEvent* event) const
{
    if (isWindow() || event->key() == Qt::Key_unknown || event->key() == 0)
        return nullptr;
    const QKeySequence pressed(int(event->modifiers() & ~Qt::KeypadModifier) | event->key());
    const QList<QAction*> own = actions();
    for (QAction* action : own)
        if (action->isEnabled() && action->shortcuts().contains(pressed))
            return action;
    const QList<QShortcut*> shortcuts = findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly);
    for (QShortcut* shortcut : shortcuts)
        if (shortcut->isEnabled() && shortcut->key() == pressed)
            return shortcut;
    return nullptr;
}

bool PDFWindow::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange && m_addBookmarkAction)
        updateBookmarkActions();
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys that would focus a box of a hidden tool bar give way to the
        // host's keys on the same sequence.
        m_focusCurrentPageShortcut->setEnabled(m_currentPageSpinBox->isVisible());
        m_focusScaleFactorShortcut->setEnabled(m_scaleFactorComboBox->isVisible());
        if (ownKeyTarget(static_cast<QKeyEvent*>(event))) {
            // The key comes as a key press, which keyPressEvent below serves.
            event->accept();
            return true;
        }
    }
    return PDFWindowBase::event(event);
}

void PDFWindow::keyPressEvent(QKeyEvent* event)
{
    QObject* target = ownKeyTarget(event);
    if (auto* action = qobject_cast<QAction*>(target)) {
        action->trigger();
    } else if (auto* shortcut = qobject_cast<QShortcut*>(target)) {
        emit shortcut->activated();
    } else {
        PDFWindowBase::keyPressEvent(event);
        return;
    }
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
    connectCurrentChanged(false);
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            openInNewTabWithPassword(url.toLocalFile(), QString());
    }
    connectCurrentChanged(true);
    on_tabWidget_currentChanged(m_tabWidget->currentIndex());
}

// Widgets, actions, tool bars, docks and menus

void PDFWindow::createWidgets()
{
    Settings::MainWindowSettings& settings = s_settings->mainWindow();

    m_tabWidget = new TabWidget(this);
    m_tabWidget->setDocumentMode(true);
    m_tabWidget->setMovable(true);
    m_tabWidget->setTabsClosable(true);
    m_tabWidget->setElideMode(Qt::ElideRight);
    m_tabWidget->setTabPosition(static_cast<QTabWidget::TabPosition>(settings.tabPosition()));
    m_tabWidget->setTabBarPolicy(static_cast<TabBarPolicy>(settings.tabVisibility()));
    setCentralWidget(m_tabWidget);
    connectCurrentChanged(true);
    connect(m_tabWidget, &QTabWidget::tabCloseRequested, this, &PDFWindow::on_tabWidget_tabCloseRequested);
    connect(m_tabWidget, &TabWidget::tabContextMenuRequested, this,
            &PDFWindow::on_tabWidget_tabContextMenuRequested);

    m_currentPageSpinBox = new SpinBox(this);
    m_currentPageSpinBox->setAlignment(Qt::AlignCenter);
    m_currentPageSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_currentPageSpinBox->setKeyboardTracking(false);
    connect(m_currentPageSpinBox, &QAbstractSpinBox::editingFinished, this,
            &PDFWindow::on_currentPage_editingFinished);
    connect(m_currentPageSpinBox, &SpinBox::returnPressed, this, &PDFWindow::on_currentPage_returnPressed);
    m_currentPageAction = new QWidgetAction(this);
    m_currentPageAction->setObjectName(QStringLiteral("currentPage"));
    m_currentPageAction->setDefaultWidget(m_currentPageSpinBox);

    // Only the factors the document view takes (0.6 to 2.0) are offered.
    m_scaleFactorComboBox = new ComboBox(this);
    m_scaleFactorComboBox->setEditable(true);
    m_scaleFactorComboBox->setInsertPolicy(QComboBox::NoInsert);
    m_scaleFactorComboBox->addItem(tr("Page width"));
    m_scaleFactorComboBox->addItem(tr("Page size"));
    m_scaleFactorComboBox->addItem(QStringLiteral("75 %"), 0.75);
    m_scaleFactorComboBox->addItem(QStringLiteral("100 %"), 1.0);
    m_scaleFactorComboBox->addItem(QStringLiteral("125 %"), 1.25);
    m_scaleFactorComboBox->addItem(QStringLiteral("150 %"), 1.5);
    m_scaleFactorComboBox->addItem(QStringLiteral("200 %"), 2.0);
    connect(m_scaleFactorComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &PDFWindow::on_scaleFactor_activated);
    connect(m_scaleFactorComboBox->lineEdit(), &QLineEdit::editingFinished, this,
            &PDFWindow::on_scaleFactor_editingFinished);
    connect(m_scaleFactorComboBox->lineEdit(), &QLineEdit::returnPressed, this,
            &PDFWindow::on_scaleFactor_returnPressed);
    m_scaleFactorAction = new QWidgetAction(this);
    m_scaleFactorAction->setObjectName(QStringLiteral("scaleFactor"));
    m_scaleFactorAction->setDefaultWidget(m_scaleFactorComboBox);

    m_searchLineEdit = new SearchLineEdit(this);
    m_matchCaseCheckBox = new QCheckBox(tr("Match &case"), this);
    m_highlightAllCheckBox = new QCheckBox(tr("Highlight &all"), this);
    connect(m_searchLineEdit, &SearchLineEdit::searchInitiated, this, &PDFWindow::on_searchInitiated);
    connect(m_highlightAllCheckBox, &QCheckBox::clicked, this, &PDFWindow::on_highlightAll_clicked);
}

template <typename Handler>
QAction* PDFWindow::createAction(const QString& text, const QString& objectName, const QIcon& icon,
                                 const QKeySequence& shortcut, Handler handler, bool checkable)
{
    auto* action = new QAction(text, this);
    action->setObjectName(objectName);
    action->setIcon(icon);
    action->setShortcut(shortcut);
    // The keys act while the focus is inside the window, menu bar hidden or
    // not, and leave the widgets of the window's host alone.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    if (!objectName.isEmpty())
        ShortcutHandler::instance()->registerAction(action);
    if (checkable)
        action->setCheckable(true);
    else
        action->setIconVisibleInMenu(true);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

template <typename Handler>
QAction* PDFWindow::createAction(const QString& text, const QString& objectName, const QString& iconName,
                                 const QKeySequence& shortcut, Handler handler, bool checkable)
{
    return createAction(text, objectName, themeIcon(iconName), shortcut, handler, checkable);
}

void PDFWindow::createActions()
{
    const auto resource = [](const char* name) { return QIcon(QStringLiteral(":/icons/%1.svg").arg(name)); };
    const auto theme = [](const char* name) { return QIcon::fromTheme(QLatin1String(name)); };
    const QString none;
    const QIcon noIcon;

    m_openAction = createAction(tr("&Open..."), QStringLiteral("open"), QStringLiteral("document-open"),
                                QKeySequence::Open, &PDFWindow::on_open_triggered);
    // Named and wired, so the file tool bar's default "openInNewTab" finds it.
    m_openInNewTabAction =
        createAction(tr("Open in new &tab..."), QStringLiteral("openInNewTab"), QStringLiteral("tab-new"),
                     QKeySequence(), &PDFWindow::on_openInNewTab_triggered);
    m_openContainingFolderAction = createAction(tr("Open containing folder"), none, noIcon, QKeySequence(),
                                                &PDFWindow::on_openContainingFolder_triggered);
    m_refreshAction = createAction(tr("&Refresh"), QStringLiteral("refresh"), QStringLiteral("view-refresh"),
                                   QKeySequence::Refresh, &PDFWindow::on_refresh_triggered);
    m_saveCopyAction = createAction(tr("&Save copy..."), QStringLiteral("saveCopy"),
                                    QStringLiteral("document-save"), QKeySequence::Save,
                                    &PDFWindow::on_saveCopy_triggered);
    m_saveAsAction = createAction(tr("Save &as..."), QStringLiteral("saveAs"), QStringLiteral("document-save-as"),
                                  QKeySequence::SaveAs, &PDFWindow::on_saveAs_triggered);
    m_printAction = createAction(tr("&Print..."), QStringLiteral("print"), QStringLiteral("document-print"),
                                 QKeySequence::Print, &PDFWindow::on_print_triggered);
    m_exitAction = createAction(tr("E&xit"), QStringLiteral("exit"), theme("application-exit"),
                                QKeySequence::Quit, &QWidget::close);

    m_previousPageAction = createAction(tr("&Previous page"), QStringLiteral("previousPage"),
                                        QStringLiteral("go-previous"), QKeySequence(Qt::Key_Backspace),
                                        &PDFWindow::on_previousPage_triggered);
    m_nextPageAction = createAction(tr("&Next page"), QStringLiteral("nextPage"), QStringLiteral("go-next"),
                                    QKeySequence(Qt::Key_Space), &PDFWindow::on_nextPage_triggered);
    m_firstPageAction = createAction(tr("&First page"), QStringLiteral("firstPage"), QStringLiteral("go-first"),
                                     QKeySequence(Qt::Key_Home), &PDFWindow::on_firstPage_triggered);
    m_lastPageAction = createAction(tr("&Last page"), QStringLiteral("lastPage"), QStringLiteral("go-last"),
                                    QKeySequence(Qt::Key_End), &PDFWindow::on_lastPage_triggered);
    m_jumpToPageAction = createAction(tr("&Jump to page..."), QStringLiteral("jumpToPage"),
                                      QStringLiteral("go-jump"), QKeySequence(Qt::CTRL + Qt::Key_J),
                                      &PDFWindow::on_jumpToPage_triggered);
    m_jumpBackwardAction = createAction(tr("Jump &backward"), QStringLiteral("jumpBackward"),
                                        QStringLiteral("media-seek-backward"),
                                        QKeySequence(Qt::CTRL + Qt::Key_Return),
                                        &PDFWindow::on_jumpBackward_triggered);
    m_jumpForwardAction = createAction(tr("Jump for&ward"), QStringLiteral("jumpForward"),
                                       QStringLiteral("media-seek-forward"),
                                       QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Return),
                                       &PDFWindow::on_jumpForward_triggered);

    m_searchAction = createAction(tr("&Search..."), QStringLiteral("search"), QStringLiteral("edit-find"),
                                  QKeySequence::Find, &PDFWindow::on_search_triggered);
    m_findPreviousAction = createAction(tr("Find previous"), QStringLiteral("findPrevious"),
                                        QStringLiteral("go-up"), QKeySequence::FindPrevious,
                                        &PDFWindow::on_findPrevious_triggered);
    m_findNextAction = createAction(tr("Find next"), QStringLiteral("findNext"), QStringLiteral("go-down"),
                                    QKeySequence::FindNext, &PDFWindow::on_findNext_triggered);
    m_cancelSearchAction = createAction(tr("Cancel search"), QStringLiteral("cancelSearch"),
                                        QStringLiteral("process-stop"), QKeySequence(Qt::Key_Escape),
                                        &PDFWindow::on_cancelSearch_triggered);

    m_copyToClipboardModeAction = createAction(tr("&Copy to clipboard"), QStringLiteral("copyToClipboardMode"),
                                               QStringLiteral("edit-copy"), QKeySequence(Qt::CTRL + Qt::Key_C),
                                               &PDFWindow::on_copyToClipboardMode_triggered, true);
    m_addAnnotationModeAction = createAction(tr("&Add annotation"), QStringLiteral("addAnnotationMode"),
                                             QStringLiteral("mail-attachment"),
                                             QKeySequence(Qt::CTRL + Qt::Key_A),
                                             &PDFWindow::on_addAnnotationMode_triggered, true);
    m_settingsAction = createAction(tr("Settings..."), none, noIcon, QKeySequence(),
                                    &PDFWindow::on_settings_triggered);

    m_continuousModeAction = createAction(tr("&Continuous"), QStringLiteral("continuousMode"),
                                          resource("continuous"), QKeySequence(Qt::CTRL + Qt::Key_7),
                                          &PDFWindow::on_continuousMode_triggered, true);
    m_twoPagesModeAction = createAction(tr("&Two pages"), QStringLiteral("twoPagesMode"), resource("two-pages"),
                                        QKeySequence(Qt::CTRL + Qt::Key_6), &PDFWindow::on_twoPagesMode_triggered,
                                        true);
    m_twoPagesWithCoverPageModeAction =
        createAction(tr("Two pages &with cover page"), QStringLiteral("twoPagesWithCoverPageMode"),
                     resource("two-pages-with-cover-page"), QKeySequence(Qt::CTRL + Qt::Key_5),
                     &PDFWindow::on_twoPagesWithCoverPageMode_triggered, true);
    m_multiplePagesModeAction = createAction(tr("&Multiple pages"), QStringLiteral("multiplePagesMode"),
                                             resource("multiple-pages"), QKeySequence(Qt::CTRL + Qt::Key_4),
                                             &PDFWindow::on_multiplePagesMode_triggered, true);

    m_zoomInAction = createAction(tr("Zoom &in"), QStringLiteral("zoomIn"), QStringLiteral("zoom-in"),
                                  QKeySequence(Qt::CTRL + Qt::Key_Up), &PDFWindow::on_zoomIn_triggered);
    m_zoomOutAction = createAction(tr("Zoom &out"), QStringLiteral("zoomOut"), QStringLiteral("zoom-out"),
                                   QKeySequence(Qt::CTRL + Qt::Key_Down), &PDFWindow::on_zoomOut_triggered);
    m_originalSizeAction = createAction(tr("Original &size"), QStringLiteral("originalSize"),
                                        QStringLiteral("zoom-original"), QKeySequence(Qt::CTRL + Qt::Key_0),
                                        &PDFWindow::on_originalSize_triggered);
    m_fitToPageWidthModeAction = createAction(tr("Fit to page width"), QStringLiteral("fitToPageWidthMode"),
                                              resource("fit-to-page-width"), QKeySequence(Qt::CTRL + Qt::Key_9),
                                              &PDFWindow::on_fitToPageWidthMode_triggered, true);
    m_fitToPageSizeModeAction = createAction(tr("Fit to page size"), QStringLiteral("fitToPageSizeMode"),
                                             resource("fit-to-page-size"), QKeySequence(Qt::CTRL + Qt::Key_8),
                                             &PDFWindow::on_fitToPageSizeMode_triggered, true);

    m_rotateLeftAction = createAction(tr("Rotate &left"), QStringLiteral("rotateLeft"),
                                      QStringLiteral("object-rotate-left"), QKeySequence(Qt::CTRL + Qt::Key_Left),
                                      &PDFWindow::on_rotateLeft_triggered);
    m_rotateRightAction = createAction(tr("Rotate &right"), QStringLiteral("rotateRight"),
                                       QStringLiteral("object-rotate-right"),
                                       QKeySequence(Qt::CTRL + Qt::Key_Right), &PDFWindow::on_rotateRight_triggered);
    m_invertColorsAction = createAction(tr("Invert colors"), QStringLiteral("invertColors"), noIcon,
                                        QKeySequence(Qt::CTRL + Qt::Key_I), &PDFWindow::on_invertColors_triggered,
                                        true);
    m_fontsAction = createAction(tr("Fonts..."), none, noIcon, QKeySequence(), &PDFWindow::on_fonts_triggered);
    m_fullscreenAction = createAction(tr("&Fullscreen"), QStringLiteral("fullscreen"),
                                      QStringLiteral("view-fullscreen"), QKeySequence(Qt::Key_F11),
                                      &PDFWindow::on_fullscreen_triggered, true);
    m_presentationAction = createAction(tr("&Presentation..."), QStringLiteral("presentation"),
                                        QStringLiteral("x-office-presentation"), QKeySequence(Qt::Key_F12),
                                        &PDFWindow::on_presentation_triggered);

    m_previousTabAction = createAction(tr("&Previous tab"), QStringLiteral("previousTab"), noIcon,
                                       QKeySequence::PreviousChild, &PDFWindow::on_previousTab_triggered);
    m_nextTabAction = createAction(tr("&Next tab"), QStringLiteral("nextTab"), noIcon, QKeySequence::NextChild,
                                   &PDFWindow::on_nextTab_triggered);
    m_closeTabAction = createAction(tr("&Close tab"), QStringLiteral("closeTab"), theme("window-close"),
                                    QKeySequence(Qt::CTRL + Qt::Key_W), &PDFWindow::on_closeTab_triggered);
    m_closeAllTabsAction = createAction(tr("Close &all tabs"), QStringLiteral("closeAllTabs"), noIcon,
                                        QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_W),
                                        &PDFWindow::on_closeAllTabs_triggered);
    m_closeAllTabsButCurrentTabAction =
        createAction(tr("Close all tabs &but current tab"), QStringLiteral("closeAllTabsButCurrent"), noIcon,
                     QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_W), &PDFWindow::on_closeAllTabsButCurrentTab_triggered);

    for (int i = 0; i < 9; ++i) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT + Qt::Key_1 + i), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &PDFWindow::on_tabShortcut_activated);
        m_tabShortcuts[i] = shortcut;
    }

    m_previousBookmarkAction = createAction(tr("&Previous bookmark"), QStringLiteral("previousBookmarkAction"),
                                            noIcon, QKeySequence(Qt::CTRL + Qt::Key_PageUp),
                                            &PDFWindow::on_previousBookmark_triggered);
    m_nextBookmarkAction = createAction(tr("&Next bookmark"), QStringLiteral("nextBookmarkAction"), noIcon,
                                        QKeySequence(Qt::CTRL + Qt::Key_PageDown),
                                        &PDFWindow::on_nextBookmark_triggered);
    m_addBookmarkAction = createAction(tr("&Add bookmark"), QStringLiteral("addBookmark"), noIcon,
                                       QKeySequence(Qt::CTRL + Qt::Key_B), &PDFWindow::on_addBookmark_triggered);
    m_removeBookmarkAction = createAction(tr("&Remove bookmark"), QStringLiteral("removeBookmark"), noIcon,
                                          QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_B),
                                          &PDFWindow::on_removeBookmark_triggered);
    m_removeAllBookmarksAction = createAction(tr("Remove all bookmarks"), QStringLiteral("removeAllBookmark"),
                                              noIcon, QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_B),
                                              &PDFWindow::on_removeAllBookmarks_triggered);

    m_contentsAction = createAction(tr("&Contents"), QStringLiteral("contents"), theme("help-contents"),
                                    QKeySequence::HelpContents, &PDFWindow::on_contents_triggered);
    m_aboutAction = createAction(tr("&About"), none, theme("help-about"), QKeySequence(),
                                 &PDFWindow::on_about_triggered);
}

QToolBar* PDFWindow::createToolBar(const QString& text, const QString& objectName, const QStringList& names,
                                   const QList<QAction*>& actions)
{
    QToolBar* toolBar = addToolBar(text);
    toolBar->setObjectName(objectName);
    for (const QString& name : names) {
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

void PDFWindow::createToolBars()
{
    Settings::MainWindowSettings& settings = s_settings->mainWindow();
    m_fileToolBar = createToolBar(tr("&File"), QStringLiteral("fileToolBar"), settings.fileToolBar(),
                                  {m_openAction, m_openInNewTabAction, m_refreshAction, m_saveCopyAction,
                                   m_saveAsAction, m_printAction});
    m_editToolBar = createToolBar(tr("&Edit"), QStringLiteral("editToolBar"), settings.editToolBar(),
                                  {m_currentPageAction, m_previousPageAction, m_nextPageAction, m_firstPageAction,
                                   m_lastPageAction, m_jumpToPageAction, m_searchAction, m_jumpBackwardAction,
                                   m_jumpForwardAction, m_copyToClipboardModeAction, m_addAnnotationModeAction});
    m_viewToolBar = createToolBar(
        tr("&View"), QStringLiteral("viewToolBar"), settings.viewToolBar(),
        {m_scaleFactorAction, m_continuousModeAction, m_twoPagesModeAction, m_twoPagesWithCoverPageModeAction,
         m_multiplePagesModeAction, m_zoomInAction, m_zoomOutAction, m_originalSizeAction,
         m_fitToPageWidthModeAction, m_fitToPageSizeModeAction, m_rotateLeftAction, m_rotateRightAction,
         m_fullscreenAction, m_presentationAction});

    m_focusCurrentPageShortcut = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_K), this);
    m_focusCurrentPageShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_focusCurrentPageShortcut, &QShortcut::activated, this, &PDFWindow::on_focusCurrentPage_activated);
    m_focusScaleFactorShortcut = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_L), this);
    m_focusScaleFactorShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_focusScaleFactorShortcut, &QShortcut::activated, this, &PDFWindow::on_focusScaleFactor_activated);
}

QDockWidget* PDFWindow::createDock(const QString& text, const QString& objectName, const QKeySequence& shortcut)
{
    // Title bars show an ampersand as it is; the mnemonic is for the menus.
    auto* dock = new QDockWidget(QString(text).remove(QLatin1Char('&')), this);
    dock->setObjectName(objectName);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::LeftDockWidgetArea, dock);

    QAction* toggle = dock->toggleViewAction();
    toggle->setText(text);
    toggle->setObjectName(objectName + QStringLiteral("ToggleView"));
    toggle->setShortcut(shortcut);
    toggle->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(toggle);
    ShortcutHandler::instance()->registerAction(toggle);

    dock->hide();
    return dock;
}

void PDFWindow::createDocks()
{
    m_outlineDock = createDock(tr("&Outline"), QStringLiteral("outlineDock"), QKeySequence(Qt::Key_F6));
    m_outlineView = new TreeView(Qt::UserRole, this);
    m_outlineView->setAlternatingRowColors(true);
    m_outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outlineView->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_outlineView, &QAbstractItemView::clicked, this, &PDFWindow::on_outline_clicked);
    m_outlineDock->setWidget(m_outlineView);

    m_propertiesDock = createDock(tr("&Properties"), QStringLiteral("propertiesDock"), QKeySequence(Qt::Key_F7));
    m_propertiesView = new QTableView(this);
    m_propertiesView->setAlternatingRowColors(true);
    m_propertiesView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_propertiesDock->setWidget(m_propertiesView);

    m_thumbnailsDock = createDock(tr("&Thumbnails"), QStringLiteral("thumbnailsDock"), QKeySequence(Qt::Key_F8));
    connect(m_thumbnailsDock, &QDockWidget::dockLocationChanged, this,
            &PDFWindow::on_thumbnails_dockLocationChanged);
    m_thumbnailsView = new QGraphicsView(this);
    connect(m_thumbnailsView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PDFWindow::on_thumbnails_verticalScrollBar_valueChanged);
    m_thumbnailsDock->setWidget(m_thumbnailsView);

    m_searchDock = new QDockWidget(tr("&Search").remove(QLatin1Char('&')), this);
    m_searchDock->setObjectName(QStringLiteral("searchDock"));
    m_searchDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                              QDockWidget::DockWidgetVerticalTitleBar);
    addDockWidget(Qt::BottomDockWidgetArea, m_searchDock);

    m_searchWidget = new QWidget(this);
    m_searchWidget->setObjectName(QStringLiteral("searchWidget"));
    const auto toolButton = [this](const char* name, QAction* action) {
        auto* button = new QToolButton(m_searchWidget);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setDefaultAction(action);
        return button;
    };
    auto* layout = new QGridLayout(m_searchWidget);
    layout->addWidget(m_searchLineEdit, 0, 0, 1, 6);
    layout->addWidget(m_matchCaseCheckBox, 1, 0);
    layout->addWidget(m_highlightAllCheckBox, 1, 1);
    layout->addWidget(toolButton("findPreviousButton", m_findPreviousAction), 1, 3);
    layout->addWidget(toolButton("findNextButton", m_findNextAction), 1, 4);
    layout->addWidget(toolButton("cancelSearchButton", m_cancelSearchAction), 1, 5);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(2, 1);
    m_searchDock->setWidget(m_searchWidget);

    connect(m_searchDock, &QDockWidget::visibilityChanged, m_findPreviousAction, &QAction::setEnabled);
    connect(m_searchDock, &QDockWidget::visibilityChanged, m_findNextAction, &QAction::setEnabled);
    connect(m_searchDock, &QDockWidget::visibilityChanged, m_cancelSearchAction, &QAction::setEnabled);

    m_searchDock->hide();
    m_findPreviousAction->setEnabled(false);
    m_findNextAction->setEnabled(false);
    m_cancelSearchAction->setEnabled(false);
}

void PDFWindow::createMenus()
{
    Settings::MainWindowSettings& settings = s_settings->mainWindow();

    m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_fileMenu->addAction(m_openAction);
    m_fileMenu->addAction(m_openInNewTabAction);

    m_recentlyUsedMenu = new RecentlyUsedMenu(settings.recentlyUsedCount(), this);
    if (settings.trackRecentlyUsed()) {
        for (const QString& filePath : settings.recentlyUsed())
            m_recentlyUsedMenu->addOpenAction(filePath);
        connect(m_recentlyUsedMenu, &RecentlyUsedMenu::openTriggered, this,
                &PDFWindow::on_recentlyUsed_openTriggered);
        m_fileMenu->addMenu(m_recentlyUsedMenu);
        for (QAction* action : {m_openAction, m_openInNewTabAction}) {
            if (auto* button = qobject_cast<QToolButton*>(m_fileToolBar->widgetForAction(action))) {
                button->setMenu(m_recentlyUsedMenu);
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

    m_editMenu = menuBar()->addMenu(tr("&Edit"));
    m_editMenu->addActions({m_previousPageAction, m_nextPageAction, m_firstPageAction, m_lastPageAction,
                            m_jumpToPageAction});
    m_editMenu->addSeparator();
    m_editMenu->addActions({m_jumpBackwardAction, m_jumpForwardAction});
    m_editMenu->addSeparator();
    m_editMenu->addActions({m_searchAction, m_findPreviousAction, m_findNextAction, m_cancelSearchAction});
    m_editMenu->addSeparator();
    m_editMenu->addActions({m_copyToClipboardModeAction, m_addAnnotationModeAction});
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_settingsAction);

    m_viewMenu = menuBar()->addMenu(tr("&View"));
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
    QMenu* toolBarsMenu = m_viewMenu->addMenu(tr("&Tool bars"));
    toolBarsMenu->addActions({m_fileToolBar->toggleViewAction(), m_editToolBar->toggleViewAction(),
                              m_viewToolBar->toggleViewAction()});
    QMenu* docksMenu = m_viewMenu->addMenu(tr("&Docks"));
    docksMenu->addActions({m_outlineDock->toggleViewAction(), m_propertiesDock->toggleViewAction(),
                           m_thumbnailsDock->toggleViewAction()});
    m_viewMenu->addAction(m_fontsAction);
    m_viewMenu->addSeparator();
    m_viewMenu->addActions({m_fullscreenAction, m_presentationAction});

    m_tabsMenu = menuBar()->addMenu(tr("&Tabs"));
    m_tabsMenu->addActions({m_previousTabAction, m_nextTabAction});
    m_tabsMenu->addSeparator();
    m_tabsMenu->addActions({m_closeTabAction, m_closeAllTabsAction, m_closeAllTabsButCurrentTabAction});
    m_tabsMenu->addSeparator();

    m_bookmarksMenu = menuBar()->addMenu(tr("&Bookmarks"));
    m_bookmarksMenu->addActions({m_previousBookmarkAction, m_nextBookmarkAction});
    m_bookmarksMenu->addSeparator();
    m_bookmarksMenu->addActions({m_addBookmarkAction, m_removeBookmarkAction, m_removeAllBookmarksAction});
    m_bookmarksMenu->addSeparator();

    m_helpMenu = menuBar()->addMenu(tr("&Help"));
    m_helpMenu->addActions({m_contentsAction, m_aboutAction});

    menuBar()->hide();
}
