/*
 * Builds the Qt application object on a lasting copy of the arguments, and restarts the program in
 * two stages. make_application() needs its order, since the steps after construction read from the
 * application object. restart() only records the request; restartDetached() carries it out later,
 * through the starter if one is set.
 */
#include "platform/core/base/Application.h"

#include "platform/core/base/CommandLine.h"
#include "platform/core/base/MetaTypes.h"
#include "platform/core/serialization/Serialization.h"
#include "platform/db/SqlCipher.h"

#include <QMutex>
#include <QProcess>

#include <list>

namespace Vesk {

QString Application::m_themeName;
QStringList Application::m_webEngineParams;

// QApplication keeps referring to the count and the pointers for as long as it lives. The copies
// therefore stay in a static list, whose elements do not move when another is added.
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
    // Qt expects the program name first; without this, the first extra argument would be taken for
    // it.
    if (data.empty())
        data.emplace_back("vesk");
    for (const QString& e : extra)
        data.push_back(e.toLocal8Bit());
    // Pointers are taken once the data has stopped growing. One argument and two extras give a
    // count of 3 and four pointers, the last being the null that ends argv.
    for (QByteArray& d : data)
        pointers.push_back(d.data());
    pointers.push_back(nullptr);
    s.count = int(data.size());
    return s;
}

Application::Application(int argc, char** argv, const QStringList& extraArguments)
    : Application(detail::ArgumentStorage::make(argc, argv, extraArguments))
{}

// The count goes in by reference, because Qt lowers it when it removes options of its own.
Application::Application(detail::ArgumentStorage& arguments)
    : QApplication(arguments.count, arguments.pointers.data())
{}

Application::~Application() = default;

std::unique_ptr<Application> make_application(int argc, char** argv, const QString& name,
                                              const QStringList& webEngineParams)
{
    auto app = std::make_unique<Application>(argc, argv, webEngineParams);
    if (!name.isEmpty())
        QCoreApplication::setApplicationName(name);
    // The first entry is the program itself, not an option.
    CommandLine::setArguments(QCoreApplication::arguments().mid(1));
    registerMetaTypes();
    Serialization::runQueuedRegistrations();
    // Encrypted databases need Qt's SQLite driver running on SQLCipher.
    if (!Db::sqlCipherAvailable())
        qWarning("The SQLite driver does not run on SQLCipher: encrypted databases cannot be opened.");
    return app;
}

// ---------------------------------------------------------------------------

std::shared_ptr<CoreApplication::Argv> CoreApplication::to_argv(wchar_t** argv)
{
    // The result owns the bytes its pointers refer to, so it must outlive their use. A null argv
    // gives just the closing null.
    auto result = std::make_shared<Argv>();
    for (int i = 0; argv && argv[i]; ++i)
        result->m_data.push_back(QString::fromWCharArray(argv[i]).toUtf8());
    for (QByteArray& d : result->m_data)
        result->m_pointers.push_back(d.data());
    result->m_pointers.push_back(nullptr);
    return result;
}

namespace {
QMutex g_restartMutex;
bool g_restartRequested = false;
QString g_restartProgram;
QStringList g_restartArguments;
CoreApplication::Starter g_starter;
} // namespace

void CoreApplication::restart(const QStringList& arguments)
{
    QMutexLocker lock(&g_restartMutex);
    g_restartRequested = true;
    // The program path is taken now: the application object is gone by the
    // time the restart runs.
    g_restartProgram = QCoreApplication::applicationFilePath();
    g_restartArguments = arguments;
}

bool CoreApplication::isRestartRequested()
{
    QMutexLocker lock(&g_restartMutex);
    return g_restartRequested;
}

bool CoreApplication::restartDetached()
{
    QMutexLocker lock(&g_restartMutex);
    if (!g_restartRequested || g_restartProgram.isEmpty())
        return false;
    // The request is used up before the launch, so a second call returns false even if this launch
    // fails.
    g_restartRequested = false;
    // Callers name options bare ("reset_data"); the new process reads options
    // only as switches, so a bare option name is passed as "-reset_data".
    QStringList arguments;
    for (const QString& argument : qAsConst(g_restartArguments))
        arguments << (CommandLine::isOptionName(argument) ? QLatin1Char('-') + argument : argument);
    // The starter runs with the mutex held; calling restart() or isRestartRequested() from it
    // would deadlock.
    if (g_starter)
        return g_starter(g_restartProgram, arguments);
    return QProcess::startDetached(g_restartProgram, arguments);
}

void CoreApplication::setRestartStarter(Starter starter)
{
    QMutexLocker lock(&g_restartMutex);
    g_starter = std::move(starter);
}

} // namespace Vesk
