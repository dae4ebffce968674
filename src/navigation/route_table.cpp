#include "route_table.h"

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

QString Route::pageOf(const QString &module, const QString &file)
{
    return QStringLiteral("qrc:/qt/qml/QuillBay/Teacher/%1/%2").arg(module, file);
}

QStringList Route::names(std::initializer_list<const char *> services)
{
    QStringList list;
    for (const char *service : services)
        list.append(QString::fromLatin1(service));
    return list;
}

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

RouteTable::RouteTable(QList<Route> routes, QString notFoundSource, QStringList notFoundServices)
    : m_routes(std::move(routes))
    , m_notFoundSource(std::move(notFoundSource))
    , m_notFoundServices(std::move(notFoundServices))
{
}

RoutePage RouteTable::match(const QString &location, const QVariant &value) const
{
    const qsizetype queryAt = location.indexOf(u'?');
    const QString path = queryAt < 0 ? location : location.left(queryAt);
    const QString query = queryAt < 0 ? QString() : location.mid(queryAt + 1);
    for (const Route &route : m_routes) {
        const auto params = matchPath(route.pattern, path);
        if (!params)
            continue;
        RoutePage page{route.name, location, route.source, *params, queryOf(query), {}, route.services};
        if (route.valueType.isValid() && value.metaType() == route.valueType)
            page.value = value;
        else if (route.fallbackValue)
            page.value = route.fallbackValue(page.params);
        return page;
    }
    return RoutePage{QStringLiteral("NotFound"), location, m_notFoundSource, {}, {}, {}, m_notFoundServices};
}
