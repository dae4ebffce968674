#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

// Counts the live objects under some roots by what they are: timers, network replies, hub
// sockets, visual items and pages. Two censuses of the same roots show what was left behind.
struct ObjectCensus {
    int activeTimers = 0; // running timers of the thread's event loop, whoever owns them
    int replies = 0; // network requests in flight or not yet deleted
    int sockets = 0; // WebSockets
    int items = 0; // visual items
    int runPages = 0; // run screens
    int runControllers = 0;
    int objects = 0;

    static ObjectCensus of(const QList<QObject *> &roots);
    QString line() const;
};
