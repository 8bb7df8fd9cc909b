#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace Vesk {

class VESK_EXPORT CoreApplication
{
public:
    // An owned 8-bit copy of a wide argument vector (ended by a null entry).
    class Argv
    {
    public:
        int count() const { return int(m_pointers.size()) - 1; }
        char** data() { return m_pointers.data(); }

    private:
        friend class CoreApplication;
        std::vector<QByteArray> m_data;
        std::vector<char*> m_pointers;
    };
    static std::shared_ptr<Argv> to_argv(wchar_t** argv);

    // Asks for a new instance of the program, with these arguments, once this
    // one has ended.
    static void restart(const QStringList& arguments);
    static bool isRestartRequested();
    // Starts the instance asked for by restart(); false when none was asked
    // for or it could not start.
    static bool restartDetached();

    // Replaces how a restart starts its program (tests).
    using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;
    static void setRestartStarter(Starter starter);
};

} // namespace Vesk
