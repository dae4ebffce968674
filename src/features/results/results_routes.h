#pragma once

#include "navigation/route_table.h"

#include "app_export.h"

namespace ResultsRoutes {
// A past run's result and its results show.
QB_APP_EXPORT QList<Route> entries();
} // namespace ResultsRoutes
