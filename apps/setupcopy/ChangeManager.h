#pragma once

#include "apps/setupcopy/CopyFolderBase.h"

#include <functional>

class QTranslator;
class ChangeSelection;
class ProgressBar;
class SetupMessage;
namespace Ui {
class Setup;
}

// The window of an installed system: complete the setup, repair it or
// remove it.
class ChangeManager : public CopyFolderBase
{
    Q_OBJECT
public:
    enum ChangeOperation
    {
        Modify = 0,
        Repair = 1,
        Remove = 2,
        None = 3
    };

    ChangeManager(const QList<SetupDisk>& modifyDisks, const QList<SetupDisk>& repairDisks,
                  const QString& installFolder, QWidget* parent = nullptr);
    ~ChangeManager() override;

    int exec() override;
    Ui::Setup* form() const { return ui; }
    ChangeSelection* choicePage() const { return m_choicePage; }
    ProgressBar* progressPage() const { return m_progressPage; }
    SetupMessage* resultPage() const { return m_resultPage; }
    // Files that the removal could not delete.
    QStringList leftOver() const { return m_leftOver; }
    // Readies the source modify and repair copy from, once one of them is
    // chosen; returns why they cannot copy (said to the user), or nothing.
    void setSourceCheck(std::function<QString()> check) { m_sourceCheck = std::move(check); }
    // Says why the program may not be removed (said to the user), or
    // nothing; clears `files` when only the records are left to remove.
    void setRemoveCheck(std::function<QString(bool& files)> check) { m_removeCheck = std::move(check); }

    // Removes a program folder and everything in it; refuses a folder that
    // is not the program folder of the installation (an empty name, a root,
    // the home folder, a link). Works from the folders it opened, so a link
    // swapped in on the way takes it nowhere else. Returns what could not
    // be removed.
    static QStringList removeFolderRecursively(const QString& installFolder,
                                               const QString& programFolderName);

signals:
    void deleteFinish(const QStringList& leftOver);

public slots:
    void onCancel();
    void onNext();
    void onOk();
    void onDeleteFinish(const QStringList& leftOver);
    void onUpdateProgress(int value);
    void onSetStatus(const QString& text);

protected:
    void onCopyCanceled() override;
    void onCopyFinished() override;
    void changeEvent(QEvent* event) override;

private:
    void updateButtons(int page);
    void showEnd();
    void removeProgram();

    Ui::Setup* ui;
    ChangeSelection* m_choicePage;
    ProgressBar* m_progressPage;
    SetupMessage* m_resultPage;
    QTranslator* m_translator;
    QString m_installFolder;
    QList<SetupDisk> m_modifyDisks;
    QList<SetupDisk> m_repairDisks;
    int m_operation = None;
    bool m_removeDone = false;
    QStringList m_leftOver;
    std::function<QString()> m_sourceCheck;
    std::function<QString(bool& files)> m_removeCheck;
    bool m_removeFiles = true;
};
