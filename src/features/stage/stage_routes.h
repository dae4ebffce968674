#pragma once

#include "navigation/route_table.h"

#include "app_export.h"

namespace StageRoutes {
// The run screen, handed the run it hosts.
QB_APP_EXPORT QList<Route> entries();
} // namespace StageRoutes
