#include "home_routes.h"

#include "navigation/routes.h"

namespace HomeRoutes {

QList<Route> entries()
{
    return {{.pattern = Routes::home(),
             .name = QStringLiteral("HomeScreen"),
                 .source = Route::pageOf(
                     QStringLiteral("Home"), QStringLiteral("HomeScreen.qml")), .valueType = {}, .fallbackValue = {},
                     .services = Route::names({"router", "session", "settings", "liveTests", "pastSessions", "companies"})}};
}

} // namespace HomeRoutes
