#pragma once

#include "apps/setupcopy/FolderCopier.h"
#include "apps/setupcopy/SetupConfig.h"
#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"

// The frameless window behind the install and change windows: it runs the
// folder copier and reports its end to the subclass.
class CopyFolderBase : public Vesk::UI::Core::FrameWidget
{
    Q_OBJECT
public:
    explicit CopyFolderBase(QWidget* parent = nullptr);

    void start(const QList<SetupDisk>& disks, const QString& destination);
    // True when the source holds the disk; asks for it on a CD drive.
    static bool checkDisk(const SetupDisk& disk, QWidget* parent);

    FolderCopier* copier() const { return m_copier; }
    int lastResult() const { return m_copier->lastResult(); }
    bool isCancelled() const { return m_copier->status() == FolderCopier::Cancelled; }

signals:
    void updateProgressValue(int value);
    void setStatus(const QString& text);

protected:
    // After a run that failed (not one the user cancelled): a box over the
    // window says why. True when it failed so.
    bool reportFailure();
    virtual void onCopyCanceled() = 0;
    virtual void onCopyFinished() = 0;
    // Escape never closes a setup window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    FolderCopier* m_copier;
    QString m_destination;
};
