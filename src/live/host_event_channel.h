#pragma once

#include "host_payloads.h"

#include <QObject>

// A broadcast channel of hub events. Every event reaches the listeners after the code that
// added it has returned, in the order added; a listener hears only what is added while it
// listens, and stops hearing when it is destroyed or disconnects.
class QB_APP_EXPORT HostEventChannel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void add(HostEvent event);

Q_SIGNALS:
    void delivered(const HostEvent &event);
};
