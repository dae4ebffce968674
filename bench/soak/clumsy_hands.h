#pragma once

#include <QElapsedTimer>
#include <QString>

#include <random>
#include <vector>

class QQuickWindow;
class RunController;

// What an impatient teacher does to the panel while the network misbehaves.
enum class SlipKind {
    PressWhileAway, // the main button, then the forward key, under "Reconnecting…"
    DoublePress, // a clicker's forward key twice, 80 ms apart
    HeldKey, // the forward key held down for two seconds
    CloseWhileAway, // close under "Reconnecting…"; the panel asks to leave, the teacher stays
    ConfirmLeftOpen, // "End test now" asked and left open while the run moves on, then declined
};

struct Slip {
    SlipKind kind = SlipKind::DoublePress;
    int atMs = 0; // after the run's first question opened
};

QString nameOf(const Slip &slip);
std::vector<Slip> drawSlips(std::mt19937 &random, bool autoMode);

// Plays a run's slips through the window, as a person would: keys and clicks, never the
// controller. A slip that waits for its moment (the panel offline, the run moving on) waits
// until then. Any time the join's error pane shows, "Try again" is pressed twice.
class ClumsyHands
{
public:
    ClumsyHands(QQuickWindow &window, RunController &run, std::vector<Slip> slips);

    // Called every few tens of milliseconds while the run plays.
    void tick(qint64 sinceFirstQuestionMs);
    int played() const { return m_played; }

private:
    bool play(const Slip &slip);
    bool click(const QString &key);
    void forwardKey(bool repeat, int delayMs = -1);

    QQuickWindow &m_window;
    RunController &m_run;
    std::vector<Slip> m_slips;
    size_t m_next = 0;
    int m_played = 0;
    // The confirmation left open, and the phase it was asked in.
    bool m_confirmOpen = false;
    int m_confirmPhase = -1;
    QElapsedTimer m_confirmSince;
};
