#pragma once

#include "navigation/route_table.h"

#include "app_export.h"

namespace HomeRoutes {
// The home screen with its tabs.
QB_APP_EXPORT QList<Route> entries();
} // namespace HomeRoutes
