#pragma once

#include "hub_protocol.h"
#include "message_reader.h"
#include "outcome.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QWebSocket>

#include <chrono>

// One WebSocket to the hub, from the handshake to its end: record framing, pings after our
// own send-silence, and the server time-out. A lost socket is never reopened; the connection
// makes a new one. Delete it with deleteLater(): its signals may be on the stack.
class HubSocket : public QObject
{
    Q_OBJECT

public:
    struct Timeouts {
        std::chrono::milliseconds server;
        std::chrono::milliseconds keepAlive;
    };

    explicit HubSocket(Timeouts timeouts, QObject *parent = nullptr);
    ~HubSocket() override;

    // Opens `url` and completes the handshake. Fails with HubConnectionError.
    QCoro::Task<> open(QUrl url);

    // True from the accepted handshake until the socket is lost or closed.
    bool isOpen() const { return m_phase == Phase::Open; }
    // Why the socket failed; empty while it has not.
    const QString &failure() const { return m_failure; }

    // Sends one record; silently dropped unless open.
    void send(const std::string &record);

    // Closes the socket, waiting at most `timeout` for the server to agree. Never fails.
    QCoro::Task<> close(std::chrono::milliseconds timeout);

Q_SIGNALS:
    void messageReceived(const HubProtocol::Message &message);
    // The open socket ended without close(); `error` says why. Emitted at most once.
    void lost(const QString &error);

private:
    enum class Phase { Idle, Opening, Handshaking, Open, Closing, Closed };

    void onConnected();
    void onData(std::string_view chunk);
    void onDisconnected();
    void onServerTimeout();
    void finishClosing();
    void fail(const QString &error);
    bool acceptHandshake(std::string_view record);
    void sendRaw(const std::string &record);
    QString closeDescription() const;

    QWebSocket m_socket;
    HubProtocol::RecordSplitter m_splitter;
    // What it reads lives until the next record. The socket never hands over the next
    // message while a handler runs, not even from an event loop in the handler.
    HubProtocol::MessageReader m_reader;
    const std::chrono::milliseconds m_serverTimeoutAfter;
    QTimer m_serverTimeout;
    QElapsedTimer m_sinceReceived;
    QTimer m_keepAlive;
    Phase m_phase = Phase::Idle;
    QString m_failure;
    Outcome<> m_opened;
    Outcome<> m_closed;
};
