#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>
#include <optional>

// A SignalR hub on loopback for tests: negotiate over plain HTTP and the JSON hub protocol over
// a WebSocket, both on one port, as a real hub serves them. Written against the wire format
// alone (it shares no code with the client). Tests script its answers and read what it got.
class SignalrTestServer : public QObject
{
    Q_OBJECT

public:
    struct HttpRequest {
        QString path;
        QUrlQuery query;
        QByteArray authorization;
    };
    struct HttpAnswer {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
    };
    struct SocketRequest {
        QString path;
        QString id;
        QString accessToken;
    };

    explicit SignalrTestServer(QObject *parent = nullptr);

    // http://127.0.0.1:<port>/hub
    QUrl hubUrl() const;

    // The answer to a negotiate request; none leaves it unanswered. By default every request
    // gets a fresh connection ("conn-N" named, "token-N" to open; N counts from 0).
    std::function<std::optional<HttpAnswer>(const HttpRequest &)> negotiate;
    static HttpAnswer accept(int n);

    // Answers WebSocket upgrades with 401 instead of accepting them.
    bool refuseSockets = false;
    // The handshake answer without its separator; empty sends none.
    QByteArray handshakeAnswer = "{}";
    // Called for every invocation that waits for a completion; return the completion's fields
    // (merged into {"type":3,"invocationId":…}), or none to answer later by hand.
    std::function<std::optional<nlohmann::ordered_json>(const nlohmann::ordered_json &invocation)> respond;

    QList<HttpRequest> negotiations;
    QList<SocketRequest> sockets;
    // Handshake requests, then every message after them, of all sockets, in order of arrival.
    QList<nlohmann::ordered_json> received;

    int messagesOfType(int type) const;
    bool hasOpenSocket() const { return m_current && m_current->state() == QAbstractSocket::ConnectedState; }

    // To the latest socket: raw text (separators and all), one message, or the protocol's own.
    void sendText(const QByteArray &text);
    void push(const QString &target, const nlohmann::ordered_json &arguments);
    void complete(const std::string &invocationId, const nlohmann::ordered_json &fields);
    void sendClose(const std::optional<QString> &error, bool allowReconnect);
    // Cuts the TCP connection without a close frame, as a dying Wi-Fi does.
    void dropSocket();

private:
    void onTcpConnection();
    void onRequestBytes(QTcpSocket *socket);
    void answerHttp(QTcpSocket *socket, const QByteArray &head);
    void onWebSocket();
    void onRecord(const QByteArray &record, bool handshake);

    QTcpServer m_tcp;
    QWebSocketServer m_webSockets;
    QPointer<QWebSocket> m_current;
    QByteArray m_buffer;
    bool m_handshakeDone = false;
};
