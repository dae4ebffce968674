/*
 * Describes the sign-in page as a single route that names the session service it needs and leaves
 * both value type and fallback value empty.
 */
#include "login_routes.h"

#include "navigation/routes.h"

namespace LoginRoutes {

QList<Route> entries()
{
    return {{.pattern = Routes::login(),
             .name = QStringLiteral("LoginScreen"),
                                    .source = Route::pageOf(QStringLiteral("Login"), QStringLiteral("LoginScreen.qml")),
                                                            .valueType = {}, .fallbackValue = {},
                                                            .services = Route::names({"session"})}};
}

} // namespace LoginRoutes
