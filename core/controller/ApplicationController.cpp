#include "core/controller/ApplicationController.h"

#include "core/base/Progress.h"

namespace Vesk {

ApplicationController::ApplicationController() = default;

ApplicationController* ApplicationController::instance()
{
    // Never destroyed: views may still disconnect from it during exit.
    static ApplicationController* controller = new ApplicationController();
    return controller;
}

AnalyticsUtil* AnalyticsUtil::instance()
{
    static AnalyticsUtil util;
    return &util;
}

} // namespace Vesk
