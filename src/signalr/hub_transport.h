#pragma once

#include "core/token_source.h"
#include "hub_transport_type.h"
#include "net/request_policy.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <string>
#include <string_view>

// Moves text between the client and one accepted hub connection: a WebSocket, or Server-Sent
// Events or long polls with HTTP POSTs the other way. It knows nothing of records, the
// handshake or time-outs; HubSocket does that the same way over every transport.
//
// Its receiver hears, in this order: transportOpened() once, then transportReceived() for each
// chunk of text as it arrives (a chunk may hold several records or part of one), and
// transportEnded() at most once. Nothing is heard after abort() or during open(), close()
// and send(). A receiver may call close() or abort() from any of these calls.
class HubTransport : public QObject
{
public:
    class Receiver
    {
    public:
        virtual void transportOpened() = 0;
        // `chunk` is good only during the call.
        virtual void transportReceived(std::string_view chunk) = 0;
        // The transport ended: `error` says why, or is empty after close() went well.
        virtual void transportEnded(const QString &error) = 0;

    protected:
        ~Receiver() = default;
    };

    struct Address {
        // The hub's address with the connection token as `id` (see Negotiation).
        QUrl url;
        // Asked for each request, so that a token that expires while the connection stands is
        // never sent; presented as the server expects it on this transport; never logged.
        TokenSource accessToken;
    };

    // A transport of `type`; its requests go under `policy`.
    static std::unique_ptr<HubTransport> create(HubTransportType type, Receiver &receiver, Net::RequestPolicy policy);

    ~HubTransport() override = default;

    virtual HubTransportType type() const = 0;
    // Starts opening; only once.
    virtual void open(const Address &address) = 0;
    // Sends whole records, in order; only after transportOpened().
    virtual void send(const std::string &text) = 0;
    // Ends in good order: what was sent goes out first. The receiver hears transportEnded()
    // once the server let go, perhaps at once; the caller bounds the wait with abort().
    virtual void close() = 0;
    // Drops everything at once. Nothing is heard after it.
    virtual void abort() = 0;

protected:
    explicit HubTransport(Receiver &receiver)
        : m_receiver(receiver)
    {
    }

    Receiver &m_receiver;
};
