/*
 * Gives tab pages an overridable default id test: exact equality with getTabId.
 */
#include "Vesk/UI/Core/TabWidget/ITabPage.h"

namespace Vesk::UI::Core {

ITabPage::~ITabPage() = default;

bool ITabPage::isEqualTabId(const QString& id) const
{
    return getTabId() == id;
}

} // namespace Vesk::UI::Core
