/*
 * Plays a SignalR hub on one port: each TCP socket is peeked at, then either handed to the
 * WebSocket server or read and answered as a single HTTP request. Whatever the transport, text
 * from the client ends in onText(), which cuts it into records, and text to the client leaves
 * through sendText(). Both work on m_current, the latest connection; opening another one replaces
 * it and starts the record buffer and handshake afresh. Negotiating only hands out ids, and a
 * connection begins when a transport is opened with one.
 */
#include "signalr_test_server.h"

#include <QTcpSocket>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

// Ends every record in both directions. JSON escapes control characters inside strings, so this
// byte cannot occur within a record.
constexpr char separator = '\x1e';

// `name` must be lower case, as only the header's side is lowered. Trimming also drops the '\r'
// left by splitting at '\n'. A missing header gives an empty value, which reads as length 0 for
// content-length.
QByteArray headerValue(const QList<QByteArray> &lines, const QByteArray &name)
{
    for (const QByteArray &line : lines) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QByteArray responseHead(int status, const QByteArray &reason, const QByteArray &contentType)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + contentType
        + "\r\nCache-Control: no-cache\r\nConnection: close\r\n";
}

void answer(QTcpSocket *socket, int status, const QByteArray &reason, const QByteArray &body = {},
            const QByteArray &contentType = "text/plain")
{
    socket->write(responseHead(status, reason, contentType) + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
                  + body);
    // Closes only after the pending bytes are written, so the answer still goes out whole.
    socket->disconnectFromHost();
}

// One event of an event stream: every line of the text a data line.
QByteArray eventOf(const QByteArray &text)
{
    // The empty line at the end completes the event: "a\nb" becomes "data: a\r\ndata: b\r\n\r\n",
    // which the client joins back into "a\nb".
    QByteArray event;
    for (const QByteArray &line : text.split('\n'))
        event += "data: " + line + "\r\n";
    return event + "\r\n";
}

} // namespace

SignalrTestServer::SignalrTestServer(QObject *parent)
    : QObject(parent)
    , m_webSockets(QStringLiteral("test hub"), QWebSocketServer::NonSecureMode)
{
    // answerHttp() appends the request before it calls this, so the first negotiation sees a size
    // of 1 and gets number 0.
    negotiate = [this](const HttpRequest &) { return accept(int(negotiations.size()) - 1, offeredTransports); };
    connect(&m_tcp, &QTcpServer::newConnection, this, &SignalrTestServer::onTcpConnection);
    connect(&m_webSockets, &QWebSocketServer::newConnection, this, &SignalrTestServer::onWebSocket);
    // No port is given, so the system picks a free one and hubUrl() reads it back. m_webSockets
    // does not listen itself; its sockets come from onRequestBytes().
    m_tcp.listen(QHostAddress::LocalHost);
}

QUrl SignalrTestServer::hubUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/hub").arg(m_tcp.serverPort()));
}

QStringList SignalrTestServer::allTransports()
{
    return {QStringLiteral("WebSockets"), QStringLiteral("ServerSentEvents"), QStringLiteral("LongPolling")};
}

SignalrTestServer::HttpAnswer SignalrTestServer::accept(int n, const QStringList &transports)
{
    Json available = Json::array();
    for (const QString &transport : transports) {
        const Json formats
            = transport == QLatin1String("ServerSentEvents") ? Json::array({"Text"}) : Json::array({"Text", "Binary"});
        available.push_back({{"transport", transport.toStdString()}, {"transferFormats", formats}});
    }
    const Json body{{"negotiateVersion", 1},
                    {"connectionId", "conn-" + std::to_string(n)},
                    {"connectionToken", "token-" + std::to_string(n)},
                    {"availableTransports", available}};
    return {.status = 200, .reason = "OK", .body = QByteArray::fromStdString(body.dump())};
}

int SignalrTestServer::messagesOfType(int type) const
{
    return int(std::count_if(received.cbegin(), received.cend(),
                             [type](const Json &message) { return message.value("type", 0) == type; }));
}

bool SignalrTestServer::hasOpenSocket() const
{
    switch (m_current.kind) {
    case Kind::WebSocket:
        return m_current.webSocket && m_current.webSocket->state() == QAbstractSocket::ConnectedState;
    case Kind::EventStream:
        return m_current.stream && m_current.stream->state() == QAbstractSocket::ConnectedState;
    // Between two polls no TCP connection is held, so an open long-polling connection is one that
    // was neither deleted nor dropped.
    case Kind::LongPolling:
        return !m_current.gone;
    case Kind::None:
        break;
    }
    return false;
}

void SignalrTestServer::onTcpConnection()
{
    while (QTcpSocket *socket = m_tcp.nextPendingConnection())
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequestBytes(socket); });
}

