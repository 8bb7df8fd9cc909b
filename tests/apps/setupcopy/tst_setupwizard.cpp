#include "apps/setupcopy/ChangeManager.h"
#include "apps/setupcopy/FirstPages.h"
#include "apps/setupcopy/FlowPages.h"
#include "apps/setupcopy/InstallPathSelection.h"
#include "apps/setupcopy/MyMessageBox.h"
#include "apps/setupcopy/Setup.h"
#include "apps/setupcopy/SetupConfig.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "apps/setupcopy/SetupWizard.h"
#include "apps/setupcopy/SlidingStackedWidget.h"
#include "tests/support/TestSupport.h"

#include "ui_ChangeSelection.h"
#include "ui_CopyPathSelection.h"
#include "ui_LanguageSelection.h"
#include "ui_LicenceAgreement.h"
#include "ui_MyMessageBox.h"
#include "ui_ProgressBar.h"
#include "ui_Requirment.h"
#include "ui_Setup.h"
#include "ui_SetupMessage.h"

#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <QTranslator>

#include <QDirIterator>
#include <QThread>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
CopySetupConfig configWith(const QMap<QString, QString>& configs)
{
    CopySetupConfig config;
    config.configs = configs;
    return config;
}

// Answers the next modal message box and remembers its text.
void answerNextBox(QString* text, bool ok = true)
{
    QTimer::singleShot(0, [text, ok] {
        auto* box = qobject_cast<MyMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        *text = box->form()->labelMessage->text();
        ok ? box->accept() : box->reject();
    });
}

void waitForRest(SlidingStackedWidget* stack)
{
    QTRY_VERIFY(!stack->isSliding());
}

// Files with the given modes in a folder, made as they are listed.
bool makeFiles(const QString& folder, const QList<int>& modes)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < modes.size(); ++i) {
        const QString file = folder + QStringLiteral("/f%1").arg(i);
        if (!Vesk::Testing::writeTestFile(file, "x") ||
            ::chmod(QFile::encodeName(file).constData(), mode_t(modes.at(i))) != 0)
            return false;
    }
    return true;
}

// A process that keeps exchanging `a` and `b` in the folder, and `c` and
// `d` in the folder `a` names when it starts, until it is killed; as
// another user when this one may change users.
pid_t startSwapping(const QString& folder, const char* a, const char* b, const char* c, const char* d)
{
    const QByteArray top = QFile::encodeName(folder);
    const QByteArray inner = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(a));
    const bool root = ::geteuid() == 0;
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    const int outer = ::open(top.constData(), O_RDONLY | O_DIRECTORY);
    const int held = ::open(inner.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (root && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                 ::setresuid(65534, 65534, 65534) != 0))
        ::_exit(1);
    for (;;) {
        ::renameat2(outer, a, outer, b, RENAME_EXCHANGE);
        ::renameat2(held, c, held, d, RENAME_EXCHANGE);
    }
}
} // namespace

class SetupWizardTest : public QObject
{
    Q_OBJECT

