// The tabs: switching, closing and restoring them, and keeping the window's
// controls, docks and title in line with the current one.

#include "pdfviewer/widget/PDFWindow.h"

#include "pdfviewer/widget/MiscellaneousWidgets.h"
#include "pdfviewer/widget/Settings.h"
#include "pdfviewer/widget/ThumbnailItem.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// The outline entry that points at the page: the rows of a level first,
// then below each of them.
QModelIndex outlineEntry(const QAbstractItemModel* model, const QModelIndex& parent, int page)
{
    // Siblings are compared before their children, so a chapter pointing at the page wins over a
    // section inside it that points there too. An invalid index is returned when no entry matches.
    const int rows = model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        bool ok = false;
        const int target = index.data(Model::OutlinePageRole).toInt(&ok);
        // toInt() gives 0 for an entry without a usable page, and the flag keeps that from being
        // taken for a target.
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

// Lets the on_currentTab slots ignore signals from background tabs, whose state would otherwise
// end up in the shared controls. A direct call, as from on_tabWidget_currentChanged(), has no
// DocumentView as its sender and so counts as current.
bool PDFWindow::senderIsCurrentTab() const
{
    const auto* view = qobject_cast<const DocumentView*>(sender());
    return !view || view == currentTab();
}

// Calls must come in pairs, false and then true: a second connect without a disconnect would run
// the slot twice per change. Changes made in between go unnoticed, so the caller runs the slot
// itself after reconnecting.
void PDFWindow::connectCurrentChanged(bool connected)
{
    if (connected)
        connect(m_tabWidget, &QTabWidget::currentChanged, this, &PDFWindow::on_tabWidget_currentChanged);
    else
        disconnect(m_tabWidget, &QTabWidget::currentChanged, this, &PDFWindow::on_tabWidget_currentChanged);
}

// Brings the shared controls in line with the tab at this index. QTabWidget sends -1 when the last
// tab has gone, which takes the branch without a view. Bulk closing calls this directly, so it
// must also work when the tab has not changed.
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
    // The bookmark, tab-closing and exit commands also depend on where the
    // window sits.
    updateWindowOnlyActions();
    // The element type is spelled out because pointers to different widget classes do not let the
    // compiler deduce one.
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

        // The models and the scene came from a view that may be on its way out, so the docks let
        // go of them.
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

    // These slots are called directly, so their sender check lets them pass. Those that write to
    // the settings store thereby record the modes of the tab just brought forward.
    on_currentTab_documentChanged();
    // The sender is not the view here, so this refreshes the window title and leaves the tab texts
    // alone.
    on_currentTab_filePathChanged(view->filePath());
    // The page count goes before the current page because the spin box clamps to its range. Going
    // from a 5-page document to page 40 of 100, the reverse order would leave the box at 5.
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

    // The page slot above may have collapsed the outline to follow the page, so the expansion is
    // restored after it.
    m_outlineView->restoreExpansion();
}

void PDFWindow::on_tabWidget_tabCloseRequested(int index)
{
    DocumentView* view = tab(index);
    // If saveModifications() returns false, the tab stays open. Deleting the view is enough to
    // close it, since QTabWidget drops the page of a destroyed widget.
    if (view && saveModifications(view))
        delete view;
}

void PDFWindow::closeTabs(const QList<DocumentView*>& views)
{
    // Otherwise a deletion that changes the current tab would load the docks and controls for a
    // tab that may be closed next. One refresh at the end replaces these.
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

    // The views are collected before closing because indexes shift with each deletion. With four
    // tabs and index 1, the first choice collects 0, 2 and 3, the second 0, the third 3 and then
    // 2. If nothing is chosen, the list stays empty.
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
    // A section's mode can be set only if the section exists, and without a model the header has
    // none; hence the counts.
    QHeaderView* header = m_outlineView->header();
    if (header->count() > 0)
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    if (header->count() > 1)
        header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Column 1 may now be as narrow as its contents. Stretching the last section would give it the
    // spare width that is meant for column 0.
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
    header->setVisible(false);

    m_propertiesView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_propertiesView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_propertiesView->horizontalHeader()->setVisible(false);
    m_propertiesView->verticalHeader()->setVisible(false);

    emit currentTabDocumentChanged();
}

