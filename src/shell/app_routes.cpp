#include "app_routes.h"

#include "api/live_test_models.h"
#include "app/routes.h"
#include "live/run_args.h"

namespace AppRoutes {

namespace {

QStringList names(std::initializer_list<const char *> services)
{
    QStringList list;
    for (const char *service : services)
        list.append(QString::fromLatin1(service));
    return list;
}

} // namespace

const RouteTable &table()
{
    static const RouteTable table({
        {Routes::login(),
         QStringLiteral("LoginScreen"), QStringLiteral("features/login/LoginScreen.qml"), {}, {}, names({"session"})},
         {Routes::home(),
          QStringLiteral("HomeScreen"),
                         QStringLiteral("features/home/HomeScreen.qml"), {}, {},
                                        names({"router", "session", "settings", "liveTests", "pastSessions", "companies"})},
          {QStringLiteral("/start/:testId"),
              QStringLiteral("BatchPickerScreen"),
                             QStringLiteral("features/picker/BatchPickerScreen.qml"), QMetaType::fromType<LiveTestCard>(), {},
                                            names({"starts", "router", "session"})},
              {QStringLiteral("/run/:sessionId"),
                  QStringLiteral("RunScreen"),
                      QStringLiteral("features/stage/RunScreen.qml"), QMetaType::fromType<RunArgs>(),
                          // Reached without its arguments (a reopened run): known only by its id.
                          [](const QVariantMap &params) {
                              return QVariant::fromValue(RunArgs{params.value(QStringLiteral("sessionId")).toString(), {}, 0, 0});
                          },
                          names({"runs", "router", "session", "settings", "sounds", "liveTests", "pastSessions", "reports",
                                 "pictures"})},
                  {QStringLiteral("/results/:sessionId"),
                                  QStringLiteral("ResultScreen"),
                                                 QStringLiteral("features/results/ResultScreen.qml"), {}, {},
                                                                names({"results", "router", "session", "reports"})},
                                  {QStringLiteral("/results/:sessionId/show"),
                                                  QStringLiteral("PastResultsShowScreen"),
                                                                 QStringLiteral("features/show/PastResultsShowScreen.qml"), {},
                                                                                {},
                                                                                names({"results", "router", "session", "settings",
                                                                                       "sounds", "reports"})},
                                  },
                                  QStringLiteral("shell/NotFoundPage.qml"), names({"router"}));
    return table;
}

} // namespace AppRoutes