    CopySetupConfig m_config;

private slots:
    // A folder the user cannot write asks for the administrator's rights:
    // pkexec starts the setup again, on the user's display, and takes
    // nothing else of the environment along. Root runs only what it can
    // trust: a shell of the system's that takes the installer it is handed
    // into a folder of root's own and runs it there, or the installation's
    // own bootstrap.
    void systemFolderAsksForRights()
    {
        QTemporaryDir dir;
        QVERIFY(!needsAdministratorRights(dir.path() + "/opt/vesk", false));
        QVERIFY(!needsAdministratorRights("/opt/vesk", true));
        const QString locked = dir.path() + "/locked";
        QVERIFY(QDir().mkpath(locked));
        QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0555) == 0);
        // Root writes every folder: only a user is refused.
        QCOMPARE(needsAdministratorRights(locked + "/vesk", false), ::geteuid() != 0);
        ::chmod(QFile::encodeName(locked).constData(), 0755);

        QProcessEnvironment user;
        user.insert("DISPLAY", ":7");
        user.insert("XAUTHORITY", "/home/u/.Xauthority");
        user.insert("PATH", "/home/u/bin:/usr/bin");
        user.insert("LD_PRELOAD", "/home/u/evil.so");
        user.insert("VESK_DB_KEY_FILE", "/home/u/key");
        user.insert("VESK_SETUP_INSTALLER", "/home/u/Downloads/Vesk.Setup.run");
        QCOMPARE(elevatedChangeCommand("/opt/vesk/Vesk/Bin/Vesk.Setup", user),
                 QStringList({"pkexec", "/usr/bin/env", "DISPLAY=:7", "XAUTHORITY=/home/u/.Xauthority",
                              "/opt/vesk/Vesk/Bin/Vesk.Setup", "/change"}));
        // Without XAUTHORITY the user's own file is named, when there is one.
        QProcessEnvironment bare;
        bare.insert("DISPLAY", ":0");
        bare.insert("HOME", dir.path());
        QVERIFY(Vesk::Testing::writeTestFile(dir.path() + "/.Xauthority", "x"));
        const QStringList install = elevatedInstallCommand(bare, resumeOptions("ar", "/opt/my vesk", false));
        QCOMPARE(install.mid(0, 6), QStringList({"pkexec", "/usr/bin/env", "DISPLAY=:0",
                                                 "XAUTHORITY=" + dir.path() + "/.Xauthority", "/bin/sh", "-c"}));
        QCOMPARE(install.mid(7), QStringList({"sh", "--setup-language=ar", "--setup-type=0",
                                              "--setup-path=/opt/my vesk"}));

        // The shell, run here with a stand-in installer: it reads the
        // installer once from its input into a new folder that no one else
        // can reach, runs it there with the choices, and removes it.
        const QString temporary = dir.path() + "/tmp";
        QVERIFY(QDir().mkpath(temporary));
        const QString installer = dir.path() + "/Vesk.Setup.run";
        QVERIFY(Vesk::Testing::writeTestFile(installer, "#!/bin/sh\n"
                                                        "ls -ld \"$(dirname \"$0\")\" | cut -c1-10\n"
                                                        "echo \"$0\" \"$@\"\n"
                                                        "cat\n"
                                                        "exit 127\n"));
        QProcess shell;
        QProcessEnvironment root;
        root.insert("TMPDIR", temporary);
        root.insert("PATH", "/usr/bin:/bin");
        shell.setProcessEnvironment(root);
        shell.setStandardInputFile(installer);
        shell.start(install.at(4), install.mid(5));
        QVERIFY(shell.waitForFinished(60000));
        const QStringList output = QString::fromUtf8(shell.readAllStandardOutput()).split('\n');
        QCOMPARE(output.value(0), QStringLiteral("drwx------"));
        QVERIFY2(output.value(1).startsWith(temporary + "/vesk-setup-"), qPrintable(output.join('|')));
        QVERIFY2(output.value(1).endsWith("/Vesk.Setup.run --setup-language=ar --setup-type=0 "
                                          "--setup-path=/opt/my vesk"),
                 qPrintable(output.value(1)));
        // Its input was taken before it ran, and is not the installer's.
        QCOMPARE(output.value(2), QString());
        QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        // The installer's own failure is no refusal of the rights.
        QCOMPARE(shell.exitCode(), 1);
        QVERIFY(!elevationRefused(shell.exitCode()));
        QVERIFY(elevationRefused(126) && elevationRefused(127));
    }

    // Root repairs and changes only from what no other user can change: a
    // path is root's only when it and every folder above it are root's and
    // no one else may write them (a sticky folder above excepted).
    void rootOnlyPaths()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, to own files as root and as another user");
        // Below a folder of root's alone, wherever the test's files lie.
        QTemporaryDir top(QDir::tempPath() + "/root-only-XXXXXX");
        QVERIFY(top.isValid());
        const QString base = QFileInfo(top.path()).canonicalFilePath();
        QVERIFY2(!rootOnlyPath(base).isEmpty(), qPrintable(base));
        const auto make = [&](const QString& name, int mode, int owner) {
            const QString path = base + "/" + name;
            if (name.endsWith('/'))
                QVERIFY(QDir().mkpath(path));
            else
                QVERIFY(Vesk::Testing::writeTestFile(path, "x"));
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
            QVERIFY(::chown(QFile::encodeName(path).constData(), uid_t(owner), gid_t(owner)) == 0);
        };
        make("root/", 0755, 0);
        make("root/file", 0644, 0);
        make("root/users", 0644, 65534);
        make("root/everyone", 0666, 0);
        make("group/", 0775, 0);
        make("group/file", 0644, 0);
        make("open/", 0777, 0);
        make("open/file", 0644, 0);
        make("sticky/", 01777, 0);
        make("sticky/file", 0644, 0);
        make("user/", 0755, 65534);
        make("user/file", 0644, 0);
        QVERIFY(QFile::link(base + "/root/file", base + "/user/link"));
        QVERIFY(QFile::link(base + "/user/file", base + "/root/link"));
        const QMap<QString, bool> cases{{"root/file", true},  {"root/users", false}, {"root/everyone", false},
                                        {"group/file", false}, {"open/file", false},  {"sticky/file", true},
                                        {"sticky/", false},    {"user/file", false},  {"root/link", false},
                                        {"missing", false}};
        for (auto it = cases.cbegin(); it != cases.cend(); ++it)
            QVERIFY2(rootOnlyPath(base + "/" + it.key()).isEmpty() != it.value(), qPrintable(it.key()));
        // A link is followed to where it leads, which is what is read.
        QCOMPARE(rootOnlyPath(base + "/user/link"), base + "/root/file");
        // A folder of files: all of them root's too, and no link among them.
        QVERIFY(!rootOnlyTree(base + "/root"));
        QVERIFY(QFile::remove(base + "/root/users") && QFile::remove(base + "/root/everyone"));
        QVERIFY(!rootOnlyTree(base + "/root"));
        QVERIFY(QFile::remove(base + "/root/link"));
        QVERIFY(rootOnlyTree(base + "/root"));
        QVERIFY(!rootOnlyTree(base + "/root/file"));
    }

    // Started again with the administrator's rights, the wizard goes on
    // from the page that asked, with the user's choices; the options carry
    // them only whole and sound.
    void resumesWithTheUsersChoices()
    {
        QVERIFY(readResumeOptions(resumeOptions("ar", "/opt/vesk", false)));
        for (const QStringList& options :
             {QStringList{"--setup-language=de", "--setup-type=0", "--setup-path=/opt/vesk"},
              QStringList{"--setup-language=fa", "--setup-type=0", "--setup-path=opt/vesk"},
              QStringList{"--setup-language=fa", "--setup-path=/opt/vesk"}, QStringList()})
            QVERIFY2(!readResumeOptions(options), qPrintable(options.join(' ')));

        m_config.disks << ConfigDisk{"D", {}, {}, {}, 1000, {"Vesk/a"}, 5000, {"Vesk/b"}};
        Setup wizard;
        wizard.show();
        const QString path = Vesk::Testing::testHome() + "/opt/vesk";
        wizard.resume("en", path, false);
        Ui::Setup* ui = wizard.form();
        QCOMPARE(setupLanguage, QStringLiteral("en"));
        QCOMPARE(wizard.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(wizard.languagePage()->form()->comboBoxLang->currentIndex(), 2);
        QVERIFY(wizard.agreementPage()->form()->chkBxAccept->isChecked());
        QCOMPARE(ui->stackedWidget->currentWidget(), static_cast<QWidget*>(wizard.installPathPage()));
        QVERIFY(ui->btnInstall->isVisibleTo(&wizard));
        QVERIFY(ui->btnPrevious->isEnabled());
        Ui::CopyPathSelection* page = wizard.installPathPage()->form();
        QCOMPARE(page->lnEdtInstallPath->text(), path);
        QVERIFY(page->radioButtonIncomplete->isChecked());
        QVERIFY(wizard.readyToInstall());
        // Back one page, the pages stand as the user left them.
        const int last = wizard.step();
        ui->btnPrevious->click();
        waitForRest(ui->stackedWidget);
        QCOMPARE(wizard.step(), last - 1);
        QVERIFY(ui->btnNextState->isVisibleTo(&wizard) && ui->btnNextState->isEnabled());
        // A folder on no volume is not ready: the wizard then opens there.
        page->lnEdtInstallPath->setText("relative");
        QVERIFY(!wizard.readyToInstall());
    }

    void init()
    {
        setupLanguage = QStringLiteral("fa");
        m_config = CopySetupConfig();
        setupConfig = &m_config;
    }
    void cleanup() { setupConfig = nullptr; }

    void slidingStackQueuesOneStep()
    {
        QWidget parent;
        auto* stack = new SlidingStackedWidget(&parent);
        stack->resize(200, 100);
        for (int i = 0; i < 3; ++i)
            stack->addWidget(new QWidget);
        parent.show();
        stack->setSpeed(30);
        QSignalSpy finished(stack, &SlidingStackedWidget::animationFinished);

        // Already current: nothing slides.
        stack->slideInIdx(0);
        QVERIFY(!stack->isSliding());
        // Two steps asked during one slide move one page further.
        stack->slideInNext();
        stack->slideInNext();
        stack->slideInNext();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(stack->currentIndex(), 2);
        // Without wrap nothing lies beyond the last page.
        stack->slideInNext();
        QVERIFY(!stack->isSliding());
        for (int i = 0; i < 3; ++i)
            if (i != stack->currentIndex()) {
                QVERIFY(stack->widget(i)->isHidden());
                QCOMPARE(stack->widget(i)->pos(), QPoint(0, 0));
            }
        stack->setWrap(true);
        stack->slideInNext();
        waitForRest(stack);
        QCOMPARE(stack->currentIndex(), 0);
    }

    void pagesAndButtonsFollowTheConfiguration_data()
    {
        QTest::addColumn<bool>("agreement");
        QTest::addColumn<int>("installStep");
        QTest::newRow("with agreement") << true << 3;
        QTest::newRow("without agreement") << false << 2;
    }
    void pagesAndButtonsFollowTheConfiguration()
    {
        QFETCH(bool, agreement);
        QFETCH(int, installStep);
        m_config = configWith({{"ShowAgreement", agreement ? "TRUE" : "no"}});
        Setup wizard;
        wizard.show();
        Ui::Setup* ui = wizard.form();
        QCOMPARE(ui->stackedWidget->count(), installStep + 1);
        QVERIFY(!ui->btnPrevious->isEnabled());
        for (int step = 1; step <= installStep; ++step) {
            if (agreement && step == 2) {
                // Next waits for the agreement and follows the box.
                QVERIFY(!ui->btnNextState->isEnabled());
                wizard.agreementPage()->form()->chkBxAccept->setChecked(true);
                QVERIFY(ui->btnNextState->isEnabled());
                wizard.agreementPage()->form()->chkBxAccept->setChecked(false);
                QVERIFY(!ui->btnNextState->isEnabled());
                wizard.agreementPage()->form()->chkBxAccept->setChecked(true);
            }
            ui->btnNextState->click();
            waitForRest(ui->stackedWidget);
            QCOMPARE(wizard.step(), step);
            QCOMPARE(ui->btnInstall->isVisibleTo(&wizard), step == installStep);
            QCOMPARE(ui->btnNextState->isVisibleTo(&wizard), step != installStep);
        }
        QCOMPARE(ui->stackedWidget->currentWidget(), static_cast<QWidget*>(wizard.installPathPage()));
        // Escape does not close the wizard.
        QTest::keyClick(&wizard, Qt::Key_Escape);
        QVERIFY(wizard.isVisible());
    }

    void languageSwitchMirrorsTheWindow()
    {
        m_config = configWith({{"DefaultLanguage", "en"}});
        Setup wizard;
        wizard.show();
        Ui::Setup* ui = wizard.form();
        // The buttons as the reader meets them, from the start of the line.
        const auto buttonsRead = [&] {
            QList<QPushButton*> buttons{ui->btnPrevious, ui->btnNextState, ui->btnCancel};
            std::sort(buttons.begin(), buttons.end(), [&](QPushButton* a, QPushButton* b) {
                return (a->x() < b->x()) == (wizard.layoutDirection() == Qt::LeftToRight);
            });
            QStringList names;
            for (QPushButton* button : buttons)
                names << button->objectName();
            return names.join(QLatin1Char(' '));
        };
        QCOMPARE(setupLanguage, QStringLiteral("en"));
        QCOMPARE(wizard.layoutDirection(), Qt::LeftToRight);
        QTRY_COMPARE(buttonsRead(), QStringLiteral("btnPrevious btnNextState btnCancel"));
        QCOMPARE(wizard.languagePage()->form()->comboBoxLang->currentIndex(), 2);
        QTRY_COMPARE(wizard.form()->btnCancel->styleSheet(), QStringLiteral("font: 10pt \"Arial\";"));
        wizard.languagePage()->form()->comboBoxLang->setCurrentIndex(0);
        QCOMPARE(setupLanguage, QStringLiteral("fa"));
        QCOMPARE(wizard.layoutDirection(), Qt::RightToLeft);
        QTRY_VERIFY(wizard.form()->btnCancel->styleSheet().isEmpty());
        // Right to left the form's own order stands.
        QTRY_COMPARE(buttonsRead(), QStringLiteral("btnNextState btnPrevious btnCancel"));
        QVERIFY(wizard.agreementPage()->form()->textBrowser->source().toLocalFile().endsWith("agreefa.htm"));
        // Without the choice the combo box is hidden.
        m_config = configWith({{"ShowLanguageSelection", "false"}, {"DefaultLanguage", "ar"}});
        Setup other;
        QVERIFY(other.languagePage()->form()->comboBoxLang->isHidden());
        QCOMPARE(setupLanguage, QStringLiteral("ar"));
    }

    // The prerequisites page says what it found again in a language chosen
    // later.
    void prerequisitesFollowTheLanguage()
    {
        Setup wizard;
        QLabel* text = wizard.prerequisitesPage()->form()->requirementLabel;
        QCOMPARE(text->text(), QStringLiteral("Every Debian package this program needs is installed."));
        QTranslator arabic;
        QVERIFY(arabic.load("setupui_ar", qEnvironmentVariable("SETUP_TRANSLATIONS")));
        QCoreApplication::installTranslator(&arabic);
        const auto remove = qScopeGuard([&arabic] { QCoreApplication::removeTranslator(&arabic); });
        QTRY_COMPARE(text->text(), QString::fromUtf8("جميع حزم دبيان التي يحتاجها هذا البرنامج مثبتة."));
    }

    void installChecksPlaceAndSpace_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("message");
        QTest::newRow("the root")
            << "/"
            << "1"
            << QChar(0x2066) + QString("/") + QChar(0x2069) +
                   " is a folder of the system itself. Choose another folder for the program.";
        QTest::newRow("relative") << "opt/vesk"
                                  << "1"
                                  << "cant find selected derive.";
        QTest::newRow("too large") << "/tmp/vesk-setup-test/x"
                                   << "999999999999999999"
                                   << "cant find required space.";
    }
    void installChecksPlaceAndSpace()
    {
        QFETCH(QString, path);
        QFETCH(QString, size);
        m_config.disks << ConfigDisk{"D", {}, {}, {}, size.toULongLong(), {"Vesk/a"}, 0, {}};
        Setup wizard;
        wizard.installPathPage()->form()->lnEdtInstallPath->setText(path);
        QString text;
        answerNextBox(&text);
        wizard.form()->btnInstall->click();
        QTEST(text, "message");
    }

    // The modes of a system-wide installation are set on its own entries:
    // given a link as the folder, what the link leads to stays as it is.
    void sharingStaysOutOfLinks()
    {
        if (::geteuid() != 0)
            QSKIP("only root shares an installation with every user");
        QTemporaryDir dir;
        const QString behind = dir.filePath("behind");
        QVERIFY(Vesk::Testing::writeTestFile(behind + "/secret", "x"));
        QVERIFY(QDir().mkpath(behind + "/private"));
        QVERIFY(::chmod(QFile::encodeName(behind + "/secret").constData(), 0600) == 0);
        QVERIFY(::chmod(QFile::encodeName(behind + "/private").constData(), 0700) == 0);
        QVERIFY(QFile::link(behind, dir.filePath("Vesk")));
        shareInstallation(dir.filePath("Vesk"), QString());
        QCOMPARE(int(QFile::permissions(behind + "/secret") & 0x7077), 0x6000);
        QCOMPARE(int(QFile::permissions(behind + "/private") & 0x7077), 0x7000);
    }

    void installPathPageProposesAndMeasures()
    {
        m_config = configWith({{"DefaultInstallFolder", " vesk "}});
        m_config.disks << ConfigDisk{"D", {}, {}, {}, 1000, {"Vesk/a"}, 5000, {"Vesk/b"}};
        InstallPathSelection page;
        auto* ui = page.form();
        QCOMPARE(ui->lnEdtInstallPath->text(), InstallPathSelection::programFilesFolder() + "/vesk");
        QVERIFY(ui->widgetInstallState->isVisibleTo(&page));
        // The complete setup is proposed.
        QVERIFY(ui->radioButtonComplete->isChecked());
        // 6000 bytes, in Persian digits.
        QVERIFY(ui->labelNeededSpace->text().contains(QString::fromUtf8("۶")));
        // A folder to be made is measured on the volume of its parent.
        ui->lnEdtInstallPath->setText(Vesk::Testing::testHome() + "/not/yet/there");
        QVERIFY(page.freeSpace() > 0);
        QVERIFY(page.hasEnoughSpace());
        const QString free = ui->labelExistSpace->text();
        ui->radioButtonIncomplete->click();
        QCOMPARE(ui->labelExistSpace->text(), free);
        // 1000 bytes.
        QVERIFY(ui->labelNeededSpace->text().contains(QString::fromUtf8("۱")));
        ui->lnEdtInstallPath->setText("x");
        QCOMPARE(page.freeSpace(), quint64(0));
        QVERIFY(!page.hasEnoughSpace());
    }

    void spaceTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("GB two decimals")
            << "en" << quint64(12.347 * 1024 * 1024 * 1024) << "Space Exist : 12.35 GB.";
        QTest::newRow("KB whole") << "en" << quint64(734.6 * 1024) << "Space Exist : 735 KB.";
        QTest::newRow("Persian digits")
            << "fa" << quint64(734.6 * 1024) << QString::fromUtf8("Space Exist : ۷۳۵ KB.");
    }
    void spaceTexts()
    {
        QFETCH(QString, language);
        QFETCH(quint64, bytes);
        setupLanguage = language;
        QTEST(spaceText("Space Exist : ", bytes), "expected");
    }

    // The install path page in each language, from the wizard's own
    // translations: English puts no space before a colon, Persian and
    // Arabic write their digits and the Arabic decimal separator.
    void pathPageSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("pathLabel");
        QTest::addColumn<QString>("required");
        QTest::newRow("English") << "en"
                                 << "Setup Path:"
                                 << "Space Required: 76.37 GB.";
        QTest::newRow("Persian") << "fa" << QString::fromUtf8("مسیر نصب:")
                                 << QString::fromUtf8("فضای لازم: ۷۶٫۳۷ گیگابایت.");
        QTest::newRow("Arabic") << "ar" << QString::fromUtf8("مسار التثبيت:")
                                << QString::fromUtf8("المساحة اللازمة: ٧٦٫٣٧ غيغابايت.");
    }
    void pathPageSpeaksTheLanguage()
    {
        QFETCH(QString, language);
        QTranslator translator;
        QVERIFY(translator.load("setupui_" + language, qEnvironmentVariable("SETUP_TRANSLATIONS")));
        QCoreApplication::installTranslator(&translator);
        setupLanguage = language;
        m_config.disks << ConfigDisk{"D", {}, {}, {}, quint64(76.37 * 1024 * 1024 * 1024), {"Vesk/a"}, 0, {}};
        InstallPathSelection page;
        QCoreApplication::removeTranslator(&translator);
        QTEST(page.form()->label->text(), "pathLabel");
        QTEST(page.form()->labelNeededSpace->text(), "required");
        // The free space is written alike.
        const QString free = page.form()->labelExistSpace->text();
        if (language == "en")
            QVERIFY2(!free.contains(QChar(0x066B)), qPrintable(free));
        else
            QVERIFY2(free.indexOf(QLatin1Char('.')) == free.size() - 1, qPrintable(free));
    }

    // The program's name on the first page and the progress percentage are
    // in the wizard's digits, whichever digits the name was written in, and
    // the percentage has the language's sign.
    void digitsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("percent");
        QTest::newRow("Persian") << "fa" << QString::fromUtf8("وسک ۲") << QString::fromUtf8("۴۵٪");
        QTest::newRow("Arabic") << "ar" << QString::fromUtf8("وسك ٢") << QString::fromUtf8("٤٥٪");
        QTest::newRow("English") << "en"
                                 << "Vesk 2"
                                 << "45%";
    }
    void digitsFollowTheLanguage()
    {
        QFETCH(QString, language);
        setupLanguage = language;
        m_config.strings.insert("ProgramName",
                                {QString::fromUtf8("وسک 2"), QString::fromUtf8("وسك ۲"), "Vesk 2"});
        LanguageSelection first;
        first.refreshTexts();
        QTEST(first.form()->labelProgramName->text(), "name");
        ProgressBar progress;
        progress.form()->progressBarInstallation->setRange(0, 100);
        progress.form()->progressBarInstallation->setValue(45);
        QTEST(progress.form()->progressBarInstallation->text(), "percent");
    }

    // Its end replaces the removal's wait at once: the page that says it is
    // done never shows beside the one that says to wait.
    void removalEndShowsAlone()
    {
        m_config.disks << ConfigDisk{"D", {}, {}, {}, 1, {"Vesk/a"}, 0, {}};
        QTemporaryDir dir;
        QVERIFY(Vesk::Testing::writeTestFile(dir.filePath("Vesk/a"), "x"));
        ChangeManager window({}, {}, dir.path());
        window.show();
        window.choicePage()->form()->removeRadioButton->setChecked(true);
        QString asked;
        answerNextBox(&asked);
        window.form()->btnNextState->click();
        QCOMPARE(asked, QStringLiteral("are you sure to remove program ?"));
        QTRY_VERIFY_WITH_TIMEOUT(window.resultPage()->isVisible(), 20000);
        QVERIFY(!window.progressPage()->isVisible());
        QVERIFY(!window.form()->stackedWidget->isSliding());
        QCOMPARE(window.resultPage()->pos(), QPoint(0, 0));
        QCOMPARE(window.resultPage()->form()->lblBody->text(), QStringLiteral("Remove finished."));
        QVERIFY(window.form()->btnOk->isVisible());
        QVERIFY(!QFileInfo::exists(dir.filePath("Vesk")));
    }

    // A box stands centred on the wizard, in the wizard's font, also when it
    // has no parent; a path in it stays whole, set apart from the sentence.
    void boxStandsOnTheWizard_data()
    {
        QTest::addColumn<bool>("parented");
        QTest::addColumn<QString>("language");
        QTest::newRow("the wizard's, Persian") << true << "fa";
        QTest::newRow("without parent, Persian") << false << "fa";
        QTest::newRow("without parent, English") << false << "en";
    }
    void boxStandsOnTheWizard()
    {
        QFETCH(bool, parented);
        QFETCH(QString, language);
        m_config = configWith({{"DefaultLanguage", language}});
        Setup wizard;
        wizard.show();
        QWidget* window = wizard.window();
        window->move(20, 10);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QString path = "/home/someone/Downloads/a-rather-long-folder/for-the-installers/Vesk.Setup.run";
        const QString text = QString::fromUtf8("تغییر برنامه به نصب‌کننده‌ای نیاز دارد که با آن نصب "
                                               "شده "
                                               "است، %1، و دیگر آنجا نیست.")
                                 .arg(QChar(0x2066) + path + QChar(0x2069));
        MyMessageBox box(text, false, parented ? &wizard : nullptr);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY((box.frameGeometry().center() - window->frameGeometry().center()).manhattanLength() <= 2);
        QLabel* label = box.form()->labelMessage;
        const QFont font = wizard.form()->btnCancel->font();
        QCOMPARE(label->font().family(), font.family());
        QCOMPARE(label->font().pointSizeF(), font.pointSizeF());
        // Isolated, with no place to break inside, and room for it.
        const QString shown = label->text();
        const int start = shown.indexOf(QChar(0x2066));
        const int end = shown.indexOf(QChar(0x2069));
        QVERIFY(start >= 0 && end > start);
        QString inside = shown.mid(start + 1, end - start - 1);
        QCOMPARE(inside.remove(QChar(0x2060)), path);
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, shown);
        while (breaks.toNextBoundary() >= 0)
            QVERIFY2(breaks.position() <= start + 1 || breaks.position() >= end,
                     qPrintable(shown.left(breaks.position())));
        QVERIFY(label->fontMetrics().horizontalAdvance(shown.mid(start, end - start + 1)) <=
                label->contentsRect().width());
    }

    void resultAndChoicePages()
    {
        SetupMessage result(false);
        result.show();
        result.showResult(0);
        QVERIFY(!result.form()->createShortcutCheckBox->isVisible());
        QCOMPARE(result.form()->lblBody->text(), QStringLiteral("Installation finished Successfully."));
        result.showResult(1);
        QVERIFY(!result.form()->runAppCheckBox->isVisible());
        QCOMPARE(result.form()->lblBody->text(), QStringLiteral("Installation canceled."));

        ChangeSelection choice(false);
        QVERIFY(choice.form()->modifyRadioButton->isHidden());
        QCOMPARE(choice.operation(), 1);
        choice.form()->removeRadioButton->setChecked(true);
        QCOMPARE(choice.operation(), 2);

        MyMessageBox box("x", false, nullptr);
        QVERIFY(box.form()->cancelBtn->isHidden());
        QTimer::singleShot(0, box.form()->okBtn, &QPushButton::click);
        QCOMPARE(box.exec(), int(QDialog::Accepted));
    }

    void forceFolder_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("appended") << "/opt/x/"
                                  << "/opt/x/Vesk";
        QTest::newRow("already there, any case") << "/opt/VESK/"
                                                 << "/opt/VESK";
    }
    void forceFolder()
    {
        QFETCH(QString, chosen);
        QTEST(applyForceFolder(chosen, "Vesk"), "expected");
    }

    void removalStaysInTheProgramFolder()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("Vesk/Bin"));
        QFile file(dir.filePath("Vesk/Bin/a"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFile::setPermissions(file.fileName(), QFile::ReadOwner);
        // Folders the owner may not change or read go too.
        QVERIFY(makeFiles(dir.filePath("Vesk/locked"), {0444}));
        QVERIFY(makeFiles(dir.filePath("Vesk/closed"), {0644}));
        QVERIFY(::chmod(QFile::encodeName(dir.filePath("Vesk/locked")).constData(), 0555) == 0);
        QVERIFY(::chmod(QFile::encodeName(dir.filePath("Vesk/closed")).constData(), 0) == 0);
        QFile mine(dir.filePath("mine"));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.close();
        // Without a program folder name the target would be the folder above.
        QCOMPARE(ChangeManager::removeFolderRecursively(dir.path(), ""), QStringList{dir.path()});
        QCOMPARE(ChangeManager::removeFolderRecursively(dir.path(), ".."), QStringList{dir.path()});
        QCOMPARE(ChangeManager::removeFolderRecursively("relative", "Vesk"), QStringList{"relative"});
        QVERIFY(QFileInfo::exists(file.fileName()));
        QVERIFY(ChangeManager::removeFolderRecursively(dir.path(), "Vesk").isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath("Vesk")));
        QVERIFY(QFileInfo::exists(mine.fileName()));
    }

    // The removal works from the folders it opened: another process that
    // keeps swapping the program folder, and a folder in it, for a link to
    // another folder meanwhile has nothing there removed or changed.
    void removalIsNotTurnedByASwappedLink()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString outside = dir.filePath("outside");
        const QList<int> modes{0444, 0400, 0600, 0755, 0644, 0444, 0400, 0600};
        QVERIFY(makeFiles(outside, modes) && makeFiles(outside + "/Bin", modes));
        QVERIFY(::chmod(QFile::encodeName(outside + "/Bin").constData(), 0555) == 0);
        const auto open =
            qScopeGuard([&] { ::chmod(QFile::encodeName(outside + "/Bin").constData(), 0755); });
        const QStringList before = Vesk::Testing::entriesAndModes(outside);
        const QString base = dir.filePath("base");
        for (int round = 0; round < 25; ++round) {
            QVERIFY(makeFiles(base + "/Vesk/Bin", modes) && makeFiles(base + "/Vesk/Bin/sub", modes) &&
                    makeFiles(base + "/Vesk/Data", modes));
            QVERIFY(QFile::link(outside, base + "/link") && QFile::link(outside, base + "/Vesk/binlink"));
            // The other user's folder, when there is another user.
            if (::geteuid() == 0)
                QCOMPARE(QProcess::execute("chown", {"-R", "-h", "65534:65534", base}), 0);
            const pid_t swapper = startSwapping(base, "Vesk", "link", "Bin", "binlink");
            QVERIFY(swapper > 0);
            const auto stop = [swapper] {
                int status = 0;
                ::kill(swapper, SIGKILL);
                return ::waitpid(swapper, &status, 0) == swapper && WIFSIGNALED(status);
            };
            auto stopped = qScopeGuard(stop);
            QThread::msleep(2);
            ChangeManager::removeFolderRecursively(base, "Vesk");
            stopped.dismiss();
            QVERIFY(stop());
            QCOMPARE(Vesk::Testing::entriesAndModes(outside), before);
            QVERIFY(ChangeManager::removeFolderRecursively(dir.path(), "base").isEmpty());
        }
    }

    void prerequisitesName_whatIsMissing()
    {
        bool checked = false;
        const QStringList missing = Setup::missingPackages({"dpkg", "vesk-no-such-package"}, &checked);
        if (!checked)
            QSKIP("no package database here");
        QCOMPARE(missing, QStringList{"vesk-no-such-package"});
        QVERIFY(Setup::prerequisitesText({"a"}, missing, true).contains("vesk-no-such-package"));
    }
};

VESK_TEST_MAIN(SetupWizardTest)
#include "tst_setupwizard.moc"
