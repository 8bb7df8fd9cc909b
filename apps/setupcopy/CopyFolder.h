#pragma once

#include "apps/setupcopy/CopyFolderBase.h"

class QTranslator;
class ProgressBar;
class SetupMessage;
namespace Ui {
class Setup;
}

// The window that copies a new installation and shows how it ended.
class CopyFolder : public CopyFolderBase
{
    Q_OBJECT
public:
    explicit CopyFolder(QWidget* unused = nullptr);
    ~CopyFolder() override;

    // Copies the disks into `destination`, modally; true when the copy
    // ended without error and without cancel.
    bool copyFolders(const QList<SetupDisk>& disks, const QString& destination);

    Ui::Setup* form() const { return ui; }
    ProgressBar* progressPage() const { return m_progressPage; }
    SetupMessage* resultPage() const { return m_resultPage; }

public slots:
    void onCancel();
    void onOk();
    void onUpdateProgress(int value);
    void onSetStatus(const QString& text);

protected:
    void onCopyCanceled() override;
    void onCopyFinished() override;
    void changeEvent(QEvent* event) override;

private:
    void showEnd();
    Ui::Setup* ui;
    ProgressBar* m_progressPage;
    SetupMessage* m_resultPage;
    QTranslator* m_translator;
};

// Loads "setupui_<language>" into a window's translator and lays the window
// out for the language.
void applySetupLanguage(QWidget* window, QTranslator* translator, Ui::Setup* form);
// The form's side panel is a theme's to paint; with none that paints it
// the pages take its room and fill the window.
void fitPagesToWindow(Ui::Setup* form);
