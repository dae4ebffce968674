#pragma once

#include "hub_protocol.h"
#include "hub_transport.h"
#include "message_reader.h"
#include "outcome.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

// One hub connection over one transport (a WebSocket, Server-Sent Events or long polling),
// from the handshake to its end: record framing, pings after our own send-silence, and the
// server time-out, the same on every transport. A lost connection is never reopened; the
// HubConnection makes a new one. Delete it with deleteLater(): its signals may be on the stack.
class HubSocket : public QObject, private HubTransport::Receiver
{
    Q_OBJECT

public:
    struct Timeouts {
        std::chrono::milliseconds server;
        std::chrono::milliseconds keepAlive;
    };

    // The HTTP transports' requests go under `policy`.
    HubSocket(HubTransportType transport, Timeouts timeouts, Net::RequestPolicy policy, QObject *parent = nullptr);
    ~HubSocket() override;

    HubTransportType transportType() const { return m_transport->type(); }

    // Opens the transport at `address` and completes the handshake. Fails with
    // HubConnectionError.
    QCoro::Task<> open(HubTransport::Address address);

    // True from the accepted handshake until the connection is lost or closed.
    bool isOpen() const { return m_phase == Phase::Open; }
    // Why it failed; empty while it has not.
    const QString &failure() const { return m_failure; }
    // The server answered the handshake with a refusal: another transport would hear the same.
    bool handshakeRefused() const { return m_handshakeRefused; }

    // Sends one record; silently dropped unless open.
    void send(const std::string &record);

    // Closes the connection, waiting at most `timeout` for the server to agree. Never fails.
    QCoro::Task<> close(std::chrono::milliseconds timeout);

Q_SIGNALS:
    void messageReceived(const HubProtocol::Message &message);
    // The open connection ended without close(); `error` says why. Emitted at most once.
    void lost(const QString &error);

private:
    enum class Phase { Idle, Opening, Handshaking, Open, Closing, Closed };

    void transportOpened() override;
    void transportReceived(std::string_view chunk) override;
    void transportEnded(const QString &error) override;

    void onServerTimeout();
    void finishClosing();
    void fail(const QString &error);
    bool acceptHandshake(std::string_view record);
    void sendRaw(const std::string &record);

    std::unique_ptr<HubTransport> m_transport;
    HubProtocol::RecordSplitter m_splitter;
    // What it reads lives until the next record. No transport hands over the next chunk while
    // a handler runs, not even from an event loop in the handler.
    HubProtocol::MessageReader m_reader;
    const std::chrono::milliseconds m_serverTimeoutAfter;
    QTimer m_serverTimeout;
    QElapsedTimer m_sinceReceived;
    QTimer m_keepAlive;
    Phase m_phase = Phase::Idle;
    QString m_failure;
    bool m_handshakeRefused = false;
    Outcome<> m_opened;
    Outcome<> m_closed;
};
