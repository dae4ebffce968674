#include "home_routes.h"

#include "navigation/routes.h"

namespace HomeRoutes {

QList<Route> entries()
{
    return {{Routes::home(),
             QStringLiteral("HomeScreen"), Route::pageOf(QStringLiteral("Home"), QStringLiteral("HomeScreen.qml")), {}, {}}};
}

} // namespace HomeRoutes
