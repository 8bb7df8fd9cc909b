#pragma once

#include "platform/os/Export.h"

#include <QApplication>
#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace Vesk {

namespace detail {
// The argument vector of an application object. Qt keeps pointers into it
// for the object's whole life, so storages are kept until the process ends.
struct ArgumentStorage
{
    static ArgumentStorage& make(int argc, char** argv, const QStringList& extra);
    std::vector<QByteArray> data;
    std::vector<char*> pointers;
    int count = 0;
};
} // namespace detail

// The application object of every program with a user interface.
class VESK_EXPORT Application : public QApplication
{
    Q_OBJECT
public:
    Application(int argc, char** argv, const QStringList& extraArguments);
    explicit Application(detail::ArgumentStorage& arguments);
    ~Application() override;

    // No exception leaves the event loop: one thrown while an event is
    // delivered is logged and reported to the user, and the program goes on.
    // A window's pending layouts are done before it is painted.
    bool notify(QObject* receiver, QEvent* event) override;

    // Theme resource file last registered by initTheme.
    static QString m_themeName;
    // Arguments every program passes on to the web engine.
    static QStringList m_webEngineParams;

    struct Property
    {
        // Dynamic property of the application object: the splash has closed.
        static constexpr const char* splashIsClosed = "splashIsClosed";
    };
};

// Makes the application object: names it, keeps its arguments for the command
// line service, registers the shared meta-types and runs the queued
// serialization registrations.
VESK_EXPORT std::unique_ptr<Application> make_application(int argc, char** argv, const QString& name,
                                                          const QStringList& webEngineParams);

} // namespace Vesk
