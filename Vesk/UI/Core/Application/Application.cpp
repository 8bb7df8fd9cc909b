#include "Vesk/UI/Core/Application/Application.h"

#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include "core/base/CommandLine.h"
#include "core/base/Guard.h"
#include "core/base/MetaTypes.h"
#include "core/base/NativeMessage.h"
#include "core/i18n/Translation.h"
#include "core/serialization/Serialization.h"
#include "core/settings/Settings.h"
#include "platform/db/SqlCipher.h"

#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <list>

namespace Vesk {

QString Application::m_themeName;
QStringList Application::m_webEngineParams;

detail::ArgumentStorage& detail::ArgumentStorage::make(int argc, char** argv, const QStringList& extra)
{
    static QMutex mutex;
    static std::list<ArgumentStorage> all;
    QMutexLocker lock(&mutex);
    ArgumentStorage& s = all.emplace_back();
    auto& data = s.data;
    auto& pointers = s.pointers;
    for (int i = 0; i < argc && argv && argv[i]; ++i)
        data.emplace_back(argv[i]);
    if (data.empty())
        data.emplace_back("vesk");
    for (const QString& e : extra)
        data.push_back(e.toLocal8Bit());
    for (QByteArray& d : data)
        pointers.push_back(d.data());
    pointers.push_back(nullptr);
    s.count = int(data.size());
    return s;
}

Application::Application(int argc, char** argv, const QStringList& extraArguments)
    : Application(detail::ArgumentStorage::make(argc, argv, extraArguments))
{}

Application::Application(detail::ArgumentStorage& arguments)
    : QApplication(arguments.count, arguments.pointers.data())
{}

Application::~Application() = default;

namespace {
// Layout requests delivered on this thread so far: a round of posted events
// that delivers none has nothing more to lay out.
thread_local int t_layoutRequests = 0;
bool g_settlingLayouts = false;
// Bounds the rounds for a layout that never settles.
constexpr int kMaxLayoutRounds = 64;

// Qt holds back the events posted while it delivers posted events, so a
// layout change climbs the widget tree one parent per round of the event
// loop. A tab widget repaints itself whole at each request it gets: a window
// whose layouts took a dozen rounds to settle was painted and composed a
// dozen times. Laid out first, the window is painted once, as it ends up,
// from its first showing on.
void settleLayouts()
{
    g_settlingLayouts = true;
    for (int round = 0; round < kMaxLayoutRounds; ++round) {
        const int delivered = t_layoutRequests;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (t_layoutRequests == delivered)
            break;
    }
    g_settlingLayouts = false;
}

// An event on which a window is painted: its update, or its showing on the
// screen.
bool paintsWindow(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest)
        return receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow();
    return event->type() == QEvent::Expose && receiver->isWindowType();
}
} // namespace

bool Application::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        ++t_layoutRequests;
    } else if (!g_settlingLayouts && paintsWindow(receiver, event) && QThread::currentThread() == thread()) {
        const QPointer<QObject> window = receiver;
        settleLayouts();
        if (!window)
            return true;
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException("An event handler");
    }
    return false;
}

std::unique_ptr<Application> make_application(int argc, char** argv, const QString& name,
                                              const QStringList& webEngineParams)
{
    auto app = std::make_unique<Application>(argc, argv, webEngineParams);
    if (!name.isEmpty())
        QCoreApplication::setApplicationName(name);
    // The installation's version, the one updates start from, is the
    // program's: the About box and crash reports name it.
    if (QCoreApplication::applicationVersion().isEmpty())
        QCoreApplication::setApplicationVersion(
            Settings::getApplicationVersion(QCoreApplication::applicationFilePath()));
    CommandLine::setArguments(QCoreApplication::arguments().mid(1));
    // The core's plain message box is shown with widgets while an
    // application object lives; after it is gone the text goes to stderr.
    if (!NativeMessage::hasHandler()) {
        NativeMessage::setHandler([](const QString& caption, const QString& text) {
            if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                UI::Core::MessageBox::information(nullptr, caption, text);
            else
                std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(),
                             text.toLocal8Bit().constData());
        });
    }
    // What the top of an event, a thread or a web page's call catches is
    // told to the user, after the failing handler is gone, one box at a time.
    setUnexpectedErrorHandler([](const QString&, UnexpectedError kind) {
        static QAtomicInt showing = 0;
        if (!showing.testAndSetOrdered(0, 1))
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [kind] {
                // A library held by another program is told as the start
                // tells it: it passes, and nothing was lost.
                NativeMessage::information(
                    QCoreApplication::applicationName(),
                    kind == UnexpectedError::DataInUse
                        ? vesk::tr("Your library is in use by another program, so what you asked for was not "
                                   "done.\nClose that program or wait until it is done, then try again. Nothing "
                                   "in your library has been changed.")
                        : vesk::tr("Something went wrong and what you asked for was not done. "
                                   "You can go on working; the details are in the program's log."));
                showing = 0;
            },
            Qt::QueuedConnection);
    });
    registerMetaTypes();
    Serialization::runQueuedRegistrations();
    // Encrypted databases need Qt's SQLite driver running on SQLCipher.
    if (!Db::sqlCipherAvailable())
        qWarning("The SQLite driver does not run on SQLCipher: encrypted databases cannot be opened.");
    return app;
}

} // namespace Vesk