// Peeks until the request is complete: an upgrade goes to the WebSocket server untouched.
void SignalrTestServer::onRequestBytes(QTcpSocket *socket)
{
    const QByteArray peeked = socket->peek(64 * 1024 * 1024);
    const int headEnd = peeked.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArray head = peeked.left(headEnd);
    if (head.toLower().contains("upgrade: websocket") && !refuseSockets) {
        // From here on the WebSocket server reads the socket; our handler must not see its frames
        // as HTTP. The upgrade request is still in the buffer, since it was only peeked at.
        socket->disconnect(this);
        m_webSockets.handleConnection(socket);
        return;
    }
    const QList<QByteArray> lines = head.split('\n');
    const qsizetype bodyLength = headerValue(lines, "content-length").toLongLong();
    // The body is still on its way; nothing has been taken, so the next readyRead starts over with
    // more bytes. With the head ending at 200 and a content-length of 50, 254 bytes are needed.
    if (peeked.size() < headEnd + 4 + bodyLength)
        return;
    socket->read(headEnd + 4);
    const QByteArray body = socket->read(bodyLength);
    // One request per socket: the answers say "Connection: close", and later bytes are not looked
    // at.
    socket->disconnect(this);
    answerHttp(socket, head, body);
}

void SignalrTestServer::answerHttp(QTcpSocket *socket, const QByteArray &head, const QByteArray &body)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    const HttpRequest request{.method = QString::fromLatin1(requestLine.value(0)),
                              .path = target.path(),
                              .query = QUrlQuery(target),
                              .authorization = headerValue(lines, "authorization")};

    if (request.path.endsWith(QLatin1String("/negotiate"))) {
        negotiations.append(request);
        // With no answer the socket stays open and silent, so the client is left waiting.
        const std::optional<HttpAnswer> answered = negotiate(request);
        if (answered)
            answer(socket, answered->status, answered->reason, answered->body, "application/json");
        return;
    }
    // Reached only with refuseSockets set; other upgrades were handed on in onRequestBytes().
    if (head.toLower().contains("upgrade: websocket")) {
        answer(socket, 401, "Unauthorized");
        return;
    }
    if (!request.query.hasQueryItem(QStringLiteral("id"))) {
        answer(socket, 404, "Not Found");
        return;
    }
    transportRequests.append(request);
    answerTransport(socket, request, lines, body);
}

void SignalrTestServer::answerTransport(QTcpSocket *socket, const HttpRequest &request, const QList<QByteArray> &lines,
                                        const QByteArray &body)
{
    const QString id = request.query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
    // Stays true after the connection is gone, since the id is kept. A poll for a dropped
    // connection therefore gets 404 below instead of opening a new one.
    const bool current = m_current.kind != Kind::None && m_current.id == id;
    const SocketRequest opened{
        .path = request.path, .id = id, .accessToken = {}, .authorization = request.authorization, .transport = {}};

    if (request.method == QLatin1String("POST")) {
        if (!current || m_current.gone || m_current.kind == Kind::WebSocket) {
            answer(socket, 404, "Not Found");
            return;
        }
        // The POST gets only its receipt; what the hub has to say in reply goes through sendText()
        // to the stream or the poll.
        answer(socket, 200, "OK");
        onText(body);
        return;
    }
    if (request.method == QLatin1String("DELETE")) {
        if (!current || m_current.kind != Kind::LongPolling || m_current.gone) {
            answer(socket, 404, "Not Found");
            return;
        }
        // Marked first, so no further poll or POST is taken. The held poll is then let go with
        // 204, and the DELETE itself gets 202.
        m_current.gone = true;
        answerPoll(204);
        answer(socket, 202, "Accepted");
        return;
    }
    if (headerValue(lines, "accept").contains("text/event-stream")) {
        if (refuseEventStreams) {
            answer(socket, 403, "Forbidden");
            return;
        }
        sockets.append(opened);
        sockets.last().transport = QStringLiteral("ServerSentEvents");
        startConnection(Kind::EventStream, id);
        m_current.stream = socket;
        socket->setParent(this);
        // No Content-Length, because the response stays open for later events. The line with only
        // a colon is a comment in the event stream format, which clients skip.
        socket->write(responseHead(200, "OK", "text/event-stream") + "\r\n:\r\n");
        return;
    }
    if (!current) {
        // The first poll opens the connection and comes back at once, empty.
        sockets.append(opened);
        sockets.last().transport = QStringLiteral("LongPolling");
        startConnection(Kind::LongPolling, id);
        answer(socket, 200, "OK");
        return;
    }
    // 404 means the connection is gone, 400 that it runs over another transport.
    if (m_current.kind != Kind::LongPolling || m_current.gone) {
        answer(socket, m_current.gone ? 404 : 400, m_current.gone ? "Not Found" : "Bad Request");
        return;
    }
    answerPoll(204); // a newer poll replaces one still held
    m_current.poll = socket;
    socket->setParent(this);
    // Messages sent while no poll was held go out at once, together in one body. Otherwise the
    // poll waits for sendText().
    if (!m_current.queued.isEmpty())
        answerPoll(200, std::exchange(m_current.queued, {}));
}

