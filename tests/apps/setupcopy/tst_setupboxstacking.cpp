// The setup's boxes on a display of the test's own with a window manager
// (openbox), as a user sees them: each box the wizard shows is transient
// for the window it speaks for, stands above it in the window manager's
// stacking (also once that window is raised), has the focus and is centred
// on it. The wizard's window is kept on top of others, which a box must not
// fall below. A path in a box or a page reads left to right.
#include "apps/setup/LockProblem.h"
#include "apps/setup/SetupLanguage.h"
#include "apps/setupcopy/ChangeManager.h"
#include "apps/setupcopy/CopyFolder.h"
#include "apps/setupcopy/FirstPages.h"
#include "apps/setupcopy/FlowPages.h"
#include "apps/setupcopy/MyMessageBox.h"
#include "apps/setupcopy/Setup.h"
#include "apps/setupcopy/SetupConfig.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "tests/support/RunShown.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/Frame/Frame.h"

#include "core/settings/AppConfig.h"

#include "ui_ChangeSelection.h"
#include "ui_LanguageSelection.h"
#include "ui_MyMessageBox.h"
#include "ui_ProgressBar.h"
#include "ui_Setup.h"
#include "ui_SetupMessage.h"

#include <QComboBox>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <functional>
#include <memory>

#include <xcb/xcb.h>

namespace {

// What the display says, read on a connection of the test's own.
class Display
{
public:
    explicit Display(const QByteArray& name) : m_connection(xcb_connect(name.constData(), nullptr))
    {
        if (!xcb_connection_has_error(m_connection))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~Display() { xcb_disconnect(m_connection); }
    bool ok() const { return m_root != 0; }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return atom;
    }

