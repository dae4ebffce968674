#pragma once

#include "http_transport.h"

// Receives by long polling: GETs that the server holds until it has something to say, one
// after the other. The first answer opens the transport; 204 means the server ended the
// connection. Sends are POSTs (HttpTransport); close() says goodbye with a DELETE.
class LongPollingTransport final : public HttpTransport
{
public:
    LongPollingTransport(Receiver &receiver, Net::RequestPolicy policy);
    ~LongPollingTransport() override;

    HubTransportType type() const override { return HubTransportType::LongPolling; }

private:
    void startReceiving() override;
    void finishClosing() override;
    void dropReceiving() override;

    void poll();
    void onBytes();
    void onPollEnd();
    // Hands over what the poll brought, then, once it finished, polls again or ends.
    void readPoll();
    void pollEnded();
    QString pollFailure(const QString &why) const;

    Net::Reply m_poll;
    // The poll once it finished, while what it brought is read.
    Net::Reply m_finished;
    bool m_pollFinished = false;
    bool m_deleting = false;
    Net::Reply m_delete;
};
