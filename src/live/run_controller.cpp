/*
 * Turns hub events, join snapshots and command results into new RunState values, and passes each
 * through publish, which stores it and signals the parts that differ. Joins run one at a time: a
 * request made during one is queued as a single further join, and a lost connection of a live run
 * leads back through the rejoin timer. Commands go through act, which drops them unless canAct
 * holds. Coroutines keep a QPointer to the controller and their own hub reference, since a wait
 * may outlast the controller.
 */
#include "run_controller.h"

#include "core/failures.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

// Keeps the hub alive until its disconnect is done, whoever let go of it.
QCoro::Task<> disconnectDetached(std::shared_ptr<LiveTestHostHub> hub)
{
    co_await hub->disconnect();
}

bool isLive(const RunState &state)
{
    return state.phase != RunPhase::Finished && state.phase != RunPhase::Cancelled;
}

bool isLastQuestion(const RunState &state)
{
    // The index counts from zero: 4 of a total of 5 gives 5 >= 5, the last. A total of 0 means the
    // count is not known, so no question is last.
    return state.question && state.total >= 1 && state.question->index + 1 >= state.total;
}

bool canActIn(const RunState &state)
{
    return isLive(state) && state.phase != RunPhase::Connecting && state.online && !state.busy;
}

std::optional<RevealInfo> shownReveal(const RunState &state)
{
    return state.phase == RunPhase::Revealed ? state.reveal : std::nullopt;
}

} // namespace

RunController::RunController(RunArgs args, const HostHubFactory &hubFactory, InviteAgain inviteAgain, QObject *parent)
    : QObject(parent)
    , m_args(std::move(args))
    , m_hub(hubFactory())
    , m_inviteAgain(std::move(inviteAgain))
    , m_state(RunState::initial(m_args))
{
    QObject::connect(&m_hub->events(), &HostEventChannel::delivered, this, &RunController::onEvent);
    m_rejoin.setSingleShot(true);
    m_rejoin.setInterval(rejoinDelay);
    QObject::connect(&m_rejoin, &QTimer::timeout, this, &RunController::connect);
    QTimer::singleShot(0, this, &RunController::connect);
}

RunController::~RunController()
{
    // Unhooked before the hub starts closing, so nothing it reports reaches a controller half
    // destroyed.
    QObject::disconnect(&m_hub->events(), nullptr, this, nullptr);
    disconnectDetached(m_hub);
}

bool RunController::live() const
{
    return isLive(m_state);
}

bool RunController::canAct() const
{
    return canActIn(m_state);
}

bool RunController::lastQuestion() const
{
    return isLastQuestion(m_state);
}

bool RunController::hasReveal() const
{
    return shownReveal(m_state).has_value();
}

RevealInfo RunController::revealInfo() const
{
    return shownReveal(m_state).value_or(RevealInfo());
}

void RunController::publish(RunState next)
{
    const RunState previous = std::exchange(m_state, std::move(next));
    Q_EMIT stateChanged();
    notifyParts(previous);
    Q_EMIT moved(previous);
}

void RunController::notifyParts(const RunState &previous)
{
    const RunState &next = m_state;
    if (next.title != previous.title)
        Q_EMIT titleChanged();
    if (next.phase != previous.phase)
        Q_EMIT phaseChanged();
    if (isLive(next) != isLive(previous))
        Q_EMIT liveChanged();
    if (next.total != previous.total)
        Q_EMIT totalChanged();
    if (next.lobby.invited != previous.lobby.invited || next.lobby.joined != previous.lobby.joined)
        Q_EMIT lobbyCountsChanged();
    if (next.lobby.joinedNames != previous.lobby.joinedNames || next.lobby.notJoinedNames != previous.lobby.notJoinedNames)
        Q_EMIT lobbyNamesChanged();
    if (next.question != previous.question)
        Q_EMIT questionChanged();
    // This hangs on total as well as question: with index 4, a total going from 5 to 6 turns it
    // false while the question stays.
    if (isLastQuestion(next) != isLastQuestion(previous))
        Q_EMIT lastQuestionChanged();
    if (next.answered != previous.answered)
        Q_EMIT answeredChanged();
    const auto reveal = shownReveal(next);
    // A snapshot can bring another question while the phase stays Revealed, so a shown reveal
    // counts as changed with its question even when its own fields compare equal.
    if (reveal != shownReveal(previous) || (reveal && next.question != previous.question))
        Q_EMIT revealChanged();
    if (next.finished != previous.finished)
        Q_EMIT resultsChanged();
    if (next.autoInfo != previous.autoInfo)
        Q_EMIT autoInfoChanged();
    if (next.online != previous.online)
        Q_EMIT onlineChanged();
    if (next.busy != previous.busy)
        Q_EMIT busyChanged();
    if (canActIn(next) != canActIn(previous))
        Q_EMIT canActChanged();
    if (next.error != previous.error)
        Q_EMIT errorChanged();
}

void RunController::onEvent(const HostEvent &event)
{
    if (auto next = m_state.apply(event)) {
        // Counted while m_state is still the old one. A new phase or question adds 1; an answered
        // count adds 0, so it does not make a pending snapshot look old.
        m_moves += next->phase != m_state.phase || next->question != m_state.question;
        publish(std::move(*next));
    }
    // Back online: join again as host and take a fresh snapshot, whatever the phase.
    if (const auto *connection = std::get_if<ConnectionEvent>(&event); connection && connection->online)
        connect();
    else if (connection && connection->closed)
        rejoinLater();
}

