/*
 * Declares a dialog that pairs a text browser with a search line; both find slots share one
 * private search that takes the direction.
 */
#pragma once

#include "platform/os/Export.h"

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QTextBrowser;

// The viewer's help page with a find line.
class VESK_EXPORT HelpDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HelpDialog(QWidget* parent = nullptr);

    // The browser remains owned by the dialog, so callers must not delete it.
    QTextBrowser* browser() const { return m_browser; }
    QLineEdit* findLineEdit() const { return m_findLineEdit; }

protected slots:
    void on_findPrevious_triggered();
    void on_findNext_triggered();

private:
    void find(bool backward);

    QTextBrowser* m_browser;
    QDialogButtonBox* m_buttonBox;
    QLineEdit* m_findLineEdit;
    QPushButton* m_findPreviousButton;
    QPushButton* m_findNextButton;
};
