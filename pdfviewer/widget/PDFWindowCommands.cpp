// The file, page, search and view commands, each acting on the current tab.

#include "pdfviewer/widget/PDFWindow.h"

#include "core/text/TextDirection.h"
#include "pdfviewer/widget/MiscellaneousWidgets.h"
#include "pdfviewer/widget/RecentlyUsedMenu.h"
#include "pdfviewer/widget/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

// Carries out the window's commands, mostly on whichever tab is current. Where there is no current
// tab the slots that need one do nothing, except that opening a file falls back to a new tab;
// cancelling a search, or starting one for all tabs, goes through tabs() instead. Commands that
// need an answer ask s_prompts first, and an empty path or a false ok flag ends them with nothing
// changed. The mode slots turn an action's check state into a mode or flag of the view.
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
    // The slot for tab changes is disconnected while the files open, then called once by hand for
    // the tab that ended up current. Opening three files thus updates the window once instead of
    // three times. The early return above comes before this pair, so a cancelled prompt cannot
    // leave the signal disconnected.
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
        warn(tr("Could not refresh '%1'.").arg(Vesk::Utility::isolateLeftToRight(view->filePath())));
}

void PDFWindow::on_saveCopy_triggered()
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    // Proposes the document's own file name in the folder of the last saved copy: with the save
    // path /out, the file /docs/a.pdf is proposed as /out/a.pdf.
    const QString proposal =
        QDir(s_settings->mainWindow().savePath()).filePath(QFileInfo(view->filePath()).fileName());
    const QString filePath = s_prompts.saveFileName(this, tr("Save copy"), proposal,
                                                    view->saveFilter().join(QStringLiteral(";;")));
    if (filePath.isEmpty())
        return;
    // The folder is remembered only after a successful save, so a failed attempt does not change
    // the next proposal.
    if (view->save(filePath, false))
        s_settings->mainWindow().setSavePath(QFileInfo(filePath).absolutePath());
    else
        warn(tr("Could not save copy at '%1'.").arg(Vesk::Utility::isolateLeftToRight(filePath)));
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
    // Unlike a saved copy, the new file takes the tab over. The page number is read from the old
    // document before the call starts, so the reader stays at the same place.
    if (view->save(filePath, true))
        openWithPassword(filePath, QString(), view->currentPage());
    else
        warn(tr("Could not save as '%1'.").arg(Vesk::Utility::isolateLeftToRight(filePath)));
}

void PDFWindow::on_recentlyUsed_openTriggered(const QString& filePath)
{
    // An entry whose file can be neither jumped to nor opened is dropped from the recent list.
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
    // Pages count from 1, and the prompt is given the range 1 to the page count, starting at the
    // current page.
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
    // Qt sends editingFinished on Enter and on loss of focus, so leaving the box also jumps to the
    // page typed in it.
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
    // Indexes 0 and 1 are the two fit entries that createWidgets adds first; the order there and
    // the tests here must change together.
    if (index == 0) {
        view->setScaleMode(::FitToPageWidthMode);
    } else if (index == 1) {
        view->setScaleMode(::FitToPageSizeMode);
    } else {
        bool ok = false;
        // The remaining entries carry their factor as item data, such as 1.25 for "125 %". An
        // entry without data leaves ok false, and the scale stays as it was.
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
    // The text is read as a whole percentage and held to the range 0.6 to 2.0: "130" gives 1.3,
    // "300" gives 2.0 and "20" gives 0.6. Text that is not a plain integer, "75 %" included,
    // leaves ok false, and the bounded value is then not used.
    const qreal scaleFactor =
        qBound(0.6, m_scaleFactorComboBox->lineEdit()->text().toInt(&ok, 10) / 100.0, 2.0);
    if (ok) {
        view->setScaleFactor(scaleFactor);
        view->setScaleMode(::ScaleFactorMode);
    }
    // Run even when the text was rejected or bounded, with the view's real scale and mode, so that
    // the controls can follow the view and not the typed text.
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
    // The old search text is selected, so typing replaces it at once.
    m_searchLineEdit->selectAll();
    m_searchLineEdit->setFocus();
}

void PDFWindow::on_findPrevious_triggered()
{
    DocumentView* view = currentTab();
    // With an empty search box there is nothing to step through, so the view is not asked.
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
    // The line edit's timer is stopped first, so that a search still waiting on it does not start
    // after the cancel.
    m_searchLineEdit->stopTimer();
    m_searchLineEdit->setProgress(0);
    m_searchDock->hide();
    // A search may have been started in all tabs, so all of them are told to cancel, not just the
    // current one.
    for (DocumentView* view : tabs())
        view->cancelSearch();
    if (DocumentView* view = currentTab())
        view->setFocus();
}

void PDFWindow::on_searchInitiated(const QString& text, bool allTabs)
{
    if (text.isEmpty())
        return;
    // The note belongs to the previous search. An empty text returns before this and leaves it as
    // it is.
    m_searchNote->hide();
    // Match case is read once per search; ticking the box later does not by itself change one
    // already started.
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
    // A row without a page number fails the conversion, and the click is ignored.
    const int page = index.data(Model::OutlinePageRole).toInt(&ok);
    if (!ok)
        return;
    // A missing left or top value converts to 0.0, the same position the other page jumps pass.
    view->jumpToPage(page, true, index.data(Model::OutlineLeftRole).toReal(),
                     index.data(Model::OutlineTopRole).toReal());
}

void PDFWindow::on_copyToClipboardMode_triggered(bool checked)
{
    // Unchecking either of the two rubber band actions returns the view to ModifiersMode.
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
    // The three layout actions share one fallback: unchecking the active one gives single pages.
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
    // Unchecking a fit mode goes back to ScaleFactorMode without setting a factor here.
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
        // The geometry is saved before the window changes, and the action's own data holds it
        // until fullscreen is left.
        m_fullscreenAction->setData(saveGeometry());
        showFullScreen();
    } else {
        restoreGeometry(m_fullscreenAction->data().toByteArray());
        showNormal();
        // Restored again after showNormal(), so that the saved size and place also apply once the
        // window is back in its normal state.
        restoreGeometry(m_fullscreenAction->data().toByteArray());
    }
}
