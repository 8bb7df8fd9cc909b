#pragma once

#include "platform/os/Export.h"

#include <QEvent>
#include <QObject>

#include <functional>
#include <memory>

namespace Vesk {

// Calls a function for events of one type on the objects it is installed on;
// the function's result decides whether the event is consumed.
class VESK_EXPORT EventFilter : public QObject
{
    Q_OBJECT
public:
    using Function = std::function<bool(QObject*, QEvent*)>;
    EventFilter(QEvent::Type type, Function function, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QEvent::Type m_type;
    Function m_function;
};

// Deleter for smart pointers to QObjects that must die on their own thread.
struct QObjectDeleteLater
{
    void operator()(QObject* object) const
    {
        if (object)
            object->deleteLater();
    }
};

} // namespace Vesk
