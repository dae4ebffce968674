#pragma once

#include "navigation/route_table.h"

#include "app_export.h"

namespace PickerRoutes {
// Choosing who takes a test, handed the test it starts.
QB_APP_EXPORT QList<Route> entries();
} // namespace PickerRoutes
