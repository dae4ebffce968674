#include "results_routes.h"

namespace ResultsRoutes {

QList<Route> entries()
{
    return {{.pattern = QStringLiteral("/results/:sessionId"),
                 .name = QStringLiteral("ResultScreen"),
                     .source = Route::pageOf(QStringLiteral("Results"), QStringLiteral("ResultScreen.qml")), .valueType = {},
                                             .fallbackValue = {},
                                             .services = Route::names({"results", "router", "session", "reports"})},
                     {.pattern = QStringLiteral("/results/:sessionId/show"),
                          .name = QStringLiteral("PastResultsShowScreen"),
                              .source = Route::pageOf(
                                  QStringLiteral("Results"), QStringLiteral("PastResultsShowScreen.qml")), .valueType = {},
                                  .fallbackValue = {},
                                  .services = Route::names({"results", "router", "session", "settings", "sounds", "reports"})}};
}

} // namespace ResultsRoutes
