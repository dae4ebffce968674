/*
 * Offers the bound run's counts, names and readiness to the lobby and hands its button presses to
 * the run screen, which applies the rules.
 */
#include "lobby_model.h"

#include "run_screen_model.h"

#include <algorithm>

namespace {

QStringList newestFirst(QStringList names)
{
    std::reverse(names.begin(), names.end());
    return names;
}

} // namespace

LobbyModel::LobbyModel(RunScreenModel &screen)
    : m_screen(screen)
{
    // Members are destroyed before the QObject base deletes its remaining children, so this parent
    // does not free them twice.
    m_joinedNames.setParent(this);
    m_notJoinedNames.setParent(this);
}

void LobbyModel::setRun(RunController *run)
{
    if (m_run)
        m_run->disconnect(this);
    m_run = run;
    if (run) {
        connect(run, &RunController::lobbyCountsChanged, this, &LobbyModel::countsChanged);
        connect(run, &RunController::lobbyNamesChanged, this, &LobbyModel::showNames);
        connect(run, &RunController::totalChanged, this, &LobbyModel::totalChanged);
        connect(run, &RunController::canActChanged, this, &LobbyModel::readinessChanged);
        connect(run, &RunController::busyChanged, this, &LobbyModel::readinessChanged);
        connect(run, &RunController::phaseChanged, this, &LobbyModel::readinessChanged);
    }
    // The new run may hold names already, and a null run must empty both lists, so neither waits
    // for a signal.
    showNames();
    Q_EMIT runChanged();
    Q_EMIT countsChanged();
    Q_EMIT totalChanged();
    Q_EMIT readinessChanged();
}

void LobbyModel::showNames()
{
    m_joinedNames.setNames(m_run ? newestFirst(m_run->joinedNames()) : QStringList());
    m_notJoinedNames.setNames(m_run ? m_run->notJoinedNames() : QStringList());
}

double LobbyModel::fill() const
{
    const int of = invited();
    // With 30 invited, 15 joined gives 0.5 and 33 stays at 1.0; with nobody invited the division
    // is skipped.
    return of > 0 ? std::clamp(double(joined()) / of, 0.0, 1.0) : 0.0;
}

bool LobbyModel::canAct() const
{
    return m_run && m_run->phase() == RunPhase::Lobby && m_run->canAct();
}

void LobbyModel::start()
{
    m_screen.start();
}

void LobbyModel::sendAgain()
{
    m_screen.sendAgain();
}
