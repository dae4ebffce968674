#include "signalr_test_server.h"

#include <QTcpSocket>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

constexpr char separator = '\x1e';

QByteArray headerValue(const QList<QByteArray> &lines, const QByteArray &name)
{
    for (const QByteArray &line : lines) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

SignalrTestServer::SignalrTestServer(QObject *parent)
    : QObject(parent)
    , m_webSockets(QStringLiteral("test hub"), QWebSocketServer::NonSecureMode)
{
    negotiate = [this](const HttpRequest &) { return accept(int(negotiations.size()) - 1); };
    connect(&m_tcp, &QTcpServer::newConnection, this, &SignalrTestServer::onTcpConnection);
    connect(&m_webSockets, &QWebSocketServer::newConnection, this, &SignalrTestServer::onWebSocket);
    m_tcp.listen(QHostAddress::LocalHost);
}

QUrl SignalrTestServer::hubUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/hub").arg(m_tcp.serverPort()));
}

SignalrTestServer::HttpAnswer SignalrTestServer::accept(int n)
{
    const Json body{{"negotiateVersion", 1},
                    {"connectionId", "conn-" + std::to_string(n)},
                    {"connectionToken", "token-" + std::to_string(n)},
                    {"availableTransports", Json::array({{{"transport", "WebSockets"},
                                                          {"transferFormats", Json::array({"Text", "Binary"})}}})}};
    return {.status = 200, .reason = "OK", .body = QByteArray::fromStdString(body.dump())};
}

int SignalrTestServer::messagesOfType(int type) const
{
    return int(std::count_if(received.cbegin(), received.cend(),
                             [type](const Json &message) { return message.value("type", 0) == type; }));
}

void SignalrTestServer::onTcpConnection()
{
    while (QTcpSocket *socket = m_tcp.nextPendingConnection())
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequestBytes(socket); });
}

// Peeks until the request head is complete: an upgrade goes to the WebSocket server untouched.
void SignalrTestServer::onRequestBytes(QTcpSocket *socket)
{
    const QByteArray peeked = socket->peek(64 * 1024);
    const int headEnd = peeked.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArray head = peeked.left(headEnd);
    if (head.toLower().contains("upgrade: websocket") && !refuseSockets) {
        socket->disconnect(this);
        m_webSockets.handleConnection(socket);
        return;
    }
    const QList<QByteArray> lines = head.split('\n');
    const qsizetype bodyLength = headerValue(lines, "content-length").toLongLong();
    if (peeked.size() < headEnd + 4 + bodyLength)
        return;
    socket->read(headEnd + 4 + bodyLength);
    socket->disconnect(this);
    answerHttp(socket, head);
}

void SignalrTestServer::answerHttp(QTcpSocket *socket, const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    const HttpRequest request{.path = target.path(),
                              .query = QUrlQuery(target),
                              .authorization = headerValue(lines, "authorization")};

    std::optional<HttpAnswer> answer;
    if (request.path.endsWith(QLatin1String("/negotiate"))) {
        negotiations.append(request);
        answer = negotiate(request);
        if (!answer)
            return;
    } else if (refuseSockets) {
        answer = HttpAnswer{.status = 401, .reason = "Unauthorized", .body = {}};
    } else {
        answer = HttpAnswer{.status = 404, .reason = "Not Found", .body = {}};
    }
    socket->write("HTTP/1.1 " + QByteArray::number(answer->status) + ' ' + answer->reason + "\r\n"
                  "Content-Type: application/json\r\n"
                  "Content-Length: " + QByteArray::number(answer->body.size()) + "\r\n"
                  "Connection: close\r\n\r\n" + answer->body);
    socket->disconnectFromHost();
}

void SignalrTestServer::onWebSocket()
{
    while (QWebSocket *socket = m_webSockets.nextPendingConnection()) {
        socket->setParent(this);
        const QUrlQuery query(socket->requestUrl());
        sockets.append({.path = socket->requestUrl().path(),
                        .id = query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded),
                        .accessToken = query.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded)});
        m_current = socket;
        m_buffer.clear();
        m_handshakeDone = false;
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &text) {
            if (socket != m_current)
                return;
            m_buffer += text.toUtf8();
            qsizetype end;
            while ((end = m_buffer.indexOf(separator)) >= 0) {
                const QByteArray record = m_buffer.left(end);
                m_buffer.remove(0, end + 1);
                onRecord(record, !std::exchange(m_handshakeDone, true));
            }
        });
    }
}

void SignalrTestServer::onRecord(const QByteArray &record, bool handshake)
{
    Json message = Json::parse(record.toStdString(), nullptr, false);
    received.append(message);
    if (handshake) {
        if (!handshakeAnswer.isEmpty())
            sendText(handshakeAnswer + separator);
        return;
    }
    if (respond && message.value("type", 0) == 1 && message.contains("invocationId")) {
        if (const auto fields = respond(message))
            complete(message["invocationId"].get<std::string>(), *fields);
    }
}

void SignalrTestServer::sendText(const QByteArray &text)
{
    if (m_current)
        m_current->sendTextMessage(QString::fromUtf8(text));
}

void SignalrTestServer::push(const QString &target, const Json &arguments)
{
    const Json message{{"type", 1}, {"target", target.toStdString()}, {"arguments", arguments}};
    sendText(QByteArray::fromStdString(message.dump()) + separator);
}

void SignalrTestServer::complete(const std::string &invocationId, const Json &fields)
{
    Json message{{"type", 3}, {"invocationId", invocationId}};
    message.update(fields);
    sendText(QByteArray::fromStdString(message.dump()) + separator);
}

void SignalrTestServer::sendClose(const std::optional<QString> &error, bool allowReconnect)
{
    Json message{{"type", 7}};
    if (error)
        message["error"] = error->toStdString();
    if (allowReconnect)
        message["allowReconnect"] = true;
    sendText(QByteArray::fromStdString(message.dump()) + separator);
}

void SignalrTestServer::dropSocket()
{
    if (m_current)
        m_current->abort();
}
