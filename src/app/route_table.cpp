#include "route_table.h"

#include "routes.h"

#include "api/live_test_models.h"
#include "live/run_args.h"

#include <QUrl>
#include <QUrlQuery>

bool RoutePage::isLogin() const
{
    return name == QLatin1String("LoginScreen");
}

bool RoutePage::onStage() const
{
    return name == QLatin1String("RunScreen") || name == QLatin1String("PastResultsShowScreen");
}

namespace RouteTable {
namespace {

std::optional<QVariantMap> matchPath(const QString &pattern, const QString &path)
{
    const QStringList want = pattern.split(u'/', Qt::SkipEmptyParts);
    const QStringList have = path.split(u'/', Qt::SkipEmptyParts);
    if (want.size() != have.size())
        return std::nullopt;
    QVariantMap params;
    for (qsizetype i = 0; i < want.size(); ++i) {
        if (want[i].startsWith(u':'))
            params.insert(want[i].mid(1), QUrl::fromPercentEncoding(have[i].toUtf8()));
        else if (want[i] != have[i])
            return std::nullopt;
    }
    return params;
}

QVariantMap queryOf(const QString &query)
{
    QVariantMap items;
    for (const auto &[key, value] : QUrlQuery(query).queryItems(QUrl::FullyDecoded))
        items.insert(key, value);
    return items;
}

} // namespace

const QList<Route> &routes()
{
    static const QList<Route> table = {
        {Routes::login(), QStringLiteral("LoginScreen"), QStringLiteral("features/login/LoginScreen.qml"), {}, {}},
        {Routes::home(), QStringLiteral("HomeScreen"), QStringLiteral("features/home/HomeScreen.qml"), {}, {}},
        {QStringLiteral("/start/:testId"), QStringLiteral("BatchPickerScreen"),
         QStringLiteral("features/run/BatchPickerScreen.qml"), QMetaType::fromType<LiveTestCard>(), {}},
        {QStringLiteral("/run/:sessionId"), QStringLiteral("RunScreen"), QStringLiteral("features/run/RunScreen.qml"),
         QMetaType::fromType<RunArgs>(),
         // Reached without its arguments (a reopened run): known only by its id.
         [](const QVariantMap &params) {
             return QVariant::fromValue(RunArgs{params.value(QStringLiteral("sessionId")).toString(), {}, 0, 0});
         }},
        {QStringLiteral("/results/:sessionId"), QStringLiteral("ResultScreen"),
         QStringLiteral("features/results/ResultScreen.qml"), {}, {}},
        {QStringLiteral("/results/:sessionId/show"), QStringLiteral("PastResultsShowScreen"),
         QStringLiteral("features/run/PastResultsShowScreen.qml"), {}, {}},
    };
    return table;
}

RoutePage match(const QList<Route> &table, const QString &location, const QVariant &value)
{
    const qsizetype queryAt = location.indexOf(u'?');
    const QString path = queryAt < 0 ? location : location.left(queryAt);
    const QString query = queryAt < 0 ? QString() : location.mid(queryAt + 1);
    for (const Route &route : table) {
        const auto params = matchPath(route.pattern, path);
        if (!params)
            continue;
        RoutePage page{route.name, location, route.source, *params, queryOf(query), {}};
        if (route.valueType.isValid() && value.metaType() == route.valueType)
            page.value = value;
        else if (route.fallbackValue)
            page.value = route.fallbackValue(page.params);
        return page;
    }
    return RoutePage{QStringLiteral("NotFound"), location, QStringLiteral("app/NotFoundPage.qml"), {}, {}, {}};
}

RoutePage match(const QString &location, const QVariant &value)
{
    return match(routes(), location, value);
}

} // namespace RouteTable
