/*
 * Turns the teacher's presses into commands to the run, and the run's changes into views, sounds
 * and messages. setRun() gives the same controller to the remote, lobby and question, feeds the
 * show, and passes the run's signals on as its own. Starting with an empty lobby, ending early and
 * closing a live run first open a confirmation, and answer() checks the state again before it
 * sends a command. A change of phase or question drops the open confirmation.
 */
#include "run_screen_model.h"

#include "core/failures.h"
#include "l10n/l10n.h"

RunScreenModel::RunScreenModel(QObject *parent)
    : QObject(parent)
    , m_lobby(*this)
    , m_question(*this)
{
    // The parts are members, gone before the QObject base deletes its remaining children, so
    // having a parent does not free them twice.
    for (QObject *part : std::initializer_list<QObject *>{&m_remote, &m_lobby, &m_question, &m_show})
        part->setParent(this);
}

void RunScreenModel::setRun(RunController *run)
{
    if (run == m_run)
        return;
    if (m_run)
        m_run->disconnect(this);
    m_run = run;
    // Qt calls slots in the order they were connected. The remote and the lobby connect here,
    // before the connections below, so the remote has noted a move by the time onMove() runs.
    m_remote.setRun(run);
    m_lobby.setRun(run);
    m_question.setRun(run);
    // A question asked about the former run must not be answered for the new one.
    dropConfirmation();
    if (run) {
        // The signal carries the state before the change; the state after it is read from the run.
        connect(run, &RunController::moved, this,
                [this](const RunState &previous) { cue(RunCues::between(previous, m_run->state())); });
        connect(run, &RunController::phaseChanged, this, &RunScreenModel::onMove);
        connect(run, &RunController::questionChanged, this, &RunScreenModel::onMove);
        connect(run, &RunController::errorChanged, this, &RunScreenModel::viewChanged);
        connect(run, &RunController::errorChanged, this, &RunScreenModel::errorChanged);
        connect(run, &RunController::titleChanged, this, &RunScreenModel::titleChanged);
        connect(run, &RunController::canActChanged, this, &RunScreenModel::readinessChanged);
        connect(run, &RunController::onlineChanged, this, &RunScreenModel::readinessChanged);
        connect(run, &RunController::autoInfoChanged, this, &RunScreenModel::autoChanged);
        connect(run, &RunController::titleChanged, this, [this] { m_show.setTitle(title()); });
        connect(run, &RunController::totalChanged, this, [this] { m_show.setTotal(m_run->total()); });
        connect(run, &RunController::resultsChanged, this, [this] { m_show.setResults(m_run->results()); });
        // The connections above report only later changes, so what the run holds already is copied
        // once. The session id has no connection and is set only here.
        m_show.setTitle(run->title());
        m_show.setTotal(run->total());
        m_show.setResults(run->results());
        m_show.setSessionId(run->sessionId());
    }
    Q_EMIT runChanged();
    Q_EMIT viewChanged();
    Q_EMIT titleChanged();
    Q_EMIT errorChanged();
    Q_EMIT readinessChanged();
    Q_EMIT autoChanged();
}

void RunScreenModel::setSounds(SoundBoard *sounds)
{
    if (sounds == m_show.sounds())
        return;
    m_show.setSounds(sounds);
    Q_EMIT soundsChanged();
}

RunScreenRules::View RunScreenModel::view() const
{
    return m_run ? RunScreenRules::viewOf(m_run->phase(), m_run->hasError()) : RunScreenRules::ShowsConnecting;
}

bool RunScreenModel::live() const
{
    // Without a run the screen counts as live, matching view(), which then shows connecting.
    // close() tests the run itself and still leaves at once.
    return !m_run || m_run->live();
}

QString RunScreenModel::title() const
{
    return m_run ? m_run->title() : QString();
}

QString RunScreenModel::error() const
{
    // The hub's failures in the words a teacher reads on either screen.
    return m_run && !m_run->error().isEmpty() ? messageOf(m_run->error()) : QString();
}

bool RunScreenModel::canAct() const
{
    return m_run && m_run->canAct();
}

bool RunScreenModel::canEndEarly() const
{
    return m_run && RunScreenRules::canEndEarly(m_run->phase());
}

bool RunScreenModel::showsReconnecting() const
{
    return m_run && RunScreenRules::showsReconnecting(m_run->phase(), m_run->online());
}

bool RunScreenModel::showsAutoStatus() const
{
    return m_run && RunScreenRules::showsAutoStatus(m_run->phase(), m_run->hasAuto());
}

AutoInfo RunScreenModel::autoInfo() const
{
    return m_run ? m_run->autoInfo() : AutoInfo{};
}

QString RunScreenModel::confirmTitle() const
{
    const L10n texts;
    switch (m_confirmation) {
    case StartAnyway:
        return texts.nobodyJoinedTitle();
    case EndNow:
        return texts.endNowTitle();
    case CancelRun:
        return texts.cancelTitle();
    case LeaveRun:
        return texts.leaveTitle();
    case NoConfirmation:
        break;
    }
    return {};
}

QString RunScreenModel::confirmBody() const
{
    const L10n texts;
    switch (m_confirmation) {
    case StartAnyway:
        return texts.startAnywayText();
    case EndNow:
        return texts.endNowText();
    case CancelRun:
        return texts.cancelText();
    case LeaveRun:
        return texts.leaveText();
    case NoConfirmation:
        break;
    }
    return {};
}

QString RunScreenModel::confirmLabel() const
{
    const L10n texts;
    switch (m_confirmation) {
    case StartAnyway:
        return texts.startAnyway();
    case EndNow:
        return texts.endAndShowResults();
    case CancelRun:
        return texts.cancelTest();
    case LeaveRun:
        return texts.leaveRun();
    case NoConfirmation:
        break;
    }
    return {};
}

