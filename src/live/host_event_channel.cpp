#include "host_event_channel.h"

#include <QPointer>

namespace {
// Keeps a batch small enough to live on the heap's free lists and listeners fed while a
// flood lasts; one wake-up per this many events is noise.
constexpr std::size_t batchLimit = 64;
} // namespace

void HostEventChannel::add(HostEvent event)
{
    if (!m_open || m_open->size() == batchLimit) {
        m_open = std::make_shared<Batch>();
        m_open->reserve(batchLimit);
        QMetaObject::invokeMethod(
            this, [this, batch = std::shared_ptr<const Batch>(m_open)] { deliver(batch); }, Qt::QueuedConnection);
    }
    m_open->push_back(std::move(event));
}

void HostEventChannel::endBatch()
{
    m_open.reset();
}

void HostEventChannel::deliver(const std::shared_ptr<const Batch> &batch)
{
    // Events added from here on, listeners' included, go on the next trip.
    if (m_open == batch)
        m_open.reset();
    const QPointer<HostEventChannel> alive(this);
    for (const HostEvent &event : *batch) {
        Q_EMIT delivered(event);
        if (!alive)
            return;
    }
}
