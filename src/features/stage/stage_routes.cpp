/*
 * Builds the route table entry for the run screen: its path, page, argument type, fallback
 * argument and the names of the services listed for it.
 */
#include "stage_routes.h"

#include "live/run_args.h"

namespace StageRoutes {

QList<Route> entries()
{
    return {
        {.pattern = QStringLiteral("/run/:sessionId"),
             .name = QStringLiteral("RunScreen"),
                 .source = Route::pageOf(
                     QStringLiteral("Stage"), QStringLiteral("RunScreen.qml")), .valueType = QMetaType::fromType<RunArgs>(),
                     // Reached without its arguments (a reopened run): known only by its id.
                     .fallbackValue =
                         [](const QVariantMap &params) {
                             // Only the id can be read from the path, so the page must cope with
                             // the remaining fields being empty or zero. A missing parameter turns
                             // into an empty id.
                             return QVariant::fromValue(RunArgs{params.value(QStringLiteral("sessionId")).toString(), {}, 0, 0});
                         },
                     .services = Route::names({"runs", "router", "session", "settings", "sounds", "liveTests", "pastSessions",
                                               "reports", "pictures"})}};
}

} // namespace StageRoutes
