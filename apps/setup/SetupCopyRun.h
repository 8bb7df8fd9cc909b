#pragma once

#include "apps/setup/EmbeddedArchive.h"

#include <QDialog>
#include <QFuture>
#include <QPixmap>

namespace Ui {
class SetupCopyRunClass;
}

// The installer bootstrap: prepares the installation source (the medium, a
// private copy of it, or of the installed system in change mode), starts the
// setup wizard and waits until its window is up, showing a busy picture.
class SetupCopyRun : public QDialog
{
    Q_OBJECT
public:
    explicit SetupCopyRun(bool changeMode, QWidget* parent = nullptr);
    ~SetupCopyRun() override;

    // Shows the dialog while the worker starts the wizard; the process's
    // exit code: 1 after any box that says why the wizard is not up; else
    // the wizard's own when this waits for its end (it runs from files
    // made for it), else 0 once it is up.
    int run();

    bool changeMode() const { return m_changeMode; }
    bool isMultiDisk() const { return m_isMultiDisk; }
    bool hasEmbeddedArchive() const { return m_archive.state == EmbeddedArchive::State::Complete; }
    bool needsTemporaryCopy() const { return m_changeMode || m_isMultiDisk || hasEmbeddedArchive(); }
    QString tempFolderName() const { return m_tempFolderName; }
    QString shippedFolderName() const { return m_shippedFolderName; }

    QString sourcePath(const QString& rel, bool temporary) const;
    QString binPath(const QString& rel, bool temporary) const;
    QString veskPath(const QString& rel, bool temporary) const;
    QString sourceRoot(bool temporary) const { return sourcePath(QString(), temporary); }
    QString configScanPath() const { return binPath(QStringLiteral("SetupCfg.cdf"), false); }
    QString wizardExePath() const { return veskPath(QStringLiteral("Vesk.SetupCopy"), needsTemporaryCopy()); }
    // The private folder the source is copied to, ending with "/"; for the
    // files of a single-file installer a fresh folder of its own (0700).
    QString tempRootPath() const;

    // The language the user set up the installation in ("fa", "ar" or
    // "en"), as its records keep it for the user; empty when not known.
    QString installedLanguage() const;
    // Speaks the language the user chose (empty: none), as the wizard
    // would: else the one the installation files start the wizard in, else
    // Persian.
    void setChosenLanguage(const QString& language);

    // The user's choices that the wizard goes on with when the setup was
    // started again with the administrator's rights ("--setup-" options).
    void setWizardOptions(const QStringList& options) { m_wizardOptions = options; }

    // Why setup cannot go on, for the user, in the language spoken; empty
    // while it can.
    QString problem() const;

    // The worker's steps; true when the wizard was started and came up,
    // else problem() says why.
    bool copyAndStartWizard();
    // Waits until the wizard ends, then removes the files it ran from (a
    // single-file installer's, or the copy of an installation).
    void removeTemporaryFiles();
    static quint64 folderByteSize(const QString& folder);
    static void removeFolderTree(const QString& folder);
    // Copies a folder's files and folders into another, which may hold
    // neither the other; false, with the reason, on failure.
    static bool copyFolderTree(const QString& from, const QString& to, QString* error = nullptr);

signals:
    void finish();

public slots:
    void onFinish();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void scanConfiguration();
    // Whether the bootstrap lies in the "Bin" folder of an installation.
    bool inInstallation() const;
    // The first reason kept, its text translated only when it is said: the
    // language may be known only once the installation files are unpacked.
    void setProblem(const char* text, const QStringList& arguments = {});
    void speak();
    // Follows the started wizard's process; wizardEnded waits up to
    // `waitMs` for its end and tells whether it has ended.
    void followWizard(qint64 pid);
    bool wizardEnded(int waitMs);

    Ui::SetupCopyRunClass* ui;
    bool m_changeMode;
    bool m_isMultiDisk = true;
    QString m_tempFolderName;
    QString m_shippedFolderName;
    QPixmap m_picture;
    EmbeddedArchive::Location m_archive;
    QString m_extractedFolder;
    QString m_copiedFolder;
    struct Problem
    {
        const char* text = nullptr;
        QStringList arguments;
    } m_problem;
    QString m_chosenLanguage;
    QString m_configuredLanguage;
    QString m_spokenLanguage;
    QStringList m_wizardOptions;
    qint64 m_wizardPid = 0;
    int m_wizardEnd = -1;
    bool m_wizardGone = false;
    // The wizard's exit code, once it ended as this process's child.
    int m_wizardStatus = 0;
    QFuture<void> m_worker;
};

int runSetupBootstrap(int argc, char** argv);
