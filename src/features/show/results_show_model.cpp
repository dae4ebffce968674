/*
 * Holds the show's latest inputs apart from the copy being played. The setters store and announce
 * inputs; play copies them through fix and then starts the controller, whose steps run until the
 * end, a skip or leave.
 */
#include "results_show_model.h"

#include "podium_rules.h"

ResultsShowModel::ResultsShowModel(QObject *parent)
    : QObject(parent)
{
    // Found by tests that set the show's clock.
    m_controller.setParent(this);
    m_controller.setObjectName(QStringLiteral("show.controller"));
    connect(&m_controller, &ShowController::soundsChanged, this, &ResultsShowModel::soundsChanged);
}

void ResultsShowModel::setResults(const FinishedInfo &results)
{
    if (results == m_results)
        return;
    m_results = results;
    Q_EMIT resultsChanged();
    // Comparing with what was last fixed avoids a restart when the results return to the ones
    // already playing; before play or after leave they are only stored.
    if (m_started && m_results != m_shown)
        play();
}

void ResultsShowModel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void ResultsShowModel::setTotal(int total)
{
    if (total == m_total)
        return;
    m_total = total;
    Q_EMIT totalChanged();
}

void ResultsShowModel::setSessionId(const QString &sessionId)
{
    if (sessionId == m_sessionId)
        return;
    m_sessionId = sessionId;
    Q_EMIT sessionIdChanged();
}

void ResultsShowModel::setSounds(SoundBoard *sounds)
{
    m_controller.setSounds(sounds);
}

void ResultsShowModel::play()
{
    m_started = true;
    fix();
    m_controller.play();
}

void ResultsShowModel::leave()
{
    m_started = false;
    m_controller.leave();
}

void ResultsShowModel::fix()
{
    m_shown = m_results;
    m_shownTotal = m_total;
    m_board = m_shown.leaderboardList();
    m_rest = PodiumRules::restOf(m_board);
    m_podium = PodiumRules::podiumOf(m_board);
    // The controller builds its steps from this count when it plays, so fix has to run before the
    // controller's play.
    m_controller.setEntries(int(m_shown.leaderboard.size()));
    Q_EMIT shownChanged();
}
