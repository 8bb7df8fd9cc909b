#pragma once

#include "update/Service.h"
#include "update/UpdateTypes.h"
#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"

#include <QNetworkReply>

#include <memory>

class QTemporaryDir;

namespace Ui {
class UpdateForm;
}

namespace Vesk::Update {

// Runs one update check: the lists, the question, the download of the first
// patch of the best path, its signature check and unpacking, and the start
// of the updater program. The updater program also shows it while it
// applies a package.
class VESK_EXPORT UpdateForm : public Vesk::UI::Core::FrameWidget
{
    Q_OBJECT
public:
    UpdateForm(const QString& applicationName, const Settings& settings, const QString& applicationFilePath,
               const VersionNumber& installedVersion, QWidget* parent);
    explicit UpdateForm(QWidget* parent = nullptr);
    ~UpdateForm() override;

    // True when the updater program was started before it returned.
    bool doUpdate();
    void setProgressState();

    // The updater program this check starts.
    static QString updaterProgramPath();

    bool doUpdateReturned = false;
    bool finishedSeen = false;

signals:
    // The check has ended.
    void finished();

public slots:
    void onRequestPatchFileFinished(QNetworkReply& reply);
    void onFetchComplete();
    void onOk();

private:
    void showUpToDateMessage(const VersionNumber& latest);
    void showMessage(const QString& text, const QString& buttonText, bool okOnly);
    bool confirmDownload();
    void installUpdate();
    QNetworkReply* RequestPatchFile();
    void showDownloadDialog(QNetworkReply* reply);
    void showNetworkError(QNetworkReply::NetworkError code);
    int runUpdater(QTemporaryDir& folder);
    QString localized(const VersionNumber& version) const;

    std::unique_ptr<Ui::UpdateForm> ui;
    QWidget* ownerWidget = nullptr;
    Settings settings;
    QString applicationFilePath;
    VersionNumber installedVersion;
    QString applicationName;
    std::unique_ptr<Service> service;
    bool updaterStarted = false;
    bool okClicked = false;
    QList<Patch> updatePath;
};

// Runs an update check with the dialog as a child of `parent`; true when it
// started the updater program. An empty version text takes the version of
// the application file.
VESK_EXPORT bool checkForUpdate(QWidget* parent, const QString& applicationName, const Settings& settings,
                                const QString& applicationFilePath, QString currentVersion);

} // namespace Vesk::Update
