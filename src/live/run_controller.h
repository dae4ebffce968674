#pragma once

#include "live_test_host_hub.h"
#include "run_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// Drives one live run on the panel: joins it as host, folds the hub's events into the
// published RunState, and turns the teacher's buttons into hub commands — one at a time,
// busy while in flight, a readable message when one fails. Work still in flight when the
// controller goes away publishes nothing.
class QB_APP_EXPORT RunController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the application")
    Q_PROPERTY(RunState state READ state NOTIFY stateChanged)

public:
    // Invites the students who have not joined again; gives how many were invited.
    using InviteAgain = std::function<QCoro::Task<int>(QString sessionId)>;

    // Creates the hub and schedules `connect` right after construction.
    RunController(RunArgs args, const HostHubFactory &hubFactory, InviteAgain inviteAgain, QObject *parent = nullptr);
    ~RunController() override;

    const RunState &state() const { return m_state; }
    const RunArgs &args() const { return m_args; }

    // Joins the run as host and rebuilds the state from the snapshot; not guarded by busy.
    Q_INVOKABLE void connect();
    Q_INVOKABLE void next();
    Q_INVOKABLE void lock();
    Q_INVOKABLE void reveal();
    Q_INVOKABLE void finish();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void pauseAuto();
    Q_INVOKABLE void resumeAuto();
    Q_INVOKABLE void sendAgain();
    Q_INVOKABLE void clearError();

Q_SIGNALS:
    void stateChanged();

private:
    using Command = std::function<QCoro::Task<>(LiveTestHostHub &hub)>;

    QCoro::Task<> connectToRun();
    QCoro::Task<> act(Command body);
    void onEvent(const HostEvent &event);
    void publish(RunState next);

    const RunArgs m_args;
    const std::shared_ptr<LiveTestHostHub> m_hub;
    const InviteAgain m_inviteAgain;
    RunState m_state;
};
