#pragma once

#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"

#include <QStringList>
#include <QVector>

#include <memory>

class QTranslator;
class LanguageSelection;
class LicenceAgreement;
class Requirment;
class SetupType;
class InstallPathSelection;

namespace Vesk {
class ITreeNode;
}
namespace Ui {
class Setup;
}

// The wizard window of a new installation: language, agreement,
// prerequisites and installation folder; Install accepts it.
class Setup : public Vesk::UI::Core::FrameWidget
{
    Q_OBJECT
public:
    Setup();
    ~Setup() override;

    Ui::Setup* form() const { return ui; }
    int step() const { return m_step; }
    LanguageSelection* languagePage() const { return m_languagePage; }
    LicenceAgreement* agreementPage() const { return m_agreementPage; }
    Requirment* prerequisitesPage() const { return m_prerequisitesPage; }
    InstallPathSelection* installPathPage() const { return m_installPathPage; }

    // Goes on from where the user was when the administrator's rights were
    // asked for: the language, folder and setup chosen ("fa", "ar" or "en";
    // complete or not), the agreement accepted, on the install path page.
    void resume(const QString& language, const QString& path, bool complete);
    // What Install would say against the folder now, empty when it would
    // accept the window: the folder may take the program (installPathProblem)
    // and lies on a volume with room enough.
    QString installPathProblem() const;
    bool readyToInstall() const { return installPathProblem().isEmpty(); }

    // The text of the prerequisites page: which Debian packages the program
    // needs and lacks.
    static QString prerequisitesText(const QStringList& packages, const QStringList& missing, bool checked);
    // The packages of `packages` that the package database does not list as
    // installed; `checked` is false when it could not be asked.
    static QStringList missingPackages(const QStringList& packages, bool* checked);

public slots:
    void onPrevious();
    void onCancel();
    void onSetup();
    void onNext();
    void onPersian();
    void onArabic();
    void onEnglish();
    void onAgreementStateChanged(int state);
    void onLangCurrentIndexChanged(int index);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum PageKind
    {
        Language,
        Agreement,
        Prerequisites,
        Type,
        InstallPath
    };
    void initPages();
    void updateButtons(int step);
    void switchLanguage(const QString& code);
    // Checks the packages once and says what it found, in the wizard's
    // language; a language chosen later says it again.
    void showPrerequisites();
    void stylePrerequisites();

    Ui::Setup* ui;
    QTranslator* m_translator = nullptr;
    std::shared_ptr<Vesk::ITreeNode> m_componentTree;
    bool m_offerTypical = false;
    bool m_offerCustom = false;
    int m_step = 0;
    LanguageSelection* m_languagePage = nullptr;
    LicenceAgreement* m_agreementPage = nullptr;
    Requirment* m_prerequisitesPage = nullptr;
    SetupType* m_setupTypePage = nullptr;
    InstallPathSelection* m_installPathPage = nullptr;
    QVector<PageKind> m_pageKind;
    // What the package check found.
    QStringList m_prerequisites;
    QStringList m_missingPackages;
    bool m_packagesChecked = false;
};

// Held from the first window on, for the bootstrap, which waits for it.
void signalWizardLoaded();
// Lets go of it (a test that plays the bootstrap's part).
void releaseWizardLoaded();
