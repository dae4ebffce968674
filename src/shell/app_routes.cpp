#include "app_routes.h"

#include "api/live_test_models.h"
#include "app/routes.h"
#include "live/run_args.h"

namespace AppRoutes {

const RouteTable &table()
{
    static const RouteTable table({
        {Routes::login(),
         QStringLiteral("LoginScreen"), QStringLiteral("features/login/LoginScreen.qml"), {}, {}},
         {Routes::home(),
          QStringLiteral("HomeScreen"), QStringLiteral("features/home/HomeScreen.qml"), {}, {}},
          {QStringLiteral("/start/:testId"),
              QStringLiteral("BatchPickerScreen"),
                             QStringLiteral("features/picker/BatchPickerScreen.qml"), QMetaType::fromType<LiveTestCard>(), {}},
              {QStringLiteral("/run/:sessionId"),
                  QStringLiteral("RunScreen"),
                      QStringLiteral("features/stage/RunScreen.qml"), QMetaType::fromType<RunArgs>(),
                          // Reached without its arguments (a reopened run): known only by its id.
                          [](const QVariantMap &params) {
                              return QVariant::fromValue(RunArgs{params.value(QStringLiteral("sessionId")).toString(), {}, 0, 0});
                          }},
                  {QStringLiteral("/results/:sessionId"),
                                  QStringLiteral("ResultScreen"), QStringLiteral("features/results/ResultScreen.qml"), {}, {}},
                                  {QStringLiteral("/results/:sessionId/show"),
                                                  QStringLiteral("PastResultsShowScreen"),
                                                                 QStringLiteral("features/show/PastResultsShowScreen.qml"), {},
                                                                                {}},
                                  },
                                  QStringLiteral("shell/NotFoundPage.qml"));
    return table;
}

} // namespace AppRoutes
