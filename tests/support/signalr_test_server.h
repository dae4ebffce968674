#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>
#include <optional>

class QTcpSocket;

// A SignalR hub on loopback for tests: negotiate over plain HTTP and the JSON hub protocol over
// a WebSocket, a Server-Sent Events stream or long polls (with POSTs from the client), all on
// one port, as a real hub serves them. Written against the wire format alone (it shares no
// code with the client). Tests script its answers and read what it got.
class SignalrTestServer : public QObject
{
    Q_OBJECT

public:
    struct HttpRequest {
        QString method;
        QString path;
        QUrlQuery query;
        QByteArray authorization;
    };
    struct HttpAnswer {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
    };
    // A transport opened for a connection: a WebSocket, an event stream or a first poll.
    struct SocketRequest {
        QString path;
        QString id;
        QString accessToken; // in the query
        QByteArray authorization; // the header
        QString transport; // "WebSockets", "ServerSentEvents", "LongPolling"
    };

    explicit SignalrTestServer(QObject *parent = nullptr);

    // http://127.0.0.1:<port>/hub
    QUrl hubUrl() const;

    static QStringList allTransports();
    // What the default negotiate answer offers, in this order.
    QStringList offeredTransports = allTransports();

    // The answer to a negotiate request; none leaves it unanswered. By default every request
    // gets a fresh connection ("conn-N" named, "token-N" to open; N counts from 0).
    std::function<std::optional<HttpAnswer>(const HttpRequest &)> negotiate;
    static HttpAnswer accept(int n, const QStringList &transports = allTransports());

    // Answers WebSocket upgrades with 401 instead of accepting them.
    bool refuseSockets = false;
    // Answers event-stream requests with 403.
    bool refuseEventStreams = false;
    // The handshake answer without its separator; empty sends none.
    QByteArray handshakeAnswer = "{}";
    // Called for every invocation that waits for a completion; return the completion's fields
    // (merged into {"type":3,"invocationId":…}), or none to answer later by hand.
    std::function<std::optional<nlohmann::ordered_json>(const nlohmann::ordered_json &invocation)> respond;

    QList<HttpRequest> negotiations;
    // Every request to the hub's address after negotiating: polls, POSTs, DELETEs, streams.
    QList<HttpRequest> transportRequests;
    QList<SocketRequest> sockets;
    // Handshake requests, then every message after them, of all connections, in order of arrival.
    QList<nlohmann::ordered_json> received;

    int messagesOfType(int type) const;
    // The latest connection can carry messages.
    bool hasOpenSocket() const;

    // To the latest connection: raw text (separators and all), one message, or the protocol's own.
    void sendText(const QByteArray &text);
    void push(const QString &target, const nlohmann::ordered_json &arguments);
    void complete(const std::string &invocationId, const nlohmann::ordered_json &fields);
    // `allowReconnect` none leaves the field out, as some servers do.
    void sendClose(const std::optional<QString> &error, std::optional<bool> allowReconnect);
    // Cuts the TCP connection without a close frame, as a dying Wi-Fi does; a long-polling
    // connection is forgotten, so that its next poll finds nothing.
    void dropSocket();

private:
    enum class Kind { None, WebSocket, EventStream, LongPolling };
    // The latest connection, over whichever transport.
    struct Connection {
        Kind kind = Kind::None;
        QString id;
        QPointer<QWebSocket> webSocket;
        QPointer<QTcpSocket> stream; // the event stream's response
        QPointer<QTcpSocket> poll; // the poll held open
        QByteArray queued; // for the next poll
        bool gone = false;
    };

    void onTcpConnection();
    void onRequestBytes(QTcpSocket *socket);
    void answerHttp(QTcpSocket *socket, const QByteArray &head, const QByteArray &body);
    void answerTransport(QTcpSocket *socket, const HttpRequest &request, const QList<QByteArray> &lines, const QByteArray &body);
    void startConnection(Kind kind, const QString &id);
    void answerPoll(int status, const QByteArray &body = {});
    void onWebSocket();
    void onText(const QByteArray &text);
    void onRecord(const QByteArray &record, bool handshake);

    QTcpServer m_tcp;
    QWebSocketServer m_webSockets;
    Connection m_current;
    QByteArray m_buffer;
    bool m_handshakeDone = false;
};