// A connection closed for good comes back with no one's help, so a live run that was joined
// once joins again by itself: the panel left alone would otherwise never hear the hub again.
void RunController::rejoinLater()
{
    // A first join that failed stays in Connecting and waits for retry. A wait already running is
    // not started over, so repeated closings do not push the join back.
    if (isLive(m_state) && m_state.phase != RunPhase::Connecting && !m_rejoin.isActive())
        m_rejoin.start();
}

void RunController::connect()
{
    if (m_joining) {
        m_joinAgain = true;
        return;
    }
    connectToRun();
}

void RunController::retry()
{
    if (!m_joining)
        connectToRun();
}

void RunController::setJoining(bool joining)
{
    if (joining == m_joining)
        return;
    m_joining = joining;
    Q_EMIT joiningChanged();
}

QCoro::Task<> RunController::connectToRun()
{
    // Set before the first suspension, so a connect that comes while the hub answers is queued and
    // not run alongside.
    setJoining(true);
    // A retry from the join's error pane shows the join under way, not the old error.
    if (m_state.phase == RunPhase::Connecting && m_state.error)
        publish(m_state.copyWith({.clearError = true}));

    const QPointer<RunController> alive(this);
    const std::shared_ptr<LiveTestHostHub> hub = m_hub;
    const QString sessionId = m_args.sessionId;
    // joined compares this with the count at the answer: 3 here and 4 there means the run moved in
    // between.
    const quint64 moves = m_moves;
    try {
        const HostSnapshot snapshot = co_await hub->host(sessionId);
        if (alive)
            joined(snapshot, moves);
    } catch (const std::exception &failure) {
        if (alive)
            joinFailed(failure);
    }
}

void RunController::joined(const HostSnapshot &snapshot, quint64 movesBefore)
{
    m_rejoin.stop();
    m_outageToasted = false;
    // The run moved while the snapshot was on its way (its event ahead of the answer): the
    // snapshot may be the older, so ask again rather than stay behind the hub.
    const bool again = std::exchange(m_joinAgain, false) || m_moves != movesBefore;
    // Must come before connect below, which would otherwise only set m_joinAgain and start
    // nothing.
    setJoining(false);
    const QPointer<RunController> alive(this);
    publish(m_state.fromSnapshot(snapshot));
    if (alive && again)
        connect();
}

void RunController::joinFailed(const std::exception &failure)
{
    const bool again = std::exchange(m_joinAgain, false);
    setJoining(false);
    // While connecting the error pane shows each failure; later, the first of an outage is
    // toasted and the pill says the rest.
    const bool connecting = m_state.phase == RunPhase::Connecting;
    // While connecting, the flag is not touched. Later the first failure finds it false, sets it
    // and toasts; the next finds it true and leaves error empty, which copyWith reads as no
    // change.
    const bool toast = connecting || !std::exchange(m_outageToasted, true);
    std::optional<QString> error;
    if (toast)
        error = messageOf(failure);
    const QPointer<RunController> alive(this);
    publish(m_state.copyWith({.online = false, .error = std::move(error)}));
    if (!alive)
        return;
    if (again)
        connect();
    else
        rejoinLater();
}

QCoro::Task<> RunController::act(Body body)
{
    if (!canAct())
        co_return;
    const quint64 ticket = ++m_tickets;
    m_command = ticket;
    // Busy makes canAct false, so a second press before the answer is dropped, not queued.
    publish(m_state.copyWith({.busy = true, .clearError = true}));

    const QPointer<RunController> alive(this);
    const std::shared_ptr<LiveTestHostHub> hub = m_hub;
    std::optional<QString> error;
    try {
        // body is act's own parameter, so what its lambda captured lives on while the command is
        // suspended.
        co_await body(*hub);
    } catch (const std::exception &failure) {
        error = messageOf(failure);
    }
    if (alive)
        endCommand(ticket, std::move(error));
}

void RunController::endCommand(quint64 ticket, std::optional<QString> error)
{
    if (m_command != ticket)
        return;
    m_command.reset();
    // Without an error the empty value leaves any error published meanwhile in place.
    publish(m_state.copyWith({.busy = false, .error = std::move(error)}));
}

void RunController::send(HostCommand command)
{
    act([sessionId = m_args.sessionId, command](LiveTestHostHub &hub) { return hub.send(sessionId, command); });
}

void RunController::next()
{
    // From index 2 it asks for 3, with no question yet for 0; the index is not capped at total.
    send(HostCommand::showQuestion(m_state.question ? m_state.question->index + 1 : 0));
}

void RunController::lock()
{
    // No phase changes here, nor in the commands below: the stage moves when the hub's event or a
    // snapshot arrives.
    send({HostCommand::Kind::Lock});
}

void RunController::reveal()
{
    send({HostCommand::Kind::Reveal});
}

void RunController::finish()
{
    send({HostCommand::Kind::Finish});
}

void RunController::cancel()
{
    send({HostCommand::Kind::Cancel});
}

void RunController::pauseAuto()
{
    send({HostCommand::Kind::PauseAuto});
}

void RunController::resumeAuto()
{
    send({HostCommand::Kind::ResumeAuto});
}

void RunController::sendAgain()
{
    const QPointer<RunController> alive(this);
    act([alive, invite = m_inviteAgain, sessionId = m_args.sessionId](LiveTestHostHub &) -> QCoro::Task<> {
        // The count is published before act ends the command, so it shows up while busy is still
        // true. It is cut to int: -1 becomes 0 and 3000000000 becomes 2147483647.
        const qint64 invited = co_await invite(sessionId);
        if (alive)
            alive->publish(alive->m_state.copyWith({.invitedAgain = int(std::clamp<qint64>(invited, 0, INT_MAX))}));
    });
}

void RunController::clearError()
{
    publish(m_state.copyWith({.clearError = true}));
}