    // The windows a property of a window names.
    QVector<quint32> windows(xcb_window_t window, const char* property)
    {
        QVector<quint32> found;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(property), XCB_ATOM_WINDOW, 0, 4096),
            nullptr);
        if (reply && reply->format == 32) {
            const auto* ids = static_cast<const quint32*>(xcb_get_property_value(reply));
            found = QVector<quint32>(ids, ids + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return found;
    }

    // A text property of a window, as UTF-8.
    QString text(xcb_window_t window, const char* property)
    {
        QString found;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, atom(property), atom("UTF8_STRING"), 0, 4096), nullptr);
        if (reply && reply->format == 8)
            found = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                      xcb_get_property_value_length(reply));
        std::free(reply);
        return found;
    }

    // Where a window stands on the screen.
    QRect place(xcb_window_t window)
    {
        QRect shown;
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (geometry) {
            if (xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
                    m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr)) {
                shown = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
                std::free(origin);
            }
            std::free(geometry);
        }
        return shown;
    }

    // Asks for the window to be put elsewhere, as the window manager's own
    // placement or xdotool would.
    void move(xcb_window_t window, QPoint to)
    {
        const quint32 place[] = {quint32(to.x()), quint32(to.y())};
        xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
        xcb_flush(m_connection);
    }

    // Asks for the window to be raised, as a pager or xdotool would.
    void raise(xcb_window_t window)
    {
        const quint32 above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

std::unique_ptr<Display> g_display;

// A display of its own with openbox managing it; both end with the test,
// also when it dies.
class ManagedDisplay
{
public:
    ~ManagedDisplay()
    {
        for (QProcess* process : {&m_manager, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }

    QString start()
    {
        for (const char* program : {"Xvfb", "openbox"})
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
                return QStringLiteral("%1 is missing: run scripts/install-deps").arg(QLatin1String(program));
        // The server picks a free display and writes its number.
        m_server.start("setpriv", {"--pdeathsig", "KILL", "Xvfb", "-displayfd", "1", "-screen", "0",
                                   "1280x800x24", "-nolisten", "tcp"});
        QElapsedTimer clock;
        clock.start();
        while (!m_server.canReadLine() && !clock.hasExpired(30000) &&
               m_server.state() != QProcess::NotRunning)
            m_server.waitForReadyRead(1000);
        if (!m_server.canReadLine())
            return QStringLiteral("Xvfb did not start");
        name = ":" + m_server.readLine().trimmed();
        // The window manager as it comes, not as a user set it up.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", name);
        environment.insert("XDG_CONFIG_HOME", m_config.path());
        m_manager.setProcessEnvironment(environment);
        m_manager.setProcessChannelMode(QProcess::ForwardedChannels);
        m_manager.start("setpriv", {"--pdeathsig", "KILL", "openbox", "--sm-disable"});
        g_display = std::make_unique<Display>(name);
        if (!g_display->ok())
            return QStringLiteral("the display %1 cannot be reached").arg(QString::fromLatin1(name));
        clock.restart();
        while (g_display->windows(g_display->root(), "_NET_SUPPORTING_WM_CHECK").isEmpty()) {
            if (clock.hasExpired(30000) || m_manager.state() == QProcess::NotRunning)
                return QStringLiteral("openbox did not take the display");
            QThread::msleep(50);
        }
        return {};
    }

    QByteArray name;

private:
    QProcess m_server;
    QProcess m_manager;
    QTemporaryDir m_config;
};

// How the box stands towards the window as the display has it; empty when
// it stands as it should.
QString howItStands(quint32 box, quint32 window)
{
    QStringList wrong;
    const QVector<quint32> transient = g_display->windows(box, "WM_TRANSIENT_FOR");
    if (transient != QVector<quint32>{window})
        wrong << QStringLiteral("transient for %1, not for the window").arg(transient.value(0));
    const QVector<quint32> stacking = g_display->windows(g_display->root(), "_NET_CLIENT_LIST_STACKING");
    if (!stacking.contains(box) || stacking.indexOf(box) < stacking.indexOf(window))
        wrong << QStringLiteral("below the window (stacking %1 at %2, window at %3)")
                     .arg(stacking.size())
                     .arg(stacking.indexOf(box))
                     .arg(stacking.indexOf(window));
    if (g_display->windows(g_display->root(), "_NET_ACTIVE_WINDOW") != QVector<quint32>{box})
        wrong << QStringLiteral("without the focus");
    const QRect shown = g_display->place(box);
    const QRect under = g_display->place(window);
    // A box may be wider than the window (a long path gets a line of its
    // own), so only its centre is weighed.
    if (!under.contains(shown.center()) || (shown.center() - under.center()).manhattanLength() > 4)
        wrong << QStringLiteral("at %1,%2 %3x%4, not centred on the window at %5,%6 %7x%8")
                     .arg(shown.x())
                     .arg(shown.y())
                     .arg(shown.width())
                     .arg(shown.height())
                     .arg(under.x())
                     .arg(under.y())
                     .arg(under.width())
                     .arg(under.height());
    return wrong.join(QStringLiteral("; "));
}

// Answers each box as a user would once it stands where it should, and
// notes how it stood; one that does not within a few seconds is answered
// too, with what was wrong noted. It never waits on the stack of the code
// that opened the box, which may open it from any event loop.
class BoxWatch : public QObject
{
public:
    explicit BoxWatch(QWidget* window) : m_window(window)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(50);
    }
    QStringList verdicts;
    QStringList texts;
    // Called after each box is answered.
    std::function<void()> answered;

private:
    void look()
    {
        MyMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<MyMessageBox*>(w); shown && shown->isVisible())
                box = shown;
        if (!box) {
            m_since.invalidate();
            m_raised.invalidate();
            return;
        }
        if (!m_since.isValid())
            m_since.start();
        const QString wrong = howItStands(quint32(box->winId()), quint32(m_window->winId()));
        if (!m_raised.isValid()) {
            // Mapping, placing and focusing take the window manager a moment.
            if (!wrong.isEmpty() && !m_since.hasExpired(5000))
                return;
            // Once it stands, the window is raised: the box must stay above.
            if (wrong.isEmpty()) {
                g_display->raise(quint32(m_window->winId()));
                m_raised.start();
                return;
            }
        } else if (!m_raised.hasExpired(500)) {
            return;
        }
        verdicts << wrong;
        texts << box->form()->labelMessage->text();
        m_since.invalidate();
        m_raised.invalidate();
        box->reject();
        if (answered)
            QTimer::singleShot(0, this, answered);
    }

    QWidget* m_window;
    QTimer m_timer;
    QElapsedTimer m_since;
    QElapsedTimer m_raised;
};

// Waits until the window manager shows the window.
bool managed(QWidget* window)
{
    return Vesk::Testing::waitFor(
        [window] {
            return g_display->windows(g_display->root(), "_NET_CLIENT_LIST_STACKING")
                .contains(quint32(window->winId()));
        },
        10000);
}

// The direction a language of the setup's is written in.
Qt::LayoutDirection writing(const QString& language)
{
    return language == QLatin1String("en") ? Qt::LeftToRight : Qt::RightToLeft;
}

// How the next box `show` opens shows `run` in `language`
// (Vesk::Testing::howRunReads), once the window manager has put it on the
// screen; the box is closed then.
QString howNextBoxShows(const QString& run, const QString& language, const std::function<void()>& show)
{
    QString reading = QStringLiteral("no box");
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QDialog*>(w);
            if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed())
                continue;
            QLabel* label =
                qobject_cast<QMessageBox*>(box) ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))
                : qobject_cast<MyMessageBox*>(box) ? static_cast<MyMessageBox*>(box)->form()->labelMessage
                                                   : nullptr;
            if (!label)
                continue;
            look.stop();
            reading = Vesk::Testing::howRunReads(label, run, writing(language));
            box->reject();
            return;
        }
    });
    look.start(50);
    show();
    return reading;
}

