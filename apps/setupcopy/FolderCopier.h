#pragma once

#include "apps/setupcopy/SetupConfig.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>

// The copy of an installation's disks, widget-free: one task per disk on
// Qt's global thread pool, one progress value from 0 to 100000 over all
// disks weighted by their sizes, a status text per file, and a cancel that
// the task sees between two chunks. What a run created is removed again when
// it is cancelled or fails, so nothing half-installed stays.
class FolderCopier : public QObject
{
    Q_OBJECT
public:
    enum Status
    {
        Running = 1,
        Cancelled = 3
    };
    static constexpr int kProgressMaximum = 100000;
    // lastResult() of a run that failed: the disk asked for was not given
    // (the user was told), a copy failed, or the destination is full.
    static constexpr int kDiskNotGiven = -1;
    static constexpr int kNoSpace = -7;
    // A link stood where the run would have made or written something.
    static constexpr int kLinkOnTheWay = -8;

    explicit FolderCopier(QObject* parent = nullptr);
    ~FolderCopier() override;

    // Asked before each disk whether the source holds it; none accepts every disk.
    void setDiskCheck(std::function<bool(const SetupDisk&)> check) { m_diskCheck = std::move(check); }
    // The program folder below the destination that takes the setup's own files.
    void setProgramFolderName(const QString& name) { m_programFolderName = name; }

    // Called on the copying thread after each chunk (tests slow a copy down).
    static void setChunkObserver(std::function<void()> observer);

    // GUI thread: begins a run.
    void start(const QList<SetupDisk>& disks, const QString& destination);
    void cancel() { m_status = Cancelled; }
    int status() const { return m_status; }
    // A run has started and not yet ended.
    bool isRunning() const { return m_running; }
    int lastResult() const { return m_lastResult; }
    bool succeeded() const { return m_lastResult >= 0 && m_status != Cancelled; }
    QString lastError() const { return m_lastError; }
    // The link of a run that failed with kLinkOnTheWay.
    QString refusedLink() const { return m_link; }

    // The bar's value for a report of `current` of `total` points of the
    // current disk; -1 while the disk's total is not known yet.
    int progressValue(quint64 current, quint64 total);
    // Folds the finished disk into the accumulated part.
    void nextDisk();

signals:
    void updateProgressValue(int value);
    void setStatus(const QString& text);
    // One disk's task has ended (emitted on the pool thread).
    void finish();
    void copyCanceled();
    void copyFinished();

private:
    void onFinish();
    void runCurrentDisk();
    void copyWithFileOperation(const QStringList& files, const QString& destination);
    void fail(int code, const QString& error);
    // Fails the run when a link stands on the way from the destination to the path.
    bool refuseLink(const QString& destination, const QString& path);
    void rollback();

    std::function<bool(const SetupDisk&)> m_diskCheck;
    QString m_programFolderName;
    std::atomic<int> m_status{Running};
    bool m_running = false;
    std::atomic<int> m_lastResult{0};
    QString m_lastError;
    QString m_link;
    int m_diskIndex = 0;
    QList<SetupDisk> m_disks;
    bool m_totalCaptured = false;
    quint64 m_capturedPointsTotal = 0;
    quint64 m_totalSize = 0;
    quint64 m_accumulated = 0;
    QString m_destination;
    // What this run made, for the roll-back: files, then folders.
    QStringList m_createdFiles;
    QStringList m_createdFolders;
};

// Whether a relative path from the configuration stays below its root.
bool isSafeRelativePath(const QString& relative);
// The first entry below `root`, down to `path` itself, that is a link; empty
// when none is (or `path` does not lie below `root`).
QString linkOnTheWay(const QString& root, const QString& path);
