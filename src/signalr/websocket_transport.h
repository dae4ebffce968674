#pragma once

#include "hub_transport.h"

#include <QCoroTask>
#include <QWebSocket>

// The hub connection over one WebSocket: text frames both ways. The access token, asked for as
// the socket opens, travels in the address (`access_token`), as the upgrade request cannot
// carry it everywhere otherwise; never over an unencrypted socket to another machine.
class WebSocketTransport final : public HubTransport
{
public:
    explicit WebSocketTransport(Receiver &receiver);
    ~WebSocketTransport() override;

    HubTransportType type() const override { return HubTransportType::WebSockets; }
    void open(const Address &address) override;
    void send(const std::string &text) override;
    void close() override;
    void abort() override;

private:
    QCoro::Task<> openWithToken(Address address);
    void end(const QString &error);
    QString closeDescription() const;

    QWebSocket m_socket;
    bool m_opened = false;
    bool m_closing = false;
    bool m_ended = false;
};