CopySetupConfig configWith(const QMap<QString, QString>& configs)
{
    CopySetupConfig config;
    config.configs = configs;
    return config;
}

} // namespace

class SetupBoxStackingTest : public QObject
{
    Q_OBJECT

    CopySetupConfig m_config;

    static constexpr int kRepeats = 4;

    // The boxes one window shows, watched: `act` opens them, inside the
    // window's own modal run as the setup runs it.
    static BoxWatch* runWatched(Vesk::UI::Core::FrameWidget& window, const std::function<void()>& act)
    {
        auto* watch = new BoxWatch(window.frame());
        QTimer::singleShot(0, &window, [&window, act] {
            if (managed(window.frame()))
                act();
            window.reject();
        });
        window.exec();
        return watch;
    }

    static void checkVerdicts(BoxWatch* watch, int count, const QString& text)
    {
        const std::unique_ptr<BoxWatch> owned(watch);
        QCOMPARE(watch->verdicts.size(), count);
        for (int i = 0; i < count; ++i) {
            QVERIFY2(watch->verdicts.at(i).isEmpty(), qPrintable(QStringLiteral("box %1 of %2 stood %3")
                                                                     .arg(i + 1)
                                                                     .arg(count)
                                                                     .arg(watch->verdicts.at(i))));
            QVERIFY2(watch->texts.at(i).contains(text), qPrintable(watch->texts.at(i)));
        }
    }

private slots:
    void init()
    {
        setupLanguage = QStringLiteral("fa");
        m_config = CopySetupConfig();
        setupConfig = &m_config;
    }
    void cleanup() { setupConfig = nullptr; }

