#pragma once

#include "navigation/route_table.h"

#include "app_export.h"

namespace LoginRoutes {
// The sign-in page.
QB_APP_EXPORT QList<Route> entries();
} // namespace LoginRoutes