// A background tab may be the sender too, so its index is looked up first. Only the window title
// is reserved for the current tab, and it comes last because it is built from the tab text.
void PDFWindow::on_currentTab_filePathChanged(const QString& filePath)
{
    for (int index = 0; index < m_tabWidget->count(); ++index) {
        DocumentView* view = tab(index);
        if (view != sender())
            continue;
        const QFileInfo fileInfo(filePath);
        // completeBaseName() cuts just the last suffix: "report.v2.pdf" becomes "report.v2". The
        // tool tip keeps the full path, which tells files of the same name apart.
        m_tabWidget->setTabText(index, fileInfo.completeBaseName());
        m_tabWidget->setTabToolTip(index, fileInfo.absoluteFilePath());
        // A view's entry in the menu is recognised by its parent, which is the view.
        // on_tabAction_triggered() relies on the same link.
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
            // Collapsing first keeps branches opened for earlier pages from piling up. If no entry
            // points at the page, the outline stays as it is.
            m_outlineView->collapseAll();
            m_outlineView->expandAbove(entry);
            m_outlineView->setCurrentIndex(entry);
        }
    }

    if (DocumentView* view = currentTab()) {
        const auto& thumbnails = view->thumbnailItems();
        // Pages count from 1 and thumbnails from 0, so page 3 is item 2. The bounds guard against
        // a list shorter than the page number.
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
    // Nothing is lost when a background tab's change is dropped above:
    // on_tabWidget_currentChanged() asks the view afresh when it comes forward.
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
    // These comparisons make the three actions exclude one another. A layout mode other than these
    // leaves the three unchecked.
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
        // Rows 0 and 1 of the combo box must be the two fit modes, in this order. Both zoom
        // actions are enabled because the limits in on_currentTab_scaleFactorChanged() hold for
        // free scaling alone.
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
        // The sender stays the same in this nested call, so its check passes as well. It replaces
        // the fit entry in the combo box and sets the zoom actions against their limits.
        if (DocumentView* view = currentTab())
            on_currentTab_scaleFactorChanged(view->scaleFactor());
    }
    // The two enums are converted by number, so their enumerators must keep matching values.
    emit scaleModeChanged(static_cast<PDFWindowBase::ScaleMode>(scaleMode));
    s_settings->store()->setValue("documentView/scaleMode", static_cast<uint>(scaleMode));
}

void PDFWindow::on_currentTab_scaleFactorChanged(qreal scaleFactor)
{
    if (!senderIsCurrentTab())
        return;
    DocumentView* view = currentTab();
    // In a fit mode the combo box names the mode, and the factor must not overwrite it. It is
    // still written to the store below.
    if (view && view->scaleMode() == ::ScaleFactorMode) {
        m_scaleFactorComboBox->setCurrentIndex(m_scaleFactorComboBox->findData(scaleFactor));
        // Set after the index, because changing that rewrites the text. For a factor without an
        // entry findData() returns -1, and 1.37 still reads "137 %".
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
    showSkippedPages();
}

void PDFWindow::showSkippedPages()
{
    // Pages skipped for their weight are told, not silently missing.
    QStringList skipped;
    if (DocumentView* view = currentTab())
        for (int page : view->pagesTooHeavyToSearch())
            skipped << locale().toString(page);
    m_searchNote->setText(tr("Pages too heavy to search were skipped: %1").arg(skipped.join(tr(", "))));
    m_searchNote->setVisible(!skipped.isEmpty());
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

// Builds the title from the tab text, the page position if wanted, the program's name, and the
// instance name if wanted and set. A tab "report" at page 3 of 12 begins "report (3 / 12)".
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
    // Wraps round: from index 0 of four tabs it goes to 3, and on_nextTab_triggered() goes from 3
    // back to 0.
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
    // The current view is taken out so that the loop below meets the others alone. removeTab()
    // does not delete the page but forgets its text and tool tip, so both are saved first.
    const QString text = m_tabWidget->tabText(index);
    const QString toolTip = m_tabWidget->tabToolTip(index);
    m_tabWidget->removeTab(index);
    for (DocumentView* view : tabs()) {
        if (saveModifications(view))
            delete view;
    }
    // Tabs that were not closed are still there, and the kept one lands after them: from A, B, C
    // with B current and C refused, the order becomes C, B.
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
    // The index is looked up on triggering rather than stored with the action, because closing
    // tabs shifts it.
    for (int index = 0; index < m_tabWidget->count(); ++index) {
        if (tab(index) == action->parent()) {
            m_tabWidget->setCurrentIndex(index);
            return;
        }
    }
}

void PDFWindow::on_tabShortcut_activated()
{
    // A shortcut's place in the array is the index of its tab. With two tabs open, the third
    // shortcut does nothing.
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
    // Background tabs are set as well, since switching tabs does not pass the orientation on.
    for (DocumentView* view : tabs())
        view->setThumbnailsOrientation(orientation);
}

void PDFWindow::on_thumbnails_verticalScrollBar_valueChanged(int)
{
    DocumentView* view = currentTab();
    if (!m_thumbnailsView->scene() || !view)
        return;
    // The viewport is mapped into scene coordinates, and each thumbnail's rectangle is moved by
    // its position to match. Thumbnails out of sight have their renders cancelled, so a quick
    // scroll does not leave work for pages already passed.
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
    // If the file does not open, currentTab() is not the restored one, and the settings below
    // would land on another tab.
    if (!openInNewTabWithPassword(filePath, QString()))
        return;
    DocumentView* view = currentTab();
    view->setContinuousMode(continousMode);
    view->setLayoutMode(layoutMode);
    view->setScaleMode(scaleMode);
    view->setScaleFactor(scaleFactor);
    // A stored number may lie outside the enum; the view then keeps the rotation it has.
    if (rotation >= RotateBy0 && rotation <= RotateBy270)
        view->setRotation(rotation);
    // The jump comes last, so that it is made in the restored layout and scale.
    view->jumpToPage(currentPage, true);
}
