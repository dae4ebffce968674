#include "stage_routes.h"

#include "live/run_args.h"

namespace StageRoutes {

QList<Route> entries()
{
    return {{QStringLiteral("/run/:sessionId"),
        QStringLiteral("RunScreen"),
            Route::pageOf(QStringLiteral("Stage"), QStringLiteral("RunScreen.qml")), QMetaType::fromType<RunArgs>(),
                          // Reached without its arguments (a reopened run): known only by its id.
                          [](const QVariantMap &params) {
                              return QVariant::fromValue(RunArgs{params.value(QStringLiteral("sessionId")).toString(), {}, 0, 0});
                          }}};
}

} // namespace StageRoutes
