#include "host_event_channel.h"

void HostEventChannel::add(HostEvent event)
{
    QMetaObject::invokeMethod(
        this, [this, event = std::move(event)] { Q_EMIT delivered(event); }, Qt::QueuedConnection);
}
