#pragma once

#include <QString>

#include <cstdio>

// What one flood measured: events counted by the receiving handler over the time from asking
// for the flood (or, in process, from the first event) to the last event.
struct FloodResult {
    int events = 0;
    int perFrame = 0;
    double seconds = 0;

    double perSecond() const { return seconds > 0 ? events / seconds : 0; }

    // One line; the driver reads the figure before "events/s".
    void print(const char *who) const
    {
        std::printf("%s: %d events, %d per frame, %.3f s, %.0f events/s\n", who, events, perFrame, seconds, perSecond());
        std::fflush(stdout);
    }
};
