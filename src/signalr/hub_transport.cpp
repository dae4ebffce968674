/*
 * Maps a transport type to its class. Only the two HTTP transports receive the request policy; the
 * WebSocket one is built without it. A value matching no case gives a null pointer.
 */
#include "hub_transport.h"

#include "long_polling_transport.h"
#include "server_sent_events_transport.h"
#include "websocket_transport.h"

std::unique_ptr<HubTransport> HubTransport::create(HubTransportType type, Receiver &receiver, Net::RequestPolicy policy)
{
    switch (type) {
    case HubTransportType::WebSockets:
        return std::make_unique<WebSocketTransport>(receiver);
    case HubTransportType::ServerSentEvents:
        return std::make_unique<ServerSentEventsTransport>(receiver, std::move(policy));
    case HubTransportType::LongPolling:
        return std::make_unique<LongPollingTransport>(receiver, std::move(policy));
    }
    return nullptr;
}
