#pragma once

#include "navigation/route_table.h"

#include "app_export.h"

namespace AppRoutes {
// Every page of the program and the QML file that shows it.
QB_APP_EXPORT const RouteTable &table();
} // namespace AppRoutes
