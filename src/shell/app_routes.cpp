/*
 * Joins the route entries of the five features into the one table the program shares.
 */
#include "app_routes.h"

#include "features/home/home_routes.h"
#include "features/login/login_routes.h"
#include "features/picker/picker_routes.h"
#include "features/results/results_routes.h"
#include "features/stage/stage_routes.h"

namespace AppRoutes {

const RouteTable &table()
{
    // Built on the first call and kept until exit, so the reference stays valid; concurrent first
    // callers wait for one build.
    static const RouteTable table(LoginRoutes::entries() + HomeRoutes::entries() + PickerRoutes::entries()
                                      + StageRoutes::entries() + ResultsRoutes::entries(),
                                  Route::pageOf(QStringLiteral("Shell"), QStringLiteral("NotFoundPage.qml")),
                                                Route::names({"router"}));
    return table;
}

} // namespace AppRoutes