bool RunScreenModel::inPhase(std::initializer_list<RunPhase::Value> phases) const
{
    // False without a run, so callers may use m_run directly after a true result.
    return m_run && std::find(phases.begin(), phases.end(), m_run->phase()) != phases.end();
}

void RunScreenModel::forward()
{
    // A confirmation on screen waits for its answer; a second press does not ask again.
    if (m_confirmation != NoConfirmation)
        return;
    switch (m_remote.forward(m_show.controller()->done())) {
    case RunScreenRules::StartAction:
        start();
        break;
    case RunScreenRules::RevealAction:
        reveal();
        break;
    case RunScreenRules::NextAction:
    // Both actions share a method because advance() asks the run itself whether this was the last
    // question.
    case RunScreenRules::FinishAction:
        advance();
        break;
    case RunScreenRules::SkipAction:
        m_show.skip();
        break;
    case RunScreenRules::NoAction:
        break;
    }
}

void RunScreenModel::start()
{
    if (!inPhase({RunPhase::Lobby}) || !m_run->canAct())
        return;
    // Nothing is sent while nobody has joined; next() is then called from answer(), after a yes.
    if (m_run->joined() == 0)
        ask(StartAnyway);
    else
        m_run->next();
}

void RunScreenModel::sendAgain()
{
    if (inPhase({RunPhase::Lobby}))
        m_run->sendAgain();
}

void RunScreenModel::lock()
{
    if (inPhase({RunPhase::Question}))
        m_run->lock();
}

void RunScreenModel::reveal()
{
    if (inPhase({RunPhase::Question, RunPhase::Locked}))
        m_run->reveal();
}

void RunScreenModel::advance()
{
    if (!inPhase({RunPhase::Revealed}))
        return;
    if (m_run->lastQuestion())
        m_run->finish();
    else
        m_run->next();
}

void RunScreenModel::finalSecond()
{
    // Outside the question phase the cue comes back empty, so no phase check is needed here.
    if (m_run)
        cue(RunCues::finalSecond(m_run->state()));
}

void RunScreenModel::cue(const RunCues &cues)
{
    if (cues.sound && sounds())
        sounds()->play(*cues.sound);
    if (cues.inviteToast)
        Q_EMIT toast(*cues.inviteToast, false);
    if (cues.errorToast) {
        // Said once: cleared, the same failure again is said again.
        const QPointer<RunScreenModel> alive(this);
        Q_EMIT toast(*cues.errorToast, true);
        // A handler of the toast may have deleted this object or unset the run, so both are tested
        // before the error is cleared.
        if (alive && m_run)
            m_run->clearError();
    }
}

void RunScreenModel::pauseAuto()
{
    // This is false without a run as well, so it also guards the pointer.
    if (showsAutoStatus())
        m_run->pauseAuto();
}

void RunScreenModel::resumeAuto()
{
    if (showsAutoStatus())
        m_run->resumeAuto();
}

void RunScreenModel::retry()
{
    if (m_run)
        m_run->retry();
}

void RunScreenModel::endEarly()
{
    if (canEndEarly() && m_run->canAct())
        ask(EndNow);
}

void RunScreenModel::close()
{
    // With no run, or one that is over, there is nothing to cancel, so the screen is left without
    // asking.
    if (!m_run || !m_run->live()) {
        Q_EMIT leave(exit());
        return;
    }
    ask(RunScreenRules::closeCancels(m_run->phase(), m_run->online()) ? CancelRun : LeaveRun);
}

void RunScreenModel::answer(bool yes)
{
    // Read before the drop, which resets it. If the confirmation has already gone with its phase,
    // this is NoConfirmation and the answer does nothing.
    const Confirmation answered = m_confirmation;
    dropConfirmation();
    if (!yes || !m_run)
        return;
    switch (answered) {
    case StartAnyway:
        // canSendAnswer() shows a toast when offline, so it comes last: an answer whose phase has
        // passed ends silently instead of with an error.
        if (inPhase({RunPhase::Lobby}) && canSendAnswer())
            m_run->next();
        break;
    case EndNow:
        if (canEndEarly() && canSendAnswer())
            m_run->finish();
        break;
    case CancelRun:
        if (m_run->live() && canSendAnswer())
            m_run->cancel();
        break;
    case LeaveRun:
        // Leaving sends no command to the run, so it needs no connection.
        Q_EMIT leave(exit());
        break;
    case NoConfirmation:
        break;
    }
}

// Said at once rather than kept for the rejoin: by then the run may have moved on (auto mode,
// the students' answers), and a test cancelled minutes after the teacher gave up on it would
// surprise everyone. Told, the teacher presses again once the pill has gone.
bool RunScreenModel::canSendAnswer()
{
    // Needs a run; answer() has returned before this point when there is none.
    if (m_run->online())
        return true;
    Q_EMIT toast(hubUnreachableMessage(), true);
    return false;
}

RunScreenModel::Exit RunScreenModel::exit() const
{
    return m_signOutAfterTest ? ExitSignOut : ExitHome;
}

void RunScreenModel::ask(Confirmation confirmation)
{
    // Asking for what is already set emits nothing, so dropConfirmation() can be called on each
    // move whether or not a dialog is open.
    if (confirmation == m_confirmation)
        return;
    m_confirmation = confirmation;
    Q_EMIT confirmationChanged();
}

void RunScreenModel::dropConfirmation()
{
    ask(NoConfirmation);
}

// A confirmation belongs to the phase and question it was asked in.
void RunScreenModel::onMove()
{
    dropConfirmation();
    // This is also the notify signal of live and canEndEarly, so bindings to them are read again
    // too.
    Q_EMIT viewChanged();
}
