#pragma once

#include "event_stream_parser.h"
#include "http_transport.h"

// Receives over one Server-Sent Events stream: a GET that asks for `text/event-stream` and
// stays open, each event's data a chunk of records. Sends are POSTs (HttpTransport).
class ServerSentEventsTransport final : public HttpTransport
{
public:
    ServerSentEventsTransport(Receiver &receiver, Net::RequestPolicy policy);
    ~ServerSentEventsTransport() override;

    HubTransportType type() const override { return HubTransportType::ServerSentEvents; }

private:
    void startReceiving() override;
    void finishClosing() override;
    void dropReceiving() override;

    void onHeaders();
    void onBytes();
    void onStreamEnd();
    // Hands over the events of what arrived, then, once the stream finished, says so.
    void readStream();
    void streamEnded();
    // True once the answer is an event stream; ends the transport when it is not.
    bool checkAnswer(const Net::Reply &reply);

    Net::Reply m_stream;
    // The stream once it finished, while what came with its end is read.
    Net::Reply m_finished;
    bool m_streamFinished = false;
    EventStreamParser m_parser;
};
