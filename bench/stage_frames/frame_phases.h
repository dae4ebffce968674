#pragma once

#include <QList>
#include <QMutex>
#include <QQuickWindow>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <pthread.h>

// What each shown frame of a window cost, in three parts:
//   gui     the GUI thread's work since the previous frame: events, animations, bindings, polish;
//   render  the scene graph's sync and render before the swap;
//   swap    the swap, in which the driver runs the frame's commands (and a software
//           rasteriser fills the pixels; with Qt Quick's software renderer the filling is in
//           render instead).
// gui and render are thread CPU times, so that another process on the machine does not
// count; swap and the interval between frames are wall-clock times.
class FramePhases
{
public:
    struct Frame {
        double guiMs = 0;
        double renderMs = 0;
        double swapMs = 0;
        double intervalMs = 0;
        double beforeSwapMs() const { return guiMs + renderMs; }
    };

    explicit FramePhases(QQuickWindow &window)
    {
        pthread_getcpuclockid(pthread_self(), &m_guiClock);
        m_guiThread = QThread::currentThread();
        // Direct connections: these run on the thread that renders, at the moment it does.
        QObject::connect(
            &window, &QQuickWindow::beforeSynchronizing, &window, [this] { beginFrame(); }, Qt::DirectConnection);
        QObject::connect(
            &window, &QQuickWindow::afterRendering, &window, [this] { endRender(); }, Qt::DirectConnection);
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window, [this] { swapped(); }, Qt::DirectConnection);
    }

    void start()
    {
        const QMutexLocker lock(&m_mutex);
        m_frames.clear();
        m_counting = true;
        m_lastSwapWallMs = -1;
    }
    // Counts on after a pause, without the frame that spans it.
    void resume()
    {
        const QMutexLocker lock(&m_mutex);
        m_counting = true;
        m_lastSwapWallMs = -1;
    }
    void stop()
    {
        const QMutexLocker lock(&m_mutex);
        m_counting = false;
    }

    QList<Frame> frames() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_frames;
    }

    // The p-th percentile (0…1) of one part over the counted frames.
    template<typename Part>
    double percentile(double p, Part part) const
    {
        QList<double> values;
        for (const Frame &frame : frames())
            values << part(frame);
        if (values.isEmpty())
            return 0;
        std::sort(values.begin(), values.end());
        return values[std::min<qsizetype>(values.size() - 1, qsizetype(p * double(values.size())))];
    }
    double p95BeforeSwap() const
    {
        return percentile(0.95, [](const Frame &f) { return f.beforeSwapMs(); });
    }
    double p95Interval() const
    {
        return percentile(0.95, [](const Frame &f) { return f.intervalMs; });
    }

    void print(const char *what) const
    {
        const auto p = [this](double at, auto part) { return percentile(at, part); };
        const auto gui = [](const Frame &f) { return f.guiMs; };
        const auto render = [](const Frame &f) { return f.renderMs; };
        const auto before = [](const Frame &f) { return f.beforeSwapMs(); };
        const auto swap = [](const Frame &f) { return f.swapMs; };
        const auto interval = [](const Frame &f) { return f.intervalMs; };
        // The frame rate sets how much each frame carries: a slow rasteriser's frame takes in
        // more events than a graphics card's; the GUI thread's share of the time does not.
        double guiSum = 0;
        double wallSum = 0;
        for (const Frame &frame : frames()) {
            guiSum += frame.guiMs;
            wallSum += frame.intervalMs;
        }
        std::printf("%-14s frames %5lld | p50/p95 ms: gui %5.2f/%5.2f  render %5.2f/%5.2f  before swap %5.2f/%5.2f"
                    "  swap %5.2f/%5.2f  frame %5.2f/%5.2f  longest %6.2f | gui busy %4.1f %%\n",
                    what, static_cast<long long>(frames().size()), p(0.5, gui), p(0.95, gui), p(0.5, render), p(0.95, render),
                    p(0.5, before), p(0.95, before), p(0.5, swap), p(0.95, swap), p(0.5, interval), p(0.95, interval),
                    p(1.0, interval), wallSum > 0 ? 100 * guiSum / wallSum : 0);
        std::fflush(stdout);
    }

private:
    static double cpuMs(clockid_t clock)
    {
        timespec time{};
        clock_gettime(clock, &time);
        return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
    }
    static double wallMs() { return cpuMs(CLOCK_MONOTONIC); }
    static double ownThreadMs() { return cpuMs(CLOCK_THREAD_CPUTIME_ID); }

    // On the render thread, or on the GUI thread when it renders itself; the GUI thread
    // waits while the scene graph syncs.
    void beginFrame()
    {
        const double gui = cpuMs(m_guiClock);
        m_current = Frame{};
        // Rendering on the GUI thread, its own time since the last swap is the GUI's part.
        const double guiSince = QThread::currentThread() == m_guiThread ? m_guiAtSwap : m_guiAtSync;
        m_current.guiMs = guiSince < 0 ? 0 : gui - guiSince;
        m_guiAtSync = gui;
        m_renderStart = ownThreadMs();
    }
    void endRender()
    {
        m_current.renderMs = ownThreadMs() - m_renderStart;
        m_renderEndWall = wallMs();
    }
    void swapped()
    {
        const double now = wallMs();
        m_current.swapMs = now - m_renderEndWall;
        m_guiAtSwap = cpuMs(m_guiClock);
        const QMutexLocker lock(&m_mutex);
        if (!m_counting)
            return;
        // The first frame counted has no interval and its GUI part began before counting did.
        if (m_lastSwapWallMs >= 0) {
            m_current.intervalMs = now - m_lastSwapWallMs;
            m_frames << m_current;
        }
        m_lastSwapWallMs = now;
    }

    clockid_t m_guiClock{};
    QThread *m_guiThread = nullptr;
    // Touched only by the thread that renders.
    Frame m_current;
    double m_guiAtSync = -1;
    double m_guiAtSwap = -1;
    double m_renderStart = 0;
    double m_renderEndWall = 0;

    mutable QMutex m_mutex;
    QList<Frame> m_frames;
    bool m_counting = false;
    double m_lastSwapWallMs = -1;
};