    // The folder refused on the install path page: the box stands over the
    // wizard, which stays on top of other windows.
    void refusalStandsOverTheWizard_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("/etc, Persian")
            << "fa"
            << "/etc" << QString::fromUtf8("پوشه‌ای از خودِ سیستم است");
        QTest::newRow("/etc, English") << "en"
                                       << "/etc"
                                       << "is a folder of the system itself";
        QTest::newRow("through .., Arabic") << "ar"
                                            << "/opt/../etc" << QString::fromUtf8("..");
    }
    void refusalStandsOverTheWizard()
    {
        QFETCH(QString, language);
        QFETCH(QString, path);
        QFETCH(QString, text);
        Setup wizard;
        wizard.resume(language, path, true);
        QVERIFY(wizard.frame()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        BoxWatch* watch = runWatched(wizard, [&wizard] {
            for (int i = 0; i < kRepeats; ++i)
                wizard.form()->btnInstall->click();
        });
        checkVerdicts(watch, kRepeats, text);
    }

    // A path (a file name, a command) in a box or a page reads left to right
    // as a whole, and the sentence around it in the language's direction, as
    // the box draws it.
    void pathsReadLeftToRight_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("path");
        for (const char* language : {"fa", "ar", "en"}) {
            QTest::addRow("%s, refused system folder", language) << language << "refusal"
                                                                 << "/etc";
            QTest::addRow("%s, refused path through ..", language) << language << "refusal"
                                                                   << "/home/someone/../someone/x";
            QTest::addRow("%s, lock folder of another user", language) << language << "lock"
                                                                       << "/run/user/1000";
            QTest::addRow("%s, files left after a removal", language) << language << "leftovers"
                                                                      << "/opt/vesk/Vesk/Bin/libVesk.so.1";
            QTest::addRow("%s, file being copied", language)
                << language << "progress" << QString::fromUtf8("/برنامه‌ها/Vesk/Bin/libVesk.so.1");
        }
    }
    void pathsReadLeftToRight()
    {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        QFETCH(QString, path);
        QString reading;
        if (shown == QLatin1String("refusal")) {
            Setup wizard;
            wizard.resume(language, path, true);
            QTimer::singleShot(0, &wizard, [&] {
                if (managed(wizard.frame()))
                    reading =
                        howNextBoxShows(path, language, [&wizard] { wizard.form()->btnInstall->click(); });
                wizard.reject();
            });
            wizard.exec();
        } else {
            // As the setup speaks before its window is up; Persian again after.
            const Qt::LayoutDirection direction = QApplication::layoutDirection();
            const auto restore = qScopeGuard([direction] {
                setupLanguage = QStringLiteral("fa");
                SetupLanguage::speak(setupLanguage);
                QApplication::setLayoutDirection(direction);
            });
            setupLanguage = language;
            SetupLanguage::speak(language);
            QApplication::setLayoutDirection(writing(language));
            if (shown == QLatin1String("lock")) {
                Vesk::Os::RuntimeProblem problem;
                problem.kind = Vesk::Os::RuntimeProblem::OtherOwner;
                problem.path = path;
                reading = howNextBoxShows(path, language, [&problem] { showLockProblem(problem); });
            } else {
                ChangeManager window({}, {}, QStringLiteral("/opt/vesk"));
                window.show();
                QVERIFY(managed(window.frame()));
                QLabel* label = nullptr;
                if (shown == QLatin1String("leftovers")) {
                    window.onDeleteFinish({path, path + QStringLiteral(".old")});
                    label = window.resultPage()->form()->lblBody;
                } else {
                    window.form()->stackedWidget->setCurrentWidget(window.progressPage());
                    QCoreApplication::processEvents();
                    window.onSetStatus(path);
                    label = window.progressPage()->form()->lblStatus;
                }
                reading = Vesk::Testing::howRunReads(label, path, writing(language));
            }
        }
        QVERIFY2(reading.isEmpty(), qPrintable(reading));
    }

    // A box made without a parent while the wizard is up (as those shown
    // from deep in the setup are) stands over it all the same.
    void boxWithoutParentStandsOverTheWizard()
    {
        Setup wizard;
        BoxWatch* watch = runWatched(wizard, [] {
            for (int i = 0; i < kRepeats; ++i)
                MyMessageBox(QStringLiteral("Code : 5"), false, nullptr).exec();
        });
        checkVerdicts(watch, kRepeats, "Code : 5");
    }

    // A window may be placed after the box over it opened (the window
    // manager lists a window before it places it): the box goes along.
    void boxFollowsTheWindowPlacedLate()
    {
        Setup wizard;
        BoxWatch* watch = runWatched(wizard, [&wizard] {
            const auto window = quint32(wizard.frame()->winId());
            for (int i = 0; i < kRepeats; ++i) {
                const QPoint to = g_display->place(window).topLeft() + QPoint(i % 2 ? -60 : 60, 40);
                QTimer::singleShot(200, &wizard, [window, to] { g_display->move(window, to); });
                MyMessageBox(QStringLiteral("Code : 5"), false, nullptr).exec();
            }
        });
        checkVerdicts(watch, kRepeats, "Code : 5");
    }

    // The change window's boxes: the removal's question, and the box that
    // says the installer a repair needs is missing.
    void changeBoxesStandOverTheWindow_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("text");
        QTest::newRow("removal question")
            << int(ChangeManager::Remove) << QString::fromUtf8("آیا برنامه حذف شود؟");
        QTest::newRow("installer missing") << int(ChangeManager::Repair) << "needs the installer";
    }
    void changeBoxesStandOverTheWindow()
    {
        QFETCH(int, operation);
        QFETCH(QString, text);
        QTemporaryDir installation;
        ChangeManager window({}, {SetupDisk{"D", {}, {}, {}, 1, {"Vesk/a"}}}, installation.path());
        window.setSourceCheck([] {
            return QStringLiteral(
                "Repairing or changing the program needs the installer it was installed from.");
        });
        auto* choice = operation == ChangeManager::Remove ? window.choicePage()->form()->removeRadioButton
                                                          : window.choicePage()->form()->repairRadioButton;
        choice->setChecked(true);
        BoxWatch* watch = runWatched(window, [&window] {
            for (int i = 0; i < kRepeats; ++i)
                window.form()->btnNextState->click();
        });
        checkVerdicts(watch, kRepeats, text);
        QVERIFY(QFileInfo(installation.path()).isDir());
    }

    // Each language writes the program's name, and the names of the
    // languages, its own way: in the titles the display shows for the
    // wizard and its boxes, and in the wizard's list of languages, whatever
    // language the start-up named the program in.
    void windowsSpeakTheLanguageChosen_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("languages");
        const QString dash = QStringLiteral(" \u2014 ");
        QTest::newRow("Arabic") << "fa" << 1 << QString::fromUtf8("التثبيت") + dash + QString::fromUtf8("وسك")
                                << QStringList{QString::fromUtf8("الفارسية"), QString::fromUtf8("العربية"), "English"};
        QTest::newRow("English") << "fa" << 2 << "Setup" + dash + "Vesk"
                                 << QStringList{"Persian", "Arabic", "English"};
        QTest::newRow("Persian") << "en" << 0 << QString::fromUtf8("نصب") + dash + QString::fromUtf8("وسک")
                                 << QStringList{QString::fromUtf8("فارسی"), QString::fromUtf8("عربی"), "English"};
    }
    void windowsSpeakTheLanguageChosen()
    {
        QFETCH(QString, from);
        QFETCH(int, chosen);
        QFETCH(QString, title);
        QFETCH(QStringList, languages);
        // The edition's names, as its file escapes them.
        QTemporaryDir folder;
        QFile edition(folder.filePath("edition.ini"));
        QVERIFY(edition.open(QIODevice::WriteOnly));
        edition.write("[AppTitle]\ndefault=Vesk\nfa=\\x648\\x633\\x6a9\nar=\\x648\\x633\\x643\n");
        edition.close();
        Vesk::AppConfig::setInstance(std::make_shared<Vesk::AppConfig>(edition.fileName()));
        const auto restore = qScopeGuard([] {
            Vesk::AppConfig::setInstance(nullptr);
            QGuiApplication::setApplicationDisplayName(QString());
        });
        // The start-up names the program in the user's locale.
        QGuiApplication::setApplicationDisplayName(
            Vesk::AppConfig::instance()->getAppTitle(QLocale(from == "en" ? QLocale::English : QLocale::Persian)));
        m_config = configWith({{"DefaultLanguage", from}});
        Setup wizard;
        QComboBox* list = wizard.languagePage()->form()->comboBoxLang;
        QStringList titles;
        BoxWatch* watch = runWatched(wizard, [&] {
            list->setCurrentIndex(chosen);
            const auto frame = quint32(wizard.frame()->winId());
            Vesk::Testing::waitFor([&] { return g_display->text(frame, "_NET_WM_NAME") == title; }, 5000);
            titles << g_display->text(frame, "_NET_WM_NAME");
            MyMessageBox box(QStringLiteral("Code : 5"), false, &wizard);
            box.winId();
            QTimer::singleShot(0, &box, [&] { titles << g_display->text(quint32(box.winId()), "_NET_WM_NAME"); });
            box.exec();
        });
        checkVerdicts(watch, 1, "Code : 5");
        // The box has no title of its own: the program's name is all.
        QCOMPARE(titles, QStringList({title, title.section(QStringLiteral(" \u2014 "), 1)}));
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        QCOMPARE(shown, languages);
        QCOMPARE(list->currentIndex(), chosen);
    }

    // A copy that fails: the box that says so stands over the progress
    // window, which it may reach before the window manager showed it.
    void failureStandsOverTheWindow()
    {
        QTemporaryDir source;
        QTemporaryDir target;
        setupSourceRoot = source.path() + "/";
        for (int i = 0; i < kRepeats; ++i) {
            CopyFolder window;
            auto* watch = new BoxWatch(window.frame());
            watch->answered = [&window] { window.reject(); };
            QTimer::singleShot(20000, &window, [&window] { window.reject(); });
            // A file list that leads out of the source fails the copy.
            window.copyFolders({SetupDisk{"D", {}, {}, {}, 1, {"../outside"}}}, target.path());
            checkVerdicts(watch, 1, QString::fromUtf8("کپی نمی‌شوند"));
        }
    }
};

int main(int argc, char** argv)
{
    Vesk::Testing::isolateUserFolders();
    ManagedDisplay display;
    if (const QString problem = display.start(); !problem.isEmpty()) {
        qCritical("%s", qPrintable(problem));
        return 1;
    }
    qputenv("DISPLAY", display.name);
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        SetupBoxStackingTest test;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&test, argc, argv);
    }
    g_display.reset();
    return result;
}

#include "tst_setupboxstacking.moc"
