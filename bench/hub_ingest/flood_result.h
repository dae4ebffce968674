#pragma once

#include <QString>

#include <cstdio>
#include <ctime>
#include <string>

// What one flood measured: events counted by the receiving handler over the time from asking
// for the flood (or, in process, from the first event) to the last event, and the processor
// time the whole process spent meanwhile (none in process, where the hub shares it).
struct FloodResult {
    int events = 0;
    int perFrame = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    // The transport it came over, when somebody else chose it; empty otherwise.
    QString transport;

    double perSecond() const { return seconds > 0 ? events / seconds : 0; }

    // One line; the driver reads the figures before " s," and "us CPU", and the transport
    // after "over".
    void print(const std::string &who) const
    {
        std::string name = who;
        if (!transport.isEmpty())
            name += " over " + transport.toStdString();
        std::printf("%s: %d events, %d per frame, %.3f s, %.0f events/s", name.c_str(), events, perFrame, seconds, perSecond());
        if (cpuSeconds > 0 && events > 0)
            std::printf(", %.3f us CPU per event", cpuSeconds * 1e6 / events);
        std::printf("\n");
        std::fflush(stdout);
    }
};

// Processor time of the whole process so far, all threads.
inline double processCpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}
