#pragma once

#include "platform/os/Export.h"
