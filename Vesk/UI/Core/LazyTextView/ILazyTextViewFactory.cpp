#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"

#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"

#include <stdexcept>

namespace Vesk::UI::Core {

std::shared_ptr<ILazyTextViewFactory> ILazyTextViewFactory::s_factory;

ILazyTextViewFactory::~ILazyTextViewFactory() = default;

const std::shared_ptr<ILazyTextViewFactory>& ILazyTextViewFactory::instance()
{
    if (s_factory)
        return s_factory;
    // A back-end that is missing or lacks the export binds nothing; the
    // next call asks again.
    if (const auto exported = getILazyTextViewFactoryInstanceFunction())
        setInstance(exported());
    return s_factory;
}

void ILazyTextViewFactory::setInstance(const std::shared_ptr<ILazyTextViewFactory>& factory)
{
    if (s_factory)
        throw std::runtime_error("Factory already initialized!");
    s_factory = factory;
}

} // namespace Vesk::UI::Core
