// A probe the setup tests put into the installer bootstrap and the setup
// wizard, as a Qt generic plug-in (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS
// name it): it plays the user (SetupUser) and appends every message the
// user is shown, one a line, to the file SETUP_PROBE_LOG. Its choices:
// SETUP_PROBE_PATH (the install folder typed), SETUP_PROBE_LANGUAGE (0
// Persian, 1 Arabic, 2 English), SETUP_PROBE_OPERATION
// ("modify", "repair" or "remove"), SETUP_PROBE_COMPLETE, SETUP_PROBE_RUN
// and SETUP_PROBE_DESKTOP ("1" checks). With SETUP_PROBE_PICTURES (a
// folder) each window is kept as a picture before each step; with
// SETUP_PROBE_WINDOWS (a file) each window that comes up is noted there,
// its title, a tab and its classes; with SETUP_PROBE_PLACES (a file) each
// message box is noted there with where it stands and where the setup
// window shown stands ("x y width height" each, on the screen as the
// display has it, frames included; "none" when no setup window is shown).
// With SETUP_PROBE_FOCUS set the user answers a box once the window
// manager gave it the focus (or after ten seconds without), and its line
// in SETUP_PROBE_PLACES ends with "focused" or "unfocused".
// SETUP_PROBE_AGAIN: how often Install is pressed again when a box
// answered it.
#include "tests/apps/setup/SetupUser.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

#include <xcb/xcb.h>

namespace {

// Where the window stands as the display has it (a window manager may have
// put it elsewhere than Qt believes, and Qt may take the frame the manager
// was still making for its size), in Qt's pixels.
QString place(QWidget* window)
{
    QRect r = window->frameGeometry();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const auto id = xcb_window_t(window->winId());
        xcb_get_geometry_reply_t* geometry =
            xcb_connection_has_error(connection)
                ? nullptr
                : xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
        xcb_translate_coordinates_reply_t* origin =
            geometry
                ? xcb_translate_coordinates_reply(
                      connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr)
                : nullptr;
        if (origin) {
            const qreal ratio = window->devicePixelRatioF();
            r = QRect(qRound(origin->dst_x / ratio), qRound(origin->dst_y / ratio),
                      qRound(geometry->width / ratio), qRound(geometry->height / ratio));
        }
        std::free(origin);
        std::free(geometry);
        xcb_disconnect(connection);
    }
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Whether the window manager gave the window the focus.
bool focused(QWidget* window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool active = false;
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const char name[] = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
        xcb_get_property_reply_t* property =
            atom ? xcb_get_property_reply(
                       connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
                       nullptr)
                 : nullptr;
        if (property && property->format == 32 && xcb_get_property_value_length(property) == 4)
            active = *static_cast<const quint32*>(xcb_get_property_value(property)) == quint32(window->winId());
        std::free(property);
        std::free(atom);
    }
    xcb_disconnect(connection);
    return active;
}

// Whether the window is, or holds, one of the setup's own windows.
bool holdsSetupWindow(QWidget* window)
{
    for (const char* name : {"Setup", "CopyFolder", "ChangeManager"}) {
        if (window->inherits(name))
            return true;
        for (QWidget* inside : window->findChildren<QWidget*>())
            if (inside->inherits(name))
                return true;
    }
    return false;
}

class Probe : public Vesk::Testing::SetupUser
{
public:
    Probe()
    {
        installPath = qEnvironmentVariable("SETUP_PROBE_PATH");
        const QString operation = qEnvironmentVariable("SETUP_PROBE_OPERATION");
        changeOperation = operation == QLatin1String("remove")   ? Remove
                          : operation == QLatin1String("modify") ? Modify
                                                                 : Repair;
        if (qEnvironmentVariableIsSet("SETUP_PROBE_COMPLETE"))
            setupType = qEnvironmentVariable("SETUP_PROBE_COMPLETE") == QLatin1String("1") ? 1 : 0;
        if (qEnvironmentVariableIsSet("SETUP_PROBE_LANGUAGE"))
            language = qEnvironmentVariableIntValue("SETUP_PROBE_LANGUAGE");
        runApplication = qEnvironmentVariable("SETUP_PROBE_RUN") == QLatin1String("1");
        desktopEntry = qEnvironmentVariable("SETUP_PROBE_DESKTOP") == QLatin1String("1");
        installAgain = qEnvironmentVariableIntValue("SETUP_PROBE_AGAIN");
        const QString log = qEnvironmentVariable("SETUP_PROBE_LOG");
        onMessage = [log](const QString& message) {
            QFile file(log);
            if (!log.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Append))
                file.write(QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8() + '\n');
        };
        // Each window as it comes up: its title, its class and the setup
        // window it holds.
        const QString windows = qEnvironmentVariable("SETUP_PROBE_WINDOWS");
        if (!windows.isEmpty())
            onWindow = [windows](QWidget* window) {
                QStringList classes{QLatin1String(window->metaObject()->className())};
                for (const char* name : {"Setup", "CopyFolder", "ChangeManager"})
                    for (QWidget* inside : window->findChildren<QWidget*>())
                        if (inside->inherits(name) && !classes.contains(QLatin1String(name)))
                            classes << QLatin1String(name);
                QFile file(windows);
                if (file.open(QIODevice::WriteOnly | QIODevice::Append))
                    file.write((window->windowTitle() + QLatin1Char('\t') + classes.join(QLatin1Char(' ')))
                                   .toUtf8() +
                               '\n');
            };
        const bool focus = qEnvironmentVariableIsSet("SETUP_PROBE_FOCUS");
        if (focus)
            readyToAnswer = [](QWidget* box) {
                const qint64 now = QDateTime::currentMSecsSinceEpoch();
                if (!box->property("probeSeenAt").isValid())
                    box->setProperty("probeSeenAt", now);
                return focused(box) || now - box->property("probeSeenAt").toLongLong() > 10000;
            };
        const QString places = qEnvironmentVariable("SETUP_PROBE_PLACES");
        if (!places.isEmpty())
            onBox = [places, focus](QWidget* box) {
                QString wizard = QStringLiteral("none");
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (window != box && window->isVisible() && holdsSetupWindow(window))
                        wizard = place(window);
                QString line = place(box) + QLatin1Char('\t') + wizard;
                if (focus)
                    line += focused(box) ? QStringLiteral("\tfocused") : QStringLiteral("\tunfocused");
                QFile file(places);
                if (file.open(QIODevice::WriteOnly | QIODevice::Append))
                    file.write(line.toUtf8() + '\n');
            };
        const QString pictures = qEnvironmentVariable("SETUP_PROBE_PICTURES");
        if (!pictures.isEmpty() && QDir().mkpath(pictures))
            beforeStep = [pictures](QWidget* window) {
                static int shot = 0;
                // On a display the screen as the user sees it, where each
                // window lies; each program's pictures apart.
                const QPixmap picture = QGuiApplication::platformName() == QLatin1String("xcb")
                                            ? window->screen()->grabWindow(0)
                                            : window->grab();
                picture.save(QStringLiteral("%1/%2-%3-%4.png")
                                 .arg(pictures, QCoreApplication::applicationName())
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(++shot, 2, 10, QLatin1Char('0')));
            };
    }
};

} // namespace

class SetupProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "SetupProbe.json")
public:
    QObject* create(const QString&, const QString&) override
    {
        // The setup programs only, not what they start.
        const QString program = QCoreApplication::applicationName();
        if (!program.startsWith(QLatin1String("Vesk.Setup")) && program != QLatin1String("VeskSetupCopy"))
            return nullptr;
        return new Probe;
    }
};

#include "SetupProbe.moc"
