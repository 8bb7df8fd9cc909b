#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace Vesk {

// Runs a callable at most once from a signal and then disposes of itself:
// connect a signal to `call`. A slot object made without a callable throws
// std::bad_function_call when it is called.
template <class... Args> class LambdaQObjectSingleShotSlot : public QObject
{
public:
    explicit LambdaQObjectSingleShotSlot(std::function<void(Args...)> function, QObject* parent = nullptr)
        : QObject(parent), m_function(std::move(function))
    {}

    void call(Args... args)
    {
        if (m_called)
            return;
        if (!m_function)
            throw std::bad_function_call();
        m_called = true;
        // The callable may delete this object's parent, and so this object.
        const std::function<void(Args...)> function = std::move(m_function);
        const QPointer<QObject> self(this);
        function(std::forward<Args>(args)...);
        if (self)
            self->deleteLater();
    }

private:
    std::function<void(Args...)> m_function;
    bool m_called = false;
};

} // namespace Vesk