void SignalrTestServer::startConnection(Kind kind, const QString &id)
{
    // A replaced WebSocket may still deliver text, which would otherwise mix into the new
    // connection's buffer and be taken for its handshake.
    if (m_current.webSocket)
        m_current.webSocket->disconnect(this);
    m_current = Connection{.kind = kind, .id = id, .webSocket = {}, .stream = {}, .poll = {}, .queued = {}, .gone = false};
    m_buffer.clear();
    m_handshakeDone = false;
}

void SignalrTestServer::answerPoll(int status, const QByteArray &body)
{
    if (QTcpSocket *poll = m_current.poll.data()) {
        // Let go before answering, so that the same poll cannot be answered twice.
        m_current.poll.clear();
        answer(poll, status, status == 204 ? "No Content" : "OK", body);
    }
}

void SignalrTestServer::onWebSocket()
{
    while (QWebSocket *socket = m_webSockets.nextPendingConnection()) {
        socket->setParent(this);
        const QUrlQuery query(socket->requestUrl());
        const QString id = query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
        sockets.append({.path = socket->requestUrl().path(),
                        .id = id,
                        .accessToken = query.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded),
                                                            .authorization = {}, .transport = QStringLiteral("WebSockets")});
        startConnection(Kind::WebSocket, id);
        m_current.webSocket = socket;
        connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) { onText(text.toUtf8()); });
    }
}

void SignalrTestServer::onText(const QByteArray &text)
{
    m_buffer += text;
    qsizetype end;
    // Text may hold several records or part of one. If "A", separator, "B", separator, "C"
    // arrives, A and B are handled and C waits in the buffer for its end.
    while ((end = m_buffer.indexOf(separator)) >= 0) {
        const QByteArray record = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        // The exchange returns the old value, so the first record of a connection is its handshake
        // and the later ones are messages.
        onRecord(record, !std::exchange(m_handshakeDone, true));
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
    // Type 1 is an invocation. One without an invocationId expects no completion, so `respond` is
    // not asked.
    if (respond && message.value("type", 0) == 1 && message.contains("invocationId")) {
        if (const auto fields = respond(message))
            complete(message["invocationId"].get<std::string>(), *fields);
    }
}

void SignalrTestServer::sendText(const QByteArray &text)
{
    switch (m_current.kind) {
    case Kind::WebSocket:
        if (m_current.webSocket)
            m_current.webSocket->sendTextMessage(QString::fromUtf8(text));
        break;
    case Kind::EventStream:
        if (m_current.stream)
            m_current.stream->write(eventOf(text));
        break;
    case Kind::LongPolling:
        if (m_current.gone)
            break;
        // Queued even when a poll is held: the poll then takes the whole queue, which keeps the
        // order.
        m_current.queued += text;
        if (m_current.poll)
            answerPoll(200, std::exchange(m_current.queued, {}));
        break;
    case Kind::None:
        break;
    }
}

void SignalrTestServer::push(const QString &target, const Json &arguments)
{
    const Json message{{"type", 1}, {"target", target.toStdString()}, {"arguments", arguments}};
    sendText(QByteArray::fromStdString(message.dump()) + separator);
}

void SignalrTestServer::complete(const std::string &invocationId, const Json &fields)
{
    Json message{{"type", 3}, {"invocationId", invocationId}};
    // Given fields win over those set above. Adding {"result":5} for id "1" sends
    // {"type":3,"invocationId":"1","result":5}.
    message.update(fields);
    sendText(QByteArray::fromStdString(message.dump()) + separator);
}

void SignalrTestServer::sendClose(const std::optional<QString> &error, std::optional<bool> allowReconnect)
{
    Json message{{"type", 7}};
    if (error)
        message["error"] = error->toStdString();
    if (allowReconnect)
        message["allowReconnect"] = *allowReconnect;
    sendText(QByteArray::fromStdString(message.dump()) + separator);
}

void SignalrTestServer::dropSocket()
{
    switch (m_current.kind) {
    case Kind::WebSocket:
        if (m_current.webSocket)
            m_current.webSocket->abort();
        break;
    case Kind::EventStream:
        if (m_current.stream)
            m_current.stream->abort();
        break;
    case Kind::LongPolling:
        // Kind and id are kept, so the client's next poll matches this connection and gets 404.
        m_current.gone = true;
        if (m_current.poll)
            m_current.poll->abort();
        break;
    case Kind::None:
        break;
    }
}
