/*
 * Connects the platform's print dialog with the stored print settings. createPrinter() sets up a
 * printer from them, the constructor fills an additional tab of options from them, and accept()
 * writes the confirmed choices back for the next time. Each combo box carries a number with every
 * entry, and that number is what the settings and PrintOptions hold. The caller reads the tab
 * through printOptions(), while the printer itself carries copies, colour and duplex.
 */
#include "pdfviewer/widget/PrintDialog.h"

#include "pdfviewer/widget/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPrinter>

Settings* PrintDialog::s_settings = nullptr;

namespace {

// A value with no matching entry gives index -1, which leaves the box without a selection;
// currentData() then reads it back as 0.
void selectByData(QComboBox* comboBox, unsigned value)
{
    comboBox->setCurrentIndex(comboBox->findData(value));
}

unsigned currentData(const QComboBox* comboBox)
{
    return comboBox->currentData().toUInt();
}

} // namespace

QPrinter* PrintDialog::createPrinter()
{
    // Being static, this can run before a dialog exists, so it asks for the instance and does not
    // use s_settings, which the constructor fills.
    Settings::PrintDialogSettings& settings = Settings::instance()->printDialog();
    auto* printer = new QPrinter(QPrinter::ScreenResolution);
    printer->setCollateCopies(settings.collateCopies());
    // The settings keep Qt's enumerators as plain integers, and accept() stores them in the same
    // form, so the casts here only undo that.
    printer->setPageOrder(static_cast<QPrinter::PageOrder>(settings.pageOrder()));
    printer->setPageOrientation(static_cast<QPageLayout::Orientation>(settings.orientation()));
    printer->setColorMode(static_cast<QPrinter::ColorMode>(settings.colorMode()));
    printer->setDuplex(static_cast<QPrinter::DuplexMode>(settings.duplex()));
    return printer;
}

PrintDialog::PrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
{
    if (!s_settings)
        s_settings = Settings::instance();
    const Settings::PrintDialogSettings& settings = s_settings->printDialog();

    m_printOptionsWidget = new QWidget(this);
    m_printOptionsLayout = new QFormLayout(m_printOptionsWidget);

    m_fitToPageCheckBox = new QCheckBox(m_printOptionsWidget);
    m_fitToPageCheckBox->setObjectName(QStringLiteral("fitToPageCheckBox"));
    m_fitToPageCheckBox->setChecked(settings.fitToPage());
    m_printOptionsLayout->addRow(tr("Fit to page:"), m_fitToPageCheckBox);

    // Starts empty in each dialog: the page ranges are neither loaded from the settings nor stored
    // by accept().
    m_pageRangesLineEdit = new QLineEdit(m_printOptionsWidget);
    m_printOptionsLayout->addRow(tr("Page ranges:"), m_pageRangesLineEdit);

    m_pageSetComboBox = new QComboBox(m_printOptionsWidget);
    m_pageSetComboBox->setObjectName(QStringLiteral("pageSetComboBox"));
    // The attached number is stored, not the row or the translated text. Entries may be moved or
    // reworded, but renumbering them would change the meaning of choices already saved.
    m_pageSetComboBox->addItem(tr("All pages"), 0u);
    m_pageSetComboBox->addItem(tr("Even pages"), 1u);
    m_pageSetComboBox->addItem(tr("Odd pages"), 2u);
    selectByData(m_pageSetComboBox, settings.pageSet());
    m_printOptionsLayout->addRow(tr("Page set:"), m_pageSetComboBox);

    m_numberUpComboBox = new QComboBox(m_printOptionsWidget);
    m_numberUpComboBox->setObjectName(QStringLiteral("numberUpComboBox"));
    m_numberUpComboBox->addItem(tr("Single page"), 0u);
    m_numberUpComboBox->addItem(tr("Two pages"), 1u);
    m_numberUpComboBox->addItem(tr("Four pages"), 2u);
    m_numberUpComboBox->addItem(tr("Six pages"), 3u);
    m_numberUpComboBox->addItem(tr("Nine pages"), 4u);
    m_numberUpComboBox->addItem(tr("Sixteen pages"), 5u);
    selectByData(m_numberUpComboBox, settings.numberUp());
    m_printOptionsLayout->addRow(tr("Number-up:"), m_numberUpComboBox);

    m_numberUpLayoutComboBox = new QComboBox(m_printOptionsWidget);
    m_numberUpLayoutComboBox->addItem(tr("Bottom to top and left to right"), 0u);
    m_numberUpLayoutComboBox->addItem(tr("Bottom to top and right to left"), 1u);
    m_numberUpLayoutComboBox->addItem(tr("Left to right and bottom to top"), 2u);
    m_numberUpLayoutComboBox->addItem(tr("Left to right and top to bottom"), 3u);
    m_numberUpLayoutComboBox->addItem(tr("Right to left and bottom to top"), 4u);
    m_numberUpLayoutComboBox->addItem(tr("Right to left and top to bottom"), 5u);
    m_numberUpLayoutComboBox->addItem(tr("Top to bottom and left to right"), 6u);
    m_numberUpLayoutComboBox->addItem(tr("Top to bottom and right to left"), 7u);
    selectByData(m_numberUpLayoutComboBox, settings.numberUpLayout());
    m_printOptionsLayout->addRow(tr("Number-up layout:"), m_numberUpLayoutComboBox);

    // The window title becomes the label of the tab, so it is set before the widget is handed
    // over.
    m_printOptionsWidget->setWindowTitle(tr("Extended options"));
    setOptionTabs({m_printOptionsWidget});
}

// Reads the widgets directly, so it still works after the dialog has closed, as long as the object
// exists.
PrintOptions PrintDialog::printOptions() const
{
    PrintOptions options;
    options.fitToPage = m_fitToPageCheckBox->isChecked();
    options.pageRanges = m_pageRangesLineEdit->text();
    options.pageSet = currentData(m_pageSetComboBox);
    options.numberUp = currentData(m_numberUpComboBox);
    options.numberUpLayout = currentData(m_numberUpLayoutComboBox);
    return options;
}

void PrintDialog::accept()
{
    // The print dialog's own accept hands the chosen printer, copies and
    // range to the printer; skipping it would print with none of them.
    QPrintDialog::accept();

    // The printer now holds the confirmed choices, so the values read from it here are the ones
    // createPrinter() applies next time.
    QPrinter* const printer = this->printer();
    Settings::PrintDialogSettings& settings = s_settings->printDialog();
    settings.setCollateCopies(printer->collateCopies());
    settings.setPageOrder(printer->pageOrder());
    settings.setOrientation(printer->pageLayout().orientation());
    settings.setColorMode(printer->colorMode());
    settings.setDuplex(printer->duplex());
    settings.setFitToPage(m_fitToPageCheckBox->isChecked());
    settings.setPageSet(currentData(m_pageSetComboBox));
    settings.setNumberUp(currentData(m_numberUpComboBox));
    settings.setNumberUpLayout(currentData(m_numberUpLayoutComboBox));
}
