#include "core/base/CoreApplication.h"

#include "core/base/CommandLine.h"

#include <QCoreApplication>
#include <QMutex>
#include <QProcess>

namespace Vesk {

std::shared_ptr<CoreApplication::Argv> CoreApplication::to_argv(wchar_t** argv)
{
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
    g_restartRequested = false;
    // Callers name options bare ("reset_data"); the new process reads options
    // only as switches, so a bare option name is passed as "-reset_data".
    QStringList arguments;
    for (const QString& argument : qAsConst(g_restartArguments))
        arguments << (CommandLine::isOptionName(argument) ? QLatin1Char('-') + argument : argument);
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
