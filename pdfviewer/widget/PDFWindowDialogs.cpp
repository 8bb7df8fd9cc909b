// The window's modal parts: the prompts a test may replace, and the print,
// fonts, settings, help and about dialogs.

#include "pdfviewer/widget/PDFWindow.h"

#include "core/text/TextDirection.h"
#include "pdfviewer/widget/HelpDialog.h"
#include "pdfviewer/widget/MiscellaneousWidgets.h"
#include "pdfviewer/widget/PrintDialog.h"
#include "pdfviewer/widget/Settings.h"
#include "pdfviewer/widget/SettingsDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

// Fills the shared s_prompts table with the real Qt dialogs, and the slots below run their own
// dialogs through its exec entry. Replacing an entry therefore changes what those slots do without
// touching them, and calling this again puts every entry set here back. Each slot builds its
// dialog, waits for exec to return, then reads results from the still living object before freeing
// it. The resizable dialogs take their size from the settings beforehand and write it back
// afterwards, while printing and fonts first need a current tab.
void PDFWindow::resetPrompts()
{
    // A cancelled file dialog gives an empty string here, or an empty list from the multiple
    // choice below, so callers tell cancelling by emptiness.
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
    // The fixed 1 is the step of the spin box. Cancelling is reported through ok, since the
    // returned number alone can't show it.
    s_prompts.integer = [](QWidget* parent, const QString& title, const QString& label, int value, int min,
                           int max, bool* ok) {
        return QInputDialog::getInt(parent, title, label, value, min, max, 1, ok);
    };
    s_prompts.text = [](QWidget* parent, const QString& title, const QString& label, const QString& text,
                        bool* ok) {
        return QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, ok);
    };
    // A box lays out each line on its own: one that begins with a path
    // keeps the direction of its words.
    s_prompts.warning = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::warning(parent, title, Vesk::Utility::markLineDirections(text));
    };
    // Returns the button pressed. Save is the default for Enter, and closing the box with Escape
    // counts as Cancel, so neither discards anything.
    s_prompts.saveQuestion = [](QWidget* parent, const QString& title, const QString& text) {
        return QMessageBox::warning(parent, title, Vesk::Utility::markLineDirections(text),
                                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                    QMessageBox::Save);
    };
    s_prompts.exec = [](QDialog* dialog) { return dialog->exec(); };
    // Blocks until the menu closes and returns the chosen action, or null if none was chosen.
    s_prompts.execMenu = [](QMenu* menu, const QPoint& pos) { return menu->exec(pos); };
}

// Does nothing without a current tab. The printer and the dialog both belong to this method, which
// frees them on the accepted and the cancelled path alike.
void PDFWindow::on_print_triggered()
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    QPrinter* printer = PrintDialog::createPrinter();
    auto* dialog = new PrintDialog(printer, this);

    // Only the last suffix is dropped, so "report.v2.pdf" becomes a job named "report.v2".
    printer->setDocName(QFileInfo(view->filePath()).completeBaseName());
    printer->setFullPage(true);

    // Pages count from 1 here, so a 12-page document offers 1 to 12.
    dialog->setMinMax(1, view->numberOfPages());
    // Without a printer set up, printing to a PDF file is what is left.
    dialog->setOption(QPrintDialog::PrintToFile, QPrinterInfo::availablePrinters().isEmpty());
    dialog->setOption(QPrintDialog::PrintCurrentPage, true);

    if (s_prompts.exec(dialog) == QDialog::Accepted) {
        // Turns the choice of the current page into an explicit range: on page 7 it becomes 7 to
        // 7.
        if (printer->printRange() == QPrinter::CurrentPage)
            printer->setFromTo(view->currentPage(), view->currentPage());
        if (!view->print(printer, dialog->printOptions()))
            warn(tr("Could not print '%1'.").arg(Vesk::Utility::isolateLeftToRight(view->filePath())));
    }

    // The dialog was built on the printer, so it goes first.
    delete dialog;
    delete printer;
}

void PDFWindow::on_fonts_triggered()
{
    DocumentView* view = currentTab();
    if (!view)
        return;
    // The caller owns this model and frees it at the end, because a table view doesn't take
    // ownership of the model it shows.
    QStandardItemModel* model = view->fontsModel();

    auto* dialog = new QDialog(this);
    auto* table = new QTableView(dialog);
    table->setModel(model);
    table->setAlternatingRowColors(true);
    // Sorting by a header click reorders the model itself, which is harmless as it lives only as
    // long as this dialog.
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
    // Asked for after the layout is filled, so that the size hint passed along accounts for the
    // table and the button.
    dialog->resize(settings.fontsDialogSize(dialog->sizeHint()));
    s_prompts.exec(dialog);
    settings.setFontsDialogSize(dialog->size());

    // Deleting the dialog also deletes its child table, so no view is left on the model when that
    // is freed next.
    delete dialog;
    delete model;
}

// Applies the settings to the open window only when the dialog is accepted. The tab values are
// read after it closes, not before, so that they reflect what was accepted.
void PDFWindow::on_settings_triggered()
{
    auto* dialog = new SettingsDialog(this);
    Settings::MainWindowSettings& settings = s_settings->mainWindow();
    dialog->resize(settings.settingsDialogSize(dialog->sizeHint()));

    if (s_prompts.exec(dialog) == QDialog::Accepted) {
        s_settings->sync();
        // The settings value is cast straight to the enum, so its numbers must match the
        // enumerators, as with the tab bar policy below.
        m_tabWidget->setTabPosition(static_cast<QTabWidget::TabPosition>(settings.tabPosition()));
        m_tabWidget->setTabBarPolicy(static_cast<TabBarPolicy>(settings.tabVisibility()));
        for (DocumentView* view : tabs()) {
            // A tab that fails to refresh is reported by its path, and the loop goes on with the
            // remaining tabs.
            if (!view->refresh())
                warn(tr("Could not refresh '%1'.").arg(Vesk::Utility::isolateLeftToRight(view->filePath())));
        }
    }

    // Outside the accepted branch, so a new size is remembered even after cancelling.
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
    // Lives on the stack, unlike the other dialogs, so it needs no delete; exec has to block until
    // the box is closed.
    QMessageBox box(this);
    box.setWindowTitle(tr("About folvoview"));
    box.setTextFormat(Qt::RichText);
    // The version is put into the first piece only, before the pieces are joined. The list opens
    // in that piece and closes in the last one, so translations must keep the tags balanced across
    // all three.
    box.setText(tr("<p><b>folvoview %1</b></p><p>folvoview is a tabbed document viewer using Qt.</p>"
                   "<p>This version includes:<ul>")
                    .arg(QCoreApplication::applicationVersion()) +
                tr("<li>PDF support using Poppler</li>") +
                tr("</ul></p><p>It is the PDF viewer of this reader; its help pages tell more.</p>"));
    box.setIconPixmap(windowIcon().pixmap(64, 64));
    s_prompts.exec(&box);
}
