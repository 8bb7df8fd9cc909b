/*
 * Turns a tool value into a program name, the name into a path from Settings, and the path into a
 * check or a detached start. Each start passes the existence check first. A command for a running
 * instance takes neither step and finds its receiver by the lock name alone.
 */
#include "core/tools/VeskTool.h"

#include "core/settings/Settings.h"
#include "platform/os/InstanceChannel.h"
#include "platform/os/Process.h"

#include <QFileInfo>

namespace Vesk::Utility {

QString veskToolProgramName(VeskTool tool)
{
    switch (tool) {
    case VeskTool::Pelmora:
        return QStringLiteral("Pelmora");
    case VeskTool::Quillet:
        return QStringLiteral("Quillet");
    case VeskTool::Tenvaro:
        return QStringLiteral("Tenvaro");
    case VeskTool::VeskResearch:
        return QStringLiteral("VeskResearch");
    }
    return {};
}

bool VeskToolExist(VeskTool tool)
{
    const QFileInfo file(Settings::getVeskToolFilePath(veskToolProgramName(tool)));
    // A directory can also count as executable, so isFile() is tested as well.
    return file.isFile() && file.isExecutable();
}

bool RunVeskTool(VeskTool tool, const QStringList& arguments)
{
    if (!VeskToolExist(tool))
        return false;
    return Os::Process::instance()->startDetached(Settings::getVeskToolFilePath(veskToolProgramName(tool)),
                                                  arguments);
}

bool SendToDic(const QString& text)
{
    return RunVeskTool(VeskTool::Tenvaro, {text});
}

bool SendCommandToTool(const QString&, const QString& lockName, const QString& command)
{
    return Os::InstanceChannel::send(lockName, command.toUtf8());
}

} // namespace Vesk::Utility
