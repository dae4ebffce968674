#include "run_controller.h"

#include "api/failures.h"

#include <QPointer>
#include <QTimer>

namespace {

// Keeps the hub alive until its disconnect is done, whoever let go of it.
QCoro::Task<> disconnectDetached(std::shared_ptr<LiveTestHostHub> hub)
{
    co_await hub->disconnect();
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
    QTimer::singleShot(0, this, &RunController::connect);
}

RunController::~RunController()
{
    QObject::disconnect(&m_hub->events(), nullptr, this, nullptr);
    disconnectDetached(m_hub);
}

void RunController::publish(RunState next)
{
    m_state = std::move(next);
    Q_EMIT stateChanged();
}

void RunController::onEvent(const HostEvent &event)
{
    if (auto next = m_state.apply(event))
        publish(std::move(*next));
    // Back online: join again as host and take a fresh snapshot, whatever the phase.
    if (const auto *connection = std::get_if<ConnectionEvent>(&event); connection && connection->online)
        connect();
}

void RunController::connect()
{
    connectToRun();
}

QCoro::Task<> RunController::connectToRun()
{
    const QPointer<RunController> alive(this);
    const std::shared_ptr<LiveTestHostHub> hub = m_hub;
    const QString sessionId = m_args.sessionId;
    try {
        const HostSnapshot snapshot = co_await hub->host(sessionId);
        if (alive)
            publish(m_state.fromSnapshot(snapshot));
    } catch (const std::exception &failure) {
        if (alive)
            publish(m_state.copyWith({.online = false, .error = messageOf(failure)}));
    }
}

QCoro::Task<> RunController::act(Command body)
{
    if (m_state.busy)
        co_return;
    publish(m_state.copyWith({.busy = true, .clearError = true}));

    const QPointer<RunController> alive(this);
    const std::shared_ptr<LiveTestHostHub> hub = m_hub;
    try {
        co_await body(*hub);
        if (alive && m_state.busy)
            publish(m_state.copyWith({.busy = false}));
    } catch (const std::exception &failure) {
        if (alive)
            publish(m_state.copyWith({.busy = false, .error = messageOf(failure)}));
    }
}

void RunController::next()
{
    const int index = m_state.question ? m_state.question->index + 1 : 0;
    act([sessionId = m_args.sessionId, index](LiveTestHostHub &hub) { return hub.showQuestion(sessionId, index); });
}

void RunController::lock()
{
    act([sessionId = m_args.sessionId](LiveTestHostHub &hub) { return hub.lock(sessionId); });
}

void RunController::reveal()
{
    act([sessionId = m_args.sessionId](LiveTestHostHub &hub) { return hub.reveal(sessionId); });
}

void RunController::finish()
{
    act([sessionId = m_args.sessionId](LiveTestHostHub &hub) { return hub.finish(sessionId); });
}

void RunController::cancel()
{
    act([sessionId = m_args.sessionId](LiveTestHostHub &hub) { return hub.cancel(sessionId); });
}

void RunController::pauseAuto()
{
    act([sessionId = m_args.sessionId](LiveTestHostHub &hub) { return hub.pauseAuto(sessionId); });
}

void RunController::resumeAuto()
{
    act([sessionId = m_args.sessionId](LiveTestHostHub &hub) { return hub.resumeAuto(sessionId); });
}

void RunController::sendAgain()
{
    const QPointer<RunController> alive(this);
    act([alive, invite = m_inviteAgain, sessionId = m_args.sessionId](LiveTestHostHub &) -> QCoro::Task<> {
        const int invited = co_await invite(sessionId);
        if (alive)
            alive->publish(alive->m_state.copyWith({.invitedAgain = invited}));
    });
}

void RunController::clearError()
{
    publish(m_state.copyWith({.clearError = true}));
}
