/*
 * Presents a run to the question view. Its getters read the run controller when asked, and the
 * controller's signals are passed on as this object's own, several folded into one. Presses travel
 * the other way, straight to the hosting screen. Only the groups of who answered are held here as
 * a copy, rebuilt when the reveal changes or another run is set.
 */
#include "question_view_model.h"

#include "l10n/l10n.h"

QuestionViewModel::QuestionViewModel(QuestionActions &screen)
    : m_screen(screen)
{
    // The model is a member and is destroyed before the QObject base deletes its children; it
    // leaves the parent's list then, so it is not deleted twice.
    m_whoAnswered.setParent(this);
}

void QuestionViewModel::setRun(RunController *run)
{
    // Without this a replaced run would keep notifying the view, and setting the same run again
    // would connect every signal twice.
    if (m_run)
        m_run->disconnect(this);
    m_run = run;
    if (run) {
        connect(run, &RunController::questionChanged, this, &QuestionViewModel::questionChanged);
        connect(run, &RunController::totalChanged, this, &QuestionViewModel::questionChanged);
        connect(run, &RunController::answeredChanged, this, &QuestionViewModel::countsChanged);
        connect(run, &RunController::lobbyCountsChanged, this, &QuestionViewModel::countsChanged);
        // The groups first, so that the reveal is shown with them.
        connect(run, &RunController::revealChanged, this, &QuestionViewModel::showGroups);
        connect(run, &RunController::revealChanged, this, &QuestionViewModel::revealChanged);
        connect(run, &RunController::phaseChanged, this, &QuestionViewModel::phaseChanged);
        connect(run, &RunController::lastQuestionChanged, this, &QuestionViewModel::phaseChanged);
        connect(run, &RunController::phaseChanged, this, &QuestionViewModel::readinessChanged);
        connect(run, &RunController::canActChanged, this, &QuestionViewModel::readinessChanged);
        connect(run, &RunController::busyChanged, this, &QuestionViewModel::readinessChanged);
    }
    // The connections report later changes only, so the groups are filled and everything is
    // announced here. This also runs for a null run, which makes the view drop the former run's
    // values.
    showGroups();
    Q_EMIT runChanged();
    Q_EMIT questionChanged();
    Q_EMIT countsChanged();
    Q_EMIT revealChanged();
    Q_EMIT phaseChanged();
    Q_EMIT readinessChanged();
}

QString QuestionViewModel::number() const
{
    if (!m_run || !m_run->hasQuestion())
        return {};
    const LiveQuestion shown = m_run->question();
    // The index counts from zero, so the first question reads as 1.
    return L10n::questionOf(shown.index + 1, QuestionRules::shownTotal(m_run->total(), shown.total));
}

QuestionRules::Hint QuestionViewModel::hint() const
{
    return m_run && m_run->hasQuestion() ? QuestionRules::hintOf(m_run->question().type) : QuestionRules::NoHint;
}

bool QuestionViewModel::canAct() const
{
    const auto now = phase();
    // The run's own permission is not enough: the phase must also be one of the three with a
    // button. Without a run, phase() gives Connecting.
    return m_run && m_run->canAct() && (now == RunPhase::Question || now == RunPhase::Locked || now == RunPhase::Revealed);
}

void QuestionViewModel::lock()
{
    m_screen.lock();
}

void QuestionViewModel::reveal()
{
    m_screen.reveal();
}

void QuestionViewModel::advance()
{
    m_screen.advance();
}

void QuestionViewModel::finalSecond()
{
    m_screen.finalSecond();
}

void QuestionViewModel::showGroups()
{
    const bool shown = m_run && m_run->hasReveal();
    // Without a reveal the list is emptied, so one question's names don't stay on for the next.
    m_whoAnswered.setGroups(shown ? WhoAnswered::groupsOf(m_run->question(), m_run->revealInfo()) : QList<WhoAnsweredGroup>());
}
