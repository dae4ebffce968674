/*
 * Walks the steps of ShowSequence one wait at a time. play resets the published state and starts
 * the chain: waitFor arms the clock, its callback applies the step and arms the next, and publish
 * tells the views. Waits are not cancelled; a changed generation makes them end unused.
 */
#include "show_controller.h"

ShowController::ShowController(QObject *parent)
    : QObject(parent)
{
}

ShowController::~ShowController() = default;

void ShowController::setEntries(int entries)
{
    if (entries == m_entries)
        return;
    m_entries = entries;
    Q_EMIT entriesChanged();
}

void ShowController::setSounds(SoundBoard *sounds)
{
    if (sounds == m_sounds)
        return;
    m_sounds = sounds;
    Q_EMIT soundsChanged();
}

void ShowController::setClock(ShowClock *clock)
{
    m_clock = clock ? clock : &m_timerClock;
}

void ShowController::play()
{
    ++m_generation;
    m_left = false;
    m_steps = ShowSequence::steps(m_entries);
    publish(0, 0, false, false);
    waitFor(0, m_generation);
}

void ShowController::skip()
{
    ++m_generation;
    if (m_sounds)
        m_sounds->stopAll();
    publish(restCount(), podiumCount(), true, m_confetti);
}

void ShowController::leave()
{
    ++m_generation;
    m_left = true;
}

void ShowController::waitFor(int step, int token)
{
    if (step >= m_steps.size())
        return;
    m_clock->after(m_steps[step].waitMs, this, [this, step, token] {
        // This check comes before m_steps is read, because play may have replaced the list with a
        // shorter one since the wait began.
        if (m_left || token != m_generation)
            return;
        apply(m_steps[step]);
        waitFor(step + 1, token);
    });
}

void ShowController::apply(const ShowStep &step)
{
    if (step.sound && m_sounds)
        m_sounds->play(*step.sound);
    // Counts the step leaves unset keep their value, and a step can only switch done and confetti
    // on; play clears them.
    publish(step.restShown.value_or(m_restShown), step.podiumShown.value_or(m_podiumShown), m_done || step.done,
            m_confetti || step.confetti);
}

void ShowController::publish(int restShown, int podiumShown, bool done, bool confetti)
{
    if (restShown == m_restShown && podiumShown == m_podiumShown && done == m_done && confetti == m_confetti)
        return;
    // All four are stored before the one signal, so a listener does not read a half-updated state.
    m_restShown = restShown;
    m_podiumShown = podiumShown;
    m_done = done;
    m_confetti = confetti;
    Q_EMIT stateChanged();
}
