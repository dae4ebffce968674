#pragma once

#include "hub_transport.h"
#include "net/reply.h"
#include "net/request_scope.h"

#include <QPointer>

#include <functional>

class QNetworkReply;

// What Server-Sent Events and long polling share: HTTP requests to the connection's address
// under the request policy, each with the access token asked for as it goes, and sends as
// POSTs, one at a time so that they arrive in order; records sent while one is on its way go
// together in the next.
class HttpTransport : public HubTransport
{
public:
    ~HttpTransport() override;

    void open(const Address &address) final;
    void send(const std::string &text) final;
    void close() final;
    void abort() final;

protected:
    HttpTransport(Receiver &receiver, Net::RequestPolicy policy);

    // Starts receiving; m_address is set.
    virtual void startReceiving() = 0;
    // Once close() was asked and every send is out: ends the receiving side, then endClosing().
    virtual void finishClosing() = 0;
    // Drops the receiving side's requests without a word.
    virtual void dropReceiving() = 0;

    // A request to `url` with no caching anywhere, its token asked for as it goes.
    Net::HttpRequest request(const QByteArray &verb, const QUrl &url) const;
    // Sends it under this transport: `sent` gets the reply unless the transport ended
    // meanwhile, `failed` why it could not go, heard from the event loop.
    void issue(Net::HttpRequest request, std::function<void(Net::Reply)> sent, std::function<void(const QString &)> failed);
    // Ends the transport with `error`, heard from the event loop, never from the caller.
    void endSoon(const QString &error);
    // Follows `reply` until it ends: `onEnd` runs once, when it finished or went with the
    // network. To drop it before, forget() it.
    void watch(const Net::Reply &reply, std::function<void()> onEnd);
    // Calls the reply off without a word to us.
    void forget(Net::Reply &reply);
    // What is there to read of `reply` now, in a buffer kept between reads.
    std::string_view readAvailable(QNetworkReply &reply);
    // Why a request failed, in words that name neither the address nor a token.
    static QString failureOf(const Net::Reply &reply);
    static int statusOf(const Net::Reply &reply);

    // Marks the transport opened and tells the receiver; false when the receiver let go of it.
    bool reportOpened();
    // Hands over received text; false when the receiver let go of it meanwhile.
    bool deliver(std::string_view chunk);
    // Ends the transport once; the receiver hears `error`, or nothing after abort().
    void end(const QString &error);
    // The last step of close(): the transport ended in good order.
    void endClosing();

    // True while the receiver holds a chunk. A handler that runs an event loop must not be
    // handed the next one (what it reads lives in our buffers): the reading loop further up
    // the stack picks up whatever arrived meanwhile.
    bool isDelivering() const { return m_delivering; }
    bool isOpened() const { return m_opened; }
    bool isClosing() const { return m_closing; }
    bool hasEnded() const { return m_ended; }

    Address m_address;

private:
    void postQueued();
    void onPosted();

    const Net::RequestPolicy m_policy;
    // Every request of this transport goes under it: none outlives the transport.
    Net::RequestScope m_scope;
    std::string m_queued;
    // A POST asked for or on its way; the next waits for it.
    bool m_posting = false;
    Net::Reply m_post;
    std::string m_readBuffer;
    bool m_delivering = false;
    bool m_opened = false;
    bool m_closing = false;
    bool m_ended = false;
};
