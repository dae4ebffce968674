#pragma once

#include "host_payloads.h"

#include <QObject>

#include <memory>
#include <vector>

// A broadcast channel of hub events. Every event reaches the listeners after the code that
// added it has returned, in the order added; a listener hears only what is added while it
// listens, and stops hearing when it is destroyed or disconnects.
//
// Events added one after another travel together through the event loop, a few dozen at a
// time: a flood of pushes costs a wake-up per batch, not one each. endBatch() sends the next
// event on a trip of its own, for when something queued in between must reach the event
// loop between the two.
class QB_APP_EXPORT HostEventChannel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void add(HostEvent event);
    void endBatch();

Q_SIGNALS:
    void delivered(const HostEvent &event);

private:
    using Batch = std::vector<HostEvent>;

    void deliver(const std::shared_ptr<const Batch> &batch);

    // Where add() appends until the batch leaves or endBatch() closes it.
    std::shared_ptr<Batch> m_open;
};
