#include "results_routes.h"

namespace ResultsRoutes {

QList<Route> entries()
{
    return {{QStringLiteral("/results/:sessionId"),
        QStringLiteral("ResultScreen"), Route::pageOf(QStringLiteral("Results"), QStringLiteral("ResultScreen.qml")), {}, {}},
                       {QStringLiteral("/results/:sessionId/show"),
                                       QStringLiteral("PastResultsShowScreen"),
                                                      Route::pageOf(QStringLiteral("Results"),
                                                                                   QStringLiteral("PastResultsShowScreen.qml")),
                                                                    {}, {}}};
}

} // namespace ResultsRoutes
