/*
 * Reads the negotiate answer and builds the addresses used before and after it. parseAnswer tries
 * the answer as an error, then as a redirect, and last as an accepted connection, where the usable
 * transports and the token are picked. The connection token then goes into connectUrl or socketUrl
 * as the query's id. Bad input comes back as Refused, not as an exception.
 */
#include "negotiation.h"

#include <nlohmann/json.hpp>

#include <QUrlQuery>

#include <algorithm>

namespace Negotiation {

namespace {

using Json = nlohmann::ordered_json;

// A missing key, a value that is not a string and an empty string all give an empty result, so
// callers can treat them alike.
QString stringField(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

bool carriesText(const Json &transport)
{
    const auto formats = transport.find("transferFormats");
    if (formats == transport.end() || !formats->is_array())
        return false;
    for (const Json &format : *formats) {
        // An entry that is not a string simply compares unequal, so it needs no check of its own.
        if (format == "Text")
            return true;
    }
    return false;
}

// The known transports that carry text, in the server's order, each once.
std::vector<HubTransportType> textTransports(const Json &offered)
{
    std::vector<HubTransportType> usable;
    for (const Json &transport : offered) {
        if (!transport.is_object() || !carriesText(transport))
            continue;
        const auto name = transport.find("transport");
        if (name == transport.end() || !name->is_string())
            continue;
        const auto type = hubTransportNamed(name->get_ref<const std::string &>());
        if (type && std::find(usable.begin(), usable.end(), *type) == usable.end())
            usable.push_back(*type);
    }
    return usable;
}

Answer acceptedFrom(const Json &answer)
{
    // These stand when the answer has no array of transports. An array replaces them even if it is
    // empty, and one with nothing usable in it is refused.
    std::vector<HubTransportType> transports{HubTransportType::WebSockets, HubTransportType::ServerSentEvents,
                                             HubTransportType::LongPolling};
    if (const auto offered = answer.find("availableTransports"); offered != answer.end() && offered->is_array()) {
        transports = textTransports(*offered);
        if (transports.empty())
            return Refused{QStringLiteral("Unable to connect to the server with any of the available transports.")};
    }

    // Version 0 servers have no separate token: the id opens the socket.
    const auto version = answer.find("negotiateVersion");
    // A version that is missing or not an integer, such as the string "1", counts as version 0.
    // From version 1 on there is no falling back to the id: a missing token is refused below.
    const bool hasToken = version != answer.end() && version->is_number_integer() && version->get<long long>() >= 1;
    Accepted accepted;
    accepted.connectionId = stringField(answer, "connectionId");
    accepted.connectionToken = hasToken ? stringField(answer, "connectionToken") : accepted.connectionId;
    if (accepted.connectionToken.isEmpty())
        return Refused{QStringLiteral("Failed to complete negotiation with the server: the answer has no connection token.")};
    accepted.transports = std::move(transports);
    return accepted;
}

} // namespace

Answer parseAnswer(std::string_view body, const QUrl &requestUrl)
{
    // With exceptions off, malformed JSON comes back as a discarded value, which the next line
    // turns into a refusal.
    const Json answer = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (answer.is_discarded() || !answer.is_object())
        return Refused{QStringLiteral("Failed to complete negotiation with the server: the answer is not a JSON object.")};

    // The order matters: an error wins over a url, and a url over the fields of an accepted
    // connection.
    if (const QString error = stringField(answer, "error"); !error.isEmpty())
        return Refused{error};
    if (const QString url = stringField(answer, "url"); !url.isEmpty())
        return Redirect{.url = requestUrl.resolved(QUrl(url)), .accessToken = stringField(answer, "accessToken")};
    return acceptedFrom(answer);
}

QUrl negotiateUrl(const QUrl &hub)
{
    QUrl url = hub;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QLatin1String("negotiate"));

    QUrlQuery query(url);
    if (!query.hasQueryItem(QStringLiteral("negotiateVersion")))
        query.addQueryItem(QStringLiteral("negotiateVersion"), QStringLiteral("1"));
    url.setQuery(query);
    return url;
}

namespace {

// Encoded by hand: QUrlQuery leaves '+' alone, which servers read as a space.
void appendQueryItem(QByteArray &query, const char *key, const QString &value)
{
    if (!query.isEmpty())
        query += '&';
    query += key;
    query += '=';
    query += QUrl::toPercentEncoding(value);
}

} // namespace

QUrl connectUrl(const QUrl &hub, const QString &connectionToken)
{
    QUrl url = hub;
    // The fully encoded query is plain ASCII, so Latin-1 loses nothing. Strict mode below takes
    // the hand-made escapes as they are: the token "a+b" after x=1 gives x=1&id=a%2Bb.
    QByteArray query = hub.query(QUrl::FullyEncoded).toLatin1();
    appendQueryItem(query, "id", connectionToken);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

QUrl socketUrl(const QUrl &hub, const QString &connectionToken, const QString &accessToken)
{
    QUrl url = hub;
    // Any scheme other than https gives an unencrypted ws address.
    url.setScheme(hub.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    QByteArray query = hub.query(QUrl::FullyEncoded).toLatin1();
    appendQueryItem(query, "id", connectionToken);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return withAccessToken(url, accessToken);
}

QUrl withAccessToken(const QUrl &url, const QString &accessToken)
{
    if (accessToken.isEmpty())
        return url;
    QUrl with = url;
    QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    appendQueryItem(query, "access_token", accessToken);
    with.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return with;
}

} // namespace Negotiation
