#include "login_routes.h"

#include "navigation/routes.h"

namespace LoginRoutes {

QList<Route> entries()
{
    return {{Routes::login(),
             QStringLiteral("LoginScreen"), Route::pageOf(QStringLiteral("Login"), QStringLiteral("LoginScreen.qml")), {}, {}}};
}

} // namespace LoginRoutes
