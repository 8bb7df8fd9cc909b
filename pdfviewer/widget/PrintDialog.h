#pragma once

#include "pdfviewer/widget/DocumentView.h"
#include "platform/os/Export.h"

#include <QPrintDialog>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPrinter;

class Settings;

// The platform's print dialog with a page of the viewer's own options; the
// printer and the options start from the user's last confirmed choices.
class VESK_EXPORT PrintDialog : public QPrintDialog
{
    Q_OBJECT
public:
    // A printer set up from the stored choices, owned by the caller.
    static QPrinter* createPrinter();

    PrintDialog(QPrinter* printer, QWidget* parent = nullptr);

    PrintOptions printOptions() const;

public slots:
    void accept() override;

private:
    static Settings* s_settings;

    QWidget* m_printOptionsWidget;
    QFormLayout* m_printOptionsLayout;
    QCheckBox* m_fitToPageCheckBox;
    QLineEdit* m_pageRangesLineEdit;
    QComboBox* m_pageSetComboBox;
    QComboBox* m_numberUpComboBox;
    QComboBox* m_numberUpLayoutComboBox;
};
