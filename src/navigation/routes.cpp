#include "routes.h"

#include "core/url_encoding.h"

Routes::Routes(QObject *parent)
    : QObject(parent)
{
}

QString Routes::start(const QString &testId)
{
    return QStringLiteral("/start/") + encodeUriComponent(testId);
}
QString Routes::run(const QString &sessionId)
{
    return QStringLiteral("/run/") + encodeUriComponent(sessionId);
}
QString Routes::result(const QString &sessionId)
{
    return QStringLiteral("/results/") + encodeUriComponent(sessionId);
}

QString Routes::show(const QString &sessionId)
{
    return QStringLiteral("/results/") + encodeUriComponent(sessionId) + QStringLiteral("/show");
}
