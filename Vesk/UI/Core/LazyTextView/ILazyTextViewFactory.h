#pragma once

#include "Vesk/UI/Core/Global.h"

#include <memory>

class QWidget;

namespace Vesk::UI::Core {

class ILazyTextView;

// The process-wide maker of text views, bound on first use from the
// back-end's export "ILazyTextViewFactoryInstance". GUI thread only.
class VESK_EXPORT ILazyTextViewFactory
{
public:
    ILazyTextViewFactory() = default;
    ILazyTextViewFactory(const ILazyTextViewFactory&) {}
    ILazyTextViewFactory& operator=(const ILazyTextViewFactory&) { return *this; }
    virtual ~ILazyTextViewFactory();
    // A new view, a child of `parent`.
    virtual ILazyTextView* create(QWidget* parent) const = 0;

    // The bound factory, or empty when the back-end gives none; while it is
    // empty every call asks the back-end again.
    static const std::shared_ptr<ILazyTextViewFactory>& instance();
    // Installs the process-wide factory; throws std::runtime_error
    // "Factory already initialized!" when one is installed.
    static void setInstance(const std::shared_ptr<ILazyTextViewFactory>& factory);

private:
    static std::shared_ptr<ILazyTextViewFactory> s_factory;
};

} // namespace Vesk::UI::Core
